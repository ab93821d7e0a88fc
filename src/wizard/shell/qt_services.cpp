#include "wizard/shell/qt_services.h"

#include "wizard/shell/app_title.h"
#include "wizard/shell/wait_cursor.h"
#include "wizard/shell/window_placement.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

namespace wizard {

namespace {

QString Title() { return QString::fromUtf8(kAppTitle); }

// A message box centred on its owner page (on the screen without one) once its size is known,
// its text kept off the box's right edge (by default a short text ends at the very edge).
class CentredBox : public QMessageBox {
public:
    static constexpr int kTextMargin = 16;

    CentredBox(Icon icon, const QString& text, StandardButtons buttons, QWidget* owner)
        : QMessageBox(icon, Title(), text, buttons, owner) {
        if (auto* label = findChild<QLabel*>("qt_msgbox_label")) label->setContentsMargins(0, 0, kTextMargin, 0);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        CentreOn(*this, parentWidget());
    }
};

// Asks the desktop's file manager to show the item selected. False when no file manager
// answers on the session bus.
bool ShowItemOverDBus(const QString& path) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

void QtServices::Notice(QWidget* owner, const QString& text) {
    ArrowCursor pointer;
    CentredBox box(QMessageBox::Information, text, QMessageBox::Ok, owner);
    box.exec();
}

bool QtServices::AskYesNo(QWidget* owner, const QString& text, Icon icon) {
    ArrowCursor pointer;
    const auto boxIcon = icon == Icon::Question ? QMessageBox::Question : QMessageBox::Information;
    CentredBox box(boxIcon, text, QMessageBox::Yes | QMessageBox::No, owner);
    return box.exec() == QMessageBox::Yes;
}

// A message box is a child of its owner for as long as it is up.
void QtServices::CloseMessages(QWidget* owner) {
    if (owner == nullptr) return;
    for (QMessageBox* box : owner->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) box->done(QMessageBox::No);
}

QString QtServices::PickOpenFile(QWidget* owner, const QString& filter) {
    ArrowCursor pointer;
    // Hidden details: a filter "Text (*.x) (*x)" shows as "Text (*.x)" and lists by "*x".
    return QFileDialog::getOpenFileName(owner, QString(), QString(), filter, nullptr,
                                        QFileDialog::HideNameFilterDetails);
}

QString QtServices::PickFolder(QWidget* owner, const QString& title) {
    ArrowCursor pointer;
    return QFileDialog::getExistingDirectory(owner, title);
}

bool QtServices::ShowInFileManager(const QString& path) {
    if (ShowItemOverDBus(path)) return true;
    // No file manager on the bus: open the folder that holds the item instead.
    const QFileInfo item(path);
    const QString folder = item.isDir() && path.endsWith('/') ? item.absoluteFilePath()
                                                               : item.absolutePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool QtServices::OpenWithDefaultHandler(const QUrl& url) { return QDesktopServices::openUrl(url); }

// exit(), not quit(): quit() first closes every visible window, and a page's close event asks
// the close question again after the user already said Yes.
void QtServices::EndProgram() { QCoreApplication::exit(0); }

}  // namespace wizard
