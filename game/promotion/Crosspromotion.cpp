/*
 * Chooses which promotion list the game shows: the packaged copy first, then a newer package from
 * the server or the local cache. Start takes the packaged copy and, if the promotion is on, checks
 * the connection; online, the routines read the path file, then the version file, then load the
 * package. A loaded package waits in promotionBundle until OnSceneLoaded swaps its record into
 * promotionData. crossPromoLoaded says a list is ready, offlinePromoActive that it is the packaged
 * one, and downloadingPromotionActive keeps a second package load from starting.
 */
#include "game/promotion/Crosspromotion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/PackageCache.h"
#include "engine/net/WebRequest.h"
#include "engine/net/XmlText.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Prefs.h"
#include "game/shell/GlobalVariables.h"

ENGINE_REGISTER(Crosspromotion)
void Crosspromotion::Bind(engine::ClassBuilder<Crosspromotion>& b) {
    ENGINE_STATIC(b, offlinePromotionPath);
    ENGINE_STATIC(b, appID);
    ENGINE_STATIC(b, hasInternet);
    ENGINE_STATIC(b, hasConnectionWithServer);
    ENGINE_STATIC(b, crossPromoLoaded);
    ENGINE_STATIC(b, applicationIsQuitting);
    ENGINE_FIELD(b, testOfflineMode);
    ENGINE_FIELD(b, offlinePromoActive);
    ENGINE_FIELD(b, downloadingPromotionActive);
    ENGINE_FIELD(b, assetsPathXML);
    ENGINE_FIELD(b, serverPath);
    ENGINE_FIELD(b, localVersion);
    ENGINE_FIELD(b, serverVersion);
    ENGINE_FIELD(b, serverBase);
    ENGINE_FIELD(b, internetCheckAddress);
    ENGINE_FIELD(b, engineVersion);
    ENGINE_METHOD(b, LoadPromotion);
    ENGINE_METHOD(b, LoadOfflinePromotion);
    ENGINE_METHOD(b, InitalLoadPromotion);
    ENGINE_METHOD(b, UnloadPromotion);
}

namespace {
// Starts with a slash because it is appended straight to ContentRoot(); kFolder has none because
// serverBase must end with one.
constexpr const char* kSettings = "/settings/promotion.json";
constexpr const char* kRecord = "CrosspromotionData";
constexpr const char* kStoredVersion = "localVersionPromotion";
constexpr const char* kFolder = "content/CrossPromotionVesmer/New/";

// The scheme test comes first, so back() is not called on an empty string. The closing slash is
// required because folder and file names are appended with no separator.
bool IsWebFolder(const std::string& a) {
    return (a.rfind("https://", 0) == 0 || a.rfind("http://", 0) == 0) && a.size() < 1000 && a.back() == '/' &&
           a.find_first_of(" \t\r\n\"<>\\") == std::string::npos;
}
}  // namespace

// ---- lifetime ---------------------------------------------------------------------------

Crosspromotion* Crosspromotion::Instance() {
    // During shutdown callers get null with no search and no error line, so they have to test the
    // result.
    if (applicationIsQuitting) return nullptr;
    if (!instance) instance = engine::FindObjectOfType<Crosspromotion>();
    if (!instance) engine::LogError("Crosspromotion error. Ne postoji instanca ovog tipa");
    return instance.Get();
}

Crosspromotion::~Crosspromotion() = default;

// The object must outlive its scene, since the package is put to use at a later scene load. The
// settings are read here so that the addresses are ready before Start makes its first request.
void Crosspromotion::Awake() {
    gameObject()->SetName("Crosspromotion");
    engine::DontDestroyOnLoad(gameObject());
    ReadBuildSettings();
}

void Crosspromotion::OnEnable() {
    if (!engine::ClaimFirstInstance(this, instance, instance.Get())) return;  // only the first one lives
    // The listener captures this, so OnDisable has to remove it under the same owner.
    engine::Engine::Current()->AddSceneLoadedListener(this, [this](const std::string&) { OnSceneLoaded(); });
}

