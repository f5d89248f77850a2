/*
 * Builds the main window. Actions are created once and given object names; the menus, the tool bar
 * and the popup menus find them again with findChild. The left splitter holds the board, the
 * parameter table and the settings pages; the right panel holds the chart, the deviation warning,
 * the weight editor, the statistics box and the fit controls. ws_ is the shared state: the board
 * and the table model are built on its circuit and table, and syncSettingsFromWidgets and
 * syncWidgetsFromSettings copy the settings controls to and from ws_.settings. User commands run
 * through runCommand, which turns a thrown std::exception into an error dialog. Actions must exist
 * before the menus and tool bar, and every control before registerCommands and
 * initialiseWorkspace.
 */
#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "board_widget.h"
#include "fitting/minimiser.h"
#include "fitting/weighting.h"
#include "displayed_text.h"
#include "help/help_links.h"
#include "help/parameter_help.h"
#include "help/short_help.h"
#include "impedance_chart.h"
#include "parameter_table_model.h"

namespace quorv::app {
namespace {

// "constant phase element" -> "ConstantPhaseElement", for the element menus' object names.
QString kindActionName(const ElementSpec& spec)
{
    QString name;
    // Splits on spaces and hyphens, drops empty pieces and upper-cases each word's first letter;
    // "two-port  item" gives "TwoPortItem".
    for (const QString& word : QString(spec.kindName).split(QRegularExpression("[ -]"), Qt::SkipEmptyParts))
        name += word.front().toUpper() + word.mid(1);
    return name;
}

// A settings field's default text, which the field's control starts with.
QString defaultText(std::string WorkspaceSettings::*field) { return QString::fromStdString(kDefaultSettings.*field); }

}  // namespace

MainWindow::MainWindow(std::unique_ptr<UserDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(std::move(dialogs))
{
    setObjectName("mainWindow");
    setWindowTitle("Quorvane");
    // Must run first, because createMenus, createToolBar, createLeftPanel and createPopupMenus all
    // look actions up by object name.
    createActions();
    createMenus();
    createToolBar();
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(createLeftPanel());
    splitter->addWidget(createRightPanel());
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({470, 800});
    setCentralWidget(splitter);
    createPopupMenus();
    createAnalysisWindows();
    createChartMenus();
    // Stretch 1 lets the point information take the whole status bar width.
    pointInfo_ = new QLabel(this);
    statusBar()->addWidget(pointInfo_, 1);
    // Needs every control built above, since it registers them by pointer with availability_.
    registerCommands();
    // Runs last: it sets the start mode, shows and hides controls, reads the remembered folder and
    // draws the empty chart.
    initialiseWorkspace();
    resize(1280, 800);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The splitter is sized only on the first show, when the panel has its real height; later
    // shows keep the borders the user moved.
    if (leftPanelSized_) return;
    // Once the panel has its height: the board's first rows, the settings as they
    // need, and all else for the table.
    leftPanelSized_ = true;
    const int board = 230, settings = settingsBlock_->sizeHint().height();
    // A 760-pixel panel with settings needing 200 gives 230, 330 and 200; std::max keeps the
    // table's share from going negative in a short panel.
    leftPanel_->setSizes({board, std::max(0, leftPanel_->height() - board - settings), settings});
}

// The table view and the board read the workspace: they go before the members do.
MainWindow::~MainWindow() { delete takeCentralWidget(); }

// Every action is registered with availability_, whether or not it has a handler. A handler runs
// inside runCommand, so its exceptions become error dialogs.
QAction* MainWindow::action(const char* name, const QString& caption, void (MainWindow::*handler)())
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    // A null handler leaves the action without a triggered connection here.
    if (handler)
        connect(a, &QAction::triggered, this, [this, handler] { runCommand([this, handler] { (this->*handler)(); }); });
    availability_.add(a);
    return a;
}

void MainWindow::createActions()
{
    action("openDataFileAction", "Open Data File", &MainWindow::openDataFile)->setShortcut(QKeySequence::Open);
    action("importAction", "Import...")->setVisible(false);
    action("importInstrumentFileAction", "Import Instrument File…", &MainWindow::importInstrumentFile);
    action("openProjectAction", "Open Project", &MainWindow::openProject);
    action("saveProjectAction", "Save Project", &MainWindow::saveProject)->setShortcut(QKeySequence::Save);
    action("saveSpectrumAction", "Save Spectrum", &MainWindow::saveSpectrum);
    action("saveFittedSpectrumAction", "Save Fitted Spectrum", &MainWindow::saveFittedSpectrum);
    action("saveSimulatedSpectrumAction", "Save Simulated Spectrum", &MainWindow::saveSimulatedSpectrum);
    action("addResultsAction", "Add Results To File", &MainWindow::addResultsToFile);
    action("createReportAction", "Create Report", &MainWindow::openReportDialog);
    action("savePathAction", "Save Path", &MainWindow::savePath);
    // Exit goes straight to close, outside runCommand.
    connect(action("exitAction", "Exit"), &QAction::triggered, this, &QWidget::close);

    action("multiplyByConstantAction", "Multiply by Constant");
    action("normaliseByZmaxAction", "Normalise by |Z| max");
    action("subtractElementAction", "Subtract Element");
    action("subtractCircuitSeriesAction", "Subtract EEC (series)");
    action("subtractCircuitParallelAction", "Subtract EEC (parallel)");

    action("fitAction", "Fit Model", &MainWindow::fitModel);
    action("simulateAction", "Simulate Model", &MainWindow::simulateModel);
    action("clearModelAction", "Clear Model", &MainWindow::clearModel);
    action("libraryAction", "Library of Models", &MainWindow::openModelLibrary);
    action("suggestCircuitAction", "Suggest EEC", &MainWindow::suggestCircuit);
    action("fitDetailsAction", "Fit Details...", &MainWindow::showFitDetails);
    action("fitSeriesAction", "Fit Series...", &MainWindow::openFitSeries);

    action("linearKkCheckAction", "Linear KK Check");
    action("logKkCheckAction", "Log-KK Check");
    action("lomAnalysisAction", "LOM Analysis");
    action("showResidualsAction", "Show Residuals");
    action("fragmentaryAnalysisAction", "Fragmentary Analysis");
    action("drtAction", "DRT...", &MainWindow::openDrtWindow);

    action("nyquistPlotAction", "-ImZ  vs  ReZ", &MainWindow::showNyquistPlot);
    action("modulusPlotAction", "| Z |  vs  Freq", &MainWindow::showModulusPlot);
    action("phasePlotAction", "Theta  vs  Freq", &MainWindow::showPhasePlot);
    action("clearGraphAction", "Clear Graph", &MainWindow::clearGraph);
    action("clearMeasuredCurveAction", "Clear Experimental Curve", &MainWindow::clearMeasuredCurve);
    action("clearFittedCurveAction", "Clear Fitted Curve", &MainWindow::clearFittedCurve);
    action("clearSimulatedCurveAction", "Clear Simulated Curve", &MainWindow::clearSimulatedCurve);
    action("onlineHelpAction", "Online Help", &MainWindow::openOnlineHelp);
    action("homePageAction", "Vantrel Home Page", &MainWindow::openHomePage);
    action("aboutAction", "About...", &MainWindow::showAbout);

    action("editElementAction", "Edit Element", &MainWindow::openChangeElementMenu);
    action("exportTableAction", "Save data in *.txt", &MainWindow::exportParameterTable);

    // Tool buttons; the hints are their tool tips.
    struct Tool {
        const char* name;
        const char* caption;
        const char* hint;
        void (MainWindow::*handler)();
    };
    const Tool tools[] = {
        {"openDataFileTool", "Open", "Open Data File", &MainWindow::openDataFile},
        {"openProjectTool", "Open Project", "Open Project", &MainWindow::openProject},
        {"saveProjectTool", "Save Project", "Save Project", &MainWindow::saveProject},
        {"fitTool", "Fit", "Fit Model", &MainWindow::fitModel},
        {"simulateTool", "Simulate", "Simulate Spectrum", &MainWindow::simulateModel},
        {"restoreTool", "Restore", "Restore Previous Parameter Values", &MainWindow::restorePreviousParameters},
        {"addResultsTool", "Add Results", "Add Results to File", &MainWindow::addResultsToFile},
        {"fragmentaryAnalysisTool", "Fragment", "Fragmentary Analysis", nullptr},
        {"deletePointTool", "Delete Point", "Experimental spectrum: Delete point", nullptr},
        {"pointCoordinatesTool", "Coordinates", "Point coordinates", nullptr},
        {"pointWeightTool", "Weight", "Change point individual weight", &MainWindow::toggleWeightEditing},
        {"libraryTool", "Library", "Library of Models", &MainWindow::openModelLibrary},
    };
    for (const Tool& t : tools) action(t.name, t.caption, t.handler)->setToolTip(t.hint);
    // Checkable, so the weight tool shows as pressed between clicks.
    findChild<QAction*>("pointWeightTool")->setCheckable(true);
}

void MainWindow::createMenus()
{
    // "-" adds a separator; every other name is looked up among the actions createActions made.
    auto menu = [this](const char* name, const QString& title, std::initializer_list<const char*> items) {
        QMenu* m = menuBar()->addMenu(title);
        m->menuAction()->setObjectName(name);
        // Menu titles are registered too, so whole menus can be enabled and disabled.
        availability_.add(m->menuAction());
        for (const char* item : items) {
            if (QString(item) == "-")
                m->addSeparator();
            else
                m->addAction(findChild<QAction*>(item));
        }
        return m;
    };
    menu("fileMenu", "File",
         {"openDataFileAction", "importAction", "importInstrumentFileAction", "-", "openProjectAction",
          "saveProjectAction", "-", "saveSpectrumAction", "saveFittedSpectrumAction", "saveSimulatedSpectrumAction",
          "addResultsAction", "createReportAction", "-", "savePathAction", "-", "exitAction"});
    menu("editMenu", "Edit",
         {"multiplyByConstantAction", "normaliseByZmaxAction", "subtractElementAction", "subtractCircuitSeriesAction",
          "subtractCircuitParallelAction"});
    menu("modelMenu", "Model",
         {"fitAction", "simulateAction", "-", "fitDetailsAction", "fitSeriesAction", "-", "clearModelAction", "-",
          "libraryAction", "suggestCircuitAction"});
    menu("analysisMenu", "Analysis",
         {"linearKkCheckAction", "logKkCheckAction", "lomAnalysisAction", "drtAction", "-", "showResidualsAction",
          "fragmentaryAnalysisAction"});
    // The Graph menu is built in parts so that the Other submenu sits between the plot choices and
    // the clear commands.
    QMenu* graph = menu("graphMenu", "   Graph   ", {"nyquistPlotAction", "modulusPlotAction", "phasePlotAction"});
    QMenu* other = graph->addMenu("Other...");
    other->menuAction()->setObjectName("otherPlotsMenu");
    availability_.add(other->menuAction());
    const char* otherItems[][2] = {{"negImVsFrequencyAction", "-ImZ  vs  Freq"},
                                   {"reVsFrequencyAction", "ReZ  vs  Freq"},
                                   {"negImAdmittanceAction", "-ImY  vs  Freq"},
                                   {"reAdmittanceAction", "ReY  vs  Freq"}};
    // These four actions are created here rather than in createActions and get no handler.
    for (auto& item : otherItems) other->addAction(action(item[0], item[1]));
    graph->addSeparator();
    for (const char* item :
         {"clearGraphAction", "clearMeasuredCurveAction", "clearFittedCurveAction", "clearSimulatedCurveAction"})
        graph->addAction(findChild<QAction*>(item));
    menu("helpMenu", "Help", {"onlineHelpAction", "homePageAction", "-", "aboutAction"});
}

void MainWindow::createToolBar()
{
    QToolBar* bar = addToolBar("Tools");
    bar->setObjectName("toolBar");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // nullptr marks a separator in the tool bar list.
    for (const char* name : std::initializer_list<const char*>{
             "openDataFileTool", "openProjectTool", "saveProjectTool", nullptr, "fitTool", "simulateTool",
             "restoreTool", "addResultsTool", nullptr, "fragmentaryAnalysisTool", "deletePointTool",
             "pointCoordinatesTool", "pointWeightTool", nullptr, "libraryTool"}) {
        if (name)
            bar->addAction(findChild<QAction*>(name));
        else
            bar->addSeparator();
    }
}

QWidget* MainWindow::createLeftPanel()
{
    // Board, table and settings one above the other; the table takes what the
    // window grows by, and the user may move the borders between them.
    auto* panel = new QSplitter(Qt::Vertical, this);
    // Kept for showEvent, which sets the three heights once.
    leftPanel_ = panel;
    panel->setObjectName("leftPanel");
    panel->setChildrenCollapsible(false);
    panel->setContentsMargins(4, 4, 0, 4);

    auto* boardGroup = new QGroupBox("Equivalent circuit", panel);
    auto* boardLayout = new QVBoxLayout(boardGroup);
    boardArea_ = new QScrollArea(boardGroup);
    boardArea_->setObjectName("circuitBoardArea");
    board_ = new BoardWidget(ws_.circuit, boardArea_);
    // The circuit measures caption widths with the board's font through this callback.
    ws_.circuit.setCaptionMeasure(
        [this](const std::string& s) { return board_->captionWidth(QString::fromStdString(s)); });
    boardArea_->setWidget(board_);
    boardArea_->setWidgetResizable(true);
    boardArea_->setMinimumHeight(90);
    auto* boardHelpRow = new QHBoxLayout;
    boardHelpRow->addStretch();
    boardHelpRow->addWidget(shortHelp("circuitShortHelpButton", kCircuitShortHelp, boardGroup));
    boardLayout->addLayout(boardHelpRow);
    boardLayout->addWidget(boardArea_);
    connect(board_, &BoardWidget::objectClicked, this,
            [this](int element, QPoint) { runCommand([this, element] { boardClicked(element); }); });
    panel->addWidget(boardGroup);

    parameterPanel_ = new QWidget(panel);
    parameterPanel_->setObjectName("parameterPanel");
    auto* tableLayout = new QVBoxLayout(parameterPanel_);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    fittingTableCaption_ = new QLabel("Circuit parameters. Constraints and results", parameterPanel_);
    fittingTableCaption_->setObjectName("fittingTableCaption");
    simulationTableCaption_ = new QLabel("Circuit parameters", parameterPanel_);
    simulationTableCaption_->setObjectName("simulationTableCaption");
    tableView_ = new QTableView(parameterPanel_);
    tableView_->setObjectName("parameterTable");
    // The model works on ws_.table directly; refreshTable reloads it after the table changes.
    tableModel_ = new ParameterTableModel(ws_.table, tableView_);
    tableView_->setModel(tableModel_);
    tableView_->verticalHeader()->setVisible(false);
    tableView_->verticalHeader()->setDefaultSectionSize(22);
    tableView_->horizontalHeader()->setDefaultSectionSize(73);
    // Room for the rows of a circuit of a few elements even in the smallest window,
    // where a scroll bar may run beneath them.
    tableView_->setMinimumHeight(tableView_->horizontalHeader()->sizeHint().height() + 5 * 22 +
                                 style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * tableView_->frameWidth());
    tableView_->setContextMenuPolicy(Qt::ActionsContextMenu);
    tableView_->addAction(findChild<QAction*>("exportTableAction"));
    // Any change of the model's data widens the columns to their new texts.
    connect(tableModel_, &QAbstractItemModel::dataChanged, this, [this] { fitTableColumns(); });
    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(fittingTableCaption_);
    captionRow->addWidget(simulationTableCaption_);
    captionRow->addStretch();
    captionRow->addWidget(shortHelp("tableShortHelpButton", kTableShortHelp, parameterPanel_));
    tableLayout->addLayout(captionRow);
    tableLayout->addWidget(tableView_);
    panel->addWidget(parameterPanel_);

    auto* settings = new QWidget(panel);
    settingsBlock_ = settings;
    auto* layout = new QVBoxLayout(settings);
    layout->setContentsMargins(0, 0, 0, 0);
    modeGroup_ = new QGroupBox(settings);
    modeGroup_->setObjectName("modeGroup");
    auto* modeLayout = new QHBoxLayout(modeGroup_);
    fittingMode_ = new QRadioButton("Fitting", modeGroup_);
    fittingMode_->setObjectName("fittingModeButton");
    simulationMode_ = new QRadioButton("Simulation", modeGroup_);
    simulationMode_->setObjectName("simulationModeButton");
    modeLayout->addWidget(fittingMode_);
    modeLayout->addWidget(simulationMode_);
    modeLayout->addStretch();
    // clicked fires only on user clicks, not on setChecked, so mode changes made by code do not
    // rerun these commands.
    connect(fittingMode_, &QRadioButton::clicked, this, [this] { runCommand([this] { switchToFitting(); }); });
    connect(simulationMode_, &QRadioButton::clicked, this, [this] { runCommand([this] { switchToSimulation(); }); });
    layout->addWidget(modeGroup_);

    settingsPages_ = new QTabWidget(settings);
    settingsPages_->setObjectName("settingsPages");
    // The pages are created with the window as parent; addTab then makes the tab widget their
    // parent.
    fittingPage_ = createFittingPage();
    simulationPage_ = createSimulationPage();
    userPage_ = createUserElementPage();
    settingsPages_->addTab(fittingPage_, "      Fitting       ");
    settingsPages_->addTab(simulationPage_, "     Simulation     ");
    settingsPages_->addTab(userPage_, "     U-element    ");
    settingsPages_->setCornerWidget(shortHelp("settingsShortHelpButton", kSettingsShortHelp, settingsPages_));
    layout->addWidget(settingsPages_);
    panel->addWidget(settings);

    panel->setStretchFactor(0, 0);
    panel->setStretchFactor(1, 1);
    panel->setStretchFactor(2, 0);
    return panel;
}

QWidget* MainWindow::createFittingPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("fittingPage");
    auto* layout = new QHBoxLayout(page);

