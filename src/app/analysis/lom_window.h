#pragma once

#include <array>
#include <optional>

#include "analyses/lom.h"
#include "analysis/analysis_window.h"

class QCPBars;
class QComboBox;
class QPushButton;

namespace quorv::app {

// The LOM analysis: histograms of the local time constants, resistances and
// capacitances and of their logarithmic slopes, in four charts, each with its
// own "Save Data". The increment box accepts typing but keeps the text a number
// of at most 2.
class LomWindow : public AnalysisWindow {
    Q_OBJECT
public:
    LomWindow(const Workspace& ws, UserDialogs& dialogs, QWidget* parent = nullptr);

    QCustomPlot* chart(LomChart which) const { return charts_[static_cast<int>(which) - 1]; }
    const std::optional<LomResult>& result() const { return result_; }

signals:
    void recalculateRequested();

protected:
    void run() override;
    void clearResults() override;

private:
    QComboBox* increment_;
    std::array<QCustomPlot*, 4> charts_{};
    std::array<QCPBars*, 6> bars_{};
    std::optional<LomResult> result_;
};

}  // namespace quorv::app
