// GameController: the run's score, combo, praise, counters, mystery-box slots, stars and HUD.

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/NoteEventTry.h"
#include "run/GameController.h"
#include "run/ball/BallController.h"
#include "run/road/InfiniteRun.h"
#include "shell/FlatEffect.h"
#include "shell/UISupport.h"
#include "shop/MisteryBoxReward.h"

#include <algorithm>
#include <glm/common.hpp>
#include <string>

namespace {

// A null label is skipped, so callers can pass a part that was never found without testing it
// first.
void SetText(hr::Text *label, const std::string &text) {
    if (label)
        label->text = text;
}

// The number sits in a child of the bar named "Value". A null bar, or one without that child,
// leaves the HUD as it is.
void SetBarValue(hr::Node *bar, const std::string &text) {
    if (hr::Node *value = bar ? bar->Find("Value") : nullptr)
        SetText(value->GetComponent<hr::Text>(), text);
}

} // namespace

// Ids outside 0 to 11 fall back to "Miss", so 12 or -1 gives the same key as 0.
const char *GameController::ScoreStatusKey(int textId) {
    static constexpr const char *kKeys[] = {"Miss",       "Good",        "Awesome",    "Wonderful",
                                            "Marvellous", "Perfect",     "Incredible", "Fantastic",
                                            "Amazing",    "Outstanding", "Excellent",  "Exciting"};
    return textId >= 0 && textId < static_cast<int>(std::size(kKeys)) ? kKeys[textId] : kKeys[0];
}

// The combo grows before it is added, so the first hit of a fresh combo scores 1 and three hits in
// a row score 1 + 2 + 3 = 6. From the twentieth hit on, each adds kMaxCombo, 20.
void GameController::AddScore(int /*value: every hit scores the combo*/) {
    combo = std::min(combo + 1, kMaxCombo);
    comboMax = std::max(comboMax, combo);
    if (BallController *ball = BallController::Instance)
        ball->ShowScore(combo);
    // The draw starts at 1 because id 0 is the "Miss" key, which a scored hit must not show.
    ShowScoreStatus(hr::Engine::Get().GetRandom().Range(1, 12));
    totalScore += combo;
    SetText(scoreLb, std::to_string(totalScore));
}

// Writes the total and its label together without touching the combo; ResetValue uses it to put
// both back to 0.
void GameController::SetScore(int value) {
    totalScore = value;
    SetText(scoreLb, std::to_string(totalScore));
}

// Id 0 shows at once. Other ids are counted and only the fourth shows: three calls return with the
// counter at 1, 2 and 3, the next one sets it back to 0 and goes on. While recording the screen
// nothing is counted or shown.
void GameController::ShowScoreStatus(int textId) {
    if (GSetting::IsForScreenRecord)
        return;
    if (textId != 0) {
        if (++countScoreStatus < 4)
            return;
        countScoreStatus = 0;
    }
    SetText(lbScoreStatus, LocalizationManager::GetString(ScoreStatusKey(textId)));
    if (lbScoreStatus)
        StartRoutine(_ShowScoreStatus(0.3f, glm::vec4(1.0f)));
}

