/*
 * Parses a shard given as "K/N" and lists the 0-based positions it owns: K-1, then every N-th
 * after that.
 */
#include "batch/shards.h"

#include "text/number_parse.h"

namespace quorv {

std::optional<Shard> parseShard(const std::string& text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::optional<long long> k = parseInteger(text.substr(0, slash));
    const std::optional<long long> n = parseInteger(text.substr(slash + 1));
    // Rejects zero, negative values and K > N, so "3/2" and "0/2" give none.
    if (!k || !n || *k < 1 || *n < 1 || *k > *n) return std::nullopt;
    return Shard{static_cast<std::size_t>(*k), static_cast<std::size_t>(*n)};
}

std::vector<std::size_t> shardPositions(std::size_t total, const Shard& shard)
{
    std::vector<std::size_t> positions;
    // For example, total 7 and shard 2/3 give positions 1 and 4.
    for (std::size_t i = shard.index - 1; i < total; i += shard.count) positions.push_back(i);
    return positions;
}

}  // namespace quorv
