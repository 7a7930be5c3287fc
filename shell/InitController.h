#pragma once
// The launch scene's controller. Only the three catalogue flags exist yet: the song, shop and
// achievement loaders set them, and the launch waits for all three.

class InitController {
public:
    static InitController *Instance;

    bool loadedSongData = false;
    bool loadedShopData = false;
    bool loadedAchievementData = false;

    InitController();
    ~InitController();
    InitController(const InitController &) = delete;
    InitController &operator=(const InitController &) = delete;
};
