#pragma once
// Marks the flying gold icon's template; it has no behaviour of its own.

#include "platform/engine/Component.h"

class EarnGoldEffect : public hr::Component {};
