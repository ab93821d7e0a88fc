// The folder tree and split-mode page on aspose-source.pst, read by the engine.

#include "wizard/selection/date_range_page.h"
#include "wizard/selection/folder_tree_page.h"
#include "wizard/selection/sender_page.h"
#include "wizard/source/info_page.h"
#include "support/page_fixture.h"
#include "support/scripted_services.h"
#include "wizard/composition.h"

#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <functional>

using namespace wizard;
using namespace test_support;

namespace {

// The node comes before its children, and siblings follow in index order, so the visits run from
// top to bottom as the expanded tree reads. The caller passes 0 for the starting node, and each
// level adds one.
void PreOrder(QTreeWidgetItem* node, int depth, const std::function<void(QTreeWidgetItem*, int)>& visit) {
    visit(node, depth);
    for (int i = 0; i < node->childCount(); ++i) PreOrder(node->child(i), depth + 1, visit);
}

// Matches the whole label at any depth, count included: "Inbox[8]" is found where "Inbox" is not.
// With several equal labels the first match wins. The tests use the result without a null check,
// so the label must exist.
QTreeWidgetItem* NodeNamed(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Reads the global job at the moment of the call, so a test has to call it after OnNext to see the
// new selection.
QStringList Selected() {
    QStringList paths;
    for (const auto& path : theApp().m_job.m_arrSelectedFolders) paths << QString::fromStdString(path);
    return paths;
}

}  // namespace

// The tests and the page meet in the job held by theApp(): init loads it, the page fills its tree
// from it, and OnNext writes the selected folders and the split mode back. The tests change checks
// and options in between and then read the job, the notices and the page that was opened.
class TreePageTest : public QObject {
    Q_OBJECT
    ScriptedServices services;
    // The tree page gets this as a raw pointer, so it has to outlive the page. It does, because
    // the pages are locals of the test functions and cleanup runs after those return.
    std::unique_ptr<StandInPage> parent;  // the information page's stand-in

    // The tree shows the job as it stands when the page opens, so changes to the folder entries or
    // the source path belong before this call.
    std::unique_ptr<COstrelPSTFileSplitOptionDlg> OpenTreePage() {
        auto page = std::make_unique<COstrelPSTFileSplitOptionDlg>(parent.get());
        page->show();
        return page;
    }

private slots:
    void initTestCase() {
        RegisterWizardPages();  // as the wizard does at start-up
        RegisterStandIn(174);
        RegisterStandIn(175);
    }
    void init() {
        // Assigning a new value drops the notices of the previous test, while the address given to
        // theApp() stays the same.
        services = ScriptedServices{};
        theApp().SetServices(&services);
        LoadSource("aspose-source.pst");
        // A marker that no folder path equals: a refused Next must leave it in place, and a
        // successful one must replace it.
        theApp().m_job.m_arrSelectedFolders = {"left over"};
        parent = std::make_unique<StandInPage>(nullptr, 200);
    }
    void cleanup() {
        parent.reset();
        theApp().SetServices(nullptr);
    }

    void theInformationPageOpensThisPage() {
        COstrelSingleFileInfoDlg info(nullptr);
        info.show();
        info.OnNext();
        // The cast gives null both for a missing page and for one of another type, so this check
        // covers both before the page is used.
        QVERIFY(dynamic_cast<COstrelPSTFileSplitOptionDlg*>(info.treePage()) != nullptr);
        QVERIFY(info.treePage()->isVisible());
    }

