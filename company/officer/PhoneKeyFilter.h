#pragma once

class QEvent;
class QObject;

// The key filter of the officer's mobile and phone edits (the phone also takes "-"): true when
// event is eaten. A key outside the accepted characters is refused; an input method's commit is
// sent on with those characters taken out.
bool FilterPhoneKey(QObject* Edit, QEvent* Event, bool AllowDash);
