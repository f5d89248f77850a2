// The "Fit details" dialog after a fit: the core's figures as shown and copied, and the
// flag on strongly correlated parameters.
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "fit/fit_details_dialog.h"
#include "window_fixture.h"

using namespace quorv;
using namespace quorv::app;
using quorv::app::test::WindowFixture;

// Each test gets a new window. Fit figures are read from window->fitRecord() and compared with
// what the dialog, its tables and the clipboard show.
class FitDetailsTest : public QObject, private WindowFixture {
    Q_OBJECT

    FitDetailsDialog* openDetails()
    {
        // Triggers the details command and looks the dialog up by its object name.
        child<QAction>("fitDetailsAction")->trigger();
        return child<FitDetailsDialog>("fitDetailsDialog");
    }

private slots:
    void initTestCase() { useOwnSettings(); }
    void init() { openWindow(); }
    void cleanup() { window.reset(); }

    void availableOnlyAfterAFit()
    {
        // Before any fit both the menu action and the button beside the statistics stay disabled.
        QVERIFY(!enabled("fitDetailsAction"));
        QVERIFY(!enabled("fitDetailsButton"));
        fitVoigtExample();
        QVERIFY(window->fitRecord().made);
        QVERIFY(enabled("fitDetailsAction"));
        QVERIFY(enabled("fitDetailsButton"));
        // Clearing the model removes the fit record's use, and both entry points go disabled
        // again.
        window->clearModel();
        QVERIFY(!enabled("fitDetailsAction"));
        QVERIFY(!enabled("fitDetailsButton"));
    }

    void showsTheFiguresOfTheFit()
    {
        fitVoigtExample();
        FitDetailsDialog* dialog = openDetails();
        QVERIFY(dialog->isVisible());
        // u.rows maps each fitted parameter to its index in result. The table adds 1 to that index
        // for its own header row, as in the header check below.
        const FitUncertainty& u = window->fitRecord().uncertainty;
        const std::vector<double>& result = window->fitRecord().result;
        QCOMPARE(u.rows.size(), size_t(3));
        auto* table = child<QTableWidget>("fitDetailsParameterTable");
        QCOMPARE(table->rowCount(), 3);
        for (int i = 0; i < 3; ++i) {
            const size_t n = static_cast<size_t>(i);
            QVERIFY(u.determined[n]);
            // The dialog's row header is the parameter name as written in column 0 of the main
            // table, trimmed.
            QCOMPARE(table->verticalHeaderItem(i)->text(), cell(static_cast<int>(u.rows[n]) + 1, 0).trimmed());
            // The value is shown to six significant digits and the standard error to four, so both
            // sides are rounded the same way before comparing.
            QCOMPARE(table->item(i, 0)->text().toDouble(), QString::number(result[u.rows[n]], 'g', 6).toDouble());
            QCOMPARE(table->item(i, 1)->text().toDouble(), QString::number(u.standardError[n], 'g', 4).toDouble());
            // The 95 % bounds must lie on either side of the value.
            QVERIFY(table->item(i, 2)->text().toDouble() < result[u.rows[n]]);
            QVERIFY(table->item(i, 3)->text().toDouble() > result[u.rows[n]]);
        }
        auto* grid = child<QTableWidget>("correlationGrid");
        QCOMPARE(grid->rowCount(), 3);
        // The diagonal of the correlation grid is always 1, written with three decimals.
        QCOMPARE(grid->item(1, 1)->text(), QString("1.000"));
        // u.correlation is a flattened 3x3 matrix in row order, so index 2 is row 0, column 2.
        QCOMPARE(grid->item(0, 2)->text(), QString::number(u.correlation[2], 'f', 3));
        const QString statistics = child<QLabel>("fitDetailsStatistics")->text();
        QVERIFY(statistics.contains("chi2 = " + QString::number(u.chi2, 'g', 6)));
        QVERIFY(statistics.contains("AIC = " + QString::number(*u.aic, 'g', 6)));
        QVERIFY(statistics.contains("BIC = " + QString::number(*u.bic, 'g', 6)));

        // An open dialog follows the next fit.
        window->workspace().table.setCell(2, 3, "12");
        child<QAction>("fitAction")->trigger();
        QCOMPARE(dialog->details().uncertainty.chi2, window->fitRecord().uncertainty.chi2);
        QCOMPARE(dialog->details().values[1], window->fitRecord().result[u.rows[1]]);

        // The button beside the statistics opens the same dialog.
        dialog->close();
        child<QPushButton>("fitDetailsButton")->click();
        QVERIFY(dialog->isVisible());

        // The CSV has a fixed header and five comma-separated fields per parameter, led by its
        // name.
        child<QPushButton>("copyCsvButton")->click();
        const QStringList csv = QApplication::clipboard()->text().split('\n');
        QCOMPARE(csv[0], QString("parameter,value,std_error,ci95_low,ci95_high"));
        QVERIFY(csv[1].startsWith(table->verticalHeaderItem(0)->text() + ","));
        QCOMPARE(csv[1].split(',').size(), 5);
        child<QPushButton>("copyTextButton")->click();
        // The text copy carries the statistics, including reduced chi2.
        QVERIFY(QApplication::clipboard()->text().contains("reduced chi2"));
    }

