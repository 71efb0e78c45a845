#include "host/tessalib/TBalloonTipForm.h"

#include "platform/Fonts.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {
const QColor kFill(0xFF, 0xFF, 0xFF);
const QColor kBorder(0x5B, 0x8B, 0xC9);
const QColor kText(0x33, 0x33, 0x33);
constexpr int kPointerHeight = 9;
constexpr int kPointerBase = 16;
constexpr int kRadius = 4;
constexpr int kPadding = 10;
constexpr int kMaxTextWidth = 320;
} // namespace

TBalloonTipForm::TBalloonTipForm(const QString& title, const QString& text, const QPoint& anchor,
                                 const TOptions& options)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , anchorPoint(anchor)
    , opts(options)
{
    setObjectName(QStringLiteral("TBalloonTipForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);

    const QString fontName = tessalib::SkinFontName();
    QFont font(fontName, std::max(1, giSysFontSize()));
    font.setFamilies(platform::FontFamilies(fontName));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, kText);

    lblIcon = new QLabel(this);
    lblIcon->setObjectName(QStringLiteral("lblIcon"));
    lblIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    lblIcon->setVisible(!opts.plain);

    lblTitle = new QLabel(title, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = font;
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblTitle->setPalette(pal);
    lblTitle->setVisible(!title.isEmpty());

    lblText = new QLabel(text, this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setFont(font);
    lblText->setPalette(pal);
    lblText->setTextFormat(Qt::PlainText);
    lblTitle->setTextFormat(Qt::PlainText);
    lblText->setWordWrap(true);
    lblText->setVisible(!text.isEmpty());
    if (lblText->fontMetrics().horizontalAdvance(text) > kMaxTextWidth)
        lblText->setFixedWidth(kMaxTextWidth);

    // The pointer's room is taken above or below once the side is known; both sides get it in
    // the size so that the height does not depend on the side.
    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(4);
    layout->addWidget(lblIcon, 0, 0, Qt::AlignTop);
    layout->addWidget(lblTitle, 0, 1);
    layout->addWidget(lblText, 1, 1);
    layout->setColumnStretch(1, 1);
    layout->setContentsMargins(kPadding, kPadding + kPointerHeight, kPadding, kPadding);
    adjustSize();

    placeAt(anchor);

    tmrClose.setSingleShot(true);
    tmrClose.setTimerType(Qt::PreciseTimer); // a coarse timer may run 5% past the caller's time-out
    connect(&tmrClose, &QTimer::timeout, this, &QWidget::close);
    if (opts.timeoutMs > 0)
        tmrClose.start(opts.timeoutMs);
}

QString TBalloonTipForm::titleText() const
{
    return lblTitle->text();
}

QString TBalloonTipForm::text() const
{
    return lblText->text();
}

int TBalloonTipForm::remainingTime() const
{
    return tmrClose.isActive() ? tmrClose.remainingTime() : -1;
}

void TBalloonTipForm::placeAt(const QPoint& anchor)
{
    QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(anchor - QPoint(1000, 1000), QSize(2000, 2000));
    const QSize size = this->size();

    // Below the point with the pointer up, unless that leaves the screen.
    pointerUp = anchor.y() + size.height() <= area.bottom() + 1;
    const int top = pointerUp ? anchor.y() : anchor.y() - size.height() + 1;
    if (!pointerUp)
        layout()->setContentsMargins(kPadding, kPadding, kPadding, kPadding + kPointerHeight);

    const int wanted = anchor.x() - kRadius - kPointerBase;
    const int left = std::clamp(wanted, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int lowest = kRadius + kPointerBase / 2;
    pointerX = std::clamp(anchor.x() - left, lowest, std::max(lowest, size.width() - lowest));
    move(left, top);
}

void TBalloonTipForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = pointerUp ? QRectF(0.5, kPointerHeight + 0.5, width() - 1, height() - kPointerHeight - 1)
                                  : QRectF(0.5, 0.5, width() - 1, height() - kPointerHeight - 1);
    QPainterPath path;
    path.addRoundedRect(body, kRadius, kRadius);
    QPainterPath pointer;
    const qreal x = pointerX + 0.5;
    if (pointerUp) {
        pointer.moveTo(x - kPointerBase / 2.0, body.top() + 1);
        pointer.lineTo(x, 0.5);
        pointer.lineTo(x + kPointerBase / 2.0, body.top() + 1);
    } else {
        pointer.moveTo(x - kPointerBase / 2.0, body.bottom() - 1);
        pointer.lineTo(x, height() - 0.5);
        pointer.lineTo(x + kPointerBase / 2.0, body.bottom() - 1);
    }
    pointer.closeSubpath();
    path = path.united(pointer);
    p.setPen(QPen(kBorder, 1));
    p.setBrush(kFill);
    p.drawPath(path);
}

void TBalloonTipForm::mousePressEvent(QMouseEvent* event)
{
    if (opts.closeOnClick)
        close();
    else
        QWidget::mousePressEvent(event);
}
