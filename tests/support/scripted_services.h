#pragma once
// Services for tests: records every message, question and request, answers questions and
// pickers from queues filled by the test. An empty queue answers No / cancels the picker.

#include "wizard/shell/services.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

class ScriptedServices : public wizard::Services {
public:
    struct Question {
        QString text;
        Icon icon;
    };

    void Notice(QWidget* owner, const QString& text) override;
    bool AskYesNo(QWidget* owner, const QString& text, Icon icon) override;
    void CloseMessages(QWidget* owner) override;
    QString PickOpenFile(QWidget* owner, const QString& filter) override;
    QString PickFolder(QWidget* owner, const QString& title) override;
    bool ShowInFileManager(const QString& path) override;
    bool OpenWithDefaultHandler(const QUrl& url) override;
    void EndProgram() override;

    // Script.
    QList<bool> answers;        // next AskYesNo answers
    QStringList pickedFiles;    // next PickOpenFile results
    QStringList pickedFolders;  // next PickFolder results
    bool desktopFails = false;  // no file manager or default handler can be started
    // Called inside every Notice, after it was recorded (e.g. to act while "the box is up").
    std::function<void(const QString&)> onNotice;

    // Record.
    QStringList notices;
    QList<QWidget*> noticeOwners;
    QList<Question> questions;
    QList<QWidget*> closedMessageOwners;  // every CloseMessages call, by owner
    QStringList fileFilters;
    QStringList shownInFileManager;
    QList<QUrl> openedUrls;
    int endProgramCalls = 0;
};
