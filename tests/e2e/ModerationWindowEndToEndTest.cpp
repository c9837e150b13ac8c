// The moderation window against the double, the client holding the senior moderator's and the
// senior guard's rights, with player A on the wire: the user menu opens the punishment form on A,
// the punishment is listed and lifted, A is gagged and the gag is ended, the window collapses to
// the top-left quarter and back, and closing it marks the complaints seen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/BusEventIds.h"
#include "devserver/content/ModerationFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUIAlert.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIWindow2.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/chat/UserMenuActions.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/moderation/GUIAdmin.h"
#include "modules/moderation/GUIGagPage.h"
#include "modules/moderation/GUIPrisonPage.h"
#include "modules/moderation/GUIPunishmentPage.h"
#include "modules/moderation/GUIUngagPage.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace moderation_window_e2e {
namespace {

namespace dc = qm::devcontent;
const std::string kSenior = "Надзиратель";

class ModerationWindowEndToEnd : public EndToEndOnLocation {
protected:
    ModerationWindowEndToEnd() : EndToEndOnLocation("moderation window", "moderation_window_") {
        stepsLimit = std::chrono::seconds(30);
    }
    std::vector<std::string> extraServerArguments() const override {
        return {"--access=" + kSenior + ":gameSuperModerator,superGuard"};
    }

    /// The moderation window of slot 64; null before it was made.
    GUIAdmin* admin() const {
        GUIAdmin* found = nullptr;
        gui()->forEachSlot([&found](int number, const char*, const void* window) {
            if (number == 64) found = static_cast<GUIAdmin*>(const_cast<void*>(window));
        });
        return found;
    }
    std::vector<std::string> tabs() const {
        std::vector<std::string> out;
        if (GUIAdmin* w = admin())
            for (const auto& page : w->getPages()) out.push_back(page->getTitle());
        return out;
    }
    std::shared_ptr<GUIPropertyPage> current() const {
        GUIAdmin* w = admin();
        return w && w->getSheet() ? w->getSheet()->getCurrentPage() : nullptr;
    }
    template <class Page>
    std::shared_ptr<Page> page() const {
        if (GUIAdmin* w = admin())
            for (const auto& p : w->getPages())
                if (auto typed = std::dynamic_pointer_cast<Page>(p)) return typed;
        return nullptr;
    }
    /// A click as the widget delivers it: queued on it, handed on by the next frames.
    void press(const std::shared_ptr<GUIWidget>& button) {
        ASSERT_TRUE(button);
        button->postUiEvent(GUIWidget::kUiClicked, UiEventPoint());
        for (int i = 0; i < 2; ++i) step();
    }
    void submit(const std::shared_ptr<GUIRichTextEdit>& edit) {
        ASSERT_TRUE(edit);
        edit->postUiEvent(GUIRichTextEdit::kUiSubmitted, UiEventPoint());
        for (int i = 0; i < 2; ++i) step();
    }
    /// How many of the command's calls the double logged as accepted.
    std::size_t accepted(const std::string& name) const {
        std::size_t n = 0;
        for (const std::string& line : commandsWith("cmd " + name + " "))
            if (line.find(" ok") != std::string::npos) ++n;
        return n;
    }
    static std::shared_ptr<GUIUserPunishment> row(const GUIPunishmentPage& p, int index) {
        const auto& list = p.getList();
        return std::dynamic_pointer_cast<GUIUserPunishment>(list->getItemAt(list->getItemCount() - 1 - index));
    }
    /// Closes the alert on screen through its close button (which runs its close action; the
    /// window is reused, so a next alert may show in it at once).
    void closeAlert() {
        auto alert = gui()->getAlert();
        ASSERT_TRUE(alert && alert->isOpen());
        press(alert->getCloseButton());
        settle();
    }
    void settle() {
        for (int i = 0; i < 10; ++i) step();
    }

