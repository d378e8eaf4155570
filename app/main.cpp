// smoothie: the game. See --help and README.md.
#include <iostream>

#include "engine/platform/ProcessMemory.h"
#include "engine/runtime/Runtime.h"
#include "game/shell/GameLog.h"
#include "game/shell/SmoothieIdentity.h"

// Exit status: 2 for rejected options, 1 for a failed start, 0 after help, otherwise the value Run
// returns.
int main(int argc, char** argv) {
    engine::ReturnLargeBlocksWhenFreed();
    GameLog::Install();
    engine::RuntimeOptions options;
    // Filled in ahead of the help branch, which prints from it without starting a runtime.
    options.game = SmoothieIdentity();
    std::string error;
    if (!engine::ParseRuntimeOptions(argc, argv, options, error)) {
        std::cerr << "smoothie: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << engine::RuntimeHelpText(options.game);
        return 0;
    }
    engine::Runtime runtime;
    if (!runtime.Start(options, error)) {
        std::cerr << "smoothie: " << error << "\n";
        return 1;
    }
    // Held in a local so that Shutdown runs before main returns it.
    int code = runtime.Run();
    runtime.Shutdown();
    return code;
}
