/*
 * Turns engine hooks and operations into text lines in one shared log, which tests compare with an
 * expected sequence. Awake, Start, Update and LateUpdate record their line first and then run a
 * callback set by the test, so whatever the callback causes is logged after the hook itself. The
 * Describe functions give the operations the names used by messages and delayed calls. The log
 * outlives any single world, so a test has to clear it before it begins.
 */
#pragma once
// A component that records its hooks as "frame name hook" lines, for checking the frame order.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace probe {

// An inline function's static is one object for the whole program, so every source file that
// includes this header shares the same log.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe)
  public:
    std::string label = "p";
    int32_t received = 0;
    float receivedFloat = 0;
    // Test hooks: code to run inside a hook (once), keyed by hook name.
    std::function<void(Probe&)> onUpdate, onLate, onStart, onAwake;

    void Record(const std::string& what) {
        // The default label "p" means no label was set, and the object's name stands in. Awake
        // already runs inside AddComponent on an active object, before a caller can set the label,
        // so those lines carry the object's name.
        const std::string& who = label == "p" ? gameObject().name() : label;
        Log().push_back(std::to_string(world().frame()) + " " + who + " " + what);
    }
    void Awake() override {
        Record("Awake");
        // The member is emptied before the call, so a callback runs once, and one that sets a new
        // callback for the same hook does not have it wiped afterwards.
        if (onAwake) std::exchange(onAwake, nullptr)(*this);
    }
    void Start() override {
        Record("Start");
        if (onStart) std::exchange(onStart, nullptr)(*this);
    }
    void Update() override {
        Record("Update");
        if (onUpdate) std::exchange(onUpdate, nullptr)(*this);
    }
    void LateUpdate() override {
        Record("LateUpdate");
        if (onLate) std::exchange(onLate, nullptr)(*this);
    }
    void OnDestroy() override { Record("OnDestroy"); }

    void Ping() { Record("Ping"); }
    void TakeInt(int32_t v) {
        received = v;
        Record("TakeInt " + std::to_string(v));
    }
    void TakeFloat(float v) {
        receivedFloat = v;
        Record("TakeFloat");
    }
    engine::Routine Wait(float s) {
        Record("Wait begin");
        co_await engine::WaitSeconds{s};
        Record("Wait end");
    }
    engine::Routine Frames() {
        Record("Frames begin");
        co_await engine::NextFrame{};
        Record("Frames 1");
        // A wait of zero still gives up the current frame: begun in frame 2, it resumes in frame
        // 3.
        co_await engine::WaitSeconds{0};
        Record("Frames 2");
    }
    engine::Routine Outer() {
        Record("Outer begin");
        // StartRoutine runs Wait up to its first co_await, so "Wait begin" is logged at once;
        // Outer then goes on in the same frame in which Wait ends.
        co_await StartRoutine(Wait(0.25f));
        Record("Outer end");
    }
};

inline const engine::ClassInfo& Probe::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<Probe>("Probe")
                                              .Field<&Probe::label>("label")
                                              .Field<&Probe::received>("received")
                                              .Op<&Probe::Ping>("Ping")
                                              .Op<&Probe::TakeInt>("TakeInt")
                                              .Op<&Probe::TakeFloat>("TakeFloat")
                                              .Op<&Probe::Wait>("Wait")
                                              .Op<&Probe::Frames>("Frames")
                                              .Op<&Probe::Outer>("Outer")
                                              .Build();
    return info;
}

// A second class with one of the same operations.
class Echo : public engine::Component {
    ENGINE_COMPONENT(Echo)
  public:
    void Ping() { Log().push_back(std::to_string(world().frame()) + " echo Ping"); }
};
inline const engine::ClassInfo& Echo::Describe() {
    static const engine::ClassInfo info = engine::ClassBuilder<Echo>("Echo").Op<&Echo::Ping>("Ping").Build();
    return info;
}

}  // namespace probe
