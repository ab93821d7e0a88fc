// The page chain, the chrome every page shares, the Help menu and the About dialog.

#include "wizard/shell/about_dialog.h"
#include "wizard/shell/help.h"
#include "wizard/shell/image_button.h"
#include "wizard/shell/page_factory.h"
#include "wizard/shell/qt_services.h"
#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/resource_images.h"
#include "wizard/shell/wizard_page.h"
#include "support/modal_driver.h"
#include "support/scripted_services.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace wizard;

namespace {

// A page with a Next that opens another StubPage into its slot, and a path box.
class StubPage : public WizardPage {
public:
    // The ids given to add() are the ones the tests pass to control(): 1022 for Next, 1018 for the
    // path box and 1112 for the group box. The geometry matters to the drag test, which picks its
    // points around these rectangles.
    explicit StubPage(WizardPage* parentPage) : WizardPage(parentPage) {
        next = add(1022, NavButton("Next", 142, 143, "next", kSlotNext));
        box = add(1018, new QLineEdit(this));
        box->setGeometry(40, 120, 300, 30);
        auto* group = add(1112, new QGroupBox("group", this));
        group->setGeometry(20, 200, 300, 120);
    }
    // The new page gets this page as its parent, which is how Back and Home find their way, while
    // the slot owns it. Returns null when the page could not be built.
    StubPage* OpenChild() {
        return OpenNextPage(slot, [this] { return std::make_unique<StubPage>(this); });
    }
    ImageButton* next;
    QLineEdit* box;
    // Owns the next page, which owns the one after it in its own slot. Replacing the page here
    // therefore deletes the whole chain behind it.
    std::unique_ptr<StubPage> slot;
};

// Qt sets this attribute while a widget has its native window. It tells a page that was only
// hidden, as Home leaves it, from one whose window is gone, as after Back; isVisible() is false
// for both.
bool WindowDestroyed(QWidget* page) { return !page->testAttribute(Qt::WA_WState_Created); }

// Centres two pixels apart at most (odd sizes cannot be halved exactly).
bool SameCentre(const QRect& a, const QRect& b) { return (a.center() - b.center()).manhattanLength() <= 2; }

}  // namespace

class WizardShellTest : public QObject {
    Q_OBJECT
    ScriptedServices services;

private slots:
    // Runs before each test function and each data row. The application object outlives them, so
    // the recorded calls, the scripted answers and the homepage must be reset here or they would
    // leak into the next test.
    void init() {
        services = ScriptedServices{};
        theApp().SetServices(&services);
        theApp().m_strHomepage.clear();
    }
    // Detaches the application from the scripted services, so that it keeps no pointer to a test's
    // own object such as the local one in closeYesEndsTheProgramAfterOneQuestion.
    void cleanup() { theApp().SetServices(nullptr); }

    void nextBackAndNextAgainBuildANewPage() {
        StubPage main(nullptr);
        main.show();
        StubPage* info = main.OpenChild();
        QVERIFY(info != nullptr);
        QVERIFY(info->isVisible());
        QVERIFY(!main.isVisible());
        QCOMPARE(info->parentPage(), &main);

        info->Back();
        QVERIFY(main.isVisible());
        QVERIFY(!info->isVisible());
        QVERIFY(WindowDestroyed(info));
        QCOMPARE(main.slot.get(), info);  // the object stays in its slot

        // A QPointer turns null when its object is deleted, so it can be checked after the second
        // Next, when the plain pointer info dangles. Comparing addresses would prove nothing,
        // since the new page may be allocated where the old one was.
        QPointer<StubPage> old = info;
        StubPage* fresh = main.OpenChild();
        QVERIFY(old.isNull());
        QVERIFY(fresh->isVisible());
    }

    void homeShowsTheMainPageAndKeepsTheChainUntilTheNextNext() {
        StubPage main(nullptr);
        main.show();
        main.box->setText("/some/source.pst");
        StubPage* info = main.OpenChild();
        StubPage* tree = info->OpenChild();
        StubPage* size = tree->OpenChild();
        // Called three pages deep: Home has to reach main past tree and info, not just step back
        // to the parent of size.
        size->Home();
        QVERIFY(main.isVisible());
        QCOMPARE(main.box->text(), QString("/some/source.pst"));
        for (StubPage* page : {info, tree, size}) {
            QVERIFY(!page->isVisible());
            QVERIFY(!WindowDestroyed(page));  // hidden, not destroyed
        }
        QCOMPARE(size->result(), int(QDialog::Accepted));

        // The next Next on main replaces only main's slot, yet all three must go: info is deleted
        // with the slot, tree with info and size with tree.
        QPointer<StubPage> oldInfo = info, oldTree = tree, oldSize = size;
        main.OpenChild();
        QVERIFY(oldInfo.isNull());
        QVERIFY(oldTree.isNull());
        QVERIFY(oldSize.isNull());
    }

