// The keyboard on every page of the wizard, drawn with the wizard's own style sheet: the focus
// is visible on every button, Tab goes through the visible controls in reading order, and
// Space presses the focused button (Enter and Escape stay ignored: wizard_shell_qtest).

#include "wizard/shell/style.h"
#include "wizard/selection/sender_page.h"
#include "support/page_fixture.h"
#include "support/scripted_services.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace wizard;
using namespace test_support;

namespace {

// The id under which `page` registered `widget` or the control that holds it (a date picker's
// line edit); -1 for none.
int IdOf(const WizardPage& page, const QWidget* widget, const QList<int>& ids) {
    // A widget is not its own ancestor, hence the two conditions. If registered controls are
    // nested, the one earlier in the list wins. A null widget, as when nothing has focus, gives
    // -1.
    for (int id : ids) {
        const QWidget* control = page.control(id);
        if (control != nullptr && (control == widget || control->isAncestorOf(widget))) return id;
    }
    return -1;
}

}  // namespace

// One table of pages drives both the focus test and the Tab test. Each row opens a real page
// through OpenActive, which waits until the window can take the keyboard.
class PageKeyboardTest : public QObject {
    Q_OBJECT
    ScriptedServices services;
    std::unique_ptr<WizardPage> parent;

    // Keyboard focus needs an active window, so the page is returned only after activation. The
    // result is null if that wait, or the wait for the sender page to finish enumerating, times
    // out; callers check it first.
    std::unique_ptr<WizardPage> OpenActive(int dialogId) {
        auto page = CreateRealPage(dialogId, parent.get());
        page->show();
        page->activateWindow();
        if (!QTest::qWaitForWindowActive(page.get())) return nullptr;
        if (auto* sender = dynamic_cast<COstrelSplitPSTSenderMailIdDlg*>(page.get()))
            if (!QTest::qWaitFor([sender] { return !sender->IsEnumerating(); })) return nullptr;
        return page;
    }

private slots:
    void initTestCase() {
        // The style is applied before a page is created, so the pages are drawn with the focus
        // marks under test.
        ApplyQuoravelStyle(*qApp);
        RegisterWizardPages();
    }
    void init() {
        services = ScriptedServices{};
        theApp().SetServices(&services);
        LoadSource("aspose-source.pst");
        // The pages are opened directly, without the tree page's Next that would normally store a
        // mode, so the job gets one here.
        theApp().m_job.m_nSplitMode = runs::kSplitSinglePst;
        parent = std::make_unique<StandInPage>(nullptr, 0);
    }
    void cleanup() {
        parent.reset();
        theApp().SetServices(nullptr);
    }

    // The first id is both where the focus starts and where the round ends. Each list therefore
    // names a stop once and does not repeat the first at its end.
    void pages_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<int>>("tabOrder");  // from the first stop, once round
        QTest::newRow("main") << kMainPage << QList<int>{1018, 1025, 1008, 1022, 2};
        QTest::newRow("information") << kInfoPage << QList<int>{1026, 1008, 1022, 1020, 2};
        // A group of options is one stop, at its checked option (the arrows move within it).
        QTest::newRow("tree") << kTreePage
                              << QList<int>{1036, 1017, 1041, 1042, 1122, 1123, 1043, 1044, 1045, 1008, 1022, 1023, 1020, 2};
        QTest::newRow("date") << kDatePage
                              << QList<int>{1056, 1086, 1057, 1087, 1059, 1060, 1061, 1019, 1023, 1022, 1020, 2};
        QTest::newRow("sender") << kSenderPage << QList<int>{1068, 1008, 1020, 1022, 1023, 2};
        QTest::newRow("size") << kSizePage
                              << QList<int>{1018, 1073, 1081, 1078, 1031, 1083, 1063, 1074, 1077, 1118, 1117, 1119,
                                            1019, 1020, 1022, 1082, 2};
        QTest::newRow("destination") << kDestinationPage
                                     << QList<int>{1111, 1081, 1078, 1031, 1023, 1063, 1121, 1122, 1073, 1079, 1118,
                                                   1117, 1077, 1019, 1020, 1022, 1082, 2};
    }

    void focusIsVisibleOnEveryButton_data() { pages_data(); }
    void focusIsVisibleOnEveryButton() {
        QFETCH(int, page);
        const auto shown = OpenActive(page);
        QVERIFY(shown != nullptr);
        int buttons = 0;
        for (QPushButton* button : shown->findChildren<QPushButton*>()) {
            // Leaves out buttons that belong to another window, are hidden or cannot be reached
            // with Tab.
            if (button->window() != shown.get() || !button->isVisible() || !(button->focusPolicy() & Qt::TabFocus))
                continue;
            ++buttons;
            // Focus moves to the page itself first, so that the button is drawn without it for the
            // comparison.
            shown->setFocus();
            const QImage plain = button->grab().toImage();
            // Styles may mark the focus only when it came from the keyboard, so the reason matters
            // here.
            button->setFocus(Qt::TabFocusReason);
            QVERIFY(button->hasFocus());
            QVERIFY2(button->grab().toImage() != plain, qPrintable(button->text() + " " + button->toolTip()));
        }
        // Without this, a page on which no button passed the filter would succeed untested.
        QVERIFY(buttons > 0);
    }

    void tabGoesThroughTheVisibleControlsInReadingOrder_data() { pages_data(); }
    void tabGoesThroughTheVisibleControlsInReadingOrder() {
        QFETCH(int, page);
        QFETCH(QList<int>, tabOrder);
        const auto shown = OpenActive(page);
        QVERIFY(shown != nullptr);
        QList<int> ids;
        // Only ids below 1200 are looked up. A control registered above that would appear as -1 in
        // the visited list.
        for (int id = 0; id < 1200; ++id)
            if (shown->control(id) != nullptr) ids << id;
        QCOMPARE(IdOf(*shown, QApplication::focusWidget(), ids), tabOrder.first());  // where a page starts
        shown->control(tabOrder.first())->setFocus(Qt::TabFocusReason);
        // Tab walks a date picker's fields before it leaves the picker: a control counts once.
        QList<int> visited{tabOrder.first()};
        // The limit ends the walk if focus never returns to the first stop; the comparison below
        // then fails instead of the test hanging.
        for (int presses = 0; presses < 100; ++presses) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused != nullptr);
            QTest::keyClick(focused, Qt::Key_Tab);
            focused = QApplication::focusWidget();
            QVERIFY2(focused->isVisible(), focused->metaObject()->className());
            const int id = IdOf(*shown, focused, ids);
            // This has to come before the test for the first stop. If Tab moves within the first
            // control, the id equals both, and the round would otherwise end after one press.
            if (id == visited.last()) continue;
            if (id == tabOrder.first()) break;
            visited << id;
        }
        QCOMPARE(visited, tabOrder);
    }

    void spacePressesTheFocusedButton() {
        const auto shown = OpenActive(kInfoPage);
        QVERIFY(shown != nullptr);
        auto* back = shown->control<QPushButton>(1022);
        QSignalSpy clicks(back, &QPushButton::clicked);
        // In this page's Tab order 1008 comes right before 1022, so one Tab has to reach the
        // button.
        shown->control(1008)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), back);
        QTest::keyClick(back, Qt::Key_Space);
        // The key click is a press and a release, which together must count as one click.
        QCOMPARE(clicks.count(), 1);
    }
};

QTEST_MAIN(PageKeyboardTest)
#include "page_keyboard_qtest.moc"
