#pragma once
// Hand-offs to the desktop (the file manager, the default handler) that say so when nothing
// could be started, naming the file, folder or address, so that the user can open it by hand.

class QString;
class QUrl;
class QWidget;

namespace wizard {

void ShowInFileManagerOrSay(QWidget* owner, const QString& path);
void OpenOrSay(QWidget* owner, const QUrl& url);

}  // namespace wizard
