/*
 * Formats a fit's parameter values, standard errors, 95 % intervals, correlation matrix and
 * summary statistics, both as aligned text and as CSV. Both forms share number and statisticRows,
 * so figures look the same in each. A parameter without a true determined flag gets no error or
 * interval. The correlation matrix is read row-major as k × k values and left out when its size
 * does not match the number of names.
 */
#include "fit_details.h"

#include <cmath>

namespace quorv::app {
namespace {

// This gives six significant digits, and 'g' switches to exponent form for very large or very
// small values.
QString number(double v) { return QString::number(v, 'g', 6); }

// The summary lines shared by both forms: name and value, "" for an absent figure.
QList<QPair<QString, QString>> statisticRows(const FitUncertainty& u)
{
    // An absent figure becomes an empty string, so the CSV cell stays empty.
    auto optional = [](const std::optional<double>& v) { return v ? number(*v) : QString(); };
    return {{"chi2", number(u.chi2)},
            {"reduced chi2", optional(u.reducedChi2)},
            {"AIC", optional(u.aic)},
            {"BIC", optional(u.bic)},
            {"residuals", QString::number(u.residuals)},
            {"degrees of freedom", QString::number(u.degreesOfFreedom)}};
}

}  // namespace

QList<QPair<int, int>> FitDetails::stronglyCorrelated() const
{
    QList<QPair<int, int>> pairs;
    const auto k = static_cast<int>(names.size());
    // A size mismatch returns no pairs. For example, 3 names need exactly 9 correlation entries.
    if (uncertainty.correlation.size() != static_cast<size_t>(k * k)) return pairs;
    // Only the upper triangle is scanned (j > i), so each pair appears once and the diagonal of 1
    // is skipped.
    for (int i = 0; i < k; ++i)
        for (int j = i + 1; j < k; ++j)
            if (std::abs(uncertainty.correlation[static_cast<size_t>(i * k + j)]) > kStrongCorrelation)
                pairs.append({i, j});
    return pairs;
}

QString FitDetails::text() const
{
    const FitUncertainty& u = uncertainty;
    QString out =
        QString("%1 %2 %3 %4\n").arg("Parameter", -10).arg("Value", -14).arg("Std. error", -14).arg("95 % interval");
    for (int i = 0; i < names.size(); ++i) {
        const auto n = static_cast<size_t>(i);
        // A determined vector shorter than the names counts the extra parameters as undetermined.
        const bool known = n < u.determined.size() && u.determined[n];
        const QString se = known ? number(u.standardError[n]) : "undetermined";
        // The interval is symmetric: value 10 with interval95 0.5 gives "9.5 ... 10.5".
        const QString ci =
            known ? number(values[i] - u.interval95[n]) + " ... " + number(values[i] + u.interval95[n]) : "";
        // A negative field width left-aligns the field, padding columns to 10 and 14 characters.
        out += QString("%1 %2 %3 %4\n").arg(names[i], -10).arg(number(values[i]), -14).arg(se, -14).arg(ci);
    }
    // Eleven spaces line the column headers up with the row labels, which are 10 wide plus a
    // space.
    out += "\nCorrelation\n" + QString(11, ' ');
    for (const QString& name : names) out += QString("%1").arg(name, -9);
    out += '\n';
    const auto k = static_cast<size_t>(names.size());
    // The size check in the loop condition skips every matrix row when the sizes differ, but the
    // header line is still written.
    for (size_t i = 0; i < k && u.correlation.size() == k * k; ++i) {
        out += QString("%1 ").arg(names[static_cast<int>(i)], -10);
        for (size_t j = 0; j < k; ++j) out += QString("%1").arg(QString::number(u.correlation[i * k + j], 'f', 3), -9);
        out += '\n';
    }
    for (const auto& pair : stronglyCorrelated())
        out += QString("%1 and %2 are strongly correlated\n").arg(names[pair.first], names[pair.second]);
    out += '\n';
    for (const auto& row : statisticRows(u)) out += QString("%1 %2\n").arg(row.first, -20).arg(row.second);
    // The core's note appears only in the text form, not in the CSV.
    if (!u.note.empty()) out += '\n' + QString::fromStdString(u.note) + '\n';
    return out;
}

QString FitDetails::csv() const
{
    const FitUncertainty& u = uncertainty;
    QString out = "parameter,value,std_error,ci95_low,ci95_high\n";
    for (int i = 0; i < names.size(); ++i) {
        const auto n = static_cast<size_t>(i);
        const bool known = n < u.determined.size() && u.determined[n];
        out += names[i] + ',' + number(values[i]);
        if (known)
            out += ',' + number(u.standardError[n]) + ',' + number(values[i] - u.interval95[n]) + ',' +
                   number(values[i] + u.interval95[n]);
        else
            out += ",,,";
        out += '\n';
    }
    out += "\ncorrelation," + names.join(',') + '\n';
    const auto k = static_cast<size_t>(names.size());
    for (size_t i = 0; i < k && u.correlation.size() == k * k; ++i) {
        out += names[static_cast<int>(i)];
        for (size_t j = 0; j < k; ++j) out += ',' + number(u.correlation[i * k + j]);
        out += '\n';
    }
    out += '\n';
    for (const auto& row : statisticRows(u)) out += row.first + ',' + row.second + '\n';
    return out;
}

}  // namespace quorv::app
