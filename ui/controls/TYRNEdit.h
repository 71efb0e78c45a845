#pragma once

#include "platform/QvPlatformGlobal.h"
#include "ui/controls/YRNPublic.h"
#include "ui/draw/FrameStyles.h"
#include "ui/draw/VclColor.h"
#include "ui/hints/TCustomedHint.h"

#include <QColor>
#include <QLineEdit>
#include <QPointer>

#include <memory>

class TControlMsgHint;
class TPasswordCharStyle;
namespace platform {
class TWindowHandle;
}

// The single-line edit of the control set: plain text or a number shown as percent, number or
// money with a fixed count of decimals, a key filter for the numeric styles, Enter acting as Tab,
// a rounded two-ring border coloured by state (normal, hot, read-only or disabled, error) and the
// error bubble while it has the focus. BorderColor, DisableColor and UnfocusedColor are stored for
// the forms but the painting takes its colours from yrn::BorderStateColors.
class TYRNEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(vcl::TColor BorderColor READ borderColorVcl WRITE setBorderColorVcl NOTIFY colorsChanged)
    Q_PROPERTY(vcl::TColor DisableColor READ disableColorVcl WRITE setDisableColorVcl NOTIFY colorsChanged)
    Q_PROPERTY(vcl::TColor UnfocusedColor READ unfocusedColorVcl WRITE setUnfocusedColorVcl NOTIFY colorsChanged)
    Q_PROPERTY(vcl::TColor Color READ colorVcl WRITE setColorVcl NOTIFY colorsChanged)
    Q_PROPERTY(vcl::TColor FontColor READ fontColorVcl WRITE setFontColorVcl NOTIFY colorsChanged)
    Q_PROPERTY(TInputStyle InputStyle READ inputStyle WRITE setInputStyle NOTIFY inputStyleChanged)
    Q_PROPERTY(int DecimalLength READ decimalLength WRITE setDecimalLength NOTIFY inputStyleChanged)
    Q_PROPERTY(double Value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(qmrt::TAlignment Alignment READ textAlignment WRITE setTextAlignment)
    Q_PROPERTY(TSideLines SideLines READ sideLines WRITE setSideLines NOTIFY sideLinesChanged)
    Q_PROPERTY(bool TabOnEnter READ tabOnEnter WRITE setTabOnEnter)
    Q_PROPERTY(yrn::THintType CustomedHintType READ customedHintType WRITE setCustomedHintType NOTIFY hintChanged)
    Q_PROPERTY(QString CustomedHintText READ customedHintText WRITE setCustomedHintText NOTIFY hintChanged)
    Q_PROPERTY(QString ExtraTag READ extraTag WRITE setExtraTag)
    Q_PROPERTY(QString PasswordChar READ passwordChar WRITE setPasswordChar)

public:
    // Layout (VCL) values of the colour properties.
    QV_VCL_COLOR(borderColor, setBorderColor)
    QV_VCL_COLOR(disableColor, setDisableColor)
    QV_VCL_COLOR(unfocusedColor, setUnfocusedColor)
    QV_VCL_COLOR(color, setColor)
    QV_VCL_COLOR(fontColor, setFontColor)

    // Streamed values; do not reorder.
    enum TInputStyle
    {
        ISText = 0,
        ISPercent = 1,
        ISNumber = 2,
        IsCurrency = 3,
    };
    Q_ENUM(TInputStyle)

    // The streamed byte: bit 1 left, 2 right, 4 top, 8 bottom.
    enum TSideLine
    {
        SL_LEFT = 0x1,
        SL_RIGHT = 0x2,
        SL_TOP = 0x4,
        SL_BUTTOM = 0x8,
    };
    Q_DECLARE_FLAGS(TSideLines, TSideLine)
    Q_FLAG(TSideLines)

    // Background of a disabled or read-only box.
    static constexpr vcl::TColor DisabledBackground = 0xF5F2F0;
    static constexpr vcl::TColor HotTextColor = 3355443;
    static constexpr vcl::TColor IdleTextColor = 10066329;

    explicit TYRNEdit(QWidget* parent = nullptr);
    ~TYRNEdit() override;

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& value);
    QColor disableColor() const { return m_disableColor; }
    void setDisableColor(const QColor& value);
    QColor unfocusedColor() const { return m_unfocusedColor; }
    void setUnfocusedColor(const QColor& value);
    QColor color() const;
    void setColor(const QColor& value);
    // The font's colour. An enabled, writable box draws its text in the state colours instead
    // (HotTextColor, IdleTextColor); the font's colour shows in the prompt (the placeholder), on a
    // read-only box, which the platform paints as static text, and on a disabled one.
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& value);
    TInputStyle inputStyle() const { return m_inputStyle; }
    void setInputStyle(TInputStyle value);
    int decimalLength() const { return m_decimalLength; }
    void setDecimalLength(int value);
    double value() const { return m_value; }
    void setValue(double value);
    qmrt::TAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(qmrt::TAlignment value);
    TSideLines sideLines() const { return m_sideLines; }
    void setSideLines(TSideLines value);
    bool tabOnEnter() const { return m_tabOnEnter; }
    void setTabOnEnter(bool value) { m_tabOnEnter = value; }
    yrn::THintType customedHintType() const { return m_hint.type(); }
    void setCustomedHintType(yrn::THintType value);
    QString customedHintText() const { return m_hint.text(); }
    void setCustomedHintText(const QString& value);
    QString extraTag() const { return m_extraTag; }
    void setExtraTag(const QString& value) { m_extraTag = value; }
    // The character a password box shows for each one typed (the first of value); empty: the
    // platform's dot.
    QString passwordChar() const;
    void setPasswordChar(const QString& value);

    bool isHot() const { return m_hot; }
    // CustomedHintType htErr with a non-empty text.
    bool inErrorState() const;
    // The bubble shown while the box has the focus, if any.
    TControlMsgHint* errorBubble() const;
    // The box's window handle (created on first use); the bubble's re-place message carries it.
    HWND hwnd() const;

    // The display text of a number in a style: "%.Nf" with "%" after or "￥" before.
    static QString DisplayText(TInputStyle style, int decimals, double value);
    // The number of a display or typed text ("" is 0, one trailing "%" or leading "￥" dropped).
    static bool ParseText(TInputStyle style, const QString& text, double* value);

signals:
    void mouseMoveIn();
    void mouseMoveOut();
    void colorsChanged();
    void inputStyleChanged();
    void valueChanged(double value);
    void sideLinesChanged();
    void hintChanged();

protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void DropHalfCharacters();
    void CMChanged();
    void ReformatOnExit();
    void ShowErrorBubble();
    void ReleaseErrorBubble();
    void setHot(bool hot);
    void updateTextColor();
    bool acceptsNumericChar(QChar ch) const;

    QColor m_borderColor;
    QColor m_disableColor;
    QColor m_unfocusedColor;
    QColor m_fontColor;
    TInputStyle m_inputStyle = ISText;
    int m_decimalLength = 0;
    double m_value = 0;
    qmrt::TAlignment m_alignment = qmrt::taLeftJustify;
    TSideLines m_sideLines = TSideLines(SL_LEFT | SL_RIGHT | SL_TOP | SL_BUTTOM);
    bool m_tabOnEnter = true;
    TCustomedHint m_hint;
    QString m_extraTag;
    std::unique_ptr<TPasswordCharStyle> m_passwordStyle;
    bool m_hot = false;
    bool m_selectAllDone = false;
    mutable std::unique_ptr<platform::TWindowHandle> m_handle;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TYRNEdit::TSideLines)