    algorithmGroup_ = new QGroupBox("Algorithm", page);
    algorithmGroup_->setObjectName("algorithmGroup");
    auto* al = new QVBoxLayout(algorithmGroup_);
    algorithm_ = new QComboBox(algorithmGroup_);
    algorithm_->setObjectName("algorithmBox");
    // Only entries flagged inSelector are listed; a project may name others, which
    // setAlgorithmText adds later.
    for (const MinimiserEntry& entry : minimiserTable())
        if (entry.inSelector) algorithm_->addItem(QString::fromUtf8(entry.algorithm.data(), entry.algorithm.size()));
    algorithm_->setCurrentText(defaultText(&WorkspaceSettings::algorithm));
    algorithm_->setToolTip("Select the minimisation algorithm");
    connect(algorithm_, &QComboBox::currentTextChanged, this, [this] { algorithmChanged(); });
    al->addWidget(algorithm_);
    al->addStretch();

    iterationsGroup_ = new QGroupBox("Max. iterations", page);
    iterationsGroup_->setObjectName("iterationsGroup");
    auto* il = new QVBoxLayout(iterationsGroup_);
    iterations_ = new QLineEdit(defaultText(&WorkspaceSettings::maxIterations), iterationsGroup_);
    iterations_->setObjectName("maxIterationsEdit");
    iterationsPowell_ = new QLineEdit(defaultText(&WorkspaceSettings::maxIterationsPowell), iterationsGroup_);
    iterationsPowell_->setObjectName("powellIterationsEdit");
    iterationsPowell_->hide();
    il->addWidget(iterations_);
    il->addWidget(iterationsPowell_);
    il->addStretch();

