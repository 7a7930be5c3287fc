/*
 * Builds the achievement list from the catalogue, scrolls it to the first claimable row and fills
 * the ranking header of a logged-in player. Awake binds the parts; Init then sets the viewport's
 * insets, calls LoadContent and shows the window. LoadContent swaps the old rows for fresh ones
 * from the pool, and each row's Init adds to claimList, from which MoveToFirstClaim works out
 * where the content goes. allItems holds the rows now out of the pool, so that a rebuild or a
 * close can return them. Ranks and avatar arrive later through callbacks and fill in a window that
 * is already built.
 */
#include "progression/AchievementUI.h"

#include "core/CoreUser.h"
#include "core/GSetting.h"
#include "menus/LeaderboardUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Time.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/services/Http.h"
#include "platform/services/Services.h"
#include "platform/services/SocialLogin.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/AchievementObject.h"
#include "shell/FlatEffect.h"
#include "songs/audio/SoundManager.h"

#include <algorithm>

namespace {

void SetShown(hr::Node *node, bool shown) {
    if (node)
        node->SetActive(shown);
}

// Without an effect layer or a snow node this is false, so closing the window will not try to
// switch the snow on.
bool SnowShown() {
    FlatEffect *layer = FlatEffect::Instance;
    return layer && layer->snowDrop && layer->snowDrop->ActiveSelf();
}

void ShowSnow(bool shown) {
    if (FlatEffect *layer = FlatEffect::Instance)
        SetShown(layer->snowDrop, shown);
}

// LoadContent uses this one step for both the content height and the row spacing; the two must
// agree or the rows drift off the content.
constexpr float kRowStep = AchievementUI::itemHeight + AchievementUI::itemDistance;

} // namespace

// The first window keeps Instance; a later one does not push it out.
AchievementUI::AchievementUI() {
    if (!Instance)
        Instance = this;
}

// Only the holder clears Instance, so destroying a second window leaves the first one reachable.
AchievementUI::~AchievementUI() {
    if (Instance == this)
        Instance = nullptr;
}

// On either early return the parts stay null, and LoadContent then does nothing because contents
// is null.
void AchievementUI::Awake() {
    if (!node().Find("Window"))
        return;
    SettingWindow();
    // A window made in code (a test's) has only its "Window": no parts to find.
    if (!node().Find("Window/Scroll"))
        return;
    viewPort = Bind<hr::RectTransform>("Window/Scroll/Viewport");
    contents = Bind<hr::RectTransform>("Window/Scroll/Viewport/Content");
    objRanking = Bind<hr::Node>("Window/Ranking");
    btnRanking = Bind<hr::Button>("Window/Ranking/BtnRanking");
    sprAvatar = Bind<hr::Image>("Window/Ranking/Avatar");
    lbName = Bind<hr::Text>("Window/Ranking/Name");
    lbRankGlobal = Bind<hr::Text>("Window/Ranking/RankGlobal");
    lbRankFriend = Bind<hr::Text>("Window/Ranking/RankFriend");
    btnCloseSub = Bind<hr::Button>("Window/BtnCloseSub");
    hr::Engine::Get().Pools().Prewarm(kItemTemplate, kPooledRows);
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
    // The leaderboard is looked up at the press, not captured here, so it may be created or
    // destroyed after this window wakes.
    if (btnRanking)
        btnRanking->onClick.AddListener(this, [] {
            if (LeaderboardUI *board = LeaderboardUI::Instance)
                board->Init("Total");
        });
}

float AchievementUI::ViewHeight() const {
    // The viewport stretches: its height is what it shows.
    return viewPort ? viewPort->LocalRect().Height() : 0.0f;
}

