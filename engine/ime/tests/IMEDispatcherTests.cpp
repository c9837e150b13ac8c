#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ime/CCIMEDispatcher.h"

using cocos2d::CCIMEDelegate;
using cocos2d::CCIMEDispatcher;

namespace {

std::vector<std::string> g_calls;

class Receiver : public CCIMEDelegate {
public:
    explicit Receiver(std::string name, bool canAttach = true, bool canDetach = true)
        : m_name(std::move(name)), m_canAttach(canAttach), m_canDetach(canDetach) {}
    bool canAttachWithIME() override { return m_canAttach; }
    bool canDetachWithIME() override { return m_canDetach; }
    void didAttachWithIME() override { g_calls.push_back(m_name + ".attach(current=" + currentName() + ")"); }
    void didDetachWithIME() override { g_calls.push_back(m_name + ".detach(current=" + currentName() + ")"); }
    void insertText(const char* text, int length) override { m_text.append(text, length); }
    void deleteBackward() override { g_calls.push_back(m_name + ".back"); }
    void deleteForward() override { g_calls.push_back(m_name + ".forward"); }

    static std::string currentName() {
        auto* c = dynamic_cast<Receiver*>(CCIMEDispatcher::getInstance()->getCurrentDelegate());
        return c ? c->m_name : "none";
    }

    std::string m_name;
    bool m_canAttach;
    bool m_canDetach;
    std::string m_text;
};

class IMEDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    CCIMEDispatcher& ime() { return *CCIMEDispatcher::getInstance(); }
};

TEST_F(IMEDispatcherTest, DelegatesRegisterNewestFirstAndUnregisterOnDestruction) {
    const auto before = ime().getDelegates().size();
    auto a = std::make_unique<Receiver>("a");
    auto b = std::make_unique<Receiver>("b");
    ASSERT_EQ(ime().getDelegates().size(), before + 2);
    EXPECT_EQ(ime().getDelegates().front(), b.get());
    b.reset();
    EXPECT_EQ(ime().getDelegates().front(), a.get());
    a.reset();
    EXPECT_EQ(ime().getDelegates().size(), before);
}

TEST_F(IMEDispatcherTest, SwitchingReceiversDetachesTheOldOneFirst) {
    Receiver a("a"), b("b");
    ASSERT_TRUE(a.attachWithIME());
    ASSERT_TRUE(b.attachWithIME());
    EXPECT_EQ(ime().getCurrentDelegate(), &b);
    const std::vector<std::string> expected = {"a.attach(current=a)", "a.detach(current=none)",
                                               "b.attach(current=b)"};
    EXPECT_EQ(g_calls, expected);
    EXPECT_TRUE(b.detachWithIME());
    EXPECT_EQ(ime().getCurrentDelegate(), nullptr);
}

TEST_F(IMEDispatcherTest, RefusalsLeaveTheCurrentReceiver) {
    Receiver sticky("sticky", true, false), other("other"), shy("shy", false, true);
    ASSERT_TRUE(sticky.attachWithIME());
    EXPECT_FALSE(other.attachWithIME());  // current refuses to let go
    EXPECT_EQ(ime().getCurrentDelegate(), &sticky);
    EXPECT_FALSE(sticky.detachWithIME());
    ime().detachCurrentDelegate();
    EXPECT_EQ(ime().getCurrentDelegate(), &sticky);
    sticky.m_canDetach = true;
    EXPECT_FALSE(shy.attachWithIME());  // new one refuses: nothing changes
    EXPECT_EQ(ime().getCurrentDelegate(), &sticky);
    EXPECT_FALSE(other.detachWithIME());  // not current
    ime().detachCurrentDelegate();
    EXPECT_EQ(ime().getCurrentDelegate(), nullptr);
    CCIMEDelegate base;  // the base refuses to attach
    EXPECT_FALSE(base.attachWithIME());
}

TEST_F(IMEDispatcherTest, DestroyingTheCurrentReceiverCallsNoDetach) {
    auto a = std::make_unique<Receiver>("a");
    CCIMEDelegate* raw = a.get();
    ASSERT_TRUE(a->attachWithIME());
    g_calls.clear();
    a.reset();
    EXPECT_EQ(ime().getCurrentDelegate(), nullptr);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(ime().attachDelegateWithIME(raw));  // no longer registered
    EXPECT_FALSE(ime().attachDelegateWithIME(nullptr));
}

TEST_F(IMEDispatcherTest, TextReachesOnlyTheCurrentReceiver) {
    Receiver a("a"), b("b");
    ime().dispatchInsertText("lost", 4);  // nobody current
    ASSERT_TRUE(a.attachWithIME());
    ime().dispatchInsertText("при", 6);
    ime().dispatchInsertText("", 0);
    ime().dispatchInsertText("x", 0);
    ime().dispatchInsertText("x", -1);
    ime().dispatchInsertText(nullptr, 3);
    ime().dispatchInsertText("\n", 1);
    ime().dispatchDeleteBackward();
    ime().dispatchDeleteForward();
    EXPECT_EQ(a.m_text, "при\n");
    EXPECT_EQ(b.m_text, "");
    const std::vector<std::string> expected = {"a.attach(current=a)", "a.back", "a.forward"};
    EXPECT_EQ(g_calls, expected);
    ime().detachCurrentDelegate();
}

}  // namespace
