/*
 * Covers a line edit that can also hold a percentage, a number or an amount of money. The first
 * tests check the conversion between value and text, then the cycle in which focus shows the plain
 * number and leaving formats it again, along with the keys that are let through. The middle tests
 * render the box and read its border, face and text colours for each state. The last ones deal
 * with the error bubble, the length limit and the password mask. TwoBoxes gives most tests a
 * second box, because much of the behaviour starts when the focus enters or leaves.
 */
#include "ui/controls/TYRNEdit.h"

#include "tests/common/TestSupport.h"
#include "tests/ui/BorderStateTestColours.h"
#include "ui/controls/YRNPublic.h"
#include "ui/hints/TControlMsgHint.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using testsupport::renderWidget;
using testsupport::saveScreenshot;
using testsupport::typeText;

namespace {

// A window with two boxes, the first focused.
struct TwoBoxes
{
    // Parent of both boxes, so they are released with it. They are created in the order in which
    // Tab and Enter visit them.
    QWidget window;
    TYRNEdit* first = nullptr;
    TYRNEdit* second = nullptr;

    TwoBoxes()
    {
        window.setGeometry(100, 100, 260, 120);
        auto* layout = new QVBoxLayout(&window);
        first = new TYRNEdit(&window);
        first->setObjectName(QStringLiteral("edtFirst"));
        second = new TYRNEdit(&window);
        second->setObjectName(QStringLiteral("edtSecond"));
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Without an active window setFocus() would not give a box the keyboard focus, and the
        // waits in focus() would time out.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Moves the focus as Tab would and waits for it; tests use the result to stop early, since
    // their later checks mean nothing without the focus.
    bool focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([w] { return w->hasFocus(); }, 1000);
    }
};

QColor px(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y)).toRgb();
}

// Delivers an enter event directly. The real pointer does not move, so the result does not depend
// on where it happens to be.
void hover(QWidget* w)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &enter);
}

} // namespace

