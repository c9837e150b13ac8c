// The equipment presets panel (its list, edit page, rows and the delete question), the preset
// rename window and the dragon rename window: what they show and the commands they send.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "engine/cache/GetParam.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/character/GUIDragonRenameWindow.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIPresetRenameWindow.h"
#include "modules/character/GUIPresets.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "protocol/events/AccountEvents.h"
#include "protocol/events/EventFactory.h"
#include "protocol/events/PayloadRecords.h"
#include "records/BotTpl.h"
#include "records/Settings.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/world/RecordedAlerts.h"

namespace qm::test {
namespace {

/// The caption of a colour button: the first label inside it.
std::string captionOf(const std::shared_ptr<GUIWidget>& widget) {
    // A label answers for itself even when its text is empty. A widget that is neither a label nor
    // a frame has no caption.
    if (auto label = std::dynamic_pointer_cast<GUILabel>(widget)) return label->getText();
    auto frame = std::dynamic_pointer_cast<GUIFrame>(widget);
    if (!frame) return std::string();
    // The search goes depth first in child order and passes over empty captions, so an icon or a
    // blank label placed before the real text doesn't end it.
    for (const auto& child : frame->getChildren()) {
        const std::string text = captionOf(child);
        if (!text.empty()) return text;
    }
    return std::string();
}

// Calls the target's handler directly, with the sender as the widget that was clicked. No hit test
// is made here and nobody checks that the sender is visible or interactive, so tests assert those
// separately. Whatever the handler posts to the bus still waits for flush().
void click(GUIWidget* target, const std::shared_ptr<GUIWidget>& sender) {
    target->onWidgetEvent(sender.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
}

// The panel is created on its own, while the rename windows are looked up by name under gui.
// Presets and the number of the command in flight live in the user's data, which tests write
// directly to play the server's part. While m_pendingPresetSeq is nonzero, a further preset
// command is refused, so a test that needs a second command sets it back to 0 first.
class PresetsTest : public ItemCardTest {
protected:
    void SetUp() override {
        ItemCardTest::SetUp();
        // Rows come from this map, so a preset left over here would show up in the row counts. A
        // leftover pending number would make the first save fail.
        user()->getData().m_itemPresets.clear();
        user()->getData().m_pendingPresetSeq = 0;
        recordAlerts(alerts);
        panel = std::make_shared<GUIPresets>(500.f, 600.f);
        panel->init();
    }
    void TearDown() override {
        // A test may have closed or dropped the panel already, and a failed ASSERT may leave a
        // rename window open, so each is checked and closed here.
        if (panel) panel->close();
        panel.reset();
        if (auto window = presetWindow()) window->close();
        if (auto window = dragonWindow()) window->close();
        // The recorded alerts go into a member of this fixture, so the observer has to be gone
        // before the member is.
        MainGUI::setAlertObserver(nullptr);
        user()->getData().m_itemPresets.clear();
        user()->getData().m_pendingPresetSeq = 0;
        user()->getData().m_pendingPreset.clear();
        // Delivers what the closing windows posted while the base fixture's world is still there
        // to receive it.
        flush();
        ItemCardTest::TearDown();
    }
    // Builds a preset record by field index: 0 is the id, 1 the title, 2 the place. Field 3, the
    // items, stays unset until collectPresetItems fills it.
    static PropertyBag preset(int id, const std::string& title, const std::string& place = "slots") {
        PropertyBag bag;
        bag.setInt(0, id);
        bag[1] = title;
        bag[2] = place;
        return bag;
    }
    // Writes to the model under the same id as the record's field 0 and posts nothing. A panel
    // that is already open needs an event or a reopening to take the new preset up.
    void keep(int id, const std::string& title, const std::string& place = "slots") {
        user()->getData().m_itemPresets[id] = preset(id, title, place);
    }
    // Titles run from the top row down, as the player reads them, because row() turns the list's
    // own order around.
    std::vector<std::string> rowTitles() const {
        std::vector<std::string> out;
        const auto& list = panel->getListPage()->getList();
        for (int i = 0; i < list->getItemCount(); ++i) out.push_back(row(i)->getTitleLabel()->getText());
        return out;
    }
    /// The row at the index from the top (the vertical list stacks its first item lowest).
    std::shared_ptr<GUIPresetListItem> row(int index) const {
        const auto& list = panel->getListPage()->getList();
        // With two items, index 0 gives item 1 and index 1 gives item 0.
        auto found = std::dynamic_pointer_cast<GUIPresetListItem>(list->getItemAt(list->getItemCount() - 1 - index));
        EXPECT_TRUE(found) << index;
        return found;
    }
    // Looks the window up anew on each call and gives null when there is no gui or no window of
    // that name, so TearDown can call it at any point.
    std::shared_ptr<GUIPresetRenameWindow> presetWindow() const {
        return gui ? std::dynamic_pointer_cast<GUIPresetRenameWindow>(gui->findChildByName("presetWindow", true, false))
                   : nullptr;
    }
    std::shared_ptr<GUIDragonRenameWindow> dragonWindow() const {
        return gui ? std::dynamic_pointer_cast<GUIDragonRenameWindow>(
                         gui->findChildByName("dragonRenameWindow", true, false))
                   : nullptr;
    }
    // Returns after the queue has been delivered, so the caller can check the outcome on the next
    // line.
    static void post(int id, const EventParams& params = {}) {
        Model::getInstance()->post(id, params);
        flush();
    }

    using Alert = RecordedAlert;
    // Alerts in the order they were raised. Tests that count them rely on it starting empty.
    std::vector<Alert> alerts;
    std::shared_ptr<GUIPresets> panel;
};

// Opens the same panel three times with different model contents, so the rows and the empty text
// must be worked out again at each opening, not once in init().
TEST_F(PresetsTest, TheListShowsThePlacesPresetsOrTheEmptyText) {
    panel->openForPlace("slots");
    EXPECT_TRUE(panel->getListPage()->isOpen());
    EXPECT_FALSE(panel->getEditPage()->isOpen());
    EXPECT_EQ(panel->getTitle()->getText(), "Список комплектов");
    EXPECT_TRUE(panel->getListPage()->getEmptyLabel()->isVisible());
    EXPECT_EQ(panel->getListPage()->getEmptyLabel()->getText(), "У Вас нет комплектов, нажмите на кнопку \"Создать\"");
    EXPECT_EQ(captionOf(panel->getListPage()->getCreateButton()), "Создать");
    EXPECT_EQ(captionOf(panel->getListPage()->getCloseButton()), "Закрыть");
    panel->close();

    // A dragon's preset is no hero's; the hero's are listed in ascending id.
    keep(9, "Драконий", "dragon");
    // The ids are kept in the order 9, 5, 2. A list in order of insertion would put id 5 above id
    // 2 and fail the check below.
    keep(5, "Второй");
    keep(2, "Первый");
    panel->openForPlace("slots");
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"Первый", "Второй"}));
    EXPECT_FALSE(panel->getListPage()->getEmptyLabel()->isVisible());
    panel->close();
    panel->openForPlace("dragon");
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"Драконий"}));
}

