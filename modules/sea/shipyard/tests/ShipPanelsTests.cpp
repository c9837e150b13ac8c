// The ship rows and panels against a small seaport: the busy panels and the speed-up, the top
// panel's durability, cargo, buttons and summon, the list item's texts, sticker, timer, selection
// and dismantling.

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/sea/shipyard/GUISeaDock.h"
#include "modules/sea/shipyard/GUIShipPages.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "records/AmfContainers.h"
#include "records/ItemRecords.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace ship_panels {

using qm::test::object;

// Ships are at home in kBerthArea, the default area of the settings below. The player stands in
// kDockArea, and kSeaArea serves as any place away from the berth.
constexpr int kDockArea = 50, kBerthArea = 51, kSeaArea = 77, kBuffTpl = 801;
// The first four values match the shipStates table in the settings. kUnnamed is missing from that
// table on purpose, to reach the branches for an unknown state.
enum ShipState { kIdle = 0, kConstructing = 1, kRepairing = 2, kSailing = 3, kUnnamed = 9 };

// Writes each bus event as one line, such as "365 upgradeShipId=sloop mode=1", so a case can
// compare a whole sequence. Listeners are registered by raw pointer and the recorders are locals,
// so a case removes its recorder before it ends.
struct Recorder : EventListener {
    void onEvent(int eventId, EventDispatcher*, const EventParams& params) override {
        std::string line = std::to_string(eventId);
        for (const char* key : {"shipId", "upgradeShipId"}) {
            // Keys that are absent are left out of the line. A key that is present must hold a
            // std::string, or any_cast throws.
            const auto it = params.find(key);
            if (it != params.end()) line += std::string(" ") + key + "=" + boost::any_cast<std::string>(it->second);
        }
        const auto mode = params.find("mode");
        if (mode != params.end()) line += " mode=" + std::to_string(static_cast<int>(boost::any_cast<SeadDockMode>(mode->second)));
        events.push_back(line);
    }
    std::vector<std::string> events;
};

// The fixture builds a small seaport with two ship templates, one dock, a clan leader as the
// player and one idle ship, "sloop". Commands, alerts and window calls are caught by hooks, so a
// case checks what a click would have done.
class ShipPanelsTest : public qm::test::MainScreenToolkitTest {
protected:
    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = 2;
        world->setEnum(std::move(enums));
        // The brig names the sloop as its previous template, so a sloop can be upgraded and a brig
        // cannot. The brig has no skills, which gives it a maximum durability of 0. Cargo capacity
        // 10 and team size 12 differ so that a mix-up would show.
        AmfLongMap<ShipTpl> tpls;
        tpls[1] = ShipTpl(object({{"id", 1}, {"title", "Шлюп"}, {"kind", 1}, {"picture", "files/ships/1.png"},
                                  {"skills", object({{"maxDurability", 60.0}, {"carryingCapacity", 10.0},
                                                     {"maxTeamSize", 12.0}})}}));
        tpls[2] = ShipTpl(object({{"id", 2}, {"title", "Бриг"}, {"prevTplId", 1}, {"kind", 1}}));
        world->setShipTpls(std::move(tpls));
        // The amounts are chosen for the 10 % refund: 20 divides evenly, while 5 and 10 + 5 leave
        // a fraction that has to be rounded.
        AmfLongMap<ShipIngredient> ingredients;
        ingredients[1] = ShipIngredient(object({{"id", 1}, {"shipTplId", 1}, {"itemTplId", 72}, {"amount", 20}}));
        ingredients[2] = ShipIngredient(object({{"id", 2}, {"shipTplId", 1}, {"itemTplId", 71}, {"amount", 5}}));
        ingredients[3] = ShipIngredient(object({{"id", 3}, {"shipTplId", 2}, {"itemTplId", 71}, {"amount", 10}}));
        world->setShipIngredients(std::move(ingredients));
        AmfLongMap<DockTpl> docks;
        docks[1] = DockTpl(object({{"id", 1}, {"maxSectionsCnt", 10}}));
        world->setDockTpls(std::move(docks));
        AmfLongMap<Area> areas;
        areas[kBerthArea] = Area(object({{"id", kBerthArea}, {"title", "Гавань"}}));
        areas[kSeaArea] = Area(object({{"id", kSeaArea}, {"title", "Залив"}}));
        world->setAreas(std::move(areas));
        AmfLongMap<ItemTpl> items;
        items[kBuffTpl] = ItemTpl(object({{"id", kBuffTpl}, {"title", "Ветер"}, {"picture", "files/items/801.png"}}));
        world->setItemTpls(std::move(items));
        world->setSeaportSettings(SeaportSettings(object(
            {{"dockArea", kDockArea}, {"defaultAreaTplId", kBerthArea}, {"speedupPrice", 24}, {"summonPrice", 300},
             {"shipDismantlePercent", 10},
             {"shipStates", object({{"Idle", 0}, {"Constructing", 1}, {"Repairing", 2}, {"Sailing", 3}})},
             {"dockStates", object({{"Idle", 0}, {"Constructing", 1}, {"Busy", 2}})}})));

