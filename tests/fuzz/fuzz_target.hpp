#pragma once

#include <cstddef>
#include <cstdint>

// The entry function of a fuzz target: libFuzzer calls it when fuzzing, and the corpus replay
// calls it in the ordinary test run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
