#include "ui/hints/TDrawHint.h"

#include "ui/draw/VclColor.h"

#include "platform/Gbk.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The character at pos (a surrogate pair counts as one): its length in QChars and its GBK bytes.
int charAt(QStringView text, qsizetype pos, qsizetype* length)
{
    const QChar c = text[pos];
    if (c.unicode() < 0x80) {
        *length = 1;
        return 1;
    }
    *length = c.isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate() ? 2 : 1;
    return gbk::byteLength(text.mid(pos, *length));
}

QString normalBreaks(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

int TDrawHint::ByteLength(QStringView text)
{
    int bytes = 0;
    qsizetype length = 0;
    for (qsizetype pos = 0; pos < text.size(); pos += length)
        bytes += charAt(text, pos, &length);
    return bytes;
}

QStringList TDrawHint::CutSegment(QStringView segment)
{
    QStringList lines;
    int rest = ByteLength(segment);
    qsizetype pos = 0;
    while (rest > LineLength) {
        const qsizetype start = pos;
        int bytes = 0;
        qsizetype length = 0;
        while (pos < segment.size()) {
            const int width = charAt(segment, pos, &length);
            // A double-byte character that would straddle the line end starts the next line.
            if (bytes + width > LineLength)
                break;
            bytes += width;
            pos += length;
        }
        lines << segment.mid(start, pos - start).toString();
        rest -= bytes;
    }
    lines << segment.mid(pos).toString();
    return lines;
}

bool TDrawHint::HasBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QStringList TDrawHint::CutLines(const QString& text)
{
    const QStringList segments = normalBreaks(text).split(QLatin1Char('\n'));
    QStringList lines;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0 && i == segments.size() - 1 && segments[i].isEmpty())
            break;
        lines << CutSegment(segments[i]);
    }
    return lines;
}

void TDrawHint::Measure(const QPaintDevice* canvas)
{
    const QFontMetrics metrics = canvas ? QFontMetrics(m_font, canvas) : QFontMetrics(m_font);
    const QString unit = QStringLiteral("中");
    m_charHeight = metrics.height();
    m_linePitch = m_charHeight + static_cast<int>(m_charHeight * 0.1);
    m_charWidth = metrics.horizontalAdvance(unit);
    m_lines = CutLines(m_text);
    const int halfLine = LineLength / 2; // characters of a full Chinese line
    if (HasBreak(m_text)) {
        m_width = halfLine * m_charWidth;
        m_height = m_linePitch * static_cast<int>(m_lines.size());
    } else if (ByteLength(m_text) < LineLength) {
        m_width = metrics.horizontalAdvance(m_text);
        m_height = m_charHeight;
    } else {
        m_width = halfLine * m_charWidth + m_charWidth / 2;
        // The lines actually cut, so a line that ends early cannot push the last one out.
        m_height = m_linePitch * static_cast<int>(m_lines.size());
    }
}

void TDrawHint::HintTextOut(QPainter& painter, int x, int y) const
{
    painter.save();
    painter.setFont(m_font);
    painter.setPen(vcl::toQColor(m_newStyle ? NewStyleTextColor : ClassicTextColor));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(m_backgroundColor);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QRect cell(x, y + m_linePitch * static_cast<int>(i), m_width + m_charWidth, m_charHeight);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_lines[i]);
    }
    painter.restore();
}
