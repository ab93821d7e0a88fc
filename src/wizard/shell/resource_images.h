#pragma once
// Quoravel's own pictures, drawn here and looked up by the resource ids the pages name
// (button images and their hot variants, title-bar icons, the banner, the About picture, the
// application icon and the image strips). An unknown id gives a null pixmap.

#include <QIcon>
#include <QPixmap>

namespace wizard {

QPixmap ResourceImage(int id);
QIcon ResourceIcon(int id);

// One 16 x 16 picture of a strip (bitmap 181: fourteen folder pictures side by side).
QPixmap StripImage(int stripId, int index);

}  // namespace wizard
