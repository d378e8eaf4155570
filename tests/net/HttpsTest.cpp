// HTTPS: certificates are verified. The server is `openssl s_server` on
// loopback with a certificate this test makes; trusted only through the
// request's CA bundle setting.
#include <gtest/gtest.h>

#include "NetTestUtil.h"
#include "TlsServer.h"
#include "engine/net/WebRequest.h"

TEST(NetHttps, ACertificateIsTrustedOnlyThroughTheBundleGiven) {
    nettest::TlsServer tls;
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
