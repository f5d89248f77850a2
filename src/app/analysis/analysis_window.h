#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "support/poll.h"

class QCustomPlot;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace quorv {
struct Workspace;
}

namespace quorv::app {

class UserDialogs;

// What the analysis windows share: a non-modal window over the workspace's
// measured spectrum with a heading, charts with their pop-up menus, and a note
// line. When the spectrum changes, an open window runs its analysis again on the
// new one; when that is not possible its results are cleared and the note says
// why, so that numbers of an earlier spectrum are never shown as current.
// While an analysis runs, a progress bar and a Stop button show, window events go
// on, and a change of the spectrum stops it and runs it again on the new one.
class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    AnalysisWindow(const Workspace& ws, UserDialogs& dialogs, QWidget* parent, const char* name,
                   const QString& caption);

    // Runs the analysis on the current spectrum and shows the window; a failure is
    // shown as a message and leaves the results cleared. Returns whether it ran.
    bool runAndShow();
    void spectrumChanged();
    QString note() const;
    bool analysing() const { return analysing_; }

protected:
    // Computes and draws; raises quorv::Error with the message to show.
    virtual void run() = 0;
    virtual void clearResults() = 0;
    // Why an open window cannot follow a change of the spectrum (empty: it can).
    virtual QString cannotFollow() const { return {}; }
    void closeEvent(QCloseEvent* event) override;

    // The poll for the core's analyses, valid inside run(): it shows the fraction
    // done (one outside 0 ... 1 keeps the bar busy without a figure), lets window
    // events run and says whether Stop was pressed. Events may change the
    // workspace: run() works on its own copy of the spectrum.
    ProgressPoll progressPoll();
    // The note of an analysis that Stop ended.
    void showStopped();

    QCustomPlot* addChart(QWidget* holder = nullptr);
    // The chart's pop-up menu with "Save Data" writing the text saveData() gives at
    // that moment, through the save dialog with these title, name and filters.
    QMenu* addChartMenu(QCustomPlot* chart, const QString& title, const QString& defaultName, const QString& filters,
                        std::function<std::string()> saveData);
    void setNote(const QString& text);
    void showError(const QString& text);
    bool tryRun();

    const Workspace& ws_;
    UserDialogs& dialogs_;
    QVBoxLayout* layout_;
    QLabel* heading_;

private:
    // Runs run() with the progress row shown; false when it raised (the message is
    // in `error`).
    bool runAnalysis(QString& error);

    QLabel* note_;
    QWidget* progressRow_;
    QProgressBar* progress_;
    QPushButton* stop_;
    bool analysing_ = false;
    bool stopRequested_ = false;
    bool changedWhileAnalysing_ = false;
};

// The filters "Text file" and "Data file" of the save dialogs, in the dialog's form.
QString textDataFilters(const char* textName = "Text file", const char* dataName = "Data file");

}  // namespace quorv::app
