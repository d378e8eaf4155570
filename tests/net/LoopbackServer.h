// A small HTTP server on 127.0.0.1 for the net tests: plain sockets, one
// thread accepting and one thread per connection. Each connection's request
// head is read, then the test's handler answers (or misbehaves) on the socket.
// The destructor stops everything; handlers that hang wait on Stopping().
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

class LoopbackServer;

struct Connection {
    int fd = -1;
    std::string head;  // the request line and headers
    std::string path;  // from the request line
    LoopbackServer* server = nullptr;

    // False once the peer is gone.
    bool Send(const std::string& bytes) const;
    // A complete response with a Content-Length and "Connection: close".
    bool Respond(int status, const std::string& body, const std::string& extraHeaders = "") const;
    // Closes with a reset (RST) instead of an orderly close.
    void Reset();
    // Waits until the server is being stopped or the peer closes.
    void HoldOpen() const;
};

class LoopbackServer {
public:
    using Handler = std::function<void(Connection&)>;
    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();

    int port() const { return m_port; }
    std::string Url(const std::string& path) const;
    bool Stopping() const { return m_stop; }
    int Connections() const { return m_connections; }

private:
    void AcceptLoop();
    void Serve(int fd);

    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::mutex m_mutex;
    std::vector<std::thread> m_workers;
    std::thread m_acceptor;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed).
int ClosedPort();

}  // namespace nettest
