#pragma once
// The trigger behind the ball that road items reach once the ball has passed them: it returns
// each to its pool (and takes it off the road controller's list of its kind), and destroys the
// note-event pickups.

#include "platform/engine/Component.h"

class Collector : public hr::Component {
public:
    void OnTriggerEnter(hr::Collider &other) override;
};