        UserVO::Data& d = data();
        // The right to manage ships hangs on this name matching the leader's nick in the clan.
        // Cases take the right away by renaming the player and leave the clan as it is.
        d.name = "Глава";
        d.m_areaId = kDockArea;
        d.m_real = 10;
        d.m_money = 1000;
        d.m_clan.setId(1);
        d.m_clan.addMember(BaseUser(object({{"nick", "Глава"}, {"leader", true}})));
        dock().setId(1);
        dock().setDockTplId(1);
        dock().setState(0);
        // The clock is set before the first ship is added, because finish times in the cases are
        // given relative to now().
        setTime(10000.0);
        addShip("sloop", 1, kIdle, kBerthArea, 45);

        // The sink takes the envelope in place of the network and keeps the command name, followed
        // by the ship id if there is one, as in "summonShip kaira".
        CommandSender::setSendSink([this](const core::Amf& envelope, bool) {
            std::string line = envelope.get("cmd").toString();
            if (!envelope.get("shipId").isUndefined()) line += " " + envelope.get("shipId").toString();
            sent.push_back(line);
            return 1;
        });
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            alerts.push_back({title, text, buttons});
        });
        callRecorder.attach();
    }
    void TearDown() override {
        // The hooks go first. The sink and the alert observer hold the fixture's this pointer, and
        // the flush below may still deliver events that raise an alert or send a command.
        callRecorder.detach();
        MainGUI::setAlertObserver(nullptr);
        CommandSender::setSendSink(nullptr);
        Model::getInstance()->flush();
        // The world and the player outlive the fixture, so what SetUp put there is emptied again
        // before the base class tears down.
        dock().clear();
        data().m_clan = ClanVO();
        data().name.clear();
        data().m_areaId = 0;
        data().m_real = data().m_money = 0;
        world->setShipTpls({});
        world->setShipIngredients({});
        world->setDockTpls({});
        world->setAreas({});
        world->setItemTpls({});
        world->setSeaportSettings(SeaportSettings());
        MainScreenToolkitTest::TearDown();
    }

    struct Alert {
        std::string title;
        std::string text;
        std::list<GUIAlertButtonWithTag> buttons;
        // Gives "text/style/tag" for each button, joined by commas and in the order shown, as in
        // "Да/Green/0,Нет/Red/0".
        std::string buttonsText() const {
            std::string out;
            for (const auto& b : buttons) out += (out.empty() ? "" : ",") + b.text + "/" + b.style + "/" + std::to_string(b.tag);
            return out;
        }
        // A button without a callback is passed over, and so is a text that no button has. A press
        // that must have an effect therefore needs a check after it.
        void press(const std::string& text) const {
            for (const auto& b : buttons)
                if (b.text == text && b.callback) b.callback();
        }
    };

    static UserVO::Data& data() { return World::getInstance()->getUserVO()->getData(); }
    static DockVO& dock() { return data().m_dock; }
    // Points into the dock's current ships. addShip hands the dock a new set, so look the ship up
    // again afterwards and do not keep an older pointer.
    static ShipVO* ship(const std::string& id) { return dock().findShip(id); }
    static double now() { return getServerTime(); }
    // The sender's update takes elapsed seconds, so the wanted time is turned into a difference
    // from the current one. The difference is passed as a float, which is exact enough for the
    // short steps used here.
    static void setTime(double t) { CommandSender::getInstance()->update(static_cast<float>(t - now())); }
    static void advance(double seconds) { setTime(now() + seconds); }
    /// A ship read as from the server (so its next template is known), in the player's dock.
    static ShipVO& addShip(const std::string& id, int tpl, int state, int area, int durability, double finish = 0.0,
                           double pause = 0.0) {
        // The record is keyed by field number: 7 is the area, 8 the state, 10 the start of a
        // pause, 11 the finish time and 12 the durability. A finish or pause of 0 means there is
        // none.
        PropertyBag record;
        record[0] = id;
        record[1] = tpl;
        record[2] = "«" + id + "»";
        record[3] = 1;
        record[7] = area;
        record[8] = state;
        record[10] = pause;
        record[11] = finish;
        record[12] = durability;
        // The ships are copied, one entry is read from the record, and the whole map is given
        // back. An id already in use is read over, which is how the cases change a ship in place.
        // No event is posted, so widgets keep their old texts until told.
        std::map<std::string, ShipVO> ships = dock().getShips();
        ships[id].readFromRecord(record);
        dock().setShips(ships);
        return *ship(id);
    }
    static void noRight() { data().name = "Гость"; }
    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        // init runs once the shared pointer owns the widget, not from inside the constructor.
        auto widget = std::make_shared<T>(std::forward<Args>(args)...);
        widget->init();
        return widget;
    }
    static void click(GUIWidget& target, const std::shared_ptr<GUIWidget>& sender) {
        // Calls the target's handler directly with the button as sender, with no hit test. Greyed
        // and hidden buttons can thus be clicked too, which the cases use to show that the handler
        // checks for itself.
        target.onWidgetEvent(sender.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    }
    static void post(int id, const std::string& shipId) {
        EventParams params;
        params["shipId"] = shipId;
        Model::getInstance()->post(id, params);
        // Posted events wait in the model's queue. The flush delivers them before the helper
        // returns, so the next line can check the result.
        Model::getInstance()->flush();
    }

    World* const world = World::getInstance();
    std::vector<std::string> sent;
    std::vector<Alert> alerts;
};

