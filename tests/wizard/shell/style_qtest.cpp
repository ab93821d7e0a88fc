// Quoravel's look: a control turned off (as the run pages do while a run goes on) looks off.

#include "wizard/shell/style.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <memory>

using namespace wizard;

namespace {

// Any kind other than "edit" and "check box" gives a radio button, so a new row in the data table
// needs its own branch here or it will test the wrong control.
std::unique_ptr<QWidget> Make(const QString& kind) {
    const QString text = "IIII llll HHHH";
    if (kind == "edit") return std::make_unique<QLineEdit>(text);
    if (kind == "check box") return std::make_unique<QCheckBox>(text);
    return std::make_unique<QRadioButton>(text);
}

// The match is exact and one pixel is enough: a pixel blended with the background by antialiasing
// does not count. An image with no size gives false.
bool Shows(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

}  // namespace

class StyleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyQuoravelStyle(*qApp); }

    void aTurnedOffControlLooksOff_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QColor>("text");  // the text colour while turned on
        QTest::newRow("edit") << "edit" << QColor("#000000");
        QTest::newRow("check box") << "check box" << QColor("#15428b");
        QTest::newRow("radio") << "radio" << QColor("#15428b");
    }
    void aTurnedOffControlLooksOff() {
        QFETCH(QString, kind);
        QFETCH(QColor, text);
        const std::unique_ptr<QWidget> control = Make(kind);
        QFont large = control->font();
        // Shows() needs at least one pixel of the pure text colour, so the letters are drawn large
        // enough for their strokes to have unblended pixels.
        large.setPixelSize(20);
        control->setFont(large);
        control->resize(260, 34);
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        const QImage on = control->grab().toImage();
        control->setEnabled(false);
        const QImage off = control->grab().toImage();

        QVERIFY(Shows(on, text));
        QVERIFY2(!Shows(off, text), "turned off, the text keeps its colour");
        // Only the edit has a white field to check; for the check box and the radio button the
        // text colour is the whole test.
        if (kind != "edit") return;
        // The field behind the text turns grey too; the edge is clear of the text.
        const QPoint field(on.width() - 8, on.height() / 2);
        // Checked while turned on first, so that the next line proves a change of colour and not a
        // badly placed sample point.
        QCOMPARE(on.pixelColor(field), QColor(Qt::white));
        QVERIFY(off.pixelColor(field) != QColor(Qt::white));
    }
};

QTEST_MAIN(StyleTest)
#include "style_qtest.moc"
