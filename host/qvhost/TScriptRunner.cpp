#include "host/qvhost/TScriptRunner.h"

#include "host/services/TDebugger.h"
#include "host/services/THostServices.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTableView>
#include <QWindow>

#include <cstdio>

namespace {

constexpr int kTickMs = 50;
constexpr qint64 kStepTimeoutMs = 10000;

qint64 stepTimeoutMs()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("QVHOST_STEP_SECONDS", &ok);
    return ok && seconds > 0 ? qint64(seconds) * 1000 : kStepTimeoutMs;
}

// A menu entry or button caption as a person reads it: no accelerator marks, no trailing dots.
QString plainCaption(QString text)
{
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)"));
    text.remove(accelerator);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    else if (text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.trimmed();
}

QAction* findMenuEntry(const QList<QAction*>& actions, const QString& caption)
{
    for (QAction* action : actions) {
        if (QMenu* menu = action->menu()) {
            if (QAction* found = findMenuEntry(menu->actions(), caption))
                return found;
        } else if (!action->isSeparator() && plainCaption(action->text()) == caption) {
            return action;
        }
    }
    return nullptr;
}

bool boxButton(const QString& name, QMessageBox::StandardButton* button)
{
    static const QList<std::pair<QString, QMessageBox::StandardButton>> buttons{
        {QStringLiteral("ok"), QMessageBox::Ok},
        {QStringLiteral("cancel"), QMessageBox::Cancel},
        {QStringLiteral("yes"), QMessageBox::Yes},
        {QStringLiteral("no"), QMessageBox::No},
    };
    for (const auto& [text, value] : buttons) {
        if (text == name) {
            *button = value;
            return true;
        }
    }
    return false;
}

void writeLog(const QString& text)
{
    if (auto debugger = THostServices::instance().Debugger())
        debugger->WriteHostLine(text);
}

} // namespace

TScriptRunner::TScriptRunner(QMainWindow* mainWindow, QList<TStep> steps, QObject* parent)
    : QObject(parent)
    , mainWindow_(mainWindow)
    , steps_(std::move(steps))
    , stepTimeoutMs_(stepTimeoutMs())
{
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &TScriptRunner::tick);
}

bool TScriptRunner::Parse(const QString& fileName, QList<TStep>* steps, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read the script %1").arg(fileName);
        return false;
    }
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        TStep step;
        step.line = static_cast<int>(i + 1);
        const QStringList words = line.split(space);
        step.command = words[0];
        const QString rest = line.mid(step.command.size()).trimmed();
        const auto fault = [&](const QString& why) {
            *error = QStringLiteral("script line %1: %2").arg(step.line).arg(why);
            return false;
        };
        if (step.command == QLatin1String("menu") || step.command == QLatin1String("click")) {
            step.target = rest;
            if (step.target.isEmpty())
                return fault(QStringLiteral("%1 needs what to use").arg(step.command));
        } else if (step.command == QLatin1String("type") || step.command == QLatin1String("box")) {
            step.target = words.value(1);
            step.text = rest.mid(step.target.size()).trimmed();
            QMessageBox::StandardButton button;
            if (step.command == QLatin1String("type") && (step.target.isEmpty() || step.text.isEmpty()))
                return fault(QStringLiteral("type needs a control and a text"));
            if (step.command == QLatin1String("box") && !boxButton(step.target, &button))
                return fault(QStringLiteral("box needs ok, cancel, yes or no"));
        } else if (step.command == QLatin1String("cell")) {
            step.target = words.value(1);
            step.text = rest.mid(step.target.size()).trimmed();
            const QStringList where = step.text.split(space, Qt::SkipEmptyParts);
            bool numbers = where.size() == 2 || where.size() == 3;
            for (const QString& n : where) {
                bool ok = false;
                n.toInt(&ok);
                numbers = numbers && ok;
            }
            if (step.target.isEmpty() || !numbers)
                return fault(QStringLiteral("cell needs a list, a row, a column and perhaps an offset"));
        } else if (step.command == QLatin1String("key")) {
            step.target = words.value(1);
            step.text = rest.mid(step.target.size()).trimmed();
            if (step.target.isEmpty() || QKeySequence::fromString(step.text).isEmpty())
                return fault(QStringLiteral("key needs a control and a key's name"));
        } else if (step.command == QLatin1String("close") || step.command == QLatin1String("idle")) {
            if (!rest.isEmpty())
                return fault(QStringLiteral("%1 takes nothing more").arg(step.command));
        } else {
            return fault(QStringLiteral("unknown step \"%1\"").arg(step.command));
        }
        steps->append(step);
    }
    return true;
}

