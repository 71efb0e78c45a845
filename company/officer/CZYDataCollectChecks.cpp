#include "company/officer/CZYDataCollectChecks.h"

#include <Qt>

namespace {
struct TOfficerRule
{
    const char* objectName;
    bool (*failed)(const TOfficerInput&, const std::function<bool(const QString&)>&);
    const char16_t* message;
};

const TOfficerRule officerRules[] = {
    {"edt_XM", [](const TOfficerInput& in, const auto&) { return in.name.isEmpty(); }, u"请输入姓名。"},
    {"edt_SJ", [](const TOfficerInput& in, const auto&) { return in.mobile.isEmpty(); }, u"请输入手机号码。"},
    {"edt_SJ", [](const TOfficerInput& in, const auto& valid) { return !valid(in.mobile); },
     u"请填写办税人员正确的11位手机号码（只能填写数字）。"},
    {"cbb_GW", [](const TOfficerInput& in, const auto&) { return in.position.isEmpty(); }, u"请选择岗位。"},
};
} // namespace

std::optional<TOfficerCheckFailure> CheckOfficerInput(const TOfficerInput& input,
                                                      const std::function<bool(const QString&)>& isValidMobile)
{
    for (const TOfficerRule& rule : officerRules) {
        if (rule.failed(input, isValidMobile))
            return TOfficerCheckFailure{rule.objectName, QString::fromUtf16(rule.message)};
    }
    return std::nullopt;
}

const char* ControlForFieldCode(const QString& code)
{
    if (code == QLatin1String("SJ"))
        return "edt_SJ";
    if (code == QLatin1String("XM"))
        return "edt_XM";
    if (code == QLatin1String("GW"))
        return "cbb_GW";
    return nullptr;
}

QStringList PositionItems(const QString& list)
{
    if (list.isEmpty())
        return {};
    QStringList lines = list.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (list.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

std::optional<QChar> TypedChar(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    if (ctrl && !alt)
        return key >= Qt::Key_A && key <= Qt::Key_Z ? std::optional<QChar>(QChar(key - Qt::Key_A + 1)) : std::nullopt;
    switch (key) {
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return std::nullopt;
    default:
        break;
    }
    if (text.isEmpty() || !text.at(0).isPrint())
        return std::nullopt;
    return text.at(0);
}

bool KeyCharAccepted(QChar ch, bool allowDash)
{
    const char16_t c = ch.unicode();
    return (c >= u'0' && c <= u'9') || (allowDash && c == u'-') || c == 3 || c == 8 || c == 13 || c == 22;
}

QString FilterTypedText(const QString& text, bool allowDash)
{
    QString kept;
    for (const QChar ch : text) {
        if (ch.isPrint() && KeyCharAccepted(ch, allowDash))
            kept += ch;
    }
    return kept;
}
