/*
 * Fades the images and texts under one node together and then acts on that node or its parent.
 * Init gathers the elements, and SetAlpha writes to those still alive. Fade drives SetAlpha
 * through a tween and ends in Perform, so Init has to run first or there is nothing to fade.
 */
#include "shell/AniFade.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/Tween.h"

namespace {

// Shown whenever `root` is: the node and every node up to (not including) `root` are active.
bool ShownWithRoot(const hr::Node &node, const hr::Node &root) {
    for (const hr::Node *n = &node; n && n != &root; n = n->Parent())
        if (!n->ActiveSelf())
            return false;
    return true;
}

} // namespace

AniFade *AniFade::Init() {
    sprList.clear();
    lbList.clear();
    const hr::Node &root = node();
    // Hidden elements are requested too, because the whole window may be hidden now; ShownWithRoot
    // then drops those hidden in their own right.
    for (hr::Image *image : root.GetComponentsInChildren<hr::Image>(true))
        if (ShownWithRoot(image->node(), root))
            sprList.emplace_back(image);
    for (hr::Text *text : root.GetComponentsInChildren<hr::Text>(true))
        if (ShownWithRoot(text->node(), root))
            lbList.emplace_back(text);
    listImage = sprList;
    listText = lbList;
    return this;
}

void AniFade::SetAlpha(float alpha) {
    for (const hr::Ref<hr::Image> &image : listImage)
        if (image)
            image->SetAlpha(alpha);
    for (const hr::Ref<hr::Text> &text : listText)
        if (text)
            text->SetAlpha(alpha);
}

void AniFade::Fade(float start, float end, float timer, ActionAfterFade action, glm::vec3 newPos) {
    if (!node().ActiveSelf())
        return;
    // Set before the routine starts, so the old alpha does not show while the first step is
    // pending.
    SetAlpha(start);
    if (!IsActiveAndEnabled()) {
        // Active itself under a hidden parent: no frame would run the fade, so it ends now.
        SetAlpha(end);
        Perform(action, newPos);
        return;
    }
    StartRoutine(_Fade(start, end, timer, action, newPos));
}

hr::Routine AniFade::_Fade(float start, float end, float timer, ActionAfterFade action, glm::vec3 newPos) {
    // The routine belongs to this fader, so `this` outlives every step.
    return Tween::Run(
        timer,
        [this, start, end](float t) {
            SetAlpha(Tween::Lerp(start, end, t));
            return true;
        },
        [this, end, action, newPos] {
            // The end alpha is set before the action, which may destroy the node this fader sits
            // on.
            SetAlpha(end);
            Perform(action, newPos);
        });
}

// Callers do nothing after this, since REMOVE_OBJECT and REMOVE_PARENT take the fader away with
// its node.
void AniFade::Perform(ActionAfterFade action, glm::vec3 newPos) {
    switch (action) {
    case ActionAfterFade::NONE:
    case ActionAfterFade::REMOVE_COMPONENT:
        break;
    case ActionAfterFade::DISABLE_OBJECT:
        node().SetActive(false);
        break;
    case ActionAfterFade::REMOVE_OBJECT:
        node().Destroy();
        break;
    case ActionAfterFade::SET_POSITION:
        node().SetLocalPosition(newPos);
        break;
    case ActionAfterFade::REMOVE_PARENT:
        if (hr::Node *parent = node().Parent())
            parent->Destroy();
        else
            hr::Log::Warning("AniFade::Fade: '{}' has no parent to remove", node().Path());
        break;
    }
}
