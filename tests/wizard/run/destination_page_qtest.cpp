// The destination page: its controls, the checks of "Split PST file", the run it builds from its
// state, and whole runs on aspose-source.pst reached through the wizard, stopped, or stopped early.

#include "run_page_fixture.h"
#include "support/item_gate.h"
#include "wizard/run/destination_page.h"
#include "wizard/shell/elided_label.h"
#include "wizard/shell/info_button.h"
#include "wizard/selection/date_range_page.h"
#include "wizard/selection/sender_page.h"
#include "support/held_sessions.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <cstdlib>
#include <ctime>

using namespace wizard;
using namespace test_support;
using namespace run_page_test;

namespace {

// The tests compare these texts as a whole, so a change of wording in the page has to be made here
// too.
const QString kWaitMessage = "Please wait while PST Splitting process is in progress.";
const QString kNoDestination = "Please select valid destination path to save new PST files.";
const QString kNoPassword = "Please enter password for new PST files.";
// Milliseconds. This is only an upper limit: the waits that use it end as soon as their condition
// holds.
constexpr int kRunTimeout = 30000;

}  // namespace

// Drives the page through its control ids, with the fixture supplying the parent page, the main
// page, the scripted services and the scratch destination. Some tests only look at the request the
// page builds. Others run a real split on the sample, where a worker reports back through the
// event loop, so they wait with the QTRY macros instead of checking at once.
class DestinationPageTest : public RunPageTest {
    Q_OBJECT

    std::unique_ptr<COstrelPSTSplitDesPathDlg> OpenPage() {
        // The page takes its source and its starting choices from the split job when it opens, so
        // a test must change those in the job before calling this. The returned pointer owns the
        // page although it also has a parent; deleting it first takes it out of the parent's
        // children.
        auto page = std::make_unique<COstrelPSTSplitDesPathDlg>(parent.get());
        page->show();
        return page;
    }

    // Presses "Split PST file" into the scratch folder and waits for the completion dialog and
    // the main page; keeps what the dialog showed.
    void SplitAndWait(COstrelPSTSplitDesPathDlg& page, QWidget& home, CompletionAnswer& answer) {
        // Has to come before the click, so that the completion dialog is already expected whenever
        // the run ends.
        answer.ExpectIt();
        page.control<QLineEdit>(1081)->setText(Destination());
        QTest::mouseClick(page.control(1082), Qt::LeftButton);
        // Waits for both conditions, since the main page returns only after the completion dialog
        // is answered. A failure in here returns from this helper alone, so callers look at
        // currentTestFailed before they use the answer.
        QTRY_VERIFY_WITH_TIMEOUT(*answer.shown && home.isVisible(), kRunTimeout);
        QVERIFY(!page.IsRunning());
    }
    // The one output of a run: listed once, inside its time-stamped folder, readable by the engine.
    void VerifyOneOutput(const CompletionAnswer& answer, const char* folderPrefix, const char* fileName,
                         std::uint64_t items) {
        // The count comes first because a failed QCOMPARE leaves the function, which keeps
        // files[0] below from being read on an empty list.
        QCOMPARE(answer.files.size(), 1);
        QVERIFY(!answer.failuresShown);
        const QFileInfo output(answer.files[0]);
        QVERIFY(output.exists());
        QCOMPARE(output.fileName(), QString(fileName));
        QCOMPARE(answer.folder, output.absolutePath() + "/");
        QVERIFY(output.absoluteDir().dirName().startsWith(folderPrefix));
        // Joins the destination and the stamped folder's name again and compares the result with
        // the real path, so the stamped folder must lie directly in the destination and no level
        // deeper.
        QCOMPARE(output.absoluteDir().absolutePath(), QDir(Destination()).filePath(output.absoluteDir().dirName()));
        QCOMPARE(ItemsIn(answer.files[0].toStdString()), items);
    }

private slots:
    void initTestCase() {
        StartTestCase();
        // tzset makes the C library take up the changed TZ. With another zone the two minutes
        // entered in dateRangesFromTheDatePage would select other items, or none.
        setenv("TZ", "UTC", 1);  // the date ranges below are the sample's times in UTC
        tzset();
    }
    // Runs before every test and every data row. Each starts in the single-file mode, which is why
    // the idle page's runs are expected in a SingleFldBased_ folder; a test that needs another
    // mode sets it itself.
    void init() { StartTest(runs::kSplitSinglePst); }
    void cleanup() { EndTest(); }

