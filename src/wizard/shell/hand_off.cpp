/*
 * Tries the desktop service first and shows a notice only when the service returns false, so a
 * successful hand-off stays silent.
 */
#include "wizard/shell/hand_off.h"

#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/services.h"

#include <QString>
#include <QUrl>

namespace wizard {

void ShowInFileManagerOrSay(QWidget* owner, const QString& path) {
    if (theApp().services().ShowInFileManager(path)) return;
    theApp().services().Notice(owner, QString("No file manager could be started to show this item. "
                                              "You can open it by hand:\n%1").arg(path));
}

void OpenOrSay(QWidget* owner, const QUrl& url) {
    if (theApp().services().OpenWithDefaultHandler(url)) return;
    const QString where = url.isLocalFile() ? url.toLocalFile() : url.toString();
    theApp().services().Notice(owner, QString("No program could be started to open this item. "
                                              "You can open it by hand:\n%1").arg(where));
}

}  // namespace wizard
