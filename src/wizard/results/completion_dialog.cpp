#include "wizard/results/completion_dialog.h"

#include "runs/run_summary.h"
#include "wizard/shell/elided_cells.h"
#include "wizard/shell/hand_off.h"
#include "wizard/shell/image_button.h"
#include "wizard/shell/link_label.h"
#include "wizard/shell/plain_tool_tip.h"
#include "wizard/shell/resource_images.h"
#include "wizard/shell/services.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace wizard {

namespace {

QString Plural(std::uint64_t count, const char* one, const char* many) {
    return QString::number(count) + " " + (count == 1 ? one : many);
}

// One sentence per kind of failure, e.g. "3 items could not be copied."
QString FailureSummary(const runs::RunReport& report) {
    QStringList sentences;
    if (report.itemsNotCopied.Any())
        sentences << Plural(report.itemsNotCopied.count, "item", "items") + " could not be copied.";
    if (report.foldersStoppedEarly.Any())
        sentences << Plural(report.foldersStoppedEarly.count, "folder", "folders") +
                         " could not be copied completely.";
    if (report.outputsNotCreated.Any())
        sentences << Plural(report.outputsNotCreated.count, "output file", "output files") +
                         " could not be created.";
    if (report.profileNotAttached.Any())
        sentences << Plural(report.profileNotAttached.count, "output file", "output files") +
                         " could not be added to the mail profile.";
    if (report.halted)
        sentences << "The split stopped before the end: " + QString::fromStdString(*report.halted);
    return "Not everything was split: " + sentences.join(" ");
}

}  // namespace

COstrelNewPSTFilesDlg::COstrelNewPSTFilesDlg(QWidget* parent) : QuoravelDialog(parent) {
    setObjectName("completionDialog");
    setWindowIcon(ResourceIcon(128));
    resize(468, 358);  // 312 x 220 dialog units
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(8);

    auto* heading = new QLabel(
        "The PST Split process has been completed successfully. The new PST file(s) are saved "
        "to the following location:",
        this);
    heading->setWordWrap(true);
    layout->addWidget(heading);

    auto* folder = add(1109, new LinkLabel(this));
    folder->setMinimumHeight(fontMetrics().lineSpacing() * 2 + 2);
    layout->addWidget(folder);
    connect(folder, &LinkLabel::clicked, this,
            [this](const QString& path) { ShowInFileManagerOrSay(this, path); });

    auto* summary = add(kSummary, new QLabel(this));
    summary->setWordWrap(true);
    summary->hide();
    layout->addWidget(summary);

    auto* note = add(kFailureNote, new QLabel(this));
    note->setWordWrap(true);
    note->setStyleSheet("color: #b02317; font-weight: bold;");
    note->hide();
    layout->addWidget(note);
    auto* failures = add(kFailureList, new QListWidget(this));
    failures->setMaximumHeight(96);
    failures->hide();
    layout->addWidget(failures);

    m_files = add(1049, new QTableWidget(0, 1, this));
    m_files->setHorizontalHeaderLabels({"PST File Name"});
    m_files->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The outputs of a run share their long folder and differ in their names at the end: the
    // column fills the list and each path is cut in the middle, keeping its file name in sight.
    m_files->horizontalHeader()->setStretchLastSection(true);
    new ElidedCells(*m_files);
    m_files->setShowGrid(true);
    m_files->setTabKeyNavigation(false);  // Tab leaves the list; the arrows move inside it
    m_files->verticalHeader()->hide();
    m_files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_files->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_files->setIconSize(QSize(16, 16));
    layout->addWidget(m_files, 1);

    auto* ok = add(1019, new ImageButton("OK", 135, 135, "OK", this));
    ok->setFixedSize(96, 32);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void COstrelNewPSTFilesDlg::SetReport(const runs::RunReport& report) {
    m_report = report;
    control<LinkLabel>(1109)->setText(QString::fromStdString(report.outputFolder));
    control<LinkLabel>(1109)->setToolTip(PlainToolTip(QString::fromStdString(report.outputFolder)));
    m_files->setRowCount(0);
    for (const std::string& path : report.outputs) {
        const int row = m_files->rowCount();
        m_files->insertRow(row);
        auto* item = new QTableWidgetItem(ResourceIcon(198), QString::fromStdString(path));
        item->setToolTip(PlainToolTip(item->text()));
        m_files->setItem(row, 0, item);
    }
    ShowSummary(report);
    ShowFailures(report);
}

void COstrelNewPSTFilesDlg::ShowSummary(const runs::RunReport& report) {
    QStringList sentences;
    for (const std::string& sentence : runs::RunSummary(report)) sentences << QString::fromStdString(sentence);
    auto* summary = control<QLabel>(kSummary);
    summary->setText(sentences.join(' '));
    summary->show();
}

void COstrelNewPSTFilesDlg::SetContents(const std::string& outputFolder,
                                        const std::vector<std::string>& outputs) {
    runs::RunReport report;
    report.outputFolder = outputFolder;
    report.outputs = outputs;
    SetReport(report);
    control<QLabel>(kSummary)->hide();  // no run to sum up
}

void COstrelNewPSTFilesDlg::ShowFailures(const runs::RunReport& report) {
    auto* note = control<QLabel>(kFailureNote);
    auto* list = control<QListWidget>(kFailureList);
    list->clear();
    note->setVisible(report.HasFailures());
    list->setVisible(report.HasFailures());
    if (!report.HasFailures()) return;
    note->setText(FailureSummary(report));
    for (const runs::RunFailures* kind : {&report.outputsNotCreated, &report.foldersStoppedEarly,
                                    &report.itemsNotCopied, &report.profileNotAttached}) {
        for (const std::string& line : kind->lines) list->addItem(QString::fromStdString(line));
    }
    resize(width(), 470);
}

void ShowCompletionDialog(QWidget* owner, const runs::RunReport& report) {
    COstrelNewPSTFilesDlg dialog(owner);
    dialog.SetReport(report);
    dialog.exec();
}

}  // namespace wizard
