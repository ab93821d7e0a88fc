#pragma once
// A small info button (icon 166) that carries a help text as its tool tip. The text is shown
// wrapped to a width (a plain tool tip would be one line across the screen), on hover and again
// when the button is clicked.

#include "wizard/shell/image_button.h"

namespace wizard {

class InfoButton : public ImageButton {
    Q_OBJECT
public:
    static constexpr int kDefaultTipWidth = 300;

    InfoButton(const QString& helpText, QWidget* parent, int tipWidth = kDefaultTipWidth);

    int tipWidth() const { return m_tipWidth; }

protected:
    bool event(QEvent* event) override;

private:
    void ShowTip(const QPoint& at);

    int m_tipWidth;
};

}  // namespace wizard