// Moves the praise label through three phases of timer seconds each: up while growing, back down
// to 600 while shrinking a little, then fading in place. At 0.3 that takes about 0.9 seconds. The
// label is dereferenced at once, so the caller must have checked lbScoreStatus.
hr::Routine GameController::_ShowScoreStatus(float timer, glm::vec4 color) {
    hr::Node &label = lbScoreStatus->node();
    auto place = [&](float y, float scale, float alpha) {
        label.SetLocalPosition({0, y, 0});
        label.SetLocalScale(glm::vec3(scale));
        lbScoreStatus->color = {glm::vec3(color), alpha};
    };
    if (timer > 0) {
        place(scoreStatusMin, 0.7f, 1);
        struct Phase {
            float y0, y1, s0, s1, a0, a1;
        };
        static constexpr Phase kPhases[] = {{scoreStatusMin, scoreStatusMax, 0.7f, 1, 1, 1},
                                            {scoreStatusMax, 600, 1, 0.8f, 1, 1},
                                            {600, 600, 0.8f, 0.8f, 1, 0}};
        for (const Phase &phase : kPhases)
            for (float t = 0; t < 1;) {
                t += hr::Time::deltaTime() / timer;
                // The last frame usually carries t past 1; the clamp makes each phase end exactly
                // on its end values, where the next one begins.
                float k = std::min(t, 1.0f);
                place(glm::mix(phase.y0, phase.y1, k), glm::mix(phase.s0, phase.s1, k),
                      glm::mix(phase.a0, phase.a1, k));
                co_await hr::NextFrame{};
            }
    }
    // Scale and alpha 0 leave the label invisible, also when timer is 0 and the phases were
    // skipped.
    place(600, 0, 0);
}

// Sends an icon from the ball's place on screen to the bar. Without a ball or a camera it starts
// from zero, and without an effect layer nothing flies. The type travels as an int and is cast
// back to FlatEffectType here.
void GameController::FlyIcon(hr::Node *bar, int type) {
    FlatEffect *layer = FlatEffect::Instance;
    if (!layer)
        return;
    glm::vec3 from(0.0f);
    if (BallController *ball = BallController::Instance; ball && mainCamera)
        from = mainCamera->WorldToScreenPoint(ball->node().Position());
    glm::vec3 to = bar ? bar->LocalPosition() : glm::vec3(0.0f);
    layer->AddEffectInGame(to, from, bar, static_cast<FlatEffectType>(type));
}

// A negative amount lowers the total but flies no icon; zero changes nothing.
void GameController::AddGold(int amount) {
    totalGold += amount;
    if (amount > 0)
        FlyIcon(goldBar, static_cast<int>(FlatEffectType::INGAME_GOLD));
}

void GameController::AddMistery(int value) {
    misteryCount += value;
    if (value > 0)
        FlyIcon(misteryBar, static_cast<int>(FlatEffectType::INGAME_MISTERY));
}

// Counts twice: noteCount is for this run and goes back to 0 in ResetValue, while the
// achievement's count is read, raised by one and written back, and the reset leaves it alone.
void GameController::AddNote() {
    ++noteCount;
    AchievementData::SetInt(AchievementType::NOTE_EVENT, AchievementData::GetInt(AchievementType::NOTE_EVENT) + 1);
    FlyIcon(noteBar, static_cast<int>(FlatEffectType::INGAME_NOTE));
}

void GameController::CheckMisteryReward(float delay) {
    hr::Log::Info("Mistery Count: {}", misteryCount);
    StartRoutine(_CheckMisteryReward(delay));
}

// The count is tested after the wait, so a box added during the delay still opens the reward.
hr::Routine GameController::_CheckMisteryReward(float delay) {
    if (delay != 0)
        co_await hr::Seconds{delay};
    if (misteryCount > 0)
        if (MisteryBoxReward *reward = MisteryBoxReward::Instance)
            reward->Init();
}

// Rolls the segments in order until MaxBox boxes are given, so an early success can keep later
// segments from being rolled: with MaxBox 1 and a box on segment 0, segments 1 and 2 stay empty. A
// percent of 0 skips the roll.
void GameController::GenerateMisteryBox() {
    misteryBox = {false, false, false};
    if (const Song *song = SelectedSong(); song && song->MaxBox >= 1) {
        const int percents[3] = {song->BoxPercent1, song->BoxPercent2, song->BoxPercent3};
        int given = 0;
        for (int i = 0; i < 3 && given < song->MaxBox; ++i) {
            if (percents[i] == 0)
                continue;
            if (UISupport::RandomByPercent(percents[i])) {
                misteryBox[static_cast<size_t>(i)] = true;
                ++given;
            }
        }
    }
    // This overrides the song's draw and its MaxBox: all three slots are filled. The backup is
    // taken afterwards, so it holds the final slots.
    if (!GSetting::IsRelease || GSetting::IsUseContentTool)
        misteryBox = {true, true, true};
    misteryBoxBackup = misteryBox;
}