void Crosspromotion::OnDisable() {
    if (engine::Engine* e = engine::Engine::Current()) e->RemoveSceneLoadedListener(this);
}

void Crosspromotion::OnApplicationQuit() {
    applicationIsQuitting = true;
    instance = nullptr;
}

// Applies the sources in order: settings file, then environment, then checks and derived
// addresses. A key that is missing, of the wrong type or out of range keeps the value the member
// already had.
void Crosspromotion::ReadBuildSettings() {
    std::string text;
    bool ok = engine::ReadFileCapped(engine::TextureCache::ContentRoot() + kSettings, 16 * 1024, text);
    // An unreadable file gives a null document and a malformed one a discarded value; neither is
    // an object, so the readers below skip every key.
    nlohmann::json doc = ok ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
    auto read = [&](const char* key, std::string& out) {
        if (doc.is_object() && doc.contains(key) && doc[key].is_string() && doc[key].get_ref<const std::string&>().size() < 1000)
            out = doc[key].get<std::string>();
    };
    read("serverBase", serverBase);
    read("internetCheck", internetCheckAddress);
    read("engineVersion", engineVersion);
    auto seconds = [&](const char* key, double& out) {
        if (doc.is_object() && doc.contains(key) && doc[key].is_number()) {
            double v = doc[key].get<double>();
            // A value of 0.05 is logged and ignored, so the earlier timeout stays in force.
            if (v >= 0.1 && v <= 600) out = v;
            else engine::LogError(std::string("Crosspromotion: the settings' ") + key + " is not between 0.1 and 600");
        }
    };
    seconds("requestTimeoutSeconds", requestTimeoutSeconds);
    seconds("downloadTimeoutSeconds", downloadTimeoutSeconds);
    seconds("stallSeconds", stallSeconds);
    // A developer points a run at a server of their own (tools/promo/serve.py).
    if (const char* v = std::getenv("SMOOTHIE_PROMOTION_SERVER"); v && *v) serverBase = v;
    if (const char* v = std::getenv("SMOOTHIE_INTERNET_CHECK"); v && *v) internetCheckAddress = v;
    // Placed after the environment override so that the override is checked too. A cleared base
    // leaves assetsPathXML empty, which makes LoadAssetsPathXML settle for the packaged copy.
    if (!IsWebFolder(serverBase)) {
        if (ok) engine::LogError("Crosspromotion: the settings' serverBase is not an http(s) folder address");
        serverBase.clear();
    }
    // Ends up as a folder name in PlatformFolders, hence the fallback when the settings name none.
    if (engineVersion.empty()) engineVersion = engine::Application::version;
    assetsPathXML = serverBase.empty() ? "" : serverBase + kFolder + "AssetbundlesPath.xml";
    serverPath = serverBase.empty() ? "" : serverBase + kFolder;
}

// Created on first use and kept for later package loads.
engine::PackageCache& Crosspromotion::Cache() {
    if (!m_cache)
        m_cache = std::make_unique<engine::PackageCache>(engine::Application::persistentDataPath + "/promotion-packages");
    return *m_cache;
}

// Callers must first check that WebRequests::Current() is not null, because it is dereferenced
// here. quick is for the small answers (connection check and XML files); the package gets the
// longer limits and a cap of 16 MB instead of 256 KB.
std::shared_ptr<engine::WebRequest> Crosspromotion::Request(const std::string& url, bool quick) const {
    engine::WebRequestDef def;
    def.url = url;
    def.totalTimeoutSeconds = quick ? requestTimeoutSeconds : downloadTimeoutSeconds;
    // Connecting may not take longer than the whole request: a quick total of 2 seconds allows 2
    // for connecting, a total of 8 allows 3.
    def.connectTimeoutSeconds = std::min(def.totalTimeoutSeconds, quick ? 3.0 : 10.0);
    // Rounded to whole seconds and held at 1 or more: 0.4 would round to 0 and becomes 1, while
    // 2.6 becomes 3.
    def.stallSeconds = std::max(1L, std::lround(stallSeconds));
    def.maxBytes = quick ? 256 * 1024 : 16 * 1024 * 1024;
    return engine::WebRequests::Current()->Get(def);
}

