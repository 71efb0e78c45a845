#include "taxsim/TTaxSimData.h"

#include <QFile>

#include <sodium.h>

namespace {

// The hash of a password nobody knows, made with HashPassword's limits: what an unknown user's
// password is checked against.
constexpr char UNKNOWN_ACCOUNT_HASH[] =
    "$argon2id$v=19$m=65536,t=2,p=1$L4sZ6OpaBOFpWgwzGLATzA$/OAEfy706Zpfwn8eOAXIXyOJn5oIF5dyObJ6w7S1ysI";

bool fail(QString& error, int line, const QString& why)
{
    error = QStringLiteral("line %1: %2").arg(line).arg(why);
    return false;
}

} // namespace

bool TTaxSimData::Load(const QString& FileName, TTaxSimData& Data, QString& Error)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("cannot read %1: %2").arg(FileName, f.errorString());
        return false;
    }
    if (!Parse(f.readAll(), Data, Error)) {
        Error = FileName + QStringLiteral(", ") + Error;
        return false;
    }
    return true;
}

bool TTaxSimData::Parse(const QByteArray& Text, TTaxSimData& Data, QString& Error)
{
    Data = TTaxSimData();
    QByteArray bytes = Text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    enum class Kind
    {
        None,
        Service,
        Company,
        Ticket,
        Account
    } kind = Kind::None;
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return fail(Error, lineNo, QStringLiteral("a section line ends with \"]\""));
            const QStringList words = line.mid(1, line.size() - 2).simplified().split(u' ', Qt::SkipEmptyParts);
            const QString word = words.value(0).toLower();
            const QString id = words.mid(1).join(u' ');
            if (word == QLatin1String("service") && id.isEmpty()) {
                kind = Kind::Service;
                continue;
            }
            if (id.isEmpty())
                return fail(Error, lineNo, QStringLiteral("\"[%1]\" names no number, ticket or user").arg(word));
            if (word == QLatin1String("company")) {
                for (const Company& c : Data.companies) {
                    if (c.nsrsbh == id)
                        return fail(Error, lineNo, QStringLiteral("company %1 is there twice").arg(id));
                }
                kind = Kind::Company;
                Data.companies.append({id, {}, {}, {}});
            } else if (word == QLatin1String("ticket")) {
                kind = Kind::Ticket;
                Data.tickets.append({id, {}});
            } else if (word == QLatin1String("account")) {
                kind = Kind::Account;
                Data.accounts.append({id, {}, {}});
            } else {
                return fail(Error, lineNo, QStringLiteral("unknown section \"%1\"").arg(word));
            }
            continue;
        }
        const auto eq = line.indexOf(u'=');
        if (eq <= 0)
            return fail(Error, lineNo, QStringLiteral("expected \"name = value\""));
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        bool known = false;
        switch (kind) {
        case Kind::None:
            return fail(Error, lineNo, QStringLiteral("a value before the first section"));
        case Kind::Service:
            if (key == QLatin1String("enciphered-replies")) {
                known = true;
                Data.encipheredReplies = value.split(u',', Qt::SkipEmptyParts);
                for (QString& code : Data.encipheredReplies)
                    code = code.trimmed();
            }
            break;
        case Kind::Company: {
            Company& c = Data.companies.last();
            known = true;
            if (key == QLatin1String("name"))
                c.name = value;
            else if (key == QLatin1String("djxh"))
                c.djxh = value;
            else if (key == QLatin1String("old"))
                c.oldNsrsbh = value;
            else
                known = false;
            break;
        }
        case Kind::Ticket:
            if (key == QLatin1String("nsrsbh")) {
                known = true;
                Data.tickets.last().nsrsbh = value;
            }
            break;
        case Kind::Account: {
            Account& a = Data.accounts.last();
            known = true;
            if (key == QLatin1String("password-hash")) {
                if (!value.startsWith(QLatin1String("$argon2")))
                    return fail(Error, lineNo,
                                QStringLiteral("\"password-hash\" takes what qvtaxsim --hash-password writes"));
                a.passwordHash = value;
            } else if (key == QLatin1String("password")) {
                return fail(Error, lineNo,
                            QStringLiteral("a password is kept only as its hash: write \"password-hash = \" and what "
                                           "qvtaxsim --hash-password writes (the service does so when it starts)"));
            } else if (key == QLatin1String("nsrsbh")) {
                a.nsrsbh = value;
            } else {
                known = false;
            }
            break;
        }
        }
        if (!known)
            return fail(Error, lineNo, QStringLiteral("unknown name \"%1\" here").arg(key));
    }
    return true;
}

