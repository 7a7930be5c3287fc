// The level layout: note groups, road points per track, lane-count zones, the colour plan, and
// the spawning of road items from the engine's pools within render distance.

#include "core/GSetting.h"
#include "core/ListText.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeName.h"
#include "platform/services/Numbers.h"
#include "run/GameController.h"
#include "run/ball/BallExplore.h"
#include "run/ball/ColorBallTrap.h"
#include "run/ball/ColorGate.h"
#include "run/ball/GoldItem.h"
#include "run/ball/MisteryBox.h"
#include "run/ball/MoveBall.h"
#include "run/ball/StaticBall.h"
#include "run/ball/WhiteGate.h"
#include "run/road/InfiniteRun.h"
#include "shell/PrefabSupport.h"

#include <algorithm>
#include <cmath>

namespace {

// The values index the track array in HasRoadPoint, which loops from kEasy to kAdvance, so they
// must stay consecutive from 0. MapGroup treats whatever is neither kEasy nor kNormal as the
// advanced track.
enum Track : int { kEasy = 0, kNormal = 1, kAdvance = 2 };

// The group time is written with seven significant digits and read back: the road uses the
// rounded time.
constexpr int kGroupTimeDigits = 7;
constexpr int kMarker = 4; // string index of a break, gold, moving-ball or mystery-box marker

// Lane 3 passes here even though three-lane zones lack it; GenerateColorTrap moves such points
// once the zones are known. kMarker lies just outside the range, so a marker can't be taken for a
// lane.
bool IsLane(int index) { return index >= 0 && index <= 3; }

// The note groups of one track as texts: the group time, then "|" and each note's string index.
std::vector<std::string> GroupTexts(const std::vector<NoteData> &notes, const char *track) {
    std::vector<std::string> groups;
    std::string text;
    float groupTime = 0;
    bool open = false;
    int skipped = 0;
    for (const NoteData &n : notes) {
        // A NaN time would not compare equal even to itself, so each such note would open a group
        // of its own with a time no road distance can be made from.
        if (!std::isfinite(n.timeAppear)) {
            ++skipped;
            continue;
        }
        // Each note is compared with the time of the group's first note, not with the previous
        // note, so a run of tiny steps can't stretch one group without limit.
        if (!open || !InfiniteRun::Approximately(n.timeAppear, groupTime)) {
            if (open)
                groups.push_back(std::move(text));
            groupTime = n.timeAppear;
            text = hr::FormatSignificant(groupTime, kGroupTimeDigits);
            open = true;
        }
        text += '|';
        text += std::to_string(n.stringIndex);
    }
    // The loop stores a group only when the next one opens, so the last group is still pending
    // here. With no usable notes nothing was opened and the result stays empty.
    if (open)
        groups.push_back(std::move(text));
    if (skipped > 0)
        hr::Log::Warning("InfiniteRun::PrepareNoteData: {} note(s) of the {} track have no finite time; skipped",
                         skipped, track);
    return groups;
}

// A note group read back from its text: the time and the string indices.
struct Group {
    float t = 0;
    std::vector<int> idx;
};

// One unreadable field voids the whole group instead of shortening it, because a missing index
// could turn the group into another pattern. A time without indices is accepted and gives an empty
// idx, which maps to nothing.
std::optional<Group> ReadGroup(std::string_view text) {
    std::vector<std::string_view> fields = ListText::Items(text);
    if (fields.empty())
        return std::nullopt;
    hr::Result<float> t = hr::ParseFloat(fields[0]);
    if (!t)
        return std::nullopt;
    Group g{*t, {}};
    for (size_t k = 1; k < fields.size(); ++k) {
        hr::Result<int> i = hr::ParseInt(fields[k]);
        if (!i)
            return std::nullopt;
        g.idx.push_back(*i);
    }
    return g;
}

// Length and order both count: {0, 1} matches neither {0, 1, 2} nor {1, 0}. The four-iterator form
// of std::equal compares the lengths too, so neither range is overrun.
bool Is(std::span<const int> idx, std::initializer_list<int> pattern) {
    return std::equal(idx.begin(), idx.end(), pattern.begin(), pattern.end());
}

// Takes one colour of `from` at random (a uniform draw over 100 slots per colour) out of it.
glm::vec4 DrawColor(std::vector<glm::vec4> &from, hr::Random &random) {
    const float r = random.Range(0.0f, 100.0f * static_cast<float>(from.size()) - 1.0f);
    // The cap keeps the index inside the list even if rounding brings the quotient up to size().
    const auto index = std::min(static_cast<size_t>(r / 100.0f), from.size() - 1);
    const glm::vec4 c = from[index];
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(index));
    return c;
}

} // namespace