TEST(TYRNEdit, DisplayAndParseTable)
{
    using S = TYRNEdit::TInputStyle;
    struct Row
    {
        const char* name;
        S style;
        int decimals;
        double value;
        QString display;
    };
    // The value is rounded to the given decimals and padded with zeros: 12.3 with two gives 12.30,
    // 2.26 with one gives 2.3. The percent sign goes behind and the yen sign in front, and
    // thousands are not grouped.
    const Row rows[] = {
        {"percent two decimals", S::ISPercent, 2, 12.3, QStringLiteral("12.30%")},
        {"number no decimals", S::ISNumber, 0, 10, QStringLiteral("10")},
        {"money no decimals", S::IsCurrency, 0, 15, QStringLiteral("￥15")},
        {"money no thousands separator", S::IsCurrency, 2, 1234567.5, QStringLiteral("￥1234567.50")},
        {"number rounds the last decimal", S::ISNumber, 1, 2.26, QStringLiteral("2.3")},
        {"text has no display text", S::ISText, 2, 5, QString()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TYRNEdit::DisplayText(row.style, row.decimals, row.value), row.display) << row.name;

    struct ParseRow
    {
        const char* name;
        S style;
        QString text;
        bool ok;
        double value;
    };
    // One sign is removed before the conversion, at the end for a percentage and at the front for
    // money. "5%%" therefore still holds a sign and is refused, as is "15￥". An empty text counts
    // as zero and not as an error.
    const ParseRow parses[] = {
        {"percent sign dropped", S::ISPercent, QStringLiteral("12.30%"), true, 12.3},
        {"percent without sign", S::ISPercent, QStringLiteral("7"), true, 7},
        {"only one percent sign dropped", S::ISPercent, QStringLiteral("5%%"), false, 0},
        {"yen sign dropped", S::IsCurrency, QStringLiteral("￥15"), true, 15},
        {"yen sign only in front", S::IsCurrency, QStringLiteral("15￥"), false, 0},
        {"empty is zero", S::ISNumber, QString(), true, 0},
        {"trailing point", S::ISNumber, QStringLiteral("12."), true, 12},
        {"letters rejected", S::ISNumber, QStringLiteral("12a"), false, 0},
        {"comma is no separator", S::ISNumber, QStringLiteral("1,5"), false, 0},
    };
    for (const ParseRow& row : parses) {
        // No row expects -1, so a parse that reports success without storing a value is caught.
        double v = -1;
        EXPECT_EQ(TYRNEdit::ParseText(row.style, row.text, &v), row.ok) << row.name;
        // After a refusal the contents of v are left unchecked; this table promises nothing about
        // them.
        if (row.ok) {
            EXPECT_DOUBLE_EQ(v, row.value) << row.name;
        }
    }
}

TEST(TYRNEdit, ValueFollowsTextAndStyleSwitches)
{
    TYRNEdit edit;
    // A new edit is a text box; Value has no effect there and reads as 0.
    edit.setValue(3);
    EXPECT_EQ(edit.text(), QString()) << "a text box ignores Value";
    EXPECT_EQ(edit.value(), 0);

    edit.setInputStyle(TYRNEdit::ISPercent);
    edit.setDecimalLength(2);
    // Two decimals turn 12.345 into "12.35%". The value read back is 12.35, so the digits that are
    // not shown are gone.
    edit.setValue(12.345);
    EXPECT_EQ(edit.text(), QStringLiteral("12.35%"));
    EXPECT_DOUBLE_EQ(edit.value(), 12.35) << "Value is what the text shows";

    edit.setText(QStringLiteral("8.5%"));
    EXPECT_DOUBLE_EQ(edit.value(), 8.5);
    // Value keeps the last number that could be read, here 8.5, while the text holds something
    // else. Code that reads Value alone would not notice the bad input.
    edit.setText(QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(edit.value(), 8.5) << "a text that is no number leaves Value";

    // Going back to a text box empties it instead of leaving a formatted number behind.
    edit.setInputStyle(TYRNEdit::ISText);
    EXPECT_EQ(edit.text(), QString());
}

// Focus in shows the plain number, typing replaces it, leaving reformats.
TEST(TYRNEdit, FocusCycleTable)
{
    // One row is a whole visit to the box: formatted text before, plain number on entry, typed
    // text, formatted text and value after leaving.
    struct Row
    {
        const char* name;
        TYRNEdit::TInputStyle style;
        int decimals;
        double value;
        QString unfocused;
        QString focused;
        QString typed; // after select all; empty: delete everything
        QString left;
        double finalValue;
    };
    // Entering removes the sign but keeps the decimals, "12.30%" to "12.30". Leaving an emptied
    // money box gives "￥0", not an empty text. 3.14 with one decimal becomes 3.1 in the value too,
    // not just on screen.
    const Row rows[] = {
        {"percent", TYRNEdit::ISPercent, 2, 12.3, QStringLiteral("12.30%"), QStringLiteral("12.30"),
         QStringLiteral("7"), QStringLiteral("7.00%"), 7},
        {"money emptied", TYRNEdit::IsCurrency, 0, 15, QStringLiteral("￥15"), QStringLiteral("15"), QString(),
         QStringLiteral("￥0"), 0},
        {"number", TYRNEdit::ISNumber, 1, 2, QStringLiteral("2.0"), QStringLiteral("2.0"), QStringLiteral("3.14"),
         QStringLiteral("3.1"), 3.1},
    };
    for (const Row& row : rows) {
        TwoBoxes form;
        TYRNEdit* edit = form.first;
        edit->setInputStyle(row.style);
        edit->setDecimalLength(row.decimals);
        edit->setValue(row.value);
        // The first box has the focus from the start, so it must lose it before the formatted text
        // can be read.
        ASSERT_TRUE(form.focus(form.second)) << row.name;
        EXPECT_EQ(edit->text(), row.unfocused) << row.name;

        ASSERT_TRUE(form.focus(edit)) << row.name;
        EXPECT_EQ(edit->text(), row.focused) << row.name;
        edit->selectAll();
        // Typing an empty string would send no key at all, so the selected text is deleted with
        // Backspace instead.
        if (row.typed.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, row.typed);

        // Created after the typing, so it counts only what leaving the box causes. The text does
        // change, from "7" to "7.00%", but the signal must stay silent: a listener last heard "7".
        QSignalSpy changes(edit, &QLineEdit::textChanged);
        ASSERT_TRUE(form.focus(form.second)) << row.name;
        EXPECT_EQ(edit->text(), row.left) << row.name;
        EXPECT_DOUBLE_EQ(edit->value(), row.finalValue) << row.name;
        EXPECT_EQ(changes.count(), 0) << row.name << ": reformatting on exit is not a change for the forms";
    }
}

TEST(TYRNEdit, NumericKeyFilter)
{
    TwoBoxes form;
    TYRNEdit* number = form.first;
    TYRNEdit* text = form.second;
    number->setInputStyle(TYRNEdit::ISNumber);
    // Starts from an empty text, so that what is read below comes from the keys alone.
    number->setText(QString());

    ASSERT_TRUE(form.focus(number));
    // The letter, the minus, the second point and the space are dropped one by one, and the digits
    // around them join up: 1, 2, point, 3, 4.
    QTest::keyClicks(number, QStringLiteral("1a2.3-.4 "));
    EXPECT_EQ(number->text(), QStringLiteral("12.34"));

    // The second point is refused even when it would replace the selected first one.
    number->setText(QStringLiteral("1.5"));
    // The filter looks at the whole text, not at what would be left after the selection is
    // replaced, so the point is refused and the selection survives.
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("."));
    EXPECT_EQ(number->text(), QStringLiteral("1.5"));

    // End clears the selection first; without it Backspace would delete the whole text instead of
    // the 5.
    QTest::keyClick(number, Qt::Key_End);
    QTest::keyClick(number, Qt::Key_Backspace);
    EXPECT_EQ(number->text(), QStringLiteral("1."));

    // Goes in as committed text rather than as key presses. The Chinese numeral is dropped and the
    // 8 is kept.
    typeText(number, QStringLiteral("七8"));
    EXPECT_EQ(number->text(), QStringLiteral("1.8")) << "committed text is filtered like keys";

    // A text box lets the same kind of input through unchanged, so the filter depends on the input
    // style.
    ASSERT_TRUE(form.focus(text));
    QTest::keyClicks(text, QStringLiteral("a1.2.b"));
    typeText(text, QStringLiteral("张三"));
    EXPECT_EQ(text->text(), QStringLiteral("a1.2.b张三"));
}

TEST(TYRNEdit, EnterMovesFocusOn)
{
    for (const bool tabOnEnter : {true, false}) {
        TwoBoxes form;
        form.first->setTabOnEnter(tabOnEnter);
        ASSERT_TRUE(form.focus(form.first));
        // returnPressed must be sent with either setting, because moving the focus comes in
        // addition to the signal and does not replace it.
        QSignalSpy returns(form.first, &QLineEdit::returnPressed);
        QTest::keyClick(form.first, Qt::Key_Return);
        if (tabOnEnter) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return form.second->hasFocus(); }, 1000));
        } else {
            // Nothing is expected to happen, so the test lets 50 ms of events pass before it
            // looks.
            QTest::qWait(50);
            EXPECT_TRUE(form.first->hasFocus());
        }
        EXPECT_EQ(returns.count(), 1) << "the forms still see the Enter";
    }
}

