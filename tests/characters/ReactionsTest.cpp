/*
 * Drives the face, emoji and hit-effect components through a stepped frame loop and checks what
 * they leave in the scene. A hit enters through the shared LookAt event and the face answers with
 * timed blend-shape fades, while emojis and effects are asked for by direct calls on their
 * managers. The event slots and each manager's Instance are static and outlive a single test, so
 * the fixtures and tests reset or destroy what they put there. Effects come first from templates
 * written for the test, later from the ones the game loads by name.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterStates.h"
#include "characters/EffectsManager.h"
#include "characters/EmojisManager.h"
#include "characters/ExpressionHandler.h"
#include "characters/TimedDestroy.h"
#include "common/EventManager.h"
#include "gamecontent/CharacterContent.h"
#include "gamecontent/GameContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/core/Random.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/FrameHarness.h"
#include "support/GameReset.h"
#include "support/TempContent.h"

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::SceneNode;
using engine::Vec3;

namespace {

// Spans are counted in harness frames, so kFadeSeconds - 5 * kFrame is what remains of a fade
// after five steps.
constexpr float kFrame = engine::test::FrameHarness::kFrame;

// --- the face ---

// A character with a face mesh of four blend shapes; (Shock, 2) and (Laugh, 3) are listed.
class FaceTest : public ::testing::Test {
protected:
    // The reset runs before the first object is built, so it cannot undo anything set up below it.
    FaceTest() {
        game::test::ResetGame();
        character = h.Create("Character");
        GameObject* faceObject = h.Create("Face", &character->transform());
        auto mesh = std::make_shared<engine::Mesh>("Face");
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        // Shapes are numbered in the order they are added: Angry 0, Sad 1, Shock 2, Laugh 3. The
        // rows below refer to 2 and 3, so a change of order here breaks the indices in the tests.
        // Each shape has three deltas to match the three vertices.
        for (const char* shape : {"Angry", "Sad", "Shock", "Laugh"}) mesh->AddBlendShape(shape, std::vector<Vec3>(3));
        face = faceObject->AddComponent<engine::SkinnedMeshRenderer>();
        face->SetSharedMesh(mesh);
        handler = character->AddComponent<ExpressionHandler>();
        handler->turso = face;
        handler->expressions = {{FacialExpression::Shock, 2}, {FacialExpression::Laugh, 3}};
    }
    // A destructor body runs before the members are destroyed, so this reset happens while h still
    // exists.
    ~FaceTest() override { game::test::ResetGame(); }

    // Reads the renderer itself and not the handler's turso, so it still works in the test that
    // clears turso.
    float Shape(int index) const { return face->GetBlendShapeWeight(index); }
    // No node is passed: the face is expected to react to a hit on anybody, not just to one on its
    // own character.
    static void Hit() { EventManager::HitEvents::LookAt.Raise(nullptr, 2.0f); }
    // The exact values hold only once a fade has ended, so callers step past kFadeSeconds first.
    void ExpectShocked() {
        EXPECT_EQ(Shape(2), 100);
        EXPECT_EQ(Shape(3), 0);
    }
    void ExpectLaughing() {
        EXPECT_EQ(Shape(2), 0);
        EXPECT_EQ(Shape(3), 100);
    }

    engine::test::FrameHarness h;
    GameObject* character = nullptr;
    engine::SkinnedMeshRenderer* face = nullptr;
    ExpressionHandler* handler = nullptr;
};

TEST_F(FaceTest, TheStartFaceFadesInOverAFifthOfASecond) {
    handler->startExpression = FacialExpression::Laugh;
    // Starting the shock shape at 40 lets one fade be seen falling while the other rises. After
    // five frames both must lie strictly between their end values.
    face->SetBlendShapeWeight(2, 40);

    h.Step();  // Start
    h.Step(5);
    EXPECT_GT(Shape(3), 0);
    EXPECT_LT(Shape(3), 100);
    EXPECT_GT(Shape(2), 0);
    EXPECT_LT(Shape(2), 40);

    h.StepSeconds(ExpressionHandler::kFadeSeconds - 5 * kFrame);
    ExpectLaughing();
    EXPECT_EQ(Shape(0), 0) << "shapes without a row are left alone";
}

TEST_F(FaceTest, AnyHitShocksTheFaceAndItRestsAgainOneAndAHalfSecondsLater) {
    handler->startExpression = FacialExpression::Laugh;
    h.StepSeconds(0.5f);
    ExpectLaughing();

    Hit();
    h.StepSeconds(ExpressionHandler::kFadeSeconds);
    ExpectShocked();
    // Counted from the hit, this check falls at kShockSeconds - 0.1, just before the reset. The
    // next span ends at kShockSeconds + kFadeSeconds plus two frames, which leaves room for the
    // fade back and for rounding to whole frames.
    h.StepSeconds(ExpressionHandler::kShockSeconds - ExpressionHandler::kFadeSeconds - 0.1f);
    ExpectShocked();
    h.StepSeconds(0.1f + ExpressionHandler::kFadeSeconds + 2 * kFrame);
    ExpectLaughing();
}

TEST_F(FaceTest, ABurstOfHitsRestsOneAndAHalfSecondsAfterItsFirst) {
    handler->startExpression = FacialExpression::Laugh;
    h.StepSeconds(0.5f);

    Hit();
    h.StepSeconds(1.0f);
    Hit();  // this one's reset is dropped by the first one's
    h.StepSeconds(0.4f);
    ExpectShocked();
    // The face is at rest about 1.7 s after the first hit, although the second hit on its own
    // would have held the shock until 2.5 s.
    h.StepSeconds(0.1f + ExpressionHandler::kFadeSeconds + 2 * kFrame);
    ExpectLaughing();

    h.StepSeconds(0.25f);
    Hit();  // a new burst: shocked again, and the dropped reset does not cut it short
    // The third hit comes just after 1.95 s on the first burst's clock, so this wait passes 2.5 s,
    // the moment the second hit's reset was due. Had that reset survived, the shock shape would
    // already be fading here.
    h.StepSeconds(0.6f);
    ExpectShocked();
    h.StepSeconds(0.9f + ExpressionHandler::kFadeSeconds + 2 * kFrame);
    ExpectLaughing();
}

TEST_F(FaceTest, ANewFadeOfTheSameShapeReplacesTheOldOneFromWhereItGot) {
    h.Step();
    handler->SetSlowly(2, 100);
    // Six frames stop the fade part way. The two asserts insist on it, since a weight of 0 or 100
    // would make the checks below meaningless.
    h.Step(6);
    const float reached = Shape(2);
    ASSERT_GT(reached, 0);
    ASSERT_LT(reached, 100);

    handler->SetSlowly(2, 0);
    // One frame on, the weight is below the reached value but above 0, so the new fade starts from
    // the current weight and does not jump. The full second afterwards gives a surviving old fade
    // time to show itself.
    h.Step();
    EXPECT_LT(Shape(2), reached);
    EXPECT_GT(Shape(2), 0);
    h.StepSeconds(1);
    EXPECT_EQ(Shape(2), 0) << "the old fade to 100 is gone";
}

TEST_F(FaceTest, TheFaceOfADeadCharacterStillReacts) {
    // The state sits on the same object as the handler, where the handler could find it, and the
    // shock must come all the same.
    character->AddComponent<CharacterStates>()->currentState = CharacterState::Dead;
    h.Step();
    Hit();
    h.StepSeconds(0.3f);
    ExpectShocked();
}

TEST_F(FaceTest, WithoutARowForTheExpressionEveryListedShapeFadesOut) {
    // Cry has no row, so no shape is raised to 100, while both listed shapes go to 0 from their 70
    // and 30.
    handler->startExpression = FacialExpression::Cry;
    face->SetBlendShapeWeight(2, 70);
    face->SetBlendShapeWeight(3, 30);
    h.StepSeconds(0.5f);
    EXPECT_EQ(Shape(2), 0);
    EXPECT_EQ(Shape(3), 0);
}

TEST_F(FaceTest, WithoutAFaceMeshNothingHappensAndNothingIsLogged) {
    // The renderer stays in the scene, so Shape can show that neither the hit nor the direct
    // SetSlowly call moved a weight.
    handler->turso = nullptr;
    LogCapture log;
    h.Step();
    Hit();
    handler->SetSlowly(2, 100);
    h.StepSeconds(2);
    EXPECT_EQ(Shape(2), 0);
    EXPECT_EQ(log.Lines(LogLevel::Warning).size() + log.Lines(LogLevel::Error).size(), 0u);
}

TEST_F(FaceTest, ADisabledFaceIgnoresHitsAndReEnablingListensOnce) {
    h.Step();
    handler->SetEnabled(false);
    EXPECT_EQ(EventManager::HitEvents::LookAt.ListenerCount(), 0u);
    Hit();
    h.StepSeconds(0.3f);
    EXPECT_EQ(Shape(2), 0);

    // A count of 1 and not 2 shows that disabling had removed the earlier subscription before
    // enabling added a new one.
    handler->SetEnabled(true);
    EXPECT_EQ(EventManager::HitEvents::LookAt.ListenerCount(), 1u);
}

TEST_F(FaceTest, AFaceDestroyedMidFadeStopsItsFadeAndItsReset) {
    h.Step();
    Hit();
    // After three frames the fade is unfinished and the reset still lies ahead, so both are
    // pending when the character is destroyed.
    h.Step(3);
    engine::Destroy(character);
    h.Step();
    EXPECT_EQ(EventManager::HitEvents::LookAt.ListenerCount(), 0u);
    h.StepSeconds(2);  // neither the fade nor the scheduled reset touches the dead face
    SUCCEED();
}

// --- emojis ---

class EmojiTest : public ::testing::Test {
protected:
    EmojiTest() {
        h.world().BeginConstruction();  // the settings are in place before the systems wake
        GameObject* object = h.Create("Emojis");
        manager = object->AddComponent<EmojisManager>();
        for (EmojiType type : engine::EnumValues<EmojiType>()) {
            GameObject* effect = h.Create(engine::EnumName(type).c_str(), &object->transform());
            auto* system = effect->AddComponent<engine::ParticleSystem>();
            // With playOnAwake on, each system would start by itself on waking, and Playing would
            // report emojis that nobody asked for.
            system->playOnAwake = false;
            system->loop = false;
            system->duration = 1;
            systems[type] = system;
            // Rows follow the order of EnumValues. Tests below rely on it when they take index 0
            // for Angry and index 3 for Shock.
            manager->emojis.push_back({type, system});
        }
        h.world().EndConstruction();
    }

    // Looks at the systems in the map and not at the manager's rows, so an emoji whose row was
    // erased or emptied is still watched. The result is in enum order because the map is sorted by
    // its key.
    std::vector<EmojiType> Playing() const {
        std::vector<EmojiType> playing;
        for (const auto& [type, system] : systems)
            if (system->isPlaying()) playing.push_back(type);
        return playing;
    }
    SceneNode& CharacterAt(Vec3 position, const char* name = "Character") {
        GameObject* character = h.Create(name);
        character->transform().SetPosition(position);
        return character->transform();
    }

public:
    // Public because the shipped effects test, which is not derived from this fixture, draws from
    // the same list.
    static constexpr std::array<EmojiType, 7> kDeathEmojis = {EmojiType::Angry, EmojiType::Clench, EmojiType::Nervous,
                                                              EmojiType::Shock, EmojiType::Cry,    EmojiType::Queasy,
                                                              EmojiType::Teary};

protected:
    engine::test::FrameHarness h;
    EmojisManager* manager = nullptr;
    std::map<EmojiType, engine::ParticleSystem*> systems;
};

TEST_F(EmojiTest, ARandomEmojiPlaysThreeUnitsAboveTheCharacter) {
    SceneNode& character = CharacterAt({2, 0, 5});
    // Draws the index the manager is about to draw, then puts the generator back so the manager
    // gets the same number. This works only while PlayRandomEmoji makes one such Range call before
    // any other draw. The index must lie between 0 and 6.
    const engine::Random::State state = engine::Random::GetState();
    const EmojiType expected = kDeathEmojis[static_cast<size_t>(engine::Random::Range(0, 7))];
    engine::Random::SetState(state);

    manager->PlayRandomEmoji(&character, kDeathEmojis);

    EXPECT_EQ(Playing(), std::vector<EmojiType>{expected});
    const Vec3 at = systems[expected]->transform().position();
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_FLOAT_EQ(at.y, 3);
    EXPECT_FLOAT_EQ(at.z, 5);
}

TEST_F(EmojiTest, EveryDeathEmojiIsAsLikely) {
    SceneNode& character = CharacterAt({0, 0, 0});
    std::map<EmojiType, int> drawn;
    for (int i = 0; i < 7000; ++i) {
        // No time passes in this loop, so without the stop an emoji from an earlier round would
        // still be playing and would be counted again.
        for (auto& [type, system] : systems) system->Stop(true, true);
        manager->PlayRandomEmoji(&character, kDeathEmojis);
        for (EmojiType type : Playing()) ++drawn[type];
    }
    for (EmojiType type : kDeathEmojis) {
        // 7000 draws over seven emojis average 1000 each with a standard deviation near 29. Limits
        // 150 away are about five deviations out, so chance alone hardly ever fails the test.
        EXPECT_GT(drawn[type], 850) << engine::EnumName(type);
        EXPECT_LT(drawn[type], 1150) << engine::EnumName(type);
    }
}

TEST_F(EmojiTest, TheSameEmojiTwiceMovesTheOneEffectAndRestartsIt) {
    SceneNode& first = CharacterAt({0, 0, 0}, "First");
    SceneNode& second = CharacterAt({4, 1, 0}, "Second");
    manager->PlayEmoji(&first, EmojiType::Cry);
    // The first run must be well under way, or a time of 0 after the second call would not prove a
    // restart.
    h.Step(20);
    ASSERT_GT(systems[EmojiType::Cry]->time(), 0.2f);

    manager->PlayEmoji(&second, EmojiType::Cry);

    EXPECT_EQ(Playing(), std::vector<EmojiType>{EmojiType::Cry});
    EXPECT_FLOAT_EQ(systems[EmojiType::Cry]->time(), 0);
    EXPECT_FLOAT_EQ(systems[EmojiType::Cry]->transform().position().x, 4);
    // Second stands at height 1, so the effect belongs at 1 + 3 = 4.
    EXPECT_FLOAT_EQ(systems[EmojiType::Cry]->transform().position().y, 4);
}

TEST_F(EmojiTest, TheFirstRowOfATypeIsTheOnePlayed) {
    h.world().BeginConstruction();
    GameObject* spare = h.Create("SpareShock");
    auto* extra = spare->AddComponent<engine::ParticleSystem>();
    extra->playOnAwake = false;
    h.world().EndConstruction();
    // The spare goes behind the fixture's own row, so Shock now has two rows and the earlier one
    // has to win.
    manager->emojis.push_back({EmojiType::Shock, extra});
    SceneNode& character = CharacterAt({0, 0, 0});
    manager->PlayEmoji(&character, EmojiType::Shock);
    EXPECT_TRUE(systems[EmojiType::Shock]->isPlaying());
    EXPECT_FALSE(extra->isPlaying());
}

TEST_F(EmojiTest, ATypeWithoutARowAndAnEmptyListPlayNothing) {
    manager->emojis.erase(manager->emojis.begin() + 3);  // Shock
    SceneNode& character = CharacterAt({0, 0, 0});
    LogCapture log;
    manager->PlayEmoji(&character, EmojiType::Shock);
    // An empty list leaves no element to pick, and the call has to end quietly.
    manager->PlayRandomEmoji(&character, {});
    EXPECT_TRUE(Playing().empty());
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 0u);
}

TEST_F(EmojiTest, ARowWithoutASystemOrNoPlaceIsToldAndPlaysNothing) {
    // This row exists but has no system, which is logged; a type with no row at all, as in the
    // test above, stays silent.
    manager->emojis[0].particle = nullptr;
    SceneNode& character = CharacterAt({0, 0, 0});
    LogCapture log;
    manager->PlayEmoji(&character, EmojiType::Angry);
    manager->PlayEmoji(nullptr, EmojiType::Clench);
    EXPECT_TRUE(Playing().empty());
    EXPECT_TRUE(log.Contains("the emoji Angry has no particle system"));
    EXPECT_TRUE(log.Contains("no place given for the emoji Clench"));
}

// --- the two scene singletons ---

template <class T>
class SingletonTest : public ::testing::Test {
protected:
    // The typed tests reach this through this->, because their base class depends on the type
    // parameter.
    engine::test::FrameHarness h;
};

using Singletons = ::testing::Types<EmojisManager, EffectsManager>;
TYPED_TEST_SUITE(SingletonTest, Singletons);

TYPED_TEST(SingletonTest, TheFirstRegistersASecondRemovesItsOwnObjectAndTheNextSceneRegistersAnew) {
    GameObject* first = this->h.Create("First");
    // Instance must be set by the time AddComponent returns, without waiting for a frame.
    auto* instance = first->template AddComponent<TypeParam>();
    EXPECT_EQ(TypeParam::Instance, instance);

    // A Ref turns false once its object is destroyed, where a plain pointer would be left
    // dangling.
    engine::Ref<GameObject> second = this->h.Create("Second");
    second->template AddComponent<TypeParam>();
    this->h.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(TypeParam::Instance, instance);

    engine::Destroy(first);
    this->h.Step();
    EXPECT_EQ(TypeParam::Instance, nullptr);
    auto* next = this->h.Create("Next")->template AddComponent<TypeParam>();
    EXPECT_EQ(TypeParam::Instance, next);
    // Instance is shared with later tests, so its last holder is removed as well.
    engine::Destroy(&next->gameObject());
    this->h.Step();
}

// --- hit effects ---

class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() {
        // The templates name TimedDestroy as text, so the component types have to be registered
        // before those templates are used.
        RegisterGameContent(engine::ComponentRegistry::Of(h.engine()));
        content.Write("effects/TestCharacterHit.json",
                      R"({"name": "TestCharacterHit", "components": [{"type": "TimedDestroy", "lifetime": 1}]})");
        // The 45 degree turn is there to be overridden: the ground test expects an effect with no
        // rotation.
        content.Write("effects/TestGroundHit.json",
                      R"({"name": "TestGroundHit", "transform": {"rotation": [0, 45, 0]}})");
        effects = h.Create("Effects")->AddComponent<EffectsManager>();
        effects->characterHitParticle = engine::Resources::Load("TestCharacterHit");
        effects->groundHitParticle = engine::Resources::Load("TestGroundHit");
    }
    ~EffectsTest() override { engine::Destroy(&effects->gameObject()); }

    GameObject* Spawned(const char* name) { return h.engine().world().Find(name); }

    engine::test::FrameHarness h;
    TempContent content;
    EffectsManager* effects = nullptr;
};

TEST_F(EffectsTest, ACharacterHitEffectRidesOnTheCharacter) {
    GameObject* character = h.Create("Character");
    character->transform().SetPosition({1, 0, 2});
    // The quarter turn gives the rotation check its meaning, since an effect that took on its
    // parent's rotation would be 90 degrees off.
    character->transform().SetLocalEulerAngles({0, 90, 0});

    effects->PlayParticleCharacter({1, 1, 2}, &character->transform());

    GameObject* effect = Spawned("TestCharacterHit");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().parent(), &character->transform());
    EXPECT_TRUE(Vec3::ApproxEqual(effect->transform().position(), {1, 1, 2}));
    EXPECT_LT(engine::Quat::Angle(effect->transform().rotation(), engine::Quat::Identity()), 0.01f);

    // Moving the character by (4, 3, 0) has to carry the effect from (1, 1, 2) to (5, 4, 2).
    character->transform().SetPosition({5, 3, 2});
    EXPECT_TRUE(Vec3::ApproxEqual(effect->transform().position(), {5, 4, 2}));
}

TEST_F(EffectsTest, AGroundHitEffectStandsUnrotatedAtTheSceneRoot) {
    effects->PlayParticleGround({3, 0.2f, 7});
    GameObject* effect = Spawned("TestGroundHit");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().parent(), nullptr);
    EXPECT_TRUE(Vec3::ApproxEqual(effect->transform().position(), {3, 0.2f, 7}));
    EXPECT_LT(engine::Quat::Angle(effect->transform().rotation(), engine::Quat::Identity()), 0.01f);
}

TEST_F(EffectsTest, AnEffectWithATimedDestroyGoesAfterItsLifetime) {
    // Without a character the effect goes to the scene root. Its lifetime of 1 s ends between the
    // checks at 0.9 s and 1.1 s.
    effects->PlayParticleCharacter({0, 1, 0}, nullptr);
    engine::Ref<GameObject> effect = Spawned("TestCharacterHit");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->transform().parent(), nullptr);
    h.StepSeconds(0.9f);
    EXPECT_TRUE(effect);
    h.StepSeconds(0.2f);
    EXPECT_FALSE(effect);
}

TEST_F(EffectsTest, AnUnsetEffectIsToldAndSpawnsNothing) {
    // An empty Prefab is treated as an unset field, and the message names both the field and the
    // object that holds the manager.
    effects->groundHitParticle = engine::Prefab();
    LogCapture log;
    effects->PlayParticleGround({0, 0, 0});
    EXPECT_TRUE(log.Contains("EffectsManager on 'Effects': no groundHitParticle is set"));
    EXPECT_EQ(Spawned("TestGroundHit"), nullptr);
}

// --- the shipped effect templates ---

class ShippedEffectsTest : public ::testing::Test {
protected:
    ShippedEffectsTest() { RegisterGameContent(engine::ComponentRegistry::Of(h.engine())); }
    GameObject* Spawn(const char* name) { return engine::Resources::Instantiate(engine::Resources::Load(name)); }

    engine::test::FrameHarness h;
};

TEST_F(ShippedEffectsTest, TheEmojisHaveOneStillEffectPerTypeAndADeathShowsOne) {
    LogCapture log;
    GameObject* root = Spawn("EmojisManager");
    ASSERT_NE(root, nullptr);
    auto* emojis = root->GetComponent<EmojisManager>();
    ASSERT_EQ(EmojisManager::Instance, emojis);
    std::vector<EmojiType> types;
    for (const Emoji& emoji : emojis->emojis) {
        types.push_back(emoji.type);
        ASSERT_TRUE(emoji.particle) << engine::EnumName(emoji.type);
        EXPECT_FALSE(emoji.particle->isPlaying()) << engine::EnumName(emoji.type);
    }
    // Comparing whole lists demands a row for every type, in enum order and with none doubled.
    EXPECT_EQ(types, engine::EnumValues<EmojiType>());

    GameObject* character = h.Create("Character");
    character->transform().SetPosition({1, 0, 2});
    emojis->PlayRandomEmoji(&character->transform(), EmojiTest::kDeathEmojis);
    h.Step();
    int playing = 0;
    for (const Emoji& emoji : emojis->emojis) playing += emoji.particle->isPlaying() ? 1 : 0;
    EXPECT_EQ(playing, 1);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    // Destruction is carried out during the step that follows, so both lines are needed before the
    // test ends.
    engine::Destroy(root);
    h.Step();
}

TEST_F(ShippedEffectsTest, TheHitEffectsPlayWhereAskedAndRemoveThemselves) {
    LogCapture log;
    GameObject* root = Spawn("EffectsManager");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(EffectsManager::Instance, root->GetComponent<EffectsManager>());
    GameObject* character = h.Create("Character");

    EffectsManager::Instance->PlayParticleCharacter({0, 1, 0}, &character->transform());
    EffectsManager::Instance->PlayParticleGround({2, 0.2f, 3});
    engine::Ref<GameObject> hit = h.world().Find("CharacterHitEffect");
    engine::Ref<GameObject> dust = h.world().Find("GroundHitEffect");
    ASSERT_TRUE(hit);
    ASSERT_TRUE(dust);
    h.Step(3);
    EXPECT_GT(hit->GetComponent<engine::ParticleSystem>()->particleCount(), 0);
    // The search covers children too, so the ground effect's particle system need not sit on its
    // root object.
    EXPECT_GT(dust->GetComponentInChildren<engine::ParticleSystem>()->particleCount(), 0);
    h.StepSeconds(2);
    EXPECT_FALSE(hit);
    EXPECT_FALSE(dust);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    engine::Destroy(root);
    h.Step();
}

}  // namespace
