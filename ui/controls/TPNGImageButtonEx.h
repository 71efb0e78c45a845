#pragma once

#include "ui/controls/TPNGImageButton.h"
#include "ui/draw/FrameStyles.h"
#include "ui/draw/VclColor.h"

#include <QColor>

// The image button of the dialogs: a TPNGImageButton with a caption and radio groups. Grouped
// buttons (GroupIndex != 0) with a pressed image stay down once pressed, until a sibling of the same
// parent and group is pressed.
class TPNGImageButtonEx : public TPNGImageButton
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(qmrt::TAlignment Alignment READ alignment WRITE setAlignment NOTIFY captionChanged)
    Q_PROPERTY(int CaptionOffsetX READ captionOffsetX WRITE setCaptionOffsetX NOTIFY captionChanged)
    Q_PROPERTY(int CaptionOffsetY READ captionOffsetY WRITE setCaptionOffsetY NOTIFY captionChanged)
    Q_PROPERTY(int FontSpace READ fontSpace WRITE setFontSpace NOTIFY captionChanged)
    // The caption's colour (the layouts' Font.Color); the face and size are the widget's font.
    Q_PROPERTY(vcl::TColor FontColor READ fontColorVcl WRITE setFontColorVcl NOTIFY captionChanged)
    Q_PROPERTY(bool Down READ down WRITE setDown NOTIFY downChanged)
    Q_PROPERTY(int GroupIndex READ groupIndex WRITE setGroupIndex NOTIFY groupIndexChanged)

public:
    // Layout (VCL) values of the colour properties.
    QV_VCL_COLOR(fontColor, setFontColor)

    explicit TPNGImageButtonEx(QWidget* parent = nullptr);
    ~TPNGImageButtonEx() override;

    // The caption is the button's text, so accessibility and text() see it.
    QString caption() const { return text(); }
    void setCaption(const QString& value);
    qmrt::TAlignment alignment() const { return m_alignment; }
    void setAlignment(qmrt::TAlignment value);
    int captionOffsetX() const { return m_captionOffset.x(); }
    void setCaptionOffsetX(int value);
    int captionOffsetY() const { return m_captionOffset.y(); }
    void setCaptionOffsetY(int value);
    // Stored only; the caption is drawn without extra spacing.
    int fontSpace() const { return m_fontSpace; }
    void setFontSpace(int value);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& value);

    // The group state, not QAbstractButton's pressed state (isDown()); hides QAbstractButton::setDown
    // on purpose, so that a form setting "Down" reaches this one. Does not change the current image.
    bool down() const { return m_down; }
    void setDown(bool value);
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int value);

    // Releases every other Ex button of the same parent and group while this one is down.
    void ReleaseGroupSiblings();

signals:
    void captionChanged();
    void downChanged(bool value);
    void groupIndexChanged(int value);

protected:
    void PaintOverlay(QPainter& painter) override;
    bool HoverChangesImage() const override { return !m_down || m_groupIndex == 0; }
    bool ReleaseChangesImage() const override { return !m_down; }
    void AfterLeftPress() override;

private:
    qmrt::TAlignment m_alignment = qmrt::taCenter;
    QPoint m_captionOffset;
    int m_fontSpace = 0;
    QColor m_fontColor;
    bool m_down = false;
    int m_groupIndex = 0;
};
