/*
 * A dialog that keeps its own copy of a spectrum and the last DRT result. setSpectrum replaces the
 * spectrum and drops the result. calculate reads the lambda, mode and settings, runs runDrt and
 * hands the result to plotResult, which draws gamma with peak labels, fills the summary and calls
 * plotResiduals. The axis box redraws the stored result without computing again. Copy, Save Data
 * and "Use peaks" act only while hasResult() holds, that is, while the result has tau values.
 */
#include "analysis/drt_window.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <numbers>
#include <qcustomplot.h>

#include "files/text_export.h"
#include "named_controls.h"
#include "user_dialogs.h"

namespace quorv::app {
namespace {

// The number format "eb" with precision 0 labels the ticks as powers of ten.
void useLogAxis(QCPAxis* axis)
{
    axis->setScaleType(QCPAxis::stLogarithmic);
    axis->setTicker(QSharedPointer<QCPAxisTickerLog>(new QCPAxisTickerLog));
    axis->setNumberFormat("eb");
    axis->setNumberPrecision(0);
}

// Three significant digits, so 0.0012345 becomes "0.00123".
QString shortNumber(double v) { return QString::number(v, 'g', 3); }

}  // namespace

DrtWindow::DrtWindow(UserDialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs)
{
    setObjectName("drtWindow");
    setWindowTitle("DRT");
    auto* layout = new QVBoxLayout(this);
    auto* settings = new QHBoxLayout;
    lambdaAutomatic_ = new QCheckBox("Automatic lambda", this);
    lambdaAutomatic_->setObjectName("lambdaAutomaticBox");
    lambdaAutomatic_->setChecked(true);
    settings->addWidget(lambdaAutomatic_);
    settings->addWidget(new QLabel("lambda:", this));
    // The edit is disabled while lambda is automatic. After an automatic run, calculate writes the
    // chosen lambda into it.
    lambda_ = new QLineEdit("0.001", this);
    lambda_->setObjectName("lambdaEdit");
    lambda_->setEnabled(false);
    lambda_->setMaximumWidth(100);
    settings->addWidget(lambda_);
    connect(lambdaAutomatic_, &QCheckBox::toggled, lambda_, [this](bool on) { lambda_->setEnabled(!on); });
    settings->addWidget(new QLabel("Fit to:", this));
    mode_ = new QComboBox(this);
    mode_->setObjectName("drtModeBox");
    mode_->addItems({"Real and imaginary", "Real part", "Imaginary part"});
    settings->addWidget(mode_);
    settings->addWidget(new QLabel("Plot against:", this));
    axis_ = new QComboBox(this);
    axis_->setObjectName("drtAxisBox");
    axis_->addItems({"tau (s)", "f (Hz)"});
    settings->addWidget(axis_);
    // Switching the axis only redraws the stored result; nothing is recalculated.
    connect(axis_, &QComboBox::currentIndexChanged, this, &DrtWindow::plotResult);
    connect(addNamedButton(this, settings, "calculateDrtButton", "Calculate"), &QPushButton::clicked, this,
            &DrtWindow::calculate);
    settings->addStretch();
    layout->addLayout(settings);

    auto* plots = new QSplitter(Qt::Vertical, this);
    gammaPlot_ = new QCustomPlot(plots);
    gammaPlot_->setObjectName("gammaPlot");
    residualPlot_ = new QCustomPlot(plots);
    residualPlot_->setObjectName("drtResidualPlot");
    plots->addWidget(gammaPlot_);
    plots->addWidget(residualPlot_);
    // The gamma plot gets three parts of the height and the residuals one.
    plots->setStretchFactor(0, 3);
    plots->setStretchFactor(1, 1);
    layout->addWidget(plots, 1);
    summary_ = new QLabel(this);
    summary_->setObjectName("drtSummary");
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summary_);

    auto* buttons = new QHBoxLayout;
    connect(addNamedButton(this, buttons, "copyDrtButton", "Copy"), &QPushButton::clicked, this, &DrtWindow::copyData);
    connect(addNamedButton(this, buttons, "saveDrtDataButton", "Save Data"), &QPushButton::clicked, this,
            &DrtWindow::saveData);
    connect(addNamedButton(this, buttons, "exportDrtPngButton", "Export PNG"), &QPushButton::clicked, this,
            &DrtWindow::exportPng);
    connect(addNamedButton(this, buttons, "usePeaksButton", "Use peaks as start values"), &QPushButton::clicked, this,
            [this] {
                // Without a result the button does nothing.
                if (hasResult()) emit peaksOffered(result_);
            });
    buttons->addStretch();
    connect(addNamedButton(this, buttons, "closeDrtButton", "Close"), &QPushButton::clicked, this, &QDialog::close);
    layout->addLayout(buttons);
    resize(1000, 700);
}

void DrtWindow::setSpectrum(const MeasuredSpectrum& spectrum, const QString& name)
{
    spectrum_ = spectrum;
    // With the result cleared, Copy, Save Data and "Use peaks" do nothing until calculate runs
    // again.
    result_ = DrtResult{};
    setWindowTitle(name.isEmpty() ? "DRT" : "DRT - " + name);
}

