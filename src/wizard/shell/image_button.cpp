/*
 * Swaps the icon as the pointer enters and leaves, then passes the event on so that QPushButton
 * keeps its own hover handling.
 */
#include "wizard/shell/image_button.h"

#include "wizard/shell/resource_images.h"

namespace wizard {

ImageButton::ImageButton(const QString& text, int image, int hotImage, const QString& toolTip,
                         QWidget* parent)
    : QPushButton(text, parent), m_image(image), m_hotImage(hotImage) {
    setIcon(ResourceIcon(image));
    const QPixmap picture = ResourceImage(image);
    // Without a picture the style's default icon size stays.
    if (!picture.isNull()) setIconSize(picture.size());
    setToolTip(toolTip);
    // Qt makes push buttons in a dialog auto-default, so this has to be turned off explicitly.
    setAutoDefault(false);
    setDefault(false);
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::enterEvent(QEnterEvent* event) {
    setIcon(ResourceIcon(m_hotImage));
    QPushButton::enterEvent(event);
}

void ImageButton::leaveEvent(QEvent* event) {
    setIcon(ResourceIcon(m_image));
    QPushButton::leaveEvent(event);
}

}  // namespace wizard
