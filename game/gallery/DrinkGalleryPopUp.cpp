/*
 * Fills a carousel with the gallery's cups while the popup is enabled and keeps decoded pictures
 * just for those near the current one. Enabling builds an item and a dot per cup without pictures;
 * Update then loads the missing ones, nearest first, and releases distant ones. m_items, m_cups
 * and m_loaded run in parallel, as does m_dots when dots are built, so a cup has one index in all
 * of them. A picture that fails to load has its cup taken out of every list, and the carousel is
 * rebuilt.
 */
#include "game/gallery/DrinkGalleryPopUp.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/AtomicFile.h"
#include "game/widgets/DynamicContentSize.h"
#include "game/widgets/ScrollRectSnapController.h"

ENGINE_REGISTER(DrinkGalleryPopUp)
void DrinkGalleryPopUp::Bind(engine::ClassBuilder<DrinkGalleryPopUp>& b) {
    ENGINE_FIELD(b, carousel);
    ENGINE_FIELD(b, itemTemplate);
    ENGINE_FIELD(b, carouselHolder);
    ENGINE_FIELD(b, emptyState);
    ENGINE_FIELD(b, dots);
    ENGINE_FIELD(b, dotTemplate);
    ENGINE_FIELD(b, dotColor);
    ENGINE_FIELD(b, currentDotColor);
    ENGINE_FIELD(b, shownCups);
}

namespace {
constexpr size_t kMaxPictureBytes = 8 * 1024 * 1024;
}

// The key comes from the cup's id, not its index, so it stays right when TakeOut shifts the lists;
// cup 12 gives "gallery:12".
std::string DrinkGalleryPopUp::KeyOf(const DrinkGallery::Cup& cup) { return "gallery:" + std::to_string(cup.id); }

void DrinkGalleryPopUp::OnEnable() { Build(); }

// Gives the decoded pictures back while the popup is hidden; OnEnable reads the list anew, so cups
// saved in between appear.
void DrinkGalleryPopUp::OnDisable() { Clear(); }

void DrinkGalleryPopUp::Discard(engine::GameObject* go) {
    if (!go) return;
    // Out of the carousel at once (the destroy itself waits for the frame's end).
    go->SetParent(itemTemplate ? itemTemplate->parent() : nullptr);
    go->SetActive(false);
    engine::Destroy(go);
}

void DrinkGalleryPopUp::Clear() {
    // Pictures go first: DropPicture finds the image through m_items and the texture key through
    // m_cups, both emptied below.
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) DropPicture(i);
    for (auto& item : m_items) Discard(item.Get());
    for (auto& dot : m_dots) Discard(dot ? dot->gameObject() : nullptr);
    m_items.clear();
    m_dots.clear();
    m_loaded.clear();
    m_cups.clear();
    shownCups = 0;
}

void DrinkGalleryPopUp::Build() {
    Clear();
    m_cups = DrinkGallery::Cups();
    engine::GameObject* content = carousel ? carousel->gameObject() : nullptr;
    if (content && itemTemplate)
        for (const DrinkGallery::Cup& cup : m_cups) {
            engine::GameObject* item = engine::Instantiate(itemTemplate.Get(), content);
            item->SetName("Cup" + std::to_string(cup.id));
            item->SetActive(true);
            m_items.emplace_back(item);
        }
    else
        m_cups.clear();
    // One flag per item, none loaded yet. Without a carousel or template m_cups was cleared above,
    // so the three lists have equal lengths here too.
    m_loaded.assign(m_items.size(), false);
    shownCups = static_cast<int>(m_items.size());
    // A row lays child 0 at its right-hand end: the dot of cup i is child n - 1 - i.
    if (dots && dotTemplate) {
        m_dots.assign(m_items.size(), {});
        // Created from the last cup to the first, yet stored by cup index: with three cups, cup 0
        // gets the dot made last, child 2, at the left.
        for (int i = shownCups - 1; i >= 0; --i) {
            engine::GameObject* dot = engine::Instantiate(dotTemplate.Get(), dots->gameObject());
            dot->SetActive(true);
            m_dots[static_cast<size_t>(i)] = dot->GetComponent<engine::Image>();
        }
        // A single cup needs no dots.
        dots->gameObject()->SetActive(shownCups > 1);
        dots->SetSizeAndChildern();
    }
    if (carouselHolder) carouselHolder->SetActive(shownCups > 0);
    if (emptyState) emptyState->SetActive(shownCups == 0);
    if (carousel) carousel->Rebuild();
    UpdateDots(0);
}

engine::Image* DrinkGalleryPopUp::PhotoOf(int index) const {
    if (index < 0 || index >= static_cast<int>(m_items.size()) || !m_items[static_cast<size_t>(index)]) return nullptr;
    engine::GameObject* photo = m_items[static_cast<size_t>(index)]->FindChild("Photo");
    return photo ? photo->GetComponent<engine::Image>() : nullptr;
}

bool DrinkGalleryPopUp::PictureShown(int index) const {
    engine::Image* photo = PhotoOf(index);
    return photo && index < static_cast<int>(m_loaded.size()) && m_loaded[static_cast<size_t>(index)] &&
           !photo->sprite.empty();
}

