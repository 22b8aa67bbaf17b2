/*
 * Checks that components built from template text carry the authored values and can be written
 * back as text. Each row of kCases is built, written, compared with what was authored, then built
 * and written again to show that the written form is stable. The other tests read values straight
 * off the components, run physics and audio on built templates, and check that the names of bound
 * assets do not outlive a replacement or the component itself. Build and Written from BindingsTest
 * are the two directions they use.
 */
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/bindings/BindingsFixture.h"
#include "platform/bindings/BoundAssets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

using namespace engine;
using nlohmann::json;

namespace {

// Pairs a component with the child objects that its references point to.
struct Case {
    const char* component;  // the component as a designer writes it, in the form it is written back
    // A JSON array placed under the probe. References are paths from the probe, so "Hips/Spine"
    // needs a child Hips that has a child Spine.
    const char* children = "[]";
};

// One of each platform component type, every field set away from its default.
const Case kCases[] = {
    {R"({"type": "Rigidbody", "mass": 2, "drag": 0.5, "angularDrag": 0.1, "useGravity": false, "isKinematic": true,
         "detectCollisions": false, "constraints": ["FreezeRotation", "FreezePositionY"]})"},
    {R"({"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [1, 2, 3]})"},
    {R"({"type": "SphereCollider", "isTrigger": false, "center": [0, 1, 0], "radius": 0.25})"},
    {R"({"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8, "direction": 2})"},
    {R"({"type": "MeshCollider", "isTrigger": false, "convex": true, "mesh": "Cube"})"},
    {R"({"type": "MeshFilter", "mesh": "Sphere"})"},
    {R"({"type": "MeshRenderer", "enabled": false, "material": "materials/Red"})"},
    {R"({"type": "SkinnedMeshRenderer", "mesh": "Capsule", "material": "materials/Skin", "bones": ["Hips", "Hips/Spine"],
         "rootBone": "Hips"})",
     R"([{"name": "Hips", "children": [{"name": "Spine"}]}])"},
    {R"({"type": "LineRenderer", "useWorldSpace": false, "loop": true, "startWidth": 0.2, "endWidth": 0.05,
         "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 0.5], "positions": [[0, 0, 0], [1, 2, 3]],
         "material": "materials/Yellow"})"},
    {R"({"type": "ParticleSystem", "duration": 2, "loop": false, "playOnAwake": false, "startLifetime": 1.5,
         "startSpeed": 3, "startSize": 0.2, "startColor": [1, 1, 0, 1], "gravityModifier": 0.5, "rateOverTime": 20,
         "burstCount": 5, "maxParticles": 100, "shapeAngle": 45, "worldSpace": false, "randomSeed": 7,
         "material": "materials/Default"})"},
    {R"({"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.1, "farClipPlane": 500, "orthographic": true,
         "orthographicSize": 8, "backgroundColor": [0, 0, 0, 1]})"},
    {R"({"type": "Animator", "controller": "anim/HumanoidController", "rig": "anim/HumanoidRig", "speed": 1.5})",
     R"([{"name": "Hips", "children": [{"name": "Spine"}]}])"},
    {R"({"type": "LookAtConstraint", "maxYaw": 45, "maxPitch": 20, "weight": 0.5, "constraintActive": false,
         "sources": [{"sourceTransform": "Target", "weight": 2}]})",
     R"([{"name": "Target"}])"},
    {R"({"type": "AudioSource", "clip": "audio/Hit1", "volume": 0.5, "loop": true})"},
    {R"({"type": "RectNode", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1], "anchoredPosition": [10, -20],
         "sizeDelta": [-40, 60]})"},
    {R"({"type": "Canvas", "sortingOrder": 5, "overrideSorting": true, "scaleFactor": 2})"},
    {R"({"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "scaleFactor": 1.5,
         "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5})"},
    {R"({"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false, "ignoreParentGroups": true})"},
    {R"({"type": "GraphicRaycaster"})"},
    {R"({"type": "EventSystem"})"},
    {R"({"type": "Image", "color": [1, 0, 0, 1], "raycastTarget": false, "sprite": "Coin", "imageType": "Filled",
         "fillMethod": "Horizontal", "fillAmount": 0.25})"},
    {R"({"type": "Text", "color": [0, 0, 0, 1], "raycastTarget": false, "text": "Level 1", "fontSize": 32,
         "alignment": "MiddleCenter"})"},
    {R"({"type": "Button", "interactable": false})"},
    {R"({"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport", "horizontal": false,
         "vertical": true})",
     R"([{"name": "Viewport", "components": [{"type": "RectNode"}],
          "children": [{"name": "Content", "components": [{"type": "RectNode"}]}]}])"},
};

