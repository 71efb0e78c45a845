#pragma once

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <QString>

#include <memory>

class IKjywrInfo;
class TBalloonPopup;

namespace Ui {
class Tfrm_PrivateKeyInput;
}

// The certificate private-key password prompt: the company manager's own prompt, and the host's
// view for asking the password (ShowViewer). Closing only hides it, so the view instance survives
// between calls; whoever made it frees it.
class Tfrm_PrivateKeyInput : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    explicit Tfrm_PrivateKeyInput(QWidget* AOwner = nullptr);
    ~Tfrm_PrivateKeyInput() override;

    // The view method: -1 at once without Company; otherwise the form shows modally with the
    // company's account, and OK answers 0 with Password the trimmed text; anything else -1.
    qint32 ShowViewer(const std::shared_ptr<IKjywrInfo>& Company, QString& Password);

    // As the prompt: the view flag cleared, Account shown, the remember box shown as ShowRemember
    // says, the saved password loaded at show when LoadSaved.
    void PrepareAsPrompt(const QString& Account, bool ShowRemember, bool LoadSaved);
    // The edit's text as typed.
    QString PasswordText() const;

protected:
    void FormShow() override;
    void FormClose(vcl::TCloseAction& Action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void btnOkClick();
    void btnCancelClick();
    void ckShowPsdClick();

private:
    void XPTamberImage1MouseEnter();
    void XPTamberImage1MouseLeave();

    std::unique_ptr<Ui::Tfrm_PrivateKeyInput> ui;
    std::unique_ptr<TBalloonPopup> m_balloon;
    bool m_isView = false;
    bool m_loadSaved = false;
    bool m_positioned = false;
    // The company the host asked about; the remember choice is stored under its id.
    std::shared_ptr<IKjywrInfo> m_viewCompany;
};

// Creates the prompt without owner, centred on the screen; a non-empty Caption replaces the title.
// OK: true with Password the text as typed; otherwise false and Password untouched. The form is
// freed on return.
bool InputPrivateKeyPassword(QString& Password, const QString& Account, bool ShowRemember, bool LoadSaved,
                             const QString& Caption);