    // The two flags in a row are visible and enabled. The password controls start visible but
    // disabled until Apply Password is ticked, while the progress controls and Stop start enabled
    // but hidden until a run shows them.
    void controlsStartAsThePageDescribesThem_data() {
        AddControlColumns();
        const QString source = QString::fromStdString(SamplePath("aspose-source.pst"));
        AddControlRow(1111, source, source, true, true);
        AddControlRow(1113, "Select directory path to save output PST file(s)", "", true, true);
        AddControlRow(1081, "", "", true, true);
        AddControlRow(1078, "", "Click open folder button to select destination path to save new PST files.", true, true, "", "179/180");
        AddControlRow(1031, "Apply Password", "", true, true, "unticked");
        AddControlRow(1091, "", "", true, false);
        AddControlRow(1105, "Show Password", "", true, false, "unticked");
        AddControlRow(1063, "MS Outlook 2003/2007", "", true, true, "ticked");
        AddControlRow(1062, "MS Outlook 2000/2002", "", true, true, "unticked");
        AddControlRow(1073, "No Encryption|Compressed Encryption|Best Encryption", "", true, true, "chosen: No Encryption");
        AddControlRow(1118, "Add new PST file(s) in outlook profile", "", true, true, "ticked");
        AddControlRow(1117, "Outlook|Work", "", true, true, "chosen: Outlook");
        AddControlRow(1023, "", kPasswordHelp, true, true, "", "166/166");
        AddControlRow(1079, "", kEncryptionHelp, true, true, "", "166/166");
        AddControlRow(1121, "",
            "Select this option to make new PST files as UNICODE PST files, to support this option higher version of MS "
            "Outlook should be installed on the system.",
            true, true, "", "166/166");
        AddControlRow(1122, "",
            "Select this option to make new PST file as ANSI PST file, to support this option file size should be less "
            "than 2GB.",
            true, true, "", "166/166");
        AddControlRow(1077, "", kProfileHelp, true, true, "", "166/166");
        AddControlRow(1106, "", "", false, true);
        AddControlRow(1093, "", "", false, true, "at 0");
        AddControlRow(1108, "", "", false, true);
        AddControlRow(1107, "", "", false, true, "at 0");
        AddControlRow(1094, "please wait for running process.", "", false, true);
        AddControlRow(1082, "Split PST file", "Click Split PST file button to start splitting process.", true, true, "", "203/202");
        AddControlRow(1083, "Stop", "Click Stop button to stop the running process.", false, true, "", "171/170");
        AddControlRow(1019, "Help", "Help for the software", true, true, "", "149/150");
        AddControlRow(1020, "Home", "Click home to get on the home page of the software", true, true, "", "140/141");
        AddControlRow(1022, "Back", "Click back to get on the previous page", true, true, "", "138/139");
        AddControlRow(2, "Close", "Close the application", true, true, "", "151/152");
        AddControlRow(1032, "", "Minimize the application", true, true, "", "158/159");
        AddControlRow(1016, "", "Close the application", true, true, "", "162/163");
    }
    // The temporary pointer lives until the end of the full expression, so the page exists
    // throughout the check.
    void controlsStartAsThePageDescribesThem() { VerifyControlRow(*OpenPage()); }

