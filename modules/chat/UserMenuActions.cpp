/*
 * Decides which actions a menu offers for a player's record and carries out the chosen one. Both
 * entry points first take a Facts snapshot of how the player stands to that record, and nothing is
 * kept between calls, so the choice is judged by the state at the click. Building runs through
 * blocks of rules that put entries into a map keyed by action id. Running goes through one switch,
 * whose branches send a request at once, open a dialog or module, or ask for confirmation first.
 * The world and its user record must exist before either is called.
 */
#include "modules/chat/UserMenuActions.h"

#include <cstdlib>
#include <functional>
#include <list>
#include <vector>

#include <boost/optional.hpp>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "data/SettingsRecords.h"
#include "game/script/ScriptClient.h"
#include "gui/MessageWindows.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/MarkupText.h"
#include "modules/arena/GUIAttackUserDialog.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatUserBox.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/ResultUrl.h"
#include "modules/service/curse/GUICurseUserDialog.h"
#include "modules/service/healing/GUIHealerDialog.h"
#include "records/AreaLink.h"
#include "records/PartyRecords.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace usermenu {

using Action = UserMenuAction;

// BaseUser fields.
constexpr PropertyBag::Field kNick = 2;
constexpr PropertyBag::Field kLevel = 4;
constexpr PropertyBag::Field kKind = 8;
constexpr PropertyBag::Field kGag = 10;
constexpr PropertyBag::Field kClan = 11;
constexpr PropertyBag::Field kOnline = 16;
constexpr PropertyBag::Field kRaidId = 22;
constexpr PropertyBag::Field kPartyId = 23;
constexpr PropertyBag::Field kFightId = 24;
constexpr PropertyBag::Field kNoAssaulted = 25;
constexpr PropertyBag::Field kBuffs = 30;
// Nested records number their fields on their own, so 0 is the period in a gag and the id in a
// clan. A field constant is meaningful only with the bag of its own record.
constexpr PropertyBag::Field kGagPeriod = 0;     // BaseUser::Gag "period"
constexpr PropertyBag::Field kClanId = 0;        // BaseUser::Clan "id"
constexpr PropertyBag::Field kClanTitle = 3;     // BaseUser::Clan "title"
constexpr PropertyBag::Field kBuffInjuryId = 5;  // BuffData "injuryId"
// The player's access record.
constexpr PropertyBag::Field kAccessGameModerator = 0;
constexpr PropertyBag::Field kAccessGameSuperModerator = 1;
constexpr PropertyBag::Field kAccessGuard = 2;
constexpr PropertyBag::Field kAccessSuperGuard = 3;
// Static records.
constexpr PropertyBag::Field kPartyTplMaxUserCnt = 2;
constexpr PropertyBag::Field kPartyTplUseLevelDiff = 3;
constexpr PropertyBag::Field kPartyTplMaxLevelDiff = 4;
constexpr PropertyBag::Field kPartyTplManualMode = 5;
constexpr PropertyBag::Field kPartyTplLeadershipPrice = 6;
constexpr PropertyBag::Field kRoleCode = 3;
constexpr int kCaptainCode = 1;
constexpr PropertyBag::Field kPartySettingsMinLevel = 0;
constexpr PropertyBag::Field kSeaportPartyTplId = 12;
constexpr PropertyBag::Field kClanSettingsMinLevel = 5;
constexpr PropertyBag::Field kSettingsFriendListMaxSize = 6;
constexpr PropertyBag::Field kSettingsClanInfoUri = 45;
constexpr PropertyBag::Field kAreaDeathmatch = 26;
constexpr PropertyBag::Field kAreaKindDeathmatch = 27;
// Compared with the player's own level, not the target's: 3 fails and 4 passes. Deathmatch areas
// and free assaults do not look at it.
constexpr int kMinAttackLevel = 4;
constexpr int kNearbyUsersList = 0;
// The ids from 118 to 154 make 37 actions. makeEntry() subtracts the first id to find the text,
// and runAction() uses both ends to reject foreign ids.
constexpr int kFirstAction = 118;
constexpr int kLastAction = 154;

const char* const kIconFolder = "static/data/gui/user_menu/";

// Holds the text before localization and the bare file name; makeEntry() adds the translation and
// the folder.
struct EntryText {
    const char* label;
    const char* icon;
};

