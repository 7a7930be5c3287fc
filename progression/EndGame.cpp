/*
 * Runs the results screen after a song: it stores the run's result, plays the reveal and pays out
 * the gold. Init resets the per-run fields, writes the record and then starts the sequence itself
 * or leaves that to the mystery-box window, which comes back through CheckAchievement. From there
 * the work is a chain of routines: _CheckAchievement starts RunAnimation and the button slide, and
 * RunAnimation starts the score count and one routine per star. They share starCount, goldCount
 * and creditPending_, so these must belong to one run before any routine starts. CreditGold can be
 * reached from several ends of the chain and pays only while creditPending_ is set.
 */
#include "progression/EndGame.h"

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/CoreUser.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/TextResource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/PropertyReader.h"
#include "platform/services/Json.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/services/SocialLogin.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/ChallengeUI.h"
#include "run/GameController.h"
#include "run/road/InfiniteRun.h"
#include "shell/AniFade.h"
#include "shell/FlatEffect.h"
#include "shell/Tween.h"
#include "shell/UISupport.h"
#include "shop/MisteryBoxReward.h"
#include "shop/PremiumShop.h"
#include "songs/audio/SoundManager.h"
#include "songs/catalogue/Song.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace {

// This plain overload wins over the template below for a node pointer, so the template is left for
// components, which reach their node through node(). Both accept null, so callers can pass parts
// that were not found.
void SetShown(hr::Node *node, bool shown) {
    if (node)
        node->SetActive(shown);
}

template <class T> void SetShown(T *part, bool shown) {
    if (part)
        part->node().SetActive(shown);
}

void ShowSnow(bool shown) {
    if (FlatEffect *layer = FlatEffect::Instance)
        SetShown(layer->snowDrop, shown);
}

void AnchorTopCentre(hr::Node *group, float x) {
    if (!group)
        return;
    // The anchor is set before the offset because the offset is measured from it: with the anchor
    // at the middle of the top edge, y = -980 lies 980 units below that edge.
    hr::RectTransform &rect = hr::RectTransform::Of(*group);
    rect.SetAnchors({0.5f, 1.0f});
    rect.SetAnchoredPosition({x, EndGame::kGroupY});
}

// The song whose stars the two Jingle Bells counters count: a catalogue setting. Empty (logged)
// when the settings do not name it, so no run counts.
std::string JingleBellsPath() {
    auto text = TextResource::Load(PlayerData::kCatalogueSettings);
    if (!text) {
        hr::Log::Warning("EndGame: {}", text.ErrorMessage());
        return {};
    }
    auto doc = hr::ParseJson(*text, PlayerData::kCatalogueSettings);
    if (!doc) {
        hr::Log::Warning("EndGame: {}", doc.ErrorMessage());
        return {};
    }
    auto path = hr::JsonGet<std::string>(*doc, "jingleBellsSong");
    if (!path) {
        hr::Log::Warning("EndGame: {}", path.ErrorMessage());
        return {};
    }
    return *path;
}

// The event counts as open while its flag is set and fewer than 3 notes are earned: at 2 the note
// group still shows, at 3 LayOutGroups hides it and centres the gold.
bool MusicEventOpen() { return GSetting::isEventNote && AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) < 3; }

// For counters that add up over runs. The sum saturates, so a counter near the int limit stays
// there instead of wrapping to a negative value.
void RaiseBy(AchievementType counter, int by) {
    AchievementData::SetInt(counter, hr::AddSaturating(AchievementData::GetInt(counter), by));
}

// For counters that hold a best value: with 900 stored, a run of 700 or of 900 writes nothing and
// a run of 950 replaces it.
void RaiseTo(AchievementType counter, int value) {
    if (value > AchievementData::GetInt(counter))
        AchievementData::SetInt(counter, value);
}

} // namespace

EndGame::EndGame() {
    // The first screen alive keeps Instance, and a second one does not take it over. The
    // destructor clears it only for its owner, so destroying a second screen leaves the first one
    // reachable.
    if (!Instance)
        Instance = this;
}

EndGame::~EndGame() {
    if (Instance == this)
        Instance = nullptr;
}

