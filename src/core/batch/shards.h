#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorv {

// One of N interleaved slices of a file list: slice K (1-based) holds the files at
// 0-based positions K-1, K-1+N, K-1+2N, ... Interleaving spreads slow and fast parts of
// a series evenly over the tasks of a job array.
struct Shard {
    std::size_t index = 1;  // K
    std::size_t count = 1;  // N
};

// "K/N" with 1 <= K <= N, or none.
std::optional<Shard> parseShard(const std::string& text);

// The 0-based positions of the list of size total that belong to the shard.
std::vector<std::size_t> shardPositions(std::size_t total, const Shard& shard);

}  // namespace quorv