/// Label and icon file of every entry, from 118 on.
const EntryText kEntryTexts[] = {
    {"Посадить в тюрьму", "complain.png"},
    {"Наложить кляп", "complain.png"},
    {"Снять кляп", "complain.png"},
    {"Написать лично", "private_red.png"},
    {"Написать", "private.png"},
    {"Напасть", "attack.png"},
    {"Информация", "information.png"},
    {"Сравнить", "information.png"},
    {"Предложить дружбу", "inviteFriend.png"},
    {"Удалить из друзей", "removeFriend.png"},
    {"Создать рейд", "inviteRaid.png"},
    {"Расформировать рейд", "removeRaid.png"},
    {"Пригласить в рейд", "inviteRaid.png"},
    {"Выйти из рейда", "removeRaid.png"},
    {"Исключить из рейда", "removeRaid.png"},
    {"Передать лидерство (рейд)", "leader.png"},
    {"Создать группу", "inviteGroup.png"},
    {"Расформировать группу", "removeGroup.png"},
    {"Пригласить в группу", "inviteGroup.png"},
    {"Выйти из группы", "removeGroup.png"},
    {"Исключить из группы", "removeGroup.png"},
    {"Передать лидерство (группа)", "leader.png"},
    {"Пригласить на корабль", "inviteShip.png"},
    {"Назначить роль", "setRole.png"},
    {"Выгнать на берег", "teleport.png"},
    {"Обменять роли", "swapRoles.png"},
    {"Низложить капитана", "kickCaptain.png"},
    {"Информация о клане", "information.png"},
    {"Пригласить в клан", "inviteGuild.png"},
    {"Торговать", "trade.png"},
    {"Наложить порчу", "new_useraction_curse2.png"},
    {"Натравить машинойда", "new_useraction_curse2.png"},
    {"Лечить", "heal.png"},
    {"Подарок клану", "giftGuild.png"},
    {"Подарок", "sendGift.png"},
    {"Игнорировать", "ignore.png"},
    {"Перестать игнорировать", "unignore.png"},
};
// Checks the number of rows, not their order: two swapped rows would still compile and give both
// actions the wrong label. A new action needs its row at the matching place and a new kLastAction.
static_assert(sizeof(kEntryTexts) / sizeof(kEntryTexts[0]) == kLastAction - kFirstAction + 1,
              "one text per entry");

// The action must lie between kFirstAction and kLastAction, as the index is taken straight from
// it: id 123 reads row 5, the one with "attack.png".
UserMenuEntry makeEntry(Action action) {
    const int id = static_cast<int>(action);
    const EntryText& text = kEntryTexts[id - kFirstAction];
    UserMenuEntry entry;
    entry.label = Utils::localizeText(text.label);
    entry.icon = std::string(kIconFolder) + text.icon;
    // The two ignore entries have colours of their own, which tells them apart from the rest; all
    // others share "standart".
    if (action == Action::Ignore)
        entry.color = Gui::getNamedColor("sadar");
    else if (action == Action::StopIgnoring)
        entry.color = cocos2d::ccColor3B{0, 56, 0};
    else
        entry.color = Gui::getNamedColor("standart");
    return entry;
}

// The reference points into the record and is good only as long as the record is. Facts therefore
// takes a copy.
const std::string& nickOf(const BaseUser& user) {
    return user.m_fields.getString(kNick);
}
const BaseUser::Clan& clanOf(const BaseUser& user) {
    return user.m_fields.get<BaseUser::Clan>(kClan);
}
// The rules below read 0 as "in no clan".
int clanIdOf(const BaseUser& user) {
    return clanOf(user).m_fields.getInt(kClanId);
}

// A null role, as for somebody outside the party, counts as not being captain, so callers need no
// null test of their own.
bool isCaptain(const PartyRole* role) {
    return role && role->m_fields.getInt(kRoleCode) == kCaptainCode;
}

/// The player's own answers the entries and actions read, computed once per call.
struct Facts {
    // Keeps a reference to the record, so a Facts must not outlive it. That is why the
    // confirmation callbacks further down capture copied nicks and not the Facts.
    explicit Facts(const BaseUser& record) : user(record) {
        World* world = World::getInstance();
        me = world->getUserVO();
        nick = nickOf(record);
        self = me->isMe(&record);
        hidden = me->isInterfaceHiddenForBg();
        invisible = me->isInvisible();
        inMyParty = me->isPartyMember(record);
        inMyRaid = me->isRaidMember(record);
        inMyClan = me->isClanMember(record);
        isFriend = me->isFriend(record);
        const PartyVO& party = me->getParty();
        inParty = me->isInParty();
        // May be null when no template is found for the party's id; each rule that reads the
        // template's fields tests it first.
        partyTpl = world->getPartyTpl(party.getTplId());
        // False also without a party or without a template. A rule that wants a party known to be
        // not manual must therefore test partyTpl as well, as the ship invitation does.
        manualMode = inParty && partyTpl && partyTpl->m_fields.getBool(kPartyTplManualMode);
        // Outside a party both roles stay null, which isCaptain() reads as no.
        if (inParty) {
            myRole = party.getMemberRole(me->getNick());
            userRole = party.getMemberRole(nick);
        }
        // A party counts as a ship's crew when it was made from the template that the seaport
        // settings name.
        shipCrew = party.getTplId() == world->getSeaportSettings().m_fields.getInt(kSeaportPartyTplId);
        // Two empty ids compare equal too, so the rules read this together with inParty.
        sameParty = record.m_fields.getString(kPartyId) == party.getId();
        inSeaFight = me->isInSeaFightBattleground();
        fightInProgress = FightModel::getInstance()->isInProgress();
        punished = me->hasPunishments();
        warEnemy = me->isHostileClanUser(record);
        inRaid = me->isInRaid();
        raidLeader = me->isRaidLeader();
        partyLeader = me->isPartyLeader();
        clanLeader = me->isClanLeader();
        level = me->getLevel();
        kind = me->getKind();
    }

