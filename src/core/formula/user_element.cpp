#include "formula/user_element.h"

#include <utility>

namespace quorv {
namespace {

// The four texts the element evaluation answers itself.
bool shortcut(const std::string& text, const double* params, size_t k, double& value)
{
    if (text == "0") value = 0.0;
    else if (text == "1") value = 1.0;
    else if (text == "P1" && k >= 1) value = params[0];
    else if (text == "-P1" && k >= 1) value = -params[0];
    else return false;
    return true;
}

}  // namespace

UserElement::UserElement(std::string reFormula, std::string negImFormula)
    : reFormula_(std::move(reFormula)), negImFormula_(std::move(negImFormula))
{
}

bool UserElement::evaluate(const double* params, size_t k, double /*omega*/, double& re,
                           double& negIm) const
{
    // Until the formula engine is wired in, only the shortcut texts evaluate.
    return shortcut(reFormula_, params, k, re) && shortcut(negImFormula_, params, k, negIm);
}

}  // namespace quorv