TEST(TYRNEdit, FirstClickAfterEnteringSelectsAll)
{
    TwoBoxes form;
    form.first->setText(QStringLiteral("abcdef"));
    // Moves the focus away first, so that the next click is the one that enters the box.
    ASSERT_TRUE(form.focus(form.second));
    // QLineEdit by itself places the caret at the click and selects nothing. Here the click that
    // brings the focus selects the text, and the next one behaves in the usual way.
    QTest::mouseClick(form.first, Qt::LeftButton, {}, QPoint(20, form.first->height() / 2));
    EXPECT_TRUE(form.first->hasFocus());
    EXPECT_EQ(form.first->selectedText(), QStringLiteral("abcdef"));
    QTest::mouseClick(form.first, Qt::LeftButton, {}, QPoint(20, form.first->height() / 2));
    EXPECT_EQ(form.first->selectedText(), QString()) << "later clicks place the caret";
}

// The ring colours read back from the rendered box, one state per row; the rows also make the
// screenshot of the box in its states.
TEST(TYRNEdit, StateBorderColours)
{
    struct Row
    {
        const char* name;
        std::function<void(TwoBoxes&, TYRNEdit*)> setup;
        bordertest::TRings rings;
    };
    const QString error = QStringLiteral("请输入正确的名称");
    // Which state wins: an error beats focus, disabled beats an error, and a read-only box does
    // not react to the pointer. With htNull the hint text stays set but the border is normal.
    const Row rows[] = {
        {"normal", [](TwoBoxes&, TYRNEdit*) {}, bordertest::Normal},
        {"hover", [](TwoBoxes&, TYRNEdit* e) { hover(e); }, bordertest::Hot},
        {"focus", [](TwoBoxes& f, TYRNEdit* e) { ASSERT_TRUE(f.focus(e)); }, bordertest::Hot},
        {"error", [&](TwoBoxes&, TYRNEdit* e) { e->setCustomedHintText(error); }, bordertest::Error},
        {"error and focus",
         [&](TwoBoxes& f, TYRNEdit* e) {
             e->setCustomedHintText(error);
             ASSERT_TRUE(f.focus(e));
         },
         bordertest::Error},
        {"error with htNull",
         [&](TwoBoxes&, TYRNEdit* e) {
             e->setCustomedHintText(error);
             e->setCustomedHintType(yrn::htNull);
         },
         bordertest::Normal},
        {"disabled with error",
         [&](TwoBoxes&, TYRNEdit* e) {
             e->setCustomedHintText(error);
             e->setEnabled(false);
         },
         bordertest::Normal},
        {"read-only and hovered",
         [](TwoBoxes&, TYRNEdit* e) {
             e->setReadOnly(true);
             hover(e);
         },
         bordertest::Normal},
    };
    // Each state gets a strip of 34 pixels with a margin of 4 above and to the left of the box.
    QImage sheet(260, 34 * int(std::size(rows)), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);
    int row = 0;
    for (const Row& r : rows) {
        TwoBoxes form;
        TYRNEdit* edit = form.first;
        edit->setText(QStringLiteral("张三 %1").arg(QString::fromLatin1(r.name)));
        // Focus alone gives the hot rings, so each row starts without it and the setup asks for it
        // where needed.
        ASSERT_TRUE(form.focus(form.second));
        r.setup(form, edit);
        const QImage image = renderWidget(edit);
        const int w = image.width();
        const int h = image.height();
        const QColor& inner = r.rings.inner;
        const QColor& outer = r.rings.outer;
        // The outer ring is the outermost row or column, the inner ring the one next to it. Both
        // are read at the middle of a side, away from the rounding.
        EXPECT_EQ(px(image, w / 2, 0), outer) << r.name;
        EXPECT_EQ(px(image, w / 2, h - 1), outer) << r.name;
        EXPECT_EQ(px(image, 0, h / 2), outer) << r.name;
        EXPECT_EQ(px(image, w / 2, 1), inner) << r.name;
        EXPECT_EQ(px(image, w - 2, h / 2), inner) << r.name;
        // Rounded corner: white outside the curve, the rings bent in.
        EXPECT_EQ(px(image, 0, 0), QColor(Qt::white)) << r.name;
        // In the top row the curve has ended by column 3. The inner ring passes through (2, 2),
        // and through the mirrored point at the bottom right.
        EXPECT_EQ(px(image, 3, 0), outer) << r.name;
        EXPECT_EQ(px(image, 2, 2), inner) << r.name;
        EXPECT_EQ(px(image, w - 3, h - 3), inner) << r.name;
        sheetPainter.drawImage(4, 4 + 34 * row++, image);
    }
    sheetPainter.end();
    saveScreenshot(sheet, QStringLiteral("TYRNEdit_states"));
}

