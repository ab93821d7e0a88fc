/*
 * Moves windows to explicit coordinates: one function centres a window over its owner's window or
 * a screen, the other copies another window's position.
 */
#include "wizard/shell/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace wizard {

void CentreOn(QWidget& window, const QWidget* owner) {
    const QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
    QRect area;
    if (ownerWindow != nullptr && ownerWindow->isVisible()) {
        area = ownerWindow->frameGeometry();
    } else {
        const QScreen* screen = ownerWindow != nullptr ? ownerWindow->screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr) return;
        area = screen->availableGeometry();
    }
    // Halves round down: a 645 by 440 page goes 322 pixels left and 220 up from the centre.
    const QSize size = window.frameGeometry().size();
    window.move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void TakePlaceOf(QWidget& window, const QWidget& previous) { window.move(previous.pos()); }

}  // namespace wizard
