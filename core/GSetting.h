#pragma once
// Process-wide settings and shared run-time state: the build switches copied by the launch, the
// screen metrics, the four run colours, the song chosen for the next run and its mode, the
// loaded catalogues and their downloaded twins, the sale on offer, the current challenge and the
// music-event window. Class-wide fields only, no instance, no logic beyond Init; every other
// class reads and writes the fields directly, on the engine thread. Nothing here is persisted.

#include "core/GameMode.h"
#include "core/LineMode.h"
#include "progression/Achievement.h"
#include "progression/Challenge.h"
#include "shop/GlobalSaleItem.h"
#include "shop/SaleItem.h"
#include "shop/SaleType.h"
#include "shop/ShopItem.h"
#include "shop/SpecialOfferItem.h"
#include "songs/catalogue/Song.h"

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FileObject;

class GSetting {
public:
    GSetting() = delete;

    // Build switches: values of the launch scene, copied by the launch before Init.
    static inline bool IsRelease = false;
    static inline bool IsTest = false;
    static inline bool IsTestRemote = false;
    static inline bool IsDisableEndlessMode = false;
    static inline bool IsGodMode = false;
    // God mode switched on from the settings' debug control: it stays until switched off there,
    // and what ends another god mode (a try of the event's prize song) leaves it on.
    static inline bool IsDebugGodMode = false;
    static inline bool IsUseContentTool = false;
    static inline bool IsActiveFacebook = false;
    static inline bool IsShowTimeInRoad = false;
    static inline bool IsForScreenRecord = false;
    static inline bool IsActiveCameraRadius = false;
    static inline bool IsActiveSplineRemote = false;
    static inline bool IsActiveAds = false;
    static inline bool IsActiveNoteEvent = false;
    static inline int MaxThemeId = 7;
    static inline bool IsActiveTouchTip = false;
    static inline bool IsActiveLOD = false;
    static inline bool IsActiveBunnyEar = false;
    static inline bool IsActiveCgRecord = false;

    // Screen metrics in design-canvas units (1080 x 1920), set by the launch.
    static inline float ScreenWidth = 1080;
    static inline float ScreenHeight = 1920;
    static inline float WidthRatio = 1;
    static inline float ScreenRatio = 1920.0f / 1080.0f; // screen height / width in pixels
    static inline glm::vec3 LeftPos{0};
    static inline glm::vec3 RightPos{0};
    static inline glm::vec3 TopPos{0};
    static inline glm::vec3 BottomPos{0};

    // Files and folders.
    static inline std::string SongPath; // the "Songs" folder of the data folder
    // Path of the first song: the built-in tutorial song until a catalogue names its first song.
    static inline std::string FirstSong = "hueroll_first.mp3";
    static constexpr std::string_view SONG_CONFIG_FILE = "songconfig.csv";
    static constexpr std::string_view SHOP_CONFIG_FILE = "shopconfig.csv";
    static constexpr std::string_view ACHI_CONFIG_FILE = "achievementconfig.csv";

    // Run colours and constants.
    static inline int ColorCount = 4;
    static inline std::array<glm::vec4, 4> Colors{};
    static inline std::vector<glm::vec4> ListColor; // mirror of Colors; the index picks the ball texture
    static inline float ShadownAlpha = 0.5f;
    static inline float RunColorTrapSpeed = 10; // road units per second, sideways
    static inline float Intensity = 1;
    static inline std::vector<int> SpecialBalls;

    // The song chosen for the next run.
    static inline int SelectedId = 0; // index in ListSong
    static inline std::string SelectedPath;
    static inline ::GameMode GameMode = ::GameMode::NORMAL;
    static inline ::LineMode LineMode = ::LineMode::THREE;
    static inline bool IsTryPlay = false;
    static inline int TryPlayCount = 0;
    static inline bool IsFirstPlay = false;                // the profile was created on this launch
    static inline float SongLength = 0;                    // seconds
    static inline int StartPlayTime = 0;                   // play-time clock seconds at entering the game scene
    static inline std::vector<FileObject *> AllFileObject; // borrowed rows of the file browser

    // Catalogues: each list is replaced, never merged, by its loader.
    static inline std::vector<Song> ListSong;
    static inline std::vector<ShopItem> ListShopItem;
    static inline std::vector<Achievement> ListAchievement;
    static inline std::vector<Song> ListSongOnline;
    static inline std::vector<ShopItem> ListShopItemOnline;
    static inline std::vector<Achievement> ListAchievementOnline;
    // Id of the ball given to a profile that has none: the first free ball row, else 1.
    static inline int DefaultBall = 1;

    // Sales.
    static inline std::vector<GlobalSaleItem> ListGlobalSale;
    static inline std::vector<SpecialOfferItem> ListSpecialOffer;
    static inline ::SaleType saleType = ::SaleType::GLOBAL_SALE;
    static inline std::optional<SaleItem> saleItem; // none while no sale is on offer

    // Challenges and the music event.
    // The record the home screen shows, borrowed from PlayerData::ListChallenged (the home screen
    // takes it again whenever that list may have changed); null when there is none.
    static inline Challenge *CurrentChallenge = nullptr;
    static inline bool IsShowChallengeFirstLoginDay = false;
    static inline bool isEventNote = false;
    static inline double NoteEventStartTime = 0; // profile time
    static inline double NoteEventEndTime = 0;   // profile time
    static inline std::string NoteEventUnlockSong;
    static inline std::optional<Song> EventSongUnlocking;

    // Other flags.
    static inline bool IsCanShowForceUpdate = true;
    static inline bool IsNeedShowTreasureShop = false;
    static inline bool IsInitContentTool = false;

    // Sets the run-time defaults; the build switches copied before it stay as copied.
    static void Init();
    // The colour (R/255, G/255, B/255, A/255).
    [[nodiscard]] static glm::vec4 GetRGBColor(float r, float g, float b, float a);
};