// ---- busy panels ----

TEST_F(ShipPanelsTest, TheDockPanelCountsDownTheParkedShipOnlyWhileBusy) {
    addShip("built", 1, kConstructing, kBerthArea, 60, now() + 125.0);
    // State 2 is Busy in the settings' dockStates. The dock holds no time of its own here: the
    // countdown comes from the parked ship's finish time.
    dock().setState(2);
    dock().setParkedShipId("built");
    auto panel = make<GUIDockBusyPanel>();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->getTimeLabel()->getStoredText(), Utils::formatDuration(125, true, 2));

    // 60 frames inside one second: the label is written once.
    panel->getTimeLabel()->setText("marker");
    for (int frame = 0; frame < 60; ++frame) {
        advance(0.9 / 60.0);
        panel->update(1.f / 60.f);
    }
    EXPECT_EQ(panel->getTimeLabel()->getStoredText(), "marker");
    // Now 1.1 s have passed and 123.9 s remain. The label shows 123, so the fraction is cut off
    // and 124 is never shown.
    advance(0.2);
    panel->update(0.2f);
    EXPECT_EQ(panel->getTimeLabel()->getStoredText(), Utils::formatDuration(123, true, 2));

    // Busy without a parked ship, or a state other than Constructing and Busy: nothing left.
    for (const auto& [state, parked] : std::vector<std::pair<int, std::string>>{{2, ""}, {7, "built"}}) {
        dock().setState(state);
        dock().setParkedShipId(parked);
        Model::getInstance()->post(BusEvent::kDockStateChanged, {});
        Model::getInstance()->flush();
        panel->update(0.f);
        EXPECT_TRUE(panel->isHidden()) << state << " " << parked;
    }
    // State and parked ship are valid again here, so the zero id alone must hide the panel. No
    // update follows the flush: the event is enough.
    dock().setId(0);
    dock().setState(2);
    dock().setParkedShipId("built");
    Model::getInstance()->post(BusEvent::kDockInfo, {});
    Model::getInstance()->flush();
    EXPECT_TRUE(panel->isHidden()) << "no dock";
}

TEST_F(ShipPanelsTest, TheShipPanelShowsTheStateTimeAndPrice) {
    struct Case {
        const char* name;
        int state;
        double left;
        const char* text;
        bool button;
    };
    // The speed-up is offered for building and repair but not for a voyage. An unnamed state still
    // shows its time, with an empty text and no button.
    const Case cases[] = {{"building", kConstructing, 3600.0, "Строительство закончится через", true},
                          {"repair", kRepairing, 3601.0, "Ремонт закончится через", true},
                          {"voyage", kSailing, 300.0, "Плавание закончится через", false},
                          {"unnamed", kUnnamed, 300.0, "", false}};
    auto panel = make<GUIShipBusyPanel>(400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addShip("s", 1, c.state, kBerthArea, 60, now() + c.left);
        // One panel serves all the cases, so nothing from the previous ship may remain: the button
        // shown for the repair has to disappear for the voyage.
        panel->setShip("s");
        EXPECT_TRUE(panel->isOpen());
        EXPECT_EQ(panel->getStateLabel()->getStoredText(), c.text);
        EXPECT_EQ(panel->getTimeLabel()->getStoredText(), Utils::formatDuration(static_cast<int>(c.left), false, 2));
        EXPECT_EQ(panel->getSpeedUpButton()->isHidden(), !c.button);
    }
    // 3,600 s at 24 a day cost 1, 3,601 s cost 2.
    addShip("s", 1, kConstructing, kBerthArea, 60, now() + 3600.0);
    EXPECT_EQ(ship("s")->getSpeedupPrice(), 1);
    addShip("s", 1, kConstructing, kBerthArea, 60, now() + 3601.0);
    EXPECT_EQ(ship("s")->getSpeedupPrice(), 2);

    // A paused repair: frozen time, " (Приостановлено)", a price that does not fall.
    addShip("p", 1, kRepairing, kBerthArea, 30, now() + 7200.0, now() - 3600.0);
    panel->setShip("p");
    const std::string frozen = Utils::formatDuration(10800, false, 2) + " (Приостановлено)";
    EXPECT_EQ(panel->getTimeLabel()->getStoredText(), frozen);
    const int price = ship("p")->getSpeedupPrice();
    // 5,000 s is more than an hour, so a price that followed the clock would fall by at least one.
    advance(5000.0);
    panel->update(1.f);
    EXPECT_EQ(panel->getTimeLabel()->getStoredText(), frozen);
    EXPECT_EQ(ship("p")->getSpeedupPrice(), price);

    // An idle ship leaves the panel open and empty until the next frame closes it.
    panel->setShip("sloop");
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->getTimeLabel()->getStoredText(), "");
    panel->update(0.f);
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(ShipPanelsTest, TheShipPanelClosesAtZeroAndAShipEventRefillsIt) {
    addShip("built", 1, kConstructing, kBerthArea, 60, now() + 2.5);
    auto top = make<GUIShipTopPanel>(600);
    top->reset();
    top->setShipId("built");
    top->refresh();
    // Without this call the top panel does not hear the event posted below. Setting the ship and
    // refreshing do not subscribe it.
    top->listenShipEvents();
    const auto& panel = top->getBusyPanel();
    EXPECT_TRUE(panel->isOpen());
    advance(3.0);
    panel->update(0.1f);
    EXPECT_FALSE(panel->isOpen());
    // On closing, the busy panel forgets its ship. The top panel still holds the id "built", and
    // that is how the later event can fill the busy panel again.
    EXPECT_EQ(panel->getShipId(), "");

    addShip("built", 1, kConstructing, kBerthArea, 60, now() + 60.0);
    post(BusEvent::kShipStateChanged, "built");
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->getTimeLabel()->getStoredText(), Utils::formatDuration(60, false, 2));
}

