#pragma once
// SplitRunPage: the base of the pages that end the wizard with a split run, the destination page
// (175) and the size page (174). It carries "Split PST file", Stop, Back and Home, the running
// state, and the run itself on a worker thread.
//
// The page is the run's runs::RunPage. The run's progress is posted to the user-interface thread
// without waiting and shown there as its latest state, through the Show... steps the page fills
// in (PageWorker); only the end of the run (the completion dialog or the reason the run could not
// go on) waits for the user. So the worker never touches a widget and never calls into the page's
// own class (the page can go while its run still winds down), and the run is as fast as on the
// command line.
//
// Between entering and leaving the running state Home, Back and Close are turned away with the
// page's wait message; Stop asks, and on Yes the run stops after the item in hand. A run ends
// with the completion dialog, or with the reason it could not go on, and then the main page; a
// run whose thread cannot be started says so and leaves the page idle.
//
// Controls: 1082 Split PST file, the page's Stop button, 1022 Back, 1020 Home, 1094 wait text
// (the page builds it).

#include "runs/run_page.h"
#include "runs/split_request.h"
#include "wizard/run/output_options_block.h"
#include "wizard/shell/page_worker.h"
#include "wizard/shell/services.h"
#include "wizard/shell/wizard_page.h"

#include <atomic>
#include <cstdint>
#include <string>

class QPushButton;

namespace wizard {

// What the two pages say and name differently.
struct SplitRunPageTraits {
    ChromeIds chrome;
    int stopId;
    const char* waitMessage;  // Home, Back and Close while running
    const char* stopQuestion;
    Services::Icon stopIcon;
};

class SplitRunPage : public WizardPage, private runs::RunPage {
    Q_OBJECT
public:
    // From "Split PST file" until the run has ended and the page is idle again.
    bool IsRunning() const { return m_inRunState; }

    void OnStop();
    void OnHome();
    void OnBack();

    // The run's thread and its hand-offs to this page (tests count its waits).
    const PageWorker& worker() const { return m_worker; }

protected:
    SplitRunPage(WizardPage* parentPage, const SplitRunPageTraits& traits);
    ~SplitRunPage() override;

    virtual void OnSplitPstFile() = 0;

    // Enters the running state and runs `request` on the worker thread.
    void StartRun(runs::SplitRequest request);
    // Shows the wait message and answers true while running.
    bool RefuseWhileRunning();
    bool BusyRefusesClose() override { return RefuseWhileRunning(); }

    // The page's own part of entering (true) and leaving (false) the running state.
    virtual void ShowRunState(bool running) = 0;
    // What entering and leaving the running state does on both pages: the wait text, Home, Back
    // and Close, and Stop in the place of "Split PST file".
    void ShowRunButtons(bool running);

    // The run's progress, on the user-interface thread (runs::RunPage tells what each means). The
    // folder level is left out where the run has none (the size split). A step may be left out
    // for a later one of its kind, so each sets the same controls whatever its values.
    virtual void ShowFolders(std::size_t folderCount);
    virtual void ShowFolder(std::size_t position, const QString& line);
    virtual void ShowItems(std::uint32_t count) = 0;
    virtual void ShowItemLine(const QString& line) = 0;
    virtual void ShowItemPosition(std::uint32_t position) = 0;

    // A progress bar's value for a count.
    static int BarValue(std::uint64_t count);

    // Registers the option block's controls on this page.
    OutputOptionsBlock::AddControl ControlAdder();

private:
    void BuildRunButtons();
    void EnterRunState();
    void LeaveRunState();

    // runs::RunPage, called on the worker thread; each goes on on the user-interface thread.
    bool KeepRunning() final { return m_nRunning.load() == 1; }
    void StartFolders(std::size_t folderCount) final;
    void StartFolder(std::size_t position, const std::string& line) final;
    void StartItems(std::uint32_t count) final;
    void ItemLine(const std::string& line) final;
    void ItemPosition(std::uint32_t position) final;
    void Finish(const runs::RunReport& report) final;
    void StoppedEarly(const std::string& message) final;

    SplitRunPageTraits m_traits;
    QPushButton* m_split = nullptr;
    QPushButton* m_stop = nullptr;
    std::atomic<int> m_nRunning{0};  // 1 while the run may go on; Stop clears it
    bool m_inRunState = false;       // user-interface thread only
    PageWorker m_worker{*this};       // last: ends (and waits for) the worker before the rest goes
};

}  // namespace wizard
