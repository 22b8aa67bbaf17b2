#pragma once
#include <vector>

#include "audio/ClipType.h"
#include "characters/IInteractable.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

// A prop that shatters at the first strike (a vase, a window): the intact look and collider go,
// and pieces prepared inside it (inactive, each with a mesh) become bodies that fly apart.
class Breakable : public engine::Behaviour, public IInteractable {
public:
    engine::Ref<engine::MeshRenderer> fullBody;          // the intact look; set in the template
    engine::Ref<engine::Collider> mainCollider;          // the intact collider; set in the template
    std::vector<engine::Ref<engine::GameObject>> parts;  // the pieces, inactive until the break
    float ExplosionForce = 200;                          // newtons, once, backwards along each piece's forward
    float ChunksRotation = 20;                           // torque scale of each piece's random spin
    bool DestroyAftertime = false;                       // remove the whole prop destroyDelay after the break
    float destroyDelay = 0;                              // seconds
    ClipType audioClip = ClipType::Hit1;                 // the break's sound; set in the template

    // The first strike breaks it (Explosion) and plays audioClip; later strikes do nothing.
    // The direction is not used.
    void Interact(engine::Vec3 direction) override;
    // Hides fullBody and mainCollider; each piece gets a convex mesh collider from its mesh and
    // a body, is shown, pushed by -ExplosionForce along its forward (one step of force) and
    // spun by -ChunksRotation × [-5, 5] about its forward, then about its right. Schedules
    // DestructObject when DestroyAftertime.
    void Explosion();
    void DestructObject();  // destroys the prop's object, with the pieces still under it
    bool canInteract() const { return _canInteract; }

private:
    void HideIntact();
    void Release(engine::GameObject& piece);

    bool _canInteract = true;
};
