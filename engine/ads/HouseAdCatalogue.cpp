/*
 * Reads a JSON list of ads into memory and checks each entry before keeping it. Load reads the
 * file up to a size limit and hands the text to Parse, which fills ads with the entries that pass
 * and skipped with a reason for each one that doesn't. One bad entry doesn't fail the whole list;
 * the result is false only when the text can't be used or no entry passes.
 */
#include "engine/ads/HouseAdCatalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {

// Checks the text of the path alone, without looking at the disk: "art/ads/a.svg" passes, while
// "art/../a.svg" and "art//a.svg" are turned down for their middle part.
bool SafeContentPath(const std::string& p) {
    if (p.empty() || p.size() > 200 || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    std::stringstream parts(p);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

// The scheme is compared exactly, so one in capitals is refused, and so is a scheme with nothing
// after it.
bool SafeLink(const std::string& l) {
    if (l.size() > 500) return false;
    for (const char* scheme : {"https://", "http://", "market://", "itms-apps://"})
        if (l.rfind(scheme, 0) == 0 && l.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

// An absent optional key succeeds and leaves out as it was, but one that is present must still be
// a string of at most 500 bytes.
bool Text(const nlohmann::json& e, const char* key, std::string& out, std::string& why, bool required = true) {
    auto it = e.find(key);
    if (it == e.end()) {
        if (!required) return true;
        why = std::string("no \"") + key + "\"";
        return false;
    }
    if (!it->is_string() || it->get_ref<const std::string&>().size() > 500) {
        why = std::string("\"") + key + "\" is not a short text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

bool HouseAdCatalogue::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string text;
    char buf[8192];
    // The last, short block makes read() fail yet still holds data, hence the gcount test: 10000
    // bytes arrive as 8192, then 1808, and a third read gives 0 and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxBytes) {
            error = path + " is larger than " + std::to_string(kMaxBytes) + " bytes";
            return false;
        }
    }
    if (!Parse(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool HouseAdCatalogue::Parse(const std::string& text, std::string& error) {
    // Cleared before anything can fail, so a failed parse never leaves ads of an earlier one
    // behind. Load's own failures return before this and leave both lists as they were.
    ads.clear();
    skipped.clear();
    // The false turns exceptions off, so bad text comes back as a discarded value to test for.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("ads") || !doc["ads"].is_array()) {
        error = "expected an object with an \"ads\" list";
        return false;
    }
    const auto& list = doc["ads"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        std::string why, color;
        HouseAd ad;
        bool ok = e.is_object();
        if (!ok) why = "not an object";
        // The chain stops at the first field that fails, so why names that one.
        ok = ok && Text(e, "id", ad.id, why) && Text(e, "name", ad.name, why) && Text(e, "tagline", ad.tagline, why, false) &&
             Text(e, "icon", ad.icon, why) && Text(e, "picture", ad.picture, why) && Text(e, "color", color, why) &&
             Text(e, "link", ad.link, why);
        if (ok && (!SafeContentPath(ad.icon) || !SafeContentPath(ad.picture))) {
            ok = false;
            why = "a picture path leaves the content folder";
        }
        if (ok && (color.size() != 7 || !Color::FromHex(color.c_str(), ad.color))) {  // FromHex also takes #RRGGBBAA
            ok = false;
            why = "\"color\" is not #RRGGBB";
        }
        if (ok && !SafeLink(ad.link)) {
            ok = false;
            why = "\"link\" is not an http, https, market or itms-apps address";
        }
        // Tested last, so only entries that are otherwise good count towards the limit, and a bad
        // one is still listed with its own reason.
        if (ok && ads.size() >= kMaxAds) {
            ok = false;
            why = "more than " + std::to_string(kMaxAds) + " ads";
        }
        if (ok)
            ads.push_back(std::move(ad));
        else
            skipped.push_back("entry " + std::to_string(i) + ": " + why);
    }
    if (ads.empty()) {
        error = "no usable ad";
        return false;
    }
    return true;
}

}  // namespace engine
