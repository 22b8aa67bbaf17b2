/*
 * Feeds faulty JSON content to Resources and checks that each fault gives one precise error line
 * and no objects. The table pairs small sets of files with the exact line expected; the
 * parameterised test writes a set to the fixture's content folder, then loads and instantiates the
 * template "Broken". The other tests cover requests with no template behind them, values nested
 * too deeply and a file put right after a failed load. The texts rely on the names registered in
 * ContentTestTypes, so renaming a type or field there changes lines here.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/content/ContentFixture.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

struct BrokenCase {
    const char* what;
    std::map<std::string, std::string> files;  // "Broken.json" is the one loaded
    const char* line;                          // the whole error line
};

const BrokenCase kCases[] = {
    {"invalid JSON",
     {{"Broken.json", "{\"name\": \"B\",\n \"children\": [{\"name\": \"C\",, }]}"}},
     "Broken.json: /children/0/name: invalid JSON at line 2, column 28: syntax error while parsing object key - "
     "unexpected ','; expected string literal"},
    {"unknown component",
     {{"Broken.json", R"({"children": [{"components": [{"type": "Target"}, {"type": "Rocket"}]}]})"}},
     "Broken.json: /children/0/components/1/type: unknown component \"Rocket\""},
    {"unknown field",
     {{"Broken.json", R"({"components": [{"type": "Target", "idd": 3}]})"}},
     "Broken.json: /components/0/idd: unknown field: Target has no field \"idd\""},
    {"wrong type",
     {{"Broken.json", R"({"components": [{"type": "AllFields", "count": "three"}]})"}},
     "Broken.json: /components/0/count: expected a whole number, got a string \"three\""},
    {"wrong type deep inside a list of records",
     {{"Broken.json", R"({"components": [{"type": "AllFields", "history": [{"hp": 1}, {"hp": true}]}]})"}},
     "Broken.json: /components/0/history/1/hp: expected a whole number, got true"},
    {"unknown enum name",
     {{"Broken.json", R"({"components": [{"type": "AllFields", "moods": ["Calm", "Furious"]}]})"}},
     "Broken.json: /components/0/moods/1: unknown value name \"Furious\" (names are Calm, Angry, Sleepy)"},
    {"dangling reference",
     {{"Broken.json",
       R"({"components": [{"type": "AllFields", "other": "Body/Leg"}], "children": [{"name": "Body"}]})"}},
     "Broken.json: /components/0/other: dangling reference: no object at \"Body/Leg\" in the template"},
    {"reference to a component the object lacks",
     {{"Broken.json", R"({"components": [{"type": "AllFields", "target": "Body"}], "children": [{"name": "Body"}]})"}},
     "Broken.json: /components/0/target: dangling reference: the object at \"Body\" has no component of this field's "
     "type"},
    {"missing template",
     {{"Broken.json", R"({"children": [{"name": "A"}, {"template": "Ghost"}]})"}},
     "Broken.json: /children/1/template: missing template: no template named \"Ghost\""},
    {"missing template in a field",
     {{"Broken.json", R"({"components": [{"type": "AllFields", "spawn": "Ghost"}]})"}},
     "Broken.json: /components/0/spawn: missing template: no template named \"Ghost\""},
    {"cycle of nested templates",
     {{"Broken.json", R"({"children": [{"template": "Loop"}]})"},
      {"Loop.json", R"({"children": [{"name": "X", "children": [{"template": "Broken"}]}]})"}},
     "Loop.json: /children/0/children/0/template: nested templates form a cycle: Broken -> Loop -> Broken"},
    {"a broken nested template is reported in its own file",
     {{"Broken.json", R"({"children": [{"template": "Part"}]})"}, {"Part.json", R"({"layer": "Lava"})"}},
     "Part.json: /layer: unknown layer \"Lava\""},
    {"missing asset",
     {{"Broken.json", R"({"components": [{"type": "AllFields", "palette": "Cold"}]})"}},
     "Broken.json: /components/0/palette: missing asset: no asset named \"Cold\""},
    {"an asset of another type",
     {{"Broken.json", R"({"components": [{"type": "AllFields", "palette": "Warm"}]})"},
      {"Warm.json", R"({"type": "Stats", "hp": 1})"}},
     "Warm.json: /type: expected a Palette asset, got a string \"Stats\""},
    {"vector of the wrong size",
     {{"Broken.json", R"({"transform": {"position": [1, 2]}})"}},
     "Broken.json: /transform/position: expected an array of 3 numbers, got an array of 2"},
    {"unknown node key",
     {{"Broken.json", R"({"children": [{"nmae": "Typo"}]})"}},
     "Broken.json: /children/0/nmae: unknown key \"nmae\" (a node has name, tag, layer, active, transform, "
     "components, children, template, overrides)"},
    {"override of a field the component lacks",
     {{"Broken.json",
       R"({"children": [{"template": "Part", "overrides": [{"component": "Target", "field": "hp", "value": 1}]}]})"},
      {"Part.json", R"({"components": [{"type": "Target"}]})"}},
     "Broken.json: /children/0/overrides/0/field: unknown field: Target has no field \"hp\""},
    {"not an object", {{"Broken.json", "[1, 2]"}}, "Broken.json: /: a template must be a JSON object, got an array"},
};

class BrokenContentTest : public ContentTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContentTest, YieldsOneErrorLineNamingFilePathAndProblemAndNoObjects) {
    for (const auto& [file, text] : GetParam().files) content.Write(file, text);
    const size_t objectsBefore = h.world().ObjectCount();
    {
        // Scoped so that this capture ends before the next begins, and the second counts only what
        // comes after the load.
        LogCapture log;
        EXPECT_FALSE(Resources::Load("Broken"));
        EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{GetParam().line});
        // Counts entries of every level, so a warning beside the error fails too.
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    LogCapture log;
    // A failed load isn't passed over in silence later: asking for the same template again reports
    // the error again.
    EXPECT_EQ(Resources::Instantiate(Prefab("Broken")), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Runs a frame before the recount, so the check also covers objects that a frame would add.
    h.Step();
    EXPECT_EQ(h.world().ObjectCount(), objectsBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenContentTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.what;
    // gtest accepts only letters, digits and underscores here, so "invalid JSON" becomes
    // invalid_JSON. The cast is needed because isalnum is undefined for negative char values.
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST_F(ContentTest, MissingTemplateAndEmptyPrefabAreOneErrorEachAndNoObject) {
    LogCapture log;
    EXPECT_FALSE(Resources::Load("Nowhere"));
    EXPECT_EQ(Resources::Instantiate(Prefab()), nullptr);
    // Neither request gets as far as a file, so the lines start with "content" and "Instantiate"
    // instead of a file name. They are compared in call order.
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"content: missing template: no template named \"Nowhere\"",
                                        "Instantiate: no template given"}));
}

// Nested(3) is "[[[]]]": valid JSON, so only its depth can be at fault.
std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// A field value nested far deeper than any content needs is refused before it is copied: a
// copy would recurse once per level and overflow the stack.
TEST_F(ContentTest, AFieldValueNestedTenThousandDeepIsRefusedWithOneLine) {
    const std::string deep = Nested(10000);
    // The same deep value arrives by two routes, a component field and an override, and both must
    // refuse it. The message is about depth although history wants records, so the limit is
    // applied before the value's type is looked at.
    content.Write("Broken.json", R"({"components": [{"type": "AllFields", "history": )" + deep + "}]}");
    content.Write(
        "Over.json",
        R"({"children": [{"template": "Part", "overrides": [{"path": "", "component": "AllFields", "field": "history", "value": )" +
            deep + "}]}]}");
    content.Write("Part.json", R"({"components": [{"type": "AllFields"}]})");
    LogCapture log;
    EXPECT_FALSE(Resources::Load("Broken"));
    EXPECT_FALSE(Resources::Load("Over"));
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{
                  "Broken.json: /components/0/history: the value is nested deeper than 128 levels",
                  "Over.json: /children/0/overrides/0/value: the value is nested deeper than 128 levels"}));
}

TEST_F(ContentTest, AFixedFileLoadsOnTheNextTry) {
    content.Write("Later.json", R"({"layer": "Lava"})");
    {
        LogCapture log;
        EXPECT_FALSE(Resources::Load("Later"));
    }
    // Load has to read the file again after a failure; if the first result were kept, the
    // corrected layer would never be seen.
    content.Overwrite("Later.json", R"({"layer": "Water"})");
    EXPECT_TRUE(Resources::Load("Later"));
}

}  // namespace