// ---- the packaged copy ------------------------------------------------------------------

std::shared_ptr<CrossPromotionSetup> Crosspromotion::ReadPackagedCopy(std::string& error) {
    std::string text;
    if (!engine::ReadFileCapped(engine::TextureCache::ContentRoot() + "/" + offlinePromotionPath + ".json",
                                CrossPromotionSetup::kMaxBytes, text)) {
        error = "cannot read it";
        return nullptr;
    }
    auto s = std::make_shared<CrosspromotionSettings>();
    if (!CrossPromotionSetup::Parse(text, *s, error)) return nullptr;
    return s;
}

// Parses the package's entry afresh on each call, so the caller owns a record it may alter, as
// UsePackagePictures does.
std::shared_ptr<CrossPromotionSetup> Crosspromotion::ReadPackageRecord(const engine::PackageArchive& p,
                                                                       std::string& error) {
    const auto* bytes = p.Find(kRecord);
    if (!bytes) {
        error = "the package holds no CrosspromotionData";
        return nullptr;
    }
    auto s = std::make_shared<CrossPromotionSetup>();
    if (!CrossPromotionSetup::Parse(std::string(bytes->begin(), bytes->end()), *s, error)) return nullptr;
    return s;
}

// promotionData then shares the object kept in m_packaged, so changing one changes the other.
// After a failed read m_packaged stays null and the next call tries the file again.
bool Crosspromotion::TakePackagedCopy(const char* missingLine) {
    // Read once: the file does not change during a run, and later scene loads stay free of file reads.
    if (!m_packaged) {
        std::string why;
        m_packaged = ReadPackagedCopy(why);
    }
    promotionData = m_packaged;
    if (promotionData) return true;
    offlinePromoActive = false;
    crossPromoLoaded = false;
    engine::LogError(missingLine + offlinePromotionPath);
    return false;
}

void Crosspromotion::LoadOfflinePromotion() {
    // The packaged list is already in use. This lets the failure paths call the method freely,
    // without repeating work or error lines.
    if (offlinePromoActive) return;
    if (!TakePackagedCopy("Crosspromotion error. SO za offline promociju se ne nalazi na odgovarajucoj putanji Resources/"))
        return;
    offlinePromoActive = true;
    crossPromoLoaded = true;
}

// ---- first run ---------------------------------------------------------------------------

void Crosspromotion::Start() {
    // An instance that did not win the claim in OnEnable must not start a second chain of
    // requests.
    if (instance.Get() != this) return;
    appID = GlobalVariables::applicationID.empty() ? engine::Application::identifier : GlobalVariables::applicationID;
    // The first run's line has two spaces after "error.", every later one one.
    if (!TakePackagedCopy("Crosspromotion error.  SO za offline promociju se ne nalazi na odgovarajucoj putanji Resources/"))
        return;
    // The version of the last package that loaded and parsed, from an earlier run;
    // AfterInternetCheck uses it to look in the cache when offline.
    if (engine::Prefs::HasKey(kStoredVersion)) localVersion = engine::Prefs::GetInt(kStoredVersion, 0);
    testOfflineMode = false;  // the game does not run inside an editor
    // When the promotion is off, promotionData is set but both state flags are left alone and no
    // request is made.
    if (promotionData->promotionActive != promoActive::On) return;
    if (testOfflineMode) {
        LoadOfflinePromotion();
        return;
    }
    ENGINE_START_ROUTINE(checkInternetConnection);
}

