// bench_wizard: drives the wizard offscreen on one store as a user would, from the main page on,
// and times one rule's run from the click on "Split PST file" to the completion step, or the
// sender page's scan from the page's opening to its end. bench/wizard.sh times the command line
// beside it.
//
//   bench_wizard STORE.pst --rule single|separate|date|sender|size|scan --dest DIR [--size-mb N]
//
// Every folder stays selected, the options are those the command line takes by default (no
// password, the source's format, no encryption, no mail profile); the date rule has one range
// from 2000 to 2030, the sender rule every sender the scan found (all ticked, as the page lists
// them) and the size rule a limit of N MB. Prints "RULE SECONDS ITEMS" on standard output (for
// the scan: the senders found). A message box the wizard would show is printed on standard error
// and fails the run.

#include "wizard/composition.h"
#include "wizard/run/destination_page.h"
#include "wizard/run/size_page.h"
#include "wizard/selection/date_range_page.h"
#include "wizard/selection/folder_tree_page.h"
#include "wizard/selection/sender_page.h"
#include "wizard/shell/completion_step.h"
#include "wizard/shell/quoravel_app.h"
#include "wizard/shell/services.h"
#include "wizard/shell/style.h"
#include "wizard/source/info_page.h"
#include "wizard/source/main_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimeEdit>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>

using namespace wizard;

namespace {

using Clock = std::chrono::steady_clock;

// Answers what the wizard asks without a person: a message box fails the run.
class BenchServices : public Services {
public:
    bool failed = false;

    void Notice(QWidget*, const QString& text) override { Fail("notice", text); }
    bool AskYesNo(QWidget*, const QString& text, Icon) override {
        Fail("question", text);
        return false;
    }
    QString PickOpenFile(QWidget*, const QString&) override { return {}; }
    QString PickFolder(QWidget*, const QString&) override { return {}; }
    bool ShowInFileManager(const QString&) override { return true; }
    bool OpenWithDefaultHandler(const QUrl&) override { return true; }
    void EndProgram() override {}
    void CloseMessages(QWidget*) override {}  // none is ever open

private:
    void Fail(const char* kind, const QString& text) {
        std::fprintf(stderr, "bench_wizard: the wizard showed a %s: %s\n", kind, qPrintable(text));
        failed = true;
    }
};

struct Options {
    std::string store;
    std::string rule;
    std::string destination;
    std::string sizeMb = "500";
};

std::optional<Options> ReadOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--rule" && hasValue) options.rule = argv[++i];
        else if (arg == "--dest" && hasValue) options.destination = argv[++i];
        else if (arg == "--size-mb" && hasValue) options.sizeMb = argv[++i];
        else if (options.store.empty() && arg.rfind("--", 0) != 0) options.store = arg;
        else return std::nullopt;
    }
    static const std::map<std::string, int> known{{"single", 0}, {"separate", 0}, {"date", 0},
                                                  {"sender", 0}, {"size", 0},     {"scan", 0}};
    if (options.store.empty() || !known.count(options.rule)) return std::nullopt;
    if (options.rule != "scan" && options.destination.empty()) return std::nullopt;
    return options;
}

