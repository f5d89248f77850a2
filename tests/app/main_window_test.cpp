/*
 * Drives the main window through its commands as a user would: building circuits by clicks,
 * loading data files and projects, switching between simulation and fitting, fitting, stopping,
 * weighting points and saving. Each test gets a new window from init() and loses it in cleanup().
 * Dialog answers (files, confirmations) are queued on dialogs before the command that asks, and
 * what the window tells the user comes back in dialogs->messages and dialogs->errors. Availability
 * is read through enabled() on object names. Table contents are read through cell(row, column),
 * where row 0 is the header.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <memory>

#include <sys/resource.h>

#include "fitting/fit_statistics.h"
#include "impedance_chart.h"
#include "text/number_format.h"
#include "window_fixture.h"

using namespace quorv;
using namespace quorv::app;
using quorv::app::test::WindowFixture;

class MainWindowTest : public QObject, private WindowFixture {
    Q_OBJECT

private:
    // Collects column 4 of every parameter row, starting after header row 0. An all-empty join
    // shows that no fit errors are displayed.
    QStringList errorColumn()
    {
        QStringList texts;
        for (int row = 1; row < window->workspace().table.rowCount(); ++row) texts << cell(row, 4);
        return texts;
    }

    // Upper end of the chart's bottom (Z') axis, used to check rescaling after a curve is cleared.
    double bottomAxisMax() { return window->chart()->bottomRange().second; }

private slots:
    void initTestCase() { useOwnSettings(); }
    void init() { openWindow(); }
    void cleanup() { window.reset(); }

    void startsInSimulationModeWithNothingToRun()
    {
        QCOMPARE(window->windowTitle(), QString("Quorvane"));
        QVERIFY(child<QRadioButton>("simulationModeButton")->isChecked());
        // A new window has no circuit and no data, so every command that needs either starts
        // disabled.
        for (const char* name :
             {"fittingModeButton", "simulationModeButton", "fitAction", "simulateAction", "clearModelAction",
              "editElementAction", "saveSpectrumAction", "fitTool", "restoreTool", "nyquistPlotAction"})
            QVERIFY2(!enabled(name), name);
        QVERIFY(enabled("openDataFileAction"));
        QVERIFY(enabled("saveProjectAction"));
        // Simulation mode shows only the Parameters and Values columns. Fitting mode has six, as a
        // later test checks.
        QCOMPARE(window->workspace().table.columnCount(), 2);
        QCOMPARE(cell(0, 0), QString("Parameters"));
        QCOMPARE(cell(0, 1), QString("Values"));
    }

    void buildsACircuitByClicks()
    {
        buildRandlesByClicks();
        QCOMPARE(QString::fromStdString(window->workspace().circuit.code()), QString("R*0-P-1-1*1-R-2-2*"));
        QCOMPARE(QString::fromStdString(window->workspace().circuit.expression()), QString("(R1*(P1^R2))"));
        QVERIFY(enabled("simulateAction"));
        QVERIFY(enabled("simulationModeButton"));
        // A circuit alone enables simulation, but fitting stays off while Simulation mode is on.
        QVERIFY(!enabled("fitAction"));  // Simulation mode
        // Header plus four parameter rows, each starting at the value checked in row 1.
        QCOMPARE(window->workspace().table.rowCount(), 5);
        QCOMPARE(cell(1, 1), QString("1000"));

        child<QAction>("simulateAction")->trigger();
        // With default settings a simulation yields 101 points, which enables saving them and
        // draws the simulated series.
        QCOMPARE(window->workspace().simulated.size(), size_t(101));
        QVERIFY(enabled("saveSimulatedSpectrumAction"));
        QVERIFY(window->chart()->hasPoints(ImpedanceChart::Series::Simulated));
    }

    void aMeasuredSpectrumAloneDoesNotEnableFitting()
    {
        // Loading data switches the window to Fitting mode, but the fit command also needs a
        // circuit.
        loadExample("randles_cpe_warburg.txt");
        QCOMPARE(window->workspace().measured.size(), size_t(61));
        QVERIFY(child<QRadioButton>("fittingModeButton")->isChecked());
        QVERIFY(!enabled("fitAction"));
        QVERIFY(enabled("saveSpectrumAction"));
        window->boardClicked(-1);
        window->placeElement(ElementKind::R);
        // A single resistor is not yet enough to fit. Adding a capacitor in series after it
        // enables the fit command.
        QVERIFY(!enabled("fitAction"));
        window->boardClicked(0);
        window->chooseSeries();
        window->placeElement(ElementKind::C);
        QVERIFY(enabled("fitAction"));
        QCOMPARE(window->workspace().table.columnCount(), 6);
    }

    void modeRoundTripRestoresTheInitialValues()
    {
        loadExample("voigt_rc.txt");
        buildRandlesByClicks();
        // The fitting start value (column 3) is copied into the simulation Values column (column
        // 1) on the switch.
        window->workspace().table.setCell(2, 3, "123");
        window->switchToSimulation();
        QCOMPARE(cell(2, 1), QString("123"));
        // A value typed in Simulation mode does not flow back: after the return, column 3 still
        // holds 123.
        window->workspace().table.setCell(2, 1, "456");
        window->switchToFitting();
        QCOMPARE(cell(2, 3), QString("123"));
        QCOMPARE(cell(2, 1), QString("1000000"));

        // After Clear Model the table is empty: Simulation mode has nothing to simulate.
        window->clearModel();
        window->switchToSimulation();
        QVERIFY(!enabled("simulateAction"));
    }

    void badDataFileKeepsTheSpectrum()
    {
        loadExample("voigt_rc.txt");
        QTemporaryDir dir;
        // "1,5" has a decimal comma, which this reader refuses. The message must be the only one,
        // and the 41 earlier points must stay.
        const QString bad = writeFile(dir, "bad.txt", "3\n1,5 2 3\n");
        QVERIFY(!bad.isEmpty());
        triggerWithFile("openDataFileAction", bad);
        QCOMPARE(dialogs->messages, QStringList{"Invalid data file"});
        QCOMPARE(window->workspace().measured.size(), size_t(41));
    }

    void fitsStopsAndRestores()
    {
        fitVoigtExample();
        QVERIFY(dialogs->errors.isEmpty());
        // The fitted R1 and R2 must land near 10 and 100 Ohm within the given tolerances.
        QVERIFY(std::abs(cell(2, 3).toDouble() - 10) < 0.5);
        QVERIFY(std::abs(cell(3, 3).toDouble() - 100) < 3);
        QVERIFY(child<QPlainTextEdit>("statisticsBox")->toPlainText().startsWith("Statistics of the model:"));
        QVERIFY(enabled("restoreTool"));
        QVERIFY(enabled("saveFittedSpectrumAction"));
        // The stop button is shown only while a fit runs.
        QVERIFY(!child<QPushButton>("stopButton")->isVisible());

        child<QAction>("restoreTool")->trigger();
        // Restore puts back the start value 30 that the fit replaced and then disables itself
        // until the next fit.
        QCOMPARE(cell(2, 3), QString("30"));
        QVERIFY(!enabled("restoreTool"));

        // Stop pressed while the fit runs: the fit still completes its table.
        child<QComboBox>("algorithmBox")->setCurrentText("NM Simp");
        // A zero timer fires only once the event loop runs, which here is from inside the running
        // NM Simp fit, so the click reaches a fit in progress.
        QTimer::singleShot(0, window.get(), [this] { child<QPushButton>("stopButton")->click(); });
        child<QAction>("fitAction")->trigger();
        // Even a stopped fit fills the error column and leaves the fit command usable.
        QVERIFY(!cell(2, 4).isEmpty());
        QVERIFY(enabled("fitAction"));
    }

    void savesAndReopensAProject()
    {
        loadExample("randles_cpe_warburg.txt");
        buildRandlesByClicks();
        // A changed start value must survive the save and reopen, checked after Clear Model wiped
        // the window.
        window->workspace().table.setCell(1, 3, "25");
        QTemporaryDir dir;
        const QString project = dir.path() + "/work.qvp";
        triggerWithFile("saveProjectAction", project);
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join(';')));
        QVERIFY(QFile::exists(project));

        window->clearModel();
        triggerWithFile("openProjectAction", project);
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join(';')));
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->messages.join(';')));
        QCOMPARE(QString::fromStdString(window->workspace().circuit.code()), QString("R*0-P-1-1*1-R-2-2*"));
        QCOMPARE(cell(1, 3), QString("25"));
        // The project brings back the measured spectrum as well, so fitting is available again and
        // the measured series is drawn.
        QCOMPARE(window->workspace().measured.size(), size_t(61));
        QVERIFY(enabled("fitAction"));
        QVERIFY(window->chart()->hasPoints(ImpedanceChart::Series::Measured));
    }

    // A save that fails part-way (at a file-size limit here) shows the reason, keeps
    // the old file and leaves nothing beside it.
    void aFailedSaveKeepsTheOldFile()
    {
        loadExample("voigt_rc.txt");
        QTemporaryDir dir;
        const QString file = writeFile(dir, "spectrum.txt", "the old contents");
        struct rlimit before {};
        getrlimit(RLIMIT_FSIZE, &before);
        // Lowers the file-size limit to 100 bytes so the save fails part-way with "File too
        // large". SIGXFSZ is ignored so that going past the limit fails the write instead of
        // ending the process.
        struct rlimit limited = before;
        limited.rlim_cur = 100;
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        triggerWithFile("saveSpectrumAction", file);
        // The old limit and handler are restored before any check below, since a failing QCOMPARE
        // returns from the test at once.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(dialogs->errors, QStringList{"Cannot write \"" + file + "\": File too large"});
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the old contents"));
        // Listing hidden files too shows that no temporary file was left beside the kept one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"spectrum.txt"});
    }

    void remembersTheDataDirectory()
    {
        // The settings key "path" starts as the current directory when nothing was saved.
        QSettings settings("Quorvix", "Quorvane");
        QCOMPARE(settings.value("path").toString(), QDir::currentPath());
        loadExample("voigt_rc.txt");
        QCOMPARE(QString::fromStdString(window->workspace().directory), QString(QUORV_SOURCE_DIR) + "/examples");
        // Only Save Path writes it; a new window reads it back.
        init();
        QCOMPARE(QString::fromStdString(window->workspace().directory), QDir::currentPath());
        loadExample("voigt_rc.txt");
        child<QAction>("savePathAction")->trigger();
        // Save Path reports the stored folder, and the next new window starts there.
        QCOMPARE(dialogs->messages.last(), "New path is " + QString(QUORV_SOURCE_DIR) + "/examples");
        init();
        QCOMPARE(QString::fromStdString(window->workspace().directory), QString(QUORV_SOURCE_DIR) + "/examples");
        // The key is removed so later tests start from the current directory again.
        settings.remove("path");
    }

    void loadsTheFileNamedOnTheCommandLine()
    {
        // "/?" prints the usage. A missing file gets its own message and loads nothing. An
        // existing example loads like Open Data File.
        window->loadCommandLineFile({"/?"});
        QCOMPARE(dialogs->messages, QStringList{"Command line format: quorv1 [Path]data_file_name"});
        window->loadCommandLineFile({"no-such-file.txt"});
        QCOMPARE(dialogs->messages.last(),
                 QString("no-such-file.txt file not found. Command line format: quorv1 [Path]data file name"));
        QVERIFY(window->workspace().measured.empty());
        window->loadCommandLineFile({example("coating_two_arcs.txt")});
        QCOMPARE(window->workspace().measured.size(), size_t(71));
        QVERIFY(enabled("saveSpectrumAction"));
    }

    void availabilityRowsFollowTheCircuitAndTheCurves()
    {
        buildRandlesByClicks();
        QVERIFY(enabled("clearModelAction"));
        QVERIFY(enabled("editElementAction"));
        QVERIFY(enabled("placeUserDefinedAction"));
        // Placing the user-defined element resets the algorithm from Powell to LevMarq. It also
        // disables both user-defined commands, since the circuit holds only one such element.
        child<QComboBox>("algorithmBox")->setCurrentText("Powell");
        window->boardClicked(2);
        window->chooseSeries();
        window->placeElement(ElementKind::U);
        QVERIFY(!enabled("placeUserDefinedAction"));
        QVERIFY(!enabled("changeToUserDefinedAction"));
        QVERIFY(enabled("reFormulaEdit"));
        QCOMPARE(child<QComboBox>("algorithmBox")->currentText(), QString("LevMarq"));

        // Clear Model disables everything that needs a circuit, including the user element's
        // fields, and makes the user-defined element available again.
        window->clearModel();
        for (const char* name :
             {"fitAction", "clearModelAction", "simulateAction", "editElementAction", "fitTool", "simulateTool",
              "simulationModeButton", "reFormulaEdit", "negImFormulaEdit", "userParameterCountBox"})
            QVERIFY2(!enabled(name), name);
        QVERIFY(enabled("placeUserDefinedAction"));

        loadExample("voigt_rc.txt");
        QVERIFY(enabled("clearGraphAction"));
        QVERIFY(enabled("fittingModeButton"));
        QVERIFY(enabled("clearMeasuredCurveAction"));
        // Clearing the graph drops the measured spectrum and returns to Simulation mode with
        // fitting unavailable.
        child<QAction>("clearGraphAction")->trigger();
        QVERIFY(child<QRadioButton>("simulationModeButton")->isChecked());
        for (const char* name : {"fittingModeButton", "saveSpectrumAction", "fitAction", "clearMeasuredCurveAction"})
            QVERIFY2(!enabled(name), name);
    }

    void editingAnElementIntoTheUserDefinedOneSelectsTheDefaultAlgorithm()
    {
        buildRandlesByClicks();
        auto* combo = child<QComboBox>("algorithmBox");
        combo->setCurrentText("NM Simp");
        window->boardClicked(1);
        // Turning R1 into U also selects LevMarq and opens the user element's settings page.
        window->editElementTo(ElementKind::U);
        QCOMPARE(QString::fromStdString(window->workspace().circuit.code()), QString("R*0-U-1-1*1-R-2-2*"));
        QCOMPARE(combo->currentText(), QString("LevMarq"));
        QCOMPARE(child<QTabWidget>("settingsPages")->currentWidget()->objectName(), QString("userElementPage"));
        // A second user-defined element is refused: the circuit and the choice stay.
        combo->setCurrentText("Powell");
        window->boardClicked(2);
        window->editElementTo(ElementKind::U);
        QCOMPARE(QString::fromStdString(window->workspace().circuit.code()), QString("R*0-U-1-1*1-R-2-2*"));
        QCOMPARE(combo->currentText(), QString("Powell"));
    }

    void algorithmSelectorSwapsTheIterationField()
    {
        child<QTabWidget>("settingsPages")->setCurrentIndex(0);
        auto* combo = child<QComboBox>("algorithmBox");
        combo->setCurrentText("Powell");
        // Powell uses its own iteration field (default 300) in place of the general one.
        QVERIFY(child<QLineEdit>("powellIterationsEdit")->isVisibleTo(window.get()));
        QVERIFY(!child<QLineEdit>("maxIterationsEdit")->isVisibleTo(window.get()));
        QCOMPARE(child<QLineEdit>("powellIterationsEdit")->text(), QString("300"));
        combo->setCurrentText("NM Simp");
        QVERIFY(child<QLineEdit>("maxIterationsEdit")->isVisibleTo(window.get()));
        // NM Simp shows the general field with 10000 iterations. LevMarq keeps the field but
        // disables it.
        QCOMPARE(child<QLineEdit>("maxIterationsEdit")->text(), QString("10000"));
        QVERIFY(enabled("maxIterationsEdit"));
        combo->setCurrentText("LevMarq");
        QVERIFY(!enabled("maxIterationsEdit"));
    }

    void editsPointWeightsInCustomizedMode()
    {
        loadExample("voigt_rc.txt");
        child<QRadioButton>("customizedButton")->setChecked(true);
        // The handler is called directly after setChecked, and it turns on the weight tool with
        // one marker per point, all weights 1.
        window->customizedWeightingChosen();
        QVERIFY(child<QAction>("pointWeightTool")->isChecked());
        QCOMPARE(window->chart()->weightMarkerCount(), 41);
        QCOMPARE(window->workspace().weights, std::vector<double>(41, 1.0));
        // Picks point 3 for editing, and the editor shows its current weight.
        window->pointClicked(0, 3);
        QCOMPARE(child<QLineEdit>("weightEdit")->text(), QString("1"));
        child<QLineEdit>("weightEdit")->setText("-2");
        child<QPushButton>("weightOkButton")->click();
        // A negative weight is refused with a message and the stored weight stays 1.
        QCOMPARE(dialogs->messages.last(), QString("Invalid Input. Enter a positive real number"));
        QCOMPARE(window->workspace().weights[3], 1.0);
        child<QLineEdit>("weightEdit")->setText("2.5");
        child<QPushButton>("weightOkButton")->click();
        QCOMPARE(window->workspace().weights[3], 2.5);
        // Another weighting mode switches the editor off.
        child<QRadioButton>("amplitudeButton")->click();
        QVERIFY(!child<QAction>("pointWeightTool")->isChecked());
        QVERIFY(!enabled("pointWeightTool"));
        QCOMPARE(window->chart()->weightMarkerCount(), 0);
    }

    void fitModelStaysOffInSimulationMode()
    {
        buildRandlesByClicks();
        // With a circuit built first, loading data keeps Simulation mode.
        loadExample("voigt_rc.txt");
        QVERIFY(child<QRadioButton>("simulationModeButton")->isChecked());
        // Redrawing the measured curve must not offer a fit in Simulation mode.
        child<QAction>("modulusPlotAction")->trigger();
        QVERIFY(!enabled("fitAction"));
        QVERIFY(!enabled("fitTool"));
        child<QRadioButton>("fittingModeButton")->click();
        QVERIFY(enabled("fitAction"));
    }

    void aRunningFitLocksWhatRebuildsTheTable()
    {
        loadExample("voigt_rc.txt");
        buildRandlesByClicks();
        window->boardClicked(2);
        window->chooseSeries();
        window->placeElement(ElementKind::U);
        // Probe once the window is in its fitting state: a changed U-parameter count
        // would rebuild the table and the plan under the minimiser.
        bool probed = false, countUsable = true;
        QTimer probe;
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, window.get(), [&] {
            if (probed || child<QPushButton>("stopButton")->isHidden()) return;
            probed = true;
            countUsable = child<QComboBox>("userParameterCountBox")->isEnabled();
        });
        probe.start();
        child<QAction>("fitAction")->trigger();
        probe.stop();
        QVERIFY(probed);
        // The count box is locked while the fit runs and unlocked after it returns.
        QVERIFY(!countUsable);
        QVERIFY(dialogs->errors.isEmpty());
        QVERIFY(child<QComboBox>("userParameterCountBox")->isEnabled());
    }

    void redrawsAndClearingEndWeightEditing()
    {
        loadExample("voigt_rc.txt");
        child<QRadioButton>("customizedButton")->setChecked(true);
        window->customizedWeightingChosen();
        QVERIFY(child<QAction>("pointWeightTool")->isChecked());
        // Any redraw ends weight editing and removes the markers. Clearing the measured curve also
        // disables the tool.
        child<QAction>("modulusPlotAction")->trigger();
        QVERIFY(!child<QAction>("pointWeightTool")->isChecked());
        QCOMPARE(window->chart()->weightMarkerCount(), 0);

        child<QAction>("pointWeightTool")->trigger();
        QCOMPARE(window->chart()->weightMarkerCount(), 41);
        // The queued confirmation answers the clear command's question.
        dialogs->confirmations.push_back(true);
        child<QAction>("clearMeasuredCurveAction")->trigger();
        QVERIFY(!child<QAction>("pointWeightTool")->isChecked());
        QVERIFY(!enabled("pointWeightTool"));
        QCOMPARE(window->chart()->weightMarkerCount(), 0);
    }

    void openingAProjectShowsItsMode()
    {
        loadExample("voigt_rc.txt");
        buildRandlesByClicks();
        window->switchToSimulation();
        QTemporaryDir dir;
        const QString simulationProject = dir.path() + "/simulation.qvp";
        triggerWithFile("saveProjectAction", simulationProject);
        window->switchToFitting();
        const QString fittingProject = dir.path() + "/fitting.qvp";
        triggerWithFile("saveProjectAction", fittingProject);

        // Opening a project switches to the mode it was saved in, with that mode's fields and
        // commands enabled.
        triggerWithFile("openProjectAction", simulationProject);
        QVERIFY(child<QRadioButton>("simulationModeButton")->isChecked());
        QVERIFY(child<QLineEdit>("simulationFromEdit")->isEnabled());
        QVERIFY(!enabled("fitAction"));
        QVERIFY(enabled("simulateAction"));

        triggerWithFile("openProjectAction", fittingProject);
        QVERIFY(child<QRadioButton>("fittingModeButton")->isChecked());
        QVERIFY(!child<QLineEdit>("simulationFromEdit")->isEnabled());
        QVERIFY(enabled("unweightedButton"));
        QVERIFY(enabled("fitAction"));
        QVERIFY(!enabled("simulateAction"));
        // Fitting mode brings back its six table columns.
        QCOMPARE(window->workspace().table.columnCount(), 6);
        QVERIFY(dialogs->errors.isEmpty());
    }

    void aProjectWithoutDataLeavesFittingUnavailable()
    {
        buildRandlesByClicks();
        QTemporaryDir dir;
        const QString project = dir.path() + "/nodata.qvp";
        triggerWithFile("saveProjectAction", project);
        loadExample("voigt_rc.txt");
        QVERIFY(enabled("fittingModeButton"));
        // A project without data drops the loaded spectrum, so fitting becomes unavailable and
        // Simulation mode is chosen.
        triggerWithFile("openProjectAction", project);
        QVERIFY(window->workspace().measured.empty());
        QVERIFY(!enabled("fittingModeButton"));
        QVERIFY(child<QRadioButton>("simulationModeButton")->isChecked());
        QVERIFY(enabled("simulateAction"));
    }

    void destroysAShownWindow()
    {
        // The table view asks the workspace for its headers while it is hidden: closing
        // a shown window after a fit takes its views down without touching a freed table.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        loadExample("voigt_rc.txt");
        buildRandlesByClicks();
        child<QAction>("fitAction")->trigger();
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join(';')));
        QCOMPARE(window->fitRecord().made, true);
        // QPointer becomes null when its object is deleted, so both checks show the view and its
        // model were destroyed with the window.
        QPointer<QTableView> view = child<QTableView>("parameterTable");
        QPointer<QAbstractItemModel> model = view->model();
        window.reset();
        QVERIFY(view.isNull());
        QVERIFY(model.isNull());
    }

    void stopClearsStaleResultsAndKeepsTheWindowBusyUntilTheFitEnds()
    {
        fitVoigtExample();
        QVERIFY(!child<QPlainTextEdit>("statisticsBox")->toPlainText().isEmpty());
        QVERIFY(!errorColumn().join("").isEmpty());

        child<QComboBox>("algorithmBox")->setCurrentText("NM Simp");
        auto* stop = child<QPushButton>("stopButton");
        // The probe clicks stop once, as soon as the button is shown and enabled, and records the
        // statistics, error column and cursor at that moment. On later passes it notes whether the
        // fit tool or file menu came back before the fit returned.
        bool stopped = false, unlockedEarly = false;
        QString statisticsAtStop = "unset", errorsAtStop = "unset";
        Qt::CursorShape cursorAtStop = Qt::ArrowCursor;
        QTimer probe;
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, window.get(), [&] {
            if (!stopped && !stop->isHidden() && stop->isEnabled()) {
                stopped = true;
                stop->click();
                statisticsAtStop = child<QPlainTextEdit>("statisticsBox")->toPlainText();
                errorsAtStop = errorColumn().join("");
                if (QApplication::overrideCursor()) cursorAtStop = QApplication::overrideCursor()->shape();
            } else if (stopped && (enabled("fitTool") || enabled("fileMenu"))) {
                unlockedEarly = true;  // the fit has not returned yet
            }
        });
        probe.start();
        child<QAction>("fitAction")->trigger();
        probe.stop();
        QVERIFY(stopped);
        // The button reached the minimiser: it ended the run early and said so.
        QVERIFY2(dialogs->messages.contains("Fitting is stopped by user"), qPrintable(dialogs->messages.join(';')));
        // Stopping clears the results of the previous fit at once and keeps the wait cursor.
        QCOMPARE(statisticsAtStop, QString());
        QCOMPARE(errorsAtStop, QString());
        QCOMPARE(cursorAtStop, Qt::WaitCursor);
        QVERIFY(!unlockedEarly);
        // Once the fit has returned, its own results stand and the window is free.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(child<QPlainTextEdit>("statisticsBox")->toPlainText().startsWith("Statistics of the model:"));
        QVERIFY(!errorColumn().join("").isEmpty());
        QVERIFY(enabled("fitTool"));
        QVERIFY(stop->isHidden());
    }

    void clearingACurveScalesTheAxesToTheCurvesLeft_data()
    {
        // R1 and R2 get the same value, entered in Values column 1 of Simulation mode.
        QTest::addColumn<QString>("resistances");  // R1 and R2 of the simulation
        QTest::addColumn<QString>("clear");
        QTest::addColumn<double>("largestShown");  // of Z' on the bottom axis, afterwards
        // The measured Z' of voigt_rc.txt lies between 10 and 111 Ohm.
        QTest::newRow("simulated curve far beyond the data") << "1000"
                                                             << "clearSimulatedCurveAction" << 150.0;
        // 1-Ohm resistors keep the simulation below the data. Clearing the data must shrink the
        // axis to 5 or less.
        QTest::newRow("data far beyond the simulated curve") << "1"
                                                             << "clearMeasuredCurveAction" << 5.0;
        QTest::newRow("graph") << "1000"
                               << "clearGraphAction" << 1.0;
    }

    void clearingACurveScalesTheAxesToTheCurvesLeft()
    {
        QFETCH(QString, resistances);
        QFETCH(QString, clear);
        QFETCH(double, largestShown);
        loadExample("voigt_rc.txt");
        buildVoigtByClicks();
        child<QRadioButton>("simulationModeButton")->click();
        QAbstractItemModel* model = child<QTableView>("parameterTable")->model();
        for (int row : {1, 2}) QVERIFY(model->setData(model->index(row, 1), resistances, Qt::EditRole));
        child<QAction>("simulateAction")->trigger();
        // The clear commands ask for confirmation, answered here with yes.
        dialogs->confirmations.push_back(true);
        child<QAction>(qPrintable(clear))->trigger();
        QVERIFY2(bottomAxisMax() <= largestShown, qPrintable(QString::number(bottomAxisMax())));
    }

    void aProjectWhoseCircuitCannotBeReplayedKeepsTheWorkspace()
    {
        fitVoigtExample();
        QTemporaryDir dir;
        const QString project = dir.path() + "/corrupt.qvp";
        triggerWithFile("saveProjectAction", project);
        QFile file(project);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        // The project stores the circuit code on its own CRLF line. Replacing it with unparsable
        // text leaves the rest of the file readable.
        QVERIFY(text.contains("\r\nR*0-C-1-1*1-R-2-2*\r\n"));
        text.replace("\r\nR*0-C-1-1*1-R-2-2*\r\n", "\r\na circuit of plain words\r\n");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();

        const QString statistics = child<QPlainTextEdit>("statisticsBox")->toPlainText();
        triggerWithFile("openProjectAction", project);
        // The refused project leaves the circuit, the table, the statistics and the 41 fitted
        // points as they were.
        QCOMPARE(dialogs->messages, QStringList{"Invalid data file"});
        QCOMPARE(QString::fromStdString(window->workspace().circuit.code()), QString("R*0-C-1-1*1-R-2-2*"));
        QCOMPARE(window->workspace().table.rowCount(), 4);
        QCOMPARE(child<QPlainTextEdit>("statisticsBox")->toPlainText(), statistics);
        QCOMPARE(window->workspace().fitted.size(), size_t(41));
    }

    void addResultsToFileCreatesTheFileAndAddsToIt()
    {
        fitVoigtExample();
        QTemporaryDir dir;
        const QString results = dir.path() + "/results.txt";
        for (int fit = 0; fit < 2; ++fit) {
            triggerWithFile("addResultsAction", results);
        }
        // A save dialog, which takes a new name, and no question before adding.
        QCOMPARE(dialogs->fileDialogs.mid(dialogs->fileDialogs.size() - 2), (QStringList{"append", "append"}));
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->messages.join(';')));
        QFile file(results);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Splitting on newlines gives two equal lines and the empty tail after the last newline.
        QCOMPARE(lines.size(), 3);  // two lines and the end
        QCOMPARE(lines[0], lines[1]);
        // Each line starts with a space and the fitted R1 value from column 3.
        QVERIFY(lines[0].startsWith(" " + cell(1, 3).toLatin1() + " "));
    }

    void addResultsToFileWritesTheStatisticOfTheFitsWeighting()
    {
        loadExample("voigt_rc.txt");
        buildVoigtByClicks();
        child<QRadioButton>("parametricButton")->click();
        child<QAction>("fitAction")->trigger();
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join(';')));
        const FitStatistics& statistics = window->fitRecord().statistics;
        QCOMPARE(window->fitRecord().weighting, Weighting::Parametric);
        // The two statistics must differ, or the check could not show which weighting's statistic
        // was written.
        QVERIFY(formatShort(statistics.parametric) != formatShort(statistics.amplitude));

        QTemporaryDir dir;
        const QString results = dir.path() + "/results.txt";
        triggerWithFile("addResultsAction", results);
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->messages.join(';')));
        QFile file(results);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString line = QString::fromLatin1(file.readAll());
        QString expected;
        // Expected line: " value error" for each of the three rows, then the statistic and CRLF.
        // The statistic uses the locale's decimal point when that is a single ASCII character, and
        // '.' otherwise.
        for (int row = 1; row <= 3; ++row) expected += " " + cell(row, 3) + " " + cell(row, 4);
        const QString point = QLocale().decimalPoint();
        const char separator = point.size() == 1 && point[0].unicode() < 128 ? char(point[0].unicode()) : '.';
        expected += " " + QString::fromStdString(formatShort(statistics.parametric, separator)) + "\r\n";
        QCOMPARE(line, expected);
    }

    void openDataFileReplacesTheWholeSpectrumState()
    {
        fitVoigtExample();
        QCOMPARE(window->workspace().fitted.size(), size_t(41));
        QVERIFY(window->chart()->hasPoints(ImpedanceChart::Series::Fitted));
        QVERIFY(enabled("saveFittedSpectrumAction"));

        loadExample("coating_two_arcs.txt");
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(window->workspace().measured.size(), size_t(71));
        // The old fit belonged to the old points: nothing of it is kept, drawn or saved.
        QVERIFY(window->workspace().fitted.empty());
        QVERIFY(!window->chart()->hasPoints(ImpedanceChart::Series::Fitted));
        QVERIFY(!enabled("saveFittedSpectrumAction"));
        QVERIFY(window->workspace().weights.empty());
        QVERIFY(!window->workspace().fragmentMode);
    }

    void everyCommandTheAvailabilityRowsNameExists()
    {
        // Every command named in the availability rows must match a registered object.
        QCOMPARE(window->availability().unregisteredNames(), QStringList());
    }

    void shownTextsAreSpeltRight()
    {
        QCOMPARE(child<QAction>("placeCapacitorAction")->text(), QString("C - Capacitor"));
        QCOMPARE(child<QAction>("changeToCapacitorAction")->text(), QString("C - Capacitor"));
        buildRandlesByClicks();
        // Zero simulation points are refused with one message naming the field.
        child<QLineEdit>("simulationPointsEdit")->setText("0");
        child<QAction>("simulateAction")->trigger();
        QCOMPARE(dialogs->messages, QStringList{"Invalid numeric input: Points!"});
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
