#include "ui/dialogs/TFormShadow.h"
#include "ui/dialogs/TModuleWindows.h"

#include "platform/Desktop.h"

#include "ui/draw/VclColor.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace {

constexpr int TemplateSize = 135;
constexpr int Corner = 2 * TFormShadow::Margin; // corners are copied whole, band plus as much inside
constexpr int BandSample = 65; // the template's middle row and column

// In-place four-tap blur of one channel; pass r samples the diagonal neighbours at distance r.
// Kept: the passes read pixels they have already written, which shapes the falloff.
void boxBlur(std::vector<int>& v, int size, int passes)
{
    const int lastPass = std::min(passes, size); // a radius past the image only samples clamped edges
    auto at = [&](int x, int y) {
        return v[static_cast<size_t>(std::clamp(y, 0, size - 1) * size + std::clamp(x, 0, size - 1))];
    };
    for (int r = 1; r <= lastPass; ++r) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                v[static_cast<size_t>(y * size + x)] =
                    (at(x - r, y - r) + at(x + r, y - r) + at(x - r, y + r) + at(x + r, y + r)) >> 2;
        }
    }
}

bool inBand(int x, int y)
{
    constexpr int m = TFormShadow::Margin;
    return x < m || y < m || x >= TemplateSize - m || y >= TemplateSize - m;
}

// Copies a rectangle between two 32-bit images of the same format.
void copyRect(const QImage& from, int fx, int fy, QImage& to, int tx, int ty, int w, int h)
{
    for (int row = 0; row < h; ++row)
        std::memcpy(to.scanLine(ty + row) + tx * 4, from.constScanLine(fy + row) + fx * 4, static_cast<size_t>(w) * 4);
}

} // namespace

TFormShadow::TFormShadow(QWidget* owner)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus
                  | Qt::NoDropShadowWindowHint)
    , m_shadowColor(vcl::toQColor(vcl::clBlack))
{
    TModuleWindows::Join(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        switch (m_step) {
        case Step::Activation:
            ActivationTimer();
            break;
        case Step::Delay:
            DelayTimer();
            break;
        case Step::Watchdog:
            Watchdog();
            break;
        case Step::None:
            break;
        }
    });
    if (owner) {
        AttachOwner(owner);
        m_deleteWithOwner = true;
    }
}

TFormShadow::~TFormShadow()
{
    Detach();
}

void TFormShadow::AttachOwner(QWidget* form)
{
    if (form == m_owner)
        return;
    Detach();
    m_deleteWithOwner = false;
    if (form) {
        m_owner = form;
        form->installEventFilter(this);
        m_ownerDestroyed = connect(form, &QObject::destroyed, this, &TFormShadow::OwnerDestroyed);
        m_tracking = true;
    }
    m_rebuild = true;
    RefreshOwnerFrame();
}

void TFormShadow::Detach()
{
    if (m_owner)
        m_owner->removeEventFilter(this);
    disconnect(m_ownerDestroyed);
    m_owner = nullptr;
    m_tracking = false;
    m_timer.stop();
    m_step = Step::None;
}

void TFormShadow::OwnerDestroyed()
{
    // Emitted from the owner's destructor: its filter list goes with it, nothing to remove.
    m_owner = nullptr;
    Detach();
    HideShadow();
    if (m_deleteWithOwner)
        delete this;
}

void TFormShadow::setActive(bool value)
{
    if (value == m_active)
        return;
    m_active = value;
    if (value) {
        StartStep(Step::Activation, ActivationDelayMs);
    } else {
        m_shown = false;
        m_timer.stop();
        m_step = Step::None;
        HideShadow();
    }
    emit activeChanged(value);
}

void TFormShadow::setOffset(int value)
{
    if (value == m_offset)
        return;
    m_offset = value;
    RefreshOwnerFrame();
    emit offsetChanged(value);
}

void TFormShadow::setShadowColor(const QColor& value)
{
    if (value == m_shadowColor)
        return;
    m_shadowColor = value;
    // The colour is baked into the template, so a later change rebuilds it (135 x 135, cheap).
    m_template = QImage();
    m_rebuild = true;
    RefreshOwnerFrame();
    emit shadowColorChanged(value);
}

void TFormShadow::setBlurPasses(int value)
{
    if (value == m_blurPasses)
        return;
    m_blurPasses = value;
    m_template = QImage();
    m_rebuild = true;
    RefreshOwnerFrame();
    emit blurPassesChanged(value);
}

void TFormShadow::StartStep(Step step, int intervalMs)
{
    m_step = step;
    m_timer.start(intervalMs);
}

void TFormShadow::ActivationTimer()
{
    m_timer.stop();
    m_step = Step::None;
    m_shown = m_active;
    if (m_owner && m_owner->isVisible())
        RefreshOwnerFrame();
    StartDelayTimer();
}

void TFormShadow::DelayTimer()
{
    // The owner's image is not copied under the shadow: the shadow moves in the same event as its
    // owner, so no gap opens that the copy would have to fill.
    m_timer.stop();
    StartStep(Step::Watchdog, WatchdogIntervalMs);
}

void TFormShadow::Watchdog()
{
    if (m_tracking && (!m_owner || !m_owner->isWindow() || !m_owner->isVisible())) {
        HideShadow();
        m_tracking = false;
    }
    StartStep(Step::Watchdog, WatchdogIntervalMs);
}

