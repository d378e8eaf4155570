// The house ads: the studio's own apps and the game's own items, read from a
// content file ("ads/house_ads.json"):
//
//   {"ads": [{"id": "icepops", "name": "Ice Pop Factory", "tagline": "...",
//             "icon": "art/ads/app_icepops_icon.svg",
//             "picture": "art/ads/app_icepops_hero.svg",
//             "color": "#BFF3EE", "link": "market://details?id=..."}, ...]}
//
// The file is outside input: a file that is missing, too large, not JSON or
// shaped otherwise is refused with the reason; an entry with a missing or
// wrong field, a picture path that leaves the content folder or a link that
// is not http, https, market or itms-apps is skipped with the reason. Pure
// data and no engine calls, so the network's worker thread may read it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct HouseAd {
    std::string id, name, tagline, icon, picture, link;
    Color color;
};

struct HouseAdCatalogue {
    static constexpr size_t kMaxBytes = 256 * 1024;
    static constexpr size_t kMaxAds = 64;

    std::vector<HouseAd> ads;
    std::vector<std::string> skipped;  // why each refused entry was refused

    // False with the reason when the file as a whole cannot be used.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, std::string& error);
};

}  // namespace engine
