#pragma once
// The header check box of a check-box list: the first column's header shows a check box that
// is ticked exactly when every row is ticked (and the list is not empty); clicking that header
// ticks every row, or unticks every row when all were ticked.

#include <QObject>

class QTableWidget;
class QTableWidgetItem;

namespace wizard {

class CheckBoxHeader : public QObject {
    Q_OBJECT
public:
    // Installs itself on `list` (first column holds the rows' check boxes).
    explicit CheckBoxHeader(QTableWidget* list);

    bool isChecked() const { return m_checked; }
    void Toggle();
    // Shows the header ticked or not from the rows (after rows were added or removed).
    void Refresh();

private:
    void OnItemChanged(QTableWidgetItem* item);

    QTableWidget* m_list;
    bool m_checked = false;
    bool m_settingRows = false;
};

}  // namespace wizard