    void treeShowsEveryFolderWithItsCountPictureAndPathAllCheckedAndExpanded() {
        const auto page = OpenTreePage();
        auto* tree = page->control<QTreeWidget>(1036);
        QCOMPARE(tree->topLevelItemCount(), 1);
        QStringList lines;
        // Each node becomes one line of depth, label, picture number and folder path. The root has
        // no folder path, which is why its expected line ends in a space after "#0".
        PreOrder(tree->topLevelItem(0), 0, [&](QTreeWidgetItem* node, int depth) {
            lines << QString("%1 %2 #%3 %4")
                         .arg(depth)
                         .arg(node->text(0))
                         .arg(node->data(0, COstrelPSTFileSplitOptionDlg::kImageRole).toInt())
                         .arg(node->data(0, COstrelPSTFileSplitOptionDlg::kFolderPathRole).toString());
            // A failed check returns from the lambda and not from the test, so the walk goes on to
            // the next node although the test already counts as failed.
            QCOMPARE(node->checkState(0), Qt::Checked);
            QVERIFY(node->childCount() == 0 || node->isExpanded());
            QVERIFY(!node->icon(0).isNull());
            if (depth > 0) QCOMPARE(node->toolTip(0), node->text(0));
        });
        const QString root = QString::fromStdString(SamplePath("aspose-source.pst"));
        // The count belongs to the label and not to the path: "Inbox[8]" goes with
        // \\Outlook\Inbox. A label without brackets is a folder for which no count is shown.
        QCOMPARE(lines, (QStringList{
                            "0 " + root + " #0 ",
                            R"(1 Deleted Items #10 \\Outlook\Deleted Items)",
                            R"(1 Inbox[8] #10 \\Outlook\Inbox)",
                            R"(2 SubInbox #10 \\Outlook\Inbox\SubInbox)",
                            R"(1 Outbox #10 \\Outlook\Outbox)",
                            R"(1 Sent Items[6] #10 \\Outlook\Sent Items)",
                            R"(1 Calendar[1] #10 \\Outlook\Calendar)",
                            R"(1 Contacts[1] #11 \\Outlook\Contacts)",
                            R"(1 Journal #4 \\Outlook\Journal)",
                            R"(1 Notes #5 \\Outlook\Notes)",
                            R"(1 Tasks #8 \\Outlook\Tasks)",
                            R"(1 Drafts #10 \\Outlook\Drafts)",
                            R"(1 RSS Feeds #10 \\Outlook\RSS Feeds)",
                            R"(1 Junk E-mail #10 \\Outlook\Junk E-mail)",
                        }));
        QVERIFY(page->control<QRadioButton>(1017)->isChecked());
        QVERIFY(page->control(1090)->isHidden());
    }

    void nextAtOnceSelectsEveryFolderInPreOrderAndOpensTheSizePage() {
        const auto page = OpenTreePage();
        QTest::mouseClick(page->control(1020), Qt::LeftButton);
        QStringList expected;
        // The expected list comes from the job's own entries, in their order. A lost, repeated or
        // moved folder therefore fails the comparison, and so does a marker left over from init.
        for (const auto& entry : theApp().m_job.m_arrFolderEntries) expected << QString::fromStdString(FolderPathOf(entry));
        QCOMPARE(Selected(), expected);
        QCOMPARE(theApp().m_job.m_nSplitMode, int(runs::kSplitBySize));
        auto* size = dynamic_cast<StandInPage*>(page->sizePage());
        QVERIFY(size != nullptr);
        QCOMPARE(size->dialog, 174);
        QVERIFY(size->isVisible());
        QVERIFY(!page->isVisible());
        QVERIFY(page->control(1090)->isHidden());
        QVERIFY(services.notices.isEmpty());
    }

    void uncheckingOneOfTwoSubfoldersDropsItAndItsParentButKeepsTheOther() {
        // The sample's Inbox has one subfolder; give it a second one.
        auto& entries = theApp().m_job.m_arrFolderEntries;
        // Entries end in a message class after the folder path, so the search needs the full
        // string and not just the path.
        const auto subInbox = std::find(entries.begin(), entries.end(), R"(\\Outlook\Inbox\SubInbox\IPM.Note)");
        QVERIFY(subInbox != entries.end());
        // Placed right after SubInbox, the new entry stays among Inbox's subfolders in pre-order.
        // Its "[2]" is a count, so the path selected later is \\Outlook\Inbox\Second. The
        // insertion can invalidate subInbox, which is not used again.
        entries.insert(subInbox + 1, R"(\\Outlook\Inbox\Second[2]\IPM.Note)");
        const auto page = OpenTreePage();
        auto* tree = page->control<QTreeWidget>(1036);
        NodeNamed(tree, "SubInbox")->setCheckState(0, Qt::Unchecked);
        // One subfolder is checked and one is not, so the parent is in between. With a single
        // subfolder it would become unchecked instead.
        QCOMPARE(NodeNamed(tree, "Inbox[8]")->checkState(0), Qt::PartiallyChecked);
        page->OnNext();
        const QStringList selected = Selected();
        QCOMPARE(selected.mid(0, 3), (QStringList{R"(\\Outlook\Deleted Items)", R"(\\Outlook\Inbox\Second)",
                                                  R"(\\Outlook\Outbox)"}));
        // The sample has 13 folders and the added one makes 14. SubInbox is unchecked and Inbox
        // only partially checked, and neither is selected, which leaves 12.
        QCOMPARE(selected.size(), 12);
        QVERIFY(!selected.contains(R"(\\Outlook\Inbox)"));
        QVERIFY(!selected.contains(R"(\\Outlook\Inbox\SubInbox)"));
        // Checking the parent again checks its subfolders too.
        NodeNamed(tree, "Inbox[8]")->setCheckState(0, Qt::Checked);
        QCOMPARE(NodeNamed(tree, "SubInbox")->checkState(0), Qt::Checked);
    }

