#pragma once

#include <QString>
#include <functional>
#include <string>

class QCustomPlot;
class QMenu;

namespace quorv::app {

class UserDialogs;

// Copies the chart to the clipboard as a picture, drawn on white whatever the
// screen background is.
void copyChartToClipboard(QCustomPlot* plot);

// Writes the chart as a figure, drawn on white: PDF (vector) for a ".pdf" name,
// otherwise PNG at the given resolution. Raises quorv::Error when it cannot be written.
void exportFigure(QCustomPlot* plot, const QString& path, int dotsPerInch = 300);

// The resolutions the figure menu offers for PNG.
inline constexpr int kFigureResolutions[] = {150, 300, 600};

// The pop-up menu of an analysis chart: "Copy To Clipboard", "Save Data" (when
// saveData is given) and the figure export items, opened with the right button.
// Commands that fail report through the dialogs. Returns the menu, whose actions
// carry object names (copyChartAction, saveDataAction, exportPng300Action ...).
QMenu* installChartMenu(QCustomPlot* plot, UserDialogs& dialogs, const std::function<void()>& saveData,
                        const QString& figureName);

}  // namespace quorv::app
