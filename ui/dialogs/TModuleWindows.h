#pragma once

#include <QList>
#include <QObject>

// Every window the module makes, from its making to its end: the dialogs and their shadows, the
// hint, error-bubble and style windows, the welcome picture, and the objects the module hangs on
// the host's objects (the application-wide hint filter). When the module stops, what is still
// there is closed and destroyed before its code goes, since the host's objects would otherwise
// reach into an unloaded library when they go (Qt's accessibility cache, the application's event
// filters, the parent's child list).
class TModuleWindows
{
public:
    // Called by the constructor of each window class of the module (and of each object it gives
    // the host to hold); an object leaves by itself when it is destroyed.
    static void Join(QObject* Object);
    // The joined objects still alive, in the order they joined.
    static QList<QObject*> Alive();

    // The module's stop: every joined window is hidden and destroyed, last made first; then any
    // other object of the module's classes still among the host's widgets and the application's
    // children is destroyed as well, with an error line naming its class. GUI thread only; without
    // an application (the process is ending) nothing is touched.
    static void CloseAll();

    // Whether the object's class is one of the module's own (its virtual table lies in the
    // module's file). Safe on an object of a library that is gone already: nothing is called.
    static bool OfModuleClass(const QObject* Object);
};
