// The promotion loader against a promotion server on loopback: the packaged
// list at once, the downloaded one from the next scene load, the cache when
// offline, and no traffic at all when the promotion is off.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "../net/LoopbackServer.h"
#include "../net/NetTestUtil.h"
#include "../net/TlsServer.h"
#include "../net/ZipMaker.h"
#include "GameWorld.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/Prefs.h"
#include "game/promotion/Crosspromotion.h"
#include "game/shell/SmoothieIdentity.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Appended to the base address from the build settings. The server below answers the path file
// only here, and the package both here and under /promo/.
constexpr const char* kFolder = "/content/CrossPromotionVesmer/New/";
// The parts repeat values set elsewhere: Platform, AccountGP and AppCategoryGP in Record, and
// engineVersion in the promotion.json that Launch writes. The server compares whole paths, so a
// change in one place alone ends in its 404 answer.
constexpr const char* kPlatform = "Android/Pellowin/Kids/1.0.0/";

// Builds a record with a single promotionGP entry, so firstApp is the name that FirstApp() reads
// back. Both arguments are pasted into the JSON without escaping and must not contain quotes or
// backslashes. The three picture names matter to the picture test, whose package has the first two
// entries but no l.png.
std::string Record(const std::string& firstApp, const std::string& active = "On") {
    return R"({"promotionActive": ")" + active + R"(", "Platform": "Android", "AccountGP": "Pellowin",
      "AppCategoryGP": "Kids", "AccountIOS": "Tessaly", "AppCategoryIOS": "Kids", "promotionIOS": [],
      "promotionGP": [{"appName": ")" + firstApp + R"(", "appBundle": "com.example.one", "appIcon": "one.png",
                       "appInterstitialPortrait": "p.png", "appInterstitialLandscape": "l.png"}]})";
}

// The promotion server: what it serves, and what it was asked.
struct PromoServer {
    // Guards the list of requested paths, which the route handler appends to while a test counts
    // it. The other fields have no lock, so the tests set them before they start a Launch.
    std::mutex m;
    std::vector<std::string> asked;
    std::string pathFile;  // AssetbundlesPath.xml; empty: the promo folder of this server
    // The 7 comes back in the tests as the stored localVersionPromotion and in picture names such
    // as downloaded:7/one.png.
    std::string version = R"(<Promotion PromotionVersion="7"/>)";
    std::vector<unsigned char> package = nettest::MakeZip({{"CrosspromotionData", Record("From the server")}});
    std::function<void(nettest::Connection&)> packageRoute;  // set: answers the package instead
    // Declared last on purpose: members are destroyed in reverse order, so the server goes before
    // the fields its handler uses.
    nettest::LoopbackServer server{[this](nettest::Connection& c) {
        {
            // The lock ends with this block, before any answer is sent. A route that holds its
            // connection open therefore can't block Asked().
            std::lock_guard<std::mutex> lock(m);
            asked.push_back(c.path);
        }
        if (c.path == "/check") return (void)c.Respond(200, "ok");
        // The default answer points to /promo/ rather than to the folder it was fetched from, so
        // serverPath shows whether the loader followed the path file.
        if (c.path == std::string(kFolder) + "AssetbundlesPath.xml")
            return (void)c.Respond(200, pathFile.empty() ? "<Paths><path>" + server.Url("/promo/") + "</path></Paths>"
                                                         : pathFile);
        // Both bases serve the same files, so a loader that falls back to the built-in folder
        // still completes its download.
        for (const std::string& base : {std::string("/promo/"), std::string(kFolder)}) {
            if (c.path == base + kPlatform + "Version.xml") return (void)c.Respond(200, version);
            if (c.path == base + kPlatform + "crosspromotionsettings") {
                // A route that is set takes over the connection completely: it may answer wrongly,
                // stop halfway or send nothing.
                if (packageRoute) return packageRoute(c);
                return (void)c.Respond(200, std::string(package.begin(), package.end()));
            }
        }
        c.Respond(404, "no");
    }};
    size_t Asked() {
        std::lock_guard<std::mutex> lock(m);
        return asked.size();
    }
};

