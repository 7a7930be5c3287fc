/*
 * Turns the JSON properties of a template into field values on the render components.
 * RegisterRenderComponents ties each component name to a reader function, which pulls keys from a
 * PropertyReader and writes them straight into the component, mostly passing the field's present
 * value as the fallback so that a left-out key changes nothing. Readers of drawable components run
 * ReadRenderer for the keys they share. Nested and EachObject give inner objects a reader of their
 * own and copy its problems to the outer one. A problem is recorded with Fail and reading goes on,
 * so one bad key does not keep the others from being set.
 */
#include "platform/render/RenderComponents.h"

#include "platform/engine/BehaviourRegistry.h"
#include "platform/engine/PropertyReader.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Camera.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Resources.h"
#include "platform/render/Skybox.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"

#include <fmt/format.h>
#include <optional>
#include <string>
#include <utility>

namespace hr {
namespace {

using nlohmann::json;

// A nested object read with its own reader; its problems are reported under `key`.
template <class Fn> void Nested(PropertyReader &p, std::string_view key, Fn read) {
    // A missing key is not a problem: `read` is simply not called and the caller's fields stay as
    // they were.
    const json *v = p.Raw(key);
    if (!v)
        return;
    if (!v->is_object()) {
        p.Fail(fmt::format("'{}' must be an object ({})", key, v->dump()));
        return;
    }
    PropertyReader inner(*v);
    read(inner);
    // Each level of nesting puts its own key in front, so a problem in the third colour key of a
    // trail reads 'colorGradient': 'colorKeys'[2]: followed by the message.
    for (const std::string &e : inner.Errors())
        p.Fail(fmt::format("'{}': {}", key, e));
}

// Each element of the list `key`, read as an object; problems name the element.
template <class Fn> void EachObject(PropertyReader &p, std::string_view key, Fn read) {
    const json *v = p.Raw(key);
    if (!v)
        return;
    if (!v->is_array()) {
        p.Fail(fmt::format("'{}' must be a list ({})", key, v->dump()));
        return;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        // A wrong element is reported and skipped, and the rest are still read. `read` can
        // therefore run fewer times than the list is long, while `i` in the messages keeps
        // counting positions in the JSON list.
        if (!(*v)[i].is_object()) {
            p.Fail(fmt::format("'{}'[{}] must be an object ({})", key, i, (*v)[i].dump()));
            continue;
        }
        PropertyReader inner((*v)[i]);
        read(inner);
        for (const std::string &e : inner.Errors())
            p.Fail(fmt::format("'{}'[{}]: {}", key, i, e));
    }
}

// Gives nullopt only when the key is absent, which callers take as "keep the present gradient". A
// key that is there but malformed still gives a gradient, made of whatever keys could be read, and
// the problem is recorded in `p`.
std::optional<Gradient> ReadGradient(PropertyReader &p, std::string_view key) {
    if (!p.Has(key))
        return std::nullopt;
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    Nested(p, key, [&](PropertyReader &g) {
        EachObject(g, "colorKeys", [&](PropertyReader &k) {
            // The colour is read with four parts and cut to three, so [1, 0, 0, 0.5] becomes (1,
            // 0, 0): opacity comes from "alphaKeys" alone. A key without "time" sits at 0.
            colors.push_back({glm::vec3(k.Color("color", glm::vec4(1.0f))), k.Float("time", 0.0f)});
        });
        EachObject(g, "alphaKeys", [&](PropertyReader &k) {
            alphas.push_back({k.Float("alpha", 1.0f), k.Float("time", 0.0f)});
        });
    });
    return Gradient(std::move(colors), std::move(alphas));
}

// Takes the value already fetched, so that it serves both a single key and the elements of a list;
// `key` is only used in the message. What Load returns is passed on as it is, so a path that
// cannot be loaded adds no problem to `p`.
std::shared_ptr<Material> LoadMaterial(PropertyReader &p, std::string_view key, const json &value) {
    if (!value.is_string()) {
        p.Fail(fmt::format("'{}' must be a material path ({})", key, value.dump()));
        return nullptr;
    }
    return Resources::Load<Material>(value.get<std::string>());
}

void ReadRenderer(Renderer &r, PropertyReader &p) {
    if (const json *m = p.Raw("material"))
        r.SetSharedMaterial(LoadMaterial(p, "material", *m));
    // Read after "material", so when a template gives both, this list replaces the single
    // material.
    if (const json *list = p.Raw("materials")) {
        if (!list->is_array()) {
            p.Fail(fmt::format("'materials' must be a list of material paths ({})", list->dump()));
        } else {
            std::vector<std::shared_ptr<Material>> materials;
            // A wrong element still adds a null entry, which keeps slot numbers equal to list
            // positions: in ["a", 5, "b"] slot 1 is null and "b" stays in slot 2.
            for (const json &m : *list)
                materials.push_back(LoadMaterial(p, "materials", m));
            r.SetSharedMaterials(std::move(materials));
        }
    }
    r.sortingOrder = p.Int("sortingOrder", r.sortingOrder);
}

// Builds a new mesh for each filter it reads, so two filters of the same shape do not share one. A
// name other than the three shapes records a problem and leaves f.mesh as it was.
void ReadMeshFilter(MeshFilter &f, PropertyReader &p) {
    Nested(p, "mesh", [&](PropertyReader &m) {
        const std::string shape = m.String("shape", "");
        // The default radius of 0.5 makes a sphere 1 across, in line with the default sizes of 1
        // for the box and the quad.
        if (shape == "sphere")
            f.mesh = std::make_shared<Mesh>(
                Mesh::Sphere(m.Float("radius", 0.5f), m.Int("segments", 24), m.Int("rings", 16)));
        else if (shape == "box")
            f.mesh = std::make_shared<Mesh>(Mesh::Box(m.Vec3("size", glm::vec3(1.0f))));
        else if (shape == "quad")
            f.mesh = std::make_shared<Mesh>(Mesh::Quad(m.Vec2("size", glm::vec2(1.0f))));
        else
            m.Fail(fmt::format("'shape' must be sphere, box or quad ('{}')", shape));
    });
}

void ReadSpriteRenderer(SpriteRenderer &s, PropertyReader &p) {
    ReadRenderer(s, p);
    // A string names a sprite resource of its own, an object picks a named sprite out of an atlas.
    // Any other type also goes to Nested, which reports that an object was expected.
    if (const json *v = p.Raw("sprite")) {
        if (v->is_string()) {
            s.sprite = Resources::Load<Sprite>(v->get<std::string>());
        } else {
            Nested(p, "sprite", [&](PropertyReader &a) {
                const std::string atlasPath = a.String("atlas", "");
                const std::string name = a.String("name", "");
                if (atlasPath.empty() || name.empty()) {
                    a.Fail("a sprite of an atlas needs 'atlas' and 'name'");
                    return;
                }
                // When the atlas does not load, the sprite stays as it was; the string form above
                // assigns whatever Load returns, null included.
                if (auto atlas = Resources::Load<SpriteAtlas>(atlasPath))
                    s.sprite = atlas->GetSprite(name);
            });
        }
    }
    s.color = p.Color("color", s.color);
    s.flipX = p.Bool("flipX", s.flipX);
    s.flipY = p.Bool("flipY", s.flipY);
    s.drawMode =
        p.Choice("drawMode", s.drawMode, {{"Simple", SpriteDrawMode::Simple}, {"Sliced", SpriteDrawMode::Sliced}});
    s.size = p.Vec2("size", s.size);
}

void ReadTextMesh(TextMesh &t, PropertyReader &p) {
    ReadRenderer(t, p);
    t.text = p.String("text", t.text);
    t.color = p.Color("color", t.color);
    t.fontSize = p.Int("fontSize", t.fontSize);
    t.characterSize = p.Float("characterSize", t.characterSize);
}

void ReadTrail(TrailRenderer &t, PropertyReader &p) {
    ReadRenderer(t, p);
    t.time = p.Float("time", t.time);
    t.startWidth = p.Float("startWidth", t.startWidth);
    t.endWidth = p.Float("endWidth", t.endWidth);
    t.minVertexDistance = p.Float("minVertexDistance", t.minVertexDistance);
    t.emitting = p.Bool("emitting", t.emitting);
    // Replaces the whole gradient; keys of the old one are not merged with the new.
    if (auto g = ReadGradient(p, "colorGradient"))
        t.colorGradient = std::move(*g);
}

void ReadParticles(ParticleSystem &s, PropertyReader &p) {
    ReadRenderer(s, p);
    s.main.duration = p.Float("duration", s.main.duration);
    s.main.loop = p.Bool("loop", s.main.loop);
    s.main.startLifetime = p.Float("startLifetime", s.main.startLifetime);
    s.main.startSpeed = p.Float("startSpeed", s.main.startSpeed);
    s.main.startSize = p.Float("startSize", s.main.startSize);
    s.main.startColor = p.Color("startColor", s.main.startColor);
    s.main.maxParticles = p.Int("maxParticles", s.main.maxParticles);
    s.main.playOnAwake = p.Bool("playOnAwake", s.main.playOnAwake);
    // The template keys are flat: "emission" is only the on/off switch, and "rateOverTime" and
    // "bursts" stand beside it rather than inside it.
    s.emission.enabled = p.Bool("emission", s.emission.enabled);
    s.emission.rateOverTime = p.Float("rateOverTime", s.emission.rateOverTime);
    // A given list replaces the present bursts instead of adding to them, so an empty list removes
    // them all. The clear comes first, so a value that is not a list also leaves none. An entry of
    // {"time": 0.5} becomes one burst of 1 particle at 0.5.
    if (p.Has("bursts")) {
        s.emission.bursts.clear();
        EachObject(p, "bursts", [&](PropertyReader &b) {
            s.emission.bursts.push_back({b.Float("time", 0.0f), b.Int("count", 1)});
        });
    }
    // Giving the gradient is what switches the module on; there is no separate key for it, and
    // leaving the gradient out does not switch it off.
    if (auto g = ReadGradient(p, "colorOverLifetime")) {
        s.colorOverLifetime.enabled = true;
        s.colorOverLifetime.color = std::move(*g);
    }
    // The automatic seed is turned off only by a usable value here. The check for a negative
    // number has to come before the cast, which would turn -1 into 4294967295.
    if (p.Has("randomSeed")) {
        const int seed = p.Int("randomSeed", 0);
        if (seed < 0) {
            p.Fail(fmt::format("'randomSeed' must not be negative ({})", seed));
        } else {
            s.useAutoRandomSeed = false;
            s.randomSeed = static_cast<uint32_t>(seed);
        }
    }
}

void ReadCamera(Camera &c, PropertyReader &p) {
    c.fieldOfView = p.Float("fieldOfView", c.fieldOfView);
    c.nearClipPlane = p.Float("nearClipPlane", c.nearClipPlane);
    c.farClipPlane = p.Float("farClipPlane", c.farClipPlane);
    c.orthographic = p.Bool("orthographic", c.orthographic);
    c.orthographicSize = p.Float("orthographicSize", c.orthographicSize);
    c.depth = p.Float("depth", c.depth);
    c.backgroundColor = p.Color("backgroundColor", c.backgroundColor);
    // These names are part of the template format: renaming one here breaks templates that use it,
    // while the enum values behind them can change freely.
    c.clearFlags = p.Choice("clearFlags", c.clearFlags,
                            {{"Skybox", CameraClearFlags::Skybox},
                             {"SolidColor", CameraClearFlags::SolidColor},
                             {"Depth", CameraClearFlags::Depth},
                             {"Nothing", CameraClearFlags::Nothing}});
}

void ReadRenderSettings(RenderSettings &r, PropertyReader &p) {
    if (const json *sky = p.Raw("skybox"))
        r.skybox = LoadMaterial(p, "skybox", *sky);
    // Giving a "fog" object does not switch fog on by itself: without "enabled" the present
    // setting stays, even when colour or distances are changed.
    Nested(p, "fog", [&](PropertyReader &f) {
        r.fog.enabled = f.Bool("enabled", r.fog.enabled);
        r.fog.color = f.Color("color", r.fog.color);
        r.fog.startDistance = f.Float("startDistance", r.fog.startDistance);
        r.fog.endDistance = f.Float("endDistance", r.fog.endDistance);
        r.fog.density = f.Float("density", r.fog.density);
        r.fog.mode = f.Choice("mode", r.fog.mode,
                              {{"Linear", FogMode::Linear},
                               {"Exponential", FogMode::Exponential},
                               {"ExponentialSquared", FogMode::ExponentialSquared}});
    });
}

void ReadLODGroup(LODGroup &g, PropertyReader &p) {
    g.size = p.Float("size", g.size);
    // Without "levels" SetLODsByPath is not called, so the group keeps the levels it has; a given
    // list replaces them as a whole.
    if (!p.Has("levels"))
        return;
    std::vector<LODByPath> levels;
    EachObject(p, "levels", [&](PropertyReader &l) {
        LODByPath level;
        level.screenRelativeTransitionHeight = l.Float("height", 0.0f);
        if (const json *paths = l.Raw("renderers")) {
            if (!paths->is_array()) {
                l.Fail(fmt::format("'renderers' must be a list of child paths ({})", paths->dump()));
            } else {
                // Paths are stored as text and no child is looked up here. A wrong entry is
                // reported and left out, and the other paths of the level are kept.
                for (const json &path : *paths) {
                    if (path.is_string())
                        level.childPaths.push_back(path.get<std::string>());
                    else
                        l.Fail(fmt::format("'renderers' must hold child paths ({})", path.dump()));
                }
            }
        }
        // Runs even when "renderers" was wrong, so the levels after it keep their place. An
        // element that is not an object never gets here and adds no level.
        levels.push_back(std::move(level));
    });
    g.SetLODsByPath(std::move(levels));
}

void ReadAnimator(Animator &a, PropertyReader &p) {
    if (const json *c = p.Raw("controller")) {
        // A value of the wrong type leaves the present controller in place, while a string assigns
        // whatever Load returns for it.
        if (c->is_string())
            a.controller = Resources::Load<AnimatorController>(c->get<std::string>());
        else
            p.Fail(fmt::format("'controller' must be a controller path ({})", c->dump()));
    }
    a.speed = p.Float("speed", a.speed);
}

} // namespace

// The strings are the component names a template writes, so they must stay as they are even if a
// class is renamed. The type given to Register must match the first parameter of its reader.
void RegisterRenderComponents(BehaviourRegistry &registry) {
    registry.Register<MeshFilter>("MeshFilter", ReadMeshFilter);
    // A mesh renderer has no keys of its own, so the lambda only passes it on to the reader of the
    // base class.
    registry.Register<MeshRenderer>("MeshRenderer", [](MeshRenderer &r, PropertyReader &p) { ReadRenderer(r, p); });
    registry.Register<SpriteRenderer>("SpriteRenderer", ReadSpriteRenderer);
    registry.Register<TextMesh>("TextMesh", ReadTextMesh);
    registry.Register<TrailRenderer>("TrailRenderer", ReadTrail);
    registry.Register<ParticleSystem>("ParticleSystem", ReadParticles);
    registry.Register<Camera>("Camera", ReadCamera);
    registry.Register<Skybox>("Skybox", [](Skybox &s, PropertyReader &p) {
        if (const json *m = p.Raw("material"))
            s.material = LoadMaterial(p, "material", *m);
    });
    registry.Register<RenderSettings>("RenderSettings", ReadRenderSettings);
    registry.Register<LODGroup>("LODGroup", ReadLODGroup);
    registry.Register<Animator>("Animator", ReadAnimator);
}

} // namespace hr