// Handles events until `done` answers true.
void RunUntil(const std::function<bool()>& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Wall and processor time from a start.
struct Span {
    Clock::time_point wall = Clock::now();
    double processor = ProcessorSeconds();

    static double ProcessorSeconds() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    // "SECONDS COUNT CPU" for a rule.
    void Print(const std::string& rule, std::uint64_t count) const {
        std::printf("%s %.3f %llu %.3f\n", rule.c_str(), std::chrono::duration<double>(Clock::now() - wall).count(),
                    static_cast<unsigned long long>(count), ProcessorSeconds() - processor);
    }
};

int OptionOf(const std::string& rule) {
    static const std::map<std::string, int> options{{"size", 1017},   {"date", 1037},     {"sender", 1038},
                                                    {"scan", 1038},   {"single", 1039},   {"separate", 1040}};
    return options.at(rule);
}

// The options the command line takes by default, and the destination.
void ChooseOutput(QuoravelDialog& page, const std::string& destination, int encryptionList) {
    page.control<QLineEdit>(1081)->setText(QString::fromStdString(destination));
    page.control<QCheckBox>(1118)->setChecked(false);
    page.control<QComboBox>(encryptionList)->setCurrentText("No Encryption");
}

// The last page of the rule, reached from the tree page; null when one on the way did not open,
// and after the scan, which it times and prints.
SplitRunPage* OpenRunPage(COstrelPSTFileSplitOptionDlg& tree, const Options& options) {
    const Span sinceOpening;
    tree.OnNext();
    if (options.rule == "size") return dynamic_cast<SplitRunPage*>(tree.sizePage());
    if (options.rule == "date") {
        auto* dates = dynamic_cast<COstrelPSTSplitByDateRangeDlg*>(tree.datePage());
        if (dates == nullptr) return nullptr;
        dates->control<QDateEdit>(1056)->setDate(QDate(2000, 1, 1));
        dates->control<QTimeEdit>(1086)->setTime(QTime(0, 0, 0));
        dates->control<QDateEdit>(1057)->setDate(QDate(2030, 12, 31));
        dates->control<QTimeEdit>(1087)->setTime(QTime(23, 59, 59));
        dates->OnAdd();
        dates->OnNext();
        return dynamic_cast<SplitRunPage*>(dates->destinationPage());
    }
    if (options.rule == "sender" || options.rule == "scan") {
        auto* scan = dynamic_cast<COstrelSplitPSTSenderMailIdDlg*>(tree.senderPage());
        if (scan == nullptr) return nullptr;
        RunUntil([scan] { return !scan->IsEnumerating(); });
        if (options.rule == "scan") {
            sinceOpening.Print("scan", static_cast<std::uint64_t>(scan->control<QTableWidget>(1068)->rowCount()));
            return nullptr;
        }
        scan->OnNext();
        return dynamic_cast<SplitRunPage*>(scan->destinationPage());
    }
    return dynamic_cast<SplitRunPage*>(tree.destinationPage());
}

int Drive(const Options& options, BenchServices& services) {
    auto first = CreateFirstPage(options.store);
    auto* main = dynamic_cast<CQuoravelProjDlg*>(first.get());
    main->show();
    main->OnNext();
    if (main->infoPage() == nullptr) return 1;
    main->infoPage()->OnNext();
    auto* tree = dynamic_cast<COstrelPSTFileSplitOptionDlg*>(main->infoPage()->treePage());
    if (tree == nullptr) return 1;
    tree->control<QRadioButton>(OptionOf(options.rule))->click();

    SplitRunPage* page = OpenRunPage(*tree, options);
    if (options.rule == "scan") return services.failed ? 1 : 0;
    if (page == nullptr || services.failed) return 1;
    const bool bySize = options.rule == "size";
    ChooseOutput(*page, options.destination, bySize ? 1074 : 1073);
    if (bySize) {
        page->control<QLineEdit>(1018)->setText(QString::fromStdString(options.sizeMb));
        page->control<QComboBox>(1073)->setCurrentText("MB");
    }

    bool completed = false;
    std::optional<Span> run;
    SetCompletionStep([&](QWidget*, const runs::RunReport& report) {
        run->Print(options.rule, report.itemsCopied);
        completed = true;
    });
    run.emplace();
    page->control<QPushButton>(1082)->click();
    RunUntil([&] { return completed || services.failed; });
    if (!completed) return 1;
    RunUntil([page] { return !page->IsRunning(); });
    return services.failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = ReadOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: bench_wizard STORE.pst --rule single|separate|date|sender|size|scan "
                             "--dest DIR [--size-mb N]\n");
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ApplyQuoravelStyle(application);
    BenchServices services;
    theApp().SetServices(&services);
    RegisterWizardPages();
    const int result = Drive(*options, services);
    theApp().SetServices(nullptr);
    return result;
}
