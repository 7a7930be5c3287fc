/*
 * Moves a container along y alone, as a routine run by the owner; its x and z stay as they are.
 */
#include "menus/ContainerSlide.h"

#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "shell/Tween.h"

namespace container_slide {
namespace {

glm::vec3 WithY(const hr::Node &node, float y) {
    glm::vec3 p = node.LocalPosition();
    p.y = y;
    return p;
}

} // namespace

hr::RoutineHandle Start(hr::Component &owner, hr::RoutineHandle running, hr::Node *container, bool in, float seconds,
                        std::function<void()> done) {
    owner.StopRoutine(running);
    if (!container) {
        if (done)
            done();
        return {};
    }
    // Read after the running slide has been stopped: a container caught at y 700 on its way in
    // leaves from 700, without a jump.
    const glm::vec3 from = container->LocalPosition();
    const glm::vec3 to = WithY(*container, in ? 0.0f : kHiddenY);
    return owner.StartRoutine(Tween::LocalPosition(hr::Ref<hr::Node>(container), from, to, seconds, std::move(done)));
}

void Hide(hr::Node *container) {
    if (container)
        container->SetLocalPosition(WithY(*container, kHiddenY));
}

} // namespace container_slide
