// Feeds arbitrary bytes to the instrument importers. A refusal (quorv::Error with a
// message) is an allowed outcome; a crash, a hang, a huge allocation, undefined
// behaviour or any other exception is not. An imported spectrum must have
// consistent arrays, positive finite frequencies and finite impedances, one role
// per column, a bounded preview, and must survive being written in the
// spectrum-file layout and read again.
//   build-fuzz/fuzz/import_fuzz -dict=fuzz/import.dict CORPUS tests/fixtures/import
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/data_reader.h"
#include "files/data_writer.h"
#include "files/import/importers.h"
#include "support/error.h"

namespace {

void check(bool condition)
{
    if (!condition) __builtin_trap();
}

void checkImported(const quorv::ImportedSpectrum& r)
{
    const quorv::MeasuredSpectrum& s = r.spectrum;
    check(!s.empty() && !r.format.empty());
    check(s.re.size() == s.size() && s.negIm.size() == s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        check(std::isfinite(s.omega[i]) && s.omega[i] > 0 && std::isfinite(s.re[i]) && std::isfinite(s.negIm[i]));
    check(r.columnRoles.size() == r.columnNames.size());
    check(r.firstRows.size() <= quorv::ImportedSpectrum::kPreviewRows);
    quorv::DataReadResult again = quorv::readDataText(quorv::measuredSpectrumText(s));
    check(again.ok && again.spectrum.size() == s.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        checkImported(quorv::importSpectrum(text));
    } catch (const quorv::Error& e) {
        check(e.what()[0] != '\0');
    }
    return 0;
}
