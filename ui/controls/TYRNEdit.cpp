#include "ui/controls/TYRNEdit.h"

#include "platform/Gbk.h"
#include "platform/Messages.h"
#include "platform/TWindowHandle.h"
#include "ui/controls/TPasswordCharStyle.h"
#include "ui/draw/VclColor.h"
#include "ui/hints/TControlMsgHint.h"

#include <QCoreApplication>
#include <QDebug>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScopeGuard>

namespace {

const QString kPercent = QStringLiteral("%");
const QString kYen = QStringLiteral("￥");

QRect windowRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The platform's decimal conversion: "." as separator whatever the locale, since the key filter
// only lets "." through.
bool convert(const QString& text, double* value)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok && value)
        *value = v;
    return ok;
}

QString plainFormat(int decimals, double value)
{
    return QString::number(value, 'f', qMax(0, decimals));
}

} // namespace

TYRNEdit::TYRNEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_borderColor(vcl::toQColor(14210001))
    , m_disableColor(vcl::toQColor(15262947))
    , m_unfocusedColor(vcl::toQColor(14210001))
    , m_fontColor(vcl::toQColor(vcl::clWindowText))
{
    setFrame(false);
    setTextMargins(2, 2, 2, 2);
    QFont f(QStringLiteral("微软雅黑"));
    f.setPointSize(10);
    setFont(f);
    resize(120, sizeHint().height());
    setColor(vcl::toQColor(vcl::clWindow));
    updateTextColor();
    connect(this, &QLineEdit::textChanged, this, &TYRNEdit::DropHalfCharacters);
    connect(this, &QLineEdit::textChanged, this, &TYRNEdit::CMChanged);
}

TYRNEdit::~TYRNEdit()
{
    // The box lets go of its own style before the style goes.
    if (m_passwordStyle)
        setStyle(nullptr);
}

QString TYRNEdit::passwordChar() const
{
    return m_passwordStyle ? QString(m_passwordStyle->mask()) : QString();
}

void TYRNEdit::setPasswordChar(const QString& value)
{
    std::unique_ptr<TPasswordCharStyle> old = std::move(m_passwordStyle);
    if (!value.isEmpty())
        m_passwordStyle = std::make_unique<TPasswordCharStyle>(value.at(0));
    setStyle(m_passwordStyle.get());
}

HWND TYRNEdit::hwnd() const
{
    if (!m_handle) {
        m_handle = std::make_unique<platform::TWindowHandle>(QStringLiteral("TYRNEdit"), const_cast<TYRNEdit*>(this),
                                                             [](UINT, WPARAM, LPARAM) { return LRESULT(0); });
    }
    return m_handle->handle();
}

QString TYRNEdit::DisplayText(TInputStyle style, int decimals, double value)
{
    const QString formatted = plainFormat(decimals, value);
    switch (style) {
    case ISPercent:
        return formatted + kPercent;
    case ISNumber:
        return formatted;
    case IsCurrency:
        return kYen + formatted;
    case ISText:
        break;
    }
    return QString();
}

bool TYRNEdit::ParseText(TInputStyle style, const QString& text, double* value)
{
    QString s = text.isEmpty() ? QStringLiteral("0") : text;
    if (style == ISPercent && s.endsWith(kPercent))
        s.chop(1);
    else if (style == IsCurrency && s.startsWith(kYen))
        s.remove(0, kYen.size());
    return convert(s, value);
}

void TYRNEdit::setBorderColor(const QColor& value)
{
    if (value == m_borderColor)
        return;
    m_borderColor = value;
    update();
    emit colorsChanged();
}

void TYRNEdit::setDisableColor(const QColor& value)
{
    if (value == m_disableColor)
        return;
    m_disableColor = value;
    update();
    emit colorsChanged();
}

void TYRNEdit::setUnfocusedColor(const QColor& value)
{
    if (value == m_unfocusedColor)
        return;
    m_unfocusedColor = value;
    update();
    emit colorsChanged();
}

