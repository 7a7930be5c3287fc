/*
 * Builds the player's ball and turns trigger contacts into colour changes, score, effects or
 * death. Start finds the children, instantiates the model and applies the first colour; SetColor
 * writes the look that IsSameColor later compares with road balls. OnTriggerEnter dispatches by
 * tag, passing colour balls to OnColorBall, which can end in Earn or Die. Die disables the
 * collider, so contacts stay off until Revive enables it again. Timed work runs in routines, while
 * Update keeps the overlay turned and drives the blink through HideBall and ShowBall.
 */
#include "run/ball/BallController.h"

#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Euler.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Device.h"
#include "platform/services/Services.h"
#include "run/GameCam.h"
#include "run/GameController.h"
#include "run/ball/BallLook.h"
#include "run/ball/ColorBallTrap.h"
#include "run/ball/ColorGate.h"
#include "run/ball/GoldItem.h"
#include "run/ball/MisteryBox.h"
#include "run/ball/MoveBall.h"
#include "run/ball/RotateObject.h"
#include "run/ball/StaticBall.h"
#include "run/road/InfiniteRun.h"
#include "shell/PrefabSupport.h"
#include "songs/audio/SoundManager.h"

#include <algorithm>
#include <glm/common.hpp>
#include <string>

BallController *BallController::Instance = nullptr;

namespace {

// A substring test, so a node name with extra text around the part still matches; a null node
// gives false, which lets callers pass a missing parent.
bool NameHas(const hr::Node *node, std::string_view part) {
    return node && node->Name().find(part) != std::string::npos;
}

hr::ParticleSystem *EffectAt(hr::Node *node) { return node ? node->GetComponent<hr::ParticleSystem>() : nullptr; }

void PlayEffect(hr::ParticleSystem *effect) {
    if (effect)
        effect->Play();
}

// The selected song, or an empty one when the selection is out of the catalogue.
const Song &SelectedSong() {
    static const Song kNone{};
    if (GSetting::SelectedId >= 0 && GSetting::SelectedId < static_cast<int>(GSetting::ListSong.size()))
        return GSetting::ListSong[static_cast<size_t>(GSetting::SelectedId)];
    return kNone;
}

} // namespace

BallController::BallController() {
    if (!Instance)
        Instance = this;
}

BallController::~BallController() {
    if (Instance == this)
        Instance = nullptr;
}

void BallController::FindChildren() {
    if (found_)
        return;
    // Set before the lookups, so a child that is missing now stays null and is not searched for
    // again; hence the null tests elsewhere.
    found_ = true;
    collider = node().GetComponent<hr::BoxCollider>();
    tranUVFake = node().Find("UVFake");
    if (hr::Node *n = node().Find("Trail"))
        trail = n->GetComponent<hr::TrailRenderer>();
    if (hr::Node *n = node().Find("Shadow"))
        shadow = n->GetComponent<hr::SpriteRenderer>();
    if (hr::Node *n = node().Find("Score"))
        lbScore = n->GetComponent<hr::TextMesh>();
    hr::Node *earn = node().Find("Earn");
    earnEffect = EffectAt(earn);
    if (earn && earn->ChildCount() >= 2) {
        earnEffect1 = EffectAt(earn->Child(0));
        hr::Node *second = earn->Child(1);
        earnEffect20 = EffectAt(second);
        if (second->ChildCount() >= 2) {
            earnEffect21 = EffectAt(second->Child(0));
            earnEffect22 = EffectAt(second->Child(1));
        }
    }
    hitEffect = EffectAt(node().Find("Hit"));
    earnGoldEffect = EffectAt(node().Find("EarnGold"));
    dieEffect = EffectAt(node().Find("Die"));
}

void BallController::Start() {
    FindChildren();
    int wanted = PlayerData::Instance ? PlayerData::Instance->CurrBall : 1;
    if (isLoaded && currBall != wanted && ball) {
        ball->Destroy();
        ball = nullptr;
        isLoaded = false;
    }
    if (!isLoaded) {
        currBall = wanted;
        CreateBall();
    }
    SetColor(GSetting::Colors[0]);
}