    functionGroup_ = new QGroupBox("Function", page);
    functionGroup_->setObjectName("weightingGroup");
    auto* fl = new QVBoxLayout(functionGroup_);
    for (const WeightingEntry& entry : kWeightingTable) {
        auto* button = new QRadioButton(entry.caption, functionGroup_);
        button->setObjectName(QString(entry.name) + "Button");
        fl->addWidget(button);
        // weighting_ is indexed by mode minus one, so the Weighting values in kWeightingTable must
        // run from 1 without gaps; weightingButton uses the same offset.
        weighting_[static_cast<int>(entry.mode) - 1] = button;
        // "Customized" comes only from a project file: its button is hidden.
        if (entry.mode == Weighting::Customized) {
            button->hide();
            connect(button, &QRadioButton::clicked, this,
                    [this] { runCommand([this] { customizedWeightingChosen(); }); });
        } else {
            connect(button, &QRadioButton::clicked, this, [this] { runCommand([this] { weightingChosen(); }); });
        }
    }
    // The default weighting is stored as an int in kDefaultSettings and cast back to find its
    // button.
    weightingButton(static_cast<Weighting>(kDefaultSettings.weighting))->setChecked(true);
    layout->addWidget(algorithmGroup_);
    layout->addWidget(iterationsGroup_);
    layout->addWidget(functionGroup_);
    return page;
}

