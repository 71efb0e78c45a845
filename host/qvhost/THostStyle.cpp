/*
 * Puts off loading two tool-bar icons until something paints or measures them, and sets the
 * application's font families. The style hands out an icon whose engine remembers the base style
 * and the picture wanted; the engine's drawing and size methods all go through icon(), which asks
 * that style once and keeps the answer.
 */
#include "host/qvhost/THostStyle.h"

#include "platform/Fonts.h"
#include "shell/intf/TessalibIntf.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace {

// An icon made by the base style when it is first needed.
class TDeferredIconEngine : public QIconEngine
{
public:
    TDeferredIconEngine(QPointer<QStyle> style, QStyle::StandardPixmap which)
        : style_(std::move(style))
        , which_(which)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    // Not null before it is read: the style's arrows always have a picture.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("TDeferredIconEngine"); }
    QIconEngine* clone() const override
    {
        // QIcon clones an engine when a shared icon is about to change. The copy takes over a
        // picture already read; one cloned earlier reads its own later.
        auto* copy = new TDeferredIconEngine(style_, which_);
        copy->icon_ = icon_;
        copy->read_ = read_;
        return copy;
    }

private:
    const QIcon& icon()
    {
        if (!read_) {
            // Set before asking, so an empty answer is kept too and the style is not asked again.
            read_ = true;
            if (style_)
                icon_ = style_->standardIcon(which_);
        }
        return icon_;
    }

    // An icon can outlive the style. The pointer then turns null, and an icon not yet read stays
    // empty instead of calling a deleted object.
    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool read_ = false;
};

} // namespace

THostStyle::THostStyle() = default;

QIcon THostStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    // The engine gets the base style, not this one: asking this one would only return another
    // deferred icon. The QIcon owns the engine.
    if (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new TDeferredIconEngine(baseStyle(), standardIcon));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void InstallSkinApplicationFont()
{
    QFont font = QApplication::font();
    // Only the families are replaced; size and weight stay those of the font read above.
    font.setFamilies(platform::FontFamilies(tessalib::SkinFontName()));
    QApplication::setFont(font);
}
