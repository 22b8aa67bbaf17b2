// An ice statue broken in the window: once its pieces have fallen, the air where the character's
// face and cap were shows the sky again. Needs a display (app.window_xvfb runs it under xvfb-run);
// skipped without one.
#ifdef RAGRAIL_DESKTOP
#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/DesktopGame.h"
#include "app/WindowPicture.h"
#include "characters/CharacterStates.h"
#include "common/EventManager.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace {

using engine::Vec3;

constexpr int kFreezeFrame = 30;  // the rig stands at the first stop by then
constexpr int kBreakFrame = 40;   // the hand's second touch
constexpr int kFrames = 150;      // the pieces have fallen to the ground by the last

bool NeedsDisplay() {
    if (engine::DesktopApp::DisplayAvailable()) return false;
    if (std::getenv("RAGRAIL_REQUIRE_DISPLAY")) ADD_FAILURE() << "no display could open under xvfb-run";
    return true;
}

const engine::SkinnedMeshRenderer* FaceOf(const CharacterStates& character) {
    for (const auto* skinned : character.gameObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>())
        if (skinned->gameObject().name == "Face") return skinned;
    return nullptr;
}

// Nothing else in the scene stands behind the face as the camera sees it, so once the character
// is gone the sky must show there.
bool SkyBehind(const engine::Camera& camera, const CharacterStates& character, Vec3 face) {
    const Vec3 eye = camera.transform().position();
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(eye, (face - eye).Normalized(), 200))
        if (hit.collider && !hit.collider->transform().IsChildOf(&character.transform())) return false;
    return true;
}

// A standing character of the stage in play with a face against the sky, and not its last one,
// so its death leaves the rig at the stop.
CharacterStates* PickStatue(const engine::Camera& camera) {
    const Level* level = GameManager::Instance ? GameManager::Instance->currentLvl.get() : nullptr;
    if (!level || level->currentStageNum >= static_cast<int>(level->stages.size())) return nullptr;
    const Stage& stage = level->stages[static_cast<size_t>(level->currentStageNum)];
    int standing = 0;
    CharacterStates* pick = nullptr;
    for (const auto& state : stage.characterStates) {
        if (!state || state->currentState == CharacterState::Dead) continue;
        ++standing;
        const auto* face = FaceOf(*state);
        if (!pick && face && SkyBehind(camera, *state, face->transform().position())) pick = state.get();
    }
    return standing >= 2 ? pick : nullptr;
}

struct StatueRun {
    bool freeze = true;  // off: the same frames with the character left standing
};

struct StatueLook {
    int exitCode = -1;
    Png png;
    std::string picked;
    Vec3 face;  // where the face was at the freeze (the control: at the last frame)
    Vec3 cameraAtFreeze, cameraAtEnd;
    std::optional<Vec3> screen;
    Color sky;
};

StatueLook RunStatue(const StatueRun& run) {
    TempDir dir;
    const fs::path file = dir.Path() / "statue.png";
    std::vector<std::string> args{"--screenshot",          file.string(), "--frames",
                                  std::to_string(kFrames), "--hidden",    "--fixed-step"};
    std::string error;
    DesktopGame::Options options;
    options.desktop = engine::DesktopOptions::Consume(args, error);
    EXPECT_TRUE(error.empty() && args.empty()) << error;
    options.level = LevelName::Level1;
    options.weapon = WeaponType::FreezingHand;
    options.dataDir = dir.Path() / "data";
    options.desktop.installAudio = false;
    options.skipSplash = true;  // the frames count from the level's start
    StatueLook look;
    engine::Ref<CharacterStates> statue;
    options.beforeFrame = [&](engine::Engine&, int frame) {
        const engine::Camera* camera = engine::Camera::main();
        if (frame == kFreezeFrame && camera) {
            if (CharacterStates* pick = PickStatue(*camera)) {
                statue = pick;
                look.picked = pick->gameObject().name;
                look.face = FaceOf(*pick)->transform().position();
                look.cameraAtFreeze = camera->transform().position();
                if (run.freeze) {
                    pick->currentState = CharacterState::Frozen;
                    EventManager::HitEvents::CharacterFreeze.Raise(&pick->transform());
                }
            }
        }
        if (frame == kBreakFrame && statue && run.freeze) {
            statue->currentState = CharacterState::Dead;
            EventManager::HitEvents::CharacterDeath.Raise(statue->GetComponent<engine::RagdollHandle>());
            EventManager::HitEvents::CharacterCut.Raise(&statue->transform());
        }
    };
    options.afterDraw = [&](engine::Engine&, int frame) {
        if (frame != kFrames - 1) return;
        if (const engine::Camera* camera = engine::Camera::main()) look.cameraAtEnd = camera->transform().position();
        if (!run.freeze && statue)
            if (const auto* face = FaceOf(*statue)) look.face = face->transform().position();
    };
    options.afterRun = [&](engine::Engine&) {
        look.png = Png::Load(file);
        if (const auto sky = engine::RenderSettings::skybox()) look.sky = sky->color;
        if (const engine::Camera* camera = engine::Camera::main(); camera && !look.picked.empty())
            look.screen = camera->WorldToScreenPoint(look.face);
    };
    look.exitCode = DesktopGame::Run(options, [](const std::string&) {});
    return look;
}

// Of the 7 by 7 pixels around the point (given from the bottom-left), how many are sky.
int SkyPixelsAround(const Png& png, Vec3 screen, Color sky) {
    const int cx = static_cast<int>(screen.x), cy = png.height - 1 - static_cast<int>(screen.y);
    int n = 0;
    for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx - 3; x <= cx + 3; ++x)
            if (png.Inside(x, y) && OnSkyRamp(png.At(x, y), sky)) ++n;
    return n;
}

TEST(WindowGameStatue, WhereTheFaceWasTheSkyShowsOnceTheStatueHasBroken) {
    if (NeedsDisplay()) GTEST_SKIP() << "no display: app.window_xvfb runs this under xvfb-run";
    const StatueLook standing = RunStatue({false});
    ASSERT_EQ(standing.exitCode, 0);
    ASSERT_FALSE(standing.png.rgb.empty());
    ASSERT_FALSE(standing.picked.empty()) << "no standing character with the sky behind its face";
    ASSERT_TRUE(standing.screen);
    EXPECT_EQ(SkyPixelsAround(standing.png, *standing.screen, standing.sky), 0)
        << "left standing, the face is drawn there";

    const StatueLook broken = RunStatue({true});
    ASSERT_EQ(broken.exitCode, 0);
    ASSERT_FALSE(broken.png.rgb.empty());
    ASSERT_EQ(broken.picked, standing.picked);
    ASSERT_TRUE(broken.screen);
    EXPECT_LT(Vec3::Distance(broken.cameraAtFreeze, broken.cameraAtEnd), 0.01f) << "the rig stayed at the stop";
    EXPECT_EQ(SkyPixelsAround(broken.png, *broken.screen, broken.sky), 49)
        << broken.picked << ": something is still drawn where its face was";
}

}  // namespace
#endif