void AchievementUI::Init() {
    // Takes over Instance if the window that held it during construction has since been destroyed.
    if (!Instance)
        Instance = this;
    SettingWindow();
    // Read before the snow is hidden, and assigned on every opening so that no earlier value
    // lingers.
    isNeedActiveEffectWhenClose = SnowShown();
    if (isNeedActiveEffectWhenClose)
        ShowSnow(false);
    // The insets decide the height that LoadContent measures, so they are set before it runs.
    if (viewPort) {
        viewPort->SetOffsetMin({0.0f, 200.0f});
        viewPort->SetOffsetMax({0.0f, -690.0f});
    }
    LoadContent(true);

    hr::SocialLogin *social = hr::Services::Get().socialLogin;
    CoreUser *core = CoreUser::instance;
    // The header is only ever switched on here; BtnCloseSub_Click hides it again, so an opening
    // without a login does not show the last player.
    if (social && social->IsLoggedIn() && core && core->user) {
        SetShown(objRanking, true);
        if (lbName)
            lbName->text = core->user->name;
        LoadAvatar(core->user->photoUrl);
        // Dashes cover ranks from an earlier opening until OnLoadRankingDone writes new ones. They
        // are set before the preload is asked for, so a quick answer is not overwritten.
        if (lbRankGlobal)
            lbRankGlobal->text = "-";
        if (lbRankFriend)
            lbRankFriend->text = "-";
        if (LeaderboardUI *board = LeaderboardUI::Instance)
            board->AchievementPreLoad();
    }
    ShowUI();
}

// Rebuilds every row. With isFirstTime false the content keeps its scroll position, so the slide
// after a claim starts from where the player was.
void AchievementUI::LoadContent(bool isFirstTime) {
    if (!contents)
        return;
    const std::vector<Achievement> &catalogue = GSetting::ListAchievement;
    const float H = static_cast<float>(catalogue.size()) * kRowStep;
    const glm::vec2 size = contents->SizeDelta();
    contents->SetSizeDelta({size.x, H});
    // The viewport's insets take effect in the layout: the first build waits for it.
    const float V = ViewHeight();
    if (isFirstTime) {
        glm::vec3 at = contents->node().LocalPosition();
        // A list that fits is centred; a taller one is lowered until its top meets the top of the
        // view. With 12 rows H is 2580, and with V at 1000 the content goes to -790: its top edge
        // at 1290 lands on 500, half the view.
        contents->node().SetLocalPosition({at.x, H <= V ? 0.0f : V * 0.5f - H * 0.5f, at.z});
    }
    // Old rows go back before new ones are taken, so the pool can hand them out again. claimList
    // is emptied too, because each row's Init only appends.
    ReturnRows();
    claimList.clear();
    hr::Pool &pools = hr::Engine::Get().Pools();
    for (size_t i = 0; i < catalogue.size(); ++i) {
        hr::Node *rowNode = pools.Spawn(kItemTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &contents->node());
        AchievementObject *row = rowNode ? rowNode->GetComponent<AchievementObject>() : nullptr;
        // Stops at the first failure. The rows built so far stay in allItems and are returned by
        // the next rebuild or close.
        if (!row) {
            hr::Log::Error("AchievementUI::LoadContent: '{}' gives no achievement row", kItemTemplate);
            if (rowNode)
                pools.Recycle(rowNode);
            return;
        }
        rowNode->SetLocalScale(glm::vec3(1.0f));
        // Centre of row i, counted from the content's middle. For 12 rows, row 0 is at 1192.5, row
        // 1 at 977.5 and row 11 at -1172.5.
        rowNode->SetLocalPosition({0.0f, (H - itemHeight) * 0.5f - kRowStep * static_cast<float>(i), 0.0f});
        // The row's Init reads both itemInfor and the position, so both are set before the call.
        row->itemInfor = catalogue[i];
        row->Init(*this);
        allItems.push_back(row);
    }
    if (isFirstTime)
        MoveToFirstClaim(true);
}

void AchievementUI::MoveToFirstClaim(bool isDirectSet) {
    if (claimList.empty() || !contents)
        return;
    const float V = ViewHeight();
    const float y = static_cast<float>(claimList[0]);
    // A row shows at content y plus its own y, so this target puts its centre on the lower edge of
    // the view. With V at 1000 and y at 117 the target is -617.
    float target = -(V * 0.5f + y);
    // The flag is used up only when there is a row to scroll to. The content then stands one row
    // height higher: -422 in place of -617.
    if (isFirstLoad) {
        target = -(V * 0.5f + y - itemHeight);
        isFirstLoad = false;
    }
    // The scroll view springs a content pulled past its ends back: the target stays within
    // them, so the slide ends where it rests.
    const float H = contents->SizeDelta().y;
    // For H 2580 and V 1000 the limit is 790 either way. A list shorter than the view gives 0 and
    // stays centred.
    const float reach = std::max(0.0f, (H - V) * 0.5f);
    target = std::clamp(target, -reach, reach);
    hr::Node &content = contents->node();
    if (isDirectSet) {
        glm::vec3 at = content.LocalPosition();
        // The exact comparison below works because a finished slide writes the target itself, not
        // an interpolated value.
        content.SetLocalPosition({at.x, target, at.z});
    } else if (content.LocalPosition().y != target) {
        StartRoutine(_MoveContent(target, 0.5f));
    }
}