    void theProfileTipIsWider() {
        const auto page = OpenPage();
        QCOMPARE(qobject_cast<InfoButton*>(page->control(1077))->tipWidth(), 400);
        QCOMPARE(qobject_cast<InfoButton*>(page->control(1023))->tipWidth(), InfoButton::kDefaultTipWidth);
        QCOMPARE(page->control<QLineEdit>(1091)->echoMode(), QLineEdit::Password);
    }

    // Kind 1 is the only one here that ticks ANSI. 0 and 7 stand for values that tell nothing
    // about the format, and both fall back to Unicode.
    void formatFollowsTheSourceKind_data() {
        QTest::addColumn<int>("storeKind");
        QTest::addColumn<bool>("ansiTicked");
        QTest::newRow("ANSI source") << 1 << true;
        QTest::newRow("Unicode source") << 2 << false;
        QTest::newRow("kind not read") << 0 << false;
        QTest::newRow("unknown kind") << 7 << false;
    }
    void formatFollowsTheSourceKind() {
        QFETCH(int, storeKind);
        QFETCH(bool, ansiTicked);
        // Has to be set before the page opens, because the page ticks its format from the kind.
        theApp().m_job.m_nStoreKind = storeKind;
        const auto page = OpenPage();
        QCOMPARE(page->control<QRadioButton>(1062)->isChecked(), ansiTicked);
        QCOMPARE(page->control<QRadioButton>(1063)->isChecked(), !ansiTicked);
        QCOMPARE(page->BuildRequest().output.formatCode, ansiTicked ? store::kCreateAnsi : store::kCreateUnicode);
    }

