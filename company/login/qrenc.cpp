#include "company/login/qrenc.h"

#include "shell/Exception.h"

#include "platform/Gbk.h"
#include "platform/PrivateFiles.h"

#include <qrencode.h>

#include <cstring>
#include <memory>

namespace {

TQROptions gOptions;

QRecLevel toQrLevel(TQRLevel level)
{
    switch (level) {
    case TQRLevel::M: return QR_ECLEVEL_M;
    case TQRLevel::Q: return QR_ECLEVEL_Q;
    case TQRLevel::H: return QR_ECLEVEL_H;
    case TQRLevel::L: break;
    }
    return QR_ECLEVEL_L;
}

struct QRcodeDeleter
{
    void operator()(QRcode* code) const { QRcode_free(code); }
};
struct QRcodeListDeleter
{
    void operator()(QRcode_List* list) const { QRcode_List_free(list); }
};
using QRcodePtr = std::unique_ptr<QRcode, QRcodeDeleter>;
using QRcodeListPtr = std::unique_ptr<QRcode_List, QRcodeListDeleter>;

QRcodePtr encode(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const QRecLevel level = toQrLevel(gOptions.level);
    const int cs = gOptions.caseSensitive ? 1 : 0;
    if (gOptions.micro) {
        if (gOptions.eightBit)
            return QRcodePtr(QRcode_encodeDataMQR(static_cast<int>(data.size()), bytes, gOptions.version, level));
        return QRcodePtr(QRcode_encodeStringMQR(data.constData(), gOptions.version, level, QR_MODE_8, cs));
    }
    if (gOptions.eightBit)
        return QRcodePtr(QRcode_encodeData(static_cast<int>(data.size()), bytes, gOptions.version, level));
    return QRcodePtr(QRcode_encodeString(data.constData(), gOptions.version, level, QR_MODE_8, cs));
}

QRcodeListPtr encodeStructured(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const QRecLevel level = toQrLevel(gOptions.level);
    if (gOptions.eightBit)
        return QRcodeListPtr(QRcode_encodeDataStructured(static_cast<int>(data.size()), bytes, gOptions.version, level));
    return QRcodeListPtr(QRcode_encodeStringStructured(data.constData(), gOptions.version, level, QR_MODE_8,
                                                       gOptions.caseSensitive ? 1 : 0));
}

void putLE16(QByteArray& out, quint16 v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

void putLE32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

} // namespace

const TQROptions& QROptions()
{
    return gOptions;
}

void WriteQRBitmap(const unsigned char* modules, int width, const TQROptions& options, const QString& FileName)
{
    const int margin = std::max(0, options.margin);
    const int size = std::max(1, options.size);
    const int w = (width + 2 * margin) * size;
    const int stride = (w * 3 + 3) & ~3;
    const auto pixel = [](qint32 colour, char* p) {
        p[0] = static_cast<char>((colour >> 16) & 0xFF); // blue
        p[1] = static_cast<char>((colour >> 8) & 0xFF);  // green
        p[2] = static_cast<char>(colour & 0xFF);         // red
    };

    // Pixel rows from the top; the file stores them bottom-up.
    QByteArray image(static_cast<qsizetype>(stride) * w, '\0');
    QByteArray background(stride, '\0');
    for (int x = 0; x < w; ++x)
        pixel(options.background, background.data() + x * 3);
    for (int y = 0; y < w; ++y)
        std::memcpy(image.data() + static_cast<qsizetype>(y) * stride, background.constData(), stride);
    for (int my = 0; my < width; ++my) {
        char* row = image.data() + static_cast<qsizetype>((my + margin) * size) * stride;
        for (int mx = 0; mx < width; ++mx) {
            if (!(modules[my * width + mx] & 1))
                continue;
            for (int i = 0; i < size; ++i)
                pixel(options.foreground, row + ((mx + margin) * size + i) * 3);
        }
        for (int i = 1; i < size; ++i)
            std::memcpy(row + static_cast<qsizetype>(i) * stride, row, stride);
    }

    QByteArray file;
    const quint32 dataSize = static_cast<quint32>(image.size());
    file.append("BM");
    putLE32(file, 14 + 40 + dataSize);
    putLE32(file, 0);
    putLE32(file, 14 + 40);
    putLE32(file, 40);
    putLE32(file, static_cast<quint32>(w));
    putLE32(file, static_cast<quint32>(w)); // positive height: bottom-up
    putLE16(file, 1);
    putLE16(file, 24);
    putLE32(file, 0); // no compression
    putLE32(file, dataSize);
    putLE32(file, 2835);
    putLE32(file, 2835);
    putLE32(file, 0);
    putLE32(file, 0);
    for (int y = w - 1; y >= 0; --y)
        file.append(image.constData() + static_cast<qsizetype>(y) * stride, stride);

    // Like every file the module writes, the user's alone.
    if (!platform::WritePrivateFile(FileName, file))
        throw EAbort();
}

QString StructuredFileName(const QString& OutFile, int Index)
{
    QString base = OutFile;
    QString suffix;
    if (base.size() > 4 && base.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
        suffix = base.right(4);
        base.chop(4);
    }
    return QStringLiteral("%1-%2%3").arg(base).arg(Index, 2, 10, QLatin1Char('0')).arg(suffix);
}

void QREncodeToFile(const QString& Text, const QString& OutFile, int Margin, int Size, bool EightBit,
                    bool CaseSensitive, bool Structured, TQRLevel Level, bool KeepAnsi, qint32 Foreground,
                    qint32 Background)
{
    const QByteArray data = KeepAnsi ? gbk::fromUnicode(Text) : Text.toUtf8();
    gOptions.version = 1;
    gOptions.margin = Margin;
    gOptions.size = Size;
    gOptions.eightBit = EightBit;
    gOptions.caseSensitive = CaseSensitive;
    gOptions.structured = Structured;
    gOptions.level = Level;
    gOptions.foreground = Foreground;
    gOptions.background = Background;

    if (!Structured) {
        QRcodePtr code = encode(data);
        if (!code)
            throw EAbort();
        WriteQRBitmap(code->data, code->width, gOptions, OutFile);
        return;
    }
    if (OutFile.isEmpty())
        throw EAbort();
    QRcodeListPtr list = encodeStructured(data);
    if (!list)
        throw EAbort();
    int i = 1;
    for (QRcode_List* entry = list.get(); entry; entry = entry->next, ++i) {
        if (!entry->code)
            throw EAbort();
        WriteQRBitmap(entry->code->data, entry->code->width, gOptions, StructuredFileName(OutFile, i));
    }
}