    // Refers to the caller's record and is not a copy.
    const BaseUser& user;
    UserVO* me = nullptr;
    std::string nick;
    // "hidden" is the battleground state in which the interface conceals who players are; most
    // entries that would reveal or use the nick are held back by it.
    bool self = false, hidden = false, invisible = false;
    bool inMyParty = false, inMyRaid = false, inMyClan = false, isFriend = false;
    bool inParty = false, manualMode = false, shipCrew = false, sameParty = false;
    const PartyTpl* partyTpl = nullptr;
    const PartyRole* myRole = nullptr;
    const PartyRole* userRole = nullptr;
    bool inSeaFight = false, fightInProgress = false, punished = false, warEnemy = false;
    bool inRaid = false, raidLeader = false, partyLeader = false, clanLeader = false;
    int level = 0, kind = 0;
};

/// The moderation entry's own right: not the player's record, not invisible, the access flag.
bool moderationAllowed(const Facts& f, Action action) {
    // Nobody moderates himself, whatever access flags he has.
    if (f.self || f.invisible) return false;
    const PropertyBag& access = f.me->getAccess();
    switch (action) {
        case Action::Gag:
            // Either moderator flag is enough for a gag, while lifting one below takes the super
            // moderator flag.
            return access.getBool(kAccessGameModerator) || access.getBool(kAccessGameSuperModerator);
        case Action::Prison:
            return access.getBool(kAccessGuard) || access.getBool(kAccessSuperGuard);
        case Action::Ungag:
            // The entry also needs a gag that is still running: with a period of 0 there is
            // nothing to lift and no row appears.
            return access.getBool(kAccessGameSuperModerator) &&
                   f.user.m_fields.get<BaseUser::Gag>(kGag).m_fields.getInt(kGagPeriod) > 0;
        // Any action that is not a moderation one is denied here, so a new moderation action needs
        // a case of its own.
        default:
            return false;
    }
}

/// The player's location is a deathmatch area where the other player may be fought: "deathmatch"
/// set and not ("kindDeathmatch" set and the same kind).
bool isDeathmatchHere(const Facts& f) {
    // No known area means no deathmatch.
    const Area* area = f.me->getCurrentArea();
    if (!area || !area->m_fields.getBool(kAreaDeathmatch)) return false;
    // With "kindDeathmatch" set, a player of kind 1 may fight one of kind 2 but not another of
    // kind 1. With it clear, the kinds do not matter.
    return !(area->m_fields.getBool(kAreaKindDeathmatch) && f.user.m_fields.getInt(kKind) == f.kind);
}

// Looks in the chat panel's list of nearby users, not in the record. If the main screen, the chat
// panel or the list is absent the answer is false, and with it the general attack test fails.
bool isNearby(const std::string& nick) {
    const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    const std::shared_ptr<GUIChatPanel> panel = gui ? gui->getChatPanel() : nullptr;
    const std::shared_ptr<GUIChatUsersList> list = panel ? panel->findUsersList(kNearbyUsersList) : nullptr;
    return list && list->contains(nick);
}

// Every condition has to hold. A clan at war lifts just two of them, the target's protection from
// assaults and the player's own no-assault buff. It does not lift the level, the nearness, a fight
// going on, punishments, or shared party and clan. An empty fight id means that the target is in
// no fight.
bool generalAttackTest(const Facts& f) {
    const PropertyBag& record = f.user.m_fields;
    return f.level >= kMinAttackLevel && !f.fightInProgress && record.getString(kFightId).empty() &&
           (!record.getBool(kNoAssaulted) || f.warEnemy) && (!f.me->hasNoAssaultBuff() || f.warEnemy) &&
           !f.inMyParty && !f.inMyClan && isNearby(f.nick) && !f.punished;
}

// The order matters: the two shortcuts for deathmatch and free assaults count only where assaults
// are allowed and the player is not punished. Elsewhere the general test decides alone. It can
// pass in a place that does not allow assaults; the row is then shown and attack() answers the
// click with an alert.
bool attackOffered(const Facts& f) {
    if (!GUIAttackUserDialog::isAssaultAllowedHere() || f.punished) return generalAttackTest(f);
    // Skips the general test altogether, so level, nearness, and shared party or clan do not count
    // in a deathmatch area.
    if (isDeathmatchHere(f)) return true;
    if (f.me->getActiveEvents().hasFreeAssaultsForLevel(f.user.m_fields.getInt(kLevel))) return true;
    return generalAttackTest(f);
}

/// A ship of the player's dock keyed by the party's id stands, not sailing, in an area with a
/// link of the group "location".
bool canPutAshore(const Facts& f) {
    const DockVO& dock = f.me->getDock();
    // Dock id 0 stands for having no dock.
    if (dock.getId() == 0) return false;
    // Ships are looked up by the party's id, so the crew's party leads to its ship.
    const ShipVO* ship = dock.findShip(f.me->getParty().getId());
    if (!ship || ship->isSailing()) return false;
    // One fitting link is enough, as there only has to be some place to go ashore; null links are
    // passed over.
    for (const AreaLink* link : World::getInstance()->getAreaLinksFrom(ship->getAreaTplId()))
        if (link && link->getGroup() == "location") return true;
    return false;
}

