/*
 * Sets the target frame rate on waking and restarts by loading the active scene's build index
 * again.
 */
#include "ui/UI_Restart.h"

#include "platform/content/SceneManager.h"
#include "platform/core/Time.h"

void UI_Restart::Awake() { engine::Application::SetTargetFrameRate(kTargetFrameRate); }

void UI_Restart::ReStarT() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex); }
