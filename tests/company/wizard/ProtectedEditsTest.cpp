// The edits the steps protect refuse paste and leave the clipboard alone; the others take it.
#include "company/wizard/TFrameBaseInfo_STD.h"
#include "company/wizard/TframeBaseInfo_SBMM.h"
#include "company/wizard/TframeBaseInfo_ZJ.h"
#include "company/wizard/TframePWDSet.h"

#include "tests/common/TestSupport.h"
#include "tests/company/wizard/WizardTestHost.h"

#include "ui/controls/TYRNEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::findByName;
using wizardtest::TStepWindow;
using wizardtest::WizardHost;

namespace {

// Types "ab" into the edit, then offers the copied text every way a paste can come.
QString afterPaste(TYRNEdit* edit, const QString& copied)
{
    edit->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    testsupport::tryToPaste(edit, copied);
    return edit->text();
}

template <class TFrame>
void expectPasteRefused(const char* name, const char* open)
{
    WizardHost h;
    h.sys().SetValue(QStringLiteral("GetLoginPasswordDefault"), true);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString copied = QStringLiteral("copied elsewhere");
    clipboard->setText(copied);
    TStepWindow window;
    auto* frame = window.place<TFrame>();
    EXPECT_EQ(afterPaste(findByName<TYRNEdit>(frame, name), copied), QStringLiteral("ab"))
        << name << ": nothing pasted";
    EXPECT_EQ(clipboard->text(), copied) << name << ": the clipboard is left alone";
    if (open) {
        EXPECT_TRUE(afterPaste(findByName<TYRNEdit>(frame, open), copied).contains(copied))
            << open << " is no protected edit";
    }
    clipboard->clear();
}

} // namespace

TEST(WizardProtectedEdits, RefusePasteAndLeaveTheClipboard)
{
    expectPasteRefused<TFrameBaseInfo_STD>("edtQRNSRSBH", "edtNSRSBH");
    expectPasteRefused<TframeBaseInfo_SBMM>("edtSBMM", "edtNSRSBH");
    expectPasteRefused<TframeBaseInfo_ZJ>("edtPassWord", "edtName");
    expectPasteRefused<TframePWDSet>("edt_PassWord", nullptr);
    expectPasteRefused<TframePWDSet>("edt_QRPassWord", nullptr);
}
