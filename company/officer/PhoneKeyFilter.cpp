#include "company/officer/PhoneKeyFilter.h"

#include "company/officer/CZYDataCollectChecks.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

bool FilterPhoneKey(QObject* Edit, QEvent* Event, bool AllowDash)
{
    if (Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        const auto typed = TypedChar(key->key(), key->modifiers(), key->text());
        return typed && !KeyCharAccepted(*typed, AllowDash);
    }
    if (Event->type() == QEvent::InputMethod) {
        // An input method types past the key events; its text meets the same filter.
        const auto* im = static_cast<QInputMethodEvent*>(Event);
        const QString kept = FilterTypedText(im->commitString(), AllowDash);
        if (kept == im->commitString())
            return false;
        QInputMethodEvent filtered(im->preeditString(), im->attributes());
        filtered.setCommitString(kept, im->replacementStart(), im->replacementLength());
        QCoreApplication::sendEvent(Edit, &filtered);
        return true;
    }
    return false;
}
