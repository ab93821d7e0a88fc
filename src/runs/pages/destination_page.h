#pragma once
// The destination page (dialog 175): the last page of the date (2), sender (3), single PST (4)
// and separate PST (5) splits. The user picks the folder for the new files and their options
// (password, format, encryption, mail profile); "Split PST file" checks them and runs the split
// on a worker thread, with progress over the folders and the items and a Stop button, and ends
// with the completion dialog (or the reason the run could not go on) and the main page.
//
// The page is the run's runs::RunPage: each call from the worker is carried out on the
// user-interface thread while the worker waits (PageWorker), so the worker never touches a
// widget. Between entering and leaving the running state Help, Home, Back and Close are turned
// away with the wait message; Stop only asks the worker to stop after the item in hand.
//
// Controls: 1111 source link, 1113 group, 1081 destination, 1078 browse, 1031 Apply Password,
// 1091 password, 1105 Show Password, 1063/1062 format radios, 1073 encryption list, 1118 profile
// check, 1117 profile list, 1023/1079/1121/1122/1077 info buttons, 1106/1093 folder progress,
// 1108/1107 item progress, 1094 wait text, 1082 Split PST file, 1083 Stop, 1020 Home, 1022 Back;
// 1019, 2, 1032, 1016 chrome.

#include "app/page_worker.h"
#include "app/wizard_page.h"
#include "runs/run_page.h"
#include "runs/split_request.h"

#include <atomic>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

class COstrelPSTSplitDesPathDlg : public WizardPage, private runs::RunPage {
    Q_OBJECT
public:
    explicit COstrelPSTSplitDesPathDlg(WizardPage* parentPage);
    ~COstrelPSTSplitDesPathDlg() override;

    void OnBrowse();
    void OnSplitPstFile();
    void OnStop();
    void OnHome();
    void OnBack();

    // The run "Split PST file" starts with the page as it stands.
    runs::SplitRequest BuildRequest() const;
    // From "Split PST file" until the run has ended and the page is idle again.
    bool IsRunning() const { return m_inRunState; }

protected:
    bool BusyRefusesClose() override { return RefuseWhileRunning(); }
    bool BusyRefusesHelp() override { return RefuseWhileRunning(); }

private:
    void BuildSourceLine();
    void BuildDestination();
    void BuildPassword();
    void BuildFormat();
    void BuildEncryption();
    void BuildProfile();
    void BuildProgress();
    void BuildNavigation();
    void PresetFormat(int storeKind);
    void FillProfiles(const std::vector<std::string>& names, const std::string& defaultProfile);
    void ApplyPasswordChoice();
    runs::OutputOptions ChosenOutputOptions() const;
    bool RefuseWhileRunning();
    void EnterRunState();
    void LeaveRunState();
    void EnableChoices(bool enabled);

    // runs::RunPage, called on the worker thread.
    bool KeepRunning() override { return m_nRunning.load() == 1; }
    void StartFolders(std::size_t folderCount) override;
    void StartFolder(std::size_t position, const std::string& line) override;
    void StartItems(std::uint32_t count) override;
    void ItemLine(const std::string& line) override;
    void ItemPosition(std::uint32_t position) override;
    void Finish(const runs::RunReport& report) override;
    void StoppedEarly(const std::string& message) override;

    QLineEdit* m_destination = nullptr;
    QCheckBox* m_applyPassword = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_showPassword = nullptr;
    QComboBox* m_encryption = nullptr;
    QCheckBox* m_addToProfile = nullptr;
    QComboBox* m_profiles = nullptr;
    QLabel* m_folderLine = nullptr;
    QProgressBar* m_folderBar = nullptr;
    QLabel* m_itemLine = nullptr;
    QProgressBar* m_itemBar = nullptr;

    // The page's own copies of the split job, taken when it is built; the run reads these.
    std::string m_strSourcePath;
    std::string m_strSourcePassword;
    std::string m_strSourceSize;
    std::vector<std::string> m_arrSelectedFolders;

    std::atomic<int> m_nRunning{0};  // 1 while the run may go on; Stop clears it
    bool m_inRunState = false;       // user-interface thread only
    PageWorker m_worker{*this};       // last: ends (and waits for) the worker before the rest goes
};
