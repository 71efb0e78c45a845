#include "company/wizard/WizardImages.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace wizardimages {

namespace {
QPixmap blank(const QSize& size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    return picture;
}

void drawBadge(QPainter& p, const QPointF& c, int kind)
{
    const QColor ink(0x1a, 0x6f, 0xd6);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 46, 46);
    p.setBrush(ink);
    p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (kind) {
    case 0: // a building
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(c.x() - 18, c.y() - 22, 36, 44));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawPoint(QPointF(c.x() - 8 + col * 16, c.y() - 12 + row * 12));
        break;
    case 1: // a sheet with lines
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(c.x() - 18, c.y() - 24, 36, 48), 4, 4);
        for (int line = 0; line < 3; ++line)
            p.drawLine(QPointF(c.x() - 10, c.y() - 10 + line * 10), QPointF(c.x() + 10, c.y() - 10 + line * 10));
        break;
    case 2: // a person
        p.drawEllipse(QPointF(c.x(), c.y() - 12), 9, 9);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - 20, c.y() + 2, 40, 36), 0, 180 * 16);
        break;
    case 3: // a lock
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - 12, c.y() - 26, 24, 26), 0, 180 * 16);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(c.x() - 18, c.y() - 12, 36, 30), 4, 4);
        break;
    default: // a disk
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 22, 22);
        p.drawEllipse(c, 6, 6);
        break;
    }
}
} // namespace

QPixmap StepPicture(const QSize& size, int kind)
{
    QPixmap picture = blank(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0xe8, 0xf2, 0xfd));
    sky.setColorAt(1, QColor(0xc6, 0xdd, 0xf7));
    QPainterPath card;
    card.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 8, 8);
    p.fillPath(card, sky);
    drawBadge(p, QPointF(size.width() / 2.0, size.height() / 2.0), kind);
    return picture;
}

QPixmap ModeArrow(const QSize& size)
{
    QPixmap picture = blank(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    const double mid = 40;
    arrow.moveTo(mid - size.height(), size.height());
    arrow.lineTo(mid, 0);
    arrow.lineTo(mid + size.height(), size.height());
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(0xe6, 0xf2, 0xff));
    return picture;
}

QPixmap HelpIcon(const QSize& size)
{
    QPixmap picture = blank(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9b, 0xb7, 0xd9));
    p.drawEllipse(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(std::max(8, size.height() - 4));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("?"));
    return picture;
}

QPixmap CloseImage(const QSize& size, bool hover)
{
    QPixmap picture = blank(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    if (hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe8, 0x4c, 0x3d));
        p.drawEllipse(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    }
    p.setPen(QPen(hover ? Qt::white : QColor(0x88, 0x88, 0x88), 2, Qt::SolidLine, Qt::RoundCap));
    const double m = size.width() * 0.3;
    p.drawLine(QPointF(m, m), QPointF(size.width() - m, size.height() - m));
    p.drawLine(QPointF(size.width() - m, m), QPointF(m, size.height() - m));
    return picture;
}

QPixmap ButtonFace(const QSize& size, const QColor& fill, const QString& caption)
{
    QPixmap face = blank(size);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    p.fillPath(path, fill);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, caption);
    return face;
}

} // namespace wizardimages
