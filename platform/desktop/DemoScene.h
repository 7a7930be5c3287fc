#pragma once
// DemoScene: a small scene that shows every kind of thing the desktop renderer draws, for
// `hueroll --demo` and the renderer's window test: a curving road under the six-faced sky with
// fog, a ball rolling along it with a trail and a "+1" label, rows of textured balls in the four
// run colours, a colour gate with sparks, a flat ball sprite and a coin. It is made of the
// engine's own components and the packed art only; the game knows nothing of it.

namespace hr {

class Engine;
class Node;

class DemoScene {
public:
    // Adds the demo's roots to the engine's current scene; returns the road's node.
    static Node *Build(Engine &engine);
};

} // namespace hr