void GameController::UpdateProgress() {
    if (progressBarFill && InfiniteRun::Instance)
        progressBarFill->fillAmount = InfiniteRun::Instance->GetProgress();
}

// percent is a fraction of the bar, not a number out of 100: 0.5 puts the star at 215 of the 430
// units.
void GameController::SetStarPosition(int id, float percent) {
    if (id < 0 || id > 2 || !stars[static_cast<size_t>(id)])
        return;
    stars[static_cast<size_t>(id)]->node().SetLocalPosition({0, percent * kProgressBarLength, 0});
}

// A win or a finished first round (speed step 1 or more) gives three stars. Otherwise the song
// time decides: inside the second segment one star, inside the third two, and still in the first
// none.
int GameController::GetStar() const {
    InfiniteRun *run = InfiniteRun::Instance;
    if (isWin || (run && run->currSpeedStep >= 1))
        return 3;
    // Entries 1 and 2 are read below, so a list shorter than three must leave here.
    if (!run || run->ListSplineSettings.size() < 3)
        return 0;
    float clock = run->positionTimer;
    const SplineSetting &second = run->ListSplineSettings[1];
    const SplineSetting &third = run->ListSplineSettings[2];
    if (clock > second.StartTime && clock <= second.EndTime)
        return 1;
    if (clock > third.StartTime && clock < third.EndTime)
        return 2;
    return 0;
}

void GameController::ShowEndlessMode() {
    int step = InfiniteRun::Instance ? InfiniteRun::Instance->currSpeedStep : 0;
    SetText(endlessModeLb, LocalizationManager::GetString("ENDLESS_MODE") + " " +
                               LocalizationManager::GetString("ROUND") + " " + std::to_string(step));
    if (endlessMode)
        StartRoutine(_ShowEndlessMode(1));
}

// Fades the banner in over timer seconds to 0.8 and out over as many again. The caller has checked
// endlessMode.
hr::Routine GameController::_ShowEndlessMode(float timer) {
    auto alpha = [this](float a) {
        if (endlessModeBg)
            endlessModeBg->SetAlpha(a);
        if (endlessModeLb)
            endlessModeLb->SetAlpha(a);
    };
    if (timer > 0) {
        // Alpha goes to 0 before the node is activated, so the banner does not flash at its old
        // strength.
        alpha(0);
        endlessMode->SetActive(true);
        for (int phase = 0; phase < 2; ++phase)
            for (float t = 0; t < 1;) {
                t += hr::Time::deltaTime() / timer;
                float k = std::min(t, 1.0f);
                alpha(phase == 0 ? 0.8f * k : 0.8f * (1 - k));
                co_await hr::NextFrame{};
            }
    }
    if (endlessMode)
        endlessMode->SetActive(false);
}

// Clears the run's counters and end flags. It goes through SetScore so that the label is cleared
// with the number, and the bars are written to match.
void GameController::ResetValue() {
    SetScore(0);
    totalGold = 0;
    misteryCount = 0;
    noteCount = 0;
    SetBarValue(goldBar, "0");
    SetBarValue(misteryBar, "0");
    isShowEndGame = false;
    isWin = false;
    // Outside a release build a god mode switched on by other means survives this line.
    if (GSetting::IsRelease)
        GSetting::IsGodMode = false;
    // A cut try's god mode never reaches the next run.
    NoteEventTry::EndTryGodMode();
}

void GameController::ResetObject() {
    hr::Log::Info("ResetObject");
    // The fade is held as an Image, so its node is taken only when the image exists; null entries
    // are then skipped like the rest.
    for (hr::Node *n : {fadeEndGameEffect ? &fadeEndGameEffect->node() : nullptr, goldBar, misteryBar, noteBar,
                        objEndGameEffect_1, objEndGameEffect_2})
        if (n)
            n->SetActive(false);
}
