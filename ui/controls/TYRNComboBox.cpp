#include "ui/controls/TYRNComboBox.h"

#include "platform/Gbk.h"
#include "platform/TWindowHandle.h"
#include "ui/draw/VclColor.h"
#include "ui/hints/TControlMsgHint.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

TYRNComboBox::TYRNComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_selectButtonColor(vcl::toQColor(13077901))
    , m_selectBorderColor(vcl::toQColor(8388608))
    , m_unSelectButtonColor(vcl::toQColor(14597308))
    , m_unSelectBorderColor(vcl::toQColor(8388608))
    , m_outBackGroudColor(vcl::toQColor(vcl::cl3DLight))
    , m_disableColor(vcl::toQColor(8421504))
    , m_hintBackGroundColor(vcl::toQColor(vcl::clInfoBk))
{
    m_hintWindow = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_hintWindow->setObjectName(QStringLiteral("ItemHintWindow"));
    m_hintWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    m_hintWindow->setAttribute(Qt::WA_QuitOnClose, false);
    m_hintWindow->setAutoFillBackground(true);
    m_hintWindow->setIndent(2);
    m_hintWindow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette hintPalette = m_hintWindow->palette();
    hintPalette.setColor(QPalette::Window, m_hintBackGroundColor);
    hintPalette.setColor(QPalette::WindowText, vcl::toQColor(HintTextColor));
    m_hintWindow->setPalette(hintPalette);

    QFont f(QStringLiteral("微软雅黑"));
    f.setPointSize(10);
    setFont(f);
    setAttribute(Qt::WA_Hover);
    setEditable(true); // csDropDown
    setColor(vcl::toQColor(vcl::clWindow));
    updateTextColor();

    connect(this, &QComboBox::highlighted, this, &TYRNComboBox::ItemHighlighted);
    connect(this, &QComboBox::currentTextChanged, this, &TYRNComboBox::ReapplyDropWidth);
}

TYRNComboBox::~TYRNComboBox()
{
    HideItemHint();
}

HWND TYRNComboBox::hwnd() const
{
    if (!m_handle) {
        m_handle =
            std::make_unique<platform::TWindowHandle>(QStringLiteral("TYRNComboBox"), const_cast<TYRNComboBox*>(this),
                                                      [](UINT, WPARAM, LPARAM) { return LRESULT(0); });
    }
    return m_handle->handle();
}

void TYRNComboBox::setComboStyle(TComboBoxStyle value)
{
    if (value == m_style)
        return;
    m_style = value;
    setEditable(value == csDropDown || value == csSimple);
    updateTextColor();
    update();
}

QColor TYRNComboBox::color() const
{
    return palette().color(QPalette::Active, QPalette::Base);
}

void TYRNComboBox::setColor(const QColor& value)
{
    if (value == color() && palette().color(QPalette::Disabled, QPalette::Base) == value)
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Base, value);
    setPalette(pal);
    updateTextColor();
    update();
    emit colorsChanged();
}

void TYRNComboBox::setStoredColor(QColor& field, const QColor& value)
{
    if (value == field)
        return;
    field = value;
    update();
    emit colorsChanged();
}

void TYRNComboBox::setSelectButtonColor(const QColor& value)
{
    setStoredColor(m_selectButtonColor, value);
}

void TYRNComboBox::setSelectBorderColor(const QColor& value)
{
    setStoredColor(m_selectBorderColor, value);
}

void TYRNComboBox::setUnSelectButtonColor(const QColor& value)
{
    setStoredColor(m_unSelectButtonColor, value);
}

void TYRNComboBox::setUnSelectBorderColor(const QColor& value)
{
    setStoredColor(m_unSelectBorderColor, value);
}

void TYRNComboBox::setOutBackGroudColor(const QColor& value)
{
    setStoredColor(m_outBackGroudColor, value);
}

void TYRNComboBox::setDisableColor(const QColor& value)
{
    setStoredColor(m_disableColor, value);
}

