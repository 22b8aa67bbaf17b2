#pragma once

// What the menus ask of the level flow above them (the game manager implements it): the HUD's
// level-complete sequence moves on, its retry button starts the level over, and the chapter
// panel starts play. The implementer registers itself as Current while it lives.
class ILevelFlow {
public:
    static inline ILevelFlow* Current = nullptr;

    virtual void StartLevel() = 0;
    virtual void LoadNextLevel() = 0;
    virtual void ReloadLevel() = 0;

protected:
    ~ILevelFlow() = default;
};
