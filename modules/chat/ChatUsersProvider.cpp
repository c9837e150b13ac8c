/*
 * Keeps the users of a chat list, derives the visible rows from them and builds a row widget when
 * the list asks for one. Users sit in a linked list so that the nick and id indexes can hold
 * iterators to them, while the rows are a separate vector of copies. A change to a stored record
 * therefore has to reach its row, the row count of its nick and the list's change notification.
 * Binary searches need the rows sorted by the current comparison, so a new order rebuilds them.
 * Free-assault events are tracked beside the users and help decide which rows get an attack
 * button.
 */
#include "modules/chat/ChatUsersProvider.h"

#include <algorithm>
#include <iterator>

#include "core/utils/Format.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "modules/arena/GUIAttackUserDialog.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/main_screen/MainGUI.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "records/GameEventRecords.h"
#include "user/BgVO.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

/// The row's texts as deep in their hue as the popup's panel needs.
void readableOnPopupPanel(cocos2d::CCNode& node) {
    // The new colour is derived from the label's present one, so this has to run after the row has
    // received its texts and colours.
    if (auto* label = dynamic_cast<GUILabel*>(&node))
        label->setColor(Gui::readableOn(label->getColor(), Gui::kYellowOrangePanelFace));
    for (const auto& child : node.getChildren()) readableOnPopupPanel(*child);
}

// Field keys of the user record. The helpers below test that a field is present before reading it,
// except for the nick, which is read directly.
constexpr PropertyBag::Field kBaseId = 0;
constexpr PropertyBag::Field kBaseNick = 2;
constexpr PropertyBag::Field kBaseLevel = 4;
constexpr PropertyBag::Field kBaseInjured = 12;
constexpr PropertyBag::Field kBaseLeader = 15;
constexpr PropertyBag::Field kBaseOnline = 16;
constexpr PropertyBag::Field kBaseKind = 8;
constexpr PropertyBag::Field kBaseClan = 11;
constexpr PropertyBag::Field kBaseAreaId = 18;
constexpr PropertyBag::Field kBaseRoleId = 32;
// Clan summary: "id", "clanAllianceId".
constexpr PropertyBag::Field kClanId = 0;
constexpr PropertyBag::Field kClanAllianceId = 7;
// "partyRoles": "iconMobile", "order"; "bgRoles": "order", "icon"; "areas": the deathmatch flags.
constexpr PropertyBag::Field kPartyRoleIcon = 4;
constexpr PropertyBag::Field kPartyRoleOrder = 5;
constexpr PropertyBag::Field kBgRoleOrder = 2;
constexpr PropertyBag::Field kBgRoleIcon = 3;
constexpr PropertyBag::Field kAreaDeathmatch = 26;
constexpr PropertyBag::Field kAreaKindDeathmatch = 27;

constexpr int kKindLocation = 0;
constexpr int kKindParty = 3;
constexpr int kKindWar = 9;

// Codes sent with notifyChanged: an in-place change carries the row's index, a reset carries no
// index, and a selection carries the row's index or -1.
constexpr int kChangedInPlace = 0;
constexpr int kReset = 1;
constexpr int kSelect = 2;

// The reference points into the record, so it must not be used after that record is erased or
// overwritten.
const std::string& nickOf(const BaseUser& user) {
    return user.m_fields.getString(kBaseNick);
}
// A missing field reads as 0, so a record without an id counts as having id 0 and one without a
// level as level 0.
int intOf(const BaseUser& user, PropertyBag::Field field) {
    return user.m_fields.count(field) ? user.m_fields.getInt(field) : 0;
}
bool flagOf(const BaseUser& user, PropertyBag::Field field) {
    return user.m_fields.count(field) && user.m_fields.getBool(field);
}
void setFlag(BaseUser& user, PropertyBag::Field field, bool value) {
    user.m_fields[field] = value;
}

