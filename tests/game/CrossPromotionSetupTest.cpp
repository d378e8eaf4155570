// The promotion settings record in its text form: the packaged copy reads,
// and a record that is not whole is refused with the key that is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/promotion/CrossPromotionSetup.h"

namespace {

// Reads the record from the source tree into one string. If the file cannot be opened the result
// is empty, and both tests then fail: one at Parse, the other when its replacements find nothing.
std::string Packaged() {
    std::ifstream in(std::filesystem::path(SMOOTHIE_SOURCE_DIR) / "content/Crosspromotion/CrosspromotionData.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(CrossPromotionSetupText, ThePackagedCopyListsSixAppsWithTheirPictures) {
    CrossPromotionSetup s;
    std::string error;
    // Stops the test on failure, since everything after it reads the parsed record.
    ASSERT_TRUE(CrossPromotionSetup::Parse(Packaged(), s, error)) << error;
    EXPECT_EQ(s.promotionActive, promoActive::On);
    EXPECT_EQ(s.Platform, Platforms::Android);
    ASSERT_EQ(s.PromotionList().size(), 6u);
    for (const auto& app : s.PromotionList()) {
        // Points at the three path fields instead of copying them; the paths are relative to the
        // content folder.
        for (const std::string* pic : {&app.appIcon, &app.appInterstitialPortrait, &app.appInterstitialLandscape})
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SMOOTHIE_SOURCE_DIR) / "content" / *pic)) << *pic;
    }
    EXPECT_EQ(s.PlatformFolders("1.0.0"), "Android/Pellowin/Kids/1.0.0/");
    // Changing the platform on the same record changes the folder at the next call, account name
    // included, so the path is worked out when asked for and not stored by Parse. Empty gives no
    // path at all.
    s.Platform = Platforms::iOS;
    EXPECT_EQ(s.PlatformFolders("1.0.0"), "iOS/Tessaly/Kids/1.0.0/");
    s.Platform = Platforms::Empty;
    EXPECT_EQ(s.PlatformFolders("1.0.0"), "");
}

TEST(CrossPromotionSetupText, ARecordThatIsNotWholeIsRefusedByItsKey) {
    const std::string good = Packaged();
    // Returns a copy of the good text with the first match replaced, so each case differs from a
    // valid record in one place. A missing match is reported and the text returned unchanged,
    // because replace would throw at that position.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // Some rows also fix the order of the checks. Renaming \"AccountGP\" makes one key unknown and
    // another missing, and the unknown one must be reported. The last row is one byte over the
    // limit and holds only spaces, so the size has to be tested before the text is parsed.
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {with("\"promotionActive\": \"On\"", "\"promotionActive\": \"Maybe\""), "\"promotionActive\" is not one of its names"},
        {with("\"promotionActive\": \"On\"", "\"promotionActive\": 1"), "\"promotionActive\" is not one of its names"},
        {with("\"AccountGP\": \"Pellowin\",", ""), "no \"AccountGP\""},
        {with("\"AccountGP\"", "\"Account\""), "unknown key \"Account\""},
        {with("\"appName\": \"Ice Pop Factory\"", "\"appTitle\": \"Ice Pop Factory\""),
         "promotionGP[1] has an unknown field \"appTitle\""},
        {with("\"appBundle\": \"com.Quillory.Ice.Pops.Kids\"", "\"appBundle\": \"\""), "promotionGP[1] has no appBundle"},
        {with("\"appName\": \"Ice Pop Factory\"", "\"appName\": 7"), "promotionGP[1].appName is not a short text"},
        {std::string(CrossPromotionSetup::kMaxBytes + 1, ' '), "larger than"},
    };
    for (const Case& c : cases) {
        // A new record for each case, so the empty list checked at the end cannot be left over
        // from another row.
        CrossPromotionSetup s;
        std::string error;
        EXPECT_FALSE(CrossPromotionSetup::Parse(c.text, s, error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(s.promotionGP.empty()) << "nothing of a refused record is kept";
    }
}
