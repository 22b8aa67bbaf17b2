#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "characters/CharacterFreeze.h"
#include "characters/CharacterStates.h"
#include "common/EventManager.h"
#include "common/Scenes.h"
#include "common/UserPrefs.h"
#include "gamecontent/GameContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Layers.h"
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
    void FixedStep(float) override {
        watch->seconds += std::chrono::duration<double>(Clock::now() - watch->started).count();
    }
    PhysicsStopwatch* watch = nullptr;
};

// The gameplay scene as the game loads it, with one stage of characters (the shipped looks)
// standing on the ground in front of the camera, in rows of five.
class StageScene {
public:
    explicit StageScene(int characters) : characters_(characters) {
        Log::SetQuietBelow(LogLevel::Error);
        PlayerStore::Reset();
        engine_.GetSystem<StopwatchStart>().watch = &watch_;
        engine_.GetSystem<PhysicsWorld>();
        engine_.GetSystem<StopwatchStop>().watch = &watch_;
        RegisterGameContent(ComponentRegistry::Of(engine_));
        RegisterRagdollContent(ComponentRegistry::Of(engine_));
        engine_.world().CreateGameObject("UserPrefs")->AddComponent<UserPrefs>();
        SceneManager::LoadSceneNow(static_cast<int>(Scenes::Gameplay));
        // The game opens its content before its physics world, which takes the project's
        // collision matrix when made; here the world came first, so it is given the matrix now.
        for (const auto& [a, b] : Layers::IgnoredCollisions())
            engine_.GetSystem<PhysicsWorld>().IgnoreLayerCollision(a, b, true);
        GameObject* ground = engine_.world().CreateGameObject("Ground");
        ground->tag = "Ground";
        ground->transform().SetPosition({0, -0.5f, 6});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        heapBefore_ = HeapBytes();
        for (int i = 0; i < characters_; ++i) {
            const Vec3 at{-2.4f + 1.2f * static_cast<float>(i % 5), 0, 5.0f + 1.5f * static_cast<float>(i / 5)};
            if (RagdollHandle* ragdoll = MakeCharacter(at, i)) ragdolls_.push_back(ragdoll);
            if (i == 0) heapAfterFirst_ = HeapBytes();
        }
        pointer_ = &ScriptedPointer::Install();
        for (int i = 0; i < 30; ++i) engine_.Tick(kFrame);
        heapAfter_ = HeapBytes();
    }
    ~StageScene() {
        EventManager::ClearAll();
        UserPrefs::ResetInMemoryDefaults();
        PlayerStore::Reset();
        Log::SetQuietBelow(LogLevel::Info);
    }

    // Puts the finger down on the first character's chest; the equipped rope grabs it.
    bool ready() const { return static_cast<int>(ragdolls_.size()) == characters_; }
    // Heap each character after the first took, made and settled for half a second: the first
    // also loads what all of them share (templates, meshes, textures, the resolved controller).
    double bytesPerCharacter() const {
        return characters_ > 1 ? static_cast<double>(heapAfter_ - heapAfterFirst_) / (characters_ - 1) : 0;
    }
    double bytesOfFirstCharacter() const { return static_cast<double>(heapAfterFirst_ - heapBefore_); }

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
        GameObject* character =
            Resources::Instantiate(Resources::Load("characters/CasualGuy"), at, Quat::Euler(0, 180, 0));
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
    static int64_t HeapBytes() {
        malloc_trim(0);
        const struct mallinfo2 info = mallinfo2();
        return static_cast<int64_t>(info.uordblks + info.hblkhd);
    }
    // The shipped looks, alternating, as a level places them.
    RagdollHandle* MakeCharacter(Vec3 at, int index) {
        const Prefab look = Resources::Load(index % 2 ? "characters/Worker" : "characters/CasualGuy");
        GameObject* character = Resources::Instantiate(look, at, Quat::Euler(0, 180, 0));
        return character ? character->GetComponent<RagdollHandle>() : nullptr;
    }

    int characters_;
    int64_t heapBefore_ = 0, heapAfterFirst_ = 0, heapAfter_ = 0;
    Engine engine_;
    PhysicsStopwatch watch_;
    std::vector<RagdollHandle*> ragdolls_;
    ScriptedPointer* pointer_ = nullptr;
    Vec2 grabAt_;
};

// frame_per_physics: a frame's whole cost over its physics steps' cost (one frame of 1/60 s
// holds 0 or 1 steps of 0.02 s, so both are summed over the run).
void Report(benchmark::State& state, StageScene& scene, double frameSeconds, int64_t frames) {
    const double physics = scene.watch().seconds;
    state.counters["physics_share"] = frameSeconds > 0 ? physics / frameSeconds : 0;
    state.counters["frame_per_physics"] = physics > 0 ? frameSeconds / physics : 0;
    state.counters["frame_ms"] = frames ? 1000.0 * frameSeconds / static_cast<double>(frames) : 0;
    state.counters["bodies"] = scene.bodies();
    state.counters["characters"] = static_cast<double>(state.range(0));
}

// One whole frame (1/60 s: input, updates, 0 or 1 physics steps of 0.02 s, animation, drawing
// hooks) of the gameplay scene with the stage standing.
void BM_GameplayFrameStanding(benchmark::State& state) {
    StageScene scene(static_cast<int>(state.range(0)));
    if (!scene.ready()) {
        state.SkipWithError("the character templates did not load");
        return;
    }
    scene.watch().seconds = 0;
    double total = 0;
    for (auto _ : state) total += scene.Frame();
    Report(state, scene, total, state.iterations());
}