// A launch of the game whose content names this server (or a closed port) in its build settings.
struct Launch {
    // A content folder made for this launch and removed with it. The data folder belongs to the
    // caller instead, so two launches given the same one share the stored version and the cached
    // package.
    fs::path root;
    Runtime runtime;
    // limits: more build settings, as JSON members (", \"stallSeconds\": 1").
    Launch(const fs::path& dataDir, const std::string& base, const std::string& check, const std::string& record = "",
           const std::string& limits = "") {
        // These are static and outlive a Launch. Without the reset, a later launch in the same
        // process would start with what the previous one left behind.
        gametest::ResetGameStatics();
        Crosspromotion::hasInternet = false;
        Crosspromotion::hasConnectionWithServer = true;
        Crosspromotion::crossPromoLoaded = false;
        Crosspromotion::applicationIsQuitting = false;
        root = gametest::FreshDataDir("promo_content");
        fs::path content = fs::path(SMOOTHIE_SOURCE_DIR) / "content";
        fs::create_directories(root / "settings");
        for (const auto& e : fs::directory_iterator(content)) {
            std::string n = e.path().filename().string();
            // The settings folder already exists under root, so a link of that name could not be
            // created. Crosspromotion is skipped when a record is given, because writing through
            // the link would overwrite the packaged record in the source tree.
            if (n == "settings" || (n == "Crosspromotion" && !record.empty())) continue;
            fs::create_directory_symlink(e.path(), root / n);
        }
        // The limits go in right after the last member, so they must bring their own leading
        // comma: , "stallSeconds": 1 gives "engineVersion": "1.0.0", "stallSeconds": 1}. The
        // stream is a temporary, closed at the end of the statement, so the file is complete
        // before the runtime starts.
        std::ofstream(root / "settings" / "promotion.json")
            << R"({"serverBase": ")" << base << R"(", "internetCheck": ")" << check << R"(", "engineVersion": "1.0.0")" << limits << "}";
        // Without a record the linked content stays in use, whose first app is the "Smoothie
        // Swirl" the tests expect.
        if (!record.empty()) {
            fs::create_directories(root / "Crosspromotion");
            std::ofstream(root / "Crosspromotion" / "CrosspromotionData.json") << record;
        }
        RuntimeOptions o;
        o.game = SmoothieIdentity();
        o.headless = true;
        o.quiet = true;
        o.scene = "HomeScene";
        o.content = root.string();
        o.dataDir = dataDir.string();
        std::string error;
        // ASSERT_TRUE can't be used here, since it returns from the function and a constructor
        // doesn't allow that. A failed start is reported and the test carries on.
        EXPECT_TRUE(runtime.Start(o, error)) << error;
    }
    ~Launch() {
        // The runtime goes down before its content folder is deleted. remove_all deletes the links
        // themselves and doesn't follow them, so the real content stays, and the error_code form
        // keeps a failed delete from throwing out of the destructor.
        runtime.Shutdown();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Game time, then real time while a transfer is still under way (up to 10 s):
    // headless frames run faster than the loopback server answers under a busy
    // machine, and a chain of requests starts its next one a frame after the last.
    void Seconds(float s) {
        // Sixty frames make a second: Seconds(2) steps 120 frames, and the 0.1 s of NextScene
        // steps 6.
        for (int i = 0; i < static_cast<int>(s * 60); ++i) runtime.StepFrame();
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Ends after five frames in a row with nothing running. One running request sets the count
        // back to 0, which bridges the frame between two requests of a chain. The steady clock
        // bounds the wait if a transfer never ends.
        for (int idle = 0; idle < 5 && std::chrono::steady_clock::now() < end;) {
            WebRequests* web = WebRequests::Current();
            // With no WebRequests object there is nothing to wait for, so that counts as idle too.
            idle = web && web->Running() > 0 ? 0 : idle + 1;
            if (idle == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            runtime.StepFrame();
        }
    }
    // Frames as a device would play them (real time passes), until the line is logged;
    // the network's timeouts are real time.
    bool PlayUntilLogged(const std::string& line, double realSeconds = 20) {
        // Looks at the log before the first frame, so a line left from an earlier launch would end
        // the wait at once. Tests that launch repeatedly clear the history first.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!LogSink::Contains(line) && std::chrono::steady_clock::now() < end) {
            runtime.StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Looked up once more, because the line may have been logged in the very frame after which
        // time ran out.
        return LogSink::Contains(line);
    }
    Crosspromotion& promo() { return *Crosspromotion::Instance(); }
    // The first name tells which list is in force: "Smoothie Swirl" for the packaged one, the name
    // given to Record for a downloaded one.
    std::string FirstApp() { return promo().promotionData->PromotionList().at(0).appName; }
    // Loads the same scene again, as the switch to a downloaded list happens on a scene load and
    // not when the download ends.
    void NextScene() {
        SceneManager::LoadScene("HomeScene");
        Seconds(0.1f);
    }
};

std::string Base(const PromoServer& s) { return s.server.Url("/"); }

}  // namespace

TEST(PromotionLoader, OnlineFirstRunStoresTheVersionAndSwitchesAtTheNextSceneLoad) {
    PromoServer s;
    // Both launches below use this folder; that is how the second one finds the version and
    // package stored by the first.
    auto data = gametest::FreshDataDir("promo");
    {
        Launch l(data, Base(s), s.server.Url("/check"));
        l.Seconds(2);
        EXPECT_TRUE(l.promo().offlinePromoActive) << "the packaged list until the next scene load";
        EXPECT_EQ(l.FirstApp(), "Smoothie Swirl");
        // The version is stored as soon as the package has arrived, although the packaged list is
        // still the one shown.
        EXPECT_EQ(Prefs::GetInt("localVersionPromotion", 0), 7);
        // The /promo/ part comes from the path file, so this proves that it was read and followed.
        EXPECT_EQ(l.promo().serverPath, s.server.Url("/promo/") + kPlatform + "crosspromotionsettings");
        l.NextScene();
        EXPECT_FALSE(l.promo().offlinePromoActive);
        EXPECT_EQ(l.FirstApp(), "From the server");
    }
    // A later run without the server: the cached package of version 7 answers.
    size_t before = s.Asked();
    {
        Launch l(data, "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/",
                 "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/check");
        l.Seconds(2);
        // Launch set this to false, so the check proves that nothing during the run turned it on.
        EXPECT_FALSE(Crosspromotion::hasInternet);
        l.NextScene();
        EXPECT_EQ(l.FirstApp(), "From the server");
        EXPECT_EQ(Prefs::GetInt("localVersionPromotion", 0), 7);
    }
    // The server is still up but was not asked, so the list above can only have come from the data
    // folder.
    EXPECT_EQ(s.Asked(), before);
}

TEST(PromotionLoader, OfflineTheFirstRunShowsThePackagedListAndStoresNothing) {
    std::string closed = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/";
    Launch l(gametest::FreshDataDir("promo"), closed, closed + "check");
    l.Seconds(2);
    // Loading counts as done without a network too, since the packaged list is there to show.
    EXPECT_TRUE(Crosspromotion::crossPromoLoaded);
    EXPECT_TRUE(l.promo().offlinePromoActive);
    EXPECT_EQ(l.FirstApp(), "Smoothie Swirl");
    l.NextScene();
    EXPECT_EQ(l.FirstApp(), "Smoothie Swirl");
    // The key has to be missing, not 0: nothing was downloaded, so there is no version to
    // remember.
    EXPECT_FALSE(Prefs::HasKey("localVersionPromotion"));
}

TEST(PromotionLoader, APathFileWithoutPathKeepsTheBuiltInFolderAndOffMeansNoTraffic) {
    {
        PromoServer s;
        // Well-formed XML, but its address is in an element other than path and must not be picked
        // up. The .invalid ending is reserved and never resolves.
        s.pathFile = "<Paths><where>http://elsewhere.invalid/</where></Paths>";
        Launch l(gametest::FreshDataDir("promo"), Base(s), s.server.Url("/check"));
        l.Seconds(2);
        EXPECT_EQ(l.promo().serverPath, s.server.Url(kFolder) + kPlatform + "crosspromotionsettings");
        // The fallback is more than an address: version and package were fetched through it.
        EXPECT_EQ(Prefs::GetInt("localVersionPromotion", 0), 7);
    }
    {
        PromoServer s;
        // The "Off" stands in the packaged record, which is on disk, so the loader can know it
        // before its first request.
        Launch l(gametest::FreshDataDir("promo"), Base(s), s.server.Url("/check"), Record("Packaged", "Off"));
        l.Seconds(2);
        // A scene load is when lists are switched, so it is tried here as well to show that it
        // starts no traffic.
        l.NextScene();
        l.Seconds(1);
        EXPECT_EQ(s.Asked(), 0u) << "promotion off: no request at all";
        EXPECT_FALSE(Crosspromotion::hasInternet) << "not even the internet check";
    }
}

TEST(PromotionLoader, AHostileVersionFileOrPackageEndsInALogLineAndChangesNothing) {
    // An empty package means the server keeps its good default one, so the version cases can fail
    // only on the version. In the entity case b stands for four times a, 32 letters and no number;
    // the huge body is over 300 KiB; 99999999999 doesn't fit a 32-bit int. The line is a fragment
    // to be found in the log.
    struct Case {
        const char* name;
        std::string version;
        std::vector<unsigned char> package;
        const char* line;
    } cases[] = {
        {"not XML", "this is not xml", {}, "Crosspromotion: Version.xml:"},
        {"entity expansion",
         R"(<!DOCTYPE p [<!ENTITY a "aaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]><Promotion PromotionVersion="&b;"/>)", {},
         "Crosspromotion: Version.xml:"},
        {"huge", "<Promotion PromotionVersion=\"7\">" + std::string(300 * 1024, 'x') + "</Promotion>", {},
         "Version.xml: body larger than"},
        {"no version", "<Promotion/>", {}, "PromotionVersion is missing or not a version number"},
        {"not a number", R"(<Promotion PromotionVersion="seven"/>)", {}, "PromotionVersion is missing or not a version number"},
        {"overflowing", R"(<Promotion PromotionVersion="99999999999"/>)", {},
         "PromotionVersion is missing or not a version number"},
        {"package without the record", R"(<Promotion PromotionVersion="7"/>)",
         nettest::MakeZip({{"other.txt", "x"}}), "the package holds no CrosspromotionData"},
        {"package with a bad record", R"(<Promotion PromotionVersion="7"/>)",
         nettest::MakeZip({{"CrosspromotionData", "{}"}}), "no package"},
        {"not a package", R"(<Promotion PromotionVersion="7"/>)", {'n', 'o', 'p', 'e'}, "no package"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromoServer s;
        s.version = c.version;
        if (!c.package.empty()) s.package = c.package;
        // Several cases expect the same text, such as "no package", and would pass on the line of
        // the case before if the history were kept.
        LogSink::ClearHistory();
        // A new data folder for each case, so a stored version could only come from this run.
        Launch l(gametest::FreshDataDir("promo"), Base(s), s.server.Url("/check"));
        l.Seconds(2);
        l.NextScene();
        EXPECT_TRUE(LogSink::Contains(c.line));
        EXPECT_FALSE(Prefs::HasKey("localVersionPromotion"));
        EXPECT_EQ(l.FirstApp(), "Smoothie Swirl") << "the packaged list stays";
    }
}