void EndGame::ReadTemplate(EndGame &screen, hr::PropertyReader &values) {
    SettingUI::ReadTemplate(screen, values);
    // The current value is passed as the default, so a template without the key keeps the sprite
    // name set in the class.
    screen.bgEndGameWin = values.String("bgEndGameWin", screen.bgEndGameWin);
    screen.bgEndGameLose = values.String("bgEndGameLose", screen.bgEndGameLose);
}

void EndGame::Awake() {
    // A screen made in code (a test's) has no parts to find.
    if (!node().Find("Window"))
        return;
    SettingWindow();
    // Must run before the listeners are added and before the fade list is filtered, since both use
    // the pointers it fills.
    FindParts();
    if (btnHome)
        btnHome->onClick.AddListener(this, [this] { BtnHome_Click(); });
    if (btnReplay)
        btnReplay->onClick.AddListener(this, [this] { BtnReplay_Click(); });
    if (btnReplayAds)
        btnReplayAds->onClick.AddListener(this, [this] { BtnReplayAds_Click(); });
    if (btnShare)
        btnShare->onClick.AddListener(this, [this] { BtnShare_Click(); });
    if (btnNewSongPlay)
        btnNewSongPlay->onClick.AddListener(this, [this] { BtnNewSongPlay_Click(); });
    if (btnNewSongUnlock)
        btnNewSongUnlock->onClick.AddListener(this, [this] { BtnNewSongUnlock_Click(); });
    if (btnBuySong)
        btnBuySong->onClick.AddListener(this, [this] { BtnBuySong_Click(); });
    if (btnUnlockedSong_1)
        btnUnlockedSong_1->onClick.AddListener(this, [this] { BtnPlayUnlockedSong1_Click(); });
    if (btnUnlockedSong_2)
        btnUnlockedSong_2->onClick.AddListener(this, [this] { BtnPlayUnlockedSong2_Click(); });
    SetShown(btnBuySong, false);
    // Images whose colour the screen sets itself stay out of the window's fades.
    if (aniFade) {
        // The stars are driven by RunAnimation and _ShowStar, which write their colour and alpha
        // directly. If the window's fade also held them, two writers would compete for the same
        // colour.
        std::vector<hr::Image *> own(stars.begin(), stars.end());
        for (std::string_view path : {"Window/Buttons/BtnHome/Icon", "Window/Buttons/BtnShare/Icon",
                                      "Window/SongUnlock/BG", "Window/SongUnlock/Line/0", "Window/SongUnlock/Line/1"})
            own.push_back(Bind<hr::Image>(path));
        // The null test keeps a missing image from matching list entries whose own Get() is null,
        // which would remove entries that have nothing to do with it.
        for (hr::Image *image : own)
            if (image)
                std::erase_if(aniFade->listImage,
                              [image](const hr::Ref<hr::Image> &ref) { return ref.Get() == image; });
    }
    // The button row starts 530 units below its resting place, and _ShowButton slides it up by
    // that distance. These assignments replace whatever the two fields held before Awake.
    startButtonPos = {0.0f, -1300.0f, 0.0f};
    endButtonPos = {0.0f, -770.0f, 0.0f};
    showAdsCount = 0;
}