// Serves both sides: the player's own level is held against it to create a party, the other
// player's level to be invited.
int partySettingsMinLevel() {
    return World::getInstance()->getPartySettings().m_fields.getInt(kPartySettingsMinLevel);
}

void addRaidEntries(const Facts& f, std::map<int, UserMenuEntry>& out) {
    // emplace() keeps an entry that is already there, so adding the same action twice does no
    // harm.
    auto add = [&out](Action action) { out.emplace(static_cast<int>(action), makeEntry(action)); };
    // The buffs are optional. When they are absent no healing can be offered, but the raid entries
    // for the player's own record still have to come, which is what the else branch below sees to.
    const auto& buffs = f.user.m_fields.get<boost::optional<AmfLongMap<BuffData>>>(kBuffs);
    bool own = false;
    // Whichever way is taken, "own" ends up true exactly when the record is the player's own and
    // the interface is not hidden.
    if (buffs && !f.hidden) {
        if (f.self) {
            own = true;
        } else {
            for (const auto& entry : *buffs)
                if (entry.second.m_fields.getInt(kBuffInjuryId) != 0) {
                    // One injury is enough for the row, so the search stops at the first buff with
                    // an injury id other than 0.
                    add(Action::HealPlayer);
                    break;
                }
        }
    } else {
        own = f.self && !f.hidden;
    }
    // On his own record the player manages his own membership: create a raid when in none,
    // otherwise dissolve or leave it.
    if (own) {
        if (!f.inRaid) {
            if (!f.me->hasNoPartyBuff()) add(Action::CreateRaid);
        } else if (f.raidLeader) {
            add(Action::DissolveRaid);
            // A leader alone in the raid has nobody to hand it to, so with 1 member he can only
            // dissolve it, and from 2 members on he may also leave.
            if (f.me->getHeroRaid().getMembers().size() >= 2) add(Action::LeaveRaid);
        } else {
            add(Action::LeaveRaid);
        }
        // Ends here, as inviting, removing and passing the lead concern other players.
        return;
    }
    // What follows is the raid leader's handling of somebody else. A hidden interface also ends
    // here, including for the player's own record.
    if (!f.inRaid || f.hidden || !f.raidLeader) return;
    if (f.inMyRaid) {
        add(Action::RemoveFromRaid);
        add(Action::RaidLeadership);
    } else if (f.user.m_fields.getString(kRaidId).empty()) {
        add(Action::InviteToRaid);
    }
}

void addPartyEntries(const Facts& f, std::map<int, UserMenuEntry>& out) {
    auto add = [&out](Action action) { out.emplace(static_cast<int>(action), makeEntry(action)); };
    const PartyVO& party = f.me->getParty();
    const int userLevel = f.user.m_fields.getInt(kLevel);
    bool clanInvitePossible = false;
    // Also taken for the player's own record while hidden or invisible. The tests inside then let
    // nothing through, so that record gets no party entries.
    if (!f.self || f.hidden || f.invisible) {
        if (f.inParty && !f.hidden && !f.invisible && f.partyLeader && f.manualMode) {
            if (!f.inMyParty) {
                const PartyTpl* tpl = f.partyTpl;
                // Example: with the level difference in use and a maximum of 3, a player of level
                // 10 may invite levels 7 to 13, and level 14 does not fit. The subtraction is done
                // in 64 bits, so that extreme levels cannot overflow an int.
                const bool levelFits =
                    !tpl || !tpl->m_fields.getBool(kPartyTplUseLevelDiff) ||
                    std::abs(std::int64_t{f.level} - userLevel) <= tpl->m_fields.getInt(kPartyTplMaxLevelDiff);
                // A full party invites nobody: with a maximum of 5 and 5 members the row is left
                // out. Without a template the maximum is unknown, and the row is left out too.
                if (userLevel >= partySettingsMinLevel() && tpl &&
                    party.getMembersCount() < tpl->m_fields.getInt(kPartyTplMaxUserCnt) && levelFits)
                    add(Action::InviteToParty);
            } else {
                // Both entries are for members the leader already has, so they never appear next
                // to the invitation.
                add(Action::RemoveFromParty);
                add(Action::PartyLeadership);
            }
        }
        // Only the player's side of the clan invitation is settled here: he must be in a clan and
        // either lead it or hold the "accept" permission. The target's side is tested at the end.
        if (!f.self)
            clanInvitePossible = (f.clanLeader || f.me->hasClanPermission("accept")) && f.me->hasClan() &&
                                 !f.hidden && !f.invisible;
    } else if (!f.inParty) {
        // Measured by the player's own level, since here the record is his own.
        if (f.level >= partySettingsMinLevel()) add(Action::CreateParty);
    } else if (f.manualMode) {
        if (f.partyLeader) {
            add(Action::DissolveParty);
            // As with the raid, a leader without other members can only dissolve.
            if (party.getMembersCount() >= 2) add(Action::LeaveParty);
        } else {
            add(Action::LeaveParty);
        }
    }
    // The target's side: of the player's kind, in no clan, and at least of the level the clan
    // settings ask for.
    if (clanInvitePossible && !f.inMyClan && f.user.m_fields.getInt(kKind) == f.kind &&
        clanIdOf(f.user) == 0 &&
        userLevel >= World::getInstance()->getClanSettings().m_fields.getInt(kClanSettingsMinLevel))
        add(Action::InviteToClan);
}