// This is also where listObstasclePos is emptied. GenerateColorTrap only appends to it, so this
// must run before each layout or the points of the previous one stay in the list.
void InfiniteRun::PrepareNoteData() {
    listObstasclePos.clear();
    dataTrapEasy = GroupTexts(dataNoteEasy, "easy");
    dataTrapNormal = GroupTexts(dataNoteNormal, "normal");
    dataTrapAdvance = GroupTexts(dataNoteAdvance, "advanced");
}

// The result is that of GenerateColorTrap: false means the song gave no road point and no end gate
// was set.
bool InfiniteRun::GenerateSpeedStep() {
    hr::Log::Info("GenerateSpeedStep");
    currSpeedStep = 0;
    return GenerateColorTrap();
}

// What one note group of a track makes, by the track's table (rows tested in order; i is any
// lane 0 to 3): a road point of a kind on a lane, or a marker, or nothing.
InfiniteRun::GroupMapping InfiniteRun::MapGroup(int track, std::span<const int> idx) {
    GroupMapping m;
    const bool single = idx.size() == 1 && IsLane(idx[0]);
    const bool withMarker = idx.size() == 2 && IsLane(idx[0]) && idx[1] == kMarker;
    // An empty group reads as lane 0 here, which does no harm because single and withMarker are
    // both false for it and no pattern matches.
    const int lane = idx.empty() ? 0 : idx[0];
    if (track == kEasy) {
        if (single)
            m = {ObstascleType::THREE_BALL, lane};
        else if (withMarker)
            m = {ObstascleType::GOLD, lane};
        else if (Is(idx, {0, 1, 2}))
            m = {RemoteCfg::GetBool(RemoteKey::ActiveWhiteGate) ? ObstascleType::WHITE_GATE : ObstascleType::COLOR_GATE,
                 0};
        else if (Is(idx, {0, 1, 2, 3}))
            m = {ObstascleType::TROLL_GATE, 0};
        // A single 4 is a break note (or part of one) and makes nothing here.
    } else if (track == kNormal) {
        if (single)
            m = {ObstascleType::STATIC_FAKE_BALL, lane};
        else if (withMarker)
            m = {ObstascleType::MOVE_FAKE_BALL, lane};
        else if (Is(idx, {0, 1}))
            m.marker = GroupMarker::VibrateStart;
        else if (Is(idx, {0, 2}))
            m.marker = GroupMarker::VibrateEnd;
    } else {
        if (single)
            m = {ObstascleType::STATIC_REAL_BALL, lane};
        else if (Is(idx, {kMarker}))
            m.marker = GroupMarker::Box;
        else if (Is(idx, {0, 1}))
            m.marker = GroupMarker::ThreeLanes;
        else if (Is(idx, {0, 2}))
            m.marker = GroupMarker::FourLanes;
        else if (withMarker)
            m = {ObstascleType::MOVE_REAL_BALL, lane};
    }
    return m;
}

// The returned segment index doubles as the slot number in the controller's misteryBox list. The
// result is -1 when no segment qualifies.
int InfiniteRun::BoxSegmentAt(float distance) const {
    // A box only strictly inside a segment, and only for a slot the run drew.
    for (int j = 0; j < static_cast<int>(ListSplineSettings.size()); ++j) {
        const SplineSetting &s = ListSplineSettings[static_cast<size_t>(j)];
        if (s.StartDistance < distance && distance < s.EndDistance && MisteryBoxSlot(j))
            return j;
    }
    return -1;
}

