/*
 * Checks that JSON templates become live objects whose component fields hold the authored values.
 * Text goes in through content.Write, Resources::Load gives a template, Resources::Instantiate
 * builds the tree, and the test reads the components back. References get the closest look: they
 * are written as paths, but must end up pointing at objects inside the copy just built. One test
 * also sends a live tree back through TemplateWriter and compares the two results as JSON.
 */
#include <gtest/gtest.h>

#include "platform/content/ContentFixture.h"
#include "platform/content/TemplateWriter.h"
#include "platform/core/Log.h"

using namespace engine;
using contenttest::AllFields;
using contenttest::Target;

namespace {

// Reference paths start at the object that holds the component and go down by child name, so
// "Body/Arm" is a grandchild and "." is the object itself. The tests find Body and Arm by child
// index, so the order of the children matters as well as their names.
const char* kEveryField = R"({
  "name": "Rig",
  "components": [{
    "type": "AllFields",
    "flag": true, "count": -7, "ratio": 0.25, "label": "hello", "mood": "Sleepy",
    "offset": [1, 2], "spot": [3, 4, 5], "tint": [0.5, 0.25, 1], "turn": [0, 90, 0],
    "numbers": [1, 2, 3], "moods": ["Angry", "Calm"], "points": [[1, 0, 0], [0, 1, 0]],
    "grid": [[1], [], [2, 3]],
    "stats": {"hp": 10, "speed": 1.5, "mood": "Angry", "tags": ["a", "b"]},
    "history": [{"hp": 1}, {"hp": 2, "tags": ["x"]}],
    "self": "", "other": "Body/Arm", "target": "Body", "anchor": "Body/Arm",
    "group": ["Body", null, "."],
    "spawn": "Crate", "palette": "Warm"
  }],
  "children": [
    {"name": "Body", "components": [{"type": "Target", "id": 42}],
     "children": [{"name": "Arm", "transform": {"position": [0, 1, 0]}}]}
  ]
})";

