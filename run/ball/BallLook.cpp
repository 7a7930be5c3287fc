/*
 * Gives a road ball model its look and reads that look back. Apply picks one of two exclusive
 * displays: the 3-D ball in child 0 or the flat sprite node. Whichever it picks, the other is
 * switched off, so a reused model never shows both. TextureOf and SpriteOf read the same places
 * that the setters write.
 */
#include "run/ball/BallLook.h"

#include "core/GSetting.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Node.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "shell/PrefabSupport.h"

namespace {

constexpr std::string_view kBallSprite = "BallSprite";

} // namespace

// The comparison is exact on all four floats, alpha included, so a colour that was scaled or
// blended gives -1. With duplicates the lowest position wins.
int BallLook::ColorIndex(glm::vec4 color) {
    for (size_t i = 0; i < GSetting::ListColor.size(); ++i)
        if (GSetting::ListColor[i] == color)
            return static_cast<int>(i);
    return -1;
}

void BallLook::ShowTexture(hr::Node &model, std::shared_ptr<hr::Texture> texture) {
    hr::Node *body = model.ChildCount() > 0 ? model.Child(0) : nullptr;
    if (!body)
        return;
    body->SetActive(true);
    if (hr::Node *sprite = model.Find(kBallSprite))
        sprite->SetActive(false);
    std::vector<hr::MeshRenderer *> renderers = body->GetComponentsInChildren<hr::MeshRenderer>(true);
    if (renderers.empty())
        return;
    renderers[0]->material().SetMainTexture(texture);
    // The bound on the list's size matters: a model with only two renderers gets its texture on
    // positions 0 and 1, and the loop stops there.
    if (GSetting::IsActiveLOD)
        for (size_t i = 1; i <= 3 && i < renderers.size(); ++i)
            renderers[i]->material().SetMainTexture(texture);
}

void BallLook::Apply(hr::Node &model, int index, BallSpriteSet set) {
    PrefabSupport *registry = PrefabSupport::Instance;
    if (!RemoteCfg::GetBool(RemoteKey::ActiveBall3DFake)) {
        ShowTexture(model, registry ? registry->GetBallTexture(index) : nullptr);
        return;
    }
    if (hr::Node *body = model.ChildCount() > 0 ? model.Child(0) : nullptr)
        body->SetActive(false);
    hr::Node *spriteNode = model.Find(kBallSprite);
    if (!spriteNode)
        return;
    spriteNode->SetActive(true);
    // Without a registry the sprite is cleared instead of being left from an earlier use, and
    // SpriteOf then gives null.
    if (auto *renderer = spriteNode->GetComponent<hr::SpriteRenderer>())
        renderer->sprite = !registry                 ? nullptr
                           : set == BallSpriteSet::F ? registry->GetSpriteF(index)
                                                     : registry->GetSpriteL(index);
}

const hr::Texture *BallLook::TextureOf(const hr::Node &model) {
    hr::Node *body = model.ChildCount() > 0 ? model.Child(0) : nullptr;
    if (!body)
        return nullptr;
    auto *renderer = body->GetComponentInChildren<hr::MeshRenderer>(true);
    if (!renderer || !renderer->sharedMaterial())
        return nullptr;
    // The pointer is borrowed: it suits an identity comparison but does not keep the texture
    // alive.
    return renderer->sharedMaterial()->mainTexture().get();
}

const hr::Sprite *BallLook::SpriteOf(const hr::Node &model) {
    hr::Node *spriteNode = model.Find(kBallSprite);
    auto *renderer = spriteNode ? spriteNode->GetComponent<hr::SpriteRenderer>() : nullptr;
    return renderer ? renderer->sprite.get() : nullptr;
}
