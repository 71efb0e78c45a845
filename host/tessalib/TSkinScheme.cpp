#include "host/tessalib/TSkinScheme.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

bool parseBool(const QString& text, bool* value)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("true")) {
        *value = true;
        return true;
    }
    if (t == QLatin1String("0") || t == QLatin1String("false")) {
        *value = false;
        return true;
    }
    return false;
}

// The [Skin] keys of an INI text, names folded to lower case. Read by hand: QSettings keeps a
// per-process cache that can miss a rewrite of the same size within one second, and it would
// take backslashes and commas in a value as escapes and lists.
QHash<QString, QString> readSkinSection(const QByteArray& bytes)
{
    QHash<QString, QString> keys;
    bool inSkin = false;
    const QString text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSkin = line.mid(1, line.size() - 2).trimmed().compare(QLatin1String("Skin"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inSkin || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toString().toLower();
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed().toString());
    }
    return keys;
}

} // namespace

bool TSkinScheme::parseColor(const QString& text, qint32* color)
{
    QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = static_cast<qint64>(t.mid(1).toUInt(&ok, 16));
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = static_cast<qint64>(t.mid(2).toUInt(&ok, 16));
    else
        v = t.toLongLong(&ok, 10);
    if (!ok || v < INT32_MIN || v > UINT32_MAX)
        return false;
    // Hexadecimal system colours ($FF00000F) arrive above INT32_MAX: keep their bits.
    *color = static_cast<qint32>(static_cast<quint32>(v));
    return true;
}

TSkinScheme TSkinScheme::fromFile(const QString& file, const QString& fallbackScheme, bool* ok)
{
    TSkinScheme skin;
    if (!fallbackScheme.isEmpty())
        skin.scheme = fallbackScheme;
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile() || !info.isReadable()) {
        *ok = false;
        return skin;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *ok = false;
        return skin;
    }
    *ok = true;
    const QHash<QString, QString> keys = readSkinSection(in.readAll());
    auto text = [&](const char* key) { return keys.value(QString::fromLatin1(key).toLower()); };
    auto has = [&](const char* key) { return keys.contains(QString::fromLatin1(key).toLower()); };
    auto color = [&](const char* key, qint32* target) {
        qint32 c = 0;
        if (has(key) && parseColor(text(key), &c))
            *target = c;
    };
    auto positive = [&](const char* key, int* target) {
        bool good = false;
        const int v = text(key).trimmed().toInt(&good);
        if (has(key) && good && v > 0)
            *target = v;
    };

    const QString name = text("Name").trimmed();
    skin.scheme = !name.isEmpty() ? name : !fallbackScheme.isEmpty() ? fallbackScheme : info.completeBaseName();
    if (!text("FontName").trimmed().isEmpty())
        skin.fontName = text("FontName").trimmed();
    bool good = false;
    const int charSet = text("FontCharSet").trimmed().toInt(&good);
    if (has("FontCharSet") && good && charSet >= 0 && charSet <= 255)
        skin.fontCharSet = charSet;
    positive("FontSize", &skin.fontSize);
    color("FontColor", &skin.fontColor);
    color("ModuleBackColor", &skin.moduleBackColor);
    if (has("FormTitleBarBackImg"))
        skin.titleBarBackImg = text("FormTitleBarBackImg").trimmed();
    bool stretch = false;
    if (has("FormTitleBarBackImgStretch") && parseBool(text("FormTitleBarBackImgStretch"), &stretch))
        skin.titleBarBackImgStretch = stretch;
    if (has("FormTitleBarLogImg"))
        skin.titleBarLogImg = text("FormTitleBarLogImg").trimmed();
    color("FormTitleFontColor", &skin.titleFontColor);
    color("FormBottomBarColor", &skin.bottomBarColor);
    return skin;
}