// ---- the actions ---------------------------------------------------------------------------------

std::shared_ptr<MainGUI> mainScreen() {
    return World::getInstance()->getMainGUI();
}

/// The refusal alert: "Внимание", the text and one green "Закрыть".
void refuse(const char* text) {
    // Without the main screen the refusal is dropped silently; the action is not run either way.
    const std::shared_ptr<MainGUI> gui = mainScreen();
    if (!gui) return;
    gui->showAlert(Utils::localizeText("Внимание"), Utils::localizeText(text),
                   {GUIAlertButtonWithTag(nullptr, Utils::localizeText("Закрыть"), "Green", 0)}, false, true,
                   nullptr);
}

/// The confirmation window: the text (already localized and filled) in bold "standart" normal
/// font, smiles off, "Да" running the action and "Нет" closing.
void confirm(const char* title, const std::string& text, std::function<void()> onYes) {
    // Without the main screen the question cannot be asked, so onYes is not run.
    const std::shared_ptr<MainGUI> gui = mainScreen();
    if (!gui) return;
    auto view = GUICustomRichTextView::create(0.f, 0.f);
    view->setLayoutAlign(0x14);
    view->setAutoHeight(true);
    view->setAutoWidth(true);
    RichTextStyle style(true, Gui::getNamedColor("standart"), Gui::getNormalFontPath());
    // A nick carrying "(" must not turn into a smile.
    style.m_smilesAllowed = false;
    view->pushStyle(style);
    view->setText(text);
    Gui::Message::MessageParams params;
    params.content = view;
    params.title = Utils::localizeText(title);
    params.yesCaption = Utils::localizeText("Да");
    params.noCaption = Utils::localizeText("Нет");
    // Runs when the player answers, long after this call has returned. A callback must therefore
    // own what it uses: capture by value, and no reference to the record or to Facts.
    params.onYes = std::move(onYes);
    gui->showMessage(params);
}

/// The localized text with the other player's nick, made plain text, in its "%s".
std::string withNick(const char* text, const std::string& nick) {
    // Only the shown text takes the converted nick. Requests to the server are sent with the nick
    // as it stands in the record.
    return formatString(Utils::localizeText(text), RichText::markupNick(nick));
}

/// The localized text followed by the party-bag warning while the party holds undistributed loot.
std::string withPartyBagWarning(const char* text) {
    std::string out = Utils::localizeText(text);
    // Shared by dissolving and leaving the party, the two steps after which the player no longer
    // has its bag.
    if (!World::getInstance()->getUserVO()->getParty().getItems().empty())
        out += "\n" + Utils::localizeText("Внимание: в рюкзаке группы имеются нераспределенные предметы!");
    return out;
}

// Switches the recipients already in the input to the wanted mode before adding the new one, so
// that a message is not half private. With A and B addressed publicly, writing privately to C
// turns A and B private and adds C as private.
void writeTo(const std::string& nick, bool isPrivate) {
    const std::shared_ptr<MainGUI> gui = mainScreen();
    const std::shared_ptr<GUIChatPanel> panel = gui ? gui->getChatPanel() : nullptr;
    const std::shared_ptr<GUIRichChatEdit> input = panel ? panel->getInput() : nullptr;
    // Without an input there is nothing to address, and the chat is not opened either.
    if (!input) return;
    const int kind = isPrivate ? 1 : 0;
    bool listed = false;
    for (const auto& recipient : input->getRecipients()) {
        auto box = std::dynamic_pointer_cast<GUIChatUserBox>(recipient);
        // Recipients of another widget type are left as they are.
        if (!box) continue;
        // Boxes already in the wanted mode are not touched.
        if ((box->getKind() == 1) != isPrivate) box->setKind(kind);
        if (box->getNick() == nick) listed = true;
    }
    // A nick that is already among the recipients is not added a second time; its mode was set in
    // the loop.
    if (!listed) input->addRecipient(GUIChatUserBox::create(input, nick, kind), true);
    openModule("chat", EventParams());
}

// The refusals come first, as the row can be shown where an assault is not allowed. After that the
// same two shortcuts as in attackOffered() send the attack at once, and every other case goes
// through the attack dialog.
void attack(const Facts& f) {
    if (f.punished) {
        refuse("Нападение запрещено при наличии наказания");
    } else if (!GUIAttackUserDialog::isAssaultAllowedHere()) {
        refuse("Невозможно атаковать в данной локации");
    } else if (isDeathmatchHere(f) ||
               f.me->getActiveEvents().hasFreeAssaultsForLevel(f.user.m_fields.getInt(kLevel))) {
        ScriptClient::attackUser(f.nick);
    } else if (const std::shared_ptr<MainGUI> gui = mainScreen()) {
        // The dialog gets a copy of the record on the heap, as the menu that owns the original
        // closes after the action.
        gui->openAttackUserDialog(std::make_shared<BaseUser>(f.user), nullptr);
    }
}