QWidget* MainWindow::createSimulationPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("simulationPage");
    auto* form = new QFormLayout(page);
    simFrom_ = new QLineEdit(defaultText(&WorkspaceSettings::simulationFrom), page);
    simFrom_->setObjectName("simulationFromEdit");
    simTo_ = new QLineEdit(defaultText(&WorkspaceSettings::simulationTo), page);
    simTo_->setObjectName("simulationToEdit");
    simPoints_ = new QLineEdit(defaultText(&WorkspaceSettings::simulationPoints), page);
    simPoints_->setObjectName("simulationPointsEdit");
    form->addRow(new QLabel("Frequency Range (Hz):", page));
    form->addRow("Min.  from", simFrom_);
    form->addRow("Max.  to", simTo_);
    form->addRow("Number of points:", simPoints_);
    return page;
}

QWidget* MainWindow::createUserElementPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("userElementPage");
    auto* layout = new QVBoxLayout(page);
    reFormula_ = new QLineEdit(defaultText(&WorkspaceSettings::reFormula), page);
    reFormula_->setObjectName("reFormulaEdit");
    imFormula_ = new QLineEdit(defaultText(&WorkspaceSettings::negImFormula), page);
    imFormula_->setObjectName("negImFormulaEdit");
    userParameterCount_ = new QComboBox(page);
    userParameterCount_->setObjectName("userParameterCountBox");
    userParameterCount_->setEditable(true);
    // The list offers 1 to 20, but the box is editable, so any text can reach
    // userParameterCountChanged.
    for (int i = 1; i <= 20; ++i) userParameterCount_->addItem(QString::number(i));
    userParameterCount_->setCurrentText(defaultText(&WorkspaceSettings::uCount));
    // currentTextChanged fires both on typing and on selection; syncWidgetsFromSettings blocks it
    // while it loads a value.
    connect(userParameterCount_, &QComboBox::currentTextChanged, this,
            [this] { runCommand([this] { userParameterCountChanged(); }); });
    layout->addWidget(new QLabel("ReZ  -   Expression for real part of impedance f(w,P1...P5)", page));
    layout->addWidget(reFormula_);
    layout->addWidget(new QLabel("-ImZ  -  Expression for imaginary part of impedance -f(w,P1...P5)", page));
    layout->addWidget(imFormula_);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Number of parameters:", page));
    row->addWidget(userParameterCount_);
    row->addStretch();
    row->addWidget(new QLabel("Formula help:", page));
    row->addWidget(shortHelp("userElementHelpButton", kUserElementHelp, page));
    // The tool tip uses the LF form of the help text.
    for (QLineEdit* e : {reFormula_, imFormula_}) e->setToolTip(helpText(kUserElementHelp));
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget* MainWindow::createRightPanel()
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* plotHelpRow = new QHBoxLayout;
    plotHelpRow->addStretch();
    plotHelpRow->addWidget(shortHelp("plotShortHelpButton", kPlotShortHelp, panel));
    layout->addLayout(plotHelpRow);
    chart_ = new ImpedanceChart(panel);
    chart_->setMinimumSize(420, 300);
    layout->addWidget(chart_, 1);
    layout->addWidget(createFragmentBar(panel));

    auto* warning = new QHBoxLayout;
    warningCaption_ = new QLabel("Warning:", panel);
    warningCaption_->setObjectName("warningCaption");
    warningCaption_->setStyleSheet("color: red; font-weight: bold");
    deviationWarning_ =
        new QLabel("The relative deviation of the calculated spectrum from the measured data exceeds 2%", panel);
    deviationWarning_->setObjectName("deviationWarning");
    deviationWarning_->setStyleSheet("color: red");
    deviationWarning_->setWordWrap(true);
    warning->addWidget(warningCaption_);
    warning->addWidget(deviationWarning_, 1);
    layout->addLayout(warning);

    weightEditor_ = new QWidget(panel);
    auto* weightRow = new QHBoxLayout(weightEditor_);
    weightRow->setContentsMargins(0, 0, 0, 0);
    weightRow->addWidget(new QLabel("Enter new weight:", weightEditor_));
    weightEdit_ = new QLineEdit(weightEditor_);
    weightEdit_->setObjectName("weightEdit");
    auto* okButton = new QPushButton("OK", weightEditor_);
    okButton->setObjectName("weightOkButton");
    connect(okButton, &QPushButton::clicked, this, [this] { runCommand([this] { applyPointWeight(); }); });
    weightRow->addWidget(weightEdit_);
    weightRow->addWidget(okButton);
    weightRow->addStretch();
    weightEditor_->hide();
    layout->addWidget(weightEditor_);
    connect(chart_, &ImpedanceChart::pointClicked, this, [this](ImpedanceChart::Series s, int index) {
        // The Series is passed on as its int value: Measured 0, Fitted 1, Simulated 2, and 3 and 4
        // for the markers.
        runCommand([this, s, index] { pointClicked(static_cast<int>(s), index); });
    });

    auto* bottom = new QHBoxLayout;
    statisticsBox_ = new QPlainTextEdit(panel);
    statisticsBox_->setObjectName("statisticsBox");
    statisticsBox_->setReadOnly(true);
    statisticsBox_->setMaximumHeight(140);
    bottom->addWidget(statisticsBox_, 1);
    auto* fitBox = new QVBoxLayout;
    stopButton_ = new QPushButton("Stop", panel);
    stopButton_->setObjectName("stopButton");
    // Stop is connected directly, not through runCommand and not registered with availability_.
    connect(stopButton_, &QPushButton::clicked, this, &MainWindow::stopFit);
    progress_ = new QProgressBar(panel);
    progress_->setObjectName("fitProgress");
    progress_->setRange(0, 100);
    fitBox->addWidget(stopButton_);
    fitBox->addWidget(progress_);
    auto* detailsButton = new QPushButton("Fit Details...", panel);
    detailsButton->setObjectName("fitDetailsButton");
    connect(detailsButton, &QPushButton::clicked, this, [this] { runCommand([this] { showFitDetails(); }); });
    // Registered like the menu item it mirrors, so both are enabled and disabled together.
    availability_.add(detailsButton);
    fitBox->addWidget(detailsButton);
    fitBox->addStretch();
    bottom->addLayout(fitBox);
    layout->addLayout(bottom);
    return panel;
}

