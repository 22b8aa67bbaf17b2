/*
 * Checks the camera's conversions between screen and world, its pixel size and the choice of the
 * main camera. The parameterised tests repeat the same ray and round-trip checks for several
 * placements, including a rolled and an orthographic one, each built by SetUp in a fresh harness.
 * Expected pixels are worked out for a 720 by 1280 screen.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/FrameHarness.h"

namespace engine {
namespace {

struct Placement {
    const char* name;
    Vec3 position;
    Vec3 euler;
    bool orthographic;
};

class CameraPlacement : public ::testing::TestWithParam<Placement> {
protected:
    void SetUp() override {
        const Placement& p = GetParam();
        GameObject* o = h.Create("Camera");
        o->transform().SetPosition(p.position);
        o->transform().SetEulerAngles(p.euler);
        cam = o->AddComponent<Camera>();
        cam->orthographic = p.orthographic;
    }
    test::FrameHarness h;
    Camera* cam = nullptr;
};

TEST_P(CameraPlacement, CentreRayIsTheCamerasForward) {
    // Half of 720 by 1280, the middle of the screen.
    const Ray ray = cam->ScreenPointToRay(Vec2{360, 640});
    EXPECT_TRUE(Vec3::ApproxEqual(ray.direction, cam->transform().forward())) << ray.direction.ToString();
    // The ray starts on the near clip plane, not at the camera's own position.
    const Vec3 expectedOrigin = cam->transform().position() + cam->transform().forward() * cam->nearClipPlane;
    EXPECT_TRUE(Vec3::ApproxEqual(ray.origin, expectedOrigin)) << ray.origin.ToString();
    EXPECT_TRUE(Vec3::ApproxEqual(ray.GetPoint(2), ray.origin + ray.direction * 2));
}

TEST_P(CameraPlacement, ScreenToWorldThenWorldToScreenGivesThePointBack) {
    // x and y are pixels and z is the depth in front of the camera; the points include two
    // opposite screen corners. The tolerance is therefore a fiftieth of a pixel in x and y.
    for (Vec3 s : {Vec3{360, 640, 10}, Vec3{0, 0, 1}, Vec3{720, 1280, 50}, Vec3{100, 900, 3.5f}}) {
        const Vec3 world = cam->ScreenToWorldPoint(s);
        const Vec3 back = cam->WorldToScreenPoint(world);
        EXPECT_TRUE(Vec3::ApproxEqual(back, s, 2e-2f)) << s.ToString() << " came back as " << back.ToString();
    }
}

TEST_P(CameraPlacement, ScreenPointsLieOnTheirRay) {
    const Vec3 s{200, 300, 0};
    const Ray ray = cam->ScreenPointToRay(s);
    const Vec3 far = cam->ScreenToWorldPoint({s.x, s.y, 20});
    // Projects the far point onto the ray, which needs a unit direction. The result equals the far
    // point only if that point already lies on the ray.
    const Vec3 onRay = ray.origin + ray.direction * Vec3::Dot(far - ray.origin, ray.direction);
    EXPECT_TRUE(Vec3::ApproxEqual(onRay, far, 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(Camera, CameraPlacement,
                         ::testing::Values(Placement{"AtOrigin", {0, 0, 0}, {0, 0, 0}, false},
                                           Placement{"RaisedAndTurned", {2, 5, -8}, {20, 135, 0}, false},
                                           Placement{"Rolled", {0, 1, 0}, {-10, 30, 15}, false},
                                           Placement{"Orthographic", {1, 2, 3}, {30, -45, 0}, true}),
                         [](const auto& info) { return info.param.name; });

TEST(Camera, WorldToScreenMatchesTheFieldOfView) {
    test::FrameHarness h;
    Camera* cam = h.Create("Camera")->AddComponent<Camera>();
    cam->fieldOfView = 90;  // the top edge at depth d is d above the axis
    // Half of 90° is 45°, whose tangent is 1, so at depth 10 the view reaches 10 up. The point
    // lands on the top edge, and since y counts upward from the bottom that reads 1280.
    const Vec3 top = cam->WorldToScreenPoint({0, 10, 10});
    EXPECT_NEAR(top.x, 360, 1e-2);
    EXPECT_NEAR(top.y, 1280, 1e-2);
    EXPECT_NEAR(top.z, 10, 1e-4);
    // A point behind the camera still converts, and its negative z is how a caller can tell.
    const Vec3 behind = cam->WorldToScreenPoint({0, 0, -4});
    EXPECT_NEAR(behind.z, -4, 1e-4);
}

TEST(Camera, PixelSizeFollowsTheScreen) {
    test::FrameHarness h;
    Camera* cam = h.Create("Camera")->AddComponent<Camera>();
    EXPECT_EQ(cam->pixelWidth(), 720);
    EXPECT_EQ(cam->pixelHeight(), 1280);
    Screen::SetResolution(1080, 1920);
    EXPECT_EQ(cam->pixelWidth(), 1080);
    LogCapture capture;
    // A zero width is refused as a whole: one error is logged and the earlier size stays.
    Screen::SetResolution(0, 100);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_EQ(Screen::width(), 1080);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    test::FrameHarness h;
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* plain = h.Create("Plain");
    plain->AddComponent<Camera>();
    // Plain lacks the tag and Off is disabled, yet both are made before On, so picking by creation
    // order alone would give the wrong camera.
    GameObject* off = h.Create("Off");
    off->tag = "MainCamera";
    off->AddComponent<Camera>()->SetEnabled(false);
    GameObject* on = h.Create("On");
    on->tag = "MainCamera";
    Camera* expected = on->AddComponent<Camera>();
    GameObject* later = h.Create("Later");
    later->tag = "MainCamera";
    later->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), expected);
    // Here the object is switched off while its camera component stays enabled; that also rules it
    // out, and the next tagged camera takes over.
    on->SetActive(false);
    EXPECT_EQ(Camera::main(), later->GetComponent<Camera>());
}

}  // namespace
}  // namespace engine
