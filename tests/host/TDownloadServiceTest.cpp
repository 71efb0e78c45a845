#include "host/services/network/TDownloadService.h"

#include "host/services/THostServices.h"
#include "host/services/files/TCommonFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString KEY = QStringLiteral("host key for the test");
const QString NSRSBH = QStringLiteral("91350100M000100Y43");
const QByteArray JBXX = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?><ROOT><SB_KJYWRJBXX/></ROOT>");

class TDownloadServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        THostServices::instance().Reset();
        THostServices::instance().Configure(dir.filePath(QStringLiteral("data")));
        TDownloadService::SetSource({});
    }
    void TearDown() override
    {
        TDownloadService::SetSource({});
        THostServices::instance().Reset();
    }

    QByteArray zipOf(const QList<std::pair<QString, QByteArray>>& files)
    {
        const QString folder = dir.filePath(QStringLiteral("zip-src-%1").arg(++zips));
        QDir().mkpath(folder);
        QString list;
        for (const auto& [name, data] : files) {
            QFile f(QDir(folder).filePath(name));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(data);
            list += f.fileName() + u'\n';
        }
        const QString zipFile = folder + QStringLiteral(".zip");
        EXPECT_TRUE(TCommonFunctions().CompressFile(list, zipFile));
        QFile z(zipFile);
        return z.open(QIODevice::ReadOnly) ? z.readAll() : QByteArray();
    }
    // The company base-data archive as the tax authority delivers it: zipped, then enciphered.
    QByteArray baseDataArchive()
    {
        return TCommonFunctions::encryptBytes(zipOf({{QStringLiteral("jbxx.xml"), JBXX}}), KEY, 0);
    }
    std::shared_ptr<IDownloadTask> newBaseDataTask(TDownloadService& service)
    {
        auto task = service.NewTask(QStringLiteral("6002"));
        auto params = task->GetParams();
        params->SetNsrsbh(NSRSBH);
        params->SetFlag(QStringLiteral("N"));
        params->SetOption42(nullptr);
        params->SetOption48(0);
        params->SetOption44(0);
        params->SetOption56(0);
        params->SetExtraParams(QStringLiteral("QYXGXX=Y"));
        auto entry = task->GetResult()->GetRequestEntry();
        entry->SetArchiveName(QStringLiteral("6002_x.zip"));
        entry->SetRequestPath(dir.filePath(QStringLiteral("6002_x.xml")));
        task->GetResult()->SetRequestEntry(entry);
        return task;
    }
    static QStringList paths(const std::shared_ptr<IDownloadTask>& task)
    {
        QStringList r;
        auto files = task->GetFiles();
        for (qint32 i = 0; i < files->Count() && i < 100; ++i)
            r.append(files->GetItem(i)->GetPath());
        return r;
    }

    QTemporaryDir dir;
    int zips = 0;
};

TEST_F(TDownloadServiceTest, BaseDataArrivesAsTheEncipheredArchive)
{
    QString askedCode;
    QString askedNsrsbh;
    const QByteArray archive = baseDataArchive();
    TDownloadService::SetSource([&](const QString& code, const QString& nsrsbh, QString&) {
        askedCode = code;
        askedNsrsbh = nsrsbh;
        return archive;
    });
    TDownloadService service(dir.path());
    auto task = newBaseDataTask(service);
    ASSERT_EQ(service.Execute(task), 0) << service.GetLastError()->GetMessage().toStdString();
    EXPECT_EQ(askedCode, QStringLiteral("6002"));
    EXPECT_EQ(askedNsrsbh, NSRSBH);

    const QStringList delivered = paths(task);
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(QFileInfo(delivered[0]).fileName(), QStringLiteral("qyjbxx.zip"));
    EXPECT_TRUE(delivered[0].startsWith(QDir(dir.path()).absoluteFilePath(QStringLiteral("Temp/Download/"))));
    EXPECT_EQ(task->GetFiles()->GetItem(1), nullptr);
    EXPECT_EQ(task->GetFiles()->GetItem(-1), nullptr);

    // What the caller does next: decipher with mode 0, unpack, read jbxx.xml.
    TCommonFunctions fn;
    const QString work = dir.filePath(QStringLiteral("work/"));
    ASSERT_TRUE(fn.DecryptFile(delivered[0], work + QStringLiteral("prefix.dat"), 0, KEY));
    QString files;
    ASSERT_TRUE(fn.UnzipFile(work + QStringLiteral("prefix.dat"), work + QStringLiteral("prefix\\"), files));
    const QStringList unpacked = TCommonFunctions::splitLines(files);
    ASSERT_EQ(unpacked.size(), 1);
    EXPECT_EQ(QFileInfo(unpacked[0]).fileName(), QStringLiteral("jbxx.xml"));
    QFile jbxx(unpacked[0]);
    ASSERT_TRUE(jbxx.open(QIODevice::ReadOnly));
    EXPECT_EQ(jbxx.readAll(), JBXX);
}