// Appends to listObstasclePos, listSwitchLineNumber and listVibrate without sorting. Since the
// three tracks are mapped one after another, the lists are in road order only after
// GenerateColorTrap has sorted them.
void InfiniteRun::MapGroups(const std::vector<std::string> &groups, int track) {
    for (const std::string &text : groups) {
        std::optional<Group> g = ReadGroup(text);
        if (!g) {
            hr::Log::Error("InfiniteRun::GenerateColorTrap: note group '{}' does not read back; skipped", text);
            continue;
        }
        CSplinePoint point;
        point.timeAppear = g->t;
        // The time becomes a place on the road at the default speed. With speedDefault 10 and
        // initPosition 5, a note at 2 seconds stands at 25. HasRoadPoint repeats this formula and
        // must be changed along with it.
        point.distance = g->t * speedDefault + initPosition;
        const GroupMapping m = MapGroup(track, g->idx);
        switch (m.marker) {
        case GroupMarker::None:
            break;
        case GroupMarker::VibrateStart:
            currVibrate = VibrateSetting{g->t, 0};
            break;
        case GroupMarker::VibrateEnd:
            // An end marker with no start before it is ignored. The pending start lives in
            // currVibrate, outside this call, and GenerateColorTrap resets it before the tracks
            // are mapped.
            if (currVibrate && currVibrate->startTime != 0) {
                currVibrate->endTime = g->t;
                listVibrate.push_back(*currVibrate);
            }
            break;
        case GroupMarker::ThreeLanes:
            listSwitchLineNumber.push_back({point.distance, 3});
            break;
        case GroupMarker::FourLanes:
            listSwitchLineNumber.push_back({point.distance, 4});
            break;
        case GroupMarker::Box:
            if (const int j = BoxSegmentAt(point.distance); j >= 0) {
                point.obstascleType = ObstascleType::MISTERY_BOX;
                // For a box, line holds the segment index and not a lane. SpawnPoint uses it to
                // look up the slot again, and the lane correction in GenerateColorTrap has to
                // leave it alone.
                point.line = j;
                listObstasclePos.push_back(std::move(point));
            }
            break;
        }
        // MapGroup sets either a marker or a type, never both, so a point moved away in the Box
        // case does not get here again.
        if (m.type != ObstascleType::NONE) {
            point.obstascleType = m.type;
            point.line = m.line;
            listObstasclePos.push_back(std::move(point));
        }
    }
}

// A dry run of the layout: it uses the same MapGroup and distance formula but changes no list, so
// it can be asked before the run is built. It needs the group texts and the spline segments, and
// stops at the first point that would survive.
bool InfiniteRun::HasRoadPoint() const {
    const std::vector<std::string> *tracks[] = {&dataTrapEasy, &dataTrapNormal, &dataTrapAdvance};
    for (int track = kEasy; track <= kAdvance; ++track) {
        for (const std::string &text : *tracks[track]) {
            std::optional<Group> g = ReadGroup(text);
            if (!g)
                continue;
            const float distance = g->t * speedDefault + initPosition;
            const GroupMapping m = MapGroup(track, g->idx);
            // A point outside every segment does not count, because GenerateColorTrap drops it.
            // Without this test a song could be accepted and then end up with an empty road.
            if (m.type != ObstascleType::NONE && SegmentAt(distance) >= 0)
                return true;
            if (m.marker == GroupMarker::Box && BoxSegmentAt(distance) >= 0)
                return true;
        }
    }
    return false;
}

