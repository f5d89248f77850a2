// "Fit Series...": a run over example files, its table, trend, CSV and the way back to
// the main window, and Cancel in the middle of a long series.
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <qcustomplot.h>

#include "series/series_dialog.h"
#include "window_fixture.h"

using namespace quorv;
using namespace quorv::app;
using quorv::app::test::WindowFixture;

// Each test gets a new window from init() and loses it in cleanup(); the temporary directory lives
// as long as the test object and takes the CSV export of the first test.
class SeriesDialogTest : public QObject, private WindowFixture {
    Q_OBJECT

    QTemporaryDir dir;

    // R1 + (C1 || R2) in Fitting mode with start values near voigt_rc.txt's fit.
    void prepareVoigtCircuit()
    {
        // The spectrum is loaded before the circuit is built, so the Fit Series command has both a
        // spectrum and a circuit when the tests check that it is enabled.
        loadExample("voigt_rc.txt");
        buildVoigtByClicks();
    }

    SeriesDialog* openSeries()
    {
        // The dialog is looked up by its object name after the action has run; child() stops the
        // whole test program if the action made no such dialog.
        child<QAction>("fitSeriesAction")->trigger();
        return child<SeriesDialog>("seriesDialog");
    }

    static bool waitUntilFinished(SeriesDialog* dialog)
    {
        // Polls in 20 ms sleeps until the run ends; only the sleeps count towards the limit of
        // 120000 ms, and false means the series was still running after that.
        for (int waited = 0; dialog->running() && waited < 120000; waited += 20) QTest::qWait(20);
        return !dialog->running();
    }

private slots:
    // Runs once, before any window exists, so every window of this program reads and writes the
    // private settings store.
    void initTestCase() { useOwnSettings(); }
    // A new window also brings new ScriptedDialogs, so the answer queues of one test never leak
    // into the next.
    void init() { openWindow(); }
    void cleanup() { window.reset(); }

