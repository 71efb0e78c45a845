#pragma once

#include "ui/controls/PngImageControl.h"

// A button drawn from PNG images with alpha: normal, hover, pressed, released and disabled. Without
// a disabled image it shows the normal one faded to a third of its opacity. A pop-up arrow is drawn
// at the right edge while a pop-up menu is set.
class TPNGImageButton : public PngImageControl
{
    Q_OBJECT
    Q_PROPERTY(QPixmap PngImg READ pngImg WRITE setPngImg NOTIFY pictureChange)
    Q_PROPERTY(QPixmap PngOver READ pngOver WRITE setPngOver NOTIFY pictureChange)
    Q_PROPERTY(QPixmap PngDown READ pngDown WRITE setPngDown NOTIFY pictureChange)
    Q_PROPERTY(QPixmap PngUp READ pngUp WRITE setPngUp NOTIFY pictureChange)
    Q_PROPERTY(QPixmap PngDisabled READ pngDisabled WRITE setPngDisabled NOTIFY pictureChange)
    Q_PROPERTY(QPixmap PopupArrow READ popupArrow WRITE setPopupArrow NOTIFY drawingChanged)
    Q_PROPERTY(int PopupArrowOffsetX READ popupArrowOffsetX WRITE setPopupArrowOffsetX NOTIFY drawingChanged)
    Q_PROPERTY(int PopupArrowOffsetY READ popupArrowOffsetY WRITE setPopupArrowOffsetY NOTIFY drawingChanged)
    Q_PROPERTY(ImageKind CurrentImage READ currentImage NOTIFY currentImageChanged)

public:
    // Which of the button's images is the current one.
    enum ImageKind
    {
        ikNone,
        ikImg,
        ikOver,
        ikDown,
        ikUp,
        ikDisabled
    };
    Q_ENUM(ImageKind)

    explicit TPNGImageButton(QWidget* parent = nullptr);
    ~TPNGImageButton() override;

    QPixmap pngImg() const { return m_images[ikImg]; }
    void setPngImg(const QPixmap& value);
    QPixmap pngOver() const { return m_images[ikOver]; }
    void setPngOver(const QPixmap& value) { SetImage(ikOver, value); }
    QPixmap pngDown() const { return m_images[ikDown]; }
    void setPngDown(const QPixmap& value) { SetImage(ikDown, value); }
    QPixmap pngUp() const { return m_images[ikUp]; }
    void setPngUp(const QPixmap& value) { SetImage(ikUp, value); }
    QPixmap pngDisabled() const { return m_images[ikDisabled]; }
    void setPngDisabled(const QPixmap& value);
    QPixmap popupArrow() const { return m_popupArrow; }
    void setPopupArrow(const QPixmap& value);
    int popupArrowOffsetX() const { return m_popupArrowOffset.x(); }
    void setPopupArrowOffsetX(int value);
    int popupArrowOffsetY() const { return m_popupArrowOffset.y(); }
    void setPopupArrowOffsetY(int value);

    ImageKind currentImage() const { return m_current; }

signals:
    void currentImageChanged(TPNGImageButton::ImageKind kind);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Drawn over the image (the caption of the Ex button).
    virtual void PaintOverlay(QPainter& painter);
    // Whether hover and release change the image; a pressed grouped button keeps its pressed image.
    virtual bool HoverChangesImage() const { return true; }
    virtual bool ReleaseChangesImage() const { return true; }
    // After the press rules and the mouseDown signal.
    virtual void AfterLeftPress() { }

    void SetCurrent(ImageKind kind);
    const QPixmap& Image(ImageKind kind) const { return m_images[kind]; }

private:
    void SetImage(ImageKind kind, const QPixmap& value);
    void PngChanged(ImageKind kind);
    void LeftPress(QMouseEvent* event);

    QPixmap m_images[ikDisabled + 1];
    bool m_disabledMade = false; // PngDisabled was faded from PngImg, not given
    QPixmap m_popupArrow;
    QPoint m_popupArrowOffset;
    ImageKind m_current = ikNone;
};
