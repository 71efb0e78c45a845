#include "Tessalib.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<HWND> gAppHandle{0};
std::atomic<HWND> gMainFrameHandle{0};
std::mutex gLock;
QString gAppPath;
} // namespace

HWND GetAppHandle()
{
    return gAppHandle.load();
}

HWND GetMainFrameHandle()
{
    return gMainFrameHandle.load();
}

QString GetAppPath()
{
    std::lock_guard guard(gLock);
    return gAppPath;
}

namespace tessalib {

void SetAppHandle(HWND handle)
{
    gAppHandle = handle;
}

void SetMainFrameHandle(HWND handle)
{
    gMainFrameHandle = handle;
}

void SetAppPath(const QString& path)
{
    std::lock_guard guard(gLock);
    gAppPath = path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace tessalib
