/*
 * Shows the clan's members as a sortable table under a panel for electing the leader.
 * ClanMembersProvider holds the member records, orders them and builds the rows on demand; the
 * page fills it when shown and empties it when hidden. Bus events either patch single records in
 * the provider or reload them from the clan, and rebuild the vote panel where the election or the
 * player's own standing may have changed. The panel is always rebuilt whole, and update() runs its
 * countdown between rebuilds. The list gets whatever height the panel leaves, so each rebuild ends
 * in a new layout.
 */
#include "modules/clans/GUIMembersPage.h"

#include <algorithm>
#include <map>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/MemberInfoFrame.h"
#include "modules/clans/TableRow.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ClanRecords.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Field numbers mean something only within one kind of record. The ones from here to
// kRosterClanEnterTime are read from a clan member.
constexpr PropertyBag::Field kRosterNick = 2;
constexpr PropertyBag::Field kRosterLevel = 4;
constexpr PropertyBag::Field kRosterLeader = 15;
constexpr PropertyBag::Field kRosterOnline = 16;
constexpr PropertyBag::Field kRosterClanRoleId = 34;
constexpr PropertyBag::Field kRosterVote = 35;
constexpr PropertyBag::Field kRosterVoteAuthority = 36;
constexpr PropertyBag::Field kRosterClanEnterTime = 37;
// Read from the vote record stored inside a member's kRosterVote field, not from the member. The
// three constants after it belong to a role record, which is why 1 can appear twice.
constexpr PropertyBag::Field kRosterVoteNick = 1;
constexpr PropertyBag::Field kRosterRoleId = 0;
constexpr PropertyBag::Field kRosterRoleTitle = 1;
constexpr PropertyBag::Field kRosterRolePermissions = 2;
// "clanSettings" fields.
constexpr PropertyBag::Field kRosterVoteDuration = 19;
constexpr PropertyBag::Field kRosterVoteCooldown = 20;
constexpr PropertyBag::Field kRosterVoteMembershipAge = 21;
constexpr int kRosterUiClick = 310;
const char* const kRosterInfoIcon = "static/data/gui/location/monster_info.png";

// The constructor subscribes to this list and the destructor unsubscribes from the same one, so
// the two cannot drift apart. A new case in onEvent() also needs its id here to be delivered by
// the Model.
const int kRosterPageEvents[] = {BusEvent::kClanInfoChanged,   BusEvent::kClanMemberChanged,
                           BusEvent::kClanMemberUpdated, BusEvent::kClanMemberOnline,
                           BusEvent::kClanMemberOffline, BusEvent::kClanMemberRemoved,
                           BusEvent::kClanLeaderVoteStarted, BusEvent::kClanLeaderVoteResult,
                           BusEvent::kClanRoleChanged,   BusEvent::kClanRoleRemoved};

// Null while there is no world; pageClanRoster() passes that on and also gives null for a player
// without a clan.
UserVO* pagePlayerRoster() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

const ClanVO* pageClanRoster() {
    const UserVO* user = pagePlayerRoster();
    return user ? user->getClan() : nullptr;
}

// An absent field counts as false, and in wholeRoster() as 0, so records that lack optional fields
// can still be compared.
bool flagRoster(const BaseUser& user, PropertyBag::Field f) { return user.m_fields.count(f) && user.m_fields.getBool(f); }
const std::string& textRoster(const BaseUser& user, PropertyBag::Field f) { return user.m_fields.getString(f); }
int wholeRoster(const BaseUser& user, PropertyBag::Field f) { return user.m_fields.count(f) ? user.m_fields.getInt(f) : 0; }

