#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorv {

// What a column of an imported table holds.
enum class ColumnQuantity { Frequency, Real, Imaginary, Modulus, Phase };

// How the values of an imaginary-part or phase column relate to Z'' (or to the
// phase of Z): as they are, negated (the "-Z''" columns of many programs), or not
// said by the column's name (decided from the data).
enum class ColumnSign { Natural, Negated, Unknown };

// A recognised column: its quantity, sign and the factor that takes its values to
// hertz, ohms or degrees (a phase in radians has the factor 180/pi).
struct ColumnMeaning {
    ColumnQuantity quantity = ColumnQuantity::Frequency;
    ColumnSign sign = ColumnSign::Natural;
    long double scale = 1.0L;
    std::string unit;         // the unit as written, "" when none was given
    bool unitKnown = true;    // false: a unit we do not convert, values taken as they are
    int preference = 0;       // among columns of one quantity the highest is read
    const char* remark = "";  // why a preferred column is read instead of another
};

// Recognises a column by its header, for example "freq/Hz", "Z' (kOhm)", "-Im(Z)/Ohm",
// "|Z| [Ohm]", "Phase(Z)/deg" or "Zreal". The unit is taken from the header ("/unit",
// "(unit)" or "[unit]") or, for tables that give units on a line of their own, from
// unitText. Names are compared without case, blanks and underscores; unit prefixes
// keep their case (mOhm is milli, MOhm mega). nullopt for anything else.
std::optional<ColumnMeaning> recogniseColumn(std::string_view header, std::string_view unitText = {});

// The short symbol of a quantity as notes and previews show it: "f", "Z'", "Z''",
// "-Z''", "|Z|", "phase".
std::string quantitySymbol(ColumnQuantity quantity, ColumnSign sign = ColumnSign::Natural);

}  // namespace quorv
