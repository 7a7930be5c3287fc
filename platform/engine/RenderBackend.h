#pragma once
// The drawing side of a back end. The desktop back end draws the scene's render data; headless
// runs have none (the engine skips step 7 of the frame).

namespace hr {

class Engine;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Called once at the end of each frame, after deferred destruction and any scene change.
    virtual void Render(Engine &engine) = 0;
};

} // namespace hr
