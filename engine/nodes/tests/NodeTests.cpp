#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/gl/CCGLState.h"
#include "engine/nodes/CCNode.h"

using namespace cocos2d;

namespace {

// Records update and draw calls into a shared journal; optional hooks run inside update.
class Probe : public CCNode {
public:
    Probe(std::string name, std::vector<std::string>* journal)
        : m_name(std::move(name)), m_journal(journal) {}
    static std::shared_ptr<Probe> make(const std::string& name, std::vector<std::string>* journal) {
        return std::make_shared<Probe>(name, journal);
    }
    void update(float dt) override {
        lastDt = dt;
        if (m_journal) m_journal->push_back("u:" + m_name);
        if (onUpdate) onUpdate();
    }
    void draw() override {
        if (m_journal) m_journal->push_back("d:" + m_name);
    }
    std::function<void()> onUpdate;
    float lastDt = -1.f;

private:
    std::string m_name;
    std::vector<std::string>* m_journal;
};

void expectPoint(const CCPoint& p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
}

}  // namespace

TEST(NodeTransform, MapsNodePointsToParent) {
    struct Case {
        const char* what;
        CCPoint anchor;
        CCSize size;
        CCPoint position;
        bool anchorRelative;
        float rotation, scaleX, scaleY, skewX;
        CCPoint in;
        CCPoint out;
    };
    const Case cases[] = {
        {"centre anchor", {0.5f, 0.5f}, {100, 50}, {10, 20}, true, 0, 1, 1, 0, {0, 0}, {-40, -5}},
        {"origin-relative", {0.5f, 0.5f}, {100, 50}, {10, 20}, false, 0, 1, 1, 0, {0, 0}, {10, 20}},
        {"anchor lands on position", {0.5f, 0.5f}, {100, 50}, {10, 20}, true, 0, 1, 1, 0, {50, 25}, {10, 20}},
        {"clockwise 90", {0, 0}, {0, 0}, {0, 0}, true, 90, 1, 1, 0, {1, 0}, {0, -1}},
        {"scale about anchor", {0.5f, 0.5f}, {10, 10}, {0, 0}, true, 0, 2, 3, 0, {10, 10}, {10, 15}},
        {"skew x 45", {0, 0}, {0, 0}, {0, 0}, true, 0, 1, 1, 45, {0, 1}, {1, 1}},
        {"scale then rotate then move", {0, 0}, {0, 0}, {5, 5}, true, 90, 2, 1, 0, {1, 0}, {5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto node = CCNode::create();
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setPosition(c.position);
        node->setAnchorRelative(c.anchorRelative);
        node->setRotation(c.rotation);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setSkewX(c.skewX);
        expectPoint(applyAffineToPoint(c.in, node->getParentTransform()), c.out.x, c.out.y);
    }
}

TEST(NodeTransform, CacheFollowsSettersAndWorldTransformComposes) {
    auto parent = CCNode::create();
    auto child = CCNode::create();
    parent->addChild(child);
    parent->setPosition(CCPoint(100, 0));
    child->setPosition(CCPoint(10, 10));
    expectPoint(child->nodeToWorld(CCPoint(0, 0)), 110, 10);
    parent->setScale(2);
    expectPoint(child->nodeToWorld(CCPoint(1, 0)), 122, 20);
    expectPoint(child->worldToNode(CCPoint(122, 20)), 1, 0);

    // The anchor in points follows both the anchor and the size.
    child->setAnchorPoint(CCPoint(0.5f, 1.f));
    child->setContentSize(CCSize(40, 8));
    expectPoint(child->getAnchorPointInPoints(), 20, 8);

    auto box = CCNode::create();
    box->setContentSize(CCSize(10, 20));
    box->setRotation(90);
    const CCRect r = box->getBoundingBox();
    EXPECT_NEAR(r.x, 0, 1e-4);
    EXPECT_NEAR(r.y, -10, 1e-4);
    EXPECT_NEAR(r.width, 20, 1e-4);
    EXPECT_NEAR(r.height, 10, 1e-4);

    auto s = CCNode::create();
    s->setScale(2);
    s->setScaleY(3);
    EXPECT_EQ(s->getScale(), 2.f);
}

TEST(NodeTransform, VisitMultipliesTheNodeMatrix) {
    CCGLState& gl = CCGLState::getInstance();
    gl.setMatrixMode(CCGLState::kModelView);
    gl.loadIdentity();
    std::vector<std::string> journal;
    auto node = Probe::make("n", &journal);
    node->setPosition(CCPoint(7, 9));
    CCMatrix4 seen;
    struct Grab : CCNode {
        CCMatrix4* out;
        explicit Grab(CCMatrix4* o) : out(o) {}
        void draw() override { *out = CCGLState::getInstance().modelViewTop(); }
    };
    auto grab = std::make_shared<Grab>(&seen);
    grab->setPosition(CCPoint(1, 1));
    node->addChild(grab);
    node->visit();
    EXPECT_FLOAT_EQ(seen.at(0, 3), 8.f);
    EXPECT_FLOAT_EQ(seen.at(1, 3), 10.f);
    EXPECT_EQ(gl.stackDepth(), 1u);

    // A matrix set directly is used until a transform setter runs.
    CCAffineTransform t;
    t.tx = 50;
    grab->setTransformMatrix(t);
    node->visit();
    EXPECT_FLOAT_EQ(seen.at(0, 3), 57.f);
    grab->setPosition(CCPoint(2, 2));
    node->visit();
    EXPECT_FLOAT_EQ(seen.at(0, 3), 9.f);
}

TEST(NodeChildren, ZOrderAndDrawOrder) {
    std::vector<std::string> journal;
    auto root = Probe::make("root", &journal);
    auto a = Probe::make("a", &journal);
    auto b = Probe::make("b", &journal);
    auto c = Probe::make("c", &journal);
    auto below = Probe::make("below", &journal);
    EXPECT_TRUE(root->addChild(a, 1));
    EXPECT_TRUE(root->addChild(b, 1));
    EXPECT_TRUE(root->addChild(below, -1));
    EXPECT_TRUE(root->addChild(c, 0));
    root->visit();
    EXPECT_EQ(journal, (std::vector<std::string>{"d:below", "d:root", "d:c", "d:a", "d:b"}));

    // A second parent is refused; both parents stay as they were.
    auto other = CCNode::create();
    EXPECT_FALSE(other->addChild(a, 0));
    EXPECT_EQ(a->getParent(), root.get());
    EXPECT_TRUE(other->getChildren().empty());
    EXPECT_FALSE(root->addChild(nullptr, 0));

    // setZOrder does not move anything until the next sort.
    a->setZOrder(-5);
    EXPECT_EQ(root->getChildren()[2], a);
    EXPECT_EQ(root->getTopmostChild(), b);  // sorts
    EXPECT_EQ(root->getChildren().front(), a);

    // Invisible: nothing of the subtree draws.
    journal.clear();
    root->setVisible(false);
    root->visit();
    EXPECT_TRUE(journal.empty());
}

TEST(NodeChildren, NaNZOrderKeepsTheChild) {
    auto root = CCNode::create();
    auto n = CCNode::create();
    auto x = CCNode::create();
    root->addChild(n, std::numeric_limits<float>::quiet_NaN());
    root->addChild(x, 3);
    n->setZOrder(std::numeric_limits<float>::quiet_NaN());
    root->sortAllChildren();
    ASSERT_EQ(root->getChildren().size(), 2u);
    EXPECT_EQ(root->getChildren()[0], x);
    EXPECT_EQ(root->getChildren()[1], n);
}

TEST(NodeChildren, RemoveAndDestroyUnlink) {
    auto root = CCNode::create();
    auto a = CCNode::create();
    root->addChild(a);
    EXPECT_FALSE(root->removeChild(CCNode::create()));
    EXPECT_TRUE(root->removeChild(a));
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_TRUE(root->getChildren().empty());

    root->addChild(a);
    root.reset();
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a.use_count(), 1);
}

TEST(NodeChildren, RemovingManyAtOnceKeepsTheOthersInZOrderAndWaitsDuringThePass) {
    std::vector<std::string> journal;
    auto root = Probe::make("root", &journal);
    std::vector<std::shared_ptr<Probe>> kids;
    for (int i = 0; i < 8; ++i) {
        kids.push_back(Probe::make(std::to_string(i), &journal));
        root->addChild(kids.back(), static_cast<float>(i % 2));
    }
    auto stranger = CCNode::create();
    auto elsewhere = CCNode::create();
    auto other = CCNode::create();
    other->addChild(elsewhere);
    root->removeChildren({kids[1], kids[6], nullptr, stranger, elsewhere, kids[6], kids[0]});
    // z 0: 2, 4; z 1: 3, 5, 7.
    ASSERT_EQ(root->getChildren().size(), 5u);
    const std::shared_ptr<CCNode> expected[] = {kids[2], kids[4], kids[3], kids[5], kids[7]};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(root->getChildren()[i], expected[i]) << i;
    for (int i : {0, 1, 6}) EXPECT_EQ(kids[static_cast<std::size_t>(i)]->getParent(), nullptr) << i;
    EXPECT_EQ(elsewhere->getParent(), other.get());
    EXPECT_EQ(kids[0].use_count(), 1) << "the list let go of it";

    // From inside the update pass the children leave when the pass ends; all are still updated.
    journal.clear();
    kids[2]->onUpdate = [&] { root->removeChildren({kids[3], kids[7]}); };
    root->updateTree(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"u:root", "u:2", "u:4", "u:3", "u:5", "u:7"}));
    ASSERT_EQ(root->getChildren().size(), 3u);
    EXPECT_EQ(root->getChildren()[2], kids[5]);
    EXPECT_EQ(kids[3]->getParent(), nullptr);
    EXPECT_EQ(root->getPendingChangeCount(), 0u);
}

