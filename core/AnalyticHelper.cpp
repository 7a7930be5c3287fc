#include "core/AnalyticHelper.h"

AnalyticHelper *AnalyticHelper::instance = nullptr;

AnalyticHelper::AnalyticHelper() {
    if (!instance)
        instance = this;
}

AnalyticHelper::~AnalyticHelper() {
    if (instance == this)
        instance = nullptr;
}

void AnalyticHelper::Record(std::string_view name, std::string_view subject) {
    if (instance)
        instance->events.push_back({std::string(name), std::string(subject)});
}

void AnalyticHelper::Song_Start(const Song &song) { Record("song_start", song.Name); }
void AnalyticHelper::Song_End(const Song &song) { Record("song_end", song.Name); }
void AnalyticHelper::MusicEventUnlockEventSong(std::string_view songName) {
    Record("music_event_unlock_event_song", songName);
}
void AnalyticHelper::Button_Click(std::string_view buttonName) { Record("button_click", buttonName); }
void AnalyticHelper::Song_Fail(const Song &song, int /*comboMax*/, int /*mistery*/, float /*progress*/,
                              int /*score*/, int /*star*/, int /*gold*/, std::string_view obstacle) {
    Record("song_fail", song.Name + " " + std::string(obstacle));
}
void AnalyticHelper::Tutorial() { Record("tutorial", {}); }
void AnalyticHelper::Tutorial_Start() { Record("tutorial_start", {}); }
void AnalyticHelper::Tutorial_Finish() { Record("tutorial_finish", {}); }
void AnalyticHelper::WrongTouchPlay() { Record("wrong_touch_play", {}); }
