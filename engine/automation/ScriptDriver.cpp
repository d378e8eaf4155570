/*
 * Runs automation scripts against a game: text is parsed into a list of commands, which are then
 * executed in order through a DriverHost. Parse checks the whole script first, so a mistake on the
 * last line stops it before any command runs. Run calls Execute for each command and stops at the
 * first failure. Commands act by queueing pointer or key events in Input and stepping frames so
 * the game handles them, or by calling the host directly. The pressed pointer is state shared
 * between commands: press leaves it down for move-to and release.
 */
#include "engine/automation/ScriptDriver.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/automation/ObjectDump.h"
#include "engine/automation/ScriptValue.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr double kDefaultWithin = 10;
constexpr double kDefaultDragOver = 0.5;
constexpr double kDefaultCircleOver = 1;
constexpr float kTwoPi = 6.28318530717959f;

// %g drops trailing zeros, so messages read "10" and "0.5" rather than "10.000000" and "0.500000".
std::string Num(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

float FrameTimeOf(const DriverHost& host) {
    float ft = host.FrameTime();
    // The result is used as a divisor, so a frame time of zero or less is replaced by a sixtieth
    // of a second.
    return ft > 0 ? ft : 1 / 60.f;
}

// Frames that cover `seconds` of stepped frame time, at least one.
int FramesFor(const DriverHost& host, double seconds) {
    // At 60 frames a second, 0.5 s gives 30 frames. Zero seconds still gives 1, which keeps the k
    // / n steps of the move loops from dividing by zero.
    return std::max(1, static_cast<int>(std::lround(seconds / FrameTimeOf(host))));
}

std::string Reached(const DriverHost& host) {
    GameObject* go = host.LastPressTarget();
    return go ? go->Path() : "nothing";
}

// Only an unquoted number within the limits is accepted. The upper limit also bounds the frame
// counts later computed from these seconds.
bool ReadSeconds(const ScriptToken& t, double& out, std::string& why) {
    if (t.quoted || !ScriptValue::ParseNumber(t.text, out) || out < 0 || out > ScriptDriver::kLongestSeconds) {
        why = "bad number '" + t.text + "' (seconds, 0 to " + Num(ScriptDriver::kLongestSeconds) + ")";
        return false;
    }
    return true;
}

}  // namespace

// ---- parsing ----------------------------------------------------------------------------

bool ScriptDriver::Parse(const std::string& text, std::string& error) {
    // Cleared at once and filled only after the last line has parsed, so a failed Parse leaves no
    // commands from this script or an earlier one.
    m_commands.clear();
    std::vector<Command> commands;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
        std::vector<ScriptToken> tokens;
        std::string why;
        bool ok = ScriptLexer::Split(line, tokens, why);
        // Lines without tokens produce no command but have been counted already, so error messages
        // keep the line numbers of the script file.
        if (ok && tokens.empty()) continue;
        Command cmd;
        cmd.line = lineNo;
        cmd.source = line;
        if (ok) ok = ParseCommand(tokens, cmd, why);
        if (!ok) {
            constexpr size_t kShownLine = 160;  // a runaway line is named, not echoed whole
            std::string shown = line.size() > kShownLine ? line.substr(0, kShownLine) + "..." : line;
            error = "line " + std::to_string(lineNo) + ": " + shown + ": " + why;
            return false;
        }
        commands.push_back(std::move(cmd));
    }
    m_commands = std::move(commands);
    return true;
}

bool ScriptDriver::LoadFile(const std::string& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        m_commands.clear();
        error = "cannot read script " + path;
        return false;
    }
    std::ostringstream ss;
    // The file is read as bytes, so Windows line ends arrive with their \r. Trim in Parse removes
    // it before the line is split.
    ss << f.rdbuf();
    return Parse(ss.str(), error);
}

