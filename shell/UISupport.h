#pragma once
// The application-wide UI helper, created in the launch scene and kept for the whole
// application (its node is a root canvas kept across scenes). It owns:
// - the scene changes: a full-screen cover fades in, the next scene loads behind it (for the
//   game scene, after the selected song's files are in place), and the cover fades out when the
//   new scene reports that it is ready; one change at a time (a change asked for while one is
//   under way is refused, so a double tap starts one download and spends one life);
// - the popup factory (popups by name from "Prefabs/Popup/" + name, or created at once), drawn
//   above the covers so that an error notice raised behind a cover can be seen and closed;
// - the currency header with the life countdown, and the waiting overlay;
// - the back key, tested once a frame here only;
// - the generic interface tweens (one rule for all of them, Tween.h).
//
// Its operations are class-wide and act on the live instance; without one they do nothing, and
// without its template parts (a helper made in code) they only record what they were asked.
//
// Template: the UISupport node holds "Header" (bars "LiveBar", "GoldBar", "DiamondBar", each
// with "Value" and "BtnMore"; "LiveBar/CountDown"), "1.BlackBackground" (with a "Loading"
// text), "2.TutorialBackground" (with "Label" holding "LbDownloading" and "LbLoading",
// "Loading" with "Fill" and "Pin", and "Hands"), the popup layer "PopupUI" and the waiting
// overlay "ObjAdsSupport", in that drawing order; optionally "UICamera".

#include "core/Language.h"
#include "core/VIDEOREWARD.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "progression/Achievement.h"
#include "shop/Currency.h"
#include "shop/SaleType.h"
#include "shop/ShopItem.h"

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {
class Button;
class Image;
class Node;
class RectTransform;
class Sprite;
class SpriteAtlas;
class Text;
class Texture;
} // namespace hr

class NoticeMessage;
enum class NoticeMessageId : int32_t;
struct SaleItem;
struct FileObjectItem;

class UISupport : public hr::Component {
public:
    static UISupport *Instance;

    // Scene and popup names; a popup's name is also its template under "Prefabs/Popup/".
    static constexpr std::string_view SCENE_HOME = "1.Home";
    static constexpr std::string_view SCENE_GAME = "2.Game";
    static constexpr std::string_view POPUP_PAUSE = "PauseGame";
    static constexpr std::string_view POPUP_NOTICE = "NoticeMessage";
    static constexpr std::string_view POPUP_CONTINUE_PLAY = "ContinuePlay";
    static constexpr std::string_view POPUP_CHOOSE_LANGUAGE = "ChooseLanguage";
    static constexpr std::string_view POPUP_REMOVE_ADS = "RemoveADS";
    static constexpr std::string_view POPUP_IMPORT_MUSIC = "ImportMusic";
    static constexpr std::string_view POPUP_CHOOSE_BTN_MODE = "ChooseBtnMode";
    static constexpr std::string_view POPUP_DELETE_SONG = "DeleteSong";
    static constexpr std::string_view POPUP_ACHIEVEMENT_UNLOCK = "AchievementUnlock";
    static constexpr std::string_view POPUP_ACHIEVEMENT_NOTICE = "AchievementNotice";
    static constexpr std::string_view POPUP_RECEIVE_CURRENCY = "ReceiveCurrency";
    static constexpr std::string_view POPUP_RECEIVE_SPECIAL = "ReceiveSpecial";
    static constexpr std::string_view POPUP_RATE_US = "RateUs";
    static constexpr std::string_view POPUP_FORCE_UPDATE = "ForceUpdate";
    static constexpr std::string_view POPUP_SYSTEM_NOTICE = "SystemMessage";
    static constexpr std::string_view POPUP_SALE = "SalePopup";
    static constexpr std::string_view POPUP_UNLOCK_EVENT_SONG = "UnlockEventSong";
    static constexpr std::string_view POPUP_NOTE_EVENT_UI = "NoteEventUI";
    static constexpr std::string_view POPUP_NOTE_EVENT_TRY = "NoteEventTry";
    static constexpr std::string_view POPUP_CREDIT = "Credit";
    static constexpr std::string_view kPopupFolder = "Prefabs/Popup/";

    // Design-canvas units, set when the helper is created. Only topPos is used: where a popup's
    // window waits before it shows.
    static inline glm::vec3 rightPos{0.0f};
    static inline glm::vec3 leftPos{0.0f};
    static inline glm::vec3 topPos{0.0f};
    static inline glm::vec3 bottomPos{0.0f};

    // Seconds of each cover's fade in and out.
    static constexpr float kCoverSeconds = 0.5f;