TEST(NodeUpdate, ChangesDuringThePassWaitForItsEnd) {
    std::vector<std::string> journal;
    auto root = Probe::make("root", &journal);
    auto a = Probe::make("a", &journal);
    auto b = Probe::make("b", &journal);
    auto late = Probe::make("late", &journal);
    root->addChild(a);
    root->addChild(b);
    a->onUpdate = [&] {
        EXPECT_TRUE(root->removeChild(b));
        EXPECT_TRUE(root->addChild(late, 5));
        EXPECT_FALSE(root->addChild(late, 5));  // parent already set
    };
    root->updateTree(0.1f);
    // b was removed during the pass but still gets its own update; late is not updated yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"u:root", "u:a", "u:b"}));
    EXPECT_EQ(b->getParent(), nullptr);
    ASSERT_EQ(root->getChildren().size(), 2u);
    EXPECT_EQ(root->getChildren()[0], a);
    EXPECT_EQ(root->getChildren()[1], late);
    EXPECT_EQ(root->getPendingChangeCount(), 0u);

    // removeAllChildren from inside the pass empties the list only when the pass ends.
    journal.clear();
    a->onUpdate = [&] { root->removeAllChildren(); };
    root->updateTree(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"u:root", "u:a", "u:late"}));
    EXPECT_TRUE(root->getChildren().empty());
}

