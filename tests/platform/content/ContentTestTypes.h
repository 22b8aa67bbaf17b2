#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/AssetRef.h"
#include "platform/content/NodeRef.h"
#include "platform/content/Prefab.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace engine {
class ComponentRegistry;
}

// Test-only content types: one component with a field of every kind content supports.
enum class Mood { Calm = 0, Angry = 2, Sleepy = 5 };
ENGINE_ENUM_NAMES(Mood, {Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}, {Mood::Sleepy, "Sleepy"});

namespace contenttest {

struct Stats {
    int hp = 0;
    float speed = 0;
    Mood mood = Mood::Calm;
    std::vector<std::string> tags;
};

struct Palette {  // a data asset
    std::string title;
    std::vector<engine::Color> colors;
};

// A data asset with a field of every kind that reads straight from text; it nests in itself to
// any depth.
struct Sample {
    bool flag = false;
    int count = 0;
    uint8_t small = 0;
    float ratio = 0;
    std::string label;
    Mood mood = Mood::Calm;
    engine::Vec2 offset;
    engine::Vec3 spot;
    engine::Color tint;
    engine::Quat turn;
    std::vector<std::vector<int>> grid;
    Stats stats;
    std::vector<Stats> history;
    std::vector<Sample> nested;
    engine::AssetRef<Palette> palette;
};

// Records its hooks in a shared journal, and what it could see of its references at Awake.
class Target : public engine::Behaviour {
public:
    int id = 0;
    static inline std::vector<std::string>* journal = nullptr;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }

private:
    void Note(const char* hook);
};

class FancyTarget : public Target {
public:
    std::string extra;
};

class AllFields : public engine::Behaviour {
public:
    bool flag = false;
    int count = 0;
    float ratio = 0;
    std::string label;
    Mood mood = Mood::Calm;
    engine::Vec2 offset;
    engine::Vec3 spot;
    engine::Color tint;
    engine::Quat turn;
    std::vector<int> numbers;
    std::vector<Mood> moods;
    std::vector<engine::Vec3> points;
    std::vector<std::vector<int>> grid;
    Stats stats;
    std::vector<Stats> history;
    engine::Ref<engine::GameObject> self;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Target> target;
    engine::NodeRef anchor;
    std::vector<engine::Ref<engine::GameObject>> group;
    engine::Prefab spawn;
    engine::AssetRef<Palette> palette;

    int targetIdAtAwake = -1;  // shows references and fields are set before any hook runs
    void Awake() override { targetIdAtAwake = target ? target->id : -2; }
};

void RegisterContentTestTypes(engine::ComponentRegistry& registry);

}  // namespace contenttest