TEST(TYRNEdit, SomeSidesDrawOneLineFrame)
{
    struct Row
    {
        const char* name;
        bool enabled;
        bool readOnly;
        bool hot;
        const char* error; // the hint text
        QColor drawn; // left and top
    };
    // With single sides drawn, the line takes the inner ring's colour. Read-only beats both the
    // error and the hover and has a colour of its own, while a disabled box draws no line at all.
    const Row rows[] = {
        {"enabled", true, false, false, "", bordertest::Normal.inner},
        {"hot", true, false, true, "", bordertest::Hot.inner},
        {"error", true, false, true, "请输入正确的名称", bordertest::Error.inner},
        {"read-only with error", true, true, true, "请输入正确的名称", bordertest::ReadOnlyLine},
        {"disabled", false, false, false, "", QColor(Qt::white)},
    };
    for (const Row& row : rows) {
        TYRNEdit edit;
        edit.resize(100, 24);
        // Left and top only; a set that leaves sides out changes the frame from two rings to one
        // plain line.
        edit.setSideLines(TYRNEdit::SL_LEFT | TYRNEdit::SL_TOP);
        edit.setEnabled(row.enabled);
        edit.setReadOnly(row.readOnly);
        // The table holds the hint as UTF-8 bytes, and an empty one means no error.
        edit.setCustomedHintText(QString::fromUtf8(row.error));
        if (row.hot)
            hover(&edit);
        const QImage image = renderWidget(&edit);
        EXPECT_EQ(px(image, 0, 12), row.drawn) << row.name;
        EXPECT_EQ(px(image, 50, 0), row.drawn) << row.name;
        // In the 100 x 24 box these are the middles of the right and bottom sides. They stay white
        // even in the read-only row, although the face of such a box is grey.
        EXPECT_EQ(px(image, 99, 12), QColor(Qt::white)) << row.name;
        EXPECT_EQ(px(image, 50, 23), QColor(Qt::white)) << row.name;
    }
}