void BallController::CreateBall() {
    PrefabSupport *registry = PrefabSupport::Instance;
    ball = registry ? hr::Engine::Get().Instantiate(registry->ballPrefab, &node()) : nullptr;
    if (!ball)
        return;
    isLoaded = true;
    body = ball->ChildCount() > 0 ? ball->Child(0) : nullptr;
    ball->SetName("Body");
    ball->SetLocalPosition({0, 0, 0});
    ball->SetLocalRotation(hr::QuatFromEuler({0, 90, 0}));
    if (auto *own = ball->GetComponent<hr::BoxCollider>())
        own->SetEnabled(false);
    if (std::find(GSetting::SpecialBalls.begin(), GSetting::SpecialBalls.end(), currBall) ==
        GSetting::SpecialBalls.end()) {
        rotateObj = ball->AddComponent<RotateObject>();
        rotateObj->axisType = AxisType::X;
        rotateObj->rotateType = RotateType::LEFT;
        InfiniteRun *run = InfiniteRun::Instance;
        float step = run ? static_cast<float>(run->GetSpeedStep()) : 0.0f;
        // Spin follows the run's speed: with a speedIncrease of 0.1 and step 3 it is 700 * 1.3 =
        // 910. It is computed when the model is built, and Run enables it later.
        rotateObj->rotateSpeed = kSpinDegreesPerSecond * (1 + (run ? run->speedIncrease : 0.0f) * step);
        rotateObj->SetEnabled(false);
    }
    PlaceOverlay();
}

void BallController::PlaceOverlay() { GameCam::SetUVPos(tranUVFake, node().Position(), GameCam::kOverlayDistance); }

void BallController::SetColor(glm::vec4 color) {
    // A call may come before Start, so the shadow and trail are looked up here too.
    FindChildren();
    currColor = color;
    int index = BallLook::ColorIndex(color);
    if (ball) {
        if (hr::Node *sprite = ball->Find("BallSprite"))
            sprite->SetActive(false);
        BallLook::ShowTexture(*ball,
                              PrefabSupport::Instance ? PrefabSupport::Instance->GetBallTexture(index) : nullptr);
    }
    if (shadow)
        shadow->color = {color.r, color.g, color.b, GSetting::ShadownAlpha};
    if (trail) {
        glm::vec3 rgb(color);
        // The second list pairs opacity with position: 0.04 at the start, 0.8 a quarter of the way
        // along, then fading to 0 at the end.
        trail->colorGradient.SetKeys({{rgb, 0.0f}, {rgb, 1.0f}}, {{0.04f, 0.0f}, {0.8f, 0.25f}, {0.0f, 1.0f}});
    }
}

void BallController::Run() {
    if (rotateObj)
        rotateObj->SetEnabled(true);
}

void BallController::StopRun() {
    if (rotateObj)
        rotateObj->SetEnabled(false);
}

void BallController::Jump() {
    if (shadow)
        shadow->node().SetActive(false);
}

void BallController::StopJump() {
    if (shadow)
        shadow->node().SetActive(true);
    HitEffect();
}

void BallController::HitEffect() { PlayEffect(hitEffect); }

void BallController::Vibrate(bool active, int milliseconds) const {
    if (!active || !PlayerData::Instance || !PlayerData::Instance->IsVibrate)
        return;
    if (hr::Device *device = hr::Services::Get().device)
        device->Vibrate(milliseconds);
}

bool BallController::IsSameColor(const hr::Node &other) const {
    if (!ball)
        return false;
    const hr::Texture *mine = BallLook::TextureOf(*ball);
    if (!RemoteCfg::GetBool(RemoteKey::ActiveBall3DFake))
        // A ball with no texture matches nothing: a missing look must not pass for a colour.
        return mine && mine == BallLook::TextureOf(other);
    PrefabSupport *registry = PrefabSupport::Instance;
    if (!registry)
        return false;
    int index = registry->IndexOfTexture(mine);
    // The index must be non-negative before comparing, or two looks unknown to the registry could
    // match through an equal negative result.
    return index >= 0 && index == registry->IndexOfSprite(BallLook::SpriteOf(other));
}

