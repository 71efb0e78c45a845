#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What the tax authority knows, read from one plain file a person can edit (taxsim.ini in the
// data folder; the format is in taxsim/README.md).
class TTaxSimData
{
public:
    struct Company
    {
        QString nsrsbh; // the number the company has now (SWDJZH)
        QString name;
        QString djxh; // registration serial number, the stable key
        QString oldNsrsbh; // the number it had before (KJYWRBM); empty: it never changed
    };
    struct Ticket
    {
        QString ticket;
        QString nsrsbh;
    };
    // A web account of the tax service: the exchange's (6071) and the real-name log-in's. Only a
    // crypto_pwhash string of its password is kept.
    struct Account
    {
        QString userName;
        QString passwordHash;
        QString nsrsbh; // empty: an account for the log-in only
    };

    // False, with Error naming the line, when the file cannot be read or a line is not understood.
    static bool Load(const QString& FileName, TTaxSimData& Data, QString& Error);
    static bool Parse(const QByteArray& Text, TTaxSimData& Data, QString& Error);
    // A file to start from: a Beijing company with a ticket, a Zhejiang one with an account, and a
    // company whose number has changed.
    static QByteArray SampleText();

    // Empty when the ticket is unknown.
    QString NsrsbhOfTicket(const QString& TicketText) const;
    // Whether Password is the one of a crypto_pwhash string; VerifyPassword unless a test counts.
    using PasswordCheck = std::function<bool(const QByteArray& Hash, const QByteArray& Password)>;
    static bool VerifyPassword(const QByteArray& Hash, const QByteArray& Password);

    // Empty when the user is unknown or the password wrong.
    QString NsrsbhOfAccount(const QString& UserName, const QString& Password, const PasswordCheck& Check = {}) const;
    // The account of that user when Password is its password; null otherwise. An unknown user's
    // password is checked against a hash made as HashPassword makes them, so that the time of the
    // answer does not tell which accounts exist.
    const Account* CheckAccount(const QString& UserName, const QString& Password,
                                const PasswordCheck& Check = {}) const;
    // The "password-hash" line's value for a password (crypto_pwhash, interactive limits).
    static QString HashPassword(const QString& Password);
    // Turns each "password = ..." line of an account (an older data file's) into its
    // "password-hash = ..." line; answers how many lines changed.
    static int HashClearPasswords(QByteArray& Text);
    // The companies that have, or had, the number; in file order.
    QList<Company> CompaniesFor(const QString& Nsrsbh) const;
    // Action codes whose replies go out enciphered (mode 1); "6071" unless the file says otherwise.
    bool EncipheredReply(const QString& ActionCode) const;

    QList<Company> companies;
    QList<Ticket> tickets;
    QList<Account> accounts;
    QStringList encipheredReplies{QStringLiteral("6071")};
};
