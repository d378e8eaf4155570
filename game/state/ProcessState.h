// The game's process-wide state (statics of its classes), put back to how a
// freshly started process has it. Tests and benchmarks that start the game
// several times in one process call it before each start.
#pragma once

struct ProcessState {
    static void Reset();
};
