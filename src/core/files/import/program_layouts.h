#pragma once

#include "files/import/import_text.h"
#include "files/import/import_result.h"

namespace quorv {

// The two layouts of "Open Data File" that no instrument importer takes: the
// spectrum file the program writes (a count line, then Z', -Z'' and f per line)
// and the Autolab "VERSION8.0" layout. They are read by the data reader itself,
// so that a file the program wrote is never taken for a table of f, Z', Z''.
bool isProgramLayout(const ImportText& text);
ImportedSpectrum readProgramLayout(const ImportText& text);

}  // namespace quorv