// Needs listSwitchLineNumber sorted by distance. Each zone runs from its own start to the next
// one's, and the last has no end. Both limits are exclusive. With no zones at all, or before the
// first, the answer is three lanes.
bool InfiniteRun::IsFourLanes(float distance) const {
    const size_t n = listSwitchLineNumber.size();
    for (size_t j = 0; j < n; ++j) {
        const float start = listSwitchLineNumber[j].StartDistance;
        const bool inZone =
            j + 1 == n ? distance > start : start < distance && distance < listSwitchLineNumber[j + 1].StartDistance;
        if (inZone)
            return listSwitchLineNumber[j].LineNumber != 3;
    }
    return false;
}

// The order of steps matters: lane zones are sorted before any point asks for its lane count,
// points in gaps are removed before roadId is given out, and the end gate is placed from the last
// remaining point.
bool InfiniteRun::GenerateColorTrap() {
    listSwitchLineNumber.clear();
    listVibrate.clear();
    currVibrate.reset();
    MapGroups(dataTrapEasy, kEasy);
    MapGroups(dataTrapNormal, kNormal);
    MapGroups(dataTrapAdvance, kAdvance);

    hr::Log::Info("listSwitchLineNumber count {}", listSwitchLineNumber.size());
    auto byStart = [](const SwitchLineNumber &a, const SwitchLineNumber &b) {
        return a.StartDistance < b.StartDistance;
    };
    // The front element must be the earliest marker before the opposite lane count is derived from
    // it.
    std::stable_sort(listSwitchLineNumber.begin(), listSwitchLineNumber.end(), byStart);
    if (!listSwitchLineNumber.empty()) {
        // The song starts with the other lane count. Put first, it stays before a marker at the
        // very start, which then decides the lanes from there.
        const int opposite = listSwitchLineNumber.front().LineNumber == 3 ? 4 : 3;
        listSwitchLineNumber.insert(listSwitchLineNumber.begin(), {initPosition, opposite});
        // Sorted again because a marker may lie before initPosition. The sort must be stable, so
        // that the inserted entry stays ahead of a marker at the same distance; its zone then has
        // no width and the marker's takes effect.
        std::stable_sort(listSwitchLineNumber.begin(), listSwitchLineNumber.end(), byStart);
    }

    // A note that sounds while the ball flies between two segments has no road to stand on.
    const auto inGap = [this](const CSplinePoint &p) { return SegmentAt(p.distance) < 0; };
    const auto dropped = std::count_if(listObstasclePos.begin(), listObstasclePos.end(), inGap);
    if (dropped > 0) {
        hr::Log::Warning("InfiniteRun::GenerateColorTrap: {} road point(s) fall into a jump between segments; "
                         "they are left out",
                         dropped);
        std::erase_if(listObstasclePos, inGap);
    }

    // LoadColorTrap, CursorBefore and GenerateColor all rely on this order. Stability keeps points
    // at equal distance in track order: easy, normal, advanced.
    std::stable_sort(listObstasclePos.begin(), listObstasclePos.end(), SortByDistance);
    int movedLanes = 0;
    for (size_t k = 0; k < listObstasclePos.size(); ++k) {
        CSplinePoint &p = listObstasclePos[k];
        // roadId equals the point's index in the sorted list, so it has to be assigned after the
        // removal and the sort. It later forms the names of the spawned items.
        p.roadId = static_cast<int32_t>(k);
        p.isFourBall = IsFourLanes(p.distance);
        // A three-lane zone has no fourth lane: an item there would stand off the road, and a
        // trap would give the zone colour to its hidden fourth ball.
        const bool onLane = p.obstascleType != ObstascleType::MISTERY_BOX;
        if (onLane && !p.isFourBall && p.line == 3) {
            p.line = 2;
            ++movedLanes;
        }
    }
    if (movedLanes > 0)
        hr::Log::Info("InfiniteRun::GenerateColorTrap: {} road point(s) on lane 3 of a three-lane zone moved to lane 2",
                      movedLanes);

    if (listObstasclePos.empty()) {
        // The start refuses such a song (HasRoadPoint); the end gate would have nowhere to stand.
        hr::Log::Error("InfiniteRun::GenerateColorTrap: no road point; the run cannot be laid out");
        return false;
    }
    // The end gate stands one and a half seconds of travel at default speed behind the last point:
    // with speedDefault 10 and a last point at 200 it is at 215.
    const CSplinePoint endGate = GetCSplinePoint(false, listObstasclePos.back().distance + 1.5f * speedDefault, 0);
    if (GameController::Instance)
        GameController::Instance->SetEndGamePoint(endGate);
    return true;
}

