#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "characters/CharacterFreeze.h"
#include "characters/CharacterStates.h"
#include "common/EventManager.h"
#include "common/UserPrefs.h"
#include "game/Scenes.h"
#include "gamecontent/GameContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollContent.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "platform/render/Camera.h"
#include "platform/store/PlayerStore.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCharacters = 10;

// Bracket the physics step: made before and after the physics system, so their fixed steps run
// just before and just after it in every frame.
struct PhysicsStopwatch {
    Clock::time_point started;
    double seconds = 0;
};
class StopwatchStart : public EngineSystem {
public:
    explicit StopwatchStart(Engine&) {}
    void FixedStep(float) override { watch->started = Clock::now(); }
    PhysicsStopwatch* watch = nullptr;
};
class StopwatchStop : public EngineSystem {
public:
    explicit StopwatchStop(Engine&) {}
    void FixedStep(float) override { watch->seconds += std::chrono::duration<double>(Clock::now() - watch->started).count(); }
    PhysicsStopwatch* watch = nullptr;
};

// The gameplay scene as the game loads it, with one stage of ten characters (the shipped looks)
// standing on the ground in front of the camera, two rows of five.
class StageScene {
public:
    StageScene() {
        Log::SetQuietBelow(LogLevel::Error);
        PlayerStore::Reset();
        engine_.GetSystem<StopwatchStart>().watch = &watch_;
        engine_.GetSystem<PhysicsWorld>();
        engine_.GetSystem<StopwatchStop>().watch = &watch_;
        RegisterGameContent(ComponentRegistry::Of(engine_));
        RegisterRagdollContent(ComponentRegistry::Of(engine_));
        engine_.world().CreateGameObject("UserPrefs")->AddComponent<UserPrefs>();
        SceneManager::LoadSceneNow(static_cast<int>(Scenes::Gameplay));
        GameObject* ground = engine_.world().CreateGameObject("Ground");
        ground->tag = "Ground";
        ground->transform().SetPosition({0, -0.5f, 6});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        for (int i = 0; i < kCharacters; ++i) {
            const Vec3 at{-2.4f + 1.2f * static_cast<float>(i % 5), 0, 5.0f + 1.5f * static_cast<float>(i / 5)};
            if (RagdollHandle* ragdoll = MakeCharacter(at, i)) ragdolls_.push_back(ragdoll);
        }
        pointer_ = &ScriptedPointer::Install();
        for (int i = 0; i < 30; ++i) engine_.Tick(kFrame);
    }
    ~StageScene() {
        EventManager::ClearAll();
        UserPrefs::ResetInMemoryDefaults();
        PlayerStore::Reset();
        Log::SetQuietBelow(LogLevel::Info);
    }

    // Puts the finger down on the first character's chest; the equipped rope grabs it.
    bool ready() const { return ragdolls_.size() == kCharacters; }

    void Grab() {
        auto colliders = ragdolls_.front()->GetBone(BoneId::Chest)->colliders();
        const Vec3 p = Camera::main()->WorldToScreenPoint(colliders.front()->bounds().center);
        grabAt_ = {p.x, p.y};
        pointer_->Press(grabAt_);
        engine_.Tick(kFrame);
    }
    // The finger sways up and down while it holds.
    void Sway(int frame) {
        const float dy = static_cast<float>((frame % 60) < 30 ? frame % 30 : 30 - frame % 30) * 8.0f;
        pointer_->MoveTo({grabAt_.x, grabAt_.y + dy});
    }

