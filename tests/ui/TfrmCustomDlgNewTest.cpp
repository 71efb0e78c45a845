/*
 * Drives two dialog classes through real windows and checks what comes out: rendered pixels,
 * geometry, window state, modal results and object lifetime. Skin tests put a TSkinFixture in
 * place before building the dialog, because the skin is read at creation; the fixture changes
 * library-wide settings and puts them back when it goes. Modal tests queue a step with inRun
 * before they call ShowModal, since that call blocks and the step has to run from its event loop.
 * Objects freed by deferred deletion are checked after sendPostedEvents has delivered the pending
 * deletes. The thread tests keep the GUI thread processing events while a worker calls into the
 * dialog.
 */
#include "ui/dialogs/Tfrm_CustomDlgNew.h"
#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/dialogs/TFormShadow.h"
#include "ui/draw/VclColor.h"

#include "host/qvhost/TMainFrame.h"
#include "shell/Exception.h"
#include "shell/MainFrameMessages.h"
#include "tests/common/TestSupport.h"

#include "platform/Messages.h"
#include "shell/intf/TessalibIntf.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

using testsupport::findByName;
using testsupport::renderWidget;
using testsupport::saveScreenshot;

// Everything here is private to this file: other test files use the same case names.
namespace {

namespace {

// A skin file for the framework library, the built-in skin and application folder back at the end.
class TSkinFixture
{
public:
    // The old folder is saved in the initialiser list, before the body overwrites the library's
    // setting.
    TSkinFixture()
        : appPathBefore(GetAppPath())
    {
        tessalib::SetAppPath(dir.path() + QLatin1Char('/'));
    }
    // The destructor body runs before the members go, so the library is pointed away from the
    // temporary folder before QTemporaryDir deletes it.
    ~TSkinFixture()
    {
        tessalib::SetAppPath(appPathBefore);
        tessalib::SetSkinFile(QString());
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Returns the full path, ready to be put in a skin line; tests of the lookup by bare name
    // ignore it and write the name themselves.
    QString writeImage(const QString& name, const QColor& color, QSize size = {8, 35}) const
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        image.save(path(name));
        return path(name);
    }
    // Rewrites the same skin.ini from scratch, so a second call drops the keys of the first. A
    // failed ASSERT leaves this helper only: the test is marked as failed but carries on.
    void writeSkin(const QStringList& lines) const
    {
        QFile file(path(QStringLiteral("skin.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Skin]\n" + lines.join(QLatin1Char('\n')).toUtf8() + "\n");
        // Closing flushes the buffered text to disk; the library would otherwise be given a file
        // that may still be empty.
        file.close();
        ASSERT_TRUE(tessalib::SetSkinFile(file.fileName()));
    }

private:
    QTemporaryDir dir;
    QString appPathBefore;
};

// Takes a position in the child's own coordinates and renders the whole root afresh on each call,
// so two calls around a change see the state before and after it.
QColor pixelAt(QWidget* root, QWidget* child, QPoint pos)
{
    const QImage image = renderWidget(root);
    return image.pixelColor(child->mapTo(root, pos));
}

// Counts the pixels whose red, green and blue each lie within the tolerance. With yellow (255,
// 255, 0) and a tolerance of 24, red and green must be at least 231 and blue at most 24. The area
// has to lie inside the image.
int countNear(const QImage& image, const QRect& area, const QColor& color, int tolerance = 8)
{
    int n = 0;
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance
                && std::abs(c.blue() - color.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// Counts hidden dialogs and derived classes too, as qobject_cast accepts subclasses. This is what
// lets the thread tests notice a dialog left behind.
int dialogsAlive()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Tfrm_CustomDlgNew*>(w))
            ++n;
    return n;
}

// Gives the first visible dialog in Qt's list or null, so it tells them apart only while a single
// one is shown.
Tfrm_CustomDlgNew* visibleDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Tfrm_CustomDlgNew*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Waiting for the exposure matters because geometry and painting are not settled when show()
// returns.
void showAndWait(QWidget& w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

// Runs inside a modal run once the event loop turns.
void inRun(std::function<void()> step)
{
    // A zero timer fires only when an event loop runs, so a step queued before ShowModal starts
    // inside that run. The context object ties the call to its lifetime: Qt drops the step if that
    // object goes first.
    QTimer::singleShot(0, testsupport::testScope(), std::move(step));
}

void doubleClick(QWidget* w, QPoint at)
{
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

TEST(TfrmCustomDlgNew, SkinColoursTitleBarTitleTextAndBottomBarAtCreation)
{
    TSkinFixture skin;
    const QString red = skin.writeImage(QStringLiteral("title.png"), QColor(220, 30, 30));
    // Skin colours hold blue, green and red from the high byte down. $0000FFFF is therefore
    // yellow, and $00996633 comes out as red 0x33, green 0x66, blue 0x99, which is what the last
    // check expects.
    skin.writeSkin({QStringLiteral("FormTitleBarBackImg=") + red, QStringLiteral("FormTitleFontColor=$0000FFFF"),
                    QStringLiteral("FormBottomBarColor=$00996633"), QStringLiteral("ModuleBackColor=$00EEEEEE")});

    Tfrm_CustomDlgNew dlg;
    dlg.lblSysTitle()->setText(QStringLiteral("企业管理标题"));
    showAndWait(dlg);
    const QImage image = renderWidget(&dlg);
    saveScreenshot(image, QStringLiteral("TfrmCustomDlgNew_skinned"));

    const QPoint inBar = dlg.pnl_Titile()->mapTo(&dlg, QPoint(dlg.pnl_Titile()->width() / 2, 2));
    EXPECT_EQ(image.pixelColor(inBar), QColor(220, 30, 30));
    const QRect label(dlg.lblSysTitle()->mapTo(&dlg, QPoint(0, 0)), dlg.lblSysTitle()->size());
    // Glyph edges are blended with the red bar, so only the cores of the strokes come near pure
    // yellow. The check asks for at least ten such pixels rather than an exact count.
    EXPECT_GE(countNear(image, label, QColor(255, 255, 0), 24), 10) << "title text in the skin's title colour";
    EXPECT_EQ(countNear(image, label, QColor(255, 255, 255), 24), 0) << "no text left in the layout's white";
    const QPoint inBottom = dlg.pnl_bottom()->mapTo(&dlg, QPoint(10, 25));
    EXPECT_EQ(image.pixelColor(inBottom), QColor(0x33, 0x66, 0x99));
}

TEST(TfrmCustomDlgNew, DefaultLayoutShowsOwnTitleStripAndCloseButtonOnly)
{
    TSkinFixture skin; // no skin file: built-in values, no skin images
    Tfrm_CustomDlgNew dlg;
    showAndWait(dlg);
    const QImage image = renderWidget(&dlg);
    saveScreenshot(image, QStringLiteral("TfrmCustomDlgNew_default"));
    const QColor bar = image.pixelColor(dlg.pnl_Titile()->mapTo(&dlg, QPoint(300, 17)));
    // Compares channels instead of naming a colour, so the built-in strip may vary in shade as
    // long as blue leads red by more than 60.
    EXPECT_GT(bar.blue(), bar.red() + 60) << "the built-in title strip is blue";
    EXPECT_TRUE(dlg.sbtn_Close()->isVisible());
    EXPECT_FALSE(dlg.sbtn_Max()->isVisible());
    EXPECT_FALSE(dlg.sbtn_restore()->isVisible());
    // The right-hand panel keeps to the right edge of the bar.
    EXPECT_EQ(dlg.qmrtPnlTopRight()->geometry().right(), dlg.pnl_Titile()->width() - 1);
    EXPECT_EQ(dlg.size(), QSize(631, 375));
    EXPECT_EQ(dlg.lblSysTitle()->font().pixelSize(), 15) << "the title's font height is in pixels";
    EXPECT_TRUE(dlg.lblSysTitle()->font().bold());
}

// One row of the skin image table: the first fields say what the skin names, the last two which
// images the dialog must end up with.
struct TSkinImageCase
{
    const char* name;
    enum Where
    {
        Absolute,
        InAppFolder,
        Missing,
        Unreadable
    } background;
    // Kept apart from logoLoaded because a logo can be named and still not be used, as in the row
    // with the unreadable background.
    bool logoGiven;
    bool backgroundLoaded;
    bool logoLoaded;
};

// googletest finds this overload through the argument's namespace, so it has to stay in the same
// namespace as the struct. Failures then show the case name instead of raw bytes.
void PrintTo(const TSkinImageCase& c, std::ostream* os)
{
    *os << c.name;
}

class TfrmCustomDlgNewSkinImages : public testing::TestWithParam<TSkinImageCase>
{
};

// Builds the skin lines from the case, writes them, and only then creates the dialog, whose
// constructor is what loads the images.
TEST_P(TfrmCustomDlgNewSkinImages, PathRulesAndDefaults)
{
    const TSkinImageCase& c = GetParam();
    TSkinFixture skin;
    const QColor green(10, 200, 40);
    const QColor purple(120, 20, 160);
    QStringList lines;
    switch (c.background) {
    case TSkinImageCase::Absolute:
        lines << QStringLiteral("FormTitleBarBackImg=") + skin.writeImage(QStringLiteral("bg.png"), green);
        break;
    case TSkinImageCase::InAppFolder:
        skin.writeImage(QStringLiteral("bg.png"), green);
        lines << QStringLiteral("FormTitleBarBackImg=bg.png"); // no such file here: the app folder has it
        break;
    case TSkinImageCase::Missing:
        lines << QStringLiteral("FormTitleBarBackImg=nowhere.png");
        break;
    // The file exists, so finding it succeeds and only decoding fails. That separates this case
    // from Missing, where no file is found at all.
    case TSkinImageCase::Unreadable: {
        QFile junk(skin.path(QStringLiteral("junk.png")));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not an image");
        junk.close();
        lines << QStringLiteral("FormTitleBarBackImg=") + junk.fileName();
        break;
    }
    }
    if (c.logoGiven) {
        // The logo is 20 by 20 while the built-in one is 16 by 16, so the button's size alone
        // shows which image was taken.
        skin.writeImage(QStringLiteral("logo.png"), purple, {20, 20});
        lines << QStringLiteral("FormTitleBarLogImg=logo.png");
    }
    skin.writeSkin(lines);

    Tfrm_CustomDlgNew dlg;
    const QColor bg = dlg.pnl_Titile()->backgroundPicture().toImage().pixelColor(0, 0);
    // Comparing two booleans checks both directions: the green picture must be there when expected
    // and must be absent otherwise.
    EXPECT_EQ(bg == green, c.backgroundLoaded);
    EXPECT_FALSE(dlg.pnl_Titile()->backgroundPicture().isNull()) << "a picture is always there";
    // Position (8, 8) lies inside both the 16 by 16 and the 20 by 20 image, so the read is valid
    // whichever one was loaded.
    const QColor logo = dlg.btn_SysTitile()->pngImg().toImage().pixelColor(8, 8);
    EXPECT_EQ(logo == purple, c.logoLoaded);
    // The logo button sizes itself to its image, the skin's as the layout's.
    EXPECT_EQ(dlg.btn_SysTitile()->size(), c.logoLoaded ? QSize(20, 20) : QSize(16, 16));
}

// The third and fourth rows differ in the logo: a missing background still lets the named logo
// load, an unreadable one leaves the built-in logo in place. The case names become part of the
// test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, TfrmCustomDlgNewSkinImages,
    testing::Values(TSkinImageCase{"ExistingFileName", TSkinImageCase::Absolute, true, true, true},
                    TSkinImageCase{"NameInAppFolder", TSkinImageCase::InAppFolder, true, true, true},
                    TSkinImageCase{"NeitherFileKeepsDefault", TSkinImageCase::Missing, true, false, true},
                    TSkinImageCase{"UnreadableKeepsDefaultAndSkipsLogo", TSkinImageCase::Unreadable, true, false,
                                   false},
                    TSkinImageCase{"NoLogoNamed", TSkinImageCase::Absolute, false, true, false}),
    [](const testing::TestParamInfo<TSkinImageCase>& info) { return std::string(info.param.name); });

// Changes each setting between two skins, then checks that the dialog keeps the old look until it
// receives the message. $00112233 reads as red 0x33, green 0x22, blue 0x11 before it, and
// $00445566 as 0x66, 0x55, 0x44 after it.
TEST(TfrmCustomDlgNew, Message0x517ReappliesAChangedSkin)
{
    TSkinFixture skin;
    skin.writeSkin({QStringLiteral("FormTitleBarBackImgStretch=1"), QStringLiteral("FormBottomBarColor=$00112233"),
                    QStringLiteral("FormTitleFontColor=$00FFFFFF")});
    Tfrm_CustomDlgNew dlg;
    showAndWait(dlg);
    ASSERT_TRUE(dlg.pnl_Titile()->backgroundOptions().testFlag(qmrt::poStretch));

    const QString blue = skin.writeImage(QStringLiteral("blue.png"), QColor(0, 0, 250));
    skin.writeSkin({QStringLiteral("FormTitleBarBackImgStretch=0"), QStringLiteral("FormBottomBarColor=$00445566"),
                    QStringLiteral("FormTitleFontColor=$000000FF"), QStringLiteral("FormTitleBarBackImg=") + blue});
    // Nothing changes until the host asks.
    EXPECT_EQ(pixelAt(&dlg, dlg.pnl_bottom(), {5, 5}), QColor(0x33, 0x22, 0x11));

    // The checks below follow without any waiting, so the skin must be fully reapplied by the time
    // this call returns.
    platform::SendMessage(dlg.Handle(), platform::WM_APPLYSKIN);
    EXPECT_FALSE(dlg.pnl_Titile()->backgroundOptions().testFlag(qmrt::poStretch));
    EXPECT_EQ(pixelAt(&dlg, dlg.pnl_bottom(), {5, 5}), QColor(0x66, 0x55, 0x44));
    EXPECT_EQ(pixelAt(&dlg, dlg.pnl_Titile(), {2, 2}), QColor(0, 0, 250));
    EXPECT_EQ(dlg.lblSysTitle()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST(TfrmCustomDlgNew, WindowHandleCarriesTheMostDerivedClassName)
{
    auto* dlg = Tfrm_CustomDlgNew::Create<Tfrm_KPRXCustomDlg>();
    EXPECT_EQ(platform::GetClassName(dlg->Handle()), QStringLiteral("Tfrm_KPRXCustomDlg"));
    EXPECT_EQ(platform::FindWindow(QStringLiteral("Tfrm_KPRXCustomDlg")), dlg->Handle());
    // Copied before the delete, because the dialog can no longer be asked for its handle
    // afterwards.
    const HWND handle = dlg->Handle();
    delete dlg;
    EXPECT_FALSE(platform::IsWindow(handle)) << "the handle goes with the dialog";
}

// One drag attempt: where the mouse goes down, whether the dialog is maximised first, and whether
// it is expected to follow.
struct TDragCase
{
    const char* name;
    const char* pressOn; // objectName of the widget the mouse goes down on
    bool maximised;
    bool moves;
};

void PrintTo(const TDragCase& c, std::ostream* os)
{
    *os << c.name;
}

class TfrmCustomDlgNewDrag : public testing::TestWithParam<TDragCase>
{
};

TEST_P(TfrmCustomDlgNewDrag, TitleBarMovesANormalDialog)
{
    const TDragCase& c = GetParam();
    Tfrm_CustomDlgNew dlg;
    // The button is hidden by default, and the maximised case needs it for its click.
    dlg.sbtn_Max()->show();
    showAndWait(dlg);
    dlg.move(100, 80);
    // The window system applies a move later, so the starting position has to have arrived before
    // it is recorded as the reference.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.pos() == QPoint(100, 80); }, 1000));
    if (c.maximised) {
        dlg.sbtn_Max()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.geometry() == dlg.screen()->availableGeometry(); }, 1000));
    }
    const QPoint before = dlg.pos();
    auto* target = findByName<QWidget>(&dlg, c.pressOn);
    ASSERT_TRUE(target);
    // The mouse moves over the screen, not with the window under it.
    const QPoint start = target->mapToGlobal(QPoint(5, 5));
    // Converts a fixed screen point to the target's coordinates at the moment of the call. Once
    // the window has followed by (40, 25), the delta (60, 30) maps to local (25, 10), not (65,
    // 35).
    auto at = [&](QPoint delta) { return target->mapFromGlobal(start + delta); };
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at({0, 0}));
    // Both deltas count from the press point. The dialog must end at before + (60, 30); adding up
    // the steps would wrongly give (100, 55).
    for (const QPoint delta : {QPoint(40, 25), QPoint(60, 30)}) {
        QTest::mouseMove(target, at(delta));
        // The window system reports the new place asynchronously.
        const QPoint expected = c.moves ? before + delta : before;
        const bool arrived = QTest::qWaitFor([&] { return dlg.pos() == expected; }, 300);
        EXPECT_TRUE(arrived) << "at " << delta.x() << "," << delta.y();
    }
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at({60, 30}));
    EXPECT_EQ(dlg.pos(), c.moves ? before + QPoint(60, 30) : before);
}

INSTANTIATE_TEST_SUITE_P(Cases, TfrmCustomDlgNewDrag,
                         testing::Values(TDragCase{"Bar", "pnl_Titile", false, true},
                                         TDragCase{"Label", "lblSysTitle", false, true},
                                         TDragCase{"Logo", "btn_SysTitile", false, true},
                                         TDragCase{"RightPanel", "qmrtPnlTopRight", false, true},
                                         TDragCase{"MaximisedStays", "pnl_Titile", true, false},
                                         TDragCase{"ClientAreaDoesNotDrag", "pnl_client", false, false}),
                         [](const testing::TestParamInfo<TDragCase>& info) { return std::string(info.param.name); });

class TfrmCustomDlgNewDoubleClick : public testing::TestWithParam<const char*>
{
};

// Two double clicks on the same part must maximise and then restore. If a child and the bar both
// handled one double click, the state would flip twice and the first check would fail.
TEST_P(TfrmCustomDlgNewDoubleClick, TogglesMaximiseExactlyOnce)
{
    Tfrm_CustomDlgNew dlg;
    dlg.sbtn_Max()->show();
    showAndWait(dlg);
    const QRect normal = dlg.geometry();
    auto* target = findByName<QWidget>(&dlg, GetParam());
    ASSERT_TRUE(target);

    doubleClick(target, {5, 5});
    EXPECT_TRUE(dlg.windowState() & Qt::WindowMaximized);
    // The state flag changes at once but the new geometry arrives through the window system, so
    // only the geometry is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.geometry() == dlg.screen()->availableGeometry(); }, 1000));
    EXPECT_TRUE(dlg.sbtn_Max()->isHidden());
    EXPECT_FALSE(dlg.sbtn_restore()->isHidden());

    doubleClick(target, {5, 5});
    EXPECT_FALSE(dlg.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.geometry() == normal; }, 1000));
    EXPECT_FALSE(dlg.sbtn_Max()->isHidden());
    EXPECT_TRUE(dlg.sbtn_restore()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Parts, TfrmCustomDlgNewDoubleClick,
                         testing::Values("pnl_Titile", "lblSysTitle", "btn_SysTitile", "qmrtPnlTopRight"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // googletest advises against underscores in test names, so pnl_Titile
                             // becomes pnlTitile. A part added to the list must still have a
                             // unique name after this.
                             std::erase(name, '_');
                             return name;
                         });

TEST(TfrmCustomDlgNew, DoubleClickDoesNothingWhileBothSizeButtonsAreHidden)
{
    Tfrm_CustomDlgNew dlg;
    showAndWait(dlg);
    const QRect normal = dlg.geometry();
    doubleClick(dlg.pnl_Titile(), {200, 10});
    // Gives a late resize time to arrive; checking at once could pass merely because nothing had
    // been delivered yet.
    QTest::qWait(20);
    EXPECT_FALSE(dlg.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(dlg.geometry(), normal);
}

TEST(TfrmCustomDlgNew, MaxAndRestoreButtonsToggle)
{
    Tfrm_CustomDlgNew dlg;
    dlg.sbtn_Max()->show();
    showAndWait(dlg);
    QTest::mouseClick(dlg.sbtn_Max(), Qt::LeftButton);
    ASSERT_TRUE(dlg.windowState() & Qt::WindowMaximized);
    // The restore button appears only once the dialog is maximised, so this click depends on the
    // one before it.
    QTest::mouseClick(dlg.sbtn_restore(), Qt::LeftButton);
    EXPECT_FALSE(dlg.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(dlg.sbtn_restore()->isHidden());
}

// The base dialog lives on the stack, so closing may only hide it. The company dialog is on the
// heap and frees itself on close, which the QPointer reveals by turning null.
TEST(TfrmCustomDlgNew, CloseButtonHidesTheBaseDialogAndFreesACompanyDialog)
{
    Tfrm_CustomDlgNew base;
    showAndWait(base);
    QTest::mouseClick(base.sbtn_Close(), Qt::LeftButton);
    EXPECT_FALSE(base.isVisible());

    QPointer<Tfrm_KPRXCustomDlg> company = new Tfrm_KPRXCustomDlg;
    showAndWait(*company);
    QTest::mouseClick(company->sbtn_Close(), Qt::LeftButton);
    // Delivers the pending delete now, since no event loop runs here that would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(company.isNull());
}

namespace {
// Overrides the close action of its base so that closing hides the dialog instead of freeing it.
class TOnlyHides : public Tfrm_KPRXCustomDlg
{
protected:
    void FormClose(vcl::TCloseAction& Action) override
    {
        // The base handler goes first because it sets its own action; called last, it would
        // overwrite caHide.
        Tfrm_KPRXCustomDlg::FormClose(Action);
        Action = vcl::caHide;
    }
};
} // namespace

TEST(TfrmCustomDlgNew, ACompanyDialogThatOnlyHidesOnCloseStays)
{
    QPointer<TOnlyHides> dlg = new TOnlyHides;
    showAndWait(*dlg);
    dlg->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(dlg.isNull());
    EXPECT_FALSE(dlg->isVisible());
    // Closing left the object alive, so the test still owns it and has to free it.
    delete dlg;
}

TEST(TfrmCustomDlgNew, F1ReachesTheHostMainWindowOncePerPress)
{
    // The main window must exist before the key is pressed, as it is the one that receives and
    // counts the help requests.
    TMainFrame frame;
    Tfrm_CustomDlgNew dlg;
    showAndWait(dlg);
    QTest::keyClick(&dlg, Qt::Key_F1);
    EXPECT_EQ(frame.helpRequests(), 1);
    QTest::keyClick(&dlg, Qt::Key_F2);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(frame.helpRequests(), 1) << "other keys are not forwarded";
    // The last argument marks the event as an auto-repeat, which is how a held key looks. It must
    // leave the count at 1, while the later Shift+F1 is a fresh press and raises it to 2.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&dlg, &repeat);
    EXPECT_EQ(frame.helpRequests(), 1) << "a held key asks once";
    QTest::keyClick(&dlg, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(frame.helpRequests(), 2);
    EXPECT_TRUE(dlg.isVisible()) << "Escape leaves the dialog open";
}

TEST(TfrmCustomDlgNew, ShowSwitchesTheShadowOnAndTheDialogFreesIt)
{
    auto* dlg = new Tfrm_CustomDlgNew;
    // The shadow exists from construction on but stays inactive until the first show. The QPointer
    // clears itself when the shadow is destroyed, so it can be checked after the dialog has gone.
    QPointer<TFormShadow> shadow = dlg->shadow();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->owner(), dlg);
    EXPECT_FALSE(shadow->active());
    showAndWait(*dlg);
    EXPECT_TRUE(shadow->active());
    delete dlg;
    EXPECT_TRUE(shadow.isNull());
}

TEST(TfrmCustomDlgNew, FirstShowCentresOnTheScreenAndLaterShowsKeepThePlace)
{
    Tfrm_CustomDlgNew dlg;
    showAndWait(dlg);
    const QRect screen = dlg.screen()->geometry();
    // An area with an even number of pixels has no middle one, so integer halving may be off by
    // one.
    EXPECT_NEAR(dlg.geometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(dlg.geometry().center().y(), screen.center().y(), 1);
    // Moved while visible, then hidden and shown again: centring a second time would lose this
    // position.
    dlg.move(30, 40);
    dlg.hide();
    showAndWait(dlg);
    EXPECT_EQ(dlg.pos(), QPoint(30, 40));
}

// Hiding must not end the run, and showing again must make the dialog modal once more; only the
// result set at the end lets ShowModal return. The step may use the locals by reference because
// ShowModal blocks until the step has set that result.
TEST(TfrmCustomDlgNewModal, RunSurvivesHideAndShowAndReturnsTheResultAtTheEnd)
{
    Tfrm_CustomDlgNew dlg;
    bool returned = false;
    bool stillRunningWhileHidden = false;
    bool shownAgain = false;
    inRun([&] {
        dlg.hide();
        // Runs a nested event loop, which gives the run a chance to end if hiding had triggered
        // that.
        QTest::qWait(50);
        stillRunningWhileHidden = dlg.inModalRun() && !returned;
        dlg.show();
        shownAgain = QTest::qWaitForWindowExposed(&dlg) && QApplication::activeModalWidget() == &dlg;
        dlg.setModalResult(vcl::mrYes);
    });
    const int result = dlg.ShowModal();
    returned = true;
    EXPECT_TRUE(stillRunningWhileHidden);
    EXPECT_TRUE(shownAgain);
    EXPECT_EQ(result, vcl::mrYes);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.inModalRun());
    // The modality belongs to the run, so it has to be taken back afterwards or a later plain show
    // would block other windows.
    EXPECT_EQ(dlg.windowModality(), Qt::NonModal);
}

struct TModalEndCase
{
    const char* name;
    // Action carried out inside the run; ShowModal must then return the result given in the row.
    std::function<void(Tfrm_CustomDlgNew&)> end;
    int result;
};

void PrintTo(const TModalEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class TfrmCustomDlgNewModalEnd : public testing::TestWithParam<TModalEndCase>
{
};

// The step is queued first and the dialog is passed to the row's action, so one body covers
// closing, accepting, rejecting and setting a result directly.
TEST_P(TfrmCustomDlgNewModalEnd, EndsTheRunWithItsResult)
{
    Tfrm_CustomDlgNew dlg;
    inRun([&] { GetParam().end(dlg); });
    EXPECT_EQ(dlg.ShowModal(), GetParam().result);
    EXPECT_FALSE(dlg.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TfrmCustomDlgNewModalEnd,
    testing::Values(
        TModalEndCase{"CloseButton", [](Tfrm_CustomDlgNew& d) { QTest::mouseClick(d.sbtn_Close(), Qt::LeftButton); },
                      vcl::mrCancel},
        TModalEndCase{"Close", [](Tfrm_CustomDlgNew& d) { d.close(); }, vcl::mrCancel},
        TModalEndCase{"ModalResult", [](Tfrm_CustomDlgNew& d) { d.setModalResult(vcl::mrRetry); }, vcl::mrRetry},
        TModalEndCase{"Accept", [](Tfrm_CustomDlgNew& d) { d.accept(); }, vcl::mrOk},
        TModalEndCase{"Reject", [](Tfrm_CustomDlgNew& d) { d.reject(); }, vcl::mrCancel},
        TModalEndCase{"HideThenResult",
                      [](Tfrm_CustomDlgNew& d) {
                          d.hide();
                          // The result comes 20 ms later, while the dialog is still hidden.
                          // Getting mrNo shows that hiding neither ended the run nor put in a
                          // result of its own.
                          QTimer::singleShot(20, &d, [&d] { d.setModalResult(vcl::mrNo); });
                      },
                      vcl::mrNo}),
    [](const testing::TestParamInfo<TModalEndCase>& info) { return std::string(info.param.name); });

namespace {
// Turns down the first close and lets later ones through, counting each request.
class TRefusesToClose : public Tfrm_CustomDlgNew
{
public:
    int asked = 0;

protected:
    void FormClose(vcl::TCloseAction& Action) override
    {
        Tfrm_CustomDlgNew::FormClose(Action);
        // The counter goes up before the comparison: the first request makes it 1 and is refused,
        // the second makes it 2 and keeps the base action.
        if (++asked == 1)
            Action = vcl::caNone;
    }
};
} // namespace

struct TQuitCase
{
    const char* name;
    std::function<void()> quit;
};

void PrintTo(const TQuitCase& c, std::ostream* os)
{
    *os << c.name;
}

class TfrmCustomDlgNewQuit : public testing::TestWithParam<TQuitCase>
{
};

TEST_P(TfrmCustomDlgNewQuit, EndsTheRunWithCancelNotOk)
{
    Tfrm_CustomDlgNew dlg;
    // Stays empty if ShowModal never returns, which keeps that failure apart from a wrong result.
    std::optional<int> result;
    bool quitDuringRun = false;
    // The run inside the application's own loop, as in the host, and the application told to quit.
    ASSERT_TRUE(testsupport::inApplicationLoop([&] {
        QTimer::singleShot(20, &dlg, [&] {
            // Recorded before quitting, to prove that the run had begun; otherwise the test would
            // say nothing about ending one.
            quitDuringRun = dlg.inModalRun();
            GetParam().quit();
        });
        result = dlg.ShowModal();
    }));
    ASSERT_TRUE(quitDuringRun) << "the application quit before the run began";
    ASSERT_TRUE(result.has_value()) << "the run did not end";
    EXPECT_EQ(*result, vcl::mrCancel);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.inModalRun());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TfrmCustomDlgNewQuit,
    testing::Values(
        // Qt closes every window first: the dialog's close ends the run.
        TQuitCase{"Quit", [] { QCoreApplication::quit(); }},
        // Every event loop ends at once, without a close: nobody sets a result.
        TQuitCase{"Exit", [] { QCoreApplication::exit(0); }}),
    [](const testing::TestParamInfo<TQuitCase>& info) { return std::string(info.param.name); });

// The quit of the tests above ends the application's loop it ran in, and nothing after it: a run
// begun once that loop is over runs until its result, as in a process of its own.
TEST(TfrmCustomDlgNewModal, ARunAfterTheApplicationQuitItsLoopRunsToItsResult)
{
    Tfrm_CustomDlgNew dlg;
    // The first run is ended by exit() and gives mrCancel. The same dialog then runs again outside
    // that loop, so a leftover quit state or old result would show up as a wrong second result.
    std::optional<int> quitResult;
    ASSERT_TRUE(testsupport::inApplicationLoop([&] {
        inRun([] { QCoreApplication::exit(0); });
        quitResult = dlg.ShowModal();
    }));
    EXPECT_EQ(quitResult, vcl::mrCancel);
    bool ran = false;
    inRun([&] {
        // Confirms that the second run really started, not just that a value came back.
        ran = dlg.inModalRun();
        dlg.setModalResult(vcl::mrOk);
    });
    EXPECT_EQ(dlg.ShowModal(), vcl::mrOk);
    EXPECT_TRUE(ran);
}

// The first result, mrOk, is refused by the close handler, so the run goes on. After 20 ms mrAbort
// is set and accepted, which gives the result mrAbort and two requests in all.
TEST(TfrmCustomDlgNewModal, CloseHandlerThatRefusesKeepsTheRunGoing)
{
    TRefusesToClose dlg;
    inRun([&] {
        dlg.setModalResult(vcl::mrOk);
        QTimer::singleShot(20, &dlg, [&] { dlg.setModalResult(vcl::mrAbort); });
    });
    EXPECT_EQ(dlg.ShowModal(), vcl::mrAbort);
    EXPECT_EQ(dlg.asked, 2);
}

// The dialog disappears while its own ShowModal is still on the stack, so that call has to finish
// without touching its members and reports mrCancel. Nothing is deleted at the end, as the step
// already did it.
TEST(TfrmCustomDlgNewModal, DeletingTheDialogInsideTheRunEndsIt)
{
    auto* dlg = new Tfrm_CustomDlgNew;
    inRun([dlg] { delete dlg; });
    EXPECT_EQ(dlg->ShowModal(), vcl::mrCancel);
}

TEST(TfrmCustomDlgNewModal, ShowModalInsideItsOwnRunRaises)
{
    Tfrm_CustomDlgNew dlg;
    bool raised = false;
    inRun([&] {
        // Caught inside the step, because an exception must not travel through Qt's event loop.
        // The outer run has to survive the failed inner call and still end with mrOk.
        try {
            dlg.ShowModal();
        } catch (const Exception&) {
            raised = true;
        }
        dlg.setModalResult(vcl::mrOk);
    });
    EXPECT_EQ(dlg.ShowModal(), vcl::mrOk);
    EXPECT_TRUE(raised);
}

// Callers read fields of the dialog after ShowModal returns, so the release is deferred: the
// object is still there right after the run and gone once the pending deletes are delivered.
TEST(TfrmCustomDlgNewModal, CompanyDialogIsFreedAfterItsRunButReadableUntilThen)
{
    QPointer<Tfrm_KPRXCustomDlg> dlg = new Tfrm_KPRXCustomDlg;
    inRun([&] { dlg->setModalResult(vcl::mrOk); });
    EXPECT_EQ(dlg->ShowModal(), vcl::mrOk);
    ASSERT_FALSE(dlg.isNull()) << "freed later, not under the caller";
    EXPECT_EQ(dlg->modalResult(), vcl::mrOk);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dlg.isNull());
}

// The worker creates, runs and destroys the dialog while this thread processes events, and a timer
// here ends the run. The count of living dialogs must be zero before and after, which shows that
// Destroy really freed it.
TEST(TfrmCustomDlgNewThreads, CreatedShownAndDestroyedFromAWorker)
{
    TMainFrame frame;
    ASSERT_EQ(dialogsAlive(), 0);
    std::atomic<bool> done = false;
    std::optional<int> result;
    bool destroyed = false;
    std::thread worker([&] {
        auto* dlg = Tfrm_CustomDlgNew::Create<Tfrm_CustomDlgNew>();
        result = dlg->ShowModal();
        destroyed = Tfrm_CustomDlgNew::Destroy(dlg);
        // Set last, so once the GUI thread sees it the worker has already written its results.
        done = true;
    });
    // The run happens inside this thread's event processing: a timer looks at it from within.
    bool appeared = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        Tfrm_CustomDlgNew* shown = visibleDialog();
        // The dialog may not exist yet or may be visible before its run begins, so the timer
        // simply tries again at the next tick.
        if (!shown || !shown->inModalRun())
            return;
        // Stopped before the result is set, so that no later tick handles the same dialog again.
        watch.stop();
        appeared = true;
        // Although a worker asked for it, the widget has to belong to the GUI thread, as Qt allows
        // widgets nowhere else.
        EXPECT_EQ(shown->thread(), qApp->thread());
        EXPECT_EQ(QApplication::activeModalWidget(), shown);
        shown->setModalResult(vcl::mrOk);
    });
    watch.start(10);
    // This wait processes the events on which the worker's calls depend; joining first would leave
    // both threads waiting for each other.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    worker.join();
    ASSERT_TRUE(appeared);
    EXPECT_EQ(result, vcl::mrOk);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(dialogsAlive(), 0);
}

// With no host window, the three worker calls report failure in different ways: Create throws,
// ShowModal returns -1 and Destroy returns false. The existing dialog must stay hidden and alive.
TEST(TfrmCustomDlgNewThreads, WithoutAHostMainWindowTheWorkerRoadFailsClearly)
{
    ASSERT_EQ(HostMainWindow(), 0u);
    auto* mine = new Tfrm_CustomDlgNew; // made in the GUI thread for the show and destroy roads
    QString createError;
    int shown = 0;
    // Starts as true, and shown as 0, so the expected false and -1 can only come from the calls
    // themselves.
    bool destroyed = true;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        try {
            Tfrm_CustomDlgNew::Create<Tfrm_KPRXCustomDlg>();
        } catch (const Exception& e) {
            createError = e.message();
        }
        shown = mine->ShowModal();
        destroyed = Tfrm_CustomDlgNew::Destroy(mine);
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_TRUE(createError.contains(QStringLiteral("主窗口"))) << createError.toStdString();
    EXPECT_EQ(shown, -1);
    EXPECT_FALSE(destroyed);
    EXPECT_FALSE(mine->isVisible());
    EXPECT_EQ(dialogsAlive(), 1) << "only the dialog made here, untouched";
    EXPECT_EQ(mine->objectName(), QStringLiteral("Tfrm_CustomDlgNew"));
    delete mine;
    EXPECT_EQ(dialogsAlive(), 0);
}

TEST(TfrmKPRXCustomDlg, ContentPanelsSitInTheClientAreaAndTheBackgroundFillsTheForm)
{
    Tfrm_KPRXCustomDlg dlg;
    showAndWait(dlg);
    EXPECT_EQ(dlg.objectName(), QStringLiteral("Tfrm_KPRXCustomDlg"));
    EXPECT_EQ(dlg.size(), QSize(769, 499));
    EXPECT_EQ(dlg.pnlDlgBackground()->parentWidget(), dlg.pnl_client());
    EXPECT_EQ(dlg.pnlDlgClient()->parentWidget(), dlg.pnlDlgBackground());
    // The content panel is measured against the client area but the background image against the
    // whole form. Both pairs are checked again after the resize, so they must follow it and not
    // just match the initial size.
    EXPECT_EQ(dlg.pnlDlgClient()->geometry().size(), dlg.pnl_client()->size());
    EXPECT_EQ(dlg.imgDlgBackground()->geometry(), dlg.rect());
    dlg.resize(900, 600);
    // Lets pending resize and layout events run before the geometry is read.
    QTest::qWait(10);
    EXPECT_EQ(dlg.imgDlgBackground()->geometry(), dlg.rect());
    EXPECT_EQ(dlg.pnlDlgClient()->geometry().size(), dlg.pnl_client()->size());
    saveScreenshot(renderWidget(&dlg), QStringLiteral("TfrmKPRXCustomDlg"));
}

TEST(TfrmKPRXCustomDlg, CentresOnTheHostMainWindow)
{
    TMainFrame frame;
    frame.setGeometry(40, 30, 1000, 700);
    // The frame is shown first so that its final position is known when the dialog works out its
    // centre.
    showAndWait(frame);
    Tfrm_KPRXCustomDlg dlg;
    showAndWait(dlg);
    EXPECT_NEAR(dlg.frameGeometry().center().x(), frame.frameGeometry().center().x(), 1);
    EXPECT_NEAR(dlg.frameGeometry().center().y(), frame.frameGeometry().center().y(), 1);
}

// One input-method case: the mode set on the combo box beforehand, and the mode and name expected
// after SetComboIme.
struct TImeCase
{
    const char* name;
    int modeBefore;
    int modeAfter;
    const char* nameAfter; // null: the configured input method
};

void PrintTo(const TImeCase& c, std::ostream* os)
{
    *os << c.name;
}

class TfrmKPRXCustomDlgComboIme : public testing::TestWithParam<TImeCase>
{
};

TEST_P(TfrmKPRXCustomDlgComboIme, SetsModeAndName)
{
    QTemporaryDir dir;
    // The user configuration path is shared by the whole process, so it is remembered here and put
    // back at the end of the test.
    const QString configBefore = tessalib::UserConfigFile();
    tessalib::SetUserConfigFile(dir.filePath(QStringLiteral("UserConfig.ini")));
    ASSERT_TRUE(tessalib::SetUserConfigParam(QStringLiteral("RunParameter"), QStringLiteral("SysIME"),
                                             QStringLiteral("中文(简体) - 拼音")));
    Tfrm_KPRXCustomDlg dlg;
    // Declared after the dialog and so destroyed before it. The combo box then removes itself from
    // its parent, which would otherwise try to delete an object on the stack.
    QComboBox combo(dlg.pnlDlgClient());
    combo.setProperty("ImeMode", GetParam().modeBefore);
    dlg.SetComboIme(&combo);
    EXPECT_EQ(combo.property("ImeMode").toInt(), GetParam().modeAfter);
    EXPECT_EQ(combo.property("ImeName").toString(),
              GetParam().nameAfter ? QString::fromUtf8(GetParam().nameAfter) : QStringLiteral("中文(简体) - 拼音"));
    tessalib::SetUserConfigFile(configBefore);
}

// Chinese and open modes both end as open with the configured name. Closed and don't-care both end
// as closed with the fixed English name, so don't-care is not left as it was.
INSTANTIATE_TEST_SUITE_P(Cases, TfrmKPRXCustomDlgComboIme,
                         testing::Values(TImeCase{"Chinese", vcl::imChinese, vcl::imOpen, nullptr},
                                         TImeCase{"Open", vcl::imOpen, vcl::imOpen, nullptr},
                                         TImeCase{"Closed", vcl::imClose, vcl::imClose, "英语"},
                                         TImeCase{"DontCare", vcl::imDontCare, vcl::imClose, "英语"}),
                         [](const testing::TestParamInfo<TImeCase>& info) { return std::string(info.param.name); });

TEST(TfrmKPRXCustomDlg, SetComboImeLeavesOtherControlsAlone)
{
    Tfrm_KPRXCustomDlg dlg;
    QLabel label(dlg.pnlDlgClient());
    label.setProperty("ImeMode", int(vcl::imChinese));
    dlg.SetComboIme(&label);
    EXPECT_EQ(label.property("ImeMode").toInt(), int(vcl::imChinese));
    // An unset dynamic property reads as an invalid QVariant, so this shows that no name was
    // written at all, not even an empty one.
    EXPECT_FALSE(label.property("ImeName").isValid());
}

} // namespace
