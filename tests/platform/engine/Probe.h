#pragma once
// A component that writes each lifecycle call it gets into a shared journal, as "name.Call", so
// a test can compare the order of calls across nodes with one vector.

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace hr::test {

using Journal = std::vector<std::string>;

class Probe : public Component {
public:
    Probe(Journal &journal, std::string name) : journal_(&journal), name_(std::move(name)) {}

    // Optional extra work inside a callback (destroy something, disable something...).
    std::function<void()> onUpdate;
    std::function<void(Collider &)> onTrigger;
    bool logUpdates = true; // off: only the enter/leave calls are written

    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update(float) override {
        if (logUpdates)
            Write("Update");
        if (onUpdate)
            onUpdate();
    }
    void LateUpdate(float) override {
        if (logUpdates)
            Write("LateUpdate");
    }
    void FixedUpdate(float) override {
        if (logUpdates)
            Write("FixedUpdate");
    }
    void OnTriggerEnter(Collider &other) override {
        Write("Trigger:" + other.node().Name());
        if (onTrigger)
            onTrigger(other);
    }
    void OnApplicationPause(bool paused) override { Write(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Write("Quit"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

    const std::string &name() const { return name_; }

private:
    void Write(const std::string &call) { journal_->push_back(name_ + "." + call); }

    Journal *journal_;
    std::string name_;
};

} // namespace hr::test
