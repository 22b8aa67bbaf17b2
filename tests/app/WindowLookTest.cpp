// How levels look in the window: themed scenery drawn where it stands, the sun's shadows on the
// ground and the emojis over the dead. Each runs the game on one level and judges the last
// frame's picture against where the scene says things are. Like the other window tests they
// need a display (app.window_xvfb runs them under xvfb-run) and are skipped without one.
#ifdef RAGRAIL_DESKTOP
#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/DesktopGame.h"
#include "app/WindowPicture.h"
#include "characters/CharacterStates.h"
#include "characters/EmojisManager.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreOpener.h"

namespace {

using engine::Vec3;

// A rectangle of the picture, pixels from the top-left.
struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0 || y1 < y0; }
};

// The screen box around world points, clipped to a picture of that size.
Box ScreenBox(const engine::Camera& camera, const std::vector<Vec3>& points, int width, int height) {
    float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
    for (const Vec3& p : points) {
        const Vec3 s = camera.WorldToScreenPoint(p);
        if (s.z <= camera.nearClipPlane) return {};
        xMin = std::min(xMin, s.x), xMax = std::max(xMax, s.x);
        yMin = std::min(yMin, s.y), yMax = std::max(yMax, s.y);
    }
    Box b{static_cast<int>(xMin), height - 1 - static_cast<int>(yMax), static_cast<int>(xMax),
          height - 1 - static_cast<int>(yMin)};
    b.x0 = std::max(b.x0, 0), b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, width - 1), b.y1 = std::min(b.y1, height - 1);
    return b;
}

std::vector<Vec3> Corners(const engine::SceneNode& node) {
    std::vector<Vec3> corners;
    const engine::Matrix4x4 m = node.localToWorldMatrix();
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) corners.push_back(m.MultiplyPoint3x4({x, y, z}));
    return corners;
}

float Luminance(Rgb p) {
    return 0.299f * static_cast<float>(p.r) + 0.587f * static_cast<float>(p.g) + 0.114f * static_cast<float>(p.b);
}

// Mean luminance of a small square around a point given from the bottom-left.
std::optional<float> PatchLuminance(const Png& png, Vec3 screen) {
    const int cx = static_cast<int>(screen.x), cy = png.height - 1 - static_cast<int>(screen.y);
    float sum = 0;
    int n = 0;
    for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx - 3; x <= cx + 3; ++x)
            if (png.Inside(x, y)) sum += Luminance(png.At(x, y)), ++n;
    if (n < 25) return std::nullopt;
    return sum / static_cast<float>(n);
}

// A ground point the camera sees directly: the first thing a ray meets there is the ground.
bool GroundSeenAt(const engine::Camera& camera, Vec3 point) {
    const Vec3 eye = camera.transform().position();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(eye, (point - eye).Normalized(), hit, Vec3::Distance(eye, point) + 0.05f))
        return false;
    return hit.collider && hit.collider->gameObject().CompareTag("Ground") && Vec3::Distance(hit.point, point) < 0.1f;
}

// What the last frame showed, measured against the scene as it stood then.
struct Look {
    int exitCode = -1;
    Png png;
    std::optional<Box> part;  // the themed part asked for
    Color partColor;
    int shadowsJudged = 0, shadowsDark = 0;  // ground under a character's chest, against the ground beside it
    std::vector<Box> emojis;                 // the billboards of emojis in the air
    int deaths = 0;
    std::string skyShader;
    Color sky;
};

struct LookRun {
    LevelName level = LevelName::Level1;
    bool autoplay = false;
    int frames = 20;
    std::string part;  // a child of the level's "Scenery"
};

