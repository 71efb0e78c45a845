#pragma once

#include <QPointer>
#include <QValidator>

class QLineEdit;

// Keeps an edit's text within a number of code-page-936 bytes (a Chinese character counts 2) while
// the user types. A text already longer, as stored, may still be shortened.
class TGbkLengthValidator : public QValidator
{
    Q_OBJECT

public:
    TGbkLengthValidator(int MaxBytes, QLineEdit* Edit);

    int MaxBytes() const { return m_maxBytes; }

    State validate(QString& input, int& pos) const override;

private:
    int m_maxBytes;
    QPointer<QLineEdit> m_edit;
};