template <class Record>
int recordInt(const Record& record, PropertyBag::Field field) {
    return record.m_fields.count(field) ? record.m_fields.getInt(field) : 0;
}
template <class Record>
std::string recordString(const Record& record, PropertyBag::Field field) {
    return record.m_fields.count(field) ? record.m_fields.getString(field) : std::string();
}
template <class Record>
bool recordFlag(const Record& record, PropertyBag::Field field) {
    return record.m_fields.count(field) && record.m_fields.getBool(field);
}

// The role is looked up again at each comparison, so the party order depends on data outside the
// rows and can change while they stand still.
const PartyRole* partyRoleOf(const BaseUser& user) {
    return World::getInstance()->getPartyRole(intOf(user, kBaseRoleId));
}
// The battleground role hangs on the nick, not on a field of the user; without a player object
// there is no role.
const BgRole* bgRoleOf(const BaseUser& user) {
    const UserVO* me = World::getInstance()->getUserVO();
    return me ? me->getBattleground().getRole(nickOf(user)) : nullptr;
}

/// Users with a role come first, lower "order" first; the level order breaks ties.
template <class Role>
bool roleOrder(const Role* a, const Role* b, PropertyBag::Field order, const BaseUser& userA,
               const BaseUser& userB) {
    // Testing a first makes two users without a role equal in both directions, as sorting
    // requires. With the tests swapped, each would come before the other.
    if (!a) return false;
    if (!b) return true;
    const int orderA = recordInt(*a, order);
    const int orderB = recordInt(*b, order);
    // Orders 1 and 4 put the user with 1 first; with 4 and 4 the level order decides.
    if (orderA != orderB) return orderA < orderB;
    return ChatUsersProvider::levelOrder(userA, userB);
}

// EventInfo: "active" bool?, "attrs" with "minLevel" and "maxLevel" (0: no bound).
constexpr PropertyBag::Field kInfoId = 0;
constexpr PropertyBag::Field kInfoActive = 1;
constexpr PropertyBag::Field kInfoAttrs = 3;

// An absent field and an empty value both give none, which is kept apart from an explicit false:
// updateEventInfo drops an event only on the latter.
boost::optional<bool> activeOf(const EventInfo& info) {
    return info.m_fields.count(kInfoActive) ? info.m_fields.get<boost::optional<bool>>(kInfoActive)
                                            : boost::none;
}
// A missing attribute field, an empty map and an unknown key all read as 0, which inEventRange
// takes as no bound.
int attrOf(const EventInfo& info, const char* key) {
    if (!info.m_fields.count(kInfoAttrs)) return 0;
    const auto& attrs = info.m_fields.get<boost::optional<AmfMap<int>>>(kInfoAttrs);
    if (!attrs) return 0;
    const auto it = attrs->find(key);
    return it == attrs->end() ? 0 : it->second;
}
bool inEventRange(const EventInfo& info, int level) {
    const int minLevel = attrOf(info, "minLevel");
    const int maxLevel = attrOf(info, "maxLevel");
    // Both bounds are inclusive. With minLevel 10 and maxLevel 0, level 10 and level 35 are in
    // range and level 9 is not.
    return (minLevel == 0 || level >= minLevel) && (maxLevel == 0 || level <= maxLevel);
}
bool hasCounters(int eventId) {
    return !World::getInstance()->getEventCounters(eventId).empty();
}

}  // namespace

// No users are stored yet, so this rebuild only sends a reset. The comparison has to be set before
// it runs.
ChatUsersProvider::ChatUsersProvider(GUIChatUsersList* list) : m_list(list), m_compare(&levelOrder) {
    rebuild();
}

// Level 12 "bob" comes before level 9 "Ann"; at equal levels "Ann" comes before "bob". Nicks that
// differ only in case compare equal, so equal rows are possible.
bool ChatUsersProvider::levelOrder(const BaseUser& a, const BaseUser& b) {
    const int levelA = intOf(a, kBaseLevel);
    const int levelB = intOf(b, kBaseLevel);
    if (levelA != levelB) return levelA > levelB;
    return Utils::toUpper(nickOf(a)) < Utils::toUpper(nickOf(b));
}