// Reaches the edit page by both of its ways, the tab for a new preset and a row's icon for a kept
// one, then checks that neither the page nor the tab survives a close.
TEST_F(PresetsTest, TheEditPageCreatesOrEditsAndReopeningShowsTheList) {
    keep(4, "Охота");
    panel->openForPlace("slots");
    // The edit tab: a new preset.
    panel->onWidgetEvent(panel->getTabs().get(), 0, GUITabPanel::kUiTabSelected, UiEventPoint{0, 2, 0.f});
    // The pages are inspected only after the queue is empty, since the switch may travel over the
    // bus.
    flush();
    GUIPresetsEditPage& page = *panel->getEditPage();
    EXPECT_TRUE(page.isOpen());
    EXPECT_FALSE(panel->getListPage()->isOpen());
    EXPECT_EQ(panel->getTitle()->getText(), "Создание комплекта");
    EXPECT_EQ(utf16ToUtf8(page.getNameField()->getWideText()), "Новый комплект");
    // rfind with position 0 can match only at the very start, so this is a prefix check and the
    // rest of the notice may change freely.
    EXPECT_EQ(page.getNotice()->getText().rfind("Все надетые на персонаже предметы", 0), 0u);
    EXPECT_EQ(captionOf(page.getSaveButton()), "Сохранить");
    EXPECT_EQ(captionOf(page.getCancelButton()), "Отменить");

    // The row's edit icon: that preset.
    post(BusEvent::kPresetsBack);
    // The row is fetched after the return to the list, so a row rebuilt on the way is not missed.
    click(row(0).get(), row(0)->getEditIcon());
    flush();
    EXPECT_EQ(page.getPresetId(), 4);
    EXPECT_EQ(utf16ToUtf8(page.getNameField()->getWideText()), "Охота");
    EXPECT_EQ(page.getNotice()->getText().rfind("<b>Внимание!</b>", 0), 0u);
    EXPECT_EQ(panel->getTitle()->getText(), "Редактирвание комплекта");

    // Closed on the edit page, reopened on the list.
    panel->close();
    // Anything posted by close() is delivered before the reopening and can't switch the page
    // afterwards.
    flush();
    panel->openForPlace("slots");
    EXPECT_TRUE(panel->getListPage()->isOpen());
    EXPECT_FALSE(panel->getEditPage()->isOpen());
    // Tag 1 is the list's tab. The page and the tab are separate states, so showing the list while
    // the edit tab stays selected would fail here.
    EXPECT_EQ(panel->getTabs()->getSelectedTab()->getTag(), 1);
    EXPECT_EQ(panel->getTitle()->getText(), "Список комплектов");
}

