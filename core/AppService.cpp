/*
 * Settles which object of a service survives: a duplicate's whole node is destroyed, not just the
 * component, while for the live instance the topmost ancestor is handed to the engine to keep.
 */
#include "core/AppService.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

void AppService::KeepOrDestroy(hr::Component &service, bool isInstance) {
    hr::Node &node = service.node();
    if (!isInstance) {
        hr::Log::Info("AppService: a second '{}' destroys its object", node.Path());
        node.Destroy();
        return;
    }
    hr::Node *root = &node;
    // Climbs to the node without a parent, so everything under that root is kept along with the
    // service.
    while (root->Parent())
        root = root->Parent();
    if (hr::Engine *engine = hr::Engine::TryGet())
        engine->KeepAcrossScenes(root);
}