bool ChatUsersProvider::leaderFirstOrder(const BaseUser& a, const BaseUser& b) {
    // Two leaders (possible while records arrive) fall back to the level order, keeping the
    // order strict.
    const bool leaderA = flagOf(a, kBaseLeader);
    if (leaderA != flagOf(b, kBaseLeader)) return leaderA;
    return levelOrder(a, b);
}

bool ChatUsersProvider::partyRoleOrder(const BaseUser& a, const BaseUser& b) {
    return roleOrder(partyRoleOf(a), partyRoleOf(b), kPartyRoleOrder, a, b);
}

bool ChatUsersProvider::battlegroundRoleOrder(const BaseUser& a, const BaseUser& b) {
    return roleOrder(bgRoleOf(a), bgRoleOf(b), kBgRoleOrder, a, b);
}

int ChatUsersProvider::getCount() {
    return static_cast<int>(m_rows.size());
}

// Builds a new widget from the row's copy on each call; nothing is cached here, so highlight,
// image and attack button reflect the state at the time of the call.
std::shared_ptr<GUIWidget> ChatUsersProvider::getItem(const int& index) {
    if (index < 0 || index >= static_cast<int>(m_rows.size()) || !m_list) return nullptr;
    const BaseUser& user = m_rows[static_cast<std::size_t>(index)];
    if (nickOf(user).empty()) return nullptr;
    auto row = GUIChatUser::create(user, 3, "static/data/font/large_bold.fnt", m_list->getInnerWidth(), 0);
    row->setTag(-1);
    row->setTarget(m_list, 0);
    row->setList(m_list);
    if (nickOf(user) == m_selectedNick) row->setHighlight(1, false);
    const int kind = m_list->getKind();
    const UserVO* me = World::getInstance()->getUserVO();
    // In a battleground the location list shows battleground roles. A user without a role gets no
    // image, and a location list outside a battleground sets none either.
    if (me && me->isInBattleground() && kind == kKindLocation) {
        if (const BgRole* role = bgRoleOf(user)) row->setImage(recordString(*role, kBgRoleIcon));
    } else if (kind == kKindParty) {
        if (const PartyRole* role = partyRoleOf(user)) row->setImage(recordString(*role, kPartyRoleIcon));
    } else if (kind == kKindWar) {
        applyWarMarker(*row, user);
    }
    applyAttackButton(*row, user);
    // These four kinds are recoloured last because the recolouring starts from the colours the
    // finished row has.
    if (kind == GUIChatUsersList::kKindPartyInvitation || kind == GUIChatUsersList::kKindRaidInvitation ||
        kind == GUIChatUsersList::kKindAreaAllies || kind == GUIChatUsersList::kKindBattlegroundAllies)
        readableOnPopupPanel(*row);
    return row;
}

void ChatUsersProvider::applyAttackButton(GUIChatUser& row, const BaseUser& user) const {
    const int kind = m_list->getKind();
    // Other list kinds leave the button as the row was created with it, and so does the player's
    // own row.
    if (kind != kKindLocation && kind != kKindWar) return;
    const UserVO* me = World::getInstance()->getUserVO();
    if (!me || me->isMyNick(nickOf(user))) return;
    bool show = false;
    const Area* area = me->getCurrentArea();
    const bool deathmatch = area && recordFlag(*area, kAreaDeathmatch);
    // In a deathmatch area the events play no part. In the ancient capital battleground the other
    // team's users get the button. Elsewhere everyone does, unless the area's second flag is set
    // and the user is of the player's own kind: with kinds 1 and 1 the button is hidden when that
    // flag is set and shown when it is not.
    if (deathmatch) {
        if (me->isInAncientCapitalBattleground())
            show = me->getBattlegroundTeamOf(user) != me->getBattlegroundTeam();
        else
            show = !(recordFlag(*area, kAreaKindDeathmatch) && intOf(user, kBaseKind) == me->getKind());
    } else if (intOf(user, kBaseKind) != me->getKind() && !m_trackedEvents.empty() && m_anyFreeAssault)
        show = matchesEventLevel(user);
    if (show)
        row.showAttackButton();
    else
        row.hideAttackButton();
}