    // --- covers and the song-file check (borrowed parts of the template)
    hr::Image *BlackBackground = nullptr;
    hr::Text *LoadingText = nullptr;
    hr::Image *TutorialBackground = nullptr;
    std::vector<hr::Text *> tutorialLbs;
    std::vector<hr::Image *> handSprs;
    hr::Image *LoadingBg = nullptr;
    hr::Image *LoadingFill = nullptr;
    hr::Image *LoadingPin = nullptr;
    hr::Node *LbDownloading = nullptr;
    hr::Node *LbLoading = nullptr;
    // The cover of the change in progress or last made; none before the first one.
    hr::Image *currBackground = nullptr;
    bool isLoadingResource = false;
    bool isPausePopupShow = false;
    bool isNeedGameResume = false;
    float musicTimer = 0; // seconds of music saved when the back key paused a run

    // --- popup layer, header, overlay
    hr::Node *popupParent = nullptr;
    std::shared_ptr<hr::SpriteAtlas> uiAtlas;
    std::shared_ptr<hr::SpriteAtlas> eventAtlas;
    hr::Node *uiCamera = nullptr;
    int screenHeight = 1920;
    int screenWidth = 1080;
    hr::Node *header = nullptr;
    hr::Node *liveBar = nullptr;
    hr::Node *goldBar = nullptr;
    hr::Node *diamondBar = nullptr;
    hr::Text *lbGold = nullptr;
    hr::Text *lbDiamon = nullptr;
    hr::Text *lbLive = nullptr;
    hr::Text *lbLiveCountDown = nullptr;
    hr::Button *btnMoreGold = nullptr;
    hr::Button *btnMoreDiamon = nullptr;
    hr::Button *btnMoreLive = nullptr;
    bool isPassShowCurrency = false; // the next header refresh is skipped once
    hr::Node *objAdsSupport = nullptr;
    std::shared_ptr<hr::Texture> avatarHolderTex;
    // The kind of the rewarded advert requested last, and the song its unlock advert is for.
    VIDEOREWARD videoReward = VIDEOREWARD::BUY_ITEM;
    std::string videoUnlockLevel;
    // Start and end of the flying icons of the next grant, and their number.
    glm::vec3 sourcePos{0.0f};
    glm::vec3 targetPos{0.0f};
    int flatEffectCount = 1;

    // --- what the helper was asked, most recent last (the last kRecordLimit of each kind)
    static constexpr size_t kRecordLimit = 64;
    struct LiveCountDown {
        std::string text;
        bool isInfinite = false;
    };
    struct Special {
        Currency type = Currency::NONE;
        int id = 0;
    };
    int showCurrencyCalls = 0;
    std::vector<LiveCountDown> liveCountDowns;
    std::vector<Special> receiveSpecials;
    std::vector<std::optional<Achievement>> achievementNotices;
    std::vector<std::string> loadedLevels;
    std::vector<std::string> notices;
    std::vector<std::string> popups; // names asked of ShowPopup
    int loadResourceDoneCalls = 0;
    std::vector<ShopItem> paidItems;
    int hideOverlayCalls = 0;

    UISupport();
    ~UISupport() override;
    UISupport(const UISupport &) = delete;
    UISupport &operator=(const UISupport &) = delete;

    void Awake() override;
    void Start() override;
    // The back key, and the progress bar while the song files are checked.
    void Update(float deltaTime) override;

    // --- scene changes
    // Changes scene behind a cover ("1.Home" or "2.Game"). Refused (logged) while another change
    // is under way.
    static void LoadLevel(std::string_view sceneName);
    // A change's cover is in, or its scene is being loaded.
    [[nodiscard]] static bool IsChangingScene();
    // A scene-change cover is up (coming in, over a load, or fading out).
    [[nodiscard]] static bool IsCoverShown();
    // The new scene is ready: the cover fades out (nothing when no cover was ever shown).
    static void LoadLevelDone();
    // The song-file check of the game scene (started by the change itself).
    static void CheckResource();
    // The selected song's files are in place: the game scene loads.
    static void LoadResourceDone();
    // The progress bar, 0 to 1; the pin travels from -355 to 355 design units.
    static void SetFillAmount(float amount);
    static void SetTutorialAlpha(float alpha);
    // Continues a run paused by the back key.
    static void Resume();
    // After `delay` seconds: music out over 0.5 s, the file rows dropped, the selected song stored
    // as the last song, and a change to the game scene.
    static void PlayWithDelay(float delay);

