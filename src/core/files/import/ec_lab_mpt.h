#pragma once

#include "files/import/import_text.h"
#include "files/import/import_result.h"

namespace quorv {

// BioLogic EC-Lab ".mpt" text exports: tab-separated named columns ("freq/Hz",
// "Re(Z)/Ohm", "-Im(Z)/Ohm", "|Z|/Ohm", "Phase(Z)/deg", ...), either alone from
// the first line or after the header block of an "EC-Lab ASCII FILE", whose
// "Nb header lines : N" makes line N the column names. Decimal commas are read.
bool isEcLabMpt(const ImportText& text);
ImportedSpectrum readEcLabMpt(const ImportText& text);

}  // namespace quorv
