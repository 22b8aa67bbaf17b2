/*
 * Binds the render components and the Material record to the names that content uses for them, one
 * Property or Field for each key. RegisterRenderContent is the way in and runs one helper per
 * group of types. Asset-valued keys share a pattern: the setter unwraps the AssetRef into a plain
 * shared pointer for the component and then passes the whole ref to BoundAssets::Remember, and the
 * getter calls BoundAssets::Recall with the pointer the component holds now. Range checks are
 * attached to the property, so they are stated here and not in the component classes.
 */
#include "platform/bindings/RenderContent.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/bindings/BoundAssets.h"
#include "platform/bindings/FieldChecks.h"
#include "platform/bindings/PrimitiveMeshes.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {

// Renderers and filters hold their assets as changeable shared values: they copy before they
// change one (Renderer::material(), MeshFilter::mesh()), and changing the shared one on purpose
// changes it for every user, as a shared asset should.
template <class T>
std::shared_ptr<T> Shared(const AssetRef<T>& asset) {
    // The cast drops only the const: the result shares ownership with the ref and no copy is made.
    // An empty ref gives a null pointer, which the setters below pass on as it is.
    return std::const_pointer_cast<T>(asset.shared());
}

// Loader for the Mesh asset type. It looks at the name alone, and an unknown name returns null
// with `error` filled in, listing every valid name so that a typo in content is easy to correct.
std::shared_ptr<const Mesh> MakeBuiltInMesh(const AssetSource& source, std::string& error) {
    auto mesh = PrimitiveMeshes::Make(source.name);
    if (mesh) return mesh;
    error = "missing asset: no mesh named \"" + std::string(source.name) + "\" (the built-in meshes are ";
    // The separator is empty for index 0 only, so names A and B come out as "A, B" before the
    // closing bracket.
    for (size_t i = 0; i < PrimitiveMeshes::Names().size(); ++i)
        error += (i ? ", " : "") + std::string(PrimitiveMeshes::Names()[i]);
    error += ")";
    return nullptr;
}

// Adds the "material" key to any renderer type that has sharedMaterial() and SetSharedMaterial().
// It is shared by the mesh, skinned mesh and line renderers, so a change here reaches all three.
template <class R>
void MaterialField(TypeBuilder<R>& builder) {
    builder.Property(
        "material", [](const R& r) { return BoundAssets::Recall<Material>(r, "material", r.sharedMaterial().get()); },
        [](R& r, const AssetRef<Material>& m) {
            // The renderer receives only the pointer, so the asset's name would be lost here;
            // Remember gets the ref itself, which still carries it. The key passed to Remember and
            // Recall is the same.
            r.SetSharedMaterial(Shared(m));
            BoundAssets::Remember(r, "material", m);
        });
}

// Material is a record, not a component, so it is created as a shared object of its own. The
// texture keys go through accessors, and textureScale needs lambdas because its accessors take the
// texture slot as an extra argument, fixed here to kMainTex.
void RegisterMaterial(ComponentRegistry& registry) {
    registry.RegisterRecord<Material>("Material")
        .Field("name", &Material::name)
        .Field("shader", &Material::shader)
        .Field("color", &Material::color)
        .Property("texture", &Material::mainTexture, &Material::SetMainTexture)
        .Property("textureOffset", &Material::mainTextureOffset, &Material::SetMainTextureOffset)
        .Property(
            "textureScale", [](const Material& m) { return m.GetTextureScale(Material::kMainTex); },
            [](Material& m, Vec2 scale) { m.SetTextureScale(Material::kMainTex, scale); });
}

void RegisterMeshes(ComponentRegistry& registry) {
    // The empty extension says that meshes come from the name alone, without a file.
    registry.RegisterAsset<Mesh>("Mesh", "", &MakeBuiltInMesh);
    registry.RegisterComponent<MeshFilter>("MeshFilter")
        .Property(
            "mesh", [](const MeshFilter& f) { return BoundAssets::Recall<Mesh>(f, "mesh", f.sharedMesh().get()); },
            [](MeshFilter& f, const AssetRef<Mesh>& m) {
                f.SetSharedMesh(Shared(m));
                BoundAssets::Remember(f, "mesh", m);
            });
    // The builder is kept in a variable because MaterialField takes it by non-const reference,
    // which a temporary cannot bind to.
    auto meshRenderer = registry.RegisterComponent<MeshRenderer>("MeshRenderer");
    MaterialField(meshRenderer);
}

// Wraps each bone pointer in a NodeRef without skipping any, so the list keeps its length and
// order and entry i still stands for bone i.
std::vector<NodeRef> BoneRefs(const SkinnedMeshRenderer& r) {
    std::vector<NodeRef> out;
    for (SceneNode* bone : r.bones()) out.emplace_back(bone);
    return out;
}

// The reverse of BoneRefs: unwraps the refs in order and hands over the whole list in one call.
// Leaving out an entry would shift the index of every bone after it.
void SetBones(SkinnedMeshRenderer& r, const std::vector<NodeRef>& bones) {
    std::vector<SceneNode*> nodes;
    for (const NodeRef& bone : bones) nodes.push_back(bone.get());
    r.SetBones(nodes);
}

