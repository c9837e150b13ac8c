/*
 * Keeps a list of players of one kind in step with bus events and shows it through a virtualized
 * panel. The players are held twice: in m_users, with m_userIndex giving the position of a nick,
 * and in the provider, which filters, sorts and feeds the rows; whatever changes one copy has to
 * change the other. Events enter through onEvent(). Differences to the nearby and war lists are
 * queued outside battlegrounds and applied from update() once no fight is running. The clan war
 * functions at the end of the chain decide whom the war list admits and in which colour.
 */
#include "modules/chat/GUIChatUsersList.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/ChatUsersProvider.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "records/GameEventRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Keys into a player's record. kClanField holds a nested clan record, and kClanIdField and
// kClanAllianceField are keys of that nested record, so their 0 and 7 do not address the player.
constexpr std::uint8_t kNickField = 2;
constexpr std::uint8_t kIdField = 0;
constexpr std::uint8_t kLeaderField = 15;
constexpr std::uint8_t kOnlineField = 16;
constexpr std::uint8_t kAreaField = 18;
constexpr std::uint8_t kClanField = 11;
constexpr std::uint8_t kClanIdField = 0;
constexpr std::uint8_t kClanAllianceField = 7;
// An allied clan: 0 id, 5 "clanAllianceId", 7 "inWar" (the clan it fights), 8 "members".
constexpr std::uint8_t kAllyId = 0;
constexpr std::uint8_t kAllyAlliance = 5;
constexpr std::uint8_t kAllyInWar = 7;
constexpr std::uint8_t kAllyMembers = 8;
// The popup lists grow with their rows up to this many; with more rows they keep the height they
// have.
constexpr int kRowsFitted = 5;
constexpr std::uint8_t kSettingsLevelCap = 16;
constexpr const char* kRowFont = "static/data/font/large_bold.fnt";
// The online count's green: 0x7F00 darkened in its hue, which reads at 4.9:1 on the list's light
// face (#ECE0C4) where 0x7F00 gave 4:1.
constexpr int kGreen = 0x6F00;
constexpr int kRed = 0x7F0000;

std::string localized(const char* text) { return Utils::localizeText(text); }

// Null while there is no world, so each caller has to treat a missing player as an ordinary case.
UserVO* player() { return World::getInstance() ? World::getInstance()->getUserVO() : nullptr; }

bool inFight() {
    World* world = World::getInstance();
    const auto gui = world ? world->getMainGUI() : nullptr;
    return gui && gui->isInFight();
}

using NickIndex = std::unordered_map<std::string, std::size_t>;

/// The user added to the list, or put in the place of the one of its nick.
void holdByNick(std::vector<BaseUser>& users, NickIndex& index, const BaseUser& user) {
    // users.size() is read before the push, so it is the position the new record will get: with
    // three users held, a new nick is indexed at 3. For a known nick emplace() leaves the index
    // alone and the record is replaced in place, which keeps the order of the list.
    const auto [at, added] = index.emplace(user.m_fields.getString(kNickField), users.size());
    if (added)
        users.push_back(user);
    else
        users[at->second] = user;
}

/// The index made anew: the first of a nick held twice is the one found, as a search from the
/// front finds it.
void indexByNick(const std::vector<BaseUser>& users, NickIndex& index) {
    // Positions behind an erased record shift, so the index cannot be patched entry by entry.
    // emplace() ignores a nick that is already present, which is what makes the first one win.
    index.clear();
    for (std::size_t i = 0; i < users.size(); ++i) index.emplace(users[i].m_fields.getString(kNickField), i);
}

}  // namespace

GUIChatUsersList::GUIChatUsersList() : GUIChatUsersList(kKindNearby) {}

GUIChatUsersList::GUIChatUsersList(int kind)
    : m_kind(kind), m_provider(std::make_shared<ChatUsersProvider>(this)) {}

// The listener's registrations go with it.
GUIChatUsersList::~GUIChatUsersList() = default;

// The constructor alone leaves the list without a panel, children or listeners; init() supplies
// them, so lists are to be made here.
std::shared_ptr<GUIChatUsersList> GUIChatUsersList::create(int kind) {
    auto list = std::make_shared<GUIChatUsersList>(kind);
    list->init();
    return list;
}

