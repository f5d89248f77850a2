/*
 * The Linear K-K window, a subclass of AnalysisWindow. Its chart shows the Re and Im residuals as
 * bars against log frequency on two coloured y axes. run() works on a copy of the measured
 * spectrum and uses either separate fits at the chosen ratio or a complex fit that searches M. It
 * fills both bar sets, the heading and the text for "Save Residuals". clearResults empties all of
 * these, and the Check button only emits checkRequested for the code connected to it.
 */
#include "analysis/linear_kk_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <qcustomplot.h>

#include "analyses/complex_kk.h"
#include "analyses/linear_kk.h"
#include "charts/chart_style.h"
#include "support/error.h"
#include "workspace/workspace.h"

namespace quorv::app {
namespace {

// clearResults restores this heading; a complex fit appends a line with M, mu and the pseudo
// chi-square.
constexpr const char* kHeading = "Residuals between calculated (Linear KK) and experimental spectra";

}  // namespace

LinearKkWindow::LinearKkWindow(const Workspace& ws, UserDialogs& dialogs, QWidget* parent)
    : AnalysisWindow(ws, dialogs, parent, "linearKkWindow", "Linear K-K test")
{
    heading_->setText(kHeading);
    chart_ = addChart();
    chart_->setObjectName("linearKkChart");
    setLogFrequencyAxis(chart_->xAxis, "Frequency, Hz", 7);
    setDecimalLabels(chart_->yAxis, 7);
    setDecimalLabels(chart_->yAxis2, 7);
    chart_->yAxis->setLabel("Residuals (ImZ), %");
    chart_->yAxis2->setLabel("Residuals (ReZ), %");
    chart_->yAxis2->setVisible(true);
    colourAxis(chart_->yAxis, Qt::red);
    colourAxis(chart_->yAxis2, QColor(0, 128, 0));
    // The Re bars use the right axis in green and the Im bars the left axis in red, matching the
    // axis colours above.
    reBars_ = addBars(chart_->xAxis, chart_->yAxis2, QColor(0, 128, 0), 4);
    imBars_ = addBars(chart_->xAxis, chart_->yAxis, Qt::red, 4);
    // The menu saves saveData_ as it stands when saving, so after clearResults it saves empty
    // text.
    addChartMenu(chart_, "Save Residuals", "Residuals", textDataFilters(), [this] { return saveData_; });

    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel("Time constants / Data points ratio:", this));
    ratio_ = new QComboBox(this);
    ratio_->setObjectName("ratioBox");
    for (const char* text : kKkRatioTexts) ratio_->addItem(text);
    // Only the listed ratios: the box is not editable.
    ratio_->setCurrentText(kDefaultKkRatioText);
    controls->addWidget(ratio_);
    controls->addSpacing(16);
    controls->addWidget(new QLabel("Method:", this));
    method_ = new QComboBox(this);
    method_->setObjectName("methodBox");
    method_->addItems({"separate fits", "complex fit, automatic M"});
    controls->addWidget(method_);
    connect(method_, &QComboBox::currentIndexChanged, this,
            [this] { ratio_->setEnabled(method() == Method::SeparateFits); });
    controls->addStretch(1);
    check_ = new QPushButton("Check", this);
    check_->setObjectName("checkButton");
    // The button does not run the check itself; it only emits checkRequested.
    connect(check_, &QPushButton::clicked, this, &LinearKkWindow::checkRequested);
    controls->addWidget(check_);
    layout_->addLayout(controls);
}

LinearKkWindow::Method LinearKkWindow::method() const
{
    // Any index other than 1, including -1 with no selection, means separate fits.
    return method_->currentIndex() == 1 ? Method::ComplexFit : Method::SeparateFits;
}

void LinearKkWindow::clearResults()
{
    reBars_->data()->clear();
    imBars_->data()->clear();
    saveData_.clear();
    heading_->setText(kHeading);
    chart_->replot();
}

void LinearKkWindow::run()
{
    std::vector<double> frequency, deltaRe, deltaIm;
    QString heading = kHeading;
    // This is a copy because the poll lets events run that may change ws_.measured during the
    // analysis.
    const MeasuredSpectrum spectrum = ws_.measured;
    const ProgressPoll progress = progressPoll();
    if (method() == Method::SeparateFits) {
        const auto ratio = parseKkRatio(ratio_->currentText().toStdString());
        // runAnalysis catches this, clears the results and reports the message.
        if (!ratio) throw Error(kInvalidKkRatioMessage);
        LinearKkResult r = runLinearKk(spectrum, *ratio, progress);
        // The bars stay empty, since the caller cleared them before run(); only the Stopped note
        // shows.
        if (r.stopped) return showStopped();
        frequency = r.frequency;
        deltaRe = r.deltaRe;
        deltaIm = r.deltaIm;
        saveData_ = linearKkSaveData(r);
        // The note appears only when some residuals were undefined; otherwise it stays as the
        // caller cleared it.
        if (r.undefinedResiduals > 0)
            setNote(QString("%1 residuals of a component equal to 0 are not defined and drawn as 0.")
                        .arg(r.undefinedResiduals));
    } else {
        // The search for M has no fraction to show: the bar stays busy.
        ComplexKkResult r = runComplexKk(spectrum, {}, [&progress] { return progress(-1.0); });
        if (r.stopped) return showStopped();
        frequency = r.frequency;
        deltaRe = r.deltaRe;
        deltaIm = r.deltaIm;
        saveData_ = complexKkSaveData(r);
        heading += QString("\nComplex fit: M = %1, mu = %2, pseudo chi-square = %3")
                       .arg(r.elements)
                       .arg(r.mu, 0, 'g', 4)
                       .arg(r.pseudoChiSquare, 0, 'g', 4);
    }
    heading_->setText(heading);
    setBars(reBars_, frequency, deltaRe);
    setBars(imBars_, frequency, deltaIm);
    // The axes are rescaled only after both bar sets hold their data.
    rescaleWithMargin(chart_);
    chart_->replot();
}

}  // namespace quorv::app
