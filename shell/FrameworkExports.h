#pragma once

#include "shell/intf/f_ListIntf.h"

#include <QString>

#include <memory>
#include <vector>

// The module's side of the framework exports: the service-library path, the saved application
// window, the service-class registry and the service initialiser and finaliser lists.

using TServiceProc = void (*)();

// The value after the item named exactly Name (at the start of Params or after a ";"), up to the
// next ";"; taken raw, without decoding.
QString GetParamItem(const QString& Params, const QString& Name);

std::shared_ptr<IStringList> GetServiceClassRegistry();
std::vector<TServiceProc>& GetServiceInitList();
std::vector<TServiceProc>& GetServiceFinalList();
// A hosted service registers its initialiser and finaliser at one position of the two lists.
void RegisterServiceProcs(TServiceProc Init, TServiceProc Final);

QString ServiceLibraryPath();
QString ServiceLibraryFolder();

// At unload: releases the registry, gives the application its window handle back when the
// export replaced it, frees the lists and clears the stored path and folder.
void FinalizeFrameworkExports();
// The very last step of the module's stop: no export may run after it.
void ReleaseFrameworkExportsState();
