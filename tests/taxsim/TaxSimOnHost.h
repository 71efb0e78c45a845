#pragma once

#include "taxsim/TTaxSimServer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace taxsimtest {

// taxsim on loopback beside a test's host: Data becomes Folder/taxsim.ini, the host's key file is
// shared, Config gives the rest. A failed start fails the test; the server is handed back anyway.
inline std::unique_ptr<TTaxSimServer> StartTaxSim(const QString& Folder, const QByteArray& Data, const QString& KeyFile,
                                                  TTaxSimConfig Config = {})
{
    EXPECT_TRUE(QDir().mkpath(Folder)) << Folder.toStdString();
    QFile file(QDir(Folder).filePath(QStringLiteral("taxsim.ini")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
    file.write(Data);
    file.close();
    Config.dataFolder = Folder;
    Config.keyFile = KeyFile;
    auto server = std::make_unique<TTaxSimServer>(Config);
    QString error;
    EXPECT_TRUE(server->Start(error)) << error.toStdString();
    return server;
}

} // namespace taxsimtest
