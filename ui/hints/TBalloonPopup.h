#pragma once

#include <QString>

#include <array>

// A balloon tip pointing at a screen point, shown and closed by the host framework library. The
// balloon is the library's: it closes after the time-out or on CloseBalloon.
class TBalloonPopup
{
public:
    // Passed to the library as they stand; kind 2 is a plain text balloon.
    quint8 Kind() const { return m_kind; }
    void setKind(quint8 value) { m_kind = value; }
    quint8 Flag() const { return m_flag; }
    void setFlag(quint8 value) { m_flag = value; }
    // Left, top, right, bottom: 16 bytes whose address the library gets.
    const std::array<qint32, 4>& Rect() const { return m_rect; }
    void setRect(const std::array<qint32, 4>& value) { m_rect = value; }
    int Value() const { return m_value; }
    void setValue(int value) { m_value = value; }
    // Milliseconds.
    int TimeOut() const { return m_timeOut; }
    void setTimeOut(int value) { m_timeOut = value; }

    // Text and Title at the screen point (X, Y).
    void ShowBalloon(const QString& Text, const QString& Title, int X, int Y);
    // A plain balloon without title: the kind becomes 2.
    void PopupText(const QString& Text, int X, int Y);
    void CloseBalloon();

private:
    void Popup(const QString& Text, const QString* Title, int X, int Y);

    quint8 m_kind = 0;
    quint8 m_flag = 1;
    std::array<qint32, 4> m_rect{};
    int m_value = 0;
    int m_timeOut = 5000;
};
