/*
 * Looks up layers and states by exact name and checks a controller's content against a pose
 * library. The check goes from layers to states to events, and one helper logs each problem and
 * marks the result as failed without stopping, so a single run reports them all. Lookups return
 * vector positions, which an Animator stores, so the order of layers and states must not change
 * while one is running.
 */
#include "platform/anim/AnimatorController.h"

#include <set>

#include "platform/anim/PoseLibrary.h"
#include "platform/core/Log.h"

namespace engine {

int AnimatorLayer::FindState(std::string_view stateName) const {
    // If a name occurs twice the first state wins and the second cannot be reached by name, which
    // is why Validate rejects duplicates.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::GetLayerIndex(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

bool AnimatorController::Validate(const PoseLibrary& library, std::string_view source) const {
    bool ok = true;
    auto fail = [&](const std::string& where, const std::string& what) {
        Log::Error(std::string(source) + ": animator controller '" + name + "', " + where + ": " + what);
        ok = false;
    };
    if (layers.empty()) fail("layers", "a controller needs at least one layer");
    std::set<std::string, std::less<>> layerNames;
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimatorLayer& layer = layers[l];
        const std::string where = "layers[" + std::to_string(l) + "] '" + layer.name + "'";
        if (!layerNames.insert(layer.name).second) fail(where, "the layer name is used twice");
        // Testing for the valid range and negating it also rejects NaN, which would pass separate
        // tests for below 0 and above 1.
        if (!(layer.defaultWeight >= 0 && layer.defaultWeight <= 1)) fail(where, "defaultWeight must be in [0, 1]");
        if (!layer.defaultState.empty() && layer.FindState(layer.defaultState) < 0)
            fail(where, "default state '" + layer.defaultState + "' is not one of its states");
        // The set is new for each layer, so two layers may both have a state of the same name.
        std::set<std::string, std::less<>> stateNames;
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const AnimatorState& state = layer.states[s];
            const std::string at = where + ", states[" + std::to_string(s) + "] '" + state.name + "'";
            if (state.name.empty()) fail(at, "a state needs a name");
            if (!stateNames.insert(state.name).second) fail(at, "the state name is used twice in the layer");
            if (!library.HasMotion(state.motion))
                fail(at, "motion '" + state.motion + "' is neither a clip nor a pose of '" + library.name + "'");
            for (size_t e = 0; e < state.events.size(); ++e) {
                const AnimationEvent& ev = state.events[e];
                const std::string evAt = at + ", events[" + std::to_string(e) + "]";
                if (ev.functionName.empty()) fail(evAt, "an event needs a function name");
                // There is no upper limit: a time beyond the motion's length is accepted, since a
                // state's clock can run past it.
                if (!(ev.time >= 0)) fail(evAt, "event time must be 0 or more seconds");
            }
        }
    }
    return ok;
}

}  // namespace engine