    // The default must equal a whole name, with case ignored: "work" chooses "Work" and the list
    // keeps its own spelling, but "Wor" chooses nothing rather than the first name that begins
    // with it.
    void profileListPreselectsTheDefaultUnderAnyCase_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("defaultProfile");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("same case") << QStringList{"Zeta", "Outlook"} << "Outlook" << "Outlook";
        QTest::newRow("other case") << QStringList{"Zeta", "Work", "Outlook"} << "work" << "Work";
        QTest::newRow("only a prefix") << QStringList{"Outlook", "Work"} << "Wor" << "";
        QTest::newRow("no profiles") << QStringList{} << "Outlook" << "";
    }
    void profileListPreselectsTheDefaultUnderAnyCase() {
        QFETCH(QStringList, names);
        QFETCH(QString, defaultProfile);
        QFETCH(QString, chosen);
        SplitJob& job = theApp().m_job;
        job.m_arrProfileNames.clear();
        for (const QString& name : names) job.m_arrProfileNames.push_back(name.toStdString());
        job.m_strDefaultProfile = defaultProfile.toStdString();
        const auto page = OpenPage();
        auto* list = page->control<QComboBox>(1117);
        QCOMPARE(TextOf(list), names.join('|'));  // in the split job's order, not sorted
        QCOMPARE(list->currentText(), chosen);
        // Nothing chosen: the run attaches nothing.
        const auto profile = page->BuildRequest().profileName;
        // The request must carry no profile at all when nothing is chosen, not an empty name,
        // which could be taken for a profile to attach to.
        QCOMPARE(profile.has_value(), !chosen.isEmpty());
        if (profile) QCOMPARE(QString::fromStdString(*profile), chosen);
    }

    // The last row fails both checks and expects the destination message, which fixes their order.
    // In the row with the trailing space the path names no existing folder, because the page does
    // not trim what was typed.
    void checksTurnTheRunAway_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("applyPassword");
        QTest::addColumn<QString>("message");
        const QString folder = QDir::tempPath();
        QTest::newRow("no destination") << "" << false << kNoDestination;
        QTest::newRow("missing folder") << folder + "/no such folder" << false << kNoDestination;
        QTest::newRow("trailing space, taken as typed") << folder + " " << false << kNoDestination;
        QTest::newRow("password ticked, none typed") << folder << true << kNoPassword;
        QTest::newRow("missing folder comes first") << "/no/such/folder" << true << kNoDestination;
    }
    void checksTurnTheRunAway() {
        QFETCH(QString, typed);
        QFETCH(bool, applyPassword);
        const auto page = OpenPage();
        page->control<QLineEdit>(1081)->setText(typed);
        page->control<QCheckBox>(1031)->setChecked(applyPassword);
        QTest::mouseClick(page->control(1082), Qt::LeftButton);
        // Joining all notices before comparing also proves that there was exactly one, as a second
        // would add a line to the text.
        QTEST(services.notices.join('\n'), "message");
        QCOMPARE(services.noticeOwners, QList<QWidget*>{page.get()});
        QVERIFY(!page->IsRunning());
        QVERIFY(page->control(1082)->isVisible());
        QVERIFY(page->control(1094)->isHidden());
        QVERIFY(QDir(Destination()).isEmpty());
    }

    // The code follows the encryption entry, and the format depends on the source's size as well.
    // 3 GiB is 3221225472 bytes: one byte less keeps the ANSI code 3, while the full size turns
    // the same choice into the Unicode code 2. An empty size does not count as too large.
    void requestCarriesTheChosenCodes_data() {
        QTest::addColumn<int>("encryptionEntry");
        QTest::addColumn<bool>("ansi");
        QTest::addColumn<QString>("sourceSize");
        QTest::addColumn<int>("encryptionCode");
        QTest::addColumn<int>("formatCode");
        // By the named kind: the old mapping by position gave "No Encryption" 1 and "Best" 0.
        QTest::newRow("No Encryption") << 0 << false << "1287168" << 0 << 2;
        QTest::newRow("Compressed Encryption") << 1 << false << "1287168" << 1 << 2;
        QTest::newRow("Best Encryption") << 2 << false << "1287168" << 2 << 2;
        QTest::newRow("ANSI below 3 GiB") << 0 << true << "3221225471" << 0 << 3;
        QTest::newRow("ANSI at 3 GiB gives Unicode") << 0 << true << "3221225472" << 0 << 2;
        QTest::newRow("ANSI, size unreadable") << 0 << true << "" << 0 << 3;
    }
    void requestCarriesTheChosenCodes() {
        QFETCH(int, encryptionEntry);
        QFETCH(bool, ansi);
        QFETCH(QString, sourceSize);
        theApp().m_job.m_strSourceSize = sourceSize.toStdString();
        const auto page = OpenPage();
        page->control<QComboBox>(1073)->setCurrentIndex(encryptionEntry);
        // A click goes through the button as a user's would, so the other format is unticked along
        // with it.
        page->control<QRadioButton>(ansi ? 1062 : 1063)->click();
        const runs::OutputOptions options = page->BuildRequest().output;
        QTEST(options.encryptionCode, "encryptionCode");
        QTEST(options.formatCode, "formatCode");
    }

    void requestTakesThePagesCopiesAndTheChoices() {
        SplitJob& job = theApp().m_job;
        job.m_strSourcePassword = "source secret";
        const std::vector<runs::DateRange> ranges{{100, 200}, {300, 400}};
        // The job holds only a pointer to this local list, so the list must outlive each
        // BuildRequest that reads it, and the pointer must be cleared before the test returns.
        job.m_pDateRangeList = &ranges;
        job.m_arrSelectedSenderAddresses = {"a@example.com", "b@example.com"};
        // Copied before the page opens, because the job's own list is replaced below and could no
        // longer show what the page had taken.
        const auto selected = job.m_arrSelectedFolders;
        const auto page = OpenPage();
        // Later changes of the split job's source and folders do not reach this page's run.
        job.m_arrSelectedFolders = {R"(\\Outlook\Inbox)"};
        job.m_strSourcePath = "/elsewhere.pst";
        // Unlike the source and the folders, the mode is read when the request is built, so this
        // late change does reach the run.
        job.m_nSplitMode = runs::kSplitByDate;
        // The slash and the space at the end must arrive unchanged in the request.
        page->control<QLineEdit>(1081)->setText(Destination() + "/ ");
        page->control<QLineEdit>(1091)->setText("typed, unticked");

        runs::SplitRequest request = page->BuildRequest();
        // Cleared before the checks: the request still has both ranges afterwards, which shows
        // that it keeps its own copy. The second request, built with no list, has none.
        job.m_pDateRangeList = nullptr;
        QCOMPARE(request.mode, runs::kSplitByDate);
        QCOMPARE(request.sourcePath, SamplePath("aspose-source.pst"));
        QCOMPARE(request.sourcePassword, std::string("source secret"));
        QCOMPARE(request.selectedFolders, selected);
        QCOMPARE(QString::fromStdString(request.destination), Destination() + "/ ");
        QCOMPARE(request.output.password, std::string());
        QCOMPARE(request.dateRanges.size(), std::size_t(2));
        QCOMPARE(request.dateRanges[1].end, std::int64_t(400));
        QCOMPARE(request.senderAddresses, job.m_arrSelectedSenderAddresses);
        QCOMPARE(request.profileName, std::optional<std::string>("Outlook"));

        // The password was typed while the box was unticked and did not count in the first
        // request. Ticking the box is enough to make the same text count, and unticking the
        // profile box removes the profile although one is still chosen in the list.
        page->control<QCheckBox>(1031)->setChecked(true);
        page->control<QCheckBox>(1118)->setChecked(false);
        request = page->BuildRequest();
        QCOMPARE(request.output.password, std::string("typed, unticked"));
        QCOMPARE(request.profileName, std::nullopt);
        QVERIFY(request.dateRanges.empty());
    }

    void passwordAndProfileChecksEnableTheirControls() {
        const auto page = OpenPage();
        auto* password = page->control<QLineEdit>(1091);
        page->control<QCheckBox>(1031)->click();
        QVERIFY(password->isEnabled() && page->control(1105)->isEnabled());
        password->setText("secret");
        page->control<QCheckBox>(1105)->click();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        page->control<QCheckBox>(1105)->click();
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // Unticking disables the field but does not clear it, so ticking again brings the typed
        // password back.
        page->control<QCheckBox>(1031)->click();
        QVERIFY(!password->isEnabled() && !page->control(1105)->isEnabled());
        QCOMPARE(password->text(), QString("secret"));
        page->control<QCheckBox>(1118)->click();
        QVERIFY(!page->control(1117)->isEnabled());
        page->control<QCheckBox>(1118)->click();
        QVERIFY(page->control(1117)->isEnabled());
    }

    // White space is trimmed from a picked path, unlike a typed one. A pick that is a file, is
    // missing or is empty leaves the earlier text in place without a replacement.
    void browseTakesOnlyAnExistingFolder_data() {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("shown");
        const QString folder = QDir::tempPath();
        const QString file = QString::fromStdString(SamplePath("aspose-source.pst"));
        QTest::newRow("folder, white space trimmed") << "  " + folder + "\t" << folder;
        QTest::newRow("a file") << file << "typed before";
        QTest::newRow("missing folder") << folder + "/no such folder" << "typed before";
        QTest::newRow("cancelled") << "" << "typed before";
    }
    void browseTakesOnlyAnExistingFolder() {
        QFETCH(QString, picked);
        const auto page = OpenPage();
        page->control<QLineEdit>(1081)->setText("typed before");
        services.pickedFolders = {picked};
        QTest::mouseClick(page->control(1078), Qt::LeftButton);
        QTEST(page->control<QLineEdit>(1081)->text(), "shown");
        // The queued pick has been used up, so the page really did ask; otherwise the rows that
        // expect the old text would pass even if the button did nothing.
        QVERIFY(services.pickedFolders.isEmpty());
    }

    void sourceLinkShowsTheSourceInTheFileManager() {
        const auto page = OpenPage();
        auto* link = page->control(1111);
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(services.shownInFileManager, QStringList{QString::fromStdString(SamplePath("aspose-source.pst"))});
    }

    void homeAndBackWhileIdle() {
        const auto page = OpenPage();
        // Hidden first, so that finding the parent visible afterwards can only be the work of
        // Back.
        parent->hide();
        QTest::mouseClick(page->control(1022), Qt::LeftButton);
        QVERIFY(parent->isVisible() && !page->isVisible());
        // Back has hidden the page, so it is shown again before Home is tried.
        page->show();
        QTest::mouseClick(page->control(1020), Qt::LeftButton);
        QVERIFY(mainPage->isVisible() && !page->isVisible());
        QVERIFY(services.notices.isEmpty());
    }

    // Mode 4 from the tree page, mode 2 from the date page, mode 3 from the sender page: the
    // whole wizard from the main page to the completion dialog and back to the main page.
    void singlePstFromTheTreePage() {
        CQuoravelProjDlg main;
        auto* tree = OpenTreePageAndChoose(main, 1039);
        QVERIFY(tree != nullptr);
        SplitThere(tree->destinationPage(), main, "SingleFldBased_", "SingleFldSplit.pst", 16);
    }

    // Every item of the sample is of June 2011.
    void oneFilePerYearFromTheTreePage() {
        CQuoravelProjDlg main;
        auto* tree = OpenTreePageAndChoose(main, 1120);
        QVERIFY(tree != nullptr);
        SplitThere(tree->destinationPage(), main, "YearBased_", "2011.pst", 16);
    }

    void dateRangesFromTheDatePage() {
        CQuoravelProjDlg main;
        auto* tree = OpenTreePageAndChoose(main, 1037);
        QVERIFY(tree != nullptr);
        auto* dates = dynamic_cast<COstrelPSTSplitByDateRangeDlg*>(tree->datePage());
        QVERIFY(dates != nullptr);
        // Four items of the Inbox and three of Sent Items were delivered in these two minutes.
        dates->control<QDateEdit>(1056)->setDate(QDate(2011, 6, 21));
        dates->control<QTimeEdit>(1086)->setTime(QTime(23, 46, 30));
        dates->control<QDateEdit>(1057)->setDate(QDate(2011, 6, 21));
        dates->control<QTimeEdit>(1087)->setTime(QTime(23, 48, 30));
        // The entered times become a range of the split only through Add, so this must come before
        // Next. The seven items expected are the four of the Inbox and the three of Sent Items.
        dates->OnAdd();
        dates->OnNext();
        SplitThere(dates->destinationPage(), main, "DateRangeBased_", "DateRangeBased.pst", 7);
    }

    void sendersFromTheSenderPage() {
        CQuoravelProjDlg main;
        auto* tree = OpenTreePageAndChoose(main, 1038);
        QVERIFY(tree != nullptr);
        auto* senders = dynamic_cast<COstrelSplitPSTSenderMailIdDlg*>(tree->senderPage());
        QVERIFY(senders != nullptr);
        // The page collects its addresses in the background. Going on earlier could hand an
        // incomplete list to the destination page.
        QTRY_VERIFY_WITH_TIMEOUT(!senders->IsEnumerating(), kRunTimeout);
        senders->OnNext();
        // Every item of the sample was sent from the one address the page lists.
        SplitThere(senders->destinationPage(), main, "SenderEmailIDBased_", "SenderEmailIDBased.pst", 16);
    }

    // The gate holds the worker at its second item, so the user's actions fall at a known point of
    // the run. Without it the short run could be over before Stop is pressed.
    void stopAnsweredYesEndsTheRunAfterTheItemInHand() {
        ItemGate gate(2);
        theApp().SetSessionFactory(gate.Factory());
        const auto page = OpenPage();
        // Used up in order: the first press of Stop is answered No and the second Yes.
        services.answers = {false, true};
        auto* itemBar = page->control<QProgressBar>(1107);
        bool acted = false;
        // The first item is copied and the worker holds at the second while the page shows the
        // first; the user acts, then the worker goes on with the item in hand.
        connect(itemBar, &QProgressBar::valueChanged, this, [&](int value) {
            // The bar changes again for the second item and when it is reset, so the flag limits
            // the actions to the first time it shows 1. It also proves later that the actions took
            // place at all.
            if (value != 1 || acted) return;
            acted = true;
            QVERIFY(gate.Reached());
            VerifyRunState(*page);
            // Help and the title-bar close stay enabled and refuse; Home, Back and Close are
            // disabled, and refuse as well when reached another way.
            for (int id : {1019, 1016}) QTest::mouseClick(page->control(id), Qt::LeftButton);
            page->OnHome();
            page->OnBack();
            page->Close();
            QTest::mouseClick(page->control(1083), Qt::LeftButton);  // answered No: goes on
            QVERIFY(page->IsRunning());
            QTest::mouseClick(page->control(1083), Qt::LeftButton);  // answered Yes
            // Released only after the Yes, so the stop request is in place before the worker can
            // finish item two and move on to a third.
            gate.Release();
        });
        CompletionAnswer answer;
        SplitAndWait(*page, *mainPage, answer);
        if (QTest::currentTestFailed()) return;
        QVERIFY(acted);
        // One notice for each refused way out: the clicks on Help and the title-bar close, then
        // OnHome, OnBack and Close.
        QCOMPARE(services.notices, QStringList(5, kWaitMessage));
        QCOMPARE(services.questions.size(), 2);
        for (const auto& question : services.questions) {
            QCOMPARE(question.text, QString("Are you sure to stop the splitting process of PST file?"));
            QCOMPARE(question.icon, Services::Icon::Information);
        }
        // Only the first two items of the first folder holding any were copied; the output is
        // sound.
        VerifyOneOutput(answer, "SingleFldBased_", "SingleFldSplit.pst", 2);
        VerifyIdle(*page);
        QVERIFY(!page->isVisible());
    }

    // Close during a run raises the wait message; the run's end closes it (nothing is left to
    // wait for) before the completion dialog and the main page come.
    void theWaitMessageGoesWhenTheRunEnds() {
        const auto page = OpenPage();
        page->control<QLineEdit>(1081)->setText(Destination());
        // Keeps the run from ending before the message box is up, since the box's own callback is
        // what releases it.
        HeldSessions held;
        theApp().SetSessionFactory(held.Factory());
        // Without scripted services the page raises real message boxes, which is what this test
        // needs: a scripted notice is only recorded and could not be closed by the end of the run.
        theApp().SetServices(nullptr);  // the desktop's own message boxes
        CompletionAnswer answer;
        answer.ExpectIt();
        QTest::mouseClick(page->control(1082), Qt::LeftButton);
        QVERIFY(page->IsRunning());
        const RaisedBox wait = ClickRaisingBox(page->control(1016), [&] { held.Release(); }, kRunTimeout);
        QCOMPARE(wait.text, kWaitMessage);
        // Nobody pressed a button of the box; the end of the run closed it.
        QVERIFY(wait.closedByItself);
        QVERIFY(*answer.shown);
        QVERIFY(mainPage->isVisible());
        VerifyIdle(*page);
    }

    void aDestinationThatIsAFileStopsEarlyWithTheReason() {
        const auto page = OpenPage();
        const QString file = Destination() + "/not a folder";
        // The temporary QFile creates an empty file and closes it at the end of the statement. The
        // path then exists, so the page's own check lets it pass, and the run fails only when it
        // tries to create its stamped folder below a file.
        QFile(file).open(QIODevice::WriteOnly);
        page->control<QLineEdit>(1081)->setText(file);
        QTest::mouseClick(page->control(1082), Qt::LeftButton);
        // No completion dialog is expected here: a run that stops early shows its reason as a
        // notice and goes straight back to the main page.
        QTRY_VERIFY_WITH_TIMEOUT(mainPage->isVisible(), kRunTimeout);
        QCOMPARE(services.notices.size(), 1);
        QVERIFY2(services.notices[0].startsWith("The output folder " + file + "/SingleFldBased_"), qPrintable(services.notices[0]));
        QVERIFY(services.notices[0].contains("could not be created"));
        QCOMPARE(services.noticeOwners, QList<QWidget*>{page.get()});
        VerifyIdle(*page);
        QVERIFY(!page->isVisible());
    }

    void deletingThePageWhileItRunsStopsTheWorker() {
        // Repeated because the worker may be at a different point each time the page is deleted.
        for (int i = 0; i < 3; ++i) {
            auto page = OpenPage();
            page->control<QLineEdit>(1081)->setText(Destination());
            QTest::mouseClick(page->control(1082), Qt::LeftButton);
            page.reset();  // must neither hang nor crash
        }
    }

