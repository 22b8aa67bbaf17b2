#pragma once

namespace engine {

class BoneHandle;
class Collision;

// Implemented by components of a character that want to hear about its bones' contacts. The
// character's RagdollHandle calls every enabled receiver on its object and below, once for each
// contact a bone starts with anything. `contact` is the bone's side of the pair (the other
// collider, its body and object, points, normals); it is valid during the call only.
class IBoneCollisionReceiver {
public:
    virtual ~IBoneCollisionReceiver() = default;
    virtual void OnBoneCollisionEnter(BoneHandle& bone, const Collision& contact) = 0;
};

}  // namespace engine