void BallController::OnTriggerEnter(hr::Collider &other) {
    hr::Node &target = other.node();
    const std::string &tag = target.Tag();
    GameController *game = GameController::Instance;
    hr::Node *parent = target.Parent();
    if (tag == "ColorBall") {
        OnColorBall(target);
    } else if (tag == "ColorGate" || tag == "WhiteGate") {
        // Both gates bounce the ball, but a white one leaves its colour alone, as does a colour
        // gate with an empty list.
        BlockJump();
        Vibrate(RemoteCfg::GetBool(RemoteKey::ActiveVibrateJump), RemoteCfg::GetInt(RemoteKey::EarnVibrateTime));
        if (tag == "ColorGate")
            if (auto *gate = target.GetComponent<ColorGate>(); gate && !gate->point.listColor.empty())
                SetColor(gate->point.listColor[0]);
    } else if (tag == "Gold") {
        // The effect plays on the tag alone; gold is counted and the touched node hidden when the
        // parent carries a GoldItem.
        PlayEffect(earnGoldEffect);
        if (parent && parent->GetComponent<GoldItem>()) {
            if (game)
                game->AddGold(1);
            target.SetActive(false);
        }
    } else if (tag == "MissStaticTracker" || tag == "MissMoveTracker") {
        RoadBall *item = nullptr;
        if (parent)
            item = tag == "MissStaticTracker" ? static_cast<RoadBall *>(parent->GetComponent<StaticBall>())
                                              : static_cast<RoadBall *>(parent->GetComponent<MoveBall>());
        // Passing a real ball uncollected breaks the combo. OnColorBall sets isEarn on collection,
        // so the tracker of a collected ball does nothing, and fake balls do not count as missed.
        if (item && !item->isFakeBall && !item->isEarn && game) {
            game->combo = 0;
            game->ShowScoreStatus(0);
        }
    } else if (tag == "Mistery") {
        if (auto *box = parent ? parent->GetComponent<MisteryBox>() : nullptr) {
            PlayEffect(box->explore);
            if (box->boxTrans)
                box->boxTrans->SetActive(false);
            if (game) {
                if (box->boxId >= 0 && box->boxId < 3)
                    game->misteryBox[static_cast<size_t>(box->boxId)] = false;
                game->AddMistery(1);
            }
        }
    } else if (tag == "EndGameObj") {
        if (GSetting::IsDisableEndlessMode && game) {
            game->PlayEndGameEffect();
            game->FadeEndGame(0, 1);
        }
    } else if (tag == "NoteEvent") {
        // Taken out of the list now, because the node is destroyed a second later and the list
        // would otherwise keep an entry for it.
        if (InfiniteRun *run = InfiniteRun::Instance)
            std::erase(run->allNotes, &target);
        PlayEffect(EffectAt(target.Find("Explore")));
        StartRoutine(AutoRemoveNoteEvent(&target));
        if (game)
            game->AddNote();
    } else if (target.Name() == "EndGameEffectCollider" && game) {
        for (hr::Node *effect : {game->objEndGameEffect_1, game->objEndGameEffect_2})
            if (effect)
                effect->SetActive(true);
    }
}

// A single ball is touched through a child of the staticball or moveball node, while a trap's
// balls sit one level deeper under a colorball node. That is why both the parent and the
// grandparent are examined.
void BallController::OnColorBall(hr::Node &other) {
    GameController *game = GameController::Instance;
    InfiniteRun *run = InfiniteRun::Instance;
    hr::Node *parent = other.Parent();
    hr::Node *grandparent = parent ? parent->Parent() : nullptr;
    RoadBall *single = nullptr;
    if (NameHas(parent, "staticball"))
        single = parent->GetComponent<StaticBall>();
    else if (NameHas(parent, "moveball"))
        single = parent->GetComponent<MoveBall>();
    ColorBallTrap *trap =
        !single && NameHas(grandparent, "colorball") ? grandparent->GetComponent<ColorBallTrap>() : nullptr;
    if (IsSameColor(other)) {
        other.SetActive(false);
        if (single) {
            // Read by the miss trackers in OnTriggerEnter: without it, a collected ball would
            // still reset the combo.
            single->isEarn = true;
            if (single->shadow)
                single->shadow->SetActive(false);
            if (run)
                run->CreateBallExplore(single->point, other.LocalPosition(), currColor);
            single->DisableArrow();
        } else if (trap) {
            if (run)
                run->CreateBallExplore(trap->point, other.LocalPosition(), currColor);
            trap->DisableArrow();
        }
        Vibrate(RemoteCfg::GetBool(RemoteKey::ActiveVibrateEarn), RemoteCfg::GetInt(RemoteKey::EarnVibrateTime));
        Earn();
        return;
    }
    // A wrong colour is ignored while invulnerable; the road ball stays visible, since it is
    // hidden on a match or by _Die.
    if (GSetting::IsGodMode || isUndead)
        return;
    Die(other);
    if (game)
        game->ShowEndGame();
    // Names, not the components found above, choose the label, so a ball without its component is
    // still reported. A colorball group counts as four-ball when its trap says so and as
    // three-ball otherwise.
    std::string_view obstacle;
    if (NameHas(parent, "staticball"))
        obstacle = "static-fake-ball";
    else if (NameHas(parent, "moveball"))
        obstacle = "move-fake-ball";
    else if (NameHas(grandparent, "colorball"))
        obstacle = trap && trap->point.isFourBall ? "four-ball" : "three-ball";
    if (!obstacle.empty() && game)
        AnalyticHelper::Song_Fail(SelectedSong(), game->GetComboMax(), game->GetMistery(),
                                  run ? run->GetProgress() : 0.0f, game->GetScore(), game->GetStar(), game->GetGold(),
                                  obstacle);
}

