// Equipment presets and the dragon's name against the development server: the character window's
// presets panel saves what the character wears, puts it back on, renames and removes the preset,
// which stays after the double restarts; with a dragon, the rename window names it free once and
// then for its price, and offers the bank to a player without the reals.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/character/GUIDragonRenameWindow.h"
#include "modules/character/GUIHeroView.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIPresetRenameWindow.h"
#include "modules/character/GUIPresets.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/character/StatsViews.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"

namespace qm::test {
namespace presets_e2e {
namespace {

namespace dc = qm::devcontent;

class PresetsEndToEnd : public EndToEndOnLocation {
protected:
    PresetsEndToEnd() : EndToEndOnLocation("presets", "presets_") { stepsLimit = std::chrono::seconds(30); }

    static void click(GUIWidget* target, const std::shared_ptr<GUIWidget>& sender) {
        target->onWidgetEvent(sender.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    std::shared_ptr<GUIPersWindow> persWindow() const { return gui() ? gui()->getPersWindow() : nullptr; }
    std::shared_ptr<GUIPresets> presets() const { return persWindow() ? persWindow()->getPresets() : nullptr; }
    /// "B", then the user info's presets button: the panel of the hero's presets.
    void openPresets() {
        pressKey(SDL_SCANCODE_B);
        ASSERT_TRUE(stepsUntil([&] { return persWindow() && persWindow()->isOpen(); }));
        auto button = persWindow()->getUserInfo()->getPresetsButton();
        ASSERT_TRUE(button);
        // The option is targeted at the hero page, which switches to the presets.
        click(button->getTarget(), button);
        ASSERT_TRUE(stepsUntil([&] { return presets() && presets()->isOpen(); }));
        EXPECT_EQ(presets()->getPlace(), "slots");
    }
    std::vector<std::string> rowTitles() const {
        std::vector<std::string> out;
        const auto& list = presets()->getListPage()->getList();
        for (int i = list->getItemCount() - 1; i >= 0; --i)
            if (auto row = std::dynamic_pointer_cast<GUIPresetListItem>(list->getItemAt(i)))
                out.push_back(row->getTitleLabel()->getText());
        return out;
    }
    std::shared_ptr<GUIPresetListItem> firstRow() const {
        const auto& list = presets()->getListPage()->getList();
        return list->getItemCount() > 0
                   ? std::dynamic_pointer_cast<GUIPresetListItem>(list->getItemAt(list->getItemCount() - 1))
                   : nullptr;
    }
    bool logged(const std::string& cmd, bool ok, std::size_t from) const {
        const std::vector<std::string> lines = server.lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind("cmd " + cmd + " seq ", 0) == 0 &&
                lines[i].find(ok ? " ok" : " error") != std::string::npos)
                return true;
        return false;
    }
    std::shared_ptr<HeroSlotCell> swordCell() const {
        auto page = persWindow()->getUserInfo()->getPage();
        auto view = page ? std::dynamic_pointer_cast<GUIHeroView>(page->getView()) : nullptr;
        return view ? view->findCell("rightHand") : nullptr;
    }
    /// The colour at the middle of the widget in a fresh picture of the screen.
    /// The pixel at the fractions fx, fy of the widget's width and height (from its lower left corner).
    Rgb pointOf(const std::shared_ptr<GUIWidget>& widget, const std::string& picture, float fx, float fy) {
        auto image = shoot(picture);
        if (!image || !widget) return Rgb{-1, -1, -1};
        const cocos2d::CCPoint at = widget->nodeToWorld(
            cocos2d::CCPoint(static_cast<float>(widget->getWidth()) * fx, static_cast<float>(widget->getHeight()) * fy));
        return pixel(*image, at);
    }
    Rgb middleOf(const std::shared_ptr<GUIWidget>& widget, const std::string& picture) {
        return pointOf(widget, picture, 0.5f, 0.5f);
    }
    void expectNoFaults(std::size_t from) {
        for (int i = 0; i < 5; ++i) step();
        EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
        const std::vector<std::string> lines = server.lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind("cmd ", 0) == 0) EXPECT_EQ(lines[i].find(" error"), std::string::npos) << lines[i];
    }

