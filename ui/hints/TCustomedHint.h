#pragma once

#include "ui/controls/YRNPublic.h"

#include <QPointer>
#include <QString>

class QWidget;
class TControlMsgHint;

// The error hint of an edit or combo box: its kind, its text and the bubble that shows it while
// the control has the focus.
class TCustomedHint
{
public:
    yrn::THintType type() const { return type_; }
    const QString& text() const { return text_; }

    // Both answer whether anything changed; SetText also tells whether the text went from empty to
    // set or back. Texts compare ignoring case, as the forms set them.
    bool SetType(yrn::THintType value);
    bool SetText(const QString& value, bool* emptinessChanged);

    // An error hint with text: the control draws its error border.
    bool InErrorState() const;
    // Something to show in a bubble.
    bool HasHint() const { return type_ != yrn::htNull && !text_.isEmpty(); }

    // The bubble for owner: a new one once the hint has changed.
    TControlMsgHint* Bubble(QWidget* owner);
    TControlMsgHint* CurrentBubble() const;
    // Hides the bubble at once; it is freed later.
    void Release();

private:
    yrn::THintType type_ = yrn::htErr;
    QString text_;
    bool changed_ = false;
    QPointer<TControlMsgHint> bubble_;
};
