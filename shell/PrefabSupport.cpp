#include "shell/PrefabSupport.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Json.h"
#include "platform/services/Services.h"

PrefabSupport *PrefabSupport::Instance = nullptr;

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
    roadMaterials.assign(kRoadMaterialPaths.size(), std::string());
    hr::Files *files = hr::Services::Get().files;
    if (!files) {
        hr::Log::Error("PrefabSupport::LoadRoadMaterials: no files service is installed; the road has no material");
        return;
    }
    for (size_t i = 0; i < kRoadMaterialPaths.size(); ++i) {
        const std::string path(kRoadMaterialPaths[i]);
        const std::string file = path + ".json";
        hr::Result<std::string> text = files->ReadText(files->AssetPath(file));
        if (!text) {
            hr::Log::Warning("PrefabSupport::LoadRoadMaterials: '{}' does not load: {}", path, text.ErrorMessage());
            continue;
        }
        hr::Result<hr::Json> json = hr::ParseJson(*text, file);
        if (!json || !json->is_object()) {
            hr::Log::Warning("PrefabSupport::LoadRoadMaterials: '{}' does not load: {}", path,
                             json ? std::string("not a JSON object") : json.ErrorMessage());
            continue;
        }
        roadMaterials[i] = path;
    }
}