void MainWindow::createPopupMenus()
{
    connectionMenu_ = new QMenu(this);
    connectionMenu_->setObjectName("connectionMenu");
    auto* series = connectionMenu_->addAction("Series");
    series->setObjectName("seriesAction");
    connect(series, &QAction::triggered, this, [this] { runCommand([this] { chooseSeries(); }); });
    auto* parallel = connectionMenu_->addAction("Parallel");
    parallel->setObjectName("parallelAction");
    connect(parallel, &QAction::triggered, this, [this] { runCommand([this] { chooseParallel(); }); });
    connectionMenu_->addAction(findChild<QAction*>("editElementAction"));
    connectionMenu_->addAction(findChild<QAction*>("clearModelAction"));

    // The element menus: placing one kind, and changing the clicked element to one.
    placeElementMenu_ = new QMenu(this);
    placeElementMenu_->setObjectName("placeElementMenu");
    changeElementMenu_ = new QMenu(this);
    changeElementMenu_->setObjectName("changeElementMenu");
    // Both menus list every catalogue kind in the same order, and each action carries its kind
    // into placeElement or editElementTo.
    for (size_t i = 0; i < kKindCount; ++i) {
        const ElementSpec& spec = elementCatalogue()[i];
        QAction* place = placeElementMenu_->addAction(displayedText(spec.menuCaption));
        // Built object names look like "placeConstantPhaseElementAction" and
        // "changeToConstantPhaseElementAction".
        place->setObjectName("place" + kindActionName(spec) + "Action");
        connect(place, &QAction::triggered, this,
                [this, kind = spec.kind] { runCommand([this, kind] { placeElement(kind); }); });
        QAction* edit = changeElementMenu_->addAction(displayedText(spec.menuCaption));
        edit->setObjectName("changeTo" + kindActionName(spec) + "Action");
        connect(edit, &QAction::triggered, this,
                [this, kind = spec.kind] { runCommand([this, kind] { editElementTo(kind); }); });
    }
    // Of the element actions, only the two for the user-defined kind are registered, found by the
    // names built above.
    availability_.add(findChild<QAction*>("placeUserDefinedAction"));
    availability_.add(findChild<QAction*>("changeToUserDefinedAction"));
}

