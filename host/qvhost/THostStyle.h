#pragma once

#include <QProxyStyle>

// qvhost's style: the application's own, except that the pictures of the tool-bar extension
// arrows are read only when first drawn. Every menu bar asks for one when it is made, though it
// shows it only when its menus do not fit, and reading a picture file makes Qt load every
// picture-format plugin; a start would do that for nothing.
class THostStyle : public QProxyStyle
{
    Q_OBJECT

public:
    THostStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes the application font the platform's size in the skin's family, as the module's forms
// draw. The platform's sans font has no Chinese: every Chinese text in it would draw in a second
// font, looked up for it.
void InstallSkinApplicationFont();
