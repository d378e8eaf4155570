/*
 * Runs house ads from request to closing by posting jobs to a worker and handing the results back
 * on the main thread. Load and Show post jobs through Schedule and Raise; a job that falls due
 * puts a Delivery in a list guarded by m_mutex, and the next Pump empties that list, updates the
 * client's state and calls its OnNotice. AfterInput and WhilePaused pump first, then handle
 * touches and let Tick move the ad on screen towards Close. Paint and the touch tests take their
 * rectangles from the same helpers, so what is drawn and what reacts agree.
 */
#include "engine/ads/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Colour channels run from 0 to 1, so byte values are divided by 255.
constexpr Color kPlum{0x4A / 255.0f, 0x2C / 255.0f, 0x5A / 255.0f, 1};
constexpr Color kPlumSoft{0x7A / 255.0f, 0x5A / 255.0f, 0x8C / 255.0f, 1};
constexpr Color kBadge{1.0f, 0xD2 / 255.0f, 0x3F / 255.0f, 1};
constexpr Color kTrack{1, 1, 1, 0.65f};
constexpr Color kProgress{1.0f, 0x5F / 255.0f, 0xA2 / 255.0f, 1};
// Appended to the content root as it stands, hence the leading slash.
constexpr const char* kCatalogue = "/ads/house_ads.json";
// Strings made once: drawing them each frame allocates nothing.
const std::string kClose = "art/ads/ad_close.svg";
const std::string kDisk = "art/ads/ad_disk.svg";
const std::string kInstall = "art/ads/ad_install.svg";
const std::string kBannerBack = "art/ads/banner_bg.svg";
const std::string kAd = "Ad", kGet = "Get", kInstallText = "Install", kEarned = "Reward earned!";
// Index of a format in m_answerSince, which has three entries; a new format needs a larger array.
int Slot(AdFormat f) { return static_cast<int>(f); }
}  // namespace

HouseAdSettings HouseAdSettings::Filling() {
    HouseAdSettings s;
    s.interstitial = s.rewarded = s.banner = AdAnswer::Ready;
    s.bannerRefreshSeconds = 30;
    return s;
}

HouseAdNetwork::HouseAdNetwork(std::string contentRoot, HouseAdSettings settings)
    : m_settings(std::move(settings)), m_contentRoot(std::move(contentRoot)), m_worker(std::make_unique<AdWorker>()) {
    // An empty change still runs the limits, so values passed in by the caller are clamped before
    // the first load.
    Configure([](HouseAdSettings&) {});  // the same limits as settings changed later
}

// Posted jobs capture this and use the mutex, the delivery list and the catalogue, so the worker
// goes while those members still exist.
HouseAdNetwork::~HouseAdNetwork() { m_worker.reset(); }

// The one clock for request times, due times and the ad on screen. Pump advances the worker by it
// too, so due times must come from here.
double HouseAdNetwork::Now() const { return Time::realtimeSinceStartup; }

// ---- settings ---------------------------------------------------------------------------

AdAnswer HouseAdNetwork::AnswerFor(AdFormat f) const {
    switch (f) {
        case AdFormat::Interstitial: return m_settings.interstitial;
        case AdFormat::Rewarded: return m_settings.rewarded;
        case AdFormat::Banner: return m_settings.banner;
    }
    return AdAnswer::None;
}

const std::string& HouseAdNetwork::FailureFor(AdFormat f) const {
    switch (f) {
        case AdFormat::Interstitial: return m_settings.interstitialFailure;
        case AdFormat::Rewarded: return m_settings.rewardedFailure;
        // The banner leaves the switch for the shared return below, so there is a string to refer
        // to on every path.
        case AdFormat::Banner: break;
    }
    return m_settings.bannerFailure;
}

