#pragma once
// PropertyReader: typed reads of one JSON object of a template (a component's properties, a node
// field). A missing key gives the fallback quietly; a present key of the wrong shape gives the
// fallback and records an error, which the template loader logs with the template and node.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hr {

class PropertyReader {
public:
    // `object` must outlive the reader; a non-object reads as empty.
    explicit PropertyReader(const nlohmann::json &object);

    bool Has(std::string_view key) const;
    float Float(std::string_view key, float fallback);
    int Int(std::string_view key, int fallback);
    bool Bool(std::string_view key, bool fallback);
    std::string String(std::string_view key, std::string_view fallback = {});
    glm::vec2 Vec2(std::string_view key, glm::vec2 fallback);
    glm::vec3 Vec3(std::string_view key, glm::vec3 fallback);
    glm::vec4 Vec4(std::string_view key, glm::vec4 fallback);
    // [r, g, b] or [r, g, b, a] (alpha 1 when left out), by the rule of ReadJsonColor.
    glm::vec4 Color(std::string_view key, glm::vec4 fallback);
    // A text that must be one of `names` ({{"Overlay", CanvasRenderMode::Overlay}, ...}); any
    // other value gives the fallback and an error listing the names.
    template <class E>
    E Choice(std::string_view key, E fallback, std::initializer_list<std::pair<std::string_view, E>> names) {
        if (!Has(key))
            return fallback;
        const std::string given = String(key);
        std::string known;
        for (const auto &[name, value] : names) {
            if (name == given)
                return value;
            known += (known.empty() ? "" : ", ") + std::string(name);
        }
        FailChoice(key, known);
        return fallback;
    }
    // The raw value for shapes of a reader's own; null when missing.
    const nlohmann::json *Raw(std::string_view key) const;
    // Records a problem a reader found itself ("'fill' must be in [0, 1] (1.5)").
    void Fail(std::string message) { errors_.push_back(std::move(message)); }

    const std::vector<std::string> &Errors() const { return errors_; }

private:
    template <int N, class V> V Vector(std::string_view key, V fallback);
    void FailChoice(std::string_view key, const std::string &names);

    const nlohmann::json &object_;
    std::vector<std::string> errors_;
};

} // namespace hr
