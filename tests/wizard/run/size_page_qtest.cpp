// The size page: its controls, the entry checks of "Split PST file", the run it builds from its
// state, the running state, and a whole size split on aspose-source.pst reached through the wizard.

#include "run_page_fixture.h"
#include "support/item_gate.h"
#include "wizard/run/size_page.h"
#include "wizard/shell/elided_label.h"

#include <QCheckBox>
#include <QMenu>
#include <QTimer>

using namespace wizard;
using namespace run_page_test;
using test_support::ItemGate;

namespace {

// The notice a page gives when asked to close or leave during a run; the running test counts how
// many times it comes.
const QString kWaitMessage = "Please wait while PST split process is running.";
// In milliseconds, the unit QTRY_VERIFY_WITH_TIMEOUT takes. It is a ceiling and not a delay: the
// wait ends as soon as its condition holds.
constexpr int kRunTimeout = 60000;

// Closes the next popup menu once it is up; the flag tells whether one came up.
std::shared_ptr<bool> ClosePopupOnceUp() {
    // Call this before the click that opens the menu. The menu handles events inside that click,
    // so only something already scheduled can close it. The flag is shared because the timer's
    // handler sets it after this function has returned.
    auto shown = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, shown] {
        // No popup, or a popup that is not a menu (a combo box's list, say), gives null here, and
        // the timer looks again 10 ms later.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        // Stopped before the menu closes, so that no later tick closes another menu. The deletion
        // is deferred because this handler runs inside the timer's own signal, and deleting the
        // timer here would destroy the captured flag while it is still needed.
        timer->stop();
        timer->deleteLater();
        *shown = true;
        menu->close();
    });
    timer->start();
    return shown;
}

}  // namespace

// Qt Test runs init and cleanup around each test function and around each row of its table, so
// every row starts with a new page chain, new scripted services and an empty destination. A test
// that needs another split job changes it after init, and before OpenPage where the page reads the
// value as it opens.
class SizePageTest : public RunPageTest {
    Q_OBJECT

    std::unique_ptr<COstrelSplitPSTBySizeDlg> OpenPage() {
        // The page hangs below the fixture's parent page, so it must go first. As a local of the
        // test it is destroyed when the test function returns, before cleanup resets the parent.
        auto page = std::make_unique<COstrelSplitPSTBySizeDlg>(parent.get());
        page->show();
        return page;
    }
    // The smallest limit the page takes, 5 MB, for a source the split job tells is larger: the
    // sample's items all go into one output.
    void EnterFiveMegabytes(COstrelSplitPSTBySizeDlg& page) {
        // Without this the run would be refused: the fixture tells a source of 1287168 bytes, and
        // 5 MB is 5242880. It may be set with the page already open, as the page reads the source
        // size when the run starts.
        theApp().m_job.m_strSourceSize = "104857600";
        page.control<QLineEdit>(1018)->setText("5");
        page.control<QComboBox>(1073)->setCurrentText("MB");
        page.control<QLineEdit>(1081)->setText(Destination());
    }

private slots:
    void initTestCase() { StartTestCase(); }
    // The split mode is set to match the page under test, since these tests open the page directly
    // and not through the tree page that would choose it.
    void init() { StartTest(runs::kSplitBySize); }
    void cleanup() { EndTest(); }

