/*
 * Holds the placement and motion steps that road items share. CommonStart poses an item and fills
 * its time label during initialisation, LaneOffset turns a lane number into a sideways position,
 * and Bob is an endless routine that the owner starts and stops.
 */
#include "run/ball/RoadItem.h"

#include "core/GSetting.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Numbers.h"
#include "run/road/CSplinePoint.h"

#include <algorithm>
#include <glm/common.hpp>

std::optional<float> RoadItem::LaneOffset(int line, bool isFourBall) {
    static constexpr float kThree[] = {-3.5f, 0.0f, 3.5f};
    static constexpr float kFour[] = {-3.75f, -1.25f, 1.25f, 3.75f};
    if (isFourBall) {
        if (line >= 0 && line < 4)
            return kFour[line];
    } else if (line >= 0 && line < 3) {
        return kThree[line];
    }
    return std::nullopt;
}

hr::TextMesh *RoadItem::CommonStart(hr::Node &item, const CSplinePoint &point, float &timeAppear) {
    item.SetPosition(point.position);
    item.SetRotation(point.rotation);
    hr::Node *label = item.Find("TimeAppear");
    if (!label)
        return nullptr;
    auto *text = label->GetComponent<hr::TextMesh>();
    // The caller's timeAppear is written only while the label is shown; otherwise it keeps its
    // former value.
    if (GSetting::IsShowTimeInRoad) {
        timeAppear = point.timeAppear;
        label->SetActive(true);
        if (text)
            text->text = hr::FormatShortest(timeAppear);
    } else {
        label->SetActive(false);
    }
    return text;
}

void RoadItem::SetLocalX(hr::Node &node, float x) {
    glm::vec3 p = node.LocalPosition();
    node.SetLocalPosition({x, p.y, p.z});
}

hr::Routine RoadItem::Bob(hr::Ref<hr::Node> target, float low, float high, float halfPeriodSeconds,
                          hr::Ref<hr::Node> xSource) {
    for (;;) {
        if (!target)
            co_return;
        // Read again at the start of each full cycle, so a target moved in the meantime carries on
        // from its new x and z.
        glm::vec3 p = target->LocalPosition();
        if (xSource) {
            p.x = xSource->LocalPosition().x;
            p.z = xSource->LocalPosition().z;
        }
        for (int phase = 0; phase < 2; ++phase) {
            float from = phase == 0 ? low : high;
            float to = phase == 0 ? high : low;
            float t = 0;
            // The body runs at least once per phase, so even a half period of 0 waits a frame;
            // without that wait the endless outer loop would never yield.
            do {
                // The target may have gone during the frame wait, so it is checked again before
                // each use.
                if (!target)
                    co_return;
                t += halfPeriodSeconds > 0 ? hr::Time::deltaTime() / halfPeriodSeconds : 1.0f;
                if (xSource)
                    p.x = xSource->LocalPosition().x;
                // From 4 to 6 with a half period of 0.5 s, a frame of 0.1 s moves t to 0.2 and the
                // height to 4.4. Capping t stops a long frame from overshooting the end height.
                p.y = glm::mix(from, to, std::min(t, 1.0f));
                target->SetLocalPosition(p);
                co_await hr::NextFrame{};
            } while (t < 1);
        }
    }
}
