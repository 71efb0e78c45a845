#include "ui/controls/TPasteGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QString kCopied = QStringLiteral("copied elsewhere");

void dropText(QLineEdit* edit, const QString& text)
{
    QMimeData mime;
    mime.setText(text);
    const QPoint at = edit->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
}

// Opens the edit's context menu and triggers its paste entry when it has one; answers whether
// it had one.
bool pasteByContextMenu(QLineEdit* edit)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, edit->rect().center(), edit->mapToGlobal(edit->rect().center()));
    QApplication::sendEvent(edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
        ADD_FAILURE() << "no context menu";
        return false;
    }
    bool found = false;
    for (QAction* action : menu->actions()) {
        if (TPasteGuard::IsPasteAction(action)) {
            found = true;
            action->trigger();
        }
    }
    EXPECT_FALSE(menu->actions().isEmpty()) << "the other entries stay";
    menu->close();
    return found;
}

struct TPasteWay
{
    const char* name;
    std::function<void(QLineEdit*)> paste;
};

void PrintTo(const TPasteWay& way, std::ostream* os)
{
    *os << way.name;
}

class PasteGuard : public testing::TestWithParam<TPasteWay>
{
};

TEST_P(PasteGuard, InsertsNothing)
{
    QLineEdit edit;
    edit.setEchoMode(QLineEdit::Password);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QGuiApplication::clipboard()->setText(kCopied);

    // Without the guard the same way pastes: the check below can fail.
    QLineEdit open;
    open.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&open));
    open.setFocus();
    GetParam().paste(&open);
    EXPECT_EQ(open.text(), kCopied) << "an unguarded edit takes the paste";

    TPasteGuard::Install(&edit);
    TPasteGuard::Install(&edit);
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    GetParam().paste(&edit);
    QTest::keyClicks(&edit, QStringLiteral("c"));
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kCopied) << "the clipboard is left alone";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PasteGuard,
    testing::Values(TPasteWay{"CtrlV", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier); }},
                    TPasteWay{"ShiftInsert",
                              [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier); }},
                    TPasteWay{"Drop", [](QLineEdit* e) { dropText(e, kCopied); }},
                    TPasteWay{"ContextMenu", [](QLineEdit* e) { pasteByContextMenu(e); }}),
    [](const testing::TestParamInfo<TPasteWay>& info) { return std::string(info.param.name); });

TEST(PasteGuardMenu, KeepsTheOtherEntriesAndDropsPaste)
{
    QLineEdit edit;
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QGuiApplication::clipboard()->setText(kCopied);
    TPasteGuard::Install(&edit);
    EXPECT_FALSE(pasteByContextMenu(&edit)) << "no paste entry";
    EXPECT_FALSE(edit.acceptDrops());
}

} // namespace
