// The item card's button bar (which buttons, in which order and group) and its actions (the
// command sent, the alert shown, whether the card stays open).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/events/BusEventIds.h"
#include "engine/cache/GetParam.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/CheckBox.h"
#include "gui/GUIAlert.h"
#include "gui/GUIFrameButton.h"
#include "gui/MessageWindows.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "tests/support/BusRecorder.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "tests/support/world/FightSeam.h"

using namespace qm::test;

namespace {

constexpr int kGear = 201;   // toBelt, morok, usable, slot 1, level 1, priced
constexpr int kPlain = 202;  // priced, slot 1, level 1, not tradable
constexpr int kFixable = 203;  // slot 1, repairCost, durability, price 0
constexpr int kSeller = 31;

using Bar = std::vector<std::tuple<std::string, int, int>>;

class ItemCardButtonsTest : public ItemCardTest {
protected:
    void SetUp() override {
        ItemCardTest::SetUp();
        setSettings({{"recomendedItemsLevelCap", 99}});
        putTemplate(kGear, {{"title", "Амулет"}, {"picture", "test_white.png"}, {"toBelt", true}, {"morok", true},
                            {"usable", true}, {"slotId", 1}, {"level", 1}, {"price", 10}, {"weight", 3}});
        putTemplate(kPlain, {{"title", "Камень"}, {"picture", "test_white.png"}, {"slotId", 1}, {"level", 1},
                             {"price", 10}});
        putTemplate(kFixable, {{"title", "Щит"}, {"picture", "test_white.png"}, {"slotId", 1}, {"level", 1},
                               {"repairCost", 5}, {"maxDurability", 50}});
    }
    void TearDown() override {
        world->setNpcItems(AmfLongMap<NpcItem>());
        world->indexNpcItems();
        ItemCardTest::TearDown();
    }
    void sellers(int tplId) {
        AmfLongMap<Npc> npcs;
        npcs[kSeller] = Npc(object({{"id", kSeller}, {"shopDescr", "Лавка"}}));
        store(&World::setNpcs, std::move(npcs));
        AmfLongMap<NpcItem> offers;
        offers[50] = offer(50, kSeller, tplId, 5, kGame);
        store(&World::setNpcItems, std::move(offers));
        world->indexNpcItems();
    }
    static Bar bar(const std::shared_ptr<GUIItemInfo>& info) {
        Bar out;
        for (const auto& desc : info->getBarButtons()) out.emplace_back(desc.id, desc.eventId, desc.group);
        return out;
    }
    static std::vector<std::string> widgetNames(const std::shared_ptr<GUIItemInfo>& info) {
        std::vector<std::string> out;
        for (const auto& child : info->getButtonBar()->getChildren()) out.push_back(child->getName());
        return out;
    }
};

constexpr int M = GUIItemInfo::Main;
constexpr int L = GUIItemInfo::List;
constexpr int E = GUIItemInfo::Extra;

TEST_F(ItemCardButtonsTest, TheBarByStatePlaceItemAndSituation) {
    addToBag(item("worn", kHelm, {{"slots", 1}}, 1));
    const ItemData gear = item("g", kGear, {{"bag", 2}});
    addToBag(gear);

    // Belt and moroks belt share the main key (the later wins), equip is a list button, use is
    // demoted to the end of the list.
    auto info = show({{"place", std::string("bag")}, {"itemTplId", +kGear}, {"itemData", gear}});
    EXPECT_EQ(bar(info), (Bar{{"item_tomorok", -69, M}, {"item_equip", -26, L}, {"item_tolinked", -31, L},
                             {"item_tochat", -176, L}, {"item_use", -76, L}, {"item_sell", -82, E}}));
    EXPECT_EQ(widgetNames(info).size(), 6u);
    EXPECT_TRUE(info->getButtonBar()->isOpen());

    // In a fight, a plain bag item keeps only the purchase, which becomes the main button.
    sellers(kPlain);
    const ItemData plain = item("p", kPlain, {{"bag", 1}});
    addToBag(plain);
    {
        FightSeam fight;
        fight.setInProgress(true);
        info = show({{"place", std::string("bag")}, {"itemTplId", +kPlain}, {"itemData", plain}});
        EXPECT_EQ(bar(info), (Bar{{"item_buy", -144, M}, {"item_tochat", -176, L}}));
        EXPECT_EQ(info->getSellerNpcIds(), std::set<int>{kSeller});
    }

    // Disposing of a priced stack: no main, "Все" and "Отмена" in the list, the red sale last.
    info = show({{"state", GUIItemInfoState::Dispose}, {"place", std::string("bag")}, {"itemTplId", +kGear},
                 {"itemData", gear}});
    EXPECT_EQ(bar(info), (Bar{{"item_all", -84, L}, {"item_cancel", -85, L}, {"item_sell", -83, E}}));

    // Buying at the global store a tradable item.
    info = show({{"state", GUIItemInfoState::Buy}, {"place", std::string("store")}, {"itemTplId", +kSword},
                 {"npcItem", offer(4, kGlobalStore, kSword, 5, kGame)}});
    EXPECT_EQ(bar(info), (Bar{{"item_buy", -83, M}, {"item_like", -90, L}, {"item_search", -115, L},
                             {"item_cancel", -85, E}}));

    // A broken wearable: repair is the main button, no equip.
    const ItemData fixable(object({{"id", "f"}, {"itemTplId", kFixable}, {"place", object({{"bag", 1}})},
                                   {"durability", 0}, {"maxDurability", 50}}));
    addToBag(fixable);
    info = show({{"place", std::string("bag")}, {"itemTplId", +kFixable}, {"itemData", fixable}});
    EXPECT_EQ(bar(info), (Bar{{"item_repair", -28, M}, {"item_tochat", -176, L}, {"item_drop", -27, E}}));

    // A belt entry without an item: the purchase as main and the belt's own removal.
    sellers(kPotion);
    info = show({{"place", std::string("belt")}, {"itemTplId", +kPotion}});
    EXPECT_EQ(bar(info), (Bar{{"item_buy", -144, M}, {"item_tobag", -181, L}, {"item_tochat", -176, L}}));

    // "survival" above 0 leaves out the recommendations.
    info = show({{"place", std::string("enchant_slot")}, {"itemTplId", +kSword}});
    const auto hasBest = [](const Bar& entries) {
        for (const auto& entry : entries)
            if (std::get<0>(entry) == "item_best") return true;
        return false;
    };
    EXPECT_TRUE(hasBest(bar(info)));
    setSettings({{"survival", 1.0}, {"recomendedItemsLevelCap", 99}});
    info = show({{"place", std::string("enchant_slot")}, {"itemTplId", +kSword}});
    EXPECT_FALSE(hasBest(bar(info)));

    // No template, or the empty place: no buttons, the bar closed.
    info = show({{"place", std::string("emptyPlace")}, {"itemTplId", +kSword}});
    EXPECT_TRUE(info->getBarButtons().empty());
    EXPECT_FALSE(info->getButtonBar()->isOpen());
}

// The card of a ship's item shown in the shipyard's equipment cell (place "shipSlot"): the
// slot rules' "Снять" as the main button, no sale or removal of what is the ship's.
TEST_F(ItemCardButtonsTest, AShipsFittedItemCanBeTakenOff) {
    constexpr int kPlating = 204;
    AmfLongMap<Slot> slots;
    slots[1] = Slot(object({{"id", 1}, {"mask", 1}}));
    slots[3] = Slot(object({{"id", 3}, {"shipMask", 1}}));
    store(&World::setSlots, std::move(slots));
    putTemplate(kPlating, {{"title", "Обшивка"}, {"picture", "test_white.png"}, {"slotId", 3}, {"price", 10}});
    const ItemData fitted(object({{"id", "h1"}, {"itemTplId", kPlating}, {"slot", 1}}));
    auto info = show({{"place", std::string("shipSlot")}, {"itemTplId", +kPlating}, {"itemData", fitted}});
    EXPECT_EQ(bar(info), (Bar{{"item_tobag", -24, M}, {"item_tochat", -176, L}}));
    // Without the shipyard showing a ship, "Снять" sends nothing and the card stays.
    sent.clear();
    info->onWidgetEvent(info.get(), -24, GUIWidget::kUiClicked, UiEventPoint());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(info->isOpen());
}

TEST_F(ItemCardButtonsTest, TakingFromTheClanChestIsOfferedWhateverTheRankAndTheServerDecides) {
    AmfLongMap<House> houses;
    houses[7] = House(object({{"id", 7}, {"chest", "clanChest"}, {"clan", true}}));
    store(&World::setHouses, std::move(houses));
    const ItemData chestItem = item("c", kPotion, {{"clanChest", 2}});
    const auto names = [this, &chestItem] {
        auto info = show({{"place", std::string("clanChest")}, {"itemTplId", +kPotion}, {"itemData", chestItem},
                          {"houseId", 7}});
        std::vector<std::string> out;
        for (const auto& desc : info->getBarButtons()) out.push_back(desc.id);
        return out;
    };
    const auto has = [](const std::vector<std::string>& all, const char* id) {
        return std::find(all.begin(), all.end(), id) != all.end();
    };
    UserVO::Data& d = user()->getData();
    const std::string nick = d.name;
    d.name = "Казначей";
    d.m_clan.setId(1);
    d.m_clan.addMember(BaseUser(object({{"nick", "Казначей"}, {"leader", false}})));
    std::vector<std::string> without = names();
    EXPECT_TRUE(has(without, "item_fromhouse"));
    EXPECT_TRUE(has(without, "item_allfromhouse"));
    // "Забрать" sends the request without the right too: the server refuses with its message.
    auto info = show({{"place", std::string("clanChest")}, {"itemTplId", +kPotion}, {"itemData", chestItem},
                      {"houseId", 7}});
    info->onWidgetEvent(info.get(), -125, GUIWidget::kUiClicked, UiEventPoint());
    ASSERT_EQ(sentWith("itemToBag").size(), 1u);
    EXPECT_EQ(sentWith("itemToBag")[0].get("houseId").toInt(), 7);
    // The leader holds every permission.
    d.m_clan = ClanVO();
    d.m_clan.setId(1);
    d.m_clan.addMember(BaseUser(object({{"nick", "Казначей"}, {"leader", true}})));
    std::vector<std::string> with = names();
    EXPECT_TRUE(has(with, "item_fromhouse"));
    EXPECT_TRUE(has(with, "item_allfromhouse"));
    d.m_clan = ClanVO();
    d.name = nick;
}

TEST_F(ItemCardButtonsTest, OnlyTheFirstExtraButtonIsRedAndLast) {
    auto info = show({{"place", std::string("emptyPlace")}, {"itemTplId", +kSword}});
    const int order = info->getNextButtonOrder();
    info->addButton("a", "A", info.get(), -27, "", E);
    info->addButton("b", "B", info.get(), -82, "", E);
    info->addButton("c", "C", info.get(), -84, "", L);
    info->addButton("x", "X", info.get(), -1, "", 7);  // stores nothing, still counts
    EXPECT_EQ(info->getNextButtonOrder(), order + 4);
    info->layoutButtons();
    EXPECT_EQ(bar(info), (Bar{{"c", -84, L}, {"b", -82, L}, {"a", -27, E}}));
}

TEST_F(ItemCardButtonsTest, TaskHighlightPulsesTheButtonsOfTheAction) {
    const ItemData gear = item("g", kGear, {{"bag", 2}});
    addToBag(gear);
    auto info = show({{"place", std::string("bag")}, {"itemTplId", +kGear}, {"itemData", gear}});
    EXPECT_TRUE(info->isTaskButton("drop", -82));
    EXPECT_FALSE(info->isTaskButton("drop", -27));
    EXPECT_FALSE(info->isTaskButton("buy", -83)) << "only in the buying state";
    EXPECT_TRUE(info->isTaskButton("link", -69));
    EXPECT_FALSE(info->isTaskButton("", -76));
    TargetObjectVO target;
    target.setIds({kGear});
    target.setAction("drop");
    info->showQuestTarget(target, 0);
    for (const auto& child : info->getButtonBar()->getChildren())
        if (auto* button = dynamic_cast<GUIFrameButton*>(child.get()))
            EXPECT_EQ(button->isPulsing(), button->getEventId() == -82) << child->getName();
    // Mode 1 with an item not in the bag: nothing pulses.
    user()->getBag().clear();
    info->showQuestTarget(target, 1);
    for (const auto& child : info->getButtonBar()->getChildren())
        if (auto* button = dynamic_cast<GUIFrameButton*>(child.get())) EXPECT_FALSE(button->isPulsing());
}

// ---- actions ----

class ItemCardActionsTest : public ItemCardButtonsTest {
protected:
    void SetUp() override {
        ItemCardButtonsTest::SetUp();
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            alerts.push_back(title + "|" + text);
            for (const auto& b : buttons) alertTags.push_back(b.tag);
        });
    }
    void TearDown() override {
        MainGUI::setAlertObserver(nullptr);
        ItemCardButtonsTest::TearDown();
    }
    static void click(const std::shared_ptr<GUIItemInfo>& info, int eventId) {
        info->onWidgetEvent(info.get(), eventId, GUIWidget::kUiClicked, UiEventPoint());
    }
    std::vector<std::string> alerts;
    std::vector<int> alertTags;
};