void TScriptRunner::Start()
{
    current_ = 0;
    timer_.start();
}

void TScriptRunner::tick()
{
    if (current_ >= steps_.size()) {
        timer_.stop();
        writeLog(QStringLiteral("script done"));
        return;
    }
    const TStep& step = steps_[current_];
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (stepStarted_ == 0) {
        stepStarted_ = now;
        // What is typed may be a password: the log says only how long it is.
        const QString text =
            step.command == QLatin1String("type") ? QStringLiteral("(%1 characters)").arg(step.text.size()) : step.text;
        writeLog(
            QStringLiteral("script line %1: %2 %3 %4").arg(step.line).arg(step.command, step.target, text).trimmed());
    }
    if (runStep(step)) {
        ++current_;
        phase_ = 0;
        stepStarted_ = 0;
        lastProblem_.clear();
        return;
    }
    if (timer_.isActive() && now - stepStarted_ > stepTimeoutMs_)
        fail(lastProblem_);
}

bool TScriptRunner::runStep(const TStep& step)
{
    const auto wait = [this](const QString& why) {
        lastProblem_ = why;
        return false;
    };
    if (step.command == QLatin1String("menu")) {
        if (!mainWindow_)
            return wait(QStringLiteral("the main window is gone"));
        if (QApplication::activeModalWidget())
            return wait(QStringLiteral("a modal window is open, the menu cannot be reached"));
        QAction* action = findMenuEntry(mainWindow_->menuBar()->actions(), step.target);
        if (!action)
            return wait(QStringLiteral("no menu entry \"%1\"").arg(step.target));
        if (!action->isEnabled())
            return wait(QStringLiteral("the menu entry \"%1\" is disabled").arg(step.target));
        // Queued: the entry may run a modal window, during which the script goes on.
        QTimer::singleShot(0, action, &QAction::trigger);
        return true;
    }
    if (step.command == QLatin1String("idle")) {
        if (QWidget* modal = QApplication::activeModalWidget())
            return wait(QStringLiteral("the window \"%1\" stays open")
                            .arg(QString::fromLatin1(modal->metaObject()->className())));
        return true;
    }
    if (step.command == QLatin1String("close")) {
        QPointer<QWidget> window = activeWindow();
        if (!window || !window->windowHandle())
            return wait(QStringLiteral("no window to close"));
        // Through the window, as a close request of the window manager arrives.
        QTimer::singleShot(0, this, [window] {
            if (window && window->windowHandle())
                window->windowHandle()->close();
        });
        return true;
    }
    if (step.command == QLatin1String("box")) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return wait(QStringLiteral("no message box is open"));
        if (!step.text.isEmpty() && box->text() != step.text) {
            fail(QStringLiteral("the message box says \"%1\"").arg(box->text()));
            return false;
        }
        QMessageBox::StandardButton which = QMessageBox::NoButton;
        boxButton(step.target, &which);
        QAbstractButton* button = box->button(which);
        if (!button)
            return wait(QStringLiteral("the message box has no %1 button").arg(step.target));
        postClick(button);
        return true;
    }
    if (step.command == QLatin1String("cell")) {
        QWidget* window = activeWindow();
        auto* view = qobject_cast<QAbstractItemView*>(window ? findControl(window, step.target) : nullptr);
        if (!view || !view->model())
            return wait(QStringLiteral("no list \"%1\" in the active window").arg(step.target));
        if (!view->isEnabled())
            return wait(QStringLiteral("the list \"%1\" is disabled").arg(step.target));
        static const QRegularExpression space(QStringLiteral("\\s+"));
        const QStringList where = step.text.split(space, Qt::SkipEmptyParts);
        const int row = where[0].toInt();
        const int column = where[1].toInt();
        if (row < 0) {
            auto* table = qobject_cast<QTableView*>(view);
            QHeaderView* header = table ? table->horizontalHeader() : nullptr;
            if (!header || column >= header->count() || header->isSectionHidden(column))
                return wait(QStringLiteral("no header of column %1 in \"%2\"").arg(column).arg(step.target));
            const int left = header->sectionViewportPosition(column);
            const int x = where.size() == 3 ? left + where[2].toInt() : left + header->sectionSize(column) / 2;
            postClickAt(header->viewport(), QPoint(x, header->height() / 2));
            return true;
        }
        const QRect cell = view->visualRect(view->model()->index(row, column));
        if (!cell.isValid() || !view->viewport()->rect().intersects(cell))
            return wait(QStringLiteral("no cell %1 %2 in sight in \"%3\"").arg(row).arg(column).arg(step.target));
        const int x = where.size() == 3 ? cell.left() + where[2].toInt() : cell.center().x();
        postClickAt(view->viewport(), QPoint(x, cell.center().y()));
        return true;
    }
    if (step.command == QLatin1String("key")) {
        QWidget* window = activeWindow();
        QWidget* control = window ? findControl(window, step.target) : nullptr;
        if (!control)
            return wait(QStringLiteral("no control \"%1\" in the active window").arg(step.target));
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (focus != control && !control->isAncestorOf(focus)))
            return wait(QStringLiteral("the control \"%1\" does not have the focus").arg(step.target));
        postKey(focus, QKeySequence::fromString(step.text)[0].key());
        return true;
    }
    // click and type
    if (phase_ == 0) {
        QWidget* window = activeWindow();
        QWidget* control = window ? findControl(window, step.target) : nullptr;
        if (!control)
            return wait(QStringLiteral("no control \"%1\" in the active window").arg(step.target));
        if (!control->isEnabled())
            return wait(QStringLiteral("the control \"%1\" is disabled").arg(step.target));
        postClick(control);
        if (step.command == QLatin1String("click"))
            return true;
        typingInto_ = control;
        phase_ = 1;
        return wait(QStringLiteral("the control \"%1\" did not take the focus").arg(step.target));
    }
    QWidget* focus = QApplication::focusWidget();
    if (!typingInto_ || !focus || (focus != typingInto_ && !typingInto_->isAncestorOf(focus)))
        return wait(QStringLiteral("the control \"%1\" did not take the focus").arg(step.target));
    postText(focus, step.text);
    return true;
}

