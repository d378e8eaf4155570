// A particle effect: sprites emitted from a point or a disc, moving under
// gravity, fading from startColor to endColor over their lifetime.
//
// Units are those of the space the object lives in: canvas units under a
// canvas, world units elsewhere (sizes, speeds, gravity, shapeRadius).
// Particles live in the object's local space and move with it. Ranges are
// (min, max) pairs; angles are degrees, emitAngle 90 is up, spread the width
// of the cone (360: all around).
//
// Play() starts emitting: burstCount at once, then emissionRate per second
// for `duration` seconds (again from the start, burst included, when
// looping). Stop() stops emitting; live particles finish their lives. Clear()
// removes them. isPlaying: from Play until Stop, or until a non-looping effect
// has finished and its last particle died.
//
// Advanced by ParticleSimulation (the frame loop's Animate hook) on
// Time::deltaTime, in a pool of maxParticles made at Awake and Play (none per
// frame). The random sequence is seeded per system (`seed`), so runs repeat.
// Drawn with its canvas in hierarchy order (CanvasRenderer), or among the
// world sprites by sortingOrder otherwise.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

namespace engine {

class ParticleSystem : public Behaviour, public Drawable {
    ENGINE_CLASS(ParticleSystem, Behaviour)
public:
    std::string sprite;  // content path; empty: plain squares
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;
    float emissionRate = 10;
    int burstCount = 0;
    int maxParticles = 100;
    Vec2 startLifetime{1, 1};
    Vec2 startSpeed{1, 2};
    Vec2 startSize{0.2f, 0.4f};
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float endSizeScale = 1;  // size multiplier reached at the end of a life
    Vec2 gravity;
    Vec2 startRotation;
    Vec2 rotationSpeed;
    float shapeRadius = 0;
    float emitAngle = 90;
    float spread = 360;
    int sortingOrder = 0;
    int seed = 1;
    bool isPlaying = false;

    ~ParticleSystem() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Stop();
    void Clear();
    void Emit(int count);
    bool isEmitting() const { return m_emitting; }
    int particleCount() const { return m_count; }

    // One step of dt seconds (ParticleSimulation calls it every frame).
    void Simulate(float dt);
    Space drawSpace() const override { return Space::Either; }
    void Draw(DrawContext& ctx) override;
    void Prewarm(DrawContext& ctx) override;

    struct Particle {
        Vec2 position, velocity;
        float age, lifetime, size, rotation, rotationSpeed;
    };
    const Particle& particle(int i) const { return m_pool[static_cast<size_t>(i)]; }

    static const std::vector<ParticleSystem*>& All() { return s_enabled; }

private:
    float Random(Vec2 range);
    void EnsurePool();
    void SpriteSize(DrawContext& ctx, int& w, int& h) const;

    std::vector<Particle> m_pool;
    int m_count = 0;
    bool m_emitting = false;
    float m_time = 0;
    float m_emitDebt = 0;
    uint32_t m_rng = 1;
    static inline std::vector<ParticleSystem*> s_enabled;
};

}  // namespace engine
