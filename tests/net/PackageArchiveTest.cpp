// Packages read from memory: a sound one gives its entries; hostile ones are refused whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "ZipMaker.h"
#include "engine/net/PackageArchive.h"

using namespace engine;
using namespace nettest;
using ::testing::HasSubstr;

namespace {

std::string Text(const PackageArchive::Bytes* b) { return b ? std::string(b->begin(), b->end()) : "<none>"; }

TEST(NetPackageArchiveTest, GivesEntriesByNameFromMemory) {
    auto zip = MakeZip({{"promo.xml", "<promo/>"}, {"icons/", ""}, {"icons/app.png", std::string(300, 'p')},
                        {"empty.txt", "", true}});
    PackageArchive a;
    std::string error;
    ASSERT_TRUE(a.Open(zip, error)) << error;
    // Names come back sorted, not in archive order, and the folder entry "icons/" is left out.
    EXPECT_EQ(a.Names(), (std::vector<std::string>{"empty.txt", "icons/app.png", "promo.xml"}));
    EXPECT_EQ(Text(a.Find("promo.xml")), "<promo/>");
    EXPECT_EQ(Text(a.Find("icons/app.png")), std::string(300, 'p'));
    EXPECT_EQ(Text(a.Find("empty.txt")), "");
    EXPECT_EQ(a.Find("icons/"), nullptr);
    EXPECT_EQ(a.Find("missing"), nullptr);
}

TEST(NetPackageArchiveTest, HostilePackagesAreRefusedWholeNamingTheRule) {
    std::string text(4000, 't');
    // The clash is patched in after the archive is made. Both names have nine characters, so no
    // length or offset in the zip shifts.
    auto duplicate = MakeZip({{"dup-a.txt", "one"}, {"dup-b.txt", "two"}});
    Patch(duplicate, "dup-b.txt", "dup-a.txt");
    auto shorter = MakeZip({{"size.txt", "0123456789", true}});
    // The entry really holds 10 bytes. The false sizes 5 and 20 both lie far below the 5000-byte
    // cap, so only the size comparison can refuse them.
    PatchUncompressedSize(shorter, 5);
    auto longer = MakeZip({{"size.txt", "0123456789", true}});
    PatchUncompressedSize(longer, 20);
    auto whole = MakeZip({{"a.txt", text}, {"b.txt", text}});
    // A zip's directory sits at its end, so the first half alone has lost it.
    auto truncated = std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));

    // Caps are low enough for tiny archives to cross one at a time. Three entries of 4000 bytes
    // pass the count and the entry cap but add up to 12000, over 9000. The 4900 zeros fit every
    // size cap, which leaves the compression ratio as the reason.
    PackageLimits small;
    small.maxEntries = 3;
    small.maxEntryBytes = 5000;
    small.maxTotalBytes = 9000;
    struct Case {
        const char* what;
        std::vector<unsigned char> zip;
        std::string reason;
    } cases[] = {
        {"parent folder", MakeZip({{"ok.txt", "x"}, {"icons/../../evil.txt", "x"}}), "\"..\" in the name"},
        {"bare parent", MakeZip({{"..", "x"}}), "\"..\" in the name"},
        {"absolute", MakeZip({{"/etc/passwd", "x"}}), "an absolute name"},
        {"drive letter", MakeZip({{"C:evil.txt", "x"}}), "an absolute name"},
        {"backslash", MakeZip({{"icons\\app.png", "x"}}), "a backslash in the name"},
        {"symlink", MakeZip({{"link", "/etc/passwd", false, true}}), "entry \"link\": a symbolic link"},
        {"duplicate", duplicate, "a duplicate name"},
        {"header shorter than entry", shorter, "entry \"size.txt\": its real size differs from its header"},
        {"header longer than entry", longer, "entry \"size.txt\": its real size differs from its header"},
        {"too many entries", MakeZip({{"1", "x"}, {"2", "x"}, {"3", "x"}, {"4", "x"}}), "4 entries, more than 3"},
        {"entry over cap", MakeZip({{"big.txt", std::string(5001, 'b'), true}}),
         "entry \"big.txt\": 5001 bytes, more than 5000"},
        {"total over cap", MakeZip({{"a", text, true}, {"b", text, true}, {"c", text, true}}),
         "more than 9000 bytes in all"},
        {"compression ratio", MakeZip({{"zeros", std::string(4900, '\0')}}), "a compression ratio over 100"},
        {"truncated", truncated, "truncated or not a zip archive"},
        {"not a zip", {'h', 'e', 'l', 'l', 'o'}, "truncated or not a zip archive"},
    };
    // Each case must fail for its own reason, so the text is checked as well as the refusal. The
    // final size check shows that nothing is kept from a refused package: in "parent folder" the
    // sound entry ok.txt comes first and still must not appear.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackageArchive a;
        std::string error;
        EXPECT_FALSE(a.Open(c.zip, error, small));
        EXPECT_THAT(error, HasSubstr(c.reason));
        EXPECT_THAT(error, HasSubstr("package refused: "));
        EXPECT_EQ(a.size(), 0u);
    }
}

}  // namespace