engine::Routine Crosspromotion::checkInternetConnection() {
    bool connected = false;
    // With no check address or no request system the game counts as offline and carries on with
    // the cache or the packaged copy.
    if (!internetCheckAddress.empty() && engine::WebRequests::Current()) {
        std::shared_ptr<engine::WebRequest> check = Request(internetCheckAddress, true);
        while (!check->finished()) co_await engine::WaitForEndOfFrame();
        connected = check->state() == engine::WebRequest::State::Done;
        if (!connected) engine::Log("Crosspromotion: offline (" + check->error() + ")");
    }
    AfterInternetCheck(connected);
}

// Three ways on: online asks the server; offline with no stored version (below 1) uses the
// packaged copy; offline with one tries the cached package of that version.
void Crosspromotion::AfterInternetCheck(bool connected) {
    if (connected) {
        hasInternet = true;
        InitalLoadPromotion();
        return;
    }
    if (localVersion < 1) {
        LoadOfflinePromotion();
        return;
    }
    serverPath += promotionData->PlatformFolders(engineVersion);
    if (!downloadingPromotionActive) StartPackageLoad(serverPath, localVersion);
}

// First link of the server chain: this routine starts LoadPromotionDataFromServer, which starts
// the package load.
void Crosspromotion::InitalLoadPromotion() { ENGINE_START_ROUTINE(LoadAssetsPathXML); }

void Crosspromotion::StartPackageLoad(const std::string& url, int version) {
    ENGINE_START_ROUTINE(LoadFromCacheOrDownloadPromotion, url, version);
}

// ---- the server's files ------------------------------------------------------------------

// A finished request for one of the server's XML files. A failed request falls
// back to the packaged copy; a file that is not XML stops the loading there
// (the views keep the packaged copy). Both write an error line.
bool Crosspromotion::ReadXmlAnswer(const engine::WebRequest& req, const char* file, engine::XmlText& xml) {
    if (req.state() != engine::WebRequest::State::Done) {
        engine::LogError("Crosspromotion: " + req.url() + ": " + req.error());
        LoadOfflinePromotion();
        return false;
    }
    std::string why;
    if (!xml.Parse(req.BodyText(), why)) {
        engine::LogError(std::string("Crosspromotion: ") + file + ": " + why);
        return false;
    }
    return true;
}

engine::Routine Crosspromotion::LoadAssetsPathXML() {
    // Without a valid server folder or a request system there is nothing to ask.
    if (assetsPathXML.empty() || !engine::WebRequests::Current()) {
        LoadOfflinePromotion();
        co_return;
    }
    std::shared_ptr<engine::WebRequest> req = Request(assetsPathXML, true);
    while (!req->finished()) co_await engine::WaitForEndOfFrame();
    // The pugi nodes below are handles into this document, so it has to stay alive while they are
    // read.
    engine::XmlText xml;
    if (!ReadXmlAnswer(*req, "AssetbundlesPath.xml", xml)) co_return;
    // Comments and text may come before the first element, so they are skipped. Only that first
    // element counts: if it is not "path", serverPath stays as it is.
    pugi::xml_node first = xml.root().first_child();
    while (first && first.type() != pugi::node_element) first = first.next_sibling();
    if (first && std::string(first.name()) == "path") {
        std::string path = first.text().get();
        if (IsWebFolder(path))
            serverPath = path;
        else
            engine::LogError("Crosspromotion: AssetbundlesPath.xml: the path is not an http(s) folder address");
    }
    // promotionData supplies the platform, account and category, so the packaged copy must have
    // been taken before this runs. The result still ends in a slash, ready for "Version.xml".
    serverPath += promotionData->PlatformFolders(engineVersion);
    ENGINE_START_ROUTINE(LoadPromotionDataFromServer);
}

