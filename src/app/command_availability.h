#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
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
// yet are registered as unavailable and stay disabled whatever a row says.
class CommandAvailability {
public:
    void add(QObject* command);
    void markUnavailable(const QString& name);
    bool isEnabled(const QString& name) const;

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

    void set(std::initializer_list<const char*> names, bool enabled);

private:
    void setOne(const QString& name, bool enabled);

    QHash<QString, QObject*> commands_;
    QSet<QString> unavailable_;
};

}  // namespace quorv::app
