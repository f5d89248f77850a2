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
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "board_widget.h"
#include "impedance_chart.h"
#include "parameter_table_model.h"

namespace quorv::app {
namespace {

// "constant phase element" -> "ConstantPhaseElement", for the element menus' object names.
QString kindActionName(const ElementSpec& spec)
{
    QString name;
    for (const QString& word : QString(spec.kindName).split(QRegularExpression("[ -]"), Qt::SkipEmptyParts))
        name += word.front().toUpper() + word.mid(1);
    return name;
}

}  // namespace

MainWindow::MainWindow(std::unique_ptr<UserDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(std::move(dialogs))
{
    setObjectName("ImpForm");
    setWindowTitle("Quorvane");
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
    pointInfo_ = new QLabel(this);
    statusBar()->addWidget(pointInfo_, 1);
    registerCommands();
    FormCreate();
    resize(1280, 800);
}

// The table view and the board read the workspace: they go before the members do.
MainWindow::~MainWindow() { delete takeCentralWidget(); }

QAction* MainWindow::action(const char* name, const QString& caption, void (MainWindow::*handler)())
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (handler) connect(a, &QAction::triggered, this, [this, handler] { runCommand([this, handler] { (this->*handler)(); }); });
    availability_.add(a);
    return a;
}

void MainWindow::createActions()
{
    action("openDataFileAction", "Open Data File", &MainWindow::Button2Click)->setShortcut(QKeySequence::Open);
    action("importAction", "Import...")->setVisible(false);
    action("openProjectAction", "Open Project", &MainWindow::OpenProject1Click);
    action("saveProjectAction", "Save Project", &MainWindow::SaveProject1Click)->setShortcut(QKeySequence::Save);
    action("saveSpectrumAction", "Save Spectrum", &MainWindow::SaveSpectrum1Click);
    action("saveFittedSpectrumAction", "Save Fitted Spectrum", &MainWindow::Savefittedspectrum1Click);
    action("saveSimulatedSpectrumAction", "Save Simulated Spectrum", &MainWindow::Savesimulatedspectrum1Click);
    action("addResultsAction", "Add Results To File", &MainWindow::Saveresultstofile1Click);
    action("createReportAction", "Create Report");
    action("savePathAction", "Save Path", &MainWindow::SavePath1Click);
    connect(action("exitAction", "Exit"), &QAction::triggered, this, &QWidget::close);

    action("multiplyByConstantAction", "Multiply by Constant");
    action("normaliseByZmaxAction", "Normalise by |Z| max");
    action("subtractElementAction", "Subtract Element");
    action("subtractCircuitSeriesAction", "Subtract EEC (series)");
    action("subtractCircuitParallelAction", "Subtract EEC (parallel)");

    action("fitAction", "Fit Model", &MainWindow::Button3Click);
    action("simulateAction", "Simulate Model", &MainWindow::SimulateModel1Click);
    action("clearModelAction", "Clear Model", &MainWindow::Clearall1Click);
    action("libraryAction", "Library of Models");

    action("linearKkCheckAction", "Linear KK Check");
    action("logKkCheckAction", "Log-KK Check");
    action("lomAnalysisAction", "LOM Analysis");
    action("showResidualsAction", "Show Residuals");
    action("fragmentaryAnalysisAction", "Fragmentary Analysis");

    action("nyquistPlotAction", "-ImZ  vs  ReZ", &MainWindow::ImZReZ1Click);
    action("modulusPlotAction", "| Z |  vs  Freq", &MainWindow::ZFreq1Click);
    action("phasePlotAction", "Theta  vs  Freq", &MainWindow::ThetaFreq1Click);
    action("clearGraphAction", "Clear Graph", &MainWindow::Clear1Click);
    action("clearMeasuredCurveAction", "Clear Experimental Curve", &MainWindow::ClearExperimentalCurve1Click);
    action("clearFittedCurveAction", "Clear Fitted Curve", &MainWindow::ClearFittedCurve1Click);
    action("clearSimulatedCurveAction", "Clear Simulated Curve", &MainWindow::ClearSimulatedCurve1Click);
    action("aboutAction", "About");

    action("editElementAction", "Edit Element", &MainWindow::EditElement1Click);
    action("exportTableAction", "Save data in *.txt", &MainWindow::ExporttoASCII1Click);

    // Tool buttons, by number; the hints are their tool tips.
    struct Tool {
        const char* name;
        const char* caption;
        const char* hint;
        void (MainWindow::*handler)();
    };
    const Tool tools[] = {
        {"openDataFileTool", "Open", "Open Data File", &MainWindow::Button2Click},
        {"openProjectTool", "Open Project", "Open Project", &MainWindow::OpenProject1Click},
        {"saveProjectTool", "Save Project", "Save Project", &MainWindow::SaveProject1Click},
        {"fitTool", "Fit", "Fit Model", &MainWindow::Button3Click},
        {"simulateTool", "Simulate", "Simulate Spectrum", &MainWindow::SimulateModel1Click},
        {"restoreTool", "Restore", "Restore Previous Parameter Values", &MainWindow::SpeedButton12Click},
        {"addResultsTool", "Add Results", "Add Results to File", &MainWindow::Saveresultstofile1Click},
        {"fragmentaryAnalysisTool", "Fragment", "Fragmentary Analysis", nullptr},
        {"deletePointTool", "Delete Point", "Experimental spectrum: Delete point", nullptr},
        {"pointCoordinatesTool", "Coordinates", "Point coordinates", nullptr},
        {"pointWeightTool", "Weight", "Change point individual weight", &MainWindow::SpeedButton13Click},
        {"libraryTool", "Library", "Library of Models", nullptr},
    };
    for (const Tool& t : tools) action(t.name, t.caption, t.handler)->setToolTip(t.hint);
    findChild<QAction*>("pointWeightTool")->setCheckable(true);
}

void MainWindow::createMenus()
{
    auto menu = [this](const char* name, const QString& title, std::initializer_list<const char*> items) {
        QMenu* m = menuBar()->addMenu(title);
        m->menuAction()->setObjectName(name);
        availability_.add(m->menuAction());
        for (const char* item : items) {
            if (QString(item) == "-") m->addSeparator();
            else m->addAction(findChild<QAction*>(item));
        }
        return m;
    };
    menu("fileMenu", "File",
         {"openDataFileAction", "importAction", "-", "openProjectAction", "saveProjectAction", "-", "saveSpectrumAction", "saveFittedSpectrumAction",
          "saveSimulatedSpectrumAction", "addResultsAction", "createReportAction", "-", "savePathAction", "-", "exitAction"});
    menu("editMenu", "Edit",
         {"multiplyByConstantAction", "normaliseByZmaxAction", "subtractElementAction", "subtractCircuitSeriesAction", "subtractCircuitParallelAction"});
    menu("modelMenu", "Model", {"fitAction", "simulateAction", "-", "clearModelAction", "-", "libraryAction"});
    menu("analysisMenu", "Analysis",
         {"linearKkCheckAction", "logKkCheckAction", "lomAnalysisAction", "-", "showResidualsAction", "fragmentaryAnalysisAction"});
    QMenu* graph = menu("graphMenu", "   Graph   ", {"nyquistPlotAction", "modulusPlotAction", "phasePlotAction"});
    QMenu* other = graph->addMenu("Other...");
    other->menuAction()->setObjectName("otherPlotsMenu");
    availability_.add(other->menuAction());
    const char* otherItems[][2] = {{"negImVsFrequencyAction", "-ImZ  vs  Freq"}, {"reVsFrequencyAction", "ReZ  vs  Freq"},
                                   {"negImAdmittanceAction", "-ImY  vs  Freq"}, {"reAdmittanceAction", "ReY  vs  Freq"}};
    for (auto& item : otherItems) {
        QAction* a = action(item[0], item[1]);
        other->addAction(a);
        availability_.markUnavailable(item[0]);
    }
    graph->addSeparator();
    for (const char* item : {"clearGraphAction", "clearMeasuredCurveAction", "clearFittedCurveAction", "clearSimulatedCurveAction"})
        graph->addAction(findChild<QAction*>(item));
    menu("helpMenu", "Help", {"aboutAction"});
}

void MainWindow::createToolBar()
{
    QToolBar* bar = addToolBar("Tools");
    bar->setObjectName("toolBar");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char* name : std::initializer_list<const char*>{"openDataFileTool", "openProjectTool", "saveProjectTool", nullptr, "fitTool",
                             "simulateTool", "restoreTool", "addResultsTool", nullptr, "fragmentaryAnalysisTool",
                             "deletePointTool", "pointCoordinatesTool", "pointWeightTool", nullptr, "libraryTool"}) {
        if (name) bar->addAction(findChild<QAction*>(name));
        else bar->addSeparator();
    }
}

