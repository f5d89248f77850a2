#pragma once

#include "files/import/import_text.h"
#include "files/import/import_result.h"

namespace quorv {

// Gamry Framework ".DTA" files: a first line "EXPLAIN", then named entries and
// tables. The spectrum is the table "ZCURVE" (a line "ZCURVE<tab>TABLE", a line of
// column names, a line of units, then rows that begin with a tab), wherever it
// stands among the others (an open-circuit table before it, "EXPERIMENTABORTED"
// and the table of a stopped run after it). Decimal commas and Latin-1 unit
// signs, as regional settings make the software write them, are read.
bool isGamryDta(const ImportText& text);
ImportedSpectrum readGamryDta(const ImportText& text);

}  // namespace quorv
