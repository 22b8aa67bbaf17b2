/*
 * Checks ray, sphere-cast and overlap queries against one row of objects. RayScene builds the row
 * and runs one step before each test; the table varies the mask, the length and the trigger choice
 * along the same ray, and the other tests alter an object or use another query. Expected distances
 * follow from the row's layout, so moving or resizing one object changes figures in many tests.
 */
#include <algorithm>

#include "PhysicsScene.h"

using namespace engine;
using namespace engine::test;

namespace {

// Boxes of 1 m strung along the ray from (0, 1, -10) toward +z; the ray meets the face of each
// half a metre before its centre.
class RayScene : public ::testing::Test {
protected:
    void SetUp() override {
        s.StaticBox("Zone", {0, 1, -8}, Vec3::one());  // a trigger, 1.5 m out
        ColliderOf(s.h.world().Find("Zone")).SetIsTrigger(true);
        s.StaticBox("Unseen", {0, 1, -5}, Vec3::one(), LayerMask::NameToLayer("Ignore Raycast"));  // 4.5 m
        s.StaticBox("Near", {0, 1, 0}, Vec3::one());                                               // 9.5 m
        s.StaticBox("Wall", {0, 1, 5}, Vec3::one(), LayerMask::NameToLayer("Obstacle"));           // 14.5 m
        GameObject* character = s.Box("Character", {0, 1, 20});                                    // 29.5 m
        character->SetLayer(LayerMask::NameToLayer("RagdollCharacter"));
        // The scene has no ground, so a dynamic body would fall out of the ray's path. Kinematic,
        // it stays at y = 1.
        BodyOf(character).SetIsKinematic(true);
        s.Steps(1);
    }
    PhysicsScene s;
    const Vec3 origin{0, 1, -10};
};

// distance is read only when a hit is expected; the other cases fill in 0.
struct MaskCase {
    const char* label;
    int mask;
    float maxDistance;
    QueryTriggerInteraction triggers;
    const char* expected;  // "" for no hit
    float distance;
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.label; }

class RayMaskTest : public RayScene, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMaskTest, HitsTheNearestColliderOnTheMaskWithinTheLength) {
    const MaskCase& c = GetParam();
    RaycastHit hit;
    const bool found = Physics::Raycast(origin, Vec3::forward(), hit, c.maxDistance, c.mask, c.triggers);
    if (std::string(c.expected).empty()) {
        EXPECT_FALSE(found);
        return;
    }
    // Must stop here on a miss, because the next line goes through hit.collider.
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject().name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    EXPECT_TRUE(Near(hit.point, origin + Vec3::forward() * c.distance, 2e-3f));
    // The ray travels toward +z and meets the face on the -z side, so the normal points back at
    // the origin of the ray.
    EXPECT_TRUE(Near(hit.normal, Vec3::back(), 1e-3f));
}

const float kUnlimited = Physics::kInfinity;
using Q = QueryTriggerInteraction;
const int kDefaults = Physics::kDefaultRaycastLayers;

// Length cases bracket the face from both sides: the character's is at 29.5 m, so 29.4 misses and
// 29.6 hits. The mask filters and does not block: a ray for Obstacle passes through Near and
// reaches Wall. Under UseGlobal the zone at 1.5 m is passed over even with all layers on the mask.
INSTANTIATE_TEST_SUITE_P(
    Masks, RayMaskTest,
    ::testing::Values(
        MaskCase{"DefaultLayersSkipIgnoreRaycastAndTriggers", kDefaults, kUnlimited, Q::UseGlobal, "Near", 9.5f},
        MaskCase{"AllLayersSeeIgnoreRaycast", Physics::kAllLayers, kUnlimited, Q::UseGlobal, "Unseen", 4.5f},
        MaskCase{"TriggersWhenAskedFor", Physics::kAllLayers, kUnlimited, Q::Collide, "Zone", 1.5f},
        MaskCase{"TriggersIgnoredExplicitly", Physics::kAllLayers, kUnlimited, Q::Ignore, "Unseen", 4.5f},
        MaskCase{"ObstacleOnly", LayerMask::GetMask({"Obstacle"}), kUnlimited, Q::UseGlobal, "Wall", 14.5f},
        MaskCase{"ObstacleBeyondLength", LayerMask::GetMask({"Obstacle"}), 10, Q::UseGlobal, "", 0},
        MaskCase{"CharacterUnlimited", LayerMask::GetMask({"RagdollCharacter"}), kUnlimited, Q::UseGlobal, "Character",
                 29.5f},
        MaskCase{"CharacterJustShort", LayerMask::GetMask({"RagdollCharacter"}), 29.4f, Q::UseGlobal, "", 0},
        MaskCase{"CharacterJustLongEnough", LayerMask::GetMask({"RagdollCharacter"}), 29.6f, Q::UseGlobal, "Character",
                 29.5f},
        MaskCase{"DefaultAndObstacle", LayerMask::GetMask({"Default", "Obstacle"}), kUnlimited, Q::UseGlobal, "Near",
                 9.5f},
        MaskCase{"LimitedDefault", kDefaults, 9.6f, Q::UseGlobal, "Near", 9.5f},
        MaskCase{"LimitedDefaultTooShort", kDefaults, 9.4f, Q::UseGlobal, "", 0},
        MaskCase{"EmptyMask", 0, kUnlimited, Q::UseGlobal, "", 0},
        MaskCase{"LayerWithNothingOnIt", LayerMask::GetMask({"Water"}), kUnlimited, Q::UseGlobal, "", 0}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.label); });