void TYRNComboBox::setHintBackGroundColor(const QColor& value)
{
    setStoredColor(m_hintBackGroundColor, value);
    QPalette pal = m_hintWindow->palette();
    pal.setColor(QPalette::Window, value);
    m_hintWindow->setPalette(pal);
}

void TYRNComboBox::setCustomedHintType(yrn::THintType value)
{
    if (!m_hint.SetType(value))
        return;
    update();
    emit hintChanged();
}

void TYRNComboBox::setCustomedHintText(const QString& value)
{
    bool emptinessChanged = false;
    if (!m_hint.SetText(value, &emptinessChanged))
        return;
    if (emptinessChanged)
        update();
    emit hintChanged();
}

bool TYRNComboBox::inErrorState() const
{
    return m_hint.InErrorState();
}

void TYRNComboBox::setDroppedWidth(int value)
{
    m_droppedWidth = qMax(0, value);
    view()->setMinimumWidth(m_droppedWidth);
}

void TYRNComboBox::setAutoCalDropArrayWidth(bool value)
{
    m_autoCalDropArrayWidth = value;
    if (!value || m_activeHintWhenHidden)
        return;
    // The longest item in GBK bytes, the first of equally long ones.
    int longest = -1;
    int longestBytes = -1;
    for (int i = 0; i < count(); ++i) {
        const int bytes = gbk::byteLength(itemText(i));
        if (bytes > longestBytes) {
            longest = i;
            longestBytes = bytes;
        }
    }
    const QString text = longest >= 0 ? itemText(longest) : QString();
    const QFontMetrics metrics(view()->font());
    const int textWidth = metrics.horizontalAdvance(text);
    // The list's own item padding, which the platform list did not have.
    int padding = 0;
    if (longest >= 0) {
        const QModelIndex index = model()->index(longest, modelColumn(), rootModelIndex());
        padding = qMax(0, view()->sizeHintForIndex(index).width() - textWidth);
    }
    setDroppedWidth(textWidth + 5 + CxHScroll + padding);
}

void TYRNComboBox::ReapplyDropWidth()
{
    setAutoCalDropArrayWidth(m_autoCalDropArrayWidth && !m_activeHintWhenHidden);
}

QString TYRNComboBox::ToolTipText(int index) const
{
    const QString text = itemText(index);
    if (!m_showRelateItems || index < 0 || index >= m_relateItems.size())
        return text;
    return m_itemsHeaderWord + QStringLiteral("[") + text + QStringLiteral("]") + QStringLiteral("    ")
        + m_relateItemsHeaderWord + QStringLiteral("[") + m_relateItems.at(index) + QStringLiteral("]");
}

void TYRNComboBox::HideItemHint()
{
    if (m_hintWindow)
        m_hintWindow->hide();
}

void TYRNComboBox::ItemHighlighted(int index)
{
    HideItemHint();
    if (index < 0 || index >= count())
        return;
    const QString text = itemText(index);
    m_lastDrawnText = text;
    if (text.isEmpty() || !m_droppedDown || !m_activeHintWhenHidden)
        return;
    // Only when the first item of that text is in the visible part of the list.
    const int first = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    const QModelIndex firstIndex = model()->index(first < 0 ? index : first, modelColumn(), rootModelIndex());
    if (!view()->viewport()->rect().intersects(view()->visualRect(firstIndex)))
        return;
    if (QFontMetrics(view()->font()).horizontalAdvance(text) <= textAreaWidth())
        return;
    const QString tip = ToolTipText(index);
    const QFontMetrics metrics(m_hintWindow->font());
    m_hintWindow->setText(tip);
    m_hintWindow->setFixedSize(metrics.horizontalAdvance(tip) + 20, metrics.height() + 2);
    m_hintWindow->move(QCursor::pos());
    m_hintWindow->show();
    m_hintWindow->raise();
}

void TYRNComboBox::showPopup()
{
    HideItemHint();
    // Items may have changed since the box was entered.
    ReapplyDropWidth();
    m_droppedDown = true;
    update();
    QComboBox::showPopup();
}

void TYRNComboBox::hidePopup()
{
    QComboBox::hidePopup();
    HideItemHint();
    m_droppedDown = false;
    update();
}