void ChatUsersProvider::applyWarMarker(GUIChatUser& row, const BaseUser& user) const {
    const UserVO* me = World::getInstance()->getUserVO();
    if (!me || me->isMyNick(nickOf(user))) return;
    // A user without a clan keeps relation 0 and so gets no marker.
    int relation = 0;
    if (user.m_fields.count(kBaseClan)) {
        const auto& clan = user.m_fields.get<BaseUser::Clan>(kBaseClan);
        relation = me->getClan()->getRelation(recordInt(clan, kClanId), recordString(clan, kClanAllianceId));
    }
    // Relations 0, 1 and 3 hide the marker; another value, such as 2, shows it.
    if (relation == 0 || relation == 1 || relation == 3)
        row.hideWarMarker();
    else
        row.showWarMarker("static/data/gui/user_menu/user_fight.png");
}

// The cast gives null for an empty pointer or another widget type, and such a row is left alone.
void ChatUsersProvider::selectItem(std::shared_ptr<GUIWidget>& row) {
    if (auto user = std::dynamic_pointer_cast<GUIChatUser>(row)) user->setHighlight(1, false);
}

void ChatUsersProvider::deselectItem(std::shared_ptr<GUIWidget>& row) {
    if (auto user = std::dynamic_pointer_cast<GUIChatUser>(row)) user->setHighlight(0, false);
}

// The two indexes hold iterators into m_users, so they have to be emptied together with it.
void ChatUsersProvider::clear() {
    m_rows.clear();
    m_rowNicks.clear();
    m_usersByNick.clear();
    m_usersById.clear();
    m_users.clear();
}

// Level bounds are inclusive: with 10 to 20, levels 10 and 20 pass and 21 does not. Area filter 0
// accepts users of every area.
bool ChatUsersProvider::passes(const BaseUser& user) const {
    const int level = intOf(user, kBaseLevel);
    return level >= m_levelFrom && level <= m_levelTo && (flagOf(user, kBaseInjured) || !m_injuredOnly) &&
           (flagOf(user, kBaseOnline) || m_showOffline) &&
           (m_areaFilter == 0 || intOf(user, kBaseAreaId) == m_areaFilter);
}

// Derives the rows and their nick counts anew from the stored users. It is the way to apply a
// change that may touch many rows, such as a filter, an order or the leader.
void ChatUsersProvider::rebuild() {
    m_rows.clear();
    m_rows.reserve(m_users.size());
    m_rowNicks.clear();
    for (const BaseUser& user : m_users)
        if (passes(user)) {
            m_rows.push_back(user);
            countRow(Utils::toUpper(nickOf(user)), 1);
        }
    // Equal rows may end up in either order, since std::sort does not keep their sequence.
    if (m_rows.size() >= 2) std::sort(m_rows.begin(), m_rows.end(), m_compare);
    notifyChanged(kReset, {});
}

// Gives the first row that does not come before the user, or the end. The answer is meaningful
// only while m_rows is sorted by m_compare.
std::vector<BaseUser>::iterator ChatUsersProvider::lowerBound(const BaseUser& user) {
    return std::lower_bound(m_rows.begin(), m_rows.end(), user, m_compare);
}

// Rows "Bob" and "BOB" share the key "BOB" with count 2; erasing one leaves 1, erasing both drops
// the key. findRow relies on that, taking a missing key to mean that no row exists.
void ChatUsersProvider::countRow(const std::string& upperNick, int delta) {
    const auto counted = m_rowNicks.emplace(upperNick, 0).first;
    counted->second += delta;
    if (counted->second <= 0) m_rowNicks.erase(counted);
}

