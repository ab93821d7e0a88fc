#pragma once
// The About dialog: Quoravel's picture (image 156) in a thin dark frame, and an OK button (id 1).

#include "wizard/shell/quoravel_dialog.h"

#include <QColor>

namespace wizard {

class COstrelAboutDlg : public QuoravelDialog {
    Q_OBJECT
public:
    static constexpr int kBorder = 1;
    static constexpr QColor kBorderColour{0x15, 0x42, 0x8B};

    explicit COstrelAboutDlg(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace wizard