QWidget* MainWindow::createLeftPanel()
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* boardGroup = new QGroupBox("Equivalent circuit", panel);
    auto* boardLayout = new QVBoxLayout(boardGroup);
    scrollBox_ = new QScrollArea(boardGroup);
    scrollBox_->setObjectName("ScrollBox1");
    board_ = new BoardWidget(ws_.circuit, scrollBox_);
    ws_.circuit.setCaptionMeasure([this](const std::string& s) { return board_->captionWidth(QString::fromStdString(s)); });
    scrollBox_->setWidget(board_);
    scrollBox_->setWidgetResizable(true);
    scrollBox_->setMinimumHeight(150);
    boardLayout->addWidget(scrollBox_);
    connect(board_, &BoardWidget::objectClicked, this, [this](int element, QPoint) {
        runCommand([this, element] { Shape1MouseDown(element); });
    });
    layout->addWidget(boardGroup, 3);

    panel3_ = new QWidget(panel);
    panel3_->setObjectName("Panel3");
    auto* tableLayout = new QVBoxLayout(panel3_);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    label6_ = new QLabel("Circuit parameters. Constraints and results", panel3_);
    label6_->setObjectName("Label6");
    label7_ = new QLabel("Circuit parameters", panel3_);
    label7_->setObjectName("Label7");
    grid_ = new QTableView(panel3_);
    grid_->setObjectName("StringGrid1");
    tableModel_ = new ParameterTableModel(ws_.table, grid_);
    grid_->setModel(tableModel_);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->horizontalHeader()->setDefaultSectionSize(73);
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid_->addAction(findChild<QAction*>("exportTableAction"));
    tableLayout->addWidget(label6_);
    tableLayout->addWidget(label7_);
    tableLayout->addWidget(grid_);
    layout->addWidget(panel3_, 3);

    modeGroup_ = new QGroupBox(panel);
    modeGroup_->setObjectName("GroupBox2");
    auto* modeLayout = new QHBoxLayout(modeGroup_);
    fittingMode_ = new QRadioButton("Fitting", modeGroup_);
    fittingMode_->setObjectName("RadioButton4");
    simulationMode_ = new QRadioButton("Simulation", modeGroup_);
    simulationMode_->setObjectName("RadioButton5");
    modeLayout->addWidget(fittingMode_);
    modeLayout->addWidget(simulationMode_);
    modeLayout->addStretch();
    connect(fittingMode_, &QRadioButton::clicked, this, [this] { runCommand([this] { RadioButton4Click(); }); });
    connect(simulationMode_, &QRadioButton::clicked, this, [this] { runCommand([this] { RadioButton5Click(); }); });
    layout->addWidget(modeGroup_);

    pages_ = new QTabWidget(panel);
    pages_->setObjectName("PageControl1");
    fittingPage_ = createFittingPage();
    simulationPage_ = createSimulationPage();
    userPage_ = createUserElementPage();
    pages_->addTab(fittingPage_, "      Fitting       ");
    pages_->addTab(simulationPage_, "     Simulation     ");
    pages_->addTab(userPage_, "     U-element    ");
    layout->addWidget(pages_, 2);
    return panel;
}