namespace {
// Encodes a plain red picture in memory. The sides differ, 8 by 6, so a mix-up of width and height
// would show in the size check.
std::string SmallPng() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    // Far more room than needed: the raw pixels are 8 * 6 * 4 = 192 bytes. The stream writes
    // straight into this string and can't grow it.
    std::string buf(64 * 1024, '\0');
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
    // The 0 leaves the stream open, because its position is needed next: it is the length of the
    // finished PNG.
    IMG_SavePNG_RW(s, rw, 0);
    buf.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return buf;
}
}  // namespace

TEST(PromotionLoader, TheDownloadedListDrawsThePackagesPicturesAndLeavesOutWhatIsNotAPng) {
    PromoServer s;
    // One entry for each outcome: a real PNG, an SVG under a .png name, and l.png, which the
    // record names but the package lacks.
    s.package = nettest::MakeZip({{"CrosspromotionData", Record("From the server")},
                                  {"one.png", SmallPng()},
                                  {"p.png", "<svg xmlns='http://www.w3.org/2000/svg'/>"}});
    Launch l(gametest::FreshDataDir("promo"), Base(s), s.server.Url("/check"));
    l.Seconds(2);
    l.NextScene();
    const AppPromotion& app = l.promo().promotionData->PromotionList().at(0);
    // The picture name carries the package version and the file name within the package.
    EXPECT_EQ(app.appIcon, "downloaded:7/one.png");
    Vec2 size;
    // Has to succeed before the size means anything, hence the assert.
    ASSERT_TRUE(l.runtime.renderer()->Textures().NaturalSize(app.appIcon, size));
    EXPECT_EQ(size, (Vec2{8, 6}));
    EXPECT_EQ(app.appInterstitialPortrait, "") << "not a PNG: left out";
    EXPECT_EQ(app.appInterstitialLandscape, "") << "not in the package: left out";
    EXPECT_TRUE(LogSink::Contains("Crosspromotion: picture p.png left out"));
}