void HouseAdNetwork::SetAnswer(AdFormat format, AdAnswer answer, const std::string& failure) {
    Configure([&](HouseAdSettings& s) {
        AdAnswer* a = format == AdFormat::Interstitial ? &s.interstitial
                      : format == AdFormat::Rewarded   ? &s.rewarded
                                                       : &s.banner;
        *a = answer;
        // An empty text keeps the failure message set earlier.
        if (!failure.empty()) {
            std::string& f = format == AdFormat::Interstitial ? s.interstitialFailure
                             : format == AdFormat::Rewarded   ? s.rewardedFailure
                                                              : s.bannerFailure;
            f = failure;
        }
    });
    // Must be set before the loop: Schedule counts the delay from the later of request and answer.
    // With a loadDelay of 1, a load requested at 2 s and answered at 5 s is due at 6 s.
    m_answerSince[Slot(format)] = Now();
    for (auto& [id, c] : m_clients)
        if (c.format == format && c.loading && !c.scheduled) Schedule(id, c);
}

void HouseAdNetwork::Configure(const std::function<void(HouseAdSettings&)>& change) {
    // The change is applied first and the limits afterwards, so a caller may write any number here
    // and the clamps below still apply.
    change(m_settings);
    m_settings.loadDelay = std::clamp(m_settings.loadDelay, 0.0, 600.0);
    m_settings.closeButtonDelay = std::clamp(m_settings.closeButtonDelay, 0.0, 600.0);
    // A video always lasts past the moment its close button shows, so an early close exists.
    m_settings.videoSeconds = std::clamp(m_settings.videoSeconds, m_settings.closeButtonDelay + 0.5, 3600.0);
    m_settings.dismissDelay = std::clamp(m_settings.dismissDelay, 0.0, 10.0);
    // The negated test also catches NaN, which fails both comparisons; it becomes 0, the adaptive
    // height. The two checks below work the same way.
    if (!(m_settings.bannerPixels >= 0 && m_settings.bannerPixels <= 4096)) m_settings.bannerPixels = 0;
    if (!(m_settings.bannerRefreshSeconds >= 0 && m_settings.bannerRefreshSeconds <= 3600)) m_settings.bannerRefreshSeconds = 0;
    if (!(m_settings.syncWaitSeconds >= 0.001 && m_settings.syncWaitSeconds <= 60)) m_settings.syncWaitSeconds = 5;
}

// ---- AdNetwork --------------------------------------------------------------------------

AdClientId HouseAdNetwork::Connect(AdClient* client, AdFormat format) {
    // Ids count upwards and are not handed out again, so a late notice for a disconnected client
    // cannot reach a newer one.
    AdClientId id = m_nextId++;
    ClientState& c = m_clients[id];
    c.client = client;
    c.format = format;
    return id;
}

void HouseAdNetwork::Disconnect(AdClientId id) {
    m_clients.erase(id);
    // An ad on screen goes with its client, without a Closed notice.
    if (m_onScreen && m_onScreen->client == id) m_onScreen.reset();
}

void HouseAdNetwork::Load(AdClientId id, const std::string& adUnitId, const AdRequest& request) {
    auto it = m_clients.find(id);
    if (it == m_clients.end()) return;
    ClientState& c = it->second;
    // A second request is ignored while one is pending or the ad is on screen. A loaded ad not yet
    // shown may be replaced.
    if (c.loading || c.showing) return;
    c.unit = adUnitId;
    c.loading = true;
    c.scheduled = false;
    c.loaded = false;
    // A banner loaded again stays hidden until Show is called again.
    c.visible = false;
    c.requestedAt = Now();
    Log(std::string("Ad request: ") + AdFormatName(c.format) + " for ad unit '" + adUnitId + "', " +
        request.Describe());
    Schedule(id, c);
}

