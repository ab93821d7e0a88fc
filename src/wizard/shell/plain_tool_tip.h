#pragma once
// A tool tip that shows its text as it is. Qt takes a tool tip that looks like markup for rich
// text, so a folder named "<b>Q3</b>" or a path with "<" in it would show bold, cut short or not
// at all; such a text goes out escaped, on one line as a plain tool tip would be.

#include <QString>

namespace wizard {

QString PlainToolTip(const QString& text);

}  // namespace wizard