QWidget* MainWindow::createFittingPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("TabSheet1");
    auto* layout = new QHBoxLayout(page);

    algorithmGroup_ = new QGroupBox("Algorithm", page);
    algorithmGroup_->setObjectName("GroupBox5");
    auto* al = new QVBoxLayout(algorithmGroup_);
    algorithm_ = new QComboBox(algorithmGroup_);
    algorithm_->setObjectName("ComboBox2");
    algorithm_->addItems({"NM Simp", "Powell", "LevMarq", "Newton"});
    algorithm_->setCurrentText("LevMarq");
    algorithm_->setToolTip("Select the minimisation algorithm");
    connect(algorithm_, &QComboBox::currentTextChanged, this, [this] { ComboBox2Change(); });
    al->addWidget(algorithm_);
    al->addStretch();

    iterationsGroup_ = new QGroupBox("Max. iterations", page);
    iterationsGroup_->setObjectName("GroupBox3");
    auto* il = new QVBoxLayout(iterationsGroup_);
    iterations_ = new QLineEdit("10000", iterationsGroup_);
    iterations_->setObjectName("Edit3");
    iterationsPowell_ = new QLineEdit("300", iterationsGroup_);
    iterationsPowell_->setObjectName("Edit6");
    iterationsPowell_->hide();
    il->addWidget(iterations_);
    il->addWidget(iterationsPowell_);
    il->addStretch();

    functionGroup_ = new QGroupBox("Function", page);
    functionGroup_->setObjectName("GroupBox1");
    auto* fl = new QVBoxLayout(functionGroup_);
    const char* names[] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton6"};
    const char* captions[] = {"Unweighted", "Amplitude", "Parametric", "Customized"};
    for (int i = 0; i < 4; ++i) {
        weighting_[i] = new QRadioButton(captions[i], functionGroup_);
        weighting_[i]->setObjectName(names[i]);
        fl->addWidget(weighting_[i]);
    }
    weighting_[1]->setChecked(true);
    weighting_[3]->hide();
    for (int i = 0; i < 3; ++i)
        connect(weighting_[i], &QRadioButton::clicked, this, [this] { runCommand([this] { weightingButtonClick(); }); });
    connect(weighting_[3], &QRadioButton::clicked, this, [this] { runCommand([this] { RadioButton6Click(); }); });
    layout->addWidget(algorithmGroup_);
    layout->addWidget(iterationsGroup_);
    layout->addWidget(functionGroup_);
    return page;
}