QColor TYRNEdit::color() const
{
    return palette().color(QPalette::Active, QPalette::Base);
}

void TYRNEdit::setColor(const QColor& value)
{
    if (value == color() && palette().color(QPalette::Disabled, QPalette::Base) == value)
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::All, QPalette::Base, value);
    setPalette(pal);
    emit colorsChanged();
}

void TYRNEdit::setInputStyle(TInputStyle value)
{
    if (value == m_inputStyle)
        return;
    m_inputStyle = value;
    setInputMethodHints(value == ISText ? Qt::ImhNone : Qt::ImhFormattedNumbersOnly);
    if (value == ISText)
        setText(QString());
    else
        setText(DisplayText(value, m_decimalLength, m_value));
    emit inputStyleChanged();
}

void TYRNEdit::setDecimalLength(int value)
{
    value = qMax(0, value);
    if (value == m_decimalLength)
        return;
    m_decimalLength = value;
    setValue(m_value);
    emit inputStyleChanged();
}

void TYRNEdit::setValue(double value)
{
    if (m_inputStyle == ISText)
        return;
    const bool changed = value != m_value;
    m_value = value;
    // The text change parses the display text back, so Value follows what is shown.
    setText(DisplayText(m_inputStyle, m_decimalLength, value));
    if (changed)
        emit valueChanged(m_value);
}

void TYRNEdit::setTextAlignment(qmrt::TAlignment value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    Qt::Alignment h = Qt::AlignLeft;
    if (value == qmrt::taRightJustify)
        h = Qt::AlignRight;
    else if (value == qmrt::taCenter)
        h = Qt::AlignHCenter;
    setAlignment(h | Qt::AlignVCenter);
}

void TYRNEdit::setSideLines(TSideLines value)
{
    if (value != m_sideLines) {
        m_sideLines = value;
        emit sideLinesChanged();
    }
    update();
}

void TYRNEdit::setCustomedHintType(yrn::THintType value)
{
    if (!m_hint.SetType(value))
        return;
    update();
    emit hintChanged();
}

void TYRNEdit::setCustomedHintText(const QString& value)
{
    bool emptinessChanged = false;
    if (!m_hint.SetText(value, &emptinessChanged))
        return;
    if (emptinessChanged)
        update();
    emit hintChanged();
}

bool TYRNEdit::inErrorState() const
{
    return m_hint.InErrorState();
}

void TYRNEdit::setHot(bool hot)
{
    if (hot == m_hot)
        return;
    m_hot = hot;
    updateTextColor();
    update();
}

void TYRNEdit::setFontColor(const QColor& value)
{
    if (value == m_fontColor && palette().color(QPalette::Disabled, QPalette::Text) == value)
        return;
    m_fontColor = value;
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::PlaceholderText, value);
    pal.setColor(QPalette::Disabled, QPalette::Text, value);
    setPalette(pal);
    updateTextColor();
    emit colorsChanged();
}

void TYRNEdit::updateTextColor()
{
    QPalette pal = palette();
    const QColor text = isReadOnly() ? m_fontColor : vcl::toQColor(m_hot ? HotTextColor : IdleTextColor);
    pal.setColor(QPalette::Active, QPalette::Text, text);
    pal.setColor(QPalette::Inactive, QPalette::Text, text);
    setPalette(pal);
}

// The maximum length counts UTF-16 units and cuts where it falls, also between the two halves of a
// character outside the BMP: the half left behind goes, so that no text of the box holds one.
void TYRNEdit::DropHalfCharacters()
{
    const QString typed = text();
    const int cursor = cursorPosition();
    QString whole;
    int wholeCursor = cursor;
    bool dropped = false;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        if (c.isHighSurrogate() && i + 1 < typed.size() && typed.at(i + 1).isLowSurrogate()) {
            whole += c;
            whole += typed.at(++i);
        } else if (c.isSurrogate()) {
            dropped = true;
            if (i < cursor)
                --wholeCursor;
        } else {
            whole += c;
        }
    }
    if (!dropped)
        return;
    setText(whole);
    setCursorPosition(wholeCursor);
}