    // --- popups
    // Creates the popup `name` after `delay` seconds (one frame later for 0) and runs its
    // initialiser when its condition holds; nothing is created otherwise.
    static void ShowPopup(std::string_view name, float delay);
    static void ShowNoticeMessage(NoticeMessageId messageId);
    static void ShowNoticeMessage(std::string_view message);
    // The one notice that what the player does is not kept (the data folder or its preferences
    // store cannot be written): "DATA_NOT_KEPT", once a program run, closing only closes. Shown
    // by the home screen and the results, so never over the first run's tutorial card.
    static void ShowNotKeptNoticeOnce();
    // One achievement, or none for "several achievements".
    static void ShowAchievementNotice(const std::optional<Achievement> &achievement);
    static void ShowSystemMessage(std::string_view message);

    // --- sharing
    // The capture for a share sheet: one frame on, at the end of that frame, the screen at twice
    // its resolution goes to "screenshot.png" in the data folder. No platform of this game has a
    // share sheet to hand it to, so the sequence ends there (it waits as the phone's would).
    static constexpr std::string_view kShareFileName = "screenshot.png";
    static void ShareScreenShot();
    static void ShowReceiveCurrency(Currency earnType1, int earn1, int count1, Currency earnType2, int earn2,
                                    int count2);
    // The reward popup of a ball or road.
    static void ShowReceiveSpecial(Currency earnType, int earnId);

    // --- header and overlay
    static void ShowCurrency();
    static void ShowLiveCountDown(std::string_view text, bool isInfinite);
    // Lays the header out for diamonds on or off (remote ActiveDiamond).
    static void ReloadHeader();
    static void ShowHeader(bool shown);
    static void ShowOverlay();
    // Also lets the play-time clock go on.
    static void HideOverlay();

    // --- the grant of bought and earned items (UISupport_Pay.cpp)
    // Takes a price of GOLD, DIAMOND or LIVE from its balance: true when it was taken. The price
    // is compared with the balance as a real number and the balance loses it cut toward zero
    // (2.5 needs 3 and takes 2). A balance too small opens the premium shop on that currency; any
    // other price currency, a price below 0 and a write the profile refuses take nothing and
    // give false. Lives are taken even while plays cost none (VIP, 24-hour lives): a price is a
    // purchase. Grant only after true.
    [[nodiscard]] static bool Debit(Currency priceType, float price);
    // Grants a shop row (Pay), records the purchase and refreshes the premium shop's balances.
    static void OnPayFinish(const ShopItem &itemInfor);
    // Grants a bought sale pack and its bonus, and records the sale.
    static void OnPayFinish(const SaleItem &item, SaleType saleType);
    // The grant proper, by the row's EarnType; then the sale window closes (CloseSalePopup).
    static void Pay(const ShopItem &itemInfor);
    // Flies flatEffectCount icons of the row's GOLD, DIAMOND or LIVE from sourcePos into its
    // header bar (targetPos is set to the bar's "Icon"), 0.1 s apart.
    static void PayShowReceiveCurrency(const ShopItem &item);
    // flatEffectCount diamond icons while diamonds are on (remote ActiveDiamond), else gold,
    // from sourcePos to targetPos, both set by the caller.
    static void DailyShowReceiveCurrency();
    // `count` icons of GOLD, DIAMOND or LIVE from sourcePos to targetPos, set by the caller.
    static void AchievementShowReceiveCurrency(Currency currency, int count);
    // The big sprite of a sale pack's reward; null for a currency that has none.
    [[nodiscard]] static std::shared_ptr<hr::Sprite> GetIconByCurrency(Currency currency);
    // Buys the music event's prize song with real money (store product `iap`). Its completion,
    // which unlocks the song, belongs to the results screen's event-song purchase; until that is
    // in, the request is recorded here and logged.
    static void BuyEventSong(std::string_view iap);
    std::vector<std::string> eventSongPurchases;
    // After 0.5 s the sale window closes (whether or not it was open).
    static void CloseSalePopup();
    // The world position of an interface node brought into the flying-icon layer: through
    // uiCamera when the helper has one, else read as the screen point of an overlay canvas.
    [[nodiscard]] static glm::vec3 ToAnimationPos(const hr::Node &node);

    // --- tweens (timed sequences of the helper; see Tween.h). A tween of an object that is
    // destroyed meanwhile ends without touching it.
    static void MoveToPos(hr::Node *transform, glm::vec3 position, float duration);
    static void Move(hr::Node *transform, glm::vec3 from, glm::vec3 to, float duration);
    static void MoveRectAnimation(hr::RectTransform *rect, glm::vec3 from, glm::vec3 to, float duration);
    static void Scale(hr::Node *transform, float from, float to, float duration);
    static void ScaleAnimation(hr::Node *transform, float from, float to, float duration);
    static void Fade(hr::Image *image, float from, float to, float duration);
    static void FadeText(hr::Text *text, float from, float to, float duration);
    // World Euler angles, interpolated angle by angle.
    static void Rotate(hr::Node *transform, glm::vec3 from, glm::vec3 to, float duration);
    // The font size interpolated and truncated toward zero.
    static void ChangeTextSize(hr::Text *text, int startSize, int endSize, float duration);
    // Turns the object about its depth axis by up to 10 degrees either way each frame, then puts
    // back the rotation it had.
    static void Shake(hr::Node *transform, float duration);

