// The profile setters of the player's model: each stores its value and announces the change.
// Also the group records (party, raid, mentors), the window moments and the small operations
// other parts of the program call: fashion and mode requests, the guest limit, the re-enter
// alert, the low hit points check and the injury notice.
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/ModuleRequests.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/ClanRecords.h"
#include "user/UserFieldAccess.h"
#include "user/UserNotifications.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Party record fields.
constexpr std::uint8_t kProfilePartyIdField = 0;
constexpr std::uint8_t kProfilePartyTplIdField = 1;
constexpr std::uint8_t kProfilePartyLevelField = 2;
constexpr std::uint8_t kProfilePartyDropModeField = 3;
constexpr std::uint8_t kProfilePartyInstanceField = 4;
constexpr std::uint8_t kProfilePartyMembersField = 5;
constexpr std::uint8_t kProfilePartyItemsField = 6;
// Mode record fields.
constexpr std::uint8_t kProfileModeLangsField = 3;
constexpr std::uint8_t kProfileModeHideClanInfoField = 5;
// "settings" fields of the low hit points warning.
constexpr std::uint8_t kProfileLowHpLevelCap = 49;            // "lowHpWarningLevelCap"
constexpr std::uint8_t kProfileLowHpPercent = 50;             // "lowHpWarningPercent"
constexpr std::uint8_t kProfileFoodAutoUseGroup = 51;         // "foodAutoUseGroupId"
constexpr std::uint8_t kProfileItemTplAutoUseGroupField = 6;  // item template "autoUseGroupId"
// Buff record and injury template fields.
constexpr std::uint8_t kProfileBuffIdField = 0;
constexpr std::uint8_t kProfileBuffInjuryIdField = 5;
constexpr std::uint8_t kProfileInjurySlotField = 3;
// The only injury slot for which checkInjuryBuff raises a notice.
constexpr int kProfileCurseInjurySlot = 47185;
// The code alert buttons report (with the main screen's action that starts a new sign-in).
constexpr int kProfileAlertButtonCode = 323;

}  // namespace

void UserVO::setKind(int kind) {
    m_data->m_kind = kind;
    // Posted even when the kind is unchanged, so handlers must cope with repeats.
    Model::getInstance()->post(BusEvent::kKindChanged, {{"kind", kind}});
}

void UserVO::setLevel(int value) {
    Data& d = *m_data;
    // A level of 0 never overwrites a known one, and a repeated level sends no event.
    if (value == 0 || value == d.m_level) return;
    // Worked out before m_level is overwritten. Going from 5 to 6 is a level up; 0 to 6 is not,
    // since the first level is merely being loaded, and neither is 6 to 5 or any change during a
    // reinit. The event is still sent in those cases, with levelUp false.
    const bool levelUp = d.m_level > 0 && value > d.m_level && !d.m_reinitProcess;
    d.m_level = value;
    Model::getInstance()->post(BusEvent::kLevelChanged, {{"level", value}, {"levelUp", levelUp}});
}

void UserVO::setExp(int value) {
    m_data->m_exp = value;
    Model::getInstance()->post(BusEvent::kExpChanged, {{"exp", value}});
}

void UserVO::setRank(int value) {
    Data& d = *m_data;
    const int old = d.m_rank;
    d.m_rank = value;
    // The value is stored in every case, but a step from or to 0 is silent, so loading the first
    // rank announces nothing.
    if (old != 0 && value != 0 && old != value)
        Model::getInstance()->post(BusEvent::kRankChanged, {{"rank", value}, {"rankUp", !d.m_reinitProcess}});
}

void UserVO::setRank2(int value) {
    Data& d = *m_data;
    const int old = d.m_rank2;
    d.m_rank2 = value;
    // The same condition as in setRank, applied to the second rank.
    if (old != 0 && value != 0 && old != value)
        Model::getInstance()->post(BusEvent::kRank2Changed,
                                   {{"rank2", value}, {"rank2Up", !d.m_reinitProcess}});
}

void UserVO::setHonor(int value) {
    m_data->m_honor = value;
    Model::getInstance()->post(BusEvent::kHonorChanged, {{"honor", value}});
}

void UserVO::setHonor2(int value) {
    m_data->m_honor2 = value;
    Model::getInstance()->post(BusEvent::kHonor2Changed, {{"honor2", value}});
}

void UserVO::setTrend(int value) {
    m_data->m_trend = value;
    Model::getInstance()->post(BusEvent::kTrendChanged, {{"trend", value}});
}

void UserVO::setAreaId(int value) {
    m_data->m_areaId = value;
    // Emptied before the event goes out, so a handler of the area change does not find the former
    // area's items. This happens even when the same area is set again.
    m_data->m_cpyItems.clear();
    Model::getInstance()->post(BusEvent::kAreaChanged, {{"areaId", value}});
}