TEST_F(RayScene, HitOnABodyNamesTheBodyAndItsNode) {
    RaycastHit hit;
    // The direction has length 2, so this also covers a ray that is not given as a unit vector.
    // The mask holds only the character's layer, which lets the ray pass the boxes in front.
    ASSERT_TRUE(Physics::Raycast(Ray::Make(origin, {0, 0, 2}), hit, Physics::kInfinity,
                                 LayerMask::GetMask({"RagdollCharacter"})));
    GameObject* character = s.h.world().Find("Character");
    EXPECT_EQ(hit.rigidbody, &BodyOf(character));
    EXPECT_EQ(hit.transform, &character->transform());
    EXPECT_EQ(hit.collider, &ColliderOf(character));
}

TEST_F(RayScene, HitOnStaticGeometryHasNoBody) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, Vec3::forward(), hit));
    // Near has a collider but no Rigidbody, so the hit's transform has to be that of the
    // collider's own node.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &s.h.world().Find("Near")->transform());
}

TEST_F(RayScene, GlobalSwitchLetsDefaultQueriesHitTriggers) {
    // Changes what UseGlobal means, which is what a query without a trigger argument gets here. An
    // explicit Ignore must still win over the switch.
    Physics::SetQueriesHitTriggers(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, Vec3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Zone");
    ASSERT_TRUE(Physics::Raycast(origin, Vec3::forward(), hit, Physics::kInfinity, kDefaults, Q::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "Near");
}

TEST_F(RayScene, RaycastAllListsEveryColliderNearestFirst) {
    std::vector<std::string> names;
    for (const RaycastHit& h : Physics::RaycastAll(origin, Vec3::forward()))
        names.push_back(h.collider->gameObject().name);
    // The names are compared unsorted, because the order is part of what is checked. Zone and
    // Unseen are missing since the default query skips triggers and the Ignore Raycast layer.
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Wall", "Character"}));
    // 12 m reaches Near at 9.5 m but not Wall at 14.5 m.
    EXPECT_EQ(Physics::RaycastAll(origin, Vec3::forward(), 12).size(), 1u);
}

TEST_F(RayScene, ALayerChangeIsSeenByTheNextQuery) {
    GameObject* near = s.h.world().Find("Near");
    // No step runs between the change and the queries, so the new layer must count at once. Near
    // and Wall now share a layer, and the nearer one has to win.
    near->SetLayer(LayerMask::NameToLayer("Obstacle"));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(origin, Vec3::forward(), hit, Physics::kInfinity, LayerMask::GetMask({"Default"})));
    ASSERT_TRUE(Physics::Raycast(origin, Vec3::forward(), hit, Physics::kInfinity, LayerMask::GetMask({"Obstacle"})));
    EXPECT_EQ(hit.collider->gameObject().name, "Near");
}

TEST_F(RayScene, DisabledColliderIsNotHit) {
    GameObject* near = s.h.world().Find("Near");
    // Again no step in between: switching a collider off or on must show in the very next query.
    ColliderOf(near).SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, Vec3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Wall");
    ColliderOf(near).SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(origin, Vec3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Near");
}

// A ray with no direction, no length or a negative length has to report a miss rather than fail.
// The last ray is well formed but starts behind the whole row.
TEST_F(RayScene, DegenerateRaysFindNothing) {
    EXPECT_FALSE(Physics::Raycast(origin, Vec3::zero()));
    EXPECT_FALSE(Physics::Raycast(origin, Vec3::forward(), 0.0f));
    EXPECT_FALSE(Physics::Raycast(origin, Vec3::forward(), -5.0f));
    EXPECT_FALSE(Physics::Raycast({0, 1, 100}, Vec3::forward()));  // past everything
}

TEST_F(RayScene, SphereCastTouchesWhatARayWouldMiss) {
    // The box's side is at x = 0.5, so this line passes 0.4 m beside it: a ray misses, a ball of
    // radius 0.5 does not. At the touch the ball's centre is √(0.5² - 0.4²) = 0.3 m before the
    // edge at 9.5 m, hence 9.2.
    const Vec3 beside{0.9f, 1, -10};
    EXPECT_FALSE(Physics::Raycast(beside, Vec3::forward(), 12));
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(beside, 0.5f, Vec3::forward(), hit, 12));
    EXPECT_EQ(hit.collider->gameObject().name, "Near");
    // The ball first touches the box's near vertical edge (x 0.5, z -0.5) 0.3 m short of it;
    // Bullet rounds box edges by the shape margin (4 cm), which delays the touch a little.
    EXPECT_NEAR(hit.distance, 9.2f, 0.04f);
    EXPECT_NEAR(hit.point.x, 0.5f, 0.02f);
}

TEST_F(RayScene, OverlapSphereFindsTheCollidersItTouches) {
    // Sorted by name so that the checks do not depend on the order in which the overlap reports
    // colliders.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> n;
        for (Collider* c : found) n.push_back(c->gameObject().name);
        std::sort(n.begin(), n.end());
        return n;
    };
    // The centre lies midway between Near's face at z = 0.5 and Wall's at z = 4.5, 2 m from each,
    // so a radius of 2.1 just touches both.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 2.5f}, 2.1f)), (std::vector<std::string>{"Near", "Wall"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 1, -8}, 0.4f).empty());  // a trigger, not asked for
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, -8}, 0.4f, Physics::kAllLayers, Q::Collide)),
              (std::vector<std::string>{"Zone"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 1, 2.5f}, 2.1f, LayerMask::GetMask({"Water"})).empty());
}

}  // namespace