std::vector<BaseUser>::iterator ChatUsersProvider::findRow(const BaseUser& user) {
    const std::string upper = Utils::toUpper(nickOf(user));
    const auto counted = m_rowNicks.find(upper);
    if (counted == m_rowNicks.end()) return m_rows.end();
    const auto sameNick = [&upper](const BaseUser& row) { return Utils::toUpper(nickOf(row)) == upper; };
    // The ordered search is used only for a single row of this nick, because with several it might
    // meet one that is not the first in the vector. The loop covers just the run of rows equal to
    // the user and stops when the user sorts before the row.
    if (counted->second == 1) {
        // A row holding this very record sits where the order puts it; a row of an older record
        // (or an order whose outside facts changed) is found by the walk below.
        for (auto row = lowerBound(user); row != m_rows.end() && !m_compare(user, *row); ++row)
            if (sameNick(*row)) return row;
    }
    return std::find_if(m_rows.begin(), m_rows.end(), sameNick);
}

// For nicks not stored yet: a second call with the same nick would store a second record and point
// the index at it. Callers check the nick index first.
void ChatUsersProvider::addUser(const BaseUser& user) {
    const std::string& nick = nickOf(user);
    if (nick.empty()) return;
    // List iterators stay valid while other users come and go, which is what lets both indexes
    // keep this one.
    const auto stored = m_users.insert(m_users.end(), user);
    bool inserted = false;
    if (passes(user)) {
        // The lower bound puts the new row before the rows equal to it; addOrUpdateUsers
        // reproduces this placing for a whole batch.
        m_rows.insert(lowerBound(user), user);
        countRow(Utils::toUpper(nick), 1);
        inserted = true;
    }
    m_usersByNick[nick] = stored;
    // Id 0 means no id and is not indexed, so such a user can be reached by nick only.
    if (const int id = intOf(user, kBaseId)) m_usersById[id] = stored;
    if (flagOf(user, kBaseLeader)) m_leaderNick = nick;
    // Sent last, so that a listener asking back finds rows and indexes that agree. A user the
    // filters hide causes no notification.
    if (inserted) notifyChanged(kReset, {});
}

void ChatUsersProvider::insertRow(const BaseUser& user) {
    const auto at = lowerBound(user);
    const std::string upper = Utils::toUpper(nickOf(user));
    // A row of the same nick already at this spot is overwritten and its count stays, so the user
    // is not shown twice there.
    if (at != m_rows.end() && Utils::toUpper(nickOf(*at)) == upper) {
        *at = user;
    } else {
        m_rows.insert(at, user);
        countRow(upper, 1);
    }
    notifyChanged(kReset, {});
}

// The nick is read before the erase, which invalidates the iterator. No notification is sent; the
// callers do that.
void ChatUsersProvider::eraseRow(std::vector<BaseUser>::iterator row) {
    countRow(Utils::toUpper(nickOf(*row)), -1);
    m_rows.erase(row);
}

// The position is not checked against the order, so only changes to fields that the current order
// ignores may come this way.
void ChatUsersProvider::updateRowInPlace(std::vector<BaseUser>::iterator row, const BaseUser& user) {
    if (row == m_rows.end()) return;
    *row = user;
    notifyChanged(kChangedInPlace, {static_cast<int>(row - m_rows.begin())});
}

// Compares whether the user passes the filters before and after the change: a row is removed,
// moved, updated in place or added accordingly. The change must leave the nick alone, since the
// index and the row search depend on it.
void ChatUsersProvider::updateUser(Users::iterator user, const std::function<void(BaseUser&)>& change,
                                   bool keepPlace) {
    const bool before = passes(*user);
    // The row is found by the nick, which no change touches; before the change it still holds
    // the stored record, so the order finds it.
    const auto row = findRow(*user);
    // Only the stored record changes here. The rows are copies, so the iterator found above stays
    // valid.
    change(*user);
    const bool after = passes(*user);
    if (before && !after) {
        if (row != m_rows.end()) {
            eraseRow(row);
            notifyChanged(kReset, {});
        }
    } else if (before && after) {
        if (keepPlace) {
            updateRowInPlace(row, *user);
            return;
        }
        // The old row goes first, because the changed record may belong elsewhere. The iterator is
        // dead afterwards; insertRow searches anew and sends one reset for the whole move.
        if (row != m_rows.end()) eraseRow(row);
        insertRow(*user);
    } else if (after) {
        insertRow(*user);
    } else {
        updateRowInPlace(row, *user);
    }
}