// Shows the component's text when gtest prints the parameter, not the two pointers.
void PrintTo(const Case& s, std::ostream* os) { *os << s.component; }

// Joins the pieces as plain text, so both must already be valid JSON. The GraphicRaycaster row
// becomes {"name": "Probe", "components": [{"type": "GraphicRaycaster"}], "children": []}.
std::string TemplateOf(const Case& c) {
    return R"({"name": "Probe", "components": [)" + std::string(c.component) + R"(], "children": )" + c.children + "}";
}

class ComponentRoundTripTest : public BindingsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ComponentRoundTripTest, WritesBackWhatItWasBuiltFrom) {
    // Parsed here on its own, so the comparison is with the designer's text and not with anything
    // the registry made of it.
    const json authored = json::parse(GetParam().component);
    LogCapture log;
    GameObject* probe = Build(TemplateOf(GetParam()));
    ASSERT_NE(probe, nullptr) << (log.Lines(LogLevel::Error).empty() ? "" : log.Lines(LogLevel::Error).front());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    const json written = Written(*probe);
    // Exactly one component must come back: the probe may not gain others on the way, and the
    // checks below look only at index 0.
    ASSERT_EQ(written["components"].size(), 1u);
    const json& component = written["components"][0];
    std::string where;
    // A subset comparison: every authored key must come back, but the writer may add more, as a
    // row can leave fields out (the CapsuleCollider row has no isTrigger). The default tolerance
    // of 1e-4 leaves room for a value such as 0.1 that passes through a float.
    EXPECT_TRUE(JsonNear(authored, component, where, true)) << "differs at " << where << ": " << component.dump();
    // The opposite direction: every field registered for the type must be written, even one the
    // row left out. A field that the writer skipped would otherwise go unnoticed.
    for (const FieldInfo& field : registry().Find(authored["type"].get<std::string>())->fields)
        EXPECT_TRUE(component.contains(field.name)) << field.name;

    // What was written builds the same thing again.
    GameObject* again = Build(written.dump(), "Again");
    ASSERT_NE(again, nullptr);
    json rewritten = Written(*again);
    // No subset here, so the key counts must agree at every level: the second trip may neither add
    // nor lose a field.
    EXPECT_TRUE(JsonNear(written, rewritten, where)) << "differs at " << where;
}

// Names each test after its component type. gtest needs unique names, so a type can have only one
// row in kCases.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return json::parse(info.param.component)["type"].get<std::string>();
}

INSTANTIATE_TEST_SUITE_P(EveryPlatformComponent, ComponentRoundTripTest, ::testing::ValuesIn(kCases), CaseName);

using ComponentFieldsTest = BindingsTest;

// Covers forms that do not come back as written and so do not fit the round trip, such as a colour
// in hex digits or a clip by its bare name, and reads the result from the components.
TEST_F(ComponentFieldsTest, DesignerShorthandsReachTheComponents) {
    GameObject* crate = Build(R"({"name": "Crate", "components": [
        {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Rigidbody", "mass": 2},
        {"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "material": "materials/Red"},
        {"type": "Image", "color": "#FF0000", "fillAmount": 1}, {"type": "AudioSource", "clip": "Hit1", "loop": false}]})");
    ASSERT_NE(crate, nullptr);
    EXPECT_FLOAT_EQ(crate->GetComponent<Rigidbody>()->mass(), 2.0f);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->size(), Vec3(1, 1, 1));
    // Six faces with four corners each: the eight corners of the cube are not shared between
    // faces, as each face needs its own normals.
    EXPECT_EQ(crate->GetComponent<MeshFilter>()->sharedMesh()->vertexCount(), 24);
    auto red = Resources::LoadAsset<Material>("materials/Red");
    // Compared by address, as an equal copy would not show that the asset is shared.
    EXPECT_EQ(crate->GetComponent<MeshRenderer>()->sharedMaterial().get(), red.get())
        << "the renderer shares the asset";
    // Six hex digits give no alpha, which must then come out as 1.
    EXPECT_EQ(crate->GetComponent<Image>()->color(), (Color{1, 0, 0, 1}));
    ASSERT_NE(crate->GetComponent<AudioSource>()->clip, nullptr);
    EXPECT_EQ(crate->GetComponent<AudioSource>()->clip->name(), "Hit1");
}

