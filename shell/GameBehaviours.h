#pragma once
// Registers every game behaviour by its type name, so templates can attach them. Called once by
// the app (and by test fixtures) before the first scene loads; nothing registers itself.

namespace hr {
class BehaviourRegistry;
}

void RegisterGameBehaviours(hr::BehaviourRegistry &registry);
