// Mounting the main weapon and the item weapons, the weapon step, and the two battle-wide flags
// that steer enemy drops.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "game/player/craft_rig.h"

namespace {

using battle_test::CraftRig;

// Drives the loaded craft scene through messages and direct field writes, then reads the outcome
// from the craft's child objects, the store and the static flags itemFool and itemWeaponFool.
// Those flags outlive a rig and creating a craft resets them, so what a test reads depends on
// which craft was created last. Mounting happens inside the message itself, so several checks
// follow a Send with no Step between. Mounted turns an empty weapon reference into an empty name,
// so a missing weapon fails a comparison instead of being dereferenced.
std::string Mounted(const game::PlayerCtrol& c) {
    const engine::GameObject* w = c.currentWeapon.get();
    return w ? w->name() : "";
}

TEST(MainWeapon, TheFirstIsMountedAsAChildBeforeTheFirstFrame) {
    CraftRig rig;
    rig.Step();
    EXPECT_EQ(rig.craft->weaponIndex, 0);
    EXPECT_EQ(Mounted(*rig.craft), "Gun0");
    const engine::Transform& w = rig.craft->currentWeapon->transform();
    EXPECT_EQ(w.parent(), &rig.object->transform());
    EXPECT_FLOAT_EQ(w.position().x, 1);
    EXPECT_FLOAT_EQ(w.position().y, 2);
    EXPECT_FLOAT_EQ(w.rotationZ(), 45);
}

struct StepCase {
    int32_t from;
    float step;
    int32_t index;
    int32_t itemFool;
    const char* mounted;
};

class WeaponStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(WeaponStep, StepsWhileBelowTheEndAndMountsAfresh) {
    const StepCase& c = GetParam();
    CraftRig rig;
    rig.Step();
    // SetWeapon mounts without moving the index, so both are set: ChangeWeapon counts from
    // weaponIndex, and the mounted weapon has to match it.
    rig.craft->weaponIndex = c.from;
    rig.craft->SetWeapon(c.from);
    rig.Step();
    game::PlayerCtrol::itemFool = 0;
    // The reference turns empty once its object is removed, which exposes a fresh mount even where
    // the name stays the same, as from Gun4 to Gun4.
    engine::ObjectRef before = rig.craft->currentWeapon;

