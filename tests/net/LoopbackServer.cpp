/*
 * Answers HTTP requests on a loopback port so that a test's handler can play any server. The
 * constructor binds and listens before it starts the accept thread, which gives each accepted
 * socket to a worker. The worker collects the request head, runs the handler and closes the socket
 * if the handler left it open. The accept, head and HoldOpen loops wait in 20 ms slices, so a
 * raised stop flag soon ends them and the destructor can join the threads.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace nettest {
namespace {

int BindLoopback(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The port stays 0 from the zeroed struct, so the system picks a free one and getsockname
    // reads it back.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("bind failed");
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// Waits up to ms for fd to become readable; false on timeout.
bool Readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}

}  // namespace

bool Connection::Send(const std::string& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
        // May take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished peer into
        // an error return instead of a SIGPIPE that would kill the test process.
        ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool Connection::Respond(int status, const std::string& body, const std::string& extraHeaders) const {
    return Send("HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body);
}

void Connection::Reset() {
    // Linger on with a zero timeout makes close send RST. The -1 set below keeps Serve from
    // closing the descriptor again.
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close(fd);
    fd = -1;
}

void Connection::HoldOpen() const {
    char buf[512];
    while (!server->Stopping()) {
        if (!Readable(fd, 20)) continue;
        if (recv(fd, buf, sizeof buf, 0) <= 0) return;
    }
}

LoopbackServer::LoopbackServer(Handler handler) : m_handler(std::move(handler)) {
    m_listen = BindLoopback(m_port);
    listen(m_listen, 16);
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    m_stop = true;
    // The acceptor must be joined first: it alone adds to m_workers, so the loop below then walks
    // a list that no longer changes.
    m_acceptor.join();
    for (auto& t : m_workers) t.join();
    close(m_listen);
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackServer::AcceptLoop() {
    while (!m_stop) {
        if (!Readable(m_listen, 20)) continue;
        int fd = accept(m_listen, nullptr, nullptr);
        if (fd < 0) continue;
        ++m_connections;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_workers.emplace_back([this, fd] { Serve(fd); });
    }
}

void LoopbackServer::Serve(int fd) {
    Connection c;
    c.fd = fd;
    c.server = this;
    char buf[1024];
    while (c.head.find("\r\n\r\n") == std::string::npos && !m_stop) {
        if (!Readable(fd, 20)) continue;
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        c.head.append(buf, static_cast<size_t>(n));
    }
    size_t sp = c.head.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4.
    if (sp != std::string::npos) c.path = c.head.substr(sp + 1, c.head.find(' ', sp + 1) - sp - 1);
    if (!c.head.empty() && !m_stop) m_handler(c);
    if (c.fd >= 0) close(c.fd);
}

int ClosedPort() {
    int port = 0;
    int fd = BindLoopback(port);
    close(fd);
    return port;
}

}  // namespace nettest
