#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "circuit/parameter_table.h"
#include "impedance_chart.h"
#include "main_window.h"
#include "scripted_dialogs.h"

using namespace quorv;
using namespace quorv::app;
using quorv::app::test::ScriptedDialogs;

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir settingsDir;
    std::unique_ptr<MainWindow> window;
    ScriptedDialogs* dialogs = nullptr;

    bool enabled(const char* name) { return window->availability().isEnabled(name); }
    template <typename T>
    T* child(const char* name)
    {
        T* w = window->findChild<T*>(name);
        if (!w) qFatal("no control %s", name);
        return w;
    }
    QString cell(int row, int column) { return QString::fromStdString(window->workspace().table.cell(row, column)); }
    static QString example(const char* name) { return QString(QUORV_SOURCE_DIR) + "/examples/" + name; }

    // R1 in series with (CPE1 parallel R2), by clicks on the board and its menus.
    void buildRandlesByClicks()
    {
        window->boardClicked(-1);
        window->placeElement(ElementKind::R);
        window->boardClicked(0);
        window->chooseSeries();
        window->placeElement(ElementKind::P);
        window->boardClicked(1);
        window->chooseParallel();
        window->placeElement(ElementKind::R);
    }

    void loadExample(const char* name)
    {
        dialogs->files.push_back(example(name));
        child<QAction>("openDataFileAction")->trigger();
    }

