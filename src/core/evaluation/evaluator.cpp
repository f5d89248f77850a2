#include "evaluation/evaluator.h"

#include <cmath>
#include <limits>
#include <optional>

#include "support/error.h"

namespace quorv {
namespace {

// Element values that no guard caught end the command, as an untrapped fault would.
[[noreturn]] void raiseFor(const Impedance& z)
{
    if (std::isnan(z.re) || std::isnan(z.x)) raiseInvalidOperation();
    raiseDivisionByZero();
}

inline void checkElement(const Impedance& z)
{
    // x - x is 0 for finite x and NaN otherwise: one test for both values.
    if (!(z.re - z.re == 0.0 && z.x - z.x == 0.0)) raiseFor(z);
}

// Fills the element nodes 0 ... N - 1; false on a formula error.
template <bool Guarded>
bool fillElements(const EvaluationPlan& plan, const UserElement* user, NodeArrays& nodes, double* p,
                  const FrequencyPoint& w)
{
    const size_t n = plan.elements.size();
    double* re = nodes.re.data();
    double* x = nodes.x.data();
    NodeForm* form = nodes.form.data();
    for (size_t i = 0; i < n; ++i) {
        const ElementSlot& slot = plan.elements[i];
        Impedance z;
        if (!slot.plain) {  // no closed form: the formulas answer
            static const UserElement kDefaultUser;
            const UserElement& u = user ? *user : kDefaultUser;
            if (!u.evaluate(p + slot.firstParameter, plan.uCount, w.omega, z.re, z.x)) return false;
        } else {
            z = (Guarded ? slot.guarded : slot.plain)(p + slot.firstParameter, w, nodes.scratch[i]);
        }
        checkElement(z);
        re[i] = z.re;
        x[i] = z.x;
        form[i] = NodeForm::Impedance;
    }
    return true;
}

// Re^2 + X^2 leaves the double range for |Z| beyond about 1e154 or below 1e-154,
// where the inverse itself is still a double: such nodes are converted with an
// extended-precision divisor. zeroReplacement stands for a divisor of 0 (a node of
// (0, 0)); nothing when a zero divisor is a fault.
// Out of line: the hot path of every conversion stays small.
[[gnu::noinline, gnu::cold]] bool invertWide(double& re, double& x, std::optional<long double> zeroReplacement)
{
    long double d = static_cast<long double>(re) * re + static_cast<long double>(x) * x;
    if (d == 0.0L) {
        if (!zeroReplacement) return false;
        d = *zeroReplacement;
    }
    re = static_cast<double>(re / d);
    x = static_cast<double>(x / d);
    return true;
}

inline bool normalDivisor(double d)
{
    return d >= std::numeric_limits<double>::min() && d <= std::numeric_limits<double>::max();
}

inline void convertPlain(NodeArrays& nodes, size_t i)
{
    double d = nodes.re[i] * nodes.re[i] + nodes.x[i] * nodes.x[i];
    if (!normalDivisor(d)) {
        invertWide(nodes.re[i], nodes.x[i], 1e-25L);
        return;
    }
    nodes.re[i] /= d;
    nodes.x[i] /= d;
}

inline void convertGuarded(NodeArrays& nodes, size_t i, double zeroReplacement)
{
    double re = nodes.re[i], x = nodes.x[i];
    double d = (std::fabs(re) <= 1e150 && std::fabs(x) <= 1e150) ? re * re + x * x : 1e300;
    if (d < std::numeric_limits<double>::min()) {
        invertWide(nodes.re[i], nodes.x[i], zeroReplacement);
        return;
    }
    nodes.re[i] = re / d;
    nodes.x[i] = x / d;
}

// A node of zero impedance: its admittance is infinite.
inline bool isShortCircuit(const NodeArrays& nodes, size_t i)
{
    return nodes.form[i] == NodeForm::Impedance && nodes.re[i] == 0.0 && nodes.x[i] == 0.0;
}

template <typename Convert>
void combine(const EvaluationPlan& plan, NodeArrays& nodes, Convert convert)
{
    const size_t n = plan.elements.size();
    for (size_t k = 0; k < plan.steps.size(); ++k) {
        const PlanStep& step = plan.steps[k];
        // A short circuit in parallel shorts the whole node, which is therefore
        // held as the zero impedance it is rather than as an infinite admittance.
        if (step.op == NodeForm::Admittance &&
            (isShortCircuit(nodes, step.left) || isShortCircuit(nodes, step.right))) {
            nodes.re[n + k] = 0.0;
            nodes.x[n + k] = 0.0;
            nodes.form[n + k] = NodeForm::Impedance;
            continue;
        }
        if (nodes.form[step.left] != step.op) convert(nodes, step.left);
        if (nodes.form[step.right] != step.op) convert(nodes, step.right);
        nodes.re[n + k] = nodes.re[step.left] + nodes.re[step.right];
        nodes.x[n + k] = nodes.x[step.left] + nodes.x[step.right];
        nodes.form[n + k] = step.op;
    }
}

}  // namespace

void NodeArrays::size(size_t nodes, size_t elements)
{
    scratch.assign(elements, ElementScratch{});
    re.assign(nodes, 0.0);
    x.assign(nodes, 0.0);
    form.assign(nodes, NodeForm::Impedance);
}

void NodeArrays::reservePoints(size_t count)
{
    for (ElementScratch& s : scratch) {
        s.powers.assign(count, 0.0);
        s.powerKeys.assign(count, std::numeric_limits<double>::quiet_NaN());
    }
}

PlainEvaluator::PlainEvaluator(const EvaluationPlan& plan, const UserElement* user)
    : plan_(plan), user_(user), parameters_(plan.parameterCount)
{
    nodes_.size(plan.nodeCount(), plan.elementCount());
}

std::optional<Impedance> PlainEvaluator::evaluate(std::span<const double> parameters, double omega)
{
    return evaluate(parameters, FrequencyPoint::at(omega));
}

std::optional<Impedance> PlainEvaluator::evaluate(std::span<const double> parameters, const FrequencyPoint& w)
{
    if (plan_.elements.empty()) return Impedance{};
    if (parameters.size() < plan_.parameterCount) throw Error("Too few parameter values for the circuit");
    std::copy(parameters.begin(), parameters.begin() + static_cast<long>(plan_.parameterCount), parameters_.begin());
    if (!fillElements<false>(plan_, user_, nodes_, parameters_.data(), w)) return std::nullopt;
    combine(plan_, nodes_, convertPlain);
    const size_t last = plan_.nodeCount() - 1;
    Impedance z{nodes_.re[last], nodes_.x[last]};
    if (nodes_.form[last] == NodeForm::Admittance) {
        double d = z.re * z.re + z.x * z.x;
        if (!normalDivisor(d)) {
            if (!invertWide(z.re, z.x, std::nullopt)) raiseDivisionByZero();
        } else {
            z = {z.re / d, z.x / d};
        }
    }
    checkElement(z);
    return z;
}

GuardedEvaluator::GuardedEvaluator(const EvaluationPlan& plan, const UserElement* user) : plan_(plan), user_(user)
{
    nodes_.size(plan.nodeCount(), plan.elementCount());
}

void GuardedEvaluator::reservePoints(size_t count) { nodes_.reservePoints(count); }

std::optional<Impedance> GuardedEvaluator::evaluate(std::span<double> parameters, double omega)
{
    return evaluate(parameters, FrequencyPoint::at(omega));
}

std::optional<Impedance> GuardedEvaluator::evaluate(std::span<double> parameters, const FrequencyPoint& w)
{
    if (plan_.elements.empty()) return Impedance{};
    if (parameters.size() < plan_.parameterCount) throw Error("Too few parameter values for the circuit");
    if (!fillElements<true>(plan_, user_, nodes_, parameters.data(), w)) return std::nullopt;
    combine(plan_, nodes_, [](NodeArrays& nodes, size_t i) { convertGuarded(nodes, i, 1e-10); });
    const size_t last = plan_.nodeCount() - 1;
    if (nodes_.form[last] == NodeForm::Admittance) convertGuarded(nodes_, last, 1e-8);
    Impedance z{nodes_.re[last], nodes_.x[last]};
    checkElement(z);
    return z;
}

}  // namespace quorv