void HouseAdNetwork::Schedule(AdClientId id, ClientState& c) {
    AdAnswer answer = AnswerFor(c.format);
    // Leaving scheduled false is what lets SetAnswer find this load later and post it.
    if (answer == AdAnswer::None) return;  // no answer yet: waits for one
    c.scheduled = true;
    double due = std::max(c.requestedAt, m_answerSince[Slot(c.format)]) + m_settings.loadDelay;
    std::string failure = FailureFor(c.format);
    // The answer and the failure text are captured by value, so the job does not read m_settings
    // from the worker's thread, and a later change of settings does not alter a job already
    // posted.
    m_worker->Post(due, [this, id, answer, failure] {
        Delivery d{id, {}, std::nullopt, {}};
        if (answer == AdAnswer::Fail) {
            d.notice.kind = AdNoticeKind::FailedToLoad;
            d.notice.message = failure;
        } else {
            // The file is read once, by the first job that needs it. A failure leaves its reason
            // in m_catalogueError, which stops further attempts and goes into the message of each
            // later load.
            if (!m_catalogue && m_catalogueError.empty()) {
                HouseAdCatalogue cat;
                if (cat.Load(m_contentRoot + kCatalogue, m_catalogueError)) m_catalogue = std::move(cat);
                if (m_catalogue)
                    for (auto& why : m_catalogue->skipped) d.warnings.push_back("House ads: " + why);
            }
            if (m_catalogue) {
                d.notice.kind = AdNoticeKind::Loaded;
                // One rotation serves all formats: with three ads, successive loads get 0, 1, 2,
                // 0. The size is the divisor, so a loaded catalogue must hold at least one ad.
                d.ad = m_catalogue->ads[m_rotation++ % m_catalogue->ads.size()];
            } else {
                d.notice.kind = AdNoticeKind::FailedToLoad;
                d.notice.message = "No fill (" + m_catalogueError + ")";
            }
        }
        d.notice.raisedOn = std::this_thread::get_id();
        // Taken only for the push; reading the catalogue above happens without the lock, so a slow
        // file does not block the main thread on this mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_delivered.push_back(std::move(d));
    });
}

// Sends a notice the same way as a load result: the worker stamps its thread id and queues it, and
// the client hears of it in a later Pump, not inside the call that raised it.
void HouseAdNetwork::Raise(AdClientId id, AdNoticeKind kind, double due, Reward reward) {
    m_worker->Post(due, [this, id, kind, reward] {
        Delivery d{id, {}, std::nullopt, {}};
        d.notice.kind = kind;
        d.notice.reward = reward;
        d.notice.raisedOn = std::this_thread::get_id();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_delivered.push_back(std::move(d));
    });
}

void HouseAdNetwork::Show(AdClientId id) {
    auto it = m_clients.find(id);
    if (it == m_clients.end() || !it->second.loaded) return;
    ClientState& c = it->second;
    // A banner keeps its loaded state when shown, unlike a full-screen ad, which uses its load up
    // and needs a new Load before the next Show.
    if (c.format == AdFormat::Banner) {
        c.visible = true;
        return;
    }
    if (m_onScreen) return;  // one full-screen ad at a time
    c.loaded = false;
    c.showing = true;
    // Takes a copy of the ad and of the planned ending, so later settings do not change how this
    // one ends.
    m_onScreen = OnScreen{id, c.format, c.ad, Now(), m_settings.nextEnding};
    // The chosen ending applies to one ad; the next one waits for the player again unless it is
    // set anew.
    m_settings.nextEnding = AdEnding::Player;
    Log(std::string("House ad on screen: ") + AdFormatName(c.format) + " \"" + c.ad.name + "\"");
    Raise(id, AdNoticeKind::Opening, Now());
    if (c.format == AdFormat::Rewarded) Raise(id, AdNoticeKind::Started, Now());
}

void HouseAdNetwork::Hide(AdClientId id) {
    auto it = m_clients.find(id);
    if (it != m_clients.end() && it->second.format == AdFormat::Banner) it->second.visible = false;
}

float HouseAdNetwork::BannerHeightInPixels(AdClientId id) const {
    auto it = m_clients.find(id);
    // Needs a loaded banner but not a visible one, so the height is known before Show and while
    // hidden.
    if (it == m_clients.end() || it->second.format != AdFormat::Banner || !it->second.loaded) return 0;
    return m_settings.bannerPixels > 0 ? m_settings.bannerPixels : AdaptiveBannerPixels(Input::screenSize);
}

