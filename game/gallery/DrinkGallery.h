// The gallery of the child's drinks: a picture of every decorated cup, taken
// when the cup scene's drink stage begins, kept as PNG files in the data
// folder ("gallery/cup-<id>.png") with their list in the store
// ("DrinkGalleryCups": the ids, oldest first, separated by commas).
//
// Save order, so that a crash at any moment leaves no entry without its
// picture: the picture is scaled, encoded and written (partial file, synced,
// renamed) on a worker thread; only then does Poll, on the main thread, add
// its entry to the store and drop the oldest beyond kKept, whose files go
// last, once the store says the list is on disk (Poll looks each frame). A
// picture file without an entry (a crash before the commit, or a dropped one
// whose removal never came) and a leftover partial file are swept at the next
// save. A headless run waits for the worker and the store in the frame that
// saves, so scripted runs stay exact.
//
// Reading never trusts the folder: Cups() lists only entries whose file is
// there and is a PNG of a sane size; a picture that is missing or unreadable
// is skipped, its entry kept (the folder may just be out of reach now).
#pragma once
#include <future>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SavePng.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {
class GameObject;
}

class DrinkGallery {
public:
    static constexpr int kKept = 30;
    static constexpr int kMaxWidth = 480;  // pictures are scaled down to this width
    static constexpr const char* kListKey = "DrinkGalleryCups";
    static constexpr const char* kNextKey = "DrinkGalleryNextId";
    static constexpr int kLargestId = 999999999;  // ids have at most nine digits in the list and the file names
    // The part of the cup scene's canvas a picture shows (canvas units, y up).
    static constexpr engine::Rect kPhotoArea{-340, -430, 680, 880};

    struct Cup {
        int id = 0;
        std::string path;
    };

    // The pictures kept, newest first, whose files can be shown.
    static std::vector<Cup> Cups();
    // The ids in the store, oldest first; parts that are not ids are left out.
    static std::vector<int> Ids();
    static std::string Folder();
    static std::string PathOf(int id);

    // Takes the picture of `cupGroup` (everything the child made) and starts
    // saving it. False, with an error line, when no picture could be taken.
    static bool SaveCupPicture(engine::GameObject* cupGroup);
    // Starts saving a picture; a save still running is finished first.
    static void Save(engine::PixelImage picture);
    // Commits a save whose file is written, and removes the pictures a list on
    // disk dropped; call once a frame while one may run. True when no save is
    // pending any more.
    static bool Poll();
    // Waits for a running save and commits it (tests, and before reading); in a
    // headless run also for the last list to reach the disk, at most a second,
    // and removes the pictures it dropped.
    static void Finish();

private:
    struct Written {
        int id = 0;
        bool ok = false;
        std::string error;
    };
    static void Commit(const Written& w);
    static void SweepStrays(const std::vector<int>& ids);
    static void RemoveDropped();
    static inline std::future<Written> s_pending;
    // The store's ticket of the last list written, and the pictures it dropped:
    // they are removed once it is on disk.
    static inline engine::KeyValueStore::Ticket s_listTicket = 0;
    static inline std::vector<int> s_dropped;
};
