#pragma once
// The base of an advert network back end that the advert service can drive (adverts cached and
// shown, banners loaded, shown and hidden). The game has no such back end: every operation here
// does nothing, and both kinds of advert always read as available. A back end overrides them.

#include "platform/engine/Component.h"

#include <cstdint>

enum class BANNER_STATUS : int32_t { LOADING = 0, LOADED = 1, SHOWED = 2, HIDE = 3, FAILED = 4 };

class AdNetwork : public hr::Component {
public:
    BANNER_STATUS bannerStatus = BANNER_STATUS::LOADING;

    virtual void init() {}
    [[nodiscard]] virtual bool isAdVideoAvailable() { return true; }
    virtual void cacheAdVideo() {}
    virtual void showAdVideo() {}
    [[nodiscard]] virtual bool isInterstitialVideoAvailable() { return true; }
    virtual void cacheInterstitialVideo() {}
    virtual void showInterstitialVideo() {}
    virtual void loadBanner() {}
    virtual void showBanner() {}
    virtual void hideBanner() {}
    virtual void appPause(bool /*pauseStatus*/) {}
};
