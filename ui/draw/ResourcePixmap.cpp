#include "ui/draw/ResourcePixmap.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QThread>

namespace qmrt {

QPixmap ResourcePixmap(const char* path)
{
    const QString name = QString::fromUtf8(path);
    const QCoreApplication* app = QCoreApplication::instance();
    if (!name.startsWith(QLatin1Char(':')) || !app || QThread::currentThread() != app->thread())
        return QPixmap(name);
    // GUI thread only, so no lock.
    static QHash<QString, QPixmap> pictures;
    if (const auto found = pictures.constFind(name); found != pictures.constEnd())
        return found.value();
    QPixmap picture(name);
    // A missing picture is tried again: its resource may be registered later.
    if (!picture.isNull())
        pictures.insert(name, picture);
    return picture;
}

} // namespace qmrt
