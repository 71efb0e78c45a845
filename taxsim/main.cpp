#include "taxsim/TTaxSimData.h"
#include "taxsim/TTaxSimServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <pthread.h>

namespace {

QString sharedDataFolder(const char* name)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QLatin1String(name));
}

} // namespace

int main(int argc, char** argv)
{
    // Blocked before any thread starts, so that only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qvtaxsim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The loopback tax-authority service: answers the ticket and account exchanges (6058, 6071) "
                       "the company base-data download (6002), the account and QR-code log-in and the web pages the "
                       "client links to, over HTTP on 127.0.0.1, from the data file "
                       "taxsim.ini in its data folder (written from a sample when missing; edit it freely). Every "
                       "request is recorded in requests.log there. Stop it with Ctrl+C.\n\n"
                       "qvhost starts one in-process by itself; to use this one instead, point qvhost at it with "
                       "--service-url http://127.0.0.1:PORT and give both the same key file."));
    parser.addHelpOption();
    QCommandLineOption dataOption(QStringList{QStringLiteral("d"), QStringLiteral("data")},
                                  QStringLiteral("Data folder (default: %1).").arg(sharedDataFolder("qvtaxsim")),
                                  QStringLiteral("folder"), sharedDataFolder("qvtaxsim"));
    const QString defaultKey = QDir(sharedDataFolder("qvhost")).filePath(QStringLiteral("host.key"));
    QCommandLineOption keyOption(QStringLiteral("key-file"),
                                 QStringLiteral("The installation key the host enciphers with, a file only its owner "
                                                "may read (default: qvhost's, %1).")
                                     .arg(defaultKey),
                                 QStringLiteral("file"), defaultKey);
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default: a free one)."),
                                  QStringLiteral("number"), QStringLiteral("0"));
    QCommandLineOption failOption(
        QStringLiteral("fail"),
        QStringLiteral("Misbehave on every request: %1.").arg(TTaxSimServer::FailureNames().join(QStringLiteral(", "))),
        QStringLiteral("mode"), QStringLiteral("none"));
    QCommandLineOption delayOption(QStringLiteral("delay-ms"),
                                   QStringLiteral("How late --fail slow answers (default: 65000)."),
                                   QStringLiteral("ms"), QStringLiteral("65000"));
    QCommandLineOption lifetimeOption(QStringLiteral("qr-lifetime"),
                                      QStringLiteral("Seconds a QR code of the log-in waits for the mobile app "
                                                     "(default: 180)."),
                                      QStringLiteral("seconds"), QStringLiteral("180"));
    QCommandLineOption hashOption(QStringLiteral("hash-password"),
                                  QStringLiteral("Read a password from standard input and write the "
                                                 "\"password-hash = ...\" line of an account for taxsim.ini, then "
                                                 "end. The data file keeps only that hash."));
    parser.addOption(dataOption);
    parser.addOption(keyOption);
    parser.addOption(lifetimeOption);
    parser.addOption(hashOption);
    parser.addOption(portOption);
    parser.addOption(failOption);
    parser.addOption(delayOption);
    parser.process(app);

    if (parser.isSet(hashOption)) {
        QTextStream in(stdin);
        const QString password = in.readLine();
        const QString hash = password.isEmpty() ? QString() : TTaxSimData::HashPassword(password);
        if (hash.isEmpty()) {
            std::fprintf(stderr, "qvtaxsim: give a password on standard input\n");
            return 2;
        }
        std::printf("password-hash = %s\n", qPrintable(hash));
        return 0;
    }

    TTaxSimFailure failure;
    if (!TTaxSimServer::ParseFailure(parser.value(failOption), failure)) {
        std::fprintf(stderr, "qvtaxsim: unknown failure mode %s\n", qPrintable(parser.value(failOption)));
        return 2;
    }
    bool portOk = false;
    bool delayOk = false;
    TTaxSimConfig config;
    config.dataFolder = QDir(parser.value(dataOption)).absolutePath();
    config.keyFile = parser.value(keyOption);
    config.port = parser.value(portOption).toInt(&portOk);
    config.delayMs = parser.value(delayOption).toInt(&delayOk);
    bool lifetimeOk = false;
    config.qrCodeLifetime = parser.value(lifetimeOption).toInt(&lifetimeOk);
    if (!portOk || config.port < 0 || config.port > 65535 || !delayOk || config.delayMs < 0 || !lifetimeOk
        || config.qrCodeLifetime <= 0) {
        std::fprintf(stderr,
                     "qvtaxsim: --port takes 0 to 65535, --delay-ms a number of milliseconds, "
                     "--qr-lifetime a number of seconds\n");
        return 2;
    }
    TTaxSimServer server(config);
    QString error;
    if (!server.Start(error) || !server.SetFailure(failure, &error)) {
        std::fprintf(stderr, "qvtaxsim: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("qvtaxsim: serving %s/ from %s\n", qPrintable(server.Url()), qPrintable(server.DataFile()));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
}
