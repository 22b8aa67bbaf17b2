#pragma once
#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"

namespace engine {

// How the device reaches the internet, as the SDKs and the ad code ask before a request.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The engine's view of the network. A desktop or headless run counts as on the local network
// until told otherwise; tests switch it off to walk the offline paths.
class NetworkStatus : public EngineSystem {
public:
    explicit NetworkStatus(Engine&) {}

    static NetworkStatus& Of(Engine& engine) { return engine.GetSystem<NetworkStatus>(); }

    NetworkReachability internetReachability() const { return reachability_; }
    bool IsReachable() const { return reachability_ != NetworkReachability::NotReachable; }
    void SetInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }

private:
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::NetworkReachability, {engine::NetworkReachability::NotReachable, "NotReachable"},
                  {engine::NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
                  {engine::NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"});
