// The package cache on real files in a scratch folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "ZipMaker.h"
#include "engine/net/PackageCache.h"

using namespace engine;
using namespace nettest;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

const std::string kAddress = "http://cdn.example.com/promo/pack.zip?build=1";

std::string Entry(const PackageArchive& a, const std::string& name) {
    const auto* b = a.Find(name);
    return b ? std::string(b->begin(), b->end()) : "<none>";
}

// Gives each test its own scratch directory, removed with all its contents afterwards. The cache
// folder is a subfolder that SetUp only names, so creating it is left to the cache.
class NetPackageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array is needed because mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/package-cache-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        folder = (dir / "packages").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Stores a one-entry package and checks that the archive handed back already holds it. A
    // failed ASSERT here returns from this helper only; the calling test is marked failed but runs
    // on.
    void StoreOk(PackageCache& cache, const std::string& address, const std::string& version,
                 const std::string& text) {
        PackageArchive a;
        std::string error;
        ASSERT_TRUE(cache.Store(address, version, MakeZip({{"promo.xml", text}}), a, error)) << error;
        EXPECT_EQ(Entry(a, "promo.xml"), text);
    }

    fs::path dir;
    std::string folder;
};

TEST_F(NetPackageCacheTest, StoredPackagesLoadAgainAndBadDownloadsAreNotStored) {
    {
        // This cache is destroyed before the next one opens the same folder, so the Load below can
        // only be answered from disk.
        PackageCache cache(folder);
        StoreOk(cache, kAddress, "3", "<v3/>");
    }
    PackageCache cache(folder);  // a later run
    PackageArchive a;
    std::string error;
    ASSERT_EQ(cache.Load(kAddress, "3", a, error), PackageCache::Result::Loaded) << error;
    EXPECT_EQ(Entry(a, "promo.xml"), "<v3/>");
    // Both the version and the address must match: changing either one alone gives Missing.
    EXPECT_EQ(cache.Load(kAddress, "4", a, error), PackageCache::Result::Missing);
    EXPECT_EQ(cache.Load("http://cdn.example.com/other.zip", "3", a, error), PackageCache::Result::Missing);

    // A refused download leaves the stored entry as it was.
    auto good = MakeZip({{"promo.xml", "<new/>"}});
    // The package is sound; only the expected size, one byte more than it has, gets it refused.
    // The next call passes no size and fails on its content instead.
    EXPECT_FALSE(cache.Store(kAddress, "3", good, a, error, good.size() + 1));
    EXPECT_THAT(error, HasSubstr("expected " + std::to_string(good.size() + 1)));
    EXPECT_FALSE(cache.Store(kAddress, "3", {'n', 'o', 'p', 'e'}, a, error));
    EXPECT_THAT(error, HasSubstr("package refused: truncated or not a zip archive"));
    // After the refusals the caller's archive holds no entries, while the copy on disk still loads
    // as before.
    EXPECT_EQ(a.size(), 0u);
    ASSERT_EQ(cache.Load(kAddress, "3", a, error), PackageCache::Result::Loaded);
    EXPECT_EQ(Entry(a, "promo.xml"), "<v3/>");
}

TEST_F(NetPackageCacheTest, ACorruptEntryIsEvictedOnceAndThenMissing) {
    PackageCache cache(folder);
    StoreOk(cache, kAddress, "3", "<v3/>");
    std::string path = cache.EntryPath(kAddress, "3");
    // Half the file is cut away under the cache, as damage on disk would do.
    fs::resize_file(path, fs::file_size(path) / 2);

    PackageArchive a;
    std::string error;
    // The first Load reports the damage and deletes the file, so the second finds nothing to
    // complain about. The offline lookup must not keep pointing at the evicted entry either.
    EXPECT_EQ(cache.Load(kAddress, "3", a, error), PackageCache::Result::Evicted);
    EXPECT_THAT(error, HasSubstr("is corrupt"));
    EXPECT_THAT(error, HasSubstr("evicted it"));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(cache.Load(kAddress, "3", a, error), PackageCache::Result::Missing);
    EXPECT_EQ(cache.LoadOffline(kAddress, "3", a, error), PackageCache::Result::Missing);
}

TEST_F(NetPackageCacheTest, OfflineAnswersFromTheLastLoadOfTheVersionWhateverTheAddress) {
    PackageCache cache(folder);
    // Two packages share version 7 under addresses that differ in scheme, host case, port and
    // query. Version 8 is stored last, to show that the offline answer is the latest of the
    // requested version and not the latest overall.
    StoreOk(cache, kAddress, "7", "<first/>");
    StoreOk(cache, "https://CDN.example.com:443/promo/pack.zip?build=2", "7", "<second/>");
    StoreOk(cache, kAddress, "8", "<eight/>");

    PackageArchive a;
    std::string error;
    // This address was never stored, yet it gets "<second/>", because storing counts as use and
    // that was the last one for version 7.
    ASSERT_EQ(cache.LoadOffline("http://127.0.0.1/promo/pack.zip#top", "7", a, error), PackageCache::Result::Loaded);
    EXPECT_EQ(Entry(a, "promo.xml"), "<second/>");
    // A load of the first form makes it the last one again.
    ASSERT_EQ(cache.Load(kAddress, "7", a, error), PackageCache::Result::Loaded);
    ASSERT_EQ(cache.LoadOffline("http://cdn.example.com/promo/pack.zip", "7", a, error),
              PackageCache::Result::Loaded);
    EXPECT_EQ(Entry(a, "promo.xml"), "<first/>");

    // A version that was never stored is not replaced by another one, even for a known address.
    EXPECT_EQ(cache.LoadOffline(kAddress, "9", a, error), PackageCache::Result::Missing);
    // Offline the loader names the built-in folder without the file name: still that version's copy.
    ASSERT_EQ(cache.LoadOffline("https://promo.example.org/New/Android/Pellowin/Kids/1.0.0/", "7", a, error),
              PackageCache::Result::Loaded);
    EXPECT_EQ(Entry(a, "promo.xml"), "<first/>");
}

TEST_F(NetPackageCacheTest, APartialFileLeftByACrashIsNeverServed) {
    std::string partial;
    {
        PackageCache cache(folder);
        // Written after the constructor has run, so the leftover is still there for the two
        // lookups below. Its bytes are a complete, valid zip: only the ".partial" name can make
        // the cache pass it over.
        partial = cache.EntryPath(kAddress, "3") + ".partial";
        auto zip = MakeZip({{"promo.xml", "<v3/>"}});
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before Load runs.
        std::ofstream(partial, std::ios::binary).write(reinterpret_cast<const char*>(zip.data()),
                                                       static_cast<std::streamsize>(zip.size()));
        PackageArchive a;
        std::string error;
        EXPECT_EQ(cache.Load(kAddress, "3", a, error), PackageCache::Result::Missing);
        EXPECT_EQ(cache.LoadOffline(kAddress, "3", a, error), PackageCache::Result::Missing);
    }
    // Opening the cache clears the leftover. The Store after it must then work normally and leave
    // no ".partial" file of its own.
    PackageCache reopened(folder);
    EXPECT_FALSE(fs::exists(partial));
    StoreOk(reopened, kAddress, "3", "<v3/>");
    for (auto& e : fs::directory_iterator(folder)) EXPECT_NE(e.path().extension(), ".partial") << e.path();
}

}  // namespace