// ---- frame ------------------------------------------------------------------------------

void HouseAdNetwork::Pump() {
    // Five seconds become 5000 ms. The lower limit of 0.001 in Configure keeps this at 1 ms or
    // more.
    auto wait = std::chrono::milliseconds(static_cast<long long>(m_settings.syncWaitSeconds * 1000));
    m_worker->AdvanceTo(Now(), wait);
    std::vector<Delivery> items;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping empties the shared list in one short step. Clients are then called without the
        // lock held, and whatever is raised during delivery waits for the next Pump.
        items.swap(m_delivered);
    }
    for (auto& d : items) Deliver(d);
}

void HouseAdNetwork::Deliver(Delivery& d) {
    // Logged before the client lookup, so the catalogue's warnings appear even if the client that
    // triggered the read is gone.
    for (auto& w : d.warnings) LogWarning(w);
    auto it = m_clients.find(d.client);
    if (it == m_clients.end()) return;  // that ad object is gone
    ClientState& c = it->second;
    switch (d.notice.kind) {
        case AdNoticeKind::Loaded:
            c.loading = c.scheduled = false;
            c.loaded = true;
            if (d.ad) c.ad = *d.ad;
            if (c.format == AdFormat::Banner && m_settings.bannerRefreshSeconds > 0) {
                // A banner shows another ad now and then, and says so with another Loaded.
                c.loading = true;
                // Schedule adds loadDelay again, so it is taken off here. At 100 s with a refresh
                // of 30 and a delay of 1, this is 129 and the job is due at 130.
                c.requestedAt = Now() + m_settings.bannerRefreshSeconds - m_settings.loadDelay;
                Schedule(d.client, c);
                c.loading = false;
            }
            break;
        // A failed refresh lands here too: the banner loses its loaded state, leaves the screen,
        // and this branch queues no further refresh.
        case AdNoticeKind::FailedToLoad: c.loading = c.scheduled = c.loaded = false; break;
        default: break;
    }
    // Comes last for two reasons: the client may call Show from inside the notice, which needs
    // loaded to be set already, and it may disconnect, after which c would refer to an erased
    // entry.
    if (AdClient* client = c.client) client->OnNotice(d.notice);
}

void HouseAdNetwork::AfterInput() {
    Pump();
    // Covers the ad's clock in frames that are not paused.
    if (m_onScreen) Tick();
    Rect banner;
    if (!BannerRect(banner)) {
        // Forgets a press when the banner goes away, so a release after it returns is not taken as
        // a tap.
        m_bannerPress = false;
        return;
    }
    Vec2 p = Input::pointerPosition();
    // A tap needs both press and release on the strip. Testing the press first lets both fall in
    // the same frame.
    if (Input::GetPointerDown()) m_bannerPress = banner.Contains(p);
    if (Input::GetPointerUp()) {
        if (m_bannerPress && banner.Contains(p))
            if (const ClientState* b = VisibleBanner()) {
                Log("Banner ad tapped: \"" + b->ad.name + "\"");
                if (openLink) openLink(b->ad.link);
            }
        m_bannerPress = false;
    }
}

void HouseAdNetwork::WhilePaused() {
    Pump();
    if (!m_onScreen) return;
    // The back key does what the close button does, once it shows.
    if (Input::GetBackKeyDown() && CloseButtonShown()) {
        Close();
        // Close has emptied m_onScreen, and Tick would dereference it, so the frame ends here. The
        // close tap below returns for the same reason.
        return;
    }
    Vec2 p = Input::pointerPosition();
    if (Input::GetPointerDown()) {
        // A press made before the close button appears does not count, even if the finger lifts
        // after it has appeared.
        m_onScreen->pressOnClose = CloseButtonShown() && CloseRect().Contains(p);
        m_onScreen->pressOnInstall = InstallRect().Contains(p);
    }
    if (Input::GetPointerUp()) {
        bool close = m_onScreen->pressOnClose && CloseButtonShown() && CloseRect().Contains(p);
        bool install = m_onScreen->pressOnInstall && InstallRect().Contains(p);
        m_onScreen->pressOnClose = m_onScreen->pressOnInstall = false;
        if (close) {
            Close();
            return;
        }
        // The ad stays on screen after this tap and its clock goes on.
        if (install) {
            Log("House ad tapped: \"" + m_onScreen->ad.name + "\"");
            if (openLink) openLink(m_onScreen->ad.link);
            Raise(m_onScreen->client, AdNoticeKind::LeftApplication, Now());
        }
    }
    Tick();
}

