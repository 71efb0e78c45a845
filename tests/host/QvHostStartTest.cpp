// What a qvhost start maps: on a registered folder it enters the company and shows its main window
// without the libraries that only a request or a picture needs.
#include "tests/host/HostSession.h"
#include "tests/host/LoaderLog.h"
#include "tests/host/QvHostRun.h"

#include "host/services/config/TSysConfig.h"

#include "tests/common/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QSet>

#include <algorithm>

namespace {

class QvHostStart : public HostSession
{
protected:
    // The files the dynamic loader mapped in one run of qvhost with Arguments (its own too).
    QSet<QString> mappedFiles(const QStringList& arguments, QString* output)
    {
        const QString prefix = dir.filePath(QStringLiteral("loader"));
        QProcess qvhost;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        env.insert(QStringLiteral("LD_DEBUG_OUTPUT"), prefix);
        qvhost.setProcessEnvironment(env);
        qvhost.start(QDir(testsupport::binaryDir()).filePath(QStringLiteral("qvhost")), arguments);
        if (!qvhost.waitForFinished(60000)) {
            qvhost.kill();
            qvhost.waitForFinished();
            ADD_FAILURE() << "qvhost did not end";
        }
        EXPECT_EQ(qvhost.exitCode(), 0) << qvhost.readAllStandardError().toStdString();
        *output = QString::fromLocal8Bit(qvhost.readAllStandardOutput());
        return LoaderMappedFiles(prefix);
    }
};

TEST_F(QvHostStart, ARegisteredFolderIsEnteredWithoutTheLibrariesOfRequestsAndPictures)
{
    ASSERT_EQ(qvhosttest::seedCompanies(dir.path(), {QStringLiteral("北京测试企业")}).size(), 1);
    Restart(dir.filePath(QStringLiteral("data")));
    ASSERT_TRUE(access->SysConfig()->SetValue(QStringLiteral("IsMultiCompanyManage"), false));
    THostServices::instance().Reset();

    // The first start writes the host's own pictures into the folder; the next ones find them.
    QString output;
    mappedFiles({QStringLiteral("--data"), dir.filePath(QStringLiteral("data")), QStringLiteral("--quit-after"),
                 QStringLiteral("0")},
                &output);
    const QSet<QString> files = mappedFiles({QStringLiteral("--data"), dir.filePath(QStringLiteral("data")),
                                             QStringLiteral("--quit-after"), QStringLiteral("0")},
                                            &output);
    EXPECT_TRUE(output.contains(QStringLiteral("ExecuteRet=True"))) << output.toStdString();
    ASSERT_FALSE(files.isEmpty()) << "the loader said nothing";
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const QString& f) {
        return f.endsWith(QStringLiteral("libqvCompanyMgrView.so"));
    })) << "the module is loaded";
    // The HTTP stack and taxsim come with the first request, the archive library with the first
    // archive, the picture formats with the first picture that needs one.
    for (const char* later : {"libcurl.so", "libcpp-httplib.so", "libqvtaxsimhost.so", "libssl.so", "libgnutls.so",
                              "libzip.so", "libcrypto.so", "libbz2.so", "imageformats/"}) {
        for (const QString& file : files)
            EXPECT_FALSE(file.contains(QLatin1String(later))) << file.toStdString();
    }
}

} // namespace
