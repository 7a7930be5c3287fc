/*
 * Flies reward icons across a layer and updates a counter bar when they land. AddEffectInGame and
 * ReceiveCurrency filter the kind and start a coroutine that creates an icon, awaits _Fly, pulses
 * the bar's number up, writes the total and pulses back. The coroutines outlive the call that
 * started them, so nodes are held as hr::Ref and tested again after waits. Shakes run apart from
 * this: shakes_ holds one entry per shaking object, found by id, so that a newer shake can replace
 * a running one.
 */
#include "shell/FlatEffect.h"

#include "core/AppService.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/PropertyReader.h"
#include "platform/engine/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "shell/Tween.h"

#include <algorithm>
#include <string>
#include <utility>

FlatEffect *FlatEffect::Instance = nullptr;

namespace {

// Cubic Hermite from (0, p0) with slope m0 to (length, p1) with slope m1, at time t.
float Hermite(float p0, float m0, float p1, float m1, float length, float t) {
    // Time is scaled to u in 0..1, so the slopes, given per second, are multiplied by length to
    // match. The length must not be zero; FlightPosition sees to that by returning early when
    // keyTime is not positive.
    const float u = t / length;
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * length * m0 + (-2 * u3 + 3 * u2) * p1 +
           (u3 - u2) * length * m1;
}

} // namespace

FlatEffect::FlatEffect() {
    // The first layer built claims Instance; for a later one the comparison in Awake is false.
    if (!Instance)
        Instance = this;
}

FlatEffect::~FlatEffect() {
    // The end of a duplicate must not clear the pointer to the layer that is kept.
    if (Instance == this)
        Instance = nullptr;
}

void FlatEffect::ReadTemplate(FlatEffect &layer, hr::PropertyReader &values) {
    // Each read passes the field's present value as the fallback, so an entry the template lacks
    // keeps its default path.
    layer.goldPrefab = values.String("goldPrefab", layer.goldPrefab);
    layer.misteryPrefab = values.String("misteryPrefab", layer.misteryPrefab);
    layer.livePrefab = values.String("livePrefab", layer.livePrefab);
    layer.diamondPrefab = values.String("diamondPrefab", layer.diamondPrefab);
    layer.notePrefab = values.String("notePrefab", layer.notePrefab);
}

void FlatEffect::Awake() {
    AppService::KeepOrDestroy(*this, Instance == this);
    // A duplicate stops here, before it would prewarm the engine's pool a second time.
    if (Instance != this)
        return;
    snowDrop = node().Find("SnowDrop");
    hr::Engine::Get().Pools().Prewarm(goldPrefab, kGoldPoolSize);
}

glm::vec3 FlatEffect::WorldToAnimationPos(glm::vec3 screenPos) {
    const hr::Screen &screen = hr::Screen::Current();
    // Both axes are divided by the height, which keeps proportions. On a 1080 x 1920 screen the
    // pixel (1080, 1920) becomes (540 x 30 / 1920, 960 x 30 / 1920) = (8.4375, 15).
    const float w = static_cast<float>(screen.Width());
    const float h = static_cast<float>(screen.Height());
    return {(screenPos.x - w / 2) * kLayerHeight / h, (screenPos.y - h / 2) * kLayerHeight / h, 0.0f};
}

glm::vec3 FlatEffect::UIToAnimationPos(glm::vec3 uiPos) {
    constexpr float kUnitsPerLayerUnit = 1920.0f / kLayerHeight; // 64
    return {uiPos.x / kUnitsPerLayerUnit, uiPos.y / kUnitsPerLayerUnit, 0.0f};
}

glm::vec3 FlatEffect::FlightPosition(glm::vec3 start, glm::vec3 end, float keyTime, float offset, float t) {
    // From keyTime on the exact end is returned, so rounding in the curves cannot leave the icon
    // beside it. The negated test also catches a NaN keyTime before it is used as a divisor.
    if (!(keyTime > 0.0f) || t >= keyTime)
        return {end.x, end.y, 0.0f};
    t = std::max(t, 0.0f);
    // x: level at both ends; through the middle key with the slope of the whole move.
    const float half = keyTime / 2;
    // With start.x 0, end.x 8, keyTime 0.5 and offset -6, the middle key is x = -6 at t = 0.25
    // with slope 8 / 0.5 = 16; at t = 0.125 the first half gives -3.5. Both halves share the key
    // and its slope, so the sideways speed does not jump where they meet.
    const float middle = start.x + offset;
    const float slope = (end.x - start.x) / keyTime;
    const float x =
        t < half ? Hermite(start.x, 0.0f, middle, slope, half, t) : Hermite(middle, slope, end.x, 0.0f, half, t - half);
    const float u = t / keyTime;
    const float y = start.y + (end.y - start.y) * (3 * u * u - 2 * u * u * u);
    return {x, y, 0.0f};
}

