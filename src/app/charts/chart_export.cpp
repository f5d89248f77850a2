/*
 * Exports a chart as a clipboard picture or as a PNG or PDF figure, and puts these exports on a
 * right-button pop-up menu. Every drawing goes through onWhite, which swaps the remembered screen
 * background for white, draws, and then puts the remembered colour back. exportFigure builds the
 * whole figure in memory before one call to writeTextFile writes it. The menu commands run through
 * runReported, so a std::exception they throw becomes a message from UserDialogs instead of
 * leaving the slot.
 */
#include "charts/chart_export.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <qcustomplot.h>

#include "charts/chart_style.h"
#include "files/text_file.h"
#include "support/error.h"
#include "user_dialogs.h"

namespace quorv::app {
namespace {

// Runs a drawing step on a white background and restores the screen's one.
template <typename Step>
auto onWhite(QCustomPlot* plot, Step step)
{
    // The colour comes from the property set by setChartBackground, or white when none was set, so
    // a background given straight to the plot is not restored.
    const QColor screen = chartBackground(plot);
    plot->setBackground(Qt::white);
    // The immediate replot puts the white background in place before step draws.
    plot->replot(QCustomPlot::rpImmediateRefresh);
    auto result = step();
    plot->setBackground(screen);
    plot->replot();
    return result;
}

// Only std::exception is caught and shown; other exceptions pass on to the caller.
void runReported(UserDialogs& dialogs, QWidget* parent, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        dialogs.message(parent, QString::fromUtf8(e.what()));
    }
}

}  // namespace

void copyChartToClipboard(QCustomPlot* plot)
{
    const QPixmap picture = onWhite(plot, [plot] { return plot->toPixmap(); });
    QApplication::clipboard()->setPixmap(picture);
}

void exportFigure(QCustomPlot* plot, const QString& path, int dotsPerInch)
{
    // The suffix test ignores case, so "Fig.PDF" gives a PDF; any other name, with or without a
    // suffix, gives a PNG.
    const bool pdf = path.endsWith(".pdf", Qt::CaseInsensitive);
    // The screen draws at 96 dots per inch; a larger scale gives the finer figure.
    const double scale = dotsPerInch / 96.0;
    // The figure is drawn into memory (the PDF into a scratch file, the only place the
    // chart draws one), then written by the core's writer, which replaces a file only
    // once it is complete.
    QTemporaryDir scratch;
    // The scratch file lives in the temporary directory, which is removed when scratch leaves
    // scope at the end of the function, after its bytes have been read.
    const QString pdfScratch = scratch.filePath("figure.pdf");
    QByteArray bytes;
    const bool drawn = onWhite(plot, [&] {
        // When the scratch directory could not be made, savePdf is not tried and drawn is false.
        if (pdf) return scratch.isValid() && plot->savePdf(pdfScratch);
        QImage image = plot->toPixmap(0, 0, scale).toImage();
        // The resolution is stored as dots per metre so that viewers know the printed size: 300
        // dpi / 0.0254 ≈ 11811.02, stored as 11811.
        image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
        image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
        QBuffer buffer(&bytes);
        return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG");
    });
    if (drawn && pdf) {
        QFile drawnPdf(pdfScratch);
        // A PDF that cannot be opened leaves bytes empty, which the next check turns into an
        // Error.
        if (drawnPdf.open(QIODevice::ReadOnly)) bytes = drawnPdf.readAll();
    }
    if (!drawn || bytes.isEmpty()) throw Error(QString("Cannot write %1").arg(path).toStdString());
    // The bytes pass through std::string, whose length is taken from the array, so zero bytes
    // inside PNG or PDF data are kept.
    writeTextFile(path.toStdString(), bytes.toStdString());
}

QMenu* installChartMenu(QCustomPlot* plot, UserDialogs& dialogs, const std::function<void()>& saveData,
                        const QString& figureName)
{
    // The plot is the menu's parent, so the menu is deleted with the plot.
    auto* menu = new QMenu(plot);
    auto add = [menu](const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    QObject::connect(add("copyChartAction", "Copy To Clipboard"), &QAction::triggered, plot,
                     [plot] { copyChartToClipboard(plot); });
    // An empty saveData leaves the Save Data item out altogether.
    if (saveData)
        QObject::connect(add("saveDataAction", "Save Data"), &QAction::triggered, plot,
                         [&dialogs, plot, saveData] { runReported(dialogs, plot->window(), saveData); });
    menu->addSeparator();
    // figureName is copied; the save dialog proposes it in the home directory.
    auto figure = [&dialogs, plot, figureName](const QString& filter, const QString& suffix, int dpi) {
        runReported(dialogs, plot->window(), [&] {
            const QString path =
                dialogs.saveFile(plot->window(), "Export Figure", QDir::home().filePath(figureName), filter, suffix);
            // An empty path means the dialog was cancelled, and nothing is written.
            if (!path.isEmpty()) exportFigure(plot, path, dpi);
        });
    };
    // One PNG item per entry of kFigureResolutions, named for example exportPng150Action.
    for (int dpi : kFigureResolutions)
        QObject::connect(
            add(qPrintable(QString("exportPng%1Action").arg(dpi)), QString("Export Figure as PNG (%1 dpi)").arg(dpi)),
            &QAction::triggered, plot, [figure, dpi] { figure("PNG image (*.png)", "png", dpi); });
    QObject::connect(add("exportPdfAction", "Export Figure as PDF"), &QAction::triggered, plot,
                     [figure] { figure("PDF document (*.pdf)", "pdf", 300); });
    // With CustomContextMenu the widget emits customContextMenuRequested instead of handling the
    // right button itself.
    plot->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(plot, &QWidget::customContextMenuRequested, menu,
                     [menu, plot](const QPoint& at) { menu->popup(plot->mapToGlobal(at)); });
    return menu;
}

}  // namespace quorv::app
