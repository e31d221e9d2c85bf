// Messages and scheduled calls by name.
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/store/Store.h"

using probe::Echo;
using probe::Log;
using probe::Probe;

namespace {

struct World {
    engine::World world;
    engine::Store store;
    World() {
        world.SetStore(&store);
        world.RegisterClass(Probe::Describe());
        world.RegisterClass(Echo::Describe());
        Log().clear();
    }
};

struct Conversion {
    engine::Arg arg;
    int32_t expected;
};

TEST(Messages, FloatToWholeNumberRoundsHalvesAwayFromZero) {
    World w;
    auto* o = w.world.CreateObject("o");
    auto* p = o->AddComponent<Probe>();
    // The halves tell this rule from rounding to even, which would give 2 for 2.5 and 0 for -0.5.
    // 1e12 does not fit in 32 bits and is held at INT32_MAX, while a whole-number argument passes
    // unchanged.
    const Conversion table[] = {
        {engine::Arg(2.5f), 3},     {engine::Arg(-2.5f), -3}, {engine::Arg(2.4999f), 2},
        {engine::Arg(-0.5f), -1},   {engine::Arg(0.5f), 1},   {engine::Arg(10.0f), 10},
        {engine::Arg(-10.6f), -11}, {engine::Arg(7), 7},      {engine::Arg(1e12f), INT32_MAX},
    };
    for (const auto& c : table) {
        w.world.SendMessage(o, "TakeInt", c.arg);
        EXPECT_EQ(p->received, c.expected)
            << "argument " << (c.arg.kind == engine::Arg::Kind::Float ? c.arg.f : c.arg.i);
    }
    // The opposite direction: a whole-number argument reaches an operation that takes a float.
    w.world.SendMessage(o, "TakeFloat", engine::Arg(7));
    EXPECT_EQ(p->receivedFloat, 7.0f);
}

TEST(Messages, EveryComponentWithTheOperationReceivesInOrder) {
    World w;
    auto* o = w.world.CreateObject("o");
    o->AddComponent<Probe>()->label = "first";
    o->AddComponent<Echo>();
    o->AddComponent<Probe>()->label = "second";
    w.world.SendMessage(o, "Ping");
    // Both Awake lines say "o" because the labels are set only after AddComponent returns. Echo
    // records no Awake, and its Ping falls between the two probes, in the order the components
    // were added.
    EXPECT_EQ(Log(), (std::vector<std::string>{"0 o Awake", "0 o Awake", "0 first Ping", "0 echo Ping",
                                               "0 second Ping"}));
}

TEST(Messages, InactiveTargetAndUnknownNameReceiveNothing) {
    World w;
    auto* o = w.world.CreateObject("o");
    auto* p = o->AddComponent<Probe>();
    o->SetActive(false);
    w.world.SendMessage(o, "TakeInt", engine::Arg(5));
    EXPECT_EQ(p->received, 0);
    // Active again, so that only the unknown name can stop the next message. A null target is
    // simply ignored.
    o->SetActive(true);
    w.world.SendMessage(o, "NoSuchOperation", engine::Arg(5));
    w.world.SendMessage(nullptr, "TakeInt", engine::Arg(5));
    EXPECT_EQ(p->received, 0);
}

TEST(Messages, RoutineOperationIsStartedAsARoutine) {
    World w;
    w.world.SetFrameTime(0.125f);
    auto* o = w.world.CreateObject("o");
    o->AddComponent<Probe>()->label = "a";
    Log().clear();
    // The routine runs to its first wait inside SendMessage, at time 0 in frame 0, so 0.25 s is
    // reached in frame 2.
    w.world.SendMessage(o, "Wait", engine::Arg(0.25f));
    EXPECT_EQ(Log(), (std::vector<std::string>{"0 a Wait begin"}));
    for (int i = 0; i < 2; ++i) w.world.RunFrame();
    EXPECT_NE(std::find(Log().begin(), Log().end(), "2 a Wait end"), Log().end());
}

}  // namespace
