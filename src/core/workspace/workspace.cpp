/*
 * Keeps the circuit-derived parts of the workspace consistent. The U-parameter count is read from
 * the settings text, and the parameter table and evaluation plan are then rebuilt from the
 * circuit's expression with that count.
 */
#include "workspace/workspace.h"

#include "circuit/circuit_expression.h"
#include "text/number_parse.h"

namespace quorv {

size_t readUParameterCount(Workspace& ws)
{
    auto k = parseInteger(ws.settings.uCount);
    if (!k || *k <= 0 || *k > kMaxUParameters) {
        ws.settings.uCount.assign(1, '1');  // assign, not =, avoids a false -Wrestrict of g++ 12
        return 1;
    }
    return static_cast<size_t>(*k);
}

std::optional<std::string> algorithmSelectedBy(const Circuit& circuit)
{
    for (const PlacedElement& e : circuit.elements())
        if (elementSpec(e.kind).selectsDefaultAlgorithm) return kDefaultSettings.algorithm;
    return std::nullopt;
}

void rebuildCircuitModel(Workspace& ws)
{
    if (!ws.circuitReady()) return;
    // Without a user-defined element the settings text is not read, and the previous count is
    // kept; the count must be known before the table and the plan below use it.
    ws.uParameterCount = ws.circuit.hasUserElement() ? readUParameterCount(ws) : ws.uParameterCount;
    ws.table.rebuild(countKinds(ws.circuit.expression()), ws.uParameterCount);
    ws.plan = compilePlan(ws.circuit.expression(), ws.uParameterCount);
}

}  // namespace quorv