void deposeCaptain(const Facts& f) {
    // 0 without a template, though the row is offered only when a template gives a price above 0.
    const int price = f.partyTpl ? f.partyTpl->m_fields.getInt(kPartyTplLeadershipPrice) : 0;
    // Copied here because the callback outlives both this call and the Facts.
    const std::string myNick = f.me->getNick();
    const std::string nick = f.nick;
    confirm(
        "Бунт на корабле",
        formatString(Utils::localizeText("Вы уверены, что хотите свергнуть капитана за\n{MONEY %s}?"), price),
        [myNick, nick, price] {
            // The money is compared when "Да" is pressed, since it can change while the window is
            // open. At a price of 50, having 49 brings the alert with the way to the bank, and
            // having 50 sends the request.
            if (World::getInstance()->getUserVO()->getMoney() < price) {
                if (const std::shared_ptr<MainGUI> gui = mainScreen())
                    gui->showAlert(Utils::localizeText("Недостаточно денег"),
                                   Utils::localizeText("Недостаточно денег, чтобы свергнуть капитана"),
                                   {GUIAlertButtonWithTag(nullptr, Utils::localizeText("Банк"), "Green",
                                                          MainGUI::kOpenBankTag),
                                    GUIAlertButtonWithTag(nullptr, Utils::localizeText("Закрыть"), "Red", 0)},
                                   false, true, nullptr);
                return;
            }
            // The captain is deposed by exchanging the two players' roles.
            ScriptClient::partyExchangeRoles(myNick, nick);
        });
}

void openClanPage(const BaseUser& user) {
    const std::string& title = clanOf(user).m_fields.getString(kClanTitle);
    // The page is found by the clan's title, so without one nothing is opened.
    if (title.empty()) return;
    MainGUI::openUrl(mainScreen(), title, linkResultUrl(kSettingsClanInfoUri, title), false, true);
}

// The healer's kit is asked for first, then a fight on either side: the player's own from the
// fight model, the target's from the fight id in the record. Only one refusal is shown at a time.
void heal(const Facts& f) {
    if (!f.me->isHealerMechWorn()) {
        refuse("Вам необходим набор лекаря");
        return;
    }
    if (f.fightInProgress || !f.user.m_fields.getString(kFightId).empty()) {
        refuse("Нельзя лечить находясь в бою");
        return;
    }
    const std::shared_ptr<MainGUI> gui = mainScreen();
    if (gui && gui->getHealerDialog()) gui->getHealerDialog()->requestHealInfo(f.user);
}

// Serves two menu actions: the flag chooses the wording of the refusal and is passed on to the
// dialog.
void curse(const Facts& f, bool machinoids) {
    if (f.punished) {
        refuse(machinoids ? "Вы не можете натравить машинойда при наличии наказания"
                          : "Вы не можете накладывать порчу при наличии наказания");
        return;
    }
    const std::shared_ptr<MainGUI> gui = mainScreen();
    if (gui && gui->getCurseUserDialog()) gui->getCurseUserDialog()->openFor(f.user.m_fields, machinoids);
}

