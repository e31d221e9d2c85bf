// UI bindings and the clickable widgets: what a click or a change calls, and the load errors a
// bad binding gives.
#include <gtest/gtest.h>

#include "engine/core/LoadContext.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestKit.h"

namespace {

using uitest::UiGame;

// Target carries two Recorders, so one binding can reach several components, and their labels tell
// the calls apart. Off and Hidden both bind Other's Ping, so a click that wrongly gets through
// shows up as "o.Ping()".
const char* kButtons = R"(objects:
  - name: Target
    components:
      - type: Recorder
        fields: {label: a}
      - type: Recorder
        fields: {label: b}
  - name: Other
    components:
      - type: Recorder
        fields: {label: o}
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Play
        components:
          - type: Button
            fields:
              onClick:
                - {target: Target, operation: Hit, arg: 7}
                - {target: Other, operation: Say, arg: "12"}
                - {target: Other, operation: Ping}
      - name: Off
        components:
          - type: Button
            fields: {interactable: false, onClick: [{target: Other, operation: Ping}]}
      - name: Hidden
        active: false
        components:
          - type: Button
            fields: {onClick: [{target: Other, operation: Ping}]}
)";

// The expected list checks three orders at once: bindings in the order the scene lists them,
// components of one target in their own order, and the code listener last, although it was added
// before the click.
TEST(UiBinding, AClickCallsEveryBoundOperationOnEveryComponentThatHasItThenCodeListeners) {
    UiGame g;
    g.Load(kButtons);
    auto* play = g.Get<engine::Button>("Canvas/Play");
    ASSERT_NE(play, nullptr);
    play->AddListener([&] { g.calls.push_back("listener"); });
    EXPECT_TRUE(g.game.ClickPath("Canvas/Play"));
    // Both Recorders on Target get the bound whole number; a quoted argument stays text.
    EXPECT_EQ(g.calls,
              (std::vector<std::string>{"a.Hit(7)", "b.Hit(7)", "o.Say(12)", "o.Ping()", "listener"}));
}

TEST(UiBinding, ANonInteractableOrInactiveButtonDoesNothing) {
    UiGame g;
    g.Load(kButtons);
    // Click() is called directly here, so the button itself has to refuse; the ClickPath call
    // below checks that the path-based click reports the refusal as false.
    g.Get<engine::Button>("Canvas/Off")->Click();
    g.Get<engine::Button>("Canvas/Hidden")->Click();
    EXPECT_FALSE(g.game.ClickPath("Canvas/Off"));
    EXPECT_TRUE(g.calls.empty());
    // Made interactable, the same button works.
    g.Get<engine::Button>("Canvas/Off")->interactable = true;
    g.Get<engine::Button>("Canvas/Off")->Click();
    EXPECT_EQ(g.calls, (std::vector<std::string>{"o.Ping()"}));
}

TEST(UiBinding, AGoneTargetMakesTheClickDoNothing) {
    UiGame g;
    g.Load(kButtons);
    // The step puts a whole frame between the destroy and the click, so the binding meets a target
    // that the world has already dropped.
    g.game.world().Destroy(g.game.world().FindByPath("Target"));
    g.game.Step();
    g.Get<engine::Button>("Canvas/Play")->Click();
    // Only the binding to the destroyed object falls silent: both Hit(7) calls are missing, while
    // the two bindings on Other still run in order.
    EXPECT_EQ(g.calls, (std::vector<std::string>{"o.Say(12)", "o.Ping()"}));
}

// A and B share the group "planes" and A starts on. Their bound arguments, 0 and 1, are fixed, so
// Hit records whose handler ran and not whether that toggle went on or off. Loose has no group and
// binds Flag without an argument, which leaves room for the new state to be passed instead.
const char* kToggles = R"(objects:
  - name: Target
    components: [{type: Recorder}]
  - name: A
    components:
      - type: Toggle
        fields:
          isOn: true
          group: planes
          checkmark: A/Check
          onValueChanged: [{target: Target, operation: Hit, arg: 0}]
    children:
      - name: Check
  - name: B
    components:
      - type: Toggle
        fields:
          group: planes
          checkmark: B/Check
          onValueChanged: [{target: Target, operation: Hit, arg: 1}]
    children:
      - name: Check
  - name: Loose
    components:
      - type: Toggle
        fields: {onValueChanged: [{target: Target, operation: Flag}]}
)";

