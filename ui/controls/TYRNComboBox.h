#pragma once

#include "platform/QvPlatformGlobal.h"
#include "ui/controls/YRNPublic.h"
#include "ui/draw/VclColor.h"
#include "ui/hints/TCustomedHint.h"

#include <QColor>
#include <QComboBox>
#include <QPointer>
#include <QStringList>

#include <memory>

class QLabel;
class TControlMsgHint;
namespace platform {
class TWindowHandle;
}

// The combo box of the control set: a rounded two-ring frame and its own chevron in the state
// colours (normal, dropped down, error), Enter acting as Tab, the error bubble above the box while
// it has the focus (drop-down-list style only), a drop-down list as wide as the longest item, and
// a tool tip with the full text of a highlighted item wider than the box. The Select*/UnSelect*,
// OutBackGroudColor and DisableColor properties are stored for the forms but do not change the
// painting.
class TYRNComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(TComboBoxStyle Style READ comboStyle WRITE setComboStyle)
    Q_PROPERTY(vcl::TColor Color READ colorVcl WRITE setColorVcl NOTIFY colorsChanged)
    Q_PROPERTY(
        vcl::TColor SelectButtonColor READ selectButtonColorVcl WRITE setSelectButtonColorVcl NOTIFY colorsChanged)
    Q_PROPERTY(
        vcl::TColor SelectBorderColor READ selectBorderColorVcl WRITE setSelectBorderColorVcl NOTIFY colorsChanged)
    Q_PROPERTY(vcl::TColor UnSelectButtonColor READ unSelectButtonColorVcl WRITE setUnSelectButtonColorVcl NOTIFY
                   colorsChanged)
    Q_PROPERTY(vcl::TColor UnSelectBorderColor READ unSelectBorderColorVcl WRITE setUnSelectBorderColorVcl NOTIFY
                   colorsChanged)
    Q_PROPERTY(
        vcl::TColor OutBackGroudColor READ outBackGroudColorVcl WRITE setOutBackGroudColorVcl NOTIFY colorsChanged)
    Q_PROPERTY(vcl::TColor DisableColor READ disableColorVcl WRITE setDisableColorVcl NOTIFY colorsChanged)
    Q_PROPERTY(vcl::TColor HintBackGroundColor READ hintBackGroundColorVcl WRITE setHintBackGroundColorVcl NOTIFY
                   colorsChanged)
    Q_PROPERTY(bool ActiveHintWhenHidden READ activeHintWhenHidden WRITE setActiveHintWhenHidden)
    Q_PROPERTY(bool AutoCalDropArrayWidth READ autoCalDropArrayWidth WRITE setAutoCalDropArrayWidth)
    Q_PROPERTY(QStringList RelateItems READ relateItems WRITE setRelateItems)
    Q_PROPERTY(bool ShowRelateItems READ showRelateItems WRITE setShowRelateItems)
    Q_PROPERTY(QString ItemsHeaderWord READ itemsHeaderWord WRITE setItemsHeaderWord)
    Q_PROPERTY(QString RelateItemsHeaderWord READ relateItemsHeaderWord WRITE setRelateItemsHeaderWord)
    Q_PROPERTY(bool TabOnEnter READ tabOnEnter WRITE setTabOnEnter)
    Q_PROPERTY(yrn::THintType CustomedHintType READ customedHintType WRITE setCustomedHintType NOTIFY hintChanged)
    Q_PROPERTY(QString CustomedHintText READ customedHintText WRITE setCustomedHintText NOTIFY hintChanged)
    Q_PROPERTY(QString ExtraTag READ extraTag WRITE setExtraTag)

