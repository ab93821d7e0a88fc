#pragma once
// Acts on the next modal window of type Window as soon as it is up (a modal exec() blocks the
// test, so the test's steps run from a timer inside that modal loop). Returns a flag that tells
// whether the action ran. ClickRaisingBox clicks a button that raises a message box and tells
// whether the box went away by itself.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

template <class Window>
std::shared_ptr<bool> WhenModal(std::function<void(Window*)> action) {
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, ran, action] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (window == nullptr) return;
        timer->stop();
        timer->deleteLater();
        *ran = true;
        action(window);
    });
    timer->start();
    return ran;
}

// What became of a message box that a click raised.
struct RaisedBox {
    QString text;                 // empty when no box came up
    bool closedByItself = false;  // it went away without an answer, within the time allowed
};

// Clicks `button`, which raises a message box (the desktop's own, QtServices) and waits in it.
// Once the box is up, runs `whileUp`; then waits for the box to go away by itself. A box still up
// after `timeoutMs` is closed, so the test goes on, and counts as not closed by itself.
inline RaisedBox ClickRaisingBox(QWidget* button, const std::function<void()>& whileUp, int timeoutMs) {
    RaisedBox raised;
    QPointer<QMessageBox> upBox;
    const auto up = WhenModal<QMessageBox>([&](QMessageBox* box) {
        upBox = box;
        raised.text = box->text();
        whileUp();
    });
    bool stuck = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (upBox == nullptr) return;
        stuck = true;
        upBox->done(QMessageBox::Ok);
    });
    guard.start(timeoutMs);
    QTest::mouseClick(button, Qt::LeftButton);
    raised.closedByItself = *up && !stuck;
    return raised;
}
