/*
 * Checks which hint the gameplay scene shows for the number of levels played: the tap hint at 0,
 * the drag hint at 1, and none at 2, where the weapon button is active. Load stores that number
 * before it loads the scene, and the static stop events hide the hints.
 */
#include <gtest/gtest.h>

#include "game/MenuSceneFixture.h"
#include "ui/TutorialOnboarding.h"

namespace {

class OnboardingTest : public MenuSceneTest {
protected:
    TutorialOnboarding* Hints() { return world().FindObjectOfType<TutorialOnboarding>(); }
};

TEST_F(OnboardingTest, TheFirstLevelShowsAPulsingTapHintUntilTheFirstGrab) {
    Load(0);
    TutorialOnboarding* hints = Hints();
    ASSERT_NE(hints, nullptr);
    // Load has already waited 0.3 s twice around the chapter tap, so the half second is over.
    EXPECT_TRUE(hints->tapIcon->activeSelf()) << "shown half a second into the run";
    EXPECT_TRUE(hints->tapText->activeSelf());
    EXPECT_FALSE(hints->dragIcon->activeSelf());
    EXPECT_FALSE(hints->weaponBtn->activeSelf());
    const float before = hints->tapIcon->transform().localScale().x;
    h.StepSeconds(0.25f);
    EXPECT_NE(hints->tapIcon->transform().localScale().x, before) << "it pulses";
    TutorialOnboarding::StopTapTutorial.Raise();  // as a weapon does at the first grab
    EXPECT_FALSE(hints->tapIcon->activeSelf());
    EXPECT_FALSE(hints->tapText->activeSelf());
}

TEST_F(OnboardingTest, TheSecondLevelShowsTheDragHintAgainAtEveryLoad) {
    Load(1);
    TutorialOnboarding* hints = Hints();
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE(hints->dragIcon->activeSelf());
    EXPECT_TRUE(hints->dragText->activeSelf());
    EXPECT_FALSE(hints->tapIcon->activeSelf());
    // Hidden first, so a hint seen after the retry must come from the reload.
    TutorialOnboarding::StopDragTutorial.Raise();
    EXPECT_FALSE(hints->dragIcon->activeSelf());
    Tap(*hud->retryBtn);
    EXPECT_TRUE(hints->dragIcon->activeSelf()) << "the reload shows it again";
}

TEST_F(OnboardingTest, FromTheThirdLevelOnNoHintShows) {
    Load(2);
    TutorialOnboarding* hints = Hints();
    ASSERT_NE(hints, nullptr);
    // Waits well past the half second at which a hint would have appeared.
    h.StepSeconds(1);
    EXPECT_FALSE(hints->tapIcon->activeSelf());
    EXPECT_FALSE(hints->dragIcon->activeSelf());
    EXPECT_TRUE(hints->weaponBtn->activeSelf());
}

}  // namespace
