// Headless: a character of the shipped template stands in its pose, is knocked with an impulse
// the way the game's force handler knocks one, and the hips' height is printed over two seconds.
//   ragdoll_knock [PUSH]   PUSH: the impulse's size in N·s (default 40)
#include <cstdio>
#include <cstdlib>

#include "platform/bindings/PlatformContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollContent.h"
#include "platform/ragdoll/RagdollHandle.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Scene {
    GameObject* character = nullptr;
    RagdollHandle* ragdoll = nullptr;
};

bool Init(Engine& engine, Scene& scene) {
    RegisterPlatformContent(ComponentRegistry::Of(engine));
    RegisterRagdollContent(ComponentRegistry::Of(engine));
    GameObject* ground = engine.world().CreateGameObject("Ground");
    ground->tag = "Ground";
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    scene.character = Resources::Instantiate(Resources::Load("characters/Character"), Vec3::zero(), Quat::Identity());
    scene.ragdoll = scene.character ? scene.character->GetComponent<RagdollHandle>() : nullptr;
    return scene.ragdoll && scene.ragdoll->isBuilt();
}

// What ForceHandler does with a hit: fall, the impulse on the whole body over 0.05 s and on the
// struck bone over 0.4 s, the animator off after 4 s.
void Knock(RagdollHandle& ragdoll, float push) {
    const Vec3 impulse = Vec3{0, 0.75f, -1}.Normalized() * push;
    ragdoll.SetFalling();
    ragdoll.AddImpulseToAllBones(impulse, 0.05f);
    ragdoll.AddImpulse(*ragdoll.GetBone(BoneId::Chest)->rigidbody(), impulse, 0.4f);
    ragdoll.DisableAnimatorAfter(4);
}

void Draw(const RagdollHandle& ragdoll) {
    const BoneHandle* hips = ragdoll.GetBone(BoneId::Hips);
    std::printf("t=%5.2f s  hips %.3f m  %s\n", Time::time(), hips->position().y, EnumName(ragdoll.state()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const float push = argc > 1 ? static_cast<float>(std::atof(argv[1])) : 40.0f;
    Engine engine;
    Scene scene;
    if (!Init(engine, scene)) {
        std::fprintf(stderr, "ragdoll_knock: the character template did not load (see the log above)\n");
        return 1;
    }
    for (int frame = 0; frame < 30; ++frame) engine.Tick(kFrame);  // half a second standing
    Draw(*scene.ragdoll);
    Knock(*scene.ragdoll, push);
    std::printf("knocked with %.1f N·s\n", push);
    for (int frame = 1; frame <= 120; ++frame) {
        engine.Tick(kFrame);
        if (frame % 6 == 0) Draw(*scene.ragdoll);
    }
    return 0;
}
