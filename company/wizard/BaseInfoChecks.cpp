#include "company/wizard/BaseInfoChecks.h"

#include "platform/Gbk.h"

namespace {

template <class TInput>
struct TRule
{
    const char* objectName;
    bool (*failed)(const TInput&, const TTaxpayerIdCheck&);
    const char16_t* message;
};

template <class TInput, size_t N>
std::optional<TCheckFailure> firstFailure(const TRule<TInput> (&rules)[N], const TInput& input,
                                          const TTaxpayerIdCheck& isValidId)
{
    for (const auto& rule : rules) {
        if (rule.failed(input, isValidId))
            return TCheckFailure{rule.objectName, QString::fromUtf16(rule.message)};
    }
    return std::nullopt;
}

bool longer(const QString& text, int maxBytes)
{
    return gbk::byteLength(text) > maxBytes;
}

bool invalidId(const QString& id, const TTaxpayerIdCheck& isValidId)
{
    return !isValidId || !isValidId(gbk::trim(id));
}

const TRule<TStdBaseInfo> stdRules[] = {
    {"edtNSRSBH", [](const TStdBaseInfo& in, const auto&) { return gbk::trim(in.id).isEmpty(); },
     u"请输入纳税人识别号。"},
    {"edtNSRSBH", [](const TStdBaseInfo& in, const auto& valid) { return invalidId(in.id, valid); },
     u"您输入的纳税人识别号格式不正确，只允许输入数字或字母。"},
    {"edtNSRSBH", [](const TStdBaseInfo& in, const auto&) { return longer(in.id, MaxTaxpayerIdBytes); },
     u"您输入的纳税人识别号长度不能大于20位。"},
    {"edtQRNSRSBH", [](const TStdBaseInfo& in, const auto&) { return gbk::trim(in.confirmation) != gbk::trim(in.id); },
     u"您两次输入的纳税人识别号不一致，请重新输入。"},
    {"edtKJYWRMC",
     [](const TStdBaseInfo& in, const auto&) { return !in.netMode && longer(in.name, MaxCompanyNameBytes); },
     u"您输入的纳税人名称已大于200位。"},
    {"edtKJYWRMC", [](const TStdBaseInfo& in, const auto&) { return !in.netMode && gbk::trim(in.name).isEmpty(); },
     u"请输入纳税人名称。"},
};

const TRule<TSbmmBaseInfo> sbmmRules[] = {
    {"edtNSRSBH",
     [](const TSbmmBaseInfo& in, const auto&) { return IsBlankOrPrompt(in.id, QString::fromUtf16(NsrsbhPrompt)); },
     u"请输入纳税人识别号。"},
    {"edtNSRSBH", [](const TSbmmBaseInfo& in, const auto& valid) { return invalidId(in.id, valid); },
     u"您输入的纳税人识别号格式不正确，只允许输入数字或字母。"},
    {"edtNSRSBH", [](const TSbmmBaseInfo& in, const auto&) { return longer(in.id, MaxTaxpayerIdBytes); },
     u"您输入的纳税人识别号长度不能大于20位。"},
    {"edtSBMM",
     [](const TSbmmBaseInfo& in, const auto&) { return IsBlankOrPrompt(in.password, QString::fromUtf16(SbmmPrompt)); },
     u"请输入申报密码。"},
    {"edtSBMM", [](const TSbmmBaseInfo& in, const auto&) { return longer(in.password, MaxDeclarePasswordBytes); },
     u"您输入的申报密码长度不能大于20位。"},
};

const TRule<TZjBaseInfo> zjRules[] = {
    {"edtName",
     [](const TZjBaseInfo& in, const auto&) {
         return IsBlankOrPrompt(in.userName, QString::fromUtf16(NetTaxUserPrompt));
     },
     u"请输入网税系统用户名。"},
    {"edtName", [](const TZjBaseInfo& in, const auto&) { return longer(in.userName, MaxNetTaxFieldBytes); },
     u"您输入的网税系统用户名长度不能大于100位。"},
    {"edtPassWord",
     [](const TZjBaseInfo& in, const auto&) {
         return IsBlankOrPrompt(in.password, QString::fromUtf16(NetTaxPasswordPrompt));
     },
     u"请输入网税系统用户密码。"},
    {"edtPassWord", [](const TZjBaseInfo& in, const auto&) { return longer(in.password, MaxNetTaxFieldBytes); },
     u"您输入的网税系统用户密码长度不能大于100位。"},
};

const TRule<TShBaseInfo> shCertificateRules[] = {
    {"edtDZBSZHH", [](const TShBaseInfo& in, const auto&) { return gbk::trim(in.account).isEmpty(); },
     u"请输入网上报税账号。"},
    {"edtDZBSZHH", [](const TShBaseInfo& in, const auto& valid) { return invalidId(in.id, valid); },
     u"您输入的网上报税账号格式不正确，只允许输入数字或字母或'-'。"},
    {"edtDZBSZHH", [](const TShBaseInfo& in, const auto&) { return longer(in.id, MaxTaxpayerIdBytes); },
     u"您输入的网上报税账号长度不能大于20位。"},
    {"edtPrivateKey", [](const TShBaseInfo& in, const auto&) { return gbk::trim(in.privateKey).isEmpty(); },
     u"请输入私钥密码。"},
};

bool isProjectNumber(const QString& id)
{
    const QString trimmed = gbk::trim(id);
    return trimmed.size() == 15 && trimmed.at(14).toUpper() == u'W';
}

const TRule<TShBaseInfo> shOtherRules[] = {
    {"edtKJYWRBM", [](const TShBaseInfo& in, const auto&) { return gbk::trim(in.id).isEmpty(); },
     u"请输入纳税人识别号。"},
    {"edtKJYWRBM", [](const TShBaseInfo& in, const auto& valid) { return invalidId(in.id, valid); },
     u"您输入的纳税人识别号格式不正确，只允许输入数字或字母。"},
    {"edtKJYWRBM", [](const TShBaseInfo& in, const auto&) { return longer(in.id, MaxTaxpayerIdBytes); },
     u"您输入的纳税人识别号长度不能大于20位。"},
    {"edtQRNSRSBH", [](const TShBaseInfo& in, const auto&) { return gbk::trim(in.confirmation) != gbk::trim(in.id); },
     u"您两次输入的纳税人识别号不一致，请重新输入。"},
    {"edtKJYWRMC",
     [](const TShBaseInfo& in, const auto&) {
         return in.mode == TShRegisterMode::Media && longer(in.name, MaxCompanyNameBytes);
     },
     u"您输入的纳税人名称已大于200位。"},
    {"edtKJYWRMC",
     [](const TShBaseInfo& in, const auto&) {
         return in.mode == TShRegisterMode::Media && gbk::trim(in.name).isEmpty();
     },
     u"请输入纳税人名称。"},
    {"edtKJYWRBM", [](const TShBaseInfo& in, const auto&) { return isProjectNumber(in.id); },
     u"外建企业请输入14位项目编号即可，请重新输入。"},
};

const TRule<TShBaseInfo> shNewCompanyRules[] = {
    {"edtNSRSBH", [](const TShBaseInfo& in, const auto&) { return gbk::trim(in.id).isEmpty(); },
     u"请输入纳税人识别号。"},
    {"edtNSRSBH", [](const TShBaseInfo& in, const auto& valid) { return invalidId(in.id, valid); },
     u"您输入的纳税人识别号格式不正确，只允许输入数字或字母。"},
    {"edtNSRSBH", [](const TShBaseInfo& in, const auto&) { return longer(in.id, MaxTaxpayerIdBytes); },
     u"您输入的纳税人识别号长度不能大于20位。"},
    {"edtQRNSRSBH",
     [](const TShBaseInfo& in, const auto&) {
         return in.mode != TShRegisterMode::Certificate && gbk::trim(in.confirmation) != gbk::trim(in.id);
     },
     u"您两次输入的纳税人识别号不一致，请重新输入。"},
    {"edtKJYWRMC",
     [](const TShBaseInfo& in, const auto&) {
         return in.mode == TShRegisterMode::Media && longer(in.name, MaxCompanyNameBytes);
     },
     u"您输入的纳税人名称已大于200位。"},
    {"edtKJYWRMC",
     [](const TShBaseInfo& in, const auto&) {
         return in.mode == TShRegisterMode::Media && gbk::trim(in.name).isEmpty();
     },
     u"请输入纳税人名称。"},
    {"edtNSRSBH", [](const TShBaseInfo& in, const auto&) { return isProjectNumber(in.id); },
     u"外建企业请输入14位项目编号即可，请重新输入。"},
};

} // namespace

