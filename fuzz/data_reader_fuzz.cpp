// Feeds arbitrary bytes to every entry of the spectrum data readers. A failed read
// is an allowed outcome; a crash, a hang, a huge allocation or undefined behaviour
// is not. A spectrum that reads must have consistent arrays with finite
// frequencies, and must survive being written in the spectrum-file layout and
// read again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/data_reader.h"
#include "files/data_writer.h"

namespace {

void check(bool condition)
{
    if (!condition) __builtin_trap();
}

void checkSpectrum(const quorv::DataReadResult& r)
{
    if (!r.ok) {
        check(!r.failure.empty() && r.spectrum.empty() && r.note.empty());
        return;
    }
    const quorv::MeasuredSpectrum& s = r.spectrum;
    check(s.re.size() == s.size() && s.negIm.size() == s.size());
    for (double omega : s.omega) check(std::isfinite(omega));
    quorv::DataReadResult again = quorv::readDataText(quorv::measuredSpectrumText(s));
    check(again.ok && again.layout == quorv::DataLayout::SpectrumFile);
    check(again.spectrum.size() == s.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    checkSpectrum(quorv::readDataText(text));
    checkSpectrum(quorv::readCommandLineDataText(text));
    checkSpectrum(quorv::readDfrText(text));
    return 0;
}