void HouseAdNetwork::Tick() {
    OnScreen& s = *m_onScreen;
    double t = Now() - s.shownAt;
    bool video = s.format == AdFormat::Rewarded;
    double end = video ? m_settings.videoSeconds : m_settings.closeButtonDelay;
    // The small tolerance keeps rounding in summed frame times from delaying the reward by a
    // frame. RewardAfterClose is left out here so that Close finds the reward still owed.
    if (video && t + 1e-9 >= m_settings.videoSeconds && !s.rewardRaised && s.ending != AdEnding::RewardAfterClose) {
        s.rewardRaised = true;
        Raise(s.client, AdNoticeKind::Rewarded, Now(), m_settings.reward);
        if (s.ending == AdEnding::DuplicateReward) Raise(s.client, AdNoticeKind::Rewarded, Now(), m_settings.reward);
    }
    switch (s.ending) {
        case AdEnding::Player: break;
        case AdEnding::CloseEarly:
            // For a video this falls at least half a second before its end, by the limit in
            // Configure, so no reward is raised.
            if (t + 1e-9 >= m_settings.closeButtonDelay) Close();
            break;
        case AdEnding::Complete:
        case AdEnding::RewardAfterClose:
        case AdEnding::DuplicateReward:
            // With a delay of 3 and a video of 8, a rewarded ad closes at 8.5 s and an
            // interstitial at 3.5 s. Close destroys what s refers to, so nothing may use s after
            // it.
            if (t + 1e-9 >= std::max(end, m_settings.closeButtonDelay) + 0.5) Close();
            break;
    }
}

void HouseAdNetwork::Close() {
    if (!m_onScreen) return;
    // Copied because the reset on the next line destroys the original, and the rest still needs
    // its client, format and ending.
    OnScreen s = *m_onScreen;
    m_onScreen.reset();
    double t = Now() - s.shownAt;
    bool watched = s.format == AdFormat::Rewarded && t + 1e-9 >= m_settings.videoSeconds;
    auto it = m_clients.find(s.client);
    if (it != m_clients.end()) it->second.showing = false;
    if (s.format == AdFormat::Rewarded)
        Log(watched ? "House ad closed: the video was watched to the end"
                    : "House ad closed: the video was closed before its end, " + std::to_string(static_cast<int>(t)) +
                          " s of " + std::to_string(static_cast<int>(m_settings.videoSeconds)));
    else
        Log("House ad closed");
    double due = Now() + m_settings.dismissDelay;
    // WhilePaused handles taps before Tick. If the last frame was at 7.99 s and the close tap
    // comes at 8.01 s of an 8 s video, Tick has not raised the reward, so it is raised here.
    bool owed = watched && !s.rewardRaised;  // the video ended in this very frame
    if (owed && s.ending != AdEnding::RewardAfterClose) Raise(s.client, AdNoticeKind::Rewarded, Now(), m_settings.reward);
    Raise(s.client, AdNoticeKind::Closed, due);
    // Posted after Closed and with the same due time, whereas the ordinary reward above is due at
    // once and so ahead of the dismiss delay.
    if (owed && s.ending == AdEnding::RewardAfterClose) Raise(s.client, AdNoticeKind::Rewarded, due, m_settings.reward);
}

// ---- screen -----------------------------------------------------------------------------