// Slides linearly over timer seconds. t is the fraction done: with timer 0.5, a frame of 0.1 s
// adds 0.2.
hr::Routine AchievementUI::_MoveContent(float target, float timer) {
    hr::Ref<hr::Node> content(contents ? &contents->node() : nullptr);
    if (!content)
        co_return;
    const float start = content->LocalPosition().y;
    for (float t = 0;;) {
        // Tested on each pass because the content may be destroyed while the routine waits for the
        // next frame.
        if (!content)
            co_return;
        glm::vec3 at = content->LocalPosition();
        if (t >= 1) {
            content->SetLocalPosition({at.x, target, at.z});
            co_return;
        }
        content->SetLocalPosition({at.x, start + (target - start) * std::min(t, 1.0f), at.z});
        co_await hr::NextFrame{};
        t += hr::Time::deltaTime() / timer;
    }
}

// Clearing the list makes a second call harmless: a rebuild after a close finds nothing to recycle
// twice.
void AchievementUI::ReturnRows() {
    hr::Pool &pools = hr::Engine::Get().Pools();
    for (AchievementObject *row : allItems)
        pools.Recycle(&row->node());
    allItems.clear();
}

void AchievementUI::BtnCloseSub_Click() {
    ++closeCalls;
    SoundManager::Play(SoundKey::CLICK);
    if (isNeedActiveEffectWhenClose)
        ShowSnow(true);
    ReturnRows();
    if (objRanking && objRanking->ActiveSelf())
        objRanking->SetActive(false);
    Close();
}

void AchievementUI::OnLoadRankingDone(const std::vector<std::string> &ranks) {
    // The texts are kept even when too few came; the labels change only when both ranks are there.
    rankingTexts = ranks;
    if (ranks.size() < 2) {
        hr::Log::Warning("AchievementUI::OnLoadRankingDone: {} ranks, 2 expected", ranks.size());
        return;
    }
    if (lbRankGlobal)
        lbRankGlobal->text = ranks[0];
    if (lbRankFriend)
        lbRankFriend->text = ranks[1];
}

void AchievementUI::LoadAvatar(const std::string &address) {
    hr::Log::Info("Avatar: {}", address);
    // The address comes from the social back end: only a secure one is fetched.
    if (!address.starts_with("https://")) {
        hr::Log::Warning("AchievementUI: the avatar address is not https; no picture");
        return;
    }
    hr::Http *http = hr::Services::Get().http;
    if (!http)
        return;
    hr::HttpRequest request;
    request.url = address;
    request.timeoutSeconds = 30.0;
    request.maxBytes = kAvatarBytes;
    // The answer may come after the window is gone, so the callback holds a reference it can test
    // in place of a bare this.
    hr::Ref<AchievementUI> self(this);
    (void)http->Get(request, [self](const hr::HttpResponse &response) {
        AchievementUI *window = self.Get();
        if (!window)
            return;
        if (!response.Ok()) {
            hr::Log::Warning("{}", response.error);
            return;
        }
        hr::Log::Info("LoadAvatar");
        // The bytes are viewed, not copied, so decoding happens inside the callback while the
        // response exists.
        const auto *bytes = reinterpret_cast<const uint8_t *>(response.body.data());
        auto texture = hr::Texture::DecodePng({bytes, response.body.size()}, "avatar");
        // On a failed request or decode the image keeps the sprite it had.
        if (!texture) {
            hr::Log::Warning("AchievementUI: the avatar is no picture: {}", texture.ErrorMessage());
            return;
        }
        if (window->sprAvatar)
            window->sprAvatar->sprite =
                hr::Sprite::WholeTexture("avatar", std::make_shared<hr::Texture>(std::move(*texture)));
    });
}
