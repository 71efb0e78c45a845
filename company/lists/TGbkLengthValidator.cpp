#include "company/lists/TGbkLengthValidator.h"

#include "platform/Gbk.h"

#include <QLineEdit>

TGbkLengthValidator::TGbkLengthValidator(int MaxBytes, QLineEdit* Edit)
    : QValidator(Edit)
    , m_maxBytes(MaxBytes)
    , m_edit(Edit)
{
}

QValidator::State TGbkLengthValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    const int bytes = gbk::byteLength(input);
    if (bytes <= m_maxBytes)
        return Acceptable;
    if (m_edit && bytes < gbk::byteLength(m_edit->text()))
        return Acceptable;
    return Invalid;
}
