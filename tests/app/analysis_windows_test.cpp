// The analysis windows, the spectrum arithmetic dialogs, fragmentary analysis and
// point editing, driven through the main window's commands as a user would.
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QtTest>
#include <qcustomplot.h>

#include "analyses/fragment.h"
#include "analyses/linear_kk.h"
#include "analyses/log_kk.h"
#include "analyses/lom.h"
#include "analyses/residuals.h"
#include "analysis/linear_kk_window.h"
#include "analysis/log_kk_window.h"
#include "analysis/lom_window.h"
#include "analysis/other_plots_window.h"
#include "analysis/residuals_window.h"
#include "analysis/subtract_element_dialog.h"
#include "charts/chart_style.h"
#include "impedance_chart.h"
#include "window_fixture.h"

using namespace quorv;
using namespace quorv::app;
using quorv::app::test::WindowFixture;

// init() opens a new main window for each test and cleanup() destroys it, so actions, dialogs and
// analysis windows start over each time; outDir lives as long as the test object.
class AnalysisWindowsTest : public QObject, private WindowFixture {
    Q_OBJECT

private:
    // Deleted with its files when the test object is destroyed, so saved files do not outlast the
    // run.
    QTemporaryDir outDir;

    template <typename W>
    W* analysisWindow(const char* name)
    {
        return child<W>(name);
    }

    // "Save Data" of a chart's pop-up menu, answered with a new file; its contents.
    std::string saveThroughMenu(QWidget* chart, const char* fileName)
    {
        const QString path = outDir.filePath(fileName);
        // Queued before the trigger, so it is available when Save Data asks for a file name.
        dialogs->files.push_back(path);
        QAction* save = nullptr;
        // The loop keeps the last action of that name found under the chart.
        for (QAction* a : chart->findChildren<QAction*>("saveDataAction")) save = a;
        // qFatal ends the whole test run, not only this test.
        if (!save) qFatal("no Save Data item");
        save->trigger();
        QFile file(path);
        // A missing file gives a marker text that matches no save data, so the comparison fails
        // and shows the reason.
        if (!file.open(QIODevice::ReadOnly)) return "<not written>";
        return file.readAll().toStdString();
    }

    static int barCount(QCustomPlot* chart, int plottable)
    {
        // The cast assumes the plottable at that index is a QCPBars; size() counts its bars.
        return static_cast<QCPBars*>(chart->plottable(plottable))->data()->size();
    }

    // Returned by value, so a vector kept as "before" is not changed by later commands.
    std::vector<double> measuredRe() { return window->workspace().measured.re; }

    // A spectrum of two arcs long enough for the linear K-K test to take a while.
    void loadLongSpectrum(int points)
    {
        // The point count is part of the file name, so calls with different counts write different
        // files.
        const QString path = outDir.filePath(QString("long_%1.txt").arg(points));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QTextStream out(&file);
        // The point count comes first, then one line per point holding Z', -Z'' and the frequency
        // in Hz.
        out << points << "\n";
        for (int i = 0; i < points; ++i) {
            // Log-spaced from 10^5 Hz at i = 0 down to 10^-2 Hz at i = points - 1; the division
            // requires at least two points.
            const double f = std::pow(10.0, 5.0 - 7.0 * i / (points - 1)), w = 2.0 * M_PI * f;
            // Two parallel RC arcs, 200 Ohm with time constant 1e-4 s and 800 Ohm with 0.3 s, in
            // series with 15 Ohm: Z' runs from about 15 Ohm at the top frequency to about 1015 Ohm
            // at the bottom.
            const double x1 = w * 1e-4, x2 = w * 0.3;
            out << QString::number(15.0 + 200.0 / (1.0 + x1 * x1) + 800.0 / (1.0 + x2 * x2), 'e', 14) << " "
                << QString::number(200.0 * x1 / (1.0 + x1 * x1) + 800.0 * x2 / (1.0 + x2 * x2), 'e', 14) << " "
                << QString::number(f, 'e', 14) << "\n";
        }
        file.close();
        triggerWithFile("openDataFileAction", path);
        // Fails here, before any analysis, when not every point was read.
        QCOMPARE(window->workspace().measured.size(), static_cast<size_t>(points));
    }

private slots:
    void initTestCase() { useOwnSettings(); }
    // A new main window for each test, destroyed again by cleanup() afterwards.
    void init() { openWindow(); }
    void cleanup() { window.reset(); }

