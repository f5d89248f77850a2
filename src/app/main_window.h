#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

#include "analyses/drt.h"
#include "analyses/fragment.h"
#include "analyses/impedance_arithmetic.h"
#include "analyses/representations.h"
#include "circuit/circuit.h"
#include "command_availability.h"
#include "fitting/fit_driver.h"
#include "report/html_report.h"
#include "user_dialogs.h"
#include "workspace/workspace.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;

namespace quorv::app {

class BoardWidget;
class CircuitSuggestionWindow;
class DrtWindow;
class FitDetailsDialog;
class ImpedanceChart;
class LinearKkWindow;
class LogKkWindow;
class LomWindow;
class MultiplyDialog;
class OtherPlotsWindow;
class PlotSettingsPanel;
class ResidualsWindow;
class SubtractElementDialog;
class ModelLibraryWindow;
class ReportDialog;
class SeriesDialog;
class ParameterTableModel;

// The main window: menus, tool bar, circuit board, parameter table, settings
// pages, the impedance chart and the statistics box over one workspace. Each
// command is one handler named by what it does; the handlers of one feature
// live in their own file (main_window_<feature>.cpp). Command availability goes
// through CommandAvailability only.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(std::unique_ptr<UserDialogs> dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    Workspace& workspace() { return ws_; }
    const FitRecord& fitRecord() const { return fitRecord_; }
    CommandAvailability& availability() { return availability_; }
    ImpedanceChart* chart() const { return chart_; }
    const FragmentSelection& fragment() const { return fragment_; }
    // Runs the command-line load of the first argument (at the end of start-up).
    void loadCommandLineFile(const QStringList& arguments);

    // Board commands, public so that tests can drive them as clicks would.
    void boardClicked(int element);
    void chooseSeries();
    void chooseParallel();
    void placeElement(ElementKind kind);
    void editElementTo(ElementKind kind);

public slots:
    void openDataFile();
    void importInstrumentFile();
    void openProject();
    void saveProject();
    void saveSpectrum();
    void saveFittedSpectrum();
    void saveSimulatedSpectrum();
    void addResultsToFile();
    void exportParameterTable();
    void savePath();
    void clearModel();
    void openChangeElementMenu();
    void switchToFitting();
    void switchToSimulation();
    void userParameterCountChanged();
    void algorithmChanged();
    void simulateModel();
    void fitModel();
    void stopFit();
    void restorePreviousParameters();
    void showNyquistPlot();
    void showModulusPlot();
    void showPhasePlot();
    void clearGraph();
    void clearMeasuredCurve();
    void clearFittedCurve();
    void clearSimulatedCurve();
    void customizedWeightingChosen();
    void toggleWeightEditing();
    void applyPointWeight();
    void weightingChosen();
    void pointClicked(int series, int index);
    // Analyses and spectrum arithmetic (main_window_analysis.cpp).
    void linearKkCheck();
    void logKkCheck();
    void lomAnalysis();
    void showResiduals();
    void showOtherPlot(OtherPlot plot);
    void multiplyByConstant();
    void normaliseByZmax();
    void subtractElement();
    void subtractCircuitSeries();
    void subtractCircuitParallel();
    // Fragmentary analysis and point editing (main_window_fragment.cpp).
    void startFragmentaryAnalysis();
    void endFragmentaryAnalysis();
    void moveLowerBound(int position);
    void moveUpperBound(int position);
    void togglePointDeletion();
    void togglePointCoordinates();
    // Chart interaction (main_window_chart.cpp).
    void toggleChartZoom();
    void toggleOneToOne();
    void toggleChartMaximised();
    void toggleEqualAxes();
    // The library, report, suggestion and help windows (main_window_secondary.cpp).
    void openModelLibrary();
    void loadLibraryCircuit(const QString& code);
    void openReportDialog();
    void createHtmlReport(const quorv::ReportOptions& options);
    void suggestCircuit();
    void openOnlineHelp();
    void openHomePage();
    void showAbout();
    // The windows over the last fit, a series of files and the DRT (main_window_tools.cpp).
    void showFitDetails();
    void openFitSeries();
    void openDrtWindow();
    // A spectrum of a fitted series, with its values in "Result/In.Val.".
    void loadSeriesResult(const QString& path, const QList<double>& values);
    // The peaks of a DRT as start values of a series-of-RC/CPE circuit.
    void usePeaksAsStartValues(const quorv::DrtResult& result);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Construction, in main_window.cpp.
    void createActions();
    void createMenus();
    void createToolBar();
    QWidget* createLeftPanel();
    QWidget* createRightPanel();
    QWidget* createFittingPage();
    QWidget* createSimulationPage();
    QWidget* createUserElementPage();
    void createPopupMenus();
    void initialiseWorkspace();
    QAction* action(const char* name, const QString& caption, void (MainWindow::*handler)() = nullptr);
    void registerCommands();

