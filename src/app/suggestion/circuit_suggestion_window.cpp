/*
 * Runs the suggestion batch inside run() on the GUI thread. The FitControl poll processes events
 * so the window stays responsive, and it stops the batch when Stop was pressed or the window is
 * hidden. The result is kept in result_. The rank scroll bar then maps a position through
 * result_.ranking to the candidate whose picture and best value are shown.
 */
#include "suggestion/circuit_suggestion_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "circuit_picture.h"

namespace quorv::app {

CircuitSuggestionWindow::CircuitSuggestionWindow(QWidget* parent, Runner runner)
    : QDialog(parent), runner_(std::move(runner))
{
    setObjectName("circuitSuggestionWindow");
    setWindowTitle("Suggest EEC");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    picture_ = new QLabel(this);
    picture_->setObjectName("candidatePicture");
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setMinimumSize(420, 160);
    picture_->setStyleSheet("background: white");
    layout->addWidget(picture_, 1);
    candidateCaption_ = new QLabel(this);
    candidateCaption_->setObjectName("candidateCaption");
    candidateCaption_->setAlignment(Qt::AlignCenter);
    layout->addWidget(candidateCaption_);

    auto* rankRow = new QHBoxLayout;
    rankRow->addWidget(new QLabel("Ranking:", this));
    rank_ = new QScrollBar(Qt::Horizontal, this);
    rank_->setObjectName("rankScrollBar");
    // One position per rank, from 1 to kCandidateCount; a page step moves one rank.
    rank_->setRange(1, static_cast<int>(kCandidateCount));
    rank_->setPageStep(1);
    connect(rank_, &QScrollBar::valueChanged, this, &CircuitSuggestionWindow::rankChanged);
    rankRow->addWidget(rank_, 1);
    layout->addLayout(rankRow);
    rankLabel_ = new QLabel("RANK: 1", this);
    rankLabel_->setObjectName("rankLabel");
    QFont large = rankLabel_->font();
    large.setPointSize(large.pointSize() * 2);
    large.setBold(true);
    rankLabel_->setFont(large);
    layout->addWidget(rankLabel_);

    auto* bottom = new QHBoxLayout;
    progress_ = new QProgressBar(this);
    progress_->setObjectName("suggestionProgress");
    // The maximum is candidates times fits per candidate; each fit that passes its checks adds
    // one.
    progress_->setRange(0, static_cast<int>(kCandidateCount) * kFitsPerCandidate);
    stop_ = new QPushButton("Stop", this);
    stop_->setObjectName("suggestionStopButton");
    // Only raises the flag; the poll in run() reads it.
    connect(stop_, &QPushButton::clicked, this, [this] { stopRequested_ = true; });
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("suggestionOkButton");
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(progress_, 1);
    bottom->addWidget(stop_);
    bottom->addWidget(ok_);
    layout->addLayout(bottom);
    resize(560, 340);
}

void CircuitSuggestionWindow::setRunning(bool on)
{
    progress_->setVisible(on);
    stop_->setVisible(on);
    ok_->setEnabled(!on);
    rank_->setEnabled(!on);
}

const SuggestionResult& CircuitSuggestionWindow::run(const Workspace& ws, FitDriverOptions options)
{
    stopRequested_ = false;
    shown_ = 0;
    picture_->clear();
    candidateCaption_->setText("Fitting the candidate circuits...");
    progress_->setValue(0);
    setRunning(true);
    show();
    int fits = 0;
    // Each fit that passes its checks moves the bar one step.
    options.enterFittingState = [this, &fits] { progress_->setValue(++fits); };
    FitControl control(
        [this] {
            QApplication::processEvents();
            // processEvents lets clicks on Stop and closing the window be handled mid-batch; a
            // hidden window counts as a stop.
            return stopRequested_ || !isVisible();
        },
        {}, {});
    result_ = runner_(ws, control, options);
    setRunning(false);
    {
        // Blocked so that resetting to rank 1 does not call rankChanged.
        const QSignalBlocker block(rank_);
        rank_->setValue(1);
    }
    rankLabel_->setText("RANK: 1");
    // An overallBest of 0 means none was set, so the first-ranked candidate is shown.
    showCandidate(result_.overallBest != 0 ? result_.overallBest : result_.ranking[0]);
    if (result_.stopped) candidateCaption_->setText(candidateCaption_->text() + "  (stopped early)");
    return result_;
}

void CircuitSuggestionWindow::showCandidate(int candidate)
{
    // Out-of-range numbers, 0 included, are ignored and the previous picture stays.
    if (candidate < 1 || candidate > static_cast<int>(kCandidateCount)) return;
    shown_ = candidate;
    const SuggestionCandidate& c = suggestionCandidates()[static_cast<size_t>(candidate - 1)];
    picture_->setPixmap(QPixmap::fromImage(circuitCodeImage(c.code, font())));
    const double best = result_.best[static_cast<size_t>(candidate - 1)];
    // Values at or above kNoFitValue mean no fit was recorded for the candidate.
    const QString value =
        best < kNoFitValue ? QString("reduced sum of squares %1").arg(best, 0, 'g', 4) : QString("no fit recorded");
    candidateCaption_->setText(QString("Candidate %1: %2   (%3)").arg(candidate).arg(c.expression, value));
}

void CircuitSuggestionWindow::rankChanged(int position)
{
    // The position is the 1-based scroll value, so rank n reads ranking[n - 1].
    rankLabel_->setText(QString("RANK %1").arg(position));
    // A rank left empty by candidates sharing a place keeps the circuit shown.
    showCandidate(result_.ranking[static_cast<size_t>(position - 1)]);
}

}  // namespace quorv::app
