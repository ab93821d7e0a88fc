#pragma once
// The Help menu's actions shared by every page.

#include <QString>

class QWidget;

namespace wizard {

// The help manual of a program whose executable is in `executableFolder`: beside the executable
// when it is there (the build folder), otherwise in the installed program's data folder
// (bin/../share/quoravel). Returns the data folder's path when neither exists.
QString HelpFileFor(const QString& executableFolder);
// The help manual of this program, whatever the current folder is.
QString HelpFilePath();

// Opens the manual with the default handler, or says it is missing or could not be opened.
void OpenHelpFile(QWidget* owner);
// Opens the product's web page with the default handler; an empty setting opens nothing. On the
// way out of the program a failure is not worth a message.
enum class HandOffFailure { Say, Quiet };
void OpenHomepage(QWidget* owner, HandOffFailure failure);

}  // namespace wizard