    // What the window shows (its backing store) is the tree drawn afresh from the states the
    // selection reads, after each change of a check.
    void theTreeShowsTheStatesTheSelectionReads() {
        const auto page = OpenTreePage();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        auto* tree = page->control<QTreeWidget>(1036);
        QWidget* view = tree->viewport();
        const auto shownIsDrawn = [&] {
            const QRect area(view->mapTo(page.get(), QPoint(0, 0)), view->size());
            // The first image is what the screen holds for the tree's area, the second a new
            // drawing of the same viewport. Both are converted to one format so that the
            // comparison depends on the colours alone.
            const QImage shown = page->screen()->grabWindow(page->winId(), area.x(), area.y(), area.width(), area.height())
                                     .toImage().convertToFormat(QImage::Format_RGB32);
            return shown == view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        // Repainting happens later in the event loop, so the comparison is repeated until it holds
        // or times out.
        QTRY_VERIFY(shownIsDrawn());
        NodeNamed(tree, "SubInbox")->setCheckState(0, Qt::Unchecked);
        // SubInbox is Inbox's only subfolder here, so unchecking it leaves nothing checked below
        // Inbox.
        QCOMPARE(NodeNamed(tree, "Inbox[8]")->checkState(0), Qt::Unchecked);
        QTRY_VERIFY(shownIsDrawn());
        tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
        QCOMPARE(NodeNamed(tree, "Inbox[8]")->checkState(0), Qt::Checked);
        QTRY_VERIFY(shownIsDrawn());
    }

    // A long source path does not crowd the tree: the root node shows it cut in the middle and
    // whole as its tool tip, no sideways scrolling, every folder name and every option in full.
    void aLongPathLeavesFolderNamesAndOptionsWhole() {
        // The path has 1 + 50 * 12 + 10 = 611 characters. The folders still come from the entries
        // loaded in init; only the root's path changes.
        const std::string path = ("/" + QString("deep-folder/").repeated(50) + "source.pst").toStdString();
        theApp().m_job.m_strSourcePath = path;
        const auto page = OpenTreePage();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        auto* tree = page->control<QTreeWidget>(1036);
        QCOMPARE(tree->topLevelItem(0)->toolTip(0), QString::fromStdString(path));
        QVERIFY(!tree->horizontalScrollBar()->isVisible());
        const QFontMetrics metrics(tree->font());
        const int checkBox = tree->style()->pixelMetric(QStyle::PM_IndicatorWidth);
        PreOrder(tree->topLevelItem(0), 0, [&](QTreeWidgetItem* node, int depth) {
            if (depth == 0) return;
            // Adds up the indent, check box, picture, text and 16 spare pixels. With a left edge
            // of 40, a box of 13, a picture of 16 and a text of 100, the viewport must be at least
            // 185 wide.
            const int needed = tree->visualItemRect(node).left() + checkBox + tree->iconSize().width() +
                               metrics.horizontalAdvance(node->text(0)) + 16;
            QVERIFY2(needed <= tree->viewport()->width(), qPrintable(node->text(0)));
        });
        for (auto [id, infoId] : {std::pair{1017, 1041}, std::pair{1037, 1042}, std::pair{1120, 1122},
                                  std::pair{1121, 1123}, std::pair{1038, 1043}, std::pair{1039, 1044},
                                  std::pair{1040, 1045}}) {
            auto* option = page->control<QRadioButton>(id);
            QVERIFY2(option->width() >= option->sizeHint().width(), qPrintable(option->text()));
            // right() is the last column inside the rectangle, so the strict comparison allows the
            // two to touch but not to overlap. Geometry is relative to the parent widget, so both
            // must share one.
            QVERIFY(option->geometry().right() < page->control(infoId)->geometry().left());
        }
        QVERIFY(tree->geometry().right() < page->control(1110)->geometry().left());
    }

    void uncheckingTheRootRefusesNextAndLeavesTheSplitJob() {
        // A mode that no option sets, so that a write before the refusal would show.
        theApp().m_job.m_nSplitMode = runs::kSplitNotChosen;
        const auto page = OpenTreePage();
        page->control<QTreeWidget>(1036)->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(NodeNamed(page->control<QTreeWidget>(1036), "SubInbox")->checkState(0), Qt::Unchecked);
        // Choosing another option shows that the selection is checked first: neither its mode is
        // stored nor its page created.
        page->control<QRadioButton>(1037)->setChecked(true);
        page->OnNext();
        QCOMPARE(services.notices, QStringList{"Please select file(s) to save."});
        QCOMPARE(services.noticeOwners.first(), nullptr);  // a message box without owner
        QCOMPARE(Selected(), QStringList{"left over"});
        QCOMPARE(theApp().m_job.m_nSplitMode, int(runs::kSplitNotChosen));
        QVERIFY(page->datePage() == nullptr);
        QVERIFY(page->isVisible());
        QVERIFY(page->control(1090)->isHidden());
    }

    void aCheckedTreeWithoutFoldersAsksForAFolder() {
        // The root stays checked but stands for no folder, so the check for an unchecked tree
        // passes and the empty selection gets its own notice.
        theApp().m_job.m_arrFolderEntries.clear();  // only the root node, checked
        const auto page = OpenTreePage();
        page->OnNext();
        QCOMPARE(services.notices, QStringList{"Please select folder to split PST file."});
        QCOMPARE(Selected(), QStringList{"left over"});
    }

    void eachOptionSetsItsModeAndOpensItsPage() {
        const auto page = OpenTreePage();
        // A successful Next hides the page, so it is shown again before the next choice.
        auto choose = [&](int radio) {
            page->show();
            page->control<QRadioButton>(radio)->setChecked(true);
            page->OnNext();
            return theApp().m_job.m_nSplitMode;
        };
        QCOMPARE(choose(1039), int(runs::kSplitSinglePst));
        // QPointer turns null when its object is deleted, which lets the test see that the second
        // pass replaced the page.
        QPointer<WizardPage> firstDestination = page->destinationPage();
        QVERIFY(dynamic_cast<StandInPage*>(firstDestination.data()) != nullptr);
        QCOMPARE(choose(1040), int(runs::kSplitSeparatePsts));
        QVERIFY(firstDestination.isNull());  // the first pass's page was deleted
        QVERIFY(page->destinationPage() != nullptr);

        QCOMPARE(choose(1037), int(runs::kSplitByDate));
        QVERIFY(dynamic_cast<COstrelPSTSplitByDateRangeDlg*>(page->datePage()) != nullptr);
        QVERIFY(page->datePage()->isVisible());

        QCOMPARE(choose(1120), int(runs::kSplitByYear));
        QCOMPARE(choose(1121), int(runs::kSplitByMonth));
        QVERIFY(page->destinationPage() != nullptr);

        QCOMPARE(choose(1038), int(runs::kSplitBySender));
        auto* sender = dynamic_cast<COstrelSplitPSTSenderMailIdDlg*>(page->senderPage());
        QVERIFY(sender != nullptr);
        // Senders are still being collected when the page opens. Waiting for the end means that a
        // notice raised during that work would be caught by the next check.
        QTRY_VERIFY(!sender->IsEnumerating());
        QVERIFY(services.notices.isEmpty());
    }

    void aPageThatCannotBeCreatedLeavesThisPageQuietly() {
        RegisterPageFactory(174, [](WizardPage*) -> std::unique_ptr<WizardPage> { throw std::runtime_error("no page"); });
        const auto page = OpenTreePage();
        page->OnNext();
        RegisterStandIn(174);
        QVERIFY(page->sizePage() == nullptr);
        QVERIFY(page->isVisible());
        QVERIFY(page->control(1090)->isHidden());
        QVERIFY(services.notices.isEmpty());
        QCOMPARE(theApp().m_job.m_nSplitMode, int(runs::kSplitBySize));  // written before the page is opened
    }

    void backShowsTheInformationPageAgain() {
        // Showing and hiding the parent leaves it as it is after its own Next, so its visibility
        // afterwards comes from Back.
        parent->show();
        parent->hide();
        const auto page = OpenTreePage();
        QTest::mouseClick(page->control(1023), Qt::LeftButton);
        QVERIFY(parent->isVisible());
        QVERIFY(!page->isVisible());
    }
};

QTEST_MAIN(TreePageTest)
#include "tree_page_qtest.moc"