QWidget* MainWindow::createSimulationPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("TabSheet3");
    auto* form = new QFormLayout(page);
    simFrom_ = new QLineEdit("0.001", page);
    simFrom_->setObjectName("DEdit1");
    simTo_ = new QLineEdit("100000", page);
    simTo_->setObjectName("UEdit2");
    simPoints_ = new QLineEdit("101", page);
    simPoints_->setObjectName("Edit7");
    form->addRow(new QLabel("Frequency Range (Hz):", page));
    form->addRow("Min.  from", simFrom_);
    form->addRow("Max.  to", simTo_);
    form->addRow("Number of points:", simPoints_);
    return page;
}

QWidget* MainWindow::createUserElementPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("TabSheet2");
    auto* layout = new QVBoxLayout(page);
    reFormula_ = new QLineEdit("P1", page);
    reFormula_->setObjectName("Edit1");
    imFormula_ = new QLineEdit("0", page);
    imFormula_->setObjectName("Edit2");
    uCount_ = new QComboBox(page);
    uCount_->setObjectName("ComboBox1");
    uCount_->setEditable(true);
    for (int i = 1; i <= 20; ++i) uCount_->addItem(QString::number(i));
    uCount_->setCurrentText("1");
    connect(uCount_, &QComboBox::currentTextChanged, this, [this] { runCommand([this] { ComboBox1Change(); }); });
    layout->addWidget(new QLabel("ReZ  -   Expression for real part of impedance f(w,P1...P5)", page));
    layout->addWidget(reFormula_);
    layout->addWidget(new QLabel("-ImZ  -  Expression for imaginary part of impedance -f(w,P1...P5)", page));
    layout->addWidget(imFormula_);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Number of parameters:", page));
    row->addWidget(uCount_);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget* MainWindow::createRightPanel()
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    chart_ = new ImpedanceChart(panel);
    chart_->setMinimumSize(420, 300);
    layout->addWidget(chart_, 1);

    auto* warning = new QHBoxLayout;
    label37_ = new QLabel("Warning:", panel);
    label37_->setObjectName("Label37");
    label37_->setStyleSheet("color: red; font-weight: bold");
    label36_ = new QLabel("The relative deviation of the calculated spectrum from the measured data exceeds 2%", panel);
    label36_->setObjectName("Label36");
    label36_->setStyleSheet("color: red");
    label36_->setWordWrap(true);
    warning->addWidget(label37_);
    warning->addWidget(label36_, 1);
    layout->addLayout(warning);

    weightEditor_ = new QWidget(panel);
    auto* weightRow = new QHBoxLayout(weightEditor_);
    weightRow->setContentsMargins(0, 0, 0, 0);
    weightRow->addWidget(new QLabel("Enter new weight:", weightEditor_));
    weightEdit_ = new QLineEdit(weightEditor_);
    weightEdit_->setObjectName("Edit10");
    auto* okButton = new QPushButton("OK", weightEditor_);
    okButton->setObjectName("Button25");
    connect(okButton, &QPushButton::clicked, this, [this] { runCommand([this] { Button25Click(); }); });
    weightRow->addWidget(weightEdit_);
    weightRow->addWidget(okButton);
    weightRow->addStretch();
    weightEditor_->hide();
    layout->addWidget(weightEditor_);
    connect(chart_, &ImpedanceChart::pointClicked, this, [this](ImpedanceChart::Series s, int index) {
        runCommand([this, s, index] { pointClicked(static_cast<int>(s), index); });
    });

    auto* bottom = new QHBoxLayout;
    memo1_ = new QPlainTextEdit(panel);
    memo1_->setObjectName("Memo1");
    memo1_->setReadOnly(true);
    memo1_->setMaximumHeight(140);
    bottom->addWidget(memo1_, 1);
    auto* fitBox = new QVBoxLayout;
    stopButton_ = new QPushButton("Stop", panel);
    stopButton_->setObjectName("StopButton");
    connect(stopButton_, &QPushButton::clicked, this, &MainWindow::StopButtonClick);
    progress_ = new QProgressBar(panel);
    progress_->setObjectName("ProgressBar1");
    progress_->setRange(0, 100);
    fitBox->addWidget(stopButton_);
    fitBox->addWidget(progress_);
    fitBox->addStretch();
    bottom->addLayout(fitBox);
    layout->addLayout(bottom);
    return panel;
}

