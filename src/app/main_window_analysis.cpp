// The analysis windows and the commands that change the measured spectrum in place.
#include <QAction>
#include <QApplication>

#include "analyses/circuit_subtraction.h"
#include "analyses/element_subtraction.h"
#include "analysis/linear_kk_window.h"
#include "analysis/log_kk_window.h"
#include "analysis/lom_window.h"
#include "analysis/other_plots_window.h"
#include "analysis/residuals_window.h"
#include "analysis/subtract_element_dialog.h"
#include "impedance_chart.h"
#include "main_window.h"
#include "support/error.h"
#include "text/number_parse.h"

namespace quorv::app {
namespace {

// The busy pointer for the length of a computation, whatever its outcome.
struct BusyPointer {
    // Pairs with the destructor below: a computation that leaves by exception still unwinds this
    // object, so the pointer is restored on every exit path.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Builds the five analysis windows and the two dialogs, all parented to this window, and then
// connects the menu actions. The actions are looked up by object name, so they must already exist
// as children when this runs.
void MainWindow::createAnalysisWindows()
{
    linearKkWindow_ = new LinearKkWindow(ws_, *dialogs_, this);
    logKkWindow_ = new LogKkWindow(ws_, *dialogs_, this);
    lomWindow_ = new LomWindow(ws_, *dialogs_, this);
    residualsWindow_ = new ResidualsWindow(ws_, fragment_, *dialogs_, this);
    otherPlotsWindow_ = new OtherPlotsWindow(ws_, *dialogs_, this);
    subtractElementDialog_ = new SubtractElementDialog(this);
    multiplyDialog_ = new MultiplyDialog(this);
    // Each menu action reaches its handler through runCommand, given as a pointer to member, so
    // the nine commands below share one connection pattern.
    auto wire = [this](const char* name, void (MainWindow::*handler)()) {
        connect(findChild<QAction*>(name), &QAction::triggered, this,
                [this, handler] { runCommand([this, handler] { (this->*handler)(); }); });
    };
    wire("linearKkCheckAction", &MainWindow::linearKkCheck);
    wire("logKkCheckAction", &MainWindow::logKkCheck);
    wire("lomAnalysisAction", &MainWindow::lomAnalysis);
    wire("showResidualsAction", &MainWindow::showResiduals);
    wire("multiplyByConstantAction", &MainWindow::multiplyByConstant);
    wire("normaliseByZmaxAction", &MainWindow::normaliseByZmax);
    wire("subtractElementAction", &MainWindow::subtractElement);
    wire("subtractCircuitSeriesAction", &MainWindow::subtractCircuitSeries);
    wire("subtractCircuitParallelAction", &MainWindow::subtractCircuitParallel);
    // Four actions open the same window, each for its own OtherPlot value, which every lambda
    // captures by value.
    const std::pair<const char*, OtherPlot> otherPlots[] = {{"negImVsFrequencyAction", OtherPlot::NegImZ},
                                                            {"reVsFrequencyAction", OtherPlot::ReZ},
                                                            {"negImAdmittanceAction", OtherPlot::NegImY},
                                                            {"reAdmittanceAction", OtherPlot::ReY}};
    for (auto [name, plot] : otherPlots)
        connect(findChild<QAction*>(name), &QAction::triggered, this,
                [this, plot] { runCommand([this, plot] { showOtherPlot(plot); }); });
    // "Check" and "Recalculate" run the test as the menu does, once there are points.
    auto rerun = [this](void (MainWindow::*handler)()) {
        return [this, handler] {
            runCommand([this, handler] {
                if (!chart_->hasPoints(ImpedanceChart::Series::Measured))
                    showMessage("No data");
                else
                    (this->*handler)();
            });
        };
    };
    // The Check button re-enters linearKkCheck, so it gets the busy pointer just as the menu
    // command does.
    connect(linearKkWindow_, &LinearKkWindow::checkRequested, this, rerun(&MainWindow::linearKkCheck));
    connect(lomWindow_, &LomWindow::recalculateRequested, this, rerun(&MainWindow::lomAnalysis));
    // The dialogs only ask for the work; the apply methods read their fields and change the
    // spectrum.
    connect(subtractElementDialog_, &SubtractElementDialog::subtractRequested, this,
            [this] { runCommand([this] { applySubtractElement(); }); });
    connect(multiplyDialog_, &MultiplyDialog::multiplyRequested, this,
            [this] { runCommand([this] { applyMultiply(); }); });
}

void MainWindow::notifyAnalysisWindows()
{
    // createAnalysisWindows assigns the windows together, so a null first pointer means none exist
    // yet and there is nobody to notify.
    if (!linearKkWindow_) return;
    for (AnalysisWindow* w : std::initializer_list<AnalysisWindow*>{linearKkWindow_, logKkWindow_, lomWindow_,
                                                                    residualsWindow_, otherPlotsWindow_})
        w->spectrumChanged();
}

void MainWindow::linearKkCheck()
{
    // Only the linear test holds the busy pointer; the other analyses run without it.
    BusyPointer busy;
    linearKkWindow_->runAndShow();
}

void MainWindow::logKkCheck() { logKkWindow_->runAndShow(); }

void MainWindow::lomAnalysis() { lomWindow_->runAndShow(); }

void MainWindow::showResiduals()
{
    // The residuals are shown in whatever representation the main chart currently uses.
    residualsWindow_->setRepresentation(representation_);
    residualsWindow_->runAndShow();
}

void MainWindow::showOtherPlot(OtherPlot plot) { otherPlotsWindow_->showPlot(plot); }

// Every command that changes the measured spectrum in place ends here, and the chart is redrawn as
// Nyquist whatever it showed before.
void MainWindow::measuredChanged() { redraw(Representation::Nyquist); }

void MainWindow::multiplyByConstant() { multiplyDialog_->open(); }

void MainWindow::applyMultiply()
{
    // The factor is parsed with the user's decimal separator. An unparsable text gives an empty
    // optional and a message, and the dialog stays open.
    const auto factor = parseReal(multiplyDialog_->factorText().toStdString(), decimalSeparator());
    if (!factor) {
        showMessage(kInvalidNumericInputMessage);
        return;
    }
    try {
        // The spectrum is scaled in place. On an Error the message is shown, and there is no
        // redraw and no accept.
        multiplySpectrum(ws_.measured, *factor);
    } catch (const Error& e) {
        showMessage(QString::fromUtf8(e.what()));
        return;
    }
    measuredChanged();
    // The dialog is accepted only after success, so a bad factor can be corrected without
    // reopening it.
    multiplyDialog_->accept();
}

void MainWindow::normaliseByZmax()
{
    try {
        normaliseByMaxModulus(ws_.measured);
    } catch (const Error& e) {
        showMessage(QString::fromUtf8(e.what()));
        return;
    }
    measuredChanged();
}

void MainWindow::subtractElement()
{
    // The dialog's fields are reset before every opening.
    subtractElementDialog_->resetValues();
    subtractElementDialog_->open();
}

void MainWindow::applySubtractElement()
{
    try {
        const ElementKind element = subtractElementDialog_->element();
        const std::vector<std::string> texts = subtractElementDialog_->valueTexts();
        // Reading the values for the chosen element can throw Error for unusable text; the same
        // catch reports it.
        const std::vector<double> values = readSubtractionValues(element, texts);
        // The quorv:: qualification calls the free function rather than this member of the same
        // name.
        quorv::subtractElement(ws_.measured, element, values, subtractElementDialog_->connection());
    } catch (const Error& e) {
        showMessage(QString::fromUtf8(e.what()));
        return;
    }
    measuredChanged();
}

void MainWindow::subtractCircuitSeries() { subtractCircuit(Connection::Series); }

void MainWindow::subtractCircuitParallel() { subtractCircuit(Connection::Parallel); }

void MainWindow::subtractCircuit(Connection connection)
{
    // Declining the confirmation leaves the workspace untouched.
    if (!dialogs_->confirm(this, kSubtractCaption, QString::fromStdString(subtractCircuitConfirmation(connection))))
        return;
    try {
        // Qualified as above. It takes the whole workspace, not only the measured spectrum.
        quorv::subtractCircuit(ws_, connection);
    } catch (const Error& e) {
        showMessage(QString::fromUtf8(e.what()));
        return;
    }
    measuredChanged();
}

}  // namespace quorv::app
