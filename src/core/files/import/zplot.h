#pragma once

#include "files/import/import_text.h"
#include "files/import/import_result.h"

namespace quorv {

// ZPlot ".z" files and the other "ZPLOT2 ASCII" files: a comment block that ends
// with "End Comments", then the rows. The line before "End Comments" names the
// columns (ZPlot writes "Freq(Hz)", "Z'(a)", "Z''(b)" among others); without
// names the columns are ZPlot's own (f first, Z' fifth, Z'' sixth). The count of
// "Data Points:" is optional; a file cut short keeps the rows it has.
bool isZplot(const ImportText& text);
ImportedSpectrum readZplot(const ImportText& text);

}  // namespace quorv
