#pragma once
// A one-line label for texts of any length, such as folder paths and subjects in progress lines.
// It keeps the whole text (text() returns it) and shows what fits its width, cut in the middle
// so that both ends stay readable ("Please wait while \\Outlook\Inb…\Archive is processing");
// a cut text shows whole as the tool tip. The cut is made when the label paints, so it holds
// however and whenever the text is set. The text is plain, never markup.

#include <QLabel>

namespace wizard {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent);

    // What the label shows at its present width.
    QString shownText() const;

    // A long text asks for no width of its own: the label takes the width it is given.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace wizard
