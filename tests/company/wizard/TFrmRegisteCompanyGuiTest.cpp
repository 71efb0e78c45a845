// The registration wizard as a real dialog on the substitute host.
#include "company/wizard/TFrmRegisteCompany.h"
#include "company/wizard/TProcedureFlow.h"

#include "shell/intf/TessalibIntf.h"
#include "tests/common/TestSupport.h"
#include "tests/company/wizard/WizardTestHost.h"

#include "ui/controls/TPNGImageButton.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/hints/TCustomHint.h"

#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using testsupport::findByName;
using wizardtest::type;
using wizardtest::WizardHost;

namespace {

// A step whose save answers as scripted, counting its saves.
class TScriptedStep : public TFrameRegBase
{
public:
    TScriptedStep(QWidget* owner, std::deque<bool> answers)
        : TFrameRegBase(owner)
        , m_answers(std::move(answers))
    {
    }
    void InitFrameUI() override { ++inits; }
    bool SaveInfo() override
    {
        ++saves;
        if (m_answers.empty())
            return true;
        const bool answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    int saves = 0;
    int inits = 0;

private:
    std::deque<bool> m_answers;
};

QStringList stepClasses(const TFrmRegisteCompany& wizard)
{
    QStringList classes;
    for (int i = 0; i < wizard.StepCount(); ++i)
        classes << QString::fromLatin1(wizard.Step(i)->metaObject()->className());
    return classes;
}

void clickNext(TFrmRegisteCompany& wizard)
{
    QTest::mouseClick(wizard.btnNext(), Qt::LeftButton);
}

// Runs Script once the wizard's modal run has started; not at all when the wizard goes first.
void whileShown(TFrmRegisteCompany& wizard, const std::function<void()>& script)
{
    QTimer::singleShot(0, &wizard, script);
}

struct TStepListRow
{
    const char* label;
    bool special;
    bool sbmm;
    const char* region;
    bool backup;
    QStringList classes;
};

void PrintTo(const TStepListRow& row, std::ostream* os)
{
    *os << row.label;
}

class TFrmRegisteCompanyStepList : public ::testing::TestWithParam<TStepListRow>
{
};

const QString taxInfo = QStringLiteral("TframeTaxInfo");
const QString officer = QStringLiteral("TframeTaxorCollect");
const QString password = QStringLiteral("TframePWDSet");
const QString backup = QStringLiteral("TframeDBBackup");

} // namespace

TEST_P(TFrmRegisteCompanyStepList, ChoosesItsSteps)
{
    const TStepListRow& row = GetParam();
    WizardHost h;
    h.sys().SetValue(QStringLiteral("IsSpecialMode"), row.special);
    h.sys().SetValue(QStringLiteral("IsSBMMMode"), row.sbmm);
    h.sys().SetValue(QStringLiteral("IsDBBackupStepEnabled"), row.backup);
    h.platform().SetValue(QStringLiteral("RegionCode"), QString::fromLatin1(row.region));
    TFrmRegisteCompany wizard;
    wizard.InitProcedureView();
    EXPECT_EQ(stepClasses(wizard), row.classes);
    EXPECT_EQ(wizard.CurrentFrame(), wizard.Step(0));
    EXPECT_EQ(wizard.lblTaxInfo()->isVisibleTo(&wizard), row.special);
    EXPECT_EQ(findByName<QLabel>(&wizard, "imgProcedure")->isVisibleTo(&wizard), !row.special);
    if (row.special) {
        EXPECT_EQ(wizard.Flow(), nullptr) << "compact mode has no strip";
    } else {
        ASSERT_NE(wizard.Flow(), nullptr);
        QStringList captions{QStringLiteral("录入单位信息"), QStringLiteral("获取办税信息"),
                             QStringLiteral("备案办税人员信息"), QStringLiteral("设置登录密码")};
        if (row.backup)
            captions << QStringLiteral("设置数据自动备份");
        EXPECT_EQ(wizard.Flow()->GetInstance()->Names(), captions);
        EXPECT_EQ(wizard.Flow()->GetInstance()->StepCount(), captions.size());
    }
    wizard.InitProcedureView();
    EXPECT_EQ(wizard.StepCount(), row.classes.size()) << "steps are built only once";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TFrmRegisteCompanyStepList,
    ::testing::Values(TStepListRow{"Compact", true, false, "31", true, {taxInfo}},
                      TStepListRow{"DeclarePasswordBeforeRegion",
                                   false,
                                   true,
                                   "31",
                                   true,
                                   {QStringLiteral("TframeBaseInfo_SBMM"), taxInfo, officer, password, backup}},
                      TStepListRow{"Shanghai31",
                                   false,
                                   false,
                                   "31",
                                   true,
                                   {QStringLiteral("TframeBaseInfo_SH"), taxInfo, officer, password, backup}},
                      TStepListRow{"Shanghai3100",
                                   false,
                                   false,
                                   "3100",
                                   true,
                                   {QStringLiteral("TframeBaseInfo_SH"), taxInfo, officer, password, backup}},
                      TStepListRow{"WholeCode3101IsStandard",
                                   false,
                                   false,
                                   "3101",
                                   true,
                                   {QStringLiteral("TFrameBaseInfo_STD"), taxInfo, officer, password, backup}},
                      TStepListRow{"Zhejiang",
                                   false,
                                   false,
                                   "33",
                                   true,
                                   {QStringLiteral("TframeBaseInfo_ZJ"), taxInfo, officer, password, backup}},
                      TStepListRow{"Beijing",
                                   false,
                                   false,
                                   "11",
                                   true,
                                   {QStringLiteral("TFrameBaseInfo_STD"), taxInfo, officer, password, backup}},
                      TStepListRow{"NoBackupStep",
                                   false,
                                   false,
                                   "11",
                                   false,
                                   {QStringLiteral("TFrameBaseInfo_STD"), taxInfo, officer, password}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(TFrmRegisteCompanyGui, WelcomeTextByRegion)
{
    const QString layoutText = QStringLiteral("欢迎进入Orvane系统扣缴客户端，初次使用请按本向导操作");
    struct TRow
    {
        const char* region;
        bool editionCode;
        QString text;
    };
    const TRow rows[] = {
        {"50", false, layoutText},
        {"5001", true, QStringLiteral("欢迎进入Quorlin，初次使用请按本向导操作")},
        {"65", false, QStringLiteral("欢迎进入Orvane系统扣缴客户端")},
        {"6501", true, QStringLiteral("欢迎进入Orvane系统扣缴客户端")},
        {"11", true, layoutText},
    };
    for (const TRow& row : rows) {
        WizardHost h;
        h.platform().SetValue(QStringLiteral("RegionCode"), QString::fromLatin1(row.region));
        h.platform().SetValue(QStringLiteral("FunctionCodes"),
                              row.editionCode ? QStringList{QStringLiteral("07570100010000")} : QStringList{});
        TFrmRegisteCompany wizard;
        wizard.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
        EXPECT_EQ(findByName<QLabel>(&wizard, "lbl1")->text(), row.text) << row.region;
        wizard.close();
    }
}

TEST(TFrmRegisteCompanyGui, BalloonHintsWhileShown)
{
    WizardHost h;
    TFrmRegisteCompany wizard;
    EXPECT_FALSE(TCustomHint::BalloonHintsOn());
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    EXPECT_TRUE(TCustomHint::BalloonHintsOn());
    // Hidden without its close handler, as when the application quits during the run.
    wizard.hide();
    EXPECT_FALSE(TCustomHint::BalloonHintsOn());
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    wizard.close();
    EXPECT_FALSE(TCustomHint::BalloonHintsOn());
}

TEST(TFrmRegisteCompanyGui, NextStaysOnARefusalGoesOnAndFinishes)
{
    WizardHost h;
    TFrmRegisteCompany wizard;
    auto* first = new TScriptedStep(&wizard, {false, true});
    auto* second = new TScriptedStep(&wizard, {});
    auto* last = new TScriptedStep(&wizard, {});
    wizard.AddStep(first, 0);
    wizard.AddStep(nullptr, 1);
    wizard.AddStep(second, 1);
    wizard.AddStep(last, 2);
    EXPECT_EQ(wizard.StepCount(), 3) << "a missing frame is passed over";
    EXPECT_EQ(first->inits, 1);
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    EXPECT_TRUE(wizard.ProcedureImage().isNull()) << "steps put in from outside: no strip";
    auto* close = findByName<QWidget>(&wizard, "img_Close");
    auto* netConfig = findByName<QWidget>(&wizard, "lbl_NetConfig");

    clickNext(wizard);
    EXPECT_EQ(first->saves, 1);
    EXPECT_EQ(wizard.StepIndex(), 0) << "a refusing step keeps the wizard";
    EXPECT_TRUE(close->isVisible());
    EXPECT_TRUE(wizard.btnNext()->isEnabled());

    clickNext(wizard);
    EXPECT_EQ(wizard.StepIndex(), 1);
    EXPECT_EQ(wizard.CurrentFrame(), second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(second->inits, 1);
    EXPECT_FALSE(close->isVisible()) << "no way out from the header any more";
    EXPECT_FALSE(netConfig->isVisible());

    clickNext(wizard);
    EXPECT_EQ(wizard.CurrentFrame(), last);
    const QImage face = wizard.btnNext()->pngImg().toImage();
    EXPECT_EQ(face.size(), QSize(130, 42)) << "without BeginAPP.png the Next image stays";

    clickNext(wizard);
    EXPECT_EQ(last->saves, 1);
    EXPECT_EQ(wizard.modalResult(), vcl::mrOk);
    EXPECT_EQ(first->saves, 2);
    EXPECT_EQ(second->saves, 1);
    wizard.hide();
}

TEST(TFrmRegisteCompanyGui, LastStepShowsTheHostsPicture)
{
    WizardHost h;
    QImage picture(160, 50, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30));
    ASSERT_TRUE(picture.save(QDir(h.access->AppEnvironment()->GetImageDir()).filePath(QStringLiteral("BeginAPP.png"))));
    TFrmRegisteCompany wizard;
    wizard.AddStep(new TScriptedStep(&wizard, {}), 0);
    wizard.AddStep(new TScriptedStep(&wizard, {}), 1);
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    EXPECT_NE(wizard.btnNext()->pngImg().toImage().pixelColor(20, 20), QColor(10, 200, 30));
    clickNext(wizard);
    const QImage face = wizard.btnNext()->pngImg().toImage();
    EXPECT_EQ(face.size(), QSize(160, 50));
    EXPECT_EQ(face.pixelColor(20, 20), QColor(10, 200, 30));
    wizard.hide();
}

TEST(TFrmRegisteCompanyGui, ShowRegisteAnswersCancelledFromTheCloseImageOrTheWindow)
{
    WizardHost h;
    TFrmRegisteCompany wizard;
    h.ui().SetNextConfirmAnswers({false, true});
    std::shared_ptr<IKjywrInfo> company;
    whileShown(wizard, [&] {
        auto* close = findByName<QAbstractButton>(&wizard, "img_Close");
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_TRUE(wizard.isVisible()) << "not confirmed";
        QTest::mouseClick(close, Qt::LeftButton);
    });
    EXPECT_EQ(wizard.ShowRegiste(nullptr, company), 3);
    EXPECT_EQ(company, nullptr);
    ASSERT_EQ(h.ui().Messages().size(), 2);
    EXPECT_EQ(h.ui().Messages().first().text, QStringLiteral("软件设置还未完成，是否确认要退出系统？"));

    whileShown(wizard, [&] { wizard.close(); });
    EXPECT_EQ(wizard.ShowRegiste(nullptr, company), 3) << "closing before the first step is saved cancels";
}

TEST(TFrmRegisteCompanyGui, ShowRegisteAnswersOKInCompactModeAndMinusOneOnFailure)
{
    WizardHost h;
    h.sys().SetValue(QStringLiteral("IsSpecialMode"), true);
    TFrmRegisteCompany wizard;
    std::shared_ptr<IKjywrInfo> company;
    qint32 inner = 0;
    whileShown(wizard, [&] {
        std::shared_ptr<IKjywrInfo> again;
        inner = wizard.ShowRegiste(nullptr, again);
        EXPECT_EQ(wizard.StepCount(), 1) << "the running wizard is left as it is";
        clickNext(wizard);
    });
    EXPECT_EQ(wizard.ShowRegiste(nullptr, company), 0);
    EXPECT_EQ(inner, -1);
    EXPECT_TRUE(h.host.logLines().filter(QStringLiteral("[TFrmRegisteCompany.ShowRegiste]")).size() == 1)
        << h.host.logLines().join(QLatin1Char('\n')).toStdString();
}

TEST(TFrmRegisteCompanyGui, AfterTheFirstStepOnlyNextGoesOnAndAShowingAgainFinishesTheOpenRegistration)
{
    WizardHost h;
    h.platform().SetValue(QStringLiteral("RegionCode"), QStringLiteral("11"));
    tessalib::SetHostConfigFile(QDir(h.host.dataFolder()).filePath(QStringLiteral("HostConfig.ini")));
    TFrmRegisteCompany wizard;
    std::shared_ptr<IKjywrInfo> company;
    whileShown(wizard, [&] {
        TFrameRegBase* first = wizard.CurrentFrame();
        type(first, "edtNSRSBH", wizardtest::Id15);
        type(first, "edtQRNSRSBH", wizardtest::Id15);
        clickNext(wizard);
        ASSERT_EQ(wizard.StepIndex(), 1) << h.messages().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(wizard.NewCompanyRecord());
        EXPECT_FALSE(findByName<QWidget>(&wizard, "img_Close")->isVisible());
        wizard.close();
        QTest::keyClick(&wizard, Qt::Key_Escape);
        QTest::keyClick(&wizard, Qt::Key_F4, Qt::AltModifier);
        EXPECT_TRUE(wizard.isVisible()) << "closing does nothing now";
        EXPECT_EQ(wizard.modalResult(), vcl::mrNone);
        // The host gives up on the run; the wizard then answers what it is given.
        wizard.setModalResult(vcl::mrAbort);
    });
    EXPECT_EQ(wizard.ShowRegiste(nullptr, company), -1);
    EXPECT_EQ(company, nullptr);
    ASSERT_TRUE(GetCurrentCompany());
    EXPECT_EQ(wizardtest::registrationOpen(GetCurrentCompany()), 1) << "the last step was not saved";

    // The company stays stored and current: a showing again goes on with its registration, from
    // the second step, and the wizard still cannot be closed.
    whileShown(wizard, [&] {
        EXPECT_EQ(wizard.StepIndex(), 1);
        EXPECT_EQ(QString::fromLatin1(wizard.CurrentFrame()->metaObject()->className()),
                  QStringLiteral("TframeTaxInfo"));
        ASSERT_TRUE(wizard.NewCompanyRecord());
        EXPECT_EQ(wizard.NewCompanyRecord()->GetNsrsbh(), wizardtest::Id15);
        EXPECT_FALSE(findByName<QWidget>(&wizard, "img_Close")->isVisible());
        wizard.close();
        EXPECT_TRUE(wizard.isVisible());
        clickNext(wizard);
        type(wizard.CurrentFrame(), "edt_XM", QStringLiteral("王五"));
        type(wizard.CurrentFrame(), "edt_SJ", QStringLiteral("13800138000"));
        clickNext(wizard);
        ASSERT_EQ(wizard.StepIndex(), 3) << h.messages().join(QLatin1Char('|')).toStdString();
        clickNext(wizard); // no log-in password
        clickNext(wizard); // the backup as offered
    });
    EXPECT_EQ(wizard.ShowRegiste(nullptr, company), 0) << h.messages().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(company);
    EXPECT_EQ(company->GetNsrsbh(), wizardtest::Id15);
    EXPECT_EQ(h.storedCompanies(wizardtest::Id15), 1) << "no second registration";
    EXPECT_EQ(wizardtest::registrationOpen(company), 0) << "finished with the last step";
    EXPECT_EQ(h.czy().GetOfficerName(), QStringLiteral("王五"));

    // Nothing is open any more: the next showing starts afresh.
    h.ui().SetNextConfirmAnswers({true});
    whileShown(wizard, [&] {
        EXPECT_EQ(wizard.StepIndex(), 0);
        EXPECT_EQ(QString::fromLatin1(wizard.CurrentFrame()->metaObject()->className()),
                  QStringLiteral("TFrameBaseInfo_STD"));
        EXPECT_TRUE(findByName<TYRNEdit>(wizard.CurrentFrame(), "edtNSRSBH")->text().isEmpty());
        EXPECT_EQ(wizard.NewCompanyRecord(), nullptr);
        EXPECT_TRUE(findByName<QWidget>(&wizard, "img_Close")->isVisible());
        QTest::mouseClick(findByName<QAbstractButton>(&wizard, "img_Close"), Qt::LeftButton);
    });
    EXPECT_EQ(wizard.ShowRegiste(nullptr, company), 3);
    EXPECT_EQ(company, nullptr) << "no old company is answered";
    tessalib::SetHostConfigFile(QString());
}

TEST(TFrmRegisteCompanyGui, ACompanyRegisteredButNotEnteredCannotBeCancelled)
{
    WizardHost h;
    h.platform().SetValue(QStringLiteral("RegionCode"), QStringLiteral("11"));
    // The host stores the company but cannot enter it, twice.
    h.companies().FailNextSwitches(2);
    h.ui().SetNextConfirmAnswers({true});
    TFrmRegisteCompany wizard;
    std::shared_ptr<IKjywrInfo> company;
    bool quitSeen = false;
    qint32 result = 0;
    // The run inside the application's own loop, as in the host, which the application's quit ends.
    ASSERT_TRUE(testsupport::inApplicationLoop([&] {
        whileShown(wizard, [&] {
            TFrameRegBase* first = wizard.CurrentFrame();
            type(first, "edtNSRSBH", wizardtest::Id15);
            type(first, "edtQRNSRSBH", wizardtest::Id15);
            clickNext(wizard);
            EXPECT_EQ(wizard.StepIndex(), 0) << "not entered: the step stays";
            ASSERT_TRUE(wizard.NewCompanyRecord());
            EXPECT_EQ(wizardtest::registrationOpen(wizard.NewCompanyRecord()), 1);
            auto* close = findByName<QAbstractButton>(&wizard, "img_Close");
            EXPECT_FALSE(close->isVisible()) << "no close image once the company is stored";
            QTest::mouseClick(close, Qt::LeftButton);
            wizard.close();
            QTest::keyClick(&wizard, Qt::Key_F4, Qt::AltModifier);
            EXPECT_TRUE(wizard.isVisible());
            EXPECT_EQ(wizard.modalResult(), vcl::mrNone);
            // A second try enters nothing either; the application then quits during the run.
            clickNext(wizard);
            EXPECT_EQ(wizard.StepIndex(), 0);
            quitSeen = true;
            QCoreApplication::exit(0);
        });
        result = wizard.ShowRegiste(nullptr, company);
    }));
    EXPECT_EQ(result, -1) << "not cancelled by the user, and not finished";
    EXPECT_TRUE(quitSeen);
    EXPECT_EQ(company, nullptr);
    EXPECT_EQ(h.storedCompanies(wizardtest::Id15), 1);
    const QStringList confirmations = [&] {
        QStringList texts;
        for (const auto& m : h.ui().Messages())
            if (m.kind == TUIMessage::Confirmation)
                texts << m.text;
        return texts;
    }();
    EXPECT_TRUE(confirmations.isEmpty()) << "the close question is never asked";
}

TEST(TFrmRegisteCompanyGui, AFullWalkRegistersTheCompanyTheOfficerAndThePassword)
{
    WizardHost h;
    h.platform().SetValue(QStringLiteral("RegionCode"), QStringLiteral("11"));
    h.sys().SetValue(QStringLiteral("GetLoginPasswordDefault"), true);
    tessalib::SetHostConfigFile(QDir(h.host.dataFolder()).filePath(QStringLiteral("HostConfig.ini")));
    TFrmRegisteCompany wizard;
    std::shared_ptr<IKjywrInfo> company;
    QImage strip;
    whileShown(wizard, [&] {
        ASSERT_EQ(wizard.StepCount(), 5);
        EXPECT_EQ(wizard.ProcedureImage().size(), QSize(855, 104));
        type(wizard.CurrentFrame(), "edtNSRSBH", wizardtest::Id18);
        type(wizard.CurrentFrame(), "edtQRNSRSBH", wizardtest::Id18);
        clickNext(wizard);
        ASSERT_EQ(wizard.StepIndex(), 1) << h.messages().join(QLatin1Char('|')).toStdString();
        strip = wizard.ProcedureImage();
        clickNext(wizard); // the tax data are only shown
        ASSERT_EQ(wizard.StepIndex(), 2);
        type(wizard.CurrentFrame(), "edt_XM", QStringLiteral("王五"));
        type(wizard.CurrentFrame(), "edt_SJ", QStringLiteral("13800138000"));
        clickNext(wizard);
        ASSERT_EQ(wizard.StepIndex(), 3) << h.messages().join(QLatin1Char('|')).toStdString();
        type(wizard.CurrentFrame(), "edt_PassWord", QStringLiteral("Qv#2024ab"));
        type(wizard.CurrentFrame(), "edt_QRPassWord", QStringLiteral("Qv#2024ab"));
        clickNext(wizard);
        ASSERT_EQ(wizard.StepIndex(), 4) << h.messages().join(QLatin1Char('|')).toStdString();
        testsupport::saveScreenshot(wizard.grab().toImage(), QStringLiteral("TFrmRegisteCompany"));
        clickNext(wizard);
    });
    const qint32 result = wizard.ShowRegiste(nullptr, company);
    tessalib::SetHostConfigFile(QString());
    EXPECT_EQ(result, 0) << h.messages().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(company);
    EXPECT_EQ(company->GetNsrsbh(), wizardtest::Id18);
    EXPECT_EQ(h.storedCompanies(wizardtest::Id18), 1);
    ASSERT_TRUE(GetCurrentCompany());
    EXPECT_EQ(GetCurrentCompany()->GetId(), company->GetId());
    // The strip after the first step: step 2 current.
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(strip.pixelColor(int(27.5 + 50 + 160 + 30 - 27.5), 43), QColor(255, 132, 0));
    EXPECT_EQ(strip.pixelColor(int(27.5 + 50 + 30 - 27.5), 43), QColor(225, 225, 225));

    const auto stored = std::make_shared<TCZYManager>(h.access, h.services->Debugger());
    EXPECT_EQ(stored->GetOfficerName(), QStringLiteral("王五"));
    EXPECT_TRUE(stored->IsLoginPasswordEnabled());
    EXPECT_EQ(stored->VerifyPassword(QStringLiteral("Qv#2024ab")), 0);
    EXPECT_EQ(h.platform().Officers().size(), 1);
    EXPECT_EQ(h.userConfig().ReadString(QStringLiteral("SysConfig"), QStringLiteral("DBBackupTip"), QString()),
              QStringLiteral("1"));
    EXPECT_TRUE(h.messages().isEmpty()) << h.messages().join(QLatin1Char('|')).toStdString();
}