TEST_F(ShipPanelsTest, SpeedUpAlertsFollowTheirOrder) {
    struct Case {
        const char* name;
        int area;
        bool right;
        int real;
        const char* text;
        const char* buttons;
    };
    // At 3,601 s left the price is 2, so 1 real coin is too little and 2 are just enough. Each of
    // the first three rows breaks one condition and meets the others.
    const Case cases[] = {
        {"away from the berth", kSeaArea, true, 10, "Ускорение невозможно. Корабля нет на верфи.", "Закрыть/Green/0"},
        {"no right", kBerthArea, false, 10, "Ускорение невозможно. У Вас недостаточно прав.", "Закрыть/Green/0"},
        {"short of real money", kBerthArea, true, 1, "У Вас недостаточно денег для ускорения действия.",
         "Банк/Green/-63"},
        {"allowed", kBerthArea, true, 2,
         "Уверены, что хотите ускорить действие? Вы потратите свои собственные деньги.", "Да/Green/0,Нет/Red/0"},
    };
    auto panel = make<GUIShipBusyPanel>(400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        addShip("built", 1, kConstructing, c.area, 60, now() + 3601.0);
        data().name = c.right ? "Глава" : "Гость";
        data().m_real = c.real;
        panel->setShip("built");
        // The button stays visible even when the speed-up will be refused. The reason is given by
        // the alert after the click.
        ASSERT_FALSE(panel->getSpeedUpButton()->isHidden());
        click(*panel, panel->getSpeedUpButton());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "Ускорить");
        EXPECT_EQ(alerts[0].text, c.text);
        EXPECT_EQ(alerts[0].buttonsText(), c.buttons);
    }
    // Neither a refusal nor the question itself sends a command. Alerts are cleared at the start
    // of each round, so alerts[0] is now the question from the "allowed" case.
    EXPECT_TRUE(sent.empty());
    alerts[0].press("Нет");
    EXPECT_TRUE(sent.empty());
    alerts[0].press("Да");
    EXPECT_EQ(sent, (std::vector<std::string>{"leaveShipState built"}));

    // A ship gone from the dock: nothing.
    alerts.clear();
    // The panel was filled while the ship existed and still shows its button. The handler has to
    // look the ship up again and stop when it finds none.
    dock().setShips({});
    click(*panel, panel->getSpeedUpButton());
    EXPECT_TRUE(alerts.empty());
}

// ---- the top panel ----

TEST_F(ShipPanelsTest, TheTopPanelShowsDurabilityCargoAndButtons) {
    ShipVO& sloop = addShip("sloop", 1, kIdle, kBerthArea, 45);
    sloop.setHolderFullness(12);
    auto top = make<GUIShipTopPanel>(600);
    top->setShipId("sloop");
    top->refresh();
    EXPECT_EQ(top->getStateLabel()->getStoredText(), "Состояние: 45/60");
    // 45 of 60 is 75 %.
    EXPECT_EQ(top->getStateBar()->getPercent(), 75);
    EXPECT_EQ(top->getCargoLabel()->getStoredText(), "Сидиана на корабле: 12/10");
    // The hold carries 12 with room for 10. The overload is shown as it is, not cut down to the
    // capacity, and turns the label red.
    EXPECT_EQ(top->getCargoLabel()->getColor(), Gui::getNamedColor("redred"));
    EXPECT_EQ(top->getRepairButton()->getOpacity(), 255);
    EXPECT_EQ(top->getUpgradeButton()->getOpacity(), 255);
    EXPECT_TRUE(top->getSummonButton()->isHidden());
    // An idle ship may leave the busy panel open for one more frame, so open is accepted as long
    // as no state text is shown.
    EXPECT_FALSE(top->getBusyPanel()->isOpen() && !top->getBusyPanel()->getStateLabel()->getStoredText().empty());

    ship("sloop")->setHolderFullness(10);
    // 10 of 10 is no overload, so red begins above the capacity and not at it. Cargo can be
    // refreshed alone, without the rest of the panel.
    top->refreshCargo(ship("sloop"));
    EXPECT_EQ(top->getCargoLabel()->getColor(), Gui::getNamedColor("lightGreen"));

    // Full durability greys repair; the best of a line greys upgrade; no maximum shows 0 %.
    addShip("sloop", 1, kIdle, kBerthArea, 60);
    top->refresh();
    EXPECT_EQ(top->getRepairButton()->getOpacity(), 128);
    addShip("sloop", 2, kIdle, kBerthArea, 5);
    top->refresh();
    EXPECT_EQ(top->getUpgradeButton()->getOpacity(), 128);
    // The brig's maximum is 0, so a durability of 5 already counts as full. The bar has to show 0
    // here instead of dividing by that maximum.
    EXPECT_EQ(top->getRepairButton()->getOpacity(), 128);
    EXPECT_EQ(top->getStateBar()->getPercent(), 0);
    EXPECT_EQ(top->getStateLabel()->getStoredText(), "Состояние: 5/0");

    // Events for another ship change nothing; for its own ship they refresh.
    top->listenShipEvents();
    // The dock now holds a sloop at 30 of 60 while the label still reads 5/0. The old text lets
    // the checks tell an ignored event from a handled one.
    addShip("sloop", 1, kIdle, kBerthArea, 30);
    for (int id : {BusEvent::kShipInfo, BusEvent::kShipStateChanged, BusEvent::kShipItemChanged,
                   BusEvent::kShipItemDropped})
        post(id, "other");
    EXPECT_EQ(top->getStateLabel()->getStoredText(), "Состояние: 5/0");
    post(BusEvent::kShipItemDropped, "sloop");
    EXPECT_EQ(top->getStateLabel()->getStoredText(), "Состояние: 30/60");
    // reset drops the ship and the following of events, but it leaves the label's text alone. That
    // is why the last check still expects 30/60 and not an empty label.
    top->reset();
    addShip("sloop", 1, kIdle, kBerthArea, 20);
    post(BusEvent::kShipInfo, "sloop");
    EXPECT_EQ(top->getStateLabel()->getStoredText(), "Состояние: 30/60") << "a reset panel follows no ship";
}

