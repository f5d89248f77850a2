#pragma once

#include <QDialog>

#include "fit/fit_details.h"

class QLabel;
class QTableWidget;

namespace quorv::app {

// "Fit details": the standard errors and 95 % intervals of the free parameters, their
// correlation matrix as a grid coloured by |r| (strong correlations marked), chi2,
// reduced chi2, AIC and BIC, and the note on parameters the data do not determine.
// Both tables can be copied as aligned text or CSV.
class FitDetailsDialog : public QDialog {
    Q_OBJECT
public:
    explicit FitDetailsDialog(QWidget* parent = nullptr);

    void showDetails(const FitDetails& details);
    const FitDetails& details() const { return details_; }

public slots:
    void copyAsText();
    void copyAsCsv();

private:
    void fillParameters();
    void fillCorrelations();

    FitDetails details_;
    QTableWidget* parameters_ = nullptr;
    QTableWidget* correlations_ = nullptr;
    QLabel* statistics_ = nullptr;
    QLabel* correlationNote_ = nullptr;
    QLabel* note_ = nullptr;
};

}  // namespace quorv::app