// The kind decides which optional children exist. Later code tests the pointers m_header,
// m_totalText, m_emptyLabel and m_alliesFrame, so a child left out here is simply skipped there.
void GUIChatUsersList::init() {
    GUIFrame::init();
    setPadding(S(10.f), 0, S(10.f), 0);
    // The row height from a sample row.
    BaseUser sample;
    sample.m_fields[kNickField] = std::string("1");
    // The floor of 1 keeps the panel from being given a row height of zero.
    const int rowHeight = std::max(1, GUIChatUser::create(sample, 3, kRowFont, S(820.f), 0)->getHeight());
    m_listPanel = GUIVirtualizedListPanel::create(m_provider, rowHeight, 1, 15, false, false);
    // The rows' width until the list is sized.
    m_listPanel->setSize(S(820.f), rowHeight);
    if (m_kind != kKindNearby) {
        m_header = GUIFrame::createAutoSized();
        m_header->setLayout(kLayoutHorizontal, S(20.f));
        m_header->setLayoutAlign(3);
        addChild(m_header);
    }
    if (m_kind == kKindRaid || m_kind == kKindParty) {
        m_emptyLabel = GUILabel::create("", Gui::getNormalFontPath(), 0, 0, false);
        m_emptyLabel->setVisible(false);
        // layoutContent() wraps this label and centres it by hand over the list, so the vertical
        // layout must not reserve a place for it.
        m_emptyLabel->setLayoutIgnored(true);
        m_emptyLabel->setColor(Gui::getNamedColor("standart"));
        addChild(m_emptyLabel);
    }
    if (m_kind == kKindRaidInvitation || m_kind == kKindPartyInvitation) m_listPanel->setPadding(0, 0, 0, S(20.f));
    addChild(m_listPanel);
    if (m_kind == kKindAreaAllies || m_kind == kKindBattlegroundAllies) {
        m_alliesFrame = GUIFrame::createAutoSized();
        m_alliesFrame->setLayout(kLayoutHorizontal, 0);
        m_alliesFrame->setLayoutAlign(3);
        m_alliesFrame->setPadding(0, 0, S(10.f), S(20.f));
        auto caption = GUILabel::create(localized("Союзники") + ":", "static/data/font/normal_bold.fnt", 0, 0, false);
        caption->setColor(cocos2d::ccc3(0, 0, 0));
        m_alliesFrame->addChild(caption);
        addChild(m_alliesFrame);
        // Battleground allies are listed even when marked offline, area allies are not.
        m_provider->setShowOffline(m_kind == kKindBattlegroundAllies);
    }
    // The comparison relies on the numeric order of the kinds: one numbered at or below kKindClan
    // gets a count line. A kind added there also needs its case in countText(), whose default is
    // an empty text.
    if (m_kind <= kKindClan || m_kind == kKindWar) {
        m_totalText = GUICustomRichTextView::create(0.f, 0.f);
        m_totalText->setLayoutAlign(0x14);
        m_totalText->setAutoHeight(true);
        m_totalText->setAutoWidth(true);
        m_totalText->pushStyle(RichTextStyle(true, Gui::getNamedColor("standart"), Gui::getNormalFontPath()));
        m_totalText->setText(localized("Всего"));
        addChild(m_totalText);
    }
    setLayout(kLayoutVertical, S(10.f));
    if (m_kind == kKindClan || m_kind == kKindRaid) m_provider->sortLeaderFirst();
    if (m_kind == kKindParty) m_provider->sortByPartyRole();
    Model* model = Model::getInstance();
    // Each kind listens just to what can change it. Some cases of onEvent(), the clan member ones
    // among them, do not test the kind and rely on this choice. Kinds without a branch here, such
    // as friends, get the reload event alone.
    std::vector<int> events;
    if (m_kind == kKindNearby)
        events = {BusEvent::kEventsInfo, BusEvent::kChatUsers, BusEvent::kChatUsersDiff, BusEvent::kEventUpdated,
                  BusEvent::kLocationStatusChanged};
    if (m_kind == kKindWar) events = {BusEvent::kChatUsers, BusEvent::kChatUsersDiff, BusEvent::kLocationStatusChanged};
    if (m_kind == kKindClan || m_kind == kKindAreaAllies)
        events = {BusEvent::kClanInfoChanged,   BusEvent::kClanMemberChanged, BusEvent::kClanMemberRemoved,
                  BusEvent::kClanMemberOnline,  BusEvent::kClanMemberOffline, BusEvent::kClanMemberUpdated};
    if (m_kind == kKindParty) events = {BusEvent::kPartyChanged};
    if (m_kind == kKindRaid) events = {BusEvent::kRaidChanged};
    if (m_kind == kKindBattlegroundAllies)
        events = {BusEvent::kBattlegroundMemberLeft, BusEvent::kBattlegroundMemberChanged, BusEvent::kLocationStatusChanged};
    events.push_back(BusEvent::kUserStateReloaded);
    for (int id : events) model->addListener(id, this);
    m_subscribed = true;
    if (m_kind == kKindWar) {
        // The nearby players that matter for the wars, as the nearby list holds them.
        const auto gui = World::getInstance() ? World::getInstance()->getMainGUI() : nullptr;
        // Without this seed the war list would stay empty until the next full list or difference
        // arrives. The loop takes each user by value because admits() writes the relation colour
        // into it, and the nearby list's own records must keep theirs.
        if (const auto chat = gui ? gui->getChatPanel() : nullptr)
            if (const auto nearby = chat->findUsersList(kKindNearby))
                for (BaseUser user : nearby->getUsers())
                    if (admits(user)) addUser(user);
    }
    rebuildHeader();
}

// ---- the held users ---------------------------------------------------------------------------

BaseUser* GUIChatUsersList::findUser(const std::string& nick) {
    // The pointer leads into m_users and holds until that vector next grows, shrinks or is
    // replaced, so callers use it at once and do not store it.
    const auto found = m_userIndex.find(nick);
    return found == m_userIndex.end() ? nullptr : &m_users[found->second];
}

bool GUIChatUsersList::contains(const std::string& nick) const {
    return m_userIndex.count(nick) != 0;
}

// Updates the list's own copy alone. The caller passes the same user to the provider, singly or as
// a batch, or the rows and the held users drift apart.
void GUIChatUsersList::holdUser(const BaseUser& user) {
    holdByNick(m_users, m_userIndex, user);
}

void GUIChatUsersList::reindexUsers() {
    indexByNick(m_users, m_userIndex);
}

// A user whose nick is already held is replaced, so the same call serves for arrivals and for
// updates.
void GUIChatUsersList::addUser(const BaseUser& user) {
    holdUser(user);
    m_provider->addOrUpdateUser(user);
    changed();
    notifyNearbyChanged();
}

void GUIChatUsersList::removeUser(const std::string& nick) {
    const std::size_t before = m_users.size();
    m_users.erase(std::remove_if(m_users.begin(), m_users.end(),
                                 [&nick](const BaseUser& user) { return user.m_fields.getString(kNickField) == nick; }),
                  m_users.end());
    // The size tells whether the nick was held. After an erasure the later positions have moved,
    // for example 2 and 3 become 1 and 2 when 1 goes, and the old index would find the wrong
    // players.
    if (m_users.size() != before) reindexUsers();
    m_provider->removeUserByNick(nick);
    // The selection is a shared pointer and would otherwise keep the row of a removed player alive
    // and selected.
    if (m_selectedRow && m_selectedRow->getUser().m_fields.getString(kNickField) == nick) m_selectedRow.reset();
    changed();
    if (m_users.size() != before) notifyNearbyChanged();
}