// The paths are the contract with the template: renaming a node there leaves its pointer null
// here. Code that uses these pointers tests them, so a missing part drops out of the screen
// without stopping the sequence.
void EndGame::FindParts() {
    windowBackground_ = Bind<hr::Image>("Window/Background");
    lbSongName = Bind<hr::Text>("Window/SongName");
    lbTotalScore = Bind<hr::Text>("Window/TotalScore");
    lbBestScore = Bind<hr::Text>("Window/BestScore");
    objNewRecord = Bind<hr::Node>("Window/NewRecord");
    objGold = Bind<hr::Node>("Window/Gold");
    lbGold = Bind<hr::Text>("Window/Gold/Value");
    objNote = Bind<hr::Node>("Window/Note");
    lbNote = Bind<hr::Text>("Window/Note/Value");
    for (size_t i = 0; i < stars.size(); ++i)
        stars[i] = Bind<hr::Image>("Window/Stars/" + std::to_string(i));
    lbCongratulation = Bind<hr::Text>("Window/Congratulation");
    lbDescription = Bind<hr::Text>("Window/Description");
    objNewSong = Bind<hr::Node>("Window/NewSong");
    lbNewSongName = Bind<hr::Text>("Window/NewSong/Name");
    btnNewSongPlay = Bind<hr::Button>("Window/NewSong/BtnPlay");
    btnNewSongUnlock = Bind<hr::Button>("Window/NewSong/BtnUnlock");
    lbTryPlayTitle = Bind<hr::Text>("Window/TryPlayTitle");
    lbTryPlayDescription = Bind<hr::Text>("Window/TryPlayDescription");
    btnBuySong = Bind<hr::Button>("Window/BtnBuySong");
    objUnlockedSong = Bind<hr::Node>("Window/SongUnlock");
    objUnlockedSong_1 = Bind<hr::Node>("Window/SongUnlock/Song1");
    objUnlockedSong_2 = Bind<hr::Node>("Window/SongUnlock/Song2");
    // The unlocked-song rows have no child button: the row node itself carries the Button
    // component, so it is looked up on the row.
    btnUnlockedSong_1 = objUnlockedSong_1 ? objUnlockedSong_1->GetComponent<hr::Button>() : nullptr;
    btnUnlockedSong_2 = objUnlockedSong_2 ? objUnlockedSong_2->GetComponent<hr::Button>() : nullptr;
    tranButtons = Bind<hr::Node>("Window/Buttons");
    btnHome = Bind<hr::Button>("Window/Buttons/BtnHome");
    btnReplay = Bind<hr::Button>("Window/Buttons/BtnReplay");
    btnReplayAds = Bind<hr::Button>("Window/Buttons/BtnReplayAds");
    btnShare = Bind<hr::Button>("Window/Buttons/BtnShare");
}

// CreditGold returns at once when the gold was already paid, so quitting after the last star does
// not pay twice.
void EndGame::OnApplicationQuit() { CreditGold(); }

// Reads the live controller when there is one and otherwise the value Init stored, so the sequence
// can still finish without a controller. RunGold does the same with goldCount.
int EndGame::RunScore() const { return GameController::Instance ? GameController::Instance->GetScore() : score_; }

int EndGame::RunGold() const { return GameController::Instance ? GameController::Instance->GetGold() : goldCount; }

// ---------------------------------------------------------------------------------------------
// The results sequence

