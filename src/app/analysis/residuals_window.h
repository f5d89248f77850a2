#pragma once

#include <optional>

#include "analyses/fragment.h"
#include "analyses/representations.h"
#include "analyses/residuals.h"
#include "analysis/analysis_window.h"

class QCPBars;

namespace quorv::app {

// The residuals of the last fit, measured minus fitted relative to the measured
// value in the representation of the main chart, and below them the real- and
// imaginary-part residuals relative to |Z|. A change of the spectrum after the fit
// clears them until the next fit.
class ResidualsWindow : public AnalysisWindow {
    Q_OBJECT
public:
    ResidualsWindow(const Workspace& ws, const FragmentSelection& fragment, UserDialogs& dialogs,
                    QWidget* parent = nullptr);

    // The representation whose values are compared, as the main chart draws it now.
    void setRepresentation(Representation representation) { representation_ = representation; }
    QCustomPlot* chart() const { return chart_; }
    QCustomPlot* modulusChart() const { return modulusChart_; }
    const std::optional<FitResiduals>& residuals() const { return residuals_; }

protected:
    void run() override;
    void clearResults() override;
    QString cannotFollow() const override;

private:
    const FragmentSelection& fragment_;
    Representation representation_ = Representation::Nyquist;
    QCustomPlot* chart_;
    QCustomPlot* modulusChart_;
    QCPBars* imBars_;
    QCPBars* reBars_;
    QCPBars* oneBars_;
    QCPBars* modulusReBars_;
    QCPBars* modulusImBars_;
    std::optional<FitResiduals> residuals_;
};

}  // namespace quorv::app