TEST_F(ItemCardActionsTest, CommandsAlertsAndTheCardAfterwards) {
    // Templates first: items keep pointers into the table.
    putTemplate(kPotion, {{"title", "Зелье"}, {"picture", "test_red.png"}, {"weight", 1}, {"morok", true}});
    putTemplate(kElixir, {{"title", "Эликсир"}, {"picture", "test_white.png"}, {"dropPrice", 5}});
    // Out of the belt: one piece of a stack keeps the card; the last closes it.
    const ItemData stack = item("s", kPotion, {{"belt", 3}});
    addToBag(stack);
    auto info = show({{"place", std::string("belt")}, {"itemTplId", +kPotion}, {"itemData", stack}});
    click(info, -24);
    ASSERT_EQ(sentWith("itemToBag").size(), 1u);
    EXPECT_EQ(sentWith("itemToBag")[0].get("place").toString(), "belt");
    EXPECT_EQ(sentWith("itemToBag")[0].get("cnt").toInt(), 1);
    EXPECT_TRUE(info->isOpen());
    const ItemData single = item("one", kPotion, {{"belt", 1}});
    addToBag(single);
    info = show({{"place", std::string("belt")}, {"itemTplId", +kPotion}, {"itemData", single}});
    click(info, -24);
    EXPECT_FALSE(info->isOpen());

    // Destroying a worn piece sends one unit from the slots whatever the picker shows.
    const ItemData worn = item("w", kSword, {{"slots", 1}}, 1);
    addToBag(worn);
    info = show({{"place", std::string("slots")}, {"itemTplId", +kSword}, {"itemData", worn}});
    click(info, -111);
    ASSERT_EQ(sentWith("dropItem").size(), 1u);
    EXPECT_EQ(sentWith("dropItem")[0].get("place").toString(), "slots");
    EXPECT_EQ(sentWith("dropItem")[0].get("cnt").toInt(), 1);
    EXPECT_TRUE(sentWith("dropItem")[0].get("destruct").toBool());
    EXPECT_FALSE(info->isOpen());

    // Using: the last piece closes the card, a stack of two keeps it.
    const ItemData two = item("u2", kGear, {{"bag", 2}});
    addToBag(two);
    info = show({{"place", std::string("bag")}, {"itemTplId", +kGear}, {"itemData", two}});
    click(info, -76);
    EXPECT_TRUE(info->isOpen());
    const ItemData last = item("u1", kGear, {{"bag", 1}});
    addToBag(last);
    info = show({{"place", std::string("bag")}, {"itemTplId", +kGear}, {"itemData", last}});
    click(info, -76);
    EXPECT_FALSE(info->isOpen());
    EXPECT_EQ(sentWith("useItem").size(), 2u);

    // Belt space: 2 free of 10 for a weight of 3 refuses with the filled text.
    user()->getData().m_skills["moroksBeltSize"] = 10;
    addToBag(item("m8", kPotion, {{"moroksBelt", 8}}));
    info = show({{"place", std::string("bag")}, {"itemTplId", +kGear}, {"itemData", two}});
    const std::size_t before = sent.size();
    click(info, -69);
    EXPECT_EQ(sent.size(), before);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), "Недостаточно места в поясе|Недостаточно места в поясе, предмет занимает: 3, "
                             "свободно: 2 из 10");

    // The buff's removal: without the money the bank alert (tag -63) and the card stays; with
    // it "dropBuff" with the buff's template and the card closes.
    GUIBuffData buff;
    buff.setId(1);
    buff.setItemTplId(kElixir);
    user()->getData().m_money = 0;
    info = show({{"place", std::string("buff")}, {"itemTplId", +kElixir}, {"buff", buff}});
    if (info->getBuff().getRemovePrice() > 0) {
        click(info, -101);
        EXPECT_TRUE(info->isOpen());
        EXPECT_EQ(alertTags.back(), -63);
        EXPECT_TRUE(sentWith("dropBuff").empty());
    }
    user()->getData().m_money = 1000;
    user()->getData().m_buffs[1] = BuffData(object({{"id", 1}, {"itemTplId", kElixir}}));
    click(info, -101);
    user()->getData().m_buffs.clear();
    // The command names the player's buff of the template.
    ASSERT_EQ(sentWith("dropBuff").size(), 1u);
    EXPECT_EQ(sentWith("dropBuff")[0].get("id").toInt(), 1);
    EXPECT_FALSE(info->isOpen());
}