// Must run after GenerateColorTrap, because the colour zones are opened by walking the points in
// order of distance. Each zone holds the same colorCount colours in a different order.
void InfiniteRun::GenerateColor() {
    hr::Random &random = hr::Engine::Get().GetRandom();
    // At least two colours are needed, since every new zone must start with a colour other than
    // the previous first one. The upper limit keeps the draws below from emptying the pool.
    const int colorCount = std::clamp(GSetting::ColorCount, 2, static_cast<int>(GSetting::Colors.size()));
    std::vector<glm::vec4> pool(GSetting::Colors.begin(), GSetting::Colors.end());
    listStartColor.clear();
    for (int k = 0; k < colorCount - 1; ++k)
        listStartColor.push_back(DrawColor(pool, random));
    // Only colorCount - 1 colours were drawn from a pool of at least colorCount, so one is left
    // here. The last start colour is simply the first one remaining, not a random draw.
    listStartColor.push_back(pool.front());

    listSwitchColor.clear();
    listSwitchColor.push_back({0, {listStartColor.begin(), listStartColor.begin() + colorCount}, false});
    for (const CSplinePoint &p : listObstasclePos) {
        if (p.obstascleType != ObstascleType::COLOR_GATE)
            continue;
        // The new zone's colour is never the last zone's: that one goes to the end, the others
        // follow in random order.
        listCurrColor = listSwitchColor.back().Colors;
        std::vector<glm::vec4> rest = listCurrColor;
        const glm::vec4 first = rest.front();
        rest.erase(rest.begin());
        std::vector<glm::vec4> colors;
        // With four colours A B C D, A is set aside, two of B C D are drawn and the leftover
        // follows, giving for example C B D A. With two colours nothing is drawn and the order
        // just flips from A B to B A.
        for (int k = 0; k < colorCount - 2; ++k)
            colors.push_back(DrawColor(rest, random));
        colors.push_back(rest.front());
        colors.push_back(first);
        listSwitchColor.push_back({p.distance, std::move(colors), false});
    }
    // This waits until all zones exist, because SetColor needs the next zone's start to know where
    // a zone ends. Clearing first is needed because SetColor appends.
    for (CSplinePoint &p : listObstasclePos) {
        p.listColor.clear();
        SetColor(p);
    }
}

void InfiniteRun::SetColor(CSplinePoint &point) const {
    const size_t n = listSwitchColor.size();
    for (size_t j = 0; j < n; ++j) {
        const SwitchColor &zone = listSwitchColor[j];
        // The start belongs to the zone, so a colour gate, which stands exactly at its zone's
        // distance, already gets the new colours. The end is exclusive, so neighbouring zones
        // never both claim a point.
        const bool inZone = j + 1 == n
                                ? point.distance >= zone.Distance
                                : zone.Distance <= point.distance && point.distance < listSwitchColor[j + 1].Distance;
        if (inZone) {
            point.listColor.insert(point.listColor.end(), zone.Colors.begin(), zone.Colors.end());
            return;
        }
    }
}

// Answers false without a controller or for a slot outside the list, so callers may pass any
// index. It is asked both at layout and at spawn, and the answer may change between the two as
// boxes are picked up.
bool InfiniteRun::MisteryBoxSlot(int slot) const {
    const GameController *gc = GameController::Instance;
    return gc && slot >= 0 && slot < static_cast<int>(gc->misteryBox.size()) &&
           gc->misteryBox[static_cast<size_t>(slot)];
}

