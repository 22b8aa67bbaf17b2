/*
 * Describes the rigid body and collider components to the registry as named properties, each with
 * a getter, a setter and, for some, a check. Plain values bind straight to component methods.
 * Constraints and mesh go through the free functions here, because content writes them in another
 * form than the component holds: a list of names for a set of flags, and an asset reference for
 * bare triangles. The constraint functions share one table, so checking, setting and writing back
 * use the same names.
 */
#include "platform/bindings/PhysicsContent.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/bindings/BoundAssets.h"
#include "platform/bindings/FieldChecks.h"
#include "platform/bindings/RenderContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"

namespace engine {

namespace {

// Constraint flags by name; content lists them, the combined names first so that a body written
// back reads the way a designer would write it.
const std::array<std::pair<const char*, RigidbodyConstraints>, 9> kConstraintNames{{
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
}};

// The pointer leads into the static table, so it stays valid; null means the name is unknown.
// Matching is exact, case included.
const RigidbodyConstraints* ConstraintNamed(const std::string& name) {
    for (const auto& [known, flags] : kConstraintNames)
        if (name == known) return &flags;
    return nullptr;
}

std::vector<std::string> ConstraintNames(const Rigidbody& body) {
    std::vector<std::string> names;
    // The bits not yet named. Each match clears its own, so FreezePosition with FreezeRotationY
    // gives just those two names and not the position's X, Y and Z as well; no constraints give an
    // empty list.
    int left = static_cast<int>(body.constraints());
    for (const auto& [name, flags] : kConstraintNames) {
        const int bits = static_cast<int>(flags);
        if ((left & bits) != bits) continue;
        names.push_back(name);
        left &= ~bits;
    }
    return names;
}

// Looks names up without a null test, so they must have passed CheckConstraints. The list replaces
// the body's flags: an empty one sets None, and a repeated name adds nothing.
void SetConstraints(Rigidbody& body, const std::vector<std::string>& names) {
    RigidbodyConstraints flags = RigidbodyConstraints::None;
    for (const std::string& name : names) flags = flags | *ConstraintNamed(name);
    body.SetConstraints(flags);
}

std::string CheckConstraints(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (!ConstraintNamed(name))
            return "unknown constraint \"" + name +
                   "\" (FreezeAll, FreezePosition, FreezeRotation, FreezePositionX/Y/Z, "
                   "FreezeRotationX/Y/Z)";
    return "";
}

// Returns the same builder so that the caller can chain the shape's own fields.
template <class C>
TypeBuilder<C>& ColliderFields(TypeBuilder<C>& builder) {
    return builder.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
        .Property("center", &C::center, &C::SetCenter);
}

void SetMesh(MeshCollider& collider, const AssetRef<Mesh>& mesh) {
    if (mesh) collider.SetMesh(mesh->vertices(), mesh->triangles());
    else collider.SetMesh({}, {});
    // Done for an empty reference too, so that GivenMesh does not go on offering the earlier mesh.
    BoundAssets::Remember(collider, "mesh", mesh);
}

// The mesh content gave, while the collider still has its triangles.
AssetRef<Mesh> GivenMesh(const MeshCollider& collider) {
    // Recall needs a pointer to the current asset, which the collider does not have, so the whole
    // lists are compared instead. Triangles set by code give an empty reference.
    AssetRef<Mesh> given = BoundAssets::Given<Mesh>(collider, "mesh");
    if (given && given->vertices() == collider.vertices() && given->triangles() == collider.triangles()) return given;
    return {};
}

}  // namespace

void RegisterPhysicsContent(ComponentRegistry& registry) {
    if (!registry.BeginModule("platform/physics")) return;
    RegisterRenderContent(registry);
    // Mass must be above 0, while both drags may be 0: a mass of 0 yields "expected a number above
    // 0, got 0".
    registry.RegisterComponent<Rigidbody>("Rigidbody")
        .Property("mass", &Rigidbody::mass, &Rigidbody::SetMass, FieldChecks::Above(0.0f))
        .Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag, FieldChecks::AtLeast(0.0f))
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag, FieldChecks::AtLeast(0.0f))
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
        .Property("detectCollisions", &Rigidbody::detectCollisions, &Rigidbody::SetDetectCollisions)
        .Property("constraints", &ConstraintNames, &SetConstraints, &CheckConstraints);

    auto box = registry.RegisterComponent<BoxCollider>("BoxCollider");
    ColliderFields(box).Property("size", &BoxCollider::size, &BoxCollider::SetSize);

    auto sphere = registry.RegisterComponent<SphereCollider>("SphereCollider");
    ColliderFields(sphere).Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius,
                                    FieldChecks::AtLeast(0.0f));

    auto capsule = registry.RegisterComponent<CapsuleCollider>("CapsuleCollider");
    ColliderFields(capsule)
        .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius, FieldChecks::AtLeast(0.0f))
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight, FieldChecks::AtLeast(0.0f))
        .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection, FieldChecks::Between(0, 2));

    // Lists isTrigger itself instead of using ColliderFields, which would also add a center.
    registry.RegisterComponent<MeshCollider>("MeshCollider")
        .Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
        .Property("convex", &MeshCollider::convex, &MeshCollider::SetConvex)
        .Property("mesh", &GivenMesh, &SetMesh);
}

}  // namespace engine