std::optional<AdFormat> HouseAdNetwork::FullScreenAd() const {
    if (!m_onScreen) return std::nullopt;
    return m_onScreen->format;
}

bool HouseAdNetwork::CloseButtonShown() const {
    return m_onScreen && Now() - m_onScreen->shownAt + 1e-9 >= m_settings.closeButtonDelay;
}

bool HouseAdNetwork::CloseButtonRect(Rect& px) const {
    if (!CloseButtonShown()) return false;
    px = CloseRect();
    return true;
}

Rect HouseAdNetwork::Column() const {
    Vec2 s = Input::screenSize;
    // A 9:16 column, centred. A 1920 x 1080 screen gives a width of 607.5 starting at x = 656.25;
    // a 1080 x 2400 phone uses its full width.
    float w = std::min(s.x, s.y * 9.0f / 16.0f);
    return {(s.x - w) * 0.5f, 0, w, s.y};
}

Rect HouseAdNetwork::CloseRect() const {
    Rect c = Column();
    // Sizes are laid out for a column 720 units wide; u turns them into pixels. At 1080 pixels u
    // is 1.5, so the button is 156 pixels square.
    float u = c.w / 720.0f;
    return {c.x + 24 * u, 24 * u, 104 * u, 104 * u};
}

Rect HouseAdNetwork::InstallRect() const {
    Rect c = Column();
    float u = c.w / 720.0f;
    // Measured from the bottom edge, so it keeps its distance there on taller screens.
    return {c.x + (c.w - 400 * u) * 0.5f, c.h - 250 * u, 400 * u, 124 * u};
}

const HouseAdNetwork::ClientState* HouseAdNetwork::VisibleBanner() const {
    for (auto& [id, c] : m_clients)
        if (c.format == AdFormat::Banner && c.loaded && c.visible) return &c;
    return nullptr;
}

bool HouseAdNetwork::BannerRect(Rect& px) const {
    if (!VisibleBanner()) return false;
    Vec2 s = Input::screenSize;
    float h = m_settings.bannerPixels > 0 ? m_settings.bannerPixels : AdaptiveBannerPixels(s);
    // A height from the settings may exceed a small window, so it is cut to the screen.
    px = {0, 0, s.x, std::min(h, s.y)};
    return true;
}

bool HouseAdNetwork::TakesPointerAt(Vec2 p) const {
    // A full-screen ad takes touches beside its column as well.
    if (m_onScreen) return true;
    Rect b;
    return BannerRect(b) && b.Contains(p);
}

float HouseAdNetwork::AdaptiveBannerPixels(Vec2 screen) {
    if (!(screen.x > 0 && screen.y > 0)) return 0;
    // Pixels per device-independent pixel, as if the screen were a phone's
    // (360 x 640 of them) or a wider one of the same height.
    float density = std::max(0.25f, std::min(screen.x / 360.0f, screen.y / 640.0f));
    // On 1080 x 1920 the density is 3 and the width 360 units, so 56.25 rounds to 56 and the
    // result is 168 pixels. On 1920 x 1080 the density is 1.6875 and the clamp to 90 gives 152.
    float dp = std::clamp(std::round(screen.x / density * 50.0f / 320.0f), 50.0f, 90.0f);
    return std::min(std::round(dp * density), std::floor(screen.y * 0.15f));
}

