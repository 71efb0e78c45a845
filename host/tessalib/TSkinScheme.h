#pragma once

#include <QString>

// The values of one skin: what the base dialogs and SetSkinSchemeCtrls apply. Colours are VCL
// values ($00BBGGRR); a value with the high byte set is a system colour.
class TSkinScheme
{
public:
    QString scheme = QStringLiteral("Default");
    QString fontName = QStringLiteral("微软雅黑");
    int fontCharSet = 134; // GB2312
    int fontSize = 9;
    qint32 fontColor = 0x333333;
    qint32 moduleBackColor = 16118255; // the dialogs' layout colour, a light blue-grey
    QString titleBarBackImg; // empty: the dialogs keep their own blue title bar picture
    bool titleBarBackImgStretch = true;
    QString titleBarLogImg;
    qint32 titleFontColor = 0xFFFFFF;
    qint32 bottomBarColor = 16249840;

    // Reads [Skin] of an INI file over the built-in defaults; a key with an unusable value keeps
    // its default. ok is false when the file does not exist or cannot be read.
    static TSkinScheme fromFile(const QString& file, const QString& fallbackScheme, bool* ok);

    // Decimal, "$" or "0x" hexadecimal; false for anything else.
    static bool parseColor(const QString& text, qint32* color);
};
