#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "batch/series_runner.h"

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace quorv::app {

class UserDialogs;

// "Fit Series...": fits the main window's circuit, algorithm and weighting to a list of
// data files with the series runner, on worker threads. Finished rows come back to the
// GUI thread as queued calls; Cancel stops the running fits and keeps what finished.
// A trend plot shows one parameter with its error against the file index or a number
// taken from the file name; a double-click on a row hands its file and values back.
class SeriesDialog : public QDialog {
    Q_OBJECT
public:
    SeriesDialog(UserDialogs& dialogs, QWidget* parent = nullptr);
    ~SeriesDialog() override;

    // What the next run fits, and how it is described to the user.
    void setFitSetup(const FitSetup& setup, const QString& description);
    void addFiles(const QStringList& paths);
    bool running() const { return worker_.joinable() && !finished_; }
    const std::vector<SeriesRow>& rows() const { return rows_; }
    const std::vector<std::string>& parameterNames() const { return names_; }

    // The file choosers of "Add Files..." and "Add Folder..."; tests replace them.
    std::function<QStringList()> chooseFiles;
    std::function<QString()> chooseFolder;

signals:
    // A row was double-clicked: its file and fitted values (table order).
    void loadRequested(const QString& path, const QList<double>& values);
    void seriesFinished();

public slots:
    void start();
    void cancel();
    void exportCsv();
    void updateTrend();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addFolder(const QString& folder);
    void removeSelected();
    void sortNaturally();
    void rowFinished(const SeriesRow& row);
    void runFinished();
    void showRow(int position);
    void stopWorker();
    void setRunning(bool on);

    UserDialogs& dialogs_;
    FitSetup setup_;
    std::unique_ptr<SeriesRunner> runner_;
    std::thread worker_;
    std::atomic<bool> cancelRequested_{false};
    bool finished_ = true;
    std::size_t total_ = 0;
    std::vector<SeriesRow> rows_;  // ordered by file position
    std::vector<std::string> names_;

    QLabel* setupLabel_ = nullptr;
    QListWidget* files_ = nullptr;
    QCheckBox* chain_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* results_ = nullptr;
    QComboBox* trendParameter_ = nullptr;
    QComboBox* trendAxis_ = nullptr;
    QLineEdit* namePattern_ = nullptr;
    QCustomPlot* trendPlot_ = nullptr;
};

}  // namespace quorv::app
