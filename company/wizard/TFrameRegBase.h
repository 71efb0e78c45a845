#pragma once

#include <QPointer>
#include <QWidget>

class INewCompanyReceiver;
struct TCheckFailure;

// A step of the registration wizard: a white frame that takes the host's skin each time it
// becomes the current step and saves its data when the user goes on. Made with the wizard as its
// owner; the wizard places it into its step page and keeps it when it leaves the page.
class TFrameRegBase : public QWidget
{
    Q_OBJECT

public:
    // Owner is the wizard; the base-info steps tell it about the company they register.
    explicit TFrameRegBase(QWidget* Owner);
    ~TFrameRegBase() override;

    // The host's skin on the frame's controls; a step that sets its own defaults calls this first.
    virtual void InitFrameUI();
    // Checks and stores the step's data: true lets the wizard go on. A step that refuses has shown
    // its own message.
    virtual bool SaveInfo() = 0;

    QWidget* Owner() const { return m_owner; }
    // The owner as the receiver of a new company; null when the owner is none.
    INewCompanyReceiver* NewCompanyReceiver() const;

protected:
    // The field the user types into first: it gets the focus whenever the step shows, so that
    // keys typed before any click land in it. None by default.
    virtual QWidget* FirstField() const { return nullptr; }
    void showEvent(QShowEvent* event) override;

    // A message through the host's message service.
    static void ShowHostMessage(const QString& Text);
    // Focuses the frame's control of that object name; nothing when there is none.
    void FocusControl(const char* ObjectName);
    // A refused check: its message, then the focus on its control.
    void ShowCheckFailure(const TCheckFailure& Failure);

private:
    QPointer<QWidget> m_owner;
};
