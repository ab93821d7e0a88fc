// The texts and tool tips of every page's controls, in one table: a word or a full stop that
// changes shows here. Tables and lists give their column titles, drop-down lists their items
// (joined with "|").

#include "wizard/selection/sender_page.h"
#include "support/page_fixture.h"
#include "support/scripted_services.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

using namespace wizard;
using namespace test_support;

namespace {

// Tries the kinds in turn with qobject_cast, which gives null when the control is of another kind.
// QAbstractButton is the base of push, radio and check buttons, so one cast serves them all.
// Buttons, group boxes and labels return at once; tables and drop-down lists gather their parts
// first.
QString TextOf(const QWidget* control) {
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(control)) return group->title();
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    // Stays empty for a control of no kind named here, and the join then gives an empty string:
    // such a control passes a row that expects no text and fails one that expects some.
    QStringList parts;
    // Every column needs a header item of its own: horizontalHeaderItem gives null for a column
    // whose title was never set.
    if (auto* table = qobject_cast<const QTableWidget*>(control))
        for (int column = 0; column < table->columnCount(); ++column) parts << table->horizontalHeaderItem(column)->text();
    if (auto* list = qobject_cast<const QComboBox*>(control))
        for (int item = 0; item < list->count(); ++item) parts << list->itemText(item);
    return parts.join('|');
}

}  // namespace

// Runs one check over a table of rows, building the row's page anew each time. The services are a
// member because the application object is handed their address and must find them alive until
// cleanup takes it back.
class PageTextsTest : public QObject {
    Q_OBJECT
    ScriptedServices services;

private slots:
    void initTestCase() { RegisterWizardPages(); }
    void init() {
        // Assigning a fresh value clears what the last row left in the services but keeps their
        // address the same.
        services = ScriptedServices{};
        theApp().SetServices(&services);
        LoadSource("aspose-source.pst");
        // The job belongs to the application object and so outlives a row; setting the mode here
        // gives every page the same starting choice.
        theApp().m_job.m_nSplitMode = runs::kSplitSinglePst;
    }
    // The application object must not keep the address of a member of this test after the test is
    // gone.
    void cleanup() { theApp().SetServices(nullptr); }

