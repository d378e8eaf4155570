// The automation script reader: a whole script is read, nothing runs.
//
// A refused script names its line ("line N: ...") and leaves the driver with
// no commands; a taken one holds at most one command per line.
#include <algorithm>

#include "engine/automation/ScriptDriver.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text = fuzz::Text(data, size);
    engine::ScriptDriver driver;
    std::string error;
    const bool taken = driver.Parse(text, error);
    fuzz::Verdict("script", taken, error);
    if (taken) {
        const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        if (driver.CommandCount() > lines)
            fuzz::Violated(std::to_string(driver.CommandCount()) + " commands from " + std::to_string(lines) + " lines");
    } else {
        if (error.rfind("line ", 0) != 0) fuzz::Violated("a refusal that names no line: " + error);
        if (driver.CommandCount() != 0) fuzz::Violated("a refused script left commands behind");
    }
    return 0;
}