    void fitsThreeExamplesAndHandsARowBack()
    {
        // With no spectrum and no circuit yet, Fit Series must be disabled.
        QVERIFY(!enabled("fitSeriesAction"));
        prepareVoigtCircuit();
        QVERIFY(enabled("fitSeriesAction"));
        SeriesDialog* dialog = openSeries();
        const QStringList files = {example("voigt_rc.txt"), example("randles_cpe_warburg.txt"),
                                   example("coating_two_arcs.txt")};
        // Replaces the file chooser so that Add Files takes these three paths without a real
        // dialog.
        dialog->chooseFiles = [files] { return files; };
        child<QPushButton>("addFilesButton")->click();
        QCOMPARE(child<QListWidget>("seriesFileList")->count(), 3);
        child<QPushButton>("startSeriesButton")->click();
        QVERIFY(waitUntilFinished(dialog));

        QCOMPARE(dialog->rows().size(), size_t(3));
        auto* table = child<QTableWidget>("seriesResultsTable");
        QCOMPARE(table->rowCount(), 3);
        // Column 1 shows the bare file name and column 2 the number of points; the row order
        // follows the order the files were added.
        QCOMPARE(table->item(0, 1)->text(), QString("voigt_rc.txt"));
        QCOMPARE(table->item(2, 2)->text(), QString::number(dialog->rows()[2].points));
        // The bar counts finished files, so after three files it stands at 3.
        QCOMPARE(child<QProgressBar>("seriesProgress")->value(), 3);
        const SeriesRow voigt = dialog->rows()[0];
        QVERIFY(voigt.fitted);
        QCOMPARE(voigt.points, size_t(41));

        // Every fitted row is a point of the trend, against its file index.
        long fitted =
            std::count_if(dialog->rows().begin(), dialog->rows().end(), [](const SeriesRow& r) { return r.fitted; });
        auto* plot = child<QCustomPlot>("trendPlot");
        QCOMPARE(plot->graph(0)->dataCount(), static_cast<int>(fitted));
        // The first point of the trend sits at key 1.0, the file index of the first row.
        QCOMPARE(plot->graph(0)->data()->at(0)->key, 1.0);

        // Queues the answer of the save dialog that the CSV export asks for.
        dialogs->files.push_back(dir.path() + "/series.csv");
        child<QPushButton>("exportSeriesCsvButton")->click();
        QFile csv(dir.path() + "/series.csv");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString(csv.readAll()).split('\n', Qt::SkipEmptyParts);
        // One header line and one line per row: 1 + 3 = 4.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[1].contains("voigt_rc.txt"));

        // A double-click on the first row loads its spectrum and values; a fit from
        // there stays where the series put it.
        dialog->show();
        // Loading the 71-point coating spectrum first makes the later reload of the 41-point voigt
        // spectrum visible as a change of size.
        loadExample("coating_two_arcs.txt");
        QCOMPARE(window->workspace().measured.size(), size_t(71));
        QSignalSpy spy(dialog, &SeriesDialog::loadRequested);
        const QRect rect = table->visualItemRect(table->item(0, 1));
        QTest::mousePress(table->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        // No message box may appear: the load from the row has to go through without a question or
        // warning.
        QCOMPARE(dialogs->messages, QStringList());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(window->workspace().measured.size(), size_t(41));
        // Table rows 1 to 3 hold C1, R1 and R2; each expected value goes through 8 significant
        // digits first, since the comparison assumes the cell keeps that many.
        for (int row = 1; row <= 3; ++row)
            QCOMPARE(cell(row, 3).toDouble(),
                     QString::number(voigt.values[static_cast<size_t>(row - 1)], 'g', 8).toDouble());
        child<QAction>("fitAction")->trigger();
        // A new fit from the loaded values must land within a relative 1e-4 of the series result
        // for each of the three parameters.
        for (size_t p = 0; p < 3; ++p) QVERIFY(std::abs(window->fitRecord().result[p] / voigt.values[p] - 1) < 1e-4);
    }

    void cancelKeepsTheFinishedRows()
    {
        prepareVoigtCircuit();
        SeriesDialog* dialog = openSeries();
        QTemporaryDir folder;
        const int count = 1000;
        for (int i = 1; i <= count; ++i)
            QVERIFY(QFile::copy(example("voigt_rc.txt"), folder.path() + QString("/cell_%1.txt").arg(i * 5)));
        dialog->chooseFolder = [&folder] { return folder.path(); };
        child<QPushButton>("addFolderButton")->click();
        auto* list = child<QListWidget>("seriesFileList");
        QCOMPARE(list->count(), count);
        QVERIFY(list->item(1)->text().endsWith("cell_10.txt"));  // natural order: 5, 10, 15 ...
        // Cancel as soon as the first result shows, as a user watching the table would;
        // the fits are fast enough to finish all files before a timed wait looks again.
        auto* results = child<QTableWidget>("seriesResultsTable");
        auto* cancelButton = child<QPushButton>("cancelSeriesButton");
        // The button is the context of the connection; the isEnabled check makes only the first
        // inserted row click Cancel, and rows that arrive while the cancel takes effect click
        // nothing.
        QObject::connect(results->model(), &QAbstractItemModel::rowsInserted, cancelButton, [cancelButton] {
            if (cancelButton->isEnabled()) cancelButton->click();
        });
        child<QPushButton>("startSeriesButton")->click();
        // Start returns while the series still runs, so running() is already true here.
        QVERIFY(dialog->running());
        QVERIFY(waitUntilFinished(dialog));

        const std::vector<SeriesRow>& rows = dialog->rows();
        // Fewer rows than files shows that the run stopped before the end.
        QVERIFY(rows.size() < size_t(count));
        QCOMPARE(child<QTableWidget>("seriesResultsTable")->rowCount(), static_cast<int>(rows.size()));
        QVERIFY(child<QPushButton>("startSeriesButton")->isEnabled());
        // Each kept row is complete: either fitted or carrying a failure text.
        for (const SeriesRow& row : rows) QVERIFY(row.fitted || !row.failure.empty());

        // The trend against the number in the file name.
        child<QComboBox>("trendAxisBox")->setCurrentIndex(1);
        auto* graph = child<QCustomPlot>("trendPlot")->graph(0);
        std::vector<double> expected;
        for (const SeriesRow& row : rows)
            if (row.fitted) expected.push_back(5.0 * static_cast<double>(row.index));
        QCOMPARE(graph->dataCount(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) QCOMPARE(graph->data()->at(static_cast<int>(i))->key, expected[i]);
    }

    void screenshotWhenAsked()
    {
        const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
        // Without the environment variable the test is skipped, so ordinary runs write no image.
        if (dir.isEmpty()) QSKIP("set QUORV_SCREENSHOT_DIR to write screenshots");
        prepareVoigtCircuit();
        SeriesDialog* dialog = openSeries();
        QTemporaryDir folder;
        for (int i = 1; i <= 12; ++i)
            QVERIFY(QFile::copy(example("voigt_rc.txt"), folder.path() + QString("/ageing_%1h.txt").arg(i * 10)));
        dialog->chooseFolder = [&folder] { return folder.path(); };
        child<QPushButton>("addFolderButton")->click();
        child<QPushButton>("startSeriesButton")->click();
        QVERIFY(waitUntilFinished(dialog));
        // Selects the third entry of the parameter box before the grab.
        child<QComboBox>("trendParameterBox")->setCurrentIndex(2);
        dialog->resize(1280, 800);
        // The grab saves the dialog at the size set just before into the directory from the
        // environment.
        QVERIFY(dialog->grab().save(dir + "/fit_series_1280x800.png"));
    }
};

// QTEST_MAIN builds the Qt application the widgets need and runs every private slot as a test.
QTEST_MAIN(SeriesDialogTest)
#include "series_dialog_test.moc"