void TYRNEdit::CMChanged()
{
    if (m_inputStyle == ISText)
        return;
    double v = 0;
    if (!ParseText(m_inputStyle, text(), &v)) {
        qWarning().noquote() << "[TYRNEdit.CMChanged]"
                             << QStringLiteral("'%1' is not a valid floating point value").arg(text());
        return;
    }
    if (v != m_value) {
        m_value = v;
        emit valueChanged(v);
    }
}

void TYRNEdit::ReformatOnExit()
{
    if (m_inputStyle == ISText)
        return;
    const double before = m_value;
    {
        // The forms' change handlers do not see the reformatting; Value still follows the text.
        const bool wasBlocked = blockSignals(true);
        const auto restore = qScopeGuard([&] { blockSignals(wasBlocked); });
        const auto setAndParse = [this](const QString& t) {
            setText(t);
            CMChanged();
        };
        QString t = text();
        if (t.isEmpty())
            t = QStringLiteral("0");
        double v = 0;
        if (convert(t, &v)) {
            if (m_inputStyle == ISNumber) {
                m_value = v;
                setAndParse(DisplayText(m_inputStyle, m_decimalLength, v));
            } else {
                m_value = v;
                const QString general = QString::number(v, 'g', 15);
                setAndParse(general);
                double again = 0;
                if (convert(general, &again))
                    setAndParse(DisplayText(m_inputStyle, m_decimalLength, again));
            }
        }
    }
    if (m_value != before)
        emit valueChanged(m_value);
}

void TYRNEdit::ShowErrorBubble()
{
    if (!m_hint.HasHint())
        return;
    m_hint.Bubble(this)->ShowAt(windowRect(this), m_hint.text(), 0, false);
}

void TYRNEdit::ReleaseErrorBubble()
{
    m_hint.Release();
}

void TYRNEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        setColor(isEnabled() ? vcl::toQColor(vcl::clWindow) : vcl::toQColor(DisabledBackground));
    else if (event->type() == QEvent::ReadOnlyChange && testAttribute(Qt::WA_WState_Created))
        // Kept: either way; forms that make a box writable again set Color themselves.
        setColor(vcl::toQColor(DisabledBackground));
    if (event->type() == QEvent::ReadOnlyChange)
        updateTextColor();
    QLineEdit::changeEvent(event);
}

void TYRNEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_inputStyle == ISText)
        QLineEdit::contextMenuEvent(event);
    else
        event->accept();
}

void TYRNEdit::enterEvent(QEnterEvent* event)
{
    setHot(true);
    QLineEdit::enterEvent(event);
    emit mouseMoveIn();
}

void TYRNEdit::leaveEvent(QEvent* event)
{
    if (!hasFocus())
        setHot(false);
    QLineEdit::leaveEvent(event);
    emit mouseMoveOut();
}

void TYRNEdit::focusInEvent(QFocusEvent* event)
{
    // A pop-up (the context menu) takes no focus from the box: its state look stays.
    if (event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusInEvent(event);
        return;
    }
    if (m_inputStyle != ISText)
        setText(plainFormat(m_decimalLength, m_value));
    setHot(true);
    QLineEdit::focusInEvent(event);
    update();
    ShowErrorBubble();
}

void TYRNEdit::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    ReformatOnExit();
    setHot(false);
    QLineEdit::focusOutEvent(event);
    update();
    ReleaseErrorBubble();
    // Leaving for another control, not for another window, re-arms the select-all click.
    if (event->reason() != Qt::ActiveWindowFocusReason)
        m_selectAllDone = false;
}

