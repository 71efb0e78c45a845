#pragma once

#include "shell/intf/f_ServiceIntf.h"

#include <atomic>
#include <memory>

// The link to the host's service library: the only road to the host's service factory. The state
// is decided once at load and left only at unload.
void LinkServiceLibrary();
bool IsServiceLibraryLinked();
// The host's factory; null while not linked.
std::shared_ptr<IServiceFactory> GetServiceFactory();
// Any later use of a host service is skipped.
void UnloadServiceLibrary();

// The host debugger's trace switch (zero while no trace line would be written), kept from the
// first trace call after the link until the link is dropped: loading alone asks the host nothing.
// Null while not known.
const std::atomic<qint32>* HostTraceSwitch();
void KeepHostTraceSwitch(const std::atomic<qint32>* Switch);
