#pragma once

#include <QDialog>
#include <functional>

#include "suggestion/circuit_suggestion.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollBar;

namespace quorv::app {

// "Suggest EEC": fits the fifteen candidate circuits to the measured spectrum with
// the chosen algorithm and weighting, then shows the ranking one circuit at a
// time, the rank chosen with the scroll bar. While the batch runs the window shows
// its progress and a Stop button; it blocks the main window throughout.
class CircuitSuggestionWindow : public QDialog {
    Q_OBJECT
public:
    // The batch; tests may give a faster one.
    using Runner = std::function<SuggestionResult(const Workspace&, FitControl&, FitDriverOptions)>;

    explicit CircuitSuggestionWindow(QWidget* parent = nullptr, Runner runner = suggestCircuits);

    // Shows the window, runs the batch on the workspace's spectrum and settings and
    // then shows the ranking.
    const SuggestionResult& run(const Workspace& ws, FitDriverOptions options);
    const SuggestionResult& result() const { return result_; }
    // The candidate whose picture is shown (1-based), 0 before any.
    int shownCandidate() const { return shown_; }

private:
    void setRunning(bool on);
    void showCandidate(int candidate);
    void rankChanged(int position);

    Runner runner_;
    SuggestionResult result_;
    bool stopRequested_ = false;
    int shown_ = 0;
    QLabel* picture_;
    QLabel* candidateCaption_;
    QLabel* rankLabel_;
    QScrollBar* rank_;
    QProgressBar* progress_;
    QPushButton* stop_;
    QPushButton* ok_;
};

}  // namespace quorv::app
