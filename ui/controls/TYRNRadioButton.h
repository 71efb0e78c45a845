#pragma once

#include "ui/controls/TSelectButton.h"
#include "ui/draw/FrameStyles.h"

#include <QColor>
#include <QPixmap>
#include <QRadioButton>
#include <QString>

// The radio button of the control set: Qt's checked state and exclusivity among the buttons of one
// parent, painted completely by the control. The circle is a frame of a five-frame glyph strip
// (normal, focused, hot, pressed, disabled; Glyph unchecked, CheckedGlyph checked), or a vector
// circle with a dot when the strip of the state is empty. With TabOnEnter, Enter moves the focus on
// as Tab does. The focus and unfocus colours are stored only.
class TYRNRadioButton : public TSelectButton<QRadioButton>
{
    Q_OBJECT
    Q_PROPERTY(qmrt::TAlignment Alignment READ alignment WRITE setAlignment NOTIFY appearanceChanged)
    Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent NOTIFY appearanceChanged)
    Q_PROPERTY(int IconSpace READ iconSpace WRITE setIconSpace NOTIFY appearanceChanged)
    Q_PROPERTY(bool DrawFocusRect READ drawFocusRect WRITE setDrawFocusRect NOTIFY appearanceChanged)
    Q_PROPERTY(int ThumbWidth READ thumbWidth WRITE setThumbWidth NOTIFY appearanceChanged)
    Q_PROPERTY(QPixmap Glyph READ glyph WRITE setGlyph NOTIFY glyphChanged)
    Q_PROPERTY(QPixmap CheckedGlyph READ checkedGlyph WRITE setCheckedGlyph NOTIFY glyphChanged)
    Q_PROPERTY(QColor Color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor DisabledColor READ disabledColor WRITE setDisabledColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor CheckPointColor READ checkPointColor WRITE setCheckPointColor NOTIFY appearanceChanged)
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
    Q_PROPERTY(bool TabOnEnter READ tabOnEnter WRITE setTabOnEnter)
    Q_PROPERTY(bool TabStop READ tabStop WRITE setTabStop)
    Q_PROPERTY(QString ExtraTag READ extraTag WRITE setExtraTag)

public:
    explicit TYRNRadioButton(QWidget* parent = nullptr);
    explicit TYRNRadioButton(const QString& caption, QWidget* parent = nullptr);
    ~TYRNRadioButton() override;

    qmrt::TAlignment alignment() const { return m_alignment; }
    void setAlignment(qmrt::TAlignment value);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool value);
    int iconSpace() const { return m_iconSpace; }
    void setIconSpace(int value);
    bool drawFocusRect() const { return m_drawFocusRect; }
    void setDrawFocusRect(bool value);
    int thumbWidth() const { return m_thumbWidth; }
    // Below 2 the desktop's thumb width less 4 (13) is taken.
    void setThumbWidth(int value);
    QPixmap glyph() const { return m_glyph; }
    void setGlyph(const QPixmap& value);
    QPixmap checkedGlyph() const { return m_checkedGlyph; }
    void setCheckedGlyph(const QPixmap& value);
    QColor color() const { return m_color; }
    void setColor(const QColor& value);
    QColor disabledColor() const { return m_disabledColor; }
    void setDisabledColor(const QColor& value);
    QColor checkPointColor() const { return m_checkPointColor; }
    void setCheckPointColor(const QColor& value);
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
    bool tabOnEnter() const { return m_tabOnEnter; }
    void setTabOnEnter(bool value) { m_tabOnEnter = value; }
    // Without a tab stop Tab passes the button by; a click still focuses it.
    bool tabStop() const { return focusPolicy() == Qt::StrongFocus; }
    void setTabStop(bool value) { setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus); }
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
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void init();
    void setColorField(QColor& field, const QColor& value, bool redrawUnchanged = false);
    void RedrawCheck() override;
    void PaintRadioButton(QPainter& painter);

    qmrt::TAlignment m_alignment = qmrt::taLeftJustify;
    bool m_transparent = false;
    int m_iconSpace = 8;
    bool m_drawFocusRect = false;
    int m_thumbWidth = 16;
    QPixmap m_glyph;
    QPixmap m_checkedGlyph;
    QColor m_color;
    QColor m_disabledColor;
    QColor m_checkPointColor;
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
    bool m_tabOnEnter = true;
    QString m_extraTag;
};
