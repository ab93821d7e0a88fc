#pragma once
// A label whose text is a link: dark blue (6, 32, 153), underlined, transparent background,
// the hand cursor; a click is reported with the label's current text.
//
// A text longer than the label wraps anywhere (paths have no spaces to wrap at); one too long
// for all of the label's lines is cut in the middle on the last line, so that the start of a
// path and its file name stay visible. Tab reaches the label and Space follows the link.

#include <QLabel>
#include <QStringList>

namespace wizard {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent);

    // The lines the label draws at its present size.
    QStringList shownLines() const;

    // A long path asks for no more width than a line of a dialog has.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace wizard
