#include "wizard/shell/style.h"

#include <QApplication>
#include <QFile>

void ApplyQuoravelStyle(QApplication& application) {
    // The style sheet sits in the library's resources; keep them linked into every user.
    Q_INIT_RESOURCE(quoravel);
    application.setStyle("Fusion");
    QFile sheet(":/quoravel.qss");
    if (sheet.open(QIODevice::ReadOnly)) application.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}
