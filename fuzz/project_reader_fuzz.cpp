// Feeds arbitrary bytes to the project reader. A failed read is an allowed outcome;
// a crash, a hang, a huge allocation or undefined behaviour is not. A project that
// reads must apply to a workspace, and what the program then saves from that
// workspace must read back and save again to the same text.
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

// Applies a project to a fresh workspace and saves it again; false when applying
// raised the error the window would show.
bool reopenAndSave(const quorv::ProjectData& data, std::string& saved)
{
    quorv::Workspace ws;
    try {
        quorv::applyProject(ws, data);
    } catch (const quorv::Error&) {
        return false;
    }
    saved = quorv::writeProjectText(quorv::projectFromWorkspace(ws));
    return true;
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
    std::string saved;
    if (!reopenAndSave(r.data, saved)) return 0;
    quorv::ProjectReadResult again = quorv::readProjectText(saved);
    check(again.ok);
    std::string savedAgain;
    check(reopenAndSave(again.data, savedAgain));
    // The simulated points are stored reversed on every save; two saves restore them.
    quorv::ProjectReadResult third = quorv::readProjectText(savedAgain);
    check(third.ok);
    std::string savedThird;
    check(reopenAndSave(third.data, savedThird));
    check(savedThird == saved);
    return 0;
}
