// The information page shows the split job's source facts and leads on or back.

#include "wizard/shell/page_factory.h"
#include "wizard/shell/link_label.h"
#include "wizard/shell/page_ids.h"
#include "wizard/shell/quoravel_app.h"
#include "wizard/source/info_page.h"
#include "support/scripted_services.h"

#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

using namespace wizard;

// The page is fed through the application's one split job, so each test fills theApp().m_job first
// and builds the page afterwards.
class InfoPageTest : public QObject {
    Q_OBJECT
    ScriptedServices services;

private slots:
    // The job belongs to the application and outlives each test, so it is replaced by a fresh one.
    // A flag or path left from an earlier row would otherwise show up on the next page.
    void init() {
        services = ScriptedServices{};
        theApp().SetServices(&services);
        theApp().m_job = SplitJob{};
    }
    void cleanup() { theApp().SetServices(nullptr); }

    void showsTheSplitJob_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("typeText");
        QTest::addColumn<QString>("totalText");
        QTest::addColumn<bool>("offline");
        // Kind 2 reads UNICODE and kind 1 ANSI, and the offline flag turns PST into OST. For any
        // other kind the type text stays empty rather than guessing.
        QTest::newRow("Unicode") << 2 << "271360" << 16 << "UNICODE PST" << "16" << false;
        QTest::newRow("ANSI") << 1 << "8192" << 3 << "ANSI PST" << "3" << false;
        QTest::newRow("Unicode OST") << 2 << "16818176" << 162 << "UNICODE OST" << "162" << true;
        QTest::newRow("ANSI OST") << 1 << "8192" << 3 << "ANSI OST" << "3" << true;
        QTest::newRow("other kind, unreadable size, no items") << 7 << "" << 0 << "" << "0" << false;
        // The total is a signed int but is shown as unsigned: -1 has all 32 bits set and reads
        // 2^32 - 1 = 4294967295.
        QTest::newRow("total above 2^31 shown unsigned") << 0 << "1" << -1 << "" << "4294967295" << false;
    }
    void showsTheSplitJob() {
        QFETCH(int, kind);
        QFETCH(QString, size);
        QFETCH(int, total);
        QFETCH(QString, typeText);
        QFETCH(QString, totalText);
        QFETCH(bool, offline);
        SplitJob& job = theApp().m_job;
        job.m_bOfflineStore = offline;
        job.m_strSourcePath = "/mail/archive 2009/very-long-name-without-any-spaces-at-all-archive.pst";
        job.m_nStoreKind = kind;
        job.m_strSourceSize = size.toStdString();
        job.m_nTotalMails = total;
        // The job must be complete before this line. The page is neither shown nor refreshed here,
        // so the texts checked below are the ones its constructor took from the job.
        COstrelSingleFileInfoDlg page(nullptr);
        QCOMPARE(page.control<QLabel>(1026)->text(), QString::fromStdString(job.m_strSourcePath));
        QCOMPARE(page.control<QLabel>(1102)->text(), typeText);
        // The size is a string in the job and is shown unchanged, so a size that could not be
        // read, kept as an empty string, gives an empty label and not a zero.
        QCOMPARE(page.control<QLabel>(1103)->text(), size);
        QCOMPARE(page.control<QLabel>(1104)->text(), totalText);
    }

    void controlsAndLink() {
        theApp().m_job.m_strSourcePath = "/mail/source.pst";
        COstrelSingleFileInfoDlg page(nullptr);
        page.show();
        QCOMPARE(page.control<QPushButton>(1020)->text(), QString("Next"));
        QCOMPARE(page.control(1020)->toolTip(), QString("Click next to continue the PST split process"));
        QCOMPARE(page.control<QPushButton>(1022)->text(), QString("Back"));
        QCOMPARE(page.control(1022)->toolTip(), QString("Click back to get on the previous page."));
        QVERIFY(page.findChild<QWidget*>() != nullptr);
        QStringList captions;
        // The captions are looked up by their text among all the labels of the page, so their
        // order and ids do not matter here.
        for (auto* label : page.findChildren<QLabel*>()) captions << label->text();
        for (const char* caption : {"PST Name:", "PST File Type:", "PST File Size(Bytes):", "Total Mails:"})
            QVERIFY2(captions.contains(caption), caption);

        // The path label works as a link: a click asks the services to show the file in the file
        // manager and leaves the page open.
        QTest::mouseClick(page.control(1026), Qt::LeftButton);
        QCOMPARE(services.shownInFileManager, QStringList{"/mail/source.pst"});
        QVERIFY(page.isVisible());
    }

    // A path far longer than the label: its start on the first line, the middle cut, the file
    // name at the end of the second, the whole path as tool tip.
    void aLongPathKeepsItsFileNameInSight() {
        const QString name = "the-file-that-asks.pst";
        const QString path = "/" + QString("deep-folder/").repeated(50) + name;
        // "deep-folder/" has 12 characters, so 50 of them make 600. With the leading slash and the
        // 22 characters of the name the path is 623 long, far too much for two lines.
        QCOMPARE(path.size(), 1 + 600 + name.size());
        theApp().m_job.m_strSourcePath = path.toStdString();
        COstrelSingleFileInfoDlg page(nullptr);
        page.show();
        auto* link = page.control<LinkLabel>(1026);
        const QStringList lines = link->shownLines();
        QCOMPARE(lines.size(), 2);
        // The first line must be an unbroken start of the path, so the cut can only be in the
        // second line, where the ellipsis (U+2026) stands before the file name.
        QVERIFY(path.startsWith(lines[0]));
        QVERIFY2(lines[1].endsWith(name) && lines[1].contains(QChar(0x2026)), qPrintable(lines[1]));
        QCOMPARE(link->toolTip(), path);
        // A short path is shown whole.
        theApp().m_job.m_strSourcePath = "/mail/source.pst";
        // A new page is needed because the first one keeps the path it was built with.
        COstrelSingleFileInfoDlg shortPage(nullptr);
        QCOMPARE(shortPage.control<LinkLabel>(1026)->shownLines(), QStringList{"/mail/source.pst"});
    }

    // A path that looks like markup shows as it is in the tool tip too, which Qt would otherwise
    // take for rich text ("<b>" shown bold, "<br>" as a new line, "<x" hiding the rest).
    void aPathLikeMarkupShowsAsItIsInItsToolTip() {
        const QString path = "/mail/<b>Q3</b> & <br> notes <x.pst";
        theApp().m_job.m_strSourcePath = path.toStdString();
        COstrelSingleFileInfoDlg page(nullptr);
        const QString tip = page.control<LinkLabel>(1026)->toolTip();
        QTextDocument shown;
        // Reads the tool tip the way Qt shows rich text. If the path's own "<" and "&" were not
        // escaped, the tags would vanish or turn into formatting and the plain text would no
        // longer equal the path.
        shown.setHtml(tip);
        QCOMPARE(shown.toPlainText(), path);
        theApp().m_job.m_strSourcePath = "/mail/source.pst";
        COstrelSingleFileInfoDlg plainPage(nullptr);
        // An ordinary path must stay exactly as it is, with no markup wrapped around it.
        QCOMPARE(plainPage.control<LinkLabel>(1026)->toolTip(), QString("/mail/source.pst"));
    }

    // When no file manager can be started, the user is told where the file is.
    void aLinkThatCannotBeFollowedSaysWhereTheFileIs() {
        theApp().m_job.m_strSourcePath = "/mail/source.pst";
        services.desktopFails = true;
        COstrelSingleFileInfoDlg page(nullptr);
        page.show();
        QTest::mouseClick(page.control(1026), Qt::LeftButton);
        // The scripted services record the request even when it is set to fail, so this proves
        // that the file manager was tried before the notice came up.
        QCOMPARE(services.shownInFileManager, QStringList{"/mail/source.pst"});
        QCOMPARE(services.notices, QStringList{"No file manager could be started to show this item. "
                                               "You can open it by hand:\n/mail/source.pst"});
        QCOMPARE(services.noticeOwners.value(0), &page);
    }

    void nextOpensTheTreePageOrStaysQuietly() {
        WizardPage main(nullptr);
        COstrelSingleFileInfoDlg page(&main);
        page.show();
        // With no factory for the tree page, building it fails inside the call. The page stays
        // visible, its slot stays empty and nobody is told.
        page.OnNext();  // no tree page registered in this test
        QVERIFY(page.isVisible());
        QVERIFY(page.treePage() == nullptr);
        QVERIFY(services.notices.isEmpty());

        // The factories are kept for the whole program, not per page, so the page built before
        // this line finds the new one on its next try. A plain WizardPage stands in for the tree
        // page.
        RegisterPageFactory(kTreePage,
                            [](WizardPage* parent) { return std::make_unique<WizardPage>(parent); });
        QTest::mouseClick(page.control(1020), Qt::LeftButton);
        QVERIFY(page.treePage() != nullptr);
        QVERIFY(page.treePage()->isVisible());
        QCOMPARE(page.treePage()->parentPage(), &page);
        QVERIFY(!page.isVisible());
        // Puts an empty factory back, so that later tests again find no tree page.
        RegisterPageFactory(kTreePage, {});
    }

    void backShowsTheMainPage() {
        WizardPage main(nullptr);
        COstrelSingleFileInfoDlg page(&main);
        page.show();
        // On this page 1022 is Back and 1020 is Next, while the main page uses 1022 for its Next,
        // so an id has a meaning only within its own page. The main page was never shown before,
        // and Back must show it all the same.
        QTest::mouseClick(page.control(1022), Qt::LeftButton);
        QVERIFY(main.isVisible());
        QVERIFY(!page.isVisible());
    }
};

QTEST_MAIN(InfoPageTest)
#include "info_page_qtest.moc"