    double Frame() {
        const auto start = Clock::now();
        engine_.Tick(kFrame);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    // A character of the first look at `at`, frozen and baked into its ice statue (two frames).
    GameObject* Statue(Vec3 at) {
        GameObject* character = Resources::Instantiate(Resources::Load("characters/CasualGuy"), at, Quat::Euler(0, 180, 0));
        if (!character) return nullptr;
        engine_.Tick(kFrame);
        if (auto* states = character->GetComponent<CharacterStates>()) states->currentState = CharacterState::Frozen;
        EventManager::HitEvents::CharacterFreeze.Raise(&character->transform());
        engine_.Tick(kFrame);
        engine_.Tick(kFrame);
        return character;
    }
    // Clears a statue's character and every flying piece, and lets the removal happen.
    void ClearStatue(GameObject* character) {
        if (character) Destroy(character);
        for (GameObject* root : engine_.world().Roots())
            if (root->name == "Chunk") Destroy(root);
        engine_.Tick(kFrame);
    }
    PhysicsStopwatch& watch() { return watch_; }
    int bodies() { return engine_.GetSystem<PhysicsWorld>().bodyCount(); }
    bool dragging() const { return !ragdolls_.front()->isStanding(); }

private:
    // The shipped looks, alternating, as a level places them.
    RagdollHandle* MakeCharacter(Vec3 at, int index) {
        const Prefab look = Resources::Load(index % 2 ? "characters/Worker" : "characters/CasualGuy");
        GameObject* character = Resources::Instantiate(look, at, Quat::Euler(0, 180, 0));
        return character ? character->GetComponent<RagdollHandle>() : nullptr;
    }

    Engine engine_;
    PhysicsStopwatch watch_;
    std::vector<RagdollHandle*> ragdolls_;
    ScriptedPointer* pointer_ = nullptr;
    Vec2 grabAt_;
};

void Report(benchmark::State& state, StageScene& scene, double frameSeconds, int64_t frames) {
    state.counters["physics_share"] = frameSeconds > 0 ? scene.watch().seconds / frameSeconds : 0;
    state.counters["frame_ms"] = frames ? 1000.0 * frameSeconds / static_cast<double>(frames) : 0;
    state.counters["bodies"] = scene.bodies();
}

// One whole frame (1/60 s: input, updates, 0 or 1 physics steps of 0.02 s, animation, drawing
// hooks) of the gameplay scene with the stage standing.
void BM_GameplayFrameTenStanding(benchmark::State& state) {
    StageScene scene;
    if (!scene.ready()) state.SkipWithError("the character templates did not load");
    scene.watch().seconds = 0;
    double total = 0;
    for (auto _ : state) total += scene.Frame();
    Report(state, scene, total, state.iterations());
}

// The same while the rope holds one of them and the finger sways: the grabbed body falls and is
// pulled each step, the other nine still stand.
void BM_GameplayFrameOneDragged(benchmark::State& state) {
    StageScene scene;
    if (!scene.ready()) {
        state.SkipWithError("the character templates did not load");
        return;
    }
    scene.Grab();
    if (!scene.dragging()) state.SkipWithError("the rope did not grab the character");
    scene.watch().seconds = 0;
    double total = 0;
    int frame = 0;
    for (auto _ : state) {
        scene.Sway(frame++);
        total += scene.Frame();
    }
    Report(state, scene, total, state.iterations());
}

// The frame in which an ice statue breaks (the freezing hand's second touch: its mesh cut into
// twelve chunks with hulls, pushed apart) and the next one, where the chunks first fly, against
// the same two frames with the statue left standing. Ten characters stand around it throughout.
void StatueFrames(benchmark::State& state, bool breaking) {
    StageScene scene;
    if (!scene.ready()) {
        state.SkipWithError("the character templates did not load");
        return;
    }
    int chunks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* statue = scene.Statue({0, 0, 3});
        if (!statue || !statue->GetComponent<CharacterFreeze>() || !statue->GetComponent<CharacterFreeze>()->bakedObj) {
            state.SkipWithError("no statue was baked");
            break;
        }
        state.ResumeTiming();
        if (breaking) EventManager::HitEvents::CharacterCut.Raise(&statue->transform());
        scene.Frame();
        scene.Frame();
        state.PauseTiming();
        if (breaking && !statue->GetComponent<CharacterFreeze>()->isDestroyed) {
            state.SkipWithError("the statue did not break");
            break;
        }
        for (GameObject* root : Engine::Current().world().Roots()) chunks += root->name == "Chunk";
        scene.ClearStatue(statue);
        state.ResumeTiming();
    }
    state.counters["chunks"] = benchmark::Counter(chunks, benchmark::Counter::kAvgIterations);
}

void BM_TwoFramesStatueBreaking(benchmark::State& state) { StatueFrames(state, true); }
void BM_TwoFramesStatueStanding(benchmark::State& state) { StatueFrames(state, false); }

// Autoplay from a fresh data directory through one level of the shipped content: game seconds
// played per wall second.
void BM_AutoplaySpeed(benchmark::State& state) {
    Log::SetQuietBelow(LogLevel::Error);
    double game = 0, wall = 0;
    int levels = 0;
    for (auto _ : state) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ragrail-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            state.SkipWithError("no temporary directory");
            break;
        }
        HeadlessGame::Options options;
        options.autoplay = true;
        options.levels = 3;
        options.dataDir = pattern;
        const HeadlessGame::Result result = HeadlessGame::Play(options, [](const std::string&) {});
        std::filesystem::remove_all(pattern);
        if (result.exitCode != 0) {
            state.SkipWithError(("autoplay stopped: " + result.stuck).c_str());
            break;
        }
        game += result.gameSeconds;
        wall += result.wallSeconds;
        levels += static_cast<int>(result.levels.size());
    }
    Log::SetQuietBelow(LogLevel::Info);
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
    state.counters["game_s_per_level"] = levels ? game / levels : 0;
}

}  // namespace

BENCHMARK(BM_GameplayFrameTenStanding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameplayFrameOneDragged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwoFramesStatueBreaking)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_TwoFramesStatueStanding)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_AutoplaySpeed)->Unit(benchmark::kMillisecond)->Iterations(3);
