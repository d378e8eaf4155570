// A TLS server on loopback for the tests: `openssl s_server -www` with a
// certificate made for 127.0.0.1 when the server starts, answering every
// request with a small page. Trusted only by a request given Cert() as its
// CA bundle. ok is false when openssl could not make or serve the certificate.
#pragma once
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "LoopbackServer.h"

namespace nettest {

inline bool Listening(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

struct TlsServer {
    std::filesystem::path dir;
    int port = 0;
    pid_t pid = -1;
    bool ok = false;

    TlsServer() {
        static int count = 0;
        dir = std::filesystem::path(::testing::TempDir()) /
              ("tls_server_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
        std::filesystem::create_directories(dir);
        std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
        std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                           "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        port = ClosedPort();
        pid = fork();
        if (pid == 0) {
            std::string p = std::to_string(port);
            execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", p.c_str(), "-cert", cert.c_str(),
                   "-key", key.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 500 && !ok; ++i) {
            ok = Listening(port);
            if (!ok) usleep(10000);
        }
    }
    ~TlsServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port) + "/"; }
    std::string Cert() const { return (dir / "cert.pem").string(); }
};

}  // namespace nettest
