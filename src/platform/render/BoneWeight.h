#pragma once
#include <array>

namespace engine {

// How one vertex follows the skeleton: up to four bones (indices into the renderer's bone list)
// with weights. Unused slots have weight 0. Weights need not sum to 1; skinning normalises them.
struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{0, 0, 0, 0};

    static BoneWeight Single(int bone) { return {{bone, 0, 0, 0}, {1, 0, 0, 0}}; }
    static BoneWeight Pair(int boneA, float weightA, int boneB, float weightB) {
        return {{boneA, boneB, 0, 0}, {weightA, weightB, 0, 0}};
    }
};

}  // namespace engine