// The returned icon is empty when the template yields no node, so callers test it before flying.
// The pooled flag travels with it because EndFlight must give the icon back the way it was
// obtained.
FlatEffect::Flight FlatEffect::MakeIcon(const std::string &iconTemplate, bool pooled, glm::vec3 at) {
    hr::Engine &engine = hr::Engine::Get();
    hr::Node *icon = pooled ? engine.Pools().Spawn(iconTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &node())
                            : engine.Instantiate(iconTemplate, &node());
    if (icon) {
        icon->SetLocalScale(glm::vec3(kIconScale));
        icon->SetLocalPosition(at);
    }
    return Flight{hr::Ref<hr::Node>(icon), pooled, iconTemplate};
}

void FlatEffect::EndFlight(const Flight &flight) {
    hr::Node *icon = flight.icon.Get();
    if (!icon)
        return;
    if (flight.pooled)
        hr::Engine::Get().Pools().Recycle(icon);
    else
        icon->Destroy();
}

hr::Routine FlatEffect::_Fly(Flight flight, hr::Ref<hr::Node> bar, glm::vec3 start, glm::vec3 end, float keyTime,
                             float offset) {
    // Kept in double and narrowed only after the subtraction, so small steps are not lost in a
    // long session.
    const double startTime = hr::Time::time();
    for (;;) {
        co_await hr::NextFixedStep{};
        // Either node can vanish during the wait. The caller cannot tell from the return why the
        // flight ended, so it tests the bar itself.
        if (!flight.icon || !bar)
            co_return;
        // Halving the elapsed time makes a keyTime of 0.35 last 0.7 s and one of 0.5 last 1 s.
        const float t = static_cast<float>(hr::Time::time() - startTime) / 2.0f;
        flight.icon->SetLocalPosition(FlightPosition(start, end, keyTime, offset, t));
        if (t >= keyTime)
            co_return;
    }
}

hr::Routine FlatEffect::_Pulse(hr::Ref<hr::Node> value, float from, float to) {
    return Tween::UniformScale(value, from, to, kPulseSeconds);
}

void FlatEffect::AddEffectInGame(glm::vec3 uiTargetPos, glm::vec3 worldsourcePos, hr::Node *targetBar,
                                 FlatEffectType type) {
    // Filtered before the coroutine starts, because in there a kind that is neither gold nor
    // mistery is treated as a note.
    if (type != FlatEffectType::INGAME_GOLD && type != FlatEffectType::INGAME_MISTERY &&
        type != FlatEffectType::INGAME_NOTE) {
        hr::Log::Warning("FlatEffect::AddEffectInGame: kind {} is not flown in a run", static_cast<int>(type));
        return;
    }
    StartRoutine(_AddEffectInGame(uiTargetPos, worldsourcePos, hr::Ref<hr::Node>(targetBar), type));
}

hr::Routine FlatEffect::_AddEffectInGame(glm::vec3 uiTargetPos, glm::vec3 worldsourcePos, hr::Ref<hr::Node> bar,
                                         FlatEffectType type) {
    if (!bar)
        co_return;
    hr::Ref<hr::Node> barIcon(bar->Find("Icon"));
    hr::Ref<hr::Node> value(bar->Find("Value"));
    hr::Ref<hr::ParticleSystem> particle;
    if (hr::Node *animation = bar->Find("Icon/Animation"))
        particle = animation->GetComponent<hr::ParticleSystem>();
    co_await hr::NextFixedStep{};

    const glm::vec3 start = WorldToAnimationPos(worldsourcePos);
    const glm::vec3 end = UIToAnimationPos(uiTargetPos);
    hr::Random &random = hr::Engine::Get().GetRandom();
    const bool gold = type == FlatEffectType::INGAME_GOLD;
    // Gold takes the shorter time and bows 5 to 7.5 units towards positive x; the other two bow as
    // far towards negative x.
    const float keyTime = gold ? 0.35f : 0.5f;
    const float offset = gold ? random.Range(5.0f, 7.5f) : random.Range(-7.5f, -5.0f);
    const std::string &iconTemplate = gold                                     ? goldPrefab
                                      : type == FlatEffectType::INGAME_MISTERY ? misteryPrefab
                                                                               : notePrefab;
    Flight flight = MakeIcon(iconTemplate, gold, start);
    if (!flight.icon)
        co_return;
    hr::Routine fly = _Fly(flight, bar, start, end, keyTime, offset);
    co_await std::move(fly);
    // The icon is a child of this lasting layer, so it does not go when the bar's scene does and
    // must be ended here.
    if (!bar) {
        EndFlight(flight);
        co_return;
    }

    bar->SetActive(true);
    if (particle)
        particle->Play();
    if (barIcon)
        Shake(barIcon.Get(), kShakeSeconds);
    if (value)
        value->SetLocalScale(glm::vec3(1.0f));
    hr::Routine pulse1 = _Pulse(value, 1.0f, kPulseScale);
    co_await std::move(pulse1);
    // Looked up after the waits, since the run may have ended meanwhile. The total is the current
    // one, so when two pick-ups overlap, the first to land already shows both.
    GameController *game = GameController::Instance;
    if (value && game) {
        if (hr::Text *text = value->GetComponent<hr::Text>()) {
            const int total = gold                                     ? game->GetGold()
                              : type == FlatEffectType::INGAME_MISTERY ? game->GetMistery()
                                                                       : game->GetNote();
            text->text = std::to_string(total);
        }
    }
    hr::Routine pulse2 = _Pulse(value, kPulseScale, 1.0f);
    co_await std::move(pulse2);
    // The icon rests on the bar through both pulses, 2 x 0.15 s, before it is given back.
    EndFlight(flight);
}

