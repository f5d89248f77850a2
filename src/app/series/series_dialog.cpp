/*
 * Builds a list of data files and fits them on a std::thread through SeriesRunner, using the
 * FitSetup last passed to setFitSetup. The worker talks back only through SeriesCallbacks. poll
 * reads the atomic cancel flag. Each finished row and the end of the run are posted as queued
 * calls. rowFinished files each row into rows_ and the results table in file order, then redraws
 * the trend plot. runFinished joins the thread and sets finished_, which ends running(). start and
 * the destructor both join any earlier worker before going on.
 */
#include "series/series_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

#include "batch/natural_order.h"
#include "batch/series_table.h"
#include "files/text_export.h"
#include "named_controls.h"
#include "user_dialogs.h"

namespace quorv::app {
namespace {

// Columns of the results table before the parameters.
enum Column { kIndex, kFile, kPoints, kFirstParameter };

// The number the pattern finds in a file name: its first capture group, or the
// whole match without one.
std::optional<double> numberInName(const QRegularExpression& pattern, const QString& name)
{
    // The match may lie anywhere in the name; only the first occurrence counts.
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    // With the default pattern and the name "cell_12.5.txt", group 1 is "12.5", giving 12.5; text
    // that does not parse as a double gives no number, and the row is left off the plot.
    const double v = m.captured(pattern.captureCount() > 0 ? 1 : 0).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

SeriesDialog::SeriesDialog(UserDialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs)
{
    setObjectName("seriesDialog");
    setWindowTitle("Fit Series");
    // The default choosers open Qt's file dialogs; being public members, they can be swapped
    // before a button is pressed.
    chooseFiles = [this] {
        return QFileDialog::getOpenFileNames(this, "Add Files", {}, "Data files (*.txt *.dat *.csv);;All files (*)");
    };
    chooseFolder = [this] { return QFileDialog::getExistingDirectory(this, "Add Folder"); };

    auto* layout = new QVBoxLayout(this);
    setupLabel_ = new QLabel(this);
    setupLabel_->setObjectName("seriesSetupLabel");
    setupLabel_->setWordWrap(true);
    layout->addWidget(setupLabel_);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    files_ = new QListWidget(left);
    files_->setObjectName("seriesFileList");
    // Extended selection lets Remove delete several entries at once.
    files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    leftLayout->addWidget(files_, 1);
    auto* fileButtons = new QHBoxLayout;
    connect(addNamedButton(left, fileButtons, "addFilesButton", "Add Files..."), &QPushButton::clicked, this,
            [this] { addFiles(chooseFiles()); });
    connect(addNamedButton(left, fileButtons, "addFolderButton", "Add Folder..."), &QPushButton::clicked, this, [this] {
        const QString folder = chooseFolder();
        // An empty string means the folder chooser was cancelled.
        if (!folder.isEmpty()) addFolder(folder);
    });
    connect(addNamedButton(left, fileButtons, "removeFilesButton", "Remove"), &QPushButton::clicked, this,
            &SeriesDialog::removeSelected);
    connect(addNamedButton(left, fileButtons, "naturalOrderButton", "Natural Order"), &QPushButton::clicked, this,
            &SeriesDialog::sortNaturally);
    leftLayout->addLayout(fileButtons);
    chain_ = new QCheckBox("Start each fit from the previous result", left);
    chain_->setObjectName("chainBox");
    leftLayout->addWidget(chain_);
    auto* runRow = new QHBoxLayout;
    startButton_ = addNamedButton(left, runRow, "startSeriesButton", "Start");
    cancelButton_ = addNamedButton(left, runRow, "cancelSeriesButton", "Cancel");
    connect(startButton_, &QPushButton::clicked, this, &SeriesDialog::start);
    connect(cancelButton_, &QPushButton::clicked, this, &SeriesDialog::cancel);
    progress_ = new QProgressBar(left);
    progress_->setObjectName("seriesProgress");
    runRow->addWidget(progress_, 1);
    leftLayout->addLayout(runRow);
    status_ = new QLabel(left);
    status_->setObjectName("seriesStatus");
    status_->setWordWrap(true);
    leftLayout->addWidget(status_);
    splitter->addWidget(left);

    auto* right = new QSplitter(Qt::Vertical, splitter);
    // The table starts with only the index, file and points columns; start() sets the full header
    // once the parameter names are known.
    results_ = new QTableWidget(0, kFirstParameter, right);
    results_->setObjectName("seriesResultsTable");
    results_->verticalHeader()->setVisible(false);
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Acts only on fitted rows; table row r is rows_[r] because rowFinished inserts both at the
    // same position.
    connect(results_, &QTableWidget::cellDoubleClicked, this, [this](int r) {
        if (r < 0 || r >= static_cast<int>(rows_.size()) || !rows_[static_cast<size_t>(r)].fitted) return;
        const SeriesRow& row = rows_[static_cast<size_t>(r)];
        emit loadRequested(QString::fromStdString(row.file), QList<double>(row.values.begin(), row.values.end()));
    });
    right->addWidget(results_);
    auto* trend = new QWidget(right);
    auto* trendLayout = new QVBoxLayout(trend);
    trendLayout->setContentsMargins(0, 0, 0, 0);
    auto* trendRow = new QHBoxLayout;
    trendRow->addWidget(new QLabel("Parameter:", trend));
    trendParameter_ = new QComboBox(trend);
    trendParameter_->setObjectName("trendParameterBox");
    trendRow->addWidget(trendParameter_);
    trendRow->addWidget(new QLabel("against", trend));
    trendAxis_ = new QComboBox(trend);
    trendAxis_->setObjectName("trendAxisBox");
    trendAxis_->addItems({"File index", "Number in file name"});
    trendRow->addWidget(trendAxis_);
    // The default pattern takes the first integer or decimal number in the name.
    namePattern_ = new QLineEdit("(\\d+(?:\\.\\d+)?)", trend);
    namePattern_->setObjectName("namePatternEdit");
    namePattern_->setToolTip("A regular expression; its first group (or the whole match) is the number");
    trendRow->addWidget(namePattern_, 1);
    auto* exportButton = addNamedButton(trend, trendRow, "exportSeriesCsvButton", "Export CSV...");
    connect(exportButton, &QPushButton::clicked, this, &SeriesDialog::exportCsv);
    trendLayout->addLayout(trendRow);
    trendPlot_ = new QCustomPlot(trend);
    trendPlot_->setObjectName("trendPlot");
    trendPlot_->setMinimumHeight(200);
    trendLayout->addWidget(trendPlot_, 1);
    right->addWidget(trend);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({330, 900});
    layout->addWidget(splitter, 1);
    // Changing the parameter, the axis or the pattern redraws the trend from rows_.
    connect(trendParameter_, &QComboBox::currentIndexChanged, this, &SeriesDialog::updateTrend);
    connect(trendAxis_, &QComboBox::currentIndexChanged, this, &SeriesDialog::updateTrend);
    connect(namePattern_, &QLineEdit::editingFinished, this, &SeriesDialog::updateTrend);
    // Starts idle: every button enabled except Cancel.
    setRunning(false);
    resize(1280, 800);
}

// Raises the cancel flag and joins, so the worker cannot outlive the dialog; this blocks until the
// runner next polls and returns.
SeriesDialog::~SeriesDialog() { stopWorker(); }

void SeriesDialog::setFitSetup(const FitSetup& setup, const QString& description)
{
    setup_ = setup;
    setupLabel_->setText(description);
}

void SeriesDialog::addFiles(const QStringList& paths)
{
    // Empty paths are skipped; duplicates are not checked, so one file can be listed twice.
    for (const QString& p : paths)
        if (!p.isEmpty()) files_->addItem(QDir::toNativeSeparators(p));
}

void SeriesDialog::addFolder(const QString& folder)
{
    QStringList paths;
    // Takes only plain files directly in the folder; subfolders are not entered.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) paths << info.absoluteFilePath();
    addFiles(paths);
    // Sorts the whole list, entries added earlier included.
    sortNaturally();
}

// Deleting the items removes them from the list widget.
void SeriesDialog::removeSelected() { qDeleteAll(files_->selectedItems()); }

void SeriesDialog::sortNaturally()
{
    std::vector<std::string> names;
    for (int i = 0; i < files_->count(); ++i) names.push_back(files_->item(i)->text().toStdString());
    // The list is rebuilt from the sorted texts, so any selection is lost.
    quorv::sortNaturally(names);
    files_->clear();
    for (const std::string& n : names) files_->addItem(QString::fromStdString(n));
}

void SeriesDialog::setRunning(bool on)
{
    // Disables every push button in the dialog, Add, Remove and Export included; Cancel alone is
    // switched on while running.
    for (QWidget* w : findChildren<QPushButton*>()) w->setEnabled(!on);
    chain_->setEnabled(!on);
    cancelButton_->setEnabled(on);
}

void SeriesDialog::start()
{
    // stopWorker then joins a thread whose run has ended; it also raises the cancel flag, which is
    // cleared again further down.
    if (running()) return;
    stopWorker();
    if (files_->count() == 0) {
        dialogs_.message(this, "No files to fit");
        return;
    }
    SeriesSettings settings;
    settings.setup = setup_;
    settings.chain = chain_->isChecked();
    try {
        // A constructor that throws leaves the previous runner and results untouched, and the
        // message is shown.
        runner_ = std::make_unique<SeriesRunner>(settings);
    } catch (const std::exception& e) {
        dialogs_.message(this, QString::fromUtf8(e.what()));
        return;
    }
    std::vector<SeriesFile> files;
    for (int i = 0; i < files_->count(); ++i)
        files.push_back({static_cast<size_t>(i + 1), files_->item(i)->text().toStdString()});
    names_ = runner_->parameterNames();
    rows_.clear();
    results_->setRowCount(0);
    QStringList headers = {"#", "File", "Points"};
    // Two columns per parameter, value and error percent, then iterations and warning: two
    // parameters give 3 + 4 + 2 = 9 columns.
    for (const std::string& n : names_) headers << QString::fromStdString(n) << QString::fromStdString(n) + " Error %";
    headers << "Iterations"
            << "Warning";
    results_->setColumnCount(static_cast<int>(headers.size()));
    results_->setHorizontalHeaderLabels(headers);
    {
        // Blocked so that refilling the box does not call updateTrend in the middle of setup.
        const QSignalBlocker block(trendParameter_);
        trendParameter_->clear();
        for (const std::string& n : names_) trendParameter_->addItem(QString::fromStdString(n));
    }
    total_ = files.size();
    progress_->setRange(0, static_cast<int>(total_));
    progress_->setValue(0);
    const std::optional<std::string> note = runner_->chainNote(files.size());
    status_->setText(note ? QString::fromStdString(*note) : QString());
    // Cleared only after stopWorker, which raises the flag to end any previous worker.
    cancelRequested_ = false;
    finished_ = false;
    setRunning(true);
    // The worker never touches a widget: each finished row and the end are posted to
    // this dialog's thread, and dropped with it if it goes first.
    worker_ = std::thread([this, files = std::move(files)] {
        SeriesCallbacks callbacks;
        // The runner sees Cancel only through this poll.
        callbacks.poll = [this] { return cancelRequested_.load(); };
        callbacks.rowDone = [this](const SeriesRow& row) {
            QMetaObject::invokeMethod(
                this, [this, row] { rowFinished(row); }, Qt::QueuedConnection);
        };
        runner_->run(files, callbacks);
        // Posted after run() returns, so it arrives after every queued row from this thread.
        QMetaObject::invokeMethod(
            this, [this] { runFinished(); }, Qt::QueuedConnection);
    });
}

void SeriesDialog::cancel()
{
    // Only raises the flag; the worker stops at its next poll, and runFinished writes the final
    // status.
    cancelRequested_ = true;
    status_->setText("Cancelling...");
}

void SeriesDialog::stopWorker()
{
    cancelRequested_ = true;
    // Blocks the calling thread until the runner returns.
    if (worker_.joinable()) worker_.join();
}

void SeriesDialog::rowFinished(const SeriesRow& row)
{
    // A search by index keeps rows_ sorted even if rows arrive out of order: with rows 1 and 3
    // present, row 2 goes to position 1.
    auto at = std::lower_bound(rows_.begin(), rows_.end(), row.index,
                               [](const SeriesRow& r, std::size_t index) { return r.index < index; });
    const int position = static_cast<int>(at - rows_.begin());
    rows_.insert(at, row);
    results_->insertRow(position);
    showRow(position);
    // Progress counts finished rows, not the highest file index reached.
    progress_->setValue(static_cast<int>(rows_.size()));
    updateTrend();
}

void SeriesDialog::showRow(int position)
{
    const SeriesRow& row = rows_[static_cast<size_t>(position)];
    results_->setItem(position, kIndex, readOnlyItem(QString::number(row.index)));
    results_->setItem(position, kFile, readOnlyItem(QFileInfo(QString::fromStdString(row.file)).fileName()));
    results_->setItem(position, kPoints, readOnlyItem(QString::number(row.points)));
    int column = kFirstParameter;
    for (size_t p = 0; p < names_.size(); ++p) {
        // Value and error cells stay blank for failed rows and for parameters past the row's
        // values.
        const bool has = row.fitted && p < row.values.size();
        results_->setItem(position, column++, readOnlyItem(has ? QString::number(row.values[p], 'g', 6) : ""));
        results_->setItem(position, column++,
                          readOnlyItem(has && p < row.errors.size() ? QString::fromStdString(row.errors[p]) : ""));
    }
    results_->setItem(position, column++, readOnlyItem(row.fitted ? QString::number(row.iterations) : ""));
    const QString remark = QString::fromStdString(row.fitted ? row.warning : row.failure);
    results_->setItem(position, column, readOnlyItem(remark));
    // The last column shows the warning for a fitted row, or the failure text in red for a failed
    // one.
    if (!row.fitted) results_->item(position, column)->setForeground(Qt::red);
}

void SeriesDialog::runFinished()
{
    // This call is the worker's last posted action, so the join returns almost at once.
    if (worker_.joinable()) worker_.join();
    finished_ = true;
    setRunning(false);
    const auto fitted = std::count_if(rows_.begin(), rows_.end(), [](const SeriesRow& r) { return r.fitted; });
    status_->setText(
        QString("%1 of %2 files fitted%3").arg(fitted).arg(total_).arg(cancelRequested_ ? " (cancelled)" : ""));
    results_->resizeColumnsToContents();
    emit seriesFinished();
}

void SeriesDialog::updateTrend()
{
    // Every call removes the previous plottables and draws from scratch.
    trendPlot_->clearPlottables();
    const int p = trendParameter_->currentIndex();
    const bool byName = trendAxis_->currentIndex() == 1;
    // The pattern field is enabled only when the name axis is chosen.
    namePattern_->setEnabled(byName);
    const QRegularExpression pattern(namePattern_->text());
    QVector<double> x, y, error;
    for (const SeriesRow& row : rows_) {
        // Skips failed rows and rows without a value for the chosen parameter.
        if (!row.fitted || p < 0 || static_cast<size_t>(p) >= row.values.size()) continue;
        std::optional<double> at = static_cast<double>(row.index);
        if (byName)
            at = pattern.isValid() ? numberInName(pattern, QFileInfo(QString::fromStdString(row.file)).fileName())
                                   : std::nullopt;
        if (!at) continue;
        bool ok = false;
        const double percent =
            static_cast<size_t>(p) < row.errors.size() ? QString::fromStdString(row.errors[p]).toDouble(&ok) : 0.0;
        x << *at;
        y << row.values[static_cast<size_t>(p)];
        error << (ok ? std::abs(row.values[static_cast<size_t>(p)]) * percent / 100.0 : 0.0);
    }
    QCPGraph* graph = trendPlot_->addGraph();
    graph->setLineStyle(QCPGraph::lsLine);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 6));
    graph->setData(x, y);
    auto* bars = new QCPErrorBars(trendPlot_->xAxis, trendPlot_->yAxis);
    // The bars take their x and y from the graph, one error per point.
    bars->setDataPlottable(graph);
    bars->setData(error);
    trendPlot_->xAxis->setLabel(byName ? "Number in file name" : "File index");
    trendPlot_->yAxis->setLabel(trendParameter_->currentText());
    trendPlot_->rescaleAxes();
    // Widens the axes so the bars fit as well as the points.
    bars->rescaleAxes(true);
    trendPlot_->replot();
}

void SeriesDialog::exportCsv()
{
    // With no rows the export does nothing, not even show a message.
    if (rows_.empty()) return;
    const QString path =
        dialogs_.saveFile(this, "Export CSV", QDir::homePath() + "/series.csv", "CSV files (*.csv)", "csv");
    if (path.isEmpty()) return;
    std::string text = seriesCsvHeader(names_);
    for (const SeriesRow& row : rows_) text += seriesCsvRow(row, names_.size());
    const QString failure = saveTextFile(path, text);
    // An empty string from saveTextFile means the file was written.
    if (!failure.isEmpty()) dialogs_.message(this, failure);
}

void SeriesDialog::closeEvent(QCloseEvent* event)
{
    // Closing leaves the finished rows; the running fits stop.
    if (running()) cancel();
    // The worker may still run until its next poll; the dialog is only hidden, so rows that arrive
    // later are still added.
    QDialog::closeEvent(event);
}

}  // namespace quorv::app
