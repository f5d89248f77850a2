/*
 * Drives the model library dialog through the main window in Qt Test slots. Each test opens the
 * library with its action, then picks radio-button entries whose object names are built from
 * 1-based tab and position numbers, and presses the send or cancel button. Results are read back
 * from the workspace's circuit code and table rows, and are compared with the LibraryEntry data
 * from libraryTab(libraryTabs()[...]). init opens a fresh window before every test and cleanup
 * resets it afterwards, while initTestCase calls useOwnSettings once for the run.
 */
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "library/model_library.h"
#include "library/model_library_window.h"
#include "url_recorder.h"
#include "window_fixture.h"

using namespace quorv;
using namespace quorv::app;
using quorv::app::test::UrlRecorder;
using quorv::app::test::WindowFixture;

// QObject is listed first among the bases, as moc requires; WindowFixture is inherited privately
// for helpers such as child, window, cell and enabled.
class ModelLibraryWindowTest : public QObject, private WindowFixture {
    Q_OBJECT

private:
    ModelLibraryWindow* openLibrary()
    {
        child<QAction>("libraryAction")->trigger();
        auto* library = child<ModelLibraryWindow>("modelLibraryWindow");
        // qFatal aborts the whole run rather than failing one test, because every caller goes on
        // to use the returned dialog.
        if (!library->isVisible()) qFatal("the library did not open");
        return library;
    }

    // Picks an entry of a tab (1-based tab number) and sends it to the board.
    void send(int tab, int position)
    {
        ModelLibraryWindow* library = openLibrary();
        // Tabs are numbered from 1 in object names but QTabWidget indexes from 0, so send(3, 5)
        // selects index 2, clicks "libraryEntry_3_5" and then "sendToBoardButton_3".
        library->findChild<QTabWidget*>("libraryTabs")->setCurrentIndex(tab - 1);
        QTest::mouseClick(child<QRadioButton>(qPrintable(QString("libraryEntry_%1_%2").arg(tab).arg(position))),
                          Qt::LeftButton);
        child<QPushButton>(qPrintable(QString("sendToBoardButton_%1").arg(tab)))->click();
    }

    QStringList rowLabels()
    {
        QStringList labels;
        // Row 0 is skipped; each later row contributes the trimmed text of its first column.
        for (int row = 1; row < window->workspace().table.rowCount(); ++row) labels << cell(row, 0).trimmed();
        return labels;
    }

private slots:
    void initTestCase() { useOwnSettings(); }
    void init() { openWindow(); }
    // Dropping the window here lets the next init open a new one, so no circuit or dialog state
    // leaks between tests.
    void cleanup() { window.reset(); }

    void sendingAnEntryReplacesTheCircuitOnTheBoard()
    {
        buildRandlesByClicks();
        send(1, 1);
        // The dialog must close itself after sending.
        QVERIFY(!child<ModelLibraryWindow>("modelLibraryWindow")->isVisible());
        QCOMPARE(QString::fromStdString(window->workspace().circuit.code()), QString("P*0-R-2-1*"));
        QCOMPARE(rowLabels(), (QStringList{"R1", "P1", "n1"}));
        QVERIFY(enabled("clearModelAction"));
        QVERIFY(enabled("editElementAction"));
        // The same entry again gives the same circuit, not a doubled one.
        send(1, 1);
        QCOMPARE(QString::fromStdString(window->workspace().circuit.code()), QString("P*0-R-2-1*"));
        QCOMPARE(rowLabels(), (QStringList{"R1", "P1", "n1"}));
    }