// Follows a save from the click to the server's answer: the command goes out, the list comes back,
// and the new row appears only when the answer has been stored and announced.
TEST_F(PresetsTest, SaveSendsTheNameAndPlaceAndGoesBackToTheList) {
    keep(4, "Охота");
    panel->openForPlace("slots");
    // Id 0 stands for a new preset, which is why the command below must carry no id.
    post(BusEvent::kPresetEdit, {{"id", 0}});
    GUIPresetsEditPage& page = *panel->getEditPage();
    page.getNameField()->setWideText(utf8ToUtf16("Бой"));
    // Drops what opening the panel may have sent, so the count below belongs to this click alone.
    sent.clear();
    click(&page, page.getSaveButton());
    // Checked before flush(): the button is switched off inside the click handler itself, which
    // stops a second click that comes before the queue is delivered.
    EXPECT_FALSE(page.getSaveButton()->isInteractive());
    flush();
    ASSERT_EQ(sentWith("saveItemPreset").size(), 1u);
    const core::Amf created = sentWith("saveItemPreset")[0];
    EXPECT_EQ(created.get("title").toString(), "Бой");
    EXPECT_EQ(created.get("place").toString(), "slots");
    // The keys have to be absent, not merely zero or false, because their presence is what sets an
    // edit or a rename apart from a new preset.
    EXPECT_FALSE(created.hasKey("id"));
    EXPECT_FALSE(created.hasKey("renameOnly"));
    EXPECT_TRUE(panel->getListPage()->isOpen());
    // The name just sent is not listed yet. Rows come from the model, and the model still holds
    // preset 4 alone.
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"Охота"}));

    // The server's answer lists the row; a failure leaves the list as it was.
    keep(6, "Бой");
    // The answer is played by hand in three parts: the record in the model, the pending number
    // back to 0, then the event. Without the reset, the second save further down would be refused.
    user()->getData().m_pendingPresetSeq = 0;
    post(BusEvent::kItemPresetSaved, {{"id", 6}});
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"Охота", "Бой"}));
    post(BusEvent::kItemPresetFailed, {{"process", std::string("save")}});
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"Охота", "Бой"}));

    // An edited preset carries its id.
    sent.clear();
    // The same page object serves both modes, so this also shows that the id left from the new
    // preset, 0, is replaced by 4.
    post(BusEvent::kPresetEdit, {{"id", 4}});
    click(&page, page.getSaveButton());
    flush();
    ASSERT_EQ(sentWith("saveItemPreset").size(), 1u);
    EXPECT_EQ(sentWith("saveItemPreset")[0].get("id").toInt(), 4);
    EXPECT_FALSE(sentWith("saveItemPreset")[0].hasKey("renameOnly"));
}

