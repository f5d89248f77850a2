#pragma once

#include <QString>
#include <QStringList>

#include "fitting/fit_uncertainty.h"

namespace quorv::app {

// A correlation whose magnitude exceeds this makes the two parameters "strongly
// correlated": the data fix a combination of them rather than each one.
inline constexpr double kStrongCorrelation = 0.95;

// The figures of a fit's uncertainty, with the parameters' names and fitted values,
// as the "Fit details" dialog shows and copies them.
struct FitDetails {
    QStringList names;     // per free parameter
    QList<double> values;  // per free parameter
    FitUncertainty uncertainty;

    // Pairs (i < j) of free parameters whose |r| exceeds kStrongCorrelation.
    QList<QPair<int, int>> stronglyCorrelated() const;
    // Aligned columns for a text editor or a message.
    QString text() const;
    // One table of the parameters, then the correlation matrix, then the statistics.
    QString csv() const;
};

}  // namespace quorv::app