// The order of the numbered steps does not decide the order of the rows: the map sorts by id. A
// step can be moved freely, but changing an action's id moves its row.
std::map<int, UserMenuEntry> buildEntries(const BaseUser& user) {
    std::map<int, UserMenuEntry> out;
    auto add = [&out](Action action) { out.emplace(static_cast<int>(action), makeEntry(action)); };
    const Facts f(user);
    const PropertyBag& record = user.m_fields;

    // 1. Moderation.
    for (Action action : {Action::Gag, Action::Prison, Action::Ungag})
        if (moderationAllowed(f, action)) add(action);
    // 2. Information.
    if (!f.hidden) add(Action::Info);
    // Information is also offered on the player's own record; comparing needs somebody else.
    if (!f.self && !f.hidden) add(Action::Compare);
    // 3. The ship crew's role.
    if (!f.inSeaFight && f.inParty && isCaptain(f.myRole) && !f.self && f.sameParty && f.shipCrew &&
        !f.me->getParty().getAssignableRoles(&user).empty())
        add(Action::SetRole);
    // 4. The ship.
    bool writing = true;
    // None of the ship entries is offered during a sea fight battleground.
    if (!f.inSeaFight) {
        if (f.inParty && isCaptain(f.myRole) && !f.self && f.sameParty && f.shipCrew && canPutAshore(f))
            add(Action::PutAshore);
        // There is no test for the player's own record here: what counts is that the record's
        // owner has a role and that there are candidates to swap with.
        if (f.inParty && isCaptain(f.myRole) && f.userRole && f.sameParty && f.shipCrew &&
            !f.me->getParty().getRoleSwapCandidates(user).empty())
            add(Action::SwapRoles);
        // The reverse view of the crew: the player is a member with a role but not the captain,
        // and the record is the captain's. Both have to be in the same clan and the template must
        // set a price, because the price is what the confirmation asks for.
        if (f.me->hasClan() && f.inParty && f.myRole && !isCaptain(f.myRole) && isCaptain(f.userRole) &&
            f.me->getClan()->findMember(f.nick) && f.me->hasClanPermission(f.nick, "shipwright") &&
            f.sameParty && f.shipCrew && f.partyTpl &&
            f.partyTpl->m_fields.getInt(kPartyTplLeadershipPrice) > 0)
            add(Action::DeposeCaptain);
        if (f.inParty) {
            if (f.self) {
                writing = false;
            } else if (isCaptain(f.myRole) && f.partyTpl && !f.manualMode && f.me->getDock().getId() != 0 &&
                       f.me->getDock().canInviteToShip()) {
                add(Action::InviteToShip);
            }
        }
    }
    // 5. Writing.
    if (writing && !f.self && !f.hidden) {
        add(Action::Write);
        add(Action::WritePrivately);
    }
    // 6. Attack and trade.
    if (!f.self) {
        // Unlike trading, an attack is offered even while the interface is hidden.
        if (attackOffered(f)) add(Action::Attack);
        if (!f.me->isTrading() && !f.fightInProgress && record.getBool(kOnline) && !f.hidden && !f.invisible)
            add(Action::Trade);
    }
    // 7. Friends and ignoring.
    if (!f.self && !f.hidden) {
        // No offer once the list is full: with a limit of 50, it is made at 49 friends and no
        // longer at 50. Removing a friend does not depend on the limit.
        if (f.isFriend)
            add(Action::RemoveFriend);
        else if (static_cast<int>(f.me->getFriends().size()) <
                 World::getInstance()->getSettings().m_fields.getInt(kSettingsFriendListMaxSize))
            add(Action::OfferFriendship);
        // Exactly one of the two is shown, so the row works as a switch.
        add(f.me->isIgnored(f.nick) ? Action::StopIgnoring : Action::Ignore);
    }
    // 8. The clan's page.
    if (clanIdOf(user) != 0 && !f.hidden) add(Action::ClanInfo);
    // 9. Gifts.
    if (!f.self && !f.hidden) {
        // The personal gift needs no clan; the clan gift appears beside it when the target has
        // one.
        add(Action::Gift);
        if (clanIdOf(user) != 0) add(Action::ClanGift);
    }
    // 10, 11. Curse and mechanoid.
    if (f.me->canCurse() && !f.self && !f.fightInProgress && record.getString(kFightId).empty() &&
        !f.inMyClan && !f.inMyParty)
        add(Action::Curse);
    // Differs from the curse in two tests: the target's own fight is not looked at, and a hidden
    // interface rules it out.
    if (f.me->canSendMechanoid() && !f.self && !f.fightInProgress && !f.inMyClan && !f.inMyParty && !f.hidden)
        add(Action::SetMechanoid);
    // 12. Healing and the raid.
    addRaidEntries(f, out);
    // 13. The party and the clan invitation.
    addPartyEntries(f, out);
    return out;
}