void MainWindow::registerCommands()
{
    // Containers such as the mode group, the parameter panel, the board area and the settings
    // pages are registered as well as single controls.
    for (QObject* o : std::initializer_list<QObject*>{fittingMode_, simulationMode_, reFormula_, imFormula_,
                                                      userParameterCount_, iterations_, iterationsPowell_, algorithm_,
                                                      modeGroup_, parameterPanel_, boardArea_, settingsPages_})
        availability_.add(o);
    for (QRadioButton* button : weighting_) availability_.add(button);
    // Commands whose windows come later.
    for (const char* name : {"importAction"}) availability_.markUnavailable(name);
    // Called after every add and mark, so it sees the complete registry.
    availability_.checkRegistered();
}

void MainWindow::initialiseWorkspace()
{
    availability_.programStart();
    ws_.autoScale = true;
    // The parameter table starts in the Simulation layout.
    fittingTableCaption_->hide();
    simulationTableCaption_->show();
    // setChecked does not emit clicked, so switchToSimulation does not run here, and the mode is
    // written to ws_ directly.
    simulationMode_->setChecked(true);
    ws_.mode = WorkMode::Simulation;
    settingsPages_->setCurrentWidget(simulationPage_);
    stopButton_->hide();
    progress_->hide();
    setDeviationWarning(false);
    QSettings settings("Quorvix", "Quorvane");
    // The first run stores the current folder under "path"; later runs start in the stored folder.
    if (settings.contains("path")) {
        ws_.directory = settings.value("path").toString().toStdString();
    } else {
        ws_.directory = QDir::currentPath().toStdString();
        settings.setValue("path", QString::fromStdString(ws_.directory));
    }
    refreshTable();
    // With no curve holding points, rescale sets the fixed empty-chart ranges.
    chart_->rescale();
    chart_->replot();
}

