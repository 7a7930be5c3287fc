/*
 * A collider enters the physics world in OnEnable and leaves it in OnDisable.
 */
#include "platform/engine/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsWorld.h"

namespace hr {

void Collider::OnEnable() { Engine::Get().Physics().Add(*this); }
void Collider::OnDisable() { Engine::Get().Physics().Remove(*this); }

} // namespace hr
