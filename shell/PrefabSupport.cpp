/*
 * Turns a colour index into a ball texture or sprite and back again, and holds the road materials.
 * Lookups by index go through one bounds-checked loader. The reverse ones load the entries one
 * after another and compare addresses, so they rely on the resource cache giving the same object
 * for the same path.
 */
#include "shell/PrefabSupport.h"

#include "platform/engine/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

PrefabSupport *PrefabSupport::Instance = nullptr;

namespace {

template <class T> std::shared_ptr<T> LoadAt(const std::vector<std::string> &paths, int index) {
    // An empty path counts as no entry, so a gap in a list gives null without asking the cache.
    if (index < 0 || index >= static_cast<int>(paths.size()) || paths[static_cast<size_t>(index)].empty())
        return nullptr;
    return hr::Resources::Load<T>(paths[static_cast<size_t>(index)]);
}

} // namespace

PrefabSupport::PrefabSupport() {
    if (!Instance)
        Instance = this;
    LoadRoadMaterials();
}

PrefabSupport::~PrefabSupport() {
    if (Instance == this)
        Instance = nullptr;
}

void PrefabSupport::LoadRoadMaterials() {
    // Sized before the cache check, so the list has its six entries, all empty, even when nothing
    // can be loaded.
    roadMaterials.assign(kRoadMaterialPaths.size(), nullptr);
    if (!hr::Resources::Current()) {
        hr::Log::Warning("PrefabSupport::LoadRoadMaterials: no resource cache is installed; the road has no material");
        return;
    }
    for (size_t i = 0; i < kRoadMaterialPaths.size(); ++i)
        roadMaterials[i] = hr::Resources::Load<hr::Material>(kRoadMaterialPaths[i]);
}

std::shared_ptr<hr::Texture> PrefabSupport::GetBallTexture(int index) const {
    return LoadAt<hr::Texture>(ballTextures, index);
}

std::shared_ptr<hr::Sprite> PrefabSupport::GetSpriteF(int index) const { return LoadAt<hr::Sprite>(sprBallF, index); }

std::shared_ptr<hr::Sprite> PrefabSupport::GetSpriteL(int index) const { return LoadAt<hr::Sprite>(sprBallL, index); }

int PrefabSupport::IndexOfTexture(const hr::Texture *texture) const {
    // An entry that fails to load also gives null, so without this test a null argument would
    // match it.
    if (!texture)
        return -1;
    for (int i = 0; i < static_cast<int>(ballTextures.size()); ++i)
        if (GetBallTexture(i).get() == texture)
            return i;
    return -1;
}

int PrefabSupport::IndexOfSprite(const hr::Sprite *sprite) const {
    if (!sprite)
        return -1;
    // A sprite held by both lists gives its index in sprBallF, which is searched first.
    for (int i = 0; i < static_cast<int>(sprBallF.size()); ++i)
        if (GetSpriteF(i).get() == sprite)
            return i;
    for (int i = 0; i < static_cast<int>(sprBallL.size()); ++i)
        if (GetSpriteL(i).get() == sprite)
            return i;
    return -1;
}