void DrtWindow::calculate()
{
    DrtOptions options;
    // Indexes 0, 1 and 2 map to Combined, Real and Imaginary in the box's order; max(0, ...) turns
    // the -1 of a box with no selection into 0.
    options.mode = std::array{DrtMode::Combined, DrtMode::Real,
                              DrtMode::Imaginary}[static_cast<size_t>(std::max(0, mode_->currentIndex()))];
    if (!lambdaAutomatic_->isChecked()) {
        bool ok = false;
        const double lambda = lambda_->text().toDouble(&ok);
        // !(lambda > 0) also rejects NaN, and isfinite rejects infinity.
        if (!ok || !(lambda > 0) || !std::isfinite(lambda)) {
            dialogs_.message(this, "lambda must be a positive number");
            return;
        }
        options.lambda = lambda;
    }
    try {
        // The cursor is restored on both paths. On failure, the result is emptied and redrawn, so
        // no earlier curve or summary stays.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result_ = runDrt(spectrum_, options);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        result_ = DrtResult{};
        plotResult();
        dialogs_.message(this, QString::fromUtf8(e.what()));
        return;
    }
    // The automatic choice is written back, so turning Automatic off starts from it.
    if (result_.lambdaAutomatic) lambda_->setText(QString::number(result_.lambda, 'g', 4));
    plotResult();
}

void DrtWindow::plotResult()
{
    gammaPlot_->clearItems();
    gammaPlot_->clearGraphs();
    const bool byFrequency = axis_->currentIndex() == 1;
    // f = 1 / (2 pi tau), so tau 1e-3 s is drawn at about 159 Hz.
    auto xOf = [byFrequency](double tau) { return byFrequency ? 1.0 / (2 * std::numbers::pi * tau) : tau; };
    QVector<double> x, y;
    for (size_t i = 0; i < result_.tau.size(); ++i) {
        x << xOf(result_.tau[i]);
        y << result_.gamma[i];
    }
    QCPGraph* graph = gammaPlot_->addGraph();
    graph->setData(x, y);
    graph->setPen(QPen(Qt::blue, 2));
    useLogAxis(gammaPlot_->xAxis);
    gammaPlot_->xAxis->setLabel(byFrequency ? "f (Hz)" : "tau (s)");
    gammaPlot_->yAxis->setLabel("gamma (Ohm)");
    QStringList peakLines;
    for (const DrtPeak& peak : result_.peaks) {
        auto* marker = new QCPItemText(gammaPlot_);
        marker->position->setCoords(xOf(peak.tau), peak.height);
        marker->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        marker->setText(QString("tau = %1 s\nR = %2 Ohm").arg(shortNumber(peak.tau), shortNumber(peak.resistance)));
        marker->setColor(Qt::darkRed);
        peakLines << QString("tau %1 s, R %2 Ohm").arg(shortNumber(peak.tau), shortNumber(peak.resistance));
    }
    gammaPlot_->rescaleAxes();
    // Room above the highest peak for its label.
    gammaPlot_->yAxis->setRange(0, gammaPlot_->yAxis->range().upper * 1.3 + 1e-300);
    gammaPlot_->replot();
    plotResiduals();
    // With no result, the graph is empty and the summary is cleared.
    if (!hasResult()) {
        summary_->clear();
        return;
    }
    summary_->setText(QString("lambda = %1 (%2)   R_inf = %3 Ohm   pseudo chi2 = %4   peaks: %5")
                          .arg(shortNumber(result_.lambda), result_.lambdaAutomatic ? "automatic" : "typed",
                               shortNumber(result_.ohmicResistance), shortNumber(result_.pseudoChiSquare),
                               peakLines.isEmpty() ? "none" : peakLines.join("; ")));
}

void DrtWindow::plotResiduals()
{
    residualPlot_->clearGraphs();
    QVector<double> f;
    // omega is in rad/s; dividing by 2 pi gives Hz.
    for (double w : spectrum_.omega) f << w / (2 * std::numbers::pi);
    // Both graphs are always created, so graph(0) and graph(1) exist below. They get data only
    // when there is one residual per measured point.
    const bool has = hasResult() && result_.residualRe.size() == spectrum_.size();
    const std::pair<const std::vector<double>*, QColor> parts[] = {{&result_.residualRe, Qt::blue},
                                                                   {&result_.residualIm, Qt::red}};
    for (const auto& [values, colour] : parts) {
        QCPGraph* graph = residualPlot_->addGraph();
        if (has) graph->setData(f, QVector<double>(values->begin(), values->end()));
        graph->setPen(QPen(colour));
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 4));
    }
    residualPlot_->graph(0)->setName("Z' residual");
    residualPlot_->graph(1)->setName("Z'' residual");
    residualPlot_->legend->setVisible(true);
    useLogAxis(residualPlot_->xAxis);
    residualPlot_->xAxis->setLabel("f (Hz)");
    residualPlot_->yAxis->setLabel("residual (%)");
    residualPlot_->rescaleAxes();
    residualPlot_->replot();
}

void DrtWindow::copyData()
{
    if (hasResult())
        QApplication::clipboard()->setText(QString::fromStdString(drtSaveData(result_) + drtPeaksData(result_)));
}

void DrtWindow::saveData()
{
    if (!hasResult()) return;
    const QString path =
        dialogs_.saveFile(this, "Save Data", QDir::homePath() + "/drt.txt", "Text File (*.txt)", "txt");
    if (path.isEmpty()) return;
    // An empty return means the file was written; otherwise it is the message to show.
    const QString failure = saveTextFile(path, drtSaveData(result_));
    if (!failure.isEmpty()) dialogs_.message(this, failure);
}

void DrtWindow::exportPng()
{
    const QString path =
        dialogs_.saveFile(this, "Export PNG", QDir::homePath() + "/drt.png", "PNG image (*.png)", "png");
    if (path.isEmpty()) return;
    QByteArray png;
    QBuffer buffer(&png);
    // The image is encoded into memory first.
    buffer.open(QIODevice::WriteOnly);
    // Encoded first, then written as one file by the core's writer.
    const QString failure =
        gammaPlot_->toPixmap().save(&buffer, "PNG") ? saveTextFile(path, png.toStdString()) : "Cannot write " + path;
    if (!failure.isEmpty()) dialogs_.message(this, failure);
}

}  // namespace quorv::app
