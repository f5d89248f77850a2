#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace quorv::app {

// What the rows of the availability table need to know about the window.
struct AvailabilityContext {
    bool fragmentMode = false;
    bool fittingChecked = false;
    bool simulationChecked = false;
    bool simulationEnabled = false;
    bool measuredPoints = false;
    bool simulatedPoints = false;
    bool fittedPoints = false;
    bool circuitCodeLongerThanTwo = false;  // a circuit of two or more elements
    bool residualsStale = false;
    bool customizedWeighting = false;
    bool plotMaximised = false;
};

// The one place that enables and disables commands: each method applies one row
// of the availability table (an event and what it enables and disables). Actions
// and widgets are registered by object name; commands whose windows are not built
// yet are registered as unavailable and stay disabled whatever a row says. A row
// naming a command that is not registered is a programming error: it stops the
// program (in every build), at start-up through checkRegistered().
class CommandAvailability {
public:
    void add(QObject* command);
    void markUnavailable(const QString& name);
    bool isEnabled(const QString& name) const;

    // Every name the rows can reach (each row under every context) that no command
    // registered; empty when the rows and the window agree.
    QStringList unregisteredNames();
    // Stops the program when unregisteredNames() is not empty; called once every
    // command of the window is registered.
    void checkRegistered();

    // Rows of the table.
    void programStart();
    void firstElementPlaced();
    void elementPlaced();
    void userElementPlaced();
    void circuitReady(const AvailabilityContext& c);
    void clearModel();
    void measuredDrawn(const AvailabilityContext& c);
    void dataLoaded(const AvailabilityContext& c);
    void simulationFinished();
    void measuredCleared();
    void fittedDrawn(const AvailabilityContext& c);
    void fittedCleared();
    void simulatedDrawn(const AvailabilityContext& c);
    void simulatedCleared();
    void clearGraph();
    // The mode switches of the "Fitting"/"Simulation" radio buttons.
    void toSimulation(const AvailabilityContext& c, bool tableHasTwoParameters);
    void toFitting(const AvailabilityContext& c);
    // The window's fitting state of "Fit Model" and its end.
    void fittingState(bool on, const AvailabilityContext& c);
    void fitFinished(const AvailabilityContext& c);
    void restoreUsed();
    // Fragmentary analysis: its start, a moved bound (the residuals of the last fit
    // no longer describe the working spectrum) and its end.
    void fragmentStarted();
    void fragmentMoved();
    void fragmentEnded(const AvailabilityContext& c);
    // The chart maximised or restored: no fragment is chosen on a maximised chart.
    void chartMaximised(bool on, const AvailabilityContext& c);
    // Rows of the window's own events.
    void fittingPageShown(const AvailabilityContext& c);
    void algorithmChosen(bool iterationLimitEditable);
    void customizedWeighting(bool chosen);
    void measuredCurveDeleted(bool simulatedPresent);
    void fittedCurveDeleted();
    void simulatedCurveDeleted();

private:
    void set(std::initializer_list<const char*> names, bool enabled);
    void setOne(const QString& name, bool enabled);
    // Runs every row under every context, recording the names instead of applying them.
    QSet<QString> namesOfEveryRow();

    QHash<QString, QObject*> commands_;
    QSet<QString> unavailable_;
    QSet<QString>* recording_ = nullptr;
};

}  // namespace quorv::app
