#pragma once
// Everything a page asks of the desktop goes through one Services object: message boxes,
// file and folder pickers, the file manager, the default handler and ending the program.
// The wizard uses QtServices; tests install ScriptedServices, which records what would have
// been shown or opened and answers questions and pickers from a script.
//
// Every message box has the application title as caption; its owner is the page that shows it
// (nullptr: no owner).

#include <QString>
#include <QUrl>

class QWidget;

namespace wizard {

class Services {
public:
    enum class Icon { Information, Question };

    virtual ~Services() = default;

    // A notice: information icon and an OK button.
    virtual void Notice(QWidget* owner, const QString& text) = 0;
    // A Yes/No question; true on Yes.
    virtual bool AskYesNo(QWidget* owner, const QString& text, Icon icon) = 0;
    // Closes the notices and questions still open over `owner`, once what they answered is over
    // (a "Please wait" raised during a run, when the run ends). A question closed so answers No.
    virtual void CloseMessages(QWidget* owner) = 0;
    // The open-file dialog for an existing file; empty when cancelled. The filter's last
    // parenthesis holds its patterns and is not shown.
    virtual QString PickOpenFile(QWidget* owner, const QString& filter) = 0;
    // The folder picker; empty when cancelled.
    virtual QString PickFolder(QWidget* owner, const QString& title) = 0;
    // Shows a file or folder selected in the desktop file manager; false when none could be
    // started.
    virtual bool ShowInFileManager(const QString& path) = 0;
    // Opens a file or web address with the desktop's default handler; false when none could be
    // started.
    virtual bool OpenWithDefaultHandler(const QUrl& url) = 0;
    // Ends the program: leaves the application's event loop.
    virtual void EndProgram() = 0;
};

}  // namespace wizard
