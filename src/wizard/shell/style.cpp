#include "wizard/shell/style.h"

#include <QApplication>
#include <QFile>

// The style sheet sits in the library's resources; keep them linked into every user. The macro
// declares the resources' initialiser where it stands, so it stands outside every namespace.
static void LinkResources() {
    Q_INIT_RESOURCE(quoravel);
}

namespace wizard {

void ApplyQuoravelStyle(QApplication& application) {
    LinkResources();
    application.setStyle("Fusion");
    QFile sheet(":/quoravel.qss");
    if (sheet.open(QIODevice::ReadOnly)) application.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

}  // namespace wizard