TEST_F(ShipPanelsTest, TheTopPanelButtonsCheckThenActOrExplain) {
    gui->setState(MainGUI::kStateWorld);
    callRecorder.clear();
    Recorder bus;
    Model::getInstance()->addListener(BusEvent::kSeaDockModeRequested, &bus);
    auto top = make<GUIShipTopPanel>(600);
    // Points the panel at a ship and empties the alerts and commands, so each step checks its own
    // results. The bus recorder and the window recorder are not emptied and keep collecting.
    auto show = [&](const std::string& id) {
        top->reset();
        top->setShipId(id);
        top->refresh();
        alerts.clear();
        sent.clear();
    };

    // Full durability: a grey repair button still explains itself.
    addShip("sloop", 1, kIdle, kBerthArea, 60);
    show("sloop");
    click(*top, top->getRepairButton());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Верфь");
    EXPECT_EQ(alerts[0].text, "Корабль не нуждается в починке.");
    EXPECT_TRUE(alerts[0].buttons.empty());

    // An allowed repair opens the repair window for the ship; an allowed upgrade posts 365.
    addShip("sloop", 1, kIdle, kBerthArea, 45);
    show("sloop");
    click(*top, top->getRepairButton());
    click(*top, top->getUpgradeButton());
    // The upgrade request travels over the model's queue, so it has to be delivered before the
    // recorder is read.
    Model::getInstance()->flush();
    EXPECT_TRUE(alerts.empty());
    // Other window calls may be recorded around this one, so the loop looks for the one that sets
    // up the repair window with this ship.
    bool repairOpened = false;
    for (const auto& call : callRecorder.calls())
        if (call.cls == "GUIRepairWindow" && call.op == "setupFor" && call.args == "sloop") repairOpened = true;
    EXPECT_TRUE(repairOpened);
    EXPECT_EQ(bus.events, (std::vector<std::string>{"365 upgradeShipId=sloop mode=1"}));

    // The best of its line: the rule's refusal.
    addShip("brig", 2, kIdle, kBerthArea, 5);
    show("brig");
    EXPECT_EQ(top->getUpgradeButton()->getOpacity(), 128);
    click(*top, top->getUpgradeButton());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Корабль нельзя улучшить. Это лучший корабль в своей категории.");

    // Summon: shown for an idle ship away without a captain; short of money the bank, else sent.
    addShip("kaira", 1, kIdle, kSeaArea, 60);
    show("kaira");
    ASSERT_FALSE(top->getSummonButton()->isHidden());
    // One coin short of the summon price of 300. The exact price, set further down, is enough.
    data().m_money = 299;
    click(*top, top->getSummonButton());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Призыв корабля");
    EXPECT_EQ(alerts[0].text, "У Вас недостаточно денег для призыва корабля.");
    EXPECT_EQ(alerts[0].buttonsText(), "Банк/Green/-63");
    EXPECT_TRUE(sent.empty());
    data().m_money = 300;
    alerts.clear();
    click(*top, top->getSummonButton());
    EXPECT_TRUE(alerts.empty());
    // The summon goes out at once, with no question before it, unlike the speed-up and the
    // dismantling.
    EXPECT_EQ(sent, (std::vector<std::string>{"summonShip kaira"}));

    // With a captain, or without the right, no summon button and a click does nothing.
    ship("kaira")->setCaptain("Капитан");
    show("kaira");
    EXPECT_TRUE(top->getSummonButton()->isHidden());
    // The button is hidden but the click reaches the handler anyway. The handler must test the
    // condition again and stay silent.
    click(*top, top->getSummonButton());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(alerts.empty());

    // A ship gone from the dock: clicks do nothing.
    dock().setShips({});
    click(*top, top->getRepairButton());
    click(*top, top->getUpgradeButton());
    EXPECT_TRUE(alerts.empty());
    // The recorder is a local, so it must leave the model before it is destroyed.
    Model::getInstance()->removeListener(BusEvent::kSeaDockModeRequested, &bus);
}

