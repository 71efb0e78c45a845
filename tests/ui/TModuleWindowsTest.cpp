#include "ui/dialogs/TModuleWindows.h"

#include "ui/controls/TPasteGuard.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/dialogs/TFormShadow.h"
#include "ui/dialogs/Tfrm_CustomDlgNew.h"
#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"
#include "ui/hints/TControlMsgHint.h"
#include "ui/hints/TCustomHint.h"

#include "tests/common/TestHost.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

bool alive(const QList<QObject*>& joined, const QObject* object)
{
    return joined.contains(const_cast<QObject*>(object));
}

} // namespace

// In this test program the module's code is linked in: its classes are those of the program.
TEST(TModuleWindows, TellsTheModulesClassesFromTheHostsByTheirCode)
{
    QWidget hostWidget;
    QLineEdit hostEdit;
    TQmrtPanel panel;
    EXPECT_TRUE(TModuleWindows::OfModuleClass(&panel));
    EXPECT_FALSE(TModuleWindows::OfModuleClass(&hostWidget));
    EXPECT_FALSE(TModuleWindows::OfModuleClass(&hostEdit));
    EXPECT_FALSE(TModuleWindows::OfModuleClass(nullptr));
}

TEST(TModuleWindows, EveryWindowJoinsAsItIsMadeAndLeavesWhenDestroyed)
{
    testsupport::TestHost host;
    auto* dialog = new Tfrm_KPRXCustomDlg;
    const QList<QObject*> joined = TModuleWindows::Alive();
    EXPECT_TRUE(alive(joined, dialog));
    EXPECT_TRUE(alive(joined, dialog->shadow())) << "the dialog's shadow is a window of its own";
    QWidget hostWidget;
    auto* bubble = new TControlMsgHint(&hostWidget);
    EXPECT_TRUE(alive(TModuleWindows::Alive(), bubble));
    delete dialog;
    EXPECT_EQ(TModuleWindows::Alive(), QList<QObject*>{bubble}) << "only the bubble is left";
    delete bubble;
    EXPECT_TRUE(TModuleWindows::Alive().isEmpty());
}

// The module's stop: whatever it made is gone before its code is, also what hangs on the host's
// objects (a bubble owned by a host window, the balloon hints' filter on the application), a form
// whose deletion was only posted, and a module object nobody told the registry of.
TEST(TModuleWindows, TheStopClosesAndDestroysEverythingTheModuleMade)
{
    testsupport::TestHost host;
    QWidget hostWindow;
    QLineEdit hostEdit;
    hostWindow.show();

    QPointer<Tfrm_KPRXCustomDlg> shown = new Tfrm_KPRXCustomDlg;
    shown->show();
    QPointer<TFormShadow> shadow = shown->shadow();
    QPointer<Tfrm_CustomDlgNew> hidden = new Tfrm_CustomDlgNew;
    // A form that freed itself on closing, its deletion still posted.
    QPointer<Tfrm_KPRXCustomDlg> closing = new Tfrm_KPRXCustomDlg;
    closing->show();
    closing->close();
    ASSERT_TRUE(closing) << "deleted only later";
    QPointer<TFormShadow> ownShadow = new TFormShadow;
    ownShadow->AttachOwner(&hostWindow);
    QPointer<TControlMsgHint> bubble = new TControlMsgHint(&hostWindow);
    bubble->ShowAt(QRect(10, 10, 80, 20), QStringLiteral("请输入纳税人识别号"), 0, false);
    TCustomHint::SetBalloonHints(true, nullptr);
    QPointer<TCustomHint> balloon = TCustomHint::ApplicationHint();
    ASSERT_TRUE(balloon);
    // Objects of the module that no window took with it: a panel of its own and a paste guard on
    // the host's edit.
    QPointer<TQmrtPanel> stray = new TQmrtPanel;
    TPasteGuard::Install(&hostEdit);
    QPointer<QObject> guard = hostEdit.findChild<TPasteGuard*>();
    ASSERT_TRUE(guard);

    TModuleWindows::CloseAll();

    for (const auto& [name, object] : {std::pair<const char*, QObject*>{"shown dialog", shown},
                                       {"its shadow", shadow},
                                       {"hidden dialog", hidden},
                                       {"closed dialog", closing},
                                       {"shadow of a host window", ownShadow},
                                       {"error bubble", bubble},
                                       {"balloon hint", balloon},
                                       {"stray panel", stray},
                                       {"paste guard", guard}})
        EXPECT_EQ(object, nullptr) << name << " outlived the stop";
    EXPECT_TRUE(TModuleWindows::Alive().isEmpty());
    // The host's own objects stay and keep working; a tool tip of the host no longer reaches the
    // module's hint filter, which would make a balloon window again.
    EXPECT_TRUE(hostWindow.isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    hostWindow.setToolTip(QStringLiteral("主机的提示"));
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(&hostWindow, &tip);
    QStringList left;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (TModuleWindows::OfModuleClass(widget))
            left << QString::fromLatin1(widget->metaObject()->className());
    }
    EXPECT_TRUE(left.isEmpty()) << left.join(u',').toStdString();
    // The strays were named in the error log, the joined windows were not.
    const QString log = host.logLines().join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("[TModuleWindows.CloseAll]模块停止时TQmrtPanel仍未释放")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[TModuleWindows.CloseAll]模块停止时TPasteGuard仍未释放")))
        << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("[TModuleWindows.CloseAll]")), 2) << log.toStdString();
}