TEST(TYRNEdit, BackgroundFollowsEnabledAndReadOnly)
{
    TwoBoxes form;
    // Disabled and read-only share this grey. Each is switched on separately, with a return to
    // white between them, so neither can hide that the other does nothing.
    const QColor grey = vcl::toQColor(TYRNEdit::DisabledBackground);
    EXPECT_EQ(form.first->color(), QColor(Qt::white));
    form.first->setEnabled(false);
    EXPECT_EQ(form.first->color(), grey);
    form.first->setEnabled(true);
    EXPECT_EQ(form.first->color(), QColor(Qt::white));
    form.first->setReadOnly(true);
    EXPECT_EQ(form.first->color(), grey);
    // color() could be right while the painting is not, so a pixel of the empty box, inside the
    // frame, is checked as well.
    EXPECT_EQ(px(renderWidget(form.first), 10, form.first->height() / 2), grey);
}

// The text's colour in the rendered box: the pixel inside the border farthest from the face.
QColor textInk(TYRNEdit* edit)
{
    const QImage image = renderWidget(edit);
    // Taken just inside the frame, at a point assumed to be free of text. If nothing is drawn in
    // the box, this face colour is also the result.
    const QColor face = px(image, 4, 4);
    QColor best = face;
    // The sum of the differences in red, green and blue. On a white face, ink of 153 is 306 away,
    // while a half-blended edge pixel of 204 is only 153 away, so the pure ink wins over the
    // smoothed edges.
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    // Three pixels on each side are skipped, because the border could be farther from the face
    // than the text is.
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            if (distance(px(image, x, y), face) > distance(best, face))
                best = px(image, x, y);
    return best;
}