void GUIChatUsersList::removeUserById(int id) {
    removeUsersById({id});
}

// Takes the ids as a set so that one pass over the users is enough however many leave. It posts no
// nearby notification: onListChanges() and applyPending() do that once for their whole batch.
void GUIChatUsersList::removeUsersById(const std::vector<int>& ids) {
    if (ids.empty()) return;
    const std::unordered_set<int> gone(ids.begin(), ids.end());
    const std::size_t before = m_users.size();
    m_users.erase(std::remove_if(m_users.begin(), m_users.end(),
                                 [&gone](const BaseUser& user) { return gone.count(user.m_fields.getInt(kIdField)) != 0; }),
                  m_users.end());
    if (m_users.size() != before) reindexUsers();
    for (int id : ids) m_provider->removeUserById(id);
    if (m_users.size() != before) changed();
}

void GUIChatUsersList::setUserOnline(const std::string& nick, bool online) {
    // An unknown nick changes nothing in m_users; the provider is told in either case.
    if (BaseUser* row = findUser(nick)) row->m_fields[kOnlineField] = online;
    m_provider->setUserOnline(nick, online);
    changed();
}

void GUIChatUsersList::setLeader(const std::string& nick) {
    // Writes the flag into each record, not just the new leader's, so the former leader loses it
    // in the same pass. A nick that is not held leaves the list without a leader.
    for (BaseUser& user : m_users) user.m_fields[kLeaderField] = user.m_fields.getString(kNickField) == nick;
    m_provider->setLeader(nick);
    changed();
}

// The provider is emptied before the panel reloads, so the reload finds no rows. The queued
// arrivals and departures stay untouched; onFullList() drops those itself.
void GUIChatUsersList::clearUsers() {
    m_users.clear();
    m_userIndex.clear();
    m_provider->clear();
    if (m_listPanel) m_listPanel->reload();
    m_selectedRow.reset();
    changed();
}

// The vector passed in must not be m_users itself, since it is emptied before the loop reads.
// Unlike holdUser(), this keeps two records of the same nick, and the index leads to the first of
// them.
void GUIChatUsersList::reloadUsers(const std::vector<BaseUser>& users) {
    clearUsers();
    for (const BaseUser& user : users) {
        m_userIndex.emplace(user.m_fields.getString(kNickField), m_users.size());
        m_users.push_back(user);
    }
    m_provider->addOrUpdateUsers(users);
    changed();
    notifyNearbyChanged();
}

void GUIChatUsersList::reloadParty() {
    const UserVO* user = player();
    const bool inParty = user && user->isInParty();
    // Despite its name the event goes out in both cases, and its flag says whether the player is
    // in a party now. Listeners have to read the flag and not take the event as a departure.
    Model::getInstance()->post(BusEvent::kChatGroupLeft, {{"party", inParty}});
    m_provider->sortByPartyRole();
    // Without a player or a party the list ends up empty, as reloadUsers() clears before it fills.
    reloadUsers(user ? user->getParty().getMembers() : std::vector<BaseUser>());
}

void GUIChatUsersList::reloadRaid() {
    const UserVO* user = player();
    const bool inRaid = user && user->isInRaid();
    // As for the party, the flag under "raid" is true while the player is still a member.
    Model::getInstance()->post(BusEvent::kChatGroupLeft, {{"raid", inRaid}});
    m_provider->sortLeaderFirst();
    reloadUsers(user ? user->getHeroRaid().getMembers() : std::vector<BaseUser>());
}

void GUIChatUsersList::reloadFriends() {
    const UserVO* user = player();
    reloadUsers(user ? user->getFriends() : std::vector<BaseUser>());
}

// Posts false without asking the player's record, so it works even when that record has not caught
// up with the departure.
void GUIChatUsersList::onPartyLeft() {
    Model::getInstance()->post(BusEvent::kChatGroupLeft, {{"party", false}});
    clearUsers();
}

void GUIChatUsersList::onRaidLeft() {
    Model::getInstance()->post(BusEvent::kChatGroupLeft, {{"raid", false}});
    clearUsers();
}

void GUIChatUsersList::notifyNearbyChanged() {
    // The kind is tested here so that the shared methods can call this for each list, while
    // listeners hear of the nearby one alone.
    if (m_kind == kKindNearby) Model::getInstance()->post(BusEvent::kChatUsersChanged, {});
}

// ---- filters -----------------------------------------------------------------------------------

void GUIChatUsersList::loadFilters() {
    MainScreen::WindowCallRecorder::record("GUIChatUsersList", "loadFilters");
    UserVO* user = player();
    World* world = World::getInstance();
    if (!user || !world) return;
    const int levelCap = world->getSettings().m_fields.getInt(kSettingsLevelCap);
    // Held by reference on purpose: read() fills missing members into the player's own filters,
    // not into a copy.
    core::Amf& filters = user->getPlayersTabsFilters();
    // A member missing inside a present kind object is written with its default (in memory).
    auto read = [&filters](const char* kind, const char* key, core::Amf fallback) -> core::Amf {
        // A kind that is absent or not an object gives the default and is not created; just a
        // missing member of an existing object is written back.
        if (!filters.isArray() || !filters.hasKey(kind)) return fallback;
        core::Amf& object = filters[kind];
        if (!object.isArray()) return fallback;
        if (!object.hasKey(key)) object[key] = fallback;
        return object.get(key);
    };
    switch (m_kind) {
        case kKindNearby:
            m_provider->setFilters(read("all", "levelFrom", core::Amf(0)).toInt(), read("all", "levelTo", core::Amf(levelCap)).toInt(),
                                   read("all", "injuredOnly", core::Amf(false)).toBool());
            break;
        case kKindFriends:
        case kKindRaid:
        case kKindParty: {
            const char* kind = m_kind == kKindFriends ? "friends" : m_kind == kKindRaid ? "raid" : "party";
            m_provider->setShowOffline(read(kind, "offline", core::Amf(true)).toBool());
            break;
        }
        case kKindClan:
            // For example, with a level cap of 20 and a stored "clan" object holding only
            // levelFrom 5, the provider gets 5, 20, false and true, and the three missing members
            // are now in the object.
            m_provider->setFilters(read("clan", "levelFrom", core::Amf(0)).toInt(), read("clan", "levelTo", core::Amf(levelCap)).toInt(),
                                   read("clan", "injuredOnly", core::Amf(false)).toBool(),
                                   read("clan", "offline", core::Amf(true)).toBool());
            m_provider->sortLeaderFirst();
            break;
        default:
            break;
    }
}

