// The main page's opening step on the real store engine: every message, the password prompt,
// the busy flag, and the split job written only on success.

#include "wizard/shell/link_label.h"
#include "wizard/shell/quoravel_app.h"
#include "wizard/source/info_page.h"
#include "wizard/source/main_page.h"
#include "wizard/source/password_prompt.h"
#include "store/store_error.h"
#include "support/modal_driver.h"
#include "support/samples.h"
#include "support/scripted_services.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <future>

using namespace wizard;

namespace {

// Turns a sample's file name into its path as a QString, the form the page's edit box takes.
QString Sample(const char* name) { return QString::fromStdString(test_support::SamplePath(name)); }

// The real session with one fault injected.
class FaultySession : public store::Session {
public:
    // None passes each call through. NoMailClient blanks the version text, and ProfilesUnreadable
    // makes ProfileList() throw. Opening a file is forwarded under all three, so a fault strikes
    // either beside or after a real open.
    enum class Fault { None, NoMailClient, ProfilesUnreadable };
    explicit FaultySession(Fault fault) : m_fault(fault), m_real(store::CreateSession()) {}

    std::string MailClientVersion() const override {
        // An empty version string stands for "no mail client": the page answers it with its
        // install message and goes no further.
        return m_fault == Fault::NoMailClient ? std::string() : m_real->MailClientVersion();
    }
    void OpenPstFile(const std::string& path, int format, const std::optional<std::string>& name,
                     const std::optional<std::string>& password, const std::optional<int>& encryption) override {
        m_real->OpenPstFile(path, format, name, password, encryption);
    }
    void CloseSession() override { m_real->CloseSession(); }
    bool SessionIsOpen() const override { return m_real->SessionIsOpen(); }
    void OpenProfile(const std::string& name, const std::optional<std::string>& password) override {
        m_real->OpenProfile(name, password);
    }
    std::shared_ptr<store::ProfileList> ProfileList() const override {
        // Thrown before the real session is asked. Since OpenPstFile() still works, this gives a
        // failure that comes after a successful open.
        if (m_fault == Fault::ProfilesUnreadable) throw store::StoreError(0x80004005, "profiles unreadable");
        return m_real->ProfileList();
    }
    std::shared_ptr<store::StoreList> StoreList() const override { return m_real->StoreList(); }
    std::shared_ptr<store::Folder> FindFolderByPath(const std::string& path) const override {
        return m_real->FindFolderByPath(path);
    }

private:
    Fault m_fault;
    std::unique_ptr<store::Session> m_real;
};

const QString kPleaseWait = "Please wait for the running process....";

// The real session, whose openings with a password wait at a gate until the test opens it.
class GatedSession : public FaultySession {
public:
    // Fault{} is the zero value, which is None, so this session differs from the real one only by
    // its gate.
    GatedSession() : FaultySession(Fault{}), m_opened(m_gate.get_future().share()) {}
    void OpenPstFile(const std::string& path, int format, const std::optional<std::string>& name,
                     const std::optional<std::string>& password, const std::optional<int>& encryption) override {
        ++opens;
        // Opens without a password pass straight through. The wait blocks the calling thread, and
        // the test opens the gate from a timer on its own thread, so an open run on that thread
        // would hang here.
        if (password) m_opened.wait();
        FaultySession::OpenPstFile(path, format, name, password, encryption);
    }
    // Call it once per session: a second set_value() on the same promise throws std::future_error.
    // Once open, the gate stays open, and later waits return at once.
    void OpenGate() { m_gate.set_value(); }
    // Counts openings as they start, before the gate. Atomic, because an open may run on another
    // thread than the test that reads the count.
    std::atomic<int> opens{0};

private:
    // Must stay declared before m_opened: members are initialized in declaration order, and
    // m_opened takes its future from this promise.
    std::promise<void> m_gate;
    std::shared_future<void> m_opened;
};

}  // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so a test starts
// with a new page, no recorded notices and an empty split job. Tests steer the page through
// control ids and read the outcome from the scripted services and theApp().m_job.
class MainPageTest : public QObject {
    Q_OBJECT
    ScriptedServices services;
    // Lives as long as the test object and deletes its directory on destruction, so the registry
    // written there is shared by the tests of one run and gone afterwards.
    QTemporaryDir config;
    std::unique_ptr<CQuoravelProjDlg> page;