void EndGame::Init() {
    ++initCalls;
    // A replay reuses the screen: what the last one still had running ends here.
    StopAllRoutines();
    // Pays what the previous screen may still owe. It has to come before starCount and goldCount
    // are overwritten below, because the amount is worked out from both.
    CreditGold();
    GameController *game = GameController::Instance;
    const Song *song = GameController::SelectedSong();
    // With no selected song the stored path still identifies the record, and the same path is
    // shown in place of the song's name.
    const std::string path = song ? song->Path : GSetting::SelectedPath;

    // Set before CheckShowAds, because the interstitial rule differs for runs that collected
    // boxes.
    misteryCount = game ? game->GetMistery() : 0;
    if (tranButtons)
        tranButtons->SetLocalPosition(startButtonPos);
    CheckShowAds(0.0f);
    SetShown(window, true);
    SetShown(btnNewSongPlay, false);
    SetShown(btnNewSongUnlock, true);
    UISupport::ShowHeader(true);
    AchievementData::SetCanShow(false);
    UISupport::ShowNotKeptNoticeOnce(); // after the first run, never over its tutorial card

    score_ = game ? game->GetScore() : 0;
    starCount = game ? game->GetStar() : 0;
    const float progress = InfiniteRun::Instance ? InfiniteRun::Instance->GetProgress() : 0.0f;
    const int notes = game ? game->GetNote() : 0;
    LayOutGroups(notes);

    // A try run is left out of the song-result event and the SONG_END counter. Its reward for
    // three stars is the unlock, made here so that it comes before RaiseCounters walks the
    // unlocked songs.
    if (GSetting::IsTryPlay) {
        if (starCount == 3)
            if (PlayerData *profile = PlayerData::Instance)
                profile->UnlockLevel(path);
    } else {
        if (song)
            AnalyticHelper::Song_Result(*song, game ? game->GetComboMax() : 0, misteryCount, progress, score_,
                                        starCount, game ? game->GetGold() : 0);
        if (starCount == 3)
            RaiseBy(AchievementType::SONG_END, 1);
    }

    // Only three stars count as a win. A run with two stars gets the losing background and star
    // sprites, although its stars still pay a bonus.
    const bool win = starCount == 3;
    if (auto sprite = UISupport::GetUISprite(win ? bgEndGameWin : bgEndGameLose); sprite && windowBackground_)
        windowBackground_->sprite = sprite;
    auto starSprite = UISupport::GetUISprite(win ? "star_end_win" : "star_end_lose");
    for (hr::Image *star : stars)
        if (star && starSprite)
            star->sprite = starSprite;
    if (lbSongName)
        lbSongName->text = song ? song->Name : path;

    goldCount = game ? game->GetGold() : 0;
    if (lbGold)
        lbGold->text = std::to_string(goldCount);
    // Armed only now that goldCount and starCount both hold this run's values. From here until
    // CreditGold runs, any exit through Leave, a quit or a new Init pays the gold.
    creditPending_ = true;
    // Comes before the sequence starts: it sets isNewRecord and isNewSong, which _CheckAchievement
    // and RaiseCounters read, and it stores the stars that RaiseCounters then adds up.
    WriteRecord(path, score_, progress);

    ShowOffers();
    ShowUI();

    // Re-arms the one-shot guard before either branch below, since CheckAchievement does nothing
    // while the flag is false.
    isCheckAchievement = true;
    if (misteryCount < 1) {
        CheckAchievement();
    } else if (game && MisteryBoxReward::Instance) {
        game->CheckMisteryReward(0);
    } else {
        // No box window in this scene to hand over to: the boxes cannot be opened, and the
        // screen must not wait for a window that will never call back.
        hr::Log::Warning("EndGame: {} mystery boxes but no mystery-box window; the results go on", misteryCount);
        CheckAchievement();
    }

    // The results sequence is already under way at this point, so an exception from the challenge
    // check is logged and kept from leaving Init.
    try {
        if (ChallengeUI *challenge = ChallengeUI::Instance)
            challenge->CheckChallenge(score_, true);
    } catch (const std::exception &e) {
        hr::Log::Error("EndGame: the challenge check failed: {}", e.what());
    }
}

void EndGame::LayOutGroups(int notes) {
    // Both branches set the gold group's position, because the screen is reused: if the event
    // closes between two runs, the gold must move from x = -150 back to 0.
    if (MusicEventOpen()) {
        SetShown(objNote, true);
        AnchorTopCentre(objGold, -kGroupSideX);
        AnchorTopCentre(objNote, kGroupSideX);
        if (lbNote)
            lbNote->text = std::to_string(notes);
    } else {
        SetShown(objNote, false);
        AnchorTopCentre(objGold, 0.0f);
    }
}

void EndGame::WriteRecord(const std::string &path, int score, float progress) {
    PlayerData *profile = PlayerData::Instance;
    const int oldBest = profile ? profile->GetSongBestScore(path) : 0;
    const int oldStars = profile ? profile->GetSongStar(path) : 0;
    const float oldPercent = profile ? profile->GetSongPercent(path) : 0.0f;
    hr::Log::Info("BestScore: {}", oldBest);
    // A stored best of -1 marks a song with no finished run yet. It also makes a first score of 0
    // a record, since -1 < 0.
    isNewSong = oldBest == -1;
    // The comparison is strict, so equalling the old best is no record and the best-score label is
    // shown instead. Without a profile the old best counts as 0.
    isNewRecord = oldBest < score;
    SetShown(objNewRecord, isNewRecord);
    SetShown(lbBestScore, !isNewRecord);
    if (!isNewRecord && lbBestScore)
        lbBestScore->text = LocalizationManager::GetString("BestScore") + ": " + std::to_string(oldBest);

    // Score, stars and progress are each kept at their own best and may come from different runs:
    // an old 900 with 2 stars and a new 800 with 3 stars store 900 and 3.
    const int newStars = std::max(oldStars, starCount);
    const int newBest = std::max(oldBest, score);
    const float newPercent = std::max(progress, oldPercent);
    hr::Log::Info("bestStar {}", newStars);
    if (!profile)
        return;
    profile->SetSongScore(path, newPercent, newStars, newBest);
    // Sent after the profile is updated, because UploadScores adds up its total from the profile's
    // score list.
    UploadScores(path, newBest);
}