TEST_F(ItemCardActionsTest, SellingAndThePurchaseQuestion) {
    // The sale enters the disposal; the red "Продать" sends the picked count.
    const ItemData gear = item("g", kGear, {{"bag", 3}});
    addToBag(gear);
    auto info = show({{"place", std::string("bag")}, {"itemTplId", +kGear}, {"itemData", gear}});
    click(info, -82);
    EXPECT_EQ(info->getState(), GUIItemInfoState::Dispose);
    click(info, -84);
    click(info, -83);
    ASSERT_EQ(sentWith("dropItem").size(), 1u);
    EXPECT_EQ(sentWith("dropItem")[0].get("place").toString(), "bag");
    EXPECT_EQ(sentWith("dropItem")[0].get("cnt").toInt(), info->getCountPicker()->getEffectiveMax());
    EXPECT_FALSE(sentWith("dropItem")[0].hasKey("destruct"));
    EXPECT_FALSE(info->isOpen());

    // The chat link appends the template id.
    info = show({{"place", std::string("bag")}, {"itemTplId", +kGear}, {"itemData", gear}});
    if (auto chat = gui->getChatPanel())
        if (chat->getInput()) {
            chat->getInput()->setText("abc");
            click(info, -176);
            EXPECT_EQ(chat->getInput()->getText(), "abc{ITEM 201}");
        }
}

