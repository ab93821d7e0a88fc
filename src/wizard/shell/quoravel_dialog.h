#pragma once
// The base of every window of Quoravel (wizard pages, password prompt, About, completion):
//  - a registry of controls by the ids the pages name: control(1022) or control<QLineEdit>(1018);
//  - Enter and Escape do nothing (neither presses a button nor closes the window);
//  - the window can be dragged by pressing anywhere on its background;
//  - services() reaches message boxes, pickers and the desktop;
//  - a window that nobody moved opens centred on its owner, or on the screen without one;
//  - Tab goes through the registered controls in reading order (rows from the top, each row
//    from the left).
//
// A window registers a control with add(id, new Widget(..., this)); the id may appear once.

#include <QDialog>
#include <QPointer>
#include <map>

namespace wizard {

class Services;

class QuoravelDialog : public QDialog {
    Q_OBJECT
public:
    explicit QuoravelDialog(QWidget* parent);

    QWidget* control(int id) const;
    template <class Widget>
    Widget* control(int id) const {
        return qobject_cast<Widget*>(control(id));
    }

protected:
    template <class Widget>
    Widget* add(int id, Widget* widget) {
        registerControl(id, widget);
        return widget;
    }
    void registerControl(int id, QWidget* widget);
    Services& services() const;

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void IgnoreEnterAndEscapeIn(QWidget* widget);
    void ArrangeTabOrder();

    std::map<int, QPointer<QWidget>> m_controls;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

}  // namespace wizard