private:
    // Splits on the destination page the wizard reached and checks the one output of the run.
    void SplitThere(WizardPage* reached, QWidget& main, const char* folderPrefix, const char* fileName,
                    std::uint64_t items) {
        // The wizard hands over its pages by their base type. The cast gives null if the page was
        // never created or is of another kind, and the check below stops before using it.
        auto* page = dynamic_cast<COstrelPSTSplitDesPathDlg*>(reached);
        QVERIFY(page != nullptr && page->isVisible());
        CompletionAnswer answer;
        SplitAndWait(*page, main, answer);
        // A failed check inside SplitAndWait leaves only that helper, so the answer may be empty
        // here.
        if (QTest::currentTestFailed()) return;
        VerifyOneOutput(answer, folderPrefix, fileName, items);
        QVERIFY(!page->isVisible());
    }
    // Called while the gate holds the worker, so the state cannot change between the checks.
    // Whatever could alter the run or leave the page is disabled; Help, minimize and the title-bar
    // close stay enabled.
    static void VerifyRunState(COstrelPSTSplitDesPathDlg& page) {
        QVERIFY(page.IsRunning());
        for (int id : {1094, 1083, 1106, 1108, 1107}) QVERIFY(page.control(id)->isVisible());
        QVERIFY(page.control(1082)->isHidden());
        for (int id : {1020, 1022, 2, 1078, 1081, 1031, 1091, 1105, 1062, 1063, 1073, 1118, 1117})
            QVERIFY2(!page.control(id)->isEnabled(), qPrintable(QString::number(id)));
        for (int id : {1019, 1032, 1016}) QVERIFY(page.control(id)->isEnabled());
        QCOMPARE(page.control<QProgressBar>(1107)->maximum(), 8);  // the Inbox
        // Long folder paths and subjects are cut in the middle, never mid-word at the end.
        for (int id : {1106, 1108}) QVERIFY(qobject_cast<ElidedLabel*>(page.control(id)) != nullptr);
    }
    static void VerifyIdle(COstrelPSTSplitDesPathDlg& page) {
        QVERIFY(!page.IsRunning());
        // Tests isHidden, not isVisible, because the page itself is hidden once a run has ended.
        // isVisible would then be false for every control, whereas isHidden tells what was set on
        // the control itself.
        QVERIFY(!page.control(1082)->isHidden());
        for (int id : {1083, 1094, 1106, 1108, 1093, 1107}) QVERIFY(page.control(id)->isHidden());
        // Both bars must be back at 0, so that a later run does not start with the progress of the
        // last one.
        for (int id : {1093, 1107}) QCOMPARE(page.control<QProgressBar>(id)->value(), 0);
        for (int id : {1020, 1022, 2, 1078, 1081, 1031, 1062, 1063, 1073, 1118, 1117}) QVERIFY(page.control(id)->isEnabled());
        QVERIFY(!page.control(1091)->isEnabled());  // Apply Password stays unticked
    }
};

// Supplies main with a QApplication and runs the private slots as tests. A slot ending in _data
// feeds its rows to the test of the same name, and the private helpers further down are not run on
// their own.
QTEST_MAIN(DestinationPageTest)
#include "destination_page_qtest.moc"
