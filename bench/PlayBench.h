// The benchmarks of play as a player meets it (PlayBench.cpp): registered by
// frame_bench at the end of its scene benchmarks' list.
#pragma once

void RegisterPlayBenchmarks();
