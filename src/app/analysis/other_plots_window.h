#pragma once

#include "analyses/representations.h"
#include "analysis/analysis_window.h"

class QCPGraph;

namespace quorv::app {

// The "Other..." plots: one quantity of the measured spectrum (the fragment during
// fragmentary analysis) over log10 of the frequency.
class OtherPlotsWindow : public AnalysisWindow {
    Q_OBJECT
public:
    OtherPlotsWindow(const Workspace& ws, UserDialogs& dialogs, QWidget* parent = nullptr);

    // Draws the plot; an admittance plot with a point of Z = 0 shows the guard
    // message instead of the window. Returns whether the window is shown.
    bool showPlot(OtherPlot plot);
    QCustomPlot* chart() const { return chart_; }

protected:
    void run() override;
    void clearResults() override;

private:
    OtherPlot plot_ = OtherPlot::NegImZ;
    QCustomPlot* chart_;
    QCPGraph* points_;
};

}  // namespace quorv::app