bool InfiniteRun::ShowsTutorialArrow(const CSplinePoint &point) const {
    return GSetting::IsFirstPlay && !ListSplineSettings.empty() && point.distance < ListSplineSettings[0].EndDistance;
}

// Gives the index of the last point strictly before the distance, or -1 if there is none. For
// points at 10, 20 and 30, distance 20 gives 0 and distance 5 gives -1. That matches
// loadedObstascleId, after which loading continues. The list must be sorted.
int InfiniteRun::CursorBefore(float distance) const {
    auto it = std::lower_bound(listObstasclePos.begin(), listObstasclePos.end(), distance,
                               [](const CSplinePoint &p, float d) { return p.distance < d; });
    return static_cast<int>(it - listObstasclePos.begin()) - 1;
}

// loadedObstascleId is the index of the last point handled, so repeated calls continue from there
// and don't spawn a point twice. Moving it back makes the points after it spawn again.
void InfiniteRun::LoadColorTrap() {
    const float reach = currPosition + static_cast<float>(RemoteCfg::GetInt(RemoteKey::RenderDistance));
    // The points are sorted by distance: the first one out of reach ends the scan.
    for (int k = loadedObstascleId + 1; k < static_cast<int>(listObstasclePos.size()); ++k) {
        CSplinePoint &point = listObstasclePos[static_cast<size_t>(k)];
        if (!(point.distance < reach))
            break;
        SpawnPoint(point);
        // The cursor advances even when SpawnPoint made no item, so a missing template or a
        // collected box is passed over rather than retried on the next call.
        loadedObstascleId = k;
    }
}

void InfiniteRun::SpawnPoint(CSplinePoint &point) {
    // The pose has to be worked out first: SpawnItem places the node from the point's position and
    // rotation, and the Create methods hand the same point on to the item.
    PoseOnRoad(point);
    switch (point.obstascleType) {
    case ObstascleType::GOLD:
        CreateGold(point);
        break;
    case ObstascleType::THREE_BALL:
        CreateThreeBallTrap(point);
        break;
    case ObstascleType::STATIC_FAKE_BALL:
    case ObstascleType::STATIC_REAL_BALL:
        CreateStaticBallTrap(point, point.obstascleType == ObstascleType::STATIC_FAKE_BALL);
        break;
    case ObstascleType::MOVE_FAKE_BALL:
    case ObstascleType::MOVE_REAL_BALL:
        CreateMoveBallTrap(point, point.obstascleType == ObstascleType::MOVE_FAKE_BALL);
        break;
    case ObstascleType::COLOR_GATE:
    case ObstascleType::TROLL_GATE:
        CreateColorGate(point, point.obstascleType == ObstascleType::TROLL_GATE);
        break;
    case ObstascleType::WHITE_GATE:
        CreateWhiteGate(point);
        break;
    case ObstascleType::MISTERY_BOX:
        // A box already picked up in this run stays picked up.
        if (MisteryBoxSlot(point.line))
            CreateMisteryBox(point);
        break;
    // These kinds are listed without a default, so that a compiler with switch warnings can point
    // out a newly added kind that is not handled here.
    case ObstascleType::NONE:
    case ObstascleType::BREAK:
    case ObstascleType::FOUR_BALL:
        break;
    }
}

// Shared by all Create methods: takes a node from the pool, poses it under obstascleParent and
// returns its behaviour. It returns null after logging when there is no node or the component is
// missing. Adding the item to its list is left to the caller, and Clear can only recycle what is
// in those lists.
template <class T>
T *InfiniteRun::SpawnItem(const CSplinePoint &point, std::string_view templatePath, std::string_view tag,
                          std::string_view suffix) {
    hr::Pool &pools = hr::Engine::Get().Pools();
    hr::Node *item = pools.Spawn(templatePath, point.position, point.rotation, obstascleParent);
    if (!item) {
        hr::Log::Error("InfiniteRun: road point {}: no item could be made from '{}'", point.roadId, templatePath);
        return nullptr;
    }
    // A pooled node may still carry the name and scale of its last use, so tag, name and scale are
    // set on every spawn. Road point 12 as gold is named "12-golditem".
    item->SetTag(std::string(tag));
    item->SetName(fmt::format("{}{}", point.roadId, suffix));
    item->SetLocalScale(glm::vec3(1.0f));
    T *behaviour = item->GetComponent<T>();
    if (!behaviour) {
        hr::Log::Error("InfiniteRun: template '{}' carries no {}; road point {} has no item", templatePath,
                       hr::TypeName<T>(), point.roadId);
        // The node has no behaviour to be listed by, so Clear would never find it; it goes back to
        // the pool at once.
        pools.Recycle(item);
    }
    return behaviour;
}