    void aPageThatCannotBeBuiltLeavesTheCurrentPageQuietly() {
        StubPage main(nullptr);
        main.show();
        std::unique_ptr<WizardPage> slot;
        // The builder's exception must not leave OpenNextPage. It comes back as a null result with
        // the slot still empty, the current page still shown and no notice to the user.
        WizardPage* opened = main.OpenNextPage(slot, [&]() -> std::unique_ptr<WizardPage> {
            throw std::runtime_error("cannot build");
        });
        QCOMPARE(opened, nullptr);
        QVERIFY(!slot);
        QVERIFY(main.isVisible());
        QVERIFY(services.notices.isEmpty());

        // An unregistered dialog id fails the same way.
        opened = main.OpenNextPage(slot, [&] { return CreatePage(99999, &main); });
        QCOMPARE(opened, nullptr);
        QVERIFY(main.isVisible());
    }

    void closeAsksAndOnYesOpensTheHomepageAndEnds_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("homepage");
        // The button column holds control ids: 2 is the Close button and 1016 the cross in the
        // title bar. Both must lead to the same question.
        QTest::newRow("Close, No") << 2 << false << "https://quoravel.example/";
        QTest::newRow("Close, Yes") << 2 << true << "https://quoravel.example/";
        QTest::newRow("title-bar close, Yes") << 1016 << true << "https://quoravel.example/";
        QTest::newRow("Yes, no homepage set") << 2 << true << "";
    }
    void closeAsksAndOnYesOpensTheHomepageAndEnds() {
        QFETCH(int, button);
        QFETCH(bool, yes);
        QFETCH(QString, homepage);
        theApp().m_strHomepage = homepage.toStdString();
        StubPage main(nullptr);
        main.show();
        StubPage* deeper = main.OpenChild();
        // The answer has to be queued before the click, because the question is asked and answered
        // while the click is being handled.
        services.answers << yes;
        QTest::mouseClick(deeper->control(button), Qt::LeftButton);

        QCOMPARE(services.questions.size(), 1);
        QCOMPARE(services.questions[0].text, QString("Are you sure to close the application?"));
        QCOMPARE(services.questions[0].icon, Services::Icon::Question);
        QCOMPARE(services.endProgramCalls, yes ? 1 : 0);
        // The homepage opens only after Yes and only when one is set. In the last row the answer
        // is Yes with an empty homepage, so no address is opened but the program still ends once.
        const QList<QUrl> expectedUrls = yes && !homepage.isEmpty() ? QList<QUrl>{QUrl(homepage)} : QList<QUrl>{};
        QCOMPARE(services.openedUrls, expectedUrls);
        QVERIFY(deeper->isVisible());  // No changes nothing; Yes leaves ending to the event loop
    }

    // Yes ends the program through the desktop's own way out, inside the running event loop:
    // the question is asked once and the product page opened once.
    void closeYesEndsTheProgramAfterOneQuestion() {
        // Records the call like the scripted services and then really ends the program through
        // QtServices, so that exec() below returns. The scripted version alone would leave the
        // event loop running.
        struct RealEnd : ScriptedServices {
            void EndProgram() override {
                ScriptedServices::EndProgram();
                QtServices().EndProgram();
            }
        } realEnd;
        realEnd.answers << true << true;  // a second question would be answered Yes, not hang
        theApp().SetServices(&realEnd);
        theApp().m_strHomepage = "https://quoravel.example/";
        StubPage main(nullptr);
        main.show();
        StubPage* deeper = main.OpenChild();
        // A zero timer fires only once the event loop runs, so the click happens inside exec().
        // Clicking before exec() would ask the program to end before there was a loop to leave.
        QTimer::singleShot(0, deeper, [deeper] { QTest::mouseClick(deeper->control(2), Qt::LeftButton); });
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(realEnd.questions.size(), 1);
        QCOMPARE(realEnd.openedUrls.size(), 1);
        QCOMPARE(realEnd.endProgramCalls, 1);
    }

    void windowManagerCloseAsksToo() {
        StubPage main(nullptr);
        main.show();
        // close() sends the same close event as a window manager does. It returns false when the
        // page refuses the event, which it must do after the answer No.
        services.answers << false;
        QVERIFY(!main.close());
        QVERIFY(main.isVisible());
        QCOMPARE(services.questions.size(), 1);
    }

    // Each page opens where the one before it stands, also after it was dragged away, and Back and
    // Home show their page there; the first page opens centred on the screen.
    void pagesTakeThePlaceOfThePageBefore() {
        // The position is handed on at each step: main at (120, 90) gives info and tree the same
        // place; tree dragged to (300, 200) takes info there on Back, and the next page opens
        // there too; that page moved to (50, 60) takes main there on Home.
        StubPage main(nullptr);
        main.show();
        // The frame's size and place are settled only once the window is exposed, so the geometry
        // is read after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(SameCentre(main.frameGeometry(), main.screen()->availableGeometry()));
        main.move(120, 90);
        StubPage* info = main.OpenChild();
        StubPage* tree = info->OpenChild();
        QVERIFY(QTest::qWaitForWindowExposed(tree));
        QCOMPARE(info->pos(), QPoint(120, 90));
        QCOMPARE(tree->pos(), QPoint(120, 90));
        tree->move(300, 200);  // dragged by the user
        tree->Back();
        QCOMPARE(info->pos(), QPoint(300, 200));
        StubPage* again = info->OpenChild();
        QCOMPARE(again->pos(), QPoint(300, 200));
        again->move(50, 60);
        again->Home();
        QCOMPARE(main.pos(), QPoint(50, 60));
    }

    // Message boxes and the program's own modal dialogs open centred on the page that shows them.
    void modalWindowsAreCentredOnTheirPage_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("notice") << "notice";
        QTest::newRow("question") << "question";
        QTest::newRow("About") << "about";
    }
    void modalWindowsAreCentredOnTheirPage() {
        QFETCH(QString, window);
        // The real services are used for the notice and the question, since the scripted ones only
        // record them and show no window. About is opened from the page's own menu command.
        QtServices desktop;
        StubPage main(nullptr);
        main.move(200, 150);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QRect shown;
        // Must be set up before the window opens, because the calls below block until it is
        // closed. The handler notes the frame while the dialog exists and then closes it, or the
        // test would hang.
        auto ran = WhenModal<QDialog>([&](QDialog* dialog) {
            shown = dialog->frameGeometry();
            dialog->done(QDialog::Rejected);
        });
        if (window == "notice") desktop.Notice(&main, "A notice");
        if (window == "question") desktop.AskYesNo(&main, "A question?", Services::Icon::Question);
        if (window == "about") main.command(WizardPage::kCommandAbout)->trigger();
        // Without this check a window that never appeared would show up only as a wrong rectangle,
        // since shown would still be empty.
        QVERIFY(*ran);
        QVERIFY(SameCentre(shown, main.frameGeometry()));
    }

    // A message's text ends well inside its box, however short it is.
    void messageTextKeepsOffTheBoxEdge() {
        int gap = 0;
        auto ran = WhenModal<QMessageBox>([&](QMessageBox* box) {
            // This is the object name Qt itself gives to the text label of a QMessageBox.
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            // Measures where the text ends, not where the label ends, as the label may be wider
            // than its text. With the label at x = 60, a text 300 wide and a box of 400, the gap
            // is 400 - 360 = 40, which passes.
            const int textRight = label->mapTo(box, QPoint(0, 0)).x() + label->fontMetrics().horizontalAdvance(label->text());
            gap = box->width() - textRight;
            box->done(QMessageBox::Ok);
        });
        QtServices().Notice(nullptr, "Another instance of application is already running");
        QVERIFY(*ran);
        QVERIFY2(gap >= 24, qPrintable(QString::number(gap)));
    }

    void minimiseButtonMinimises() {
        StubPage main(nullptr);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTest::mouseClick(main.control(1023), Qt::LeftButton);
        // The window system may carry out the request later, so the state is polled rather than
        // read once.
        QTRY_VERIFY(main.isMinimized());
    }

    void chromeCarriesItsIdsTextsToolTipsAndImages_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<int>("image");
        QTest::addColumn<int>("hotImage");
        // The last two columns are the resource ids of the button's normal picture and of its hot
        // one. The two title-bar buttons have no text, so only their tool tips say what they do.
        QTest::newRow("Help") << 1008 << "Help" << "Help for the software" << 149 << 150;
        QTest::newRow("Close") << 2 << "Close" << "Close the application" << 151 << 152;
        QTest::newRow("minimise") << 1023 << "" << "Minimize the application" << 158 << 159;
        QTest::newRow("title-bar close") << 1016 << "" << "Close the application" << 162 << 163;
    }
    void chromeCarriesItsIdsTextsToolTipsAndImages() {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(int, image);
        QFETCH(int, hotImage);
        StubPage page(nullptr);
        auto* button = page.control<ImageButton>(id);
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), text);
        QCOMPARE(button->toolTip(), toolTip);
        QCOMPARE(button->image(), image);
        QCOMPARE(button->hotImage(), hotImage);
    }

    void otherPagesChooseTheirOwnChromeIds() {
        // A page that names its own ids gets its chrome under those and not under the usual ones
        // as well: the Help button is found at 1019, and 1008, its id on other pages, finds
        // nothing.
        WizardPage page(nullptr, ChromeIds{.help = 1019, .close = 2, .minimise = 1046, .titleClose = 1067});
        QVERIFY(page.control<ImageButton>(1019) != nullptr);
        QVERIFY(page.control<ImageButton>(1046) != nullptr);
        QVERIFY(page.control<ImageButton>(1067) != nullptr);
        QCOMPARE(page.control(1008), nullptr);
        QCOMPARE(page.size(), QSize(645, 440));
        QVERIFY(page.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(page.windowTitle(), QString("Quoravel x64 v2.0"));
    }

    void everyNamedImageIsDrawn() {
        for (int id : {128, 134, 135, 138, 139, 140, 141, 142, 143, 149, 150, 151, 152, 155, 156,
                       158, 159, 162, 163, 166, 170, 171, 179, 180, 181, 192, 193, 198, 202, 203})
            QVERIFY2(!ResourceImage(id).isNull(), qPrintable(QString::number(id)));
        // The strip holds 14 cells of 16 by 16 pixels, 224 by 16 in all. Cells count from 0, so 13
        // is the last one, covering x = 208 to 223, and 14 must give a null image rather than a
        // partial one.
        QCOMPARE(ResourceImage(181).size(), QSize(14 * 16, 16));
        QCOMPARE(StripImage(181, 13).size(), QSize(16, 16));
        QVERIFY(StripImage(181, 14).isNull());
        // An id with no picture gives a null image, which is what makes the check in the loop
        // above meaningful.
        QVERIFY(ResourceImage(1).isNull());
    }

    void enterAndEscapeDoNothing() {
        StubPage main(nullptr);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QSignalSpy clicks(main.next, &QPushButton::clicked);
        // By default a QDialog clicks its default button on Enter and closes on Escape. The keys
        // are sent with the focus on the page, on a button and in a text field, because each of
        // these can handle or pass on a key differently.
        for (QWidget* target : {static_cast<QWidget*>(&main), static_cast<QWidget*>(main.next),
                                static_cast<QWidget*>(main.box)}) {
            target->setFocus();
            for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(target, Qt::Key(key));
        }
        // The three checks cover the three ways a key could act: pressing Next, hiding the page,
        // or asking the closing question.
        QCOMPARE(clicks.count(), 0);
        QVERIFY(main.isVisible());
        QCOMPARE(services.questions.size(), 0);
    }

    void dragByTheBackgroundMovesThePage_data() {
        QTest::addColumn<bool>("inGroupBox");
        QTest::newRow("empty background") << false;
        QTest::newRow("inside a group box") << true;
    }
    void dragByTheBackgroundMovesThePage() {
        QFETCH(bool, inGroupBox);
        StubPage main(nullptr);
        main.move(100, 100);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QPoint start = main.pos();
        QWidget* target = inGroupBox ? main.control(1112) : static_cast<QWidget*>(&main);
        // Each point is in the coordinates of its target. (150, 60) is the middle of the 300 by
        // 120 group box, and (400, 250) on the page lies to the right of both the group box, which
        // ends at x = 320, and the path box, which ends at x = 340.
        const QPoint grab = inGroupBox ? QPoint(150, 60) : QPoint(400, 250);
        // Builds the events by hand so that each carries both a local and a global position. The
        // global one is worked out when the event is sent, so it follows the page once the page
        // has moved.
        auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
            QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        };
        send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
        send(QEvent::MouseMove, grab + QPoint(40, 30), Qt::LeftButton);
        // The page has already moved by (40, 30) here, so the same local point now maps to a
        // global point another (40, 30) further on. The release must therefore not move the page
        // again, or the final position would be wrong.
        send(QEvent::MouseButtonRelease, grab + QPoint(40, 30), Qt::NoButton);
        QCOMPARE(main.pos(), start + QPoint(40, 30));
    }

    void helpMenuOpensTheManualBesideTheExecutableOrSaysItIsMissing() {
        StubPage main(nullptr);
        QCOMPARE(main.command(WizardPage::kCommandHelp)->text(), QString("Help"));
        QCOMPARE(main.command(WizardPage::kCommandHomepage)->text(), QString("Software Homepage"));
        QCOMPARE(main.command(WizardPage::kCommandAbout)->text(), QString("About"));

        const QString manual = QCoreApplication::applicationDirPath() + "/Quoravel.html";
        // A manual left over in the build folder would hide the case of the missing file, so it is
        // removed first.
        QFile::remove(manual);
        main.command(WizardPage::kCommandHelp)->trigger();
        QCOMPARE(services.notices, QStringList{"Quoravel help file not found, please re-install the software."});
        // The notice about a missing manual has no owner window, unlike the one for a failed
        // hand-off, which belongs to the page.
        QCOMPARE(services.noticeOwners.value(0), nullptr);
        QVERIFY(services.openedUrls.isEmpty());

        // An empty file is enough, since only its presence decides whether the manual is opened.
        QFile file(manual);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        main.command(WizardPage::kCommandHelp)->trigger();
        // Removed before the checks, because a failed check returns from the function at once and
        // would leave the file behind for other tests.
        QFile::remove(manual);
        QCOMPARE(services.openedUrls, QList<QUrl>{QUrl::fromLocalFile(manual)});
        // Still the one notice from the first attempt: opening the manual successfully adds none.
        QCOMPARE(services.notices.size(), 1);
    }

    // An installed program (prefix/bin/quoravel) reads prefix/share/quoravel/Quoravel.html; the
    // build folder keeps the manual beside the executable, which wins when it is there.
    void helpFileIsBesideTheExecutableElseInTheInstalledDataFolder_data() {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("found");
        QTest::newRow("build folder") << true << false << "bin/Quoravel.html";
        QTest::newRow("installed") << false << true << "share/quoravel/Quoravel.html";
        QTest::newRow("both") << true << true << "bin/Quoravel.html";
        // With no manual in either place the installed path is still returned, so the result names
        // a file that does not exist and the caller has to check for it.
        QTest::newRow("neither") << false << false << "share/quoravel/Quoravel.html";
    }
    void helpFileIsBesideTheExecutableElseInTheInstalledDataFolder() {
        QFETCH(bool, beside);
        QFETCH(bool, installed);
        QFETCH(QString, found);
        QTemporaryDir prefix;
        const QDir root(prefix.path());
        QVERIFY(root.mkpath("bin") && root.mkpath("share/quoravel"));
        for (const auto& [present, name] : {std::pair{beside, "bin/Quoravel.html"},
                                            std::pair{installed, "share/quoravel/Quoravel.html"}}) {
            QFile file(root.filePath(name));
            // Opening for writing creates the file, and it is closed when the QFile goes out of
            // scope at the end of each round.
            if (present) QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The paths are compared as text, so the result must be a plain path under the prefix,
        // with no ".." left in it from bin.
        QCOMPARE(HelpFileFor(root.filePath("bin")), root.filePath(found));
    }

    // A Help menu hand-off that no program takes says so, with what to open by hand.
    void helpMenuHandOffsThatFailSaySo_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("Help") << int(WizardPage::kCommandHelp);
        QTest::newRow("Software Homepage") << int(WizardPage::kCommandHomepage);
    }
    void helpMenuHandOffsThatFailSaySo() {
        QFETCH(int, command);
        theApp().m_strHomepage = "https://quoravel.example/";
        const QString manual = QCoreApplication::applicationDirPath() + "/Quoravel.html";
        QFile file(manual);
        // The manual has to exist in the Help row. Otherwise the command would stop at the notice
        // about the missing file and never reach the hand-off that is meant to fail.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        services.desktopFails = true;
        StubPage main(nullptr);
        main.command(command)->trigger();
        QFile::remove(manual);
        // The notice must name what the user can open by hand: the manual's full path for Help,
        // the address itself for the homepage.
        const QString where = command == WizardPage::kCommandHelp ? manual : "https://quoravel.example/";
        QCOMPARE(services.notices, QStringList{"No program could be started to open this item. "
                                               "You can open it by hand:\n" + where});
        QCOMPARE(services.noticeOwners.value(0), &main);
    }

    void softwareHomepageOpensTheSettingOrNothing() {
        StubPage main(nullptr);
        // init() has cleared the homepage, so this first try has nothing to open. The setting is
        // read each time the command runs, which is why the same page can open it after the change
        // below.
        main.command(WizardPage::kCommandHomepage)->trigger();
        QVERIFY(services.openedUrls.isEmpty());
        theApp().m_strHomepage = "https://quoravel.example/";
        main.command(WizardPage::kCommandHomepage)->trigger();
        QCOMPARE(services.openedUrls, QList<QUrl>{QUrl("https://quoravel.example/")});
    }

    // The About picture sits in a dark frame of its own, apart from the page behind it.
    void aboutHasABorder() {
        COstrelAboutDlg about(nullptr);
        const QImage shown = about.grab().toImage();
        const QImage picture = ResourceImage(156).toImage();
        // One pixel of frame on each side makes the dialog two pixels wider and higher than the
        // picture, so the picture's pixel (0, 0) appears at (1, 1).
        QCOMPARE(shown.size(), picture.size() + QSize(2, 2));
        for (const QPoint corner : {QPoint(0, 0), QPoint(shown.width() - 1, shown.height() - 1), QPoint(shown.width() / 2, 0)})
            QCOMPARE(shown.pixelColor(corner), QColor(COstrelAboutDlg::kBorderColour));
        QCOMPARE(shown.pixelColor(1, 1), picture.pixelColor(0, 0));
    }

    // The open-file dialog reads ".PST Files (*.pst)" and lists every name ending in "pst".
    void theOpenFileDialogShowsItsDescriptionAndFiltersByItsPattern() {
        QTemporaryDir folder;
        // "bpst" tells the patterns apart: it matches "*pst" but not "*.pst". Two names listed
        // means that the last brackets of the filter are in force, not the ones in its
        // description.
        for (const char* name : {"a.pst", "bpst", "c.txt"}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QString shownFilter;
        QStringList listed;
        auto ran = WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            // "fileTypeCombo" and "listView" are object names inside Qt's own file dialog, so the
            // test needs that dialog and not the desktop's native one.
            shownFilter = dialog->findChild<QComboBox*>("fileTypeCombo")->currentText();
            dialog->setDirectory(folder.path());
            auto* view = dialog->findChild<QListView*>("listView");
            // The dialog reads a folder in the background, so the rows arrive some time after
            // setDirectory() and have to be waited for.
            QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
            for (int row = 0; row < 2; ++row) listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
            dialog->reject();
        });
        QtServices().PickOpenFile(nullptr, ".PST Files (*.pst) (*pst)");
        QVERIFY(*ran);
        QCOMPARE(shownFilter, QString(".PST Files (*.pst)"));
        // The order in the view is not what is tested, so the names are sorted before they are
        // compared.
        listed.sort();
        QCOMPARE(listed, (QStringList{"a.pst", "bpst"}));
    }

    void aboutIsModalIgnoresEnterAndEscapeAndClosesWithOk() {
        StubPage main(nullptr);
        main.show();
        bool stayedOpen = false;
        auto ran = WhenModal<COstrelAboutDlg>([&](COstrelAboutDlg* about) {
            QTest::keyClick(about, Qt::Key_Escape);
            QTest::keyClick(about->control(1), Qt::Key_Return);
            // Noted before the click on OK, which closes the dialog. It is checked at the end, so
            // it shows that neither Escape nor Enter on the button closed it earlier.
            stayedOpen = about->isVisible();
            QCOMPARE(about->control<QPushButton>(1)->text(), QString("OK"));
            QCOMPARE(about->control(1)->toolTip(), QString("OK"));
            QTest::mouseClick(about->control(1), Qt::LeftButton);
        });
        // Returns only when the dialog has closed, so the handler above must already be waiting;
        // its click on OK is what lets the test go on.
        main.command(WizardPage::kCommandAbout)->trigger();
        QVERIFY(*ran);
        QVERIFY(stayedOpen);
    }
};

QTEST_MAIN(WizardShellTest)
#include "wizard_shell_qtest.moc"
