// The battleground record and the catacomb layout.

#include "user/BgVO.h"
#include "user/CatacombLayout.h"
#include "user/tests/UserTablesFixture.h"

namespace {

using core::Amf;
using qm::test::object;

// Stores roles 2 and 3, each with its own id in field 0, so a test can tell from that field which
// role a lookup returned.
class BgVOTest : public qm::test::UserTablesFixture {
protected:
    void SetUp() override {
        UserTablesFixture::SetUp();
        AmfLongMap<BgRole> roles;
        roles[2].m_fields.setInt(0, 2);
        roles[3].m_fields.setInt(0, 3);
        store(&World::setBgRoles, std::move(roles));
    }
    void TearDown() override {
        data().m_battleground = BgVO();  // a reset of the record keeps it
        UserTablesFixture::TearDown();
    }
};

// A key counts only if it is a whole number that fits 32 bits. 4294967303 is 2^32 + 7, so cutting
// it to 32 bits would give 7 and collide with the first participant; it must be dropped instead,
// as "x" is.
TEST_F(BgVOTest, ParticipantKeysAreDecimal32BitNames) {
    const auto users = readBgUsers(object({{"7", object({{"nick", "a"}, {"roleId", 2}, {"score", 5}})},
                                           {"-3", object({{"nick", "b"}, {"unbound", true}})},
                                           {"x", object({{"nick", "c"}})},
                                           {"4294967303", object({{"nick", "d"}})}}));
    ASSERT_EQ(users.size(), 2u);
    // The map is ordered by signed id, so -3 comes before 7.
    EXPECT_EQ(users.begin()->first, -3);
    EXPECT_TRUE(users.at(-3).isUnbound());
    EXPECT_EQ(users.at(7).getRoleId(), 2);
    EXPECT_EQ(users.at(7).getScore(), 5);
    EXPECT_EQ(users.at(7).m_fields.getString(2), "a");
    // An array keys its elements by index.
    const auto listed = readBgUsers(Amf(std::vector<Amf>{object({{"nick", "e"}}), object({{"nick", "f"}})}));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed.at(1).m_fields.getString(2), "f");
}

// setUsers stores the participants without building the index from nick to role, so getRole finds
// nothing. Building the object from a record fills the index as well.
TEST_F(BgVOTest, RolesAreIndexedByUpdateOnly) {
    BgVO bg;
    bg.setUsers(readBgUsers(object({{"1", object({{"nick", "Ари"}, {"roleId", 2}})}})));
    EXPECT_EQ(bg.getRole("Ари"), nullptr);

    BgVO info(object({{"tplId", 4},
                      {"phaseId", 6},
                      {"users", object({{"1", object({{"nick", "Ари"}, {"roleId", 3}})}})},
                      {"attrs", object({{"flags", 2.5}})}}));
    EXPECT_TRUE(info.isActive());
    EXPECT_FALSE(bg.isActive());
    ASSERT_NE(info.getRole("Ари"), nullptr);
    EXPECT_EQ(info.getRole("Ари")->m_fields.getInt(0), 3);
    // Nicks are compared with their case.
    EXPECT_EQ(info.getRole("ари"), nullptr);
    EXPECT_EQ(info.getAttr("flags"), 2.5);
    // A new attribute starts from zero and an existing one is added to: "flags" goes from 2.5 to
    // 3.5. Both values are exact in binary, so plain equality works.
    info.addAttr("kills", 1.0);
    info.addAttr("flags", 1.0);
    EXPECT_EQ(info.getAttr("kills"), 1.0);
    EXPECT_EQ(info.getAttr("flags"), 3.5);
    EXPECT_EQ(info.getPhaseAttr(), nullptr);  // no "bgPhases" record

    // The player's model answers the expression query through the record.
    data().m_battleground = info;
    EXPECT_EQ(user()->getBattlegroundTplId(), 4);
    ASSERT_NE(user()->findBgRole("Ари"), nullptr);
    // findBgRole gives access to the role's fields directly, whereas getRole returns the role that
    // holds them.
    EXPECT_EQ(user()->findBgRole("Ари")->getInt(0), 3);
    EXPECT_EQ(user()->findBgRole("Бор"), nullptr);
}