void UserVO::setMoney(const Money& money) {
    Data& d = *m_data;
    d.m_money = money.getGame();
    const int real = money.getReal();
    // A negative real amount leaves the stored one alone, while the game amount above is taken as
    // it comes.
    if (real >= 0 && real != d.m_real) {
        const bool known = d.m_real >= 0;
        const int old = d.m_real < 1 ? 0 : d.m_real;
        d.m_real = real;
        // Going from 10 to 25 shows an income of 15. From a negative stored amount, which counts
        // as not yet known, 25 is stored without a notice, and so is a drop from 25 to 10.
        if (known && real > old) showMoneyIncome(real - old, true);
    }
    // Sent even when neither amount changed, and after both are stored, so handlers read the final
    // values.
    Model::getInstance()->post(BusEvent::kMoneyChanged, {});
}

void UserVO::setItemPresets(const std::map<int, PropertyBag>& presets) {
    Data& d = *m_data;
    d.m_itemPresets.clear();
    // The key is the preset's own field 0, not the key of the incoming map. If two presets share
    // that number, the later one replaces the earlier.
    for (const auto& entry : presets) d.m_itemPresets[entry.second.getInt(0)] = entry.second;
    Model::getInstance()->post(BusEvent::kItemPresetsChanged, {});
}

// ---- group records and window moments ------------------------------------------------------

void UserVO::setParty(const PropertyBag& party) {
    PartyVO& vo = m_data->m_party;
    // Handled before the id test, so a record without an id can still mark the party as an
    // instance one. A false flag does not clear the mark.
    if (party.getBool(kProfilePartyInstanceField)) vo.setInstance(true);
    const std::string& id = party.getString(kProfilePartyIdField);
    // Without an id the rest of the party stays as it was and no event is sent.
    if (id.empty()) return;
    vo.setId(id);
    vo.setTplId(party.getInt(kProfilePartyTplIdField));
    vo.setLevel(party.getInt(kProfilePartyLevelField));
    vo.setDropMode(party.getInt(kProfilePartyDropModeField));
    vo.setItems(party.get<AmfMap<PartyItem>>(kProfilePartyItemsField));
    std::vector<BaseUser> members;
    for (const auto& entry : party.get<AmfLongMap<BaseUser>>(kProfilePartyMembersField))
        members.push_back(entry.second);
    // A record that brings no members keeps the earlier member list, whereas the items above are
    // replaced even by an empty map.
    if (!members.empty()) vo.setMembers(members);
    Model::getInstance()->post(BusEvent::kPartyChanged, {});
}

void UserVO::setRaid(const RaidType& raid) {
    HeroRaid& record = m_data->m_heroRaid;
    record.setId(raid.getId());
    std::vector<BaseUser> members;
    for (const auto& entry : raid.m_members) members.push_back(entry.second);
    // Unlike setParty, an empty member list is stored too and clears the former one.
    record.setMembers(members);
    Model::getInstance()->post(BusEvent::kRaidChanged, {});
}

void UserVO::setMentors(const std::map<int, PropertyBag>& members) {
    std::vector<PropertyBag>& mentors = m_data->m_mentors;
    mentors.clear();
    // The map is walked by ascending key, so the mentors end up in that order; the keys themselves
    // are not kept.
    for (const auto& entry : members) mentors.push_back(entry.second);
    Model::getInstance()->post(BusEvent::kMentorsChanged, {{"type", std::string("mentorsInfo")}});
}

void UserVO::removeMentorsTicket(int id) {
    m_data->m_mentorTickets.erase(id);
    // Sent even when there was no ticket with that id, since erasing a missing key does nothing.
    Model::getInstance()->post(BusEvent::kMentorTicketRemoved, {{"id", id}});
}

void UserVO::removeFarmPoint(int id) {
    // No event follows, so nothing is told of the removal from here.
    m_data->m_farmPoints.erase(id);
}

void UserVO::setAdminWindowSeen() {
    // Takes the server clock and is stored before the event, so handlers already see the new time.
    m_data->m_complaintsSeenTime = getServerTime();
    Model::getInstance()->post(BusEvent::kAdminWindowSeen, {});
}

void UserVO::setMentorsWindowSeen() {
    m_data->m_mentorTicketsSeenTime = getServerTime();
    Model::getInstance()->post(BusEvent::kMentorsWindowSeen, {});
}

void UserVO::setEventPanelId(int id) {
    m_data->m_eventFollowTarget = id;
    // The event carries no id; a handler has to read m_eventFollowTarget from the model, which is
    // why it is stored first. This one goes through dispatch, where the other setters use post.
    Model::getInstance()->dispatch(BusEvent::kEventFollowTarget, {});
}

// ---- requests of the player's choices --------------------------------------------------------

