#pragma once
// Acts on the next modal window of type Window as soon as it is up (a modal exec() blocks the
// test, so the test's steps run from a timer inside that modal loop). Returns a flag that tells
// whether the action ran.

#include <QApplication>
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
