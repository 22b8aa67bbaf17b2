#pragma once

// What the start-up asks of the ad service above it (the ads folder's AdsManager implements it):
// the mediation SDK's start, the player's consent passed on, the start-up completed on the
// start-up's own clock, and the waiting overlay taken down when the consent flow cannot be shown.
class IAdService {
public:
    virtual void Init() = 0;
    virtual void SetUserConsent(bool consent) = 0;
    virtual void HandleInitCompleteAction() = 0;
    virtual void HideSpinner() = 0;

protected:
    ~IAdService() = default;
};