    // Helpers shared by the features.
    AvailabilityContext context() const;
    void runCommand(const std::function<void()>& command);
    // A message box with an OK button.
    void showMessage(const QString& text);
    void syncSettingsFromWidgets();
    void syncWidgetsFromSettings();
    void refreshTable();
    void fitTableColumns();
    void refreshCircuitCommands();
    void rememberDirectoryOf(const QString& file);
    QString rememberedDirectory() const;
    void finishDataLoad(bool measuredChanged);
    void showStatisticsBox();
    void setDeviationWarning(bool visible);
    void redraw(Representation representation);
    // The axis rule, after a curve was cleared: fixed limits around a curve whose Z'
    // or -Z'' values are all equal, else automatic scaling to the curves left.
    void applyAxisRule();
    void scaleAxes();
    void afterSeriesChanged();
    void setFittingWindowState(bool on);
    // After Stop, while the fit finishes: stale results cleared, the window busy.
    void showStopping();
    void endBusy();
    void selectMode(WorkMode mode);
    void setAlgorithmText(const QString& text);
    QRadioButton* weightingButton(Weighting mode) const;
    char decimalSeparator() const;
    void showFileName(const QString& text);
    // Loads a data file as "Open Data File" does once its name is chosen.
    bool loadDataFile(const QString& path);
    // An open "Fit details" dialog follows each new fit.
    void refreshFitDetails();
    void setWeightEditing(bool on);
    void showWeightMarkers();
    void createAnalysisWindows();
    void applySubtractElement();
    void applyMultiply();
    void subtractCircuit(Connection connection);
    // After the measured spectrum changed in place: the Nyquist redraw.
    void measuredChanged();
    // Open analysis windows follow the spectrum (or say they cannot).
    void notifyAnalysisWindows();
    QWidget* createFragmentBar(QWidget* parent);
    void syncFragmentBar();
    void showFragmentMarkers();
    // The point modes: at most one of deletion, coordinates and weight editing.
    void setPointDeletion(bool on);
    void setPointCoordinates(bool on);
    void showPointInformation(int series, int index);
    void createChartMenus();
    // After the axes were scaled: the manual ranges of the settings panel, and the
    // equal scale of "Rescale 1:1" or of "Equal axes" in the Nyquist plot.
    void keepEqualScale();
    // Clears the board and builds the circuit of a code on it, as the user's clicks would.
    void rebuildBoardFrom(const std::string& code);
    // A user-defined element on the board: its page and commands, and the algorithm it selects.
    void showUserElementSettings();
    // A "?" button whose click shows the help text in a message box.
    QToolButton* shortHelp(const char* name, const char* text, QWidget* parent);
    QImage chartImage() const;

    Workspace ws_;
    FitRecord fitRecord_;
    std::unique_ptr<UserDialogs> dialogs_;
    CommandAvailability availability_;
    Representation representation_ = Representation::Nyquist;
    size_t clickedElement_ = 0;
    InsertionMode insertionMode_ = InsertionMode::Series;
    FitControl* runningFit_ = nullptr;
    bool fitting_ = false;
    bool closeAfterFit_ = false;
    bool busy_ = false;
    bool weightEditing_ = false;
    int weightPoint_ = -1;