AvailabilityContext MainWindow::context() const
{
    // A snapshot for availability_, read from widgets as well as ws_; for example, whether points
    // exist is taken from the chart's curves.
    AvailabilityContext c;
    c.fragmentMode = ws_.fragmentMode;
    c.fittingChecked = fittingMode_->isChecked();
    c.simulationChecked = simulationMode_->isChecked();
    c.simulationEnabled = simulationMode_->isEnabled();
    c.measuredPoints = chart_->hasPoints(ImpedanceChart::Series::Measured);
    c.simulatedPoints = chart_->hasPoints(ImpedanceChart::Series::Simulated);
    c.fittedPoints = chart_->hasPoints(ImpedanceChart::Series::Fitted);
    c.circuitCodeLongerThanTwo = ws_.circuit.code().size() > 2;
    c.residualsStale = ws_.residualsStale;
    c.customizedWeighting = weightingButton(Weighting::Customized)->isChecked();
    c.plotMaximised = chartMaximised_;
    return c;
}

void MainWindow::runCommand(const std::function<void()>& command)
{
    // Only std::exception is caught, and its message is read as UTF-8; other exceptions pass
    // through.
    try {
        command();
    } catch (const std::exception& e) {
        dialogs_->error(this, QString::fromUtf8(e.what()));
    }
}

void MainWindow::showMessage(const QString& text) { dialogs_->message(this, text); }