// The nick index is case-sensitive, so "Ann" and "ANN" are stored as two users, though they share
// one row count.
void ChatUsersProvider::addOrUpdateUser(const BaseUser& user) {
    const auto found = m_usersByNick.find(nickOf(user));
    if (found == m_usersByNick.end()) {
        addUser(user);
        return;
    }
    const auto stored = found->second;
    const int oldId = intOf(*stored, kBaseId);
    // The whole record is replaced, so level or leader flag may differ and the row cannot simply
    // keep its place. The nick is equal by the lookup, which keeps the index key right.
    updateUser(
        stored, [&user](BaseUser& record) { record = user; }, false);
    const int newId = intOf(*stored, kBaseId);
    if (oldId != newId) {
        // Keep the id index true to the stored record.
        if (oldId) m_usersById.erase(oldId);
        if (newId) m_usersById[newId] = stored;
    }
}

void ChatUsersProvider::addOrUpdateUsers(const std::vector<BaseUser>& users) {
    std::vector<BaseUser> fresh;  // the rows of new nicks, in the order they came
    const auto placeFresh = [this, &fresh] {
        // With nothing pending no reset is sent, so a batch of hidden new users stays silent.
        if (fresh.empty()) return;
        // Put in one by one, each new row would stand before the rows equal to it, the later ones
        // first: the same order from reversing, a stable sort and a merge that takes them first.
        std::reverse(fresh.begin(), fresh.end());
        std::stable_sort(fresh.begin(), fresh.end(), m_compare);
        std::vector<BaseUser> merged;
        merged.reserve(m_rows.size() + fresh.size());
        // On ties std::merge takes from the first range. With existing X and new A then B, all
        // equal, single inserts would give B A X; reversing to B A, sorting stably and merging
        // gives the same.
        std::merge(std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()),
                   std::make_move_iterator(m_rows.begin()), std::make_move_iterator(m_rows.end()),
                   std::back_inserter(merged), m_compare);
        m_rows = std::move(merged);
        fresh.clear();
        notifyChanged(kReset, {});
    };
    for (const BaseUser& user : users) {
        const std::string& nick = nickOf(user);
        if (nick.empty()) continue;
        if (m_usersByNick.count(nick)) {
            // Pending rows go in first, because the update searches m_rows and may concern a nick
            // from this very batch. For new "Ann", new "Bob" and "Ann" again, both rows are placed
            // before the second "Ann" replaces the first.
            placeFresh();
            addOrUpdateUser(user);
            continue;
        }
        const auto stored = m_users.insert(m_users.end(), user);
        if (passes(user)) {
            fresh.push_back(user);
            // The count runs ahead of m_rows until placeFresh is called, so findRow must not be
            // used in between.
            countRow(Utils::toUpper(nick), 1);
        }
        m_usersByNick[nick] = stored;
        if (const int id = intOf(user, kBaseId)) m_usersById[id] = stored;
        if (flagOf(user, kBaseLeader)) m_leaderNick = nick;
    }
    placeFresh();
}

// The record is erased last, since the id, the row search and the nick key are all read from it.
// The reset goes out only when a visible row disappeared.
void ChatUsersProvider::removeUser(Users::iterator user) {
    if (const int id = intOf(*user, kBaseId)) m_usersById.erase(id);
    const auto row = findRow(*user);
    const bool erased = row != m_rows.end();
    if (erased) eraseRow(row);
    m_usersByNick.erase(nickOf(*user));
    m_users.erase(user);
    if (erased) notifyChanged(kReset, {});
}

void ChatUsersProvider::removeUserByNick(const std::string& nick) {
    const auto found = m_usersByNick.find(nick);
    if (found != m_usersByNick.end()) removeUser(found->second);
}

