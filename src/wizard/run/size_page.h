#pragma once
// The split-by-size page (dialog 174): the last page of the size split (mode 1). The user enters
// the size limit of the new files (a number and the unit MB or GB), picks the folder for them and
// their options (password, format, encryption, mail profile); "Split PST file" checks the entry
// and runs the size split on a worker thread, with one status line and one bar over every item of
// the source, and ends with the completion dialog (or the reason the run could not go on) and the
// main page.
//
// The run's plumbing is SplitRunPage's and the option controls are OutputOptionsBlock's. Unlike
// the destination page, Help stays usable while the run goes on.
//
// Controls: 1113 size group, 1018 size (digits only), 1073 unit list, 1114 options group,
// 1081 destination, 1078 browse, 1031 Apply Password, 1091 password, 1105 Show Password,
// 1063/1062 format radios, 1074 encryption list, 1118 profile check, 1117 profile list,
// 1083/1077/1119 info buttons, 1106 status line, 1093 progress bar, 1094 wait text,
// 1082 Split PST file, 1023 Stop, 1020 Home, 1022 Back; 1019, 2, 1046, 1067 chrome.

#include "runs/size_limit.h"
#include "runs/split_request.h"
#include "wizard/run/output_options_block.h"
#include "wizard/run/split_run_page.h"

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace wizard {

class COstrelSplitPSTBySizeDlg : public SplitRunPage {
    Q_OBJECT
public:
    explicit COstrelSplitPSTBySizeDlg(WizardPage* parentPage);

    void OnSplitPstFile() override;

    // The run "Split PST file" starts with the page as it stands, once its entry gave the limit.
    runs::SplitRequest BuildRequest(std::uint64_t outputSizeLimit) const;

private:
    void BuildSizeEntry();
    void BuildProgress();
    // The size, the unit and the options as the entry checks take them.
    runs::SizeEntry Entry() const;

    void ShowRunState(bool running) override;
    void ShowItems(std::uint32_t count) override;
    void ShowItemLine(const QString& line) override;
    void ShowItemPosition(std::uint32_t position) override;

    QLineEdit* m_size = nullptr;
    QComboBox* m_unit = nullptr;
    OutputOptionsBlock m_options;
    QLabel* m_statusLine = nullptr;
    QProgressBar* m_bar = nullptr;

    // The page's own copy of the selected folders, taken when it is built; the run reads it.
    std::vector<std::string> m_arrSelectedFolders;
};

}  // namespace wizard