void HouseAdNetwork::Paint(AdPainter& p) const {
    // The banner is not drawn while a full-screen ad is up.
    if (const ClientState* b = VisibleBanner(); b && !m_onScreen) {
        Rect r;
        BannerRect(r);
        // The strip is designed 168 units high, and its contents scale with the height, not the
        // width.
        float h = r.h, u = h / 168.0f;
        p.Picture(kBannerBack, r);
        float icon = h * 0.72f;
        p.Picture(b->ad.icon, {h * 0.16f, (h - icon) * 0.5f, icon, icon});
        float textX = h * 0.16f + icon + 28 * u;
        float buttonW = 250 * u, buttonH = 84 * u;
        Rect button{r.w - buttonW - 30 * u, (h - buttonH) * 0.5f, buttonW, buttonH};
        // On a narrow strip the button could leave no room for the text; the minimum keeps the
        // width positive.
        float textW = std::max(10.0f, button.x - 24 * u - textX);
        p.Label(b->ad.name, {textX, h * 0.16f, textW, h * 0.38f}, 46 * u, kPlum, false);
        p.Label(b->ad.tagline, {textX, h * 0.54f, textW, h * 0.3f}, 32 * u, kPlumSoft, false);
        p.Picture(kInstall, button);
        p.Label(kGet, button, 40 * u, Color::White(), true);
        p.Fill({r.w - 64 * u, 6 * u, 56 * u, 34 * u}, kBadge);
        p.Label(kAd, {r.w - 64 * u, 6 * u, 56 * u, 34 * u}, 24 * u, kPlum, true);
    }
    if (!m_onScreen) return;
    const OnScreen& s = *m_onScreen;
    Vec2 screen = Input::screenSize;
    Rect c = Column();
    float u = c.w / 720.0f;
    double t = Now() - s.shownAt;
    p.Fill({0, 0, screen.x, screen.y}, s.ad.color);
    // The picture gently bobs while the ad plays.
    float heroW = 660 * u, heroH = heroW * 440.0f / 640.0f;
    float bob = static_cast<float>(std::sin(t * 2.2)) * 10 * u;
    Rect hero{c.x + (c.w - heroW) * 0.5f, 170 * u + bob, heroW, heroH};
    float edge = 6 * u;
    p.Fill({hero.x - edge, hero.y - edge, hero.w + 2 * edge, hero.h + 2 * edge}, kPlum);
    p.Picture(s.ad.picture, hero);
    float iconY = 170 * u + heroH + 40 * u;
    p.Picture(s.ad.icon, {c.x + (c.w - 170 * u) * 0.5f, iconY, 170 * u, 170 * u});
    p.Label(s.ad.name, {c.x + 30 * u, iconY + 190 * u, c.w - 60 * u, 80 * u}, 60 * u, kPlum, true);
    p.Label(s.ad.tagline, {c.x + 30 * u, iconY + 270 * u, c.w - 60 * u, 60 * u}, 38 * u, kPlumSoft, true);
    Rect install = InstallRect();
    p.Picture(kInstall, install);
    p.Label(kInstallText, install, 50 * u, Color::White(), true);
    Rect badge{c.x + (c.w - 90 * u) * 0.5f, 50 * u, 90 * u, 50 * u};
    p.Fill(badge, kBadge);
    p.Label(kAd, badge, 34 * u, kPlum, true);
    if (s.format == AdFormat::Rewarded) {
        double left = m_settings.videoSeconds - t;
        Rect disk{c.x + c.w - 128 * u, 24 * u, 104 * u, 104 * u};
        if (left > 1e-9) {
            p.Picture(kDisk, disk);
            // Rounds up, so 7.2 seconds left shows 8. Subtracting the tolerance keeps a rounding
            // remainder just above 3 from showing 4.
            p.Label(std::to_string(static_cast<int>(std::ceil(left - 1e-9))), disk, 50 * u, kPlum, true);
        } else {
            p.Label(kEarned, {c.x + 30 * u, 120 * u, c.w - 60 * u, 50 * u}, 40 * u, kPlum, true);
        }
        // The ad can stay up after the video ends, so the bar is held at full. Configure keeps
        // videoSeconds at 0.5 or more, so the division is sound.
        float frac = static_cast<float>(std::clamp(t / m_settings.videoSeconds, 0.0, 1.0));
        Rect track{c.x + 50 * u, c.h - 80 * u, c.w - 100 * u, 20 * u};
        p.Fill(track, kTrack);
        p.Fill({track.x, track.y, track.w * frac, track.h}, kProgress);
    }
    // Drawn last so that it lies above the rest of the ad.
    if (CloseButtonShown()) p.Picture(kClose, CloseRect());
}

}  // namespace engine