int UserVO::setFashion(int fashionId, int fashionBgId) {
    const int seq = ScriptClient::setFashion(fashionId, fashionBgId);
    // A refused command leaves the earlier request (if any) as it was.
    if (seq < 0) return seq;
    Data& d = *m_data;
    // The two ids and the sequence number are written together, so the number belongs to the ids
    // beside it. A later accepted request replaces all three.
    d.m_pendingFashionId = fashionId;
    d.m_pendingFashionBgId = fashionBgId;
    d.m_pendingFashionSeq = seq;
    return seq;
}

void UserVO::setHideClanInfo(bool hide) {
    // The local mode changes at once, without waiting for an answer to the command; setChatLangs
    // works the same way.
    m_data->m_mode[kProfileModeHideClanInfoField] = hide;
    ScriptClient::setMode("hideClanInfo", hide ? 1 : 0);
}

void UserVO::setChatLangs(int langs) {
    m_data->m_mode.setInt(kProfileModeLangsField, langs);
    ScriptClient::setMode("langs", langs);
}

// ---- alerts, warnings and notices -------------------------------------------------------------

void UserVO::onGuestLimit() {
    // The guest's time is over: the registration window (nothing before the main screen made it).
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI()) gui->openGuestRegistrationWindow();
}

void UserVO::showReenterAlert(bool withCancel) {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    auto reenter = [] {
        // The sender is reset before the main screen is told to exit.
        CommandSender::getInstance()->reset(0);
        // The screen is fetched again when the button is pressed. The handler captures nothing, so
        // the alert does not keep the main screen alive, and a press after the screen is gone only
        // resets the sender.
        if (std::shared_ptr<MainGUI> screen = World::getInstance()->getMainGUI())
            GUIWidget::notifyTarget(screen.get(), nullptr, MainGUI::kGameExitTag, kProfileAlertButtonCode,
                                    UiEventPoint());
    };
    std::list<GUIAlertButtonWithTag> buttons;
    buttons.emplace_back(reenter, Utils::localizeText("Заново войти в игру"), "Green", 0);
    // This button has no handler of its own, so choosing it does not reset the sender.
    if (withCancel) buttons.emplace_back(nullptr, Utils::localizeText("Отмена"), "Red", 0);
    const char* text = withCancel ? "Сервер при входе требует заново войти в игру(неверный cid).\n<font "
                                    "color=#0xB10000>При отмене стабильность игры не гарантируется.</font>"
                                  : "Сервер требует заново войти в игру";
    gui->showAlert(Utils::localizeText("Информация"), Utils::localizeText(text), buttons, true, true,
                   nullptr);
}

bool UserVO::needsLowHpWarning() const {
    const PropertyBag& settings = World::getInstance()->getSettings().m_fields;
    const int levelCap = settings.getInt(kProfileLowHpLevelCap);
    // A cap below 1 turns the warning off; with a cap of 10, level 10 can still be warned and
    // level 11 cannot.
    if (levelCap < 1 || m_data->m_level > levelCap) return false;
    const int percentCap = settings.getInt(kProfileLowHpPercent);
    if (percentCap <= 0) return false;
    const int maxHp = getMaxHp();
    // No maximum yet: nothing to compare against.
    if (maxHp <= 0) return false;
    // The casts to float keep the fraction: 50 of 200 hit points gives 25.5 with the added half,
    // where integer division would give 0.
    const int percent =
        Utils::serverInt(static_cast<float>(getHp()) / static_cast<float>(maxHp) * 100.0f + 0.5f);
    // The limit itself is not low: with a cap of 30, a percent of 30 ends here and 29 goes on.
    if (percent >= percentCap) return false;
    const int foodGroup = settings.getInt(kProfileFoodAutoUseGroup);
    for (const auto& entry : m_data->m_autoUseItemTpls) {
        const PropertyBag* tpl = UserFieldAccess::itemTplFields(entry.second);
        // One auto-use item of the food group is enough to suppress the warning. Entries whose
        // template is not found are passed over.
        if (tpl && tpl->getInt(kProfileItemTplAutoUseGroupField) == foodGroup) return false;
    }
    return true;
}

void UserVO::checkInjuryBuff(const PropertyBag& buff) {
    const int injuryId = buff.getInt(kProfileBuffInjuryIdField);
    // The buff must not be in m_buffs yet when this is called: one that is already there counts as
    // known and raises no second notice. An injury id of 0 means the buff has no injury.
    if (injuryId == 0 || m_data->m_buffs.count(buff.getInt(kProfileBuffIdField)) != 0) return;
    World* world = World::getInstance();
    const auto* injury = world->getInjuryTpl(injuryId);
    if (!injury || injury->m_fields.getInt(kProfileInjurySlotField) != kProfileCurseInjurySlot) return;
    // While there is no main screen the notice is dropped, not kept for later.
    if (std::shared_ptr<MainGUI> gui = world->getMainGUI())
        gui->addNotification(UserNotifications::createCurse(injuryId));
}