    void analysisCommandsFollowTheMeasuredSeries()
    {
        // Every command that needs a measured spectrum: disabled with none loaded, enabled after a
        // load and disabled again once the curve is cleared.
        const char* needData[] = {"linearKkCheckAction",   "logKkCheckAction",          "lomAnalysisAction",
                                  "otherPlotsMenu",        "multiplyByConstantAction",  "normaliseByZmaxAction",
                                  "subtractElementAction", "fragmentaryAnalysisAction", "deletePointTool",
                                  "pointCoordinatesTool"};
        for (const char* name : needData) QVERIFY2(!enabled(name), name);
        loadExample("voigt_rc.txt");
        for (const char* name : needData) QVERIFY2(enabled(name), name);
        // Residuals need a fit, which loading data alone does not provide.
        QVERIFY(!enabled("showResidualsAction"));
        // Clearing asks for confirmation, and the queued true answers it.
        dialogs->confirmations.push_back(true);
        child<QAction>("clearMeasuredCurveAction")->trigger();
        for (const char* name : needData) QVERIFY2(!enabled(name), name);
    }

    void linearKkWindowFillsAndSavesTheCoreLayout()
    {
        loadExample("voigt_rc.txt");
        child<QAction>("linearKkCheckAction")->trigger();
        auto* w = analysisWindow<LinearKkWindow>("linearKkWindow");
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QString("Linear K-K test"));
        const size_t n = window->workspace().measured.size();
        // One bar per measured point in each of the two bar plottables.
        QCOMPARE(barCount(w->chart(), 0), static_cast<int>(n));
        QCOMPARE(barCount(w->chart(), 1), static_cast<int>(n));
        // The core test on the same spectrum with ratio 0.5; the saved file equals its save text
        // only if the window ran with that ratio.
        const LinearKkResult expected = runLinearKk(window->workspace().measured, *parseKkRatio("0.5"));
        QCOMPARE(saveThroughMenu(w->chart(), "Residuals.txt"), linearKkSaveData(expected));
        QCOMPARE(w->chart()->xAxis->scaleType(), QCPAxis::stLogarithmic);
        QCOMPARE(w->chart()->yAxis->label(), QString("Residuals (ImZ), %"));

        // The copy is drawn on white; the window keeps its own background.
        for (QAction* a : w->chart()->findChildren<QAction*>("copyChartAction")) a->trigger();
        const QImage copied = QApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        QCOMPARE(copied.pixelColor(1, 1), QColor(Qt::white));
        QCOMPARE(w->chart()->toPixmap().toImage().pixelColor(1, 1), screenBackground());

