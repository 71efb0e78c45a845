#include "ui/controls/TQmrtFrameController.h"

#include "ui/controls/IQmrtFrameControllerClient.h"
#include "ui/draw/VclColor.h"

#include <QMetaProperty>
#include <QVariant>

TQmrtFrameController::TQmrtFrameController(QObject* parent)
    : QObject(parent)
    , m_color(vcl::toQColor(vcl::clWindow))
    , m_disabledColor(vcl::toQColor(vcl::clBtnFace))
    , m_flatButtonColor(vcl::toQColor(vcl::clBtnFace))
    , m_focusColor(vcl::toQColor(vcl::clWindow))
    , m_frameColor(vcl::toQColor(vcl::clBtnShadow))
    , m_frameHotColor(vcl::toQColor(vcl::clBtnShadow))
{
}

// Attached controls hold guarded references and simply lose theirs.
TQmrtFrameController::~TQmrtFrameController() = default;

void TQmrtFrameController::changed(TChange change)
{
    NotifyAll(change);
    emit settingsChanged();
}

void TQmrtFrameController::setColor(const QColor& value)
{
    if (m_color == value)
        return;
    if (m_focusColor == m_color)
        m_focusColor = value;
    m_color = value;
    m_parentColor = false;
    changed(ccColor);
}

void TQmrtFrameController::setDisabledColor(const QColor& value)
{
    if (m_disabledColor == value)
        return;
    m_disabledColor = value;
    changed(ccDisabledColor);
}

void TQmrtFrameController::setFlatButtonColor(const QColor& value)
{
    if (m_flatButtonColor == value)
        return;
    m_flatButtonColor = value;
    changed(ccFlatButtonColor);
}

void TQmrtFrameController::setFlatButtons(bool value)
{
    if (m_flatButtons == value)
        return;
    m_flatButtons = value;
    changed(ccFlatButtons);
}

void TQmrtFrameController::setFocusColor(const QColor& value)
{
    if (m_focusColor == value)
        return;
    m_focusColor = value;
    changed(ccFocusColor);
}

void TQmrtFrameController::setFrameColor(const QColor& value)
{
    if (m_frameColor == value)
        return;
    m_frameColor = value;
    changed(ccFrameColor);
}

void TQmrtFrameController::setFrameHotColor(const QColor& value)
{
    if (m_frameHotColor == value)
        return;
    m_frameHotColor = value;
    changed(ccFrameHotColor);
}

void TQmrtFrameController::setFrameHotStyle(qmrt::TFrameStyleEx value)
{
    if (m_frameHotStyle == value || !qmrt::isFrameStyle(value))
        return;
    m_frameHotStyle = value;
    changed(ccFrameHotStyle);
}

void TQmrtFrameController::setFrameHotTrack(bool value)
{
    if (m_frameHotTrack == value)
        return;
    if (value) {
        setFrameVisible(true);
        m_frameSides = qmrt::allSides;
    }
    m_frameHotTrack = value;
    changed(ccFrameHotTrack);
}

void TQmrtFrameController::setFrameSides(qmrt::TSides value)
{
    if (m_frameSides == value)
        return;
    m_frameSides = value;
    changed(ccFrameSides);
}

void TQmrtFrameController::setFrameStyle(qmrt::TFrameStyleEx value)
{
    if (m_frameStyle == value || !qmrt::isFrameStyle(value))
        return;
    m_frameStyle = value;
    changed(ccFrameStyle);
}

void TQmrtFrameController::setFrameVisible(bool value)
{
    if (m_frameVisible == value)
        return;
    m_frameVisible = value;
    changed(ccFrameVisible);
}

void TQmrtFrameController::setFramingPreference(qmrt::TFramingPreference value)
{
    if (m_framingPreference == value)
        return;
    m_framingPreference = value;
    changed(ccFramingPreference);
}

void TQmrtFrameController::setParentColor(bool value)
{
    if (m_parentColor == value)
        return;
    m_parentColor = value;
    NotifyAll(ccParentColor);
    if (!value)
        NotifyAll(ccColor);
    emit settingsChanged();
}

