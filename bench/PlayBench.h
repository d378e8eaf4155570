// The benchmarks of play as a player meets it (PlayBench.cpp): registered by
// frame_bench after its own, so that they run last.
#pragma once

void RegisterPlayBenchmarks();