    // Types the path and clicks Next. Callers check results right after it, so the click has to
    // return with the opening step finished. A password prompt runs inside that click, which is
    // why a WhenModal driver must be set up before this call.
    void Next(const QString& path) {
        page->control<QLineEdit>(1018)->setText(path);
        QTest::mouseClick(page->control(1022), Qt::LeftButton);
    }
    // Every failure leaves the page as it was: shown, idle, no wait text, split job untouched.
    void VerifyNothingChanged() {
        // A failing QVERIFY leaves only this helper, not the test that called it, though the test
        // is still marked as failed. Tests therefore call it as their last step.
        QVERIFY(page->isVisible());
        QVERIFY(!page->isBusy());
        QVERIFY(!page->control(1110)->isVisible());
        QVERIFY(page->infoPage() == nullptr);
        // Empty means untouched only because init() has reset the job. A test that has already
        // opened a source must compare with that source's values instead.
        QVERIFY(theApp().m_job.m_strSourcePath.empty());
        QVERIFY(theApp().m_job.m_arrFolderEntries.empty());
    }

private slots:
    void initTestCase() {
        // A fresh profile registry of our own.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    // Puts the shared application state back before the page is built, so nothing set by an
    // earlier test or data row reaches this one.
    void init() {
        services = ScriptedServices{};
        theApp().SetServices(&services);
        // With an empty factory the application uses the real engine. Tests that need a faulty
        // session set their own factory before calling Next().
        theApp().SetSessionFactory({});
        theApp().m_job = SplitJob{};
        page = std::make_unique<CQuoravelProjDlg>();
        page->show();
    }
    // The page goes first, while the services it may call are still in place. Only then is the
    // application's pointer to them cleared.
    void cleanup() {
        page.reset();
        theApp().SetServices(nullptr);
        theApp().SetSessionFactory({});
    }

    void controlsOfThePage() {
        QCOMPARE(page->control<QPushButton>(1025)->text(), QString("Select file"));
        QCOMPARE(page->control(1025)->toolTip(), QString("Click select file button to select PST file to split."));
        QCOMPARE(page->control<QPushButton>(1022)->text(), QString("Next"));
        QCOMPARE(page->control(1022)->toolTip(), QString("Click next to continue the PST split process"));
        // This label is a different text from the notice in kPleaseWait. It exists from the start
        // and is merely hidden until an opening runs.
        QCOMPARE(page->control<QLabel>(1110)->text(), QString("Please wait while PST file is processing....."));
        QVERIFY(!page->control(1110)->isVisible());
        QVERIFY(page->control(1112) != nullptr && page->control(1018) != nullptr);
    }

    // Qt Test calls the slot with the _data suffix first, then runs the test of the same name once
    // per row.
    void failuresBeforeOpeningShowTheirMessage_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("factory");  // 0 engine, 1 cannot create, 2 no mail client
        QTest::addColumn<QString>("message");
        const QString invalid = "Please enter valid PST file to continue the process.";
        QTest::newRow("empty path") << "" << 0 << invalid;
        QTest::newRow("missing file") << "/no/such/file.pst" << 0 << invalid;
        // The sample exists, but its name plus a space does not. The row fails if the page ever
        // starts trimming what was typed.
        QTest::newRow("path with a trailing space") << Sample("aspose-source.pst") + " " << 0 << invalid;
        // This row and the next use a sample that opens well, so the message can only come from
        // the session and not from the path check.
        QTest::newRow("session cannot be created")
            << Sample("aspose-source.pst") << 1 << "Please reinstall the application, some dll's are missing to install.";
        QTest::newRow("no mail client")
            << Sample("aspose-source.pst") << 2
            << "Please install MS Outlook(2000,2003 or 2007) and configured it properly on your system to run application.";
    }
    void failuresBeforeOpeningShowTheirMessage() {
        QFETCH(QString, path);
        QFETCH(int, factory);
        QFETCH(QString, message);
        if (factory == 1)
            theApp().SetSessionFactory([]() -> std::unique_ptr<store::Session> {
                // Thrown by the factory itself, so the page has no session at all and must turn
                // the exception into its message.
                throw store::StoreError(store::kEngineNotAvailable, "no engine");
            });
        if (factory == 2)
            theApp().SetSessionFactory([] { return std::make_unique<FaultySession>(FaultySession::Fault::NoMailClient); });
        Next(path);
        // Comparing the whole list also proves that a failure shows one notice and not two.
        QCOMPARE(services.notices, QStringList{message});
        // value(0) gives a null pointer for an empty list instead of asserting, so a missing
        // notice shows up as a plain test failure.
        QCOMPARE(services.noticeOwners.value(0), page.get());
        VerifyNothingChanged();
    }