TEST_F(ItemCardButtonsTest, TheMainFaceIsLightGreenAndTheLastLightRed) {
    const ItemData gear = item("g", kGear, {{"bag", 2}});
    addToBag(gear);
    auto info = show({{"place", std::string("bag")}, {"itemTplId", +kGear}, {"itemData", gear}});
    const auto& buttons = info->getButtonBar()->getChildren();
    ASSERT_GE(buttons.size(), 2u);
    auto face = [&](GUIWidget& button) {
        render(button, button.getWidth(), button.getHeight());
        return at(S(5.f), button.getHeight() / 2);
    };
    EXPECT_EQ(buttons.front()->getName(), "item_tomorok");
    EXPECT_EQ(face(*buttons.front()), rgb(150, 220, 150));
    EXPECT_EQ(buttons.back()->getName(), "item_sell");
    EXPECT_EQ(face(*buttons.back()), rgb(96, 14, 14));
    EXPECT_EQ(face(*buttons[1]), rgb(230, 230, 150));  // the list is light yellow
}

TEST_F(ItemCardActionsTest, ChestsBattlegroundsAndTheStoresLevelQuestion) {
    constexpr int kClanHouse = 40;
    constexpr int kRoom = 41;
    AmfLongMap<House> houses;
    houses[kClanHouse].m_fields.setInt(0, kClanHouse);
    houses[kClanHouse].m_fields[9] = true;  // "clan"
    houses[kRoom].m_fields.setInt(0, kRoom);
    store(&World::setHouses, std::move(houses));

    // Into the clan chest, an item that is not the clan's: the confirmation first, nothing sent.
    // A single piece: its place comes as the place's name, not as counts.
    const ItemData own(object({{"id", "o"}, {"itemTplId", kGear}, {"place", "bag"}}));
    addToBag(own);
    auto info = show({{"place", std::string("bag")}, {"itemTplId", +kGear}, {"itemData", own}, {"houseId", kClanHouse}});
    ASSERT_TRUE(world->getHouse(kClanHouse));
    ASSERT_TRUE(world->getHouse(kClanHouse)->m_fields.getBool(9));
    click(info, -124);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].substr(0, alerts[0].find('|')), "Клановый сундук");
    EXPECT_EQ(alertTags, (std::vector<int>{-132, 0}));
    EXPECT_TRUE(sentWith("itemToChest").empty());
    EXPECT_TRUE(info->isOpen());
    // "Согласен" reaches the card through the main screen: the item goes into the chest.
    gui->onWidgetEvent(nullptr, -132, GUIAlert::kButtonCode, UiEventPoint());
    ASSERT_EQ(sentWith("itemToChest").size(), 1u);
    EXPECT_EQ(sentWith("itemToChest")[0].get("id").toString(), "o");
    EXPECT_EQ(sentWith("itemToChest")[0].get("houseId").toInt(), kClanHouse);
    EXPECT_EQ(sentWith("itemToChest")[0].get("cnt").toInt(), 1);
    // The clan's own item, and a counted stack, go at once.
    ItemData clanItem(object({{"id", "c"}, {"itemTplId", kGear}, {"place", object({{"bag", 2}})}, {"clanItem", 1}}));
    addToBag(clanItem);
    info = show({{"place", std::string("bag")}, {"itemTplId", +kGear}, {"itemData", clanItem}, {"houseId", kClanHouse}});
    click(info, -124);
    EXPECT_EQ(sentWith("itemToChest").size(), 2u);
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(info->isOpen());
    const ItemData stack = item("st", kGear, {{"bag", 3}});
    addToBag(stack);
    info = show({{"place", std::string("bag")}, {"itemTplId", +kGear}, {"itemData", stack}, {"houseId", kClanHouse}});
    click(info, -124);
    EXPECT_EQ(sentWith("itemToChest").size(), 3u);
    EXPECT_EQ(alerts.size(), 1u);

    // A room whose rent ran out: the room's alert, nothing sent.
    user()->getData().m_houses[kRoom].m_fields[0] = getServerTime() - 100.0;  // the rent's end, past
    info = show({{"place", std::string("bag")}, {"itemTplId", +kGear}, {"itemData", own}, {"houseId", kRoom}});
    click(info, -124);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1], "Сундук|Действие невозможно. Время аренды истекло");
    EXPECT_EQ(sentWith("itemToChest").size(), 3u);
    user()->getData().m_houses.clear();

    // On a battleground that forbids it: no sale, the card stays in its state.
    AmfLongMap<BgTpl> bgs;
    bgs[4].m_fields[4] = true;  // "denyDropOrSellItems"
    store(&World::setBgTpls, std::move(bgs));
    user()->getData().m_battleground = BgVO(object({{"phaseId", 1}, {"tplId", 4}, {"team", 1}}));
    info = show({{"place", std::string("bag")}, {"itemTplId", +kGear}, {"itemData", own}});
    click(info, -82);
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[2], "Предмет|Невозможно продать предмет, находясь на этом поле битвы");
    EXPECT_EQ(info->getState(), GUIItemInfoState::Info);
    user()->getData().m_battleground = BgVO();

    // Buying in the store above the player's level asks first; "Да" buys; elsewhere at once.
    putTemplate(kPlain, {{"title", "Камень"}, {"picture", "test_white.png"}, {"level", 50}, {"price", 10}});
    user()->getData().m_money = 1000;
    const NpcItem high = offer(60, kGlobalStore, kPlain, 5, kGame);
    info = show({{"state", GUIItemInfoState::Buy}, {"place", std::string("store")}, {"itemTplId", +kPlain},
                 {"npcItem", high}});
    click(info, -83);
    auto message = gui->getMessageWindow();
    ASSERT_TRUE(message && message->isOpen());
    EXPECT_EQ(message->getTitleLabel()->getText(), Utils::toUpper("Магазин"));
    EXPECT_TRUE(sentWith("processStore").empty());
    std::vector<std::shared_ptr<Gui::Button::ClickableTilesetButton>> answers;
    std::function<void(GUIWidget&)> collect = [&](GUIWidget& w) {
        if (auto* frame = dynamic_cast<GUIFrame*>(&w))
            for (const auto& child : frame->getChildren()) {
                if (auto b = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(child)) answers.push_back(b);
                collect(*child);
            }
    };
    collect(*message);
    ASSERT_EQ(answers.size(), 2u);
    answers.front()->getAction()();  // "Да"
    ASSERT_EQ(sentWith("processStore").size(), 1u);
    EXPECT_FALSE(info->isOpen());
    info = show({{"state", GUIItemInfoState::Buy}, {"place", std::string("quest")}, {"itemTplId", +kPlain},
                 {"npcItem", high}});
    click(info, -83);
    EXPECT_EQ(sentWith("processStore").size(), 2u);
    EXPECT_EQ(sentWith("processStore")[1].get("npcItems").get(0).get("cnt").toInt(),
              info->getCountPicker()->getCount());
}

