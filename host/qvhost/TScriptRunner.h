#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QMainWindow;
class QWidget;

// Drives qvhost from a script file instead of a person (qvhost --script FILE), through the real
// menu and the real windows: the clicks and keys are posted as input events to the windows, so a
// disabled or covered control stays out of reach, as for a user. One step a line:
//
//   menu TEXT        triggers the main window's menu entry TEXT ("&", "(&X)" and "..." left out)
//   click NAME       clicks the control named NAME (its objectName, or a button's text) in the
//                    active window
//   type NAME TEXT   clicks the control NAME, then types TEXT into it (keys; an input method's
//                    commit for text beyond ASCII)
//   box BUTTON [TEXT]  presses ok, cancel, yes or no in the open message box, whose text must be
//                    TEXT when given
//   cell NAME ROW COLUMN [X]  clicks a cell of the list or table NAME: its centre, or X pixels
//                    from its left edge; ROW -1 is the column's header
//   key NAME KEY     presses KEY (a key's name: Return, Escape, F2, Down ...) in the control NAME,
//                    which must have the focus
//   close            closes the active window, as its title bar's close button does
//   idle             waits until no modal window is open
//
// "#" starts a comment line. Each step waits up to ten seconds for what it needs (QVHOST_STEP_SECONDS
// in the environment sets another limit); a step that cannot run ends qvhost with status 2 and says
// why on standard error. Once every step has run, the log says "script done".
class TScriptRunner : public QObject
{
    Q_OBJECT

public:
    struct TStep
    {
        int line = 0;
        QString command;
        QString target;
        QString text;
    };

    TScriptRunner(QMainWindow* mainWindow, QList<TStep> steps, QObject* parent = nullptr);

    // The steps of a script file; false with a message naming the line when it cannot be read.
    static bool Parse(const QString& fileName, QList<TStep>* steps, QString* error);

    void Start();
    // A step could not run: qvhost ends with status 2.
    bool Failed() const { return failed_; }

private:
    void tick();
    // True when the step is done; false to try again at the next tick.
    bool runStep(const TStep& step);
    void fail(const QString& why);

    QWidget* activeWindow() const;
    QWidget* findControl(QWidget* window, const QString& name) const;
    void postClick(QWidget* widget);
    // A click at a point of widget, in its own coordinates.
    void postClickAt(QWidget* widget, const QPoint& at);
    void postKey(QWidget* widget, int key);
    void postText(QWidget* widget, const QString& text);

    QPointer<QMainWindow> mainWindow_;
    QList<TStep> steps_;
    qsizetype current_ = 0;
    int phase_ = 0; // within a step of several moves (type: click, then keys)
    QPointer<QWidget> typingInto_;
    qint64 stepStarted_ = 0;
    QString lastProblem_;
    QTimer timer_;
    qint64 stepTimeoutMs_;
    bool failed_ = false;
};
