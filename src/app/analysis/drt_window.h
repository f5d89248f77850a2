#pragma once

#include <QDialog>

#include "analyses/drt.h"
#include "workspace/impedance_data.h"

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;

namespace quorv::app {

class UserDialogs;

// "DRT...": the distribution of relaxation times of the measured spectrum, gamma
// against tau (log axis) or frequency with each peak marked by its tau and resistance,
// lambda chosen automatically or typed, and the relative residuals of the fitted
// spectrum beneath. Copy, Save Data and PNG export; "Use peaks as start values"
// hands the result to the main window for its parameter table.
class DrtWindow : public QDialog {
    Q_OBJECT
public:
    DrtWindow(UserDialogs& dialogs, QWidget* parent = nullptr);

    void setSpectrum(const MeasuredSpectrum& spectrum, const QString& name);
    const DrtResult& result() const { return result_; }
    bool hasResult() const { return !result_.tau.empty(); }

signals:
    void peaksOffered(const quorv::DrtResult& result);

public slots:
    // Runs the analysis with the settings shown; a message says why it cannot.
    void calculate();
    void copyData();
    void saveData();
    void exportPng();

private:
    void plotResult();
    void plotResiduals();

    UserDialogs& dialogs_;
    MeasuredSpectrum spectrum_;
    DrtResult result_;
    QCheckBox* lambdaAutomatic_ = nullptr;
    QLineEdit* lambda_ = nullptr;
    QComboBox* mode_ = nullptr;
    QComboBox* axis_ = nullptr;
    QLabel* summary_ = nullptr;
    QCustomPlot* gammaPlot_ = nullptr;
    QCustomPlot* residualPlot_ = nullptr;
};

}  // namespace quorv::app