    BusRecorder log{BusEvent::kLogRecord};
};

TEST_F(PresetsEndToEnd, APresetIsSavedPutOnRenamedKeptAcrossARestartAndRemoved) {
    const char* email = "presets@example.org";
    const char* password = "presets-pass-25";
    const std::size_t start = server.lines().size();
    enterAsNewPlayer(email, password, "Оружейник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    UserVO* user = World::getInstance()->getUserVO();
    const int uid = user->getId();

    // 1. The presets panel with the empty-list text, a green "Создать" and a red "Закрыть".
    openPresets();
    if (HasFatalFailure()) return;
    auto list = presets()->getListPage();
    ASSERT_TRUE(list->isOpen());
    EXPECT_TRUE(list->getEmptyLabel()->isVisible());
    EXPECT_EQ(list->getEmptyLabel()->getText(), "У Вас нет комплектов, нажмите на кнопку \"Создать\"");
    for (int i = 0; i < 10; ++i) step();
    const Rgb create = middleOf(list->getCreateButton(), "01_empty");
    EXPECT_GT(create.g, create.r) << "a green face: " << text(create);
    const Rgb close = middleOf(list->getCloseButton(), "01_empty_close");
    EXPECT_GT(close.r, close.g) << "a red face: " << text(close);

    // 2. "Создать", "Сохранить": saved on the double, listed as "Новый комплект".
    std::size_t from = server.lines().size();
    click(list.get(), list->getCreateButton());
    ASSERT_TRUE(stepsUntil([&] { return presets()->getEditPage()->isOpen(); }));
    auto page = presets()->getEditPage();
    click(page.get(), page->getSaveButton());
    ASSERT_TRUE(stepsUntil([&] { return logged("saveItemPreset", true, from); })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return rowTitles() == std::vector<std::string>{"Новый комплект"}; }));
    const Rgb row = middleOf(firstRow()->getTitleFrame(), "02_saved");
    EXPECT_GT(row.r, row.b) << "the yellow row: " << text(row);

    // 3. The sword taken off through its card, then the preset's title: the sword is worn again.
    auto sword = swordCell();
    ASSERT_TRUE(sword && !sword->isEmpty());
    const std::string swordId = sword->getItemData().getId();
    sword->activate();
    auto card = gui()->getItemInfo();
    ASSERT_TRUE(card && card->isOpen());
    from = server.lines().size();
    card->onWidgetEvent(card.get(), -24, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_TRUE(stepsUntil([&] { return logged("itemToBag", true, from) && sword->isEmpty(); }));
    if (card->isOpen()) card->close();
    from = server.lines().size();
    click(firstRow().get(), firstRow()->getTitleFrame());
    ASSERT_TRUE(stepsUntil([&] { return logged("equipItemPreset", true, from); })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return !sword->isEmpty() && sword->getItemData().getId() == swordId; }));
    for (int i = 0; i < 20; ++i) step();
    // The sword's picture (template 1): its own colour, not the empty cell's, on its plate above the
    // blade that crosses the icon from the lower left to the upper right.
    const Rgb worn = pointOf(sword, "03_equipped", 0.3f, 0.7f);
    EXPECT_TRUE(near(worn, Rgb{113, 157, 91}, 40)) << text(worn);

    // 4. The rename icon, "Боевой", "Переименовать": a rename-only save; the row follows.
    click(firstRow().get(), firstRow()->getRenameIcon());
    auto rename = window<GUIPresetRenameWindow>("presetWindow");
    ASSERT_TRUE(rename && rename->isOpen());
    rename->getNameField()->setWideText(utf8ToUtf16("Боевой"));
    from = server.lines().size();
    click(rename.get(), rename->getRenameButton());
    EXPECT_FALSE(rename->isOpen());
    ASSERT_TRUE(stepsUntil([&] { return logged("saveItemPreset", true, from); }));
    bool renameOnly = false;
    for (const auto& record : log.records("<< CMD: saveItemPreset "))
        renameOnly = renameOnly || record->getMessage().find("renameOnly") != std::string::npos;
    EXPECT_TRUE(renameOnly);
    ASSERT_TRUE(stepsUntil([&] { return rowTitles() == std::vector<std::string>{"Боевой"}; }));
    persWindow()->close();

    // 5. The double restarts on its folder: the preset is still there.
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    ASSERT_TRUE(server.start({"--lang=ru", "--poll_hold=1"})) << server.stderrText();
    const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
    setShardDirectoryHosts(host, host);
    signInAgain(email, password, uid);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    openPresets();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return rowTitles() == std::vector<std::string>{"Боевой"}; }));

    // 6. The cross, "Удалить": removed on the double, the list is empty.
    click(firstRow().get(), firstRow()->getRemoveIcon());
    ASSERT_TRUE(stepsUntil([&] { return !alerts.empty(); }));
    EXPECT_EQ(alerts.back().rfind("Комплекты: ", 0), 0u) << alerts.back();
    ASSERT_EQ(lastButtons.size(), 2u);
    ASSERT_EQ(lastButtons.front().text, "Удалить");
    alerts.clear();
    from = server.lines().size();
    lastButtons.front().callback();
    ASSERT_TRUE(stepsUntil([&] { return logged("removeItemPreset", true, from); }));
    ASSERT_TRUE(stepsUntil([&] { return rowTitles().empty() && presets()->getListPage()->getEmptyLabel()->isVisible(); }));

    // 9. No alert and no refused command.
    expectNoFaults(start);
}