// The ground box is 1 high and centred at -0.5, so its top lies at 0. The crate has a box of
// default size and must come to rest with its centre at 0.5, half a unit above that. At a gravity
// of 9.81 the drop of 2.5 takes about 0.7 seconds, so two seconds leave time to settle.
TEST_F(ComponentFieldsTest, TemplateBodiesFallOntoTemplateGround) {
    GameObject* scene = Build(R"({"name": "Yard", "children": [
        {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Crate", "transform": {"position": [0, 3, 0]},
         "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 2}]}]})");
    ASSERT_NE(scene, nullptr);
    h.StepSeconds(2.0f);
    EXPECT_NEAR(scene->transform().Find("Crate")->position().y, 0.5f, 0.05f);
}

TEST_F(ComponentFieldsTest, TemplateSourcesPlayTheirClips) {
    GameObject* speaker =
        Build(R"({"name": "Speaker", "components": [{"type": "AudioSource", "clip": "audio/Hit2"}]})");
    ASSERT_NE(speaker, nullptr);
    speaker->GetComponent<AudioSource>()->Play();
    // The play is looked up by the object's name. No step comes between Play and this line, so the
    // play has to be recorded at once.
    const auto plays = h.engine().GetSystem<AudioSystem>().recording()->PlaysOn("Speaker");
    ASSERT_EQ(plays.size(), 1u);
    // The clip is recorded by its bare name, although the template gave the path.
    EXPECT_EQ(plays[0].clip, "Hit2");
    EXPECT_GT(plays[0].length, 0.0f);
}

// Once code replaces an asset, writing the authored name would bring back the old asset on the
// next load. Each of the three components is changed in its own way, and each must then write
// null.
TEST_F(ComponentFieldsTest, AssetsReplacedInCodeAreNotWrittenUnderTheOldName) {
    GameObject* probe = Build(R"({"name": "Probe", "components": [{"type": "MeshFilter", "mesh": "Cube"},
        {"type": "MeshRenderer", "material": "materials/Red"}, {"type": "MeshCollider", "mesh": "Cube"}]})");
    ASSERT_NE(probe, nullptr);
    probe->GetComponent<MeshFilter>()->mesh();  // an instance copy of its own
    probe->GetComponent<MeshRenderer>()->material();
    // A single triangle, which no asset name can describe.
    probe->GetComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    const json components = Written(*probe)["components"];
    // The array is const, and reading a missing key from a const json is undefined, so the field
    // has to be present and null, not left out.
    EXPECT_TRUE(components[0]["mesh"].is_null());
    EXPECT_TRUE(components[1]["material"].is_null());
    EXPECT_TRUE(components[2]["mesh"].is_null());
}

// Builds and destroys one named mesh 200 times. If the names stayed behind there would be about
// 200 entries at the end; the limit of 64 allows some to wait for a later clean-up but rules out
// steady growth.
TEST_F(ComponentFieldsTest, DestroyedComponentsLeaveNoNames) {
    for (int i = 0; i < 200; ++i) {
        GameObject* probe = Build(R"({"name": "Probe", "components": [{"type": "MeshFilter", "mesh": "Cube"}]})");
        ASSERT_NE(probe, nullptr);
        h.world().Destroy(probe);
        // Gives the engine a frame to carry out the destruction before the next round.
        h.Step();
    }
    EXPECT_LE(h.engine().GetSystem<BoundAssets>().size(), 64u);
}

}  // namespace
