/*
 * Builds the window chrome and Help menu that the pages share, and moves between pages by hiding
 * one and showing another. The base constructor puts the chrome in place before a derived page
 * adds its own controls. Pages are linked through m_parentPage, which Back follows one step and
 * Home follows to the root. The two close buttons and the window manager's close request all lead
 * to Close, where a busy page can refuse before the user is asked.
 */
#include "wizard/shell/wizard_page.h"

#include "wizard/shell/about_dialog.h"
#include "wizard/shell/help.h"
#include "wizard/shell/image_button.h"
#include "wizard/shell/resource_images.h"
#include "wizard/shell/services.h"
#include "wizard/shell/wait_cursor.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace wizard {

namespace {
constexpr int kNavWidth = 104;
constexpr int kNavHeight = 34;
constexpr int kNavGap = 8;
// 440 - 34 - 14 = 392, which leaves 14 pixels under the buttons; paintEvent starts the bottom bar
// 12 pixels higher, at 380.
constexpr int kNavTop = WizardPage::kHeight - kNavHeight - 14;
}  // namespace

WizardPage::WizardPage(WizardPage* parentPage, ChromeIds ids)
    : QuoravelDialog(parentPage), m_parentPage(parentPage) {
    setObjectName("wizardPage");
    // Without the system's title bar, the minimise and close buttons from BuildChrome have to do
    // its work.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);
    setWindowIcon(ResourceIcon(128));
    BuildChrome(ids);
}

// Looks up with find, so an unknown id gives null and adds no entry to the map.
QAction* WizardPage::command(int id) const {
    const auto found = m_commands.find(id);
    return found == m_commands.end() ? nullptr : found->second;
}

void WizardPage::BuildChrome(const ChromeIds& ids) {
    auto* banner = new QLabel(this);
    banner->setPixmap(ResourceImage(155));
    banner->setGeometry(0, 0, kWidth, 72);

    auto* minimise = add(ids.minimise, new ImageButton({}, 158, 159, "Minimize the application", this));
    auto* titleClose = add(ids.titleClose, new ImageButton({}, 162, 163, "Close the application", this));
    for (auto* button : {minimise, titleClose}) {
        button->setObjectName("titleBarButton");
        button->setFixedSize(30, 24);
        // They stand for a window's title bar, which Tab does not visit either.
        button->setFocusPolicy(Qt::NoFocus);
    }
    minimise->move(kWidth - 70, 6);
    titleClose->move(kWidth - 38, 6);
    connect(minimise, &QPushButton::clicked, this, &WizardPage::Minimise);
    connect(titleClose, &QPushButton::clicked, this, &WizardPage::Close);

    auto* close = add(ids.close, NavButton("Close", 151, 152, "Close the application", kSlotClose));
    connect(close, &QPushButton::clicked, this, &WizardPage::Close);
    BuildHelpMenu(ids);
}

void WizardPage::BuildHelpMenu(const ChromeIds& ids) {
    auto* help = add(ids.help, new ImageButton("Help", 149, 150, "Help for the software", this));
    help->setGeometry(16, kNavTop, kNavWidth, kNavHeight);
    m_helpMenu = new QMenu(this);
    const std::pair<int, const char*> items[] = {
        {kCommandHelp, "Help"}, {kCommandHomepage, "Software Homepage"}, {kCommandAbout, "About"}};
    for (const auto& [id, text] : items) {
        QAction* action = m_helpMenu->addAction(text);
        action->setData(id);
        m_commands[id] = action;
    }
    // Indexing the map is sound here because the loop above has just stored all three ids; a
    // missing id would insert a null action.
    connect(m_commands[kCommandHelp], &QAction::triggered, this, [this] { OpenHelpFile(this); });
    connect(m_commands[kCommandHomepage], &QAction::triggered, this,
            [this] { OpenHomepage(this, HandOffFailure::Say); });
    connect(m_commands[kCommandAbout], &QAction::triggered, this, [this] {
        COstrelAboutDlg about(this);
        about.exec();
    });
    connect(help, &QPushButton::clicked, this, &WizardPage::OnHelpButton);
}

void WizardPage::OnHelpButton() {
    if (BusyRefusesHelp()) return;
    const QWidget* help = qobject_cast<QWidget*>(sender());
    // The menu opens at the button's lower left corner; when no widget sent the signal, it opens
    // at the mouse pointer instead.
    m_helpMenu->exec(help != nullptr ? help->mapToGlobal(QPoint(0, help->height())) : QCursor::pos());
}

ImageButton* WizardPage::NavButton(const QString& text, int image, int hotImage,
                                   const QString& toolTip, int slotFromRight) {
    auto* button = new ImageButton(text, image, hotImage, toolTip, this);
    // Slots count leftwards in steps of 104 + 8 = 112 pixels: Close is at x = 525, Next at 413,
    // Back at 301 and Home at 189.
    const int x = kWidth - 16 - kNavWidth - slotFromRight * (kNavWidth + kNavGap);
    button->setGeometry(x, kNavTop, kNavWidth, kNavHeight);
    return button;
}

bool WizardPage::CreateQuietly(const std::function<void()>& create) {
    try {
        create();
        return true;
    } catch (...) {
        // A page that cannot be built is not shown; the current page stays, without a message.
        return false;
    }
}

void WizardPage::Back() {
    WaitCursor wait;
    if (m_parentPage != nullptr) {
        // Moved before it is shown, so the parent appears where the user last dragged this page.
        TakePlaceOf(*m_parentPage, *this);
        m_parentPage->show();
    }
    hide();
    destroy();  // the object stays in its parent's slot until the parent replaces it
}

void WizardPage::Home() {
    // Ends the page with the OK result but only hides it: QDialog::done() would also close
    // (destroy) its window, and the pages between here and the main page keep theirs.
    setResult(QDialog::Accepted);
    hide();
    // On the main page itself the loop ends at once, and the page just hidden is shown again.
    WizardPage* mainPage = this;
    while (mainPage->m_parentPage != nullptr) mainPage = mainPage->m_parentPage;
    TakePlaceOf(*mainPage, *this);
    mainPage->show();
}

void WizardPage::Close() {
    // Checked first, so a busy page never gets as far as the question.
    if (BusyRefusesClose()) return;
    if (!services().AskYesNo(this, "Are you sure to close the application?", Services::Icon::Question))
        return;
    OpenHomepage(this, HandOffFailure::Quiet);
    services().EndProgram();
}

void WizardPage::Minimise() { showMinimized(); }

void WizardPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient background(0, 72, 0, kHeight);
    background.setColorAt(0, QColor(0xE4, 0xEE, 0xFA));
    background.setColorAt(1, QColor(0xC9, 0xDC, 0xF3));
    painter.fillRect(rect(), background);
    // The bottom bar: a pale band with a rule above it.
    painter.fillRect(QRect(0, kNavTop - 12, kWidth, kHeight - kNavTop + 12), QColor(0xD6, 0xE4, 0xF5));
    painter.setPen(QColor(0xA8, 0xC4, 0xE8));
    painter.drawLine(0, kNavTop - 12, kWidth, kNavTop - 12);
    painter.setPen(QColor(0x6E, 0x95, 0xCF));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both
    // shrink by one to keep the right and bottom edges inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The window manager's close (e.g. Alt+F4) asks like the Close button.
void WizardPage::closeEvent(QCloseEvent* event) {
    // Close events start out accepted, and Qt would hide the window on return even after the user
    // answers No.
    event->ignore();
    Close();
}

}  // namespace wizard
