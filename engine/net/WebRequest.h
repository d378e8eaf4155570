// Web requests: HTTP(S) GETs driven by libcurl's multi interface, polled on
// the main thread.
//
// Contents:
//   WebRequestDef   what to fetch and the limits of the transfer (definition struct)
//   WebRequest      one transfer: its state, and once finished its body or the reason it failed
//   WebRequests     the pump that owns every transfer; the runtime calls Poll() once a frame
//
// libcurl is opened on first use (engine/core/LateLibrary.h): Get only records
// the transfer, and the next Poll makes its curl handle, so a game that asks
// for something in its first frame does not wait for the library there.
//
// No thread of our own and no frame ever waits on the network: Poll() runs
// curl_multi_perform without waiting and finishes the transfers that are
// done. Every transfer has a connect timeout, a total timeout and a stall
// limit, follows at most a few redirects and only to http/https, verifies
// certificates, fails on HTTP status 400 and above, and is cut off once its
// decoded body passes the byte cap (counted as it arrives, so chunked and
// compressed bodies are capped too). A failure carries one line saying why.
//
// A body is outside input: callers check it before use. Main thread only.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

typedef void CURLM;

namespace engine {

struct WebRequestDef {
    std::string url;
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;
    // A transfer slower than this many bytes a second for stallSeconds is aborted.
    long stallBytesPerSecond = 32;
    long stallSeconds = 10;
    int maxRedirects = 5;
    size_t maxBytes = 8 * 1024 * 1024;  // of the decoded body
    std::string caBundle;               // PEM file of trusted certificates; empty: the system's
};

class WebRequest {
public:
    enum class State { Running, Done, Failed };

    State state() const { return m_state; }
    bool finished() const { return m_state != State::Running; }
    const std::string& url() const { return m_def.url; }
    // Failed: why, in one line ("HTTP 404", "timed out after 5 s", ...). Empty otherwise.
    const std::string& error() const { return m_error; }
    // The body received; complete only when Done.
    const std::vector<unsigned char>& body() const { return m_body; }
    std::string BodyText() const { return {m_body.begin(), m_body.end()}; }
    long httpStatus() const { return m_status; }  // 0 before a response

    // Internal to WebRequests: created by WebRequests::Get only.
    struct Transfer;
    explicit WebRequest(WebRequestDef def) : m_def(std::move(def)) {}

private:
    friend class WebRequests;
    bool Append(const char* data, size_t n);  // false once the body would pass the cap
    void Fail(std::string why) {
        m_state = State::Failed;
        m_error = std::move(why);
    }

    WebRequestDef m_def;
    State m_state = State::Running;
    std::string m_error;
    std::vector<unsigned char> m_body;
    long m_status = 0;
    bool m_overCap = false;
};

// The runtime makes one and adds it to the engine: its AfterInput is the Poll
// of the frame. Current() is that one (nullptr when none runs).
class WebRequests : public EngineSystem {
public:
    static WebRequests* Current() { return s_current; }
    void AfterInput() override { Poll(); }

    WebRequests();
    ~WebRequests() override;  // cancels every running transfer
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // Starts a GET; the result shows on the returned request after a later
    // Poll(). A request that cannot even start (a malformed address, a scheme
    // other than http/https) is returned already failed.
    std::shared_ptr<WebRequest> Get(const WebRequestDef& def);
    // Once a frame: moves every transfer on without waiting and finishes those done.
    void Poll();
    // Stops a running transfer; it fails with "cancelled". No effect once finished.
    void Cancel(const std::shared_ptr<WebRequest>& request);
    size_t Running() const { return m_running.size(); }
    // Body bytes all transfers together may take in one Poll; a transfer with
    // more waiting pauses until the next one (the first piece of a Poll always
    // goes in). A compressed body is not paused: it is bounded by its cap alone.
    void SetPollBudget(size_t bytes) { m_pollBudget = bytes; }

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* transfer);
    static size_t OnHeader(char* data, size_t size, size_t count, void* transfer);
    // The transfer's curl handle, made and added to the multi handle; false when it cannot be.
    bool Begin(WebRequest::Transfer& t);
    void Finish(WebRequest::Transfer& t, int curlCode);
    void Remove(size_t index);

    static inline WebRequests* s_current = nullptr;
    CURLM* m_multi = nullptr;
    std::vector<std::unique_ptr<WebRequest::Transfer>> m_running;
    size_t m_pollBudget = 128 * 1024;
    size_t m_takenThisPoll = 0;
};

}  // namespace engine