Look RunLook(const LookRun& run) {
    TempDir dir;
    const fs::path file = dir.Path() / "look.png";
    std::vector<std::string> args{"--screenshot", file.string(), "--frames", std::to_string(run.frames),
                                  "--hidden",     "--fixed-step"};
    std::string error;
    DesktopGame::Options options;
    options.desktop = engine::DesktopOptions::Consume(args, error);
    EXPECT_TRUE(error.empty() && args.empty()) << error;
    options.autoplay = run.autoplay;
    options.level = run.level;
    options.dataDir = dir.Path() / "data";
    // A player past the shop tutorial, whose dimming would cover the fourth level's stage.
    fs::create_directories(*options.dataDir);
    engine::StoreOpener::Open(*options.dataDir)->SetInt("isShopTutDone", 1);
    options.desktop.installAudio = false;
    options.skipSplash = true;  // the frames count from the level's start
    Look look;
    struct Seen {
        std::vector<Vec3> part;
        std::vector<std::vector<Vec3>> emojis;
        std::vector<std::pair<Vec3, float>> chests;  // and the height of the ground under each
        Vec3 light;
    } seen;
    options.afterDraw = [&](engine::Engine& engine, int frame) {
        if (frame != run.frames - 1) return;
        const Level* level = GameManager::Instance ? GameManager::Instance->currentLvl.get() : nullptr;
        if (!level) return;
        if (!run.part.empty())
            if (const engine::SceneNode* part = level->transform().Find("Scenery/" + run.part)) {
                seen.part = Corners(*part);
                if (const auto* r = part->gameObject().GetComponent<engine::MeshRenderer>(); r && r->sharedMaterial())
                    look.partColor = r->sharedMaterial()->color;
            }
        for (const engine::ParticleSystem* system : engine.world().FindObjectsOfType<engine::ParticleSystem>()) {
            if (!system->isActiveAndEnabled() || !system->material ||
                !system->material->mainTexture().starts_with("emoji:"))
                continue;
            for (const engine::Particle& p : system->particles()) {
                const Vec3 c = system->WorldPosition(p);
                const float h = p.size * 0.35f;  // inside the glyph, clear of its transparent rim
                seen.emojis.push_back({c + Vec3{-h, -h, 0}, c + Vec3{h, h, 0}, c + Vec3{h, -h, 0}, c + Vec3{-h, h, 0}});
            }
        }
        for (const auto& stage : level->stages)
            for (const auto& state : stage.characterStates) {
                if (!state) continue;
                if (state->currentState == CharacterState::Dead) ++look.deaths;
                else if (const auto* ragdoll = state->GetComponent<engine::RagdollHandle>();
                         ragdoll && ragdoll->isStanding())
                    // a grabbed or falling body's shadow is not under its chest at its feet' height
                    for (const engine::BoneHandle* bone : ragdoll->bones())
                        if (bone && bone->gameObject().name.ends_with("Chest"))
                            seen.chests.push_back({bone->position(), state->transform().position().y});
            }
        if (const engine::GameObject* sun = engine.world().Find("Directional Light"))
            seen.light = sun->transform().forward();
    };
    options.afterRun = [&](engine::Engine&) {
        look.png = Png::Load(file);
        if (const auto sky = engine::RenderSettings::skybox()) look.skyShader = sky->shader, look.sky = sky->color;
        const engine::Camera* camera = engine::Camera::main();
        if (!camera || look.png.rgb.empty()) return;
        if (!seen.part.empty()) look.part = ScreenBox(*camera, seen.part, look.png.width, look.png.height);
        for (const auto& e : seen.emojis) {
            const Box b = ScreenBox(*camera, e, look.png.width, look.png.height);
            if (!b.empty()) look.emojis.push_back(b);
        }
        // Chests were gathered with the scene still standing; the rays are cast here, before it goes.
        for (const auto& [chest, groundY] : seen.chests) {
            const Vec3 sun = seen.light.Normalized();
            if (sun.y >= -0.1f) continue;
            const Vec3 shadow = chest + sun * ((chest.y - groundY) / -sun.y);
            const Vec3 across = Vec3::Cross(sun, Vec3::up()).Normalized();
            const Vec3 beside[] = {shadow + across * 1.4f, shadow - across * 1.4f};
            if (!GroundSeenAt(*camera, shadow)) continue;
            const auto dark = PatchLuminance(look.png, camera->WorldToScreenPoint(shadow));
            std::optional<float> lit;
            for (const Vec3& b : beside)
                if (GroundSeenAt(*camera, b))
                    if (const auto l = PatchLuminance(look.png, camera->WorldToScreenPoint(b));
                        l && (!lit || *l > *lit))
                        lit = l;
            if (!dark || !lit) continue;
            ++look.shadowsJudged;
            if (*dark < 0.8f * *lit) ++look.shadowsDark;
        }
    };
    look.exitCode = DesktopGame::Run(options, [](const std::string&) {});
    return look;
}

bool NeedsDisplay() {
    if (engine::DesktopApp::DisplayAvailable()) return false;
    if (std::getenv("RAGRAIL_REQUIRE_DISPLAY")) ADD_FAILURE() << "no display could open under xvfb-run";
    return true;
}

struct Themed {
    LevelName level;
    const char* part;  // the scenery that makes the theme
};

void PrintTo(const Themed& t, std::ostream* os) { *os << LevelNameToString(t.level) << " " << t.part; }

class WindowGameThemedLevel : public testing::TestWithParam<Themed> {};

// The theme's signature part is drawn in its own colour where the scene puts it.
TEST_P(WindowGameThemedLevel, ShowsItsSceneryWhereItStands) {
    if (NeedsDisplay()) GTEST_SKIP() << "no display: app.window_xvfb runs this under xvfb-run";
    const Look look = RunLook({GetParam().level, false, 20, GetParam().part});
    ASSERT_EQ(look.exitCode, 0);
    ASSERT_FALSE(look.png.rgb.empty());
    ASSERT_TRUE(look.part.has_value()) << "the level has no Scenery/" << GetParam().part;
    const Box b = *look.part;
    ASSERT_FALSE(b.empty()) << "the part is not in the picture";
    int matching = 0, looked = 0;
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x, ++looked)
            if (LitShadeOf(look.png.At(x, y), look.partColor)) ++matching;
    EXPECT_GE(looked, 100) << "the part is drawn too small to judge";
    EXPECT_GT(matching * 6, looked) << matching << " of " << looked << " pixels of the part's box show its colour";
}

