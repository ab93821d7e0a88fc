/*
 * Returns ordinary text unchanged; for the rest, white-space:pre keeps runs of spaces.
 */
#include "wizard/shell/plain_tool_tip.h"

#include <QTextDocument>

namespace wizard {

QString PlainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    return "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

}  // namespace wizard
