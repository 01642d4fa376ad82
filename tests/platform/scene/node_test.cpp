/*
 * Checks the node tree and the Event class: transforms along a chain of parents, moving nodes
 * between parents, lookup by name and path, and copies built from a template. The node tests share
 * a fixture that registers and loads a scene with one root and begins a frame, so they start from
 * a fresh world and add their own nodes under root. The event test needs no world; it changes the
 * list of handlers during a raise and lets a subscription outlive its event.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/event.h"
#include "platform/scene/node_template.h"
#include "platform/scene/world.h"

namespace bivo {
namespace {

constexpr float EPS = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, EPS);
    EXPECT_NEAR(actual.y, expected.y, EPS);
    EXPECT_NEAR(actual.z, expected.z, EPS);
}

struct NodeFixture : ::testing::Test {
    World world;
    Node* root = nullptr;
    void SetUp() override {
        // The builder fills in root and has run by the end of SetUp. The tests use root without a
        // null check, and the scene has to be registered before it can be loaded by name.
        world.RegisterScene("SceneTest", [this](Scene& s) { root = &s.CreateRoot("Root"); });
        world.LoadScene("SceneTest");
        world.BeginFrame(0.0);
    }
};

TEST_F(NodeFixture, WorldTransformsComposeAndFollowChanges) {
    Node& parent = root->AddChild("Parent");
    Node& child = parent.AddChild("Child");
    parent.SetLocalPosition({2, 1, -0.1f});
    parent.SetLocalScale(2.0f);
    parent.SetLocalRotation(90.0f);
    // Depth simply adds up, untouched by the parent's scale: -0.1 + -0.05 = -0.15, where doubling
    // would have given -0.2.
    child.SetLocalPosition({1, 0, -0.05f});
    // Rotated a quarter turn counter-clockwise and doubled: (1, 0) lands at (0, 2) from the parent.
    ExpectNear(child.GetWorldPosition(), {2, 3, -0.15f});

    parent.SetLocalRotation(0.0f);  // the cached child transform must be refreshed
    ExpectNear(child.GetWorldPosition(), {4, 1, -0.15f});
    root->SetLocalPosition({-4, 0, 0});
    ExpectNear(child.GetWorldPosition(), {0, 1, -0.15f});

    // Works back through the parent, which now stands at (-2, 1, -0.1) with scale 2 and no
    // rotation: x is (1 + 2) / 2 = 1.5, y is (1 - 1) / 2 = 0 and z is -1 + 0.1 = -0.9, again
    // unscaled.
    child.SetWorldPosition({1, 1, -1});
    ExpectNear(child.GetLocalPosition(), {1.5f, 0, -0.9f});
    ExpectNear(child.GetWorldPosition(), {1, 1, -1});
}

TEST_F(NodeFixture, ReparentingCanKeepTheWorldPosition) {
    Node& a = root->AddChild("A");
    Node& b = root->AddChild("B");
    a.SetLocalPosition({5, 0, 0});
    b.SetLocalPosition({0, 3, 0});
    Node& item = a.AddChild("Item");
    item.SetLocalPosition({1, 1, 0});
    // Keeping the world position (6, 1) under b at (0, 3) rewrites the local one to (6, -2). The
    // later move back to a keeps those local values, hence (5, 0) + (6, -2) = (11, -2).
    item.SetParent(b, true);
    ExpectNear(item.GetWorldPosition(), {6, 1, 0});
    EXPECT_EQ(item.GetParent(), &b);
    EXPECT_EQ(a.GetChildCount(), 0u);
    item.SetParent(a);  // local values kept
    ExpectNear(item.GetWorldPosition(), {11, -2, 0});
    // By now item is a child of a, so this would close a loop in the tree.
    EXPECT_THROW(a.SetParent(item), std::invalid_argument);
}

TEST_F(NodeFixture, ChildrenAreFoundByNameOrPathAndKeepTheirOrder) {
    Node& panel = root->AddChild("Panel");
    panel.AddChild("Title");
    Node& buttons = panel.AddChild("Buttons");
    Node& ok = buttons.AddChild("Ok");
    buttons.AddChild("Cancel");
    EXPECT_EQ(root->FindChild("Panel/Buttons/Ok"), &ok);
    EXPECT_EQ(root->FindChild("Ok"), nullptr);  // only direct children by plain name
    EXPECT_EQ(root->FindDescendant("Ok"), &ok);
    EXPECT_EQ(root->FindChild("Panel/Missing"), nullptr);
    EXPECT_EQ(world.FindNode("Root/Panel/Buttons/Ok"), &ok);
    EXPECT_EQ(ok.GetPath(), "Root/Panel/Buttons/Ok");
    ok.SetAsLastSibling();
    EXPECT_EQ(buttons.GetChild(1).GetName(), "Ok");
    EXPECT_EQ(ok.GetSiblingIndex(), 1u);
    ok.SetSiblingIndex(0);
    EXPECT_EQ(buttons.GetChild(0).GetName(), "Ok");
}

TEST_F(NodeFixture, TemplatesBuildNamedCopies) {
    // A template is a function that adds a subtree under the given parent and returns its top
    // node. Instantiate then gives that node its own name and placement, replacing the name
    // "Square" used here.
    const NodeTemplate square = [](Node& parent) -> Node& {
        Node& n = parent.AddChild("Square");
        n.AddChild("LayerBkg").AddSprite();
        n.AddChild("LayerTent").AddSprite("tent_1.svg");
        return n;
    };
    Node& a = Instantiate(square, *root, "InnerSquare_L0_C0", {-0.5f, 0.5f, -0.1f});
    Node& b = Instantiate(square, *root, "InnerSquare_L0_C1", {0.5f, 0.5f, -0.1f}, {2, 2}, 45);
    EXPECT_EQ(root->FindChild("InnerSquare_L0_C1"), &b);
    EXPECT_NE(a.FindChild("LayerTent")->GetSprite(), b.FindChild("LayerTent")->GetSprite());
    EXPECT_EQ(b.GetLocalScale(), (Vec2{2, 2}));
    EXPECT_FLOAT_EQ(b.GetLocalRotation(), 45.0f);
}

TEST(EventTest, TokensUnsubscribeAndRaisingIsSafeWhileTheListChanges) {
    Event<int> changed;
    std::vector<int> seen;
    Subscription first = changed.Subscribe([&](int v) { seen.push_back(v); });
    // Both tokens are declared before the handler is subscribed, because the handler captures them
    // by reference and changes them while it runs.
    Subscription second;
    Subscription late;
    second = changed.Subscribe([&](int v) {
        seen.push_back(v * 10);
        second.Reset();  // unsubscribes itself while being raised
        late = changed.Subscribe([&](int w) { seen.push_back(w * 100); });
    });
    changed.Raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 10}));  // the new handler waits for the next raise
    changed.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2, 200}));
    { Subscription moved = std::move(first); }
    // The token that took over from first has gone out of scope and removed its handler, so late
    // alone answers with 3 * 100.
    changed.Raise(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2, 200, 300}));
    EXPECT_EQ(changed.GetSubscriberCount(), 1u);

    auto owner = std::make_unique<Event<>>();
    Subscription outlives = owner->Subscribe([] {});
    // The event goes away while a token for it is still held, so the token has to notice this by
    // itself.
    owner.reset();
    EXPECT_FALSE(outlives.IsActive());
    outlives.Reset();  // harmless after the event is gone
}

}  // namespace
}  // namespace bivo
