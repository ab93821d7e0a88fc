#pragma once
// The sender address page (dialog 173). As soon as it opens, a worker thread enumerates the
// distinct senders of the selected folders in a session of its own and lists each one ticked;
// Next writes the addresses of the ticked rows to the split job and opens the destination
// page (175). While the worker runs, Next is hidden, Close, Home and Back are disabled, and
// Stop asks before it stops the enumeration after the item in hand.
//
// The worker never touches a widget: it posts the page's SenderPageView calls to the
// user-interface thread without waiting for them (wizard/shell/page_worker.h); the page shows
// every row found and the latest item progress.
//
// Controls: 1068 list, 1116 status line, 1093 progress bar, 1120 percentage, 1023 Next,
// 1019 Stop, 1022 Back, 1020 Home; 1008, 2, 1046, 1067 chrome.

#include "runs/sender_pairs.h"
#include "wizard/shell/page_worker.h"
#include "wizard/shell/wizard_page.h"

#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace wizard {

class CheckBoxHeader;

// What the enumeration worker shows on its page, step by step.
class SenderPageView {
public:
    virtual ~SenderPageView() = default;
    virtual void AddSenderRow(std::size_t row, const runs::SenderPair& sender) = 0;
    // After rows were added: the list scrolled to them and its header check box up to date.
    virtual void ShowRowsAdded() = 0;
    virtual void ShowItemProgress(std::uint32_t visited, const std::string& subject) = 0;
    virtual void ShowSessionClosed() = 0;
    virtual void ShowEnumerationEnded() = 0;
};

class COstrelSplitPSTSenderMailIdDlg : public WizardPage, private SenderPageView {
    Q_OBJECT
public:
    explicit COstrelSplitPSTSenderMailIdDlg(WizardPage* parentPage);
    ~COstrelSplitPSTSenderMailIdDlg() override;

    void OnNext();
    void OnStop();
    void OnBack();
    void OnHome();

    bool IsEnumerating() const { return m_nRunning.load() != 0; }
    // The enumeration's thread and its hand-offs to this page (tests count its waits).
    const PageWorker& worker() const { return m_worker; }
    // The addresses of the ticked rows, in row order.
    QStringList TickedAddresses() const;
    CheckBoxHeader* header() const { return m_header; }
    WizardPage* destinationPage() const { return m_pDestinationPage.get(); }

protected:
    bool BusyRefusesClose() override;

private:
    class Worker;

    void BuildList();
    void BuildProgress();
    void BuildNavigation();
    void ShowEnumerationStarted();
    bool RefuseWhileRunning();

    // SenderPageView, on the user-interface thread.
    void AddSenderRow(std::size_t row, const runs::SenderPair& sender) override;
    void ShowRowsAdded() override;
    void ShowItemProgress(std::uint32_t visited, const std::string& subject) override;
    void ShowSessionClosed() override;
    void ShowEnumerationEnded() override;

    QTableWidget* m_list = nullptr;
    CheckBoxHeader* m_header = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_percentage = nullptr;

    QStringList m_folders;           // the page's own copy of the selected folders
    std::uint32_t m_nTotal = 0;      // items of the whole source: the progress bar's range
    std::uint32_t m_nItemCounter = 0;
    std::atomic<int> m_nRunning{0};  // 1 while enumerating; Stop clears it
    std::unique_ptr<WizardPage> m_pDestinationPage;  // page slot
    PageWorker m_worker{*this};  // last: destroyed first, while what the enumeration uses exists
};

}  // namespace wizard