bool TYRNEdit::acceptsNumericChar(QChar ch) const
{
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
        return true;
    if (ch == QLatin1Char('.'))
        return !text().contains(QLatin1Char('.'));
    return false;
}

void TYRNEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_inputStyle != ISText && !event->commitString().isEmpty()) {
        // Committed text goes through the same filter as typed characters.
        QString kept;
        bool dot = text().contains(QLatin1Char('.'));
        for (const QChar ch : event->commitString()) {
            if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
                kept += ch;
            else if (ch == QLatin1Char('.') && !dot) {
                kept += ch;
                dot = true;
            }
        }
        if (kept != event->commitString()) {
            QInputMethodEvent filtered(event->preeditString(), event->attributes());
            filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
            QLineEdit::inputMethodEvent(&filtered);
            event->accept();
            return;
        }
    }
    QLineEdit::inputMethodEvent(event);
    // The input method moved its window: let the bubble follow if the box moved.
    if (TControlMsgHint* bubble = m_hint.CurrentBubble(); bubble && isVisible())
        platform::PostMessage(bubble->handle(), platform::WM_BUBBLEMOVE, hwnd());
}

void TYRNEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_tabOnEnter
        && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        emit returnPressed();
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        event->accept();
        return;
    }
    if (m_inputStyle != ISText && !event->matches(QKeySequence::Copy)) {
        const QString t = event->text();
        const bool ctrlLetter = (mods & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z;
        const bool printable = !t.isEmpty() && t.at(0).isPrint();
        if (ctrlLetter || (printable && !(mods & Qt::ControlModifier) && !acceptsNumericChar(t.at(0)))) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TYRNEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && !m_selectAllDone) {
        selectAll();
        m_selectAllDone = true;
    }
}

void TYRNEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    const QRect r = rect();
    const bool enabled = isEnabled();
    const auto color = [](int index) { return yrn::BorderStateColor(index); };
    if (m_sideLines == TSideLines(SL_LEFT | SL_RIGHT | SL_TOP | SL_BUTTOM)) {
        int inner = yrn::bcNormalInner;
        if (!enabled || isReadOnly())
            inner = yrn::bcNormalInner;
        else if (inErrorState())
            inner = yrn::bcErrorInner;
        else if (m_hot)
            inner = yrn::bcHotInner;
        yrn::DrawRoundBorder(painter, r, color(inner), color(inner + 1));
        return;
    }
    const QColor white(255, 255, 255);
    painter.setPen(Qt::NoPen);
    const auto frame = [&](const QColor& c) {
        painter.fillRect(r.left(), r.top(), r.width(), 1, c);
        painter.fillRect(r.left(), r.bottom(), r.width(), 1, c);
        painter.fillRect(r.left(), r.top(), 1, r.height(), c);
        painter.fillRect(r.right(), r.top(), 1, r.height(), c);
    };
    if (!enabled) {
        frame(white);
        return;
    }
    int line = yrn::bcNormalInner;
    if (isReadOnly())
        line = yrn::bcReadOnlyLine;
    else if (inErrorState())
        line = yrn::bcErrorInner;
    else if (m_hot)
        line = yrn::bcHotInner;
    frame(color(line));
    const int inner = qMax(0, r.height() - 2);
    if (!(m_sideLines & SL_LEFT))
        painter.fillRect(r.left(), r.top() + 1, 1, inner, white);
    if (!(m_sideLines & SL_RIGHT))
        painter.fillRect(r.right(), r.top() + 1, 1, inner, white);
    if (!(m_sideLines & SL_TOP))
        painter.fillRect(r.left(), r.top(), r.width(), 1, white);
    if (!(m_sideLines & SL_BUTTOM))
        painter.fillRect(r.left(), r.bottom(), r.width(), 1, white);
}

TControlMsgHint* TYRNEdit::errorBubble() const
{
    return m_hint.CurrentBubble();
}
