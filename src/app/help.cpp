#include "app/help.h"

#include "app/hand_off.h"
#include "app/quoravel_app.h"
#include "app/services.h"
#include "app/wait_cursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString HelpFilePath() {
#ifdef Q_OS_WIN
    const char* name = "Quoravel.chm";
#else
    const char* name = "Quoravel.html";
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

void OpenHelpFile(QWidget* owner) {
    const QString path = HelpFilePath();
    if (!QFileInfo::exists(path)) {
        theApp().services().Notice(nullptr,
                                   "Quoravel help file not found, please re-install the software.");
        return;
    }
    OpenOrSay(owner, QUrl::fromLocalFile(path));
}

void OpenHomepage(QWidget* owner, HandOffFailure failure) {
    const QString address = QString::fromStdString(theApp().m_strHomepage);
    if (address.isEmpty()) return;
    WaitCursor wait;
    if (failure == HandOffFailure::Say) {
        OpenOrSay(owner, QUrl(address));
    } else {
        theApp().services().OpenWithDefaultHandler(QUrl(address));
    }
}