    // QtTest calls this once to fill the table, then runs the function of the same name without
    // _data once for each row. A row needs both page and id, because an id alone does not name a
    // control: 1022 is Next on the main page, Back on the information page and Home on the tree
    // page.
    void everyControlCarriesItsTextAndToolTip_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("main 1112") << kMainPage << 1112 << QString("Select PST file to split")
            << QString("");
        QTest::newRow("main 1025") << kMainPage << 1025 << QString("Select file")
            << QString("Click select file button to select PST file to split.");
        QTest::newRow("main 1022") << kMainPage << 1022 << QString("Next")
            << QString("Click next to continue the PST split process");
        // Dots are counted too: five here, four on the tree page's waiting line and six on the
        // sender page's.
        QTest::newRow("main 1110") << kMainPage << 1110 << QString("Please wait while PST file is processing.....")
            << QString("");
        QTest::newRow("main 1008") << kMainPage << 1008 << QString("Help")
            << QString("Help for the software");
        QTest::newRow("main 2") << kMainPage << 2 << QString("Close")
            << QString("Close the application");
        QTest::newRow("main 1023") << kMainPage << 1023 << QString("")
            << QString("Minimize the application");
        QTest::newRow("main 1016") << kMainPage << 1016 << QString("")
            << QString("Close the application");
        QTest::newRow("information 1113") << kInfoPage << 1113 << QString("Selected PST file Information")
            << QString("");
        QTest::newRow("information 1020") << kInfoPage << 1020 << QString("Next")
            << QString("Click next to continue the PST split process");
        // The full stop at the end belongs to this page: the Back tips of the other pages have
        // none.
        QTest::newRow("information 1022") << kInfoPage << 1022 << QString("Back")
            << QString("Click back to get on the previous page.");
        QTest::newRow("information 1008") << kInfoPage << 1008 << QString("Help")
            << QString("Help for the software");
        QTest::newRow("information 2") << kInfoPage << 2 << QString("Close")
            << QString("Close the application");
        QTest::newRow("information 1023") << kInfoPage << 1023 << QString("")
            << QString("Minimize the application");
        QTest::newRow("information 1016") << kInfoPage << 1016 << QString("")
            << QString("Close the application");
        QTest::newRow("tree 1110") << kTreePage << 1110 << QString("Select split option for selected PST file:")
            << QString("");
        // The five options carry only their captions; the long explanations are tool tips on five
        // further controls, 1041 to 1045, in the same order.
        QTest::newRow("tree 1017") << kTreePage << 1017 << QString("Split PST file by size")
            << QString("");
        QTest::newRow("tree 1037") << kTreePage << 1037 << QString("Split PST file by date")
            << QString("");
        QTest::newRow("tree 1038") << kTreePage << 1038 << QString("Split PST file by sender email id")
            << QString("");
        QTest::newRow("tree 1039") << kTreePage << 1039 << QString("Create single PST file for selected folders")
            << QString("");
        QTest::newRow("tree 1040") << kTreePage << 1040 << QString("Create separate PST file for every selected folder")
            << QString("");
        // The compiler joins the neighbouring literals into one string, so a piece must end in a
        // space wherever a word break falls between two pieces, as in "basis " and "of size".
        QTest::newRow("tree 1041") << kTreePage << 1041 << QString("")
            << QString("Select this option to split large size PST file into number of PST file(s) on the basis "
            "of size. For example if original PST file size is 100 MB and you entered 50 MB then 4 "
            "PST files each having size 50 MB will be generated as output. Splitting process does not "
            "effect data integrity of original file. Content of original PST file will remain "
            "unaffected.");
        QTest::newRow("tree 1042") << kTreePage << 1042 << QString("")
            << QString("Select this option to split large size PST file into single PST file according to "
            "selected data range. Output PST file contains emails of selected time range. Splitting "
            "process does not effect data integrity of original file. Content of original PST file "
            "will remain unaffected.");
        QTest::newRow("tree 1043") << kTreePage << 1043 << QString("")
            << QString("Select this option to split large size PST file into single PST file on the basis of "
            "selected sender or receiver email ID. A new PST file will contain emails of selected "
            "email ID. Splitting process does not effect data integrity of original file. Content of "
            "original PST file will remain unaffected.");
        QTest::newRow("tree 1044") << kTreePage << 1044 << QString("")
            << QString("Select this option to split large size PST file into single PST file for selected "
            "folders. Splitting process does not effect data integrity of original file. Content of "
            "original PST file will remain unaffected.");
        QTest::newRow("tree 1045") << kTreePage << 1045 << QString("")
            << QString("Select this option to split large size PST file into output PST files on the basis of "
            "selected folders. This option will create separate PST file for every selected folder. "
            "Splitting process does not effect data integrity of original file. Content of original "
            "PST file will remain unaffected.");
        QTest::newRow("tree 1090") << kTreePage << 1090 << QString("please wait while process is running....")
            << QString("");
        // This Next tip and the sender page's end in a full stop; those of the main, information
        // and date pages do not.
        QTest::newRow("tree 1020") << kTreePage << 1020 << QString("Next")
            << QString("Click next to continue the PST split process.");
        // Ids change their role from page to page: 1023 is the minimize control on the main and
        // information pages, while here 1046 has that part.
        QTest::newRow("tree 1023") << kTreePage << 1023 << QString("Back")
            << QString("Click back to get on the previous page");
        QTest::newRow("tree 1022") << kTreePage << 1022 << QString("Home")
            << QString("Click home to get on the home page of the software");
        QTest::newRow("tree 1008") << kTreePage << 1008 << QString("Help")
            << QString("Help for the software");
        QTest::newRow("tree 2") << kTreePage << 2 << QString("Close")
            << QString("Close the application");
        QTest::newRow("tree 1046") << kTreePage << 1046 << QString("")
            << QString("Minimize the application");
        QTest::newRow("tree 1016") << kTreePage << 1016 << QString("")
            << QString("Close the application");
        QTest::newRow("date 1113") << kDatePage << 1113 << QString("Select date and time range to split slected PST file")
            << QString("");
        // The bar comes from TextOf, and the order of the columns counts: swapped titles fail the
        // row.
        QTest::newRow("date 1059") << kDatePage << 1059 << QString("Start Date Time|End Date Time")
            << QString("");
        QTest::newRow("date 1060") << kDatePage << 1060 << QString("Add")
            << QString("");
        QTest::newRow("date 1061") << kDatePage << 1061 << QString("Remove")
            << QString("");
        QTest::newRow("date 1020") << kDatePage << 1020 << QString("Next")
            << QString("Click next to continue the PST split process");
        QTest::newRow("date 1022") << kDatePage << 1022 << QString("Back")
            << QString("Click back to get on the previous page");
        // Back and Home have the opposite ids to the tree page, where 1023 is Back and 1022 is
        // Home.
        QTest::newRow("date 1023") << kDatePage << 1023 << QString("Home")
            << QString("Click home to get on the home page of the software");
        // Help is 1019 on this page and 1008 on the other pages that list it; on the sender page
        // 1019 is Stop.
        QTest::newRow("date 1019") << kDatePage << 1019 << QString("Help")
            << QString("Help for the software");
        QTest::newRow("date 2") << kDatePage << 2 << QString("Close")
            << QString("Close the application");
        QTest::newRow("date 1046") << kDatePage << 1046 << QString("")
            << QString("Minimize the application");
        QTest::newRow("date 1016") << kDatePage << 1016 << QString("")
            << QString("Close the application");
        QTest::newRow("sender 1068") << kSenderPage << 1068 << QString("Sender Name|Sender Email Address")
            << QString("");
        QTest::newRow("sender 1116") << kSenderPage << 1116 << QString("Please wait for the process......")
            << QString("");
        QTest::newRow("sender 1023") << kSenderPage << 1023 << QString("Next")
            << QString("Click next to continue the PST split process.");
        QTest::newRow("sender 1019") << kSenderPage << 1019 << QString("Stop")
            << QString("Click Stop button to stop the running process.");
        QTest::newRow("sender 1022") << kSenderPage << 1022 << QString("Back")
            << QString("Click back to get on the previous page");
        QTest::newRow("sender 1020") << kSenderPage << 1020 << QString("Home")
            << QString("Click home to get on the home page of the software");
        QTest::newRow("sender 1008") << kSenderPage << 1008 << QString("Help")
            << QString("Help for the software");
        QTest::newRow("sender 2") << kSenderPage << 2 << QString("Close")
            << QString("Close the application");
        QTest::newRow("sender 1046") << kSenderPage << 1046 << QString("")
            << QString("Minimize the application");
        QTest::newRow("sender 1067") << kSenderPage << 1067 << QString("")
            << QString("Close the application");
        QTest::newRow("size 1082") << kSizePage << 1082 << QString("Split PST file")
            << QString("Click Split PST file button to start splitting process.");
        QTest::newRow("size 1022") << kSizePage << 1022 << QString("Back")
            << QString("Click back to get on the previous page");
        QTest::newRow("size 1020") << kSizePage << 1020 << QString("Home")
            << QString("Click home to get on the home page of the software");
        QTest::newRow("size 1094") << kSizePage << 1094 << QString("please wait for running process.")
            << QString("");
        // The first four destination rows repeat ids, texts and tips of the size page. Both pages
        // are listed because each is built for its own rows, so a change to one of them fails
        // under its own name.
        QTest::newRow("destination 1082") << kDestinationPage << 1082 << QString("Split PST file")
            << QString("Click Split PST file button to start splitting process.");
        QTest::newRow("destination 1022") << kDestinationPage << 1022 << QString("Back")
            << QString("Click back to get on the previous page");
        QTest::newRow("destination 1020") << kDestinationPage << 1020 << QString("Home")
            << QString("Click home to get on the home page of the software");
        QTest::newRow("destination 1094") << kDestinationPage << 1094 << QString("please wait for running process.")
            << QString("");
        QTest::newRow("destination 1083") << kDestinationPage << 1083 << QString("Stop")
            << QString("Click Stop button to stop the running process.");
        QTest::newRow("size 1073") << kSizePage << 1073 << QString("MB|GB")
            << QString("");
    }
    void everyControlCarriesItsTextAndToolTip() {
        QFETCH(int, page);
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        // Declared before the page made with it, so it is destroyed after that page.
        StandInPage parent(nullptr, 0);
        const auto shown = CreateRealPage(page, &parent);
        // Read before any event is handled: the sender page's status line says what it says at
        // the start of its enumeration.
        const QWidget* control = shown->control(id);
        // Ends the row here when the page has no such id, since the tool tip is read through this
        // pointer below.
        QVERIFY(control != nullptr);
        // Copies are taken now and compared only at the end: a comparison that fails returns from
        // the function at once, which would destroy the sender page while its enumeration may
        // still be running.
        const QString shownText = TextOf(control);
        const QString shownTip = control->toolTip();
        // The cast gives null for the other pages, so only the sender page waits. qWaitFor handles
        // events meanwhile, which may change the status line, and the row fails if the enumeration
        // outlasts its default five seconds.
        if (auto* sender = dynamic_cast<COstrelSplitPSTSenderMailIdDlg*>(shown.get()))
            QVERIFY(QTest::qWaitFor([sender] { return !sender->IsEnumerating(); }));
        QCOMPARE(shownText, text);
        QCOMPARE(shownTip, toolTip);
    }
};

// Makes the QApplication that widgets need before any page is built. The moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(PageTextsTest)
#include "page_texts_qtest.moc"