    // The engine's words as a sentence, with what to do about a damaged file.
    void aDamagedOrNonPstSourceShowsTheEnginesDescription_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("notice");  // empty: any sentence of the engine's
        QTest::newRow("bad header CRC")
            << Sample("aspose-bad-header-crc.pst")
            << "The file is damaged: the header fails its check (its first CRC does not match).\n\n"
               "Quoravel only reads the file and cannot mend it: repair it with Outlook's Inbox Repair "
               "Tool, or choose a backup copy of it.";
        // A directory exists, so it passes the page's path check and is refused by the engine.
        // With the notice column left empty, just the form of the sentence is checked.
        QTest::newRow("a directory") << QString(QUORAVEL_SAMPLES_DIR) << "";
        QTest::newRow("not a PST") << Sample("README.md") << "The file is not a PST file.";
    }
    void aDamagedOrNonPstSourceShowsTheEnginesDescription() {
        QFETCH(QString, path);
        QFETCH(QString, notice);
        Next(path);
        // Guards the index below: QCOMPARE returns from the test on a mismatch, so notices[0] is
        // never read from an empty list.
        QCOMPARE(services.notices.size(), 1);
        if (!notice.isEmpty()) QCOMPARE(services.notices[0], notice);
        QVERIFY(services.notices[0].endsWith('.'));
        QVERIFY(!services.notices[0].startsWith("Please"));  // the engine's words, not ours
        VerifyNothingChanged();
    }

    // The file opens, then reading the profiles throws. The page ends the step silently, and the
    // job must stay empty even though the source itself was opened.
    void readingFailureAfterOpeningEndsWithoutAMessage() {
        theApp().SetSessionFactory([] { return std::make_unique<FaultySession>(FaultySession::Fault::ProfilesUnreadable); });
        Next(Sample("aspose-source.pst"));
        QVERIFY(services.notices.isEmpty());
        VerifyNothingChanged();
    }

    void aSourceOpensWalksAndFillsTheSplitJob() {
        const QString path = Sample("aspose-source.pst");
        Next(path);
        QVERIFY2(services.notices.isEmpty(), qPrintable(services.notices.join("; ")));
        const SplitJob& job = theApp().m_job;
        QCOMPARE(QString::fromStdString(job.m_strSourcePath), path);
        QCOMPARE(QString::fromStdString(job.m_strSourceSize), QString::number(QFileInfo(path).size()));
        // The sum of the bracketed counts below: Inbox 8, Sent Items 6, Calendar 1 and Contacts 1
        // make 16.
        QCOMPARE(job.m_nTotalMails, 16);
        QCOMPARE(job.m_nStoreKind, 2);
        QVERIFY(job.m_strSourcePassword.empty());
        // Each entry reads \\store\folder path[count]\item class. The count is left out when the
        // folder holds nothing, as for Outbox, and a nested folder such as Inbox\SubInbox has its
        // own entry. The comparison is ordered, so a changed walking order fails too.
        const std::vector<std::string> expected = {
            "\\\\Outlook\\Deleted Items\\IPM.Note",    "\\\\Outlook\\Inbox[8]\\IPM.Note",
            "\\\\Outlook\\Inbox\\SubInbox\\IPM.Note",  "\\\\Outlook\\Outbox\\IPM.Note",
            "\\\\Outlook\\Sent Items[6]\\IPM.Note",    "\\\\Outlook\\Calendar[1]\\IPM.Appointment",
            "\\\\Outlook\\Contacts[1]\\IPM.Contact",   "\\\\Outlook\\Journal\\IPM.Journal",
            "\\\\Outlook\\Notes\\IPM.StickyNote",      "\\\\Outlook\\Tasks\\IPM.Task",
            "\\\\Outlook\\Drafts\\IPM.Note",           "\\\\Outlook\\RSS Feeds\\IPM.Note.OutlookHomepage",
            "\\\\Outlook\\Junk E-mail\\IPM.Note"};
        QCOMPARE(job.m_arrFolderEntries, expected);
        QVERIFY(!job.m_arrProfileNames.empty());
        QCOMPARE(job.m_strDefaultProfile, std::string("Outlook"));

        // On success the main page hides behind the info page, but it must also be idle again, or
        // a later return to it would find it turning clicks away.
        QVERIFY(page->infoPage() != nullptr);
        QVERIFY(page->infoPage()->isVisible());
        QVERIFY(!page->isVisible());
        QVERIFY(!page->isBusy());
        QVERIFY(!page->control(1110)->isVisible());
    }

    void samplesOpenWithTheirFacts_data() {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("ANSI with a password")
            << "pstsdk-test_ansi.pst" << "test" << 1 << 1
            << QStringList{"\\\\Personal Folders\\Deleted Items\\IPM.Note", "\\\\Personal Folders\\Folder[1]\\IPM.Note"};
        QTest::newRow("an item in the top folder is not counted")
            << "pstsdk-test_unicode.pst" << "test" << 2 << 1
            << QStringList{"\\\\Personal Folders\\Deleted Items\\IPM.Note", "\\\\Personal Folders\\Folder[1]\\IPM.Note"};
        // No password means no prompt driver is set up. A store without items still lists its
        // folder, without a count, so the entries are not empty although the total is 0.
        QTest::newRow("empty store") << "outlookpstrs-Empty.pst" << "" << 2 << 0
                                     << QStringList{"\\\\Empty\\Deleted Items\\IPM.Note"};
    }
    void samplesOpenWithTheirFacts() {
        QFETCH(QString, sample);
        QFETCH(QString, password);
        QFETCH(int, kind);
        QFETCH(int, total);
        QFETCH(QStringList, entries);
        // Set up before Next(), because the click inside it does not return until the prompt has
        // closed. The password is captured by value, so the callback holds its own copy.
        if (!password.isEmpty())
            WhenModal<COstrelPSTFilePasswordDlg>([password](COstrelPSTFilePasswordDlg* prompt) {
                prompt->control<QLineEdit>(1021)->setText(password);
                QTest::mouseClick(prompt->control(1), Qt::LeftButton);
            });
        Next(Sample(sample.toUtf8().constData()));
        QVERIFY2(services.notices.isEmpty(), qPrintable(services.notices.join("; ")));
        const SplitJob& job = theApp().m_job;
        QCOMPARE(job.m_nStoreKind, kind);
        QCOMPARE(job.m_nTotalMails, total);
        // The password typed into the prompt must reach the job. For the store without one, both
        // sides are empty.
        QCOMPARE(QString::fromStdString(job.m_strSourcePassword), password);
        QStringList actual;
        for (const auto& entry : job.m_arrFolderEntries) actual << QString::fromStdString(entry);
        QCOMPARE(actual, entries);
        // Ties the numeric kind to what the user reads: 1 is shown as ANSI and 2 as UNICODE.
        QCOMPARE(page->infoPage()->control<QLabel>(1102)->text(), QString(kind == 1 ? "ANSI PST" : "UNICODE PST"));
    }

    // An offline store opens without a password prompt, at its mailbox's IPM_SUBTREE.
    void anOfflineStoreOpensAsOne() {
        Next(Sample("pstextractor-outlookcom-pdf.ost"));
        QVERIFY2(services.notices.isEmpty(), qPrintable(services.notices.join("; ")));
        const SplitJob& job = theApp().m_job;
        // Being offline is a flag of its own, apart from the kind: this store has kind 2 like a
        // Unicode PST, and just the label's ending changes to OST.
        QVERIFY(job.m_bOfflineStore);
        QCOMPARE(job.m_nStoreKind, 2);
        QCOMPARE(job.m_nTotalMails, 162);
        // Only the second entry is compared, as a sample of the walk. at() throws if there are
        // fewer than two, so a short list cannot pass unnoticed.
        QCOMPARE(QString::fromStdString(job.m_arrFolderEntries.at(1)),
                 QString("\\\\pstextractor-outlookcom-pdf\\Inbox[2]\\IPM.Note"));
        QCOMPARE(page->infoPage()->control<QLabel>(1102)->text(), QString("UNICODE OST"));
    }

    void backThenNextWithTheSamePathBuildsAFreshInfoPage() {
        Next(Sample("aspose-source.pst"));
        // A QPointer turns null when its object is deleted, which lets the test prove below that
        // the old info page is gone and not just hidden.
        QPointer<COstrelSingleFileInfoDlg> first = page->infoPage();
        QVERIFY(first);
        QTest::mouseClick(first->control(1022), Qt::LeftButton);  // Back
        QVERIFY(page->isVisible());
        // Clicked without typing anything: the path is still in the edit box after Back, and the
        // same path must be opened again.
        QTest::mouseClick(page->control(1022), Qt::LeftButton);
        QVERIFY(first.isNull());
        QVERIFY(page->infoPage()->isVisible());
        QCOMPARE(page->infoPage()->control<QLabel>(1104)->text(), QString("16"));
    }

    void aFailedSecondSourceKeepsTheFirstSourcesJob() {
        Next(Sample("aspose-source.pst"));
        // Brings the main page back so that a second source can be tried on the same page object,
        // with the first job still filled.
        page->infoPage()->Home();
        Next(Sample("aspose-bad-header-crc.pst"));
        QCOMPARE(services.notices.size(), 1);
        // The failed opening must leave the earlier result whole. VerifyNothingChanged() does not
        // fit here, since it expects an empty job.
        QCOMPARE(QString::fromStdString(theApp().m_job.m_strSourcePath), Sample("aspose-source.pst"));
        QCOMPARE(theApp().m_job.m_nTotalMails, 16);
    }

    void aProtectedSourceAsksUntilTheRightPasswordAndTurnsClicksAway() {
        const QString path = Sample("aspose-passwordprotectedPST.pst");
        int prompts = 0;
        QStringList duringPrompt;
        // The captures by reference are sound because the callback runs within Next(), while these
        // locals are alive.
        WhenModal<COstrelPSTFilePasswordDlg>([&](COstrelPSTFilePasswordDlg* prompt) {
            ++prompts;
            QCOMPARE(prompt->windowTitle(), QString("Enter PST file password"));
            QCOMPARE(prompt->control<QLabel>(1026)->text(), path);
            QCOMPARE(prompt->control<QLabel>(1035)->text(), QString("Enter Password:"));
            // The opening step is in progress: the main page turns everything away.
            QVERIFY(page->isBusy());
            QVERIFY(page->control(1110)->isVisible());
            // Called directly, since a modal prompt keeps mouse clicks from the page behind it.
            // Each of the three calls must give one wait notice and do nothing else.
            page->OnNext();
            page->OnSelectFile();
            page->Close();
            // Sets the page's three notices aside and clears the list, so what is recorded from
            // here on comes from the prompt.
            duringPrompt = services.notices;
            services.notices.clear();

            auto* box = prompt->control<QLineEdit>(1021);
            QTest::mouseClick(prompt->control(1), Qt::LeftButton);  // empty
            box->setText("password1");
            QTest::mouseClick(prompt->control(1), Qt::LeftButton);  // wrong (case matters)
            // The wrong password is still in the box, so if Enter acted as OK, a third notice
            // would be recorded.
            QTest::keyClick(box, Qt::Key_Return);                   // Enter does nothing
            QVERIFY(prompt->isVisible());
            box->setText("Password1");
            QTest::mouseClick(prompt->control(1), Qt::LeftButton);
        });
        Next(path);
        // One prompt serves all the attempts: a wrong password keeps it open instead of closing it
        // and showing another.
        QCOMPARE(prompts, 1);
        QCOMPARE(duringPrompt, QStringList({kPleaseWait, kPleaseWait, kPleaseWait}));
        // Closing a busy page gives the wait notice in place of the usual question, which
        // closeWhenIdleAsks() covers.
        QCOMPARE(services.questions.size(), 0);
        QCOMPARE(services.notices, QStringList({"Please enter password.", "Please enter correct password."}));
        QCOMPARE(theApp().m_job.m_strSourcePassword, std::string("Password1"));
        QCOMPARE(theApp().m_job.m_nTotalMails, 18);
        QVERIFY(page->infoPage() != nullptr && page->infoPage()->isVisible());
    }

    void cancellingThePasswordPromptLeavesTheJob() {
        // The returned flag tells whether the driver ran. Checking it below proves that a prompt
        // appeared and its callback was reached.
        auto ran = WhenModal<COstrelPSTFilePasswordDlg>([](COstrelPSTFilePasswordDlg* prompt) {
            QTest::keyClick(prompt, Qt::Key_Escape);  // Escape does not cancel
            QVERIFY(prompt->isVisible());
            QTest::mouseClick(prompt->control(2), Qt::LeftButton);
        });
        Next(Sample("aspose-passwordprotectedPST.pst"));
        QVERIFY(*ran);
        QCOMPARE(services.notices, QStringList{"Please enter password for the PST file."});
        VerifyNothingChanged();
    }

    void hidePasswordAndThePathLinkInThePrompt() {
        // Declared before the prompt, which is handed a reference to it, so it is destroyed after
        // the prompt.
        auto session = store::CreateSession();
        const QString path = Sample("aspose-passwordprotectedPST.pst");
        COstrelPSTFilePasswordDlg prompt(page.get(), path, *session);
        auto* hide = prompt.control<QCheckBox>(1019);
        auto* box = prompt.control<QLineEdit>(1021);
        QCOMPARE(hide->text(), QString("Hide password"));
        QVERIFY(hide->isChecked());
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        hide->click();
        QCOMPARE(box->echoMode(), QLineEdit::Normal);
        hide->click();
        QCOMPARE(box->echoMode(), QLineEdit::Password);

        prompt.show();
        // The click on the path goes to the scripted services, which record the path, so no real
        // file manager is opened.
        QTest::mouseClick(prompt.control(1026), Qt::LeftButton);
        QCOMPARE(services.shownInFileManager, QStringList{path});
        QCOMPARE(prompt.control(1)->toolTip(), QString("OK"));
        QCOMPARE(prompt.control(2)->toolTip(), QString("Cancel"));
    }

    // A second OK and a Cancel that arrive while the first OK's open runs are turned away: one
    // open on the session, and the prompt ends accepted with the password that opened it.
    void thePromptTurnsClicksAwayWhileItsOpenRuns() {
        GatedSession session;
        COstrelPSTFilePasswordDlg prompt(page.get(), Sample("aspose-passwordprotectedPST.pst"), session);
        prompt.show();
        prompt.control<QLineEdit>(1021)->setText("Password1");
        bool busyMeanwhile = false;
        // Queued before the click on OK. It fires when that click, waiting for its open, runs the
        // event loop, so the code inside acts in the middle of the first open.
        QTimer::singleShot(0, &prompt, [&] {
            // Read before the gate opens, while the first open is certain to be unfinished.
            busyMeanwhile = prompt.isBusy();
            session.OpenGate();  // the open may end now, but only after these clicks were seen
            QTest::mouseClick(prompt.control(1), Qt::LeftButton);
            QTest::mouseClick(prompt.control(2), Qt::LeftButton);
            // close() returns false when the dialog refuses the request.
            QVERIFY(!prompt.close());
        });
        QTest::mouseClick(prompt.control(1), Qt::LeftButton);
        QVERIFY(busyMeanwhile);
        // A second OK that got through would have raised this to 2, since the count goes up before
        // the gate.
        QCOMPARE(session.opens.load(), 1);
        // Three copies of the wait notice, one each for the second OK, the Cancel and the close().
        QCOMPARE(services.notices, QStringList(3, kPleaseWait));
        QCOMPARE(prompt.result(), int(QDialog::Accepted));
        QCOMPARE(prompt.password(), std::string("Password1"));
        QVERIFY(!prompt.isBusy());
    }

    // The prompt names the file that asks, however long its path: the file name stays in sight.
    void thePromptShowsWhichFileAsks() {
        auto session = store::CreateSession();
        const QString name = "the-file-that-asks.pst";
        // 1 + 50 * 12 + 22 = 623 characters, far too long for one line of the prompt. The file
        // need not exist, because nothing is opened here.
        const QString path = "/" + QString("deep-folder/").repeated(50) + name;
        COstrelPSTFilePasswordDlg prompt(page.get(), path, *session);
        prompt.show();
        // The label's geometry and line breaks are read below, so the window must be laid out and
        // on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&prompt));
        auto* link = prompt.control<LinkLabel>(1026);
        QVERIFY(link->isVisible());
        QVERIFY(link->geometry().right() < prompt.width());
        // However the path is shortened or wrapped, its last visible line must end with the file
        // name. The tooltip checked below keeps the full path.
        QVERIFY2(link->shownLines().last().endsWith(name), qPrintable(link->shownLines().join('|')));
        QCOMPARE(link->toolTip(), path);
    }

    void selectFileWarnsThenPicks() {
        page->control<QLineEdit>(1018)->setText("/previous.pst");
        // An empty pick is how the scripted file dialog reports a cancel, and the path already in
        // the box must survive it.
        services.pickedFiles << "";  // cancelled
        QTest::mouseClick(page->control(1025), Qt::LeftButton);
        QCOMPARE(page->control<QLineEdit>(1018)->text(), QString("/previous.pst"));
        // Checked before the second click, so the list holds the warning of the first one alone.
        // It is shown even though the user then cancels.
        QCOMPARE(services.notices,
                 QStringList{"Before Splitting pst file, please make sure that pst file is not corrupted."});
        // Qt separates the filters of a file dialog with ";;". Their order matters, as the PST
        // filter has to come first.
        const QStringList entries = services.fileFilters.value(0).split(";;");
        QCOMPARE(entries.value(0), QString(".PST Files (*.pst) (*pst)"));
        QCOMPARE(entries.value(1), QString(".OST Files (*.ost)"));  // offline stores, second
        QCOMPARE(entries.size(), 2);

        services.pickedFiles << "/chosen/file.pst";
        QTest::mouseClick(page->control(1025), Qt::LeftButton);
        QCOMPARE(page->control<QLineEdit>(1018)->text(), QString("/chosen/file.pst"));
    }

    void closeWhenIdleAsks() {
        // The scripted answer is a refusal. The point is that an idle page asks one question,
        // where a busy one would show the wait notice.
        services.answers << false;
        QTest::mouseClick(page->control(2), Qt::LeftButton);
        QCOMPARE(services.questions.size(), 1);
        QVERIFY(services.notices.isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(MainPageTest)
#include "main_page_qtest.moc"
