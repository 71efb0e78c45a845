#include "ui/controls/TPasswordCharStyle.h"

#include <QApplication>

TPasswordCharStyle::TPasswordCharStyle(QChar Mask, QObject* Parent)
    : m_mask(Mask)
{
    setParent(Parent);
}

QStyle* TPasswordCharStyle::base()
{
    return QApplication::style();
}

int TPasswordCharStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const
{
    if (hint == SH_LineEdit_PasswordCharacter)
        return m_mask.unicode();
    return base()->styleHint(hint, option, widget, returnData);
}

void TPasswordCharStyle::polish(QWidget* widget)
{
    base()->polish(widget);
}

void TPasswordCharStyle::unpolish(QWidget* widget)
{
    base()->unpolish(widget);
}

// The application's own polish is the application style's business.
void TPasswordCharStyle::polish(QApplication*) { }

void TPasswordCharStyle::unpolish(QApplication*) { }

void TPasswordCharStyle::polish(QPalette& palette)
{
    base()->polish(palette);
}

QRect TPasswordCharStyle::itemTextRect(const QFontMetrics& metrics, const QRect& rect, int flags, bool enabled,
                                       const QString& text) const
{
    return base()->itemTextRect(metrics, rect, flags, enabled, text);
}

QRect TPasswordCharStyle::itemPixmapRect(const QRect& rect, int flags, const QPixmap& pixmap) const
{
    return base()->itemPixmapRect(rect, flags, pixmap);
}

void TPasswordCharStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                      bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    base()->drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

void TPasswordCharStyle::drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                                        const QPixmap& pixmap) const
{
    base()->drawItemPixmap(painter, rect, alignment, pixmap);
}

QPalette TPasswordCharStyle::standardPalette() const
{
    return base()->standardPalette();
}

void TPasswordCharStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    base()->drawPrimitive(element, option, painter, widget);
}

void TPasswordCharStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    base()->drawControl(element, option, painter, widget);
}

QRect TPasswordCharStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    return base()->subElementRect(element, option, widget);
}

void TPasswordCharStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const
{
    base()->drawComplexControl(control, option, painter, widget);
}

QStyle::SubControl TPasswordCharStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                             const QPoint& point, const QWidget* widget) const
{
    return base()->hitTestComplexControl(control, option, point, widget);
}

QRect TPasswordCharStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                         SubControl subControl, const QWidget* widget) const
{
    return base()->subControlRect(control, option, subControl, widget);
}

int TPasswordCharStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    return base()->pixelMetric(metric, option, widget);
}

QSize TPasswordCharStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                           const QWidget* widget) const
{
    return base()->sizeFromContents(type, option, contentsSize, widget);
}

QPixmap TPasswordCharStyle::standardPixmap(StandardPixmap pixmap, const QStyleOption* option,
                                           const QWidget* widget) const
{
    return base()->standardPixmap(pixmap, option, widget);
}

QIcon TPasswordCharStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    return base()->standardIcon(icon, option, widget);
}

QPixmap TPasswordCharStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                                const QStyleOption* option) const
{
    return base()->generatedIconPixmap(mode, pixmap, option);
}

int TPasswordCharStyle::layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                                      Qt::Orientation orientation, const QStyleOption* option,
                                      const QWidget* widget) const
{
    return base()->layoutSpacing(control1, control2, orientation, option, widget);
}
