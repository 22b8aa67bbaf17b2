/*
 * Builds a demo scene entirely in code: solid shapes, a skinned column with two bones, lines,
 * particles and a canvas with a working button. Build is the entry point and calls the local
 * helpers in turn, each adding its own objects to the same world. The order counts where one
 * helper relies on another's work: AddLines looks up the capsule, so the capsule has to be made
 * first. Components that work together are linked by hand here, such as the click counter with its
 * label, sound and button.
 */
#include "examples/DemoScene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "examples/ClickCounter.h"
#include "examples/PointerStick.h"
#include "examples/Spinner.h"
#include "examples/Swayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/bindings/PrimitiveMeshes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneNode.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"

namespace demo {

using namespace engine;

namespace {

// Each call makes a new material, so recolouring one object leaves the others alone.
std::shared_ptr<Material> Paint(const char* name, Color color) {
    auto m = std::make_shared<Material>(name);
    m->color = color;
    return m;
}

// Takes the mesh by value and moves it into shared ownership, so each object has its own mesh. The
// name serves both the object and its material.
GameObject* Solid(World& world, const char* name, Mesh mesh, Color color, Vec3 at) {
    GameObject* o = world.CreateGameObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>(std::move(mesh)));
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(Paint(name, color));
    return o;
}

void AddCamera(World& world) {
    GameObject* o = world.CreateGameObject("Main Camera");
    o->tag = Camera::kMainCameraTag;
    o->transform().SetPosition({0, 4.5f, -9});
    // The position is set first, because the direction towards the target depends on where the
    // camera stands.
    o->transform().LookAt({0, 1.5f, 0});
    o->AddComponent<Camera>()->fieldOfView = 60;
}

void AddSkinnedColumn(World& world) {
    GameObject* root = world.CreateGameObject("Swaying Column");
    root->transform().SetPosition({-2.1f, 0, 2.5f});
    GameObject* lower = world.CreateGameObject("Lower", &root->transform());
    GameObject* upper = world.CreateGameObject("Upper", &lower->transform());
    upper->transform().SetLocalPosition({0, 1.2f, 0});
    upper->AddComponent<Swayer>();
    auto mesh = std::make_shared<Mesh>(PrimitiveMeshes::Column({0.5f, 2.4f, 0.5f}, 8));
    // One entry per vertex, in the order of the mesh's vertices.
    std::vector<BoneWeight> weights;
    for (const Vec3& v : mesh->vertices()) {
        // The upper bone's share rises from 0 at y = 0.8 through 0.5 at 1.2 to 1 at 1.6. The clamp
        // keeps vertices below and above that band fully on one bone, and the two shares add up to
        // 1.
        const float t = std::clamp((v.y - 0.8f) / 0.8f, 0.0f, 1.0f);  // blend across the middle third
        weights.push_back(BoneWeight::Pair(0, 1 - t, 1, t));
    }
    mesh->SetBoneWeights(std::move(weights));
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(mesh);
    // This order gives the bones the indices used in the weights above: 0 is the lower, 1 the
    // upper. Swapping them would tie each end of the column to the wrong bone.
    skin->SetBones({&lower->transform(), &upper->transform()});
    skin->SetRootBone(&lower->transform());
    skin->SetSharedMaterial(Paint("Column", {0.3f, 0.8f, 0.45f, 1}));
    // Comes last, once the mesh and bones are set and the bones stand in their rest positions,
    // since bind poses record how the mesh relates to the bones at rest.
    skin->RecalculateBindPoses();
}

void AddLines(World& world) {
    GameObject* zigzag = world.CreateGameObject("Zigzag");
    auto* line = zigzag->AddComponent<LineRenderer>();
    line->SetPositions(DemoScene::LinePoints());
    line->startWidth = line->endWidth = DemoScene::kLineWidth;
    line->startColor = line->endColor = DemoScene::kLineColor;

    GameObject* stick = world.CreateGameObject("Stick");
    auto* stickLine = stick->AddComponent<LineRenderer>();
    stickLine->startWidth = 0.12f;
    stickLine->endWidth = 0.05f;
    stickLine->startColor = {1, 1, 1, 1};
    stickLine->endColor = {1, 0.9f, 0.3f, 1};
    // The stick's line starts hidden and has no points yet; its object is handed to the
    // PointerStick below.
    stickLine->SetEnabled(false);
    // The string has to match the name Build gives the capsule.
    GameObject* capsuleTop = world.Find("Capsule");
    capsuleTop->AddComponent<PointerStick>()->stick = stick;
}

void AddParticles(World& world) {
    GameObject* o = world.CreateGameObject("Sparks");
    o->transform().SetPosition({0, 2.4f, 0.5f});
    o->transform().SetForward(Vec3::up());
    auto* p = o->AddComponent<ParticleSystem>();
    p->duration = 1.5f;
    p->burstCount = 40;
    // With no steady rate, the particles come from the burst of 40 alone.
    p->rateOverTime = 0;
    p->startLifetime = 1.4f;
    p->startSpeed = 2.5f;
    p->startSize = 0.18f;
    p->startColor = {1, 0.95f, 0.55f, 0.9f};
    p->gravityModifier = 0.35f;
    p->shapeAngle = 40;
}

// Returns the new object, so a call can be nested straight into AddImage or AddText, or serve as
// the parent of further nodes.
GameObject* UiNode(World& world, const char* name, GameObject* parent, RectLayout layout) {
    GameObject* o = world.CreateGameObject(name, &parent->transform());
    o->AddComponent<RectNode>()->SetLayout(layout);
    return o;
}

Image* AddImage(GameObject* o, Color color) {
    auto* image = o->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Text* AddText(GameObject* o, const char* text, int size, Color color = Color::white()) {
    auto* label = o->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(color);
    return label;
}

void AddUi(World& world) {
    world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvasObject = world.CreateGameObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    // Layout numbers below are in units of this 720 by 1280 reference; a 1440 by 2560 screen shows
    // them at twice the size.
    scaler->SetReferenceResolution({720, 1280});
    scaler->SetMatchWidthOrHeight(0.5f);
    canvasObject->AddComponent<GraphicRaycaster>();

    GameObject* bar = UiNode(world, "TopBar", canvasObject, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 140}});
    AddImage(bar, {0.08f, 0.1f, 0.16f, 0.75f});
    AddText(UiNode(world, "LevelLabel", bar, RectLayout::Stretch()), "关卡 1", 60);

