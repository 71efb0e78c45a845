#pragma once

#include "company/ca/Tfrm_CANumberErr.h"
#include "company/ca/Tfrm_NoDriver.h"
#include "company/ca/Tfrm_PrivateKeyInput.h"

#include "tests/common/TestSupport.h"

#include "host/tessalib/TSplashForm.h"
#include "shell/intf/TessalibIntf.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNCheckBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace catest {

// Answers the certificate dialogs as a user would, one action per dialog in the order they come,
// and writes down each dialog as it was shown: "Tfrm_PrivateKeyInput 确认密码 [pin]",
// "Tfrm_CANumberErr 1" (the panels shown), "Tfrm_NoDriver". A dialog beyond the actions is
// closed as its title bar would and written down with " (unexpected)".
class TDialogDriver : public QObject
{
public:
    using TAction = std::function<void(QWidget*)>;

    explicit TDialogDriver(QList<TAction> actions)
        : actions_(std::move(actions))
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &TDialogDriver::tick);
        timer_.start();
    }

    QStringList seen;
    // Whether the splash was on screen while a dialog was.
    bool splashWithDialog = false;
    // Screenshots of the dialogs as they came, by seen entry.
    QList<QImage> images;

    static TAction typeAndOk(const QString& pin)
    {
        return [pin](QWidget* dialog) {
            auto* edit = testsupport::findByName<TYRNEdit>(dialog, "edtPrivateKey");
            edit->clear();
            QTest::keyClicks(edit, pin);
            QTest::mouseClick(testsupport::findByName<QWidget>(dialog, "btnOk"), Qt::LeftButton);
        };
    }
    static TAction okAsShown()
    {
        return [](QWidget* dialog) {
            QTest::mouseClick(testsupport::findByName<QWidget>(dialog, "btnOk"), Qt::LeftButton);
        };
    }
    static TAction cancel()
    {
        return [](QWidget* dialog) {
            QTest::mouseClick(testsupport::findByName<QWidget>(dialog, "btnCancel"), Qt::LeftButton);
        };
    }
    // The advice dialogs' only button.
    static TAction confirm()
    {
        return [](QWidget* dialog) {
            QTest::mouseClick(testsupport::findByName<QWidget>(dialog, "btnSaveSBMS"), Qt::LeftButton);
        };
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == last_ && event->type() == QEvent::Hide)
            last_ = nullptr;
        return QObject::eventFilter(watched, event);
    }

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == last_)
            return;
        last_ = modal;
        // The same form shown again is a dialog of its own.
        modal->installEventFilter(this);
        // A splash whose status was stopped stays for reuse, hidden: only one on screen counts.
        if (const TSplashForm* splash = tessalib::CurrentSplash(); splash && splash->isVisible())
            splashWithDialog = true;
        QString entry = QString::fromLatin1(modal->metaObject()->className());
        if (qobject_cast<Tfrm_PrivateKeyInput*>(modal)) {
            entry += QLatin1Char(' ') + modal->windowTitle() + QStringLiteral(" [")
                + modal->findChild<TYRNEdit*>(QStringLiteral("edtPrivateKey"))->text() + QLatin1Char(']');
        } else if (auto* advice = qobject_cast<Tfrm_CANumberErr*>(modal)) {
            QStringList shown;
            for (int kind = 0; kind < 3; ++kind) {
                if (advice->KindPanel(kind)->isVisible())
                    shown << QString::number(kind);
            }
            entry += QLatin1Char(' ') + (shown.isEmpty() ? QStringLiteral("none") : shown.join(QLatin1Char(',')));
        }
        images << testsupport::renderWidget(modal);
        if (actions_.isEmpty()) {
            seen << entry + QStringLiteral(" (unexpected)");
            QTimer::singleShot(0, modal, [modal] { modal->close(); });
            return;
        }
        seen << entry;
        // After the dialog's own show handling has run.
        QTimer::singleShot(20, modal, [modal, action = actions_.takeFirst()] { action(modal); });
    }

    QList<TAction> actions_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

} // namespace catest
