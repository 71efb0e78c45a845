#pragma once

#include "ui/controls/TSelectButton.h"
#include "ui/draw/FrameStyles.h"

#include <QCheckBox>
#include <QColor>
#include <QPixmap>
#include <QString>

// The check box of the control set: Qt's check state, keys and clicks, painted completely by the
// control. The box is a frame of a five-frame glyph strip (normal, focused, hot, pressed, disabled;
// Glyph unchecked, CheckedGlyph checked), or a vector box with a hook or a filled square when the
// strip of the state is empty. Enter moves the focus on as Tab does. Of the colours only
// DisabledColor, HookColor, the mouse-in, mouse-out and checked-area colours reach the painting;
// the focus and unfocus colours are stored only.
class TYRNCheckBox : public TSelectButton<QCheckBox>
{
    Q_OBJECT
    Q_PROPERTY(int IconSpace READ iconSpace WRITE setIconSpace NOTIFY appearanceChanged)
    Q_PROPERTY(bool DrawFocusRect READ drawFocusRect WRITE setDrawFocusRect NOTIFY appearanceChanged)
    Q_PROPERTY(int ThumbWidth READ thumbWidth WRITE setThumbWidth NOTIFY appearanceChanged)
    Q_PROPERTY(QPixmap Glyph READ glyph WRITE setGlyph NOTIFY glyphChanged)
    Q_PROPERTY(QPixmap CheckedGlyph READ checkedGlyph WRITE setCheckedGlyph NOTIFY glyphChanged)
    Q_PROPERTY(QColor Color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor DisabledColor READ disabledColor WRITE setDisabledColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor HookColor READ hookColor WRITE setHookColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor FocusBorderColor READ focusBorderColor WRITE setFocusBorderColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor FocusInnerColor READ focusInnerColor WRITE setFocusInnerColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor UnFocusBorderColor READ unFocusBorderColor WRITE setUnFocusBorderColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor UnFocusInnerColor READ unFocusInnerColor WRITE setUnFocusInnerColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor MouseInBorderColor READ mouseInBorderColor WRITE setMouseInBorderColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor MouseInInnerColor READ mouseInInnerColor WRITE setMouseInInnerColor NOTIFY appearanceChanged)
    Q_PROPERTY(
        QColor MouseOutBorderColor READ mouseOutBorderColor WRITE setMouseOutBorderColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor MouseOutInnerColor READ mouseOutInnerColor WRITE setMouseOutInnerColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor CheckedAreaSelectColor READ checkedAreaSelectColor WRITE setCheckedAreaSelectColor NOTIFY
                   appearanceChanged)
    Q_PROPERTY(QColor CheckedAreaSelectBorderColor READ checkedAreaSelectBorderColor WRITE
                   setCheckedAreaSelectBorderColor NOTIFY appearanceChanged)
    Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent NOTIFY appearanceChanged)
    Q_PROPERTY(THookStyle HookStyle READ hookStyle WRITE setHookStyle NOTIFY appearanceChanged)
    Q_PROPERTY(qmrt::TAlignment Alignment READ alignment WRITE setAlignment NOTIFY appearanceChanged)
    Q_PROPERTY(QString ExtraTag READ extraTag WRITE setExtraTag)

public:
    // Streamed values.
    enum THookStyle
    {
        HS_Hook = 0,
        HS_Rectangle = 1,
    };
    Q_ENUM(THookStyle)

    explicit TYRNCheckBox(QWidget* parent = nullptr);
    explicit TYRNCheckBox(const QString& caption, QWidget* parent = nullptr);
    ~TYRNCheckBox() override;

    int iconSpace() const { return m_iconSpace; }
    void setIconSpace(int value);
    bool drawFocusRect() const { return m_drawFocusRect; }
    void setDrawFocusRect(bool value);
    // Always 16: the check box keeps its box size whatever a layout stores.
    int thumbWidth() const { return m_thumbWidth; }
    void setThumbWidth(int value);
    QPixmap glyph() const { return m_glyph; }
    void setGlyph(const QPixmap& value);
    QPixmap checkedGlyph() const { return m_checkedGlyph; }
    void setCheckedGlyph(const QPixmap& value);
    QColor color() const { return m_color; }
    void setColor(const QColor& value);
    QColor disabledColor() const { return m_disabledColor; }
    void setDisabledColor(const QColor& value);
    QColor hookColor() const { return m_hookColor; }
    void setHookColor(const QColor& value);
    QColor focusBorderColor() const { return m_focusBorderColor; }
    void setFocusBorderColor(const QColor& value);
    QColor focusInnerColor() const { return m_focusInnerColor; }
    void setFocusInnerColor(const QColor& value);
    QColor unFocusBorderColor() const { return m_unFocusBorderColor; }
    void setUnFocusBorderColor(const QColor& value);
    QColor unFocusInnerColor() const { return m_unFocusInnerColor; }
    void setUnFocusInnerColor(const QColor& value);
    QColor mouseInBorderColor() const { return m_mouseInBorderColor; }
    void setMouseInBorderColor(const QColor& value);
    QColor mouseInInnerColor() const { return m_mouseInInnerColor; }
    void setMouseInInnerColor(const QColor& value);
    QColor mouseOutBorderColor() const { return m_mouseOutBorderColor; }
    void setMouseOutBorderColor(const QColor& value);
    QColor mouseOutInnerColor() const { return m_mouseOutInnerColor; }
    void setMouseOutInnerColor(const QColor& value);
    QColor checkedAreaSelectColor() const { return m_checkedAreaSelectColor; }
    void setCheckedAreaSelectColor(const QColor& value);
    QColor checkedAreaSelectBorderColor() const { return m_checkedAreaSelectBorderColor; }
    void setCheckedAreaSelectBorderColor(const QColor& value);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool value);
    THookStyle hookStyle() const { return m_hookStyle; }
    void setHookStyle(THookStyle value);
    qmrt::TAlignment alignment() const { return m_alignment; }
    void setAlignment(qmrt::TAlignment value);
    // Free text for the forms; the control never reads it.
    QString extraTag() const { return m_extraTag; }
    void setExtraTag(const QString& value) { m_extraTag = value; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void appearanceChanged();
    void glyphChanged();
    void mouseEnter();
    void mouseLeave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void init();
    void setColorField(QColor& field, const QColor& value, bool redrawUnchanged = false);
    void RedrawCheck() override;
    void PaintCheckBox(QPainter& painter);

    int m_iconSpace = 8;
    bool m_drawFocusRect = false;
    int m_thumbWidth = 16;
    QPixmap m_glyph;
    QPixmap m_checkedGlyph;
    QColor m_color;
    QColor m_disabledColor;
    QColor m_hookColor;
    QColor m_focusBorderColor;
    QColor m_focusInnerColor;
    QColor m_unFocusBorderColor;
    QColor m_unFocusInnerColor;
    QColor m_mouseInBorderColor;
    QColor m_mouseInInnerColor;
    QColor m_mouseOutBorderColor;
    QColor m_mouseOutInnerColor;
    QColor m_checkedAreaSelectColor;
    QColor m_checkedAreaSelectBorderColor;
    bool m_transparent = false;
    THookStyle m_hookStyle = HS_Hook;
    qmrt::TAlignment m_alignment = qmrt::taRightJustify;
    QString m_extraTag;
};