    // The expected values follow from the job StartTest sets: the Unicode store kind ticks 1063,
    // and the default profile "Outlook" is the chosen entry of 1117. The last column gives an
    // image button's normal and hot image, so "166/166" is a button that looks the same under the
    // mouse.
    void controlsStartAsThePageDescribesThem_data() {
        AddControlColumns();
        AddControlRow(1113, "Enter PST file size to split the selected PST file", "", true, true);
        AddControlRow(1018, "", "", true, true);
        AddControlRow(1073, "MB|GB", "", true, true, "chosen: MB");
        AddControlRow(1114, "Select directory path to save output PST file(s)", "", true, true);
        AddControlRow(1081, "", "", true, true);
        AddControlRow(1078, "", "Click open folder button to select destination path to save new PST files.", true, true, "", "179/180");
        AddControlRow(1031, "Apply Password", "", true, true, "unticked");
        // The password edit and its Show Password box start disabled because Apply Password, 1031,
        // starts unticked.
        AddControlRow(1091, "", "", true, false);
        AddControlRow(1105, "Show Password", "", true, false, "unticked");
        AddControlRow(1083, "", kPasswordHelp, true, true, "", "166/166");
        AddControlRow(1063, "MS Outlook 2003/2007", "", true, true, "ticked");
        AddControlRow(1062, "MS Outlook 2000/2002", "", true, true, "unticked");
        AddControlRow(1074, "Compressible Encryption|Best Encryption|No Encryption", "", true, true, "chosen: Compressible Encryption");
        AddControlRow(1077, "", kEncryptionHelp, true, true, "", "166/166");
        AddControlRow(1118, "Add new PST file(s) in outlook profile", "", true, true, "ticked");
        AddControlRow(1117, "Outlook|Work", "", true, true, "chosen: Outlook");
        AddControlRow(1119, "", kProfileHelp, true, true, "", "166/166");
        // The controls of a running split, 1106, 1093, 1094 and 1023, are hidden but not disabled,
        // so starting a run has only to show them.
        AddControlRow(1106, "", "", false, true);
        AddControlRow(1093, "", "", false, true, "at 0");
        AddControlRow(1094, "please wait for running process.", "", false, true);
        AddControlRow(1082, "Split PST file", "Click Split PST file button to start splitting process.", true, true, "", "203/202");
        AddControlRow(1023, "Stop", "Click Stop button to stop the running process.", false, true, "", "171/170");
        AddControlRow(1019, "Help", "Help for the software", true, true, "", "149/150");
        AddControlRow(1020, "Home", "Click home to get on the home page of the software", true, true, "", "140/141");
        AddControlRow(1022, "Back", "Click back to get on the previous page", true, true, "", "138/139");
        AddControlRow(2, "Close", "Close the application", true, true, "", "151/152");
        AddControlRow(1046, "", "Minimize the application", true, true, "", "158/159");
        AddControlRow(1067, "", "Close the application", true, true, "", "162/163");
    }
    // The page is a temporary that lives to the end of this statement, so it is still open while
    // its control is checked.
    void controlsStartAsThePageDescribesThem() { VerifyControlRow(*OpenPage()); }

    void sizeTakesDigitsOnlyAndThePasswordIsHidden() {
        const auto page = OpenPage();
        auto* size = page->control<QLineEdit>(1018);
        // Sent as key presses because setText would pass by a validator or a key filter. The
        // letter, the space, the minus and the dot are each dropped, and the digits around them
        // join up to 1234.
        QTest::keyClicks(size, "1a2 -3.4");
        QCOMPARE(size->text(), QString("1234"));
        QCOMPARE(page->control<QLineEdit>(1091)->echoMode(), QLineEdit::Password);
        QCOMPARE(page->windowTitle(), QString("Quoravel x64 v2.0"));
    }

    void formatFollowsTheSourceKind_data() {
        QTest::addColumn<int>("storeKind");
        QTest::addColumn<bool>("ansiTicked");
        QTest::newRow("ANSI source") << 1 << true;
        QTest::newRow("Unicode source") << 2 << false;
        QTest::newRow("unknown kind") << 7 << false;
    }
    void formatFollowsTheSourceKind() {
        QFETCH(int, storeKind);
        QFETCH(bool, ansiTicked);
        // Set before the page opens, as the page ticks its format then. Of the kinds tried only 1
        // gives ANSI; 7 falls back to Unicode like 2.
        theApp().m_job.m_nStoreKind = storeKind;
        const auto page = OpenPage();
        QCOMPARE(page->control<QRadioButton>(1062)->isChecked(), ansiTicked);
        QCOMPARE(page->control<QRadioButton>(1063)->isChecked(), !ansiTicked);
        // The ticked format reaches the request unchanged here because the source is small; from 3
        // GiB on the request takes Unicode whatever is ticked.
        QCOMPARE(page->BuildRequest(0).output.formatCode, ansiTicked ? store::kCreateAnsi : store::kCreateUnicode);
    }

    void profileListFollowsTheSplitJob() {
        SplitJob& job = theApp().m_job;
        job.m_arrProfileNames = {"Zeta", "Work", "Outlook"};
        job.m_strDefaultProfile = "work";
        auto page = OpenPage();
        // The default "work" finds "Work" whatever its case, and the request carries the name as
        // the list spells it.
        QCOMPARE(TextOf(page->control(1117)), QString("Zeta|Work|Outlook"));  // in the split job's order
        QCOMPARE(page->BuildRequest(0).profileName, std::optional<std::string>("Work"));
        // A default that is not among the names chooses nothing, and the run attaches nothing.
        job.m_strDefaultProfile = "Home";
        // The list is filled as a page opens, so the changed default needs a new page. The new
        // page is built before the assignment destroys the old one.
        page = OpenPage();
        QCOMPARE(page->control<QComboBox>(1117)->currentIndex(), -1);
        QCOMPARE(page->BuildRequest(0).profileName, std::nullopt);
    }

