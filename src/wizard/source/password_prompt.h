#pragma once
// The password prompt (dialog 165, modal): asks for the password of a protected source and
// tries each one on the opening step's session until one opens it or the user cancels.
// Controls: 1026 the source path (a link to it in the file manager), 1021 password box,
// 1019 "Hide password", 1 OK, 2 Cancel.
// While OK tries a password (on a worker thread, the prompt still answering), OK, Cancel and the
// window's close are turned away: one open at a time on the session, and no Cancel that a late
// success would override.

#include "store/contract.h"
#include "wizard/shell/quoravel_dialog.h"

#include <string>

namespace wizard {

class COstrelPSTFilePasswordDlg : public QuoravelDialog {
    Q_OBJECT
public:
    // The session is the opening step's; the prompt does not own it.
    COstrelPSTFilePasswordDlg(QWidget* parent, const QString& sourcePath, store::Session& session);

    // The accepted password; empty until OK succeeds.
    const std::string& password() const { return m_password; }
    bool isBusy() const { return m_busy; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnOk();
    void OnCancel();
    bool RefuseWhileBusy();
    void ApplyHidePassword();

    QString m_sourcePath;
    store::Session& m_session;
    std::string m_password;
    bool m_busy = false;
};

}  // namespace wizard
