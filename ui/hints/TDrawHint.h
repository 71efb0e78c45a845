#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QStringView>

class QPaintDevice;
class QPainter;

// Lays out and draws the text of a balloon hint. Lengths count bytes of the GBK text (a Chinese
// character counts 2): a line holds at most 54, and never ends inside a character. A line break
// in the text starts a new line.
class TDrawHint
{
public:
    static constexpr int LineLength = 54;
    // Text colours of the two styles ($00BBGGRR).
    static constexpr qint32 NewStyleTextColor = 7237230;
    static constexpr qint32 ClassicTextColor = 3355443;

    const QFont& font() const { return m_font; }
    void setFont(const QFont& value) { m_font = value; }
    const QString& text() const { return m_text; }
    void setText(const QString& value) { m_text = value; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& value) { m_backgroundColor = value; }
    bool newStyle() const { return m_newStyle; }
    void setNewStyle(bool value) { m_newStyle = value; }

    // Measures the text with the font on the device it will be drawn on (null: the screen).
    void Measure(const QPaintDevice* canvas);
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Height of "中", the gap below a line (a tenth of it), their sum, and the width of "中".
    int charHeight() const { return m_charHeight; }
    int linePitch() const { return m_linePitch; }
    int charWidth() const { return m_charWidth; }
    // The lines as Measure cut them.
    const QStringList& lines() const { return m_lines; }

    // Draws the lines on the background colour, line i at (x, y + linePitch * i).
    void HintTextOut(QPainter& painter, int x, int y) const;

    // GBK bytes of a text.
    static int ByteLength(QStringView text);
    // Lines of a text without breaks: cut while the rest is longer than LineLength bytes.
    static QStringList CutSegment(QStringView segment);
    // Every segment between breaks cut; an empty segment is an empty line, an empty last one none.
    static QStringList CutLines(const QString& text);
    static bool HasBreak(const QString& text);

private:
    QFont m_font;
    QString m_text;
    QColor m_backgroundColor = Qt::white;
    bool m_newStyle = false;
    int m_width = 0;
    int m_height = 0;
    int m_charHeight = 0;
    int m_linePitch = 0;
    int m_charWidth = 0;
    QStringList m_lines;
};
