#include "ui/draw/ButtonFace.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

QPixmap RoundedButtonFace(const QSize& size, const QColor& fill, const QColor& border, const QString& caption,
                          const QColor& ink)
{
    QPixmap face(size);
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    p.fillPath(path, fill);
    p.setPen(border);
    p.drawPath(path);
    if (!caption.isEmpty()) {
        QFont font(QStringLiteral("微软雅黑"));
        font.setPixelSize(15);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, caption);
    }
    return face;
}