bool TFormShadow::OwnerWantsShadow() const
{
    return m_shown && m_owner && m_owner->isWindow() && m_owner->isVisible()
        && !(m_owner->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// Renders for the owner's size when that changed, places the shadow around it and shows it; or hides
// it when the owner is hidden, minimised, maximised, placed inside another widget, or the shadow is off.
void TFormShadow::RefreshOwnerFrame()
{
    if (!OwnerWantsShadow()) {
        HideShadow();
        return;
    }
    const QRect frame = m_owner->frameGeometry();
    const bool resized = m_shadow.size() != frame.size() + QSize(2 * Margin, 2 * Margin);
    RenderShadow(frame.width(), frame.height());
    setGeometry(QRect(frame.topLeft() - QPoint(Margin, Margin) + QPoint(m_offset, m_offset), m_shadow.size()));
    ShowShadow();
    m_tracking = true;
    if (resized)
        StartDelayTimer();
}

void TFormShadow::ShowShadow()
{
    if (isVisible())
        return;
    // Without translucency the shadow would be a black frame round the owner.
    if (!platform::TranslucentWindowsSupported())
        return;
    show();
    // Qt cannot insert a top-level window under another one; raising the owner puts it back on top.
    if (m_owner)
        m_owner->raise();
}

void TFormShadow::HideShadow()
{
    if (isVisible())
        hide();
}

void TFormShadow::Restack()
{
    if (!isVisible() || !m_owner)
        return;
    raise();
    m_owner->raise();
}

bool TFormShadow::event(QEvent* event)
{
    // A platform that activates the shadow anyway (the offscreen one does) hands activation back.
    if (event->type() == QEvent::WindowActivate && m_owner && m_owner->isVisible())
        m_owner->activateWindow();
    return QWidget::event(event);
}

bool TFormShadow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_owner || !m_shown)
        return QWidget::eventFilter(watched, event);
    try {
        switch (event->type()) {
        case QEvent::Hide:
            HideShadow();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowStateChange:
        case QEvent::ParentChange:
            RefreshOwnerFrame();
            break;
        case QEvent::WindowActivate:
            RefreshOwnerFrame();
            Restack();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        qWarning("[TFormShadow.OwnerWindowProc]%s", e.what());
    }
    return false; // every event reaches the owner
}

void TFormShadow::BuildTemplate()
{
    constexpr int n = TemplateSize;
    constexpr int m = Margin;
    std::vector<int> v(static_cast<size_t>(n * n), 0);
    for (int y = m; y < n - m; ++y)
        std::fill_n(v.begin() + y * n + m, n - 2 * m, 255);
    boxBlur(v, n, m_blurPasses);

    m_template = QImage(n, n, QImage::Format_ARGB32_Premultiplied);
    m_template.fill(Qt::transparent);
    const QColor c = m_shadowColor.toRgb();
    for (int y = 0; y < n; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_template.scanLine(y));
        for (int x = 0; x < n; ++x) {
            if (!inBand(x, y))
                continue; // under the owner: fully transparent
            const int a = v[static_cast<size_t>(y * n + x)];
            line[x] = qRgba(c.red() * a / 255, c.green() * a / 255, c.blue() * a / 255, a);
        }
    }
}

void TFormShadow::RenderShadow(int width, int height)
{
    if (m_template.isNull())
        BuildTemplate();
    if (!m_shown || !m_owner || !m_owner->isWindow())
        return;
    const QSize size(width + 2 * Margin, height + 2 * Margin);
    if (m_shadow.size() != size) {
        m_rebuild = true;
        m_shadow = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    if (!m_rebuild)
        return;
    m_rebuild = false;
    m_shadow.fill(Qt::transparent);

    const int w = size.width();
    const int h = size.height();
    const int t = TemplateSize;
    copyRect(m_template, 0, 0, m_shadow, 0, 0, Corner, Corner);
    copyRect(m_template, t - Corner, 0, m_shadow, w - Corner, 0, Corner, Corner);
    copyRect(m_template, 0, t - Corner, m_shadow, 0, h - Corner, Corner, Corner);
    copyRect(m_template, t - Corner, t - Corner, m_shadow, w - Corner, h - Corner, Corner, Corner);
    if (w >= 2 * Corner) {
        for (int row = 0; row < Corner; ++row) {
            const QRgb top = reinterpret_cast<const QRgb*>(m_template.constScanLine(row))[BandSample];
            const QRgb bottom = reinterpret_cast<const QRgb*>(m_template.constScanLine(t - Corner + row))[BandSample];
            std::fill_n(reinterpret_cast<QRgb*>(m_shadow.scanLine(row)) + Corner, w - 2 * Corner, top);
            std::fill_n(reinterpret_cast<QRgb*>(m_shadow.scanLine(h - Corner + row)) + Corner, w - 2 * Corner, bottom);
        }
    }
    if (h >= 2 * Corner) {
        const auto* sample = reinterpret_cast<const QRgb*>(m_template.constScanLine(BandSample));
        for (int y = Corner; y < h - Corner; ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_shadow.scanLine(y));
            std::copy_n(sample, Corner, line);
            std::copy_n(sample + t - Corner, Corner, line + w - Corner);
        }
    }
    update();
}

void TFormShadow::paintEvent(QPaintEvent*)
{
    if (m_shadow.isNull())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_shadow);
}