TEST_F(ShipPanelsTest, TheBuffStripFollowsItsShip) {
    ShipVO& sloop = addShip("sloop", 1, kIdle, kBerthArea, 45);
    // The buffs are put in as 5 and then 3, and the strip must list them as 3 and 5, by id and not
    // by the time they were added.
    sloop.getBuffs()[5] = BuffData(object({{"id", 5}, {"itemTplId", kBuffTpl}}));
    sloop.getBuffs()[3] = BuffData(object({{"id", 3}, {"itemTplId", kBuffTpl}}));
    auto top = make<GUIShipTopPanel>(600);
    top->setShipId("sloop");
    top->refresh();
    const auto& strip = top->getBuffsPanel();
    EXPECT_EQ(strip->getShipId(), "sloop");
    std::vector<int> ids;
    for (const auto& entry : strip->getBuffFrame()->getBuffs()) ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<int>{3, 5}));

    auto buffEvent = [](int id, const std::string& shipId, int buffId) {
        EventParams params;
        params["shipId"] = shipId;
        params["buffId"] = buffId;
        Model::getInstance()->post(id, params);
        Model::getInstance()->flush();
    };
    // The event carries nothing but ids, so the buff has to be in the ship already when the event
    // arrives. The strip takes the buff's data from there.
    ship("sloop")->getBuffs()[9] = BuffData(object({{"id", 9}, {"itemTplId", kBuffTpl}}));
    buffEvent(BusEvent::kShipBuffAdded, "other", 9);
    EXPECT_EQ(strip->getBuffFrame()->getBuffCount(), 2);
    buffEvent(BusEvent::kShipBuffAdded, "sloop", 9);
    EXPECT_EQ(strip->getBuffFrame()->getBuffCount(), 3);
    buffEvent(BusEvent::kShipBuffAdded, "sloop", 42);
    EXPECT_EQ(strip->getBuffFrame()->getBuffCount(), 3) << "a buff the ship does not hold";
    // The ship's own map still holds buff 3. The strip goes by the event when it drops an icon and
    // does not read the ship again.
    buffEvent(BusEvent::kShipBuffDropped, "sloop", 3);
    EXPECT_EQ(strip->getBuffFrame()->getBuffCount(), 2);

    top->reset();
    EXPECT_EQ(strip->getShipId(), "");
    EXPECT_EQ(strip->getBuffFrame()->getBuffCount(), 0);
    buffEvent(BusEvent::kShipBuffAdded, "sloop", 9);
    EXPECT_EQ(strip->getBuffFrame()->getBuffCount(), 0) << "a cleared strip follows nothing";
}

// ---- the list item ----

