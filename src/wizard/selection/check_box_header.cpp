/*
 * Keeps the check box drawn in the first column's header in step with the rows, in both
 * directions. A header click goes through Toggle to the rows, and a changed row comes back through
 * OnItemChanged to Refresh, which works out the header's state from the rows again.
 */
#include "wizard/selection/check_box_header.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QTableWidget>

namespace wizard {

namespace {

QPixmap CheckBoxPicture(bool checked, const QWidget* widget) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 16, 16);
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
    return picture;
}

}  // namespace

CheckBoxHeader::CheckBoxHeader(QTableWidget* list) : QObject(list), m_list(list) {
    m_list->horizontalHeader()->setSectionsClickable(true);
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section == 0) Toggle();
    });
    connect(m_list, &QTableWidget::itemChanged, this, &CheckBoxHeader::OnItemChanged);
    Refresh();
}

void CheckBoxHeader::Toggle() {
    // With two of three rows ticked m_checked is false, so the first click ticks all three and the
    // next one unticks them.
    const Qt::CheckState state = m_checked ? Qt::Unchecked : Qt::Checked;
    // Each setCheckState that changes a row emits itemChanged; without this flag every one of them
    // would scan the whole list again.
    m_settingRows = true;
    for (int row = 0; row < m_list->rowCount(); ++row)
        if (QTableWidgetItem* item = m_list->item(row, 0)) item->setCheckState(state);
    m_settingRows = false;
    Refresh();
}

void CheckBoxHeader::OnItemChanged(QTableWidgetItem* item) {
    if (!m_settingRows && item != nullptr && item->column() == 0) Refresh();
}

void CheckBoxHeader::Refresh() {
    bool all = m_list->rowCount() > 0;
    for (int row = 0; all && row < m_list->rowCount(); ++row) {
        const QTableWidgetItem* item = m_list->item(row, 0);
        // A row without an item in the first column counts as not ticked, and the first such row
        // ends the scan.
        all = item != nullptr && item->checkState() == Qt::Checked;
    }
    m_checked = all;
    if (QTableWidgetItem* header = m_list->horizontalHeaderItem(0))
        header->setIcon(CheckBoxPicture(m_checked, m_list));
}

}  // namespace wizard
