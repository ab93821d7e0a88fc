#pragma once
// The desktop's own message boxes, pickers, file manager and default handler.

#include "wizard/shell/services.h"

namespace wizard {

class QtServices : public Services {
public:
    void Notice(QWidget* owner, const QString& text) override;
    bool AskYesNo(QWidget* owner, const QString& text, Icon icon) override;
    void CloseMessages(QWidget* owner) override;
    QString PickOpenFile(QWidget* owner, const QString& filter) override;
    QString PickFolder(QWidget* owner, const QString& title) override;
    bool ShowInFileManager(const QString& path) override;
    bool OpenWithDefaultHandler(const QUrl& url) override;
    void EndProgram() override;
};

}  // namespace wizard
