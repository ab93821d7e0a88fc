#pragma once
// The cells of a list or table on one line each, cut in the middle when they do not fit, so that
// both ends of a path or an address stay readable (".../SizeBased_Dec-1…/SizeBasedSplit3.pst").
// A cut cell shows its whole text as tool tip, unless its item has a tool tip of its own. The cut
// is made as a cell paints, so it holds however the rows arrive and whatever width a column has.

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace wizard {

class ElidedCells : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Becomes the item delegate of `view` (owned by it) and turns its word wrap off.
    explicit ElidedCells(QAbstractItemView& view);

    // What the cell at `index` shows at the view's present size.
    QString shownText(const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    // The cell's option as painted: its text cut to the room the style leaves it.
    QStyleOptionViewItem CutOption(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    QAbstractItemView& m_view;
};

}  // namespace wizard
