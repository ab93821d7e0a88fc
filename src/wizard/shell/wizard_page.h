#pragma once
// WizardPage: the base of every page of the wizard.
//
// What it gives a page:
//  - a frameless window of 645 x 440 pixels (430 x 270 dialog units) with the banner (image 155)
//    across the top, a thin border and the blue background;
//  - the title-bar buttons (minimise, close) and the bottom bar's Help menu button and Close
//    button, under the ids the page names in ChromeIds;
//  - the Help menu: command(32771) "Help", command(32774) "Software Homepage",
//    command(32775) "About";
//  - everything of QuoravelDialog: control(id), Enter and Escape ignored, drag by background;
//  - navigation: OpenNextPage(slot, make), Back(), Home(), Close().
//
// How a page uses it:
//
//   class CMyPageDlg : public WizardPage {
//   public:
//       explicit CMyPageDlg(WizardPage* parentPage)
//           : WizardPage(parentPage, ChromeIds{.help = 1019, .minimise = 1046, .titleClose = 1067}) {
//           auto* next = add(1020, NavButton("Next", 142, 143, "Click next to ...", kSlotNext));
//           connect(next, &QPushButton::clicked, this, &CMyPageDlg::OnNext);
//           ...controls inside contentRect()...
//       }
//   private:
//       void OnNext() { OpenNextPage(m_pNextPage, [this] { return std::make_unique<CNextDlg>(this); }); }
//       std::unique_ptr<CNextDlg> m_pNextPage;  // page slot
//   };
//
// Every page opens where the page before it stands (Back and Home put the page they show there
// too); the first page of the chain opens centred on the screen (QuoravelDialog).
//
// A page slot (std::unique_ptr member) owns the page it opened; deleting a page deletes the
// pages in its slots. A page whose work can be in progress overrides BusyRefusesClose() and
// BusyRefusesHelp() to turn those buttons away with its own message.

#include "wizard/shell/quoravel_dialog.h"
#include "wizard/shell/window_placement.h"

#include <QRect>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QMenu;

namespace wizard {

class ImageButton;

struct ChromeIds {
    int help = 1008;
    int close = 2;
    int minimise = 1023;
    int titleClose = 1016;
};

class WizardPage : public QuoravelDialog {
    Q_OBJECT
public:
    // Help menu commands.
    static constexpr int kCommandHelp = 32771;
    static constexpr int kCommandHomepage = 32774;
    static constexpr int kCommandAbout = 32775;

    // Page size in pixels, and where the bottom bar's buttons go (counted from the right).
    static constexpr int kWidth = 645;
    static constexpr int kHeight = 440;
    enum NavSlot { kSlotClose = 0, kSlotNext = 1, kSlotBack = 2, kSlotHome = 3 };

    explicit WizardPage(WizardPage* parentPage, ChromeIds ids = {});

    WizardPage* parentPage() const { return m_parentPage; }
    QAction* command(int id) const;

    // Navigation.
    // Replaces the page in `slot` by make()'s new page, shows it and hides this page. A page that
    // cannot be created leaves this page as it is; returns null then.
    template <class Page, class Make>
    Page* OpenNextPage(std::unique_ptr<Page>& slot, Make make);
    void Back();   // shows the parent page and destroys this page's window
    void Home();   // hides this page and shows the main page, at the root of the chain
    void Close();  // asks, then opens the product's web page and ends the program
    void Minimise();

protected:
    virtual bool BusyRefusesClose() { return false; }
    virtual bool BusyRefusesHelp() { return false; }

    // The area between the banner and the bottom bar.
    static QRect contentRect() { return QRect(16, 84, kWidth - 32, 290); }
    // A bottom-bar button in the given slot from the right.
    ImageButton* NavButton(const QString& text, int image, int hotImage, const QString& toolTip,
                           int slotFromRight);

    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildChrome(const ChromeIds& ids);
    void BuildHelpMenu(const ChromeIds& ids);
    void OnHelpButton();
    static bool CreateQuietly(const std::function<void()>& create);

    WizardPage* m_parentPage;
    QMenu* m_helpMenu = nullptr;
    std::map<int, QAction*> m_commands;
};

template <class Page, class Make>
Page* WizardPage::OpenNextPage(std::unique_ptr<Page>& slot, Make make) {
    slot.reset();
    if (!CreateQuietly([&] { slot = make(); }) || !slot) {
        slot.reset();
        return nullptr;
    }
    TakePlaceOf(*slot, *this);
    slot->show();
    hide();
    return slot.get();
}

}  // namespace wizard
