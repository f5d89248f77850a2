#pragma once

#include <string>

#include "analysis/analysis_window.h"

class QCPBars;

namespace quorv::app {

// The log-KK test: the relative deviation of the measured modulus from the one
// reconstructed from the phase, as bars over frequency, with a grey bar of height 1
// at the highest frequency (which has no residual of its own).
class LogKkWindow : public AnalysisWindow {
    Q_OBJECT
public:
    LogKkWindow(const Workspace& ws, UserDialogs& dialogs, QWidget* parent = nullptr);

    QCustomPlot* chart() const { return chart_; }
    const std::string& saveData() const { return saveData_; }

protected:
    void run() override;
    void clearResults() override;
    QString cannotFollow() const override;

private:
    QCustomPlot* chart_;
    QCPBars* residualBars_;
    QCPBars* markerBar_;
    std::string saveData_;
};

}  // namespace quorv::app
