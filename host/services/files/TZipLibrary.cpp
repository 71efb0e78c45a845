#include "host/services/files/TZipLibrary.h"

namespace {

bool bindZip(HMODULE module, TZipLibrary& api, QString& error)
{
    using Loader = TDeferredLibrary<TZipLibrary>;
    QString missing;
    const bool bound = Loader::BindFunction(module, "zip_open", api.open, missing)
        && Loader::BindFunction(module, "zip_close", api.close, missing)
        && Loader::BindFunction(module, "zip_discard", api.discard, missing)
        && Loader::BindFunction(module, "zip_strerror", api.strerror, missing)
        && Loader::BindFunction(module, "zip_error_init_with_code", api.error_init_with_code, missing)
        && Loader::BindFunction(module, "zip_error_strerror", api.error_strerror, missing)
        && Loader::BindFunction(module, "zip_error_fini", api.error_fini, missing)
        && Loader::BindFunction(module, "zip_get_name", api.get_name, missing)
        && Loader::BindFunction(module, "zip_get_num_entries", api.get_num_entries, missing)
        && Loader::BindFunction(module, "zip_stat_init", api.stat_init, missing)
        && Loader::BindFunction(module, "zip_stat_index", api.stat_index, missing)
        && Loader::BindFunction(module, "zip_source_file", api.source_file, missing)
        && Loader::BindFunction(module, "zip_source_free", api.source_free, missing)
        && Loader::BindFunction(module, "zip_file_add", api.file_add, missing)
        && Loader::BindFunction(module, "zip_fopen_index", api.fopen_index, missing)
        && Loader::BindFunction(module, "zip_fread", api.fread, missing)
        && Loader::BindFunction(module, "zip_fclose", api.fclose, missing)
        && Loader::BindFunction(module, "zip_file_strerror", api.file_strerror, missing);
    if (!bound)
        error = QStringLiteral("lacks %1 (libzip 1.0 or later is needed)").arg(missing);
    return bound;
}

} // namespace

TDeferredLibrary<TZipLibrary>& TZipLibrary::Library()
{
    static TDeferredLibrary<TZipLibrary> zip(QLatin1String(TZipLibrary::DefaultFileName),
                                             QStringLiteral("the host's archives have no libzip"), &bindZip);
    return zip;
}
