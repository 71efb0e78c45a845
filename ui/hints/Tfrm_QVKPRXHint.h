#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include <memory>

namespace Ui {
class Tfrm_QVKPRXHint;
}

// The style sheet of the balloon hints, never shown: the hint font, the new style's border and
// fill colours and the hint pauses are what its labels and edits carry.
class Tfrm_QVKPRXHint : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DefaultHintHidePause = 60000;
    static constexpr int DefaultHintPause = 500;

    explicit Tfrm_QVKPRXHint(QWidget* parent = nullptr);
    ~Tfrm_QVKPRXHint() override;

    // lbl_Font's font.
    QFont hintFont() const;
    // Font colours of lbl_ng_BorderColor and lbl_ng_BgkColor.
    QColor newStyleBorderColor() const;
    QColor newStyleBackColor() const;
    // edt_HHPause and edt_HintPause in milliseconds, the defaults when not a number.
    int hintHidePause() const;
    int hintPause() const;

private:
    std::unique_ptr<Ui::Tfrm_QVKPRXHint> ui;
};