GoldItem *InfiniteRun::CreateGold(const CSplinePoint &point) {
    GoldItem *item = SpawnItem<GoldItem>(point, kGoldItemTemplate, "GoldItem", "-golditem");
    if (!item)
        return nullptr;
    // The point is stored before Init, which does not receive it as an argument. The other Create
    // methods keep the same order.
    item->customTrans = point;
    item->Init();
    if (ShowsTutorialArrow(point))
        item->EnableArrow();
    allGoldItems.push_back(item);
    return item;
}

ColorBallTrap *InfiniteRun::CreateThreeBallTrap(const CSplinePoint &point) {
    ColorBallTrap *item = SpawnItem<ColorBallTrap>(point, kColorTrapTemplate, "ColorTrap", "-colorball");
    if (!item)
        return nullptr;
    item->point = point;
    item->Init();
    item->SetLineColor(point.line);
    if (ShowsTutorialArrow(point))
        item->EnableArrow();
    allColorTraps.push_back(item);
    return item;
}

StaticBall *InfiniteRun::CreateStaticBallTrap(const CSplinePoint &point, bool isFakeBall) {
    StaticBall *item = SpawnItem<StaticBall>(point, kStaticBallTemplate, "StaticBall", "-staticball");
    if (!item)
        return nullptr;
    item->point = point;
    item->Init(point.line, isFakeBall);
    // Only real balls get the tutorial arrow; a fake one is left without it even on the first
    // play.
    if (!isFakeBall && ShowsTutorialArrow(point))
        item->EnableArrow();
    allStaticBallTraps.push_back(item);
    return item;
}

MoveBall *InfiniteRun::CreateMoveBallTrap(const CSplinePoint &point, bool isFakeBall) {
    MoveBall *item = SpawnItem<MoveBall>(point, kMoveBallTemplate, "MoveBall", "-moveball");
    if (!item)
        return nullptr;
    item->point = point;
    // Every moving ball starts from lane 2 and slides across the road from there.
    item->Init(2, isFakeBall);
    if (!isFakeBall && ShowsTutorialArrow(point))
        item->EnableArrow();
    allMoveBallTraps.push_back(item);
    return item;
}

ColorGate *InfiniteRun::CreateColorGate(const CSplinePoint &point, bool isTrollGate) {
    ColorGate *item = SpawnItem<ColorGate>(point, kColorGateTemplate, "ColorGate", "-colorgate");
    if (!item)
        return nullptr;
    item->point = point;
    item->Init(isTrollGate, currPosition);
    allColorGates.push_back(item);
    return item;
}

WhiteGate *InfiniteRun::CreateWhiteGate(const CSplinePoint &point) {
    WhiteGate *item = SpawnItem<WhiteGate>(point, kWhiteGateTemplate, "WhiteGate", "-whitegate");
    if (!item)
        return nullptr;
    item->point = point;
    item->Init();
    allWhiteGates.push_back(item);
    return item;
}

MisteryBox *InfiniteRun::CreateMisteryBox(const CSplinePoint &point) {
    hr::Log::Info("CreateMisteryBox {}", point.line);
    MisteryBox *item = SpawnItem<MisteryBox>(point, kMisteryBoxTemplate, "MisteryBox", "-mistery");
    if (!item)
        return nullptr;
    item->customTrans = point;
    item->Init();
    allMisteryBoxs.push_back(item);
    return item;
}