// The counterpart of a successful save: when no command can go out, nothing the player typed may
// be lost and both buttons must work again for another try.
TEST_F(PresetsTest, ASaveRefusedWhileACommandIsInFlightKeepsTheEditPage) {
    panel->openForPlace("slots");
    post(BusEvent::kPresetEdit, {{"id", 0}});
    GUIPresetsEditPage& page = *panel->getEditPage();
    page.getNameField()->setWideText(utf8ToUtf16("Ждущий"));
    // The value 77 is arbitrary. Being nonzero is enough to count as a command in flight.
    user()->getData().m_pendingPresetSeq = 77;
    sent.clear();
    click(&page, page.getSaveButton());
    flush();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(page.isOpen());
    EXPECT_FALSE(panel->getListPage()->isOpen());
    // A successful save leaves this button off until the page is left. A refused one has to turn
    // it on again, or the player would be stuck on the page.
    EXPECT_TRUE(page.getSaveButton()->isInteractive());
    EXPECT_TRUE(page.getCancelButton()->isInteractive());
    EXPECT_EQ(utf16ToUtf8(page.getNameField()->getWideText()), "Ждущий");
}

// The preset's title contains markup, and the question is rich text with a bold tag of its own.
// The title's angle brackets must come out as square ones, so that it reads as plain text and
// can't format the question.
TEST_F(PresetsTest, DeleteAsksWithThePlainTitleAndRemovesOnlyOnUdalit) {
    keep(3, "<i>x</i>");
    panel->openForPlace("slots");
    click(row(0).get(), row(0)->getRemoveIcon());
    flush();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Комплекты");
    EXPECT_NE(alerts[0].text.find("<b>"), std::string::npos);
    EXPECT_EQ(alerts[0].text.find("<i>"), std::string::npos);
    EXPECT_NE(alerts[0].text.find("[i]x[/i]"), std::string::npos);
    // Has to stop the test when it fails, since front() and back() on an empty list are undefined.
    ASSERT_EQ(alerts[0].buttons.size(), 2u);
    const GUIAlertButtonWithTag remove = alerts[0].buttons.front();
    const GUIAlertButtonWithTag keepIt = alerts[0].buttons.back();
    EXPECT_EQ(remove.text, "Удалить");
    EXPECT_EQ(remove.style, "Red");
    EXPECT_EQ(keepIt.text, "Оставить");
    EXPECT_EQ(keepIt.style, "Green");

    sent.clear();
    // The keeping button may come without a callback, while the deleting one must have one, as the
    // ASSERT below demands.
    if (keepIt.callback) keepIt.callback();
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(remove.callback);
    // The command is expected straight from the callback, with no flush() in between.
    remove.callback();
    ASSERT_EQ(sentWith("removeItemPreset").size(), 1u);
    EXPECT_EQ(sentWith("removeItemPreset")[0].get("id").toInt(), 3);

    // Gone from the model meanwhile: neither a question nor a command.
    user()->getData().m_pendingPresetSeq = 0;
    sent.clear();
    // The pending number is already 0, so the missing preset is the only thing left that can hold
    // the command back.
    user()->getData().m_itemPresets.clear();
    remove.callback();
    post(BusEvent::kPresetRemoveAsk, {{"id", 3}});
    EXPECT_TRUE(sent.empty());
    // Still the one question from the start of the test. The event for the missing preset 3 added
    // none.
    EXPECT_EQ(alerts.size(), 1u);
}