engine::Routine Crosspromotion::LoadPromotionDataFromServer() {
    if (!engine::WebRequests::Current()) {
        LoadOfflinePromotion();
        co_return;
    }
    std::string url = serverPath + "Version.xml";
    std::shared_ptr<engine::WebRequest> req = Request(url, true);
    while (!req->finished()) co_await engine::WaitForEndOfFrame();
    engine::XmlText xml;
    if (!ReadXmlAnswer(*req, "Version.xml", xml)) co_return;
    pugi::xml_attribute a = xml.root().attribute("PromotionVersion");
    std::string text = a ? a.value() : "";
    // strtol sets end to the first character it did not use: "12" leaves it at the terminator and
    // passes, "12b" leaves it at 'b' and is refused. For an empty text end stays null, so
    // text.empty() must be tested before *end.
    char* end = nullptr;
    long v = text.empty() ? -1 : std::strtol(text.c_str(), &end, 10);
    if (!a || text.empty() || *end || v < 0 || v > INT32_MAX) {
        engine::LogError("Crosspromotion: Version.xml: PromotionVersion is missing or not a version number");
        co_return;
    }
    serverVersion = static_cast<int>(v);
    // From here serverPath is the address of the package itself, no longer a folder.
    serverPath += "crosspromotionsettings";
    // Tells LoadPromotion and OnSceneLoaded that serverPath and serverVersion are complete, so
    // they can go straight to the package without reading the XML files again.
    hasConnectionWithServer = true;
    if (!downloadingPromotionActive) StartPackageLoad(serverPath, serverVersion);
}

// ---- the package ------------------------------------------------------------------------

engine::Routine Crosspromotion::LoadFromCacheOrDownloadPromotion(std::string url, int versionToCheck) {
    // Stays set across the frame waits below. The routine has no early exit, so the reset on its
    // last line is always reached; a new co_return would have to clear it too.
    downloadingPromotionActive = true;
    promotionBundle.reset();
    auto package = std::make_shared<engine::PackageArchive>();
    std::string version = std::to_string(versionToCheck), why;
    bool ok = false;
    engine::PackageCache& cache = Cache();
    // Online, a package that is not loaded from the cache is requested below; offline, the cache
    // is the only source.
    auto cached = hasInternet ? cache.Load(url, version, *package, why) : cache.LoadOffline(url, version, *package, why);
    if (cached == engine::PackageCache::Result::Loaded) {
        ok = true;
    } else if (hasInternet && engine::WebRequests::Current()) {
        if (cached == engine::PackageCache::Result::Evicted) engine::LogError("Crosspromotion: cached package evicted: " + why);
        std::shared_ptr<engine::WebRequest> req = Request(url, false);
        while (!req->finished()) co_await engine::WaitForEndOfFrame();
        // Both outcomes go on to the shared handling below: a failed request leaves its error in
        // why, and Store fills package as well as the cache.
        if (req->state() != engine::WebRequest::State::Done)
            why = req->error();
        else
            ok = cache.Store(url, version, req->body(), *package, why);
    } else if (why.empty()) {
        // Given only when the cache named no reason of its own.
        why = "version " + version + " is not cached and there is no connection";
    }
    std::shared_ptr<CrossPromotionSetup> record;
    // Parsed here as a test. The record itself is dropped and only the package is kept;
    // OnSceneLoaded parses it again when it is put to use.
    if (ok) record = ReadPackageRecord(*package, why);
    if (record) {
        promotionBundle = package;
        crossPromoLoaded = true;
        LoadOfflinePromotion();  // the packaged copy stays in use until the next scene load
        // Stored only after the record has parsed, so a broken package does not become the version
        // an offline run asks for. UsePackagePictures also builds its keys from it.
        localVersion = versionToCheck;
        engine::Prefs::SetInt(kStoredVersion, localVersion);
        engine::Prefs::Save();
        engine::Log("Crosspromotion: package version " + version + " loaded");
    } else {
        // Said once: offline, every scene load asks again and gets the same answer.
        std::string note = "Crosspromotion: no package (" + why + "); the packaged list stays";
        if (note != m_lastNote) engine::Log(note);
        m_lastNote = note;
        LoadOfflinePromotion();
    }
    downloadingPromotionActive = false;
}

