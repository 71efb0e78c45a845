#pragma once

#include <QHeaderView>

// The header of the company grids, painted in one of the two looks, with the sort glyph of the
// grid's sort column. Only the left button sorts.
class TCompanyGridHeader : public QHeaderView
{
    Q_OBJECT

public:
    enum TLook
    {
        // The company view: a pale fill, a line along the bottom and the right edge.
        FlatLook,
        // The multi-company manager: a grey fill with a raised inner edge on the right and bottom.
        RaisedLook,
    };
    Q_ENUM(TLook)

    static constexpr int Height = 35;

    explicit TCompanyGridHeader(QWidget* parent = nullptr);

    TLook Look() const { return m_look; }
    void SetLook(TLook Look);
    // The column whose glyph shows (-1: none) and its direction.
    void SetSortGlyph(int Column, Qt::SortOrder Order);
    int SortGlyphColumn() const { return m_sortColumn; }
    Qt::SortOrder SortGlyphOrder() const { return m_sortOrder; }

signals:
    // The mouse moved over the header.
    void MouseMoved();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TLook m_look = FlatLook;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
