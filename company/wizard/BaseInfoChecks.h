#pragma once

#include "ui/dialogs/TCheckFailure.h"

#include <QString>

#include <functional>
#include <optional>

// What the company base-info steps (and the add-company forms, which share these rules) check
// before a company is registered, without widgets. Emptiness and equality are judged on the
// trimmed texts, lengths on the texts as typed, in GBK bytes (a Chinese character counts two).

// The host's taxpayer-id format (ICommonFunctions.IsValidTaxpayerId), asked of the trimmed id.
using TTaxpayerIdCheck = std::function<bool(const QString&)>;

inline constexpr int MaxTaxpayerIdBytes = 20;
inline constexpr int MaxCompanyNameBytes = 200;
inline constexpr int MaxDeclarePasswordBytes = 20;
inline constexpr int MaxNetTaxFieldBytes = 100;

// The prompts of the fields that show one; a field holding its prompt counts as empty.
inline constexpr char16_t NsrsbhPrompt[] = u"请输入纳税人识别号";
inline constexpr char16_t SbmmPrompt[] = u"请输入申报密码";
inline constexpr char16_t NetTaxUserPrompt[] = u"请输入浙江网税系统用户名";
inline constexpr char16_t NetTaxPasswordPrompt[] = u"请输入浙江网税系统用户密码";

// The text the user gave: empty when it is blank or only its prompt.
bool IsBlankOrPrompt(const QString& text, const QString& prompt);

// The standard frame: id twice, the name in media mode only.
struct TStdBaseInfo
{
    QString id;
    QString confirmation;
    QString name;
    bool netMode = false;
};
std::optional<TCheckFailure> CheckStdBaseInfo(const TStdBaseInfo& input, const TTaxpayerIdCheck& isValidId);

// The declaration-password frame: id and declaration password, each maybe still its prompt.
struct TSbmmBaseInfo
{
    QString id;
    QString password;
};
std::optional<TCheckFailure> CheckSbmmBaseInfo(const TSbmmBaseInfo& input, const TTaxpayerIdCheck& isValidId);

// The Zhejiang frame: the provincial web tax system's user name and password.
struct TZjBaseInfo
{
    QString userName;
    QString password;
};
std::optional<TCheckFailure> CheckZjBaseInfo(const TZjBaseInfo& input);

// The Shanghai frame's three registration modes.
enum class TShRegisterMode
{
    Certificate, // CA key user over the network (rbNet)
    DeclarePassword, // declaration-password user over the network (rbSBMM)
    Media, // media user (rbMedia)
};

struct TShBaseInfo
{
    TShRegisterMode mode = TShRegisterMode::Certificate;
    QString account; // edtDZBSZHH
    QString id; // edtKJYWRBM; in certificate mode the id derived from the account
    QString confirmation;
    QString privateKey;
    QString name;
};
// The field checks of the mode. Certificate mode ends with the private-key password; its
// certificate check through the host comes after these and is the frame's.
std::optional<TCheckFailure> CheckShBaseInfo(const TShBaseInfo& input, const TTaxpayerIdCheck& isValidId);

// The Shanghai add-company form's checks, on the id field (edtNSRSBH) in every mode: the id, the
// confirmation outside certificate mode, the name in media mode, then the project-number rule. The
// certificate check through the host comes after these and is the form's.
std::optional<TCheckFailure> CheckShNewCompany(const TShBaseInfo& input, const TTaxpayerIdCheck& isValidId);

// The id an online tax account stands for: the account up to its first "-", or all of it.
QString AccountToTaxpayerId(const QString& account);
