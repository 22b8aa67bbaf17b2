/*
 * Checks how a rigid body's velocity answers forces, torques, explosions, gravity, drag and
 * constraints. Each test builds its own PhysicsScene with one ball, usually with gravity and
 * angular drag off, and compares the result with a figure worked out by hand. Force and
 * Acceleration act over a step, so their tests step again before reading the velocity; Impulse and
 * VelocityChange act at once, so several tests read it straight after the call. The table-driven
 * suites start with one step at rest, then apply the input from their case.
 */
#include "PhysicsScene.h"

using namespace engine;
using namespace engine::test;

namespace {

// A ball of radius 0.5 floating with gravity off: I = 2/5 m r² = 0.1 m.
GameObject* FloatingBall(PhysicsScene& s, float mass, Vec3 at = Vec3::zero()) {
    // Linear drag is left as the component sets it; a test that needs drag sets its own. The
    // returned pointer stays usable as long as the scene has not destroyed the ball.
    GameObject* ball = s.Ball("Ball", at, 0.5f, mass);
    Rigidbody& rb = BodyOf(ball);
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    return ball;
}

// Shared by the force and torque suites: input is a force or a torque, and deltaV a linear or an
// angular velocity. The ball starts at rest, so the change equals the velocity read at the end.
struct ForceCase {
    const char* label;
    ForceMode mode;
    float mass;
    Vec3 input;
    Vec3 deltaV;  // after one 0.02 s step
};
// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter, so it
// must stay in the namespace of the struct. Without it a failure would show the raw bytes of the
// case.
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.label; }

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModeTest, LinearVelocityChangeAfterOneStep) {
    const ForceCase& c = GetParam();
    PhysicsScene s;
    Rigidbody& rb = BodyOf(FloatingBall(s, c.mass));
    // With gravity off this step leaves the ball at rest, so the velocity read at the end comes
    // from the input alone.
    s.Steps(1);
    rb.AddForce(c.input, c.mode);
    s.Steps(1);
    // ForceMass2 gives 10 · 0.02 / 2 = 0.1 m/s, and ImpulseMass2 gives (10, 0, -4) / 2 = (5, 0,
    // -2).
    EXPECT_TRUE(Near(rb.velocity(), c.deltaV, 1e-4f));
}

// Each mode appears with two masses, so a mode that wrongly used or ignored the mass would fail
// one of its cases. The label becomes part of the test name and must be unique in the suite, with
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(
                             // Force over one step: F·dt/m.
                             ForceCase{"ForceMass2", ForceMode::Force, 2, {10, 0, 0}, {0.1f, 0, 0}},
                             ForceCase{"ForceMass4", ForceMode::Force, 4, {0, 10, 0}, {0, 0.05f, 0}},
                             // Acceleration over one step: a·dt, whatever the mass.
                             ForceCase{"AccelerationMass1", ForceMode::Acceleration, 1, {10, 0, 0}, {0.2f, 0, 0}},
                             ForceCase{"AccelerationMass4", ForceMode::Acceleration, 4, {10, 0, 0}, {0.2f, 0, 0}},
                             // Impulse: J/m at once.
                             ForceCase{"ImpulseMass2", ForceMode::Impulse, 2, {10, 0, -4}, {5, 0, -2}},
                             ForceCase{"ImpulseMass4", ForceMode::Impulse, 4, {10, 0, 0}, {2.5f, 0, 0}},
                             // Velocity change: as given, whatever the mass.
                             ForceCase{"VelocityChangeMass1", ForceMode::VelocityChange, 1, {0, 3, 0}, {0, 3, 0}},
                             ForceCase{"VelocityChangeMass4", ForceMode::VelocityChange, 4, {0, 3, 0}, {0, 3, 0}}),
                         [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.label); });

class TorqueModeTest : public ::testing::TestWithParam<ForceCase> {};

TEST_P(TorqueModeTest, AngularVelocityChangeAfterOneStep) {
    const ForceCase& c = GetParam();
    PhysicsScene s;
    Rigidbody& rb = BodyOf(FloatingBall(s, c.mass));
    s.Steps(1);
    rb.AddTorque(c.input, c.mode);
    s.Steps(1);
    EXPECT_TRUE(Near(rb.angularVelocity(), c.deltaV, 1e-4f));
    // A torque has no linear part, so the centre must stay still, here to a tighter tolerance than
    // the spin.
    EXPECT_TRUE(Near(rb.velocity(), Vec3::zero(), 1e-6f));
}