bool ScriptDriver::ParseCommand(const std::vector<ScriptToken>& tokens, Command& cmd, std::string& why) {
    const std::string& word = tokens[0].text;
    size_t argc = tokens.size() - 1;
    auto arg = [&](size_t i) -> const ScriptToken& { return tokens[1 + i]; };
    auto expect = [&](size_t least, size_t most, const char* usage) {
        if (argc < least) why = "missing argument: " + std::string(usage);
        else if (argc > most) why = "unexpected argument '" + ScriptLexer::Spell(arg(most)) + "': " + usage;
        return argc >= least && argc <= most;
    };
    auto target = [&](size_t i) {
        // Set only when a command names a target. Dump reads it to tell one object from all loaded
        // scenes.
        cmd.hasTarget = true;
        return TargetSpec::Parse(arg(i).text, cmd.target, why);
    };
    // A canvas point "X,Y" or a target at argument i.
    auto targetOrPoint = [&](size_t i) {
        const std::string& t = arg(i).text;
        size_t comma = t.find(',');
        double x, y;
        // `120,40` is a point because both halves are numbers. Quoted text, or text with a comma
        // whose halves are not both numbers, is treated as a target, so object names may contain
        // commas.
        if (!arg(i).quoted && comma != std::string::npos && ScriptValue::ParseNumber(t.substr(0, comma), x) &&
            ScriptValue::ParseNumber(t.substr(comma + 1), y)) {
            cmd.atPoint = true;
            cmd.at = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        }
        return target(i);
    };
    // An optional "KEYWORD SECONDS" pair at argument i.
    auto optionalSeconds = [&](size_t i, const char* keyword, double fallback) {
        // The fallback applies when the pair is absent. arg(i + 1) below is read without a range
        // check, so callers must first refuse a keyword that has no number after it.
        cmd.seconds = fallback;
        if (argc <= i) return true;
        if (arg(i).quoted || arg(i).text != keyword) {
            why = "expected '" + std::string(keyword) + "', got '" + ScriptLexer::Spell(arg(i)) + "'";
            return false;
        }
        return ReadSeconds(arg(i + 1), cmd.seconds, why);
    };

    if (tokens[0].quoted) {
        why = "unknown command '" + ScriptLexer::Spell(tokens[0]) + "'";
        return false;
    }
    if (word == "wait") {
        cmd.kind = Kind::Wait;
        return expect(1, 1, "wait SECONDS") && ReadSeconds(arg(0), cmd.seconds, why);
    }
    if (word == "frames") {
        cmd.kind = Kind::Frames;
        if (!expect(1, 1, "frames N")) return false;
        if (!ScriptValue::ParseInt(arg(0).text, cmd.count) || cmd.count < 0 || cmd.count > kMostFrames) {
            why = "bad number '" + arg(0).text + "' (a frame count, 0 to " + std::to_string(kMostFrames) + ")";
            return false;
        }
        return true;
    }
    if (word == "wait-until") {
        cmd.kind = Kind::WaitUntil;
        cmd.seconds = kDefaultWithin;
        size_t end = tokens.size();
        // Cuts a trailing `within SECONDS` off before the check is parsed. In `wait-until quit
        // within 5`, end drops from 4 to 2 and leaves only `quit`. At least three arguments are
        // required so that something remains to check, and a quoted "within" stays part of the
        // check.
        if (argc >= 3 && !tokens[end - 2].quoted && tokens[end - 2].text == "within") {
            if (!ReadSeconds(tokens[end - 1], cmd.seconds, why)) return false;
            end -= 2;
        }
        return ScriptCheck::Parse(tokens, 1, end, cmd.check, why);
    }
    if (word == "expect") {
        cmd.kind = Kind::Expect;
        return ScriptCheck::Parse(tokens, 1, tokens.size(), cmd.check, why);
    }
    if (word == "tap") {
        cmd.kind = Kind::Tap;
        return expect(1, 1, "tap TARGET|X,Y") && targetOrPoint(0);
    }
    if (word == "press") {
        cmd.kind = Kind::Press;
        return expect(1, 1, "press TARGET|X,Y") && targetOrPoint(0);
    }
    if (word == "move-to") {
        cmd.kind = Kind::MoveTo;
        const char* usage = "move-to TARGET|X,Y [over SECONDS]";
        if (!expect(1, 3, usage) || !targetOrPoint(0)) return false;
        // Two arguments mean `over` came without its seconds. This has to be caught before
        // optionalSeconds reads the next token.
        if (argc == 2) {
            why = "missing argument: " + std::string(usage);
            return false;
        }
        return optionalSeconds(1, "over", kDefaultDragOver);
    }
    if (word == "release") {
        cmd.kind = Kind::Release;
        return expect(0, 0, "release");
    }
    if (word == "hold") {
        cmd.kind = Kind::Hold;
        return expect(2, 2, "hold TARGET SECONDS") && target(0) && ReadSeconds(arg(1), cmd.seconds, why);
    }
    if (word == "drag") {
        cmd.kind = Kind::Drag;
        const char* usage = "drag TARGET|X,Y to X,Y [over SECONDS]";
        if (!expect(3, 5, usage) || !targetOrPoint(0)) return false;
        if (arg(1).quoted || arg(1).text != "to") {
            why = "expected 'to', got '" + ScriptLexer::Spell(arg(1)) + "'";
            return false;
        }
        const std::string& xy = arg(2).text;
        size_t comma = xy.find(',');
        double x, y;
        // The end of a drag must be a canvas point. Only its start may be a target.
        if (comma == std::string::npos || !ScriptValue::ParseNumber(xy.substr(0, comma), x) ||
            !ScriptValue::ParseNumber(xy.substr(comma + 1), y)) {
            why = "bad number in point '" + xy + "' (X,Y in canvas units)";
            return false;
        }
        cmd.point = {static_cast<float>(x), static_cast<float>(y)};
        // Four arguments are `TARGET to X,Y over` with no number, which optionalSeconds would read
        // past.
        if (argc == 4) {
            why = "missing argument: " + std::string(usage);
            return false;
        }
        return optionalSeconds(3, "over", kDefaultDragOver);
    }
    if (word == "circle") {
        cmd.kind = Kind::Circle;
        if (!expect(1, 3, "circle TARGET [over SECONDS]") || !target(0)) return false;
        if (argc == 2) {
            why = "missing argument: circle TARGET [over SECONDS]";
            return false;
        }
        return optionalSeconds(1, "over", kDefaultCircleOver);
    }
    if (word == "key") {
        cmd.kind = Kind::KeyBack;
        if (!expect(1, 1, "key back")) return false;
        if (arg(0).text != "back") {
            why = "unknown key '" + arg(0).text + "' (only back)";
            return false;
        }
        return true;
    }
    if (word == "app") {
        cmd.kind = Kind::App;
        // The words are joined again so that two-word events such as `focus off` can be compared,
        // and later handed to the host, as one string.
        cmd.text = ScriptLexer::Join(tokens, 1, tokens.size());
        if (cmd.text == "pause" || cmd.text == "resume" || cmd.text == "focus off" || cmd.text == "focus on" ||
            cmd.text == "quit")
            return true;
        why = argc == 0 ? "missing argument: app pause|resume|focus off|focus on|quit"
                        : "unknown app event '" + cmd.text + "'";
        return false;
    }
    if (word == "set") {
        cmd.kind = Kind::Set;
        if (!expect(3, 3, "set TARGET Component.field VALUE") || !target(0)) return false;
        const std::string& ref = arg(1).text;
        size_t dot = ref.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == ref.size()) {
            why = "expected Component.field, got '" + ref + "'";
            return false;
        }
        cmd.text = ref.substr(0, dot);
        cmd.field = ref.substr(dot + 1);
        cmd.cls = Registry::Get().Find(cmd.text);
        if (!cmd.cls) {
            why = "unknown component class '" + cmd.text + "'";
            return false;
        }
        if (!cmd.cls->FindField(cmd.field)) {
            why = cmd.text + " has no field '" + cmd.field + "'";
            return false;
        }
        // The value is parsed without regard to the field's type. Whether the field accepts it is
        // decided by its setter when the command runs.
        return ScriptValue::ParseExpected(arg(2), cmd.value, why);
    }
    if (word == "ads") {
        const char* usage =
            "ads rewarded|interstitial ready|none|fail [MESSAGE], ads banner ready [HEIGHT]|none|fail [MESSAGE], "
            "ads next complete|close-early|reward-after-close|duplicate-reward|player, ads close";
        for (size_t i = 1; i < tokens.size(); ++i) cmd.words.push_back(tokens[i].text);
        const auto& w = cmd.words;
        cmd.kind = Kind::Ads;
        bool ok = false;
        if (w.size() == 1 && w[0] == "close") {
            // Closing gets a kind of its own because the driver does it by pressing the button on
            // screen. The other ads commands go to the host as words.
            cmd.kind = Kind::AdsClose;
            ok = true;
        } else if (w.size() >= 2 && (w[0] == "rewarded" || w[0] == "interstitial" || w[0] == "banner")) {
            bool banner = w[0] == "banner";
            double px = 0;
            // `fail` takes at most one message token, so a message of several words needs quotes.
            // Only a banner may give a height after `ready`, from 1 to 4096.
            ok = (w[1] == "none" && w.size() == 2) || (w[1] == "fail" && w.size() <= 3) ||
                 (w[1] == "ready" && (w.size() == 2 || (banner && w.size() == 3 &&
                                                        ScriptValue::ParseNumber(w[2], px) && px >= 1 && px <= 4096)));
        } else if (w.size() == 2 && w[0] == "next") {
            ok = w[1] == "complete" || w[1] == "close-early" || w[1] == "reward-after-close" ||
                 w[1] == "duplicate-reward" || w[1] == "player";
        }
        if (!ok) why = w.empty() ? "missing argument: " + std::string(usage) : "bad ads command: " + std::string(usage);
        return ok;
    }
    if (word == "clock") {
        cmd.kind = Kind::Clock;
        if (!expect(1, 1, "clock YYYY-MM-DDTHH:MM:SS")) return false;
        cmd.text = arg(0).text;
        if (!CalendarClock::Parse(cmd.text.c_str(), cmd.clock)) {
            why = "bad date '" + cmd.text + "' (YYYY-MM-DDTHH:MM:SS)";
            return false;
        }
        return true;
    }
    if (word == "screenshot") {
        cmd.kind = Kind::Screenshot;
        if (!expect(1, 1, "screenshot FILE.png")) return false;
        cmd.text = arg(0).text;
        // The length test refuses a bare `.png` and also keeps the subtraction in compare from
        // wrapping on shorter names.
        if (cmd.text.size() <= 4 || cmd.text.compare(cmd.text.size() - 4, 4, ".png") != 0) {
            why = "bad file name '" + cmd.text + "' (FILE.png)";
            return false;
        }
        return true;
    }
    if (word == "dump") {
        cmd.kind = Kind::Dump;
        return expect(0, 1, "dump [TARGET]") && (argc == 0 || target(0));
    }
    why = "unknown command '" + word + "'";
    return false;
}