void FlatEffect::ReceiveCurrency(glm::vec3 targetPos, glm::vec3 sourcePos, hr::Node *targetBar, Currency currency) {
    // The coroutine treats whatever is neither gold nor diamond as a life, so other currencies
    // must be turned away here.
    if (currency != Currency::GOLD && currency != Currency::DIAMOND && currency != Currency::LIVE)
        return;
    StartRoutine(_ReceiveCurrency(targetPos, sourcePos, hr::Ref<hr::Node>(targetBar), currency));
}

hr::Routine FlatEffect::_ReceiveCurrency(glm::vec3 targetPos, glm::vec3 sourcePos, hr::Ref<hr::Node> bar,
                                         Currency currency) {
    if (!bar)
        co_return;
    hr::Ref<hr::Node> value(bar->Find("Value"));
    co_await hr::NextFixedStep{};

    const std::string &iconTemplate = currency == Currency::GOLD      ? goldPrefab
                                      : currency == Currency::DIAMOND ? diamondPrefab
                                                                      : livePrefab;
    const float offset = hr::Engine::Get().GetRandom().Range(-2.5f, 2.5f);
    // Not pooled, even for gold, so EndFlight destroys this icon instead of recycling it.
    Flight flight = MakeIcon(iconTemplate, false, sourcePos);
    if (!flight.icon || !bar)
        co_return;
    // Shown before the flight, whereas the in-run coroutine shows its bar on arrival.
    bar->SetActive(true);
    hr::Routine fly = _Fly(flight, bar, sourcePos, targetPos, 0.35f, offset);
    co_await std::move(fly);
    if (!bar) {
        EndFlight(flight);
        co_return;
    }

    if (value)
        value->SetLocalScale(glm::vec3(1.0f));
    hr::Routine pulse3 = _Pulse(value, 1.0f, kPulseScale);
    co_await std::move(pulse3);
    PlayerData *profile = PlayerData::Instance;
    if (value && profile) {
        if (hr::Text *text = value->GetComponent<hr::Text>()) {
            // Lives are written against their limit, such as "3/5"; gold and diamonds are bare
            // numbers.
            text->text = currency == Currency::GOLD      ? std::to_string(profile->Gold)
                         : currency == Currency::DIAMOND ? std::to_string(profile->Diamond)
                                                         : std::to_string(profile->Live) + "/" +
                                                               std::to_string(RemoteCfg::GetInt(RemoteKey::MaxLive));
        }
    }
    hr::Routine pulse4 = _Pulse(value, kPulseScale, 1.0f);
    co_await std::move(pulse4);
    EndFlight(flight);
}

void FlatEffect::Shake(hr::Node *transform, float timer) {
    if (!transform)
        return;
    glm::quat rest = transform->LocalRotation();
    // Mid-shake the rotation just read is a tilted one. If the object rests at 0 degrees and
    // stands at 7 when the second shake starts, the old entry's 0 is carried over.
    for (auto it = shakes_.begin(); it != shakes_.end(); ++it) {
        if (it->target == hr::Ref<hr::Node>(transform)) {
            // The running shake's rest rotation is the one to come back to.
            rest = it->rest;
            StopRoutine(it->routine);
            shakes_.erase(it);
            break;
        }
    }
    const uint64_t id = ++nextShake_;
    // The entry goes in before the routine starts, because _Shake looks it up by id and ends at
    // once without it.
    shakes_.push_back(Shaking{hr::Ref<hr::Node>(transform), {}, rest, id});
    hr::RoutineHandle handle = StartRoutine(_Shake(id, timer));
    // Searched for by id, not kept by reference, since the list may have changed while the routine
    // was being started.
    for (Shaking &s : shakes_)
        if (s.id == id)
            s.routine = handle;
}

hr::Routine FlatEffect::_Shake(uint64_t id, float timer) {
    auto find = [this, id]() -> Shaking * {
        for (Shaking &s : shakes_)
            if (s.id == id)
                return &s;
        return nullptr;
    };
    const Shaking *entry = find();
    if (!entry)
        co_return;
    // Copied out before the wait: other shakes may add or erase entries and so move the one the
    // pointer refers to.
    hr::Ref<hr::Node> target = entry->target;
    const glm::quat rest = entry->rest;
    hr::Routine shake = Tween::Shake(target, rest, timer);
    co_await std::move(shake);
    // Ids count upwards, so this removes its own entry and not that of another shake.
    std::erase_if(shakes_, [id](const Shaking &s) { return s.id == id; });
}
