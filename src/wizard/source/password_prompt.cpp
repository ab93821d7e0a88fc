#include "wizard/source/password_prompt.h"

#include "store/store_error.h"
#include "wizard/shell/hand_off.h"
#include "wizard/shell/image_button.h"
#include "wizard/shell/link_label.h"
#include "wizard/shell/off_ui_thread.h"
#include "wizard/shell/plain_tool_tip.h"
#include "wizard/shell/resource_images.h"
#include "wizard/shell/services.h"
#include "wizard/shell/wait_cursor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace wizard {

COstrelPSTFilePasswordDlg::COstrelPSTFilePasswordDlg(QWidget* parent, const QString& sourcePath,
                                                     store::Session& session)
    : QuoravelDialog(parent), m_sourcePath(sourcePath), m_session(session) {
    setObjectName("passwordPrompt");
    setWindowTitle("Enter PST file password");
    setWindowIcon(ResourceIcon(128));
    setFixedWidth(420);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 14, 16, 12);
    grid->setVerticalSpacing(8);
    grid->addWidget(new QLabel("Selected PST file is password protected", this), 0, 0, 1, 2);
    auto* path = add(1026, new LinkLabel(this));
    path->setText(sourcePath);
    path->setToolTip(PlainToolTip(sourcePath));
    path->setMinimumHeight(fontMetrics().lineSpacing() * 2 + 2);
    grid->addWidget(path, 1, 0, 1, 2);
    connect(path, &LinkLabel::clicked, this, [this](const QString& text) {
        ShowInFileManagerOrSay(this, text);
    });

    grid->addWidget(add(1035, new QLabel("Enter Password:", this)), 2, 0);
    auto* box = add(1021, new QLineEdit(this));
    grid->addWidget(box, 2, 1);
    auto* hide = add(1019, new QCheckBox("Hide password", this));
    hide->setChecked(true);
    grid->addWidget(hide, 3, 1);
    connect(hide, &QCheckBox::toggled, this, &COstrelPSTFilePasswordDlg::ApplyHidePassword);
    ApplyHidePassword();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = add(1, new ImageButton("OK", 135, 135, "OK", this));
    auto* cancel = add(2, new ImageButton("Cancel", 134, 134, "Cancel", this));
    for (auto* button : {ok, cancel}) {
        button->setFixedSize(96, 32);
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 4, 0, 1, 2);
    connect(ok, &QPushButton::clicked, this, &COstrelPSTFilePasswordDlg::OnOk);
    connect(cancel, &QPushButton::clicked, this, &COstrelPSTFilePasswordDlg::OnCancel);
    box->setFocus();
}

void COstrelPSTFilePasswordDlg::ApplyHidePassword() {
    auto* box = control<QLineEdit>(1021);
    box->setEchoMode(control<QCheckBox>(1019)->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
    box->update();
}

bool COstrelPSTFilePasswordDlg::RefuseWhileBusy() {
    if (!m_busy) return false;
    services().Notice(this, "Please wait for the running process....");
    return true;
}

void COstrelPSTFilePasswordDlg::OnCancel() {
    if (RefuseWhileBusy()) return;
    reject();
}

void COstrelPSTFilePasswordDlg::closeEvent(QCloseEvent* event) {
    if (RefuseWhileBusy()) {
        event->ignore();
        return;
    }
    QuoravelDialog::closeEvent(event);
}

void COstrelPSTFilePasswordDlg::OnOk() {
    if (RefuseWhileBusy()) return;
    const std::string typed = control<QLineEdit>(1021)->text().toStdString();
    if (typed.empty()) {
        services().Notice(this, "Please enter password.");
        return;
    }
    try {
        WaitCursor wait;
        m_busy = true;
        const auto idle = qScopeGuard([this] { m_busy = false; });
        const std::string path = m_sourcePath.toStdString();
        RunOffUiThread([&] { m_session.OpenPstFile(path, store::kOpenExisting, std::nullopt, typed, std::nullopt); });
    } catch (const store::StoreError& error) {
        if (error.code() == store::kPasswordNeededOrWrong) {
            services().Notice(this, "Please enter correct password.");
            return;
        }
        // Another failure: the opening step opens again and reports it.
    } catch (...) {
    }
    m_password = typed;
    accept();
}

}  // namespace wizard
