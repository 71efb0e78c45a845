#pragma once

#include <QByteArray>
#include <QString>

// A small front end over libqrencode, after its command-line tool: one set of options for the
// module, an encode step and a 24-bit bitmap writer.

enum class TQRLevel
{
    L,
    M,
    Q,
    H
};

struct TQROptions
{
    int version = 0;
    int size = 3;     // pixels per module
    int margin = -1;  // quiet zone in modules
    bool eightBit = false;
    bool caseSensitive = true;
    bool structured = false;
    bool micro = false;
    TQRLevel level = TQRLevel::L;
    qint32 foreground = 0x000000; // colour values, red in the lowest byte
    qint32 background = 0xFFFFFF;
};

// The module's options as the last call left them.
const TQROptions& QROptions();

// Encodes Text (UTF-8 unless KeepAnsi, then GBK) and writes OutFile, or one file per symbol of a
// structured sequence. Failures raise EAbort.
void QREncodeToFile(const QString& Text, const QString& OutFile, int Margin, int Size, bool EightBit,
                    bool CaseSensitive, bool Structured, TQRLevel Level, bool KeepAnsi, qint32 Foreground,
                    qint32 Background);

// The name of the i-th file of a structured sequence: a ".bmp" ending (any case) stays last.
QString StructuredFileName(const QString& OutFile, int Index);

// Writes a square 24-bit uncompressed BMP of modules (bit 0 of each byte = dark), width x width.
void WriteQRBitmap(const unsigned char* modules, int width, const TQROptions& options, const QString& FileName);
