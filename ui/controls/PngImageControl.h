#pragma once

#include <QAbstractButton>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

// What the PNG image button and the state image share: an image painted with its alpha over the
// parent (centred, stretched, nine-sliced or tiled), an icon overlay, auto-sizing to the image and
// the mouse events of the dialogs' handlers. Built on QAbstractButton for click tracking and so that
// forms and tests treat every image control as a button; it takes no focus.
class PngImageControl : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(bool Stretch READ stretch WRITE setStretch NOTIFY drawingChanged)
    Q_PROPERTY(bool Tile READ tile WRITE setTile NOTIFY drawingChanged)
    Q_PROPERTY(int FixedWidth READ fixedWidth WRITE setFixedWidth NOTIFY drawingChanged)
    Q_PROPERTY(int FixedHeight READ fixedHeight WRITE setFixedHeight NOTIFY drawingChanged)
    Q_PROPERTY(QPixmap Icon READ iconPicture WRITE setIconPicture NOTIFY drawingChanged)
    Q_PROPERTY(int IconOffsetX READ iconOffsetX WRITE setIconOffsetX NOTIFY drawingChanged)
    Q_PROPERTY(int IconOffsetY READ iconOffsetY WRITE setIconOffsetY NOTIFY drawingChanged)
    Q_PROPERTY(QMenu* PopupMenu READ popupMenu WRITE setPopupMenu NOTIFY drawingChanged)
    Q_PROPERTY(QWidget* FocusControl READ focusControl WRITE setFocusControl NOTIFY focusControlChanged)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize NOTIFY autoSizeChanged)
    Q_PROPERTY(bool ShowHint READ showHint WRITE setShowHint NOTIFY showHintChanged)

public:
    explicit PngImageControl(QWidget* parent = nullptr);
    ~PngImageControl() override;

    bool stretch() const { return m_stretch; }
    void setStretch(bool value);
    bool tile() const { return m_tile; }
    void setTile(bool value);
    int fixedWidth() const { return m_fixedWidth; }
    void setFixedWidth(int value);
    int fixedHeight() const { return m_fixedHeight; }
    void setFixedHeight(int value);
    QPixmap iconPicture() const { return m_icon; }
    void setIconPicture(const QPixmap& value);
    int iconOffsetX() const { return m_iconOffsetX; }
    void setIconOffsetX(int value);
    int iconOffsetY() const { return m_iconOffsetY; }
    void setIconOffsetY(int value);
    QMenu* popupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu* value);
    QWidget* focusControl() const { return m_focusControl; }
    void setFocusControl(QWidget* value);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool value);
    bool showHint() const { return m_showHint; }
    void setShowHint(bool value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where an unstretched image of imageSize lands in a control of clientSize: centred, an odd
    // difference leaving the extra pixel left and top; a larger image is squeezed into the control.
    static QRect CentredTarget(const QSize& clientSize, const QSize& imageSize);
    // The image with every alpha value divided by three, for a disabled control.
    static QPixmap MakeFadedPng(const QPixmap& source);

signals:
    void drawingChanged();
    void focusControlChanged();
    void autoSizeChanged();
    void showHintChanged();
    // After one of the control's images changed.
    void pictureChange();
    void doubleClicked();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void mouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void mouseEnter();
    void mouseLeave();

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // With AutoSize: the control takes the image's size (exact) or grows to it; empty images are ignored.
    void AutoSizeTo(const QPixmap& image, bool exact);
    // Draws image over the client rectangle as the settings say, then the arrow and the icon; an
    // empty image gives the dashed outline and nothing else.
    void PaintImage(QPainter& painter, const QPixmap& image, const QPixmap& popupArrow,
                    const QPoint& arrowOffset) const;

    static bool hasWidth(const QPixmap& image) { return !image.isNull() && image.width() > 0; }

private:
    void DrawStretched(QPainter& painter, const QRect& target, const QPixmap& image) const;

    bool m_stretch = false;
    bool m_tile = false;
    int m_fixedWidth = 0;
    int m_fixedHeight = 0;
    QPixmap m_icon;
    int m_iconOffsetX = 0;
    int m_iconOffsetY = 0;
    QPointer<QMenu> m_popupMenu;
    QPointer<QWidget> m_focusControl;
    bool m_autoSize = true;
    bool m_showHint = false;
    QSize m_sizeHint{50, 50};
};