// All cases use mass 2, so the inertia of 0.2 shows only in two of them: Force gives 1 · 0.02 /
// 0.2 = 0.1 rad/s and Impulse gives 1 / 0.2 = 5 rad/s. Acceleration and VelocityChange leave the
// inertia out.
INSTANTIATE_TEST_SUITE_P(
    Modes, TorqueModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 2, {0, 1, 0}, {0, 0.1f, 0}},  // τ·dt/I, I = 0.2
                      ForceCase{"Acceleration", ForceMode::Acceleration, 2, {0, 1, 0}, {0, 0.02f, 0}},
                      ForceCase{"Impulse", ForceMode::Impulse, 2, {0, 1, 0}, {0, 5, 0}},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 2, {0, 1, 0}, {0, 1, 0}}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.label); });

TEST(ForceTest, RelativeForceAndTorqueFollowTheBodysRotation) {
    PhysicsScene s;
    GameObject* ball = FloatingBall(s, 1);
    ball->transform().SetRotation(Quat::Euler(0, 90, 0));  // forward now points along +x
    s.Steps(1);
    Rigidbody& rb = BodyOf(ball);
    // Both inputs are in the body's own axes. After the quarter turn about y, local +z is world
    // +x, so (0, 0, 2) becomes (2, 0, 0) and the torque about local z becomes a spin about world
    // x. VelocityChange acts at once, so no step follows.
    rb.AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
    rb.AddRelativeTorque({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_TRUE(Near(rb.velocity(), {2, 0, 0}, 1e-4f));
    EXPECT_TRUE(Near(rb.angularVelocity(), {1, 0, 0}, 1e-4f));
}

TEST(ForceTest, ImpulseOffCentreAlsoSpins) {
    PhysicsScene s;
    Rigidbody& rb = BodyOf(FloatingBall(s, 2));
    s.Steps(1);
    // The point is given in world space and the ball sits at the origin, so r = (0.5, 0, 0). r × J
    // = (0, -0.5, 0), divided by I = 0.2 gives -2.5 rad/s about y, while the centre still gets the
    // full J/m = 0.5 m/s.
    rb.AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
    EXPECT_TRUE(Near(rb.velocity(), {0, 0, 0.5f}, 1e-4f));
    EXPECT_TRUE(Near(rb.angularVelocity(), {0, -2.5f, 0}, 1e-4f));  // (r × J) / I
}

TEST(ForceTest, KinematicBodiesIgnoreForces) {
    PhysicsScene s;
    Rigidbody& rb = BodyOf(FloatingBall(s, 1));
    rb.SetIsKinematic(true);
    // If this took effect, 100 m/s over five steps of 0.02 s would carry the ball 10 m up, far
    // outside the tolerance.
    rb.AddForce({0, 100, 0}, ForceMode::VelocityChange);
    s.Steps(5);
    EXPECT_TRUE(Near(rb.gameObject().transform().position(), Vec3::zero(), 1e-6f));
}

TEST(ForceTest, GravityPullsAtNineEightyOne) {
    PhysicsScene s;
    // Uses the plain Ball builder, since FloatingBall would turn gravity off. There is no ground,
    // so nothing interrupts the fall: 50 steps of 9.81 · 0.02 add up to 9.81 m/s.
    GameObject* ball = s.Ball("Ball", {0, 100, 0});
    s.Seconds(1);
    EXPECT_NEAR(BodyOf(ball).velocity().y, -9.81f, 1e-3f);
    // Switching gravity off must end the acceleration but keep the speed already gained, so the
    // same value is expected a second later.
    BodyOf(ball).SetUseGravity(false);
    s.Seconds(1);
    EXPECT_NEAR(BodyOf(ball).velocity().y, -9.81f, 1e-3f);
}

TEST(ForceTest, DragSlowsByItsFactorEachStep) {
    PhysicsScene s;
    Rigidbody& rb = BodyOf(FloatingBall(s, 1));
    rb.SetDrag(5);
    rb.SetVelocity({10, 0, 0});
    s.Steps(1);
    // Drag divides the speed: 10 / 1.1 = 9.09 m/s. The simpler form 10 · (1 - 0.1) would give 9,
    // which the tolerance tells apart.
    EXPECT_NEAR(rb.velocity().x, 10 / (1 + 5 * PhysicsScene::kStep), 1e-3f);
}

TEST(ForceTest, FrozenAxesDoNotMove) {
    PhysicsScene s;
    Rigidbody& rb = BodyOf(FloatingBall(s, 1));
    // X and Z stay free to move, so the push along x must survive while the y part is dropped.
    // Without the rotation freeze the torque impulse below would give 1 / 0.1 = 10 rad/s about
    // each axis.
    rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb.AddForce({1, 1, 0}, ForceMode::VelocityChange);
    rb.AddTorque({1, 1, 1}, ForceMode::Impulse);
    s.Steps(1);
    EXPECT_TRUE(Near(rb.velocity(), {1, 0, 0}, 1e-5f));
    EXPECT_TRUE(Near(rb.angularVelocity(), Vec3::zero(), 1e-6f));
}

// deltaV is read right after the explosion, with no step in between. The table keeps upwards at 0;
// the lift has a test of its own.
struct ExplosionCase {
    const char* label;
    Vec3 bodyAt;
    float radius;
    float upwards;
    Vec3 deltaV;  // impulse mode, force 10, unit mass
};
void PrintTo(const ExplosionCase& c, std::ostream* os) { *os << c.label; }

class ExplosionTest : public ::testing::TestWithParam<ExplosionCase> {};

TEST_P(ExplosionTest, PushesAwayFromTheCentreFallingOffToTheRadius) {
    const ExplosionCase& c = GetParam();
    PhysicsScene s;
    Rigidbody& rb = BodyOf(FloatingBall(s, 1, c.bodyAt));
    s.Steps(1);
    // The strength falls off in a straight line: 10 · (1 - d / radius), with d measured to the
    // ball's surface. For Farther d is 3.5, so 10 · (1 - 0.7) = 3, and with unit mass the impulse
    // equals the velocity. A radius of 0 means no limit and no falloff.
    rb.AddExplosionForce(10, Vec3::zero(), c.radius, c.upwards, ForceMode::Impulse);
    EXPECT_TRUE(Near(rb.velocity(), c.deltaV, 1e-3f));
}

// Distances are from the centre to the nearest point of the ball (half a metre short of it).
INSTANTIATE_TEST_SUITE_P(
    Distances, ExplosionTest,
    ::testing::Values(ExplosionCase{"Close", {2, 0, 0}, 5, 0, {7, 0, 0}},            // 1.5 m: 70 %
                      ExplosionCase{"Farther", {4, 0, 0}, 5, 0, {3, 0, 0}},          // 3.5 m: 30 %
                      ExplosionCase{"OtherSide", {0, 0, -3}, 5, 0, {0, 0, -5}},      // 2.5 m: 50 %
                      ExplosionCase{"AtTheEdge", {5.4f, 0, 0}, 5, 0, {0.2f, 0, 0}},  // 4.9 m: 2 %
                      ExplosionCase{"JustBeyond", {5.6f, 0, 0}, 5, 0, {0, 0, 0}},
                      ExplosionCase{"FarBeyond", {20, 0, 0}, 5, 0, {0, 0, 0}},
                      ExplosionCase{"NoRadiusReachesAll", {100, 0, 0}, 0, 0, {10, 0, 0}},
                      ExplosionCase{"CentreInside", {0.2f, 0, 0}, 5, 0, {10, 0, 0}}),  // from within: full, outward
    [](const ::testing::TestParamInfo<ExplosionCase>& info) { return std::string(info.param.label); });

TEST(ExplosionTest, UpwardsModifierLifts) {
    PhysicsScene s;
    Rigidbody& rb = BodyOf(FloatingBall(s, 1, {3, 0, 0}));
    s.Steps(1);
    rb.AddExplosionForce(10, Vec3::zero(), 5, 1, ForceMode::Impulse);
    const Vec3 v = rb.velocity();
    EXPECT_GT(v.y, 0.5f);
    EXPECT_GT(v.x, 0);
    // The lift turns the push upward without adding to it: both x and y are positive, yet the
    // length is still what the distance alone gives.
    EXPECT_NEAR(v.Magnitude(), 5, 1e-3f);  // 2.5 m of 5: half the force
}

TEST(ExplosionTest, ForceModeActsOverTheStep) {
    PhysicsScene s;
    Rigidbody& rb = BodyOf(FloatingBall(s, 2, {2, 0, 0}));
    s.Steps(1);
    // Leaves out the lift and the mode; the expected result is that of no lift and
    // ForceMode::Force. The surface is 1.5 m away, so 70 % of 100 acts for 0.02 s on 2 kg: 0.7
    // m/s.
    rb.AddExplosionForce(100, Vec3::zero(), 5);
    s.Steps(1);
    EXPECT_TRUE(Near(rb.velocity(), {100 * 0.7f * PhysicsScene::kStep / 2, 0, 0}, 1e-4f));
}

}  // namespace
