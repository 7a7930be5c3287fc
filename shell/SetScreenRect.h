#pragma once
// Sizes its own rectangle to the screen on its first frame, by rectType (FILL: the parent's
// size; FIT: the 16:9 area of the screen; FILL_X: the screen's width; FILL_Y: its height), from
// the launch's screen metrics. Template value: "rectType": "FILL" | "FIT" | "FILL_X" | "FILL_Y".

#include "platform/engine/Component.h"

#include <cstdint>

namespace hr {
class PropertyReader;
class RectTransform;
} // namespace hr

// Stored in templates: never renumber.
enum class RectType : int32_t { FILL = 0, FIT = 1, FILL_X = 2, FILL_Y = 3 };

class SetScreenRect : public hr::Component {
public:
    RectType rectType = RectType::FILL;
    hr::RectTransform *rect = nullptr;

    static void ReadTemplate(SetScreenRect &component, hr::PropertyReader &values);

    void Awake() override;
    void Start() override;
};