void MainWindow::createPopupMenus()
{
    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName("PopupMenu1");
    auto* series = popupMenu1_->addAction("Series");
    series->setObjectName("seriesAction");
    connect(series, &QAction::triggered, this, [this] { runCommand([this] { Se1Click(); }); });
    auto* parallel = popupMenu1_->addAction("Parallel");
    parallel->setObjectName("parallelAction");
    connect(parallel, &QAction::triggered, this, [this] { runCommand([this] { N1Click(); }); });
    popupMenu1_->addAction(findChild<QAction*>("editElementAction"));
    popupMenu1_->addAction(findChild<QAction*>("clearModelAction"));

    // The element menus: placing (PopupMenu2) and replacing (PopupMenu5) one kind.
    popupMenu2_ = new QMenu(this);
    popupMenu2_->setObjectName("PopupMenu2");
    popupMenu5_ = new QMenu(this);
    popupMenu5_->setObjectName("PopupMenu5");
    for (size_t i = 0; i < kKindCount; ++i) {
        const ElementSpec& spec = elementCatalogue()[i];
        QAction* place = popupMenu2_->addAction(spec.menuCaption);
        place->setObjectName("place" + kindActionName(spec) + "Action");
        connect(place, &QAction::triggered, this, [this, kind = spec.kind] { runCommand([this, kind] { placeElement(kind); }); });
        QAction* edit = popupMenu5_->addAction(spec.menuCaption);
        edit->setObjectName("changeTo" + kindActionName(spec) + "Action");
        connect(edit, &QAction::triggered, this, [this, kind = spec.kind] { runCommand([this, kind] { editElementTo(kind); }); });
    }
    availability_.add(findChild<QAction*>("placeUserDefinedAction"));
    availability_.add(findChild<QAction*>("changeToUserDefinedAction"));
}

void MainWindow::registerCommands()
{
    for (QObject* o : std::initializer_list<QObject*>{
             fittingMode_, simulationMode_, weighting_[0], weighting_[1], weighting_[2], weighting_[3], reFormula_,
             imFormula_, uCount_, iterations_, iterationsPowell_, algorithm_, modeGroup_, panel3_, scrollBox_, pages_})
        availability_.add(o);
    // Commands whose windows come later.
    for (const char* name : {"importAction", "createReportAction", "multiplyByConstantAction", "normaliseByZmaxAction", "subtractElementAction",
                             "subtractCircuitSeriesAction", "subtractCircuitParallelAction", "libraryAction", "linearKkCheckAction",
                             "logKkCheckAction", "lomAnalysisAction", "showResidualsAction", "fragmentaryAnalysisAction", "otherPlotsMenu",
                             "aboutAction", "fragmentaryAnalysisTool", "deletePointTool", "pointCoordinatesTool", "libraryTool"})
        availability_.markUnavailable(name);
}