// The font colour shows where the box does not draw its text in the state colours: in the
// prompt, on a read-only box and on a disabled one. The layouts set it by its VCL number.
TEST(TYRNEdit, FontColourShowsInThePromptAndOnReadOnlyAndDisabledBoxes)
{
    const QColor font(0x33, 0x22, 0x11);
    struct TRow
    {
        const char* state;
        bool readOnly;
        bool enabled;
        bool hot;
        bool prompt;
        QColor ink;
    } rows[] = {
        {"writable", false, true, false, false, QColor(153, 153, 153)},
        {"writable, hot", false, true, true, false, QColor(51, 51, 51)},
        {"read-only", true, true, false, false, font},
        {"read-only, hot", true, true, true, false, font},
        {"disabled", false, false, false, false, font},
        {"prompt", false, true, false, true, font},
    };
    for (const TRow& row : rows) {
        TwoBoxes form;
        // The second box, because the first one has the focus in a new window and would be drawn
        // as hot.
        TYRNEdit* edit = form.second;
        // A VCL colour number keeps red in the lowest byte, so 0x112233 is red 0x33, green 0x22
        // and blue 0x11, the colour above. setProperty() returns true only for a declared property
        // that accepts the value, so a renamed property fails here.
        ASSERT_TRUE(edit->setProperty("FontColor", 0x112233));
        EXPECT_EQ(edit->fontColor(), font);
        if (row.prompt)
            edit->setPlaceholderText(QStringLiteral("8888888888"));
        else
            edit->setText(QStringLiteral("8888888888"));
        edit->setReadOnly(row.readOnly);
        edit->setEnabled(row.enabled);
        // Hovering darkens the text of a writable box from 153 to 51, but must leave the font
        // colour of a read-only one alone.
        if (row.hot)
            hover(edit);
        EXPECT_EQ(textInk(edit), row.ink) << row.state;
    }
}

TEST(TYRNEdit, ErrorBubbleWhileFocused)
{
    TwoBoxes form;
    TYRNEdit* edit = form.first;
    edit->setCustomedHintText(QStringLiteral("名称不能为空"));
    // The box already had the focus when its hint was set. Leaving it first gives a clean start
    // for the check that entering creates the bubble.
    ASSERT_TRUE(form.focus(form.second));
    EXPECT_EQ(edit->errorBubble(), nullptr) << "no bubble before the focus";

    ASSERT_TRUE(form.focus(edit));
    // A QPointer turns null when the bubble is deleted, which is how the test can see its release
    // further down.
    QPointer<TControlMsgHint> bubble = edit->errorBubble();
    ASSERT_TRUE(bubble);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bubble->isVisible(); }, 1000));
    EXPECT_EQ(bubble->text(), QStringLiteral("名称不能为空"));
    const QRect box(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    EXPECT_EQ(bubble->placement(), TControlMsgHint::plBelow);
    // QRect::bottom() is the last row inside the box, so + 1 puts the bubble directly under it
    // with no gap and no overlap.
    EXPECT_EQ(bubble->geometry().topLeft(), QPoint(box.left(), box.bottom() + 1));
    EXPECT_TRUE(edit->hasFocus()) << "showing the bubble takes no focus";

    ASSERT_TRUE(form.focus(form.second));
    // The edit forgets the bubble at once, but the object may live on until later events are
    // handled, so its end is waited for.
    EXPECT_EQ(edit->errorBubble(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bubble.isNull(); }, 1000)) << "released after the focus left";

    // The hint text is still set; the type alone must keep the bubble from appearing at the next
    // focus.
    edit->setCustomedHintType(yrn::htNull);
    ASSERT_TRUE(form.focus(edit));
    EXPECT_EQ(edit->errorBubble(), nullptr) << "htNull shows no bubble";
}

