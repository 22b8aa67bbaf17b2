/*
 * Checks what the level's props do when struck through IInteractable: fly off, come apart, rock,
 * slide or break. PropsTest builds a scene without gravity, where a body of mass 1 moves at
 * exactly the impulse it got, and where one-shot sounds are recorded by clip name. Tests make a
 * prop with MakeProp, set its fields, strike it, step time and compare pose, velocity, components
 * and sounds. BreakableTest adds a vase with prepared pieces, and ShippedPropsTest repeats the
 * main checks on the game's own templates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "audio/SoundManager.h"
#include "audio/SoundsData.h"
#include "characters/BicycleObject.h"
#include "characters/Breakable.h"
#include "characters/HeavyObject.h"
#include "characters/IInteractable.h"
#include "characters/IPickable.h"
#include "characters/LightObject.h"
#include "characters/MoveableObject.h"
#include "characters/SharkObject.h"
#include "common/EventManager.h"
#include "gamecontent/GameContent.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PlayerStore.h"
#include "support/FrameHarness.h"
#include "support/GameReset.h"

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Quat;
using engine::Rigidbody;
using engine::Vec3;

namespace {

std::shared_ptr<engine::Mesh> UnitCube() {
    auto mesh = std::make_shared<engine::Mesh>("Cube");
    std::vector<Vec3> v;
    // The bits of i choose the corner: bit 0 gives x, bit 1 y and bit 2 z. For example i = 5
    // (binary 101) is (0.5, -0.5, 0.5). Faces share these 8 corners, a count the breakable test
    // relies on.
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    mesh->SetVertices(v);
    // Twelve triangles, two to a face, in the order -z, +z, -y, +y, -x, +x.
    mesh->SetTriangles(
        {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    return mesh;
}

void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Compares by the angle between the two rotations, in degrees, and not component by component.
void ExpectSameRotation(Quat actual, Quat expected) { EXPECT_LT(Quat::Angle(actual, expected), 0.01f); }

// A scene with a sound manager whose one-shots land on the recorder, no gravity (so a body's
// velocity is the knock it got) and a prop factory.
class PropsTest : public ::testing::Test {
public:
    PropsTest() {
        game::test::ResetGame();
        h.engine().GetSystem<engine::PhysicsWorld>().SetGravity(Vec3::zero());
        GameObject* sound = h.Create("Sound");
        auto* effects = sound->AddComponent<engine::AudioSource>();
        auto table = std::make_shared<SoundsData>();
        // Gives every ClipType a clip named after its enum value, so Sounds() can be compared with
        // names such as "GroundHit". The contents are zeros, since only the name is read.
        for (ClipType type : engine::EnumValues<ClipType>())
            table->audioClips.push_back(
                {type, std::make_shared<engine::AudioClip>(engine::EnumName(type), 8000, 1, std::vector<int16_t>(80))});
        // The fields are set before Awake would look at them: the manager only reads them per call.
        auto* manager = sound->AddComponent<SoundManager>();
        manager->effectsOneShotSource = effects;
        manager->soundsData = engine::AssetRef<SoundsData>("TestSounds", table);
    }
    // Runs while the harness and its scene still exist, as members are destroyed after the
    // destructor's body.
    ~PropsTest() override { game::test::ResetGame(); }

    // The prop's object with a unit box, under a "Level" parent.
    template <class T>
    T* MakeProp(const char* name = "Prop") {
        // Made on first use and then shared by the test's props. The bicycle tests need this
        // parent, because freed parts move up to it.
        if (!level) level = h.Create("Level");
        GameObject* object = h.Create(name, &level->transform());
        object->tag = "Prop";
        // Must come before the behaviour: several props log an error when they are added to an
        // object without a collider.
        object->AddComponent<engine::BoxCollider>();
        return object->AddComponent<T>();
    }

protected:
    // Clip names in the order played, counted from the start of the test and never cleared, so a
    // later check sees the earlier sounds too.
    std::vector<std::string> Sounds() {
        std::vector<std::string> clips;
        for (const auto& play : h.engine().GetSystem<engine::AudioSystem>().recording()->Plays())
            clips.push_back(play.clip);
        return clips;
    }

    engine::test::FrameHarness h;
    GameObject* level = nullptr;
};

// --- the knocking props ---

struct KnockCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // A factory and not a ready prop, because the scene it needs exists only once the test's
    // fixture is built. It calls MakeProp from outside the class, which is why that is public.
    std::function<IInteractable*(PropsTest&)> make;  // sets hitForce
    Vec3 direction;
    // The velocity expected after one knock, valid as long as the body has mass 1.
    Vec3 impulse;
    const char* sound;
};

class KnockTest : public PropsTest, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(KnockTest, TheFirstKnockMakesAFreeBodyWithTheImpulseAndSounds) {
    const KnockCase& c = GetParam();
    IInteractable* prop = c.make(*this);
    // IInteractable is a bare interface, so this casts across to the component side of the same
    // object to reach its siblings.
    auto* component = dynamic_cast<engine::Component*>(prop);
    ASSERT_EQ(component->GetComponent<Rigidbody>(), nullptr);

    prop->Interact(c.direction);

    Rigidbody* body = component->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), 1);  // a default body: the velocity is the impulse
    EXPECT_TRUE(body->useGravity());
    ExpectNear(body->velocity(), c.impulse);
    EXPECT_EQ(Sounds(), std::vector<std::string>{c.sound});
}

TEST_P(KnockTest, ALaterKnockAddsToTheSameBody) {
    const KnockCase& c = GetParam();
    IInteractable* prop = c.make(*this);
    auto* component = dynamic_cast<engine::Component*>(prop);

    prop->Interact(c.direction);
    prop->Interact(c.direction);

    EXPECT_EQ(component->gameObject().GetComponents<Rigidbody>().size(), 1u);
    // No step runs between the knocks and there is no gravity, so the two impulses simply add up.
    // A replaced body would show only one of them.
    ExpectNear(component->GetComponent<Rigidbody>()->velocity(), c.impulse * 2);
    EXPECT_EQ(Sounds().size(), 2u);
}

// The light prop's impulse is direction times hitForce: (3, 0, 4) * 2 = (6, 0, 8). The shark and
// bicycle add a fixed 10 upward that hitForce does not scale: (1, -1, 0) * 3 = (3, -3, 0) becomes
// (3, 7, 0), and (0, 0, -2) * 2 = (0, 0, -4) becomes (0, 10, -4). With no direction only the 10
// remains.
INSTANTIATE_TEST_SUITE_P(Props, KnockTest,
                         ::testing::Values(KnockCase{"LightAlongTheStrike",
                                                     [](PropsTest& t) {
                                                         auto* p = t.MakeProp<LightObject>();
                                                         p->hitForce = 2;
                                                         return p;
                                                     },
                                                     {3, 0, 4},
                                                     {6, 0, 8},
                                                     "GroundHit"},
                                           KnockCase{"SharkStraightUpWithoutDirection",
                                                     [](PropsTest& t) {
                                                         auto* p = t.MakeProp<SharkObject>();
                                                         p->hitForce = 1;
                                                         return p;
                                                     },
                                                     {0, 0, 0},
                                                     {0, 10, 0},
                                                     "PunchSound"},
                                           KnockCase{"SharkAlongAndUp",
                                                     [](PropsTest& t) {
                                                         auto* p = t.MakeProp<SharkObject>();
                                                         p->hitForce = 3;
                                                         return p;
                                                     },
                                                     {1, -1, 0},
                                                     {3, 7, 0},
                                                     "PunchSound"},
                                           KnockCase{"BicycleAlongAndUp",
                                                     [](PropsTest& t) {
                                                         auto* p = t.MakeProp<BicycleObject>();
                                                         p->hitForce = 2;
                                                         return p;
                                                     },
                                                     {0, 0, -2},
                                                     {0, 10, -4},
                                                     "PunchSound"}),
                         [](const ::testing::TestParamInfo<KnockCase>& info) { return std::string(info.param.name); });

TEST_F(PropsTest, TheDirectionIsNotNormalisedSoAFartherStrikeKnocksHarder) {
    auto* near = MakeProp<LightObject>("Near");
    auto* far = MakeProp<LightObject>("Far");
    // Equal forces, so the length of the direction is the only difference: 5 against 1 must give
    // five times the speed.
    near->hitForce = far->hitForce = 1;
    near->Interact({1, 0, 0});
    far->Interact({5, 0, 0});
    EXPECT_FLOAT_EQ(far->GetComponent<Rigidbody>()->velocity().x, 5 * near->GetComponent<Rigidbody>()->velocity().x);
}

TEST_F(PropsTest, ALightObjectMakesItsMeshColliderConvexBeforeTakingABody) {
    // Built by hand, since MakeProp would add a box and this case needs a mesh collider as the
    // only one.
    GameObject* can = h.Create("Can");
    auto* mesh = can->AddComponent<engine::MeshCollider>();
    auto cube = UnitCube();
    mesh->SetMesh(cube->vertices(), cube->triangles());
    auto* light = can->AddComponent<LightObject>();
    light->hitForce = 1;
    LogCapture log;

    light->Interact({1, 0, 0});
    // Lets the physics take in the new body, so a complaint about a concave mesh would be in the
    // log by now.
    h.Step();

    EXPECT_TRUE(mesh->convex());
    EXPECT_EQ(mesh->attachedRigidbody(), can->GetComponent<Rigidbody>());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "no concave mesh on a dynamic body";
}

TEST_F(PropsTest, AnAuthoredBodyIsUsedAsItIs) {
    auto* shark = MakeProp<SharkObject>();
    auto* body = shark->gameObject().AddComponent<Rigidbody>();
    // With mass 2 the shark's upward impulse of 10 gives a speed of 5. The direction is zero, so
    // hitForce can stay unset.
    body->SetMass(2);
    shark->Interact({0, 0, 0});
    EXPECT_EQ(shark->gameObject().GetComponents<Rigidbody>().size(), 1u);
    ExpectNear(body->velocity(), {0, 5, 0});
}

TEST_F(PropsTest, OnlyTheLightAndSharkPropsCanBeGrabbed) {
    struct Case {
        const char* name;
        engine::Component* prop;
        bool pickable;
    };
    const Case cases[] = {
        {"LightObject", MakeProp<LightObject>(), true},        {"SharkObject", MakeProp<SharkObject>(), true},
        {"BicycleObject", MakeProp<BicycleObject>(), false},   {"HeavyObject", MakeProp<HeavyObject>(), false},
        {"MoveableObject", MakeProp<MoveableObject>(), false}, {"Breakable", MakeProp<Breakable>(), false},
    };
    for (const Case& c : cases) {
        GameObject& object = c.prop->gameObject();
        // A lookup by interface must find the very behaviour that was added, since whoever strikes
        // a prop knows only IInteractable.
        EXPECT_EQ(object.GetComponent<IInteractable>(), dynamic_cast<IInteractable*>(c.prop)) << c.name;
        EXPECT_EQ(object.GetComponent<IPickable>() != nullptr, c.pickable) << c.name;
    }
}

TEST_F(PropsTest, APropThatNeedsAColliderSaysSoWhenItHasNone) {
    struct Case {
        const char* kind;
        void (*add)(GameObject&);
    };
    const Case cases[] = {
        {"LightObject", [](GameObject& o) { o.AddComponent<LightObject>(); }},
        {"SharkObject", [](GameObject& o) { o.AddComponent<SharkObject>(); }},
        {"BicycleObject", [](GameObject& o) { o.AddComponent<BicycleObject>(); }},
        {"MoveableObject", [](GameObject& o) { o.AddComponent<MoveableObject>(); }},
    };
    for (const Case& c : cases) {
        // A fresh capture for each kind, so the count of 1 cannot include the error of the kind
        // before.
        LogCapture log;
        c.add(*h.Create("Bare"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.kind;
        EXPECT_TRUE(log.Contains(std::string(c.kind) + " on 'Bare' needs a collider on its own object")) << c.kind;
    }
    // The counter-check: with the box that MakeProp adds first, the same behaviour stays silent.
    LogCapture quiet;
    MakeProp<LightObject>();
    EXPECT_EQ(quiet.Count(LogLevel::Error), 0);
}

// --- the bicycle ---

TEST_F(PropsTest, TheBicyclesPartsComeOffAtTheFirstHitOnlyKeepingWhereTheyStand) {
    auto* bike = MakeProp<BicycleObject>("Bicycle");
    bike->hitForce = 1;
    bike->transform().SetPosition({2, 0, 3});
    // Moved and turned, so that a part's local and world positions differ. A part that kept its
    // local position under the new parent would be caught.
    bike->transform().SetLocalEulerAngles({0, 90, 0});
    engine::SceneNode& bikeNode = bike->transform();
    std::vector<GameObject*> parts;
    for (const char* name : {"FrontWheel", "BackWheel", "Seat"}) {
        GameObject* part = h.Create(name, &bikeNode);
        // The size before the push spaces the parts along x: FrontWheel at 0, BackWheel at 1, Seat
        // at 2.
        part->transform().SetLocalPosition({static_cast<float>(parts.size()), 0.5f, 0});
        part->AddComponent<engine::BoxCollider>();
        parts.push_back(part);
    }
    std::vector<Vec3> before;
    for (GameObject* part : parts) before.push_back(part->transform().position());

    bike->Interact({1, 0, 0});

    EXPECT_EQ(bikeNode.childCount(), 0);
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i]->transform().parent(), &level->transform()) << parts[i]->name;
        ExpectNear(parts[i]->transform().position(), before[i]);
    }
    // Last to first: each part lands at the end of the level's children, so the order turns over.
    const int n = level->transform().childCount();
    // The level now holds Bicycle, Seat, BackWheel, FrontWheel. With n = 4, index 3 is the front
    // wheel and index 1 the seat.
    EXPECT_EQ(level->transform().GetChild(n - 1)->gameObject().name, "FrontWheel");
    EXPECT_EQ(level->transform().GetChild(n - 3)->gameObject().name, "Seat");

    GameObject* late = h.Create("Bell", &bikeNode);  // a child that arrives after the first hit stays
    // Parts are freed by the first hit alone, while the sound plays on both, so two PunchSounds
    // are expected below.
    bike->Interact({1, 0, 0});
    EXPECT_EQ(late->transform().parent(), &bikeNode);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"PunchSound", "PunchSound"}));
}

TEST_F(PropsTest, TheBicyclesFreedPartsNoLongerRideOnTheFrame) {
    auto* bike = MakeProp<BicycleObject>("Bicycle");
    bike->hitForce = 1;
    GameObject* wheel = h.Create("Wheel", &bike->transform());
    auto* wheelCollider = wheel->AddComponent<engine::BoxCollider>();

    // The bike gets (1, 0, 0) * 1 plus 10 upward and rises. The wheel starts at the same spot, so
    // any tie left between them would carry it along.
    bike->Interact({1, 0, 0});
    h.Step(10);

    EXPECT_EQ(wheelCollider->attachedRigidbody(), nullptr);
    EXPECT_GT(bike->transform().position().y, 0.5f);
    ExpectNear(wheel->transform().position(), {0, 0, 0});
}

// --- the heavy prop ---

TEST_F(PropsTest, AHeavyObjectTiltsThenRocksBackToItsPoseIn045Seconds) {
    auto* heavy = MakeProp<HeavyObject>("Statue");
    heavy->tiltAngle = {0, 0, 20};
    const Quat rest = Quat::Euler({0, 30, 0});
    // Set before the hit, because the pose to return to is read at the moment of the strike.
    heavy->transform().SetLocalRotation(rest);

    heavy->Interact({5, 0, 0});
    EXPECT_EQ(Sounds(), std::vector<std::string>{"PunchSound"});  // at once

    h.StepSeconds(HeavyObject::kTiltSeconds);
    // The tilt is an absolute local rotation and not added to the resting one: at the peak the 30
    // degrees about y are gone, and only 20 about z remain.
    ExpectSameRotation(heavy->transform().localRotation(), Quat::Euler({0, 0, 20}));
    h.Step(9);  // half-way back
    EXPECT_GT(Quat::Angle(heavy->transform().localRotation(), rest), 1.0f);
    // The nine frames already stepped are taken off, so this stops right at the end of the return.
    h.StepSeconds(HeavyObject::kReturnSeconds - 9 * engine::test::FrameHarness::kFrame);
    ExpectSameRotation(heavy->transform().localRotation(), rest);
    // Further frames with no hit, to show that the rocking does not start over.
    h.Step(30);
    ExpectSameRotation(heavy->transform().localRotation(), rest);
}

TEST_F(PropsTest, ASecondHitDuringTheRockReturnsToTheAngleReachedSoFar) {
    auto* heavy = MakeProp<HeavyObject>("Statue");
    heavy->tiltAngle = {0, 0, 30};
    heavy->Interact({});
    h.Step(5);
    // The angle partway into the tilt. The second hit takes this as its resting pose in place of
    // the original one, so the prop ends here and not at identity.
    const Quat midway = heavy->transform().localRotation();
    ASSERT_GT(Quat::Angle(midway, Quat::Identity()), 1.0f);

    heavy->Interact({});
    // Longer than a whole rock of 0.45 s, so the pose read next is final.
    h.StepSeconds(1);

    ExpectSameRotation(heavy->transform().localRotation(), midway);
    EXPECT_EQ(Sounds().size(), 2u);
}

// --- the moveable prop ---

TEST_F(PropsTest, AMoveableObjectMovesOnceAndSoundsEveryTime) {
    auto* cart = MakeProp<MoveableObject>("Cart");
    cart->time = 0.5f;
    cart->position = {0, 0, 4};
    cart->rotation = {0, 90, 0};

    cart->Interact({1, 0, 0});
    EXPECT_FALSE(cart->canInteract());
    h.StepSeconds(0.25f);
    const float halfway = cart->transform().localPosition().z;
    // Wide bounds on purpose: they hold for an even or an eased motion, but not for a jump to the
    // end or a prop that has not started.
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 4.0f);

    cart->Interact({1, 0, 0});  // during the move: only a sound
    // 0.25 s and 0.3 s make 0.55 s, just over the move's 0.5 s. Had the second strike restarted
    // the move, it would still be under way.
    h.StepSeconds(0.3f);
    ExpectNear(cart->transform().localPosition(), {0, 0, 4});
    ExpectSameRotation(cart->transform().localRotation(), Quat::Euler({0, 90, 0}));

    // Puts the cart somewhere it could move away from. At its target, a second move to the same
    // place would go unnoticed.
    cart->transform().SetLocalPosition({0, 0, 1});
    cart->Interact({1, 0, 0});  // after the move: only a sound
    h.StepSeconds(0.6f);
    ExpectNear(cart->transform().localPosition(), {0, 0, 1});
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"GroundHit", "GroundHit", "GroundHit"}));
}

// --- the breakable prop ---

class BreakableTest : public PropsTest {
protected:
    // A vase with its look, its collider and `pieces` prepared pieces facing different ways.
    Breakable* MakeVase(int pieces) {
        auto* vase = MakeProp<Breakable>("Vase");
        GameObject& object = vase->gameObject();
        // Gives the vase's own object a mesh as well, so the body and its pieces are built alike.
        object.AddComponent<engine::MeshFilter>()->SetSharedMesh(UnitCube());
        vase->fullBody = object.AddComponent<engine::MeshRenderer>();
        vase->mainCollider = object.GetComponent<engine::BoxCollider>();
        vase->audioClip = ClipType::GlassShatter;
        for (int i = 0; i < pieces; ++i) {
            GameObject* piece = h.Create(("Piece" + std::to_string(i)).c_str(), &object.transform());
            piece->transform().SetLocalPosition({3.0f * static_cast<float>(i), 0, 0});  // apart: no contacts
            // Quarter turns make the pieces face different ways, which tells a push along a
            // piece's own forward from one shared direction.
            piece->transform().SetLocalEulerAngles({0, 90.0f * static_cast<float>(i), 0});
            piece->AddComponent<engine::MeshFilter>()->SetSharedMesh(UnitCube());
            piece->AddComponent<engine::MeshRenderer>();
            // Pieces start hidden, and the strike has to switch them on.
            piece->SetActive(false);
            vase->parts.push_back(piece);
        }
        return vase;
    }
};

TEST_F(BreakableTest, TheFirstStrikeHidesTheBodyAndSendsThePiecesFlying) {
    Breakable* vase = MakeVase(3);
    std::vector<Vec3> backwards;  // before the pieces start to spin
    // Taken now because the spin turns a piece's forward, while the push follows the direction it
    // had at the strike.
    for (const auto& part : vase->parts) backwards.push_back(part->transform().forward() * -1.0f);

    vase->Interact({1, 0, 0});

    EXPECT_FALSE(vase->fullBody->enabled());
    EXPECT_FALSE(vase->mainCollider->enabled());
    EXPECT_FALSE(vase->canInteract());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"GlassShatter"});
    // The pushes are forces, so they show as velocity only once a physics step has run.
    h.Step(2);  // one physics step
    for (size_t i = 0; i < vase->parts.size(); ++i) {
        GameObject* part = vase->parts[i];
        EXPECT_TRUE(part->activeSelf()) << part->name;
        auto* collider = part->GetComponent<engine::MeshCollider>();
        ASSERT_NE(collider, nullptr) << part->name;
        EXPECT_TRUE(collider->convex());
        // The cube's 8 corners, so the collider's shape comes from the piece's own mesh.
        EXPECT_EQ(collider->vertices().size(), 8u);
        auto* body = part->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr) << part->name;
        EXPECT_EQ(part->transform().parent(), &vase->transform()) << "pieces stay in the prop";
        // One step of 200 N on 1 kg, backwards along the piece's own forward.
        EXPECT_NEAR(Vec3::Dot(body->velocity(), backwards[i]), 200 * 0.02f, 0.01f) << part->name;
        EXPECT_GT(body->angularVelocity().Magnitude(), 0.0f) << part->name;
    }
}

TEST_F(BreakableTest, ItBreaksOnceHoweverOftenItIsStruck) {
    Breakable* vase = MakeVase(2);
    vase->Interact({});
    h.Step(2);
    const Vec3 flying = vase->parts[0]->GetComponent<Rigidbody>()->velocity();

    vase->Interact({});
    vase->Interact({});

    // Counting the components shows whether a later strike adds a second body or collider to a
    // piece.
    EXPECT_EQ(vase->parts[0]->GetComponents<Rigidbody>().size(), 1u);
    EXPECT_EQ(vase->parts[0]->GetComponents<engine::MeshCollider>().size(), 1u);
    ExpectNear(vase->parts[0]->GetComponent<Rigidbody>()->velocity(), flying);
    EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(BreakableTest, EachPieceSpinsAboutItsForwardThenItsRightByFreshRandomAmounts) {
    Breakable* vase = MakeVase(1);
    // Looks ahead at the two draws and then rewinds the generator, so the strike gets the same
    // numbers. This holds only while the strike draws the forward amount first, the right amount
    // second, and nothing before them.
    const engine::Random::State state = engine::Random::GetState();
    const float aboutForward = engine::Random::Range(-5.0f, 5.0f);
    const float aboutRight = engine::Random::Range(-5.0f, 5.0f);
    engine::Random::SetState(state);

    vase->Interact({});
    h.Step(2);  // one physics step

    // A cube turns as easily about either axis, so its spin keeps the torque's proportions.
    engine::SceneNode& piece = vase->parts[0]->transform();
    // Turns the world spin into the piece's own axes, where x is its right and z its forward.
    const Vec3 spin = piece.InverseTransformDirection(vase->parts[0]->GetComponent<Rigidbody>()->angularVelocity());
    // Two draws near zero would leave no clear direction to compare.
    ASSERT_GT(spin.Magnitude(), 0.1f);
    // Only the direction is checked, as the length is taken from the measured spin. Both torques
    // work against their axis: draws of 3 about forward and 4 about right give (-4, 0, -3), which
    // is normalised to (-0.8, 0, -0.6).
    const Vec3 expected = Vec3(-aboutRight, 0, -aboutForward).Normalized() * spin.Magnitude();
    ExpectNear(spin, expected, 0.01f * spin.Magnitude());
}

TEST_F(BreakableTest, ABreakableWithoutPiecesOnlyHidesItsBody) {
    Breakable* vase = MakeVase(0);
    // Opened after the vase is built, so that it hears only the strike. Having no pieces is a
    // normal case and must not be reported.
    LogCapture log;
    vase->Interact({});
    EXPECT_FALSE(vase->fullBody->enabled());
    EXPECT_FALSE(vase->mainCollider->enabled());
    EXPECT_EQ(vase->transform().childCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(BreakableTest, WithDestroyAftertimeTheWholePropGoesAfterTheDelay) {
    Breakable* vase = MakeVase(2);
    vase->DestroyAftertime = true;
    vase->destroyDelay = 1.0f;
    // These references turn false once their object is destroyed, where a plain pointer would be
    // left dangling.
    engine::Ref<GameObject> object = &vase->gameObject();
    engine::Ref<GameObject> piece = vase->parts[1].get();

    vase->Interact({});
    // Checked on both sides of the 1.0 s delay: still there at 0.9 s, gone at 1.1 s.
    h.StepSeconds(0.9f);
    EXPECT_TRUE(object);
    h.StepSeconds(0.2f);
    EXPECT_FALSE(object);
    EXPECT_FALSE(piece) << "the pieces were children of the prop";
}

TEST_F(BreakableTest, WithoutDestroyAftertimeThePiecesStay) {
    Breakable* vase = MakeVase(1);
    engine::Ref<GameObject> object = &vase->gameObject();
    vase->Interact({});
    // The vase's DestroyAftertime is left at its default, so no delay may remove it however long
    // one waits.
    h.StepSeconds(3);
    EXPECT_TRUE(object);
}

TEST_F(BreakableTest, MissingLooksAndMeshesAreToldAndTheRestStillBreaks) {
    auto* vase = MakeProp<Breakable>("Vase");
    GameObject* piece = h.Create("Shard", &vase->transform());
    piece->SetActive(false);
    vase->parts.push_back(piece);
    // An empty slot in the list must be passed over without stopping the break.
    vase->parts.push_back(nullptr);
    LogCapture log;

    vase->Interact({});

    EXPECT_TRUE(log.Contains("Breakable on 'Vase': no fullBody is set"));
    EXPECT_TRUE(log.Contains("Breakable on 'Vase': no mainCollider is set"));
    EXPECT_TRUE(log.Contains("the piece 'Shard' has no mesh"));
    // Even without a mesh the piece is shown and gets a body, so one poor piece does not spoil the
    // break.
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_NE(piece->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(PropsTest, WithoutASoundManagerPropsStillReactSilently) {
    engine::Destroy(&SoundManager::Instance->gameObject());
    // The destruction gets a step to take effect before Instance is read.
    h.Step();
    ASSERT_EQ(SoundManager::Instance, nullptr);
    auto* light = MakeProp<LightObject>();
    light->hitForce = 1;
    LogCapture log;
    light->Interact({1, 0, 0});
    EXPECT_NE(light->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(log.Lines(LogLevel::Warning).size() + log.Lines(LogLevel::Error).size(), 0u);
}

// --- the shipped prop templates ---

class ShippedPropsTest : public PropsTest {
public:
    // Must run before Spawn, since the templates name components that the engine's registry has to
    // know.
    ShippedPropsTest() { RegisterGameContent(engine::ComponentRegistry::Of(h.engine())); }

    // The template's object that carries the prop behaviour, and the behaviour.
    std::pair<GameObject*, IInteractable*> Spawn(const char* name) {
        // A template that cannot be made gives two nulls. One without a prop behaviour gives its
        // root and a null, so a test can tell the cases apart.
        GameObject* root = engine::Resources::Instantiate(engine::Resources::Load(name));
        if (!root) return {nullptr, nullptr};
        // A depth-first search with its own stack, starting at the root. The last child is visited
        // first, and the first object found with the behaviour wins, as it need not sit on the
        // root.
        std::vector<engine::SceneNode*> open{&root->transform()};
        while (!open.empty()) {
            engine::SceneNode* node = open.back();
            open.pop_back();
            if (auto* prop = node->gameObject().GetComponent<IInteractable>()) return {&node->gameObject(), prop};
            for (engine::SceneNode* child : node->children()) open.push_back(child);
        }
        return {root, nullptr};
    }
};

TEST_F(ShippedPropsTest, EveryKindHasATemplateTaggedPropWithItsColliderAndGrabbableAsTheTableSays) {
    struct Case {
        const char* name;
        const char* kind;
        bool pickable;
    };
    const Case cases[] = {{"Crate", "LightObject", true},           {"Shark", "SharkObject", true},
                          {"Bicycle", "BicycleObject", false},      {"TrashBin", "HeavyObject", false},
                          {"SlidingDoor", "MoveableObject", false}, {"Vase", "Breakable", false}};
    for (const Case& c : cases) {
        // Opened before Spawn, so that errors raised while the template is being built are
        // counted.
        LogCapture log;
        auto [object, prop] = Spawn(c.name);
        ASSERT_NE(object, nullptr) << c.name;
        ASSERT_NE(prop, nullptr) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0) << c.name;
        EXPECT_TRUE(object->CompareTag("Prop")) << c.name;
        EXPECT_EQ(object->layer(), 9) << c.name << " is an Obstacle";
        EXPECT_NE(object->GetComponent<engine::Collider>(), nullptr) << c.name;
        EXPECT_EQ(object->GetComponent<IPickable>() != nullptr, c.pickable) << c.name;
        const auto* info =
            engine::ComponentRegistry::Of(h.engine()).Find(typeid(*dynamic_cast<engine::Component*>(prop)));
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->name, c.kind) << c.name;
    }
}

TEST_F(ShippedPropsTest, EachShippedPropReactsToAStrike) {
    auto [crate, crateProp] = Spawn("Crate");
    auto [shark, sharkProp] = Spawn("Shark");
    auto [bike, bikeProp] = Spawn("Bicycle");
    auto [bin, binProp] = Spawn("TrashBin");
    auto [door, doorProp] = Spawn("SlidingDoor");
    auto [vase, vaseProp] = Spawn("Vase");
    // Read before the strike, because the door's resting place comes from its template.
    const Vec3 doorStart = door->transform().localPosition();
    // The order of this list is also the order of the six sounds checked below.
    for (IInteractable* prop : {crateProp, sharkProp, bikeProp, binProp, doorProp, vaseProp}) prop->Interact({0, 0, 2});

    EXPECT_NE(crate->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(shark->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(bike->transform().childCount(), 0) << "the parts came off";
    // Stops at the peak of the bin's tilt. The second after it covers the bin's return and most of
    // the door's slide.
    h.StepSeconds(HeavyObject::kTiltSeconds);
    EXPECT_GT(Quat::Angle(bin->transform().localRotation(), Quat::Identity()), 5.0f);
    h.StepSeconds(1);
    ExpectSameRotation(bin->transform().localRotation(), Quat::Identity());
    EXPECT_GT(Vec3::Distance(door->transform().localPosition(), doorStart), 1.0f);
    for (engine::SceneNode* shard : vase->transform().children())
        EXPECT_TRUE(shard->gameObject().activeSelf()) << shard->gameObject().name;  // Body is active too
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"GroundHit", "PunchSound", "PunchSound", "PunchSound", "GroundHit",
                                                  "GlassShatter"}));
    // With the tilt time and the 1 s above, 3.5 s more brings the total past 4.5 s, beyond the
    // vase's delay.
    engine::Ref<GameObject> vaseAlive = vase;
    h.StepSeconds(3.5f);
    EXPECT_FALSE(vaseAlive) << "the vase goes 4 s after the break";
}

}  // namespace
