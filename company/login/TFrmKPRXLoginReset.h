#pragma once

class QWidget;

// The password reset reached from the log-in form's "忘记登录密码？" link, owned by Owner and
// waited for. The reset dialog does not exist yet: shows nothing and answers false.
bool ShowPasswordReset(QWidget* Owner);
