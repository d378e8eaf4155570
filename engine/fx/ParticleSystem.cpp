/*
 * Emits, moves and draws particles held in a pool whose first m_count entries are the live ones.
 * Enabling puts a system in s_enabled, the list that both the simulation and the world drawing
 * walk. Play restarts the clock and fires the burst, and Simulate then ages and moves particles
 * before emitting new ones. Draw works out colour and size from each particle's age and changes no
 * state.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// Particle systems outside every canvas are drawn among the world's sprites.
void CollectWorld(std::vector<RenderSystem::WorldDraw>& out) {
    for (ParticleSystem* p : ParticleSystem::All())
        if (p->isActiveAndEnabled() && !Canvas::RootCanvasOf(p->gameObject()))
            out.push_back(RenderSystem::WorldDraw::Of(p, p, p->sortingOrder));
}
// The initialiser registers the collector during static initialisation; the comma expression only
// supplies a value for the constant.
const bool kDrawnInTheWorld = (RenderSystem::AddWorldDrawables(&CollectWorld), true);
}  // namespace

ENGINE_REGISTER(ParticleSystem)
void ParticleSystem::Bind(ClassBuilder<ParticleSystem>& b) {
    ENGINE_FIELD(b, sprite);
    ENGINE_FIELD(b, duration);
    ENGINE_FIELD(b, looping);
    ENGINE_FIELD(b, playOnAwake);
    ENGINE_FIELD(b, emissionRate);
    ENGINE_FIELD(b, burstCount);
    ENGINE_FIELD(b, maxParticles);
    ENGINE_FIELD(b, startLifetime);
    ENGINE_FIELD(b, startSpeed);
    ENGINE_FIELD(b, startSize);
    ENGINE_FIELD(b, startColor);
    ENGINE_FIELD(b, endColor);
    ENGINE_FIELD(b, endSizeScale);
    ENGINE_FIELD(b, gravity);
    ENGINE_FIELD(b, startRotation);
    ENGINE_FIELD(b, rotationSpeed);
    ENGINE_FIELD(b, shapeRadius);
    ENGINE_FIELD(b, emitAngle);
    ENGINE_FIELD(b, spread);
    ENGINE_FIELD(b, sortingOrder);
    ENGINE_FIELD(b, seed);
    ENGINE_FIELD(b, isPlaying);
    ENGINE_METHOD(b, Play);
    ENGINE_METHOD(b, Stop);
    ENGINE_METHOD(b, Clear);
    ENGINE_METHOD(b, Emit);
}

// Leaves the shared list here as well, so no dangling pointer remains if OnDisable did not run.
ParticleSystem::~ParticleSystem() { std::erase(s_enabled, this); }

void ParticleSystem::Awake() {
    m_rng = static_cast<uint32_t>(seed) * 2654435761u + 1u;
    // Xorshift never leaves zero, so a zero state would make every draw the same.
    if (m_rng == 0) m_rng = 1;
    EnsurePool();
}

void ParticleSystem::OnEnable() {
    // A second entry in the list would step the system twice per frame.
    if (std::find(s_enabled.begin(), s_enabled.end(), this) == s_enabled.end()) s_enabled.push_back(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    std::erase(s_enabled, this);
    Stop();
    Clear();
}

void ParticleSystem::EnsurePool() {
    size_t want = static_cast<size_t>(std::max(0, maxParticles));
    if (m_pool.size() == want) return;
    m_pool.resize(want);
    // Shrinking the pool drops the particles past its new end, so the live count must follow.
    m_count = std::min(m_count, static_cast<int>(want));
}

float ParticleSystem::Random(Vec2 range) {
    // xorshift32: the same sequence on every run and machine.
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    // Uses the top 24 bits, which a float holds exactly, so u is at least 0 and below 1.
    float u = static_cast<float>(m_rng >> 8) * (1.0f / 16777216.0f);
    return range.x + (range.y - range.x) * u;
}

void ParticleSystem::Play() {
    // A call while emitting does nothing, so the burst is not repeated. Once emission has ended,
    // Play starts again and keeps the particles still alive.
    if (m_emitting) return;
    EnsurePool();
    isPlaying = true;
    m_emitting = true;
    m_time = 0;
    m_emitDebt = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    m_emitting = false;
    isPlaying = false;
}

void ParticleSystem::Clear() { m_count = 0; }

void ParticleSystem::Emit(int count) {
    int room = static_cast<int>(m_pool.size()) - m_count;
    // Whatever does not fit in the pool is dropped, not queued; a negative count emits nothing.
    count = std::min(count, room);
    for (int k = 0; k < count; ++k) {
        Particle& p = m_pool[static_cast<size_t>(m_count++)];
        // With emitAngle 90 and spread 40 the direction lies between 70 and 110. The order of the
        // Random calls here is part of the seeded sequence: changing it changes every run.
        float dirRad = (emitAngle + Random({-spread * 0.5f, spread * 0.5f})) * kDeg2Rad;
        float posRad = Random({0, 360}) * kDeg2Rad;
        // The square root spreads particles evenly over the disc's area; a plain factor would
        // crowd the centre. A draw of 0.25 lands at half the radius.
        float radius = shapeRadius * std::sqrt(Random({0, 1}));
        p.position = Vec2{std::cos(posRad), std::sin(posRad)} * radius;
        p.velocity = Vec2{std::cos(dirRad), std::sin(dirRad)} * Random(startSpeed);
        p.age = 0;
        // Keeps the lifetime above zero, as Draw divides by it.
        p.lifetime = std::max(0.001f, Random(startLifetime));
        p.size = Random(startSize);
        p.rotation = Random(startRotation);
        p.rotationSpeed = Random(rotationSpeed);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (int i = 0; i < m_count;) {
        Particle& p = m_pool[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put because that particle has not
            // had its step yet.
            p = m_pool[static_cast<size_t>(--m_count)];  // the order stays deterministic
            continue;
        }
        // Velocity changes before position, so this step's gravity already affects the move.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        ++i;
    }
    // Emission comes after the movement loop, so new particles are first drawn at age 0 where they
    // were emitted.
    if (m_emitting) {
        m_time += dt;
        float emitTime = dt;
        bool ended = duration > 0 && m_time >= duration;
        // With duration 1, dt 0.1 and m_time now 1.05, only 0.05 seconds count.
        if (ended && !looping) emitTime -= m_time - duration;  // nothing after the end
        // The fraction carries over between steps: at rate 10 and dt 0.016 each step adds 0.16, so
        // the seventh reaches 1.12, emits one and keeps 0.12.
        m_emitDebt += std::max(0.0f, emissionRate) * emitTime;
        int n = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(n);
        Emit(n);
        if (ended) {
            if (looping) {
                // The overshoot carries into the next round, so loops do not drift. A step
                // spanning several durations still fires one burst.
                m_time = std::fmod(m_time, duration);
                Emit(burstCount);
            } else {
                m_emitting = false;
            }
        }
    }
    if (!m_emitting && isPlaying && m_count == 0) isPlaying = false;
}

void ParticleSystem::SpriteSize(DrawContext& ctx, int& w, int& h) const {
    // Sized for the largest a particle can get, so one texture serves them all.
    float biggest = std::max(startSize.x, startSize.y) * std::max(1.0f, endSizeScale);
    Vec2 natural{1, 1};
    if (!ctx.textures->NaturalSize(sprite, natural) || natural.y <= 0) natural = {1, 1};
    h = static_cast<int>(std::lround(biggest * ctx.PixelsPerUnitY()));
    w = static_cast<int>(std::lround(biggest * natural.x / natural.y * ctx.PixelsPerUnitX()));
}

void ParticleSystem::Draw(DrawContext& ctx) {
    if (m_count == 0) return;
    SDL_Texture* tex = nullptr;
    float aspect = 1;
    if (!sprite.empty()) {
        int w, h;
        SpriteSize(ctx, w, h);
        if (w <= 0 || h <= 0) return;
        tex = ctx.textures->Get(sprite, w, h);
        // A sprite without a texture draws nothing; plain squares are only for an empty sprite
        // path.
        if (!tex) return;
        aspect = static_cast<float>(w) / static_cast<float>(h);
    }
    for (int i = 0; i < m_count; ++i) {
        const Particle& p = m_pool[static_cast<size_t>(i)];
        float t = p.age / p.lifetime;
        Color c = Color::Lerp(startColor, endColor, t);
        c.a *= ctx.alpha;
        float s = p.size * Lerp(1, endSizeScale, t);
        if (c.a <= 0 || s <= 0) continue;
        Affine m = ctx.toScreen * Affine::TRS(p.position, p.rotation, {1, 1});
        // Centred on the origin, so the particle turns about its middle. Size is in the rectangle,
        // as the matrix has scale 1.
        Rect r{-s * aspect * 0.5f, -s * 0.5f, s * aspect, s};
        if (tex)
            ctx.renderer->DrawTexture(tex, nullptr, r, m, c);
        else
            ctx.renderer->FillRect(r, m, c);
    }
}

void ParticleSystem::Prewarm(DrawContext& ctx) {
    if (sprite.empty()) return;
    int w, h;
    // The same size calculation as in Draw, so with the same context scale Draw asks for the size
    // prepared here.
    SpriteSize(ctx, w, h);
    if (w > 0 && h > 0) ctx.textures->Prewarm(sprite, w, h);
}

}  // namespace engine
