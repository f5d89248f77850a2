#pragma once

#include <string>

#include "analysis/analysis_window.h"

class QCPBars;
class QComboBox;
class QCustomPlot;
class QPushButton;

namespace quorv::app {

// The linear Kramers-Kronig test: relative residuals of the real and the imaginary
// part as bars over frequency, either from the two separate fits of the real and
// the imaginary part (a fixed ratio of time constants to points) or from one
// complex fit whose number of elements is chosen automatically (its M, mu and
// pseudo chi-square go into the heading).
class LinearKkWindow : public AnalysisWindow {
    Q_OBJECT
public:
    LinearKkWindow(const Workspace& ws, UserDialogs& dialogs, QWidget* parent = nullptr);

    enum class Method { SeparateFits, ComplexFit };
    Method method() const;
    QCustomPlot* chart() const { return chart_; }
    const std::string& saveData() const { return saveData_; }

signals:
    // "Check" asks the main window to run the test, as the menu command does.
    void checkRequested();

protected:
    void run() override;
    void clearResults() override;

private:
    QComboBox* ratio_;
    QComboBox* method_;
    QPushButton* check_;
    QCustomPlot* chart_;
    QCPBars* reBars_;
    QCPBars* imBars_;
    std::string saveData_;
};

}  // namespace quorv::app
