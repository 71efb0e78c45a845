#pragma once

#include <QPixmap>

namespace qmrt {

// The picture of a resource path (":/dialog/logo16.png"), read on first use and shared after that:
// the layouts' images come through here, so a dialog opens without reading them again. Resources
// do not change while the process runs; a path that is no resource, or a call outside the GUI
// thread, reads the file each time.
QPixmap ResourcePixmap(const char* path);

} // namespace qmrt