        // The complex fit chooses M by itself and says so.
        child<QComboBox>("methodBox")->setCurrentIndex(1);
        // The complex fit chooses M itself, so the ratio box is disabled while it is selected.
        QVERIFY(!child<QComboBox>("ratioBox")->isEnabled());
        child<QPushButton>("checkButton")->click();
        QVERIFY2(w->findChild<QLabel*>("headingLabel")->text().contains("M = "),
                 qPrintable(w->findChild<QLabel*>("headingLabel")->text()));
        QVERIFY(w->findChild<QLabel*>("headingLabel")->text().contains("mu = "));
        QCOMPARE(barCount(w->chart(), 0), static_cast<int>(n));
        // rfind at position 0 matches only at the start, which makes this a starts-with check for
        // the header line and its CR LF.
        QVERIFY(saveThroughMenu(w->chart(), "Complex.txt").rfind("Freq dIm dRe\r\n", 0) == 0);
    }

    void openWindowFollowsASpectrumChange()
    {
        loadExample("voigt_rc.txt");
        child<QAction>("linearKkCheckAction")->trigger();
        auto* w = analysisWindow<LinearKkWindow>("linearKkWindow");
        // Normalised while the window is open: the window recomputes, and its data must equal the
        // core test on the normalised spectrum.
        child<QAction>("normaliseByZmaxAction")->trigger();
        const LinearKkResult expected = runLinearKk(window->workspace().measured, *parseKkRatio("0.5"));
        QCOMPARE(w->saveData(), linearKkSaveData(expected));
        // Emptied spectrum: no numbers left standing, and the note says why.
        dialogs->confirmations.push_back(true);
        child<QAction>("clearMeasuredCurveAction")->trigger();
        QVERIFY(w->saveData().empty());
        QCOMPARE(barCount(w->chart(), 0), 0);
        QVERIFY(!w->note().isEmpty());
    }

    // A long test shows its progress and Stop ends it with nothing drawn; a change of
    // the spectrum while it runs stops it and runs it again on the new spectrum.
    void longLinearKkShowsProgressAndStops()
    {
        loadLongSpectrum(2500);
        auto* w = analysisWindow<LinearKkWindow>("linearKkWindow");
        auto* progress = w->findChild<QProgressBar*>("analysisProgress");
        auto* stop = w->findChild<QPushButton*>("stopAnalysisButton");
        QVERIFY(progress && stop);
        // Ratio 1 is set before the stopped run; 0.5 is set again before the second run.
        child<QComboBox>("ratioBox")->setCurrentText("1");

        // Stop as soon as the bar has moved.
        bool shown = false;
        int value = -1;
        // Called on each progress step. The guard lets only the first positive value through; the
        // call records whether the bar, Stop and the running state were visible, then clicks Stop
        // from inside the run.
        const auto watch = QObject::connect(progress, &QProgressBar::valueChanged, w, [&](int v) {
            if (v <= 0 || value >= 0) return;
            shown = progress->isVisible() && stop->isVisible() && w->analysing();
            value = v;
            // With the variable set, the running window is also saved as a screenshot.
            const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
            if (!dir.isEmpty()) w->grab().save(dir + "/linear_kk_running.png");
            stop->click();
        });
        // trigger returns only after the analysis has ended, here through the Stop clicked in the
        // lambda, so the checks below see the stopped state.
        child<QAction>("linearKkCheckAction")->trigger();
        // Disconnected so that the second run below is not stopped.
        QObject::disconnect(watch);
        QVERIFY(shown);
        QVERIFY(value > 0 && value < 1000);
        QVERIFY(!w->analysing());
        QVERIFY(!progress->isVisible());
        QCOMPARE(w->note(), QString("Stopped before the analysis finished."));
        QCOMPARE(barCount(w->chart(), 0), 0);
        QVERIFY(w->saveData().empty());

        child<QComboBox>("ratioBox")->setCurrentText("0.5");
        // Queued with delay 0, the normalisation runs from the event loop while the run started by
        // Check is in progress, so the window has to stop and start again on the normalised
        // spectrum.
        QTimer::singleShot(0, w, [&] { child<QAction>("normaliseByZmaxAction")->trigger(); });
        child<QPushButton>("checkButton")->click();
        QVERIFY(!w->analysing());
        // Computed after the click, on the spectrum as normalised.
        const LinearKkResult expected = runLinearKk(window->workspace().measured, *parseKkRatio("0.5"));
        QCOMPARE(w->saveData(), linearKkSaveData(expected));
        QCOMPARE(w->note(), QString());
    }

    void logKkWindowFillsAndSaves()
    {
        loadExample("randles_cpe_warburg.txt");
        child<QAction>("logKkCheckAction")->trigger();
        auto* w = analysisWindow<LogKkWindow>("logKkWindow");
        QVERIFY(w->isVisible());
        const size_t n = window->workspace().measured.size();
        // One bar fewer than there are points in the first plottable, and a single bar in the
        // second.
        QCOMPARE(barCount(w->chart(), 0), static_cast<int>(n - 1));
        QCOMPARE(barCount(w->chart(), 1), 1);
        QCOMPARE(saveThroughMenu(w->chart(), "LogKKtest1.txt"), logKkSaveData(runLogKk(window->workspace().measured)));
    }

    void lomWindowFillsEachChartAndKeepsTheIncrementANumber()
    {
        loadExample("voigt_rc.txt");
        child<QAction>("lomAnalysisAction")->trigger();
        auto* w = analysisWindow<LomWindow>("lomWindow");
        QVERIFY(w->isVisible());
        // Increment 0.1 gives 18 / 0.1 = 180 time-constant bars.
        const LomResult expected = runLom(window->workspace().measured, *parseLomIncrement("0.1"));
        QCOMPARE(barCount(w->chart(LomChart::TimeConstants), 0), 180);
        // Each chart saves its own part of the result; the shared file name is read back right
        // after each save.
        for (LomChart c : {LomChart::TimeConstants, LomChart::Resistances, LomChart::Capacitances, LomChart::Slopes})
            QCOMPARE(saveThroughMenu(w->chart(c), "LOMdata1.txt"), lomSaveData(expected, c));
        QCOMPARE(w->chart(LomChart::Slopes)->xAxis->range().lower, -1.2);

        auto* increment = child<QComboBox>("incrementBox");
        // Selecting all first makes the typed text replace the value instead of adding to it.
        increment->lineEdit()->selectAll();
        QTest::keyClicks(increment->lineEdit(), "3");
        // The box keeps a number: a typed 3 ends as 2, and a letter leaves 0.1.
        QCOMPARE(increment->currentText(), QString("2"));
        increment->lineEdit()->selectAll();
        QTest::keyClicks(increment->lineEdit(), "x");
        QCOMPARE(increment->currentText(), QString("0.1"));
        increment->lineEdit()->selectAll();
        QTest::keyClicks(increment->lineEdit(), "1");
        // Recalculated with increment 1: 18 / 1 = 18 bars.
        child<QPushButton>("recalculateButton")->click();
        QCOMPARE(barCount(w->chart(LomChart::TimeConstants), 0), 18);
    }

    void residualsWindowComparesTheLastFitAndGoesStaleWithTheFragment()
    {
        fitVoigtExample();
        QVERIFY(enabled("showResidualsAction"));
        child<QAction>("showResidualsAction")->trigger();
        auto* w = analysisWindow<ResidualsWindow>("residualsWindow");
        QVERIFY(w->isVisible());
        const size_t n = window->workspace().measured.size();
        QCOMPARE(barCount(w->chart(), 0), static_cast<int>(n));
        QCOMPARE(barCount(w->modulusChart(), 0), static_cast<int>(n));
        // The core computation from the same workspace and fragment in the Nyquist representation,
        // which both saved files must match.
        const FitResiduals expected =
            computeFitResiduals(window->workspace(), window->fragment(), Representation::Nyquist);
        QCOMPARE(saveThroughMenu(w->chart(), "Residuals.txt"), fitResidualsSaveData(expected));
        QCOMPARE(saveThroughMenu(w->modulusChart(), "ResidualsModulus.txt"), modulusResidualsSaveData(expected));

        // A moved fragment bound: the residuals no longer describe the working spectrum.
        child<QAction>("fragmentaryAnalysisAction")->trigger();
        // Lower bound 5 changes the working spectrum, so the last fit's residuals are cleared and
        // their command is disabled.
        child<QScrollBar>("lowerBoundBar")->setValue(5);
        QVERIFY(!enabled("showResidualsAction"));
        QVERIFY(!w->residuals().has_value());
        QVERIFY(!w->note().isEmpty());
    }

    void otherPlotsDrawTheSpectrumOverLogFrequency()
    {
        loadExample("voigt_rc.txt");
        // The first plot command opens the window, and the second one redraws the same window with
        // another quantity.
        child<QAction>("negImAdmittanceAction")->trigger();
        auto* w = analysisWindow<OtherPlotsWindow>("otherPlotsWindow");
        QVERIFY(w->isVisible());
        QCOMPARE(w->chart()->yAxis->label(), QString("-ImY, S"));
        // One graph point per measured point.
        QCOMPARE(w->chart()->graph(0)->data()->size(), static_cast<int>(window->workspace().measured.size()));
        child<QAction>("reVsFrequencyAction")->trigger();
        QCOMPARE(w->chart()->yAxis->label(), QString("ReZ, Ohm"));
    }

    void multiplyChecksItsFactorAndStaysOpenOnError()
    {
        loadExample("voigt_rc.txt");
        const std::vector<double> before = measuredRe();
        child<QAction>("multiplyByConstantAction")->trigger();
        auto* dialog = child<MultiplyDialog>("multiplyDialog");
        QVERIFY(dialog->isVisible());
        // An invalid factor shows the message and keeps the dialog open, with the spectrum
        // unchanged.
        dialog->findChild<QLineEdit*>("factorEdit")->setText("abc");
        dialog->findChild<QPushButton*>("okButton")->click();
        QCOMPARE(dialogs->messages.last(), QString("Invalid numeric input"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(measuredRe(), before);
        dialog->findChild<QLineEdit*>("factorEdit")->setText("2");
        dialog->findChild<QPushButton*>("okButton")->click();
        QVERIFY(!dialog->isVisible());
        // Doubling is exact in binary floating point, so exact equality holds.
        QCOMPARE(measuredRe()[3], 2 * before[3]);
    }

    void subtractElementAndCircuit()
    {
        loadExample("voigt_rc.txt");
        const std::vector<double> before = measuredRe();
        child<QAction>("subtractElementAction")->trigger();
        auto* dialog = child<SubtractElementDialog>("subtractElementDialog");
        // Confirmed without values: the message, nothing changed, the dialog closed.
        dialog->findChild<QPushButton*>("okButton")->click();
        QCOMPARE(dialogs->messages.last(), QString("Invalid numeric input"));
        // Unlike the multiply dialog, this dialog closes on invalid input.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(measuredRe(), before);
        child<QAction>("subtractElementAction")->trigger();
        dialog->findChild<QLineEdit*>("firstValueEdit")->setText("10");
        dialog->findChild<QPushButton*>("okButton")->click();
        // With only the first value given, Z' of the first point drops by exactly 10.
        QCOMPARE(measuredRe()[0], before[0] - 10);

        // The circuit subtraction asks first; Cancel changes nothing.
        addElement(ElementKind::R);
        addElement(ElementKind::C, 0);
        // Z' after the element subtraction; the cancelled circuit subtraction must leave it as it
        // is.
        const std::vector<double> afterElement = measuredRe();
        QVERIFY(enabled("subtractCircuitSeriesAction"));
        // The queued false answers the question with Cancel.
        dialogs->confirmations.push_back(false);
        child<QAction>("subtractCircuitSeriesAction")->trigger();
        QCOMPARE(measuredRe(), afterElement);
    }

    void fragmentBoundsKeepTheirOrderThroughTheScrollBars()
    {
        loadExample("voigt_rc.txt");
        const size_t full = window->workspace().measured.size();
        child<QAction>("fragmentaryAnalysisAction")->trigger();
        // A widget in a hidden window is never visible, so the bar is checked only when the window
        // is shown.
        QVERIFY(child<QWidget>("fragmentBar")->isVisible() || !window->isVisible());
        // While a fragment is active, the log K-K test and point deletion are disabled.
        QVERIFY(!enabled("logKkCheckAction"));
        QVERIFY(!enabled("deletePointTool"));
        auto* lower = child<QScrollBar>("lowerBoundBar");
        auto* upper = child<QScrollBar>("upperBoundBar");
        // Bounds count points from 1, and the upper one starts at the last point.
        QCOMPARE(upper->value(), static_cast<int>(full));
        // Lower bound 5 drops points 1 to 4: full - 4 points remain, and the first is the fifth
        // point of the spectrum set aside (index 4).
        lower->setValue(5);
        QCOMPARE(window->workspace().measured.size(), full - 4);
        QCOMPARE(window->workspace().measured.omega[0], window->workspace().setAside.omega[4]);
        upper->setValue(20);
        lower->setValue(20);
        // The bounds never meet: a lower bound of 20 against an upper bound of 20 is pushed back
        // to 19, leaving points 19 and 20.
        QCOMPARE(lower->value(), 19);
        QCOMPARE(window->workspace().measured.size(), size_t{2});
        // An upper bound below the lower one is refused, and it stays at 20.
        upper->setValue(3);
        QCOMPARE(upper->value(), 20);
        QVERIFY(window->fragment().lower() < window->fragment().upper());

        // Ending the fragment restores the full spectrum and the disabled commands.
        child<QPushButton>("endFragmentButton")->click();
        QCOMPARE(window->workspace().measured.size(), full);
        QVERIFY(enabled("logKkCheckAction"));
        QVERIFY(enabled("fragmentaryAnalysisAction"));
    }

    void deletingPointsStopsAtTwo()
    {
        loadExample("voigt_rc.txt");
        const std::vector<double> before = measuredRe();
        child<QAction>("deletePointTool")->trigger();
        // A click with the delete tool removes that point, so the old second point moves to the
        // front.
        window->pointClicked(static_cast<int>(ImpedanceChart::Series::Measured), 0);
        QCOMPARE(measuredRe().size(), before.size() - 1);
        QCOMPARE(measuredRe()[0], before[1]);
        while (measuredRe().size() > 2) window->pointClicked(static_cast<int>(ImpedanceChart::Series::Measured), 0);
        // Deletion stops at two points: this extra click leaves both.
        window->pointClicked(static_cast<int>(ImpedanceChart::Series::Measured), 0);
        QCOMPARE(measuredRe().size(), size_t{2});

        // Point coordinates release point deletion and fill the labels.
        child<QAction>("pointCoordinatesTool")->trigger();
        // The two point tools exclude each other.
        QVERIFY(!child<QAction>("deletePointTool")->isChecked());
        window->pointClicked(static_cast<int>(ImpedanceChart::Series::Measured), 1);
        QVERIFY(child<QLabel>("pointXLabel")->text().startsWith("X = "));
        QVERIFY(child<QLabel>("pointFrequencyLabel")->text().startsWith("Freq = "));
        // Triggering the tool again turns it off and clears the labels.
        child<QAction>("pointCoordinatesTool")->trigger();
        QVERIFY(child<QLabel>("pointXLabel")->text().isEmpty());
    }

    void screenshotsWhenAsked()
    {
        const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
        // Skipped unless the variable names a directory.
        if (dir.isEmpty()) QSKIP("set QUORV_SCREENSHOT_DIR to write screenshots");
        fitVoigtExample();
        window->resize(1280, 800);
        window->show();
        auto shoot = [&dir](QWidget* w, const char* file) {
            w->resize(1280, 800);
            // The short wait processes events so the resized widget can lay out and repaint before
            // the grab.
            QTest::qWait(50);
            w->grab().save(dir + "/" + file);
        };
        child<QAction>("linearKkCheckAction")->trigger();
        shoot(child<QWidget>("linearKkWindow"), "linear_kk_window_1280x800.png");
        child<QComboBox>("methodBox")->setCurrentIndex(1);
        child<QPushButton>("checkButton")->click();
        shoot(child<QWidget>("linearKkWindow"), "linear_kk_complex_window_1280x800.png");
        child<QAction>("logKkCheckAction")->trigger();
        shoot(child<QWidget>("logKkWindow"), "log_kk_window_1280x800.png");
        child<QAction>("lomAnalysisAction")->trigger();
        shoot(child<QWidget>("lomWindow"), "lom_window_1280x800.png");
        child<QAction>("showResidualsAction")->trigger();
        shoot(child<QWidget>("residualsWindow"), "residuals_window_1280x800.png");
        child<QAction>("negImAdmittanceAction")->trigger();
        shoot(child<QWidget>("otherPlotsWindow"), "other_plots_window_1280x800.png");
        child<QAction>("fragmentaryAnalysisAction")->trigger();
        // Bounds 8 and 34 show a fragment in the main window's screenshot.
        child<QScrollBar>("lowerBoundBar")->setValue(8);
        child<QScrollBar>("upperBoundBar")->setValue(34);
        shoot(window.get(), "main_window_fragment_1280x800.png");
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(AnalysisWindowsTest)
#include "analysis_windows_test.moc"