    rig.Send("ChangeWeapon", engine::Arg(c.step));
    rig.Step();
    EXPECT_EQ(rig.craft->weaponIndex, c.index);
    EXPECT_EQ(game::PlayerCtrol::itemFool, c.itemFool);
    EXPECT_EQ(Mounted(*rig.craft), c.mounted);
    // 0 + -1 stores -1, and a negative index blocks mounting, so in that one case Gun0 and the old
    // reference survive.
    const bool remounted = c.index >= 0;
    EXPECT_EQ(static_cast<bool>(before), !remounted)
        << "a valid index is mounted afresh, the old copy removed";
    EXPECT_EQ(rig.ChildrenNamed(c.mounted), 1);
}

// The step itself is truncated toward zero before it is added: 1 and -0.5 give 1 + 0 = 1, where
// truncating the sum 0.5 would give 0. The row from 3 with step 2 ends at index 3 with itemFool
// still 0, so the flag comes from a step that arrives at 3, not from standing there.
INSTANTIATE_TEST_SUITE_P(Cases, WeaponStep,
                         ::testing::Values(StepCase{1, 2, 3, -1,
                                                    "Gun3"},  // reaching 3 takes the last drop entry out
                                           StepCase{2, 2, 4, 0, "Gun4"},  // passing 3 does not
                                           StepCase{4, 1, 4, 0, "Gun4"},  // at the top: the same weapon again
                                           StepCase{3, 2, 3, 0, "Gun3"},  // 5 is not below 5
                                           StepCase{0, 1.7f, 1, 0, "Gun1"},   // the step is truncated
                                           StepCase{3, 1.5f, 4, 0, "Gun4"},   // 4.5 < 5
                                           StepCase{1, -0.5f, 1, 0, "Gun1"},  // truncated to 0
                                           StepCase{0, -1, -1, 0, "Gun0"}));  // below 0: nothing is mounted

TEST(MainWeapon, InvalidIndexesLeaveTheMountedWeaponAlone) {
    CraftRig rig;
    rig.Step();
    engine::ObjectRef gun0 = rig.craft->currentWeapon;
    rig.Send("SetWeapon", engine::Arg(int32_t{7}));
    rig.Send("SetWeapon", engine::Arg(int32_t{-1}));
    rig.Step();
    EXPECT_TRUE(gun0);
    EXPECT_EQ(Mounted(*rig.craft), "Gun0");

    rig.Send("SetWeapon", engine::Arg(2.5f));  // rounded to 3
    EXPECT_EQ(Mounted(*rig.craft), "Gun3");
    EXPECT_EQ(rig.craft->weaponIndex, 0) << "SetWeapon mounts, it does not move the index";

    // Index 1 is valid on its own, so only the negative weaponIndex can stop this mount.
    rig.craft->weaponIndex = -1;
    rig.Send("SetWeapon", engine::Arg(int32_t{1}));
    EXPECT_EQ(Mounted(*rig.craft), "Gun3") << "a negative weaponIndex blocks mounting";
}

TEST(ItemWeapons, MountingRemembersOnlyTheFirstAndRemountsEarlierOnes) {
    CraftRig rig;
    rig.Step();
    EXPECT_FALSE(game::PlayerCtrol::itemWeaponFool);

    rig.Send("SetItemweapon", engine::Arg(1.0f));
    EXPECT_TRUE(game::PlayerCtrol::itemWeaponFool);
    // The default -7 marks an absent key, so it cannot be confused with a stored 0 or 1.
    EXPECT_EQ(rig.store().GetInt("F86Sulfur", -7), -7) << "only item weapon 0 is saved";
    EXPECT_EQ(rig.ChildrenNamed("Item1"), 1);

    rig.Send("SetItemweapon", engine::Arg(int32_t{0}));
    EXPECT_EQ(rig.store().GetInt("F86Sulfur", -7), 1);
    // The list is now 1, then 0. The first message mounted one Item1; this one adds another Item1
    // and the first Item0, and the older copy stays.
    EXPECT_EQ(rig.ChildrenNamed("Item1"), 2) << "every run mounts the whole list again";
    EXPECT_EQ(rig.ChildrenNamed("Item0"), 1);
    for (const engine::Transform* c : rig.object->transform().children())
        if (c->gameObject().name() == "Item0") {
            EXPECT_FLOAT_EQ(c->position().x, 1);
            EXPECT_FLOAT_EQ(c->position().y, 2);
            EXPECT_NEAR(c->rotationZ(), 0, 1e-4) << "item weapons are spawned unturned";
        }

    rig.Send("SetItemweapon", engine::Arg(int32_t{2}));
    rig.Send("SetItemweapon", engine::Arg(int32_t{-1}));
    // Still 2 + 1 = 3: an index outside the list also skips the remount, which would have raised
    // the count.
    EXPECT_EQ(rig.ChildrenNamed("Item0") + rig.ChildrenNamed("Item1"), 3) << "outside the list: nothing";
}

struct SelectCase {
    int32_t select;
    const char* key;  // null: no roster row
};

class ItemWeaponKey : public ::testing::TestWithParam<SelectCase> {};

TEST_P(ItemWeaponKey, IsTheSelectedRowsKey) {
    const SelectCase& c = GetParam();
    CraftRig rig([&](engine::Store& s) { s.SetInt("PlayerSelect", c.select); });
    rig.Step();
    rig.Send("SetItemweapon", engine::Arg(int32_t{0}));
    if (c.key) {
        EXPECT_EQ(rig.store().GetInt(c.key, -7), 1);
        EXPECT_TRUE(game::PlayerCtrol::itemWeaponFool);
        EXPECT_EQ(rig.ChildrenNamed("Item0"), 1);
    } else {
        EXPECT_FALSE(game::PlayerCtrol::itemWeaponFool);
        EXPECT_EQ(rig.ChildrenNamed("Item0"), 0);
        // With no roster row there is no key to look up, so the whole store is searched, which
        // also catches a key saved under a wrong prefix.
        for (const auto& [key, value] : rig.store().Snapshot())
            EXPECT_EQ(key.find("Sulfur"), std::string::npos) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ItemWeaponKey,
                         ::testing::Values(SelectCase{0, "F86Sulfur"}, SelectCase{9, "su30Sulfur"},
                                           SelectCase{16, "f35Sulfur"}, SelectCase{17, nullptr},
                                           SelectCase{-1, nullptr}));

TEST(ItemWeapons, ASavedFirstItemWeaponIsMountedOnCreation) {
    game::PlayerCtrol::itemFool = -1;  // left over from an earlier battle
    CraftRig rig([](engine::Store& s) { s.SetInt("F86Sulfur", 1); });
    EXPECT_EQ(game::PlayerCtrol::itemFool, 0);
    EXPECT_TRUE(game::PlayerCtrol::itemWeaponFool) << "no item weapon drops for the whole battle";
    EXPECT_EQ(rig.ChildrenNamed("Item0"), 1);

    // A lower-case first letter is another key.
    CraftRig other([](engine::Store& s) { s.SetInt("f86Sulfur", 1); });
    EXPECT_FALSE(game::PlayerCtrol::itemWeaponFool);
    EXPECT_EQ(other.ChildrenNamed("Item0"), 0);
}

TEST(ItemWeapons, AnEmptyItemListMountsNothingOnCreation) {
    CraftRig rig([](engine::Store& s) { s.SetInt("F86Sulfur", 1); });
    engine::GameObject* bare = rig.world().CreateObject("Bare");
    bare->SetActive(false);
    bare->AddComponent<game::PlayerCtrol>();
    bare->SetActive(true);  // created: resets the flags, finds the saved key, has nothing to mount
    // The rig's own craft had set the flag from the same saved key, so false here comes from the
    // bare craft's reset.
    EXPECT_FALSE(game::PlayerCtrol::itemWeaponFool);
    EXPECT_EQ(bare->transform().childCount(), 0);
}

}  // namespace
