#pragma once

#include <cstddef>
#include <string>

namespace quorv {

// The impedance of the user-defined element: two formulas over w and P1 ... Pk,
// already preprocessed, translated once and evaluated per frequency. The texts
// "0", "1", "P1" and "-P1" are answered without the formula engine.
class UserElement {
public:
    UserElement() : UserElement("P1", "0") {}
    UserElement(std::string reFormula, std::string negImFormula);

    const std::string& reFormula() const { return reFormula_; }
    const std::string& negImFormula() const { return negImFormula_; }

    // Evaluates Z' and -Z'' for the k parameters at params and angular frequency
    // omega. Returns false on a formula error (the formula error flag of the
    // caller must then be set and its loop stopped); re and negIm are then unset.
    bool evaluate(const double* params, size_t k, double omega, double& re, double& negIm) const;

private:
    std::string reFormula_;
    std::string negImFormula_;
};

// The message shown for a formula error.
inline constexpr const char* kFormulaErrorMessage =
    "Error in calculations of U impedance. Possible syntax error in the definition of U1\n"
    "or initial values are far from optimum. Please, check syntax, number of parameters, initial values";

}  // namespace quorv
