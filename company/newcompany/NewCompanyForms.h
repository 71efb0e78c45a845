#pragma once

#include "shell/EdgeGuard.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <exception>
#include <memory>

class IKjywrInfo;
class TPNGImageButtonEx;
class Tfrm_KPRXCustomDlg;

// What the add-company forms share beyond the base-info checks: their frame, the busy state of a
// save, the guard around it and the balloon hints while they are shown.
namespace newcompanyforms {

// Title "新增企业", the form's size, and Save and Close in the bottom bar, right-aligned.
void DressForm(Tfrm_KPRXCustomDlg* Form, const QSize& Size, TPNGImageButtonEx* Save, TPNGImageButtonEx* Close);

// The application's balloon hint window on or off.
void SetBalloonHints(bool On);

// The user name of the provincial net-tax system (or the declaration-password registration),
// remembered per user under the new company's numeric id.
void RememberNetTaxUserName(const std::shared_ptr<IKjywrInfo>& Company, const QString& UserName);

// While a save runs its controls are disabled and the cursor waits: a second click cannot start a
// second registration. Everything is enabled again however the save ends.
class TSaveBusy
{
public:
    explicit TSaveBusy(const QList<QWidget*>& Controls);
    ~TSaveBusy();
    TSaveBusy(const TSaveBusy&) = delete;
    TSaveBusy& operator=(const TSaveBusy&) = delete;

private:
    QList<QPointer<QWidget>> m_controls;
};

// Shows the user what a failure raised, for GuardSave.
void ShowRaised(const std::exception_ptr& Failure);

// A save: an exception is shown, logged as "[Tag]message" and answers false.
template <class F>
bool GuardSave(const char* Tag, F&& Save)
{
    return GuardEdge(Tag, false, [&]() -> bool {
        try {
            return Save();
        } catch (...) {
            ShowRaised(std::current_exception());
            throw;
        }
    });
}

} // namespace newcompanyforms