    QSplitter* leftPanel_ = nullptr;
    QWidget* settingsBlock_ = nullptr;
    bool leftPanelSized_ = false;
    BoardWidget* board_ = nullptr;
    QScrollArea* boardArea_ = nullptr;
    QTableView* tableView_ = nullptr;
    ParameterTableModel* tableModel_ = nullptr;
    QWidget* parameterPanel_ = nullptr;
    QLabel* fittingTableCaption_ = nullptr;
    QLabel* simulationTableCaption_ = nullptr;
    QTabWidget* settingsPages_ = nullptr;
    QWidget* fittingPage_ = nullptr;
    QWidget* simulationPage_ = nullptr;
    QWidget* userPage_ = nullptr;
    QComboBox* algorithm_ = nullptr;
    QLineEdit* iterations_ = nullptr;
    QLineEdit* iterationsPowell_ = nullptr;
    QRadioButton* weighting_[std::size(kWeightingTable)] = {};  // by Weighting number - 1
    QGroupBox* functionGroup_ = nullptr;
    QGroupBox* algorithmGroup_ = nullptr;
    QGroupBox* iterationsGroup_ = nullptr;
    QGroupBox* modeGroup_ = nullptr;
    QRadioButton* fittingMode_ = nullptr;
    QRadioButton* simulationMode_ = nullptr;
    QLineEdit* simFrom_ = nullptr;
    QLineEdit* simTo_ = nullptr;
    QLineEdit* simPoints_ = nullptr;
    QLineEdit* reFormula_ = nullptr;
    QLineEdit* imFormula_ = nullptr;
    QComboBox* userParameterCount_ = nullptr;
    ImpedanceChart* chart_ = nullptr;
    QPlainTextEdit* statisticsBox_ = nullptr;
    QLabel* deviationWarning_ = nullptr;
    QLabel* warningCaption_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* pointInfo_ = nullptr;
    QWidget* weightEditor_ = nullptr;
    QLineEdit* weightEdit_ = nullptr;
    QMenu* connectionMenu_ = nullptr;
    QMenu* placeElementMenu_ = nullptr;
    QMenu* changeElementMenu_ = nullptr;

    FragmentSelection fragment_;
    bool pointDeletion_ = false;
    bool chartZoom_ = false;
    bool oneToOne_ = false;
    bool chartMaximised_ = false;
    QMenu* chartMenu_ = nullptr;
    QMenu* chartDoubleClickMenu_ = nullptr;
    PlotSettingsPanel* plotSettings_ = nullptr;
    bool pointCoordinates_ = false;
    QWidget* fragmentBar_ = nullptr;
    QScrollBar* lowerBound_ = nullptr;
    QScrollBar* upperBound_ = nullptr;
    QLabel* pointInfoLabels_[3] = {};
    LinearKkWindow* linearKkWindow_ = nullptr;
    LogKkWindow* logKkWindow_ = nullptr;
    LomWindow* lomWindow_ = nullptr;
    ResidualsWindow* residualsWindow_ = nullptr;
    OtherPlotsWindow* otherPlotsWindow_ = nullptr;
    SubtractElementDialog* subtractElementDialog_ = nullptr;
    MultiplyDialog* multiplyDialog_ = nullptr;
    ModelLibraryWindow* library_ = nullptr;
    ReportDialog* reportDialog_ = nullptr;
    CircuitSuggestionWindow* suggestion_ = nullptr;
    // The last file chosen in "Open Data File", for the report's title.
    QString lastDataFile_;
    FitDetailsDialog* fitDetails_ = nullptr;
    SeriesDialog* seriesDialog_ = nullptr;
    DrtWindow* drtWindow_ = nullptr;
};

}  // namespace quorv::app