class FieldRoundTripTest : public ContentTest {
protected:
    // Rig names Crate and Warm without their folders. That works only while each file name is
    // unique in the store, so a second Crate.json elsewhere would break these tests.
    void SetUp() override {
        content.Write("props/Crate.json", R"({"name": "Crate"})");
        content.Write("data/Warm.json",
                      R"({"type": "Palette", "title": "warm", "colors": ["#FF8000", [1, 0, 0, 0.5]]})");
        content.Write("Rig.json", kEveryField);
    }
};

TEST_F(FieldRoundTripTest, EveryFieldTypeLoadsIntoItsField) {
    // Capture starts before the load, so the error count below covers both parsing the template
    // and building the objects.
    LogCapture log;
    GameObject* rig = Resources::Instantiate(Resources::Load("Rig"));
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    auto* f = rig->GetComponent<AllFields>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->count, -7);
    EXPECT_FLOAT_EQ(f->ratio, 0.25f);
    EXPECT_EQ(f->label, "hello");
    EXPECT_EQ(f->mood, Mood::Sleepy);
    EXPECT_EQ(f->offset, Vec2(1, 2));
    EXPECT_EQ(f->spot, Vec3(3, 4, 5));
    // The template gives tint three numbers, and the missing alpha reads as 1. The palette's
    // second colour gives four, so its alpha stays 0.5.
    EXPECT_EQ(f->tint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_TRUE(Quat::ApproxEqual(f->turn, Quat::Euler(0, 90, 0)));
    EXPECT_EQ(f->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f->moods, (std::vector<Mood>{Mood::Angry, Mood::Calm}));
    EXPECT_EQ(f->points, (std::vector<Vec3>{{1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(f->grid, (std::vector<std::vector<int>>{{1}, {}, {2, 3}}));
    EXPECT_EQ(f->stats.hp, 10);
    EXPECT_FLOAT_EQ(f->stats.speed, 1.5f);
    EXPECT_EQ(f->stats.mood, Mood::Angry);
    EXPECT_EQ(f->stats.tags, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(f->history.size(), 2u);
    EXPECT_EQ(f->history[0].hp, 1);
    EXPECT_EQ(f->history[1].tags, (std::vector<std::string>{"x"}));
    EXPECT_EQ(f->spawn.name(), "Crate");
    ASSERT_TRUE(f->palette);
    EXPECT_EQ(f->palette.name(), "Warm");
    EXPECT_EQ(f->palette->title, "warm");
    EXPECT_EQ(f->palette->colors[1], (Color{1, 0, 0, 0.5f}));
    // Walking down by index gives the expected objects without using path lookup, which is the
    // thing under test.
    GameObject* body = &rig->transform().GetChild(0)->gameObject();
    GameObject* arm = &body->transform().GetChild(0)->gameObject();
    EXPECT_EQ(f->self.get(), rig);
    EXPECT_EQ(f->other.get(), arm);
    // The field's type decides what a path yields: "Body" in a Target field gives that component
    // on Body, while "Body/Arm" gives the object in other and its transform in anchor.
    EXPECT_EQ(f->target.get(), body->GetComponent<Target>());
    EXPECT_EQ(f->anchor.get(), &arm->transform());
    ASSERT_EQ(f->group.size(), 3u);
    EXPECT_EQ(f->group[0].get(), body);
    // A null entry keeps its place in the list, so the size stays 3 and "." is still at index 2.
    EXPECT_EQ(f->group[1].get(), nullptr);
    EXPECT_EQ(f->group[2].get(), rig);
}

TEST_F(FieldRoundTripTest, ReferencesPointAtEachNewCopyNotAtTheTemplateOrAnotherCopy) {
    Prefab rig = Resources::Load("Rig");
    GameObject* a = Resources::Instantiate(rig, Vec3(0, 0, 0), Quat::Identity());
    GameObject* b = Resources::Instantiate(rig, Vec3(5, 0, 0), Quat::Identity());
    ASSERT_TRUE(a && b);
    auto* fa = a->GetComponent<AllFields>();
    auto* fb = b->GetComponent<AllFields>();
    EXPECT_EQ(fa->self.get(), a);
    EXPECT_EQ(fb->self.get(), b);
    EXPECT_TRUE(fa->other->transform().IsChildOf(&a->transform()));
    EXPECT_TRUE(fb->other->transform().IsChildOf(&b->transform()));
    EXPECT_NE(fa->target.get(), fb->target.get());
    EXPECT_EQ(fa->targetIdAtAwake, 42) << "references and fields are set before Awake runs";
    // The copies are independent: destroying one leaves the other's references intact.
    Destroy(a);
    // Destruction waits for the end of the frame, so the step must come before the check. Had b's
    // target pointed into a's tree, it would read null from here on.
    h.Step();
    EXPECT_EQ(fb->target->id, 42);
}

TEST_F(FieldRoundTripTest, WrittenBackTheTreeReadsAsTheSameTemplate) {
    GameObject* first = Resources::Instantiate(Resources::Load("Rig"));
    ASSERT_NE(first, nullptr);
    const auto& registry = ComponentRegistry::Of(h.engine());
    const nlohmann::json written = TemplateWriter::Write(*first, registry);
    content.Write("Rewritten.json", written.dump(2));
    // Capture begins after the first copy is built, so a message shown by the assertion below
    // belongs to the rewritten template.
    LogCapture log;
    GameObject* second = Resources::Instantiate(Resources::Load("Rewritten"));
    ASSERT_NE(second, nullptr) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    // Comparing the two outputs covers whatever the writer emits without naming fields, but a
    // field dropped both times would still match. The three checks after it pin some values to the
    // authored text.
    EXPECT_EQ(TemplateWriter::Write(*second, registry), written);
    EXPECT_EQ(written["components"][0]["other"], "Body/Arm");
    EXPECT_EQ(written["components"][0]["mood"], "Sleepy");
    EXPECT_EQ(written["components"][0]["palette"], "Warm");
}

TEST_F(FieldRoundTripTest, DerivedComponentReadsItsBaseFieldsToo) {
    content.Write("Fancy.json", R"({"components": [{"type": "FancyTarget", "id": 7, "extra": "gold"}]})");
    GameObject* o = Resources::Instantiate(Resources::Load("Fancy"));
    ASSERT_NE(o, nullptr);
    auto* fancy = o->GetComponent<contenttest::FancyTarget>();
    ASSERT_NE(fancy, nullptr);
    EXPECT_EQ(fancy->id, 7);
    EXPECT_EQ(fancy->extra, "gold");
    EXPECT_EQ(o->GetComponent<Target>(), fancy) << "a reference typed Ref<Target> would find it";
}

TEST_F(FieldRoundTripTest, NestedTemplateKeepsItsOwnReferencesAndTakesOverrides) {
    content.Write("Door.json", R"({
      "name": "Door",
      "components": [{"type": "AllFields", "other": "Hinge", "count": 1}],
      "children": [{"name": "Hinge", "components": [{"type": "Target", "id": 1}]}]
    })");
    // Both nested doors use the same template but take new names, and House's own paths use those
    // names. An override's path starts at the nested root; without a path it applies to that root,
    // and without a component it sets a property of the object itself, such as active. Extra
    // children join the template's own, so Back has both Hinge and Knob.
    content.Write("House.json", R"({
      "name": "House",
      "components": [{"type": "AllFields", "other": "Front/Hinge", "target": "Back/Hinge"}],
      "children": [
        {"template": "Door", "name": "Front"},
        {"template": "Door", "name": "Back", "transform": {"position": [0, 0, 4]},
         "overrides": [{"path": "Hinge", "component": "Target", "field": "id", "value": 2},
                       {"component": "AllFields", "field": "count", "value": 9},
                       {"path": "Hinge", "field": "active", "value": false}],
         "children": [{"name": "Knob"}]}
      ]
    })");
    LogCapture log;
    GameObject* house = Resources::Instantiate(Resources::Load("House"));
    ASSERT_NE(house, nullptr) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    SceneNode* front = house->transform().Find("Front");
    SceneNode* back = house->transform().Find("Back");
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->gameObject().GetComponent<AllFields>()->other->transform().parent(), front)
        << "a nested template's paths start at its own root";
    EXPECT_EQ(back->gameObject().GetComponent<AllFields>()->count, 9);
    // Front still has the authored 1, so the overrides for Back did not leak into the shared Door
    // template.
    EXPECT_EQ(front->gameObject().GetComponent<AllFields>()->count, 1);
    EXPECT_EQ(back->Find("Hinge")->gameObject().GetComponent<Target>()->id, 2);
    // Find has to return inactive children too, because the override has switched this Hinge off.
    EXPECT_FALSE(back->Find("Hinge")->gameObject().activeSelf());
    EXPECT_NE(back->Find("Knob"), nullptr);
    EXPECT_EQ(back->localPosition(), Vec3(0, 0, 4));
    auto* outer = house->GetComponent<AllFields>();
    EXPECT_EQ(outer->other.get(), &front->Find("Hinge")->gameObject());
    // The id tells the two hinges apart: Front's is still 1, so 2 means the path went into Back
    // and that the override was applied there.
    EXPECT_EQ(outer->target->id, 2);
}

}  // namespace