INSTANTIATE_TEST_SUITE_P(Table, WindowGameThemedLevel,
                         testing::Values(Themed{LevelName::BusStop, "Sign"}, Themed{LevelName::BasketBall, "Ball"},
                                         Themed{LevelName::SharkAttack, "SharkBody"},
                                         Themed{LevelName::KingThrone, "Crown"}, Themed{LevelName::Proposal, "HeartL"},
                                         Themed{LevelName::WashingMachine, "DoorGlass"}),
                         [](const testing::TestParamInfo<Themed>& info) {
                             return LevelNameToString(info.param.level);
                         });

struct SkyCase {
    LevelName level;
    const char* shader;
    Color feature;  // the solid middle of its sun, moon, clouds or candy floss, over the sky colour
    float alpha;
};

void PrintTo(const SkyCase& c, std::ostream* os) { *os << c.shader; }

class WindowGameSky : public testing::TestWithParam<SkyCase> {};

// Each sky type is its own picture: its colour over most of the top of the view, and its
// feature drawn in it.
TEST_P(WindowGameSky, ShowsItsColourAndItsFeature) {
    if (NeedsDisplay()) GTEST_SKIP() << "no display: app.window_xvfb runs this under xvfb-run";
    const Look look = RunLook({GetParam().level, false, 10, ""});
    ASSERT_EQ(look.exitCode, 0);
    ASSERT_FALSE(look.png.rgb.empty());
    ASSERT_EQ(look.skyShader, GetParam().shader);
    const Color feature = Color::Lerp(look.sky, GetParam().feature, GetParam().alpha);
    int sky = 0, featured = 0, looked = 0;
    for (int y = 0; y < look.png.height * 3 / 10; ++y)
        for (int x = 0; x < look.png.width; ++x, ++looked) {
            const Rgb p = look.png.At(x, y);
            if (OnSkyRamp(p, look.sky)) ++sky;
            if (Distance(p, feature) <= 10) ++featured;
        }
    EXPECT_GT(sky * 2, looked) << "the top of the view is mostly the sky's colour";
    EXPECT_GT(featured, 150) << "pixels of the sky's feature";
}

INSTANTIATE_TEST_SUITE_P(Table, WindowGameSky,
                         testing::Values(SkyCase{LevelName::Level1, "Skybox/Day", {1, 0.96f, 0.7f, 1}, 1},
                                         SkyCase{LevelName::Level2, "Skybox/Dusk", {1, 0.42f, 0.2f, 1}, 1},
                                         SkyCase{LevelName::Level3, "Skybox/Night", {0.95f, 0.95f, 0.85f, 1}, 1},
                                         SkyCase{LevelName::Level4, "Skybox/Overcast", {1, 1, 1, 1}, 0.4f},
                                         SkyCase{LevelName::Level5, "Skybox/Candy", {1, 0.93f, 0.97f, 1}, 0.85f}),
                         [](const testing::TestParamInfo<SkyCase>& info) {
                             return std::string(info.param.shader).substr(7);
                         });

// A stage being fought: the standing characters' shadows darken the ground behind them, and
// the dead have emoji glyphs over them (colourful, with dark features, not the plain disc).
TEST(WindowGameLook, AStageInPlayShowsShadowsAndEmojis) {
    if (NeedsDisplay()) GTEST_SKIP() << "no display: app.window_xvfb runs this under xvfb-run";
    const Look look = RunLook({LevelName::Level4, true, 80, ""});
    ASSERT_EQ(look.exitCode, 0);
    ASSERT_FALSE(look.png.rgb.empty());
    EXPECT_GE(look.deaths, 1) << "autoplay killed nobody in 80 frames";
    EXPECT_GE(look.shadowsJudged, 1) << "no standing character's shadow lies on ground the camera sees";
    // A thrown body or a prop can lie over one patch or the ground beside it; with shadows off none is dark.
    EXPECT_GE(look.shadowsDark * 3, look.shadowsJudged * 2)
        << look.shadowsDark << " of " << look.shadowsJudged << " shadow patches darker than the ground beside them";
    ASSERT_FALSE(look.emojis.empty()) << "no emoji in the air";
    for (const Box& b : look.emojis) {
        int saturated = 0, dark = 0, looked = 0;
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x, ++looked) {
                const Rgb p = look.png.At(x, y);
                const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
                if (hi - lo > 80) ++saturated;
                if (hi < 90) ++dark;
            }
        ASSERT_GT(looked, 200) << "the emoji is drawn too small to judge";
        EXPECT_GT(saturated * 10, looked * 3) << "a coloured face";
        EXPECT_GT(dark * 100, looked) << "eyes and mouth";
    }
}

}  // namespace
#endif
