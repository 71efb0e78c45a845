/*
 * Draws a green button picture in memory and stores it as a PNG in the image folder. The drawing
 * runs only when the file is absent, so a picture already there wins.
 */
#include "host/qvhost/THostImages.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace hostimages {

QImage BeginAppButton()
{
    // A new QImage holds undefined pixels; the transparent fill is what keeps the corners outside
    // the rounded face clear.
    QImage image(130, 42, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, image.height());
    fill.setColorAt(0, QColor(0x2e, 0xa4, 0x4f));
    fill.setColorAt(1, QColor(0x1f, 0x88, 0x3d));
    QPainterPath face;
    face.addRoundedRect(QRectF(0.5, 0.5, image.width() - 1, image.height() - 1), 4, 4);
    p.fillPath(face, fill);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("开始使用"));
    return image;
}

bool InstallHostImages(const QString& imageDir)
{
    // An empty name must be refused first, since QDir would take it for the current directory.
    if (imageDir.isEmpty() || !QDir().mkpath(imageDir))
        return false;
    const QString file = QDir(imageDir).filePath(QStringLiteral("BeginAPP.png"));
    if (QFile::exists(file))
        return true;
    // The data folder is the user's alone, its files too: made 0600 before a byte is written.
    QFile out(file);
    // NewOnly makes the open fail if the file has appeared since the check above, so it is not
    // overwritten.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    if (!BeginAppButton().save(&out, "PNG")) {
        // A partial file left here would pass the exists check next time and never be replaced.
        out.remove();
        return false;
    }
    return true;
}

} // namespace hostimages