void ChatUsersProvider::removeUserById(int id) {
    if (id == 0 || !m_list) return;
    const auto found = m_usersById.find(id);
    if (found == m_usersById.end()) return;
    // This comes before the removal because the dialog's target is compared with the nick in the
    // stored record.
    if (m_list->getKind() == kKindLocation) {
        // The user left the location: an attack dialog aimed at them closes.
        if (const auto gui = World::getInstance()->getMainGUI()) {
            const auto& dialog = gui->getAttackUserDialog();
            if (dialog && dialog->isOpen() && dialog->getTargetNick() == nickOf(*found->second))
                dialog->close();
        }
    }
    removeUser(found->second);
}

// With offline users hidden, going offline removes the row and coming online adds it. A user who
// stays shown is taken out and put in again, which sends a reset.
void ChatUsersProvider::setUserOnline(const std::string& nick, bool online) {
    const auto found = m_usersByNick.find(nick);
    if (found == m_usersByNick.end()) return;
    updateUser(
        found->second, [online](BaseUser& user) { setFlag(user, kBaseOnline, online); }, false);
}

// None of the four orders reads the area id, so a row that stays visible can keep its place. With
// an area filter set, the move can still add or remove the row.
void ChatUsersProvider::setUserArea(const std::string& nick, int areaId) {
    const auto found = m_usersByNick.find(nick);
    if (found == m_usersByNick.end()) return;
    updateUser(
        found->second, [areaId](BaseUser& user) { user.m_fields.setInt(kBaseAreaId, areaId); }, true);
}

void ChatUsersProvider::setLeader(const std::string& nick) {
    const auto previous = m_usersByNick.find(m_leaderNick);
    // Clearing comes before setting, so naming the present leader again leaves the flag set. These
    // writes bypass updateUser, and the rebuild at the end carries them to the rows.
    if (previous != m_usersByNick.end()) setFlag(*previous->second, kBaseLeader, false);
    const auto next = m_usersByNick.find(nick);
    if (next != m_usersByNick.end()) setFlag(*next->second, kBaseLeader, true);
    // Remembered even when the nick is unknown, so that a later call has a name to look up.
    m_leaderNick = nick;
    rebuild();
}

void ChatUsersProvider::setSelectedNick(const std::string& nick) {
    // Stored before the notification, because getItem reads it to highlight a row built in
    // response.
    m_selectedNick = nick;
    const std::string upper = Utils::toUpper(nick);
    int index = -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (Utils::toUpper(nickOf(m_rows[i])) == upper) {
            index = static_cast<int>(i);
            break;
        }
    }
    notifyChanged(kSelect, {index});
}

void ChatUsersProvider::setAreaFilter(int areaId) {
    // Setting the same area again neither rebuilds nor notifies.
    if (areaId == m_areaFilter) return;
    m_areaFilter = areaId;
    rebuild();
}

void ChatUsersProvider::setFilters(int levelFrom, int levelTo, bool injuredOnly) {
    m_levelFrom = levelFrom;
    m_levelTo = levelTo;
    m_injuredOnly = injuredOnly;
    rebuild();
}

void ChatUsersProvider::setFilters(int levelFrom, int levelTo, bool injuredOnly, bool showOffline) {
    // Set before the call below, whose rebuild then applies all four filters at once.
    m_showOffline = showOffline;
    setFilters(levelFrom, levelTo, injuredOnly);
}

void ChatUsersProvider::setShowOffline(bool showOffline) {
    m_showOffline = showOffline;
    rebuild();
}

// A switch of order has to rebuild: rows sorted by the old comparison cannot be searched with the
// new one.
void ChatUsersProvider::sortByLevel() {
    m_compare = &levelOrder;
    rebuild();
}

void ChatUsersProvider::sortLeaderFirst() {
    m_compare = &leaderFirstOrder;
    rebuild();
}

// Roles that change later do not move rows by themselves; calling this again sorts by the current
// ones.
void ChatUsersProvider::sortByPartyRole() {
    m_compare = &partyRoleOrder;
    rebuild();
}

