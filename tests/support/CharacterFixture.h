/*
 * Builds the characters and the small gameplay scene that character tests run on. MakeScene
 * creates the singletons, MakeGround the floor, and MakeCharacter a full character whose parts
 * come back as a TestCharacter. MakeScene and MakeCharacter add and wire their components inside
 * one Build call. The remaining helpers read results back: playing emojis, haptic pulses and the
 * momentum of a ragdoll.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/VibrationManager.h"
#include "characters/CharacterAnims.h"
#include "characters/CharacterCollisions.h"
#include "characters/CharacterObjects.h"
#include "characters/CharacterStates.h"
#include "characters/EmojisManager.h"
#include "characters/ForceHandler.h"
#include "platform/anim/Animator.h"
#include "platform/bindings/HumanoidAssets.h"
#include "platform/core/Random.h"
#include "platform/haptics/HapticsSystem.h"
#include "platform/haptics/RecordingHapticBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "support/GameFlowFixture.h"
#include "ui/CashManager.h"

// One character made in code the way its template makes it: the stock humanoid skeleton and
// animator, the active ragdoll over it, and the character core on the root.
struct TestCharacter {
    // Plain pointers to objects in the scene, null until MakeCharacter fills them in. Copying the
    // struct copies the pointers, not the character, and the helpers below need a built one.
    engine::GameObject* root = nullptr;
    engine::RagdollHandle* ragdoll = nullptr;
    engine::Animator* animator = nullptr;
    CharacterStates* states = nullptr;
    CharacterCollisions* collisions = nullptr;
    CharacterAnims* anims = nullptr;
    CharacterObjects* objects = nullptr;

    engine::SceneNode* node() const { return &root->transform(); }
    engine::BoneHandle* Bone(engine::BoneId id) const { return ragdoll->GetBone(id); }
    bool dead() const { return states->currentState == CharacterState::Dead; }
};

// A gameplay scene cut down to what characters meet: the cash counter, the emojis, haptics,
// the force handler, the ground, and characters standing on it.
class CharacterTest : public GameFlowTest {
protected:
    CharacterTest() {
        // A fixed seed makes random choices repeat from run to run. Haptics are switched on
        // explicitly so that Pulses() does not depend on the stored setting.
        engine::Random::InitState(7);
        UserPrefs::SetisHaptics(true);
    }

    // The shipped humanoid's files, as the character templates name them.
    static std::shared_ptr<const engine::HumanoidRig> Rig() { return engine::HumanoidAssets::Shipped().rig; }
    // The controller, poses and rig all come from the same shipped set, so they belong together.
    static std::shared_ptr<const engine::AnimatorController> Controller() {
        return engine::HumanoidAssets::Shipped().controller;
    }
    static std::shared_ptr<const engine::PoseLibrary> Poses() { return engine::HumanoidAssets::Shipped().poses; }

    TestCharacter MakeCharacter(const char* name, engine::Vec3 at, Anims pose = Anims::StandIdle) {
        TestCharacter c;
        // The lambda captures c by reference and fills it in, so the pointers can be returned once
        // Build has run it.
        Build([&] {
            c.root = h.Create(name);
            c.root->SetLayer(engine::LayerMask::NameToLayer("RagdollCharacter"));
            c.root->transform().SetPosition(at);
            engine::GameObject* skeleton = h.Create("Skeleton", c.node());
            // Creates the bone nodes under the skeleton object. The returned nodes are what the
            // animator is bound to below.
            engine::BoneNodes nodes = Rig()->BuildSkeleton(world(), &skeleton->transform());
            c.animator = c.root->AddComponent<engine::Animator>();
            c.animator->SetController(Controller(), Poses());
            c.animator->BindSkeleton(nodes);
            c.ragdoll = c.root->AddComponent<engine::RagdollHandle>();
            // The same rig the skeleton was built from, so the ragdoll's bones match the nodes
            // under skeletonRoot.
            c.ragdoll->rig = engine::AssetRef<engine::HumanoidRig>("Humanoid", Rig());
            c.ragdoll->skeletonRoot = &skeleton->transform();
            c.ragdoll->animator = c.animator;
            c.states = c.root->AddComponent<CharacterStates>();
            c.collisions = c.root->AddComponent<CharacterCollisions>();
            c.anims = c.root->AddComponent<CharacterAnims>();
            c.anims->animator = c.animator;
            c.anims->anim = pose;
            c.objects = c.root->AddComponent<CharacterObjects>();
            c.objects->ragdoll = c.ragdoll;
        });
        return c;
    }

    // The scene's singletons that a death and a throw reach.
    void MakeScene(float forceAmount = 10) {
        Build([&] {
            cash = h.Create("CashManager")->AddComponent<CashManager>();
            cash->_cashTxt = h.Create("CashText")->AddComponent<engine::Text>();
            emojis = h.Create("EmojisManager")->AddComponent<EmojisManager>();
            // One particle system for each EmojiType, so a type added to the enum is covered
            // without a change here. Each object is named after its type, which is the name
            // PlayingEmojis() reports.
            for (EmojiType type : engine::EnumValues<EmojiType>()) {
                auto* particle = h.Create(engine::EnumName(type).c_str())->AddComponent<engine::ParticleSystem>();
                // Neither starting by itself nor looping, so an emoji found playing was started by
                // the code under test.
                particle->playOnAwake = false;
                particle->loop = false;
                emojis->emojis.push_back(Emoji{type, particle});
            }
            h.Create("VibrationManager")->AddComponent<VibrationManager>();
            forces = h.Create("ForceHandler")->AddComponent<ForceHandler>();
            forces->forceAmount = forceAmount;
        });
    }

    engine::GameObject* MakeGround() {
        engine::GameObject* ground = h.Create("Ground");
        ground->tag = "Ground";
        // The box is 1 high and centred at y = -0.5, so its top lies at y = 0. It reaches 50 units
        // from the origin along x and z.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
        return ground;
    }

    // The emojis playing now, by their system's name.
    std::vector<std::string> PlayingEmojis() const {
        // Needs MakeScene first, since emojis is null before it. The names come out in the order
        // of the list, which MakeScene fills in enum order.
        std::vector<std::string> playing;
        for (const Emoji& e : emojis->emojis)
            if (e.particle && e.particle->isPlaying()) playing.push_back(e.particle->gameObject().name);
        return playing;
    }

    std::vector<engine::HapticPulse> Pulses() {
        return h.engine().GetSystem<engine::HapticsSystem>().recording()->Kinds();
    }

    // The body's total momentum, kg·m/s.
    static engine::Vec3 Momentum(const engine::RagdollHandle& ragdoll) {
        engine::Vec3 p;
        // Adds mass times velocity as vectors, so opposite motions cancel: 2 kg at 3 m/s against 1
        // kg at -6 m/s gives zero. Spin is not included.
        for (engine::Rigidbody* body : ragdoll.rigidbodies()) p += body->velocity() * body->mass();
        return p;
    }

    // These three are null until MakeScene sets them.
    CashManager* cash = nullptr;
    EmojisManager* emojis = nullptr;
    ForceHandler* forces = nullptr;
};
