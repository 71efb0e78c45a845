#include "ui/hints/TBalloonPopup.h"

#include "platform/Gbk.h"
#include "shell/intf/TessalibIntf.h"

#include <memory>

void TBalloonPopup::ShowBalloon(const QString& Text, const QString& Title, int X, int Y)
{
    Popup(Text, &Title, X, Y);
}

void TBalloonPopup::PopupText(const QString& Text, int X, int Y)
{
    m_kind = 2;
    Popup(Text, nullptr, X, Y);
}

void TBalloonPopup::CloseBalloon()
{
    DoCloseBalloon();
}

void TBalloonPopup::Popup(const QString& Text, const QString* Title, int X, int Y)
{
    const QByteArray text = gbk::fromUnicode(Text);
    const QByteArray title = Title ? gbk::fromUnicode(*Title) : QByteArray();
    // The library's scratch block: allocated for the call, freed after it.
    auto block = std::make_unique<char[]>(100);
    void* blockPointer = block.get();
    DoPopupBalloon(text.constData(), Title ? title.constData() : nullptr, X, Y, m_rect.data(), m_value, m_timeOut,
                   &blockPointer, m_kind, m_flag);
}