// ---- running ----------------------------------------------------------------------------

int ScriptDriver::Run(DriverHost& host, std::ostream& out) {
    // Returns 0 when the commands all succeed and 1 at the first failure. Later commands are
    // skipped, since they would act on a state the script did not expect.
    for (const Command& cmd : m_commands) {
        std::string reason;
        if (Execute(cmd, host, out, reason)) continue;
        Engine* e = Engine::Current();
        std::string scene = e ? e->ActiveSceneName() : "";
        out << "FAILED line " << cmd.line << ": " << cmd.source << "\n"
            << "  reason: " << reason << "\n"
            << "  active scene: " << (scene.empty() ? "none" : scene) << "\n";
        out.flush();
        return 1;
    }
    out.flush();
    return 0;
}

// Steps until game time has grown by `seconds`, to the nearest frame. A frame
// that adds no game time (timeScale 0, or a game that has quit) counts its
// frame time, so a paused game cannot hang the driver.
void ScriptDriver::Wait(DriverHost& host, double seconds) {
    // Example at 60 frames a second and timeScale 1: for 0.02 s the first frame leaves about
    // 0.0033 s, less than half a frame, so the wait ends after one frame.
    const float ft = FrameTimeOf(host);
    double remaining = seconds;
    while (!host.QuitRequested()) {
        // The expected gain of the next frame, used only for rounding. What is subtracted below is
        // the measured change in game time, so a timeScale changed by the game during the wait is
        // followed.
        double step = Time::timeScale > 0 ? ft * static_cast<double>(Time::timeScale) : ft;
        if (remaining < step * 0.5) break;
        double before = Time::time;
        host.StepFrame();
        double gained = Time::time - before;
        remaining -= gained > 0 ? gained : ft;
    }
}

