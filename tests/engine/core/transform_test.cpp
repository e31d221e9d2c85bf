// Transforms: world values composed through parents, the setters that keep what they should, and
// the parts of a transform that live with its object (children, Euler x, y, scale z).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

void ExpectNear(engine::Vec3 got, engine::Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

// A child under a parent that is moved, turned a quarter and scaled twice.
struct Tree {
    engine::World world;
    engine::Transform& parent = world.CreateObject("parent")->transform();
    engine::Transform& child = world.CreateObject("child")->transform();
    Tree() {
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalEulerAngles({0, 0, 90});
        parent.SetLocalScale({2, 2, 1});
        child.SetParent(&parent, false);
        child.SetLocalPosition({1, 0, 0.5f});
        child.SetLocalEulerAngles({15, 25, 10});
        child.SetLocalScale({1, 3, 7});
    }
};

TEST(Transform, ComposesItsWorldPoseThroughItsParents) {
    Tree t;
    ExpectNear(t.child.position(), {10, 2, 0.5f});
    EXPECT_NEAR(t.child.rotationZ(), 100, 1e-4f);
    EXPECT_NEAR(t.child.lossyScale().x, 2, 1e-6f);
    EXPECT_NEAR(t.child.lossyScale().y, 6, 1e-6f);
    // The parts that do not bend the plane come back as they were set.
    ExpectNear(t.child.localEulerAngles(), {15, 25, 10});
    ExpectNear(t.child.localScale(), {1, 3, 7});
    ExpectNear(t.child.eulerAngles(), {15, 25, 100});
    ASSERT_EQ(t.parent.childCount(), 1);
    EXPECT_EQ(t.parent.GetChild(0), &t.child);
    EXPECT_EQ(t.parent.GetChild(1), nullptr);
}

TEST(Transform, WorldSettersUnderATurnedScaledParentLandWhereAsked) {
    Tree t;
    t.child.SetPosition({4, -3, 2});
    ExpectNear(t.child.position(), {4, -3, 2});
    // Turning in world space keeps the x, y Euler angles, by either setter.
    t.child.SetWorldTurnZ(-30);
    EXPECT_NEAR(t.child.rotationZ(), -30, 1e-4f);
    ExpectNear(t.child.localEulerAngles(), {15, 25, -120});
    t.child.SetEulerAngles({15, 25, 45});
    ExpectNear(t.child.eulerAngles(), {15, 25, 45});
    // SetWorldTurnZ is SetEulerAngles with the x, y it already had.
    Tree u;
    u.child.SetEulerAngles({15, 25, 45});
    t.child.SetWorldTurnZ(45);
    EXPECT_EQ(t.child.localEulerAngles().z, u.child.localEulerAngles().z);
}

TEST(Transform, ReparentingKeepsTheWorldPoseAndMovesTheChildBetweenLists) {
    Tree t;
    engine::Transform& other = t.world.CreateObject("other")->transform();
    other.SetLocalPosition({-5, 5, 0});
    const engine::Vec3 before = t.child.position();
    const float turn = t.child.rotationZ();
    ASSERT_TRUE(t.child.SetParent(&other, true));
    ExpectNear(t.child.position(), before);
    EXPECT_NEAR(t.child.rotationZ(), turn, 1e-4f);
    EXPECT_EQ(t.parent.childCount(), 0);
    ASSERT_EQ(other.childCount(), 1);
    EXPECT_EQ(other.GetChild(0), &t.child);
    // Never under itself or its own subtree.
    EXPECT_FALSE(other.SetParent(&t.child, true));
    EXPECT_FALSE(other.SetParent(&other, true));
    EXPECT_EQ(other.parent(), nullptr);
}

}  // namespace
