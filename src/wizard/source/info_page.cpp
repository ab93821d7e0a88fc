/*
 * Shows what the split job holds about the chosen source and leads on to the folder tree page. The
 * constructor lays out the rows from a table, connects the buttons and calls ShowSplitJob last,
 * because that method finds the value labels by the ids registered before it. The job is read
 * once, during construction, so a later change to it does not reach a page already built.
 */
#include "wizard/source/info_page.h"

#include "runs/store_kind_text.h"
#include "wizard/shell/hand_off.h"
#include "wizard/shell/image_button.h"
#include "wizard/shell/link_label.h"
#include "wizard/shell/page_factory.h"
#include "wizard/shell/page_ids.h"
#include "wizard/shell/plain_tool_tip.h"
#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/services.h"

#include <QGroupBox>
#include <QLabel>

namespace wizard {

COstrelSingleFileInfoDlg::COstrelSingleFileInfoDlg(WizardPage* parentPage) : WizardPage(parentPage) {
    setObjectName(QString("page%1").arg(kInfoPage));
    const QRect area = contentRect();
    auto* group = add(1113, new QGroupBox("Selected PST file Information", this));
    group->setGeometry(area.left(), area.top(), area.width(), 206);

    const int captionX = area.left() + 20, valueX = area.left() + 190;
    // QRect::right() is the last pixel inside, left + width - 1, here 628. The values therefore
    // start at 206 and are 628 - 20 - 206 = 402 pixels wide.
    const int valueWidth = area.right() - 20 - valueX;
    struct Row {
        const char* caption;
        int id;
        int top;
    };
    const Row rows[] = {{"PST Name:", 1026, 36}, {"PST File Type:", 1102, 96},
                        {"PST File Size(Bytes):", 1103, 130}, {"Total Mails:", 1104, 164}};
    for (const Row& row : rows) {
        auto* caption = new QLabel(row.caption, this);
        caption->setGeometry(captionX, area.top() + row.top, 160, 24);
        caption->setStyleSheet("font-weight: bold;");
        QLabel* value = row.id == 1026 ? new LinkLabel(this) : new QLabel(this);
        // The name link is two lines high; the others one.
        const int height = row.id == 1026 ? fontMetrics().lineSpacing() * 2 + 6 : 24;
        value->setGeometry(valueX, area.top() + row.top + (row.id == 1026 ? 4 : 0), valueWidth, height);
        if (row.id != 1026) value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        add(row.id, value);
    }
    connect(control<LinkLabel>(1026), &LinkLabel::clicked, this,
            [this](const QString& path) { ShowInFileManagerOrSay(this, path); });

    auto* next = add(1020, NavButton("Next", 142, 143, "Click next to continue the PST split process", kSlotNext));
    auto* back = add(1022, NavButton("Back", 138, 139, "Click back to get on the previous page.", kSlotBack));
    connect(next, &QPushButton::clicked, this, &COstrelSingleFileInfoDlg::OnNext);
    connect(back, &QPushButton::clicked, this, &WizardPage::Back);
    ShowSplitJob();
}

COstrelSingleFileInfoDlg::~COstrelSingleFileInfoDlg() = default;

void COstrelSingleFileInfoDlg::ShowSplitJob() {
    const SplitJob& job = theApp().m_job;
    const QString path = QString::fromStdString(job.m_strSourcePath);
    control<LinkLabel>(1026)->setText(path);
    control<LinkLabel>(1026)->setToolTip(PlainToolTip(path));
    control<QLabel>(1102)->setText(QString::fromStdString(runs::StoreKindText(job.m_nStoreKind, job.m_bOfflineStore)));
    control<QLabel>(1103)->setText(QString::fromStdString(job.m_strSourceSize));
    // The job keeps the count in a signed field but it is meant as unsigned: a stored -1 shows as
    // 4294967295.
    control<QLabel>(1104)->setText(QString::number(static_cast<std::uint32_t>(job.m_nTotalMails)));
}

void COstrelSingleFileInfoDlg::OnNext() {
    // Another click on Next deletes the tree page opened earlier, with the pages in its slots,
    // before CreatePage runs. If creation fails, this page stays visible and the slot stays empty.
    OpenNextPage(m_pTreePage, [this] { return CreatePage(kTreePage, this); });
}

}  // namespace wizard
