// The automation driver: runs a script of commands against the game, one
// frame at a time, and reports the first check that does not hold.
//
// The whole script is read before anything runs, so a typo on the last line
// costs nothing. Commands (TargetSpec.h for TARGET, ScriptCheck.h for CHECK):
//   wait SECONDS                  game time, to the nearest frame (frame time when timeScale is 0)
//   frames N
//   wait-until CHECK [within S]   checked before each frame; fails after S s (10) of frames
//   tap TARGET|X,Y                press at the centre (or the canvas point), release on the next frame
//   hold TARGET SECONDS           press, keep still, release
//   drag TARGET|X,Y to X,Y [over S]   press (on the target, or at a canvas point), one move a frame
//                                 in a line to canvas point X,Y (0.5 s), release
//   circle TARGET [over S]        press at centre + radius, one turn a second around the centre (1 s), release
//   press TARGET|X,Y              a finger goes down there and stays (one frame)
//   move-to TARGET|X,Y [over S]   the finger that is down moves there in a line, a move a frame (0.5 s)
//   release                       the finger that is down comes up where it is (one frame)
//                                 Other commands may run between them: a finger held still,
//                                 a check in the middle of a drag, focus lost while dragging.
//   set TARGET Component.field VALUE   sets a registered field (a static one through any object
//                                 that carries the class, or any object at all), as a scene file would
//   key back
//   app pause | resume | focus off | focus on | quit
//   ads rewarded|interstitial ready|none|fail [MESSAGE]
//                                 what the ad network answers to loads from now on (none: no
//                                 answer yet; a load waiting for one is answered when it comes)
//   ads banner ready [HEIGHT]|none|fail [MESSAGE]   HEIGHT in pixels (default: the adaptive one)
//   ads next complete|close-early|reward-after-close|duplicate-reward|player
//                                 how the next full-screen ad ends by itself (player: it waits)
//   ads close                     a tap on the close button of the ad on screen
//   clock YYYY-MM-DDTHH:MM:SS
//   expect CHECK
//   screenshot FILE.png           parent folders are created
//   dump [TARGET]                 JSON (ObjectDump.h); every loaded scene without a target
// Every SECONDS (wait, hold, within, over) lies within 0..600 and N within
// 0..100000: a script runs minutes of game time, and a line past that is a
// typo refused when the script is read, with its line number.
// Presses go through engine::Input like a finger's, so they reach whatever is
// on top at that point; the driver prints which object that was.
#pragma once
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "engine/automation/DriverHost.h"
#include "engine/automation/ScriptCheck.h"
#include "engine/automation/TargetSpec.h"

namespace engine {

class ScriptDriver {
public:
    static constexpr double kLongestSeconds = 600;
    static constexpr int kMostFrames = 100000;

    // Reads a whole script. False with "line N: <line>: <why>" for the first bad
    // line; the driver then holds no commands.
    bool Parse(const std::string& text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);
    size_t CommandCount() const { return m_commands.size(); }

    // Runs the parsed commands in order. 0 when every check held. On the first
    // failure writes "FAILED line N: <line>", "  reason: <why>" and
    // "  active scene: <name>" and returns 1 without running the rest. Closing
    // the game afterwards is the caller's job.
    int Run(DriverHost& host, std::ostream& out);

private:
    enum class Kind {
        Wait, Frames, WaitUntil, Tap, Hold, Drag, Circle, Press, MoveTo, Release, Set, KeyBack, App, Ads, AdsClose, Clock,
        Expect, Screenshot, Dump
    };
    struct Command {
        int line = 0;
        std::string source;  // the line as written, trimmed
        Kind kind = Kind::Frames;
        double seconds = 0;  // wait, hold; within / over for wait-until, drag and circle
        int count = 0;       // frames
        bool hasTarget = false;
        TargetSpec target;
        ScriptCheck check;
        Vec2 point;        // drag: the canvas end point
        bool atPoint = false;  // tap, press, move-to: a canvas point instead of a target
        Vec2 at;
        std::string text;  // app event, screenshot file, clock text
        std::vector<std::string> words;  // ads
        const ClassInfo* cls = nullptr;  // set: the class and field, and the value
        std::string field;
        Value value;
        std::time_t clock = 0;
    };
    static bool ParseCommand(const std::vector<ScriptToken>& tokens, Command& cmd, std::string& why);
    static bool Execute(const Command& cmd, DriverHost& host, std::ostream& out, std::string& reason);
    static bool Press(const Command& cmd, DriverHost& host, Rect& rect, std::string& reason);
    // Where tap, press and move-to act, in screen pixels.
    static bool Spot(const Command& cmd, DriverHost& host, Vec2& screen, std::string& reason);
    static void Wait(DriverHost& host, double seconds);

    std::vector<Command> m_commands;
};

}  // namespace engine
