// Web requests against a real HTTP server on loopback, well-behaved and hostile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "LoopbackServer.h"
#include "NetTestUtil.h"
#include "engine/net/WebRequest.h"

using namespace engine;
using namespace nettest;
using ::testing::HasSubstr;

namespace {

// Runs a WebRequests pump against a LoopbackServer whose Serve function picks a canned or broken
// answer by path. Tests build a request with Def, hand it to pump.Get and then call Poll until it
// ends, since transfers advance only as the pump is polled. The outcome is read from the request
// object: state, error text, HTTP status and body. Def gives each request the kCap body limit,
// which the oversized answers are built to pass.
constexpr size_t kCap = 64 * 1024;

// A body that shows a lost, doubled or reordered piece.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    // Stepping by 7 visits all 26 letters before repeating; adding i / 4096 shifts the sequence by
    // one letter per 4 KB block, so blocks don't look alike. Byte 0 is 'a', byte 1 is 'h', and
    // byte 4096 is 'v' where the plain step would give 'u'.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    return s;
}

// The server's behaviour per path.
void Serve(Connection& c) {
    // 4 MiB of one letter shrinks to a few KB, well under kCap, so only a limit counted on the
    // decoded bytes can stop it.
    static const std::string kBomb = Gzip(std::string(4 * 1024 * 1024, 'a'));
    static const std::map<std::string, std::function<void(Connection&)>> routes = {
        {"/ok", [](Connection& c) { c.Respond(200, "hello"); }},
        {"/gzip", [](Connection& c) { c.Respond(200, Gzip("hello, compressed"), "Content-Encoding: gzip\r\n"); }},
        {"/404", [](Connection& c) { c.Respond(404, "missing"); }},
        {"/500", [](Connection& c) { c.Respond(500, "broken"); }},
        {"/hop", [](Connection& c) { c.Respond(302, "", "Location: /ok\r\n"); }},
        {"/loop", [](Connection& c) { c.Respond(302, "", "Location: /loop\r\n"); }},
        {"/ftp", [](Connection& c) { c.Respond(302, "", "Location: ftp://127.0.0.1/file\r\n"); }},
        {"/silent", [](Connection& c) { c.HoldOpen(); }},
        {"/stall",
         [](Connection& c) {
             // Ten of the promised 1000 bytes arrive, so the transfer has begun before it goes
             // quiet.
             c.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
             c.HoldOpen();
         }},
        {"/endless",
         [](Connection& c) {
             c.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
             // Chunk sizes are hexadecimal: "1000" announces 4096 bytes, matching 0x1000. With no
             // Content-Length and no closing zero chunk, the client learns the size only by
             // counting.
             std::string chunk = "1000\r\n" + std::string(0x1000, 'x') + "\r\n";
             while (!c.server->Stopping() && c.Send(chunk)) {
             }
         }},
        {"/bomb", [](Connection& c) { c.Respond(200, kBomb, "Content-Encoding: gzip\r\n"); }},
        {"/big", [](Connection& c) { c.Respond(200, Pattern(1024 * 1024)); }},
        {"/big-gzip", [](Connection& c) { c.Respond(200, Gzip(Pattern(1024 * 1024)), "Content-Encoding: gzip\r\n"); }},
        {"/declared-huge", [](Connection& c) { c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\nxx"); }},
        {"/short", [](Connection& c) { c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(50, 'x')); }},
        {"/reset",
         [](Connection& c) {
             c.Send("HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + std::string(1000, 'x'));
             // The pause lets the headers and first bytes arrive before the reset, which could
             // otherwise discard them unread.
             usleep(50 * 1000);
             c.Reset();
         }},
    };
    auto it = routes.find(c.path);
    if (it != routes.end()) it->second(c);
    else c.Respond(404, "");
}

// The time limits are generous so that a case fails by the one limit it lowers, not by another.
WebRequestDef Def(const std::string& url) {
    WebRequestDef d;
    d.url = url;
    d.connectTimeoutSeconds = 5;
    d.totalTimeoutSeconds = 20;
    d.stallSeconds = 20;
    d.maxBytes = kCap;
    return d;
}

class NetWebRequestTest : public ::testing::Test {
protected:
    // Declared before the pump, so it is destroyed after it and outlives any request still
    // running.
    LoopbackServer server{Serve};
    WebRequests pump;
};

TEST_F(NetWebRequestTest, SuccessfulGetsGiveTheBodyAndStatus) {
    struct Case {
        const char* path;
        const char* body;
    } cases[] = {{"/ok", "hello"}, {"/gzip", "hello, compressed"}, {"/hop", "hello"}};
    // "/hop" must end with the 200 of its target, not its own 302, and "/gzip" must arrive
    // decoded.
    for (const Case& c : cases) {
        auto r = pump.Get(Def(server.Url(c.path)));
        PollUntilFinished(pump, {r});
        SCOPED_TRACE(c.path);
        ASSERT_EQ(r->state(), WebRequest::State::Done) << r->error();
        EXPECT_EQ(r->BodyText(), c.body);
        EXPECT_EQ(r->httpStatus(), 200);
        EXPECT_EQ(r->error(), "");
    }
    EXPECT_EQ(pump.Running(), 0u);
}

// Every hostile answer fails with its one-line reason. The requests run side by side.
TEST_F(NetWebRequestTest, HostileOrBrokenAnswersFailWithTheirReason) {
    std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/ok";
    struct Case {
        std::string url;
        std::string reason;
        std::function<void(WebRequestDef&)> tune;
    } cases[] = {
        {server.Url("/404"), "HTTP 404", {}},
        {server.Url("/500"), "HTTP 500", {}},
        {refused, "connection refused", {}},
        {server.Url("/silent"), "timed out after 1.5 s", [](WebRequestDef& d) { d.totalTimeoutSeconds = 1.5; }},
        {server.Url("/stall"), "transfer stalled (under 100 bytes/s for 1 s)",
         [](WebRequestDef& d) {
             // Ten bytes and then silence falls below this rate, and the 1 s window ends long
             // before the 20 s total.
             d.stallBytesPerSecond = 100;
             d.stallSeconds = 1;
         }},
        {server.Url("/endless"), "body larger than 65536 bytes", {}},
        {server.Url("/bomb"), "body larger than 65536 bytes", {}},
        {server.Url("/declared-huge"), "body larger than 65536 bytes", {}},
        {server.Url("/short"), "connection closed before the whole body arrived", {}},
        {server.Url("/loop"), "more than 5 redirects", {}},
        {server.Url("/ftp"), "redirect to ftp:// refused", {}},
        {server.Url("/reset"), "connection reset during the transfer", {}},
        {"ftp://127.0.0.1/file", "ftp:// is not allowed", {}},
        {"no address", "not a web address: no address", {}},
    };
    // Kept in the order of cases, because the checks below pair the two by index.
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (auto& c : cases) {
        WebRequestDef d = Def(c.url);
        if (c.tune) c.tune(d);
        requests.push_back(pump.Get(d));
    }
    PollUntilFinished(pump, requests);
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        EXPECT_EQ(requests[i]->state(), WebRequest::State::Failed);
        // The 65536 in the expected texts is kCap written out; changing kCap means changing them
        // too.
        EXPECT_EQ(requests[i]->error(), cases[i].reason);
        EXPECT_LE(requests[i]->body().size(), kCap);
    }
    EXPECT_EQ(requests[0]->httpStatus(), 404);
}

// A body that arrives faster than a frame should copy is taken a budget's
// worth per Poll (plus at most the one piece that opened the Poll), paused in
// between, and arrives whole and in order. A compressed one is not paused
// (curl would drop decoded data) and arrives whole too.
TEST_F(NetWebRequestTest, EachPollTakesAtMostItsByteBudget) {
    constexpr size_t kBudget = 32 * 1024, kPiece = 16 * 1024;  // curl hands over at most 16 KB at a time
    pump.SetPollBudget(kBudget);
    for (const char* path : {"/big", "/big-gzip"}) {
        SCOPED_TRACE(path);
        WebRequestDef d = Def(server.Url(path));
        // The 1 MiB body would not fit under kCap.
        d.maxBytes = 2 * 1024 * 1024;
        auto r = pump.Get(d);
        size_t before = 0, largest = 0;
        int polls = 0;
        while (!r->finished() && polls < 20000) {
            pump.Poll();
            ++polls;
            // The growth across a single Poll is what the budget limits.
            largest = std::max(largest, r->body().size() - before);
            before = r->body().size();
            usleep(500);
        }
        ASSERT_EQ(r->state(), WebRequest::State::Done) << r->error();
        if (std::string(path) == "/big") {
            EXPECT_LE(largest, kBudget + kPiece);
            // At most 48 KB per Poll means 1 MiB needs at least 21 polls (1048576 / 49152 = 21.3).
            EXPECT_GE(polls, static_cast<int>(1024 * 1024 / (kBudget + kPiece)));
        }
        EXPECT_TRUE(r->BodyText() == Pattern(1024 * 1024)) << "the body came back changed";
    }
}

// A hanging request never holds a frame: other requests finish over the
// frames while it still runs, and it goes on running until cancelled.
TEST_F(NetWebRequestTest, PollNeverWaitsForAHangingRequest) {
    auto hanging = pump.Get(Def(server.Url("/silent")));
    auto quick = pump.Get(Def(server.Url("/ok")));
    PollUntilFinished(pump, {quick});
    EXPECT_EQ(quick->state(), WebRequest::State::Done);
    // There is no sleep here, so these polls finish well inside the hanging request's 20 s limit
    // unless one of them blocks.
    for (int i = 0; i < 200; ++i) pump.Poll();
    EXPECT_EQ(hanging->state(), WebRequest::State::Running);
    EXPECT_EQ(pump.Running(), 1u);
    pump.Cancel(hanging);
    // Cancelling takes effect at once, with no further Poll.
    EXPECT_EQ(hanging->state(), WebRequest::State::Failed);
    EXPECT_EQ(hanging->error(), "cancelled");
    EXPECT_EQ(pump.Running(), 0u);
}

}  // namespace
