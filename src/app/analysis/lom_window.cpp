/*
 * Builds the LOM window: four histogram charts in a 2-by-2 grid, an editable increment box, a
 * Recalculate button that only emits a signal, and a help button. run parses the increment, copies
 * the measured spectrum into runLom and, unless stopped, keeps the result so each chart's save
 * menu can later write its own part of it. Six bar sets are filled: one each for the log T, log R
 * and log C charts, and three overlaid on the slope chart. clearResults drops the result, after
 * which every save menu returns an empty string.
 */
#include "analysis/lom_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <qcustomplot.h>

#include "charts/chart_style.h"
#include "support/error.h"
#include "workspace/workspace.h"

namespace quorv::app {
namespace {

// One row per chart: its LomChart kind, object name and bottom-axis title; the position in kCharts
// decides the grid cell, row i/2 and column i%2.
struct LomChartRow {
    LomChart chart;
    const char* name;
    const char* bottomTitle;
};

constexpr LomChartRow kCharts[] = {
    {LomChart::TimeConstants, "timeConstantChart", "Log(Tk); (Tk = Ck*Rk)"},
    {LomChart::Resistances, "resistanceChart", "Log(Rk)"},
    {LomChart::Capacitances, "capacitanceChart", "Log(Ck)"},
    {LomChart::Slopes, "slopeChart", "dLog(Tk)[red];   dLog(Rk)[green];   1-dLog(Ck)[blue]"},
};

}  // namespace

LomWindow::LomWindow(const Workspace& ws, UserDialogs& dialogs, QWidget* parent)
    : AnalysisWindow(ws, dialogs, parent, "lomWindow", "LOM Analysis")
{
    heading_->hide();
    auto* grid = new QGridLayout;
    // Each colour is used twice: for the bars of the first three charts and again for the three
    // slope histograms, matching the colour names in the slope chart's title.
    const QColor colours[] = {Qt::red, QColor(0, 128, 0), Qt::blue};
    for (int i = 0; i < 4; ++i) {
        QCustomPlot* chart = addChart(this);
        chart->setObjectName(kCharts[i].name);
        chart->xAxis->setLabel(kCharts[i].bottomTitle);
        chart->yAxis->setLabel("counts");
        setDecimalLabels(chart->xAxis, 4);
        setDecimalLabels(chart->yAxis, 0);
        charts_[static_cast<size_t>(i)] = chart;
        // Index 0 goes to row 0 column 0, 1 to row 0 column 1, 2 to row 1 column 0 and 3 to row 1
        // column 1.
        grid->addWidget(chart, i / 2, i % 2);
        const LomChart which = kCharts[i].chart;
        // The chart kind is captured by value, so each chart saves its own data; before a
        // successful run result_ is empty and the saved text is empty.
        addChartMenu(chart, "Save LOM Analysis Data", "LOMdata1", textDataFilters(),
                     [this, which] { return result_ ? lomSaveData(*result_, which) : std::string(); });
    }
    // bars_[0..2] belong to charts 0..2, one colour each.
    for (int i = 0; i < 3; ++i)
        bars_[static_cast<size_t>(i)] =
            addBars(charts_[static_cast<size_t>(i)]->xAxis, charts_[static_cast<size_t>(i)]->yAxis, colours[i], 3, 2);
    // bars_[3..5] all share the slope chart, overlaid in red, green and blue.
    for (int i = 0; i < 3; ++i)
        bars_[static_cast<size_t>(3 + i)] = addBars(charts_[3]->xAxis, charts_[3]->yAxis, colours[i], 3, 2);
    layout_->addLayout(grid, 1);

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel("Increment:", this));
    increment_ = new QComboBox(this);
    increment_->setObjectName("incrementBox");
    increment_->setEditable(true);
    for (const char* text : kLomIncrementTexts) increment_->addItem(text);
    increment_->setEditText(kDefaultLomIncrementText);
    // Writing the normalised text back fires this signal again; the loop ends once the normalised
    // text equals what the box shows.
    connect(increment_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // An empty box is a text being typed, not yet a value to replace.
        if (text.trimmed().isEmpty()) return;
        const QString kept = QString::fromStdString(normaliseLomIncrementText(text.toStdString()));
        if (kept != text) increment_->setEditText(kept);
    });
    controls->addWidget(increment_);
    auto* recalculate = new QPushButton("Recalculate", this);
    recalculate->setObjectName("recalculateButton");
    // Recalculate only emits recalculateRequested; nothing is rerun here.
    connect(recalculate, &QPushButton::clicked, this, &LomWindow::recalculateRequested);
    controls->addWidget(recalculate);
    controls->addSpacing(24);
    controls->addWidget(new QLabel("<b>Local Operating Model (LOM):</b> series resistance + Rk || Ck", this));
    auto* help = new QPushButton("?", this);
    help->setObjectName("lomHelpButton");
    help->setToolTip("Short help");
    help->setFixedWidth(28);
    connect(help, &QPushButton::clicked, this, [this] { showError(QString::fromStdString(lomShortHelpText())); });
    controls->addWidget(help);
    controls->addStretch(1);
    layout_->addLayout(controls);
    resize(1000, 700);
}

void LomWindow::clearResults()
{
    for (QCPBars* b : bars_) b->data()->clear();
    result_.reset();
    for (QCustomPlot* c : charts_) c->replot();
}

void LomWindow::run()
{
    const auto increment = parseLomIncrement(increment_->currentText().toStdString());
    // An increment that does not parse aborts run with kInvalidIncrementMessage before the
    // analysis starts or any chart changes.
    if (!increment) throw Error(kInvalidIncrementMessage);
    const MeasuredSpectrum spectrum = ws_.measured;
    LomResult r = runLom(spectrum, *increment, progressPoll());
    // A stopped run leaves result_ and all bars as they were.
    if (r.stopped) return showStopped();
    result_ = std::move(r);
    // This order must match bars_: the three log histograms feed charts 0..2, then the three slope
    // histograms feed the slope chart.
    const LomHistogram* histograms[] = {&result_->logT,       &result_->logR,       &result_->logC,
                                        &result_->slopeTHist, &result_->slopeRHist, &result_->slopeCHist};
    for (size_t i = 0; i < 6; ++i) setBars(bars_[i], histograms[i]->x, histograms[i]->count);
    for (QCustomPlot* c : charts_) rescaleWithMargin(c);
    // After rescaling, the slope chart's x range is fixed to -1.2..2.0 regardless of the data.
    charts_[3]->xAxis->setRange(-1.2, 2.0);
    for (QCustomPlot* c : charts_) {
        // The lower end of every y axis is pinned to 0 after rescaling.
        c->yAxis->setRangeLower(0);
        c->replot();
    }
}

}  // namespace quorv::app
