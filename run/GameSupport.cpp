/*
 * Fills one shared sky material with a theme's six face textures and derives the fog colour from
 * the front face. LoadSkybox reduces the requested id with MapSkyId, loads the faces and hands the
 * front one to HorizonColor. It writes currSkyId last, and later calls compare against that id to
 * skip the work. Callers hold the same material object, so a theme change reaches them without a
 * new pointer.
 */
#include "run/GameSupport.h"

#include "core/GSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/render/Material.h"
#include "platform/render/Resources.h"
#include "platform/render/Skybox.h"
#include "platform/render/Texture.h"
#include "shell/PrefabSupport.h"

#include <string>

GameSupport *GameSupport::Instance = nullptr;

GameSupport::GameSupport() : matSkyBox(std::make_shared<hr::Material>("Skybox")) {
    if (!Instance)
        Instance = this;
}

GameSupport::~GameSupport() {
    if (Instance == this)
        Instance = nullptr;
}

void GameSupport::Start() {
    if (Instance == this && node().Parent() == nullptr)
        hr::Engine::Get().KeepAcrossScenes(&node());
    // With currSkyId still at -1 and no recording, this returns at the first equality check, so no
    // face is loaded until a theme is requested.
    LoadSkybox(currSkyId);
}

int GameSupport::MapSkyId(int id) {
    if (id >= 100)
        id -= 100;
    // Themes count from 1: an id of 0 or less names no sky, so it gets the first one.
    if (id > GSetting::MaxThemeId || id < 1)
        id = 1;
    return id;
}

std::shared_ptr<hr::Material> GameSupport::LoadSkybox(int id) {
    if (GSetting::IsActiveCgRecord) {
        std::shared_ptr<hr::Texture> black;
        if (PrefabSupport::Instance)
            black = hr::Resources::Load<hr::Texture>(PrefabSupport::Instance->blackTexture);
        for (std::string_view slot : hr::Skybox::kFaceSlots)
            matSkyBox->SetTexture(slot, black);
        currSkyId = id;
        return matSkyBox;
    }
    if (id == currSkyId)
        return matSkyBox;
    id = MapSkyId(id);
    // Checked again after mapping: with theme 1 loaded, a request for 100 becomes 0, then 1, and
    // stops here instead of reloading six textures.
    if (id == currSkyId)
        return matSkyBox;
    static constexpr std::string_view kFaces[] = {"_front", "_back", "_left", "_right", "_up", "_down"};
    std::shared_ptr<hr::Texture> *fields[] = {&skyFront, &skyBack, &skyLeft, &skyRight, &skyUp, &skyDown};
    for (int i = 0; i < hr::Skybox::kFaceCount; ++i) {
        *fields[i] = hr::Resources::Load<hr::Texture>("Textures/SkyBox/" + std::to_string(id) + std::string(kFaces[i]));
        matSkyBox->SetTexture(hr::Skybox::kFaceSlots[static_cast<size_t>(i)], *fields[i]);
    }
    // Without a front face the previous fogColor stays.
    if (std::optional<glm::vec4> horizon = HorizonColor(skyFront.get()))
        fogColor = *horizon;
    currSkyId = id;
    return matSkyBox;
}

std::optional<glm::vec4> GameSupport::HorizonColor(const hr::Texture *face) {
    if (!face || face->Width() <= 0 || face->Height() <= 0)
        return std::nullopt;
    const int row = face->Height() / 2;
    glm::vec4 sum(0.0f);
    for (int x = 0; x < face->Width(); ++x)
        sum += face->GetPixel(x, row);
    glm::vec4 mean = sum / static_cast<float>(face->Width());
    mean.a = 1;
    return mean;
}
