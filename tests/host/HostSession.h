#pragma once

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh substitute host on a temporary data folder; Restart() begins a new session on the same
// folder, as the next run of the host would.
class HostSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Restart();
    }
    void TearDown() override
    {
        access.reset();
        THostServices::instance().Reset();
    }
    void Restart(const QString& folder = QString())
    {
        access.reset();
        auto& host = THostServices::instance();
        host.Reset();
        host.Configure(folder.isEmpty() ? dir.path() : folder);
        access = host.GlobalAccess();
        ASSERT_NE(access, nullptr);
    }
    // Every file under the data folder whose bytes contain needle.
    QStringList filesContaining(const QByteArray& needle) const
    {
        QStringList found;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
                found << f.fileName();
        }
        return found;
    }

    QTemporaryDir dir;
    std::shared_ptr<TGlobalAccess> access;
};
