#include "company/wizard/TProcedureFlow.h"

#include "shell/EdgeGuard.h"
#include "shell/TraceLog.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>

namespace {

// The picture's resolution, as the fonts' point sizes are taken on it.
constexpr double DotsPerInch = 96;
// Outlines and metrics are taken at this pixel size and scaled: an em of any size, fractions too.
constexpr int ReferencePixels = 100;

double emPixels(double points)
{
    return points * DotsPerInch / 72;
}

// A text in the strip's font at an em of Em pixels: its outline with the baseline at y 0 and the
// start of its advance at x 0, and its metrics.
struct TText
{
    QPainterPath outline;
    double advance = 0;
    double ascent = 0;
    double lineHeight = 0;
    double em = 0;

    TText(const QString& text, double Em)
        : em(Em)
    {
        QFont font(QStringLiteral("微软雅黑"));
        font.setPixelSize(ReferencePixels);
        const QFontMetricsF metrics(font);
        const double scale = Em / ReferencePixels;
        QPainterPath path;
        path.addText(0, 0, font, text);
        outline = QTransform::fromScale(scale, scale).map(path);
        advance = metrics.horizontalAdvance(text) * scale;
        ascent = metrics.ascent() * scale;
        lineHeight = metrics.lineSpacing() * scale;
    }

    // The box the platform lays the text out in: a sixth of an em before and after its advance.
    QSizeF box() const { return QSizeF(advance + em / 3, lineHeight); }

    // The outline laid out with its box centred on Centre.
    QPainterPath centredOn(const QPointF& Centre) const
    {
        const QSizeF size = box();
        const QPointF topLeft = Centre - QPointF(size.width() / 2, size.height() / 2);
        return outline.translated(topLeft.x() + em / 6, topLeft.y() + ascent);
    }
};

} // namespace

TProcedureFlow::TProcedureFlow(int StepCount, QStringList Names)
    : m_stepCount(std::clamp(StepCount, 1, 255))
    , m_names(std::move(Names))
{
}

int TProcedureFlow::CurrentStep(int Step) const
{
    if (Step <= 0)
        return 1;
    return std::min(Step, m_stepCount);
}

QSizeF TProcedureFlow::MeasureText(const QString& Text, double Points)
{
    return TText(Text, emPixels(Points)).box();
}

void TProcedureFlow::LocateFlow(QPaintDevice& DC, int Step, const QSize& Size)
{
    TTraceScope trace("TProcedureFlow.LocateFlow");
    GuardEdge("TProcedureFlow.LocateFlow", [&] {
        if (DC.width() <= 0 || DC.height() <= 0)
            return;
        const int n = m_stepCount;
        const int current = CurrentStep(Step);
        const double e = EdgeLength;
        const double g = GapLength;
        const double b = BarHeight;
        const double r = OuterRadius;
        const double ri = InnerRadius;

        QPainter p(&DC);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.fillRect(QRect(QPoint(0, 0), Size), QColor(255, 255, 255, 255));
        p.setPen(Qt::NoPen);

        // The strip is 2E + N*2R + (N-1)*G = 160*N pixels wide, centred; the width's odd half stays.
        const qint64 stripWidth = qint64(2) * EdgeLength + qint64(n) * 2 * OuterRadius + qint64(n - 1) * GapLength;
        const double x0 = double(qint64(Size.width()) - stripWidth) / 2.0;
        m_origin = QPointF(x0, OriginY);
        const double y0 = OriginY;
        const double cy = y0 + b / 2;

        const auto fill = [&p](const QPainterPath& path, const QColor& colour) { p.fillPath(path, colour); };
        const auto rect = [](double x, double y, double w, double h) {
            QPainterPath path;
            path.addRect(QRectF(x, y, w, h));
            return path;
        };

        fill(rect(x0, y0, e, b), current == 1 ? GetActiveBarColor() : GetIdleBarColor());
        double cursor = x0 + e;
        for (int i = 0; i < n; ++i) {
            const bool active = i == current - 1;
            const QColor colour = active ? GetActiveColor() : GetIdleColor();

            QPainterPath ring;
            ring.setFillRule(Qt::OddEvenFill);
            ring.addEllipse(QRectF(cursor, cy - r, 2 * r, 2 * r));
            ring.addEllipse(QRectF(cursor + r - ri, cy - ri, 2 * ri, 2 * ri));
            fill(ring, colour);

            // The number's box is centred on a point set off from the ring's by the layout's
            // offsets, not on the ring's centre.
            const QString digits = QString::number(i + 1);
            const QSizeF numberBox = MeasureText(digits, NumberPoints);
            fill(TText(digits, NumberPoints)
                     .centredOn(QPointF(cursor + (2 * r - numberBox.width()) / 2 + 22,
                                        cy + (2 * r - numberBox.height()) / 2 + 6)),
                 colour);
            const double centreX = cursor + r;
            cursor += 2 * r;

            if (i < m_names.size()) {
                // Laid out centred in a box 5 pixels larger than the text, its top 20 pixels
                // below the ring's bottom less half the text's height.
                const QString caption = m_names.at(i);
                const QSizeF captionBox = MeasureText(caption, CaptionPoints);
                const QRectF layout(centreX - captionBox.width() / 2, cy + r - captionBox.height() / 2 + 20,
                                    captionBox.width() + 5, captionBox.height() + 5);
                fill(TText(caption, CaptionPoints).centredOn(layout.center()), colour);
            }
            if (i < n - 1) {
                const bool touches = i == current - 1 || i == current - 2;
                fill(rect(cursor, cy - b / 2, g, b), touches ? GetActiveBarColor() : GetIdleBarColor());
                cursor += g;
            }
        }
        fill(rect(cursor, cy - b / 2, e, b), current == n ? GetActiveBarColor() : GetIdleBarColor());
    });
}