void EndGame::UploadScores(const std::string &path, int newBest) {
    hr::SocialLogin *social = hr::Services::Get().socialLogin;
    if (!social || !social->IsLoggedIn() || !PlayerData::Instance)
        return;
    int total = 0;
    // Negative bests count as 0, so the -1 of an unplayed song does not lower the total: bests of
    // 500, -1 and 300 give 800.
    for (const SongScore &record : PlayerData::Instance->ListSongScore)
        total = hr::AddSaturating(total, std::max(record.BestScore, 0));
    CoreUser *core = CoreUser::instance;
    if (!core || !core->user)
        return;
    std::string boardId = path;
    // Removes the text wherever it occurs, searching from the start again after each removal:
    // "songs/a.mp3" becomes "songs/a". The record in the profile keeps the full path.
    for (size_t at; (at = boardId.find(".mp3")) != std::string::npos;)
        boardId.erase(at, 4);
    const DatabaseUpdates updates = core->user->SaveScores(boardId, newBest, total);
    hr::Log::Info("EndGame: {} leaderboard updates for '{}'", updates.size(), boardId);
}

void EndGame::CheckAchievement() {
    if (!isCheckAchievement)
        return;
    StartRoutine(_CheckAchievement());
}

hr::Routine EndGame::_CheckAchievement() {
    // Lowered before the first wait, so a CheckAchievement call that arrives while this routine is
    // waiting is turned away and the counters are not raised twice.
    isCheckAchievement = false;
    if (ShowsAdsAfterBoxes()) {
        hr::Log::Info("Show Ads");
        co_await hr::Seconds{0.25f};
        RequestInterstitial();
    }
    if (starCount == 3 || isNewRecord)
        ShowSnow(true);
    RaiseCounters();
    // Runs alongside this routine, not before it. The buttons are in place about 0.75 seconds from
    // here, while a third star ends about moveTime + 2.5 seconds from here, so the player can
    // leave mid-sequence; Leave then pays the gold.
    StartRoutine(RunAnimation());
    co_await hr::Seconds{0.5f};
    StartRoutine(_ShowButton(kButtonSeconds));
}

void EndGame::RaiseCounters() {
    RaiseTo(AchievementType::GET_SCORE, RunScore());
    if (PlayerData *profile = PlayerData::Instance) {
        int total = 0;
        int threeStars = 0;
        // Both totals are recounted from the stored records and written as they are, so repeating
        // a song adds nothing twice: songs with 3, 2 and 3 stars give a total of 8 and two
        // three-star songs.
        for (const std::string &path : profile->UnlockedLevel) {
            const int songStars = profile->GetSongStar(path);
            total += songStars;
            threeStars += songStars == 3 ? 1 : 0;
        }
        AchievementData::SetInt(AchievementType::TOTAL_STAR, total);
        AchievementData::SetInt(AchievementType::THREE_STAR, threeStars);
    }
    RaiseTo(AchievementType::COLLECT_GOLD, RunGold());
    if (isNewSong)
        RaiseBy(AchievementType::PLAY_SONG_COUNT, 1);
    if (starCount == 2 || starCount == 3) {
        const std::string jingle = JingleBellsPath();
        // Each result sets only its own counter, and sets it to 1 instead of adding, so further
        // runs of the song change nothing. A three-star run does not also mark the two-star
        // counter.
        if (!jingle.empty() && jingle == GSetting::SelectedPath)
            AchievementData::SetInt(
                starCount == 2 ? AchievementType::TWO_STAR_JINGLE_BELL : AchievementType::THREE_STAR_JINGLE_BELL, 1);
    }
}

hr::Routine EndGame::RunAnimation() {
    co_await hr::Seconds{moveTime + 0.2f};
    // Hides the stars through alpha alone, leaving their nodes active, so that _ShowStar can fade
    // each one in.
    for (hr::Image *star : stars)
        if (star)
            star->color = {1.0f, 1.0f, 1.0f, 0.0f};
    // The float second argument picks the overload that counts the score label. _ShowStar passes
    // two ints and so gets the one that counts the gold label; changing an argument's type would
    // switch labels.
    StartRoutine(_ShowScore(RunScore(), kScoreSeconds));
    hr::Log::Info("Star = {}", starCount);
    if (starCount <= 0) {
        // No star sequence ends this run's screen: its collected gold is credited here.
        CreditGold();
        CheckShowChallege();
        co_return;
    }
    // Every star routine starts now and waits for its own turn: the delays are 0.6, 1.2 and 1.8
    // seconds. With 0.5 seconds of growth each, one star ends about 0.1 seconds before the next
    // begins.
    for (int id = 0; id < starCount && id < static_cast<int>(stars.size()); ++id)
        StartRoutine(_ShowStar(id, kStarSeconds, static_cast<float>(id + 1) * kStarGap));
}

