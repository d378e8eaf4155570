/*
 * Connects the ad objects to the run's current network and turns its notices into events. Calls go
 * out through Net(), which connects on first use, and answers come back through OnNotice, which
 * updates the loaded flag where there is one and then raises the event. The global generation
 * counter tells a client whether its stored network pointer may still be used. Only the rewarded
 * video is destroyed on a network change; the other objects live on and reconnect at their next
 * call.
 */
#include "engine/ads/AdObjects.h"

#include "engine/core/Log.h"

namespace engine {

// ---- the network of the run -------------------------------------------------------------

namespace {
AdNetwork* g_network = nullptr;
uint64_t g_generation = 1;
}  // namespace

// References taken from RewardBasedVideoAd::Instance() end here together with the handlers added
// to it, so callers must fetch the object and add their handlers again.
void MobileAds::SetNetwork(AdNetwork* network) {
    RewardBasedVideoAd::Reset();  // disconnects from the network it leaves, which is still alive
    g_network = network;
    // Must come after the Reset above: Disconnect() calls the network only while the generations
    // match. From here on, clients of the old network drop their pointer without calling through
    // it.
    ++g_generation;
}
AdNetwork* MobileAds::Network() { return g_network; }
uint64_t MobileAds::Generation() { return g_generation; }
void MobileAds::Initialize(const std::string& appId) {
    Log("Mobile ads initialised for application " + (appId.empty() ? std::string("(none)") : appId));
}

const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// ---- client base ------------------------------------------------------------------------

AdClientBase::AdClientBase(AdFormat format, std::string adUnitId) : m_format(format), m_unit(std::move(adUnitId)) {}

AdClientBase::~AdClientBase() { Disconnect(); }

// A client connected under generation 3 that finds 4 forgets its pointer and id, then connects to
// the new network. With no network set it returns nullptr and tries again at the next call.
AdNetwork* AdClientBase::Net() {
    if (m_network && m_generation != MobileAds::Generation()) {
        m_network = nullptr;  // that network is gone: nothing to tell it
        m_id = 0;
    }
    if (!m_network && MobileAds::Network()) {
        m_network = MobileAds::Network();
        m_generation = MobileAds::Generation();
        m_id = m_network->Connect(this, m_format);
    }
    return m_network;
}

// Clearing the fields makes a second call harmless, as when the destructor runs after Destroy().
// It is not final: the next Net() connects again.
void AdClientBase::Disconnect() {
    if (m_network && m_generation == MobileAds::Generation()) m_network->Disconnect(m_id);
    m_network = nullptr;
    m_id = 0;
}

bool AdEvents::Raise(const AdNotice& n) {
    switch (n.kind) {
        case AdNoticeKind::Loaded: OnAdLoaded.Raise(); return true;
        case AdNoticeKind::FailedToLoad: OnAdFailedToLoad.Raise({n.message}); return true;
        case AdNoticeKind::Opening: OnAdOpening.Raise(); return true;
        case AdNoticeKind::Closed: OnAdClosed.Raise(); return true;
        case AdNoticeKind::LeftApplication: OnAdLeavingApplication.Raise(); return true;
        case AdNoticeKind::Started:
        case AdNoticeKind::Rewarded: return false;
    }
    return false;
}

// ---- interstitial -----------------------------------------------------------------------

InterstitialAd::InterstitialAd(std::string adUnitId) : AdClientBase(AdFormat::Interstitial, std::move(adUnitId)) {}

void InterstitialAd::LoadAd(const AdRequest& request) {
    // Net() has to run before Id() is read, since connecting is what sets the id.
    if (AdNetwork* n = Net()) n->Load(Id(), adUnitId(), request);
}

void InterstitialAd::Show() {
    if (!m_loaded) return;
    if (AdNetwork* n = Net()) n->Show(Id());
}

void InterstitialAd::Destroy() {
    // Without this, Show() would still pass its check and reconnect for an ad that was given up.
    // The event handlers stay added.
    m_loaded = false;
    Disconnect();
}

// Loaded until it is opened (or a load fails).
static void TrackLoaded(bool& loaded, AdNoticeKind kind) {
    if (kind == AdNoticeKind::Loaded) loaded = true;
    // Cleared on opening, not on closing, so a second Show() while the ad is up stops at the
    // loaded check.
    if (kind == AdNoticeKind::FailedToLoad || kind == AdNoticeKind::Opening) loaded = false;
}

void InterstitialAd::OnNotice(const AdNotice& n) {
    // Updated before the handlers run, so an OnAdLoaded handler can call Show() at once.
    TrackLoaded(m_loaded, n.kind);
    Raise(n);
}

// ---- rewarded video ---------------------------------------------------------------------

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    if (!s_instance) s_instance = std::make_unique<RewardBasedVideoAd>("");
    return *s_instance;
}

void RewardBasedVideoAd::Reset() { s_instance.reset(); }

// Loads the unit passed with the call, not the one stored in the base, so the single object can
// serve several ad units.
void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& unit) {
    if (AdNetwork* n = Net()) n->Load(Id(), unit, request);
}

void RewardBasedVideoAd::Show() {
    if (!m_loaded) return;
    if (AdNetwork* n = Net()) n->Show(Id());
}

void RewardBasedVideoAd::OnNotice(const AdNotice& n) {
    TrackLoaded(m_loaded, n.kind);
    if (Raise(n)) return;
    if (n.kind == AdNoticeKind::Started) OnAdStarted.Raise();
    // Handlers get a reference into the notice; one that needs the reward later must copy it.
    if (n.kind == AdNoticeKind::Rewarded) OnAdRewarded.Raise(n.reward);
}

// ---- banner -----------------------------------------------------------------------------

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : AdClientBase(AdFormat::Banner, std::move(adUnitId)), m_size(size), m_position(position) {}

void BannerView::LoadAd(const AdRequest& request) {
    if (AdNetwork* n = Net()) n->Load(Id(), adUnitId(), request);
}
void BannerView::Show() {
    // Unlike the full-screen formats, a banner keeps no loaded flag here, so the call goes to the
    // network whatever the load state.
    if (AdNetwork* n = Net()) n->Show(Id());
}
void BannerView::Hide() {
    if (AdNetwork* n = Net()) n->Hide(Id());
}
void BannerView::Destroy() { Disconnect(); }

// Not const, because asking for the height can itself connect the banner through Net().
float BannerView::GetHeightInPixels() {
    AdNetwork* n = Net();
    return n ? n->BannerHeightInPixels(Id()) : 0.0f;
}

void BannerView::OnNotice(const AdNotice& n) { Raise(n); }

}  // namespace engine
