#include "ui/dialogs/TModuleWindows.h"

#include "platform/Library.h"
#include "shell/ModuleLifetime.h"
#include "shell/TraceLog.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <cstring>
#include <vector>

namespace {

// On the heap and freed by the stop: the stop may run after the static destructors.
std::vector<QPointer<QObject>>* gJoined = nullptr;

// Windows exist only under a QApplication, and only its thread may destroy them.
bool inWidgetThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return qobject_cast<const QApplication*>(app) && QThread::currentThread() == app->thread();
}

HINSTANCE moduleInstance()
{
    return platform::ModuleInstance(reinterpret_cast<const void*>(&TModuleWindows::CloseAll));
}

// Destroys the joined objects, last joined first. Whatever a destructor joins meanwhile is taken in
// the next round.
void destroyJoined()
{
    // Bounded: a destructor that made a window each time would otherwise keep the stop going.
    for (int round = 0; gJoined && round < 8; ++round) {
        std::unique_ptr<std::vector<QPointer<QObject>>> joined(gJoined);
        gJoined = nullptr;
        for (auto it = joined->rbegin(); it != joined->rend(); ++it) {
            QObject* object = it->data();
            if (!object)
                continue;
            if (object->isWidgetType())
                static_cast<QWidget*>(object)->hide();
            // Hiding may have destroyed it (a form that frees itself).
            if (*it)
                delete object;
        }
    }
}

// What no joined window took with it: module objects among the host's widgets (as windows or as
// children of the host's widgets) and the application's children.
QList<QPointer<QObject>> strays()
{
    QList<QPointer<QObject>> found;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (TModuleWindows::OfModuleClass(widget)) {
            // The top of a subtree of the module's widgets takes the rest with it.
            if (!widget->parentWidget() || !TModuleWindows::OfModuleClass(widget->parentWidget()))
                found << widget;
            continue;
        }
        for (QObject* child : widget->children()) {
            if (!child->isWidgetType() && TModuleWindows::OfModuleClass(child))
                found << child;
        }
    }
    for (QObject* child : QCoreApplication::instance()->children()) {
        if (TModuleWindows::OfModuleClass(child))
            found << child;
    }
    return found;
}

} // namespace

void TModuleWindows::Join(QObject* Object)
{
    if (!Object)
        return;
    if (!gJoined) {
        gJoined = new std::vector<QPointer<QObject>>;
        SetWindowsFinalization(&TModuleWindows::CloseAll);
    }
    // The dead go before the list grows: a long run makes and frees many forms.
    std::erase_if(*gJoined, [](const QPointer<QObject>& joined) { return joined.isNull(); });
    gJoined->emplace_back(Object);
}

QList<QObject*> TModuleWindows::Alive()
{
    QList<QObject*> alive;
    if (gJoined) {
        for (const QPointer<QObject>& joined : *gJoined) {
            if (joined)
                alive << joined.data();
        }
    }
    return alive;
}

void TModuleWindows::CloseAll()
{
    if (!inWidgetThread()) {
        delete gJoined;
        gJoined = nullptr;
        return;
    }
    destroyJoined();
    for (const QPointer<QObject>& stray : strays()) {
        if (!stray)
            continue;
        LogError(QStringLiteral("[TModuleWindows.CloseAll]模块停止时%1仍未释放，现已释放")
                     .arg(QString::fromLatin1(stray->metaObject()->className())));
        if (stray->isWidgetType())
            static_cast<QWidget*>(stray.data())->hide();
        delete stray.data();
    }
    // What those destructors joined.
    destroyJoined();
}

bool TModuleWindows::OfModuleClass(const QObject* Object)
{
    if (!Object)
        return false;
    // The first word of a polymorphic object is its virtual table, which lies in the file that
    // defines the class. Read as bytes and only looked up: nothing of the object is called.
    const void* table = nullptr;
    std::memcpy(&table, static_cast<const void*>(Object), sizeof table);
    const HINSTANCE own = moduleInstance();
    return own && platform::ModuleInstance(table) == own;
}