void MainWindow::FormCreate()
{
    availability_.programStart();
    ws_.autoScale = true;
    // The parameter table starts in the Simulation layout.
    label6_->hide();
    label7_->show();
    simulationMode_->setChecked(true);
    ws_.mode = WorkMode::Simulation;
    pages_->setCurrentWidget(simulationPage_);
    stopButton_->hide();
    progress_->hide();
    setDeviationWarning(false);
    QSettings settings("Quorvix", "Quorvane");
    if (settings.contains("path")) {
        ws_.directory = settings.value("path").toString().toStdString();
    } else {
        ws_.directory = QDir::currentPath().toStdString();
        settings.setValue("path", QString::fromStdString(ws_.directory));
    }
    refreshTable();
    chart_->rescale();
    chart_->replot();
}

AvailabilityContext MainWindow::context() const
{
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
    c.customizedWeighting = weighting_[3]->isChecked();
    return c;
}

void MainWindow::runCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        dialogs_->error(this, QString::fromUtf8(e.what()));
    }
}

char MainWindow::decimalSeparator() const
{
    QString point = QLocale().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

void MainWindow::syncSettingsFromWidgets()
{
    WorkspaceSettings& s = ws_.settings;
    s.simulationFrom = simFrom_->text().toStdString();
    s.simulationTo = simTo_->text().toStdString();
    s.simulationPoints = simPoints_->text().toStdString();
    s.reFormula = reFormula_->text().toStdString();
    s.negImFormula = imFormula_->text().toStdString();
    s.uCount = uCount_->currentText().toStdString();
    s.algorithm = algorithm_->currentText().toStdString();
    s.maxIterations = iterations_->text().toStdString();
    s.maxIterationsPowell = iterationsPowell_->text().toStdString();
    for (int i = 0; i < 4; ++i)
        if (weighting_[i]->isChecked()) s.weighting = i + 1;
}

void MainWindow::syncWidgetsFromSettings()
{
    const WorkspaceSettings& s = ws_.settings;
    simFrom_->setText(QString::fromStdString(s.simulationFrom));
    simTo_->setText(QString::fromStdString(s.simulationTo));
    simPoints_->setText(QString::fromStdString(s.simulationPoints));
    reFormula_->setText(QString::fromStdString(s.reFormula));
    imFormula_->setText(QString::fromStdString(s.negImFormula));
    const QSignalBlocker block(uCount_);
    uCount_->setCurrentText(QString::fromStdString(s.uCount));
    setAlgorithmText(QString::fromStdString(s.algorithm));
    iterations_->setText(QString::fromStdString(s.maxIterations));
    iterationsPowell_->setText(QString::fromStdString(s.maxIterationsPowell));
    if (s.weighting >= 1 && s.weighting <= 4) weighting_[s.weighting - 1]->setChecked(true);
}

void MainWindow::setAlgorithmText(const QString& text)
{
    const QSignalBlocker block(algorithm_);
    if (algorithm_->findText(text) < 0) algorithm_->setEditable(true);
    algorithm_->setCurrentText(text);
    algorithm_->setEditable(false);
    if (algorithm_->currentText() != text) {
        // Texts outside the list ("PAM", "LBFG") are kept as an extra item.
        algorithm_->addItem(text);
        algorithm_->setCurrentText(text);
    }
    ComboBox2Change();
}

void MainWindow::refreshTable()
{
    tableModel_->reload();
    const bool fitting = ws_.table.fittingLayout();
    QHeaderView* header = grid_->horizontalHeader();
    const int widths[] = {73, 76, 73, fitting ? 83 : 84, 73, 23};
    for (int c = 0; c < ws_.table.columnCount(); ++c) header->resizeSection(c, widths[c]);
    header->setStretchLastSection(!fitting);
}

QString MainWindow::rememberedDirectory() const { return QString::fromStdString(ws_.directory); }

void MainWindow::rememberDirectoryOf(const QString& file)
{
    if (file.isEmpty()) return;
    ws_.directory = QFileInfo(file).absolutePath().toStdString();
}

void MainWindow::setDeviationWarning(bool visible)
{
    label36_->setVisible(visible);
    label37_->setVisible(visible);
}

}  // namespace quorv::app