TEST_F(ItemCardActionsTest, RefusedSendsSellersHealingAndTheFightCheckBox) {
    putTemplate(kPotion, {{"title", "Зелье"}, {"picture", "test_red.png"}, {"weight", 1}});
    // A send the command layer refuses (-1): the single belt piece keeps its card and belt entry.
    user()->getData().m_beltArticles = {kPotion};
    const ItemData single = item("one", kPotion, {{"belt", 1}});
    addToBag(single);
    CommandSender::setSendSink([](const core::Amf&, bool) { return -1; });
    auto info = show({{"place", std::string("belt")}, {"itemTplId", +kPotion}, {"itemData", single}});
    click(info, -24);
    EXPECT_TRUE(info->isOpen());
    EXPECT_EQ(user()->getData().m_beltArticles, (std::vector<int>{kPotion}));
    CommandSender::setSendSink([this](const core::Amf& command, bool) {
        sent.push_back(command);
        return static_cast<int>(sent.size()) + 100;
    });
    click(info, -24);
    EXPECT_FALSE(info->isOpen());
    EXPECT_TRUE(user()->getData().m_beltArticles.empty());

    // An item used from the professions' activator is used from the bag.
    const ItemData gear = item("u", kGear, {{"bag", 2}});
    addToBag(gear);
    info = show({{"place", std::string("professionsActivator")}, {"itemTplId", +kGear}, {"itemData", gear}});
    click(info, -76);
    ASSERT_EQ(sentWith("useItem").size(), 1u);
    EXPECT_EQ(sentWith("useItem")[0].get("place").toString(), "bag");

    // Buying from a seller: none in the player's area opens the unique-item window with the
    // sellers; one in the area opens its store on the item's kind.
    putTemplate(kPlain, {{"title", "Камень"}, {"picture", "test_white.png"}, {"slotId", 1}, {"level", 1},
                         {"price", 10}, {"kindId", 10}});
    sellers(kPlain);
    user()->getData().m_areaId = 7;
    info = show({{"place", std::string("bag")}, {"itemTplId", +kPlain}});
    MainScreen::WindowCallRecorder callRecorder;
    callRecorder.attach();
    click(info, -144);
    bool unique = false;
    for (const auto& call : callRecorder.calls())
        if (call.cls == "GUIUniqueItemBuyWindow" && call.op == "setup")
            unique = call.args == std::to_string(kSeller) + " " + std::to_string(kPlain);
    EXPECT_TRUE(unique) << callRecorder.calls().size();
    AmfLongMap<Npc> npcs;
    npcs[kSeller] = Npc(object({{"id", kSeller}, {"shopDescr", "Лавка"}}));
    npcs[kSeller].m_fields.setInt(10, 7);  // the shop's location for either faction
    npcs[kSeller].m_fields.setInt(11, 7);
    store(&World::setNpcs, std::move(npcs));
    info = show({{"place", std::string("bag")}, {"itemTplId", +kPlain}});
    callRecorder.clear();
    click(info, -144);
    bool storeOpened = false;
    for (const auto& call : callRecorder.calls()) {
        if (call.cls == "GUIUniqueItemBuyWindow") ADD_FAILURE() << "the unique-item window opened";
        if (call.cls == "GUIStore" && call.op == "setNpc" && call.args.rfind(std::to_string(kSeller) + ",20,10,", 0) == 0)
            storeOpened = true;
    }
    EXPECT_TRUE(storeOpened) << [&callRecorder] {
        std::string all;
        for (const auto& call : callRecorder.calls())
            all += call.cls + " " + call.op + " " + call.args + "; ";
        return all;
    }();
    callRecorder.detach();
    user()->getData().m_areaId = 0;

    // Healing an injury: without the healer's kit an alert; with it the target's public data.
    constexpr int kKit = 209;
    constexpr int kHealerKind = 77;
    constexpr int kMech = 64;
    AmfMap<AmfMap<int>> enums;
    enums["weaponType"]["doubleHand"] = 2;
    enums["moneyType"]["game"] = kGame;
    enums["moneyType"]["real"] = kReal;
    enums["slotMask"]["mech"] = kMech;
    store(&World::setEnum, std::move(enums));
    setSettings({{"healerItemKindId", kHealerKind}, {"recomendedItemsLevelCap", 99}});
    putTemplate(kKit, {{"title", "Набор лекаря"}, {"picture", "test_white.png"}, {"kindId", kHealerKind}});
    GUIBuffData buff;
    buff.setId(3);
    buff.setItemTplId(kElixir);
    buff.setInjuryId(5);
    buff.setTargetNick("Раненый");
    info = show({{"place", std::string("buff")}, {"itemTplId", +kElixir}, {"buff", buff}});
    click(info, -183);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back(), "Внимание|Вам необходим набор лекаря");
    EXPECT_TRUE(sentWith("getUserPubData").empty());
    addToBag(item("kit", kKit, {{"slots", 1}}, kMech));
    click(info, -183);
    ASSERT_EQ(sentWith("getUserPubData").size(), 1u);
    EXPECT_EQ(sentWith("getUserPubData")[0].get("nick").toString(), "Раненый");
    EXPECT_NE(info->getUserInfoSeq(), 0);

    // "Показывать в бою": unticking stores the spell as hidden in fights.
    constexpr int kSpell = 12;
    AmfLongMap<Spell> spells;
    spells[kSpell].m_fields.setInt(0, kSpell);
    spells[kSpell].m_fields.setInt(4, kGear);  // "itemTplId"
    store(&World::setSpells, std::move(spells));
    BusRecorder bus({BusEvent::kSpellDisabledChanged});
    const std::size_t storedBefore = sentWith("storeCustomData").size();
    info = show({{"place", std::string("currentSpells")}, {"itemTplId", +kGear}});
    std::shared_ptr<Gui::Default::CheckBox> box;
    for (const auto& child : info->getButtonBar()->getChildren())
        if (child->getName() == "item_showinfight") box = std::dynamic_pointer_cast<Gui::Default::CheckBox>(child);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isChecked());
    box->getAction()();
    Model::getInstance()->flush();
    EXPECT_TRUE(user()->isSpellDisabled(kSpell));
    ASSERT_EQ(bus.count(BusEvent::kSpellDisabledChanged), 1u);
    EXPECT_TRUE(getParam<bool>(bus.of(BusEvent::kSpellDisabledChanged).back(), "disabled", false));
    EXPECT_EQ(getParam<int>(bus.of(BusEvent::kSpellDisabledChanged).back(), "spellId", 0), kSpell);
    EXPECT_EQ(sentWith("storeCustomData").size(), storedBefore + 1);
    user()->getData().m_fightSpellsDisabled = core::Amf();
}

}  // namespace
