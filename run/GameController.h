#pragma once
// The game scene's run controller. Only the hand-over from the song loader exists yet: the three
// note lists of the run are recorded, so tests can see what the road would be built from. The
// run's flow, steering, camera and scoring come with the run controller.

#include "platform/engine/Component.h"
#include "platform/engine/Result.h"
#include "songs/content/NoteData.h"

#include <vector>

class GameController : public hr::Component {
public:
    static GameController *Instance;

    struct PreparedRun {
        std::vector<NoteData> easy;
        std::vector<NoteData> normal;
        std::vector<NoteData> advance;
    };
    // Every preparation asked for, in order.
    std::vector<PreparedRun> preparedRuns;

    GameController();
    ~GameController() override;

    // Builds the road from the song's three note lists; an error says why the run cannot be
    // prepared.
    [[nodiscard]] hr::Status PrepareGamePlay(std::vector<NoteData> easy, std::vector<NoteData> normal,
                                             std::vector<NoteData> advance);

    // What the shell uses until the run's flow is built: the playing flag, the start and reset
    // of the run (counted), and the run's totals that the flying icons show.
    bool isPlaying = false;
    int playCalls = 0;
    int resetValueCalls = 0;
    int gold = 0;
    int mistery = 0;
    int note = 0;
    void Play() {
        isPlaying = true;
        ++playCalls;
    }
    void ResetValue() {
        isPlaying = false;
        ++resetValueCalls;
    }
    [[nodiscard]] int GetGold() const { return gold; }
    [[nodiscard]] int GetMistery() const { return mistery; }
    [[nodiscard]] int GetNote() const { return note; }
};