// The record's pictures are entries of its package: each PNG becomes a picture
// of the texture cache under "downloaded:<version>/<entry>". A picture that is
// missing or not a small enough PNG is left out (the views hide what they cannot draw).
void Crosspromotion::UsePackagePictures(CrossPromotionSetup& record, const engine::PackageArchive& package) {
    engine::RenderSystem* rs = engine::RenderSystem::Current();
    for (auto* list : {&record.promotionGP, &record.promotionIOS})
        for (AppPromotion& app : *list)
            for (std::string* pic : {&app.appIcon, &app.appInterstitialPortrait, &app.appInterstitialLandscape}) {
                if (pic->empty()) continue;
                // Works once per record, because the entry name is replaced by a cache key further
                // down; a second pass would look for that key in the package, miss it and clear
                // the picture.
                const auto* bytes = package.Find(*pic);
                // For version 7, "icepops_icon.png" becomes "downloaded:7/icepops_icon.png"; the
                // version keeps pictures of the same name from different packages apart.
                std::string key = "downloaded:" + std::to_string(localVersion) + "/" + *pic, why;
                if (!bytes) why = "not in the package";
                else if (!rs) why = "nothing draws";
                else rs->Textures().AddPng(key, bytes->data(), bytes->size(), why);
                // why starts empty and doubles as the result: any text in it means the picture was
                // not added.
                if (!why.empty()) {
                    engine::LogError("Crosspromotion: picture " + *pic + " left out: " + why);
                    pic->clear();
                } else {
                    *pic = key;
                }
            }
}

// Does nothing while a list is loaded. After UnloadPromotion it brings back the packaged copy at
// once and then looks for the package again.
void Crosspromotion::LoadPromotion() {
    if (crossPromoLoaded) return;
    LoadOfflinePromotion();
    if (hasConnectionWithServer) {
        // Before the server has named its version the first run's sequence is still asking; it loads the package.
        if (!downloadingPromotionActive && serverVersion > 0) StartPackageLoad(serverPath, serverVersion);
    } else {
        InitalLoadPromotion();
    }
}

// m_packaged and the server's path and version are kept, so LoadPromotion can resume without
// reading the file or the XML again.
void Crosspromotion::UnloadPromotion() {
    crossPromoLoaded = false;
    offlinePromoActive = false;
    promotionBundle.reset();
    promotionData.reset();
}

void Crosspromotion::OnSceneLoaded() {
    // Goes on only while the packaged list is in use. Once a package's record has taken over,
    // offlinePromoActive is false and later scene loads change nothing until the promotion is
    // unloaded and loaded again.
    if (testOfflineMode || !crossPromoLoaded || !offlinePromoActive) return;
    if (promotionBundle) {
        std::string why;
        if (auto record = ReadPackageRecord(*promotionBundle, why)) {
            // The picture names must be turned into cache keys before the record becomes
            // promotionData, since the views would otherwise get bare entry names.
            UsePackagePictures(*record, *promotionBundle);
            promotionData = record;
            offlinePromoActive = false;
            crossPromoLoaded = true;
        } else {
            LoadOfflinePromotion();
        }
        return;
    }
    // No package is waiting, so this scene load is another chance to fetch one, provided the list
    // in use has the promotion on.
    if (!promotionData || promotionData->promotionActive != promoActive::On) return;
    if (hasConnectionWithServer) {
        if (!downloadingPromotionActive && serverVersion > 0) StartPackageLoad(serverPath, serverVersion);
    } else {
        // The server has not yet named a version in this run, so the chain starts over from the
        // path file.
        InitalLoadPromotion();
    }
}
