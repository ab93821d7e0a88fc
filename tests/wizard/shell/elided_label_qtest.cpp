// A progress line keeps its whole text and shows what fits, cut in the middle.

#include "wizard/shell/elided_label.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

using namespace wizard;

class ElidedLabelTest : public QObject {
    Q_OBJECT

    // Hovers over the label and returns the tool tip that shows.
    static QString ToolTipOver(ElidedLabel& label) {
        QToolTip::hideText();
        const QPoint middle = label.rect().center();
        QHelpEvent hover(QEvent::ToolTip, middle, label.mapToGlobal(middle));
        QApplication::sendEvent(&label, &hover);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

private slots:
    void showsWhatFitsCutInTheMiddle_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::newRow("fits") << "Please wait while \\\\Outlook\\Inbox is processing......" << false;
        QTest::newRow("long folder path")
            << "Please wait while \\\\Outlook\\" + QString("Projects\\Customers of the northern region\\").repeated(4) +
                   "Contracts is processing......"
            << true;
        QTest::newRow("long subject, markup shown as it is")
            << "Saving email 3 from 8: <b>" + QString("Minutes of the quarterly planning meeting, ").repeated(4) + "</b>"
            << true;
    }
    void showsWhatFitsCutInTheMiddle() {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        QWidget page;
        page.resize(640, 40);
        ElidedLabel label(&page);
        label.setGeometry(0, 0, 600, 16);
        label.setText(text);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QCOMPARE(label.text(), text);  // the whole text is kept
        const QString shown = label.shownText();
        QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= label.contentsRect().width());
        QCOMPARE(shown != text, cut);
        QCOMPARE(ToolTipOver(label), cut ? text : QString());
        if (!cut) return;
        // Both ends stay: the start of the sentence and its end, a whole word.
        const qsizetype mark = shown.indexOf(QChar(0x2026));
        QVERIFY2(mark > 0 && mark < shown.size() - 1, qPrintable(shown));
        QVERIFY(text.startsWith(shown.left(mark)));
        QVERIFY(text.endsWith(shown.mid(mark + 1)));
        QVERIFY(shown.left(mark).size() >= 10 && shown.mid(mark + 1).size() >= 10);
    }

    // The cut follows the label's width, so a wider label shows more of the same text.
    void aWiderLabelShowsMore() {
        ElidedLabel label(nullptr);
        label.setText(QString("\\\\Outlook\\Inbox\\").repeated(20) + "Last");
        label.resize(200, 16);
        const QString narrow = label.shownText();
        label.resize(400, 16);
        QVERIFY(label.shownText().size() > narrow.size());
        QVERIFY(label.shownText().endsWith("Last"));
    }
};

QTEST_MAIN(ElidedLabelTest)
#include "elided_label_qtest.moc"