class DragonEndToEnd : public PresetsEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--dragon"}; }
    std::shared_ptr<GUIDragonRenameWindow> dragonWindow() const {
        return window<GUIDragonRenameWindow>("dragonRenameWindow");
    }
    void openDragonWindow() {
        Model::getInstance()->post(BusEvent::kOpenModule, {{"module", std::string("dragonRenameWindow")}});
        ASSERT_TRUE(stepsUntil([&] { return dragonWindow() && dragonWindow()->isOpen(); }));
    }
    void rename(const std::string& nick) {
        auto window = dragonWindow();
        window->getNameField()->setWideText(utf8ToUtf16(nick));
        click(window.get(), window->getRenameButton());
    }
};

TEST_F(DragonEndToEnd, TheDragonIsNamedFreeThenRenamedForItsPrice) {
    const std::size_t start = server.lines().size();
    enterAsNewPlayer("dragon@example.org", "dragon-pass-25", "Драконовод");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); }));
    UserVO* user = World::getInstance()->getUserVO();

    // 7. The dragon arrives (126) and the portrait shows its panel.
    ASSERT_TRUE(stepsUntil([&] {
        return user->getDragon().getTemplate() && gui()->getPersPanel() && gui()->getPersPanel()->getDragonPanel();
    }));
    EXPECT_EQ(gui()->getPersPanel()->getDragonMaxHp(), dc::kStartDragonMaxHp);
    openDragonWindow();
    if (HasFatalFailure()) return;
    EXPECT_EQ(utf16ToUtf8(dragonWindow()->getNameField()->getWideText()), dc::kStartDragonTitle);
    EXPECT_EQ(dragonWindow()->getCostView()->getText(), "Стоимость следующего переименовывания: {REAL 3}");
    shoot("07_dragon_window");
    std::size_t from = server.lines().size();
    rename("Искра");
    EXPECT_FALSE(dragonWindow()->isOpen());
    ASSERT_TRUE(stepsUntil([&] { return logged("dragonRename", true, from) && user->getDragon().getNick() == "Искра"; }));
    EXPECT_EQ(user->getReal(), dc::kStartRealMoney);

    // Reopened: the second name costs the price, taken by the double.
    openDragonWindow();
    if (HasFatalFailure()) return;
    EXPECT_EQ(dragonWindow()->getCostView()->getText(), "Стоимость переименовывания: {REAL 3}");
    from = server.lines().size();
    rename("Искорка");
    ASSERT_TRUE(stepsUntil([&] {
        return logged("dragonRename", true, from) && user->getDragon().getNick() == "Искорка" &&
               user->getReal() == dc::kStartRealMoney - dc::kDragonRenamePrice;
    }));
    expectNoFaults(start);
}

class PoorDragonEndToEnd : public DragonEndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--dragon", "--real_money=0"}; }
};

TEST_F(PoorDragonEndToEnd, WithoutRealsTheWindowOffersTheBank) {
    const std::size_t start = server.lines().size();
    enterAsNewPlayer("poor@example.org", "dragon-pass-26", "Бедняк");
    if (HasFatalFailure()) return;
    UserVO* user = World::getInstance()->getUserVO();
    ASSERT_TRUE(stepsUntil([&] { return user->getDragon().getTemplate() != nullptr; }));
    openDragonWindow();
    if (HasFatalFailure()) return;
    std::size_t from = server.lines().size();
    rename("Искра");
    ASSERT_TRUE(stepsUntil([&] { return logged("dragonRename", true, from) && user->getDragon().getNick() == "Искра"; }));

    // 8. After the free naming: the dark-red line and "Пополнить счет" in place of the rename.
    openDragonWindow();
    if (HasFatalFailure()) return;
    auto window = dragonWindow();
    EXPECT_EQ(window->getCostView()->getText(), "{sys Недостаточно реалов. Стоимость: , 0xA80000}{REAL 3}");
    EXPECT_TRUE(window->getTopUpButton()->isVisible());
    EXPECT_FALSE(window->getRenameButton()->isVisible());
    for (int i = 0; i < 10; ++i) step();
    shoot("08_no_reals");
    window->close();
    expectNoFaults(start);
}

}  // namespace
}  // namespace presets_e2e
}  // namespace qm::test
