// The promotion settings record: whether the promotion runs, for which store
// platform and account, and the two lists of promoted apps.
//
// Text form (the packaged copy content/Crosspromotion/CrosspromotionData.json
// and the "CrosspromotionData" entry of a downloaded package): one JSON object
// whose keys are the field names below and whose enumerations are given by
// their enumerator names ("On", "Android", "Pellowin", "Kids"); every key is
// required, and a key, enumerator or app field it does not know, a text
// longer than 500 characters, more than 64 apps or an app without a bundle is
// refused with the key that is wrong. The names of the enumerators are part of
// the server addresses (PlatformFolders), so they are part of the protocol.
#pragma once
#include <string>
#include <vector>

#include "game/promotion/AppPromotion.h"

enum class promoActive { Off = 0, On = 1 };
enum class Platforms { Empty = 0, Android = 1, iOS = 2 };
enum class naloziAndroid { Empty = 0, Pellowin = 1, Drumbly = 2, Vorrastead = 3, Quastle = 4 };
enum class naloziIOS { Empty = 0, Tessaly = 1, Morwick = 2, Branfel = 3 };
enum class AppCategories { Empty = 0, Beauty = 1, Doctor = 2, Food = 3, Casual = 4, Story = 5, Arcade = 6,
                           Adventure = 7, Puzzle = 8, Kids = 9 };

class CrossPromotionSetup {
public:
    promoActive promotionActive = promoActive::Off;
    Platforms Platform = Platforms::Empty;
    naloziAndroid AccountGP = naloziAndroid::Empty;
    AppCategories AppCategoryGP = AppCategories::Empty;
    std::vector<AppPromotion> promotionGP;
    naloziIOS AccountIOS = naloziIOS::Empty;
    AppCategories AppCategoryIOS = AppCategories::Empty;
    std::vector<AppPromotion> promotionIOS;

    virtual ~CrossPromotionSetup() = default;

    static constexpr size_t kMaxApps = 64;
    static constexpr size_t kMaxText = 500;
    static constexpr size_t kMaxBytes = 64 * 1024;

    // False with the reason (naming the key) when the text is not a whole record.
    static bool Parse(const std::string& text, CrossPromotionSetup& out, std::string& error);

    // The list the views use: promotionGP on Android, promotionIOS otherwise.
    const std::vector<AppPromotion>& PromotionList() const;
    // "Android/Pellowin/Kids/<engine version>/", or "" when the platform is Empty.
    std::string PlatformFolders(const std::string& engineVersion) const;

    static const char* Name(Platforms p);
    static const char* Name(naloziAndroid a);
    static const char* Name(naloziIOS a);
    static const char* Name(AppCategories c);
};

// The packaged copy's type; it adds nothing.
class CrosspromotionSettings : public CrossPromotionSetup {};
