// Particle effects stepped frame by frame.
#include "engine/fx/ParticleSystem.h"
#include "tests/ui/UiFixture.h"

namespace uitest {
namespace {

class ParticleSystemTest : public UiFixture {
protected:
    // Loads a scene with one effect and returns it. The setup runs while the scene is still being
    // built, so its values are in place before the effect wakes and perhaps plays. It runs after
    // the defaults here, no steady emission and a lifetime of exactly 0.5 s, and may override
    // them. The scene owns the effect, so the pointer is for use only until the next load.
    ParticleSystem* LoadEffect(const std::function<void(ParticleSystem&)>& setup) {
        ParticleSystem* ps = nullptr;
        Load([&](Scene& s) {
            ps = Root(s, "Effect")->AddComponent<ParticleSystem>();
            ps->emissionRate = 0;
            ps->startLifetime = {0.5f, 0.5f};
            setup(*ps);
        });
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstAtPlayAndLifetimesEnd) {
    ParticleSystem* ps = LoadEffect([](ParticleSystem& p) {
        p.burstCount = 12;
        p.looping = false;
        p.duration = 0.2f;
    });
    EXPECT_TRUE(ps->isPlaying) << "plays on awake";
    // The burst is out as soon as the scene has loaded, before any frame is stepped.
    EXPECT_EQ(ps->particleCount(), 12);
    Step(29);  // 0.483 s
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying);
    // 31 frames are 0.517 s, past the 0.5 s lifetime. The duration of 0.2 s ended long before, but
    // the effect counted as playing while particles were alive.
    Step(2);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying) << "finished: not looping and nothing left";
}

TEST_F(ParticleSystemTest, RateLoopingAndThePoolLimit) {
    ParticleSystem* ps = LoadEffect([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.emissionRate = 30;
        p.burstCount = 5;
        p.duration = 0.5f;
        // The lifetime outlasts the 1.5 s stepped here, so the count depends on emission and the
        // limit alone.
        p.startLifetime = {10, 10};
        p.maxParticles = 40;
    });
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    Step(15);  // 0.25 s at 30 per second
    // 0.25 s at 30 per second makes 7.5, of which 7 are out. The half is carried over, so the next
    // quarter brings the total to 15.
    EXPECT_EQ(ps->particleCount(), 5 + 7);
    Step(15);  // the loop restarts: another burst
    EXPECT_EQ(ps->particleCount(), 5 + 15 + 5);
    Step(60);
    // Emission alone would add 30 to the 25 alive, giving 55 even without further bursts, so the
    // count stops at the limit.
    EXPECT_EQ(ps->particleCount(), 40);
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesAndClearRemovesThem) {
    ParticleSystem* ps = LoadEffect([](ParticleSystem& p) { p.emissionRate = 60; });
    Step(20);
    int live = ps->particleCount();
    // At 60 per second each frame adds one, and after 0.333 s the oldest has not yet reached its
    // 0.5 s.
    ASSERT_EQ(live, 20);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying);
    Step();
    EXPECT_LE(ps->particleCount(), live);
    EXPECT_GT(ps->particleCount(), 0) << "the ones alive finish their lives";
    // With the step before, 31 frames have passed since the stop, so even the youngest particle
    // has outlived its 0.5 s.
    Step(30);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    Step(10);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(false);
    EXPECT_FALSE(ps->isPlaying);
}

TEST_F(ParticleSystemTest, MotionIsDeterministicPerSeed) {
    // Each run loads the scene afresh and returns the x and y of every live particle in one list.
    // 25 frames at 20 per second emit 8 particles, all still within their lifetime.
    auto run = [&](int seed) {
        ParticleSystem* ps = LoadEffect([seed](ParticleSystem& p) {
            p.seed = seed;
            p.emissionRate = 20;
            p.startSpeed = {1, 3};
            p.gravity = {0, -9.8f};
            p.shapeRadius = 0.5f;
        });
        Step(25);
        std::vector<float> out;
        for (int i = 0; i < ps->particleCount(); ++i) {
            out.push_back(ps->particle(i).position.x);
            out.push_back(ps->particle(i).position.y);
        }
        return out;
    };
    std::vector<float> a = run(7), b = run(7), c = run(8);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, ParticlesUnderACanvasDrawInCanvasUnits) {
    // The effect needs a canvas as its parent, so the scene is built here instead of through
    // LoadEffect.
    Load([&](Scene& s) {
        GameObject* canvas = MakeCanvas(s);
        auto* ps = Ui(canvas, "Sparkles", {200, 0})->AddComponent<ParticleSystem>();
        ps->emissionRate = 0;
        ps->burstCount = 1;
        // Without speed the single particle stays at the centre of its object, where the first
        // pixel is read.
        ps->startSpeed = {0, 0};
        ps->startSize = {80, 80};
        ps->startColor = ps->endColor = {1, 0, 0, 1};
    });
    Step();
    render->Render();
    EXPECT_TRUE(Near(PixelAtCanvas({200, 0}), {255, 0, 0, 255}));
    // Half of 80 is 40, so a point 60 units up must show what lies behind; a particle drawn at a
    // larger scale would cover it.
    EXPECT_TRUE(Near(PixelAtCanvas({200, 60}), {252, 242, 224, 255})) << "80 units wide, not more";
}

}  // namespace
}  // namespace uitest