    // The rows also fix the order of the checks, since several entries break more than one rule.
    // "5 MB" is larger than the 1287168-byte source, yet the missing folder and the missing
    // password are reported first. "4 MB" is larger than the source too, but the minimum is
    // checked before that.
    void checksTurnTheRunAway_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("applyPassword");
        QTest::addColumn<QString>("message");
        const QString folder = QDir::tempPath();
        QTest::newRow("no size, before the missing folder")
            << "" << "MB" << "/no/such/folder" << false << "Please enter file size to split selected PST file.";
        QTest::newRow("missing folder") << "5" << "MB" << folder + "/no such folder" << false
                                        << "Please select valid destination path to save new PST files.";
        QTest::newRow("password ticked, none typed") << "5" << "MB" << folder << true << "Please enter password for new PST files.";
        QTest::newRow("4 MB") << "4" << "MB" << folder << false << "Please enter size greater than or equal to 5 MB";
        // The minimum of 5 belongs to MB. In GB the number is held against the size of an empty
        // PST file, so 0 fails with its own message and 1 passes on to the comparison with the
        // source.
        QTest::newRow("0 GB, less than an empty PST file")
            << "0" << "GB" << folder << false
            << "Please enter size greater than or equal to 271360 bytes, the size of an empty PST file.";
        QTest::newRow("5 MB, larger than the source")
            << "5" << "MB" << folder << false << "Please select file size less than original PST file size.";
        QTest::newRow("1 GB, larger than the source")
            << "1" << "GB" << folder << false << "Please select file size less than original PST file size.";
    }
    void checksTurnTheRunAway() {
        QFETCH(QString, size);
        QFETCH(QString, unit);
        QFETCH(QString, typed);
        QFETCH(bool, applyPassword);
        const auto page = OpenPage();
        page->control<QLineEdit>(1018)->setText(size);
        page->control<QComboBox>(1073)->setCurrentText(unit);
        page->control<QLineEdit>(1081)->setText(typed);
        page->control<QCheckBox>(1031)->setChecked(applyPassword);
        QTest::mouseClick(page->control(1082), Qt::LeftButton);
        // Joined, so that a second notice would fail the comparison: a refused run names one
        // reason and stops checking.
        QTEST(services.notices.join('\n'), "message");
        QCOMPARE(services.noticeOwners, QList<QWidget*>{page.get()});
        QVERIFY(!page->IsRunning());
        QVERIFY(page->control(1082)->isVisible());
        QVERIFY(page->control(1094)->isHidden());
        QVERIFY(QDir(Destination()).isEmpty());
    }

    void enterAndEscapeInTheSizeEditDoNothing() {
        const auto page = OpenPage();
        // The entries are valid on purpose. A dialog usually takes Enter as its default button and
        // Escape as cancel, and with bad entries a check could hide a run that Enter had started.
        EnterFiveMegabytes(*page);
        auto* size = page->control<QLineEdit>(1018);
        size->setFocus();
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(size, Qt::Key(key));
        QVERIFY(page->isVisible());
        QVERIFY(!page->IsRunning());
        QVERIFY(services.notices.isEmpty() && services.questions.isEmpty());
        QVERIFY(QDir(Destination()).isEmpty());
    }

    void encryptionCodeFollowsTheNamedKind() {
        const auto page = OpenPage();
        auto* list = page->control<QComboBox>(1074);
        // The list runs in another order than the destination page's; each entry still gives the
        // code of the kind it names.
        const int codes[] = {store::kEncryptCompressible, store::kEncryptBest, store::kEncryptNone};
        for (int entry = 0; entry < 3; ++entry) {
            list->setCurrentIndex(entry);
            QCOMPARE(page->BuildRequest(0).output.encryptionCode, codes[entry]);
        }
    }

    // The folders as the page opened; the source and its size as the run starts.
    void requestTakesTheSplitJobAndThePage() {
        SplitJob& job = theApp().m_job;
        job.m_strSourcePassword = "source secret";
        // Kept before the page opens, to compare with after the job's selection is changed below.
        // The request must still hold this one, so a later change to the job does not alter the
        // folders of an open page.
        const auto selected = job.m_arrSelectedFolders;
        const auto page = OpenPage();
        job.m_arrSelectedFolders = {R"(\\Outlook\Inbox)"};
        page->control<QLineEdit>(1081)->setText(Destination());
        // Apply Password is unticked, so this text must not reach the request. Once the box is
        // ticked below, the same text becomes the password.
        page->control<QLineEdit>(1091)->setText("typed, unticked");

        // The limit is passed in by the caller in bytes, 5 x 1024 x 1024 here, and goes into the
        // request as it is.
        runs::SplitRequest request = page->BuildRequest(5242880);
        QCOMPARE(request.mode, runs::kSplitBySize);
        QCOMPARE(request.outputSizeLimit, std::uint64_t(5242880));
        QCOMPARE(request.sourcePath, SamplePath("aspose-source.pst"));
        QCOMPARE(request.sourcePassword, std::string("source secret"));
        QCOMPARE(request.selectedFolders, selected);
        QCOMPARE(QString::fromStdString(request.destination), Destination());
        QCOMPARE(request.output.password, std::string());

        page->control<QCheckBox>(1031)->setChecked(true);
        page->control<QCheckBox>(1118)->setChecked(false);
        request = page->BuildRequest(0);
        QCOMPARE(request.output.password, std::string("typed, unticked"));
        QCOMPARE(request.profileName, std::nullopt);

        // Exactly 3 x 1024 x 1024 x 1024 bytes, the first size at which a ticked ANSI format no
        // longer counts.
        job.m_strSourceSize = "3221225472";
        page->control<QRadioButton>(1062)->click();
        QCOMPARE(page->BuildRequest(0).output.formatCode, store::kCreateUnicode);  // ANSI only below 3 GiB
    }

    void browseAsksForTheSaveLocation() {
        const auto page = OpenPage();
        // The spaces around the picked path must be gone when it reaches the edit.
        services.pickedFolders = {" " + Destination() + " "};
        QTest::mouseClick(page->control(1078), Qt::LeftButton);
        QCOMPARE(services.folderTitles, QStringList{"Select location to save new PST file(s)."});
        QCOMPARE(page->control<QLineEdit>(1081)->text(), Destination());
    }

    // Mode 1 from the tree page: every item of the sample fits in one output of 5 MB.
    void sizeSplitFromTheTreePage() {
        // This test has a main page of its own, and the run lands there; the fixture's page chain
        // plays no part.
        CQuoravelProjDlg main;
        auto* tree = OpenTreePageAndChoose(main, 1017);
        QVERIFY(tree != nullptr);
        auto* page = dynamic_cast<COstrelSplitPSTBySizeDlg*>(tree->sizePage());
        QVERIFY(page != nullptr && page->isVisible());
        // Entered after the wizard's pages have worked on the split job, so nothing they write can
        // replace the source size told here.
        EnterFiveMegabytes(*page);
        CompletionAnswer answer;
        // Set up before the click because the completion dialog is modal: something must be
        // waiting to press its OK, or the run would stand there.
        answer.ExpectIt();
        QTest::mouseClick(page->control(1082), Qt::LeftButton);
        // The dialog is answered before the page goes home, so both are awaited; the checks of the
        // idle page below need the run to be fully over.
        QTRY_VERIFY_WITH_TIMEOUT(*answer.shown && main.isVisible(), kRunTimeout);

        QCOMPARE(answer.files.size(), 1);
        QVERIFY(!answer.failuresShown);
        const QFileInfo output(answer.files[0]);
        QCOMPARE(output.fileName(), QString("SizeBasedSplit0.pst"));
        QVERIFY(output.absoluteDir().dirName().startsWith("SizeBased_"));
        QCOMPARE(answer.folder, output.absolutePath() + "/");
        // Counted by opening the output again with the engine, so this checks what was written and
        // not what the run reported.
        QCOMPARE(ItemsIn(answer.files[0].toStdString()), std::uint64_t(16));
        VerifyIdle(*page);
        QVERIFY(!page->isVisible());
        QVERIFY(services.notices.isEmpty());
    }

    void whileRunningHelpWorksAndStopYesEndsTheRun() {
        // Declared before the page, so that it is destroyed after the page whose run uses it.
        // StartTest clears the session factory again for the next test.
        ItemGate gate(2);
        theApp().SetSessionFactory(gate.Factory());
        const auto page = OpenPage();
        EnterFiveMegabytes(*page);
        // Taken in order by the two clicks on Stop: the first is answered No, the second Yes.
        services.answers = {false, true};
        auto* bar = page->control<QProgressBar>(1093);
        bool acted = false;
        bool helpShown = false;
        // The first item is copied and the worker holds at the second while the page shows the
        // first; the user acts, then the worker goes on with the item in hand.
        connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
            // The flag is set before the clicks because the menu handles events of its own, and
            // this handler could otherwise be entered a second time.
            if (value != 1 || acted) return;
            acted = true;
            // With the worker held, the bar, the line and the run state cannot move on while they
            // are checked.
            QVERIFY(gate.Reached());
            VerifyRunState(*page);
            const auto menu = ClosePopupOnceUp();
            QTest::mouseClick(page->control(1019), Qt::LeftButton);
            helpShown = *menu;
            // The title-bar close stays enabled and refuses; Home, Back and Close are disabled,
            // and refuse as well when reached another way.
            QTest::mouseClick(page->control(1067), Qt::LeftButton);
            page->OnHome();
            page->OnBack();
            page->Close();
            QTest::mouseClick(page->control(1023), Qt::LeftButton);  // answered No: goes on
            QVERIFY(page->IsRunning());
            QTest::mouseClick(page->control(1023), Qt::LeftButton);  // answered Yes
            // Released only after the Yes, so the worker finds the stop as soon as it finishes the
            // second item. Released earlier, it could copy more, and the count of two below would
            // depend on timing.
            gate.Release();
        });
        CompletionAnswer answer;
        answer.ExpectIt();
        QTest::mouseClick(page->control(1082), Qt::LeftButton);
        // A stopped run ends like a finished one: the completion dialog lists what was made, and
        // then the page goes home.
        QTRY_VERIFY_WITH_TIMEOUT(*answer.shown && mainPage->isVisible(), kRunTimeout);
        QVERIFY(acted);
        QVERIFY(helpShown);
        // One notice for each refusal: the title-bar close, OnHome, OnBack and Close. Help and
        // Stop give none.
        QCOMPARE(services.notices, QStringList(4, kWaitMessage));
        QCOMPARE(services.questions.size(), 2);
        for (const auto& question : services.questions) {
            QCOMPARE(question.text, QString("Are you sure to stop the running process?"));
            QCOMPARE(question.icon, Services::Icon::Question);
        }
        // The two items copied until the stop, in the one output made.
        QCOMPARE(answer.files.size(), 1);
        QCOMPARE(QFileInfo(answer.files[0]).fileName(), QString("SizeBasedSplit0.pst"));
        QCOMPARE(ItemsIn(answer.files[0].toStdString()), std::uint64_t(2));
        VerifyIdle(*page);
        QVERIFY(!page->isVisible());
    }