    PeerPlayer peerA{server};
};

TEST_F(ModerationWindowEndToEnd, PunishListLiftGagUngagCollapseAndClose) {
    peerA.useServer(server);
    ASSERT_TRUE(peerA.signUp("a-window@example.org", "Акулина")) << peerA.lastError().dump();
    ASSERT_TRUE(peerA.enter());
    enterAsNewPlayer("senior@example.org", "secret-pass-44", kSenior);
    ASSERT_TRUE(stepsUntil([this] { return shows(dc::kStartAreaId); }));
    settle();
    const auto location = shoot("location");
    ASSERT_TRUE(location);
    const int area = dc::chatChannelFacts(std::string_view("area"))->channel;

    // 1. The user menu on A: "Посадить в тюрьму" opens the window on the prison tab with A's nick.
    core::Amf record(core::AmfKind::Array);
    record["nick"] = peerA.nick();
    record["level"] = 1;
    record["kind"] = 1;
    const BaseUser userA(record);
    ASSERT_TRUE(UserMenuActions::buildEntries(userA, nullptr).count(118));
    UserMenuActions::runAction(118, userA);
    settle();
    ASSERT_TRUE(admin());
    EXPECT_TRUE(admin()->isOpen());
    EXPECT_EQ(tabs(), (std::vector<std::string>{"Жалобы", "Наложить кляп", "Снять кляп", "Наложить наказание",
                                                "Снять наказание"}));
    auto prison = page<GUIPrisonPage>();
    ASSERT_TRUE(prison);
    EXPECT_EQ(current(), prison);
    EXPECT_EQ(prison->getNameEdit()->getText(), peerA.nick());

    // 2. Own reason, "Темница", the game currency, no buy-out, "Отправить", "Да".
    std::shared_ptr<GUIWidget> own;
    for (const auto& [id, button] : prison->getListButtons())
        if (id == -1) own = button;
    press(own);
    prison->getReasonEdit()->setText("Оскорбления в чате");
    prison->selectType(dc::kPunishmentTypes[0].code);
    prison->selectMoneyType(1);
    EXPECT_EQ(prison->getBuyoutAmount(), 0);
    settle();
    shoot("prison");
    alerts.clear();
    press(prison->getSendButton());
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_EQ(lastButtons.size(), 2u);
    ASSERT_TRUE(gui()->getAlert()->pressButton(0));  // "Да"
    settle();
    EXPECT_FALSE(gui()->getAlert()->isOpen());
    ASSERT_TRUE(stepsUntil([this] { return accepted("setPunishment") == 1; })) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&prison] { return !prison->isWaiting(); }));

    // 3. "Снять наказание": A typed, Return: one dark row.
    auto lifts = page<GUIPunishmentPage>();
    ASSERT_TRUE(lifts);
    admin()->getSheet()->selectPage(lifts);
    settle();
    ASSERT_TRUE(lifts->getNameEdit());
    lifts->getNameEdit()->setText(peerA.nick());
    submit(lifts->getNameEdit());
    ASSERT_TRUE(stepsUntil([this] { return accepted("getPunishments") == 1; })) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&lifts] { return !lifts->isWaiting(); }));
    ASSERT_EQ(lifts->getList()->getItemCount(), 1);
    auto first = row(*lifts, 0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isOdd());
    for (const std::string& part : {std::string("Оскорбления в чате"), std::string("Темница"),
                                   std::string("Без права на выкуп."), kSenior})
        EXPECT_NE(first->getText().find(part), std::string::npos) << part << " in " << first->getText();
    settle();
    shoot("lifts");

    // 4. The row's lift button: the alert, and its close lists nothing any more.
    alerts.clear();
    press(first->getLiftButton());
    ASSERT_TRUE(stepsUntil([this] { return accepted("unsetPunishment") == 1; })) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([this] { return !alerts.empty(); }));
    EXPECT_EQ(alerts.back(), "Поддержка: С пользователя \"" + peerA.nick() + "\" снято наказание");
    closeAlert();
    ASSERT_TRUE(stepsUntil([this] { return accepted("getPunishments") == 2; })) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&lifts] { return !lifts->isWaiting(); }));
    EXPECT_EQ(lifts->getList()->getItemCount(), 0);
    EXPECT_EQ(alerts.back(), "Поддержка: Наказания отсутствуют");
    closeAlert();
    EXPECT_EQ(accepted("getPunishments"), 2u);

    // 5. Gag from "openModule", then end it from the ungag page; A may chat again.
    gui()->openModule("admin", EventParams{{"page", std::string("gag")}, {"nick", peerA.nick()}});
    settle();
    auto gag = page<GUIGagPage>();
    ASSERT_TRUE(gag);
    EXPECT_EQ(current(), gag);
    EXPECT_EQ(gag->getNameEdit()->getText(), peerA.nick());
    std::shared_ptr<GUIWidget> flood;
    for (const auto& [id, button] : gag->getReasonButtons())
        if (id == dc::kGagReasons[0].id) flood = button;
    press(flood);
    press(gag->getSendButton());
    ASSERT_TRUE(stepsUntil([this] { return accepted("setGag") == 1; })) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&gag] { return !gag->isWaiting(); }));
    const auto gagged = peerA.sendChat("всё равно скажу", area);
    ASSERT_TRUE(gagged);
    EXPECT_FALSE(gagged->get("status").toBool());

    gui()->openModule("admin", EventParams{{"page", std::string("ungag")}, {"nick", peerA.nick()}});
    settle();
    auto ungag = page<GUIUngagPage>();
    ASSERT_TRUE(ungag);
    EXPECT_EQ(current(), ungag);
    EXPECT_EQ(ungag->getNameEdit()->getText(), peerA.nick());
    ungag->getReasonEdit()->setText("Ошибка модератора");
    alerts.clear();
    press(ungag->getSendButton());
    ASSERT_TRUE(stepsUntil([this] { return accepted("unsetGag") == 1; })) << testing::PrintToString(commands());
    ASSERT_TRUE(stepsUntil([&ungag] { return !ungag->isWaiting(); }));
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), "Поддержка: C пользователя \"" + peerA.nick() + "\" снят кляп");
    EXPECT_EQ(ungag->getNameEdit()->getText(), "");
    EXPECT_EQ(ungag->getReasonEdit()->getText(), "Ошибка модератора");
    closeAlert();
    const auto spoken = peerA.sendChat("спасибо", area);
    ASSERT_TRUE(spoken);
    EXPECT_TRUE(spoken->get("status").toBool()) << spoken->dump();

    // 6. "Свернуть": the top-left quarter, the location seen beside it; "Развернуть" brings it back.
    gui()->openModule("admin", EventParams{{"page", std::string("ungag")}, {"nick", peerA.nick()}});
    settle();
    GUIAdmin* w = admin();
    const int fullWidth = w->getWidth();
    const auto expanded = shoot("expanded");
    ASSERT_TRUE(expanded);
    const cocos2d::CCPoint fullInside(static_cast<float>(w->getLeft() + 40), static_cast<float>(w->getTop() - 40));
    auto collapse = w->getTitleButton(0);
    ASSERT_TRUE(collapse);
    press(collapse);
    ASSERT_TRUE(stepsUntil([w] { return w->isCollapsed() && w->getWidth() < w->getTop(); }));
    settle();
    EXPECT_EQ(w->getWidth(), static_cast<int>(kWidth) / 2);
    const auto collapsed = shoot("collapsed");
    ASSERT_TRUE(collapsed);
    const cocos2d::CCPoint inside(static_cast<float>(w->getLeft() + 40), static_cast<float>(w->getTop() - 40));
    EXPECT_TRUE(near(pixel(*collapsed, inside), pixel(*expanded, fullInside)))
        << text(pixel(*collapsed, inside)) << " vs the body's " << text(pixel(*expanded, fullInside));
    const cocos2d::CCPoint corner(static_cast<float>(kWidth - 4), 4.f);
    EXPECT_TRUE(near(pixel(*collapsed, corner), pixel(*location, corner), 12))
        << text(pixel(*collapsed, corner)) << " vs the location's " << text(pixel(*location, corner));

    auto expand = w->getTitleButton(0);
    ASSERT_TRUE(expand);
    press(expand);
    ASSERT_TRUE(stepsUntil([w] { return !w->isCollapsed(); }));
    settle();
    EXPECT_EQ(w->getWidth(), fullWidth);
    ungag = page<GUIUngagPage>();
    ASSERT_TRUE(ungag);
    EXPECT_EQ(current(), ungag);
    EXPECT_EQ(ungag->getNameEdit()->getText(), peerA.nick());

    // 7. The close button: the complaints are marked seen.
    BusRecorder seen({BusEvent::kAdminWindowSeen});
    press(w->getCloseButton());
    ASSERT_TRUE(stepsUntil([&seen] { return seen.count(BusEvent::kAdminWindowSeen) > 0; }));
    EXPECT_FALSE(w->isOpen());

    // 8. No error reply in the double's log but the gagged line's.
    std::size_t refusedLines = 0;
    for (const std::string& line : commands()) {
        if (line.find(" error") == std::string::npos) continue;
        if (line.rfind("cmd sendChatMessage ", 0) == 0)
            ++refusedLines;
        else
            ADD_FAILURE() << line;
    }
    EXPECT_EQ(refusedLines, 1u);
}

}  // namespace
}  // namespace moderation_window_e2e
}  // namespace qm::test
