/*
 * Shows one check box per report section and a button that closes the dialog and emits
 * createRequested with a ReportOptions snapshot of the boxes. The boxes are children of the
 * dialog, so their ticks last as long as the dialog object does.
 */
#include "report/report_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorv::app {

ReportDialog::ReportDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("reportDialog");
    setWindowTitle("Create Report");
    // Non-modal, so the main window can still be used while the choices are made.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    fileName_ = box("reportFileNameBox", "File Name");
    circuit_ = box("reportCircuitBox", "Equivalent Circuit");
    spectrum_ = box("reportSpectrumBox", "Impedance Spectrum");
    parameters_ = box("reportParametersBox", "Parameters");
    statistics_ = box("reportStatisticsBox", "Statistics of the Model");
    algorithm_ = box("reportAlgorithmBox", "Algorithm");
    iterations_ = box("reportIterationsBox", "Number of Iterations");
    function_ = box("reportFunctionBox", "Optimisation Function");
    for (QCheckBox* b : {fileName_, circuit_, spectrum_, parameters_, statistics_, algorithm_, iterations_, function_})
        layout->addWidget(b);
    auto* create = new QPushButton("Create HTML Report", this);
    create->setObjectName("createHtmlReportButton");
    // Made the default button, so Enter in the dialog starts the report.
    create->setDefault(true);
    connect(create, &QPushButton::clicked, this, [this] {
        // Closed first, so that the pictures show the window's own drawing.
        close();
        // options() is read after close(); hiding the dialog leaves the boxes and their ticks in
        // place.
        emit createRequested(options());
    });
    layout->addWidget(create);
    auto* note = new QLabel("NOTE. A separate folder will be created for graphical files", this);
    note->setWordWrap(true);
    layout->addWidget(note);
}

// Parented to the dialog, so Qt deletes the box with it; the object name lets a box be found with
// findChild.
QCheckBox* ReportDialog::box(const char* name, const char* caption)
{
    auto* b = new QCheckBox(caption, this);
    b->setObjectName(name);
    return b;
}

// Each box maps to one field; boxes start unticked, so a fresh dialog asks for an empty report.
ReportOptions ReportDialog::options() const
{
    ReportOptions o;
    o.fileName = fileName_->isChecked();
    o.circuitPicture = circuit_->isChecked();
    o.spectrumPicture = spectrum_->isChecked();
    o.parameters = parameters_->isChecked();
    o.statistics = statistics_->isChecked();
    o.algorithm = algorithm_->isChecked();
    o.iterations = iterations_->isChecked();
    o.optimisationFunction = function_->isChecked();
    return o;
}

}  // namespace quorv::app