TEST_F(TDownloadServiceTest, AZipDeliveryListsItsFiles)
{
    const QByteArray delivery = zipOf({{QStringLiteral("qyjbxx.zip"), baseDataArchive()},
                                       {QStringLiteral("readme.txt"), QByteArrayLiteral("x")}});
    TDownloadService::SetSource([&](const QString&, const QString&, QString&) { return delivery; });
    TDownloadService service(dir.path());
    auto task = newBaseDataTask(service);
    ASSERT_EQ(service.Execute(task), 0) << service.GetLastError()->GetMessage().toStdString();
    QStringList names;
    for (const QString& p : paths(task)) {
        EXPECT_TRUE(QFileInfo(p).isFile()) << p.toStdString();
        names.append(QFileInfo(p).fileName());
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("qyjbxx.zip"), QStringLiteral("readme.txt")}));

    // A second run replaces the first delivery.
    ASSERT_EQ(service.Execute(task), 0);
    EXPECT_EQ(paths(task).size(), 2);
}

TEST_F(TDownloadServiceTest, FailuresAnswerNegativeWithAMessage)
{
    struct Case
    {
        const char* name;
        TDownloadService::Source source;
        bool withNsrsbh;
        qint32 expected;
        const char* messagePart;
    };
    const Case cases[] = {
        {"no source", {}, true, TDownloadService::ResultNoSource, ""},
        {"no taxpayer id", [](const QString&, const QString&, QString&) { return QByteArray("data"); }, false,
         TDownloadService::ResultNoNsrsbh, ""},
        {"source fails",
         [](const QString&, const QString&, QString& error) {
             error = QStringLiteral("service unreachable");
             return QByteArray();
         },
         true, TDownloadService::ResultSourceFailed, "service unreachable"},
        {"source throws",
         [](const QString&, const QString&, QString&) -> QByteArray { throw std::runtime_error("boom"); }, true,
         TDownloadService::ResultSourceFailed, "boom"},
        {"damaged zip delivery", [](const QString&, const QString&, QString&) { return QByteArray("PK\x03\x04junk"); },
         true, TDownloadService::ResultBadArchive, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDownloadService::SetSource(c.source);
        TDownloadService service(dir.path());
        auto task = service.NewTask();
        if (c.withNsrsbh)
            task->GetParams()->SetNsrsbh(NSRSBH);
        EXPECT_EQ(service.Execute(task), c.expected);
        const QString message = service.GetLastError()->GetMessage();
        EXPECT_FALSE(message.isEmpty());
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.messagePart))) << message.toStdString();
        EXPECT_EQ(task->GetFiles()->Count(), 0);
    }
    TDownloadService service(dir.path());
    EXPECT_EQ(service.Execute(nullptr), TDownloadService::ResultNoTask);
}

TEST_F(TDownloadServiceTest, TaskKeepsWhatTheCallerSets)
{
    TDownloadService service(dir.path());
    auto task = std::dynamic_pointer_cast<TDownloadTask>(newBaseDataTask(service));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->businessCode(), QStringLiteral("6002"));
    EXPECT_EQ(task->params()->nsrsbh(), NSRSBH);
    EXPECT_EQ(task->params()->flag(), QStringLiteral("N"));
    EXPECT_EQ(task->params()->extraParams(), QStringLiteral("QYXGXX=Y"));
    auto entry = std::dynamic_pointer_cast<TDownloadEntry>(task->GetResult()->GetRequestEntry());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->archiveName(), QStringLiteral("6002_x.zip"));
    EXPECT_EQ(entry->requestPath(), dir.filePath(QStringLiteral("6002_x.xml")));
    EXPECT_EQ(TDownloadService::ArchiveName(QStringLiteral("6002")), QStringLiteral("qyjbxx.zip"));
    EXPECT_EQ(TDownloadService::ArchiveName(QStringLiteral("7001")), QStringLiteral("7001.zip"));
}

} // namespace
