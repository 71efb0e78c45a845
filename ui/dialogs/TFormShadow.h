#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The soft shadow around a borderless dialog: a translucent tool window that never takes focus or
// clicks, kept 16 pixels larger than its owner on every side and directly behind it. It follows the
// owner through an event filter (move, resize, show, hide, window state, activation).
//
// Lifetime: a shadow constructed with an owner is deleted with that owner; one attached later with
// AttachOwner only hides and detaches when its owner goes, and whoever created it frees it.
class TFormShadow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int Offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(QColor ShadowColor READ shadowColor WRITE setShadowColor NOTIFY shadowColorChanged)
    Q_PROPERTY(int BlurPasses READ blurPasses WRITE setBlurPasses NOTIFY blurPassesChanged)

public:
    // Width of the shadow band around the owner.
    static constexpr int Margin = 16;
    // Timer steps: activation after setActive(true), the settle step after a change, the watchdog.
    static constexpr int ActivationDelayMs = 20;
    static constexpr int SettleDelayMs = 200;
    static constexpr int WatchdogIntervalMs = 5000;

    explicit TFormShadow(QWidget* owner = nullptr);
    ~TFormShadow() override;

    // Attaches to a form, or detaches with nullptr.
    void AttachOwner(QWidget* form);
    QWidget* owner() const { return m_owner; }

    bool active() const { return m_active; }
    void setActive(bool value);
    int offset() const { return m_offset; }
    void setOffset(int value);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& value);
    int blurPasses() const { return m_blurPasses; }
    void setBlurPasses(int value);

    // The composed image (owner size + 2 * Margin both ways), premultiplied ARGB.
    const QImage& shadowImage() const { return m_shadow; }
    // True while the shadow believes its owner's window is alive and watches it.
    bool tracking() const { return m_tracking; }

    // The timer steps, public so that tests run them without waiting.
    void ActivationTimer();
    void DelayTimer();
    void Watchdog();

signals:
    void activeChanged(bool value);
    void offsetChanged(int value);
    void shadowColorChanged(const QColor& value);
    void blurPassesChanged(int value);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Step
    {
        None,
        Activation,
        Delay,
        Watchdog
    };

    void RefreshOwnerFrame();
    void RenderShadow(int width, int height);
    void BuildTemplate();
    void ShowShadow();
    void HideShadow();
    void Restack();
    void StartStep(Step step, int intervalMs);
    void StartDelayTimer() { StartStep(Step::Delay, SettleDelayMs); }
    void OwnerDestroyed();
    void Detach();
    bool OwnerWantsShadow() const;

    QPointer<QWidget> m_owner;
    QMetaObject::Connection m_ownerDestroyed;
    bool m_deleteWithOwner = false;
    bool m_tracking = false;
    bool m_active = false;
    bool m_shown = false; // Active as taken over by the activation step
    int m_offset = 0;
    QColor m_shadowColor;
    int m_blurPasses = 2;

    QTimer m_timer;
    Step m_step = Step::None;

    QImage m_template; // 135 x 135, blurred and coloured once per colour and pass count
    QImage m_shadow;
    bool m_rebuild = true;
};