    void flagsStronglyCorrelatedAndUndeterminedParameters()
    {
        FitDetails details;
        details.names = {"R1", "R2", "C1"};
        details.values = {10, 100, 1e-5};
        FitUncertainty& u = details.uncertainty;
        u.determined = {true, true, false};
        // The undetermined C1 gets zero error and interval here, and the dialog must show it as
        // undetermined rather than as 0.
        u.standardError = {0.5, 2, 0};
        u.interval95 = {1, 4, 0};
        // R1 and R2 move together beyond the threshold; 0.95 itself is not "strong".
        u.correlation = {1, -0.97, 0, -0.97, 1, 0, 0, 0, 1};
        u.note = "C1 is not determined by the data";
        QCOMPARE(details.stronglyCorrelated(), (QList<QPair<int, int>>{{0, 1}}));
        // Both mirrored entries are changed together to test the boundary, then restored before
        // the dialog is built.
        u.correlation[1] = u.correlation[3] = 0.95;
        QVERIFY(details.stronglyCorrelated().isEmpty());
        u.correlation[1] = u.correlation[3] = -0.97;

        FitDetailsDialog dialog;
        dialog.showDetails(details);
        auto* grid = dialog.findChild<QTableWidget*>("correlationGrid");
        // Only the flagged cell gets the tooltip and bold font, and the unflagged cell (0, 2) gets
        // neither.
        QCOMPARE(grid->item(0, 1)->toolTip(), QString("strongly correlated"));
        QVERIFY(grid->item(0, 1)->font().bold());
        QVERIFY(grid->item(0, 2)->toolTip().isEmpty());
        QVERIFY(!dialog.findChild<QLabel*>("correlationNote")->isHidden());
        QVERIFY(dialog.findChild<QLabel*>("correlationNote")->text().contains("R1 and R2"));
        auto* table = dialog.findChild<QTableWidget*>("fitDetailsParameterTable");
        QCOMPARE(table->item(2, 1)->text(), QString("undetermined"));
        QVERIFY(table->item(2, 2)->text().isEmpty());
        QCOMPARE(dialog.findChild<QLabel*>("fitDetailsNote")->text(), QString("C1 is not determined by the data"));
        // An undetermined parameter keeps its value in the CSV but leaves the error and both
        // bounds empty.
        QVERIFY(details.csv().contains("\nC1,1e-05,,,\n"));
        QVERIFY(details.text().contains("R1 and R2 are strongly correlated"));
    }

    void screenshotWhenAsked()
    {
        const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
        if (dir.isEmpty()) QSKIP("set QUORV_SCREENSHOT_DIR to write screenshots");
        fitVoigtExample();
        FitDetailsDialog* dialog = openDetails();
        dialog->resize(1280, 800);
        QVERIFY(dialog->grab().save(dir + "/fit_details_1280x800.png"));
    }
};

QTEST_MAIN(FitDetailsTest)
#include "fit_details_test.moc"
