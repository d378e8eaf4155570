// The persistent promotion loader: the packaged copy of the promotion list at
// once, and a newer one from the promotion server as a versioned package,
// cached on the device and switched to at the next scene load.
//
// Build settings come from content/settings/promotion.json: the server's base
// address ("serverBase", ending in "/"), the internet-check address
// ("internetCheck", plain HTTP) and the engine version text used in server
// folders ("engineVersion"); the environment variables SMOOTHIE_PROMOTION_SERVER
// and SMOOTHIE_INTERNET_CHECK override the first two (tools/promo/serve.py).
// Every request has short timeouts ("requestTimeoutSeconds" for the check and
// the XML files, "downloadTimeoutSeconds" for the package, "stallSeconds" for a
// transfer that crawls), so a run with no network takes the offline path
// quickly and quietly (one log line).
//
// Everything runs on the main thread as timed sequences that look at their
// request once a frame; no frame waits on the network (engine/net).
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/PackageArchive.h"
#include "game/promotion/CrossPromotionSetup.h"

namespace engine {
class PackageCache;
class WebRequest;
class XmlText;
}  // namespace engine

class Crosspromotion : public engine::Behaviour {
    ENGINE_CLASS(Crosspromotion, engine::Behaviour)
public:
    static Crosspromotion* Instance();

    std::shared_ptr<CrossPromotionSetup> promotionData;
    static inline std::string offlinePromotionPath = "Crosspromotion/CrosspromotionData";
    static inline std::string appID;
    static inline bool hasInternet = false;
    static inline bool hasConnectionWithServer = true;
    static inline bool crossPromoLoaded = false;
    bool testOfflineMode = false;
    bool offlinePromoActive = false;
    bool downloadingPromotionActive = false;
    std::string assetsPathXML;
    std::string serverPath;
    int localVersion = 0;
    int serverVersion = 0;
    std::shared_ptr<engine::PackageArchive> promotionBundle;
    static inline bool applicationIsQuitting = false;

    // Build settings (content/settings/promotion.json).
    std::string serverBase;
    std::string internetCheckAddress;
    std::string engineVersion;
    // Limits of the server's requests, in seconds: the small files and the internet
    // check, the package, and how long a transfer may crawl before it is dropped.
    double requestTimeoutSeconds = 5;
    double downloadTimeoutSeconds = 60;
    double stallSeconds = 10;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationQuit() override;
    ~Crosspromotion() override;

    void LoadPromotion();
    void LoadOfflinePromotion();
    void InitalLoadPromotion();
    void UnloadPromotion();

    engine::Routine checkInternetConnection();
    engine::Routine LoadAssetsPathXML();
    engine::Routine LoadPromotionDataFromServer();
    engine::Routine LoadFromCacheOrDownloadPromotion(std::string url, int versionToCheck);

    // The packaged copy, read from content; nullptr with a reason when it cannot be used.
    static std::shared_ptr<CrossPromotionSetup> ReadPackagedCopy(std::string& error);
    // The "CrosspromotionData" record of a package; nullptr with a reason.
    static std::shared_ptr<CrossPromotionSetup> ReadPackageRecord(const engine::PackageArchive& p, std::string& error);

private:
    void ReadBuildSettings();
    void AfterInternetCheck(bool connected);
    void StartPackageLoad(const std::string& url, int version);
    void OnSceneLoaded();
    void UsePackagePictures(CrossPromotionSetup& record, const engine::PackageArchive& package);
    engine::PackageCache& Cache();
    // A request with the loader's limits; callers have checked that a pump runs.
    std::shared_ptr<engine::WebRequest> Request(const std::string& url, bool quick) const;
    // promotionData = the packaged copy; when it is missing, nothing is loaded and missingLine is logged.
    bool TakePackagedCopy(const char* missingLine);
    bool ReadXmlAnswer(const engine::WebRequest& req, const char* file, engine::XmlText& xml);

    static inline engine::Ref<Crosspromotion> instance;
    std::unique_ptr<engine::PackageCache> m_cache;
    std::string m_lastNote;
    std::shared_ptr<CrossPromotionSetup> m_packaged;  // the packaged copy, once read
};
