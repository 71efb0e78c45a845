#include "tests/common/TestHost.h"

#include "shell/ModuleLifetime.h"
#include "shell/ServiceLink.h"

#include "host/services/TDebugger.h"
#include "host/services/THostServices.h"
#include "host/services/TServiceFactory.h"

#include "platform/Library.h"
#include "platform/WindowClass.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace testsupport {

namespace {
HINSTANCE serviceLibraryInstance()
{
    return platform::ModuleInstance(reinterpret_cast<const void*>(&THostServices::instance));
}
} // namespace

TestHost::TestHost(bool traceEnabled)
{
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(dir_.path(), traceEnabled);
    LinkServiceLibrary();
    if (!IsServiceLibraryLinked())
        ADD_FAILURE() << "the module did not link to the substitute host";
}

TestHost::~TestHost()
{
    // The forms that free themselves once their run is over go while the host is still there, as
    // when the host's loop gets control back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // What the module's units made for this host goes with it, as at the module's stop.
    RunUnitFinalizations();
    UnloadServiceLibrary();
    THostServices::instance().Reset();
}

QString TestHost::dataFolder() const
{
    return dir_.path();
}

std::shared_ptr<TServiceFactory> TestHost::factory() const
{
    return THostServices::instance().Factory();
}

std::shared_ptr<TDebugger> TestHost::debugger() const
{
    return THostServices::instance().Debugger();
}

QStringList TestHost::logLines() const
{
    QFile f(THostServices::instance().LogFile());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression stamp(QStringLiteral("^\\S+ \\S+ \\[[0-9a-f]+\\] "));
    QStringList lines;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << QString(line).remove(stamp);
    return lines;
}

NoServiceLibrary::NoServiceLibrary()
{
    removed_ = platform::UnregisterClass(QString::fromLatin1(SERVICE_LIBRARY_CLASS), serviceLibraryInstance());
    LinkServiceLibrary();
}

NoServiceLibrary::~NoServiceLibrary()
{
    if (removed_) {
        platform::WNDCLASSA wc;
        wc.style = platform::CS_GLOBALCLASS;
        wc.hInstance = serviceLibraryInstance();
        wc.lpszClassName = QString::fromLatin1(SERVICE_LIBRARY_CLASS);
        // The entry table is the service library's; ask it for the address again.
        wc.lpfnWndProc = THostServices::EntryTable();
        platform::RegisterClass(wc);
    }
    UnloadServiceLibrary();
}

} // namespace testsupport