// Hostile servers: each run ends in a line saying why, the package stored by the
// last good run stays (version and cache), and a later offline run still uses it.
TEST(PromotionLoader, AHostileServerEndsInALogLineAndKeepsThePreviousPackage) {
    using nettest::Connection;
    // Shared by all launches of this test, since the point is what survives from one to the next.
    auto data = gametest::FreshDataDir("promo_hostile");
    PromoServer s;
    s.version = R"(<Promotion PromotionVersion="6"/>)";
    s.package = nettest::MakeZip({{"CrosspromotionData", Record("Version six")}});
    {
        Launch l(data, Base(s), s.server.Url("/check"));
        // All later checks rest on version 6 being stored, so the test stops here if it is not.
        ASSERT_TRUE(l.PlayUntilLogged("Crosspromotion: package version 6 loaded"));
        l.NextScene();
        ASSERT_EQ(l.FirstApp(), "Version six");
    }
    // From here on the server offers a newer version than the stored 6, which gives the loader a
    // reason to ask for the package.
    s.version = R"(<Promotion PromotionVersion="7"/>)";
    // 20 MiB of one letter, 20971520 bytes unpacked, against the cap of 16777216. It is tiny when
    // compressed, so the case passes only if the cap counts unpacked bytes.
    const std::string bomb = nettest::Gzip(std::string(20 * 1024 * 1024, 'a'));
    nettest::TlsServer tls;
    std::string closed = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/";
    // An empty package function marks the cases that never reach the server; the loop uses that to
    // pick the expected list. The limits shorten real-time timeouts so that a case takes a second
    // or so.
    struct Case {
        const char* name;
        std::function<void(Connection&)> package;  // what the package's address does
        std::string line;
        std::string limits;
        std::string check;  // the internet check's address when not the server's
    } cases[] = {
        {"404", [](Connection& c) { c.Respond(404, "missing"); }, "no package (HTTP 404)"},
        {"500", [](Connection& c) { c.Respond(500, "broken"); }, "no package (HTTP 500)"},
        {"accepts and never answers", [](Connection& c) { c.HoldOpen(); }, "no package (timed out after 1.5 s)",
         R"(, "downloadTimeoutSeconds": 1.5)"},
        {"stalls in the middle of the body",
         [](Connection& c) {
             // Promises 100000 bytes, sends 1000 and then goes silent with the connection open, so
             // only the stall limit can end the transfer.
             c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(1000, 'x'));
             c.HoldOpen();
         },
         "no package (transfer stalled (under 32 bytes/s for 1 s))", R"(, "stallSeconds": 1)"},
        {"endless chunked body",
         [](Connection& c) {
             c.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
             // The size line is hexadecimal: 10000 is 65536 bytes, the same as 0x10000. After 256
             // such chunks the body has reached the cap.
             std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
             // Stops when the server shuts down or a send fails, as nothing else would end this
             // handler.
             while (!c.server->Stopping() && c.Send(chunk)) {
             }
         },
         "no package (body larger than 16777216 bytes)"},
        {"compressed past the cap", [&](Connection& c) { c.Respond(200, bomb, "Content-Encoding: gzip\r\n"); },
         "no package (body larger than 16777216 bytes)"},
        {"wrong content length",
         [](Connection& c) { c.Send("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + std::string(50, 'x')); },
         "no package (connection closed before the whole body arrived)"},
        {"redirect loop", [](Connection& c) { c.Respond(302, "", "Location: " + c.path + "\r\n"); },
         "no package (more than 5 redirects)"},
        {"redirect to another scheme",
         [](Connection& c) { c.Respond(302, "", "Location: ftp://127.0.0.1/package\r\n"); },
         "no package (redirect to ftp:// refused)"},
        {"reset mid-transfer",
         [](Connection& c) {
             c.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(1000, 'x'));
             // 50 ms, given in microseconds, so that the first bytes can arrive and the reset
             // falls within the transfer.
             usleep(50 * 1000);
             c.Reset();
         },
         "no package (connection reset during the transfer)"},
        // Not reached at all: the run counts as offline and takes the stored package.
        {"connection refused", {}, "Crosspromotion: offline (connection refused)", "", closed + "check"},
        {"a certificate nobody vouches for", {}, "Crosspromotion: offline (certificate not trusted", "", tls.Url()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a certificate this case can't be tried. It is reported as a failure, not skipped
        // silently, and the remaining cases still run.
        if (c.check == tls.Url() && !tls.ok) {
            ADD_FAILURE() << "openssl could not make a certificate or serve it";
            continue;
        }
        s.packageRoute = c.package;
        LogSink::ClearHistory();
        Launch l(data, Base(s), c.check.empty() ? s.server.Url("/check") : c.check, "", c.limits);
        // Not an assert, so one case that misses its line doesn't hide the results of the others.
        EXPECT_TRUE(l.PlayUntilLogged(c.line)) << "expected the line: " << c.line;
        l.NextScene();
        EXPECT_EQ(Prefs::GetInt("localVersionPromotion", 0), 6) << "the stored version stays";
        // The function converts to true when it is set. Those runs passed the internet check and
        // lost the download; the two empty ones failed the check itself.
        EXPECT_EQ(l.FirstApp(), c.package ? "Smoothie Swirl" : "Version six")
            << "online, a failed download shows the packaged list; offline, the stored package";
    }
    // The last launch can't reach the server anyway; what counts is that the same data folder is
    // used once more.
    s.packageRoute = {};
    Launch l(data, closed, closed + "check");
    l.Seconds(1);
    l.NextScene();
    EXPECT_EQ(l.FirstApp(), "Version six") << "the package of the last good run outlived every hostile one";
}
