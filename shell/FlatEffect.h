#pragma once
// FlatEffect: the flat layer in front of the interface on which reward icons fly from where a
// reward was earned to the counter bar that shows its total; on arrival the bar's number pulses
// and takes the new total at the pulse's peak. Created in the launch scene and kept for the whole
// application.
//
// Layer coordinates: the layer is 30 units tall with (0, 0) at the centre of the screen.
// A flight from S to E with key time T and a lateral offset r: the icon (a child of the layer,
// scale 0.2) follows x through (0, S.x), (T/2, S.x + r), (T, E.x) and y along a smoothstep from
// S.y to E.y, both level at their ends, with the curves read at t = elapsed game time / 2, so a
// flight lasts 2T seconds. The icon moves once per physics step; the pulses run per frame.
//
// A counter bar has the children "Icon" (an image, with a particle effect "Animation") and
// "Value" (the number). A bar destroyed during a flight (its scene went) ends the flight; its
// icon goes back to the pool or is destroyed.
//
// Template values: "goldPrefab", "misteryPrefab", "livePrefab", "diamondPrefab", "notePrefab"
// (template paths of the icons); the layer's child "SnowDrop" is the decoration other screens
// switch off and on.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "shell/FlatEffectType.h"
#include "shop/Currency.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace hr {
class PropertyReader;
}

class FlatEffect : public hr::Component {
public:
    static FlatEffect *Instance;
    static constexpr float kLayerHeight = 30.0f;
    static constexpr int kGoldPoolSize = 5;
    static constexpr float kIconScale = 0.2f;
    static constexpr float kPulseSeconds = 0.15f;
    static constexpr float kPulseScale = 1.5f;
    static constexpr float kShakeSeconds = 0.3f;

    std::string goldPrefab = "Prefabs/Effect/FlatGold";
    std::string misteryPrefab = "Prefabs/Effect/FlatMistery";
    std::string livePrefab = "Prefabs/Effect/FlatLive";
    std::string diamondPrefab = "Prefabs/Effect/FlatDiamond";
    std::string notePrefab = "Prefabs/Effect/FlatNote";
    hr::Node *snowDrop = nullptr;

    FlatEffect();
    ~FlatEffect() override;

    static void ReadTemplate(FlatEffect &layer, hr::PropertyReader &values);

    // Keeps the layer across scenes and fills the gold pool.
    void Awake() override;

    // One in-run flight: `uiTargetPos` is the bar's position in canvas units, `worldsourcePos` the
    // ball's screen position in pixels. Called after the run has added the pick-up to its totals.
    void AddEffectInGame(glm::vec3 uiTargetPos, glm::vec3 worldsourcePos, hr::Node *targetBar, FlatEffectType type);
    // One menu flight; both positions are in layer coordinates. Only GOLD, DIAMOND and LIVE fly.
    void ReceiveCurrency(glm::vec3 targetPos, glm::vec3 sourcePos, hr::Node *targetBar, Currency currency);
    // Screen pixels -> layer: ((x - W/2) x 30/H, (y - H/2) x 30/H, 0).
    [[nodiscard]] static glm::vec3 WorldToAnimationPos(glm::vec3 screenPos);
    // Canvas units (1920 tall, centred) -> layer: (x / 64, y / 64, 0).
    [[nodiscard]] static glm::vec3 UIToAnimationPos(glm::vec3 uiPos);
    // Turns the object about its depth axis by up to 10 degrees either way each frame for
    // `timer` seconds. A shake started while one runs on the same object takes over from it, and
    // the object always comes to rest at the rotation it had before the first.
    void Shake(hr::Node *transform, float timer);

    // The flight's position at `t` seconds of curve time (0 to T).
    [[nodiscard]] static glm::vec3 FlightPosition(glm::vec3 start, glm::vec3 end, float keyTime, float offset, float t);

private:
    struct Flight {
        hr::Ref<hr::Node> icon;
        bool pooled = false;
        std::string iconTemplate;
    };
    struct Shaking {
        hr::Ref<hr::Node> target;
        hr::RoutineHandle routine;
        glm::quat rest{1.0f, 0.0f, 0.0f, 0.0f};
        uint64_t id = 0;
    };

    hr::Routine _AddEffectInGame(glm::vec3 uiTargetPos, glm::vec3 worldsourcePos, hr::Ref<hr::Node> bar,
                                 FlatEffectType type);
    hr::Routine _ReceiveCurrency(glm::vec3 targetPos, glm::vec3 sourcePos, hr::Ref<hr::Node> bar, Currency currency);
    // Moves the icon along its path once per physics step, until it lies on `end` or the icon or
    // the bar has gone.
    hr::Routine _Fly(Flight flight, hr::Ref<hr::Node> bar, glm::vec3 start, glm::vec3 end, float keyTime, float offset);
    // Scales the bar's number from `from` to `to` over the pulse time (per frame).
    hr::Routine _Pulse(hr::Ref<hr::Node> value, float from, float to);
    hr::Routine _Shake(uint64_t id, float timer);
    Flight MakeIcon(const std::string &iconTemplate, bool pooled, glm::vec3 at);
    void EndFlight(const Flight &flight);

    std::vector<Shaking> shakes_;
    uint64_t nextShake_ = 0;
};
