#pragma once

#include "ui/controls/PngImageControl.h"

// An image with up to three state images, chosen by StateIndex; the log-in viewer switches its
// pictures this way. A state whose image is empty cannot be selected.
class TPNGImageState : public PngImageControl
{
    Q_OBJECT
    Q_PROPERTY(QPixmap PngState1 READ pngState1 WRITE setPngState1 NOTIFY pictureChange)
    Q_PROPERTY(QPixmap PngState2 READ pngState2 WRITE setPngState2 NOTIFY pictureChange)
    Q_PROPERTY(QPixmap PngState3 READ pngState3 WRITE setPngState3 NOTIFY pictureChange)
    Q_PROPERTY(QPixmap StateDisabled READ stateDisabled WRITE setStateDisabled NOTIFY pictureChange)
    Q_PROPERTY(int StateIndex READ stateIndex WRITE setStateIndex NOTIFY stateIndexChanged)

public:
    explicit TPNGImageState(QWidget* parent = nullptr);
    ~TPNGImageState() override;

    QPixmap pngState1() const { return m_states[1]; }
    void setPngState1(const QPixmap& value) { SetState(1, value); }
    QPixmap pngState2() const { return m_states[2]; }
    void setPngState2(const QPixmap& value) { SetState(2, value); }
    QPixmap pngState3() const { return m_states[3]; }
    void setPngState3(const QPixmap& value) { SetState(3, value); }
    QPixmap stateDisabled() const { return m_stateDisabled; }
    void setStateDisabled(const QPixmap& value);
    int stateIndex() const { return m_stateIndex; }
    // 2 and 3 select those states, anything else the first; ignored when that state has no image.
    void setStateIndex(int value);

signals:
    void stateIndexChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void SetState(int index, const QPixmap& value);
    void StatePngChanged(const QPixmap& image, bool exact);

    QPixmap m_states[4]; // 1..3; 0 stands for no current image
    QPixmap m_stateDisabled;
    int m_stateIndex = 1;
    int m_current = 0;
};
