#pragma once
// What the road items share: the pose taken from their road point, the note-time label, the lane
// offsets and the bob of a tutorial arrow (or of a mystery box).
//
// Lanes lie sideways from the road's centre line, negative to the left: -3.5, 0 and 3.5 with
// three lanes; -3.75, -1.25, 1.25 and 3.75 in a four-lane zone. A lane with no offset (lane 3 of
// a three-lane zone) leaves the object where it was.

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <optional>

struct CSplinePoint;

namespace hr {
class Component;
class Node;
class TextMesh;
} // namespace hr

class RoadItem {
public:
    RoadItem() = delete;

    // The sideways local x of `line`; none where the lane table has no offset.
    [[nodiscard]] static std::optional<float> LaneOffset(int line, bool isFourBall);
    // The start of every item's initialiser: the world pose of `point` and the "TimeAppear"
    // label (shown with the note time while GSetting::IsShowTimeInRoad is on, else hidden).
    // Returns the label's text renderer (null when the template has none).
    static hr::TextMesh *CommonStart(hr::Node &item, const CSplinePoint &point, float &timeAppear);
    // Moves `node` to local x `x` keeping its y and z.
    static void SetLocalX(hr::Node &node, float x);

    // The bob: local height from `low` to `high` and back, each half over `halfPeriodSeconds`,
    // for ever. x and z are the target's own; with `xSource` the x is read from that node every
    // frame and z from it at the start. Ends with the owner's routines (recycling deactivates).
    static hr::Routine Bob(hr::Ref<hr::Node> target, float low, float high, float halfPeriodSeconds,
                           hr::Ref<hr::Node> xSource);
};