void runAction(int id, const BaseUser& user) {
    // The id comes from the bus as a plain int, so it is checked before the cast to the enum.
    if (id < kFirstAction || id > kLastAction) return;
    const auto action = static_cast<Action>(id);
    // Taken anew and not carried over from the menu, as party, raid or punishment may have changed
    // while it was open.
    const Facts f(user);
    // A local copy that the callbacks below capture by value.
    const std::string nick = f.nick;
    switch (action) {
        case Action::Prison:
        case Action::Gag:
        case Action::Ungag: {
            // Bus 354 carries only an id: the entry's own rule is checked again.
            if (!moderationAllowed(f, action)) return;
            const char* page = action == Action::Prison ? "prison" : action == Action::Gag ? "gag" : "ungag";
            // The action becomes the admin module's page, and the nick says whom it is about.
            openModule("admin", EventParams{{"page", std::string(page)}, {"nick", nick}});
            break;
        }
        case Action::WritePrivately:
        case Action::Write:
            writeTo(nick, action == Action::WritePrivately);
            break;
        case Action::Attack:
            attack(f);
            break;
        case Action::Info:
            f.me->requestUserPubData(nick, false);
            break;
        case Action::Compare:
            // The row is not offered on the player's own record; the test keeps the same rule for
            // ids that arrive in another way.
            if (!f.self) f.me->requestUserPubData(nick, true);
            break;
        case Action::OfferFriendship:
            ScriptClient::sendFriendRequest(nick);
            break;
        case Action::RemoveFriend:
            confirm("Удаление из списка друзей",
                    withNick("Вы уверены, что хотите удалить\nиз списка друзей игрока \"%s\"?", nick),
                    [nick] { ScriptClient::removeFriend(nick); });
            break;
        case Action::CreateRaid:
        case Action::InviteToRaid:
            // One request serves both: with the player's own nick it creates a raid, with another
            // nick it invites.
            ScriptClient::sendRaidRequest(action == Action::CreateRaid ? f.me->getNick() : nick);
            break;
        case Action::DissolveRaid:
            confirm("Расформирование рейда",
                    Utils::localizeText("Вы уверены, что хотите расформировать рейд?"),
                    [] { ScriptClient::dissolveRaid(); });
            break;
        case Action::LeaveRaid:
            // The row appears only on the player's own record, so the nick removed here is his
            // own. The leader gets a longer text, because his role passes to another member.
            confirm(
                "Выход из рейда",
                Utils::localizeText(f.raidLeader ? "Вы уверены, что хотите выйти из рейда?\nЛидерство рейда "
                                                   "будет передано случайному участнику."
                                                 : "Вы уверены, что хотите выйти из рейда?"),
                [nick] {
                    // The local raid goes only when the removal was sent.
                    if (ScriptClient::removeRaidMember(nick) >= 0)
                        World::getInstance()->getUserVO()->resetRaid();
                });
            break;
        case Action::RemoveFromRaid:
            confirm("Исключение из рейда",
                    withNick("Вы уверены, что хотите исключить\n из рейда участника \"%s\"?", nick),
                    [nick] { ScriptClient::removeRaidMember(nick); });
            break;
        case Action::RaidLeadership:
            confirm("Передача лидерства",
                    withNick("Вы уверены, что хотите передать лидерство\nучастнику \"%s\"?", nick),
                    [nick] { ScriptClient::changeRaidLeader(nick); });
            break;
        case Action::CreateParty:
        case Action::InviteToParty:
            // A punishment does not hide either row, so the refusal is given here. For creation
            // the nick is the player's own, as that row is offered only on his own record.
            if (f.punished)
                refuse("В данный момент Вы не можете создать группу");
            else
                ScriptClient::sendPartyRequest(nick);
            break;
        case Action::DissolveParty:
            confirm("Расформирование группы",
                    withPartyBagWarning("Вы уверены, что хотите расформировать группу?"),
                    [] { ScriptClient::dissolveParty(); });
            break;
        case Action::LeaveParty:
            // Again the player's own nick. The text depends on whether he leads the party and
            // gains a warning when the bag holds items.
            confirm("Выход из группы",
                    withPartyBagWarning(f.partyLeader
                                            ? "Вы уверены, что хотите выйти из группы?\nЛидерство группы "
                                              "будет передано случайному участнику."
                                            : "Вы уверены, что хотите выйти из группы?"),
                    [nick] {
                        // The local party goes only when the removal was sent.
                        if (ScriptClient::removePartyMember(nick) >= 0)
                            World::getInstance()->getUserVO()->resetParty();
                    });
            break;
        case Action::RemoveFromParty:
            confirm("Исключение из группы",
                    withNick("Вы уверены, что хотите исключить\n из группы участника \"%s\"?", nick),
                    [nick] { ScriptClient::removePartyMember(nick); });
            break;
        case Action::PartyLeadership:
            confirm("Передача лидерства",
                    withNick("Вы уверены, что хотите передать лидерство\nучастнику \"%s\"?", nick),
                    [nick] { ScriptClient::changePartyLeader(nick); });
            break;
        case Action::InviteToShip:
            ScriptClient::sendShipInvite(nick);
            break;
        case Action::SetRole:
        case Action::SwapRoles:
            // Both actions share a dialog; the flag is true for assigning a role and false for
            // swapping.
            if (const std::shared_ptr<MainGUI> gui = mainScreen())
                gui->openChangeRoleDialog(user, action == Action::SetRole);
            break;
        case Action::PutAshore:
            // Putting somebody ashore is the same request as removing a party member; only the
            // question differs.
            confirm("Высадка на берег",
                    withNick("Вы уверены, что хотите высадить на берег игрока \"%s\"?", nick),
                    [nick] { ScriptClient::removePartyMember(nick); });
            break;
        case Action::DeposeCaptain:
            deposeCaptain(f);
            break;
        case Action::ClanInfo:
            openClanPage(user);
            break;
        case Action::InviteToClan:
            ScriptClient::sendClanRequest(nick);
            break;
        case Action::Trade:
            // The trade row is shown to a punished player as well, and the reason for the refusal
            // comes at the click.
            if (f.punished)
                refuse("На Вас наложен запрет торговли");
            else
                ScriptClient::tradeStart(nick);
            break;
        case Action::Curse:
        case Action::SetMechanoid:
            curse(f, action == Action::SetMechanoid);
            break;
        case Action::HealPlayer:
            heal(f);
            break;
        case Action::ClanGift:
        case Action::Gift:
            // Applies to both kinds of gift, whose rows are likewise shown in spite of a
            // punishment.
            if (f.punished) {
                refuse("Подарки дарить нельзя при наличии наказания");
            } else if (const std::shared_ptr<MainGUI> gui = mainScreen()) {
                // A clan is addressed by its title and a player by his nick; the flag tells the
                // window which of the two it got.
                if (action == Action::ClanGift)
                    gui->openGiftsWindow(clanOf(user).m_fields.getString(kClanTitle), true);
                else
                    gui->openGiftsWindow(nick, false);
            }
            break;
        case Action::Ignore:
            // Changing the ignore list asks for no confirmation, since the opposite row undoes it.
            f.me->addToIgnoreList(nick);
            break;
        case Action::StopIgnoring:
            f.me->removeFromIgnoreList(nick);
            break;
    }
}

}  // namespace usermenu

// The source has no influence on the entries: they follow from the record and the player's own
// state alone.
std::map<int, UserMenuEntry> UserMenuActions::buildEntries(const BaseUser& user,
                                                           std::shared_ptr<GUIWidget> /*source*/) {
    return usermenu::buildEntries(user);
}

void UserMenuActions::runAction(int id, const BaseUser& user) {
    usermenu::runAction(id, user);
}