private slots:
    void initTestCase()
    {
        // The remembered directory goes to a private settings store, never the user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    }

    void init()
    {
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        window = std::make_unique<MainWindow>(std::move(d));
    }

    void cleanup() { window.reset(); }

    void startsInSimulationModeWithNothingToRun()
    {
        QCOMPARE(window->windowTitle(), QString("Quorvane"));
        QVERIFY(child<QRadioButton>("simulationModeButton")->isChecked());
        for (const char* name : {"fittingModeButton", "simulationModeButton", "fitAction", "simulateAction", "clearModelAction",
                                 "editElementAction", "saveSpectrumAction", "fitTool", "restoreTool", "nyquistPlotAction"})
            QVERIFY2(!enabled(name), name);
        QVERIFY(enabled("openDataFileAction"));
        QVERIFY(enabled("saveProjectAction"));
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
        QVERIFY(!enabled("fitAction"));  // Simulation mode
        QCOMPARE(window->workspace().table.rowCount(), 5);
        QCOMPARE(cell(1, 1), QString("1000"));

        child<QAction>("simulateAction")->trigger();
        QCOMPARE(window->workspace().simulated.size(), size_t(101));
        QVERIFY(enabled("saveSimulatedSpectrumAction"));
        QVERIFY(window->chart()->hasPoints(ImpedanceChart::Series::Simulated));
    }

    void aMeasuredSpectrumAloneDoesNotEnableFitting()
    {
        loadExample("randles_cpe_warburg.txt");
        QCOMPARE(window->workspace().measured.size(), size_t(61));
        QVERIFY(child<QRadioButton>("fittingModeButton")->isChecked());
        QVERIFY(!enabled("fitAction"));
        QVERIFY(enabled("saveSpectrumAction"));
        window->boardClicked(-1);
        window->placeElement(ElementKind::R);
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
        window->workspace().table.setCell(2, 3, "123");
        window->switchToSimulation();
        QCOMPARE(cell(2, 1), QString("123"));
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
        const QString bad = dir.path() + "/bad.txt";
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("3\n1,5 2 3\n");
        f.close();
        dialogs->files.push_back(bad);
        child<QAction>("openDataFileAction")->trigger();
        QCOMPARE(dialogs->messages, QStringList{"Invalid data file"});
        QCOMPARE(window->workspace().measured.size(), size_t(41));
    }

    void fitsStopsAndRestores()
    {
        loadExample("voigt_rc.txt");
        window->boardClicked(-1);
        window->placeElement(ElementKind::R);
        window->boardClicked(0);
        window->chooseSeries();
        window->placeElement(ElementKind::C);
        window->boardClicked(1);
        window->chooseParallel();
        window->placeElement(ElementKind::R);
        // Rows: C1, R1, R2.
        window->workspace().table.setCell(1, 3, "3e-5");
        window->workspace().table.setCell(2, 3, "30");
        window->workspace().table.setCell(3, 3, "300");
        child<QAction>("fitAction")->trigger();
        QVERIFY(dialogs->errors.isEmpty());
        QVERIFY(std::abs(cell(2, 3).toDouble() - 10) < 0.5);
        QVERIFY(std::abs(cell(3, 3).toDouble() - 100) < 3);
        QVERIFY(child<QPlainTextEdit>("statisticsBox")->toPlainText().startsWith("Statistics of the model:"));
        QVERIFY(enabled("restoreTool"));
        QVERIFY(enabled("saveFittedSpectrumAction"));
        QVERIFY(!child<QPushButton>("stopButton")->isVisible());

        child<QAction>("restoreTool")->trigger();
        QCOMPARE(cell(2, 3), QString("30"));
        QVERIFY(!enabled("restoreTool"));

        // Stop pressed while the fit runs: the fit still completes its table.
        window->workspace().settings.algorithm = "NM Simp";
        child<QComboBox>("algorithmBox")->setCurrentText("NM Simp");
        QTimer::singleShot(0, window.get(), [this] { window->stopFit(); });
        child<QAction>("fitAction")->trigger();
        QVERIFY(!cell(2, 4).isEmpty());
        QVERIFY(enabled("fitAction"));
    }

    void savesAndReopensAProject()
    {
        loadExample("randles_cpe_warburg.txt");
        buildRandlesByClicks();
        window->workspace().table.setCell(1, 3, "25");
        QTemporaryDir dir;
        const QString project = dir.path() + "/work.qvp";
        dialogs->files.push_back(project);
        child<QAction>("saveProjectAction")->trigger();
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join(';')));
        QVERIFY(QFile::exists(project));

        window->clearModel();
        dialogs->files.push_back(project);
        child<QAction>("openProjectAction")->trigger();
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join(';')));
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->messages.join(';')));
        QCOMPARE(QString::fromStdString(window->workspace().circuit.code()), QString("R*0-P-1-1*1-R-2-2*"));
        QCOMPARE(cell(1, 3), QString("25"));
        QCOMPARE(window->workspace().measured.size(), size_t(61));
        QVERIFY(enabled("fitAction"));
        QVERIFY(window->chart()->hasPoints(ImpedanceChart::Series::Measured));
    }

    void remembersTheDataDirectory()
    {
        QSettings settings("Quorvix", "Quorvane");
        QCOMPARE(settings.value("path").toString(), QDir::currentPath());
        loadExample("voigt_rc.txt");
        QCOMPARE(QString::fromStdString(window->workspace().directory), QString(QUORV_SOURCE_DIR) + "/examples");
        // Only Save Path writes it; a new window reads it back.
        init();
        QCOMPARE(QString::fromStdString(window->workspace().directory), QDir::currentPath());
        loadExample("voigt_rc.txt");
        child<QAction>("savePathAction")->trigger();
        QCOMPARE(dialogs->messages.last(), "New path is " + QString(QUORV_SOURCE_DIR) + "/examples");
        init();
        QCOMPARE(QString::fromStdString(window->workspace().directory), QString(QUORV_SOURCE_DIR) + "/examples");
        settings.remove("path");
    }

    void loadsTheFileNamedOnTheCommandLine()
    {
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
        window->boardClicked(2);
        window->chooseSeries();
        window->placeElement(ElementKind::U);
        QVERIFY(!enabled("placeUserDefinedAction"));
        QVERIFY(!enabled("changeToUserDefinedAction"));
        QVERIFY(enabled("reFormulaEdit"));
        QCOMPARE(child<QComboBox>("algorithmBox")->currentText(), QString("LevMarq"));

        window->clearModel();
        for (const char* name : {"fitAction", "clearModelAction", "simulateAction", "editElementAction", "fitTool",
                                 "simulateTool", "simulationModeButton", "reFormulaEdit", "negImFormulaEdit", "userParameterCountBox"})
            QVERIFY2(!enabled(name), name);
        QVERIFY(enabled("placeUserDefinedAction"));

        loadExample("voigt_rc.txt");
        QVERIFY(enabled("clearGraphAction"));
        QVERIFY(enabled("fittingModeButton"));
        QVERIFY(enabled("clearMeasuredCurveAction"));
        child<QAction>("clearGraphAction")->trigger();
        QVERIFY(child<QRadioButton>("simulationModeButton")->isChecked());
        for (const char* name : {"fittingModeButton", "saveSpectrumAction", "fitAction", "clearMeasuredCurveAction"})
            QVERIFY2(!enabled(name), name);
    }

    void algorithmSelectorSwapsTheIterationField()
    {
        child<QTabWidget>("settingsPages")->setCurrentIndex(0);
        auto* combo = child<QComboBox>("algorithmBox");
        combo->setCurrentText("Powell");
        QVERIFY(child<QLineEdit>("powellIterationsEdit")->isVisibleTo(window.get()));
        QVERIFY(!child<QLineEdit>("maxIterationsEdit")->isVisibleTo(window.get()));
        QCOMPARE(child<QLineEdit>("powellIterationsEdit")->text(), QString("300"));
        combo->setCurrentText("NM Simp");
        QVERIFY(child<QLineEdit>("maxIterationsEdit")->isVisibleTo(window.get()));
        QCOMPARE(child<QLineEdit>("maxIterationsEdit")->text(), QString("10000"));
        QVERIFY(enabled("maxIterationsEdit"));
        combo->setCurrentText("LevMarq");
        QVERIFY(!enabled("maxIterationsEdit"));
    }

    void editsPointWeightsInCustomizedMode()
    {
        loadExample("voigt_rc.txt");
        child<QRadioButton>("customizedButton")->setChecked(true);
        window->customizedWeightingChosen();
        QVERIFY(child<QAction>("pointWeightTool")->isChecked());
        QCOMPARE(window->chart()->weightMarkerCount(), 41);
        QCOMPARE(window->workspace().weights, std::vector<double>(41, 1.0));
        window->pointClicked(0, 3);
        QCOMPARE(child<QLineEdit>("weightEdit")->text(), QString("1"));
        child<QLineEdit>("weightEdit")->setText("-2");
        child<QPushButton>("weightOkButton")->click();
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
        child<QAction>("modulusPlotAction")->trigger();
        QVERIFY(!child<QAction>("pointWeightTool")->isChecked());
        QCOMPARE(window->chart()->weightMarkerCount(), 0);

        child<QAction>("pointWeightTool")->trigger();
        QCOMPARE(window->chart()->weightMarkerCount(), 41);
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
        dialogs->files.push_back(simulationProject);
        child<QAction>("saveProjectAction")->trigger();
        window->switchToFitting();
        const QString fittingProject = dir.path() + "/fitting.qvp";
        dialogs->files.push_back(fittingProject);
        child<QAction>("saveProjectAction")->trigger();

        dialogs->files.push_back(simulationProject);
        child<QAction>("openProjectAction")->trigger();
        QVERIFY(child<QRadioButton>("simulationModeButton")->isChecked());
        QVERIFY(child<QLineEdit>("simulationFromEdit")->isEnabled());
        QVERIFY(!enabled("fitAction"));
        QVERIFY(enabled("simulateAction"));

        dialogs->files.push_back(fittingProject);
        child<QAction>("openProjectAction")->trigger();
        QVERIFY(child<QRadioButton>("fittingModeButton")->isChecked());
        QVERIFY(!child<QLineEdit>("simulationFromEdit")->isEnabled());
        QVERIFY(enabled("unweightedButton"));
        QVERIFY(enabled("fitAction"));
        QVERIFY(!enabled("simulateAction"));
        QCOMPARE(window->workspace().table.columnCount(), 6);
        QVERIFY(dialogs->errors.isEmpty());
    }

    void aProjectWithoutDataLeavesFittingUnavailable()
    {
        buildRandlesByClicks();
        QTemporaryDir dir;
        const QString project = dir.path() + "/nodata.qvp";
        dialogs->files.push_back(project);
        child<QAction>("saveProjectAction")->trigger();
        loadExample("voigt_rc.txt");
        QVERIFY(enabled("fittingModeButton"));
        dialogs->files.push_back(project);
        child<QAction>("openProjectAction")->trigger();
        QVERIFY(window->workspace().measured.empty());
        QVERIFY(!enabled("fittingModeButton"));
        QVERIFY(child<QRadioButton>("simulationModeButton")->isChecked());
        QVERIFY(enabled("simulateAction"));
    }

    void destroysAShownWindow()
    {
        // The table view asks the workspace for its headers while it is hidden.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        loadExample("voigt_rc.txt");
        buildRandlesByClicks();
        child<QAction>("fitAction")->trigger();
        window.reset();
    }

    void screenshotWhenAsked()
    {
        const QByteArray dir = qgetenv("QUORV_SCREENSHOT_DIR");
        if (dir.isEmpty()) QSKIP("set QUORV_SCREENSHOT_DIR to write screenshots");
        window->resize(1280, 800);
        window->show();
        loadExample("randles_cpe_warburg.txt");
        buildRandlesByClicks();
        window->boardClicked(2);
        window->chooseSeries();
        window->placeElement(ElementKind::W);
        child<QAction>("fitAction")->trigger();
        QTest::qWait(50);
        window->grab().save(QString(dir) + "/main_1280x800.png");
        window->resize(1024, 700);
        QTest::qWait(50);
        window->grab().save(QString(dir) + "/main_1024x700.png");
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