// Unlike the other items this one is not made by SpawnPoint: the caller supplies the local
// position and colour. It may return to its pool on its own before Clear runs, while its pointer
// is still in allBallExplores.
BallExplore *InfiniteRun::CreateBallExplore(const CSplinePoint &point, glm::vec3 localPos, glm::vec4 color) {
    BallExplore *item = SpawnItem<BallExplore>(point, kBallExploreTemplate, "BallExplore", "-explore");
    if (!item)
        return nullptr;
    item->point = point;
    item->Init(localPos, color);
    allBallExplores.push_back(item);
    return item;
}

// The ball is instantiated under the given parent, not taken from a pool, and is entered in none
// of the lists here, so Clear does not recycle it separately. The result is null without a
// registry or if instantiation fails.
hr::Node *InfiniteRun::CreateBall(int /*currBall*/, hr::Node *parent) {
    const PrefabSupport *registry = PrefabSupport::Instance;
    HR_CHECK(registry, nullptr, "InfiniteRun::CreateBall: there is no asset registry to take the ball template from");
    hr::Node *ball = hr::Engine::Get().Instantiate(registry->ballPrefab, parent);
    if (!ball)
        return nullptr;
    ball->SetTag("ColorBall");
    ball->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    ball->SetLocalPosition(glm::vec3(0.0f));
    return ball;
}

// Made like the ball, outside the pools and lists. Rotation, position and scale are local, so the
// offset of 1.25 and -0.88 moves with the parent.
hr::Node *InfiniteRun::CreateShadow(hr::Node *parent) {
    const PrefabSupport *registry = PrefabSupport::Instance;
    HR_CHECK(registry, nullptr, "InfiniteRun::CreateShadow: there is no asset registry to take the shadow from");
    hr::Node *shadow = hr::Engine::Get().Instantiate(registry->shadowPrefab, parent);
    if (!shadow)
        return nullptr;
    shadow->SetName("Shadow");
    shadow->SetLocalScale(glm::vec3(1.0f));
    shadow->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    shadow->SetLocalPosition({1.25f, -0.88f, 0.0f});
    return shadow;
}

namespace {

// Returns every item of a list to its pool and empties the list. An item that went back by
// itself (a burst after its effect) is already waiting and is left there.
template <class T> void RecycleAll(std::vector<T *> &items, hr::Pool &pools) {
    std::vector<T *> taken;
    // Swapping first leaves the member list empty before anything is recycled, so code triggered
    // by Recycle can touch that list without disturbing this loop.
    taken.swap(items);
    for (T *item : taken) {
        hr::Node &n = item->node();
        // A node with neither parent nor scene is taken as already back in its pool, and recycling
        // it again would hand it in twice. A dying node must not be put up for reuse either.
        if (!n.IsDying() && (n.Parent() || n.OwnerScene()))
            pools.Recycle(&n);
    }
}

} // namespace

// Removes the spawned items only: the road points, the zones and loadedObstascleId stay as they
// are, so respawning from an earlier place also needs the cursor moved back.
void InfiniteRun::Clear(bool isClearNote) {
    hr::Pool &pools = hr::Engine::Get().Pools();
    RecycleAll(allColorGates, pools);
    RecycleAll(allColorTraps, pools);
    RecycleAll(allStaticBallTraps, pools);
    RecycleAll(allMoveBallTraps, pools);
    RecycleAll(allGoldItems, pools);
    RecycleAll(allMisteryBoxs, pools);
    RecycleAll(allBallExplores, pools);
    RecycleAll(allWhiteGates, pools);
    // Notes are kept unless asked for. They are destroyed, not recycled, and the list is swapped
    // out first so that it holds no pointers to nodes being destroyed.
    if (isClearNote) {
        std::vector<hr::Node *> notes;
        notes.swap(allNotes);
        for (hr::Node *n : notes)
            n->Destroy();
    }
}