// A child let go and added back, or added and let go, within one pass ends the pass as the last
// call left it: in the list with its link, or in neither.
TEST(NodeUpdate, AChildLetGoAndAddedBackDuringThePassEndsAsTheLastCallLeftIt) {
    auto root = Probe::make("root", nullptr);
    auto walker = Probe::make("walker", nullptr);
    auto back = CCNode::create();
    auto brief = CCNode::create();
    root->addChild(walker);
    root->addChild(back, 2);
    walker->onUpdate = [&] {
        EXPECT_TRUE(root->removeChild(back));
        EXPECT_TRUE(root->addChild(back, 1));
        EXPECT_TRUE(root->addChild(brief));
        EXPECT_TRUE(root->removeChild(brief));
    };
    root->updateTree(0.1f);
    EXPECT_EQ(root->getChildren(), (std::vector<std::shared_ptr<CCNode>>{walker, back}));
    EXPECT_EQ(back->getParent(), root.get());
    EXPECT_EQ(brief->getParent(), nullptr);
    EXPECT_EQ(brief.use_count(), 1) << "nothing holds the child that left";
    EXPECT_EQ(root->getPendingChangeCount(), 0u);
    // Neither is stranded: the one let go joins another parent, the one back leaves for good.
    auto other = CCNode::create();
    EXPECT_TRUE(other->addChild(brief));
    walker->onUpdate = nullptr;
    EXPECT_TRUE(root->removeChild(back));
    EXPECT_EQ(root->getChildren().size(), 1u);

    // The same with a removal deferred outside the pass and the child added back at once.
    root->addChild(back);
    EXPECT_TRUE(root->removeChild(back, true));
    EXPECT_TRUE(root->addChild(back));
    root->updateTree(0.1f);
    EXPECT_EQ(root->getChildren(), (std::vector<std::shared_ptr<CCNode>>{walker, back}));
    EXPECT_EQ(back->getParent(), root.get());

    // Every child leaves with removeAllChildren inside the pass, those added during it too.
    auto late = CCNode::create();
    walker->onUpdate = [&] {
        EXPECT_TRUE(root->addChild(late));
        root->removeAllChildren();
    };
    root->updateTree(0.1f);
    EXPECT_TRUE(root->getChildren().empty());
    EXPECT_EQ(late->getParent(), nullptr);
    EXPECT_EQ(back->getParent(), nullptr);
}

