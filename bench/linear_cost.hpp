#pragma once

#include <benchmark/benchmark.h>

namespace brassvane::bench {

// The two lengths of every linear-cost benchmark, 100 KB and 1 MB: scripts/bench.sh divides
// the one's median by the other's under these names (`bytes:100000`, `bytes:1000000`).
inline void LinearCostLengths(benchmark::internal::Benchmark* lengths) {
  lengths->ArgName("bytes")->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

}  // namespace brassvane::bench