void GUIChatUsersList::setFilters(int levelFrom, int levelTo, bool injuredOnly) {
    m_provider->setFilters(levelFrom, levelTo, injuredOnly);
}

void GUIChatUsersList::setClanFilters(int levelFrom, int levelTo, bool injuredOnly, bool offline) {
    if (m_kind == kKindClan) m_provider->setFilters(levelFrom, levelTo, injuredOnly, offline);
}

void GUIChatUsersList::setShowOffline(bool offline) {
    if (m_kind != 5) m_provider->setShowOffline(offline);
}

// ---- bus events --------------------------------------------------------------------------------

void GUIChatUsersList::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Each any_cast names the exact type the sender stored: a "nick" posted as a string literal
    // instead of a std::string would throw boost::bad_any_cast. A missing key is caught by count()
    // and the event is then ignored. The cases break and do not return, so the base class sees the
    // event as well.
    switch (eventId) {
        case BusEvent::kPartyChanged:
            if (m_kind == kKindParty) reloadParty();
            break;
        case BusEvent::kRaidChanged:
            if (m_kind == kKindRaid) reloadRaid();
            break;
        case BusEvent::kChatUsers:
            if (m_kind == kKindNearby || m_kind == kKindWar) onFullList(params);
            break;
        case BusEvent::kLocationStatusChanged:
            if (m_listPanel) m_listPanel->reload();
            // The battleground order lasts until the next status change, which puts the level
            // order back; the next full list received on a battleground sets it again.
            if (m_battlegroundOrder) {
                m_provider->sortByLevel();
                m_battlegroundOrder = false;
            }
            break;
        case BusEvent::kBattlegroundMemberLeft:
        case BusEvent::kBattlegroundMemberChanged:
            if (m_kind == kKindBattlegroundAllies) showBattlegroundTeam();
            break;
        case BusEvent::kUserStateReloaded:
            // The group lists come back with the next party or raid event.
            if (m_kind == kKindRaid || m_kind == kKindParty) clearUsers();
            break;
        case BusEvent::kClanInfoChanged:
            // Area 0 stands for no area: fitPopup() then returns at once and the frame keeps its
            // size. The clan list takes this path too and gets the own clan's members without
            // those of allied clans.
            if (m_kind == kKindClan || m_kind == kKindAreaAllies) showAreaAllies(0);
            break;
        case BusEvent::kClanMemberChanged:
            // No test of the kind here: just the clan and area allies lists subscribe to the
            // member events.
            if (params.count("user")) {
                addUser(boost::any_cast<const BaseUser&>(params.at("user")));
                fitPopup();
            }
            break;
        case BusEvent::kClanMemberRemoved:
            if (params.count("nick")) {
                removeUser(boost::any_cast<const std::string&>(params.at("nick")));
                fitPopup();
            }
            break;
        case BusEvent::kClanMemberOnline:
        case BusEvent::kClanMemberOffline:
            if (params.count("nick"))
                setMemberOnline(boost::any_cast<const std::string&>(params.at("nick")),
                                eventId == BusEvent::kClanMemberOnline);
            break;
        case BusEvent::kClanMemberUpdated:
            if (m_kind == kKindAreaAllies && m_areaId != 0 && params.count("nick") && params.count("areaId")) {
                const std::string& nick = boost::any_cast<const std::string&>(params.at("nick"));
                const int areaId = boost::any_cast<int>(params.at("areaId"));
                // The area goes into both copies of the user, as with the online flag, before the
                // popup is fitted again.
                if (BaseUser* held = findUser(nick)) held->m_fields.setInt(kAreaField, areaId);
                m_provider->setUserArea(nick, areaId);
                fitPopup();
            }
            break;
        case BusEvent::kChatUsersDiff:
            if (m_kind == kKindNearby || m_kind == kKindWar) onListChanges(params);
            break;
        case BusEvent::kEventsInfo:
            if (m_kind == kKindNearby && params.count("eventsInfo")) {
                const auto& infos = boost::any_cast<const AmfLongMap<EventInfo>&>(params.at("eventsInfo"));
                m_provider->setEventsInfo(std::map<int, EventInfo>(infos.begin(), infos.end()));
            }
            break;
        case BusEvent::kEventUpdated:
            if (m_kind == kKindNearby && params.count("eventInfo"))
                m_provider->updateEventInfo(boost::any_cast<const EventInfo&>(params.at("eventInfo")));
            break;
        default:
            break;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

// A full list replaces whatever was queued. If the queue survived, an old departure could later
// remove a player who is in the new list.
void GUIChatUsersList::onFullList(const EventParams& params) {
    m_pendingUsers.clear();
    m_pendingIndex.clear();
    m_pendingRemovals.clear();
    clearUsers();
    const bool battleground = isOnBattleground();
    // The flag keeps the provider from being given the same order again with each full list.
    if (battleground && !m_battlegroundOrder) {
        m_battlegroundOrder = true;
        m_provider->sortByBattlegroundRole();
    }
    std::vector<BaseUser> users;
    if (params.count("users"))
        for (const auto& [id, record] : boost::any_cast<const AmfLongMap<BaseUser>&>(params.at("users")))
            users.push_back(record);
    // On a battleground the users go in from the last to the first.
    if (battleground) std::reverse(users.begin(), users.end());
    std::vector<BaseUser> admitted;
    admitted.reserve(users.size());
    for (BaseUser& user : users) {
        if (!admits(user)) continue;
        user.setOnline(true);
        // holdUser() copies the record, so it has to come before the move below, which leaves the
        // local one without its contents.
        holdUser(user);
        admitted.push_back(std::move(user));
    }
    m_provider->addOrUpdateUsers(admitted);
    changed();
    notifyNearbyChanged();
}

// Decides and prepares in one step: for the war list it turns away users who do not matter to a
// war and writes the relation colour into those who do, which is why the user is not const. Other
// kinds admit everyone unchanged.
bool GUIChatUsersList::admits(BaseUser& user) const {
    if (m_kind != kKindWar) return true;
    if (!isClanWarRelevant(user)) return false;
    user.setChatColor(clanRelationColour(user));
    return true;
}

// Departures are handled before arrivals on both paths, so a player named in both sets ends up in
// the list. Outside a battleground the changes are queued here and wait for applyPendingChanges().
void GUIChatUsersList::onListChanges(const EventParams& params) {
    if (isOnBattleground()) {
        // Applied at once.
        if (params.count("usersOut")) {
            std::vector<int> ids;
            for (const auto& [id, unused] : boost::any_cast<const AmfLongMap<int>&>(params.at("usersOut")))
                ids.push_back(static_cast<int>(id));
            removeUsersById(ids);
        }
        if (params.count("usersIn")) {
            std::vector<BaseUser> admitted;
            for (const auto& [id, record] : boost::any_cast<const AmfLongMap<BaseUser>&>(params.at("usersIn"))) {
                BaseUser user = record;
                if (!admits(user)) continue;
                user.setOnline(true);
                holdUser(user);
                admitted.push_back(std::move(user));
            }
            m_provider->addOrUpdateUsers(admitted);
        }
        changed();
        notifyNearbyChanged();
        return;
    }
    if (params.count("usersOut")) {
        // A departure takes back the first pending arrival of its id: all of them in one pass.
        std::unordered_set<int> departed;
        for (const auto& [id, unused] : boost::any_cast<const AmfLongMap<int>&>(params.at("usersOut"))) {
            departed.insert(static_cast<int>(id));
            // The departure is queued even when it cancels a pending arrival, since an older
            // record of the same player may already be in the list. With 7 and 9 waiting to
            // arrive, a departure of 7 leaves 9 as the arrival and 7 as a removal.
            m_pendingRemovals.push_back(static_cast<int>(id));
        }
        std::unordered_set<int> takenBack;
        const auto before = m_pendingUsers.size();
        m_pendingUsers.erase(std::remove_if(m_pendingUsers.begin(), m_pendingUsers.end(),
                                            [&](const BaseUser& u) {
                                                const int id = u.m_fields.getInt(kIdField);
                                                // insert().second is true just the first time an id
                                                // is seen, which limits the erasure to one record
                                                // per id. takenBack is captured by reference because
                                                // remove_if may copy its predicate, and the copies
                                                // must share the set.
                                                return departed.count(id) != 0 && takenBack.insert(id).second;
                                            }),
                             m_pendingUsers.end());
        if (m_pendingUsers.size() != before) reindexPending();
    }
    if (params.count("usersIn")) {
        // Each arrival takes back the first pending departure of its id: all of them in one pass.
        std::unordered_map<int, int> arrivals;
        for (const auto& [id, record] : boost::any_cast<const AmfLongMap<BaseUser>&>(params.at("usersIn"))) {
            BaseUser user = record;
            if (!admits(user)) continue;
            user.m_fields[kOnlineField] = true;
            // Counts arrivals per id, so that each of them can cancel one queued departure below.
            ++arrivals[user.m_fields.getInt(kIdField)];
            queueUser(user);
        }
        // applyPending() adds first and removes afterwards, so a departure left standing would
        // throw the returning player out again. If 7 leaves in one difference and comes back in
        // the next before either is applied, the removal vanishes here and the new record replaces
        // the held one.
        if (!arrivals.empty() && !m_pendingRemovals.empty())
            m_pendingRemovals.erase(std::remove_if(m_pendingRemovals.begin(), m_pendingRemovals.end(),
                                                   [&arrivals](int id) {
                                                       const auto left = arrivals.find(id);
                                                       if (left == arrivals.end() || left->second == 0) return false;
                                                       --left->second;
                                                       return true;
                                                   }),
                                    m_pendingRemovals.end());
    }
}

// A second arrival under the same nick replaces the queued record, so the newest state is the one
// applied.
void GUIChatUsersList::queueUser(const BaseUser& user) {
    holdByNick(m_pendingUsers, m_pendingIndex, user);
}

void GUIChatUsersList::reindexPending() {
    indexByNick(m_pendingUsers, m_pendingIndex);
}

// Arrivals go in before departures go out. This order is right because onListChanges() has already
// cancelled the departures of players who came back.
void GUIChatUsersList::applyPending() {
    for (const BaseUser& user : m_pendingUsers) holdUser(user);
    m_provider->addOrUpdateUsers(m_pendingUsers);
    m_pendingUsers.clear();
    m_pendingIndex.clear();
    removeUsersById(m_pendingRemovals);
    m_pendingRemovals.clear();
    changed();
    notifyNearbyChanged();
}

// ---- the frame ---------------------------------------------------------------------------------

void GUIChatUsersList::applyPendingChanges() {
    // While a fight runs the queues go on collecting and the rows hold still; the first update
    // after it applies everything in one batch.
    if (!inFight() && (!m_pendingUsers.empty() || !m_pendingRemovals.empty())) applyPending();
}

void GUIChatUsersList::update(float dt) {
    // Runs for hidden lists too, so their users stay current; the visibility test below concerns
    // the count line alone.
    applyPendingChanges();
    m_refreshTimer += dt;
    // The timer goes on growing while the list is hidden, so after more than a second out of sight
    // the count is rewritten on the first visible update.
    if (isVisible() && m_refreshTimer > 1.f && m_totalText) {
        m_refreshTimer = 0.f;
        writeCountLine();
    }
    GUIFrame::update(dt);
}

std::string GUIChatUsersList::countText() const {
    const int held = static_cast<int>(m_users.size());
    const int online = m_provider->countOnline();
    // The nearby and war lists count what passes the provider's filters, the others all users
    // held. With 12 friends held and 5 online the offline part is 12 - 5 = 7, and the line reads
    // 12 (5/7).
    const int total = (m_kind == kKindNearby || m_kind == kKindWar) ? m_provider->getFilteredCount() : held;
    const int offline = total - online;
    const std::string all = localized("Всего");
    const std::string green = Utils::intToHexString(kGreen);
    const std::string red = Utils::intToHexString(kRed);
    const UserVO* user = player();
    switch (m_kind) {
        case kKindNearby:
        case kKindWar:
            return formatString("%s: %i", all, total);
        case kKindRaid:
            // A "noParty" buff shows the counts as a raid does.
            if (!user || (!user->isInRaid() && !user->hasNoPartyBuff())) return localized("Вы не состоите в рейде");
            // The sys markup carries the number together with its colour, green for online and red
            // for offline, so both colours are passed as hexadecimal text.
            return formatString("%s: %i ({sys %i, %s}/{sys %i, %s})", all, total, online, green, offline, red);
        case kKindParty:
            if (!user || !user->isInParty()) return localized("Вы не состоите в группе");
            return formatString("%s: %i ({sys %i, %s}/{sys %i, %s}) %s: %i", all, total, online, green, offline, red,
                                localized("Уровень"), user->getParty().getLevel());
        case kKindFriends:
        case kKindClan:
            return formatString("%s: %i ({sys %i, %s}/{sys %i, %s})", all, total, online, green, offline, red);
        default:
            return std::string();
    }
}

void GUIChatUsersList::writeCountLine() {
    if (m_totalText) m_totalText->setText(countText());
    // The new text may change the height of the count line, and the rows get what that line leaves
    // over.
    layoutContent();
}

void GUIChatUsersList::setSize(int width, int height) {
    // The own layout pass sets the same size again after a child changed: the rows keep the
    // height given to them then (the popup lists fit theirs to the rows).
    const bool same = width == getWidth() && height == getHeight();
    // The comparison above has to be made before this call, which stores the new size and would
    // make the two equal.
    GUIFrame::setSize(width, height);
    if (!same) layoutContent();
}

void GUIChatUsersList::layoutContent() {
    // The 20 units are the left and right padding of 10 each set in init(). A list not yet sized
    // gives 0 here, and the layout waits for a real width.
    const int innerWidth = std::max(0, getWidth() - S(20.f));
    if (!m_listPanel || innerWidth <= 0) return;
    // The rows get what the header and count line leave, each with a gap of 10. Before scaling, a
    // height of 500 with a header of 60 and a count line of 30 gives 500 - 70 - 40 = 390.
    int available = getHeight();
    const int spacing = S(10.f);
    if (m_header) {
        // A header as tall as the list or taller is hidden and then takes no height from the rows.
        m_header->setVisible(m_header->getHeight() < getHeight());
        if (m_header->isVisible()) available -= m_header->getHeight() + spacing;
    }
    if (m_totalText) available -= m_totalText->getHeight() + spacing;
    // The allies popups size their rows themselves (fitPopup).
    if (m_kind == kKindAreaAllies || m_kind == kKindBattlegroundAllies)
        m_listPanel->setSize(innerWidth, m_listPanel->getHeight());
    else
        m_listPanel->setSize(innerWidth, std::max(0, available));
    if (m_emptyLabel) {
        // Wrapped to the inner width and centred.
        m_emptyLabel->setText(localized(m_kind == kKindRaid
                                            ? "Объединение до 10 игроков разных уровней для координации боевых действий."
                                            : "Группы позволяют вместе сражаться с врагами, получая общие трофеи."),
                              innerWidth, 1, false);
        m_emptyLabel->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    }
}

// ---- the popup lists ---------------------------------------------------------------------------

void GUIChatUsersList::setMemberOnline(const std::string& nick, bool online) {
    setUserOnline(nick, online);
    fitPopup();
}

// Adds to both copies without calling changed(), so a caller can add several groups and report
// once at the end. A nick that occurs in more than one group keeps its last record.
void GUIChatUsersList::addMembers(const std::vector<BaseUser>& members) {
    for (const BaseUser& member : members) holdUser(member);
    m_provider->addOrUpdateUsers(members);
}

void GUIChatUsersList::showAreaAllies(int areaId) {
    m_areaId = areaId;
    // Set before the members go in, so that they meet the new area and not the one shown before.
    m_provider->setAreaFilter(areaId);
    clearUsers();
    if (const UserVO* user = player()) {
        const ClanVO* clan = user->getClan();
        // A clan id of 0 counts as having no clan; the list then stays empty.
        if (clan && clan->getId() != 0) {
            addMembers(clan->getMembers());
            if (m_kind == kKindAreaAllies)
                for (const auto& [id, ally] : clan->getAlliance()) {
                    // An ally whose record carries no members is passed over and adds nobody.
                    if (!ally.m_fields.count(kAllyMembers)) continue;
                    std::vector<BaseUser> members;
                    for (const auto& [uid, member] : ally.m_fields.get<AmfLongMap<BaseUser>>(kAllyMembers))
                        members.push_back(member);
                    addMembers(members);
                }
        }
    }
    changed();
    notifyNearbyChanged();
    fitPopup();
}

void GUIChatUsersList::showBattlegroundTeam() {
    clearUsers();
    m_provider->setAreaFilter(m_areaId);
    if (const UserVO* user = player()) {
        std::vector<BaseUser> members;
        for (const auto& [id, bgUser] : user->getBattleground().getUsers()) {
            BaseUser member = bgUser;
            // The online mark goes on a copy, so the player's battleground record is left as it
            // is.
            member.setOnline(true);
            members.push_back(member);
        }
        addMembers(members);
    }
    fitPopup();
    changed();
    notifyNearbyChanged();
}

void GUIChatUsersList::setBattlegroundArea(int areaId) {
    // The area is stored for each kind, but just the battleground allies are rebuilt for it.
    m_areaId = areaId;
    if (m_kind == kKindBattlegroundAllies) showBattlegroundTeam();
}

void GUIChatUsersList::setUsers(const AmfLongMap<BaseUser>& users) {
    clearUsers();
    std::vector<BaseUser> members;
    for (const auto& [id, user] : users) members.push_back(user);
    addMembers(members);
    changed();
    notifyNearbyChanged();
    const int n = static_cast<int>(m_users.size());
    if (n <= kRowsFitted) {
        const int rowHeight = S(140.f);
        // Calls the base class directly, because the list's own setSize() would lay the content
        // out and overwrite the row height set next. Three users give rows of 3 * 140 = 420 units
        // and a frame of 460; above five the sizes stay as they are.
        GUIFrame::setSize(getWidth(), S(40.f) + rowHeight * n);
        m_listPanel->setSize(m_listPanel->getWidth(), rowHeight * n);
    }
}

void GUIChatUsersList::fitPopup() {
    // Without an area there is no popup to fit, which lets the shared update paths call this
    // freely.
    if (m_areaId == 0 || !m_listPanel) return;
    if (m_kind != kKindAreaAllies && m_kind != kKindBattlegroundAllies) return;
    const int n = static_cast<int>(m_users.size());
    m_listPanel->reload();
    if (n == 0) {
        // An empty allies popup is closed instead of being shown without rows.
        Model::getInstance()->post(BusEvent::kClosePopups, {{"type", static_cast<int>(Gui::kPopupMapB)}});
        return;
    }
    const int caption = m_alliesFrame ? m_alliesFrame->getHeight() : 0;
    const int spacing = S(10.f);
    if (n <= kRowsFitted) {
        // Three users give rows of 420 units, and the frame becomes the caption plus 420 plus the
        // gap of 10. The frame's width adds back the side padding of 20 that the panel's width
        // leaves out.
        m_listPanel->setSize(m_listPanel->getWidth(), S(140.f) * n);
        GUIFrame::setSize(m_listPanel->getWidth() + S(20.f), caption + m_listPanel->getHeight() + spacing);
    } else {
        // With more than five users the frame keeps its height and the panel takes what the
        // caption and the gap leave, never less than zero.
        m_listPanel->setSize(m_listPanel->getWidth(), std::max(0, getHeight() - caption - spacing));
        GUIFrame::setSize(m_listPanel->getWidth() + S(20.f), getHeight());
    }
}

// ---- clan wars ---------------------------------------------------------------------------------

namespace {

// The player's side of a clan comparison. Without a player or clan the pointer is null, the id 0
// and the alliance empty. The clan is borrowed from the player's record, so the struct is meant
// for use within one call and not for keeping.
struct ClanSides {
    int myClan = 0;
    std::string myAlliance;
    const ClanVO* clan = nullptr;
};

ClanSides clanSides() {
    ClanSides sides;
    const UserVO* user = player();
    sides.clan = user ? user->getClan() : nullptr;
    if (sides.clan) {
        sides.myClan = sides.clan->getId();
        sides.myAlliance = sides.clan->getClanAllianceId();
    }
    return sides;
}

// Gives 0 for a user without a clan record, which callers have to rule out before comparing ids,
// as two users without a clan would otherwise match.
int userClanId(const BaseUser& user) {
    return user.m_fields.count(kClanField) ? user.m_fields.get<BaseUser::Clan>(kClanField).m_fields.getInt(kClanIdField) : 0;
}

std::string userAllianceId(const BaseUser& user) {
    return user.m_fields.count(kClanField)
               ? user.m_fields.get<BaseUser::Clan>(kClanField).m_fields.getString(kClanAllianceField)
               : std::string();
}

/// The clan an allied clan fights (its "inWar" record); null when it has none.
const PropertyBag* allyOpponent(const Alliancer& ally) {
    // A record may also be present with an id of 0, which the callers count as no war, so a
    // non-null result alone does not prove one.
    if (!ally.m_fields.count(kAllyInWar)) return nullptr;
    return &ally.m_fields.get<ClanChatData>(kAllyInWar).m_fields;
}

bool anyAllyAtWar(const ClanVO& clan) {
    for (const auto& [id, ally] : clan.getAlliance()) {
        const PropertyBag* opponent = allyOpponent(ally);
        if (opponent && opponent->getInt(kAllyId) != 0) return true;
    }
    return false;
}

}  // namespace

// Tests run from the closest relation outwards: the own clan, then the clan it is fighting, then
// the alliances. Clan ids of 0 are turned away first, so the later comparisons cannot match on
// them. When neither the own clan nor an ally is at war, just the own clan's members remain
// relevant.
bool GUIChatUsersList::isClanWarRelevant(const BaseUser& user) {
    const ClanSides me = clanSides();
    const int theirs = userClanId(user);
    if (me.myClan == 0 || theirs == 0) return false;
    if (theirs == me.myClan) return true;
    const OppClanType& opponent = me.clan->getInWar();
    if (opponent.getId() != 0 && me.clan->isAtWar() && theirs == opponent.getId()) return true;
    if (anyAllyAtWar(*me.clan) || me.clan->isAtWar()) return isAllianceWarUser(user);
    return false;
}

bool GUIChatUsersList::isAllianceWarUser(const BaseUser& user) {
    const ClanSides me = clanSides();
    const int theirs = userClanId(user);
    if (me.myClan == 0 || theirs == 0) return false;
    const std::string theirAlliance = userAllianceId(user);
    // The clan and alliance that the tests below compare. For a stranger they come from the user's
    // record; for a user of the own alliance they are taken from the alliance's list instead.
    int c = theirs;
    std::string a = theirAlliance;
    bool allyAtWar = false;
    if (!me.myAlliance.empty() && me.myAlliance == theirAlliance) {
        // If the clan is not found in the alliance's list, 0 and the empty id remain, and none of
        // the tests below can match: each one needs a non-zero clan or a non-empty alliance.
        c = 0;
        a.clear();
        for (const auto& [id, ally] : me.clan->getAlliance())
            if (ally.m_fields.getInt(kAllyId) == theirs) {
                c = ally.m_fields.getInt(kAllyId);
                a = ally.m_fields.getString(kAllyAlliance);
                const PropertyBag* opponent = allyOpponent(ally);
                // Looks at the war of this one ally; the wars of the other allies do not make its
                // members relevant here.
                allyAtWar = opponent && opponent->getInt(kAllyId) != 0;
                break;
            }
    }
    const bool myWar = me.clan->isAtWar();
    // Own side: a member of the own alliance counts when the player's clan or the member's own
    // clan is at war.
    if (!me.myAlliance.empty() && !a.empty() && a == me.myAlliance && (myWar || allyAtWar)) return true;
    const OppClanType& opponent = me.clan->getInWar();
    // Enemy side of the own war: clans sharing an alliance with the opponent count along with it.
    if (opponent.getId() != 0 && !opponent.getClanAllianceId().empty() && opponent.getClanAllianceId() == a && myWar)
        return true;
    // Enemy side of the allies' wars. If an ally fights clan 40 of alliance X, a user of clan 40
    // matches by id and a user of clan 41 in X matches by alliance.
    for (const auto& [id, ally] : me.clan->getAlliance()) {
        const PropertyBag* enemy = allyOpponent(ally);
        if (!enemy || enemy->getInt(kAllyId) == 0) continue;
        if (enemy->getInt(kAllyId) == c) return true;
        if (!a.empty() && enemy->getString(kAllyAlliance) == a) return true;
    }
    return false;
}

// The first match wins, from own clan through own alliance to the direct opponent; the last colour
// is for the rest, such as allies of the opponent. The first test does not exclude an id of 0, so
// the caller is expected to have done so, as admits() does through isClanWarRelevant().
std::string GUIChatUsersList::clanRelationColour(const BaseUser& user) {
    const ClanSides me = clanSides();
    const int theirs = userClanId(user);
    const std::string theirAlliance = userAllianceId(user);
    if (theirs == me.myClan) return "#006600";
    if (!me.myAlliance.empty() && me.myAlliance == theirAlliance) return "#009900";
    if (me.clan && me.clan->isAtWar() && me.clan->getInWar().getId() != 0 && me.clan->getInWar().getId() == theirs)
        return "#FF0000";
    return "#B10000";
}

bool GUIChatUsersList::isOnBattleground() {
    const UserVO* user = player();
    return user && user->isInBattleground();
}

// ---- the user menu -----------------------------------------------------------------------------

void GUIChatUsersList::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    auto* line = dynamic_cast<GUIChatUser*>(sender);
    // Lines can belong to other lists, so a click counts here just when the line names this list;
    // everything else goes on to the base class.
    if (code == kUiClicked && line && line->getList() == this) {
        // A click on the highlighted line is passed on as null, which clears the selection, so a
        // second click undoes the first.
        onLineClicked(line->getHighlight() == 1 ? nullptr : line);
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

void GUIChatUsersList::onLineClicked(GUIChatUser* line) {
    // A bare pointer that may be null and does not keep the line alive; the selection proper is
    // the shared m_selectedRow.
    m_clickedLine = line;
    ++m_lineClicks;
    std::shared_ptr<GUIChatUser> row;
    if (line) row = std::dynamic_pointer_cast<GUIChatUser>(line->weak_from_this().lock());
    // A row no shared pointer holds cannot anchor a popup: the click only clears the selection.
    if (line && !row) return;
    selectUser(row);
}

void GUIChatUsersList::selectUser(const std::shared_ptr<GUIChatUser>& row) {
    // Null and the row already selected both clear the selection and open nothing. The close
    // action of the popup below relies on the null case.
    if (!row || row == m_selectedRow) {
        m_selectedRow.reset();
        m_provider->setSelectedNick(std::string());
        return;
    }
    m_selectedRow = row;
    // The provider remembers the nick and not the row, so the selection is tied to the player and
    // not to a widget.
    m_provider->setSelectedNick(row->getUser().m_fields.getString(kNickField));
    World* world = World::getInstance();
    const auto gui = world ? world->getMainGUI() : nullptr;
    // Without a main screen the row stays selected, but no menu opens.
    if (!gui) return;
    PopupRequest request(Gui::kPopupUserMenu, GUIUserMenu::create(row->getUser().m_fields.getString(kNickField), 0, row.get()), row);
    request.preferredSides = {2, 1};
    if (auto self = std::dynamic_pointer_cast<GUIWidget>(weak_from_this().lock())) request.extraHitWidgets.push_back(self);
    request.showLoading = true;
    request.releaseTextInput = true;
    // Captured weakly, so that an open menu neither keeps the list alive nor reaches it after it
    // is gone. Closing the menu clears the selection through the null case above.
    auto self = weak_from_this();
    request.onCloseAction = [self] {
        if (auto list = std::dynamic_pointer_cast<GUIChatUsersList>(self.lock())) list->selectUser(nullptr);
    };
    gui->showPopup(request);
}
