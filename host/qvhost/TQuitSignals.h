#pragma once

#include <QList>
#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP as requests to end qvhost, handled in the GUI thread: the handler only writes
// the signal's number to a pipe (nothing else is safe in a handler), and a socket notifier on the
// pipe's other end reports it where the event loop runs, a module dialog's own loop included. A
// signal that arrives while no loop runs waits in the pipe, and one that a loop read before anything
// was connected to received is kept for Received(). A SIGHUP ignored from the start (nohup) stays
// ignored. The handlers stay until the object goes; then the signals' default actions are back.
class TQuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit TQuitSignals(QObject* parent = nullptr);
    ~TQuitSignals() override;
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

    // False when the pipe could not be made: the signals then keep their default actions.
    bool IsInstalled() const { return notifier_ != nullptr; }
    // "SIGTERM", "SIGINT", "SIGHUP".
    static QString SignalName(int Signal);
    // The first signal received so far, the pipe read first; 0 when none came. A signal that came
    // before the caller connected to received is reported here only.
    int Received();
    // Readable while a signal waits to be read: for a wait outside the event loop to give up on.
    int PendingFd() const;

Q_SIGNALS:
    void received(int Signal);

private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
    QList<int> watched_;
    int first_ = 0;
};
