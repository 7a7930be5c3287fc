/*
 * Clears away road items that touch the trigger, choosing the treatment by the node's tag. Pooled
 * kinds go through Take, which finds the component, drops it from the road controller's list and
 * recycles the node; note events are destroyed instead. A node with another tag is left alone.
 */
#include "run/ball/Collector.h"

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "run/ball/BallExplore.h"
#include "run/ball/ColorBallTrap.h"
#include "run/ball/ColorGate.h"
#include "run/ball/GoldItem.h"
#include "run/ball/MisteryBox.h"
#include "run/ball/MoveBall.h"
#include "run/ball/StaticBall.h"
#include "run/ball/WhiteGate.h"
#include "run/road/InfiniteRun.h"

#include <algorithm>
#include <vector>

namespace {

// Recycles `item` when its node carries a T; with the road controller there, it leaves `list`.
template <class T> void Take(hr::Node &item, std::vector<T *> InfiniteRun::*list) {
    // T is deduced from the list passed in, so the tag and the list must name the same kind. An
    // item whose component doesn't match is neither delisted nor recycled.
    T *component = item.GetComponent<T>();
    if (!component)
        return;
    // Leaving the list comes before recycling, so the controller does not keep a live entry for a
    // pooled item. Without a controller the item still goes back to its pool.
    if (InfiniteRun *run = InfiniteRun::Instance)
        std::erase(run->*list, component);
    hr::Engine::Get().Pools().Recycle(&item);
}

} // namespace

void Collector::OnTriggerEnter(hr::Collider &other) {
    hr::Node &item = other.node();
    const std::string &tag = item.Tag();
    if (tag == "ColorGate")
        Take(item, &InfiniteRun::allColorGates);
    else if (tag == "WhiteGate")
        Take(item, &InfiniteRun::allWhiteGates);
    else if (tag == "ColorTrap")
        Take(item, &InfiniteRun::allColorTraps);
    else if (tag == "StaticBall")
        Take(item, &InfiniteRun::allStaticBallTraps);
    else if (tag == "MoveBall")
        Take(item, &InfiniteRun::allMoveBallTraps);
    else if (tag == "GoldItem")
        Take(item, &InfiniteRun::allGoldItems);
    else if (tag == "MisteryBox")
        Take(item, &InfiniteRun::allMisteryBoxs);
    else if (tag == "BallExplore")
        Take(item, &InfiniteRun::allBallExplores);
    else if (tag == "NoteEvent") {
        // Off the list before it goes, so that clearing the road never reaches a destroyed pickup.
        if (InfiniteRun *run = InfiniteRun::Instance)
            std::erase(run->allNotes, &item);
        item.Destroy();
    }
}
