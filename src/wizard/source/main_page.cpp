/*
 * Takes the path of a source file, opens it in a store session, asks for a password if the store
 * wants one, and writes what it learns into the split job for the pages that follow. OnNext drives
 * the sequence: check the path, create the session, open the file, read the facts, close, write
 * the job, open the information page. Opening and reading go through RunOffUiThread, while m_nBusy
 * makes Next, Select file and Close turn the user away. The job is written only after facts with
 * at least one folder entry have been read.
 */
#include "wizard/source/main_page.h"

#include "runs/source_size.h"
#include "store/store_error.h"
#include "wizard/shell/image_button.h"
#include "wizard/shell/off_ui_thread.h"
#include "wizard/shell/page_ids.h"
#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/services.h"
#include "wizard/shell/wait_cursor.h"
#include "wizard/source/info_page.h"
#include "wizard/source/password_prompt.h"
#include "wizard/source/source_facts.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace wizard {

namespace {

const char* const kPleaseWait = "Please wait for the running process....";

// A damaged file cannot be split as it is; say what the user can do about it.
const char* const kDamagedAdvice =
    "Quoravel only reads the file and cannot mend it: repair it with Outlook's Inbox Repair Tool, "
    "or choose a backup copy of it.";

// The engine's description as a sentence of a message box: with its full stop.
QString AsSentence(const std::string& description) {
    QString text = QString::fromStdString(description);
    // "Access denied" becomes "Access denied."; a text that already ends a sentence, or is empty,
    // stays as it is.
    if (!text.isEmpty() && !text.endsWith('.') && !text.endsWith('!') && !text.endsWith('?')) text += '.';
    return text;
}

// The failure's own description, as the store engine words it, with advice for a damaged file.
QString DescriptionOf(std::exception_ptr failure) {
    // Rethrowing gives access to the type behind the pointer. The handlers run from the most
    // specific to the catch-all, so a store error keeps its code and a failure without any text
    // still gets a sentence.
    try {
        std::rethrow_exception(failure);
    } catch (const store::StoreError& error) {
        const QString text = AsSentence(error.description());
        return error.code() == pst::code(pst::Status::Corrupt) ? text + "\n\n" + kDamagedAdvice : text;
    } catch (const std::exception& error) {
        return QString::fromStdString(error.what());
    } catch (...) {
        return "The PST file could not be opened.";
    }
}

// Sets a flag for the life of the object, clears it on every way out.
class FlagScope {
public:
    // The flag must outlive this object. The destructor writes 0 rather than the earlier value, so
    // two scopes on one flag must not nest: the inner one would clear it too soon.
    explicit FlagScope(std::int32_t& flag) : m_flag(flag) { m_flag = 1; }
    ~FlagScope() { m_flag = 0; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    std::int32_t& m_flag;
};

// Shows a widget for the life of the object.
class ShownScope {
public:
    explicit ShownScope(QWidget* widget) : m_widget(widget) { m_widget->show(); }
    ~ShownScope() { m_widget->hide(); }
    ShownScope(const ShownScope&) = delete;
    ShownScope& operator=(const ShownScope&) = delete;

private:
    QWidget* m_widget;
};

void CloseQuietly(store::Session& session) {
    // A failure to close must not escape, or OnNext would lose the facts it has already read.
    try {
        session.CloseSession();
    } catch (...) {
        // The session is released next; nothing more can be done about it.
    }
}

}  // namespace

CQuoravelProjDlg::CQuoravelProjDlg() : WizardPage(nullptr) {
    setObjectName(QString("page%1").arg(kMainPage));

    const QRect area = contentRect();
    auto* intro = new QLabel(
        "Choose the Outlook data file (PST) to split into smaller PST files, then click Next. "
        "The chosen file is only read; it is never changed.", this);
    intro->setWordWrap(true);
    intro->setGeometry(area.left() + 4, area.top(), area.width() - 8, 40);

    auto* group = add(1112, new QGroupBox("Select PST file to split", this));
    group->setGeometry(area.left(), area.top() + 56, area.width(), 96);
    auto* path = add(1018, new QLineEdit(this));
    // The field is 613 - 32 - 140 = 441 pixels wide and ends at x = 472, just short of the button
    // at 484.
    path->setGeometry(area.left() + 16, area.top() + 94, area.width() - 32 - 140, 32);
    auto* select = add(1025, new ImageButton("Select file", 192, 193,
                                             "Click select file button to select PST file to split.", this));
    select->setGeometry(area.right() - 16 - 128, area.top() + 91, 128, 38);

    auto* waitText = add(1110, new QLabel("Please wait while PST file is processing.....", this));
    waitText->setObjectName("waitText");
    waitText->setStyleSheet("font-weight: bold;");
    waitText->setGeometry(area.left() + 4, area.top() + 170, area.width() - 8, 24);
    // Qt shows child widgets along with their parent, so the text has to be hidden explicitly
    // until OnNext shows it.
    waitText->hide();

    // Ids hold only within a page: 1022 is Next here but Back on the information page.
    auto* next = add(1022, NavButton("Next", 142, 143, "Click next to continue the PST split process", kSlotNext));
    connect(select, &QPushButton::clicked, this, &CQuoravelProjDlg::OnSelectFile);
    connect(next, &QPushButton::clicked, this, &CQuoravelProjDlg::OnNext);
}

CQuoravelProjDlg::~CQuoravelProjDlg() = default;

// True means the user has been told and the caller must return without doing its work.
bool CQuoravelProjDlg::RefuseWhileBusy() {
    if (m_nBusy == 0) return false;
    services().Notice(this, kPleaseWait);
    return true;
}

bool CQuoravelProjDlg::BusyRefusesClose() { return RefuseWhileBusy(); }

void CQuoravelProjDlg::ChooseSource(const QString& path) {
    // Made absolute, so the choice no longer depends on the working directory; text typed by the
    // user is not converted.
    control<QLineEdit>(1018)->setText(QFileInfo(path).absoluteFilePath());
}

void CQuoravelProjDlg::OnSelectFile() {
    if (RefuseWhileBusy()) return;
    services().Notice(this, "Before Splitting pst file, please make sure that pst file is not corrupted.");
    WaitCursor wait;
    // The file dialog shows the text before the last parenthesis and filters by the pattern
    // inside it: the user reads ".PST Files (*.pst)" and every name ending in "pst" is listed.
    // The second entry offers offline stores (OST), which are read like PST files.
    const QString chosen = services().PickOpenFile(this, ".PST Files (*.pst) (*pst)"
                                                         ";;.OST Files (*.ost)");
    // An empty choice leaves the path already in the field untouched.
    if (!chosen.isEmpty()) control<QLineEdit>(1018)->setText(chosen);
}

void CQuoravelProjDlg::OnNext() {
    WaitCursor wait;
    if (RefuseWhileBusy()) return;
    // Cleared before any check, so a failed attempt leaves this page without a folder list. The
    // split job is not touched until WriteSplitJob.
    m_arrFolderList.clear();
    const QString typedPath = control<QLineEdit>(1018)->text();  // as typed: no trimming
    if (typedPath.isEmpty() || !QFileInfo::exists(typedPath)) {
        services().Notice(this, "Please enter valid PST file to continue the process.");
        return;
    }
    const std::string path = typedPath.toStdString();
    // An empty size does not stop the pass; the information page then shows an empty value.
    const std::string size = runs::SourceSizeText(path);

    std::unique_ptr<store::Session> session;
    // An exception leaves the session null, so both ways of failing end in the same message below.
    try {
        session = theApp().CreateSession();
    } catch (...) {
    }
    if (!session) {
        services().Notice(this, "Please reinstall the application, some dll's are missing to install.");
        return;
    }

    std::optional<std::string> password;
    std::optional<SourceFacts> facts;
    {
        // The inner block ends before the next page opens, so the flag is clear again when the
        // user comes back here. The early returns inside it clear the flag too.
        FlagScope busy(m_nBusy);
        std::string version;
        try {
            version = session->MailClientVersion();
        } catch (...) {
        }
        if (version.empty()) {
            services().Notice(this, "Please install MS Outlook(2000,2003 or 2007) and configured it "
                                    "properly on your system to run application.");
            return;
        }
        ShownScope waitText(control(1110));
        password = OpenSource(*session, path);
        // Tests for presence, not for text: an empty password means the file opened without one.
        // When there is no value, OpenSource or the prompt step has already shown a message.
        if (!password) return;
        try {
            RunOffUiThread([&] { facts = ReadSourceFacts(*session); });
        } catch (...) {
            facts.reset();  // profiles, store kind or folders unreadable: no message
        }
        // Runs after a failed read as well. Later pages receive the path and password through the
        // job, not an open session.
        CloseQuietly(*session);
        session.reset();
    }
    if (!facts || facts->folderEntries.empty()) return;
    m_arrFolderList = facts->folderEntries;
    // The 32 bits are what counts, not the sign: a total of 3000000000 is held as -1294967296, and
    // the information page casts it back to 3000000000.
    m_nMailCount = static_cast<std::int32_t>(facts->totalItems);

    // Pages from an earlier pass are deleted before the job they were built from changes. The job
    // in turn must be written before OpenNextPage, because the information page reads it in its
    // constructor.
    m_pInfoPage.reset();
    WriteSplitJob(path, size, *password, *facts);
    OpenNextPage(m_pInfoPage, [this] { return std::make_unique<COstrelSingleFileInfoDlg>(this); });
}

std::optional<std::string> CQuoravelProjDlg::OpenSource(store::Session& session, const std::string& path) {
    try {
        RunOffUiThread([&] {
            session.OpenPstFile(path, store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
        });
        return std::string();
    } catch (const store::StoreError& error) {
        // This code alone leads to the prompt; other failures are shown and end the attempt.
        if (error.code() == store::kPasswordNeededOrWrong) return AskPasswordAndReopen(session, path);
        services().Notice(this, DescriptionOf(std::current_exception()));
    } catch (...) {
        services().Notice(this, DescriptionOf(std::current_exception()));
    }
    return std::nullopt;
}

std::optional<std::string> CQuoravelProjDlg::AskPasswordAndReopen(store::Session& session,
                                                                  const std::string& path) {
    COstrelPSTFilePasswordDlg prompt(this, QString::fromStdString(path), session);
    int answer = QDialog::Rejected;
    {
        // Qt keeps override cursors on a stack, so the arrow covers the wait cursor set in OnNext,
        // which returns when this block ends.
        ArrowCursor pointer;
        answer = prompt.exec();
    }
    if (answer != QDialog::Accepted) {
        services().Notice(this, "Please enter password for the PST file.");
        return std::nullopt;
    }
    const std::string password = prompt.password();
    try {
        RunOffUiThread([&] {
            // The prompt was given this same session, so it is closed before the file is opened
            // afresh with the accepted password.
            session.CloseSession();
            session.OpenPstFile(path, store::kOpenExisting, std::nullopt, password, std::nullopt);
        });
        return password;
    } catch (...) {
        // There is no second prompt: after a failure here the user has to click Next again.
        services().Notice(this, DescriptionOf(std::current_exception()));
    }
    return std::nullopt;
}

void CQuoravelProjDlg::WriteSplitJob(const std::string& path, const std::string& size,
                                     const std::string& password, const SourceFacts& facts) {
    // The count and folder list come from this page's members, so OnNext must set those before
    // calling. Job fields not assigned here keep their values.
    SplitJob& job = theApp().m_job;
    job.m_strSourcePath = path;
    job.m_strSourceSize = size;
    job.m_nTotalMails = m_nMailCount;
    job.m_strSourcePassword = password;
    job.m_nStoreKind = facts.storeKind;
    job.m_bOfflineStore = facts.offlineStore;
    job.m_arrFolderEntries = m_arrFolderList;
    job.m_strDefaultProfile = facts.defaultProfile;
    job.m_arrProfileNames = facts.profileNames;
}

}  // namespace wizard
