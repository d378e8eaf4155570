// The child's drink gallery: a picture per drink stage, the last thirty kept,
// no entry ever without its picture, and the pop-up that shows them leaving
// out what is missing or broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "GameWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/PngInfo.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Prefs.h"
#include "game/decoration/CupDecorationScene.h"
#include "game/gallery/DrinkGallery.h"
#include "game/gallery/DrinkGalleryPopUp.h"
#include "game/shell/MenuManager.h"
#include "game/widgets/ScrollRectSnapController.h"

namespace fs = std::filesystem;
using namespace engine;
using gametest::GameWorld;

namespace {

// A small picture of one colour.
PixelImage Picture(uint8_t shade) {
    // Four bytes per pixel, 320 in all, each set to the shade. That includes alpha, so a low shade
    // is also nearly transparent; the tests care about the files, not about how they look.
    PixelImage p;
    p.width = 8;
    p.height = 10;
    p.rgba.assign(8 * 10 * 4, shade);
    return p;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Finish directly after Save lets the caller look at the ids and files at once.
void SaveNow(uint8_t shade) {
    DrinkGallery::Save(Picture(shade));
    DrinkGallery::Finish();
}

}  // namespace

// Walks the cup scene from menu to menu and expects one picture in all, taken on arrival at
// bottomMenu 2 and not at the step before.
TEST(DrinkGalleryTest, TheDrinkStageKeepsAPictureOfTheCupAsDrawn) {
    GameWorld w("CupDecoration");
    w.Seconds(3);
    auto* cup = GameObject::Find("MainCamera")->GetComponent<CupDecorationScene>();
    ASSERT_NE(cup, nullptr);
    EXPECT_TRUE(DrinkGallery::Ids().empty());
    cup->ButtonNextMenu();
    w.Seconds(1.5f);
    EXPECT_TRUE(DrinkGallery::Ids().empty()) << "only the drink stage takes the picture";
    cup->ButtonNextMenu();
    w.Seconds(1.5f);
    ASSERT_EQ(cup->bottomMenu, 2);
    ASSERT_EQ(DrinkGallery::Ids().size(), 1u);
    std::vector<unsigned char> png = Bytes(DrinkGallery::PathOf(DrinkGallery::Ids()[0]));
    PngInfo info;
    std::string why;
    ASSERT_TRUE(ReadPngInfo(png.data(), png.size(), info, why)) << why;
    // 680 x 880 canvas units at 540 x 960 are 510 x 660 pixels, scaled to the gallery's width.
    EXPECT_EQ(info.width, static_cast<uint32_t>(DrinkGallery::kMaxWidth));
    // The height keeps the shape of the picture: 660 / 510 times a width of 480 is 621.2. One
    // pixel either way is left for rounding.
    EXPECT_NEAR(info.height, 621, 1);
    // A finished save leaves nothing under the partial name.
    EXPECT_FALSE(fs::exists(DrinkGallery::PathOf(DrinkGallery::Ids()[0]) + kPartialSuffix));
}

TEST(DrinkGalleryTest, TheThirtyFirstPictureDropsTheOldestWithItsFile) {
    GameWorld w("HomeScene");
    for (int i = 0; i < DrinkGallery::kKept; ++i) SaveNow(static_cast<uint8_t>(i));
    std::vector<int> ids = DrinkGallery::Ids();
    ASSERT_EQ(ids.size(), 30u);
    // Ids runs from oldest to newest, so the front is the entry the next save has to push out.
    // Cups runs the other way round.
    int oldest = ids.front();
    SaveNow(200);
    ids = DrinkGallery::Ids();
    ASSERT_EQ(ids.size(), 30u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), oldest), 0);
    EXPECT_FALSE(fs::exists(DrinkGallery::PathOf(oldest)));
    std::vector<DrinkGallery::Cup> cups = DrinkGallery::Cups();
    ASSERT_EQ(cups.size(), 30u);
    EXPECT_EQ(cups.front().id, ids.back()) << "newest first";
    // Counts whatever lies in the folder, so a picture dropped from the list but left on disk
    // would show up as a 31st file.
    EXPECT_EQ(std::distance(fs::directory_iterator(DrinkGallery::Folder()), fs::directory_iterator()), 30)
        << "nothing else left in the folder";
}

// A crash after the file is in place and before its entry is committed leaves a
// picture nobody lists; one during the write leaves a partial file. Neither ever
// becomes an entry, and the next save sweeps both.
TEST(DrinkGalleryTest, ACrashBetweenFileAndEntryLeavesNoBrokenEntry) {
    GameWorld w("HomeScene");
    SaveNow(10);
    std::vector<int> before = DrinkGallery::Ids();
    ASSERT_EQ(before.size(), 1u);
    // The first id after the listed ones, which no entry claims yet.
    int stray = before.back() + 1;
    std::string error;
    std::vector<unsigned char> png = Bytes(DrinkGallery::PathOf(before.back()));
    // A copy of a good picture: if Cups leaves it out, the reason is the lack of an entry and not
    // a damaged file.
    ASSERT_TRUE(WriteFileAtomically(DrinkGallery::PathOf(stray), png.data(), png.size(), error)) << error;
    // Uses a different id from the stray picture, so the two leftovers of a crash can be told
    // apart.
    std::ofstream(DrinkGallery::PathOf(stray + 1) + kPartialSuffix) << "half a pict";
    EXPECT_EQ(DrinkGallery::Cups().size(), 1u) << "a picture without its entry is not shown";
    EXPECT_EQ(DrinkGallery::Ids(), before);

    SaveNow(20);
    std::vector<int> after = DrinkGallery::Ids();
    ASSERT_EQ(after.size(), 2u);
    for (int id : after) EXPECT_TRUE(fs::exists(DrinkGallery::PathOf(id))) << id;
    EXPECT_FALSE(fs::exists(DrinkGallery::PathOf(stray + 1) + kPartialSuffix));
    // Two entries and two files: the stray picture has not survived as a third one, whether its
    // name was taken over or it was removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(DrinkGallery::Folder()), fs::directory_iterator()), 2);
}

