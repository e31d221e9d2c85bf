// Recorded input goes through one switch into a sink: a scripted or replayed click taps its object
// as the pointer would, headless and in the window's replay playback alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/GameClasses.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/Replay.h"
#ifdef SORTIE_HAS_SDL
#include "app/PlayHost.h"
#endif

namespace {

// Checks that a recorded click has the same effect whichever player delivers it. A Panel describes
// one object, with its button, its toggle and whether it is active, and gives the expected outcome
// of a single click. The test builds that object in a new game for each Player, sends it one click
// event for frame 1, and compares the listener's count and the toggle's state. The window player
// joins the list only in builds with SDL.
struct Panel {
    const char* name;
    bool button, buttonInteractable, toggle, toggleInteractable, active;
    bool buttonClicked, toggleTurned;  // what one click does
};

void PrintTo(const Panel& p, std::ostream* os) {
    *os << p.name;
}

platform::InputEvent ClickAt(uint64_t frame, const std::string& path) {
    platform::InputEvent e;
    e.frame = frame;
    e.type = platform::InputEvent::Type::Click;
    e.path = path;
    return e;
}

// How one click at frame 1 reaches the world.
using Player = std::function<void(platform::HeadlessGame&, const platform::InputEvent&)>;

// Apply is given frame 1, the same frame the event carries, so the event is due at once and no
// frame has to run.
void PlayHeadless(platform::HeadlessGame& g, const platform::InputEvent& e) {
    platform::InputScript script;
    script.events = {e};
    script.Apply(1, g);
}

#ifdef SORTIE_HAS_SDL
// The config keeps only a pointer to the replay, so the replay is declared before the host and
// outlives it.
void PlayInTheWindow(platform::HeadlessGame& g, const platform::InputEvent& e) {
    platform::Replay replay;
    replay.events = {e};
    sortie::PlayHost::Config config;
    config.replay = &replay;
    sortie::PlayHost host(config);
    engine::InputState input;
    host.FrameInput(1, g.world(), input);
}
#endif

platform::HeadlessGame::Options Options() {
    platform::HeadlessGame::Options o;
    o.dataRoots = {std::getenv("SORTIE_DATA")};
    o.registerClasses = game::RegisterGameClasses;
    return o;
}

class ClickOn : public ::testing::TestWithParam<Panel> {};

TEST_P(ClickOn, EveryPlayerOfRecordedInputTapsAsThePointerWould) {
    const Panel& p = GetParam();
    std::vector<std::pair<const char*, Player>> players = {{"headless", PlayHeadless}};
#ifdef SORTIE_HAS_SDL
    players.push_back({"window replay", PlayInTheWindow});
#endif
    // A new game and counter for each player keep one player's click from being counted for the
    // next.
    for (const auto& [where, play] : players) {
        platform::HeadlessGame g(Options());
        engine::GameObject* o = g.world().CreateObject("Panel");
        int clicks = 0;
        if (p.button) {
            auto* b = o->AddComponent<engine::Button>();
            b->interactable = p.buttonInteractable;
            b->AddListener([&] { ++clicks; });
        }
        // Stays null for panels without a toggle, and the check after the click is then skipped.
        engine::Toggle* t = nullptr;
        if (p.toggle) {
            t = o->AddComponent<engine::Toggle>();
            t->interactable = p.toggleInteractable;
        }
        o->SetActive(p.active);
        play(g, ClickAt(1, "Panel"));
        EXPECT_EQ(clicks, p.buttonClicked ? 1 : 0) << where;
        if (t) {
            // The toggle starts off, so isOn after one click tells directly whether the click
            // turned it.
            EXPECT_EQ(t->isOn, p.toggleTurned) << where;
        }
    }
}

// When a panel has both parts, the toggle must stay off even if the button is dead; only
// ToggleAlone expects it to turn. InactiveObject has both parts live, so its inactive state alone
// must stop the click.
INSTANTIATE_TEST_SUITE_P(
    Panels, ClickOn,
    ::testing::Values(
        // The button comes first: a dead button beside a toggle takes the tap and does nothing.
        Panel{"DeadButtonBesideAToggle", true, false, true, true, true, false, false},
        Panel{"LiveButtonBesideAToggle", true, true, true, true, true, true, false},
        Panel{"ToggleAlone", false, false, true, true, true, false, true},
        Panel{"DeadToggle", false, false, true, false, true, false, false},
        Panel{"InactiveObject", true, true, true, true, false, false, false}),
    [](const ::testing::TestParamInfo<Panel>& i) { return std::string(i.param.name); });

// The parameterised tests run as Panels/ClickOn, so this plain suite can share the name without a
// clash.
TEST(ClickOn, AMissingObjectIsNoClick) {
    platform::HeadlessGame g(Options());
    EXPECT_FALSE(g.ClickPath("Nowhere"));
}

}  // namespace