    GameObject* track =
        UiNode(world, "ProgressTrack", canvasObject, {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -175}, {520, 26}});
    AddImage(track, {0, 0, 0, 0.35f});
    // The fill is a child stretched over the track, so it follows the track's size. An amount of
    // 0.6 covers 312 of the 520 units.
    Image* fill = AddImage(UiNode(world, "ProgressFill", track, RectLayout::Stretch()), Color::yellow());
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Horizontal);
    fill->SetFillAmount(0.6f);

    Image* ring = AddImage(
        UiNode(world, "CountdownRing", canvasObject, {{1, 1}, {1, 1}, {1, 1}, {-30, -220}, {96, 96}}), {1, 1, 1, 0.9f});
    ring->SetType(ImageType::Filled);
    ring->SetFillMethod(FillMethod::Radial360);
    // On a radial fill, 0.7 of the full turn is 252 degrees.
    ring->SetFillAmount(0.7f);

    GameObject* hint = UiNode(world, "Hint", canvasObject, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 240}, {-80, 60}});
    hint->AddComponent<CanvasGroup>()->SetAlpha(0.6f);
    AddText(hint, "拖动屏幕 · drag to aim", 34);

    GameObject* button =
        UiNode(world, "PlayButton", canvasObject, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 90}, {320, 120}});
    AddImage(button, {0.95f, 0.45f, 0.1f, 1});
    button->AddComponent<Button>();
    GameObject* label = UiNode(world, "PlayLabel", button, RectLayout::Stretch());
    AddText(label, "开始", 52);
    // The source has to sit on the same object as the counter, because OnClick looks for it among
    // its own object's components.
    button->AddComponent<AudioSource>()->volume = 0.6f;
    auto* counter = button->AddComponent<ClickCounter>();
    // The counter needs the child that holds the Text, not the button itself.
    counter->label = label;
    counter->sound = ClickCounter::Blip();
    button->GetComponent<Button>()->onClick.AddListener(counter, &ClickCounter::OnClick);
}

}  // namespace

// Five points one unit apart in x, with y switching between 3.3 and 3.7, all in the plane z = -1.
std::vector<Vec3> DemoScene::LinePoints() {
    return {{-2.0f, 3.3f, -1}, {-1.0f, 3.7f, -1}, {0.0f, 3.3f, -1}, {1.0f, 3.7f, -1}, {2.0f, 3.3f, -1}};
}

// Everything is created between BeginConstruction and EndConstruction. Fields assigned after
// AddComponent, such as the counter's label and the PointerStick's stick, are therefore in place
// before any hook reads them.
void DemoScene::Build(Engine& engine) {
    World& world = engine.world();
    // Hooks run once everything is set: the sparks' first burst needs its count when it plays.
    world.BeginConstruction();
    RenderSettings::SetSkybox(Paint("Sky", kSkyColor));
    AddCamera(world);
    world.CreateGameObject("Directional Light")->transform().SetEulerAngles({50, -30, 0});
    Solid(world, "Ground", PrimitiveMeshes::Plane(30, 30), {0.45f, 0.55f, 0.4f, 1}, Vec3::zero());
    Solid(world, "Capsule", PrimitiveMeshes::Capsule(2, 0.5f), kCapsuleColor, kCapsulePosition);
    Solid(world, "Red Box", PrimitiveMeshes::Cube(), {0.85f, 0.2f, 0.2f, 1}, {-1.6f, 0.5f, 0.5f})
        ->AddComponent<Spinner>();
    // A height of 1.5 with its centre at 0.75 rests the box on the ground at y = 0, and the turn
    // about the vertical axis below keeps it flat.
    GameObject* blue = Solid(world, "Blue Box", PrimitiveMeshes::Cube({1.5f, 1.5f, 1.5f}), {0.2f, 0.35f, 0.9f, 1},
                             {1.6f, 0.75f, 1.5f});
    blue->transform().SetEulerAngles({0, 30, 0});
    AddSkinnedColumn(world);
    AddLines(world);
    AddParticles(world);
    AddUi(world);
    // Must follow the last helper: anything added after this call would miss the deferral.
    world.EndConstruction();
}

}  // namespace demo
