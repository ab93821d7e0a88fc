#pragma once
// The completion dialog (dialog 204): ends every split run. Shows the output folder as a link
// (1109) that opens it in the file manager, the new files in list 1049, and, when the run
// could not do everything, a note under the heading with the list of what failed.
// Below the link, a summary says what the selected folders held, what was copied and what the
// rule left out and why.
// Controls: 1109 folder link, 1049 file list, 1019 OK; 1200 failure note, 1201 failure list,
// 1202 summary.

#include "runs/run_report.h"
#include "wizard/shell/quoravel_dialog.h"

class QLabel;
class QListWidget;
class QTableWidget;

namespace wizard {

class COstrelNewPSTFilesDlg : public QuoravelDialog {
    Q_OBJECT
public:
    static constexpr int kFailureNote = 1200;
    static constexpr int kFailureList = 1201;
    static constexpr int kSummary = 1202;

    explicit COstrelNewPSTFilesDlg(QWidget* parent);

    // Keeps its own copy of the report.
    void SetReport(const runs::RunReport& report);
    void SetContents(const std::string& outputFolder, const std::vector<std::string>& outputs);

private:
    void ShowSummary(const runs::RunReport& report);
    void ShowFailures(const runs::RunReport& report);

    runs::RunReport m_report;
    QTableWidget* m_files;
};

// Shows the dialog modally on the user-interface thread and returns when it is closed.
void ShowCompletionDialog(QWidget* owner, const runs::RunReport& report);

}  // namespace wizard
