#include "analysis/analysis_window.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include "charts/chart_export.h"
#include "charts/chart_style.h"
#include "files/text_file.h"
#include "user_dialogs.h"
#include "workspace/workspace.h"

namespace quorv::app {

QString textDataFilters(const char* textName, const char* dataName)
{
    return QString("%1 (*.txt);;%2 (*.dat)").arg(textName, dataName);
}

AnalysisWindow::AnalysisWindow(const Workspace& ws, UserDialogs& dialogs, QWidget* parent, const char* name,
                               const QString& caption)
    : QWidget(parent, Qt::Window),
      ws_(ws),
      dialogs_(dialogs),
      layout_(new QVBoxLayout(this)),
      heading_(new QLabel(this)),
      note_(new QLabel(this))
{
    setObjectName(name);
    setWindowTitle(caption);
    heading_->setObjectName("headingLabel");
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    heading_->setWordWrap(true);
    note_->setObjectName("noteLabel");
    note_->setStyleSheet("color: maroon");
    note_->setWordWrap(true);
    note_->hide();
    layout_->addWidget(heading_);
    layout_->addWidget(note_);
    resize(900, 600);
}

QString AnalysisWindow::note() const { return note_->text(); }

void AnalysisWindow::setNote(const QString& text)
{
    note_->setText(text);
    note_->setVisible(!text.isEmpty());
}

void AnalysisWindow::showError(const QString& text) { dialogs_.message(this, text); }

bool AnalysisWindow::tryRun()
{
    clearResults();
    setNote({});
    try {
        run();
        return true;
    } catch (const std::exception& e) {
        clearResults();
        showError(QString::fromUtf8(e.what()));
        return false;
    }
}

bool AnalysisWindow::runAndShow()
{
    const bool ran = tryRun();
    show();
    raise();
    return ran;
}

void AnalysisWindow::spectrumChanged()
{
    if (!isVisible()) {
        clearResults();
        return;
    }
    const QString reason = cannotFollow();
    if (!reason.isEmpty()) {
        clearResults();
        setNote(reason);
        return;
    }
    clearResults();
    try {
        run();
        setNote({});
    } catch (const std::exception& e) {
        clearResults();
        setNote(QString("The spectrum has changed and cannot be analysed: %1").arg(QString::fromUtf8(e.what())));
    }
}

QCustomPlot* AnalysisWindow::addChart(QWidget* holder)
{
    auto* chart = new QCustomPlot(holder ? holder : this);
    setChartBackground(chart, screenBackground());
    chart->setMinimumSize(200, 150);
    if (!holder) layout_->addWidget(chart, 1);
    return chart;
}

QMenu* AnalysisWindow::addChartMenu(QCustomPlot* chart, const QString& title, const QString& defaultName,
                                    const QString& filters, std::function<std::string()> saveData)
{
    auto save = [this, title, defaultName, filters, saveData] {
        const QString dir = QString::fromStdString(ws_.directory);
        const QString path = dialogs_.saveFile(
            this, title, QDir(dir.isEmpty() ? QDir::homePath() : dir).filePath(defaultName), filters, "txt");
        if (!path.isEmpty()) writeTextFile(path.toStdString(), saveData());
    };
    return installChartMenu(chart, dialogs_, save, objectName());
}

}  // namespace quorv::app
