/*
 * Lets the user tick folders of the source PST and choose how to split it, then hands both choices
 * to the split job. The constructor lays out the options, fits the tree beside them and fills it
 * once from the job's source path and folder entries. The check boxes and radio buttons then hold
 * the page's state until OnNext reads them, stores the ticked paths in the job shared through
 * theApp(), and lets OpenModePage add the mode and open the matching page. The sender page reads
 * the job in its constructor, so the job must be filled before a page is opened.
 */
#include "wizard/selection/folder_tree_page.h"

#include "wizard/selection/folder_tree.h"
#include "wizard/shell/image_button.h"
#include "wizard/shell/page_factory.h"
#include "wizard/shell/page_ids.h"
#include "wizard/shell/plain_tool_tip.h"
#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/resource_images.h"
#include "wizard/shell/services.h"
#include "wizard/shell/wait_cursor.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <iterator>

namespace wizard {

namespace {

// The FolderImage numbers are positions in this strip, so the strip and that enum must change
// together.
constexpr int kFolderStrip = 181;
constexpr int kInfoIcon = 166;
constexpr int kInfoSize = 24;
constexpr int kGap = 10;

struct SplitOption {
    int radioId;
    int infoId;
    const char* text;
    const char* explanation;
};

// Array order is the order on screen, top to bottom. Every radioId here also needs a row in
// kModeChoices; without one, Next would store the folders but open no page for that option.
const SplitOption kOptions[] = {
    {1017, 1041, "Split PST file by size",
     "Select this option to split large size PST file into number of PST file(s) on the basis of size. "
     "For example if original PST file size is 100 MB and you entered 50 MB then 4 PST files each having "
     "size 50 MB will be generated as output. Splitting process does not effect data integrity of original "
     "file. Content of original PST file will remain unaffected."},
    {1037, 1042, "Split PST file by date",
     "Select this option to split large size PST file into single PST file according to selected data range. "
     "Output PST file contains emails of selected time range. Splitting process does not effect data integrity "
     "of original file. Content of original PST file will remain unaffected."},
    // Beside the date rule: one file per calendar year or month of the items' dates.
    {1120, 1122, "Split PST file by year",
     "Select this option to split large size PST file into one PST file for every calendar year of the "
     "emails' dates, named by the year. Emails without a date are saved in Undated.pst. Content of original "
     "PST file will remain unaffected."},
    {1121, 1123, "Split PST file by month",
     "Select this option to split large size PST file into one PST file for every calendar month of the "
     "emails' dates, named by the year and month. Emails without a date are saved in Undated.pst. Content of "
     "original PST file will remain unaffected."},
    {1038, 1043, "Split PST file by sender email id",
     "Select this option to split large size PST file into single PST file on the basis of selected sender or "
     "receiver email ID. A new PST file will contain emails of selected email ID. Splitting process does not "
     "effect data integrity of original file. Content of original PST file will remain unaffected."},
    {1039, 1044, "Create single PST file for selected folders",
     "Select this option to split large size PST file into single PST file for selected folders. Splitting "
     "process does not effect data integrity of original file. Content of original PST file will remain "
     "unaffected."},
    {1040, 1045, "Create separate PST file for every selected folder",
     "Select this option to split large size PST file into output PST files on the basis of selected folders. "
     "This option will create separate PST file for every selected folder. Splitting process does not effect "
     "data integrity of original file. Content of original PST file will remain unaffected."},
};

// Which page each option leads to, in the order Next tests the options.
struct ModeChoice {
    int radioId;
    // The mode also picks the page slot in OpenModePage, so mode and pageId must lead to the same
    // page. A mode not named there falls through to the destination slot.
    runs::SplitMode mode;
    int pageId;
};
const ModeChoice kModeChoices[] = {
    {1017, runs::kSplitBySize, kSizePage},
    {1039, runs::kSplitSinglePst, kDestinationPage},
    {1040, runs::kSplitSeparatePsts, kDestinationPage},
    {1037, runs::kSplitByDate, kDatePage},
    {1038, runs::kSplitBySender, kSenderPage},
    {1120, runs::kSplitByYear, kDestinationPage},
    {1121, runs::kSplitByMonth, kDestinationPage},
};

// Calls visit on the node before its children, which gives callers the order of the tree on
// screen. The child count is read again on each pass, so a visitor may change a node's data but
// should not add or remove nodes.
void VisitPreOrder(QTreeWidgetItem* node, const std::function<void(QTreeWidgetItem*)>& visit) {
    visit(node);
    for (int i = 0; i < node->childCount(); ++i) VisitPreOrder(node->child(i), visit);
}

// With auto-tristate nodes, a node that has children reports Checked only when all below it are.
bool CountsAsChecked(const QTreeWidgetItem* node) { return node->checkState(0) == Qt::Checked; }

}  // namespace

// BuildOptions must run before BuildTree, which takes its width from the finished option group.
COstrelPSTFileSplitOptionDlg::COstrelPSTFileSplitOptionDlg(WizardPage* parentPage)
    : WizardPage(parentPage, ChromeIds{.help = 1008, .close = 2, .minimise = 1046, .titleClose = 1016}) {
    setObjectName(QString("page%1").arg(kTreePage));
    BuildNavigation();
    BuildOptions();
    BuildTree();
}

COstrelPSTFileSplitOptionDlg::~COstrelPSTFileSplitOptionDlg() = default;

// Next and Back go through this page's own handlers because they store or drop folder paths first;
// Home has nothing to do here and goes straight to the base class. Control ids hold within one
// page only: 1020 is Next here but Home on the sender page.
void COstrelPSTFileSplitOptionDlg::BuildNavigation() {
    auto* next = add(1020, NavButton("Next", 142, 143, "Click next to continue the PST split process.", kSlotNext));
    auto* back = add(1023, NavButton("Back", 138, 139, "Click back to get on the previous page", kSlotBack));
    auto* home = add(1022, NavButton("Home", 140, 141, "Click home to get on the home page of the software", kSlotHome));
    connect(next, &QPushButton::clicked, this, &COstrelPSTFileSplitOptionDlg::OnNext);
    connect(back, &QPushButton::clicked, this, &COstrelPSTFileSplitOptionDlg::OnBack);
    connect(home, &QPushButton::clicked, this, &WizardPage::Home);
}

// The options take the width their texts need, on the right, and as much height as the tree;
// the tree takes every pixel left of them.
void COstrelPSTFileSplitOptionDlg::BuildOptions() {
    const QRect area = contentRect();
    auto* group = add(1110, new QGroupBox("Select split option for selected PST file:", this));
    int textWidth = 0;
    // A first pass creates and measures all radios, since the column can only be placed once the
    // longest text is known. They are siblings of the group box, not its children, so they must be
    // created after it to lie on top of it.
    for (const SplitOption& option : kOptions) {
        // Radios share one parent, so Qt's auto-exclusivity checks one and unchecks the rest.
        auto* radio = add(option.radioId, new QRadioButton(option.text, this));
        // Applies the style and its font now; before that, the size hint could be measured with a
        // different font and the text be cut off.
        radio->ensurePolished();
        textWidth = std::max(textWidth, radio->sizeHint().width());
    }
    // Left margin, text, gap, info button, right margin: a text width of 300 gives 14 + 300 + 10 +
    // 24 + 12 = 360.
    const int groupWidth = 14 + textWidth + kGap + kInfoSize + 12;
    // QRect::right() is the last pixel inside, hence the + 1: an area from 20 with width 800 has
    // right() 819, so a group 360 wide starts at 460.
    const int left = area.right() + 1 - groupWidth;
    group->setGeometry(left, area.top(), groupWidth, area.height());
    // Seven options have six gaps. A height of 320 gives (320 - 80) / 6 = 40 pixels a row; a
    // height of 400 would give 53 and is held at 42. The cast keeps the division in int, as
    // std::min needs two arguments of one type.
    const int spacing = std::min(42, (area.height() - 80) / static_cast<int>(std::size(kOptions) - 1));
    int top = area.top() + 40;
    for (const SplitOption& option : kOptions) {
        control(option.radioId)->setGeometry(left + 14, top, textWidth, 26);
        auto* info = add(option.infoId, new ImageButton({}, kInfoIcon, kInfoIcon, option.explanation, this));
        info->setObjectName("infoButton");
        info->setGeometry(left + 14 + textWidth + kGap, top + 1, kInfoSize, kInfoSize);
        top += spacing;
    }
    // One option is checked from the start and a click cannot uncheck it without checking another,
    // so OpenModePage finds a choice.
    control<QRadioButton>(1017)->setChecked(true);

    m_waitText = add(1090, new QLabel("please wait while process is running....", this));
    m_waitText->setGeometry(left + 14, area.bottom() - 36, groupWidth - 28, 24);
    m_waitText->hide();
}

void COstrelPSTFileSplitOptionDlg::BuildTree() {
    const QRect area = contentRect();
    m_tree = add(1036, new QTreeWidget(this));
    const int optionsLeft = control(1110)->geometry().left();
    // With the group at 460 and the area at 20, the width is 460 - 10 - 20 = 430. Moving the top
    // down by 12 and shortening by 12 keeps the bottom edge level with the group's.
    m_tree->setGeometry(area.left(), area.top() + 12, optionsLeft - kGap - area.left(), area.height() - 12);
    m_tree->setHeaderHidden(true);
    // A text wider than the tree (the source path above all) is cut in the middle, so that its
    // start and its end stay visible; the tool tip holds it whole.
    m_tree->header()->setStretchLastSection(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setTextElideMode(Qt::ElideMiddle);

    const SplitJob& job = theApp().m_job;
    // This tree of plain nodes lives only until the end of the function; AddNode copies what the
    // items need from it.
    const selection::FolderTreeNode root = selection::BuildFolderTree(job.m_strSourcePath, job.m_arrFolderEntries);
    QTreeWidgetItem* rootItem = AddNode(nullptr, root);
    // Checking the root checks every node below it; then every node is shown expanded.
    rootItem->setCheckState(0, Qt::Checked);
    m_tree->expandAll();
    // A parent's box shows a state computed from its children, and the view is not told when a
    // check far below (or above) changes it: draw the whole tree again after every change.
    connect(m_tree, &QTreeWidget::itemChanged, m_tree->viewport(), qOverload<>(&QWidget::update));
}

// Adds the node and, by recursion, everything below it. The tree or the parent item owns the new
// item, so the returned pointer must not be deleted by the caller.
QTreeWidgetItem* COstrelPSTFileSplitOptionDlg::AddNode(QTreeWidgetItem* parent,
                                                        const selection::FolderTreeNode& node) {
    auto* item = parent == nullptr ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(parent);
    const QString text = QString::fromStdString(node.text);
    item->setText(0, text);
    item->setToolTip(0, PlainToolTip(text));
    item->setIcon(0, StripImage(kFolderStrip, node.image));
    item->setData(0, kImageRole, node.image);
    // A node without a path leaves the role unset, and CheckedFolderPaths relies on that to skip
    // the root.
    if (node.folderPath) item->setData(0, kFolderPathRole, QString::fromStdString(*node.folderPath));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    // Qt draws no check box for an item until a check state is set, and a parent's state is
    // computed from its children's, so each item needs its own.
    item->setCheckState(0, Qt::Checked);
    for (const auto& child : node.children) AddNode(item, child);
    return item;
}

bool COstrelPSTFileSplitOptionDlg::AnyNodeChecked() const {
    bool any = false;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        VisitPreOrder(m_tree->topLevelItem(i), [&](QTreeWidgetItem* node) { any = any || CountsAsChecked(node); });
    return any;
}

// If Inbox holds A ticked and B not, Inbox is only partially checked and the result has A's path
// alone. With both ticked it has Inbox, A and B, in that order.
QStringList COstrelPSTFileSplitOptionDlg::CheckedFolderPaths() const {
    QStringList paths;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        VisitPreOrder(m_tree->topLevelItem(i), [&](QTreeWidgetItem* node) {
            const QVariant path = node->data(0, kFolderPathRole);
            if (CountsAsChecked(node) && path.isValid()) paths << path.toString();
        });
    return paths;
}

void COstrelPSTFileSplitOptionDlg::OnNext() {
    WaitCursor wait;
    m_waitText->show();
    // Two different refusals: here nothing is ticked at all, while further down something is
    // ticked but has no path, as when the source has no folder entries and the root stands alone.
    // Both leave the job untouched, and each return must hide the wait text again.
    if (!AnyNodeChecked()) {
        services().Notice(nullptr, "Please select file(s) to save.");
        m_waitText->hide();
        return;
    }
    const QStringList paths = CheckedFolderPaths();
    if (paths.isEmpty()) {
        services().Notice(this, "Please select folder to split PST file.");
        m_waitText->hide();
        return;
    }
    SplitJob& job = theApp().m_job;
    // Next can be pressed again after coming back to this page, so the earlier selection is
    // replaced, not extended.
    job.m_arrSelectedFolders.clear();
    for (const QString& path : paths) job.m_arrSelectedFolders.push_back(path.toStdString());
    OpenModePage();
    m_waitText->hide();
}

void COstrelPSTFileSplitOptionDlg::OpenModePage() {
    for (const ModeChoice& choice : kModeChoices) {
        if (!control<QRadioButton>(choice.radioId)->isChecked()) continue;
        theApp().m_job.m_nSplitMode = choice.mode;
        // The chain yields a reference to the member itself, so the page opened is kept in this
        // object's own slot. The single, separate, year and month modes share the destination
        // slot.
        std::unique_ptr<WizardPage>& slot = choice.mode == runs::kSplitBySize     ? m_pSizePage
                                            : choice.mode == runs::kSplitByDate   ? m_pDatePage
                                            : choice.mode == runs::kSplitBySender ? m_pSenderPage
                                                                                  : m_pDestinationPage;
        const int pageId = choice.pageId;
        OpenNextPage(slot, [this, pageId] { return CreatePage(pageId, this); });
        return;
    }
}

// After the paths are cleared, CheckedFolderPaths returns an empty list although the boxes keep
// their ticks.
void COstrelPSTFileSplitOptionDlg::OnBack() {
    // The window goes away: the folder paths its nodes held go with it.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        VisitPreOrder(m_tree->topLevelItem(i), [](QTreeWidgetItem* node) { node->setData(0, kFolderPathRole, QVariant()); });
    Back();
}

}  // namespace wizard