    // --- small operations
    [[nodiscard]] static glm::vec4 GetRGBColor(float r, float g, float b, float a);
    // The sprite `name` of the UI atlas; null without a helper or atlas, or for an unknown name.
    [[nodiscard]] static std::shared_ptr<hr::Sprite> GetUISprite(std::string_view name);
    // True for a uniform whole number 0..99 below `percent`.
    [[nodiscard]] static bool RandomByPercent(int percent);
    [[nodiscard]] static float FloadRandom(float min, float max);
    static void DestroyGOByTag(std::string_view tag);
    // The application's store page; empty when the store address is not set.
    [[nodiscard]] static std::string GetAppUrl();
    [[nodiscard]] static std::string GetLanguage(Language language);
    // The data folder followed by "/".
    [[nodiscard]] static std::string GetPersistentPath();
    [[nodiscard]] static std::string GetStreamingPath();

    // --- the developer's music-file browser and its imports (UISupport_MySongs.cpp)
    // The row template of the browser, taken from the object pool.
    std::string fileObjectPrefab = "Prefabs/UI/FileObject";
    static void PrepareShowFileSelector(float waitTime);
    // After `waitTime` seconds, opens the browser when the storage permission is held, or asks
    // for it and opens the browser once granted (nothing when denied).
    hr::Routine ShowFileSelector(float waitTime);
    // Copies a file in a later frame and reports the end to the import popup. The source is the
    // player's own path; `desPath` is a path the game made.
    static void CopyFile(const std::string &sourcePath, const std::string &desPath);
    // A browser row from the pool: named `name`, under `parent` at the local position, scale 1,
    // as wide as the screen less 50, filled with `item` and listed in GSetting::AllFileObject.
    static void CreateFileObjectItem(const FileObjectItem &item, hr::Node *parent, float x, float y, float z,
                                     std::string_view name);

private:
    enum class Change : uint8_t { None, Covering, Loading };

    void FindParts();
    void PlaceCovers();
    void WireMoreButtons();
    // The popup `name` under the popup layer (at the scene's roots without one): scale 0 with its
    // window waiting at topPos, or scale 1 as it stands `atOnce`.
    hr::Node *CreatePopup(std::string_view name, bool atOnce);
    // Makes the popup `name` and runs its initialiser when its condition holds.
    void OpenPopup(std::string_view name);
    void ShowNotice(std::string record, const std::function<void(NoticeMessage &)> &fill);
    void StartTween(hr::Routine routine);
    void ShowCover(hr::Image *cover, bool shown);
    // Whether the cover stops touches from reaching what lies under it (its fade group's switch).
    void SetCoverTakesTouches(hr::Image *cover, bool takes);
    void SetCoverAlpha(hr::Image *cover, float alpha);
    // Ends a cover fade still running (its cover hidden when it was fading out).
    void EndCoverFade();
    void BackKey();
    void PauseRun();
    hr::Routine _ShowPopup(std::string name, float delay);
    // The current cover's alpha in (0 to 1) or out (1 to 0, then hidden) over `seconds`.
    hr::Routine CoverFade(float seconds, bool in);
    void LoadSceneBehindCover(std::string_view sceneName);
    hr::Routine _CoverIn(std::string sceneName, float seconds);
    hr::Routine _CoverOut(float seconds);
    hr::Routine _PlayWithDelay(float delay);
    hr::Routine _ShareScreenShot();
    hr::Routine _ShowReceiveCurrency(float delay, glm::vec3 toPos, glm::vec3 fromPos, hr::Ref<hr::Node> trans,
                                     Currency currency);
    hr::Routine _CloseSalePopup();
    void FlyIcons(int count, glm::vec3 toPos, glm::vec3 fromPos, hr::Node *trans, Currency currency);
    hr::Routine _CopyFile(std::string sourcePath, std::string desPath);
    static void CopyFileNow(const std::string &sourcePath, const std::string &desPath);

    template <class T> static void Record(std::vector<T> &records, T value);

    struct State {
        bool built = false; // Awake found the template's parts
        Change change = Change::None;
        std::string changeTarget;
        uint64_t loadFrame = 0;
        hr::RoutineHandle coverFade;
        bool coverFadingOut = false;
        bool notKeptNoticeShown = false;
    } state_;
};