// Both clicks are made before anything is delivered, the way two fast taps would arrive.
TEST_F(PresetsTest, TwoQuickTitleClicksSendOneEquipAndTheRowLooksPressed) {
    keep(1, "А");
    keep(2, "Б");
    panel->openForPlace("slots");
    BusRecorder bus({BusEvent::kPresetEquip});
    sent.clear();
    click(row(0).get(), row(0)->getTitleFrame());
    click(row(1).get(), row(1)->getTitleFrame());
    flush();
    ASSERT_EQ(sentWith("equipItemPreset").size(), 1u);
    EXPECT_EQ(sentWith("equipItemPreset")[0].get("id").toInt(), 1);
    // Both rows did post their event, so the second click is dropped between the event and the
    // command, not by the row. The command that got through is the first one, for id 1.
    EXPECT_EQ(bus.events.size(), 2u);

    // The pressed look follows the title's press.
    auto first = row(0);
    // No real touch happens here, so the test sets the button's state and then sends the row the
    // matching event. Decoration 0 is the normal look and 1 the pressed one, and exactly one of
    // them shows at a time.
    first->getTitleFrame()->setPressed(true);
    first->onWidgetEvent(first->getTitleFrame().get(), 0, GUIWidget::kUiPressed, UiEventPoint{});
    EXPECT_TRUE(first->getDecoration(1)->isVisible());
    EXPECT_FALSE(first->getDecoration(0)->isVisible());
    first->getTitleFrame()->setPressed(false);
    first->onWidgetEvent(first->getTitleFrame().get(), 0, GUIWidget::kUiReleased, UiEventPoint{});
    EXPECT_TRUE(first->getDecoration(0)->isVisible());
    EXPECT_FALSE(first->getDecoration(1)->isVisible());
}

// Two separate checks: the close button only announces that presets are being left, and the item
// collection picks items by the preset's place.
TEST_F(PresetsTest, CloseLeavesPresetsAndCollectListsTheWornItems) {
    BusRecorder bus({BusEvent::kPresetsLeave});
    panel->openForPlace("slots");
    click(panel->getListPage().get(), panel->getListPage()->getCloseButton());
    flush();
    EXPECT_EQ(bus.events.size(), 1u);

    user()->getBag().clear();
    // The last argument is the slot. Of the four items only a1 and c3 lie in "slots": b2 is in the
    // bag and d4 is on the dragon.
    addToBag(item("a1", 1, {{"slots", 1}}, 2));
    addToBag(item("b2", 2, {{"bag", 1}}));
    addToBag(item("c3", 3, {{"slots", 1}}, 1));
    addToBag(item("d4", 4, {{"dragon", 1}}, 3));
    // The place in field 2 decides which items are taken, and the result is written into field 3
    // of this same record.
    PropertyBag saved = preset(0, "X", "slots");
    GUIPresets::collectPresetItems(saved);
    const auto& items = saved.get<AmfLongMap<PresetItem>>(3);
    ASSERT_EQ(items.size(), 2u);
    // Items are numbered from 0 and are not sorted by slot: a1 with slot 2 comes before c3 with
    // slot 1. In an item, field 1 is its id, 0 the slot and 2 the template, so c3 gives 3.
    EXPECT_EQ(items.at(0).m_fields.getString(1), "a1");
    EXPECT_EQ(items.at(0).m_fields.getInt(0), 2);
    EXPECT_EQ(items.at(1).m_fields.getString(1), "c3");
    EXPECT_EQ(items.at(1).m_fields.getInt(2), 3);
    user()->getBag().clear();
}

// ---- the preset rename window -----------------------------------------------------------------

TEST_F(PresetsTest, TheRenameWindowSendsANewNameOnly) {
    keep(1, "A");
    keep(2, "Б");
    gui->openPresetRenameWindow(1, "slots");
    auto window = presetWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(utf16ToUtf8(window->getNameField()->getWideText()), "A");

    sent.clear();
    // The unchanged name and the empty one are refused alike: one alert for each, no command, and
    // the window stays open.
    for (const char* typed : {"A", ""}) {
        window->getNameField()->setWideText(utf8ToUtf16(typed));
        click(window.get(), window->getRenameButton());
    }
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].title, "Переименование комплекта");
    EXPECT_EQ(alerts[1].text, "Введите новое название");
    EXPECT_TRUE(window->isOpen());
    EXPECT_TRUE(sent.empty());

    // A command in flight: the window stays with the typed name.
    window->getNameField()->setWideText(utf8ToUtf16("Боевой"));
    // Refused without a further alert being required, but the window must stay open with the typed
    // text.
    user()->getData().m_pendingPresetSeq = 9;
    click(window.get(), window->getRenameButton());
    EXPECT_TRUE(window->isOpen());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(utf16ToUtf8(window->getNameField()->getWideText()), "Боевой");

    user()->getData().m_pendingPresetSeq = 0;
    // The same click succeeds once the pending number is 0, with the name typed before and no need
    // to enter it again.
    click(window.get(), window->getRenameButton());
    EXPECT_FALSE(window->isOpen());
    ASSERT_EQ(sentWith("saveItemPreset").size(), 1u);
    const core::Amf renamed = sentWith("saveItemPreset")[0];
    EXPECT_EQ(renamed.get("id").toInt(), 1);
    EXPECT_EQ(renamed.get("title").toString(), "Боевой");
    EXPECT_EQ(renamed.get("place").toString(), "slots");
    // The edit page's save for a kept preset also carries an id, so this flag is what tells the
    // two commands apart.
    EXPECT_TRUE(renamed.get("renameOnly").toBool());
}