bool DrinkGalleryPopUp::LoadPicture(int index) {
    engine::RenderSystem* rs = engine::RenderSystem::Current();
    engine::Image* photo = PhotoOf(index);
    if (!photo) return false;
    const DrinkGallery::Cup& cup = m_cups[static_cast<size_t>(index)];
    std::string why, bytes;
    // A non-empty why doubles as the failure flag: it skips the later steps, so rs is used only
    // when it is not null, and it ends up in the warning.
    if (!engine::ReadFileCapped(cup.path, kMaxPictureBytes, bytes)) why = "the file is gone or too large";
    if (why.empty() && !rs) why = "nothing draws";
    if (why.empty() && rs->Textures().AddPng(KeyOf(cup), reinterpret_cast<const unsigned char*>(bytes.data()),
                                             bytes.size(), why)) {
        // The sprite names the texture by its key, so it is set only after AddPng has stored it.
        photo->sprite = KeyOf(cup);
        m_loaded[static_cast<size_t>(index)] = true;
        return true;
    }
    engine::LogWarning("DrinkGallery: picture " + std::to_string(cup.id) + " left out: " + why);
    return false;
}

// Does nothing for an index out of range or not loaded, so callers can run it over all cups.
void DrinkGalleryPopUp::DropPicture(int index) {
    if (index < 0 || index >= static_cast<int>(m_loaded.size()) || !m_loaded[static_cast<size_t>(index)]) return;
    // The image lets go of the key before the texture under it is removed.
    if (engine::Image* photo = PhotoOf(index)) photo->sprite.clear();
    if (engine::RenderSystem* rs = engine::RenderSystem::Current())
        rs->Textures().Remove(KeyOf(m_cups[static_cast<size_t>(index)]));
    m_loaded[static_cast<size_t>(index)] = false;
}

// A cup whose picture cannot be shown leaves the carousel, which keeps its place.
void DrinkGalleryPopUp::TakeOut(int index) {
    int current = carousel ? carousel->currentCharacter : 0;
    // Has to precede the erases, which move the next cup to this index.
    DropPicture(index);
    Discard(m_items[static_cast<size_t>(index)].Get());
    m_items.erase(m_items.begin() + index);
    m_cups.erase(m_cups.begin() + index);
    m_loaded.erase(m_loaded.begin() + index);
    if (!m_dots.empty()) {
        Discard(m_dots[static_cast<size_t>(index)] ? m_dots[static_cast<size_t>(index)]->gameObject() : nullptr);
        m_dots.erase(m_dots.begin() + index);
        if (dots) {
            dots->gameObject()->SetActive(m_items.size() > 1);
            dots->SetSizeAndChildern();
        }
    }
    shownCups = static_cast<int>(m_items.size());
    if (carouselHolder) carouselHolder->SetActive(shownCups > 0);
    if (emptyState) emptyState->SetActive(shownCups == 0);
    if (!carousel) return;
    carousel->Rebuild();
    // Back to the cup the child was looking at (or the one that took its place).
    int target = std::min(current > index ? current - 1 : current, shownCups - 1);
    // Steps forward from the first cup after the rebuild. With current 3, taking out cup 1 gives
    // target 2, the same cup; taking out cup 3 itself gives 3, its successor, or 2 if it was the
    // last of four. With no cups left target is -1 and no step is made.
    for (int i = 0; i < target; ++i) {
        carousel->buttonPressed = false;
        carousel->ForwardButtonPressed();
    }
    carousel->buttonPressed = false;
}

void DrinkGalleryPopUp::Update() {
    if (m_items.empty() || !carousel) return;
    // The list is not empty here, so the upper bound is at least 0; the clamp keeps a carousel
    // position outside the list from becoming an index.
    int current = std::clamp(carousel->currentCharacter, 0, static_cast<int>(m_items.size()) - 1);
    UpdateDots(current);
    // Let go of what is far; then decode the nearest missing picture (one a frame).
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        if (std::abs(i - current) > kLoadedAround + 1) DropPicture(i);
    // Goes outward: current, then one before, one after, and so on. Loading stops at kLoadedAround
    // while dropping starts two past it, so a cup in between keeps its picture and swiping back
    // and forth by one does not decode it again.
    for (int d = 0; d <= kLoadedAround; ++d)
        for (int i : {current - d, current + d}) {
            if (i < 0 || i >= static_cast<int>(m_items.size()) || m_loaded[static_cast<size_t>(i)]) continue;
            // TakeOut shifts the indices and rebuilds the carousel, so the loop must not go on
            // after it; the next frame starts from fresh positions.
            if (!LoadPicture(i)) TakeOut(i);
            return;
        }
}

void DrinkGalleryPopUp::UpdateDots(int current) {
    // An index matching no dot, such as 0 in an empty gallery, is harmless, as it is only
    // compared.
    for (int i = 0; i < static_cast<int>(m_dots.size()); ++i)
        if (m_dots[static_cast<size_t>(i)]) m_dots[static_cast<size_t>(i)]->color = i == current ? currentDotColor : dotColor;
}