void TQmrtFrameController::AttachPanel(QWidget* control)
{
    if (!control)
        return;
    m_controls.removeAll(nullptr);
    if (m_controls.contains(control))
        return;
    m_controls.append(control);
    ApplyTo(control, ccAll);
}

void TQmrtFrameController::DetachPanel(QWidget* control)
{
    m_controls.removeAll(control);
    m_controls.removeAll(nullptr);
}

QList<QWidget*> TQmrtFrameController::attachedControls() const
{
    QList<QWidget*> result;
    for (const QPointer<QWidget>& c : m_controls)
        if (c)
            result.append(c.data());
    return result;
}

void TQmrtFrameController::ApplyTo(QWidget* control, TChange change)
{
    if (!control)
        return;
    if (auto* client = dynamic_cast<IQmrtFrameControllerClient*>(control)) {
        client->FrameControllerChanged();
        return;
    }
    // Only declared properties: setProperty on an unknown name would add a dynamic one. Colours
    // go as VCL values, which is what a control's colour properties take by name.
    auto write = [control](const char* name, const QVariant& value) {
        const int index = control->metaObject()->indexOfProperty(name);
        if (index >= 0)
            control->metaObject()->property(index).write(control, value);
    };
    struct TSetting
    {
        TChange change;
        const char* name;
        QVariant value;
    };
    const TSetting settings[] = {
        {ccParentColor, "ParentColor", m_parentColor},
        {ccColor, "Color", vcl::fromQColor(m_color)},
        {ccDisabledColor, "DisabledColor", vcl::fromQColor(m_disabledColor)},
        {ccFocusColor, "FocusColor", vcl::fromQColor(m_focusColor)},
        {ccFlatButtonColor, "FlatButtonColor", vcl::fromQColor(m_flatButtonColor)},
        {ccFlatButtons, "FlatButtons", m_flatButtons},
        {ccFrameColor, "FrameColor", vcl::fromQColor(m_frameColor)},
        {ccFrameHotColor, "FrameHotColor", vcl::fromQColor(m_frameHotColor)},
        {ccFrameHotTrack, "FrameHotTrack", m_frameHotTrack},
        {ccFrameHotStyle, "FrameHotStyle", QVariant::fromValue(m_frameHotStyle)},
        {ccFrameSides, "FrameSides", QVariant::fromValue(m_frameSides)},
        {ccFrameStyle, "FrameStyle", QVariant::fromValue(m_frameStyle)},
        {ccFrameVisible, "FrameVisible", m_frameVisible},
        {ccFramingPreference, "FramingPreference", QVariant::fromValue(m_framingPreference)},
    };
    for (const TSetting& s : settings) {
        if (change == ccAll) {
            if (s.change == ccColor && m_parentColor)
                continue;
            write(s.name, s.value);
        } else if (s.change == change) {
            write(s.name, s.value);
        }
    }
}

void TQmrtFrameController::NotifyAll(TChange change)
{
    if (m_updateCount > 0)
        return;
    const QList<QPointer<QWidget>> controls = m_controls;
    for (const QPointer<QWidget>& c : controls)
        if (c)
            ApplyTo(c.data(), change);
}

void TQmrtFrameController::BeginUpdate()
{
    ++m_updateCount;
}

void TQmrtFrameController::EndUpdate()
{
    if (--m_updateCount <= 0) {
        m_updateCount = 0;
        NotifyAll(ccAll);
    }
}

void TQmrtFrameController::Assign(const TQmrtFrameController& source)
{
    if (&source == this)
        return;
    BeginUpdate();
    m_color = source.m_color;
    m_disabledColor = source.m_disabledColor;
    m_flatButtonColor = source.m_flatButtonColor;
    m_flatButtons = source.m_flatButtons;
    m_focusColor = source.m_focusColor;
    m_frameColor = source.m_frameColor;
    m_frameHotColor = source.m_frameHotColor;
    m_frameHotStyle = source.m_frameHotStyle;
    m_frameHotTrack = source.m_frameHotTrack;
    m_frameSides = source.m_frameSides;
    m_frameStyle = source.m_frameStyle;
    m_frameVisible = source.m_frameVisible;
    m_framingPreference = source.m_framingPreference;
    m_parentColor = source.m_parentColor;
    EndUpdate();
    emit settingsChanged();
}