hr::Routine EndGame::_ShowScore(int score, float timer) {
    // The label is held through a Ref and tested at each step, because the count runs over many
    // frames and the label may be gone before it ends.
    hr::Ref<hr::Text> label(lbTotalScore);
    if (label)
        label->text = "0";
    hr::Routine count = Tween::Run(
        timer,
        [label, score](float t) {
            if (!label)
                return false;
            label->text = std::to_string(static_cast<int>(Tween::Lerp(0.0f, static_cast<float>(score), t)));
            return true;
        },
        [label, score] {
            // Writes the exact integer at the end. The steps go through float and drop fractions,
            // and a float cannot hold every integer above 16777216.
            if (label)
                label->text = std::to_string(score);
        });
    co_await std::move(count);
}

hr::Routine EndGame::_ShowStar(int id, float timer, float delay) {
    co_await hr::Seconds{delay};
    hr::Ref<hr::Image> star(stars[static_cast<size_t>(id)]);
    if (star) {
        star->color = {1.0f, 1.0f, 1.0f, 0.0f};
        star->node().SetLocalScale(glm::vec3(3.0f));
    }
    const Song *song = GameController::SelectedSong();
    const int bonuses[3] = {song ? song->StarBonus1 : 0, song ? song->StarBonus2 : 0, song ? song->StarBonus3 : 0};
    // The bonuses are totals for a star count, not amounts to add together. With 50 gold and
    // bonuses of 10, 20 and 30 the label goes 50 to 60, 60 to 70, then 70 to 80, and 80 is what
    // CreditGold pays.
    const int from = hr::AddSaturating(goldCount, id == 0 ? 0 : bonuses[id - 1]);
    const int to = hr::AddSaturating(goldCount, bonuses[id]);
    StartRoutine(_ShowScore(from, to));
    hr::Routine grow = Tween::Run(
        timer,
        [star](float t) {
            if (!star)
                return false;
            star->node().SetLocalScale(glm::vec3(Tween::Lerp(3.0f, 1.0f, t)));
            // The star shrinks from three times its size while it fades in: at t = 0.5 its scale
            // is 2 and its alpha 0.5. The min keeps alpha from passing 1 should t overshoot.
            star->color.a = std::min(t, 1.0f);
            return true;
        },
        nullptr);
    co_await std::move(grow);
    SoundManager::Play(SoundKey::STAR_COLLECT);
    if (star) {
        star->node().SetLocalScale(glm::vec3(1.0f));
        star->color = glm::vec4(1.0f);
    }
    // Only the last star earned closes the sequence. The gold is paid before the challenge window
    // can open over the screen.
    if (starCount == id + 1) {
        CreditGold();
        CheckShowChallege();
    }
}

hr::Routine EndGame::_ShowScore(int startGold, int endGold) {
    // The wait, the 0.2 seconds of growth and the 0.2 seconds of shrinking add up to 0.5, which
    // fits within the 0.6 between stars, so two counts do not write the label at once.
    co_await hr::Seconds{0.1f};
    hr::Ref<hr::Text> label(lbGold);
    hr::Routine up = Tween::Run(
        0.2f,
        [label, startGold, endGold](float t) {
            if (!label)
                return false;
            label->text = std::to_string(
                static_cast<int>(Tween::Lerp(static_cast<float>(startGold), static_cast<float>(endGold), t)));
            label->node().SetLocalScale(glm::vec3(Tween::Lerp(1.0f, 1.3f, t)));
            return true;
        },
        [label, endGold] {
            if (label)
                label->text = std::to_string(endGold);
        });
    co_await std::move(up);
    hr::Routine down = Tween::UniformScale(hr::Ref<hr::Node>(label ? &label->node() : nullptr), 1.3f, 1.0f, 0.2f);
    co_await std::move(down);
}

