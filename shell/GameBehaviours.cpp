#include "shell/GameBehaviours.h"

void RegisterGameBehaviours(hr::BehaviourRegistry & /*registry*/) {}
