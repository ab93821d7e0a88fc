#include "wizard/shell/about_dialog.h"

#include "wizard/shell/image_button.h"
#include "wizard/shell/resource_images.h"

#include <QLabel>
#include <QPainter>

namespace wizard {

COstrelAboutDlg::COstrelAboutDlg(QWidget* parent) : QuoravelDialog(parent) {
    setObjectName("aboutDialog");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    const QPixmap picture = ResourceImage(156);
    // A frameless window has no border of its own: one pixel of frame around the picture keeps
    // it apart from the page below.
    setFixedSize(picture.size() + QSize(2 * kBorder, 2 * kBorder));
    auto* background = new QLabel(this);
    background->setPixmap(picture);
    background->setGeometry(QRect(QPoint(kBorder, kBorder), picture.size()));
    auto* ok = add(1, new ImageButton("OK", 135, 135, "OK", this));
    ok->setGeometry(width() - 112, height() - 46, 96, 32);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void COstrelAboutDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(kBorderColour);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace wizard