void EndGame::ShowButton() { StartRoutine(_ShowButton(kButtonSeconds)); }

hr::Routine EndGame::_ShowButton(float timer) {
    hr::Routine slide = Tween::LocalPosition(hr::Ref<hr::Node>(tranButtons), startButtonPos, endButtonPos, timer);
    co_await std::move(slide);
    // Reached only when the slide has finished; this lifts the hold on achievement notices that
    // Init placed.
    AchievementData::SetCanShow(true);
}

int EndGame::GetGoldBonus() const {
    const Song *song = GameController::SelectedSong();
    if (!song)
        return 0;
    // Returns the one bonus that matches starCount, not the sum of those below it. No stars, or a
    // count outside 1 to 3, gives 0.
    switch (starCount) {
    case 1:
        return song->StarBonus1;
    case 2:
        return song->StarBonus2;
    case 3:
        return song->StarBonus3;
    default:
        return 0;
    }
}

void EndGame::CreditGold() {
    if (!creditPending_)
        return;
    // Cleared before anything else so that no later call can pay again. This also holds without a
    // profile: the amount is then logged and not tried again.
    creditPending_ = false;
    PlayerData *profile = PlayerData::Instance;
    // With 50 gold and a two-star bonus of 20 the credit is 70, and a profile holding 100 goes to
    // 170. Both additions saturate, so a huge balance cannot wrap.
    const int credit = hr::AddSaturating(goldCount, GetGoldBonus());
    if (!profile) {
        hr::Log::Error("EndGame: no profile; the run's {} gold is not credited", credit);
        return;
    }
    profile->SetIntValue("PlayerGold", hr::AddSaturating(profile->Gold, credit));
    if (credit > 0)
        AnalyticHelper::Currency_Income(Currency::GOLD, "ingame", credit);
}

void EndGame::CheckShowChallege() {
    const Challenge *challenge = GSetting::CurrentChallenge;
    // The window opens only if the current challenge belongs to the song just played and still has
    // room: with a Cap of 30, an Earn of 29 opens it and 30 does not.
    if (!challenge || challenge->Path != GSetting::SelectedPath || challenge->Earn >= challenge->Cap)
        return;
    if (ChallengeUI *window = ChallengeUI::Instance)
        window->Init();
}

// ---------------------------------------------------------------------------------------------
// Buttons

void EndGame::Leave() {
    // The routines stop before the credit, so a star still growing cannot later reach its end and
    // open the challenge window on a screen the player has left.
    StopAllRoutines();
    CreditGold();
}

void EndGame::BtnHome_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("game_end_home");
    // Comes before the road is cleared and the scene changes, while the selected song that decides
    // the bonus is still the one just played.
    Leave();
    ShowSnow(false);
    UISupport::ShowHeader(false);
    GSetting::IsTryPlay = false;
    GSetting::IsFirstPlay = false;
    if (InfiniteRun *road = InfiniteRun::Instance)
        road->Clear(true);
    UISupport::LoadLevel(UISupport::SCENE_HOME);
}

void EndGame::BtnReplay_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("game_end_replay");
    PlayerData *profile = PlayerData::Instance;
    if (!profile)
        return;
    // While lives are unlimited a replay spends none, so a stored 0 does not stop it.
    if (profile->Live <= 0 && !profile->isInfiniteLive()) {
        PremiumShop::Init(ShopType::NONE, Currency::LIVE);
        return;
    }
    // A replay keeps IsTryPlay set and uses up one of the counted tries; going home is what ends
    // try mode.
    if (GSetting::IsTryPlay) {
        --GSetting::TryPlayCount;
        if (const Song *song = GameController::SelectedSong())
            AnalyticHelper::Song_Try_Replay(*song);
    }
    // Pays the old run before Replay starts a new one, since the next Init overwrites goldCount
    // and starCount.
    Leave();
    UISupport::ShowHeader(false);
    profile->SetIntValue("PlayerLive", profile->Live - 1);
    RaiseBy(AchievementType::SONG_START, 1);
    if (GameController *game = GameController::Instance)
        game->Replay();
    ShowSnow(false);
    Close();
}
