#pragma once
// The destination page (dialog 175): the last page of the date (2), sender (3), single PST (4)
// and separate PST (5) splits. The user picks the folder for the new files and their options
// (password, format, encryption, mail profile); "Split PST file" checks them and runs the split
// on a worker thread, with progress over the folders and the items and a Stop button, and ends
// with the completion dialog (or the reason the run could not go on) and the main page.
//
// The run's plumbing is SplitRunPage's and the option controls are OutputOptionsBlock's. While
// running Help is turned away too, with the same wait message as Home, Back and Close.
//
// Controls: 1111 source link, 1113 group, 1081 destination, 1078 browse, 1031 Apply Password,
// 1091 password, 1105 Show Password, 1063/1062 format radios, 1073 encryption list, 1118 profile
// check, 1117 profile list, 1023/1079/1121/1122/1077 info buttons, 1106/1093 folder progress,
// 1108/1107 item progress, 1094 wait text, 1082 Split PST file, 1083 Stop, 1020 Home, 1022 Back;
// 1019, 2, 1032, 1016 chrome.

#include "runs/split_request.h"
#include "wizard/run/output_options_block.h"
#include "wizard/run/split_run_page.h"

#include <string>
#include <vector>

class QLabel;
class QProgressBar;

namespace wizard {

class COstrelPSTSplitDesPathDlg : public SplitRunPage {
    Q_OBJECT
public:
    explicit COstrelPSTSplitDesPathDlg(WizardPage* parentPage);

    void OnSplitPstFile() override;

    // The run "Split PST file" starts with the page as it stands.
    runs::SplitRequest BuildRequest() const;

protected:
    bool BusyRefusesHelp() override { return RefuseWhileRunning(); }

private:
    void BuildSourceLine();
    void BuildFormatHelp();
    void BuildProgress();

    void ShowRunState(bool running) override;
    void ShowFolders(std::size_t folderCount) override;
    void ShowFolder(std::size_t position, const QString& line) override;
    void ShowItems(std::uint32_t count) override;
    void ShowItemLine(const QString& line) override;
    void ShowItemPosition(std::uint32_t position) override;

    OutputOptionsBlock m_options;
    QLabel* m_folderLine = nullptr;
    QProgressBar* m_folderBar = nullptr;
    QLabel* m_itemLine = nullptr;
    QProgressBar* m_itemBar = nullptr;

    // The page's own copies of the split job, taken when it is built; the run reads these.
    std::string m_strSourcePath;
    std::string m_strSourcePassword;
    std::string m_strSourceSize;
    std::vector<std::string> m_arrSelectedFolders;
};

}  // namespace wizard
