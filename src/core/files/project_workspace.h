#pragma once

#include "files/project_data.h"
#include "workspace/workspace.h"

namespace quorv {

// "Save Project": the project items the workspace holds. During fragmentary
// analysis the whole (set-aside) spectrum is stored, with the fitted points at
// the fragment's frequencies and the fragment bounds. The fit's texts that live
// outside the workspace (statistics box lines, plus points, max. div.) keep their
// defaults: the caller fills them in.
ProjectData projectFromWorkspace(const Workspace& ws);

// "Open Project", after a successful read (a failed read never reaches the
// workspace): replaces the spectra, clears and replays the circuit, takes the
// settings texts, the weighting and the mode (a 0 keeps the current one),
// rebuilds the table in the mode's layout and fills it from the file, ticking the
// fix flags of a fitting-layout table. Fragmentary analysis is left inactive with
// the whole spectrum as the measured one: when data.fragment is set the window
// starts it (FragmentSelection::start, then moveLower to data.fragment->start and
// moveUpper to data.fragment->end) and records the bounds as those of the last
// fit (ws.fragmentLow, ws.fragmentHigh).
void applyProject(Workspace& ws, const ProjectData& data);

}  // namespace quorv
