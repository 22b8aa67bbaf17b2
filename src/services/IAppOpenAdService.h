#pragma once

// What the start-up asks of the app-open ad manager above it (the ads folder's AdsManagerAdmob
// implements it): its network's start, at its time in the start-up routine.
class IAppOpenAdService {
public:
    virtual void Init() = 0;

protected:
    ~IAppOpenAdService() = default;
};
