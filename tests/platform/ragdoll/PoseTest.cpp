#include "RagdollScene.h"

#include "platform/ragdoll/RagdollPose.h"

namespace engine::test {
namespace {

// World poses kept from the last call are worked out again once what they stand on changed: a
// rig bone above that turned, or a node between two rig bones (one the rig leaves out, which a
// capture does not compare) turned by other code.
TEST(PoseWorld, KeptBonesFollowWhatTheyStandOnWhenItTurns) {
    RagdollScene s;
    World& world = s.h.world();
    SceneNode& top = world.CreateGameObject("Top")->transform();
    SceneNode& mid = world.CreateGameObject("Mid")->transform();
    SceneNode& between = world.CreateGameObject("Between")->transform();
    SceneNode& low = world.CreateGameObject("Low")->transform();
    mid.SetParent(&top, false);
    between.SetParent(&mid, false);
    low.SetParent(&between, false);
    for (SceneNode* n : {&mid, &between, &low}) n->SetLocalPosition({0, 1, 0});
    RagdollPose pose;
    pose.Bind({{&top, -1, {}}, {&mid, 0, {}}, {&low, 1, {&between}}});
    pose.Capture();
    pose.World(1.0f);
    for (SceneNode* turned : {&top, &between}) {
        turned->SetLocalRotation(turned->localRotation() * Quat::Euler(0, 0, 40));
        pose.Capture();
        const std::vector<BonePose>& out = pose.World(1.0f);
        const SceneNode* bones[] = {&top, &mid, &low};
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Near(out[i].position, bones[i]->position(), 1e-5f)) << turned->gameObject().name << " " << i;
            EXPECT_LE(Quat::Angle(out[i].rotation, bones[i]->rotation()), 0.01f)
                << turned->gameObject().name << " " << i;
        }
    }
}

}  // namespace
}  // namespace engine::test
