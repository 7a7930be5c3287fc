#pragma once
// The scripted player of `--autoplay`: it plays the run through the normal touch input as a
// person would, so the autoplay shows that the main road works from launch to results.
//
// Each frame it taps Go on the tutorial card when the card shows, touches once to start the run
// while the Play button shows, then keeps one finger down and moves it toward the lane of the
// nearest ball of the ball's own colour (away from wrong colours when the nearest row has none of
// it). It declines every revive offer by tapping its No thanks once that shows, and when the
// results come up it keeps the outcome (Summary) and asks the engine to quit. Every button is
// tapped where a finger would tap it, and only once it is on top (UiDriver::TapTarget).
//
// With `drivesScreens` off (the script player's `autoplay on`) it only plays: it starts every
// ready run (also after a revive) and steers, taps no button and never quits.

#include "platform/engine/Component.h"

namespace hr {
class Engine;
}

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

class Autoplay : public hr::Component {
public:
    // The summary of the run, filled in when the results come up.
    struct Outcome {
        std::string song;
        int score = 0;
        int comboMax = 0;
        int stars = 0;
        int gold = 0;
        int boxes = 0;
        bool reachedEnd = false;
        long frames = 0;
        // The drift between the run and the music over the run (the music's smooth clock less the
        // run's song time), measured from its first second: the largest size and the last value.
        long syncMaxMs = 0;
        long syncFinalMs = 0;
    };

    // False: the finger never moves (a scenario test of a player who does nothing).
    bool steer = true;
    // False: plays runs only (no button, no quit at the results).
    bool drivesScreens = true;
    // Set once the results came up.
    bool finished = false;
    Outcome outcome;

    // Adds the scripted player on a node kept across scenes, so it follows the launch into the
    // run. Owned by the engine.
    static Autoplay &Start(hr::Engine &engine);

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    // Lifts the finger if it is down (the script's `autoplay off`).
    void LiftFinger();

    // One line: song, score, max combo, stars, gold, boxes, end reached, frames.
    [[nodiscard]] std::string Summary() const;

private:
    void StartWhenAsked();
    void SteerTowardOwnColour();
    // Taps the revive offer's No thanks once it shows.
    void DeclineOffer();
    // One frame of a tap on the button at `path`: down once it is on top, up the next frame.
    // True on the frame the finger lifts.
    bool TapButton(std::string_view path);
    // A new game scene: its card and its start are still to come.
    void FollowGame();
    void Finish();
    // The lateral place (runner's local x, road units) the ball should be at.
    [[nodiscard]] float TargetLane(float ballX) const;

    bool fingerDown_ = false;
    glm::vec2 finger_{540.0f, 600.0f};
    long frames_ = 0;
    int playTapFrames_ = 0;
    bool homePressed_ = false;
    bool goTapped_ = false;
    uint64_t gameId_ = 0;
    glm::vec2 buttonTap_{0.0f};
    bool buttonDown_ = false;
};
