/*
 * Checks when render assets are shared and when a private copy is made. Materials and meshes stay
 * shared until the instance accessor is called; it makes a copy, and later calls return that same
 * copy. The other tests cover texture offsets per property and the skybox, which lasts as long as
 * its engine.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "support/FrameHarness.h"

namespace engine {
namespace {

TEST(Material, TextureOffsetIsKeptPerProperty) {
    Material m("Scroll");
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2::zero());
    m.SetTextureOffset("_MainTex", {0.25f, 0.5f});
    m.SetTextureOffset("_DetailTex", {2, 3});
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(m.mainTextureOffset(), (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(m.GetTextureOffset("_DetailTex"), (Vec2{2, 3}));
    // A property that was never set reads as zero offset, and scale reads as one.
    EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vec2::zero());
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2::one());
}

TEST(Material, InstanceIsMadeOnFirstAccessAndLeavesTheSharedAssetAlone) {
    test::FrameHarness h;
    auto asset = std::make_shared<Material>("Rope");
    asset->SetMainTexture("rope_candy");
    auto* a = h.Create("A")->AddComponent<MeshRenderer>();
    auto* b = h.Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(asset);
    b->SetSharedMaterial(asset);

    // This read changes the renderer: the copy replaces the shared material in its slot, so from
    // here a no longer sees edits to the asset.
    std::shared_ptr<Material> own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, asset);
    EXPECT_EQ(own->name, "Rope (Instance)");
    EXPECT_EQ(own->mainTexture(), "rope_candy");
    EXPECT_EQ(a->material(), own) << "the second access returns the same instance";
    EXPECT_EQ(a->sharedMaterial(), own) << "the instance now sits in the slot";

    // Edits to the copy must reach neither the asset nor b, which still draws with it.
    own->SetMainTextureOffset({1, 0});
    own->color = Color::red();
    EXPECT_EQ(asset->mainTextureOffset(), Vec2::zero());
    EXPECT_EQ(asset->color, Color::white());
    EXPECT_EQ(b->sharedMaterial(), asset);

    asset->SetMainTextureOffset({0, 1});  // changing the asset shows on its sharers only
    EXPECT_EQ(b->sharedMaterial()->mainTextureOffset(), (Vec2{0, 1}));
    EXPECT_EQ(a->material()->mainTextureOffset(), (Vec2{1, 0}));
}

TEST(Material, AssignedMaterialIsCopiedByTheNextInstanceAccess) {
    test::FrameHarness h;
    auto* r = h.Create("Body")->AddComponent<MeshRenderer>();
    // With nothing assigned there is nothing to copy, so the accessor gives null.
    EXPECT_EQ(r->material(), nullptr);
    auto ice = std::make_shared<Material>("Ice");
    r->SetMaterial(ice);
    // Has to come before the material() call below, because that call swaps the assigned material
    // for a copy.
    EXPECT_EQ(r->sharedMaterial(), ice);
    EXPECT_NE(r->material(), ice);
    EXPECT_EQ(ice->name, "Ice");
}

TEST(MeshFilter, MeshMakesAnInstanceSharedMeshDoesNot) {
    test::FrameHarness h;
    auto asset = std::make_shared<Mesh>("Crate");
    asset->SetVertices({{0, 0, 0}});
    auto* f = h.Create("Crate")->AddComponent<MeshFilter>();
    f->SetSharedMesh(asset);
    EXPECT_EQ(f->sharedMesh(), asset);
    auto own = f->mesh();
    EXPECT_NE(own, asset);
    // The copy is made once; a new one per call would lose vertex edits made through an earlier
    // call.
    EXPECT_EQ(f->mesh(), own);
    own->SetVertices({{1, 1, 1}});
    EXPECT_EQ(asset->vertices()[0], Vec3::zero());
}

TEST(RenderSettings, SkyboxBelongsToTheRunningEngine) {
    auto sky = std::make_shared<Material>("Sky3");
    {
        // The inner scope destroys the first engine before the second is made.
        test::FrameHarness h;
        EXPECT_EQ(RenderSettings::skybox(), nullptr);
        RenderSettings::SetSkybox(sky);
        EXPECT_EQ(RenderSettings::skybox(), sky);
    }
    test::FrameHarness fresh;
    // The material is still alive through sky, so the empty skybox shows that the setting went
    // with the engine and not with the material.
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

}  // namespace
}  // namespace engine