QByteArray TTaxSimData::SampleText()
{
    return QByteArrayLiteral(
        "# What the loopback tax authority knows. Edit freely; it is read again for every request.\n"
        "#\n"
        "# [company NUMBER]   a company by the taxpayer number it has now\n"
        "#   name = ...       its name\n"
        "#   djxh = ...       its registration serial number\n"
        "#   old = ...        the number it had before, when it changed\n"
        "# [ticket TICKET]    a log-in ticket of the web service (Beijing, action code 6058)\n"
        "#   nsrsbh = ...     the taxpayer number it stands for\n"
        "# [account USER]     a web account: real-name log-in, and Zhejiang's action code 6071\n"
        "#   password-hash = ...   what qvtaxsim --hash-password writes; the password itself is never kept\n"
        "#   nsrsbh = ...     the taxpayer number it stands for (6071); none: an account for the log-in only\n"
        "# [service]\n"
        "#   enciphered-replies = 6071   action codes whose replies are enciphered\n"
        "\n"
        "[service]\n"
        "enciphered-replies = 6071\n"
        "\n"
        "[company 91110108MA01C6QX2H]\n"
        "name = 北京星河数据科技有限公司\n"
        "djxh = 10111100000000000001\n"
        "\n"
        "[ticket BJ-TICKET-0001]\n"
        "nsrsbh = 91110108MA01C6QX2H\n"
        "\n"
        "[company 91330106MA2H0LQX3B]\n"
        "name = 杭州西湖软件有限公司\n"
        "djxh = 10133010000000000002\n"
        "\n"
        "[account zjuser01]\n"
        "password-hash = "
        "$argon2id$v=19$m=65536,t=2,p=1$1NDPDh/6V3lDyNsPVR69VQ$RGXIjGyuuMmiYCBmc59FKsWjC1tRXozywirZnRYNciw\n"
        "nsrsbh = 91330106MA2H0LQX3B\n"
        "\n"
        "[company 91110105MA00B7N85B]\n"
        "name = 北京朝阳商贸有限公司\n"
        "djxh = 10111050000000000003\n"
        "old = 110105600123456\n");
}

QString TTaxSimData::NsrsbhOfTicket(const QString& TicketText) const
{
    for (const Ticket& t : tickets) {
        if (t.ticket == TicketText)
            return t.nsrsbh;
    }
    return {};
}

QString TTaxSimData::NsrsbhOfAccount(const QString& UserName, const QString& Password, const PasswordCheck& Check) const
{
    const Account* a = CheckAccount(UserName, Password, Check);
    return a ? a->nsrsbh : QString();
}

bool TTaxSimData::VerifyPassword(const QByteArray& Hash, const QByteArray& Password)
{
    if (sodium_init() < 0)
        return false;
    return crypto_pwhash_str_verify(Hash.constData(), Password.constData(),
                                    static_cast<unsigned long long>(Password.size()))
        == 0;
}

const TTaxSimData::Account* TTaxSimData::CheckAccount(const QString& UserName, const QString& Password,
                                                      const PasswordCheck& Check) const
{
    const PasswordCheck check = Check ? Check : PasswordCheck(&VerifyPassword);
    QByteArray plain = Password.toUtf8();
    const Account* found = nullptr;
    bool checked = false;
    for (const Account& a : accounts) {
        if (a.userName != UserName || a.passwordHash.isEmpty())
            continue;
        checked = true;
        if (check(a.passwordHash.toLatin1(), plain)) {
            found = &a;
            break;
        }
    }
    if (!checked)
        check(QByteArray(UNKNOWN_ACCOUNT_HASH), plain);
    sodium_memzero(plain.data(), static_cast<std::size_t>(plain.size()));
    return found;
}

int TTaxSimData::HashClearPasswords(QByteArray& Text)
{
    QStringList lines = QString::fromUtf8(Text).split(u'\n');
    bool inAccount = false;
    int changed = 0;
    for (QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            inAccount = trimmed.mid(1).trimmed().startsWith(QLatin1String("account"), Qt::CaseInsensitive);
            continue;
        }
        const auto eq = trimmed.indexOf(u'=');
        if (!inAccount || eq <= 0
            || trimmed.left(eq).trimmed().compare(QLatin1String("password"), Qt::CaseInsensitive) != 0)
            continue;
        const QString hash = HashPassword(trimmed.mid(eq + 1).trimmed());
        if (hash.isEmpty())
            continue;
        line = QStringLiteral("password-hash = ") + hash;
        ++changed;
    }
    if (changed > 0)
        Text = lines.join(u'\n').toUtf8();
    return changed;
}

QString TTaxSimData::HashPassword(const QString& Password)
{
    if (sodium_init() < 0)
        return {};
    QByteArray plain = Password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(hash, plain.constData(), static_cast<unsigned long long>(plain.size()),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(plain.data(), static_cast<std::size_t>(plain.size()));
    return rc == 0 ? QString::fromLatin1(hash) : QString();
}

QList<TTaxSimData::Company> TTaxSimData::CompaniesFor(const QString& Nsrsbh) const
{
    QList<Company> found;
    for (const Company& c : companies) {
        if (!Nsrsbh.isEmpty() && (c.nsrsbh == Nsrsbh || c.oldNsrsbh == Nsrsbh))
            found.append(c);
    }
    return found;
}

bool TTaxSimData::EncipheredReply(const QString& ActionCode) const
{
    return encipheredReplies.contains(ActionCode);
}
