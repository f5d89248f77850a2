/*
 * Enables and disables the window's Qt actions and widgets by object name, one row of the
 * availability table per method. Each row calls set, which turns each literal name into a QString
 * and passes it to setOne. setOne looks the command up, keeps any name marked unavailable switched
 * off, and applies the state to the object as a QAction or a QWidget. While namesOfEveryRow runs,
 * setOne only collects names, and checkRegistered uses that to stop the program on any name the
 * rows use that was never added. A name must be added before markUnavailable or any row touches
 * it.
 */
#include "command_availability.h"

#include <QAction>
#include <QWidget>

namespace quorv::app {

// The command must not be null. A second command with the same object name replaces the first,
// because QHash::insert overwrites the entry.
void CommandAvailability::add(QObject* command) { commands_.insert(command->objectName(), command); }

void CommandAvailability::markUnavailable(const QString& name)
{
    // The name is stored first, so the check in setOne already forces this call and every later
    // enabling row to leave the command disabled.
    unavailable_.insert(name);
    // This stops the program if the name was never added, so markUnavailable must follow add for
    // the same name.
    setOne(name, false);
}

// An unregistered name, or an object that is neither a QAction nor a QWidget, reads as disabled.
bool CommandAvailability::isEnabled(const QString& name) const
{
    // While the rows are recorded, a condition on a command takes its enabled branch.
    if (recording_) return true;
    QObject* o = commands_.value(name);
    if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
    if (auto* w = qobject_cast<QWidget*>(o)) return w->isEnabled();
    return false;
}

void CommandAvailability::setOne(const QString& name, bool enabled)
{
    // Recording collects the name without looking it up, so unregistered names are gathered here
    // instead of stopping the program.
    if (recording_) {
        recording_->insert(name);
        return;
    }
    QObject* o = commands_.value(name);
    // qFatal aborts whatever the build type, so a misspelled name in a row ends the program the
    // first time that row runs.
    if (!o) qFatal("Command availability: no command is named %s", qPrintable(name));
    // An unavailable command is never enabled, whatever the row asks for.
    if (enabled && unavailable_.contains(name)) enabled = false;
    // An object that is neither an action nor a widget is left unchanged, without any error.
    if (auto* a = qobject_cast<QAction*>(o))
        a->setEnabled(enabled);
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setEnabled(enabled);
}

void CommandAvailability::set(std::initializer_list<const char*> names, bool enabled)
{
    // fromLatin1 is enough here because every name is a plain ASCII literal in the rows.
    for (const char* n : names) setOne(QString::fromLatin1(n), enabled);
}

QSet<QString> CommandAvailability::namesOfEveryRow()
{
    // recording_ points at this local set only for the length of this call and is reset before the
    // return, so it never outlives the set.
    QSet<QString> names;
    recording_ = &names;
    // Every combination of the context's conditions, so no branch of a row is missed.
    constexpr int kConditions = 11;
    // There are 1 << 11 = 2048 contexts, and bit i sets the i-th flag in array order. For example,
    // bits = 5 sets fragmentMode and simulationChecked and leaves the rest false.
    for (int bits = 0; bits < (1 << kConditions); ++bits) {
        auto on = [bits](int condition) { return (bits >> condition & 1) != 0; };
        AvailabilityContext c;
        // The array order fixes what each bit means. on(0) is fragmentMode, and it is reused as
        // the plain bool arguments at the toSimulation and fittingState calls so that both of
        // their values are run.
        bool* flags[kConditions] = {
            &c.fragmentMode,   &c.fittingChecked,      &c.simulationChecked, &c.simulationEnabled,
            &c.measuredPoints, &c.simulatedPoints,     &c.fittedPoints,      &c.circuitCodeLongerThanTwo,
            &c.residualsStale, &c.customizedWeighting, &c.plotMaximised};
        for (int i = 0; i < kConditions; ++i) *flags[i] = on(i);
        // Because isEnabled answers true while recording, the isEnabled("fitTool") condition
        // inside measuredDrawn always reaches its enabling call here.
        circuitReady(c);
        measuredDrawn(c);
        dataLoaded(c);
        fittedDrawn(c);
        simulatedDrawn(c);
        toSimulation(c, on(0));
        toFitting(c);
        fittingState(on(0), c);
        fitFinished(c);
        fittingPageShown(c);
    }
    // Rows that take a single bool are run once with false and once with true.
    for (bool on : {false, true}) {
        algorithmChosen(on);
        customizedWeighting(on);
        measuredCurveDeleted(on);
    }
    // Rows without a context are run once, since nothing in them branches.
    programStart();
    firstElementPlaced();
    elementPlaced();
    userElementPlaced();
    clearModel();
    simulationFinished();
    measuredCleared();
    fittedCleared();
    simulatedCleared();
    clearGraph();
    restoreUsed();
    fittedCurveDeleted();
    simulatedCurveDeleted();
    recording_ = nullptr;
    return names;
}

QStringList CommandAvailability::unregisteredNames()
{
    QStringList missing;
    for (const QString& name : namesOfEveryRow())
        if (!commands_.contains(name)) missing << name;
    // Sorting makes the fatal message list the names in the same order on every run.
    missing.sort();
    return missing;
}

void CommandAvailability::checkRegistered()
{
    // Call this only after every add and markUnavailable, or names of commands that do exist would
    // be reported as missing.
    const QStringList missing = unregisteredNames();
    if (!missing.isEmpty())
        qFatal("Command availability names commands that do not exist: %s", qPrintable(missing.join(", ")));
}

// Switches off every command that depends on data, a circuit or a fit. Later rows turn them on as
// those things appear.
void CommandAvailability::programStart()
{
    set({"saveSpectrumAction",
         "saveFittedSpectrumAction",
         "saveSimulatedSpectrumAction",
         "addResultsAction",
         "createReportAction",
         "multiplyByConstantAction",
         "normaliseByZmaxAction",
         "subtractElementAction",
         "subtractCircuitSeriesAction",
         "subtractCircuitParallelAction",
         "fitAction",
         "simulateAction",
         "clearModelAction",
         "linearKkCheckAction",
         "logKkCheckAction",
         "lomAnalysisAction",
         "showResidualsAction",
         "fragmentaryAnalysisAction",
         "nyquistPlotAction",
         "modulusPlotAction",
         "phasePlotAction",
         "otherPlotsMenu",
         "clearGraphAction",
         "editElementAction",
         "clearMeasuredCurveAction",
         "clearFittedCurveAction",
         "clearSimulatedCurveAction",
         "fitTool",
         "addResultsTool",
         "fragmentaryAnalysisTool",
         "simulateTool",
         "deletePointTool",
         "pointCoordinatesTool",
         "restoreTool",
         "pointWeightTool",
         "suggestCircuitAction",
         "unweightedButton",
         "amplitudeButton",
         "parametricButton",
         "customizedButton",
         "fittingModeButton",
         "simulationModeButton",
         "reFormulaEdit",
         "negImFormulaEdit",
         "userParameterCountBox",
         "maxIterationsEdit",
         "fitDetailsAction",
         "fitDetailsButton",
         "fitSeriesAction",
         "drtAction"},
        false);
}

// This reverses the clearModelAction entry of programStart once the circuit has an element.
void CommandAvailability::firstElementPlaced() { set({"clearModelAction"}, true); }

void CommandAvailability::elementPlaced() { set({"editElementAction"}, true); }

// A user-defined element can be placed only once: placing it locks both placing commands and opens
// its formula and parameter-count editors. clearModel reverses this.
void CommandAvailability::userElementPlaced()
{
    set({"placeUserDefinedAction", "changeToUserDefinedAction"}, false);
    set({"reFormulaEdit", "negImFormulaEdit", "userParameterCountBox"}, true);
}

// Order matters here: the fit commands are enabled first and then switched off again in Simulation
// mode. With simulationChecked set, fitAction ends disabled and simulateAction enabled.
void CommandAvailability::circuitReady(const AvailabilityContext& c)
{
    set({"fitAction", "fitTool", "simulationModeButton", "fitSeriesAction"}, true);
    if (c.simulationChecked) {
        set({"fitAction", "fitTool", "restoreTool", "fitSeriesAction"}, false);
        set({"simulateAction", "simulateTool"}, true);
    }
    // Subtracting the circuit needs measured points and the whole spectrum, not a fragment.
    if (c.measuredPoints && !c.fragmentMode)
        set({"subtractCircuitSeriesAction", "subtractCircuitParallelAction"}, true);
}

// Undoes everything a circuit or its results enabled, and reopens the user-defined placing
// commands that userElementPlaced had locked.
void CommandAvailability::clearModel()
{
    set({"fitAction",
         "clearModelAction",
         "simulateAction",
         "editElementAction",
         "fitTool",
         "addResultsTool",
         "simulateTool",
         "restoreTool",
         "simulationModeButton",
         "addResultsAction",
         "showResidualsAction",
         "saveFittedSpectrumAction",
         "saveSimulatedSpectrumAction",
         "subtractCircuitSeriesAction",
         "subtractCircuitParallelAction",
         "reFormulaEdit",
         "negImFormulaEdit",
         "userParameterCountBox",
         "fitDetailsAction",
         "fitDetailsButton",
         "fitSeriesAction"},
        false);
    set({"placeUserDefinedAction", "changeToUserDefinedAction"}, true);
}

// Enables the commands that need a drawn measured curve. Some of them are held back in fragment
// mode.
void CommandAvailability::measuredDrawn(const AvailabilityContext& c)
{
    set({"lomAnalysisAction", "clearGraphAction", "fittingModeButton", "algorithmBox", "unweightedButton",
         "amplitudeButton", "parametricButton", "customizedButton", "clearMeasuredCurveAction", "linearKkCheckAction",
         "otherPlotsMenu", "suggestCircuitAction", "drtAction"},
        true);
    // The log-KK test describes the whole spectrum, never a fragment of it.
    set({"logKkCheckAction"}, !c.fragmentMode);
    // Only in Fitting mode: a Simulation-mode table has no limits or initial values to fit.
    if (c.circuitCodeLongerThanTwo && c.fittingChecked) set({"fitAction", "fitTool"}, true);
    // The point editing and whole-spectrum transforms act on the complete measured spectrum, so
    // they stay off for a fragment.
    if (!c.fragmentMode)
        set({"deletePointTool", "pointCoordinatesTool", "subtractElementAction", "normaliseByZmaxAction",
             "multiplyByConstantAction"},
            true);
    // isEnabled reads the current state, so this depends on earlier rows. For example, fitTool set
    // a line above, when the circuit code is longer than two in Fitting mode, lets the subtraction
    // commands open.
    if (c.measuredPoints && c.fittingChecked && isEnabled("fitTool") && !c.fragmentMode)
        set({"subtractCircuitSeriesAction", "subtractCircuitParallelAction"}, true);
}

// Any loaded data opens the plot views and saving. The fitted save is closed because no fit
// belongs to the new data yet.
void CommandAvailability::dataLoaded(const AvailabilityContext& c)
{
    set({"nyquistPlotAction", "modulusPlotAction", "phasePlotAction", "fragmentaryAnalysisTool", "saveProjectAction",
         "saveSpectrumAction"},
        true);
    set({"saveFittedSpectrumAction"}, false);
    // The simulated save opens only when simulated points exist; otherwise it keeps its earlier
    // state.
    if (c.simulatedPoints) set({"saveSimulatedSpectrumAction"}, true);
    // A report and a fragment are not offered while the plot is maximised. chartMaximised switches
    // them when that state changes.
    if (!c.plotMaximised) set({"createReportAction", "fragmentaryAnalysisAction"}, true);
}

void CommandAvailability::simulationFinished()
{
    set({"nyquistPlotAction", "modulusPlotAction", "phasePlotAction"}, true);
}

// Closes every command that needs measured points, which is the counterpart of measuredDrawn.
void CommandAvailability::measuredCleared()
{
    set({"lomAnalysisAction", "deletePointTool", "pointCoordinatesTool", "clearMeasuredCurveAction", "logKkCheckAction",
         "linearKkCheckAction", "otherPlotsMenu", "subtractElementAction", "normaliseByZmaxAction",
         "multiplyByConstantAction", "subtractCircuitSeriesAction", "subtractCircuitParallelAction",
         "suggestCircuitAction", "drtAction"},
        false);
}

// The residuals are offered only when they still describe the current spectrum.
void CommandAvailability::fittedDrawn(const AvailabilityContext& c)
{
    set({"clearGraphAction", "saveFittedSpectrumAction", "clearFittedCurveAction"}, true);
    set({"showResidualsAction"}, !c.residualsStale);
}

void CommandAvailability::fittedCleared() { set({"showResidualsAction"}, false); }

// This row is also reapplied by fragmentEnded when simulated points remain.
void CommandAvailability::simulatedDrawn(const AvailabilityContext& c)
{
    set({"clearGraphAction", "saveSimulatedSpectrumAction", "clearSimulatedCurveAction"}, true);
    if (!c.fragmentMode) set({"pointCoordinatesTool"}, true);
}

void CommandAvailability::simulatedCleared() { set({"clearSimulatedCurveAction"}, false); }

// Clearing the graph closes fitting, point editing and saving until curves are drawn again.
void CommandAvailability::clearGraph()
{
    set({"fragmentaryAnalysisAction", "showResidualsAction", "fitAction", "fitTool", "fragmentaryAnalysisTool",
         "deletePointTool", "pointCoordinatesTool", "restoreTool", "fittingModeButton", "saveFittedSpectrumAction",
         "saveSimulatedSpectrumAction", "saveSpectrumAction"},
        false);
}

// tableHasTwoParameters decides whether simulation can start at once. The weighting buttons and
// fit commands are always closed in this mode.
void CommandAvailability::toSimulation(const AvailabilityContext& c, bool tableHasTwoParameters)
{
    set({"fitAction"}, false);
    // The add-results commands survive the switch only when fitted points exist. This row never
    // enables them.
    if (!c.fittedPoints) set({"addResultsTool", "addResultsAction"}, false);
    if (tableHasTwoParameters) set({"simulateAction", "simulateTool"}, true);
    set({"fitTool", "restoreTool", "fitAction", "unweightedButton", "amplitudeButton", "parametricButton",
         "customizedButton", "subtractCircuitSeriesAction", "subtractCircuitParallelAction", "fitSeriesAction"},
        false);
}

// Back in Fitting mode, simulation closes and the weighting choice opens.
void CommandAvailability::toFitting(const AvailabilityContext& c)
{
    set({"simulateAction", "simulateTool"}, false);
    set({"unweightedButton", "amplitudeButton", "parametricButton", "customizedButton"}, true);
    if (c.circuitCodeLongerThanTwo) set({"fitSeriesAction"}, true);
    // With no measured or simulated points there is nothing to plot, so the plot views close.
    if (!c.measuredPoints && !c.simulatedPoints)
        set({"nyquistPlotAction", "modulusPlotAction", "phasePlotAction"}, false);
}

// on = true locks the listed menus, tools and editors while a fit runs, and on = false reopens
// them all, except those marked unavailable.
void CommandAvailability::fittingState(bool on, const AvailabilityContext& c)
{
    set({"fileMenu", "modelMenu", "analysisMenu", "graphMenu", "modeGroup", "fitTool", "addResultsTool",
         "openDataFileTool", "deletePointTool", "pointCoordinatesTool", "openProjectTool", "saveProjectTool",
         "libraryTool", "restoreTool", "clearMeasuredCurveAction", "clearFittedCurveAction", "editMenu",
         "addResultsAction", "reFormulaEdit", "negImFormulaEdit", "parameterPanel", "circuitBoardArea", "algorithmBox",
         // Its U-parameter count rebuilds the table and the plan the running fit uses.
         "settingsPages"},
        !on);
    set({"fragmentaryAnalysisTool"}, !on && !c.fragmentMode);
}

void CommandAvailability::fitFinished(const AvailabilityContext& c)
{
    // This reuses the unlocking path of fittingState, then opens the commands that show and use
    // the fit's results.
    fittingState(false, c);
    set({"showResidualsAction", "addResultsTool", "addResultsAction", "fitDetailsAction", "fitDetailsButton"}, true);
}

// The restore tool is offered once per fit.
void CommandAvailability::restoreUsed() { set({"restoreTool"}, false); }

// While a fragment is chosen, whole-spectrum analyses, point editing and maximising are closed.
void CommandAvailability::fragmentStarted()
{
    set({"logKkCheckAction", "fragmentaryAnalysisAction", "fragmentaryAnalysisTool", "deletePointTool",
         "pointCoordinatesTool", "pointWeightTool", "subtractElementAction", "subtractCircuitSeriesAction",
         "subtractCircuitParallelAction", "normaliseByZmaxAction", "multiplyByConstantAction", "maximiseChartAction"},
        false);
}

// A moved bound makes the last fit's residuals stale.
void CommandAvailability::fragmentMoved() { set({"showResidualsAction"}, false); }

// Ends a fragment: the residuals stay closed and maximising comes back. The fragment commands
// return only with measured points on an unmaximised chart.
void CommandAvailability::fragmentEnded(const AvailabilityContext& c)
{
    set({"showResidualsAction"}, false);
    set({"maximiseChartAction"}, true);
    set({"fragmentaryAnalysisAction", "fragmentaryAnalysisTool"}, c.measuredPoints && !c.plotMaximised);
    // Reapplying the drawn-curve rows reopens the whole-spectrum commands that fragmentStarted
    // closed, provided the context is no longer in fragment mode.
    if (c.measuredPoints) measuredDrawn(c);
    if (c.simulatedPoints) simulatedDrawn(c);
    set({"pointWeightTool"}, c.measuredPoints && c.customizedWeighting);
}

void CommandAvailability::chartMaximised(bool on, const AvailabilityContext& c)
{
    set({"fragmentaryAnalysisAction"}, !on && !c.fragmentMode && c.measuredPoints);
    set({"createReportAction"}, !on);
}

void CommandAvailability::fittingPageShown(const AvailabilityContext& c)
{
    // The same condition as the subtraction branch of circuitReady, plus a circuit longer than two
    // elements.
    if (!c.fragmentMode && c.measuredPoints && c.circuitCodeLongerThanTwo)
        set({"subtractCircuitSeriesAction", "subtractCircuitParallelAction"}, true);
}

// Both iteration limits follow the chosen algorithm together.
void CommandAvailability::algorithmChosen(bool iterationLimitEditable)
{
    set({"maxIterationsEdit", "powellIterationsEdit"}, iterationLimitEditable);
}

void CommandAvailability::customizedWeighting(bool chosen) { set({"pointWeightTool"}, chosen); }

// Deleting the measured curve closes fitting and saving. The simulated save survives only if a
// simulated curve remains.
void CommandAvailability::measuredCurveDeleted(bool simulatedPresent)
{
    set({"fragmentaryAnalysisAction", "showResidualsAction", "fitAction", "fragmentaryAnalysisTool", "fitTool",
         "restoreTool", "pointWeightTool", "fittingModeButton", "saveFittedSpectrumAction", "saveSpectrumAction"},
        false);
    if (!simulatedPresent) set({"saveSimulatedSpectrumAction"}, false);
}

void CommandAvailability::fittedCurveDeleted()
{
    set({"showResidualsAction", "saveFittedSpectrumAction", "clearFittedCurveAction"}, false);
}

void CommandAvailability::simulatedCurveDeleted() { set({"saveSimulatedSpectrumAction"}, false); }

}  // namespace quorv::app