    void everyTabSendsItsChosenEntry_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("position");
        QTest::newRow("2-4, a three-element entry") << 1 << 7;
        QTest::newRow("5, the last entry") << 2 << 21;
        QTest::newRow("6, a Warburg entry") << 3 << 7;
        QTest::newRow("7, the first entry") << 4 << 1;
        QTest::newRow("8-11, the eleven elements") << 5 << 18;
    }

    void everyTabSendsItsChosenEntry()
    {
        QFETCH(int, tab);
        QFETCH(int, position);
        // The expected entry is looked up in the same 1-based terms; the row "5, the last entry"
        // (tab 2, position 21) reads libraryTabs()[1] and entry index 20.
        const LibraryEntry& entry =
            libraryTab(libraryTabs()[static_cast<size_t>(tab - 1)])[static_cast<size_t>(position - 1)];
        send(tab, position);
        QCOMPARE(QString::fromStdString(window->workspace().circuit.code()), QString(entry.code));
        QCOMPARE(static_cast<int>(window->workspace().circuit.elementTotal()), entry.elements);
        // The table is only required to have more rows than the entry has elements, since
        // rowLabels shows row 0 is not an element row.
        QVERIFY(window->workspace().table.rowCount() > entry.elements);
    }

    void eachTabKeepsItsSelection()
    {
        send(3, 5);
        ModelLibraryWindow* library = openLibrary();
        QVERIFY(child<QRadioButton>("libraryEntry_3_5")->isChecked());
        QVERIFY(!child<QRadioButton>("libraryEntry_3_1")->isChecked());
        // Tab 1's first entry stays checked although only tab 3 was used, so each tab keeps its
        // own selection.
        QVERIFY(child<QRadioButton>("libraryEntry_1_1")->isChecked());
        // reject closes the dialog without sending anything.
        library->reject();
    }

    void cancelLeavesTheCircuitAlone()
    {
        buildRandlesByClicks();
        // The code is copied before the library opens so the cancel can be checked against it.
        const std::string before = window->workspace().circuit.code();
        openLibrary();
        QTest::mouseClick(child<QRadioButton>("libraryEntry_2_3"), Qt::LeftButton);
        child<QPushButton>("libraryCancelButton")->click();
        QCOMPARE(window->workspace().circuit.code(), before);
    }

    void everyEntryHasItsPicture()
    {
        openLibrary();
        // Expected number of entries for tabs 1 to 5, checked against the pictures counted below.
        const int counts[] = {34, 21, 30, 14, 18};
        for (int tab = 1; tab <= 5; ++tab) {
            int pictures = 0;
            for (const LibraryEntry& entry : libraryTab(libraryTabs()[static_cast<size_t>(tab - 1)])) {
                // Labels are named after entry.position, not the loop counter, so a gap in
                // positions would show up as a missing child.
                auto* picture = child<QLabel>(qPrintable(QString("libraryPicture_%1_%2").arg(tab).arg(entry.position)));
                QVERIFY(!picture->pixmap().isNull());
                // At least one element's slot and the start line.
                QVERIFY(picture->pixmap().width() >= BoardLayout::kSlotWidth + BoardLayout::kStartLine.width);
                // A tooltip must be present exactly when the entry has a nonzero page.
                QCOMPARE(picture->toolTip().isEmpty(), entry.page == 0);
                ++pictures;
            }
            QCOMPARE(pictures, counts[tab - 1]);
        }
    }

    void picturesAndTheCollectionButtonOpenTheirPages()
    {
        UrlRecorder browser;
        openLibrary();
        QTest::mouseClick(child<QLabel>("libraryPicture_1_1"), Qt::LeftButton);
        QTest::mouseClick(child<QLabel>("libraryPicture_1_2"), Qt::LeftButton);  // an entry without a page
        QTest::mouseClick(child<QLabel>("libraryPicture_5_18"), Qt::LeftButton);
        child<QPushButton>("onlineCollectionButton")->click();
        // Four clicks give three URLs because the picture of entry 1_2 has no page; only the ends
        // of the URLs are compared.
        QCOMPARE(browser.opened.size(), 3);
        QVERIFY(browser.opened[0].toString().endsWith("/eec2p1.html"));
        QVERIFY(browser.opened[1].toString().endsWith("/eec11p1.html"));
        QVERIFY(browser.opened[2].toString().endsWith("/main.html"));
    }

    void screenshotsWhenAsked()
    {
        const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
        // Screenshots are written only on request, so normal runs skip this test.
        if (dir.isEmpty()) QSKIP("set QUORV_SCREENSHOT_DIR to write screenshots");
        ModelLibraryWindow* library = openLibrary();
        library->resize(1280, 800);
        for (int tab : {1, 5}) {
            library->findChild<QTabWidget*>("libraryTabs")->setCurrentIndex(tab - 1);
            // Lets the tab switch be painted before grab captures the dialog.
            QCoreApplication::processEvents();
            QVERIFY(library->grab().save(dir + QString("/model_library_tab%1_1280x800.png").arg(tab)));
        }
    }
};

QTEST_MAIN(ModelLibraryWindowTest)
#include "model_library_window_test.moc"