private:
    // Called while the worker is held at the second item. A failed check leaves only this
    // function; the test is marked as failed, but its caller goes on.
    static void VerifyRunState(COstrelSplitPSTBySizeDlg& page) {
        QVERIFY(page.IsRunning());
        for (int id : {1094, 1023, 1106, 1093}) QVERIFY2(page.control(id)->isVisible(), qPrintable(QString::number(id)));
        QVERIFY(page.control(1082)->isHidden());
        for (int id : {1020, 1022, 2, 1078, 1081, 1073, 1018, 1031, 1091, 1105, 1062, 1063, 1074, 1118, 1117})
            QVERIFY2(!page.control(id)->isEnabled(), qPrintable(QString::number(id)));
        for (int id : {1019, 1046, 1067}) QVERIFY(page.control(id)->isEnabled());
        QCOMPARE(page.control<QProgressBar>(1093)->maximum(), 16);  // every item of the source
        // The line counts within the folder in hand and the bar over the whole run, so the first
        // item reads 1 from 8 while the bar ends at 16.
        QVERIFY2(page.control<QLabel>(1106)->text().startsWith("Saving email 1 from 8: "),
                 qPrintable(page.control<QLabel>(1106)->text()));
        QVERIFY(qobject_cast<ElidedLabel*>(page.control(1106)) != nullptr);  // a long subject is cut in the middle
    }
    static void VerifyIdle(COstrelSplitPSTBySizeDlg& page) {
        QVERIFY(!page.IsRunning());
        // Asked with isHidden and not isVisible because the page itself is hidden by now: its
        // children are then not visible in either case, while isHidden still tells which ones the
        // page has hidden itself.
        QVERIFY(!page.control(1082)->isHidden());
        for (int id : {1023, 1094, 1106, 1093}) QVERIFY(page.control(id)->isHidden());
        QCOMPARE(page.control<QProgressBar>(1093)->value(), 0);
        // The controls the run had disabled, except the password edit and its Show Password box,
        // which follow the tick of Apply Password.
        for (int id : {1020, 1022, 2, 1078, 1081, 1073, 1018, 1031, 1062, 1063, 1074, 1118, 1117})
            QVERIFY(page.control(id)->isEnabled());
        QVERIFY(!page.control(1091)->isEnabled());  // Apply Password stays unticked
        // The entry stays for another run.
        QCOMPARE(page.control<QLineEdit>(1018)->text(), QString("5"));
        QCOMPARE(page.control<QComboBox>(1073)->currentText(), QString("MB"));
    }
};

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SizePageTest)
#include "size_page_qtest.moc"