void RegisterSkinnedMeshRenderer(ComponentRegistry& registry) {
    auto skinned = registry.RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    skinned
        .Property(
            "mesh",
            [](const SkinnedMeshRenderer& r) { return BoundAssets::Recall<Mesh>(r, "mesh", r.sharedMesh().get()); },
            [](SkinnedMeshRenderer& r, const AssetRef<Mesh>& m) {
                r.SetSharedMesh(Shared(m));
                BoundAssets::Remember(r, "mesh", m);
            })
        .Property("bones", &BoneRefs, &SetBones)
        .Property(
            "rootBone", [](const SkinnedMeshRenderer& r) { return NodeRef(r.rootBone()); },
            [](SkinnedMeshRenderer& r, const NodeRef& bone) { r.SetRootBone(bone.get()); });
    MaterialField(skinned);
}

// Keys without a limit bind the member with Field. The widths use Property instead, because they
// need a check as its last argument; Assign then supplies the setter for the plain member.
void RegisterLineRenderer(ComponentRegistry& registry) {
    auto line = registry.RegisterComponent<LineRenderer>("LineRenderer");
    line.Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Property("startWidth", &LineRenderer::startWidth, FieldChecks::Assign(&LineRenderer::startWidth),
                  FieldChecks::AtLeast(0.0f))
        .Property("endWidth", &LineRenderer::endWidth, FieldChecks::Assign(&LineRenderer::endWidth),
                  FieldChecks::AtLeast(0.0f))
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Property("positions", &LineRenderer::positions, &LineRenderer::SetPositions);
    MaterialField(line);
}

// The times must be above 0, while size, rate, burst and particle counts may be exactly 0. The
// material is a plain member here, without the accessors MaterialField calls, so its property is
// written out with the same Recall and Remember steps.
void RegisterParticleSystem(ComponentRegistry& registry) {
    using P = ParticleSystem;
    registry.RegisterComponent<P>("ParticleSystem")
        .Property("duration", &P::duration, FieldChecks::Assign(&P::duration), FieldChecks::Above(0.0f))
        .Field("loop", &P::loop)
        .Field("playOnAwake", &P::playOnAwake)
        .Property("startLifetime", &P::startLifetime, FieldChecks::Assign(&P::startLifetime), FieldChecks::Above(0.0f))
        .Field("startSpeed", &P::startSpeed)
        .Property("startSize", &P::startSize, FieldChecks::Assign(&P::startSize), FieldChecks::AtLeast(0.0f))
        .Field("startColor", &P::startColor)
        .Field("gravityModifier", &P::gravityModifier)
        .Property("rateOverTime", &P::rateOverTime, FieldChecks::Assign(&P::rateOverTime), FieldChecks::AtLeast(0.0f))
        .Property("burstCount", &P::burstCount, FieldChecks::Assign(&P::burstCount), FieldChecks::AtLeast(0))
        .Property("maxParticles", &P::maxParticles, FieldChecks::Assign(&P::maxParticles), FieldChecks::AtLeast(0))
        .Property("shapeAngle", &P::shapeAngle, FieldChecks::Assign(&P::shapeAngle), FieldChecks::Between(0.0f, 180.0f))
        .Field("worldSpace", &P::worldSpace)
        .Field("randomSeed", &P::randomSeed)
        .Property(
            "material", [](const P& p) { return BoundAssets::Recall<Material>(p, "material", p.material.get()); },
            [](P& p, const AssetRef<Material>& m) {
                p.material = Shared(m);
                BoundAssets::Remember(p, "material", m);
            });
}

// The field of view stops short of 0 and 180 because a perspective projection uses the tangent of
// half the angle, which is 0 at one end and unbounded at the other.
void RegisterCamera(ComponentRegistry& registry) {
    registry.RegisterComponent<Camera>("Camera")
        .Property("fieldOfView", &Camera::fieldOfView, FieldChecks::Assign(&Camera::fieldOfView),
                  FieldChecks::Between(1.0f, 179.0f))
        .Property("nearClipPlane", &Camera::nearClipPlane, FieldChecks::Assign(&Camera::nearClipPlane),
                  FieldChecks::Above(0.0f))
        .Property("farClipPlane", &Camera::farClipPlane, FieldChecks::Assign(&Camera::farClipPlane),
                  FieldChecks::Above(0.0f))
        .Field("orthographic", &Camera::orthographic)
        .Property("orthographicSize", &Camera::orthographicSize, FieldChecks::Assign(&Camera::orthographicSize),
                  FieldChecks::Above(0.0f))
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace

void RegisterRenderContent(ComponentRegistry& registry) {
    // A second call on the same registry ends here. Without this, each type would be added again
    // and logged as registered twice.
    if (!registry.BeginModule("platform/render")) return;
    RegisterMaterial(registry);
    RegisterMeshes(registry);
    RegisterSkinnedMeshRenderer(registry);
    RegisterLineRenderer(registry);
    RegisterParticleSystem(registry);
    RegisterCamera(registry);
}

}  // namespace engine