void TYRNComboBox::ReleaseErrorBubble()
{
    m_hint.Release();
}

void TYRNComboBox::setHot(bool hot)
{
    if (hot == m_hot)
        return;
    m_hot = hot;
    updateTextColor();
    update();
}

void TYRNComboBox::updateTextColor()
{
    const QColor text = vcl::toQColor(m_hot ? 3355443 : 10066329);
    QPalette pal = palette();
    pal.setColor(QPalette::Active, QPalette::Text, text);
    pal.setColor(QPalette::Inactive, QPalette::Text, text);
    pal.setColor(QPalette::Active, QPalette::ButtonText, text);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, text);
    setPalette(pal);
    if (QLineEdit* edit = lineEdit())
        edit->setPalette(pal);
}

void TYRNComboBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        setColor(isEnabled() ? vcl::toQColor(vcl::clWindow) : vcl::toQColor(DisabledBackground));
    else if (event->type() == QEvent::FontChange)
        view()->setFont(font());
    QComboBox::changeEvent(event);
}

void TYRNComboBox::enterEvent(QEnterEvent* event)
{
    setHot(true);
    QComboBox::enterEvent(event);
    emit mouseMoveIn();
}

void TYRNComboBox::leaveEvent(QEvent* event)
{
    if (!hasFocus())
        setHot(false);
    QComboBox::leaveEvent(event);
    emit mouseMoveOut();
}

void TYRNComboBox::mousePressEvent(QMouseEvent* event)
{
    HideItemHint();
    if (event->button() == Qt::LeftButton)
        setHot(true);
    QComboBox::mousePressEvent(event);
}

void TYRNComboBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setHot(true);
    QComboBox::mouseReleaseEvent(event);
}

void TYRNComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // The drop-down list takes the focus in Qt but not on the platform the box was made for.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    setHot(true);
    ReapplyDropWidth();
    if (m_style != csDropDownList || !m_hint.HasHint())
        return;
    qDebug() << "====>TYRNComboBox.WMSETFOCUS";
    // Above the box, where it does not cover the list, 2 pixels to the left.
    m_hint.Bubble(this)->ShowForControl(m_hint.text(), hwnd(), 2, true);
}

void TYRNComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    HideItemHint();
    setHot(false);
    if (m_hint.CurrentBubble()) {
        qDebug() << "====>TYRNComboBox.WMKILLFOCUS";
        ReleaseErrorBubble();
    }
}

void TYRNComboBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_tabOnEnter
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TYRNComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    const bool enabled = isEnabled();
    painter.fillRect(r, color());

    const int buttonLeft = r.width() - CxHThumb - 2;
    if (!isEditable()) {
        const QRect textRect(4, 2, qMax(0, buttonLeft - 5), qMax(0, r.height() - 4));
        const QColor textColor = enabled ? vcl::toQColor(m_hot ? 3355443 : 10066329) : vcl::toQColor(vcl::clGrayText);
        painter.setPen(textColor);
        painter.setFont(font());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, currentText());
    }

    painter.fillRect(QRect(buttonLeft, 0, CxHThumb + 2, r.height()), enabled ? QColor(Qt::white) : color());

    int inner = yrn::bcNormalInner;
    if (enabled && inErrorState())
        inner = yrn::bcErrorInner;
    else if (m_droppedDown)
        inner = yrn::bcHotInner;
    const QColor innerColor = yrn::BorderStateColor(inner);
    const int x = r.width() - CxHThumb / 2 - 4;
    const int mid = r.height() / 2;
    if (m_droppedDown)
        yrn::DrawDropArrow(painter, QPoint(x, mid - 2), true, innerColor);
    else
        yrn::DrawDropArrow(painter, QPoint(x, mid + 2), false, innerColor);
    yrn::DrawRoundBorder(painter, r, innerColor, yrn::BorderStateColor(inner + 1));
}

TControlMsgHint* TYRNComboBox::errorBubble() const
{
    return m_hint.CurrentBubble();
}
