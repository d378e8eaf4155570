/*
 * Turns the JSON text of a promotion record into a CrossPromotionSetup, and its enumerators back
 * into the names that server folders are built from. Parse checks size, JSON form and the set of
 * keys, fills a local record through ReadEnum and ReadApps, and hands it over only when everything
 * passed. The name tables serve both directions: ReadEnum searches them and Name indexes them.
 */
#include "game/promotion/CrossPromotionSetup.h"

#include <nlohmann/json.hpp>

namespace {

// Compares the text with each name, case included, and casts the index of the match to the enum.
// With kPlatforms, "iOS" is found at index 2 and becomes Platforms::iOS. out is untouched when
// nothing matches.
template <class E, size_t N>
bool ReadEnum(const nlohmann::json& v, const char* const (&names)[N], E& out) {
    if (!v.is_string()) return false;
    for (size_t i = 0; i < N; ++i)
        if (v.get_ref<const std::string&>() == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// Position in these tables is the enumerator's value, so a name added, removed or moved here needs
// the same change in the header's enum.
constexpr const char* kActive[] = {"Off", "On"};
constexpr const char* kPlatforms[] = {"Empty", "Android", "iOS"};
constexpr const char* kAndroid[] = {"Empty", "Pellowin", "Drumbly", "Vorrastead", "Quastle"};
constexpr const char* kIOS[] = {"Empty", "Tessaly", "Morwick", "Branfel"};
constexpr const char* kCategories[] = {"Empty", "Beauty", "Doctor", "Food", "Casual",
                                       "Story", "Arcade", "Adventure", "Puzzle", "Kids"};

// The limit counts bytes, so 250 two-byte UTF-8 letters already fill it. The length is checked by
// reference, before the text is copied.
bool ReadText(const nlohmann::json& v, std::string& out) {
    if (!v.is_string() || v.get_ref<const std::string&>().size() > CrossPromotionSetup::kMaxText) return false;
    out = v.get<std::string>();
    return true;
}

// On failure out may already hold the apps before the bad one; Parse passes a local record, so
// such a partial list does not reach its caller.
bool ReadApps(const nlohmann::json& v, const std::string& key, std::vector<AppPromotion>& out, std::string& error) {
    if (!v.is_array()) {
        error = "\"" + key + "\" is not a list";
        return false;
    }
    if (v.size() > CrossPromotionSetup::kMaxApps) {
        error = "\"" + key + "\" lists more than " + std::to_string(CrossPromotionSetup::kMaxApps) + " apps";
        return false;
    }
    out.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        const auto& a = v[i];
        std::string where = key + "[" + std::to_string(i) + "]";
        if (!a.is_object()) {
            error = where + " is not an object";
            return false;
        }
        AppPromotion app;
        // Pairs each JSON field name with the member it fills. The pointers aim into this pass's
        // app, so the table is built anew for each list entry.
        std::pair<const char*, std::string*> fields[] = {{"appName", &app.appName},
                                                          {"appBundle", &app.appBundle},
                                                          {"appIcon", &app.appIcon},
                                                          {"appInterstitialPortrait", &app.appInterstitialPortrait},
                                                          {"appInterstitialLandscape", &app.appInterstitialLandscape}};
        // Walking the JSON's own fields is what catches unknown ones. A known field that is absent
        // leaves its member empty and is accepted, except appBundle, tested after the loop.
        for (auto it = a.begin(); it != a.end(); ++it) {
            std::string* slot = nullptr;
            for (auto& [name, target] : fields)
                if (it.key() == name) slot = target;
            if (!slot) {
                error = where + " has an unknown field \"" + it.key() + "\"";
                return false;
            }
            if (!ReadText(it.value(), *slot)) {
                error = where + "." + it.key() + " is not a short text";
                return false;
            }
        }
        if (app.appBundle.empty()) {
            error = where + " has no appBundle";
            return false;
        }
        out.push_back(std::move(app));
    }
    return true;
}

}  // namespace

bool CrossPromotionSetup::Parse(const std::string& text, CrossPromotionSetup& out, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "the record is larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    // With exceptions switched off, malformed text comes back as a discarded value instead of a
    // throw.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the record is not a JSON object";
        return false;
    }
    static const char* const kKeys[] = {"promotionActive", "Platform",   "AccountGP",      "AppCategoryGP",
                                        "promotionGP",     "AccountIOS", "AppCategoryIOS", "promotionIOS"};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        bool known = false;
        for (const char* k : kKeys) known = known || it.key() == k;
        if (!known) {
            error = "unknown key \"" + it.key() + "\"";
            return false;
        }
    }
    // Must come before the reads below: operator[] on a non-const object would insert a null for a
    // missing key, and the error would then blame its value.
    for (const char* k : kKeys)
        if (!doc.contains(k)) {
            error = std::string("no \"") + k + "\"";
            return false;
        }
    CrossPromotionSetup r;
    auto bad = [&](const char* key) {
        error = std::string("\"") + key + "\" is not one of its names";
        return false;
    };
    if (!ReadEnum(doc["promotionActive"], kActive, r.promotionActive)) return bad("promotionActive");
    if (!ReadEnum(doc["Platform"], kPlatforms, r.Platform)) return bad("Platform");
    if (!ReadEnum(doc["AccountGP"], kAndroid, r.AccountGP)) return bad("AccountGP");
    if (!ReadEnum(doc["AppCategoryGP"], kCategories, r.AppCategoryGP)) return bad("AppCategoryGP");
    if (!ReadEnum(doc["AccountIOS"], kIOS, r.AccountIOS)) return bad("AccountIOS");
    if (!ReadEnum(doc["AppCategoryIOS"], kCategories, r.AppCategoryIOS)) return bad("AppCategoryIOS");
    if (!ReadApps(doc["promotionGP"], "promotionGP", r.promotionGP, error)) return false;
    if (!ReadApps(doc["promotionIOS"], "promotionIOS", r.promotionIOS, error)) return false;
    // The one place where out is written, so a refused text leaves the caller's record as it was.
    static_cast<CrossPromotionSetup&>(out) = std::move(r);
    return true;
}

// Returns a reference into the record, so a caller must keep the record alive while using the
// list.
const std::vector<AppPromotion>& CrossPromotionSetup::PromotionList() const {
    return Platform == Platforms::Android ? promotionGP : promotionIOS;
}

// The value indexes the table with no range check; values read by ReadEnum are within it.
const char* CrossPromotionSetup::Name(Platforms p) { return kPlatforms[static_cast<int>(p)]; }
const char* CrossPromotionSetup::Name(naloziAndroid a) { return kAndroid[static_cast<int>(a)]; }
const char* CrossPromotionSetup::Name(naloziIOS a) { return kIOS[static_cast<int>(a)]; }
const char* CrossPromotionSetup::Name(AppCategories c) { return kCategories[static_cast<int>(c)]; }

// Android, Drumbly, Puzzle and engine version "2.1" give "Android/Drumbly/Puzzle/2.1/". The
// closing slash lets a file name be appended directly. An Empty account or category still appears,
// as a folder named "Empty".
std::string CrossPromotionSetup::PlatformFolders(const std::string& engineVersion) const {
    switch (Platform) {
        case Platforms::Empty: return "";
        case Platforms::Android:
            return std::string("Android/") + Name(AccountGP) + "/" + Name(AppCategoryGP) + "/" + engineVersion + "/";
        case Platforms::iOS:
            return std::string("iOS/") + Name(AccountIOS) + "/" + Name(AppCategoryIOS) + "/" + engineVersion + "/";
    }
    // Reached only by a Platform value outside the three enumerators.
    return "";
}
