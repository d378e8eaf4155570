// HTTPS: certificates are verified. The server is `openssl s_server` on
// loopback with a certificate this test makes; trusted only through the
// request's CA bundle setting.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "LoopbackServer.h"
#include "NetTestUtil.h"
#include "engine/net/WebRequest.h"

namespace fs = std::filesystem;

namespace {

bool Listening(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

// A TLS server answering every request with a small page (s_server -www).
struct TlsServer {
    fs::path dir;
    int port = 0;
    pid_t pid = -1;
    bool ok = false;

    TlsServer() {
        dir = fs::path(::testing::TempDir()) / ("https_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
        std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                           "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        port = nettest::ClosedPort();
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
        fs::remove_all(dir, ec);
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port) + "/"; }
    std::string Cert() const { return (dir / "cert.pem").string(); }
};

}  // namespace

TEST(NetHttps, ACertificateIsTrustedOnlyThroughTheBundleGiven) {
    TlsServer tls;
    ASSERT_TRUE(tls.ok) << "openssl could not make a certificate or serve it";
    engine::WebRequests pump;
    engine::WebRequestDef untrusted{tls.Url()};
    untrusted.totalTimeoutSeconds = 10;
    engine::WebRequestDef trusted = untrusted;
    trusted.caBundle = tls.Cert();
    engine::WebRequestDef missingBundle = untrusted;
    missingBundle.caBundle = (tls.dir / "nowhere.pem").string();
    auto bad = pump.Get(untrusted);
    nettest::PollUntilFinished(pump, {bad});
    EXPECT_EQ(bad->state(), engine::WebRequest::State::Failed);
    EXPECT_NE(bad->error().find("certificate not trusted"), std::string::npos) << bad->error();
    auto good = pump.Get(trusted);
    nettest::PollUntilFinished(pump, {good});
    EXPECT_EQ(good->state(), engine::WebRequest::State::Done) << good->error();
    EXPECT_EQ(good->httpStatus(), 200);
    auto none = pump.Get(missingBundle);
    nettest::PollUntilFinished(pump, {none});
    EXPECT_EQ(none->state(), engine::WebRequest::State::Failed);
    EXPECT_FALSE(none->error().empty());
}
