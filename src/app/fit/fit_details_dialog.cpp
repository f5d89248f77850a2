/*
 * Shows the Fit details dialog. It builds a parameter table, a correlation grid, a
 * strong-correlation note, a statistics line and a note line, and fills them from a stored
 * FitDetails. showDetails keeps a copy and refills every part from it. The copy buttons format
 * that stored copy, so they copy the details last shown, or empty details before any call.
 */
#include "fit/fit_details_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "named_controls.h"

namespace quorv::app {
namespace {

// White at r = 0 to full red (positive) or blue (negative) at |r| = 1.
QColor correlationColour(double r)
{
    // fade = round(255 × (1 − min(1, |r|))). For example, r = 0.5 gives 128 and QColor(255, 128,
    // 128), a light red. r = −1 gives 0, pure blue, and |r| above 1 is clamped.
    const int fade = static_cast<int>(std::lround(255 * (1.0 - std::min(1.0, std::abs(r)))));
    return r >= 0 ? QColor(255, fade, fade) : QColor(fade, fade, 255);
}

}  // namespace

FitDetailsDialog::FitDetailsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("fitDetailsDialog");
    setWindowTitle("Fit details");
    auto* layout = new QVBoxLayout(this);
    // The four columns are fixed here. Rows are set per parameter later, with the names as row
    // headers.
    parameters_ = new QTableWidget(0, 4, this);
    parameters_->setObjectName("fitDetailsParameterTable");
    parameters_->setHorizontalHeaderLabels({"Value", "Std. error", "95 % low", "95 % high"});
    parameters_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(new QLabel("Free parameters at the fitted point", this));
    // A stretch factor of 1 on both tables makes them share the extra height equally.
    layout->addWidget(parameters_, 1);
    correlations_ = new QTableWidget(this);
    correlations_->setObjectName("correlationGrid");
    correlations_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(new QLabel("Correlation matrix", this));
    layout->addWidget(correlations_, 1);
    correlationNote_ = new QLabel(this);
    correlationNote_->setObjectName("correlationNote");
    correlationNote_->setWordWrap(true);
    correlationNote_->setStyleSheet("color: darkred");
    layout->addWidget(correlationNote_);
    statistics_ = new QLabel(this);
    statistics_->setObjectName("fitDetailsStatistics");
    // The statistics line can be selected with the mouse to copy single figures.
    statistics_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(statistics_);
    note_ = new QLabel(this);
    note_->setObjectName("fitDetailsNote");
    note_->setWordWrap(true);
    layout->addWidget(note_);

    auto* buttons = new QHBoxLayout;
    connect(addNamedButton(this, buttons, "copyTextButton", "Copy as Text"), &QPushButton::clicked, this,
            &FitDetailsDialog::copyAsText);
    connect(addNamedButton(this, buttons, "copyCsvButton", "Copy as CSV"), &QPushButton::clicked, this,
            &FitDetailsDialog::copyAsCsv);
    buttons->addStretch();
    // Close ends the dialog without accepting it.
    connect(addNamedButton(this, buttons, "closeButton", "Close"), &QPushButton::clicked, this, &QDialog::close);
    layout->addLayout(buttons);
    resize(720, 560);
}

void FitDetailsDialog::showDetails(const FitDetails& details)
{
    // The stored copy is what the copy slots and details() use after this call.
    details_ = details;
    fillParameters();
    fillCorrelations();
    const FitUncertainty& u = details_.uncertainty;
    // An absent figure shows as "-" here, whereas the text and CSV forms leave it empty.
    auto optional = [](const std::optional<double>& v) { return v ? QString::number(*v, 'g', 6) : QString("-"); };
    statistics_->setText(
        QString("chi2 = %1    reduced chi2 = %2    AIC = %3    BIC = %4    (%5 residuals, %6 degrees of freedom)")
            .arg(QString::number(u.chi2, 'g', 6), optional(u.reducedChi2), optional(u.aic), optional(u.bic))
            .arg(u.residuals)
            .arg(u.degreesOfFreedom));
    note_->setText(QString::fromStdString(u.note));
    // The note line is hidden when the core gave no note.
    note_->setVisible(!u.note.empty());
}

void FitDetailsDialog::fillParameters()
{
    const FitUncertainty& u = details_.uncertainty;
    parameters_->setRowCount(static_cast<int>(details_.names.size()));
    parameters_->setVerticalHeaderLabels(details_.names);
    for (int i = 0; i < details_.names.size(); ++i) {
        const auto n = static_cast<size_t>(i);
        // This follows the same determined rule as the text and CSV forms.
        const bool known = n < u.determined.size() && u.determined[n];
        const double v = details_.values[i];
        parameters_->setItem(i, 0, readOnlyItem(QString::number(v, 'g', 6)));
        // The standard error shows four significant digits here, while values and bounds show six.
        parameters_->setItem(i, 1, readOnlyItem(known ? QString::number(u.standardError[n], 'g', 4) : "undetermined"));
        parameters_->setItem(i, 2, readOnlyItem(known ? QString::number(v - u.interval95[n], 'g', 6) : ""));
        parameters_->setItem(i, 3, readOnlyItem(known ? QString::number(v + u.interval95[n], 'g', 6) : ""));
    }
}

void FitDetailsDialog::fillCorrelations()
{
    const FitUncertainty& u = details_.uncertainty;
    const int k = static_cast<int>(details_.names.size());
    // clear drops the items and headers left by a previous showDetails before the grid is resized.
    correlations_->clear();
    correlations_->setRowCount(k);
    correlations_->setColumnCount(k);
    correlations_->setHorizontalHeaderLabels(details_.names);
    correlations_->setVerticalHeaderLabels(details_.names);
    // With a mismatched size the grid stays empty, apart from its k × k headers.
    if (u.correlation.size() != static_cast<size_t>(k * k)) return;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
            const double r = u.correlation[static_cast<size_t>(i * k + j)];
            QTableWidgetItem* item = readOnlyItem(QString::number(r, 'f', 3));
            // The diagonal is 1 by definition: grey, so that the colours show the pairs.
            item->setBackground(i == j ? QColor(225, 225, 225) : correlationColour(r));
            item->setTextAlignment(Qt::AlignCenter);
            // The test is strict (> 0.95), the same as stronglyCorrelated, so the bold cells match
            // the pairs named in the note.
            if (i != j && std::abs(r) > kStrongCorrelation) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setToolTip("strongly correlated");
            }
            correlations_->setItem(i, j, item);
        }
    QStringList pairs;
    for (const auto& pair : details_.stronglyCorrelated())
        pairs << details_.names[pair.first] + " and " + details_.names[pair.second];
    // The pairs are listed in index order, and the note is hidden when there are none.
    correlationNote_->setText(pairs.isEmpty() ? QString() : "Strongly correlated (|r| > 0.95): " + pairs.join(", "));
    correlationNote_->setVisible(!pairs.isEmpty());
}

void FitDetailsDialog::copyAsText() { QApplication::clipboard()->setText(details_.text()); }

void FitDetailsDialog::copyAsCsv() { QApplication::clipboard()->setText(details_.csv()); }

}  // namespace quorv::app
