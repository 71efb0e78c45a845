#pragma once

#include <QCommandLineOption>
#include <QString>

#include <cstdio>

class QCommandLineParser;
class TCZYManager;
class TIdentityVerification;

// qvhost's log-in settings: the identity service's log-in mode and the local log-in password.
// Both are kept in the host's configuration, so they hold for the following runs too.
class TLoginOptions
{
public:
    TLoginOptions();

    void AddOptions(QCommandLineParser& parser) const;
    // After parsing: stores what the options set. "--local-password set" reads the new password
    // from Input (one line), so that it never stands in the command line. False with Error when a
    // value is unusable; nothing further is changed then. While it waits for that line, QuitFd
    // (when given) turning readable gives up the wait: no password is set.
    bool Apply(const QCommandLineParser& parser, TIdentityVerification& identity, TCZYManager& officers,
               std::FILE* Input, QString& Error, int QuitFd = -1) const;

private:
    QCommandLineOption modeOption_;
    QCommandLineOption passwordOption_;
};
