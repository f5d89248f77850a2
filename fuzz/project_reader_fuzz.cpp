// Feeds arbitrary bytes to the project reader. A failed read is an allowed outcome;
// a crash, a hang, a huge allocation or undefined behaviour is not. A project that
// reads must be writable, must read back from what was written, and must apply to
// a workspace.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/project_file.h"
#include "files/project_workspace.h"
#include "support/error.h"

namespace {

void check(bool condition)
{
    if (!condition) __builtin_trap();
}

void checkSameItems(const quorv::ProjectData& a, const quorv::ProjectData& b)
{
    check(a.measured.size() == b.measured.size());
    check(a.fitted.size() == b.fitted.size());
    check(a.simulated.size() == b.simulated.size());
    check(a.circuitCode == b.circuitCode);
    check(a.uCount == b.uCount && a.negImFormula == b.negImFormula);
    check(a.weighting == b.weighting && a.mode == b.mode);
    check(a.table.has_value() == b.table.has_value());
    if (a.table) check(a.table->rows.size() == b.table->rows.size());
    check(a.fragment.has_value() == b.fragment.has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    quorv::ProjectReadResult r = quorv::readProjectText(text);
    if (!r.ok) {
        check(!r.failure.empty());
        return 0;
    }
    quorv::ProjectReadResult again = quorv::readProjectText(quorv::writeProjectText(r.data));
    check(again.ok);
    checkSameItems(r.data, again.data);

    quorv::Workspace ws;
    try {
        quorv::applyProject(ws, r.data);
    } catch (const quorv::Error&) {
        // A fault the window reports (for example a formula the plan rejects).
    }
    return 0;
}