TEST(Toggle, EveryChangeRunsTheHandlersAndAGroupSwitchesTheOthersOffFirst) {
    UiGame g;
    g.Load(kToggles);
    auto* a = g.Get<engine::Toggle>("A");
    auto* b = g.Get<engine::Toggle>("B");
    // The checkmark follows the data state from creation on.
    EXPECT_TRUE(g.game.world().FindByPath("A/Check")->activeSelf());
    EXPECT_FALSE(g.game.world().FindByPath("B/Check")->activeSelf());

    // Clicking B changes two toggles, so two handlers run: A going off gives Hit(0), then B going
    // on gives Hit(1).
    EXPECT_TRUE(g.game.ClickPath("B"));
    EXPECT_TRUE(b->isOn);
    EXPECT_FALSE(a->isOn);
    // A's handler (turned off) runs before B's, so a shared "select" handler ends on B's argument.
    EXPECT_EQ(g.calls, (std::vector<std::string>{"Hit(0)", "Hit(1)"}));
    EXPECT_FALSE(g.game.world().FindByPath("A/Check")->activeSelf());
    EXPECT_TRUE(g.game.world().FindByPath("B/Check")->activeSelf());

    // Emptied so that the next check sees only what the two calls on the already chosen toggle
    // add, which must be nothing.
    g.calls.clear();
    b->Click();        // in a group a click never switches the chosen one off
    b->SetIsOn(true);  // no change, no handler
    EXPECT_TRUE(b->isOn);
    EXPECT_TRUE(g.calls.empty());

    a->SetIsOn(true);  // from code, same rules
    // The mirror of the click on B: B goes off first with Hit(1), then A goes on with Hit(0).
    EXPECT_EQ(g.calls, (std::vector<std::string>{"Hit(1)", "Hit(0)"}));
    EXPECT_FALSE(b->isOn);
}

// Loose starts off, so the first click gives true and the second false. The third comes after
// interactable is cleared and adds nothing to either list, which shows that the bound operation
// and the code listener are held back alike.
TEST(Toggle, OutsideAGroupAClickFlipsItAndTheNewStateIsTheEventArgument) {
    UiGame g;
    g.Load(kToggles);
    auto* loose = g.Get<engine::Toggle>("Loose");
    std::vector<bool> seen;
    loose->AddListener([&](bool on) { seen.push_back(on); });
    loose->Click();
    loose->Click();
    loose->interactable = false;
    loose->Click();
    EXPECT_EQ(g.calls, (std::vector<std::string>{"Flag(true)", "Flag(false)"}));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

struct BadBinding {
    const char* name;
    const char* binding;  // the onClick entry
    int line, column;     // where the message points (1-based)
    const char* message;  // the part after "file:line:col: "
};

class UiBindingErrors : public ::testing::TestWithParam<BadBinding> {};

// Each case loads a scene that is sound except for its one binding, so the error can only come
// from that entry. The whole message is compared, position included, not just a part of it.
TEST_P(UiBindingErrors, AreLoadErrorsNamingFileLineColumnAndField) {
    const BadBinding& c = GetParam();
    UiGame g;
    const std::string yaml = std::string(
                                 "objects:\n  - name: Target\n    components: [{type: Recorder}]\n"
                                 "  - name: Play\n    components:\n      - type: Button\n"
                                 "        fields:\n          onClick:\n            - ") +
                             c.binding + "\n";
    g.dir.Scene("ui", yaml);
    try {
        g.game.LoadScene("ui");
        // Reached only when the load throws nothing; without it a bad binding that was silently
        // accepted would pass the test.
        FAIL() << "loaded";
    } catch (const engine::DataError& e) {
        // The path starts with the temporary folder, which differs from run to run, so the
        // expected text is put together here and the table holds only the part after the position.
        const std::string expected = g.dir.root() + "/scenes/ui.yaml:" + std::to_string(c.line) + ":" +
                                     std::to_string(c.column) + ": " + c.message;
        EXPECT_EQ(e.what(), expected);
    }
}

// The position marks the part at fault: a wrong value points at that value, an unknown key at the
// key (column 49 for args), and a missing target at the entry's brace. A missing argument has no
// place of its own, so it points at the operation's value. The names become part of the test
// names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiBindingErrors,
    ::testing::Values(
        BadBinding{
            "UnknownOperation", "{target: Target, operation: Hti, arg: 1}", 9, 43,
            "Button.onClick[0].operation: no operation \"Hti\" on \"Target\" (its components: Recorder)"},
        BadBinding{"TextForAWholeNumber", "{target: Target, operation: Hit, arg: seven}", 9, 53,
                   "Button.onClick[0].arg: \"Hit\" takes a whole number; the bound argument does not fit"},
        BadBinding{"NoTextForAText", "{target: Target, operation: Say}", 9, 43,
                   "Button.onClick[0].arg: \"Say\" takes a text; the binding gives none"},
        BadBinding{"NoTarget", "{operation: Ping}", 9, 15,
                   "Button.onClick[0]: a binding needs a target object path"},
        BadBinding{"MissingTarget", "{target: Nobody, operation: Ping}", 9, 24,
                   "Button.onClick[0].target: no object \"Nobody\""},
        BadBinding{"UnknownKey", "{target: Target, operation: Ping, args: 1}", 9, 49,
                   "Button.onClick[0]: unknown field of a binding (target, operation, arg)"}),
    [](const ::testing::TestParamInfo<BadBinding>& i) { return std::string(i.param.name); });

}  // namespace
