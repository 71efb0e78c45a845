#include "company/login/qrenc.h"

#include "shell/Exception.h"

#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <qrencode.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString url(int length)
{
    QString s = QStringLiteral("http://127.0.0.1/");
    while (s.size() < length)
        s += QLatin1Char('a' + s.size() % 26);
    return s;
}

void encodeDefault(const QString& text, const QString& file, qint32 fg = 0, qint32 bg = 0xFFFFFF)
{
    QREncodeToFile(text, file, 2, 5, false, true, false, TQRLevel::L, false, fg, bg);
}

} // namespace

TEST(QREncoder, ImageSideIsSymbolWidthPlusMarginTimesSize)
{
    QTemporaryDir dir;
    const struct
    {
        int length;
        int side;
    } cases[] = {{40, 165}, {60, 185}}; // version 3 (29 modules), version 4 (33 modules) at level L
    for (const auto& c : cases) {
        const QString file = dir.filePath(QStringLiteral("ewm.bmp"));
        encodeDefault(url(c.length), file);
        QImage image(file);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), c.side) << c.length;
        EXPECT_EQ(image.height(), c.side) << c.length;
    }
}

TEST(QREncoder, WritesAnUncompressedBottomUp24BitBitmap)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ewm.bmp"));
    encodeDefault(url(40), file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_GT(bytes.size(), 54);
    auto le32 = [&](int at) {
        return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 | quint32(quint8(bytes[at + 2])) << 16
            | quint32(quint8(bytes[at + 3])) << 24;
    };
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(le32(2), quint32(bytes.size()));
    EXPECT_EQ(le32(10), 54u) << "no palette";
    EXPECT_EQ(le32(22), 165u) << "positive height: rows bottom-up";
    EXPECT_EQ(quint8(bytes[28]), 24);
    EXPECT_EQ(le32(30), 0u);
    EXPECT_EQ(bytes.size(), 54 + 165 * ((165 * 3 + 3) & ~3)) << "rows padded to 4 bytes";
}

TEST(QREncoder, EveryModuleIsASizeSquareOfItsColour)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ewm.bmp"));
    const QString text = QStringLiteral("http://税务.example/download.html");
    // Red lowest byte: 0x0000FF is red, 0xFF0000 blue.
    encodeDefault(text, file, 0x0000FF, 0xFF0000);
    const QByteArray utf8 = text.toUtf8();
    std::unique_ptr<QRcode, void (*)(QRcode*)> expected(
        QRcode_encodeString(utf8.constData(), 1, QR_ECLEVEL_L, QR_MODE_8, 1), QRcode_free);
    ASSERT_NE(expected, nullptr);
    QImage image(file);
    ASSERT_EQ(image.width(), (expected->width + 4) * 5);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 255)) << "quiet zone";
    int mismatches = 0;
    for (int y = 0; y < expected->width; ++y) {
        for (int x = 0; x < expected->width; ++x) {
            const bool dark = expected->data[y * expected->width + x] & 1;
            const QColor want = dark ? QColor(255, 0, 0) : QColor(0, 0, 255);
            // Both corners of the module's square.
            if (image.pixelColor((x + 2) * 5, (y + 2) * 5) != want || image.pixelColor((x + 2) * 5 + 4, (y + 2) * 5 + 4) != want)
                ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(QREncoder, TooLongTextAbortsAndWritesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ewm.bmp"));
    EXPECT_THROW(encodeDefault(QString(3000, QLatin1Char('x')), file), EAbort);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_THROW(encodeDefault(url(40), dir.filePath(QStringLiteral("no/such/dir/ewm.bmp"))), EAbort);
}

TEST(QREncoder, StructuredSequenceNamesOneFilePerSymbol)
{
    EXPECT_EQ(StructuredFileName(QStringLiteral("a.BMP"), 1), QStringLiteral("a-01.BMP"));
    EXPECT_EQ(StructuredFileName(QStringLiteral("a"), 12), QStringLiteral("a-12"));
    EXPECT_EQ(StructuredFileName(QStringLiteral(".bmp"), 2), QStringLiteral(".bmp-02")) << "nothing left to cut";

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("a.BMP"));
    QREncodeToFile(url(60), out, 2, 2, false, true, true, TQRLevel::L, false, 0, 0xFFFFFF);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("a-01.BMP"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("a-02.BMP"))));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(QROptions().structured);
    EXPECT_EQ(QROptions().version, 1);
}

TEST(QREncoder, EveryFileWrittenIsTheUsersAloneWhateverTheUmask)
{
    QTemporaryDir dir;
    testsupport::OpenUmask open;
    const QString single = dir.filePath(QStringLiteral("ewm.bmp"));
    encodeDefault(url(40), single);
    EXPECT_EQ(testsupport::fileMode(single), 0600);
    QREncodeToFile(url(60), dir.filePath(QStringLiteral("a.bmp")), 2, 2, false, true, true, TQRLevel::L, false, 0,
                   0xFFFFFF);
    for (const char* name : {"a-01.bmp", "a-02.bmp"})
        EXPECT_EQ(testsupport::fileMode(dir.filePath(QLatin1String(name))), 0600) << name;
}
