/*
 * Checks that a press goes either to a HUD button or to the character behind it, but not to both.
 * Each test calls LoadAtFirstStop first, which stores in body a screen point where a ray from the
 * camera hits a standing character, and then starts its press there. Two tests slide the settings
 * button over that point; the third leaves the character bare and ends the drag on the retry
 * button. A GrabWatch made after the loading counts the drag events raised by that press alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "characters/CharacterStates.h"
#include "game/Level.h"
#include "game/MenuSceneFixture.h"
#include "game/PlatformsMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ragdoll/BoneHandle.h"
#include "platform/ragdoll/RagdollHandle.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "ui/UI_SettingsPanel.h"

using engine::Vec2;

namespace {

// Counts grabs of characters by the weapons.
struct GrabWatch {
    // The subscription is tied to this object, so the destructor must take it back before the
    // watch goes out of scope at the end of a test.
    GrabWatch() { EventManager::HitEvents::CharacterDragged.Subscribe(this, &GrabWatch::Grabbed); }
    ~GrabWatch() { EventManager::HitEvents::CharacterDragged.Unsubscribe(this, &GrabWatch::Grabbed); }
    void Grabbed(engine::RagdollHandle*) { ++grabs; }
    int grabs = 0;
};

class ClickThroughTest : public MenuSceneTest {
protected:
    // ASSERT macros need a function that returns void, which is why the point is handed over in
    // body instead of being returned. Call this before anything reads body.
    void LoadAtFirstStop() {
        Load(0);
        ASSERT_TRUE(h.StepUntil([] { return !GameManager::Instance->player->IsMoving(); }, 20));
        h.Step(30);  // the characters stand still
        const auto point = BodyPoint();
        ASSERT_TRUE(point) << "a standing character is in sight";
        body = *point;
    }

    // The screen point of a standing character's bone that the camera sees directly.
    static std::optional<Vec2> BodyPoint() {
        const Level* level = GameManager::Instance->currentLvl.get();
        const engine::Camera* camera = engine::Camera::main();
        for (const auto& state : level->stages[static_cast<size_t>(level->currentStageNum)].characterStates) {
            const auto* ragdoll = state ? state->GetComponent<engine::RagdollHandle>() : nullptr;
            if (!ragdoll) continue;
            for (const engine::BoneHandle* bone : ragdoll->bones()) {
                const auto colliders = bone->colliders();
                if (colliders.empty() || !colliders.front()) continue;
                const engine::Vec3 p = camera->WorldToScreenPoint(colliders.front()->bounds().center);
                engine::RaycastHit hit;
                // The ray goes back through the projected centre of the bone, so something that
                // stands in front of the character is hit first and the point is passed over.
                if (!engine::Physics::Raycast(camera->ScreenPointToRay({p.x, p.y}), hit, camera->farClipPlane))
                    continue;
                const auto* seen =
                    hit.collider ? hit.collider->gameObject().GetComponent<engine::BoneHandle>() : nullptr;
                // A hit on another bone of the same ragdoll is good enough: an arm in front of the
                // chest still gives a point where a press lands on this character.
                if (seen && seen->ragdoll() == ragdoll) return Vec2{p.x, p.y};
            }
        }
        return std::nullopt;
    }

    // Puts the HUD's settings button over a screen point, as a layout might.
    void CoverWithSettings(Vec2 point) {
        auto* rect = hud->settingsBtn->GetComponent<engine::RectNode>();
        const float scale = engine::RectNode::FrameOf(UIManager::Instance->gameObject()).scale.y;
        // With both anchors at the parent's lower-left corner the position counts from there. It
        // is in canvas units, hence the division: at scale 0.5 the pixel (200, 300) becomes (400,
        // 600).
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetAnchoredPosition(point * (1.0f / scale));
    }

    // Moves in equal parts with one step each, so the drag is seen as a held, travelling press and
    // not as a jump. Over 12 frames a path of 250 pixels advances about 21 a frame.
    void Drag(Vec2 from, Vec2 to, int frames = 12) {
        pointer->Press(from);
        h.Step();
        for (int i = 1; i <= frames; ++i) {
            pointer->MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            h.Step();
        }
        pointer->Release();
        h.Step(2);
    }

    Vec2 body;
};

TEST_F(ClickThroughTest, ATapOnAButtonOverACharacterClicksTheButtonAndGrabsNobody) {
    LoadAtFirstStop();
    CoverWithSettings(body);
    GrabWatch watch;
    Tap(*hud->settingsBtn);
    EXPECT_NE(Open<UI_SettingsPanel>(), nullptr) << "the button took the tap";
    EXPECT_EQ(watch.grabs, 0) << "the character behind it was not grabbed";
}

TEST_F(ClickThroughTest, APressHeldOnAButtonOverACharacterNeverGrabsIt) {
    LoadAtFirstStop();
    CoverWithSettings(body);
    GrabWatch watch;
    Drag(body, body + Vec2{0, 250});
    EXPECT_EQ(watch.grabs, 0);
    EXPECT_EQ(Open<UI_SettingsPanel>(), nullptr) << "the press slid off the button: no click";
}

TEST_F(ClickThroughTest, ADragThatStartsOnACharacterAndEndsOnAButtonIsNoClick) {
    LoadAtFirstStop();
    GrabWatch watch;
    // Kept only to compare addresses: a retry makes a new Level, so the same pointer afterwards
    // means that no reload took place.
    const Level* before = GameManager::Instance->currentLvl.get();
    Drag(body, Centre(*hud->retryBtn));
    EXPECT_EQ(watch.grabs, 1) << "the character was grabbed";
    EXPECT_EQ(GameManager::Instance->currentLvl.get(), before) << "retry was not clicked";
}

}  // namespace
