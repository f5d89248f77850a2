#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "files/import/import_text.h"

namespace quorv {

// How the values of a table row are separated.
enum class FieldDelimiter { Tab, Semicolon, Comma, Blanks };

// A row's fields: blanks around a field and the double quotes of a quoted field
// are removed, and empty fields at the end of the row (a trailing tab) are
// dropped. With Blanks, any run of blanks and tabs separates and leading blanks
// start no field.
std::vector<std::string_view> splitFields(std::string_view row, FieldDelimiter delimiter);

// A number written with the given decimal separator ("." or ","), with an
// optional sign and exponent; nullopt for anything else, "NaN" and "inf" included.
std::optional<double> parseField(std::string_view field, char decimalSeparator);

// Whether every field of a row of at least two fields is a number.
bool isNumericRow(std::span<const std::string_view> fields, char decimalSeparator);

// The decimal separator of rows whose delimiter is not a comma: "," when some
// value has a comma and none has a point, "." otherwise.
char sniffDecimalSeparator(std::span<const TextLine> rows, FieldDelimiter delimiter);

// The name of a delimiter for notes ("tab", "semicolon", "comma", "blanks").
const char* delimiterName(FieldDelimiter delimiter);

}  // namespace quorv
