/*
 * Finds the settings component on the root nodes of a scene and, for the current scene, creates
 * one when none is found.
 */
#include "platform/render/RenderSettings.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"

namespace hr {

RenderSettings *RenderSettings::Find(const Scene &scene) {
    // Dying roots are passed over, so Current makes new settings instead of returning ones about
    // to go.
    for (int i = 0; i < scene.RootCount(); ++i)
        if (Node *root = scene.Root(i); root && !root->IsDying())
            if (RenderSettings *settings = root->GetComponent<RenderSettings>())
                return settings;
    return nullptr;
}

RenderSettings &RenderSettings::Current() {
    Engine &engine = Engine::Get();
    if (RenderSettings *settings = Find(engine.CurrentScene()))
        return *settings;
    return *engine.CreateNode("RenderSettings")->AddComponent<RenderSettings>();
}

} // namespace hr
