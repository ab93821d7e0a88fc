/*
 * Answers the wizard's requests at once from what the test queued beforehand and, except in
 * PickFolder, records each call for the test to check afterwards.
 */
#include "support/scripted_services.h"

void ScriptedServices::Notice(QWidget* owner, const QString& text) {
    notices << text;
    noticeOwners << owner;
    if (onNotice) onNotice(text);
}

bool ScriptedServices::AskYesNo(QWidget*, const QString& text, Icon icon) {
    questions << Question{text, icon};
    // Each question uses up one answer: with true and false queued, a third question gets No.
    return !answers.isEmpty() && answers.takeFirst();
}

void ScriptedServices::CloseMessages(QWidget* owner) { closedMessageOwners << owner; }

QString ScriptedServices::PickOpenFile(QWidget*, const QString& filter) {
    fileFilters << filter;
    return pickedFiles.isEmpty() ? QString() : pickedFiles.takeFirst();
}

QString ScriptedServices::PickFolder(QWidget*, const QString&) {
    return pickedFolders.isEmpty() ? QString() : pickedFolders.takeFirst();
}

bool ScriptedServices::ShowInFileManager(const QString& path) {
    shownInFileManager << path;
    // The path is recorded even when desktopFails makes the call fail.
    return !desktopFails;
}

bool ScriptedServices::OpenWithDefaultHandler(const QUrl& url) {
    openedUrls << url;
    return !desktopFails;
}

void ScriptedServices::EndProgram() { ++endProgramCalls; }