void BallController::Earn() {
    if (GameController *game = GameController::Instance)
        game->AddScore(1);
    glm::vec3 rgb(currColor);
    hr::Gradient burst({{rgb, 0.0f}, {rgb, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    for (hr::ParticleSystem *effect : {earnEffect, earnEffect1, earnEffect20, earnEffect21, earnEffect22})
        if (effect) {
            effect->colorOverLifetime.enabled = true;
            effect->colorOverLifetime.color = burst;
        }
    PlayEffect(earnEffect);
}

void BallController::Die(hr::Node &target) {
    SoundManager::Play(SoundKey::DIE);
    Vibrate(RemoteCfg::GetBool(RemoteKey::ActiveVibrateDie), RemoteCfg::GetInt(RemoteKey::DieVibrateTime));
    if (tranUVFake)
        tranUVFake->SetActive(false);
    // Off at once: further contacts of this physics step are dropped with it.
    if (collider)
        collider->SetEnabled(false);
    // The node goes in as a Ref because it may be destroyed before the routine resumes; _Die then
    // skips the part that hides it.
    StartRoutine(_Die(&target));
}

hr::Routine BallController::_Die(hr::Ref<hr::Node> target) {
    co_await hr::NextFrame{};
    if (hr::Node *t = target.Get()) {
        t->SetActive(false);
        hr::Node *item = t->Parent();
        if (NameHas(item, "staticball") || NameHas(item, "moveball"))
            if (hr::Node *itemShadow = item->Find("Shadow"))
                itemShadow->SetActive(false);
    }
    if (ball)
        ball->SetActive(false);
    if (shadow)
        shadow->node().SetActive(false);
    PlayEffect(dieEffect);
}

void BallController::Revive(bool isContinue) {
    if (ball)
        ball->SetActive(true);
    if (tranUVFake)
        tranUVFake->SetActive(true);
    if (collider)
        collider->SetEnabled(true);
    if (shadow)
        shadow->node().SetActive(true);
    PlaceOverlay();
    // Invulnerability needs both a continue and the remote flag; a continue without the flag
    // resumes like a replay. The timer restarts at 0, so a second continue gets the full time.
    if (isContinue && RemoteCfg::GetBool(RemoteKey::ActiveDirectContinue)) {
        isUndead = true;
        undeadTimer = 0;
    } else {
        // A replay starts a fresh run: no blink left over from a continue just before.
        isUndead = false;
        ShowBall();
    }
}

float BallController::BlockJumpSeconds() {
    InfiniteRun *run = InfiniteRun::Instance;
    float f = run ? 1 + run->speedIncrease * static_cast<float>(run->GetSpeedStep()) : 1.0f;
    // At a factor of 1.6 a phase lasts 0.08 / 1.6 = 0.05 seconds. A factor of 0 or less gives 0,
    // which makes _BlockJump skip the animation rather than divide by zero.
    return f > 0 ? 0.08f / f : 0.0f;
}

void BallController::BlockJump() {
    // Two bounces at once would both write the height, so a gate reached in mid-bounce restarts
    // the motion from blockJumpMin.
    StopRoutine(bounce_);
    bounce_ = StartRoutine(_BlockJump(BlockJumpSeconds()));
}

// Plays three hops of falling height: 1 to 4, 1 to 1.75 and 1 to 1.3, each up and back down. The
// shares add up to 3.5, so a phase length of 0.08 gives about 0.28 seconds, plus what each phase
// overshoots, since leftover time is not carried over.
hr::Routine BallController::_BlockJump(float seconds) {
    auto setHeight = [this](float y) {
        // The position is read afresh on each step so that sideways steering during the bounce is
        // kept; z is pinned to 0.
        glm::vec3 p = node().LocalPosition();
        node().SetLocalPosition({p.x, y, 0});
    };
    if (seconds > 0) {
        struct Phase {
            float from, to, share;
        };
        static constexpr Phase kPhases[] = {{blockJumpMin, blockJumpMax, 1}, {blockJumpMax, blockJumpMin, 1},
                                            {blockJumpMin, 1.75f, 0.5f},     {1.75f, blockJumpMin, 0.5f},
                                            {blockJumpMin, 1.3f, 0.25f},     {1.3f, blockJumpMin, 0.25f}};
        for (size_t i = 0; i < std::size(kPhases); ++i) {
            // Phase 2 begins when the ball is back down from the highest hop, so the landing
            // effect fires there once.
            if (i == 2)
                HitEffect();
            float duration = seconds * kPhases[i].share;
            for (float t = 0; t < 1;) {
                // Time is added before the move and clamped below, so a phase ends on its target
                // height even after a long frame.
                t += hr::Time::deltaTime() / duration;
                setHeight(glm::mix(kPhases[i].from, kPhases[i].to, std::min(t, 1.0f)));
                co_await hr::NextFrame{};
            }
        }
    }
    setHeight(blockJumpMin);
}

void BallController::ShowScore(int value) {
    if (!lbScore)
        return;
    lbScore->text = "+" + std::to_string(value);
    // A new score replaces the popup in progress; otherwise two routines would both write the
    // label's position and alpha.
    StopRoutine(scorePopup_);
    scorePopup_ = StartRoutine(_ShowScore(0.4f));
}

// The label grows and rises from 1 to 2 over the given time, then climbs to 2.5 while fading in
// half of it: 0.4 and 0.2 seconds when called from ShowScore. lbScore must be set, which ShowScore
// checks.
hr::Routine BallController::_ShowScore(float seconds) {
    hr::Node &label = lbScore->node();
    label.SetLocalPosition({0, 1, 0});
    label.SetLocalScale(glm::vec3(0.0f));
    lbScore->color = {1, 1, 1, 0};
    if (seconds > 0) {
        for (float t = 0; t < 1;) {
            t += hr::Time::deltaTime() / seconds;
            float k = std::min(t, 1.0f);
            label.SetLocalPosition({0, glm::mix(1.0f, 2.0f, k), 0});
            label.SetLocalScale(glm::vec3(k));
            lbScore->color.a = k;
            co_await hr::NextFrame{};
        }
        float fade = seconds / 2;
        for (float t = 0; t < 1;) {
            t += hr::Time::deltaTime() / fade;
            float k = std::min(t, 1.0f);
            label.SetLocalPosition({0, glm::mix(2.0f, 2.5f, k), 0});
            lbScore->color.a = 1 - k;
            co_await hr::NextFrame{};
        }
    }
    lbScore->color.a = 0;
}

hr::Routine BallController::AutoRemoveNoteEvent(hr::Ref<hr::Node> note) {
    // The second leaves time for the Explore effect, a child of the note, to be seen; the Ref
    // covers a note destroyed earlier by something else.
    co_await hr::Seconds{1};
    if (hr::Node *n = note.Get())
        n->Destroy();
}

void BallController::HideBall() {
    // Hides the model's child, not ball itself, which _Die and Revive switch; Update reads this
    // child's state to know the blink phase.
    if (body)
        body->SetActive(false);
    if (tranUVFake)
        tranUVFake->SetActive(false);
    if (shadow)
        shadow->node().SetActive(false);
}

void BallController::ShowBall() {
    if (body)
        body->SetActive(true);
    if (tranUVFake)
        tranUVFake->SetActive(true);
    if (shadow)
        shadow->node().SetActive(true);
}

void BallController::Update(float dt) {
    GameController *game = GameController::Instance;
    bool playing = game && game->isPlaying;
    if (ball && playing && GameCam::Instance)
        PlaceOverlay();
    if (!isUndead)
        return;
    flickerTimer += dt;
    if (flickerTimer >= 0.15f) {
        flickerTimer = 0;
        if (body && body->ActiveSelf())
            HideBall();
        else
            ShowBall();
    }
    // The blink goes on while the game is not playing, but invulnerable time is not counted then,
    // so a wait before the run resumes costs nothing.
    if (!playing)
        return;
    undeadTimer += dt;
    if (undeadTimer >= RemoteCfg::GetFloat(RemoteKey::TimeUndeadDirectContinue)) {
        isUndead = false;
        undeadTimer = 0;
        // The blink may be in its hidden half when time runs out.
        ShowBall();
    }
}
