/*
 * Checks how particle systems emit, age, stop and control their children, and which space a line
 * renderer's points are in. Most particle tests take a system from MakeBurst, adjust it, play it,
 * step the harness and count the live particles.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "support/FrameHarness.h"

namespace engine {
namespace {

// Returns a stopped system that the caller must play: five particles at once, each living 0.5 s at
// 2 m/s, in a single 1 s cycle. The component belongs to the harness's world, so the pointer is
// good only while that lives.
ParticleSystem* MakeBurst(test::FrameHarness& h, const char* name) {
    GameObject* o = h.Create(name);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Stop();  // play-on-awake started it
    ps->loop = false;
    ps->duration = 1.0f;
    // With no steady rate only the burst emits, which keeps the counts exact.
    ps->rateOverTime = 0;
    ps->burstCount = 5;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 2;
    return ps;
}

TEST(ParticleSystem, PlaysOnAwakeByDefault) {
    test::FrameHarness h;
    auto* ps = h.Create("Sparks")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    h.StepSeconds(1);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST(ParticleSystem, BurstLivesItsLifetimeThenTheSystemStops) {
    test::FrameHarness h;
    ParticleSystem* ps = MakeBurst(h, "Emoji");
    ps->transform().SetPosition({2, 3, 5});
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // Play itself emits the burst, before any step, so the particles still sit at the system's
    // position.
    ASSERT_EQ(ps->particleCount(), 5);
    for (const Particle& p : ps->particles()) EXPECT_EQ(p.position, (Vec3{2, 3, 5}));
    h.StepSeconds(0.25f);
    EXPECT_EQ(ps->particleCount(), 5);
    for (const Particle& p : ps->particles())
        EXPECT_NEAR(Vec3::Distance(p.position, {2, 3, 5}), 2 * p.age, 1e-3) << "moves at start speed";
    // Now 0.55 s in, past the 0.5 s lifetime but short of the 1 s cycle.
    h.StepSeconds(0.3f);
    EXPECT_EQ(ps->particleCount(), 0) << "half-second lifetime is over";
    EXPECT_TRUE(ps->isPlaying()) << "the one-second cycle is still running";
    // At 1.05 s the cycle is over, and without looping the system stops by itself.
    h.StepSeconds(0.5f);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, StopKeepsLiveParticlesClearRemovesThem) {
    test::FrameHarness h;
    ParticleSystem* ps = MakeBurst(h, "Dust");
    ps->Play();
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3) << "emit works without playing";
}

TEST(ParticleSystem, PlayAndStopReachChildSystems) {
    test::FrameHarness h;
    ParticleSystem* parent = MakeBurst(h, "Effect");
    ParticleSystem* child = MakeBurst(h, "Trail");
    child->transform().SetParent(&parent->transform());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // With both flags set the stop reaches the child and removes its live particles, which a plain
    // Stop leaves alive.
    parent->Stop(true, true);
    EXPECT_FALSE(child->isPlaying());
    EXPECT_EQ(child->particleCount(), 0);
}

TEST(ParticleSystem, RateEmitsPerSecondUpToTheCap) {
    test::FrameHarness h;
    ParticleSystem* ps = MakeBurst(h, "Smoke");
    ps->loop = true;
    ps->burstCount = 0;
    ps->rateOverTime = 30;
    // No particle can die during the two seconds, so the count equals the number emitted.
    ps->startLifetime = 100;
    ps->maxParticles = 1000;
    ps->Play();
    h.StepSeconds(1);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    // Another second at 30 would make about 60; emission halts at 40.
    ps->maxParticles = 40;
    h.StepSeconds(1);
    EXPECT_EQ(ps->particleCount(), 40);
}

TEST(LineRenderer, LocalPointsFollowTheNode) {
    test::FrameHarness h;
    GameObject* o = h.Create("Band");
    o->transform().SetPosition({0, 1, 0});
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {-1, 0, 0});
    line->SetPosition(2, {1, 0, 0});
    // Points are in world space by default, so the node's height is ignored; in local space the
    // same point becomes (1, 0, 0) + (0, 1, 0).
    EXPECT_EQ(line->WorldPositions()[2], (Vec3{1, 0, 0}));
    line->useWorldSpace = false;
    EXPECT_TRUE(Vec3::ApproxEqual(line->WorldPositions()[2], {1, 1, 0}));
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 1.0f);
    LogCapture capture;
    // Index 3 is one past the end: the write is dropped, the list does not grow, and repeating it
    // adds no second warning.
    line->SetPosition(3, {9, 9, 9});
    line->SetPosition(3, {9, 9, 9});
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_EQ(line->positionCount(), 3);
}

}  // namespace
}  // namespace engine
