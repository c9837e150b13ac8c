// The ship notifications as the main screen makes them from its bus events: the invitation's
// rows and buttons, its removal when it expires, the declined and expired notices and the ship
// picture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "modules/notifications/tests/NotificationKindsFixture.h"
#include "records/Settings.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

using namespace qm::test;
using ShipKindsTest = NotificationKindsTest;
namespace Ship = Modules::Notifications::Ship;

// The ids just have to match between the records and the invitations; a test uses ids 99 and 98 to
// get an invitation without an emblem or an area record.
constexpr int kEmblemId = 4;
constexpr int kAreaId = 17;

// Adds to the base fixture the world records that the ship items look up: a notification for the
// picture, a clan emblem and an area.
class ShipKinds : public ShipKindsTest {
protected:
    void SetUp() override {
        ShipKindsTest::SetUp();
        AmfLongMap<Notification> notifications;
        // The ship picture is taken from this record; once the notifications are emptied,
        // shipPicture() returns an empty string.
        notifications[65368] = Notification(object({{"id", 65368}, {"picture", "ship.png"}}));
        World::getInstance()->setNotifications(std::move(notifications));
        AmfLongMap<ClanEmblem> emblems;
        emblems[kEmblemId] = ClanEmblem(object({{"id", kEmblemId}, {"icon", "emblem.png"}}));
        World::getInstance()->setClanEmblems(std::move(emblems));
        AmfLongMap<Area> areas;
        areas[kAreaId] = Area(object({{"id", kAreaId}, {"title", "Бухта"}}));
        World::getInstance()->setAreas(std::move(areas));
    }
    void TearDown() override {
        // The records live in the shared world, so they are emptied before the base fixture is
        // torn down.
        World::getInstance()->setNotifications(AmfLongMap<Notification>());
        World::getInstance()->setClanEmblems(AmfLongMap<ClanEmblem>());
        ShipKindsTest::TearDown();
    }
    static ShipInviteData invite(const std::string& shipId, int emblemId, int areaId) {
        // Fields of the invitation by index: 0 the ship id, 1 the area id, 2 the inviting clan, 3
        // the ship's title. The emblem id is in field 6 of the clan.
        ShipInviteData data;
        data.m_fields[0] = shipId;
        data.m_fields.setInt(1, areaId);
        BaseUser::Clan clan;
        clan.m_fields.setInt(0, 3);
        clan.m_fields[3] = std::string("Морские волки");
        clan.m_fields.setInt(6, emblemId);
        data.m_fields[2] = clan;
        data.m_fields[3] = std::string("Чайка");
        return data;
    }
    static void post(int id, EventParams params) {
        Model::getInstance()->post(id, std::move(params));
        // Flushed at once, so a test can look at the items straight after posting.
        flush();
    }
    /// Every label text under the node, depth first.
    static std::vector<std::string> labelTexts(const cocos2d::CCNode& node) {
        std::vector<std::string> out;
        for (const auto& child : node.getChildren()) {
            if (const auto* label = dynamic_cast<const GUILabel*>(child.get())) out.push_back(label->getStoredText());
            // A label's own text comes before those of its descendants, and siblings keep their
            // child order. The expected lists therefore follow the order in which the parts were
            // added, not their height on screen.
            for (const std::string& text : labelTexts(*child)) out.push_back(text);
        }
        return out;
    }
    /// Every lazy sprite's path under the node, depth first.
    static std::vector<std::string> spritePaths(const cocos2d::CCNode& node) {
        std::vector<std::string> out;
        for (const auto& child : node.getChildren()) {
            if (const auto* sprite = dynamic_cast<const GUILazySprite*>(child.get())) out.push_back(sprite->getPath());
            for (const std::string& path : spritePaths(*child)) out.push_back(path);
        }
        return out;
    }
};

TEST_F(ShipKinds, TheInvitationShowsItsClanShipAndLocationWhenTheirRecordsExist) {
    // Two invitations that differ in whether their emblem and area ids have records. Both must
    // appear: a missing record removes its own part, not the item.
    post(BusEvent::kShipInvitesChanged, {{"inviteData", invite("ship-1", kEmblemId, kAreaId)}});
    post(BusEvent::kShipInvitesChanged, {{"inviteData", invite("ship-2", 99, 98)}});
    auto invites = items<Ship::Invite::ItemFrame>();
    ASSERT_EQ(invites.size(), 2u);
    EXPECT_EQ(invites[0]->getShipId(), "ship-1");
    EXPECT_EQ(invites[0]->getLifetime().seconds, 180.f);
    // The location comes first because it is the first child, and the button captions come last.
    EXPECT_EQ(labelTexts(*invites[0]->getContent()),
              (std::vector<std::string>{"Локация: \"Бухта\"", "приглашает вас на корабль \"Чайка\"", "Клан",
                                        "Морские волки", "Отклонить", "Согласиться"}));
    EXPECT_EQ(spritePaths(*invites[0]->getContent()), (std::vector<std::string>{"ship.png", "emblem.png"}));
    // Without the emblem and area records: no emblem, no location line.
    EXPECT_EQ(labelTexts(*invites[1]->getContent()),
              (std::vector<std::string>{"приглашает вас на корабль \"Чайка\"", "Клан", "Морские волки", "Отклонить",
                                        "Согласиться"}));
    EXPECT_EQ(spritePaths(*invites[1]->getContent()), (std::vector<std::string>{"ship.png"}));

    // The buttons: as wide as each other, accept above decline.
    auto accept = invites[0]->getAcceptButton();
    auto decline = invites[0]->getDeclineButton();
    EXPECT_EQ(accept->getWidth(), decline->getWidth());
    EXPECT_GT(accept->getY(), decline->getY());
}