// One window serves all rows, so clicking another row's icon must point the open window at that
// row's preset.
TEST_F(PresetsTest, TheRenameIconReopensForItsRowAndTheCharacterWindowClosesIt) {
    keep(1, "A");
    keep(2, "Б");
    panel->openForPlace("slots");
    click(row(0).get(), row(0)->getRenameIcon());
    auto window = presetWindow();
    ASSERT_TRUE(window && window->isOpen());
    EXPECT_EQ(window->getPresetId(), 1);
    // The pointer taken after the first click is checked again, which proves that the same window
    // changed from preset 1 to 2 and no second one was opened.
    click(row(1).get(), row(1)->getRenameIcon());
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getPresetId(), 2);
    EXPECT_EQ(utf16ToUtf8(window->getNameField()->getWideText()), "Б");
    post(BusEvent::kPersWindowToggled, {{"open", true}});
    EXPECT_FALSE(window->isOpen());
}

// ---- the dragon rename window -----------------------------------------------------------------

class DragonRenameTest : public PresetsTest {
protected:
    // The value is arbitrary, but the template table and the dragon's event must agree on it, or
    // the dragon would have no template to take a name from.
    static constexpr int kDragonTpl = 701;
    void SetUp() override {
        PresetsTest::SetUp();
        // The template's title is the name the window offers while the dragon has no nick.
        AmfLongMap<BotTpl> bots;
        bots[kDragonTpl] = BotTpl(object({{"id", kDragonTpl}, {"title", "Дракончик"}}));
        store(&World::setBotTpls, std::move(bots));
        // The price of 3 is the limit the cases below are built around.
        store(&World::setDragonSettings, DragonSettings(object({{"renamePrice", 3}})));
    }
    void TearDown() override {
        user()->getDragon().clear();
        PresetsTest::TearDown();
    }
    // Builds the dragon by way of the server event's own parser, so the window reads fields in the
    // form a real event gives them.
    static void dragon(const std::string& nick, bool notify = false) {
        core::Amf event = object({{"evt", "dragonInfo"}, {"botTplId", kDragonTpl}, {"nick", nick}});
        auto parsed = std::dynamic_pointer_cast<DragonInfo>(createServerEvent(event));
        // ASSERT returns from this helper alone and not from the test, and it compiles only
        // because the helper returns void.
        ASSERT_TRUE(parsed);
        user()->getDragon().update(parsed->getDragon().m_fields, notify);
    }
    std::shared_ptr<GUIDragonRenameWindow> openWindow() {
        gui->openModule("dragonRenameWindow", EventParams());
        flush();
        auto window = dragonWindow();
        // ASSERT can't be used in a function that returns a value, so callers check the result
        // themselves before using it.
        EXPECT_TRUE(window && window->isOpen());
        return window;
    }
};

