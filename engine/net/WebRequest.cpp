/*
 * Drives downloads through one curl multi handle without blocking. Get checks the scheme and
 * queues a Transfer; Poll gives queued ones an easy handle through Begin, resumes paused ones and
 * lets curl run, which calls OnHeader and OnBody to fill the request. Poll then passes each
 * completed handle to Finish, which sets Done or a one-line reason, and to Remove, which frees it.
 * The transfers share m_takenThisPoll, which Poll resets before curl can deliver anything.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <mutex>

namespace engine {

// curl keeps raw pointers to this object and to errorText, so it must stay at one address until
// its easy handle is cleaned up. m_running holds it by unique_ptr: the vector may move its
// elements without moving the Transfer. The shared request can live on with the caller after the
// Transfer is gone.
struct WebRequest::Transfer {
    std::shared_ptr<WebRequest> request;
    WebRequests* pump = nullptr;
    CURL* easy = nullptr;
    bool paused = false;  // by the frame's byte budget; resumed at the next Poll
    bool encoded = false;  // a compressed body: never paused (see OnBody)
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", s);
    return buf;
}

bool Contains(const char* text, const char* part) { return std::string(text).find(part) != std::string::npos; }

std::string SchemeOf(const char* url) {
    std::string u = url ? url : "";
    std::string scheme = u.substr(0, u.find(':'));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

}  // namespace

// Appends what arrives, decoded, and stops the transfer once the body passes
// the cap. Past the frame's byte budget the transfer pauses (curl keeps the
// piece and hands it over again when the next Poll resumes it), so a server
// that floods costs a frame no more than a budget's worth of copying.
size_t WebRequests::OnBody(char* data, size_t size, size_t count, void* transfer) {
    auto* t = static_cast<WebRequest::Transfer*>(transfer);
    size_t n = size * count;
    WebRequests& pump = *t->pump;
    // curl 7.x loses decoded data of a compressed body paused mid-stream, so those run
    // unpaused; what they cost a frame is still bounded by the byte cap.
    if (!t->encoded && pump.m_takenThisPoll > 0 && pump.m_takenThisPoll + n > pump.m_pollBudget) {
        // With the default budget of 131072 bytes, eight pieces of 16384 fit exactly and a ninth
        // is held back. Requiring that something was already taken lets a piece larger than the
        // whole budget through; otherwise it would pause again in every Poll.
        t->paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (t->request->m_body.empty()) {
        // The reserve is only a hint: the declared length may be unknown, leaving -1, or count
        // compressed bytes. It is cut to maxBytes so that a header cannot claim more memory than
        // the cap.
        curl_off_t declared = -1;
        if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared) == CURLE_OK && declared > 0)
            t->request->m_body.reserve(std::min(static_cast<size_t>(declared), t->request->m_def.maxBytes));
    }
    // Returning a count other than n makes curl end the transfer with CURLE_WRITE_ERROR, for which
    // Finish then looks at m_overCap.
    if (!t->request->Append(data, n)) return 0;
    pump.m_takenThisPoll += n;
    return n;
}

// Notes a compressed body (any Content-Encoding other than identity) of the response
// being received; a redirect's response comes first and says nothing of the next.
size_t WebRequests::OnHeader(char* data, size_t size, size_t count, void* transfer) {
    auto* t = static_cast<WebRequest::Transfer*>(transfer);
    size_t n = size * count;
    std::string line(data, n);
    for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (line.rfind("http/", 0) == 0) t->encoded = false;  // a new response starts
    if (line.rfind("content-encoding:", 0) == 0 && line.find("identity") == std::string::npos) {
        // 17 is the length of "content-encoding:". In "content-encoding: gzip" the value is found
        // at 18 and sets the flag; an empty value finds the line end and does not.
        size_t value = line.find_first_not_of(" \t", 17);
        if (value != std::string::npos && line[value] != '\r' && line[value] != '\n') t->encoded = true;
    }
    return n;
}

bool WebRequest::Append(const char* data, size_t n) {
    // The subtraction cannot wrap, because m_body never grows past maxBytes, while adding n to the
    // size could. With a cap of 100 and 90 held, 10 more fit; 11 are refused and none of them
    // kept.
    if (n > m_def.maxBytes - m_body.size()) {
        m_overCap = true;
        return false;
    }
    m_body.insert(m_body.end(), data, data + n);
    return true;
}

WebRequests::WebRequests() { s_current = this; }

WebRequests::~WebRequests() {
    // Each easy handle has to leave the multi handle before that is cleaned up. Callers still
    // holding a request see it Failed.
    while (!m_running.empty()) {
        m_running.back()->request->Fail("cancelled");
        Remove(m_running.size() - 1);
    }
    if (m_multi) curl_multi_cleanup(m_multi);
    // A pump made later may have taken over s_current, and its entry must stay.
    if (s_current == this) s_current = nullptr;
}

std::shared_ptr<WebRequest> WebRequests::Get(const WebRequestDef& def) {
    auto request = std::make_shared<WebRequest>(def);
    std::string scheme = SchemeOf(def.url.c_str());
    if (scheme != "http" && scheme != "https") {
        request->Fail(def.url.find("://") == std::string::npos ? "not a web address: " + def.url
                                                                 : scheme + ":// is not allowed");
        return request;
    }
    auto t = std::make_unique<WebRequest::Transfer>();
    t->request = request;
    t->pump = this;
    m_running.push_back(std::move(t));
    return request;
}

// libcurl is first touched here, in the Poll after the first Get (see the header).
bool WebRequests::Begin(WebRequest::Transfer& t) {
    if (!m_multi) {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        m_multi = curl_multi_init();
    }
    const WebRequestDef& def = t.request->m_def;
    t.easy = curl_easy_init();
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, def.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    // setopt is variadic and reads this option as a long, so the int has to be cast first.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(def.maxRedirects));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(def.connectTimeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(def.totalTimeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, def.stallBytesPerSecond);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, def.stallSeconds);
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // Refuses early when the declared length is already too large; OnBody caps what is not declared.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(def.maxBytes));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!def.caBundle.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, def.caBundle.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequests::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebRequests::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (curl_multi_add_handle(m_multi, e) == CURLM_OK) return true;
    curl_easy_cleanup(e);
    // Cleared so that Remove, which Poll calls next, does not clean the handle up twice.
    t.easy = nullptr;
    return false;
}

void WebRequests::Poll() {
    m_takenThisPoll = 0;
    // i moves on only past a kept transfer, since Remove shifts the next one into slot i.
    for (size_t i = 0; i < m_running.size();) {
        WebRequest::Transfer& t = *m_running[i];
        if (t.easy || Begin(t)) {
            ++i;
            continue;
        }
        t.request->Fail("could not start the transfer");
        Remove(i);
    }
    if (m_running.empty()) return;
    // Resuming hands over what curl held back, counted against this frame's budget.
    for (auto& t : m_running)
        if (t->paused) {
            // Cleared before the call, because curl may run OnBody inside curl_easy_pause and that
            // may set it again.
            t->paused = false;
            curl_easy_pause(t->easy, CURLPAUSE_CONT);
        }
    int stillRunning = 0;
    curl_multi_perform(m_multi, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        for (size_t i = 0; i < m_running.size(); ++i)
            if (m_running[i]->easy == msg->easy_handle) {
                Finish(*m_running[i], msg->data.result);
                Remove(i);
                // Remove has invalidated msg, so the loop must not compare it again.
                break;
            }
    }
}

void WebRequests::Cancel(const std::shared_ptr<WebRequest>& request) {
    for (size_t i = 0; i < m_running.size(); ++i)
        if (m_running[i]->request == request) {
            request->Fail("cancelled");
            Remove(i);
            return;
        }
}

// Frees a transfer without setting its state, so Finish or Fail has to come first or the request
// stays Running for good. A transfer that Begin has not reached has no handle to free. Later
// entries move down by one.
void WebRequests::Remove(size_t index) {
    if (CURL* e = m_running[index]->easy) {
        curl_multi_remove_handle(m_multi, e);
        curl_easy_cleanup(e);
    }
    m_running.erase(m_running.begin() + static_cast<std::ptrdiff_t>(index));
}

void WebRequests::Finish(WebRequest::Transfer& t, int curlCode) {
    WebRequest& r = *t.request;
    const WebRequestDef& d = r.m_def;
    auto code = static_cast<CURLcode>(curlCode);
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.m_status);
    const char* why = t.errorText;
    switch (code) {
    case CURLE_OK:
        r.m_state = WebRequest::State::Done;
        return;
    case CURLE_HTTP_RETURNED_ERROR:
        return r.Fail("HTTP " + std::to_string(r.m_status));
    case CURLE_FILESIZE_EXCEEDED:
        return r.Fail("body larger than " + std::to_string(d.maxBytes) + " bytes");
    case CURLE_WRITE_ERROR:
        return r.Fail(r.m_overCap ? "body larger than " + std::to_string(d.maxBytes) + " bytes"
                                  : std::string("could not keep the body"));
    case CURLE_OPERATION_TIMEDOUT:
        // One curl code covers three limits, so curl's wording tells them apart, and any other
        // wording counts as the total timeout. "onnection" matches with a capital or a small first
        // letter.
        if (Contains(why, "too slow"))
            return r.Fail("transfer stalled (under " + std::to_string(d.stallBytesPerSecond) + " bytes/s for " +
                          Seconds(static_cast<double>(d.stallSeconds)) + ")");
        if (Contains(why, "onnection timed out"))
            return r.Fail("could not connect within " + Seconds(d.connectTimeoutSeconds));
        return r.Fail("timed out after " + Seconds(d.totalTimeoutSeconds));
    case CURLE_TOO_MANY_REDIRECTS:
        return r.Fail("more than " + std::to_string(d.maxRedirects) + " redirects");
    case CURLE_UNSUPPORTED_PROTOCOL: {
        char* where = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &where);
        // Get admits http and https alone, so this code is put down to a redirect. where may still
        // be null, which SchemeOf accepts.
        return r.Fail("redirect to " + SchemeOf(where) + ":// refused");
    }
    case CURLE_COULDNT_CONNECT: {
        long osError = 0;
        curl_easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osError);
        return r.Fail(osError == ECONNREFUSED ? std::string("connection refused")
                                              : std::string("could not connect (") + why + ")");
    }
    case CURLE_COULDNT_RESOLVE_HOST:
        return r.Fail("host not found");
    case CURLE_PEER_FAILED_VERIFICATION:
        return r.Fail(std::string("certificate not trusted (") + why + ")");
    case CURLE_SSL_CACERT_BADFILE:
        return r.Fail("the certificate bundle cannot be read: " + d.caBundle);
    case CURLE_PARTIAL_FILE:
        return r.Fail("connection closed before the whole body arrived");
    case CURLE_GOT_NOTHING:
        return r.Fail("the server closed the connection without answering");
    case CURLE_RECV_ERROR: {
        long osError = 0;
        curl_easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osError);
        return r.Fail(osError == ECONNRESET || Contains(why, "reset")
                          ? std::string("connection reset during the transfer")
                          : std::string("receive failed (") + why + ")");
    }
    default:
        // The bracketed detail is left out when curl wrote no text of its own.
        return r.Fail(std::string(curl_easy_strerror(code)) + (*why ? std::string(" (") + why + ")" : ""));
    }
}

}  // namespace engine
