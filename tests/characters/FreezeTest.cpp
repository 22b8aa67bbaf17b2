/*
 * Follows a character from freezing to pieces, and then covers the related breaking, mesh
 * replacing and punch components. A freeze event stops the ragdoll at once, a frame later the
 * posed body is baked into an ice statue, and a cut event or a timer breaks that statue into
 * chunks. FreezeTest builds two characters so that one can show events are answered only by the
 * character they name, and its watcher records deaths and cuts from the hub. The tests tell apart
 * what happens inside an event call from what needs stepped frames, so the steps between calls are
 * part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "audio/SoundsData.h"
#include "characters/CharacterBreaker.h"
#include "characters/CharacterFreeze.h"
#include "characters/Destructible.h"
#include "characters/MeshDestruction.h"
#include "characters/MeshReplacer.h"
#include "characters/PunchCollision.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/bindings/PrimitiveMeshes.h"
#include "platform/content/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/MeshCollider.h"
#include "platform/ragdoll/HumanoidBodySkin.h"
#include "platform/ragdoll/RagdollDismemberment.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/CharacterFixture.h"

using namespace engine;

namespace {

// Deaths and cuts as the hub carries them, by character name.
struct FreezeWatcher {
    // The hub is handed this object's address, so the destructor has to take back both
    // subscriptions with the same member functions, or later events would call a dead object.
    FreezeWatcher() {
        EventManager::HitEvents::CharacterDeath.Subscribe(this, &FreezeWatcher::Death);
        EventManager::HitEvents::CharacterCut.Subscribe(this, &FreezeWatcher::Cut);
    }
    ~FreezeWatcher() {
        EventManager::HitEvents::CharacterDeath.Unsubscribe(this, &FreezeWatcher::Death);
        EventManager::HitEvents::CharacterCut.Unsubscribe(this, &FreezeWatcher::Cut);
    }
    // The name is copied at once because the character may be gone when the test compares. A null
    // still adds an entry, so the count stays true.
    void Death(RagdollHandle* r) { deaths.push_back(r ? r->gameObject().name : "?"); }
    void Cut(SceneNode* root) { cuts.push_back(root ? root->gameObject().name : "?"); }
    std::vector<std::string> deaths, cuts;
};

int CountNamed(World& world, const std::string& name) {
    int n = 0;
    for (MeshFilter* filter : world.FindObjectsOfType<MeshFilter>())
        if (filter->gameObject().name == name && !filter->gameObject().IsDestroyPending()) ++n;
    return n;
}

// Two characters with the stock body mesh and the freeze on their roots, and the ground.
class FreezeTest : public CharacterTest {
protected:
    FreezeTest() {
        MakeScene();
        Build([&] { MakeGround(); });
        a = MakeFrozenable("A", {0, 0, 0});
        b = MakeFrozenable("B", {2, 0, 0});
        // Gives the new components their first frames before a test touches them.
        h.Step(2);
    }

    struct Frozenable {
        TestCharacter c;
        CharacterFreeze* freeze = nullptr;
    };

    Frozenable MakeFrozenable(const char* name, Vec3 at) {
        Frozenable f;
        // The struct is returned by value and holds plain pointers, while the objects themselves
        // belong to the scene.
        f.c = MakeCharacter(name, at);
        Build([&] {
            // The name and the place directly under the root matter: a test later looks for "Body"
            // there to see that it has gone.
            GameObject* body = h.Create("Body", f.c.node());
            auto* skinned = body->AddComponent<SkinnedMeshRenderer>();
            skinned->SetSharedMaterial(std::make_shared<Material>("Skin"));
            // The renderer is given a material but no mesh here. The skin component on the same
            // object builds the stock body from the rig and the skeleton.
            auto* skin = body->AddComponent<HumanoidBodySkin>();
            skin->rig = AssetRef<HumanoidRig>("Humanoid", Rig());
            skin->skeletonRoot = f.c.node()->Find("Skeleton");
            // There is no template behind these characters, so the references a freeze works with
            // are filled in by hand.
            f.freeze = f.c.root->AddComponent<CharacterFreeze>();
            f.freeze->ragdoll = f.c.ragdoll;
            f.freeze->characterAnimator = f.c.animator;
            f.freeze->freezeMat = AssetRef<Material>("Ice", std::make_shared<const Material>("Ice"));
            f.freeze->targetRenderer = skinned;
        });
        return f;
    }

    // What the freezing hand does on its first touch.
    static void Freeze(Frozenable& f) {
        // The state is written before the event goes out, so a listener that looks at it already
        // finds Frozen.
        f.c.states->currentState = CharacterState::Frozen;
        EventManager::HitEvents::CharacterFreeze.Raise(f.c.node());
    }
    // What the freezing hand does on a touch of a statue.
    static void Shatter(Frozenable& f) {
        f.c.states->currentState = CharacterState::Dead;
        // The helper itself raises one death and one cut. A test that sees exactly one of each
        // after calling it has shown that the statue added none of its own.
        EventManager::HitEvents::CharacterDeath.Raise(f.c.ragdoll);
        EventManager::HitEvents::CharacterCut.Raise(f.c.node());
    }

    Frozenable a, b;
    // As a member it is subscribed before the constructor body makes the characters, so nothing
    // they raise is missed.
    FreezeWatcher watch;
};

TEST_F(FreezeTest, AFreezeStopsTheBodyAndBakesAnIceStatueOneFrameLater) {
    Freeze(a);
    EXPECT_FALSE(a.c.ragdoll->enabled());
    // The animator outlasts the ragdoll here and goes off only with the bake, which the check
    // after the two steps confirms.
    EXPECT_TRUE(a.c.animator->enabled());
    EXPECT_FALSE(a.freeze->bakedObj);
    h.Step(2);
    EXPECT_FALSE(a.c.animator->enabled());
    GameObject* statue = a.freeze->bakedObj.get();
    ASSERT_NE(statue, nullptr);
    EXPECT_EQ(statue->name, "BakedMesh");
    EXPECT_EQ(statue->transform().parent(), a.c.node());
    EXPECT_EQ(statue->layer(), LayerMask::NameToLayer("RagdollCharacter"));
    auto* renderer = statue->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->name, "Ice");
    ASSERT_NE(statue->GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_GT(statue->GetComponent<MeshFilter>()->sharedMesh()->triangles().size(), 0u);
    ASSERT_NE(statue->GetComponent<Destructible>(), nullptr);
    EXPECT_FALSE(statue->GetComponent<Destructible>()->canBeObliterated);
    EXPECT_EQ(a.c.node()->Find("Body"), nullptr) << "the skinned body goes once baked";
    EXPECT_TRUE(b.c.ragdoll->enabled()) << "a freeze naming A leaves B as it is";
}

TEST_F(FreezeTest, WithoutASecondTouchTheStatueBreaksByItselfAndPaysNothing) {
    Freeze(a);
    h.Step(2);
    // Together with the 0.2 s below this brackets the timer: nothing by about 1.4 s, broken by
    // about 1.6 s.
    h.StepSeconds(1.4f);
    EXPECT_TRUE(watch.deaths.empty());
    EXPECT_EQ(a.c.states->currentState, CharacterState::Frozen);
    h.StepSeconds(0.2f);
    EXPECT_EQ(a.c.states->currentState, CharacterState::Dead);
    // Nobody raised these but the statue, so here the timed break has to announce both the death
    // and the cut.
    EXPECT_EQ(watch.deaths, std::vector<std::string>{"A"});
    EXPECT_EQ(watch.cuts, std::vector<std::string>{"A"});
    EXPECT_TRUE(a.freeze->isDestroyed);
    EXPECT_FALSE(a.freeze->bakedObj) << "the statue is gone into its pieces";
    // A default-made component is asked for its chunk count, so the check follows the default if
    // that changes.
    EXPECT_EQ(CountNamed(world(), "Chunk"), MeshDestruction().chunkCount);
    // A break by the timer earns nothing, in contrast to a kill by a hit, which pays kDeathCash in
    // a later test.
    EXPECT_EQ(UserPrefs::totalCash(), 0);
    h.StepSeconds(3);
    // Three more seconds would expose a timer that fires again.
    EXPECT_EQ(watch.deaths.size(), 1u);
}

// The break sounds once; once broken, a late cut or the scheduled break does nothing more.
TEST_F(FreezeTest, TheBreakSoundsIceOnceAndNothingAfterItRaisesAnything) {
    // The break sound needs a manager with a source to play through. The source's object is called
    // "Effects" because the recording is asked for plays by that name.
    Build([&] {
        GameObject* root = h.Create("SoundManager");
        auto* effects = h.Create("Effects", &root->transform())->AddComponent<AudioSource>();
        auto* manager = root->AddComponent<SoundManager>();
        manager->effectsOneShotSource = effects;
        manager->soundsData = Resources::LoadAsset<SoundsData>("SoundsData");
    });
    auto iceBreaks = [&] {
        int n = 0;
        for (const auto& play : h.engine().GetSystem<AudioSystem>().recording()->PlaysOn("Effects"))
            n += play.clip == "Ice_break";
        return n;
    };
    Freeze(a);
    h.Step(2);
    h.StepSeconds(1.6f);
    ASSERT_TRUE(a.freeze->isDestroyed);
    EXPECT_EQ(iceBreaks(), 1);
    // Three ways into a second break are tried on the broken statue: the handler called directly,
    // the timer's method, and a real cut event.
    a.freeze->Destruct(a.c.node());
    a.freeze->AutoDestruct();
    EventManager::HitEvents::CharacterCut.Raise(a.c.node());
    h.Step(2);
    EXPECT_EQ(iceBreaks(), 1);
    EXPECT_EQ(watch.deaths, std::vector<std::string>{"A"});
    // The first cut came from the timed break and the second is the one raised above.
    EXPECT_EQ(watch.cuts, (std::vector<std::string>{"A", "A"})) << "only the cut raised here, none from the statue";
    EXPECT_EQ(CountNamed(world(), "Chunk"), MeshDestruction().chunkCount) << "no second set of pieces";
}

TEST_F(FreezeTest, ASecondTouchBreaksTheStatueAtOnceAndTheScheduledBreakNeverComes) {
    Freeze(a);
    h.Step(2);
    Shatter(a);
    // Checked before a frame is stepped, so the break must happen inside the cut event.
    EXPECT_TRUE(a.freeze->isDestroyed);
    h.Step(1);
    EXPECT_GT(CountNamed(world(), "Chunk"), 0);
    // Well past the timer's moment, so a break still scheduled would have added a second death by
    // now.
    h.StepSeconds(3);
    EXPECT_EQ(watch.deaths, std::vector<std::string>{"A"});
    EXPECT_EQ(watch.cuts, std::vector<std::string>{"A"});
}

// The hand's second touch can come before the statue is baked; the cut waits for the bake.
TEST_F(FreezeTest, ACutBeforeTheBakeIsCarriedOutByTheBakeAndTheCharacterDiesOnce) {
    Freeze(a);
    // No frame separates the freeze from this cut, so there is no statue to break yet and the cut
    // can only be noted as pending.
    Shatter(a);
    EXPECT_TRUE(a.freeze->cutPending());
    EXPECT_FALSE(a.freeze->isDestroyed);
    h.Step(2);
    EXPECT_TRUE(a.freeze->isDestroyed);
    EXPECT_FALSE(a.freeze->cutPending());
    EXPECT_GT(CountNamed(world(), "Chunk"), 0);
    h.StepSeconds(3);
    // The single death is the one the helper raised: the bake carries out the waiting cut without
    // announcing another.
    EXPECT_EQ(watch.deaths, std::vector<std::string>{"A"});
}

TEST_F(FreezeTest, AFrozenCharacterKilledByAHitStillBreaksAndDiesASecondTime) {
    Freeze(a);
    h.Step(2);
    EventManager::HitEvents::OnCharacterHit.Raise(a.c.node());
    // The hit pays as an ordinary kill although the character is frozen.
    EXPECT_EQ(UserPrefs::totalCash(), CharacterStates::kDeathCash);
    h.StepSeconds(1.6f);
    EXPECT_TRUE(a.freeze->isDestroyed);
    // The first death comes from the hit and the second from the timer, because a hit does not
    // cancel the scheduled break.
    EXPECT_EQ(watch.deaths, (std::vector<std::string>{"A", "A"}));
}

TEST_F(FreezeTest, AFreezeOrCutNamingAnotherCharacterChangesNothing) {
    // Only the event is raised, and it names B, so A must keep its ragdoll running and gain no
    // statue.
    EventManager::HitEvents::CharacterFreeze.Raise(b.c.node());
    h.Step(2);
    EXPECT_TRUE(a.c.ragdoll->enabled());
    EXPECT_FALSE(a.freeze->bakedObj);
    Freeze(a);
    h.Step(2);
    EventManager::HitEvents::CharacterCut.Raise(b.c.node());
    EXPECT_FALSE(a.freeze->isDestroyed);
    EXPECT_TRUE(a.freeze->bakedObj);
}

// What a character shows besides its body: a skinned face plate and a cap on the head, and a prop
// in the hand that is switched off.
class FrozenHeadTest : public FreezeTest {
protected:
    FrozenHeadTest() {
        SceneNode* head = a.c.node()->Find("Skeleton/Hips/Spine/Chest/Neck/Head");
        // An EXPECT because googletest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_NE(head, nullptr);
        Build([&] {
            face = h.Create("Face", head)->AddComponent<SkinnedMeshRenderer>();
            face->transform().SetLocalPosition({0, 0.1f, 0.12f});
            face->SetSharedMesh(PrimitiveMeshes::Make("Face"));
            face->SetSharedMaterial(std::make_shared<Material>("Skin"));
            GameObject* capObj = h.Create("Cap", head);
            capObj->transform().SetLocalPosition({0, 0.2f, 0});
            // The cylinder reaches 1 above its centre before scaling, so a y scale of 0.05 puts
            // the cap's top 0.05 above its centre. The test of the statue's height uses that
            // number.
            capObj->transform().SetLocalScale({0.24f, 0.05f, 0.24f});
            capObj->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMeshes::Make("Cylinder"));
            cap = capObj->AddComponent<MeshRenderer>();
            cap->SetSharedMaterial(std::make_shared<Material>("Blue"));
            GameObject* candy = h.Create("Candy", a.c.node()->Find("Skeleton/Hips"));
            candy->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMeshes::Make("Cube"));
            candy->AddComponent<MeshRenderer>();
            candy->SetActive(false);
        });
        h.Step(2);
        // Read now because the body is destroyed by the bake. triangles() lists vertex indices,
        // three to a triangle, and the sizes compared in these tests are index counts throughout.
        bodyTriangles = a.freeze->targetRenderer->sharedMesh()->triangles().size();
    }

    std::vector<Renderer*> VisibleRenderersOf(GameObject& character) const {
        std::vector<Renderer*> shown;
        // There is no test for inactive objects here: the switched-off candy stays out because
        // GetComponentsInChildren passes over it. Disabled renderers and objects awaiting
        // destruction are dropped by the condition below.
        for (Renderer* r : character.GetComponentsInChildren<Renderer>())
            if (r->enabled() && !r->gameObject().IsDestroyPending()) shown.push_back(r);
        return shown;
    }

    SkinnedMeshRenderer* face = nullptr;
    MeshRenderer* cap = nullptr;
    size_t bodyTriangles = 0;
};

TEST_F(FrozenHeadTest, TheFaceAndTheCapAreFrozenIntoTheStatueAndHiddenOnTheCharacter) {
    Freeze(a);
    h.Step(2);
    GameObject* statue = a.freeze->bakedObj.get();
    ASSERT_NE(statue, nullptr);
    const Mesh& mesh = *statue->GetComponent<MeshFilter>()->sharedMesh();
    const size_t faceAndCap =
        PrimitiveMeshes::Face().triangles().size() + PrimitiveMeshes::Cylinder().triangles().size();
    // An exact sum, so it fails if the face or the cap is missing, if one is added twice, or if
    // the hidden candy is baked in.
    EXPECT_EQ(mesh.triangles().size(), bodyTriangles + faceAndCap) << "the switched-off prop stays out";
    EXPECT_EQ(mesh.normals().size(), mesh.vertices().size());
    // Starts far below any vertex, so the first one replaces it. The points are taken to world
    // space because the cap's height below is a world height.
    float top = -1e9f;
    for (const Vec3& v : mesh.vertices()) top = std::max(top, statue->transform().TransformPoint(v).y);
    // The bones keep the baked pose once the animator stops, so the cap's place still tells.
    EXPECT_NEAR(top, cap->transform().position().y + 0.05f, 0.01f)
        << "the cap sits on the statue where it sat on the head";
    // The face and the cap are switched off rather than removed, so the pointers to them can still
    // be read here.
    EXPECT_FALSE(face->enabled());
    EXPECT_FALSE(cap->enabled());
    const std::vector<Renderer*> shown = VisibleRenderersOf(*a.c.root);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(&shown.front()->gameObject(), statue);
    EXPECT_EQ(VisibleRenderersOf(*b.c.root).size(), 1u) << "B keeps its body";
}

TEST_F(FrozenHeadTest, AfterTheBreakNothingOfTheCharacterIsLeftWhereItStood) {
    Freeze(a);
    h.Step(2);
    // Taken before the break, as the statue no longer exists afterwards.
    const size_t statueTriangles = a.freeze->bakedObj->GetComponent<MeshFilter>()->sharedMesh()->triangles().size();
    Shatter(a);
    h.Step(1);
    EXPECT_TRUE(VisibleRenderersOf(*a.c.root).empty());
    size_t chunkTriangles = 0;
    for (MeshFilter* filter : world().FindObjectsOfType<MeshFilter>())
        if (filter->gameObject().name == "Chunk") chunkTriangles += filter->sharedMesh()->triangles().size();
    // Equal totals mean the break neither drops nor repeats a triangle of the statue.
    EXPECT_EQ(chunkTriangles, statueTriangles) << "the face and the cap fly with the body's pieces";
    // A second look later catches a renderer that is switched on again after the break.
    h.StepSeconds(1);
    EXPECT_TRUE(VisibleRenderersOf(*a.c.root).empty());
}

// A plain mesh of four triangles, the way a designer's prop would carry it.
class MeshDestructionTest : public CharacterTest {
protected:
    MeshDestructionTest() {
        Build([&] {
            source = h.Create("Vase");
            source->transform().SetPosition({0, 2, 0});
            auto mesh = std::make_shared<Mesh>("Quad");
            // Six corners are shared by four triangles, so the index list below has 12 entries and
            // vertex 0 appears in each triangle.
            mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}});
            mesh->SetTriangles({0, 1, 2, 0, 2, 3, 0, 4, 5, 0, 5, 1});
            source->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            source->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Clay"));
            breaker = source->AddComponent<MeshDestruction>();
        });
    }
    GameObject* source = nullptr;
    MeshDestruction* breaker = nullptr;
};

TEST_F(MeshDestructionTest, TwelveChunksOfFourTrianglesMostEmptyAllGoneFiveSecondsLater) {
    // A Ref turns false once its object is destroyed, which the raw source pointer cannot show.
    Ref<GameObject> held = source;
    const std::vector<GameObject*> chunks = breaker->Break();
    ASSERT_EQ(chunks.size(), 12u);
    int empty = 0, triangles = 0;
    for (GameObject* chunk : chunks) {
        EXPECT_EQ(chunk->name, "Chunk");
        const auto mesh = chunk->GetComponent<MeshFilter>()->sharedMesh();
        triangles += static_cast<int>(mesh->triangles().size()) / 3;
        // A chunk without triangles has no shape to collide with, so a collider is demanded only
        // of the filled ones.
        if (mesh->triangles().empty()) {
            ++empty;
        } else {
            EXPECT_NE(chunk->GetComponent<MeshCollider>(), nullptr);
        }
        EXPECT_EQ(chunk->GetComponent<MeshRenderer>()->sharedMaterial()->name, "Clay");
    }
    // Four triangles can fill at most four of the twelve chunks, so at least eight stay empty
    // however the draw falls.
    EXPECT_GE(empty, 8);
    EXPECT_EQ(triangles, 4);
    h.Step(1);
    EXPECT_FALSE(held) << "the source goes at once";
    std::vector<Ref<GameObject>> kept(chunks.begin(), chunks.end());
    // With the single frame before it this stops just short of five seconds, and the 0.4 s below
    // goes past it.
    h.StepSeconds(4.8f);
    EXPECT_TRUE(kept.front());
    h.StepSeconds(0.4f);
    for (const auto& chunk : kept) EXPECT_FALSE(chunk);
}

// Not just falling: the blast pushes them sideways too.
TEST_F(MeshDestructionTest, PiecesFlyApartAsBodies) {
    const std::vector<GameObject*> chunks = breaker->Break();
    std::vector<Ref<GameObject>> kept(chunks.begin(), chunks.end());
    h.StepSeconds(0.3f);
    int flung = 0;
    for (const auto& chunk : kept) {
        if (!chunk) continue;
        const Vec3 p = chunk->transform().position();
        // The vase stood at x = 0 and z = 0, so this is the sideways distance from it. Falling
        // changes only y and cannot pass the 0.1 limit.
        if (std::hypot(p.x, p.z) > 0.1f) ++flung;
    }
    EXPECT_GT(flung, 0);
}

TEST(GroupTriangles, EveryTriangleLandsInExactlyOneGroupInOrder) {
    // A fixed seed makes the random grouping the same on each run.
    engine::Random::InitState(3);
    std::vector<int> tris;
    // The indices count up from 0 to 299, so triangle k is 3k, 3k + 1, 3k + 2. Triangle 14, for
    // example, is 42, 43, 44, and a first index not divisible by 3 reveals a split triangle.
    for (int i = 0; i < 300; ++i) tris.push_back(i);
    const auto groups = MeshDestruction::GroupTriangles(tris, 7);
    ASSERT_EQ(groups.size(), 7u);
    std::vector<int> all;
    for (const auto& g : groups) {
        ASSERT_EQ(g.size() % 3, 0u);
        for (size_t i = 0; i < g.size(); i += 3) {
            EXPECT_EQ(g[i] % 3, 0) << "a triangle keeps its three indices together";
            EXPECT_EQ(g[i + 1], g[i] + 1);
            if (i > 0) {
                // g[i - 3] is the first index of the triangle before it in the same group.
                EXPECT_GT(g[i], g[i - 3]) << "triangles keep their order";
            }
        }
        all.insert(all.end(), g.begin(), g.end());
    }
    // Sorting the joined groups must give back 0 to 299, which fails on a lost index as well as on
    // a doubled one.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, tris);
}

// ---- the other authoring commands ----

TEST_F(FreezeTest, DismemberingThreeBonesCutsThemAndPushesEveryPartThreeTimes) {
    CharacterBreaker* breaker = nullptr;
    Build([&] {
        breaker = a.c.root->AddComponent<CharacterBreaker>();
        breaker->ragdoll = a.c.ragdoll;
        breaker->boneID = {BoneId::LeftHand, BoneId::Head, BoneId::RightLowerLeg};
    });
    h.Step();
    // Counted before the cuts, so the number is that of the whole body.
    const size_t parts = a.c.ragdoll->rigidbodies().size();
    Random::InitState(11);
    breaker->DismemberAllBones();
    // The next draw serves as a marker of how far the generator has moved. It is taken before any
    // frame is stepped, since other code might draw during one.
    const float after = Random::Range(-1.0f, 1.0f);
    for (BoneId id : breaker->boneID) EXPECT_TRUE(a.c.ragdoll->dismemberment().IsDismembered(id)) << EnumName(id);
    EXPECT_FALSE(a.c.ragdoll->isStanding());
    // Three axes for every part, once per listed bone: the generator stands 3 x 3 x parts draws on.
    Random::InitState(11);
    // Replays the expected draws from the same seed. With 10 parts that would be 3 x 3 x 10 = 90,
    // and the draw after them must equal the marker, so one push too many or too few shows.
    for (size_t i = 0; i < 3 * 3 * parts; ++i) Random::Range(-1.0f, 1.0f);
    EXPECT_EQ(after, Random::Range(-1.0f, 1.0f));
    h.Step(2);
    EXPECT_GT(Momentum(*a.c.ragdoll).Magnitude(), 0.1f);
}

class MeshReplacerTest : public FreezeTest {};

TEST_F(MeshReplacerTest, TheSourceMeshIsRebornOnTheRigByBoneNames) {
    MeshReplacer* replacer = nullptr;
    Build([&] {
        // The component sits on A, takes its mesh from B and hangs the result under A's hips.
        replacer = a.c.root->AddComponent<MeshReplacer>();
        replacer->sourceModelWithSkinnedMesh = b.c.root;
        replacer->targetRigRoot = a.c.node()->Find("Skeleton/Hips");
    });
    LogCapture log;
    replacer->ReplaceMesh();
    SceneNode* made = a.c.node()->Find("Skeleton/Hips/ReplacedMesh");
    ASSERT_NE(made, nullptr);
    auto* skinned = made->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->sharedMesh(), b.c.root->GetComponentInChildren<SkinnedMeshRenderer>()->sharedMesh());
    // Both characters use the same bone names, so the pointers are compared: a bone still
    // belonging to B would have the right name but be another node.
    for (SceneNode* bone : skinned->bones()) {
        ASSERT_NE(bone, nullptr);
        EXPECT_TRUE(bone == a.c.node()->Find("Skeleton") ||
                    MeshReplacer::FindChildByName(a.c.node(), bone->gameObject().name) == bone);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains("Skinned mesh replaced successfully."));
}

// The flags say which references are assigned and whether the model's bone has a name the rig
// lacks. The line is the text the log must contain.
struct ReplacerCase {
    const char* what;
    bool source, rig, renamedBone;
    const char* line;
};

TEST_F(MeshReplacerTest, EachFailureIsOneLineInTheDesignersWords) {
    for (const ReplacerCase& c :
         {ReplacerCase{"no source", false, true, false, "Missing source model or target rig root."},
          ReplacerCase{"no rig", true, false, false, "Missing source model or target rig root."},
          ReplacerCase{"a bone nowhere on the rig", true, true, true, "Could not find bone: NoSuchBone"}}) {
        MeshReplacer* replacer = nullptr;
        GameObject* model = nullptr;
        Build([&] {
            // Each round gets a new replacer and model, so nothing assigned for one case carries
            // over to the next.
            replacer = h.Create("Replacer")->AddComponent<MeshReplacer>();
            model = h.Create("Model");
            GameObject* bone = h.Create(c.renamedBone ? "NoSuchBone" : "Hips", &model->transform());
            auto* skinned = h.Create("Skin", &model->transform())->AddComponent<SkinnedMeshRenderer>();
            skinned->SetBones({&bone->transform()});
            if (c.source) replacer->sourceModelWithSkinnedMesh = model;
            if (c.rig) replacer->targetRigRoot = a.c.node()->Find("Skeleton");
        });
        LogCapture log;
        replacer->ReplaceMesh();
        // Exactly one error, so a failure must not set off further complaints behind it.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
        EXPECT_TRUE(log.Contains(c.line)) << c.what;
        if (c.renamedBone) {
            // The missing bone is noticed after the new object has been made, so that object is
            // found under the rig root.
            EXPECT_NE(a.c.node()->Find("Skeleton/ReplacedMesh"), nullptr) << "left unfinished";
        }
    }
    MeshReplacer* bare = nullptr;
    Build([&] {
        bare = h.Create("Bare")->AddComponent<MeshReplacer>();
        // Both references are set here, so the first check passes and the lack of a skinned
        // renderer is what gets reported.
        bare->sourceModelWithSkinnedMesh = h.Create("Plain");
        bare->targetRigRoot = a.c.node()->Find("Skeleton");
    });
    LogCapture log;
    bare->ReplaceMesh();
    EXPECT_TRUE(log.Contains("Source model has no SkinnedMeshRenderer."));
}

// ---- a violent fall on a "Hit" contact ----

class PunchCollisionTest : public FreezeTest {
protected:
    // A heavy block dropped on the character's head, tagged as given.
    GameObject* DropOn(const char* tag) {
        GameObject* block = nullptr;
        Build([&] {
            block = h.Create("Block");
            block->tag = tag;
            // The centre starts 0.6 above the head bone and half the block is 0.2, so its
            // underside has 0.4 to fall before reaching that bone's position.
            block->transform().SetPosition(a.c.Bone(BoneId::Head)->position() + Vec3{0, 0.6f, 0});
            block->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
            block->AddComponent<Rigidbody>()->SetMass(5);
        });
        return block;
    }
};

TEST_F(PunchCollisionTest, AHitTaggedContactFlingsTheCharacterOnceAndOthersNothing) {
    PunchCollision* punch = nullptr;
    Build([&] { punch = a.c.root->AddComponent<PunchCollision>(); });
    // Removed after 0.5 s, and the wait below is longer, so this block is gone before the next one
    // is dropped in the same place.
    Destroy(DropOn("Untagged"), 0.5f);
    h.StepSeconds(0.6f);
    EXPECT_FALSE(punch->isAlreadyCollided) << "an untagged block is not a punch";
    // Opened after the untagged block is done, so the lines counted below belong to the later
    // drops.
    LogCapture log;
    DropOn("Hit");
    ASSERT_TRUE(h.StepUntil([&] { return punch->isAlreadyCollided; }, 2));
    EXPECT_FALSE(a.c.ragdoll->isStanding());
    EXPECT_TRUE(log.Contains("Character Collided with Block"));
    int bones = 0;
    // Only the per-bone lines begin with "Collided ". The character's own line begins with
    // "Character" and is not counted, so the total shows that a single bone reported the contact.
    for (const std::string& line : log.Lines(LogLevel::Info)) bones += line.starts_with("Collided ");
    EXPECT_EQ(bones, 1);
    h.StepSeconds(0.3f);
    EXPECT_LT(a.c.ragdoll->musclePower(), 0.05f) << "limp at once";
    EXPECT_GT(Momentum(*a.c.ragdoll).Magnitude(), 1.0f) << "flung";
    const int lines = static_cast<int>(log.Lines(LogLevel::Info).size());
    // By now the character is already flung, so another block has to find isAlreadyCollided set
    // and leave the count of character lines at one.
    DropOn("Breakable");
    h.StepSeconds(1);
    int said = 0;
    for (const std::string& line : log.Lines(LogLevel::Info)) said += line.starts_with("Character Collided with");
    EXPECT_EQ(said, 1) << "a second contact does nothing";
    EXPECT_GE(static_cast<int>(log.Lines(LogLevel::Info).size()), lines);
}

}  // namespace
