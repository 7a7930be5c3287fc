/*
 * Walks the node trees once into flat lists of cameras, renderers and level-of-detail groups,
 * sorts the first two, then builds a view for each camera by filtering the one renderer list.
 * Sorting comes before the filtering, so each view inherits the drawing order. Collect keeps
 * nothing between calls, and its own change to the scenes is the pixel size it sets on the
 * cameras.
 */
#include "platform/render/RenderWorld.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/LODGroup.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <map>

namespace hr {
namespace {

struct Found {
    std::vector<Camera *> cameras;
    std::vector<Renderer *> renderers;
    std::vector<const LODGroup *> lodGroups;
};

void Walk(const Node &node, Found &found) {
    // Returning here leaves out the whole subtree, not just this node.
    if (!node.ActiveInHierarchy() || node.IsDying())
        return;
    for (int i = 0; i < node.ComponentCount(); ++i) {
        Component *c = node.ComponentAt(i);
        if (!c || !c->enabled())
            continue;
        if (auto *camera = dynamic_cast<Camera *>(c))
            found.cameras.push_back(camera);
        else if (auto *renderer = dynamic_cast<Renderer *>(c))
            found.renderers.push_back(renderer);
        else if (auto *group = dynamic_cast<LODGroup *>(c))
            found.lodGroups.push_back(group);
    }
    for (int i = 0; i < node.ChildCount(); ++i)
        if (const Node *child = node.Child(i))
            Walk(*child, found);
}

// The level-of-detail groups that list each renderer in one of their levels.
std::map<const Renderer *, std::vector<const LODGroup *>> GroupsListing(const std::vector<const LODGroup *> &groups) {
    std::map<const Renderer *, std::vector<const LODGroup *>> listing;
    for (const LODGroup *g : groups)
        for (const LOD &level : g->GetLODs())
            for (const Ref<Renderer> &r : level.renderers)
                if (const Renderer *renderer = r.Get()) {
                    // A group may list the same renderer in several levels; it is stored once, as
                    // Shows is asked about the group as a whole.
                    auto &list = listing[renderer];
                    if (std::find(list.begin(), list.end(), g) == list.end())
                        list.push_back(g);
                }
    return listing;
}

} // namespace

RenderFrame RenderWorld::Collect(Engine &engine, const RenderQuery &query) {
    RenderFrame frame;
    frame.screenPixels = query.screenPixels;

    Found found;
    for (Scene *scene : {&engine.CurrentScene(), &engine.KeptScene()})
        for (Node *root : scene->Roots())
            if (root)
                Walk(*root, found);

    // The sorts must be stable: equal keys then keep the order of the walk, where std::sort could
    // put them in any order.
    std::stable_sort(found.cameras.begin(), found.cameras.end(),
                     [](const Camera *a, const Camera *b) { return a->depth < b->depth; });
    std::stable_sort(found.renderers.begin(), found.renderers.end(),
                     [](const Renderer *a, const Renderer *b) { return a->sortingOrder < b->sortingOrder; });

    // Find does not look at the enabled state, so a first settings component that is disabled
    // means no fog or sky from the scene, even if a later root has an enabled one.
    if (const RenderSettings *settings = RenderSettings::Find(engine.CurrentScene());
        settings && settings->IsActiveAndEnabled()) {
        frame.fog = settings->fog;
        frame.skybox = settings->skybox;
    }

    const auto listing = GroupsListing(found.lodGroups);
    // A minimised window reports no size: the cameras keep the last one.
    const bool sizeUsable = query.screenPixels.x > 0 && query.screenPixels.y > 0;

    for (Camera *camera : found.cameras) {
        if (sizeUsable)
            camera->SetPixelSize(query.screenPixels);
        CameraView view;
        view.camera = camera;
        const Skybox *own = camera->node().GetComponent<Skybox>();
        // A camera's own Skybox that is disabled or has no material counts as none, and the
        // scene's sky is used.
        view.skybox = own && own->enabled() && own->material ? own->material : frame.skybox;
        view.skyFaces = Skybox::FacesOf(view.skybox.get());
        for (Renderer *r : found.renderers) {
            auto it = listing.find(r);
            // A renderer in no active group is drawn for every camera; one listed by two groups
            // must be shown by both.
            if (it == listing.end() || std::all_of(it->second.begin(), it->second.end(),
                                                   [&](const LODGroup *g) { return g->Shows(*r, *camera); }))
                view.renderers.push_back(r);
        }
        frame.cameras.push_back(std::move(view));
    }

    if (query.collectCanvases)
        query.collectCanvases(engine, frame.canvases);
    return frame;
}

} // namespace hr
