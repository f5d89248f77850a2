#pragma once

#include "files/import/import_text.h"
#include "files/import/import_result.h"
#include "support/error.h"

namespace quorv {

// Text tables of any program: values separated by tabs, semicolons, commas or
// blanks, with "." or "," as decimal separator (both sniffed from the rows), and
// a header line naming the columns (frequency, Z'/Zre/Re(Z), Z''/Zim/-Z''/-Im(Z),
// |Z|/Zmod with the phase in degrees or radians; units kOhm, mOhm, kHz, MHz ...
// converted). Lines before the header and lines starting with "#" are skipped.
// A table without a header is read only with three columns: f, Z', Z'', the sign
// of Z'' decided by the data. Takes any text, so it is tried last.
ImportedSpectrum readDelimitedText(const ImportText& text);

// Raised when a text holds no table at all, so that no importer recognises it.
class NotATable : public Error {
public:
    using Error::Error;
};

}  // namespace quorv
