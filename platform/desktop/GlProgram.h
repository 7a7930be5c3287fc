#pragma once
// GlProgram: one linked OpenGL shader program and its uniforms by name (looked up once, cached).
// Made only while the context is current; freed with it.

#include "platform/engine/Result.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace hr {

class GlProgram {
public:
    // Compiles and links; the error names the program and carries the driver's log.
    [[nodiscard]] static Result<std::unique_ptr<GlProgram>> Build(std::string_view name, std::string_view vertex,
                                                                  std::string_view fragment);
    ~GlProgram();
    GlProgram(const GlProgram &) = delete;
    GlProgram &operator=(const GlProgram &) = delete;

    void Use() const;
    // Setting a uniform the program does not have (optimised out) does nothing.
    void Set(std::string_view uniform, int value);
    void Set(std::string_view uniform, float value);
    void Set(std::string_view uniform, glm::vec2 value);
    void Set(std::string_view uniform, glm::vec3 value);
    void Set(std::string_view uniform, glm::vec4 value);
    void Set(std::string_view uniform, const glm::mat4 &value);

private:
    explicit GlProgram(unsigned id) : id_(id) {}
    int Location(std::string_view uniform);

    unsigned id_ = 0;
    std::map<std::string, int, std::less<>> locations_;
};

} // namespace hr