void ChatUsersProvider::sortByBattlegroundRole() {
    m_compare = &battlegroundRoleOrder;
    rebuild();
}

// Counts the stored users, not the rows, so the level and injured filters do not affect the
// result.
int ChatUsersProvider::countOnline() const {
    return static_cast<int>(std::count_if(m_users.begin(), m_users.end(), [this](const BaseUser& user) {
        return flagOf(user, kBaseOnline) && (m_areaFilter == 0 || intOf(user, kBaseAreaId) == m_areaFilter);
    }));
}

void ChatUsersProvider::applyEventInfo(const EventInfo& info, bool removed) {
    const int id = info.m_fields.count(kInfoId) ? info.m_fields.getInt(kInfoId) : 0;
    const Event* tpl = World::getInstance()->getEvent(id);
    const UserVO* me = World::getInstance()->getUserVO();
    // The range is tested against the player's own level, while matchesEventLevel tests the level
    // of the user in the row.
    if (!tpl || !me || !inEventRange(info, me->getLevel())) return;
    if (removed)
        m_freeAssaultByEvent.erase(id);
    else
        m_freeAssaultByEvent[id] = tpl->getFreeAssaults();
    // Recomputed over all entries, because dropping one event may leave another that still allows
    // free assaults. With event 3 true and event 5 false the result is true; once 3 is removed it
    // is false.
    m_anyFreeAssault = std::any_of(m_freeAssaultByEvent.begin(), m_freeAssaultByEvent.end(),
                                   [](const auto& entry) { return entry.second; });
}

void ChatUsersProvider::setEventsInfo(const std::map<int, EventInfo>& infos) {
    m_trackedEvents.clear();
    m_freeAssaultByEvent.clear();
    m_anyFreeAssault = false;
    for (const auto& entry : infos) {
        const EventInfo& info = entry.second;
        const int id = info.m_fields.count(kInfoId) ? info.m_fields.getInt(kInfoId) : 0;
        // Events without a template are skipped. Those without counters are not tracked but still
        // pass through applyEventInfo, and matchesEventLevel ignores their flags.
        if (!World::getInstance()->getEvent(id)) continue;
        if (hasCounters(id)) m_trackedEvents[id] = info;
        applyEventInfo(info, false);
    }
    notifyChanged(kReset, {});
}

void ChatUsersProvider::updateEventInfo(const EventInfo& info) {
    const int id = info.m_fields.count(kInfoId) ? info.m_fields.getInt(kInfoId) : 0;
    const boost::optional<bool> active = activeOf(info);
    // With no event tracked, flags left by untracked ones are dropped before the active event is
    // looked at.
    if (m_trackedEvents.empty() && active && *active) {
        m_anyFreeAssault = false;
        m_freeAssaultByEvent.clear();
    }
    const auto tracked = m_trackedEvents.find(id);
    if (tracked != m_trackedEvents.end()) {
        if (active && !*active) {
            applyEventInfo(info, true);
            m_trackedEvents.erase(tracked);
        }
        notifyChanged(kReset, {});
        return;
    }
    if (hasCounters(id)) {
        if (!World::getInstance()->getEvent(id)) return;
        m_trackedEvents[id] = info;
        applyEventInfo(info, false);
    }
    // Attack buttons are decided when a row is built, so the reset is what lets the rows pick up
    // the new event state.
    notifyChanged(kReset, {});
}

// Needs both maps to hold the event: one gives the flag, the other the level range. For a flagged
// event of levels 10 to 20, a user of level 15 matches and one of level 21 does not.
bool ChatUsersProvider::matchesEventLevel(const BaseUser& user) const {
    const int level = intOf(user, kBaseLevel);
    for (const auto& entry : m_freeAssaultByEvent) {
        if (!entry.second) continue;
        const auto tracked = m_trackedEvents.find(entry.first);
        if (tracked != m_trackedEvents.end() && inEventRange(tracked->second, level)) return true;
    }
    return false;
}
