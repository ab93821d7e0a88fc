#pragma once
// A push button with a picture that turns to its "hot" picture while the pointer is over it,
// and a tool tip. It is never a default button, so Enter never presses it.

#include <QPushButton>

namespace wizard {

class ImageButton : public QPushButton {
    Q_OBJECT
public:
    ImageButton(const QString& text, int image, int hotImage, const QString& toolTip,
                QWidget* parent);

    int image() const { return m_image; }
    int hotImage() const { return m_hotImage; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_image;
    int m_hotImage;
};

}  // namespace wizard
