#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TServiceFactory;
class TDebugger;

namespace testsupport {

// The substitute host on a temporary data folder, linked to the module's code in this process.
// Each test gets a fresh factory; the module's link is dropped again at the end.
class TestHost
{
public:
    explicit TestHost(bool traceEnabled = true);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    QString dataFolder() const;
    std::shared_ptr<TServiceFactory> factory() const;
    std::shared_ptr<TDebugger> debugger() const;
    // The lines the host's debugger wrote, without their time stamps.
    QStringList logLines() const;

private:
    QTemporaryDir dir_;
};

// Takes the service-library class away for as long as it lives, so the module links to nothing.
class NoServiceLibrary
{
public:
    NoServiceLibrary();
    ~NoServiceLibrary();
    NoServiceLibrary(const NoServiceLibrary&) = delete;
    NoServiceLibrary& operator=(const NoServiceLibrary&) = delete;

private:
    bool removed_ = false;
};

} // namespace testsupport