// A character outside the BMP that the maximum length would cut in half is left out whole, however
// it arrives: pasted, committed by an input method or set; one that fits stays whole.
TEST(TYRNEdit, TheMaximumLengthNeverKeepsHalfACharacter)
{
    // One character on screen but two UTF-16 units in a QString, and the maximum length counts
    // units.
    const QString smile = QStringLiteral("😀");
    struct TRow
    {
        const char* label;
        QString before;
        int cursor;
        QString arriving;
        const char* how; // "paste", "commit" or "set"
        QString after;
    };
    // With a limit of 20, 19 letters leave one unit free and the character needs two, so it is
    // dropped. With 18 letters it fits exactly. The "b" behind a dropped character does not move
    // up into the free place: the arriving text ends where the cut is made.
    const TRow rows[] = {
        {"PastedAcrossTheEnd", QString(), 0, QString(19, u'a') + smile + u'b', "paste", QString(19, u'a')},
        {"PastedToTheEnd", QString(), 0, QString(18, u'a') + smile + u'b', "paste", QString(18, u'a') + smile},
        {"PastedIntoTheMiddle", QString(19, u'a'), 1, smile, "paste", QString(19, u'a')},
        {"Committed", QString(19, u'a'), 19, smile, "commit", QString(19, u'a')},
        {"Set", QString(), 0, QString(19, u'a') + smile, "set", QString(19, u'a')},
        {"SetToTheEnd", QString(), 0, QString(18, u'a') + smile, "set", QString(18, u'a') + smile},
    };
    for (const TRow& row : rows) {
        TYRNEdit edit;
        edit.setMaxLength(20);
        edit.show();
        // The paste and the commit go through the focused widget, so the edit must be on screen
        // first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
        edit.setText(row.before);
        edit.setFocus();
        // setText() puts the cursor at the end, so the position must be set after it.
        edit.setCursorPosition(row.cursor);
        // Compares the characters; == on two const char pointers would compare addresses.
        if (qstrcmp(row.how, "paste") == 0) {
            // This replaces whatever the desktop's clipboard held before the test.
            QApplication::clipboard()->setText(row.arriving);
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        } else if (qstrcmp(row.how, "commit") == 0) {
            typeText(&edit, row.arriving);
        } else {
            edit.setText(row.arriving);
        }
        // The lengths are compared first, so a failure shows at a glance whether half a character,
        // one unit, was kept.
        EXPECT_EQ(edit.text().size(), row.after.size()) << row.label;
        EXPECT_TRUE(edit.text() == row.after) << row.label;
    }
}

// A password box shows its PasswordChar for each character typed, and looks as it did otherwise
// (border, face), focused, not focused and disabled.
TEST(TYRNEdit, APasswordCharacterMasksWhatIsTypedAndKeepsTheBoxsLook)
{
    TwoBoxes form;
    for (TYRNEdit* box : {form.first, form.second})
        box->setEchoMode(QLineEdit::Password);
    // The second box gets its own mask and the first keeps the platform's, so the first serves as
    // the model for the comparisons below.
    form.second->setPasswordChar(QStringLiteral("*"));
    EXPECT_EQ(form.second->passwordChar(), QStringLiteral("*"));
    EXPECT_EQ(form.first->passwordChar(), QString());

    ASSERT_TRUE(form.focus(form.second));
    typeText(form.second, QStringLiteral("Ab1"));
    EXPECT_EQ(form.second->text(), QStringLiteral("Ab1"));
    // Only the display is masked; text() still returns what was typed.
    EXPECT_EQ(form.second->displayText(), QStringLiteral("***"));
    ASSERT_TRUE(form.focus(form.first));
    typeText(form.first, QStringLiteral("Ab1"));
    EXPECT_EQ(form.first->displayText().size(), 3);
    EXPECT_FALSE(form.first->displayText().contains(u'*')) << "the platform's dot without a PasswordChar";

    // The two masks look different, so both boxes are emptied before their pictures are compared.
    form.first->clear();
    form.second->clear();
    // Brings the box into the wanted focus state and renders it. Each call sets up that state
    // itself, so it does not matter which of the two calls in a comparison runs first.
    const auto look = [&](TYRNEdit* box, bool focused) {
        if (focused)
            EXPECT_TRUE(form.focus(box));
        else
            box->clearFocus();
        return renderWidget(box);
    };
    // The images are compared as a whole, so one differing pixel in border or face fails the
    // check.
    EXPECT_EQ(look(form.first, true), look(form.second, true)) << "focused";
    EXPECT_EQ(look(form.first, false), look(form.second, false)) << "not focused";
    form.first->setEnabled(false);
    form.second->setEnabled(false);
    EXPECT_EQ(look(form.first, false), look(form.second, false)) << "disabled";

    // An empty PasswordChar means the platform's own mask, so clearing it must make both boxes
    // display the same again.
    form.second->setPasswordChar(QString());
    form.first->setText(QStringLiteral("Ab1"));
    form.second->setText(QStringLiteral("Ab1"));
    EXPECT_EQ(form.second->displayText(), form.first->displayText()) << "the platform's dot again";
}
