#include "platform/render/Renderer.h"

#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

namespace hr {
namespace {

std::shared_ptr<Texture> Tex(const char *name) {
    return std::make_shared<Texture>(name, 1, 1, std::vector<uint8_t>(4, 200));
}

TEST(Renderer, InstanceMaterialIsThisRenderersOwn) {
    HeadlessRunner run;
    auto shared = std::make_shared<Material>();
    auto ball0 = Tex("ball_0");
    shared->SetMainTexture(ball0);
    MeshRenderer *a = run.engine().CreateNode("A")->AddComponent<MeshRenderer>();
    MeshRenderer *b = run.engine().CreateNode("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The copy shares the texture, so the same picture compares equal through both.
    Material &own = a->material();
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(own.mainTexture(), ball0);
    EXPECT_EQ(&a->material(), &own); // copied once
    own.SetMainTexture(Tex("ball_1"));
    own.SetColor({1, 0, 0, 1});
    EXPECT_EQ(shared->mainTexture(), ball0);
    EXPECT_EQ(shared->color(), glm::vec4(1));
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->sharedMaterial().get(), &own); // the slot now holds the copy

    // Changing the shared material reaches every renderer still using it.
    shared->SetColor({0, 1, 0, 1});
    EXPECT_EQ(b->sharedMaterial()->color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(a->material().color(), glm::vec4(1, 0, 0, 1));

    // Assigning a shared material drops the copy; material() copies again.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
    EXPECT_NE(&a->material(), shared.get());
}

TEST(Renderer, MaterialListsAndDefaults) {
    HeadlessRunner run;
    MeshRenderer *r = run.engine().CreateNode("R")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    // Without a material, material() makes a plain one.
    EXPECT_EQ(r->material().shader(), "Standard");
    auto m0 = std::make_shared<Material>(), m1 = std::make_shared<Material>();
    r->SetSharedMaterials({m0, m1, nullptr});
    const auto &own = r->materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], m0);
    EXPECT_NE(own[1], m1);
    EXPECT_TRUE(own[2]); // an empty slot gets a plain material
}

TEST(Renderer, MeshAndSpriteRenderersReadTheirData) {
    HeadlessRunner run;
    Node *node = run.engine().CreateNode("Ball");
    MeshRenderer *mesh = node->AddComponent<MeshRenderer>();
    EXPECT_EQ(mesh->GetMesh(), nullptr);
    MeshFilter *filter = node->AddComponent<MeshFilter>();
    EXPECT_EQ(mesh->GetMesh(), nullptr);
    filter->mesh = std::make_shared<Mesh>(Mesh::Sphere());
    EXPECT_EQ(mesh->GetMesh(), filter->mesh.get());

    SpriteRenderer *sprite = run.engine().CreateNode("Shadow")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->DrawnSize(), glm::vec2(0));
    sprite->sprite = Sprite::WholeTexture(
        "shadow", std::make_shared<Texture>("shadow", 200, 50, std::vector<uint8_t>(200 * 50 * 4)));
    EXPECT_EQ(sprite->DrawnSize(), glm::vec2(2, 0.5f));
    sprite->size = {4, 4};
    EXPECT_EQ(sprite->DrawnSize(), glm::vec2(2, 0.5f)); // size is for sliced drawing only
    sprite->drawMode = SpriteDrawMode::Sliced;
    EXPECT_EQ(sprite->DrawnSize(), glm::vec2(4, 4));
}

} // namespace
} // namespace hr