// Two participants share a nick, and the record names id 9 first. Changes must still go to id 4
// alone, so the order in the record does not matter.
TEST_F(BgVOTest, ParticipantChangesReachTheLowerIdOfANick) {
    BgVO bg(
        object({{"users", object({{"9", object({{"nick", "Ари"}})}, {"4", object({{"nick", "Ари"}})}})}}));
    bg.addScore("Ари", 3);
    bg.setUserUnbound("Ари", true);
    bg.setUserArea("Ари", 12);
    // Nobody has this nick, so the call must leave both scores as they are.
    bg.addScore("Бор", 5);
    EXPECT_EQ(bg.getUsers().at(4).getScore(), 3);
    EXPECT_TRUE(bg.getUsers().at(4).isUnbound());
    EXPECT_EQ(bg.getUsers().at(4).m_fields.getInt(18), 12);
    EXPECT_EQ(bg.getUsers().at(9).getScore(), 0);
    EXPECT_FALSE(bg.getUsers().at(9).isUnbound());
}

TEST_F(BgVOTest, CatacombGridFromTheStamp) {
    AmfLongMap<CatacombMap> maps;
    // The stamp is read row by row, so cell (x, y) is character y * width + x. The 8 in field 5
    // comes back as eventId.
    auto map = [&maps](int id, const std::string& stamp, int width, int height) {
        maps[id].m_fields.setInt(2, width);
        maps[id].m_fields.setInt(3, height);
        maps[id].m_fields[4] = stamp;
        maps[id].m_fields.setInt(5, 8);
    };
    map(1, "1A0\r\n0B0", 3, 2);
    map(2, "1A00B0", 3, 2);
    map(3, "10", 2, 2);
    store(&World::setCatacombMaps, std::move(maps));

    const CatacombLayout crlf = makeCatacombLayout(1);
    const CatacombLayout plain = makeCatacombLayout(2);
    // Line breaks are removed from the stamp, so both spellings give the same six characters.
    EXPECT_EQ(crlf.mapStamp, plain.mapStamp);
    EXPECT_EQ(crlf.id, 1);
    EXPECT_EQ(crlf.eventId, 8);
    // Cell (1, 1) is character 1 * 3 + 1 = 4 of "1A00B0", which is 'B'. Any character but '0'
    // makes a room, so letters count too.
    EXPECT_EQ(crlf.cellCode(1, 1), 'B');
    EXPECT_FALSE(crlf.isRoom(0, 1));
    EXPECT_TRUE(crlf.isRoomLeft(1, 0));
    EXPECT_TRUE(crlf.isRoomBelow(1, 0));
    EXPECT_FALSE(crlf.isRoomRight(1, 0));

    // Outside the grid: a room by the stamp test, never a neighbour.
    EXPECT_TRUE(crlf.isRoom(-1, 0));
    EXPECT_EQ(crlf.cellCode(-1, 0), '\0');
    // The neighbour tests need their own bounds check: isRoom(-1, 0) is true, so relying on it
    // alone would report a room to the left of the first column.
    EXPECT_FALSE(crlf.isRoomLeft(0, 0));
    EXPECT_FALSE(crlf.isRoomAbove(0, 0));
    EXPECT_FALSE(crlf.isRoomRight(2, 1));
    EXPECT_FALSE(crlf.isRoomBelow(0, 1));

    // Inside the grid but beyond a short stamp: a room.
    const CatacombLayout shortStamp = makeCatacombLayout(3);
    // The stamp "10" covers only the top row of this 2 by 2 grid. The cell below (1, 0) is
    // character 3, past the end, and counts as a room; the cell right of (0, 0) is a real '0' and
    // does not.
    EXPECT_TRUE(shortStamp.isRoomBelow(1, 0));
    EXPECT_FALSE(shortStamp.isRoomRight(0, 0));

    // No map has id 7, so the result is an empty layout with id 0.
    const CatacombLayout missing = makeCatacombLayout(7);
    EXPECT_EQ(missing.id, 0);
    EXPECT_TRUE(missing.mapStamp.empty());
}

}  // namespace
