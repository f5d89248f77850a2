#include "command_availability.h"

#include <QAction>
#include <QWidget>

namespace quorv::app {

void CommandAvailability::add(QObject* command) { commands_.insert(command->objectName(), command); }

void CommandAvailability::markUnavailable(const QString& name)
{
    unavailable_.insert(name);
    setOne(name, false);
}

bool CommandAvailability::isEnabled(const QString& name) const
{
    QObject* o = commands_.value(name);
    if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
    if (auto* w = qobject_cast<QWidget*>(o)) return w->isEnabled();
    return false;
}

void CommandAvailability::setOne(const QString& name, bool enabled)
{
    QObject* o = commands_.value(name);
    Q_ASSERT_X(o, "CommandAvailability", qPrintable(name));
    if (enabled && unavailable_.contains(name)) enabled = false;
    if (auto* a = qobject_cast<QAction*>(o)) a->setEnabled(enabled);
    else if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(enabled);
}

void CommandAvailability::set(std::initializer_list<const char*> names, bool enabled)
{
    for (const char* n : names) setOne(QString::fromLatin1(n), enabled);
}

void CommandAvailability::programStart()
{
    set({"saveSpectrumAction", "saveFittedSpectrumAction", "saveSimulatedSpectrumAction", "addResultsAction", "createReportAction",
         "multiplyByConstantAction", "normaliseByZmaxAction", "subtractElementAction", "subtractCircuitSeriesAction",
         "subtractCircuitParallelAction", "fitAction", "simulateAction", "clearModelAction", "linearKkCheckAction", "logKkCheckAction",
         "lomAnalysisAction", "showResidualsAction", "fragmentaryAnalysisAction", "nyquistPlotAction", "modulusPlotAction", "phasePlotAction", "otherPlotsMenu",
         "clearGraphAction", "editElementAction", "clearMeasuredCurveAction", "clearFittedCurveAction", "clearSimulatedCurveAction",
         "fitTool", "addResultsTool", "fragmentaryAnalysisTool", "simulateTool", "deletePointTool", "pointCoordinatesTool",
         "restoreTool", "pointWeightTool", "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton6",
         "RadioButton4", "RadioButton5", "Edit1", "Edit2", "ComboBox1", "Edit3"},
        false);
}

void CommandAvailability::firstElementPlaced() { set({"clearModelAction"}, true); }

void CommandAvailability::elementPlaced() { set({"editElementAction"}, true); }

void CommandAvailability::userElementPlaced()
{
    set({"placeUserDefinedAction", "changeToUserDefinedAction"}, false);
    set({"Edit1", "Edit2", "ComboBox1"}, true);
}

void CommandAvailability::circuitReady(const AvailabilityContext& c)
{
    set({"fitAction", "fitTool", "RadioButton5"}, true);
    if (c.simulationChecked) {
        set({"fitAction", "fitTool", "restoreTool"}, false);
        set({"simulateAction", "simulateTool"}, true);
    }
    if (c.measuredPoints && !c.fragmentMode) set({"subtractCircuitSeriesAction", "subtractCircuitParallelAction"}, true);
}

void CommandAvailability::clearModel()
{
    set({"fitAction", "clearModelAction", "simulateAction", "editElementAction", "fitTool", "addResultsTool",
         "simulateTool", "restoreTool", "RadioButton5", "addResultsAction", "showResidualsAction",
         "saveFittedSpectrumAction", "saveSimulatedSpectrumAction", "subtractCircuitSeriesAction", "subtractCircuitParallelAction", "Edit1",
         "Edit2", "ComboBox1"},
        false);
    set({"placeUserDefinedAction", "changeToUserDefinedAction"}, true);
}

void CommandAvailability::measuredDrawn(const AvailabilityContext& c)
{
    set({"lomAnalysisAction", "clearGraphAction", "RadioButton4", "ComboBox2", "RadioButton1", "RadioButton2", "RadioButton3",
         "RadioButton6", "clearMeasuredCurveAction", "logKkCheckAction", "linearKkCheckAction", "otherPlotsMenu"},
        true);
    // Only in Fitting mode: a Simulation-mode table has no limits or initial values to fit.
    if (c.circuitCodeLongerThanTwo && c.fittingChecked) set({"fitAction", "fitTool"}, true);
    if (!c.fragmentMode) set({"deletePointTool", "pointCoordinatesTool", "subtractElementAction", "normaliseByZmaxAction", "multiplyByConstantAction"}, true);
    if (c.measuredPoints && c.fittingChecked && isEnabled("fitTool") && !c.fragmentMode)
        set({"subtractCircuitSeriesAction", "subtractCircuitParallelAction"}, true);
}

void CommandAvailability::dataLoaded(const AvailabilityContext& c)
{
    set({"nyquistPlotAction", "modulusPlotAction", "phasePlotAction", "fragmentaryAnalysisTool", "saveProjectAction", "saveSpectrumAction"}, true);
    set({"saveFittedSpectrumAction"}, false);
    if (c.simulatedPoints) set({"saveSimulatedSpectrumAction"}, true);
    if (!c.plotMaximised) set({"createReportAction", "fragmentaryAnalysisAction"}, true);
}

void CommandAvailability::simulationFinished() { set({"nyquistPlotAction", "modulusPlotAction", "phasePlotAction"}, true); }

void CommandAvailability::measuredCleared()
{
    set({"lomAnalysisAction", "deletePointTool", "pointCoordinatesTool", "clearMeasuredCurveAction", "logKkCheckAction",
         "linearKkCheckAction", "otherPlotsMenu", "subtractElementAction", "normaliseByZmaxAction", "multiplyByConstantAction",
         "subtractCircuitSeriesAction", "subtractCircuitParallelAction"},
        false);
}

void CommandAvailability::fittedDrawn(const AvailabilityContext& c)
{
    set({"clearGraphAction", "saveFittedSpectrumAction", "clearFittedCurveAction"}, true);
    set({"showResidualsAction"}, !c.residualsStale);
}

void CommandAvailability::fittedCleared() { set({"showResidualsAction"}, false); }

void CommandAvailability::simulatedDrawn(const AvailabilityContext& c)
{
    set({"clearGraphAction", "saveSimulatedSpectrumAction", "clearSimulatedCurveAction"}, true);
    if (!c.fragmentMode) set({"pointCoordinatesTool"}, true);
}

void CommandAvailability::simulatedCleared() { set({"clearSimulatedCurveAction"}, false); }

void CommandAvailability::clearGraph()
{
    set({"fragmentaryAnalysisAction", "showResidualsAction", "fitAction", "fitTool", "fragmentaryAnalysisTool", "deletePointTool",
         "pointCoordinatesTool", "restoreTool", "RadioButton4", "saveFittedSpectrumAction", "saveSimulatedSpectrumAction",
         "saveSpectrumAction"},
        false);
}

void CommandAvailability::toSimulation(const AvailabilityContext& c, bool tableHasTwoParameters)
{
    set({"fitAction"}, false);
    if (!c.fittedPoints) set({"addResultsTool", "addResultsAction"}, false);
    if (tableHasTwoParameters) set({"simulateAction", "simulateTool"}, true);
    set({"fitTool", "restoreTool", "fitAction", "RadioButton1", "RadioButton2", "RadioButton3",
         "RadioButton6", "subtractCircuitSeriesAction", "subtractCircuitParallelAction"},
        false);
}

void CommandAvailability::toFitting(const AvailabilityContext& c)
{
    set({"simulateAction", "simulateTool"}, false);
    set({"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton6"}, true);
    if (!c.measuredPoints && !c.simulatedPoints) set({"nyquistPlotAction", "modulusPlotAction", "phasePlotAction"}, false);
}

void CommandAvailability::fittingState(bool on, const AvailabilityContext& c)
{
    set({"fileMenu", "modelMenu", "analysisMenu", "graphMenu", "GroupBox2", "fitTool", "addResultsTool", "openDataFileTool",
         "deletePointTool", "pointCoordinatesTool", "openProjectTool", "saveProjectTool", "libraryTool", "restoreTool",
         "clearMeasuredCurveAction", "clearFittedCurveAction", "editMenu", "addResultsAction", "Edit1", "Edit2",
         "Panel3", "ScrollBox1", "ComboBox2",
         // Its U-parameter count rebuilds the table and the plan the running fit uses.
         "PageControl1"},
        !on);
    set({"fragmentaryAnalysisTool"}, !on && !c.fragmentMode);
}

void CommandAvailability::fitFinished(const AvailabilityContext& c)
{
    fittingState(false, c);
    set({"showResidualsAction", "addResultsTool", "addResultsAction"}, true);
}

void CommandAvailability::restoreUsed() { set({"restoreTool"}, false); }

}  // namespace quorv::app
