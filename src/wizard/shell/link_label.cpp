/*
 * Draws a text as a link over as many lines as the label's height gives, and emits clicked with
 * the whole text, not the cut one. shownLines does the wrapping and cutting from the present size
 * and font; paintEvent draws its lines and sizes the focus frame from them, so nothing is stored
 * between paints.
 */
#include "wizard/shell/link_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace wizard {

namespace {
constexpr int kFocusMargin = 1;
constexpr int kPreferredWidth = 360;
}  // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setObjectName("link");
    setTextFormat(Qt::PlainText);  // a path is shown as it is, never as markup
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setStyleSheet("color: rgb(6, 32, 153); background: transparent;");
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QStringList LinkLabel::shownLines() const {
    const QFontMetrics metrics(font());
    const int width = std::max(1, contentsRect().width() - 2 * kFocusMargin);
    // At least one line is kept: a height of 50 with a line spacing of 16 gives 3, a height of 10
    // still gives 1.
    const int lineCount = std::max(1, contentsRect().height() / metrics.lineSpacing());
    QStringList lines;
    QString rest = text();
    // All lines but the last are filled character by character. If ten characters fit and there
    // are three lines, a text of 25 splits into 10, 10 and 5; a text of 40 leaves 20 for the last
    // line, which is then cut in the middle. With a single line the loop is skipped, and an empty
    // text gives no lines.
    while (!rest.isEmpty() && static_cast<int>(lines.size()) < lineCount - 1) {
        qsizetype fits = 1;  // at least one character per line, however narrow the label
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= width) ++fits;
        lines << rest.left(fits);
        rest = rest.mid(fits);
    }
    if (!rest.isEmpty()) lines << metrics.elidedText(rest, Qt::ElideMiddle, width);
    return lines;
}

QSize LinkLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    // A text 200 pixels wide asks for 203, one of 500 is held to 360.
    return {std::min(metrics.horizontalAdvance(text()) + 2 * kFocusMargin + 1, kPreferredWidth),
            metrics.lineSpacing() + 2 * kFocusMargin};
}

QSize LinkLabel::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.averageCharWidth() * 8, metrics.lineSpacing() + 2 * kFocusMargin};
}

void LinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QColor(6, 32, 153));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QRect area = contentsRect().adjusted(kFocusMargin, kFocusMargin, -kFocusMargin, -kFocusMargin);
    const QStringList lines = shownLines();
    int top = area.top();
    int widest = 0;
    for (const QString& line : lines) {
        painter.drawText(QRect(area.left(), top, area.width(), metrics.lineSpacing()), int(alignment()), line);
        widest = std::max(widest, metrics.horizontalAdvance(line));
        top += metrics.lineSpacing();
    }
    if (hasFocus()) {
        painter.setPen(QPen(QColor(6, 32, 153), 1, Qt::DotLine));
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the
        // -1. The frame follows the widest line but never passes the label's edge, which a single
        // wide character could do.
        painter.drawRect(QRect(area.left() - kFocusMargin, area.top() - kFocusMargin,
                               std::min(widest, area.width()) + 2 * kFocusMargin - 1,
                               top - area.top() + 2 * kFocusMargin - 1));
    }
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        emit clicked(text());
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    // Taken here so that a press on the link does not start dragging the window.
    event->accept();
}

// Having accepted the press, the label gets the release even when the pointer has moved off it;
// the position check lets the user cancel by dragging away.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(text());
}

}  // namespace wizard