TEST(NodeUpdate, DeferredRemovalOutsideThePass) {
    auto root = CCNode::create();
    auto a = CCNode::create();
    root->addChild(a);
    EXPECT_TRUE(root->removeChild(a, true));
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(root->getChildren().size(), 1u);

    // Meanwhile the child goes to another parent; applying the queue must not cut that link.
    auto other = CCNode::create();
    EXPECT_TRUE(other->addChild(a));
    root->updateTree(0.f);
    EXPECT_TRUE(root->getChildren().empty());
    EXPECT_EQ(a->getParent(), other.get());
}

TEST(NodeUpdate, TimeScalesMultiplyDownTheTree) {
    auto root = Probe::make("root", nullptr);
    auto child = Probe::make("child", nullptr);
    root->addChild(child);
    root->setTimeScale(0.5f);
    child->setTimeScale(2.f);
    root->updateTree(0.25f);
    EXPECT_FLOAT_EQ(root->lastDt, 0.125f);
    EXPECT_FLOAT_EQ(child->lastDt, 0.25f);
    EXPECT_FLOAT_EQ(child->getEffectiveTimeScale(), 1.f);

    // A child added later takes the parent's effective scale.
    auto grandchild = Probe::make("g", nullptr);
    grandchild->setTimeScale(3.f);
    child->addChild(grandchild);
    EXPECT_FLOAT_EQ(grandchild->getEffectiveTimeScale(), 3.f);
    root->setTimeScale(1.f);
    EXPECT_FLOAT_EQ(grandchild->getEffectiveTimeScale(), 6.f);
}

TEST(NodeUpdate, AHiddenPausingNodeHoldsItsChildrenAndHandsThemTheTimeBack) {
    std::vector<std::string> journal;
    auto root = Probe::make("root", &journal);
    auto window = Probe::make("window", &journal);
    auto cell = Probe::make("cell", &journal);
    root->addChild(window);
    window->addChild(cell);
    window->setPausesChildrenWhileHidden(true);

    // Hidden by something during a frame: the next frame still walks the children once.
    window->setVisible(false);
    root->updateTree(0.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"u:root", "u:window", "u:cell"}));
    journal.clear();
    // Later hidden frames run the window's own update only.
    root->updateTree(0.25f);
    root->updateTree(0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"u:root", "u:window", "u:root", "u:window"}));
    EXPECT_FLOAT_EQ(window->lastDt, 0.25f);

    // Shown again: the children's first step holds the time they missed.
    window->setVisible(true);
    journal.clear();
    root->updateTree(0.125f);
    EXPECT_EQ(journal, (std::vector<std::string>{"u:root", "u:window", "u:cell"}));
    EXPECT_FLOAT_EQ(cell->lastDt, 0.625f);
    root->updateTree(0.125f);
    EXPECT_FLOAT_EQ(cell->lastDt, 0.125f);

    // Time gathered and then dropped out of sight: the children get only what came after.
    window->setVisible(false);
    root->updateTree(0.5f);
    root->updateTree(0.25f);
    window->dropMissedTime();
    root->updateTree(0.25f);
    window->setVisible(true);
    root->updateTree(0.125f);
    EXPECT_FLOAT_EQ(cell->lastDt, 0.375f);

    // A node without the setting walks its hidden children every frame.
    auto plain = Probe::make("plain", &journal);
    auto leaf = Probe::make("leaf", &journal);
    plain->addChild(leaf);
    plain->setVisible(false);
    journal.clear();
    plain->updateTree(0.1f);
    plain->updateTree(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"u:plain", "u:leaf", "u:plain", "u:leaf"}));
}

TEST(NodeChildren, TopmostChildDuringThePassScansWithoutSorting) {
    auto root = Probe::make("root", nullptr);
    auto a = Probe::make("a", nullptr);
    auto b = Probe::make("b", nullptr);
    auto c = Probe::make("c", nullptr);
    root->addChild(a, 1);
    root->addChild(b, 2);
    root->addChild(c, 3);
    std::shared_ptr<CCNode> seen;
    a->onUpdate = [&] {
        a->setZOrder(9);
        c->setZOrder(9);
        seen = root->getTopmostChild();
    };
    root->updateTree(0.f);
    EXPECT_EQ(seen, a);                         // first of the equal greatest z in list order
    EXPECT_EQ(root->getChildren().front(), a);  // not sorted during the pass
    EXPECT_EQ(root->getTopmostChild(), c);      // sorted now: stable, so c after a
}
