// The point-weight editor of the Customized weighting mode.
#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <cmath>

#include "analyses/fragment.h"
#include "impedance_chart.h"
#include "main_window.h"
#include "text/number_parse.h"

namespace quorv::app {
namespace {

// The shortest text that reads back as the same double.
QString shortestText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

}  // namespace

void MainWindow::customizedWeightingChosen()
{
    // Resets to one weight of 1.0 per measured point, discarding any earlier weights.
    ws_.weights.assign(ws_.measured.size(), 1.0);
    availability_.customizedWeighting(true);
    // Toggles rather than sets, so if editing is already on this turns it off.
    toggleWeightEditing();
}

void MainWindow::toggleWeightEditing() { setWeightEditing(!weightEditing_); }

// Turning editing on switches the point tools off. The editor field is hidden on every change,
// which drops a half-typed value.
void MainWindow::setWeightEditing(bool on)
{
    if (on) {
        setPointDeletion(false);
        setPointCoordinates(false);
    }
    weightEditing_ = on;
    findChild<QAction*>("pointWeightTool")->setChecked(on);
    chart_->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    weightEditor_->hide();
    // Markers are shown only while editing and cleared otherwise.
    if (on)
        showWeightMarkers();
    else
        chart_->clearWeightMarkers();
    chart_->replot();
}

void MainWindow::showWeightMarkers()
{
    // Pads with 1.0 up to one weight per measured point, so showing markers never shrinks the
    // list.
    if (ws_.weights.size() < ws_.measured.size()) ws_.weights.resize(ws_.measured.size(), 1.0);
    chart_->setWeightMarkers(measuredPoints(ws_.measured, representation_), ws_.weights);
}

// Clicks go first to the coordinates tool, then to deletion, then to weight editing; only measured
// points can be deleted or reweighted.
void MainWindow::pointClicked(int series, int index)
{
    if (pointCoordinates_) {
        showPointInformation(series, index);
        return;
    }
    if (pointDeletion_) {
        const auto k = static_cast<size_t>(index);
        if (series != static_cast<int>(ImpedanceChart::Series::Measured) || index < 0 || !deleteMeasuredPoint(ws_, k))
            return;
        // Keeps the weights aligned with the points: deleting index 2 of five points leaves four
        // weights, with the later ones moved down one place.
        if (k < ws_.weights.size()) ws_.weights.erase(ws_.weights.begin() + index);
        redraw(representation_);
        return;
    }
    if (!weightEditing_ || series != static_cast<int>(ImpedanceChart::Series::Measured)) return;
    if (index < 0 || static_cast<size_t>(index) >= ws_.measured.size()) return;
    // applyPointWeight later writes to the index remembered here.
    weightPoint_ = index;
    weightEdit_->setText(shortestText(ws_.weights.at(static_cast<size_t>(index))));
    weightEditor_->show();
    weightEdit_->setFocus();
}

void MainWindow::applyPointWeight()
{
    auto value = parseReal(weightEdit_->text().toStdString());
    // Zero and any positive value are accepted; text that fails to parse, or a negative value,
    // shows the message.
    if (!value || *value < 0) {
        showMessage("Invalid Input. Enter a positive real number");
        return;
    }
    // The index is checked again, since the weights may have changed since the click.
    if (weightPoint_ < 0 || static_cast<size_t>(weightPoint_) >= ws_.weights.size()) return;
    ws_.weights[static_cast<size_t>(weightPoint_)] = *value;
    weightEditor_->hide();
    showWeightMarkers();
    chart_->replot();
}

// Any other weighting ends editing and turns off the Customized weighting's availability.
void MainWindow::weightingChosen()
{
    if (weightEditing_) setWeightEditing(false);
    availability_.customizedWeighting(false);
}

}  // namespace quorv::app
