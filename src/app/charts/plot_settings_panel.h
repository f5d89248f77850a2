#pragma once

#include <QTabWidget>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QCPAxis;
class QCPCurve;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorv::app {

class UserDialogs;

// The graph settings panel over the impedance chart: point colours, styles and
// sizes of the measured, fitted and simulated curves, and the axes (automatic or
// manual ranges, tick increments, label angles, logarithmic scales, fonts and the
// background). Settings live in the chart; nothing is kept in the project.
class PlotSettingsPanel : public QTabWidget {
    Q_OBJECT
public:
    // curves: the measured, fitted and simulated curve of the chart, in that order.
    PlotSettingsPanel(QCustomPlot* plot, QCPCurve* measured, QCPCurve* fitted, QCPCurve* simulated,
                      UserDialogs& dialogs, QWidget* parent);

    // Opens the panel with the current axis ranges in the range fields.
    void open();
    // OK: applies the manual ranges; an inverted range turns its axis to "Auto" and
    // keeps the panel open, a text that is not a number says so.
    void apply();
    bool leftAuto() const;
    bool bottomAuto() const;
    // After a redraw has scaled the axes: the manual ones get their ranges back.
    void keepManualRanges();
    // Point modes switch the left axis to manual, so that clicks do not rescale it.
    void setLeftAuto(bool on);

    // The names the style boxes list, in order.
    static const QStringList& pointStyleNames();

private:
    struct AxisControls {
        QCPAxis* axis = nullptr;
        QCheckBox* automatic = nullptr;
        QLineEdit* increment = nullptr;
        QLineEdit* maximum = nullptr;
        QLineEdit* minimum = nullptr;
        QLabel* incrementLabel = nullptr;
        std::optional<std::pair<double, double>> manual;
    };
    QWidget* seriesTab(QCPCurve* curve, const char* prefix, int size, bool borderWidth, bool pointsOptional);
    QWidget* plotTab();
    QWidget* axisBox(AxisControls& a, const char* prefix, const QString& title);
    void autoChanged(AxisControls& a);
    void incrementChanged(AxisControls& a);
    // False (with the message) when a range text is not a number; true otherwise.
    bool applyRange(AxisControls& a);
    QPushButton* okButton(QWidget* tab);
    void pickColour(const std::function<void(const QColor&)>& set, const QColor& current);

    QCustomPlot* plot_;
    UserDialogs& dialogs_;
    AxisControls left_, bottom_;
};

}  // namespace quorv::app
