#pragma once
// Saves a window as the user would see it: shown, exposed, painted, with no text selected in its
// edits (a selection is the focus's doing, not the page's), as `folder`/`name`; with `focus`, the
// window is active and that control has the keyboard focus. False when the window never showed
// or the file could not be written.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <QtTest>

#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/style.h"
#include "support/scripted_services.h"

namespace test_support {

// The folder the screenshots go to (QUORAVEL_SCREENSHOT_DIR, made when missing), with the
// wizard's style applied and its services scripted; empty when no folder is set.
inline QString StartScreenshots(ScriptedServices& services) {
    const QString folder = qEnvironmentVariable("QUORAVEL_SCREENSHOT_DIR");
    if (folder.isEmpty()) return folder;
    QDir().mkpath(folder);
    wizard::ApplyQuoravelStyle(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    wizard::theApp().SetServices(&services);
    return folder;
}

inline bool SaveScreenshot(QWidget& window, const QString& folder, const char* name, QWidget* focus = nullptr) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    if (focus != nullptr) {
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) return false;
        focus->setFocus(Qt::TabFocusReason);
    }
    QTest::qWait(200);
    for (auto* box : window.findChildren<QLineEdit*>()) box->deselect();
    QTest::qWait(50);
    return window.grab().save(QDir(folder).filePath(name));
}

}  // namespace test_support
