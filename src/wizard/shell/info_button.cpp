#include "wizard/shell/info_button.h"

#include <QHelpEvent>
#include <QToolTip>

namespace wizard {

namespace {
constexpr int kInfoIcon = 166;
}  // namespace

InfoButton::InfoButton(const QString& helpText, QWidget* parent, int tipWidth)
    : ImageButton({}, kInfoIcon, kInfoIcon, helpText, parent), m_tipWidth(tipWidth) {
    setObjectName("infoButton");  // drawn flat, like the title-bar buttons, with a focus frame
    setFixedSize(24, 24);
    connect(this, &QPushButton::clicked, this, [this] { ShowTip(mapToGlobal(QPoint(width() / 2, height()))); });
}

bool InfoButton::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return ImageButton::event(event);
    ShowTip(static_cast<QHelpEvent*>(event)->globalPos());
    return true;
}

void InfoButton::ShowTip(const QPoint& at) {
    // Rich text wraps; the table fixes the width the text wraps at.
    const QString wrapped =
        QString("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(m_tipWidth).arg(toolTip().toHtmlEscaped());
    QToolTip::showText(at, wrapped, this);
}

}  // namespace wizard