char MainWindow::decimalSeparator() const
{
    QString point = QLocale().decimalPoint();
    // The locale's decimal point is used only if it is one ASCII character, so a comma locale
    // gives ','; anything wider or non-ASCII falls back to '.'.
    return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

void MainWindow::syncSettingsFromWidgets()
{
    // Every settings control is copied into ws_.settings as raw text; nothing is parsed here.
    WorkspaceSettings& s = ws_.settings;
    s.simulationFrom = simFrom_->text().toStdString();
    s.simulationTo = simTo_->text().toStdString();
    s.simulationPoints = simPoints_->text().toStdString();
    s.reFormula = reFormula_->text().toStdString();
    s.negImFormula = imFormula_->text().toStdString();
    s.uCount = userParameterCount_->currentText().toStdString();
    s.algorithm = algorithm_->currentText().toStdString();
    s.maxIterations = iterations_->text().toStdString();
    s.maxIterationsPowell = iterationsPowell_->text().toStdString();
    // If no weighting button is checked, s.weighting keeps its previous value.
    for (const WeightingEntry& entry : kWeightingTable)
        if (weightingButton(entry.mode)->isChecked()) s.weighting = static_cast<int>(entry.mode);
}

void MainWindow::syncWidgetsFromSettings()
{
    const WorkspaceSettings& s = ws_.settings;
    simFrom_->setText(QString::fromStdString(s.simulationFrom));
    simTo_->setText(QString::fromStdString(s.simulationTo));
    simPoints_->setText(QString::fromStdString(s.simulationPoints));
    reFormula_->setText(QString::fromStdString(s.reFormula));
    imFormula_->setText(QString::fromStdString(s.negImFormula));
    // The blocker lasts to the end of the function, so userParameterCountChanged does not run
    // while settings are loaded.
    const QSignalBlocker block(userParameterCount_);
    userParameterCount_->setCurrentText(QString::fromStdString(s.uCount));
    // setAlgorithmText blocks the combo box itself and then runs algorithmChanged once.
    setAlgorithmText(QString::fromStdString(s.algorithm));
    iterations_->setText(QString::fromStdString(s.maxIterations));
    iterationsPowell_->setText(QString::fromStdString(s.maxIterationsPowell));
    // A stored weighting that validWeighting rejects leaves the current button checked.
    if (validWeighting(s.weighting)) weightingButton(static_cast<Weighting>(s.weighting))->setChecked(true);
}

// Modes start at 1, so mode 1 is weighting_[0].
QRadioButton* MainWindow::weightingButton(Weighting mode) const { return weighting_[static_cast<int>(mode) - 1]; }

void MainWindow::setAlgorithmText(const QString& text)
{
    const QSignalBlocker block(algorithm_);
    // Take a project naming an algorithm outside the list. While the box is editable its text is
    // set, turning editing off drops back to the current item, the check below sees the mismatch,
    // and the text is added as an item and selected.
    if (algorithm_->findText(text) < 0) algorithm_->setEditable(true);
    algorithm_->setCurrentText(text);
    algorithm_->setEditable(false);
    if (algorithm_->currentText() != text) {
        // Texts outside the list (algorithms only a project names) are kept as an extra item.
        algorithm_->addItem(text);
        algorithm_->setCurrentText(text);
    }
    // Called directly, because the blocker suppresses currentTextChanged; it runs once whether or
    // not the text changed.
    algorithmChanged();
}

void MainWindow::refreshTable()
{
    // The model is reloaded from ws_.table before the widths are worked out from its new headers
    // and cells.
    tableModel_->reload();
    // Only the simulation layout stretches its last column; the fitting layout keeps its measured
    // widths.
    tableView_->horizontalHeader()->setStretchLastSection(!ws_.table.fittingLayout());
    fitTableColumns();
}

void MainWindow::fitTableColumns()
{
    // The usual widths, widened to what the texts need: a header is drawn in bold
    // while its column is selected.
    const bool fitting = ws_.table.fittingLayout();
    // These are the base widths per column, and only the fourth differs by layout. The array has
    // six entries, so columnCount must not exceed six.
    const int widths[] = {73, 76, 73, fitting ? 83 : 84, 73, 23};
    QHeaderView* header = tableView_->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    // The header margin counts on both sides, plus 4 pixels.
    const int headerMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    const QAbstractItemView* view = tableView_;  // where the size hint of a column is public
    for (int c = 0; c < ws_.table.columnCount(); ++c) {
        const QString title = tableModel_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // The widest of the base width, the cell hint, the header hint and the bold title plus
        // margin wins; a 90-pixel bold title with a 10-pixel margin widens a 73-pixel column to
        // 100.
        const int needed = std::max({widths[c], view->sizeHintForColumn(c), header->sectionSizeHint(c),
                                     boldMetrics.horizontalAdvance(title) + headerMargin});
        header->resizeSection(c, needed);
    }
}

QString MainWindow::rememberedDirectory() const { return QString::fromStdString(ws_.directory); }

void MainWindow::rememberDirectoryOf(const QString& file)
{
    // An empty name leaves the remembered folder unchanged.
    if (file.isEmpty()) return;
    ws_.directory = QFileInfo(file).absolutePath().toStdString();
}

void MainWindow::setDeviationWarning(bool visible)
{
    // The caption and the text are shown and hidden together.
    deviationWarning_->setVisible(visible);
    warningCaption_->setVisible(visible);
}

}  // namespace quorv::app