// The same while the rope holds the first character and the finger sways: the grabbed body
// falls and is pulled each step, the others still stand.
void BM_GameplayFrameOneDragged(benchmark::State& state) {
    StageScene scene(static_cast<int>(state.range(0)));
    if (!scene.ready()) {
        state.SkipWithError("the character templates did not load");
        return;
    }
    scene.Grab();
    if (!scene.dragging()) {
        state.SkipWithError("the rope did not grab the character");
        return;
    }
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
    StageScene scene(10);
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

// What a character of the shipped looks holds on the heap once it stands on a stage, beside what
// the first one loads for all (and the plain average over the stage, which counts that too).
void BM_CharacterMemory(benchmark::State& state) {
    double bytes = 0, first = 0, average = 0;
    for (auto _ : state) {
        StageScene scene(static_cast<int>(state.range(0)));
        if (!scene.ready()) {
            state.SkipWithError("the character templates did not load");
            return;
        }
        bytes = scene.bytesPerCharacter();
        first = scene.bytesOfFirstCharacter();
        average = (first + bytes * (state.range(0) - 1)) / static_cast<double>(state.range(0));
    }
    state.counters["KB_per_character"] = bytes / 1024.0;
    state.counters["KB_first_character"] = first / 1024.0;
    state.counters["KB_average_of_the_stage"] = average / 1024.0;
}

HeadlessGame::Result PlayLevels(int levels, uint32_t seed, std::string& error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ragrail-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "no temporary directory";
        return {};
    }
    HeadlessGame::Options options;
    options.autoplay = true;
    options.levels = levels;
    options.seed = seed;
    options.dataDir = pattern;
    HeadlessGame::Result result = HeadlessGame::Play(options, [](const std::string&) {});
    std::filesystem::remove_all(pattern);
    if (result.exitCode != 0) error = "autoplay stopped: " + result.stuck;
    return result;
}

bool SameLevels(const HeadlessGame::Result& a, const HeadlessGame::Result& b) {
    if (a.levels.size() != b.levels.size() || a.frames != b.frames || a.cash != b.cash) return false;
    for (size_t i = 0; i < a.levels.size(); ++i)
        if (a.levels[i].Line() != b.levels[i].Line()) return false;
    return true;
}

// Autoplay from a fresh data directory through twenty levels of the shipped content, twice with
// the same seed: game seconds played per wall second, and whether both runs came out the same.
void BM_AutoplaySpeed(benchmark::State& state) {
    Log::SetQuietBelow(LogLevel::Error);
    double game = 0, wall = 0;
    int levels = 0, kills = 0;
    bool same = true;
    for (auto _ : state) {
        std::string error;
        const HeadlessGame::Result first = PlayLevels(static_cast<int>(state.range(0)), 1, error);
        const HeadlessGame::Result second =
            error.empty() ? PlayLevels(static_cast<int>(state.range(0)), 1, error) : first;
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        same = same && SameLevels(first, second);
        for (const HeadlessGame::Result* r : {&first, &second}) {
            game += r->gameSeconds;
            wall += r->wallSeconds;
            levels += static_cast<int>(r->levels.size());
            for (const LevelReport& level : r->levels) kills += level.kills;
        }
    }
    Log::SetQuietBelow(LogLevel::Info);
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
    state.counters["game_s_per_level"] = levels ? game / levels : 0;
    state.counters["kills_per_level"] = levels ? static_cast<double>(kills) / levels : 0;
    state.counters["same_seed_same_levels"] = same ? 1 : 0;
}

// A whole headless process, from exec to its first level built: past the splash, the first
// level of the list asked for by name (so its chapter panel closes in the first frame and the
// level is made in it), one frame; RAGRAIL_BENCH_BASELINE may name another build of it to time
// beside. Each run starts from the data folder an earlier run left: progress and outbox there.
double TimeProcess(const std::string& binary, const std::filesystem::path& data, std::string& error) {
    std::vector<std::string> args{binary,      "--headless", "--skip-splash", "--level",    "Level1",
                                  "--seconds", "0.01",       "--data-dir",    data.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    int status = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        error = binary + " did not start and exit cleanly";
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_HeadlessStart(benchmark::State& state) {
    const char* baseline = std::getenv("RAGRAIL_BENCH_BASELINE");
    const std::string binary = state.range(0) == 0 ? RAGRAIL_BINARY : (baseline ? baseline : "");
    if (binary.empty()) {
        state.SkipWithError("RAGRAIL_BENCH_BASELINE names no binary");
        return;
    }
    // A fresh folder and one untimed first launch, which creates the files: the outbox of a
    // folder kept from earlier calls would grow by every run's events and slow the next.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "ragrail-bench-start";
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::string error;
    TimeProcess(binary, data, error);
    for (auto _ : state) {
        if (error.empty()) state.SetIterationTime(TimeProcess(binary, data, error));
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.SetLabel(state.range(0) == 0 ? "this build" : "baseline");
}

}  // namespace

BENCHMARK(BM_GameplayFrameStanding)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameplayFrameOneDragged)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharacterMemory)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoplaySpeed)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessStart)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoFramesStatueBreaking)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_TwoFramesStatueStanding)->Unit(benchmark::kMicrosecond)->Iterations(200);
