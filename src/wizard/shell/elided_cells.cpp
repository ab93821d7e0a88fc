/*
 * Cuts cell texts in the middle for painting and for tool tips. Both go through CutOption, so the
 * text a cell draws and the text its tool tip is judged by come from one calculation. paint gets
 * its option from the view, while shownText builds one from the view's present font, icon size and
 * cell rectangle.
 */
#include "wizard/shell/elided_cells.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QTableView>
#include <QToolTip>
#include <algorithm>

namespace wizard {

namespace {
const QStyle* Style(const QStyleOptionViewItem& option) {
    return option.widget != nullptr ? option.widget->style() : QApplication::style();
}
}  // namespace

ElidedCells::ElidedCells(QAbstractItemView& view) : QStyledItemDelegate(&view), m_view(view) {
    view.setTextElideMode(Qt::ElideMiddle);
    // QAbstractItemView has no word wrap setting of its own, hence the cast; for every kind of
    // view CutOption also clears WrapText cell by cell.
    if (auto* table = qobject_cast<QTableView*>(&view)) table->setWordWrap(false);
    view.setItemDelegate(this);
}

QStyleOptionViewItem ElidedCells::CutOption(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cut = option;
    initStyleOption(&cut, index);
    cut.features &= ~QStyleOptionViewItem::WrapText;
    cut.textElideMode = Qt::ElideMiddle;
    if (!cut.features.testFlag(QStyleOptionViewItem::HasDisplay)) return cut;
    // Cut to the room the style leaves for the text inside its margins, so the style has nothing
    // left to cut and the cell shows exactly shownText().
    const QStyle* style = Style(cut);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cut.widget) + 1;
    // The focus margin lies on both sides of the text: with a text rectangle 100 pixels wide and a
    // margin of 3, 94 are left. A very narrow column can make this negative, which the next line
    // counts as 0.
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &cut, cut.widget).width() - 2 * margin;
    cut.text = cut.fontMetrics.elidedText(cut.text, Qt::ElideMiddle, std::max(room, 0));
    return cut;
}

void ElidedCells::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QStyleOptionViewItem cut = CutOption(option, index);
    Style(cut)->drawControl(QStyle::CE_ItemViewItem, &cut, painter, cut.widget);
}

QString ElidedCells::shownText(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    option.initFrom(m_view.viewport());
    option.widget = &m_view;
    option.font = m_view.font();
    option.fontMetrics = QFontMetrics(option.font);
    option.decorationSize = m_view.iconSize();
    option.rect = m_view.visualRect(index);
    return CutOption(option, index).text;
}

bool ElidedCells::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                            const QModelIndex& index) {
    const QString whole = index.data(Qt::DisplayRole).toString();
    // An item's own tool tip and a text shown whole both go to the base class; only a cut text is
    // handled here.
    if (event->type() != QEvent::ToolTip || index.data(Qt::ToolTipRole).isValid() || shownText(index) == whole)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), whole, view);
    return true;
}

}  // namespace wizard
