#include "wizard/shell/quoravel_dialog.h"

#include "wizard/shell/app_title.h"
#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/window_placement.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace wizard {

namespace {
bool IsEnterOrEscape(const QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

struct ReadingStop {
    QWidget* widget;
    QRect place;
};

// Rows from the top (controls whose tops lie within a few pixels share a row), each row from
// the left.
std::vector<QWidget*> InReadingOrder(std::vector<ReadingStop> stops) {
    constexpr int kRowSlack = 8;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const ReadingStop& a, const ReadingStop& b) { return a.place.top() < b.place.top(); });
    std::vector<QWidget*> order;
    for (auto rowStart = stops.begin(); rowStart != stops.end();) {
        const int rowTop = rowStart->place.top();
        auto rowEnd = std::find_if(rowStart, stops.end(),
                                   [&](const ReadingStop& stop) { return stop.place.top() - rowTop > kRowSlack; });
        std::stable_sort(rowStart, rowEnd,
                         [](const ReadingStop& a, const ReadingStop& b) { return a.place.left() < b.place.left(); });
        for (auto stop = rowStart; stop != rowEnd; ++stop) order.push_back(stop->widget);
        rowStart = rowEnd;
    }
    return order;
}

}  // namespace

QuoravelDialog::QuoravelDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(kAppTitle));
}

QWidget* QuoravelDialog::control(int id) const {
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second.data();
}

void QuoravelDialog::registerControl(int id, QWidget* widget) {
    Q_ASSERT_X(control(id) == nullptr, "registerControl", "control id registered twice");
    m_controls[id] = widget;
}

Services& QuoravelDialog::services() const { return theApp().services(); }

void QuoravelDialog::keyPressEvent(QKeyEvent* event) {
    if (IsEnterOrEscape(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A focused button or box would act on Enter before the dialog sees the key: take the key
// away from every control of the window.
bool QuoravelDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && IsEnterOrEscape(event)) return true;
    // A plain group box takes mouse presses for itself; inside it is still background.
    auto* group = qobject_cast<QGroupBox*>(watched);
    if (group != nullptr && !group->isCheckable()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
            case QEvent::MouseButtonPress: mousePressEvent(mouse); return true;
            case QEvent::MouseMove: mouseMoveEvent(mouse); return true;
            case QEvent::MouseButtonRelease: mouseReleaseEvent(mouse); return true;
            default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void QuoravelDialog::IgnoreEnterAndEscapeIn(QWidget* widget) {
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;  // a later page is a window with controls of its own
        child->removeEventFilter(this);
        child->installEventFilter(this);
        if (auto* button = qobject_cast<QPushButton*>(child)) {
            button->setAutoDefault(false);
            button->setDefault(false);
        }
        IgnoreEnterAndEscapeIn(child);
    }
}

void QuoravelDialog::ArrangeTabOrder() {
    std::vector<ReadingStop> stops;
    for (const auto& [id, control] : m_controls) {
        if (control.isNull() || control->window() != this || (control->focusPolicy() & Qt::TabFocus) == 0) continue;
        stops.push_back({control.data(), QRect(control->mapTo(this, QPoint(0, 0)), control->size())});
    }
    const std::vector<QWidget*> order = InReadingOrder(std::move(stops));
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    // A window opens with the focus on its first stop, not on whichever button was made first
    // (the Close button of the chrome, that Space would press).
    const QWidget* focused = focusWidget();
    if (!order.empty() && (focused == nullptr || !focused->isVisibleTo(this))) order.front()->setFocus();
}

void QuoravelDialog::showEvent(QShowEvent* event) {
    IgnoreEnterAndEscapeIn(this);
    ArrangeTabOrder();
    QDialog::showEvent(event);
    // A window nobody placed opens centred on its owner (the screen without one); QDialog's own
    // centring guesses a window frame that frameless windows do not have.
    if (!event->spontaneous() && !testAttribute(Qt::WA_Moved)) {
        CentreOn(*this, parentWidget());
        setAttribute(Qt::WA_Moved, false);  // chosen here, not by the caller: centre again next time
    }
}

void QuoravelDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void QuoravelDialog::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void QuoravelDialog::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

}  // namespace wizard
