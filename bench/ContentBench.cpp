// Template instantiation: a template of 200 objects with 5 components each.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceStore.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

// The five component types between them cover numbers, vectors, text, a colour, a flag, references
// to an object and to a component, and a list, so instantiation is measured over mixed field
// kinds.
struct Spinner : Behaviour {
    float speed = 0;
    Vec3 axis;
};
struct Label : Behaviour {
    std::string text;
    Color tint;
};
struct Link : Behaviour {
    Ref<GameObject> target;
    Ref<Spinner> spinner;
};
struct Mass : Behaviour {
    float kilograms = 1;
    bool kinematic = false;
};
struct Path : Behaviour {
    std::vector<Vec3> points;
};

// The type and field names are the ones Components writes into the JSON, so the two have to change
// together.
void Register(ComponentRegistry& r) {
    r.RegisterComponent<Spinner>("Spinner").Field("speed", &Spinner::speed).Field("axis", &Spinner::axis);
    r.RegisterComponent<Label>("Label").Field("text", &Label::text).Field("tint", &Label::tint);
    r.RegisterComponent<Link>("Link").Field("target", &Link::target).Field("spinner", &Link::spinner);
    r.RegisterComponent<Mass>("Mass").Field("kilograms", &Mass::kilograms).Field("kinematic", &Mass::kinematic);
    r.RegisterComponent<Path>("Path").Field("points", &Path::points);
}

// Writes the five component entries of object i. The raw strings break off where a value goes in:
// i = 7 and group = 2 give speed 7, the text "object 7" and the link target "Group2".
std::string Components(int i, int group) {
    const std::string n = std::to_string(i);
    return R"([{"type": "Spinner", "speed": )" + n + R"(, "axis": [0, 1, 0]},
      {"type": "Label", "text": "object )" +
           n + R"(", "tint": [1, 0.5, 0.25, 1]},
      {"type": "Link", "target": "Group)" +
           std::to_string(group) + R"(", "spinner": ""},
      {"type": "Mass", "kilograms": 2.5, "kinematic": true},
      {"type": "Path", "points": [[0, 0, 0], [1, 0, 0], [1, 0, 1]]}])";
}

// A root, 19 groups and 180 leaves: 200 objects, 1000 components.
std::string BigTemplate() {
    std::string text = R"({"name": "Big", "components": )" + Components(0, 0) + R"(, "children": [)";
    int index = 1;
    // index numbers groups and leaves together in the order they are written: Group0 is 1, its
    // leaves are 2 to 11, and Group1 is 12. The root has already used 0.
    for (int g = 0; g < 19; ++g) {
        text += std::string(g ? "," : "") + R"({"name": "Group)" + std::to_string(g) + R"(", "components": )" +
                Components(index++, g) + R"(, "transform": {"position": [)" + std::to_string(g) +
                R"(, 0, 0]}, "children": [)";
        // Groups 0 to 17 get ten leaves each and group 18 gets none, which makes 18 * 10 = 180.
        for (int k = 0; k < (g < 18 ? 10 : 0); ++k)
            text += std::string(k ? "," : "") + R"({"name": "Leaf)" + std::to_string(k) + R"(", "components": )" +
                    Components(index++, g) + "}";
        text += "]}";
    }
    // 1 + 19 + 180 = 200
    return text + "]}";
}

// Gives a benchmark its own content directory holding Big.json and its own engine with the
// component types registered. The directory lasts as long as the fixture, so loads belong inside
// its lifetime.
class Fixture {
public:
    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ragrail-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's writable
        // buffer; root_ is set only when it succeeds.
        if (mkdtemp(pattern.data())) root_ = pattern;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a benchmark loads it.
        std::ofstream(root_ / "Big.json") << BigTemplate();
        Resources::SetContentRoot(root_);
        Register(ComponentRegistry::Of(engine_));
    }
    ~Fixture() {
        // The objects go while engine_ is still whole; members are destroyed only after this body.
        engine_.world().DestroyAllNow();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    Engine& engine() { return engine_; }
    // Ends an iteration with the clock stopped, so the removal is not timed and the world does not
    // grow by 200 objects each time round.
    void Clear(GameObject* root, benchmark::State& state) {
        state.PauseTiming();
        Destroy(root);
        engine_.world().ProcessDestroys();
        state.ResumeTiming();
    }

private:
    std::filesystem::path root_;
    Engine engine_;
};

// kIsRate divides the total by the measured time: 1000 iterations in 0.5 s give 200 * 1000 / 0.5 =
// 400000 objects per second. The 200 has to match BigTemplate.
void Report(benchmark::State& state) {
    state.counters["objects/s"] =
        benchmark::Counter(200.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Instantiate200x5(benchmark::State& state) {
    Fixture f;
    Prefab prefab = Resources::Load("Big");
    // Keeps a template that is missing or came out short from being reported as a fast result.
    if (!prefab || prefab.data()->nodes.size() != 200 || prefab.data()->ComponentCount() != 1000) {
        state.SkipWithError("template did not load as 200 objects x 5 components");
        return;
    }
    for (auto _ : state) {
        GameObject* root = Resources::Instantiate(prefab);
        benchmark::DoNotOptimize(root);
        f.Clear(root, state);
    }
    Report(state);
}
BENCHMARK(BM_Instantiate200x5)->Unit(benchmark::kMicrosecond);

void BM_LoadCachedAndInstantiate200x5(benchmark::State& state) {
    Fixture f;
    // Fills the cache before timing starts, so the loop measures a repeated load plus the
    // instantiation.
    Resources::Load("Big");
    for (auto _ : state) {
        GameObject* root = Resources::Instantiate(Resources::Load("Big"));
        benchmark::DoNotOptimize(root);
        f.Clear(root, state);
    }
    Report(state);
}
BENCHMARK(BM_LoadCachedAndInstantiate200x5)->Unit(benchmark::kMicrosecond);

void BM_LoadColdAndInstantiate200x5(benchmark::State& state) {
    Fixture f;
    auto& store = ResourceStore::Of(f.engine());
    for (auto _ : state) {
        // Clearing is inside the timed part, together with the load that can then no longer be met
        // from the cache.
        store.ClearCache();
        GameObject* root = Resources::Instantiate(Resources::Load("Big"));
        benchmark::DoNotOptimize(root);
        f.Clear(root, state);
    }
    Report(state);
}
BENCHMARK(BM_LoadColdAndInstantiate200x5)->Unit(benchmark::kMicrosecond);

}  // namespace