// Resolves the command's target and its screen rect.
bool ScriptDriver::Press(const Command& cmd, DriverHost& host, Rect& rect, std::string& reason) {
    // Sends no input in spite of its name. The caller queues the pointer event at a place taken
    // from the rect.
    GameObject* go = cmd.target.Resolve(host, reason);
    if (!go) return false;
    if (!host.ScreenRectOf(go, rect)) {
        std::string path = go->Path();
        // The resolved path is added when it differs from what the script wrote, so the message
        // shows which object was really chosen.
        reason = cmd.target.text() + (path != cmd.target.text() ? " (" + path + ")" : "") + " has no screen rect";
        return false;
    }
    return true;
}

// Gives the screen position a pointer command acts on: the converted canvas point, or the centre
// of the target's rect. Resolving happens at execution time, so objects that have moved are found
// where they are now.
bool ScriptDriver::Spot(const Command& cmd, DriverHost& host, Vec2& screen, std::string& reason) {
    if (cmd.atPoint) {
        screen = host.CanvasToScreen(cmd.at);
        return true;
    }
    Rect rect;
    if (!Press(cmd, host, rect, reason)) return false;
    screen = rect.Center();
    return true;
}

bool ScriptDriver::Execute(const Command& cmd, DriverHost& host, std::ostream& out, std::string& reason) {
    using E = Input::EventType;
    const float ft = FrameTimeOf(host);
    switch (cmd.kind) {
        case Kind::Wait: Wait(host, cmd.seconds); return true;
        case Kind::Frames:
            for (int i = 0; i < cmd.count; ++i) host.StepFrame();
            return true;
        case Kind::WaitUntil: {
            // The limit counts frames, not game time, so a paused game still times out. Ten
            // seconds at 60 frames a second gives 600 steps and up to 601 evaluations, as the
            // state is checked before the first step and after the last.
            const int maxFrames = static_cast<int>(std::lround(cmd.seconds / ft));
            for (int k = 0;; ++k) {
                ScriptCheck::Result r = cmd.check.Evaluate(host);
                if (r.held()) return true;
                if (k >= maxFrames) {
                    reason = "timed out after " + Num(cmd.seconds) + " s waiting for: " + cmd.check.text() +
                             " (last: " + r.found + ")";
                    return false;
                }
                host.StepFrame();
            }
        }
        case Kind::Expect: {
            ScriptCheck::Result r = cmd.check.Evaluate(host);
            // Both "not held" and "error" fail the command. The found text is the only thing that
            // tells them apart in the report.
            if (!r.held()) reason = r.found;
            return r.held();
        }
        case Kind::Tap: {
            Vec2 p;
            if (!Spot(cmd, host, p, reason)) return false;
            // Press and release go in separate frames so the game sees the pointer down for one
            // frame. The reached object is read between them, once the step has handled the press.
            Input::Queue(E::PointerDown, p);
            host.StepFrame();
            out << cmd.source << " → press reached " << Reached(host) << "\n";
            Input::Queue(E::PointerUp, p);
            host.StepFrame();
            return true;
        }
        case Kind::Press: {
            // There is a single pointer, so a second press is refused while it is down. On success
            // this command returns without a release, and the pointer stays down through the
            // commands that follow.
            if (Input::GetPointer()) {
                reason = "a finger is down already (release it first)";
                return false;
            }
            Vec2 p;
            if (!Spot(cmd, host, p, reason)) return false;
            Input::Queue(E::PointerDown, p);
            host.StepFrame();
            out << cmd.source << " → press reached " << Reached(host) << "\n";
            return true;
        }
        case Kind::MoveTo: {
            if (!Input::GetPointer()) {
                reason = "no finger is down (press first)";
                return false;
            }
            Vec2 to;
            if (!Spot(cmd, host, to, reason)) return false;
            // Starts from where the pointer is now, so consecutive move-to commands join into one
            // path. The last step has k = n and lands on the end point. At 60 frames a second the
            // default 0.5 s makes 30 moves.
            const Vec2 from = Input::pointerPosition();
            const int n = FramesFor(host, cmd.seconds);
            for (int k = 1; k <= n; ++k) {
                Input::Queue(E::PointerMove, Vec2::Lerp(from, to, static_cast<float>(k) / n));
                host.StepFrame();
            }
            out << cmd.source << "\n";
            return true;
        }
        case Kind::Release:
            if (!Input::GetPointer()) {
                reason = "no finger is down (press first)";
                return false;
            }
            // Lifts the pointer where it last was, with no jump that the game could take for a
            // drag.
            Input::Queue(E::PointerUp, Input::pointerPosition());
            host.StepFrame();
            out << "release\n";
            return true;
        case Kind::Hold: {
            Rect rect;
            if (!Press(cmd, host, rect, reason)) return false;
            Vec2 p = rect.Center();
            Input::Queue(E::PointerDown, p);
            host.StepFrame();
            out << "hold " << cmd.target.text() << " for " << Num(cmd.seconds) << " s → press reached "
                << Reached(host) << "\n";
            // Starts at 1 because the press frame above already counts. At 60 frames a second, 0.5
            // s is that frame plus 29 more, and the release is handled in a further frame.
            for (int i = 1; i < FramesFor(host, cmd.seconds); ++i) host.StepFrame();
            Input::Queue(E::PointerUp, p);
            host.StepFrame();
            return true;
        }
        case Kind::Drag: {
            Vec2 from;
            if (!Spot(cmd, host, from, reason)) return false;
            // Both ends are fixed in screen pixels before the press, so the path does not change
            // if the target follows the pointer.
            Vec2 to = host.CanvasToScreen(cmd.point);
            Input::Queue(E::PointerDown, from);
            host.StepFrame();
            out << "drag " << (cmd.atPoint ? Num(cmd.at.x) + "," + Num(cmd.at.y) : cmd.target.text()) << " to "
                << Num(cmd.point.x) << "," << Num(cmd.point.y) << " → press reached " << Reached(host) << "\n";
            const int n = FramesFor(host, cmd.seconds);
            for (int k = 1; k <= n; ++k) {
                Input::Queue(E::PointerMove, Vec2::Lerp(from, to, static_cast<float>(k) / n));
                host.StepFrame();
            }
            // The release gets its own frame at the end point, after the last move has been
            // handled there.
            Input::Queue(E::PointerUp, to);
            host.StepFrame();
            return true;
        }
        case Kind::Circle: {
            Rect rect;
            if (!Press(cmd, host, rect, reason)) return false;
            Vec2 c = rect.Center();
            float radius = std::max(rect.w, rect.h) * 0.5f;
            // The bounds give a starting radius, and the host may replace it with one that ignores
            // rotation. Without this a turned object would be circled too widely.
            if (GameObject* go = cmd.target.Resolve(host, reason)) host.ScreenHalfSideOf(go, radius);
            Vec2 p = c + Vec2{radius, 0};
            Input::Queue(E::PointerDown, p);
            host.StepFrame();
            out << "circle " << cmd.target.text() << " → press reached " << Reached(host) << "\n";
            const int n = FramesFor(host, cmd.seconds);
            for (int k = 1; k <= n; ++k) {
                // The speed is fixed, so the duration sets how many turns are made: at 60 frames a
                // second k = 15 is a quarter turn and k = 60 a full one, and `over 2` goes round
                // twice. Screen y points down, so the motion is clockwise.
                float a = kTwoPi * ft * static_cast<float>(k);  // one turn a second
                p = c + Vec2{radius * std::cos(a), radius * std::sin(a)};
                Input::Queue(E::PointerMove, p);
                host.StepFrame();
            }
            Input::Queue(E::PointerUp, p);
            host.StepFrame();
            return true;
        }
        case Kind::KeyBack:
            Input::Queue(E::Back);
            host.StepFrame();
            out << "key back\n";
            return true;
        case Kind::App:
            out << "app " << cmd.text << "\n";
            host.AppEvent(cmd.text);
            // Other events get one frame in which the game can react. After quit there is nothing
            // left to step.
            if (cmd.text != "quit") host.StepFrame();
            return true;
        case Kind::Set: {
            GameObject* go = cmd.target.Resolve(host, reason);
            if (!go) return false;
            Component* comp = go->GetComponentByClass(cmd.text);
            const FieldInfo* f = cmd.cls->FindField(cmd.field);
            // A static field can be set without the component, and comp is then null in the setter
            // call. f itself exists, because ParseCommand found it in the same class.
            if (!comp && !f->isStatic) {
                reason = go->Path() + " has no " + cmd.text;
                return false;
            }
            std::string why;
            if (!f->set(comp, cmd.value, why)) {
                reason = cmd.text + "." + cmd.field + ": " + why;
                return false;
            }
            out << cmd.source << "\n";
            return true;
        }
        case Kind::Ads:
            if (!host.AdCommand(cmd.words, reason)) return false;
            out << cmd.source << "\n";
            return true;
        case Kind::AdsClose: {
            Rect rect;
            // Separates two failures: no ad on screen at all, and an ad whose close button has not
            // appeared yet. In the second case the script can wait longer and try again.
            if (!host.AdCloseButton(rect)) {
                std::string on = host.AdOnScreen();
                reason = on == "none" ? "no full-screen ad is on screen"
                                      : "the " + on + " ad shows no close button yet";
                return false;
            }
            Vec2 p = rect.Center();
            // Closes the ad through the same pointer events as a tap, a frame for the press and
            // one for the release, so the ad's own button handling runs.
            Input::Queue(E::PointerDown, p);
            host.StepFrame();
            Input::Queue(E::PointerUp, p);
            host.StepFrame();
            out << "ads close\n";
            return true;
        }
        case Kind::Clock:
            // Sets the calendar clock without stepping a frame. Game code that reads it during an
            // update sees the new date from the next stepped frame.
            CalendarClock::Set(cmd.clock);
            out << "clock " << cmd.text << "\n";
            return true;
        case Kind::Screenshot: {
            std::filesystem::path path(cmd.text);
            std::error_code ec;
            // Missing parent folders are created first. Ones that exist already are not an error,
            // and a plain file name has no parent, so ec stays clear.
            if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
            if (ec) {
                reason = "screenshot " + cmd.text + ": cannot create " + path.parent_path().string() + ": " +
                         ec.message();
                return false;
            }
            std::string err;
            if (!host.Screenshot(cmd.text, err)) {
                reason = "screenshot " + cmd.text + " failed: " + (err.empty() ? "no reason given" : err);
                return false;
            }
            out << "screenshot " << cmd.text << "\n";
            return true;
        }
        case Kind::Dump: {
            if (!cmd.hasTarget) {
                // Dumps print indented JSON to the same stream as the command log, with no line
                // echoing the command before it.
                out << ObjectDump::LoadedScenes(host).dump(2) << "\n";
                return true;
            }
            GameObject* go = cmd.target.Resolve(host, reason);
            if (!go) return false;
            out << ObjectDump::Tree(go, host).dump(2) << "\n";
            return true;
        }
    }
    reason = "unknown command";
    return false;
}

}  // namespace engine
