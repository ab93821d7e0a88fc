/*
 * Finds the manual next to the executable or in the data folder, and opens it or the home page
 * through the program's services. HelpFileFor only works out a path, so OpenHelpFile checks that
 * the file exists before handing it over.
 */
#include "wizard/shell/help.h"

#include "wizard/shell/hand_off.h"
#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/services.h"
#include "wizard/shell/wait_cursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace wizard {

// The installed program's data folder seen from its executable's folder ("../share/quoravel"
// for the usual layout); the build works it out from the install directories.
#ifndef QUORAVEL_DATA_FROM_BIN
#define QUORAVEL_DATA_FROM_BIN "../share/quoravel"
#endif

namespace {

#ifdef Q_OS_WIN
const char* const kHelpName = "Quoravel.chm";
#else
const char* const kHelpName = "Quoravel.html";
#endif

}  // namespace

QString HelpFileFor(const QString& executableFolder) {
    const QDir folder(executableFolder);
    const QString beside = folder.filePath(kHelpName);
    if (QFileInfo::exists(beside)) return beside;
    // The macro must be a string literal, because it is joined to "/" at compile time. From
    // /opt/q/bin the default gives /opt/q/bin/../share/quoravel, which cleanPath shortens to
    // /opt/q/share/quoravel. The result is not checked for existence.
    return QDir::cleanPath(folder.filePath(QStringLiteral(QUORAVEL_DATA_FROM_BIN "/") + kHelpName));
}

QString HelpFilePath() { return HelpFileFor(QCoreApplication::applicationDirPath()); }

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
        // The result is dropped on purpose: with Quiet a failed start shows no message.
        theApp().services().OpenWithDefaultHandler(QUrl(address));
    }
}

}  // namespace wizard