void TScriptRunner::fail(const QString& why)
{
    timer_.stop();
    failed_ = true;
    const TStep& step = steps_[current_];
    const QString text =
        QStringLiteral("script line %1 (%2 %3): %4").arg(step.line).arg(step.command, step.target, why);
    std::fprintf(stderr, "qvhost: %s\n", qPrintable(text));
    writeLog(text);
    // Ends the modal runs as well as the main loop.
    QCoreApplication::exit(2);
}

QWidget* TScriptRunner::activeWindow() const
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    // Offscreen nothing takes the activation back from a window that hides.
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    return mainWindow_;
}

QWidget* TScriptRunner::findControl(QWidget* window, const QString& name) const
{
    for (QWidget* w : window->findChildren<QWidget*>(name)) {
        if (w->isVisibleTo(window))
            return w;
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->isVisibleTo(window) && plainCaption(b->text()) == name)
            return b;
    }
    return nullptr;
}

void TScriptRunner::postClick(QWidget* widget)
{
    postClickAt(widget, widget->rect().center());
}

void TScriptRunner::postKey(QWidget* widget, int key)
{
    QWindow* handle = widget->window()->windowHandle();
    if (!handle)
        return;
    QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

void TScriptRunner::postClickAt(QWidget* widget, const QPoint& point)
{
    QWidget* top = widget->window();
    QWindow* handle = top->windowHandle();
    if (!handle)
        return;
    // A click activates the window it lands on, as the window manager does (offscreen has none).
    if (QApplication::activeWindow() != top)
        handle->requestActivate();
    // At the point a person would click: whatever lies there in the window gets it.
    const QPointF at(widget->mapTo(top, point));
    const QPointF global(widget->mapToGlobal(point));
    QCoreApplication::postEvent(
        handle,
        new QMouseEvent(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        handle,
        new QMouseEvent(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void TScriptRunner::postText(QWidget* widget, const QString& text)
{
    QWindow* handle = widget->window()->windowHandle();
    QString composed;
    const auto commit = [&] {
        if (composed.isEmpty())
            return;
        // Text beyond ASCII arrives as an input method's commit, as it would from a person.
        auto* event = new QInputMethodEvent;
        event->setCommitString(composed);
        QCoreApplication::postEvent(widget, event);
        composed.clear();
    };
    for (const QChar ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() >= 0x7f || !handle) {
            composed += ch;
            continue;
        }
        commit();
        const int key = ch.toUpper().unicode();
        QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(ch)));
        QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch)));
    }
    commit();
}