TEST(DrinkGalleryTest, StoredListsFromOutsideAreReadSafely) {
    GameWorld w("HomeScene");
    // Only 3 and 7 come through: x and the gap are no numbers, -4 is negative, 99999999999 does
    // not fit an int, and the second 3 is a duplicate.
    Prefs::SetString(DrinkGallery::kListKey, "3,x,,-4,99999999999,3,7");
    EXPECT_EQ(DrinkGallery::Ids(), (std::vector<int>{3, 7}));
    EXPECT_TRUE(DrinkGallery::Cups().empty()) << "entries whose pictures are not there";
    // Ids 3 and 7 have no files, yet the save keeps them and counts on from the last: 7 + 1 = 8.
    SaveNow(1);
    EXPECT_EQ(DrinkGallery::Ids(), (std::vector<int>{3, 7, 8})) << "entries are kept, the new id follows them";
}

struct GalleryPopUp : ::testing::Test {
    std::unique_ptr<GameWorld> w;
    void SetUp() override {
        w = std::make_unique<GameWorld>("HomeScene");
        w->Seconds(2);
    }
    // Shows the pop-up and waits a second for it to open. The object belongs to the scene, so a
    // test can close it and call this again.
    DrinkGalleryPopUp* Open() {
        GameObject* popUp = GameObject::Find("Canvas")->FindChild("PopUps/PopUpGallery");
        MenuManager::Instance->ShowPopUpMenu(popUp);
        w->Seconds(1);
        return popUp->GetComponent<DrinkGalleryPopUp>();
    }
};

TEST_F(GalleryPopUp, EmptyShowsItsPictureAndAMissingOrBrokenPictureIsLeftOut) {
    DrinkGalleryPopUp* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->shownCups, 0);
    EXPECT_TRUE(g->emptyState->activeInHierarchy());
    EXPECT_FALSE(g->carouselHolder->activeInHierarchy());
    // Closed before the pictures are saved, so the second Open has to read the gallery afresh
    // instead of keeping its empty state.
    MenuManager::Instance->ClosePopUpMenu(g->gameObject());
    w->Seconds(1);

    for (uint8_t shade : {10, 20, 30, 40}) SaveNow(shade);
    std::vector<int> ids = DrinkGallery::Ids();
    fs::remove(DrinkGallery::PathOf(ids[0]));  // deleted
    // A PNG header with no picture after it: passes the look at the header, fails to decode.
    std::vector<unsigned char> png = Bytes(DrinkGallery::PathOf(ids[1]));
    // The PNG signature takes 8 bytes and the header chunk 25, so 40 bytes hold the whole header
    // and only 7 bytes of what follows.
    png.resize(40);
    // Opening for writing empties the file first, so nothing of the old picture remains behind the
    // 40 bytes.
    std::ofstream(DrinkGallery::PathOf(ids[1]), std::ios::binary).write(reinterpret_cast<char*>(png.data()), 40);

    g = Open();
    w->Seconds(0.5f);
    EXPECT_EQ(g->shownCups, 2) << "the deleted and the broken picture are left out";
    ASSERT_EQ(g->cups().size(), 2u);
    // ids[0] is deleted and ids[1] broken, which leaves ids[2] and ids[3]; the pop-up shows the
    // newest first.
    EXPECT_EQ(g->cups()[0].id, ids[3]);
    EXPECT_EQ(g->cups()[1].id, ids[2]);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(g->PictureShown(i)) << i;
    EXPECT_EQ(g->carousel->listOfCharacters.size(), 2u);
    EXPECT_EQ(DrinkGallery::Ids().size(), 4u) << "entries stay: a file may only be out of reach";
}

TEST_F(GalleryPopUp, OnlyTheCupsNearTheCentredOneHoldAPicture) {
    // Twelve pictures are far more than the pop-up holds at a time, so loading and letting go both
    // have to happen on the way.
    for (int i = 0; i < 12; ++i) SaveNow(static_cast<uint8_t>(i * 10));
    DrinkGalleryPopUp* g = Open();
    ASSERT_EQ(g->shownCups, 12);
    // Counts the cups that hold a picture at this moment, whether or not they are in view.
    auto shown = [&] {
        int n = 0;
        for (int i = 0; i < g->shownCups; ++i) n += g->PictureShown(i) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 3) << "the first cup and the two after it";
    for (int step = 0; step < 6; ++step) {
        // One cup per press, with half a second for the carousel to settle and the pictures to
        // follow before the next.
        g->carousel->ForwardButtonPressed();
        w->Seconds(0.5f);
    }
    EXPECT_EQ(g->carousel->currentCharacter, 6);
    EXPECT_TRUE(g->PictureShown(6));
    EXPECT_FALSE(g->PictureShown(0));
    // Allows one cup more than kLoadedAround on each side of the centred one; for a value of 2
    // that makes 7 of the 12.
    EXPECT_LE(shown(), 2 * (DrinkGalleryPopUp::kLoadedAround + 1) + 1);
    MenuManager::Instance->ClosePopUpMenu(g->gameObject());
    w->Seconds(1);
    EXPECT_EQ(shown(), 0) << "closing lets every picture go";
}
