/*
 * Declares two command-line options and carries them out on the identity service and the officers'
 * store. Apply first checks the words of both options, so a mistyped one changes nothing. It then
 * handles the password, reading it from Input if asked, and saves it; the log-in mode is written
 * last. A failure ends Apply at that step with Error filled, and steps already saved stay saved.
 */
#include "host/qvhost/TLoginOptions.h"

#include "host/services/identity/TIdentityVerification.h"
#include "host/services/store/TCZYManager.h"

#include "shell/intf/f_CommonIntf.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <cerrno>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

TLoginOptions::TLoginOptions()
    : modeOption_(QStringLiteral("login-mode"),
                  QStringLiteral("Log-in mode of the identity service, kept in the configuration: 0 local password "
                                 "only, 1 real-name log-in (account or QR code against the tax-authority service), 2 "
                                 "both; \"none\" removes the setting (then mode 0). With 1 or 2 the log-in viewer "
                                 "comes before the company view even without a local password."),
                  QStringLiteral("mode"))
    , passwordOption_(QStringLiteral("local-password"),
                      QStringLiteral("The operator's local log-in password, kept in the configuration: \"on\" (a "
                                     "password must have been set), \"off\", or \"set\" to read a new password from "
                                     "standard input (one line, 8 to 20 characters) and switch it on. While it is on, "
                                     "the log-in viewer comes before the company view."),
                      QStringLiteral("on|off|set"))
{
}

void TLoginOptions::AddOptions(QCommandLineParser& parser) const
{
    parser.addOption(modeOption_);
    parser.addOption(passwordOption_);
}

namespace {

// True once Fd has something to read; false when QuitFd turned readable first.
bool waitForInput(int Fd, int QuitFd)
{
    // Without a quit descriptor there is nothing to choose between, so the caller's read does the
    // waiting.
    if (Fd < 0 || QuitFd < 0)
        return true;
    pollfd fds[2] = {{Fd, POLLIN, 0}, {QuitFd, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            // A failing poll counts as input, so the read goes ahead, though it can then no longer
            // be interrupted through QuitFd.
            return true;
        }
        // Looked at first, so giving up wins when both are ready.
        if (fds[1].revents != 0)
            return false;
        // Any event counts, a hang-up included: at the end of input the read returns instead of
        // this loop spinning.
        if (fds[0].revents != 0)
            return true;
    }
}

} // namespace

bool TLoginOptions::Apply(const QCommandLineParser& parser, TIdentityVerification& identity, TCZYManager& officers,
                          std::FILE* Input, QString& Error, int QuitFd) const
{
    // The value "none" keeps this one. Numbers replace it: "2" gives 2, while "3" and "x" are
    // refused.
    qint32 mode = TIdentityVerification::NoLoginMode;
    if (parser.isSet(modeOption_)) {
        const QString text = parser.value(modeOption_).trimmed();
        bool ok = text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
        if (!ok) {
            mode = text.toInt(&ok);
            ok = ok && mode >= 0 && mode <= 2;
        }
        if (!ok) {
            Error = QStringLiteral("--login-mode takes 0, 1, 2 or none");
            return false;
        }
    }
    const QString password = parser.value(passwordOption_).trimmed().toLower();
    if (parser.isSet(passwordOption_) && password != QLatin1String("on") && password != QLatin1String("off")
        && password != QLatin1String("set")) {
        Error = QStringLiteral("--local-password takes on, off or set");
        return false;
    }
    if (parser.isSet(passwordOption_)) {
        if (password == QLatin1String("set")) {
            // Typed at a terminal, the password is not echoed.
            const int fd = fileno(Input);
            termios saved{};
            // Piped input is no terminal: it gets no prompt and no change of settings. The old
            // settings must be read successfully, as they are what is put back later.
            const bool terminal = isatty(fd) && tcgetattr(fd, &saved) == 0;
            if (terminal) {
                termios quiet = saved;
                quiet.c_lflag &= ~tcflag_t(ECHO);
                tcsetattr(fd, TCSANOW, &quiet);
                std::fprintf(stderr, "qvhost: the new local log-in password, then Enter: ");
            }
            // Ctrl+C at the prompt ends the wait, the echo back on and nothing set.
            const bool typed = waitForInput(fd, QuitFd);
            QTextStream in(Input);
            QString plain = typed ? in.readLine() : QString();
            if (terminal) {
                // Put back before any of the returns below, or the user's shell would be left
                // without echo.
                tcsetattr(fd, TCSANOW, &saved);
                std::fprintf(stderr, "\n");
            }
            if (!typed) {
                Error = QStringLiteral("--local-password set: given up, no password was set");
                return false;
            }
            // No length is checked here: an empty line or the end of input goes to SetPassword
            // too, and a non-zero code is the refusal.
            const qint32 rc = officers.SetPassword(plain);
            plain.fill(u'\0');
            if (rc != 0) {
                Error = QStringLiteral("--local-password set: ") + officers.GetLastError()->GetMessage();
                return false;
            }
        }
        // Both "on" and "set" switch it on. After "set" this is reached only once the new password
        // was accepted, and the Save below covers both changes.
        officers.SetLoginPasswordEnabled(password != QLatin1String("off"));
        if (officers.Save() != 0) {
            Error = QStringLiteral("--local-password: ") + officers.GetLastError()->GetMessage();
            officers.SetLoginPasswordEnabled(false);
            return false;
        }
    }
    // Reached only when the password part succeeded. If this write fails, a password change saved
    // above remains in force.
    if (parser.isSet(modeOption_) && !identity.SetLoginMode(mode)) {
        Error = QStringLiteral("--login-mode: the configuration cannot be written");
        return false;
    }
    return true;
}