bool IsBlankOrPrompt(const QString& text, const QString& prompt)
{
    return gbk::trim(text).isEmpty() || text == prompt;
}

std::optional<TCheckFailure> CheckStdBaseInfo(const TStdBaseInfo& input, const TTaxpayerIdCheck& isValidId)
{
    return firstFailure(stdRules, input, isValidId);
}

std::optional<TCheckFailure> CheckSbmmBaseInfo(const TSbmmBaseInfo& input, const TTaxpayerIdCheck& isValidId)
{
    return firstFailure(sbmmRules, input, isValidId);
}

std::optional<TCheckFailure> CheckZjBaseInfo(const TZjBaseInfo& input)
{
    return firstFailure(zjRules, input, TTaxpayerIdCheck());
}

std::optional<TCheckFailure> CheckShBaseInfo(const TShBaseInfo& input, const TTaxpayerIdCheck& isValidId)
{
    if (input.mode == TShRegisterMode::Certificate)
        return firstFailure(shCertificateRules, input, isValidId);
    return firstFailure(shOtherRules, input, isValidId);
}

QString AccountToTaxpayerId(const QString& account)
{
    const qsizetype dash = account.indexOf(QLatin1Char('-'));
    return dash < 0 ? account : account.left(dash);
}

std::optional<TCheckFailure> CheckShNewCompany(const TShBaseInfo& input, const TTaxpayerIdCheck& isValidId)
{
    return firstFailure(shNewCompanyRules, input, isValidId);
}
