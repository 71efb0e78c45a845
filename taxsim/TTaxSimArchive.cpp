#include "taxsim/TTaxSimArchive.h"

#include "shell/intf/ExchangeLimits.h"

#include <zip.h>

#include <memory>

namespace {

struct TZipCloser
{
    void operator()(zip_t* z) const
    {
        if (z)
            zip_discard(z);
    }
};

struct TSourceCloser
{
    void operator()(zip_source_t* s) const
    {
        if (s)
            zip_source_free(s);
    }
};

} // namespace

QByteArray TTaxSimArchive::Pack(const QList<Entry>& Entries)
{
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, TSourceCloser> target(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_error_fini(&error);
    if (!target)
        return {};
    // The source outlives the archive: closing the archive writes into it.
    zip_source_keep(target.get());
    std::unique_ptr<zip_t, TZipCloser> z(zip_open_from_source(target.get(), ZIP_CREATE | ZIP_TRUNCATE, nullptr));
    if (!z)
        return {};
    for (const Entry& e : Entries) {
        // libzip copies the bytes only when the archive is closed: the entry's data stays alive until then.
        zip_source_t* src = zip_source_buffer(z.get(), e.data.constData(), static_cast<zip_uint64_t>(e.data.size()), 0);
        if (!src)
            return {};
        if (zip_file_add(z.get(), e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(src);
            return {};
        }
    }
    if (zip_close(z.get()) != 0)
        return {};
    z.release();
    QByteArray out;
    if (zip_source_open(target.get()) != 0)
        return {};
    char buf[64 * 1024];
    zip_int64_t n = 0;
    while ((n = zip_source_read(target.get(), buf, sizeof buf)) > 0)
        out.append(buf, static_cast<qsizetype>(n));
    zip_source_close(target.get());
    return n < 0 ? QByteArray() : out;
}

bool TTaxSimArchive::Unpack(const QByteArray& Zip, QList<Entry>& Entries, QString& Error)
{
    Entries.clear();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(Zip.constData(), static_cast<zip_uint64_t>(Zip.size()), 0, &error);
    if (!src) {
        Error = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        return false;
    }
    std::unique_ptr<zip_t, TZipCloser> z(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!z) {
        Error = QStringLiteral("not a zip archive: ") + QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        zip_source_free(src);
        return false;
    }
    zip_error_fini(&error);
    using namespace exchangelimits;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    if (count > MAX_ENTRIES) {
        Error = QStringLiteral("%1 entries, more than %2").arg(count).arg(MAX_ENTRIES);
        return false;
    }
    // What is inflated is counted; the sizes the archive declares are not believed.
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(z.get(), index, 0);
        zip_file_t* f = name ? zip_fopen_index(z.get(), index, 0) : nullptr;
        if (!f) {
            Error = QStringLiteral("cannot read entry %1").arg(i);
            Entries.clear();
            return false;
        }
        Entry e{QString::fromUtf8(name), {}};
        char buf[64 * 1024];
        zip_int64_t n = 0;
        bool tooBig = false;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) {
            total += n;
            if (e.data.size() + n > MAX_DOCUMENT_BYTES || total > MAX_UNPACKED_BYTES) {
                tooBig = true;
                break;
            }
            e.data.append(buf, static_cast<qsizetype>(n));
        }
        zip_fclose(f);
        if (tooBig || n < 0) {
            Error = tooBig ? QStringLiteral("entry %1 unpacks to more than %2 bytes, or the archive to more than %3")
                                 .arg(QString::number(i))
                                 .arg(MAX_DOCUMENT_BYTES)
                                 .arg(MAX_UNPACKED_BYTES)
                           : QStringLiteral("cannot read entry %1").arg(i);
            Entries.clear();
            return false;
        }
        Entries.append(std::move(e));
    }
    return true;
}