public:
    // Layout (VCL) values of the colour properties.
    QV_VCL_COLOR(color, setColor)
    QV_VCL_COLOR(selectButtonColor, setSelectButtonColor)
    QV_VCL_COLOR(selectBorderColor, setSelectBorderColor)
    QV_VCL_COLOR(unSelectButtonColor, setUnSelectButtonColor)
    QV_VCL_COLOR(unSelectBorderColor, setUnSelectBorderColor)
    QV_VCL_COLOR(outBackGroudColor, setOutBackGroudColor)
    QV_VCL_COLOR(disableColor, setDisableColor)
    QV_VCL_COLOR(hintBackGroundColor, setHintBackGroundColor)

    // Streamed values. csDropDown and csSimple have an edit field; the others are lists.
    enum TComboBoxStyle
    {
        csDropDown = 0,
        csSimple = 1,
        csDropDownList = 2,
        csOwnerDrawFixed = 3,
        csOwnerDrawVariable = 4,
    };
    Q_ENUM(TComboBoxStyle)

    // Windows metrics the layout of the button area and the list width were made with.
    static constexpr int CxHThumb = 17;
    static constexpr int CxHScroll = 17;
    static constexpr vcl::TColor DisabledBackground = 0xF5F2F0;
    static constexpr vcl::TColor HintTextColor = 0xFF00FF;

    explicit TYRNComboBox(QWidget* parent = nullptr);
    ~TYRNComboBox() override;

    TComboBoxStyle comboStyle() const { return m_style; }
    void setComboStyle(TComboBoxStyle value);
    QColor color() const;
    void setColor(const QColor& value);
    QColor selectButtonColor() const { return m_selectButtonColor; }
    void setSelectButtonColor(const QColor& value);
    QColor selectBorderColor() const { return m_selectBorderColor; }
    void setSelectBorderColor(const QColor& value);
    QColor unSelectButtonColor() const { return m_unSelectButtonColor; }
    void setUnSelectButtonColor(const QColor& value);
    QColor unSelectBorderColor() const { return m_unSelectBorderColor; }
    void setUnSelectBorderColor(const QColor& value);
    QColor outBackGroudColor() const { return m_outBackGroudColor; }
    void setOutBackGroudColor(const QColor& value);
    QColor disableColor() const { return m_disableColor; }
    void setDisableColor(const QColor& value);
    QColor hintBackGroundColor() const { return m_hintBackGroundColor; }
    void setHintBackGroundColor(const QColor& value);
    bool activeHintWhenHidden() const { return m_activeHintWhenHidden; }
    void setActiveHintWhenHidden(bool value) { m_activeHintWhenHidden = value; }
    bool autoCalDropArrayWidth() const { return m_autoCalDropArrayWidth; }
    void setAutoCalDropArrayWidth(bool value);
    QStringList relateItems() const { return m_relateItems; }
    void setRelateItems(const QStringList& value) { m_relateItems = value; }
    bool showRelateItems() const { return m_showRelateItems; }
    void setShowRelateItems(bool value) { m_showRelateItems = value; }
    QString itemsHeaderWord() const { return m_itemsHeaderWord; }
    void setItemsHeaderWord(const QString& value) { m_itemsHeaderWord = value; }
    QString relateItemsHeaderWord() const { return m_relateItemsHeaderWord; }
    void setRelateItemsHeaderWord(const QString& value) { m_relateItemsHeaderWord = value; }
    bool tabOnEnter() const { return m_tabOnEnter; }
    void setTabOnEnter(bool value) { m_tabOnEnter = value; }
    yrn::THintType customedHintType() const { return m_hint.type(); }
    void setCustomedHintType(yrn::THintType value);
    QString customedHintText() const { return m_hint.text(); }
    void setCustomedHintText(const QString& value);
    QString extraTag() const { return m_extraTag; }
    void setExtraTag(const QString& value) { m_extraTag = value; }

    bool isHot() const { return m_hot; }
    bool isDroppedDown() const { return m_droppedDown; }
    bool inErrorState() const;
    // The width the drop-down list is given at least (0 until one was set).
    int droppedWidth() const { return m_droppedWidth; }
    void setDroppedWidth(int value);
    TControlMsgHint* errorBubble() const;
    // The wide-item tool tip window.
    QLabel* hintWindow() const { return m_hintWindow; }
    HWND hwnd() const;
    // The tool tip's text for an item, with the related text when ShowRelateItems is set.
    QString ToolTipText(int index) const;
    // Width of the text area: the box without its button.
    int textAreaWidth() const { return width() - CxHThumb; }

    void showPopup() override;
    void hidePopup() override;

signals:
    void mouseMoveIn();
    void mouseMoveOut();
    void colorsChanged();
    void hintChanged();

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ItemHighlighted(int index);
    void ReapplyDropWidth();
    void HideItemHint();
    void ReleaseErrorBubble();
    void setHot(bool hot);
    void updateTextColor();
    void setStoredColor(QColor& field, const QColor& value);

    TComboBoxStyle m_style = csDropDown;
    QColor m_selectButtonColor;
    QColor m_selectBorderColor;
    QColor m_unSelectButtonColor;
    QColor m_unSelectBorderColor;
    QColor m_outBackGroudColor;
    QColor m_disableColor;
    QColor m_hintBackGroundColor;
    bool m_activeHintWhenHidden = false;
    bool m_autoCalDropArrayWidth = false;
    QStringList m_relateItems;
    bool m_showRelateItems = false;
    QString m_itemsHeaderWord;
    QString m_relateItemsHeaderWord;
    bool m_tabOnEnter = true;
    TCustomedHint m_hint;
    QString m_extraTag;
    bool m_hot = false;
    bool m_droppedDown = false;
    int m_droppedWidth = 0;
    QString m_lastDrawnText;
    QLabel* m_hintWindow = nullptr;
    mutable std::unique_ptr<platform::TWindowHandle> m_handle;
};
