#include "company/branch/BranchSettingChecks.h"

#include "platform/Gbk.h"

#include <algorithm>

namespace {
bool onlyDigits(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

struct TBranchRule
{
    const char* objectName;
    bool (*failed)(const TBranchInput&);
    const char16_t* message;
};

// Lengths count GBK bytes: five Chinese characters fill the name.
const TBranchRule branchRules[] = {
    {"edtBMBH", [](const TBranchInput& in) { return in.number.isEmpty(); }, u"请输入部门编号。"},
    {"edtBMBH", [](const TBranchInput& in) { return gbk::byteLength(in.number) > MaxBranchNoBytes; },
     u"请输入3位以内数字，如: 1，101"},
    {"edtBMBH", [](const TBranchInput& in) { return !onlyDigits(in.number); }, u"请输入3位以内数字，如: 1，101"},
    {"edtBMMC", [](const TBranchInput& in) { return in.name.isEmpty(); }, u"请输入部门名称。"},
    {"edtBMMC", [](const TBranchInput& in) { return gbk::byteLength(in.name) > MaxBranchNameBytes; },
     u"请输入10位以内汉字、数字、字母"},
};
} // namespace

std::optional<TBranchCheckFailure> CheckBranchInput(const TBranchInput& input)
{
    if (!input.enabled)
        return std::nullopt;
    for (const TBranchRule& rule : branchRules) {
        if (rule.failed(input))
            return TBranchCheckFailure{rule.objectName, QString::fromUtf16(rule.message)};
    }
    return std::nullopt;
}