/// The ASCII letters upper-cased, other bytes as they are.
std::string asciiUpperRoster(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

/// Byte order of the upper-cased texts, a shorter prefix first: -1, 0 or 1.
int compareTextRoster(const std::string& a, const std::string& b) {
    // Only ASCII case is ignored: "abc" and "ABD" give -1, "Bob" and "bob" give 0. Bytes above 127
    // compare as unsigned, so names in other alphabets come after ASCII ones and keep their case
    // differences.
    const int c = asciiUpperRoster(a).compare(asciiUpperRoster(b));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

struct RoleView {
    std::string title;
    int granted = 0;
};

/// The clan's ranks as the rank order reads them: title and granted count by rank id; a member
/// without a known rank holds "Новичок" with none.
struct RankContext {
    std::map<std::string, RoleView> roles;
    RoleView newbie{localize("Новичок"), 0};

    // Takes a snapshot of the clan's roles. Without a clan the map stays empty and of() gives the
    // newbie rank for nearly any member, so sorting still works.
    RankContext() {
        const ClanVO* clan = pageClanRoster();
        if (!clan) return;
        // The first rank of an id in the roles' order counts.
        for (const auto& entry : clan->getRoles()) {
            const PropertyBag& role = entry.second.m_fields;
            RoleView view{role.getString(kRosterRoleTitle), 0};
            // Only permissions set to true are counted: a map with true, false, true gives granted
            // = 2. A role without the field keeps 0.
            if (role.count(kRosterRolePermissions))
                for (const auto& permission : role.get<AmfMap<bool>>(kRosterRolePermissions))
                    if (permission.second) ++view.granted;
            roles.emplace(role.getString(kRosterRoleId), std::move(view));
        }
    }
    // The result points into this context, so the context must outlive it.
    const RoleView& of(const BaseUser& member) const {
        auto it = roles.find(textRoster(member, kRosterClanRoleId));
        return it == roles.end() ? newbie : it->second;
    }
};

/// The rank order as a three-way result; only a leader against a non-leader decides the first
/// step, so two leaders go on to the rank rules.
int rankOrderRoster(const RankContext& ranks, const BaseUser& a, const BaseUser& b) {
    const bool leaderA = flagRoster(a, kRosterLeader);
    const bool leaderB = flagRoster(b, kRosterLeader);
    if (leaderA != leaderB) return leaderA ? -1 : 1;
    const RoleView& roleA = ranks.of(a);
    const RoleView& roleB = ranks.of(b);
    // More granted permissions rank higher. With 3 against 1 the first member leads; with equal
    // counts the title decides, then the higher level, then the nick. For example, two members of
    // the same rank at levels 40 and 30 are settled by level, and -1 puts the first one ahead.
    if (roleA.granted != roleB.granted) return roleA.granted > roleB.granted ? -1 : 1;
    if (const int c = compareTextRoster(roleA.title, roleB.title)) return c;
    const int levelA = wholeRoster(a, kRosterLevel);
    const int levelB = wholeRoster(b, kRosterLevel);
    if (levelA != levelB) return levelA > levelB ? -1 : 1;
    return compareTextRoster(textRoster(a, kRosterNick), textRoster(b, kRosterNick));
}

// Has to be a strict ordering for std::stable_sort: two equal members must give false both ways
// round. That is why every branch ends in a "less than" test and unequal keys are handled before
// the tie-break.
bool beforeRoster(const RankContext& ranks, int mode, const BaseUser& a, const BaseUser& b) {
    switch (mode) {
        case ClanMembersProvider::kByStatus: {
            const bool onlineA = flagRoster(a, kRosterOnline);
            const bool onlineB = flagRoster(b, kRosterOnline);
            // Online members come first; within each group the rank order applies.
            if (onlineA != onlineB) return onlineA;
            return rankOrderRoster(ranks, a, b) < 0;
        }
        case ClanMembersProvider::kByName:
            return compareTextRoster(textRoster(a, kRosterNick), textRoster(b, kRosterNick)) < 0;
        case ClanMembersProvider::kByAuthority: {
            const int authorityA = wholeRoster(a, kRosterVoteAuthority);
            const int authorityB = wholeRoster(b, kRosterVoteAuthority);
            if (authorityA != authorityB) return authorityA < authorityB;
            return rankOrderRoster(ranks, a, b) < 0;
        }
        // Any mode not listed above also sorts by rank.
        default:
            return rankOrderRoster(ranks, a, b) < 0;
    }
}

/// A text button of the vote panel: the light-green faces, the caption in the normal font.
std::shared_ptr<GUIWidget> voteButtonRoster(const std::string& caption, std::function<void()> action) {
    return Gui::Default::createLightGreenTextButton(caption, std::move(action));
}

}  // namespace

// ---- provider ------------------------------------------------------------------------------------

bool ClanMembersProvider::before(int mode, const BaseUser& a, const BaseUser& b) {
    // Builds a fresh RankContext on each call, which walks all roles. sort() avoids that cost by
    // sharing one context across its comparisons.
    return beforeRoster(RankContext(), mode, a, b);
}

// Reorders the records in place and then notifies, so callers need no notify() of their own.
// Members that compare equal keep their previous relative order. Pointers from findMember() may
// refer to a different member afterwards.
void ClanMembersProvider::sort() {
    const int mode = m_sortMode;
    const RankContext ranks;
    std::stable_sort(m_members.begin(), m_members.end(),
                     [&ranks, mode](const BaseUser& a, const BaseUser& b) { return beforeRoster(ranks, mode, a, b); });
    notify();
}

// Matches the nick exactly, case included. The pointer leads into m_members, so look the member up
// again after a sort, an erase or a reload.
BaseUser* ClanMembersProvider::findMember(const std::string& nick) {
    for (auto& member : m_members)
        if (textRoster(member, kRosterNick) == nick) return &member;
    return nullptr;
}

// Changes the rank and re-sorts, since the rank takes part in the order. For an unknown nick
// nothing is changed and no notification goes out.
void ClanMembersProvider::setMemberRole(const std::string& nick, const std::string& roleId) {
    BaseUser* member = findMember(nick);
    if (!member) return;
    member->m_fields[kRosterClanRoleId] = roleId;
    sort();
}

std::shared_ptr<GUIWidget> ClanMembersProvider::getItem(const int& index) {
    // Row 0 is the header and row n shows member n - 1, so an index equal to the member count is
    // still valid: 12 members use indexes 0 to 12.
    if (index < 0 || index > static_cast<int>(m_members.size())) return nullptr;
    if (index > 0) {
        auto line = std::make_shared<MemberInfoFrame>(m_members[index - 1], m_width);
        line->init();
        return line;
    }
    // The icon is loaded here only for its width, which columnWidths() needs to size the columns;
    // 0 stands in if it can't be created.
    auto icon = GUISprite::create(kRosterInfoIcon);
    auto header = std::make_shared<TableRow>(MemberInfoFrame::columnWidths(m_width, icon ? icon->getWidth() : 0),
                                             S(120.f), true);
    header->init();
    header->selectColumn(m_sortMode);
    header->setColumnClickCallback([this](int column) {
        // The clicked column's index becomes the sort mode unchanged, so the provider's mode
        // constants have to follow the column order. The fifth column, index 4, is ignored because
        // it has no order.
        if (column < 0 || column > 3) return;
        m_sortMode = column;
        sort();
    });
    const char* captions[] = {"Статус", "Имя игрока", "Лидер", "Звание", "Исключить"};
    for (int i = 0; i < 5; ++i) {
        auto label = GUILabel::create(localize(captions[i]), Gui::getNormalBoldFontPath(), 0, 0, false);
        label->setColor(Gui::getNamedColor("standart"));
        header->cells()[i]->addChild(label);
        header->cells()[i]->updateLayout();
    }
    return header;
}

// ---- page ----------------------------------------------------------------------------------------

GUIMembersPage::GUIMembersPage(const std::string& icon, const std::string& title, const cocos2d::CCSize& size,
                               GUIClanInfoWindow* window, const std::shared_ptr<GUIPropertySheet>& sheet)
    : GUIClanPage(icon, title, size.width, size.height, sheet, "Состав", "window_clan_roster"), m_window(window) {
    // This spacing is read back by layoutList() as the gap between panel and list.
    setLayout(kLayoutVertical, S(30.f));
    setLayoutAlign(kAlignCenterX | kAlignTop);
    m_votePanel = GUIFrame::create(getInnerWidth(), 0);
    m_votePanel->setLayout(kLayoutVertical, S(10.f));
    m_votePanel->setLayoutAlign(kAlignRight | kAlignCenterY);
    m_votePanel->setPadding(S(30.f), 0, S(30.f), 0);
    m_votePanel->setAutoHeight(true);
    // Counts whole rows that fit: an inner height of 600 with rows of 120 gives 5. The max() keeps
    // the divisor from being 0 when the scaled row height rounds down to nothing.
    m_visibleRows = getInnerHeight() / std::max(1, S(120.f));
    m_provider = std::make_shared<ClanMembersProvider>(getInnerWidth());
    m_list = GUIVirtualizedListPanel::create(m_provider, S(60.f), 1, m_visibleRows, false, false);
    // Listed top down: the vote panel above the list.
    addChild(m_list, 0.f, 0);
    addChild(m_votePanel, 0.f, 0);
    // Must come after the panel and the list exist, because it ends in layoutList(), which uses
    // both. The listeners are added last, so no event reaches a half-built page.
    rebuildVotePanel();
    for (int id : kRosterPageEvents) Model::getInstance()->addListener(id, this);
}

GUIMembersPage::~GUIMembersPage() {
    for (int id : kRosterPageEvents) Model::getInstance()->removeListener(id, this);
}

// Gives the list the height left over by the vote panel. The padding is set first because the
// inner height is measured after it. With an inner height of 600, a panel of 100 and a gap of 30,
// the list gets 470; if the panel takes more than there is, the list gets 0 and not a negative
// height.
void GUIMembersPage::layoutList() {
    const bool panelShown = m_votePanel->isVisible();
    if (panelShown)
        setPadding(0, 0, 0, S(30.f));
    else
        setPadding(0, 0, 0, 0);
    int height = getInnerHeight();
    if (panelShown) height -= m_votePanel->getHeight() + getSpacing();
    m_list->setSize(getInnerWidth(), std::max(0, height));
    updateLayout();
}

void GUIMembersPage::refreshList() {
    // Events also arrive while the window is closed; the records are then left alone, and
    // onPageShown() loads them later.
    if (!m_window || !m_window->isOpen()) return;
    m_provider->clear();
    m_provider->notify();
    // The provider was emptied just before, so without a clan the list stays empty instead of
    // showing old members.
    if (const ClanVO* clan = pageClanRoster()) m_provider->setMembers(clan->getMembers());
    m_provider->sort();
    layoutList();
}

// Drops every widget and both timers before deciding what to show. The cleared state is itself
// valid: with m_candidateButton null onWidgetEvent() ignores clicks, and with negative timers
// update() counts nothing. The panel then shows one of four things: the vote already given, the
// voting row, the start button, or the wait for the next election. If none applies it stays empty
// and is hidden.
void GUIMembersPage::rebuildVotePanel() {
    m_votePanel->removeAllChildren(true);
    m_candidateLabel.reset();
    m_countdownLabel.reset();
    m_votedLabel.reset();
    m_candidateButton.reset();
    m_voteButton.reset();
    m_startButton.reset();
    m_voteEndsIn = -1.0;
    m_voteAvailableIn = -1.0;
    const UserVO* player = pagePlayerRoster();
    const ClanVO* clan = pageClanRoster();
    // The player's own record in the clan. Without it the timers stay off and the panel has no
    // children.
    const BaseUser* own = player && clan ? clan->findMember(player->getData().name) : nullptr;
    if (own) {
        // Not checked for null because the player above was already obtained through the same
        // world.
        World* world = World::getInstance();
        const PropertyBag& settings = world->getClanSettings().m_fields;
        const double duration = settings.count(kRosterVoteDuration) ? settings.getDouble(kRosterVoteDuration) : 0.0;
        const double cooldown = settings.count(kRosterVoteCooldown) ? settings.getDouble(kRosterVoteCooldown) : 0.0;
        const double membershipAge = settings.count(kRosterVoteMembershipAge) ? settings.getDouble(kRosterVoteMembershipAge) : 0.0;
        const double now = getServerTime();
        auto boldLabel = [](const std::string& caption, const char* colour) {
            auto label = GUILabel::create(caption, Gui::getNormalBoldFontPath(), 0, 0, false);
            label->setColor(Gui::getNamedColor(colour));
            return label;
        };
        int order = 0;
        if (clan->getLeaderVoteStarted()) {
            const std::string votedFor =
                own->m_fields.count(kRosterVote) ? own->m_fields.get<BaseUser::Vote>(kRosterVote).m_fields.getString(kRosterVoteNick) : "";
            // An empty nick in the vote record, or no record at all, means the player has not
            // voted yet.
            if (!votedFor.empty()) {
                m_votedLabel =
                    boldLabel(formatString(localize("Вы уже проголосовали за лидера") + ": \"%s\"", votedFor), "standart");
                m_votePanel->addChild(m_votedLabel, 0.f, order++);
            } else {
                auto candidateFrame = GUIFrame::create(S(400.f), S(60.f));
                candidateFrame->setLayout(kLayoutHorizontal, 0);
                candidateFrame->setLayoutAlign(kAlignCenterX | kAlignCenterY);
                // The player is the candidate until another one is picked. This label is also
                // where the choice is stored: the picker writes its text and the vote button reads
                // it.
                m_candidateLabel = GUILabel::create(player->getData().name, Gui::getNormalBoldFontPath(),
                                                    candidateFrame->getInnerWidth(), 1, true);
                m_candidateLabel->setColor(Gui::getNamedColor("standart"));
                candidateFrame->addChild(m_candidateLabel);
                candidateFrame->updateLayout();
                m_candidateButton =
                    GUIFrameButton::create(Gui::Default::getLightYellowShadowButtonTilesetRef(), candidateFrame);
                m_candidateButton->setTarget(this, 0);
                // A weak pointer, so the button does not keep the label alive after a rebuild. The
                // name is read when the button is clicked, not now, so a candidate picked later is
                // the one voted for.
                std::weak_ptr<GUILabel> candidate = m_candidateLabel;
                m_voteButton = voteButtonRoster(localize("Проголосовать"), [candidate] {
                    if (auto label = candidate.lock()) ScriptClient::giveClanLeaderVote(label->getText());
                });
                auto row = GUIFrame::createAutoSized();
                row->setLayout(kLayoutHorizontal, S(20.f));
                row->setLayoutAlign(kAlignRight | kAlignCenterY);
                // Left to right in adding order.
                row->addChild(boldLabel(localize("Лидер") + ":", "standart"), 0.f, 0);
                row->addChild(m_candidateButton, 0.f, 0);
                row->addChild(m_voteButton, 0.f, 0);
                row->updateLayout();
                m_votePanel->addChild(row, 0.f, order++);
            }
            // Time left, in the same unit as dt: a vote started at 1000 with a duration of 600 has
            // 400 left at 1200.
            m_voteEndsIn = clan->getLeaderVoteStartTime() + duration - now;
            // Carries no time yet; update() replaces the text with the full countdown as long as
            // the timer is positive.
            m_countdownLabel = boldLabel(localize("Голосование закончится через"), "redred");
            // Without a running vote the leader sees no panel, nor does a member who joined too
            // recently. With a required age of 500, someone who entered at 1000 qualifies from
            // 1500 on, that moment included.
            m_votePanel->addChild(m_countdownLabel, 0.f, order++);
        } else if (!flagRoster(*own, kRosterLeader) && membershipAge + own->m_fields.getDouble(kRosterClanEnterTime) <= now) {
            // The wait is counted from the start of the last vote, over its duration and the
            // cooldown. Start 1000, duration 600 and cooldown 300 leave 200 at 1700, shown as a
            // countdown; at 2000 the result is -100 and the start button appears.
            m_voteAvailableIn = clan->getLeaderVoteStartTime() + duration + cooldown - now;
            if (m_voteAvailableIn < 0) {
                m_startButton = voteButtonRoster(localize("Начать голосование"), [] { ScriptClient::startClanLeaderVoting(); });
                m_votePanel->addChild(m_startButton, 0.f, order++);
            } else {
                m_countdownLabel = boldLabel(localize("Голосование будет доступно через"), "redred");
                m_votePanel->addChild(m_countdownLabel, 0.f, order++);
            }
        }
    }
    m_votePanel->updateLayout();
    // Visibility has to be settled before layoutList(), which reserves room for the panel only if
    // it is visible.
    m_votePanel->setVisible(m_votePanel->getChildCount() > 0);
    layoutList();
}

// Each rebuild sets at most one of the two timers, so one branch per frame is enough. The text is
// written before the step is taken off.
void GUIMembersPage::update(float dt) {
    if (m_voteEndsIn > 0) {
        if (m_countdownLabel)
            m_countdownLabel->setText(formatString(localize("Голосование закончится через %s"),
                                                   Utils::formatDuration(Utils::serverInt(m_voteEndsIn), false, 2)));
        m_voteEndsIn -= dt;
        // Passing zero rebuilds the panel from server time: 0.01 left and a step of 0.016 give
        // -0.006. If the clan still reports the vote as running, the new value is not positive and
        // nothing more is counted until an event rebuilds the panel, so this does not repeat every
        // frame.
        if (m_voteEndsIn < 0) rebuildVotePanel();
    } else if (m_voteAvailableIn > 0) {
        if (m_countdownLabel)
            m_countdownLabel->setText(formatString(localize("Голосование будет доступно через %s"),
                                                   Utils::formatDuration(Utils::serverInt(m_voteAvailableIn), false, 2)));
        m_voteAvailableIn -= dt;
        if (m_voteAvailableIn < 0) rebuildVotePanel();
    }
    GUIClanPage::update(dt);
}

void GUIMembersPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The pointer form of any_cast gives null on a type mismatch and does not throw. A missing
    // nick, or one not stored as std::string, becomes an empty string.
    auto nickOf = [&params]() -> std::string {
        auto it = params.find("nick");
        if (it == params.end()) return {};
        if (const auto* nick = boost::any_cast<std::string>(&it->second)) return *nick;
        return {};
    };
    switch (eventId) {
        case BusEvent::kClanInfoChanged: {
            rebuildVotePanel();
            auto it = params.find("userInfo");
            const bool* whole = it == params.end() ? nullptr : boost::any_cast<bool>(&it->second);
            // The list is reloaded only if the event carries "userInfo" as a true bool; otherwise
            // the vote panel alone is rebuilt.
            if (whole && *whole) refreshList();
            break;
        }
        case BusEvent::kClanMemberChanged:
        case BusEvent::kClanLeaderVoteResult:
        case BusEvent::kClanRoleChanged:
        case BusEvent::kClanRoleRemoved:
            rebuildVotePanel();
            refreshList();
            break;
        case BusEvent::kClanMemberRemoved: {
            const std::string nick = nickOf();
            auto& members = m_provider->members();
            for (auto it = members.begin(); it != members.end(); ++it)
                if (textRoster(*it, kRosterNick) == nick) {
                    members.erase(it);
                    // The erase invalidates the iterator, so the loop has to stop here.
                    break;
                }
            m_provider->sort();
            break;
        }
        case BusEvent::kClanMemberOnline:
        case BusEvent::kClanMemberOffline:
            if (BaseUser* member = m_provider->findMember(nickOf())) {
                member->m_fields[kRosterOnline] = eventId == BusEvent::kClanMemberOnline;
                // Redraws without sorting, so the row keeps its place until the next sort.
                m_provider->notify();
            }
            break;
        case BusEvent::kClanMemberUpdated: {
            const std::string nick = nickOf();
            const UserVO* player = pagePlayerRoster();
            // Another member's update cannot change what the panel offers this player, so only the
            // player's own triggers a rebuild.
            if (player && nick == player->getData().name) rebuildVotePanel();
            auto role = params.find("clanRoleId");
            const std::string* roleId = role == params.end() ? nullptr : boost::any_cast<std::string>(&role->second);
            m_provider->setMemberRole(nick, roleId ? *roleId : std::string());
            auto authority = params.find("voteAuthority");
            const int* share = authority == params.end() ? nullptr : boost::any_cast<int>(&authority->second);
            // Looked up only now because setMemberRole() sorts the records; a pointer taken before
            // it could lead to another member.
            if (BaseUser* member = m_provider->findMember(nick)) {
                member->m_fields.setInt(kRosterVoteAuthority, share ? *share : 0);
                m_provider->notify();
            }
            break;
        }
        case BusEvent::kClanLeaderVoteStarted:
            rebuildVotePanel();
            break;
        default:
            break;
    }
    GUIClanPage::onEvent(eventId, sender, params);
}

void GUIMembersPage::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    // The sender is compared with the current button, so a click from a button that a rebuild has
    // replaced is ignored.
    if (code != kRosterUiClick || !sender || !m_candidateButton || sender != m_candidateButton.get()) return;
    World* world = World::getInstance();
    auto gui = world ? world->getMainGUI() : nullptr;
    if (!gui || !m_candidateLabel) return;
    std::weak_ptr<GUILabel> candidate = m_candidateLabel;
    // The choice can come back after the panel was rebuilt. The old label is gone by then, the
    // weak pointer fails to lock and the pick is dropped.
    gui->openClanLeaderChoice(m_candidateLabel->getText(), [candidate](const std::string& nick) {
        if (auto label = candidate.lock()) label->setText(nick);
    });
}

void GUIMembersPage::onPageShown() {
    GUIClanPage::onPageShown();
    // Reloads everything, because onPageHidden() empties the provider.
    refreshList();
}

void GUIMembersPage::onPageHidden() {
    // Once emptied, the provider finds no member for online or offline events, so these pass
    // without effect until the list is filled again.
    m_provider->clear();
    m_provider->notify();
    World* world = World::getInstance();
    if (auto gui = world ? world->getMainGUI() : nullptr) gui->closeModule("clanListWindow");
}