// Accepting an invitation sends no command and just closes the item. Declining sends one command,
// and the dock keeps that ship's id as the pending decline.
TEST_F(ShipKinds, AcceptOnlyClosesDeclineSendsOnceThroughTheDock) {
    post(BusEvent::kShipInvitesChanged, {{"inviteData", invite("ship-1", kEmblemId, kAreaId)}});
    post(BusEvent::kShipInvitesChanged, {{"inviteData", invite("ship-2", kEmblemId, kAreaId)}});
    auto invites = items<Ship::Invite::ItemFrame>();
    ASSERT_EQ(invites.size(), 2u);
    press(*invites[0], invites[0]->getAcceptButton());
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(listed(invites[0]));
    press(*invites[1], invites[1]->getDeclineButton());
    EXPECT_EQ(commands(), (std::vector<std::string>{"declineShipInvite shipId=ship-2"}));
    EXPECT_FALSE(listed(invites[1]));
    // The base class is named because the fixture's own user(nick) helper hides the inherited
    // user() that returns the player.
    EXPECT_EQ(UserModelFixture::user()->getDock().getPendingDeclineShipId(), "ship-2");
}

// One bus event carries all the changes, told apart by the keys present: a new invitation, an
// expired ship id with its title, or the nick of a player who declined.
TEST_F(ShipKinds, EndedInvitationsLeaveTheirNotice) {
    post(BusEvent::kShipInvitesChanged, {{"inviteData", invite("ship-1", kEmblemId, kAreaId)}});
    post(BusEvent::kShipInvitesChanged, {{"inviteData", invite("ship-2", kEmblemId, kAreaId)}});
    post(BusEvent::kShipInvitesChanged,
         {{"inviteExpiredShipId", std::string("ship-1")}, {"title", std::string("Чайка")}});
    auto invites = items<Ship::Invite::ItemFrame>();
    // The expiry removed the invitation with the matching ship id and left the other one alone.
    ASSERT_EQ(invites.size(), 1u);
    EXPECT_EQ(invites[0]->getShipId(), "ship-2");
    post(BusEvent::kShipInvitesChanged, {{"inviteDeclinedNick", std::string("Боцман")}});

    auto dead = items<Ship::Dead::ItemFrame>();
    // One notice for the expired invitation and one for the declined, in the order posted.
    ASSERT_EQ(dead.size(), 2u);
    EXPECT_EQ(labelTexts(*dead[0]->getContent()),
              (std::vector<std::string>{"Приглашение на корабль \"Чайка\" больше не актуально."}));
    // Stacked upward: the nick line is the lower one.
    EXPECT_EQ(labelTexts(*dead[1]->getContent()),
              (std::vector<std::string>{"Боцман не придет", "Игрок отклонил ваше приглашение на корабль"}));
    // A missing icon is compared as an empty path, so the test reports a mismatch instead of
    // dereferencing null.
    EXPECT_EQ(dead[1]->getIcon() ? dead[1]->getIcon()->getPath() : std::string(), Ship::Dead::ItemFrame::kIcon);
    EXPECT_EQ(dead[1]->getLifetime().seconds, 180.f);
    EXPECT_TRUE(sent.empty());
}

// Checks the item by itself first, then which arrival events make one. The item built by hand
// stays in the list, so the counts below start from 1.
TEST_F(ShipKinds, TheArrivalShowsTheShipPictureOfItsRecordOrNone) {
    auto arrival = add<Ship::Arrival::ItemFrame>("ship-1");
    EXPECT_EQ(spritePaths(*arrival->getContent()), (std::vector<std::string>{"ship.png"}));
    EXPECT_EQ(labelTexts(*arrival->getContent()), (std::vector<std::string>{"Ваш корабль причалил к берегу"}));
    EXPECT_EQ(arrival->getLifetime().seconds, 60.f);
    EXPECT_FALSE(arrival->getIcon());

    World::getInstance()->setNotifications(AmfLongMap<Notification>());
    EXPECT_EQ(Ship::shipPicture(), "");

    // The player's crew ship (the party's, found in the dock) arriving makes the item; another
    // ship or no arrival does not.
    SeaportSettings seaport;
    // The crew template in the seaport settings must equal the party's template id set below, 7 in
    // both places.
    seaport.m_fields.setInt(12, 7);  // "partyTplId"
    World::getInstance()->setSeaportSettings(std::move(seaport));
    UserVO::Data& data = UserModelFixture::user()->getData();
    std::map<std::string, ShipVO> ships;
    // The ship is stored under the same id that the party carries, which is how the party's ship
    // is found in the dock.
    ships["ship-7"].setId("ship-7");
    data.m_dock.setShips(ships);
    data.m_party.setId("ship-7");
    data.m_party.setTplId(7);
    // Neither event may add an item: this one names the right ship without an arrival, the next an
    // arrival of a ship that is not the crew's. The count therefore stays at 1 until both
    // conditions hold.
    post(BusEvent::kShipStateChanged, {{"arrival", false}, {"shipId", std::string("ship-7")}});
    post(BusEvent::kShipStateChanged, {{"arrival", true}, {"shipId", std::string("ship-8")}});
    EXPECT_EQ(items<Ship::Arrival::ItemFrame>().size(), 1u);
    post(BusEvent::kShipStateChanged, {{"arrival", true}, {"shipId", std::string("ship-7")}});
    EXPECT_EQ(items<Ship::Arrival::ItemFrame>().size(), 2u);
    // The data is a reference to the player's own record, so the dock and party are emptied here,
    // and the seaport settings in the shared world are put back as well.
    data.m_dock.clear();
    data.m_party = PartyVO();
    World::getInstance()->setSeaportSettings(SeaportSettings());
}

}  // namespace