TEST_F(ShipPanelsTest, TheItemShowsTextsStickerDurabilityAndTimer) {
    struct Case {
        const char* name;
        int state;
        int area;
        double finish;
        const char* sticker;
        const char* status;
    };
    // The finish is relative to the current time: 0 means none, 90 is still running, and -5 has
    // already passed. The timer may run for a finish in the future and for neither of the others.
    const Case cases[] = {
        {"idle", kIdle, kBerthArea, 0.0, "static/data/gui/seadock/sticker_anchor.png", "У причала\nЛокация: «Гавань»"},
        {"repair", kRepairing, kBerthArea, 90.0, "static/data/gui/seadock/sticker_repair.png",
         "Ремонтируется\nЛокация: «Гавань»"},
        {"build", kConstructing, kBerthArea, 90.0, "static/data/gui/seadock/sticker_build.png",
         "Строится\nЛокация: «Гавань»"},
        {"sail", kSailing, kSeaArea, 90.0, "static/data/gui/seadock/sticker_swim.png", "Плывет\nЛокация: «Залив»"},
        {"unknown", kUnnamed, kSeaArea, -5.0, "", "Не известно\nЛокация: «Залив»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addShip("s", 1, c.state, c.area, 45, c.finish == 0.0 ? 0.0 : now() + c.finish);
        auto item = make<GUIShipItem>("s", 600);
        EXPECT_EQ(item->getTitleLabel()->getStoredText(), "«s»");
        // The capacity label shows the template's team size of 12, not its cargo capacity of 10.
        EXPECT_EQ(item->getCapacityLabel()->getStoredText(), "Вместимость: 12");
        EXPECT_EQ(item->getStatusLabel()->getStoredText(), std::string("Статус: ") + c.status);
        EXPECT_EQ(item->getStickerPath(), c.sticker);
        EXPECT_EQ(item->getDurabilityLabel()->getStoredText(), "Состояние: 45/60");
        EXPECT_EQ(item->getHoldBar()->getPercent(), 75);
        EXPECT_EQ(item->isTimerRunning(), c.finish > 0.0);
        EXPECT_EQ(item->getTimerLabel()->isHidden(), c.finish <= 0.0);
        if (c.finish > 0.0) EXPECT_EQ(item->getTimerLabel()->getStoredText(), "1м30с");
    }
    // About once a second of server time.
    addShip("s", 1, kSailing, kSeaArea, 45, now() + 90.0);
    auto item = make<GUIShipItem>("s", 600);
    // 89.5 s remain, yet the text stays at 90 because a full second has not passed since it was
    // written.
    advance(0.5);
    item->update(0.5f);
    EXPECT_EQ(item->getTimerLabel()->getStoredText(), "1м30с");
    // After 1.1 s the label is written again with 88.9 s left, cut to 88. It jumps from 1м30с to
    // 1м28с, and 1м29с is not shown.
    advance(0.6);
    item->update(0.6f);
    EXPECT_EQ(item->getTimerLabel()->getStoredText(), "1м28с");

    // A ship event for the item refreshes it; one for another ship does not.
    addShip("s", 2, kIdle, kBerthArea, 7);
    post(BusEvent::kShipInfo, "other");
    EXPECT_EQ(item->getDurabilityLabel()->getStoredText(), "Состояние: 45/60");
    post(BusEvent::kShipStateChanged, "s");
    EXPECT_EQ(item->getDurabilityLabel()->getStoredText(), "Состояние: 7/0");
    EXPECT_EQ(item->getHoldBar()->getPercent(), 0);
    EXPECT_FALSE(item->isTimerRunning());
    EXPECT_TRUE(item->getTimerLabel()->isHidden());
}

TEST_F(ShipPanelsTest, ClickingAnItemChoosesItAndSelectionTints) {
    addShip("a", 1, kIdle, kBerthArea, 45);
    auto list = make<GUISelectShipList>(620, 600);
    auto first = make<GUIShipItem>("sloop", 600);
    auto second = make<GUIShipItem>("a", 600);
    list->getList()->addItem(first);
    list->getList()->addItem(second);
    Recorder bus;
    Model::getInstance()->addListener(BusEvent::kShipSelected, &bus);
    // Three notifications reach the list: a click on an item, a click on that item's close button,
    // and an event that is not a click. The first alone may choose a ship, or else starting to
    // dismantle a ship would also select it.
    list->onWidgetEvent(second.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    list->onWidgetEvent(second->getCloseButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    list->onWidgetEvent(first.get(), 0, 311, UiEventPoint());
    Model::getInstance()->flush();
    EXPECT_EQ(bus.events, (std::vector<std::string>{"364 shipId=a"}));
    EXPECT_EQ(list->getList()->getSelectedItem(), second);
    EXPECT_TRUE(second->isSelected());
    EXPECT_FALSE(second->getCloseButton()->isHidden());
    // Decoration 0 is the item's background frame. If it were not a Tileset, black would be
    // returned, which matches neither of the colours expected below.
    auto tint = [](const GUIShipItem& item) {
        auto panel = std::dynamic_pointer_cast<Tileset>(item.getDecoration(0));
        return panel ? panel->getColor() : cocos2d::ccColor3B{0, 0, 0};
    };
    EXPECT_EQ(tint(*second), (cocos2d::ccColor3B{210, 255, 200}));
    EXPECT_EQ(tint(*first), (cocos2d::ccColor3B{255, 255, 255}));
    EXPECT_TRUE(first->getCloseButton()->isHidden());
    second->setSelected(false);
    EXPECT_EQ(tint(*second), (cocos2d::ccColor3B{255, 255, 255}));
    EXPECT_TRUE(second->getCloseButton()->isHidden());
    Model::getInstance()->removeListener(BusEvent::kShipSelected, &bus);
}

TEST_F(ShipPanelsTest, DismantlingChecksInOrderThenAsksWithTheRefund) {
    struct Case {
        const char* name;
        int state, area;
        bool right;
        const char* text;
    };
    // The first row breaks two rules at once, a missing right and a busy ship. Its text shows
    // which check runs first.
    const Case refused[] = {
        {"no right wins over busy", kRepairing, kBerthArea, false, "У Вас недостаточно прав"},
        {"busy at the berth", kRepairing, kBerthArea, true, "Вы не можете потопить корабль, он занят"},
        {"idle away", kIdle, kSeaArea, true, "Вы не можете потопить корабль, он не в доке"},
    };
    // One item serves the whole case. The ship is changed under it with no event posted, so the
    // right answers show that it reads the dock at the click.
    auto item = make<GUIShipItem>("sloop", 600);
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        addShip("sloop", 1, c.state, c.area, 45, c.state == kIdle ? 0.0 : now() + 50.0);
        data().name = c.right ? "Глава" : "Гость";
        click(*item, item->getCloseButton());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "«sloop»");
        EXPECT_EQ(alerts[0].text, c.text);
        EXPECT_EQ(alerts[0].buttonsText(), "Закрыть/Green/0");
    }

    // 10 % of 5 gives 1, of 20 gives 2; no slot items, no warning.
    data().name = "Глава";
    addShip("sloop", 1, kIdle, kBerthArea, 45);
    const std::string question = "Вы уверены, что хотите разобрать корабль?\n \nВам будут возвращены ресурсы: \n"
                                 "{item 71}{sys x1, 0x49331a}, {item 72}{sys x2, 0x49331a}";
    // Shares are rounded up: 10 % of 5 is 0.5 and gives 1, while 10 % of 20 is exactly 2. Items
    // are ordered by their id, not by the order of the ingredient records.
    EXPECT_EQ(item->getDismantleText(), question);
    // An upgraded ship returns its line's ingredients too; slot items are listed as lost.
    ShipVO& brig = addShip("sloop", 2, kIdle, kBerthArea, 45);
    // Two items sit in slots and one in the hold. The warning names the slot items, i1 before i2,
    // and leaves out item 903, which lies in the hold.
    brig.getItems()["i2"] = ItemData(object({{"id", "i2"}, {"itemTplId", 902}, {"place", object({{"slots", 1}})}}));
    brig.getItems()["i1"] = ItemData(object({{"id", "i1"}, {"itemTplId", 901}, {"place", object({{"slots", 4}})}}));
    brig.getItems()["i3"] = ItemData(object({{"id", "i3"}, {"itemTplId", 903}, {"place", object({{"hold", 2}})}}));
    // Item 71 now counts 5 for the sloop and 10 for the brig, and 10 % of 15 is rounded up to 2.
    // Item 72 is needed by the sloop alone and stays at 2.
    EXPECT_EQ(item->getDismantleText(),
              "Вы уверены, что хотите разобрать корабль?\n \nВам будут возвращены ресурсы: \n"
              "{item 71}{sys x2, 0x49331a}, {item 72}{sys x2, 0x49331a}\n \n"
              "{img alert} {sys Внимание! Вы потеряете все вещи в корабельных слотах:, 0xa80000}\n \n"
              "{item 901}, {item 902}");

    alerts.clear();
    click(*item, item->getCloseButton());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "«sloop»");
    // The colours are the reverse of the speed-up question: here Yes is red and No is green.
    EXPECT_EQ(alerts[0].buttonsText(), "Да/Red/0,Нет/Green/0");
    alerts[0].press("Нет");
    EXPECT_TRUE(sent.empty());
    alerts[0].press("Да");
    EXPECT_EQ(sent, (std::vector<std::string>{"dropShip sloop"}));

    // Without ingredients the resources line stays, empty.
    world->setShipIngredients({});
    addShip("sloop", 1, kIdle, kBerthArea, 45);
    EXPECT_EQ(item->getDismantleText(),
              "Вы уверены, что хотите разобрать корабль?\n \nВам будут возвращены ресурсы: \n");
    // With no ship the text ends after the question. That differs from a ship without ingredients,
    // where the resources line remains with nothing after it.
    dock().setShips({});
    EXPECT_EQ(item->getDismantleText(), "Вы уверены, что хотите разобрать корабль?");
    alerts.clear();
    click(*item, item->getCloseButton());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(ShipPanelsTest, ThePictureOpensTheShipInformation) {
    gui->setState(MainGUI::kStateWorld);
    auto item = make<GUIShipItem>("sloop", 600);
    callRecorder.clear();
    click(*item, item->getCell());
    bool opened = false;
    // Any call on the information window counts, whatever its operation or arguments.
    for (const auto& call : callRecorder.calls())
        if (call.cls == "GUIShipInfo") opened = true;
    EXPECT_TRUE(opened);
}

TEST_F(ShipPanelsTest, TheSelectedItemIsTintedAndItsStickerSitsTopLeft) {
    auto item = make<GUIShipItem>("sloop", 300);
    const int w = item->getWidth(), h = item->getHeight();
    // A spot of the frame alone (right of the texts, above the durability block), and the corner.
    const int fx = w - 12, fy = h / 2;
    render(*item, w, h);
    const auto plain = at(fx, fy);
    const auto anchored = at(4, h - 4);
    item->setSelected(true);
    render(*item, w, h);
    const auto tinted = at(fx, fy);
    // The drop of more than 10 guards against a frame so dark that the scaled value checked below
    // would hardly differ from the plain one.
    EXPECT_LT(tinted[0], plain[0] - 10) << "red falls to 210/255";
    EXPECT_NEAR(tinted[1], plain[1], 3) << "green stays";
    EXPECT_LT(tinted[2], plain[2] + 1) << "blue falls to 200/255";
    EXPECT_NEAR(tinted[0], plain[0] * 210 / 255, 4);

    // The anchor in the top-left corner; an unknown state has no picture there.
    addShip("sloop", 1, kUnnamed, kBerthArea, 45, now() + 50.0);
    // addShip posts no event, so the item must be refreshed by hand before it is drawn with the
    // unknown state.
    item->refresh();
    item->setSelected(false);
    render(*item, w, h);
    const auto bare = at(4, h - 4);
    EXPECT_NE(anchored, bare) << "the sticker's pixels";
    // Compared exactly with the first rendering: taking the selection away must restore the
    // frame's colour in full, with no trace of the tint.
    EXPECT_EQ(at(fx, fy), plain) << "the frame untinted again";
}

}  // namespace ship_panels
