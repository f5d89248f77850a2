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
    set({"SaveSpectrum1", "Savefittedspectrum1", "Savesimulatedspectrum1", "Saveresultstofile1", "CreateReport1",
         "MultiplybyConstant1", "NormalizebyZmax1", "SubtractElement1", "SubtractEECseries1",
         "SubtractEECparallel1", "FitModel1", "SimulateModel1", "Clearall1", "LinearKKCheck1", "LogKKCheck1",
         "LOMAnalysis1", "ShowResiduals1", "Partialanalysis1", "ImZReZ1", "ZFreq1", "ThetaFreq1", "Other1",
         "Clear1", "EditElement1", "ClearExperimentalCurve1", "ClearFittedCurve1", "ClearSimulatedCurve1",
         "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton5", "SpeedButton7", "SpeedButton8",
         "SpeedButton12", "SpeedButton13", "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton6",
         "RadioButton4", "RadioButton5", "Edit1", "Edit2", "ComboBox1", "Edit3", "Button3"},
        false);
}

void CommandAvailability::firstElementPlaced() { set({"Clearall1"}, true); }

void CommandAvailability::elementPlaced() { set({"EditElement1"}, true); }

void CommandAvailability::userElementPlaced()
{
    set({"UUserDefined1", "UUserDefined2"}, false);
    set({"Edit1", "Edit2", "ComboBox1"}, true);
}

void CommandAvailability::circuitReady(const AvailabilityContext& c)
{
    set({"FitModel1", "SpeedButton1", "RadioButton5"}, true);
    if (c.simulationChecked) {
        set({"FitModel1", "SpeedButton1", "SpeedButton12"}, false);
        set({"SimulateModel1", "SpeedButton5"}, true);
    }
    if (c.measuredPoints && !c.fragmentMode) set({"SubtractEECseries1", "SubtractEECparallel1"}, true);
}

void CommandAvailability::clearModel()
{
    set({"FitModel1", "Clearall1", "SimulateModel1", "EditElement1", "SpeedButton1", "SpeedButton2",
         "SpeedButton5", "SpeedButton12", "RadioButton5", "Saveresultstofile1", "ShowResiduals1",
         "Savefittedspectrum1", "Savesimulatedspectrum1", "SubtractEECseries1", "SubtractEECparallel1", "Edit1",
         "Edit2", "ComboBox1"},
        false);
    set({"UUserDefined1", "UUserDefined2"}, true);
}

void CommandAvailability::measuredDrawn(const AvailabilityContext& c)
{
    set({"LOMAnalysis1", "Clear1", "RadioButton4", "ComboBox2", "RadioButton1", "RadioButton2", "RadioButton3",
         "RadioButton6", "ClearExperimentalCurve1", "LogKKCheck1", "LinearKKCheck1", "Other1"},
        true);
    // Only in Fitting mode: a Simulation-mode table has no limits or initial values to fit.
    if (c.circuitCodeLongerThanTwo && c.fittingChecked) set({"FitModel1", "SpeedButton1"}, true);
    if (!c.fragmentMode) set({"SpeedButton7", "SpeedButton8", "SubtractElement1", "NormalizebyZmax1", "MultiplybyConstant1"}, true);
    if (c.measuredPoints && c.fittingChecked && isEnabled("SpeedButton1") && !c.fragmentMode)
        set({"SubtractEECseries1", "SubtractEECparallel1"}, true);
}

void CommandAvailability::dataLoaded(const AvailabilityContext& c)
{
    set({"ImZReZ1", "ZFreq1", "ThetaFreq1", "SpeedButton3", "SaveProject1", "SaveSpectrum1"}, true);
    set({"Savefittedspectrum1"}, false);
    if (c.simulatedPoints) set({"Savesimulatedspectrum1"}, true);
    if (!c.plotMaximised) set({"CreateReport1", "Partialanalysis1"}, true);
}

void CommandAvailability::simulationFinished() { set({"ImZReZ1", "ZFreq1", "ThetaFreq1"}, true); }

void CommandAvailability::measuredCleared()
{
    set({"LOMAnalysis1", "SpeedButton7", "SpeedButton8", "ClearExperimentalCurve1", "LogKKCheck1",
         "LinearKKCheck1", "Other1", "SubtractElement1", "NormalizebyZmax1", "MultiplybyConstant1",
         "SubtractEECseries1", "SubtractEECparallel1"},
        false);
}

void CommandAvailability::fittedDrawn(const AvailabilityContext& c)
{
    set({"Clear1", "Savefittedspectrum1", "ClearFittedCurve1"}, true);
    set({"ShowResiduals1"}, !c.residualsStale);
}

void CommandAvailability::fittedCleared() { set({"ShowResiduals1"}, false); }

void CommandAvailability::simulatedDrawn(const AvailabilityContext& c)
{
    set({"Clear1", "Savesimulatedspectrum1", "ClearSimulatedCurve1"}, true);
    if (!c.fragmentMode) set({"SpeedButton8"}, true);
}

void CommandAvailability::simulatedCleared() { set({"ClearSimulatedCurve1"}, false); }

void CommandAvailability::clearGraph()
{
    set({"Partialanalysis1", "ShowResiduals1", "FitModel1", "SpeedButton1", "SpeedButton3", "SpeedButton7",
         "SpeedButton8", "SpeedButton12", "RadioButton4", "Savefittedspectrum1", "Savesimulatedspectrum1",
         "SaveSpectrum1"},
        false);
}

void CommandAvailability::toSimulation(const AvailabilityContext& c, bool tableHasTwoParameters)
{
    set({"FitModel1"}, false);
    if (!c.fittedPoints) set({"SpeedButton2", "Saveresultstofile1"}, false);
    if (tableHasTwoParameters) set({"SimulateModel1", "SpeedButton5"}, true);
    set({"SpeedButton1", "SpeedButton12", "FitModel1", "RadioButton1", "RadioButton2", "RadioButton3",
         "RadioButton6", "SubtractEECseries1", "SubtractEECparallel1"},
        false);
}

void CommandAvailability::toFitting(const AvailabilityContext& c)
{
    set({"SimulateModel1", "SpeedButton5"}, false);
    set({"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton6"}, true);
    if (!c.measuredPoints && !c.simulatedPoints) set({"ImZReZ1", "ZFreq1", "ThetaFreq1"}, false);
}

void CommandAvailability::fittingState(bool on, const AvailabilityContext& c)
{
    set({"File1", "Model1", "Analisis1", "Graph1", "GroupBox2", "SpeedButton1", "SpeedButton2", "SpeedButton4",
         "SpeedButton7", "SpeedButton8", "SpeedButton9", "SpeedButton10", "SpeedButton11", "SpeedButton12",
         "ClearExperimentalCurve1", "ClearFittedCurve1", "Modify1", "Saveresultstofile1", "Edit1", "Edit2",
         "Panel3", "ScrollBox1", "ComboBox2",
         // Its U-parameter count rebuilds the table and the plan the running fit uses.
         "PageControl1"},
        !on);
    set({"SpeedButton3"}, !on && !c.fragmentMode);
}

void CommandAvailability::fitFinished(const AvailabilityContext& c)
{
    fittingState(false, c);
    set({"ShowResiduals1", "SpeedButton2", "Saveresultstofile1"}, true);
}

void CommandAvailability::restoreUsed() { set({"SpeedButton12"}, false); }

}  // namespace quorv::app
