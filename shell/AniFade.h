#pragma once
// A fader added at run time to a dialog's window (or any object): one alpha for all its images
// and texts, faded together over a duration. Only what the run uses exists yet: Init, SetAlpha
// and Fade with no action at the end; the window bases grow it.

#include "platform/engine/Component.h"

#include <vector>

namespace hr {
class Image;
class Text;
} // namespace hr

enum class ActionAfterFade : int32_t { NONE = 0 };

class AniFade : public hr::Component {
public:
    std::vector<hr::Image *> sprList;
    std::vector<hr::Text *> lbList;
    std::vector<hr::Image *> listImage; // the elements the fader sets
    std::vector<hr::Text *> listText;

    // Collects the images and texts active now on this node and below; returns the fader.
    AniFade *Init();
    // Every listed element keeps its red, green and blue and takes this alpha.
    void SetAlpha(float alpha);
    void Fade(float startAlpha, float endAlpha, float timer, ActionAfterFade action);

private:
    hr::Routine _Fade(float startAlpha, float endAlpha, float timer);
};