TEST_F(DragonRenameTest, ThePriceLineTheButtonsAndTheChecksFollowTheDragonAndTheReals) {
    struct Case {
        const char* nick;
        int reals;
        // Null leaves the field as the window filled it.
        const char* typed;
        const char* field;        // the name shown on opening
        const char* priceStart;   // the price line's start
        bool renameShown;
        const char* alert;        // "" for none
        const char* sentNick;     // "" for nothing sent
    };
    // With the price at 3, the cases are: no nick and 0 reals, where renaming is still offered and
    // pressing with the name unchanged asks for a new one; 5 reals but a name of 2 letters, which
    // is too short; exactly 3 reals and 3 letters, where both limits just pass; and 2 reals, where
    // only topping up is offered.
    const Case cases[] = {
        {"", 0, nullptr, "Дракончик", "Стоимость следующего переименовывания: {REAL 3}", true, "Введите новое имя", ""},
        {"Смауг", 5, "Ящ", "Смауг", "Стоимость переименовывания: {REAL 3}", true,
         "Имя дракона должно быть более 3 символов", ""},
        {"Смауг", 3, "Ящр", "Смауг", "Стоимость переименовывания: {REAL 3}", true, "", "Ящр"},
        {"Смауг", 2, nullptr, "Смауг", "{sys Недостаточно реалов. Стоимость: , 0xA80000}{REAL 3}", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nick) + "/" + std::to_string(c.reals));
        dragon(c.nick);
        // Set before the window opens, because the texts and buttons checked below must reflect it
        // with no event posted.
        user()->getData().m_real = c.reals;
        alerts.clear();
        sent.clear();
        auto window = openWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(utf16ToUtf8(window->getNameField()->getWideText()), c.field);
        EXPECT_EQ(window->getCostView()->getText(), c.priceStart);
        EXPECT_EQ(window->getRenameButton()->isVisible(), c.renameShown);
        EXPECT_EQ(window->getTopUpButton()->isVisible(), !c.renameShown);
        // The field is locked along with the hidden button, so a player who can't pay has nothing
        // to type into.
        EXPECT_EQ(window->getNameField()->isInteractive(), c.renameShown);
        if (c.renameShown) {
            if (c.typed) window->getNameField()->setWideText(utf8ToUtf16(c.typed));
            click(window.get(), window->getRenameButton());
            flush();
            if (*c.alert) {
                ASSERT_EQ(alerts.size(), 1u);
                EXPECT_EQ(alerts[0].title, "Имя дракона");
                EXPECT_EQ(alerts[0].text, c.alert);
                EXPECT_TRUE(window->isOpen());
            } else {
                EXPECT_TRUE(alerts.empty());
            }
            if (*c.sentNick) {
                ASSERT_EQ(sentWith("dragonRename").size(), 1u);
                EXPECT_EQ(sentWith("dragonRename")[0].get("nick").toString(), c.sentNick);
                EXPECT_FALSE(window->isOpen());
            } else {
                EXPECT_TRUE(sentWith("dragonRename").empty());
            }
        } else {
            // Created after the window has opened, so only the module asked for by the top-up
            // click is counted.
            BusRecorder modules({BusEvent::kOpenModule});
            click(window.get(), window->getTopUpButton());
            flush();
            ASSERT_EQ(modules.events.size(), 1u);
            EXPECT_EQ(getParam<std::string>(modules.events[0].second, "module", ""), "bank");
            EXPECT_TRUE(window->isOpen());
        }
        // The next case opens the window again and must see its own nick and reals, with nothing
        // left over from this one.
        window->close();
    }
}

TEST_F(DragonRenameTest, MoreRealsSwitchAnOpenWindowAndTheFieldKeepsTwentyUnits) {
    dragon("Смауг");
    user()->getData().m_real = 0;
    auto window = openWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->getRenameButton()->isVisible());
    // Changing the number alone tells the window nothing. The event posted next makes it compare
    // 10 with the price of 3 and swap the buttons.
    user()->getData().m_real = 10;
    post(BusEvent::kDragonChanged);
    EXPECT_TRUE(window->getRenameButton()->isVisible());
    EXPECT_FALSE(window->getTopUpButton()->isVisible());
    EXPECT_EQ(window->getCostView()->getText(), "Стоимость переименовывания: {REAL 3}");

    window->getNameField()->attachWithIME();
    // One more than the limit of 20. The text goes in through insertText, the typing path, and the
    // size is counted in UTF-16 units.
    const std::string typed(21, 'z');
    window->getNameField()->insertText(typed.c_str(), static_cast<int>(typed.size()));
    EXPECT_EQ(window->getNameField()->getWideText().size(), 20u);

    post(BusEvent::kPersWindowToggled, {{"open", false}});
    EXPECT_FALSE(window->isOpen());
}

}  // namespace
}  // namespace qm::test
