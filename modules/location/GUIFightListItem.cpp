/*
 * Turns one fight record into a list row and turns clicks on that row into commands. The
 * constructor builds the body first (a team column on each side of a centre column), then fills
 * the columns with member lines and adds the title bar last. While the centre column is built, the
 * record and any farm point data decide between help buttons, a join button or a closed notice,
 * and m_assault keeps part of that choice for later clicks. Clicks arrive in onWidgetEvent, which
 * sends an attack, posts a bus event or opens a popup. After construction, update keeps the
 * running time fresh.
 */
#include "modules/location/GUIFightListItem.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "game/script/ScriptClient.h"
#include "gui/DefaultStyles.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/location/AreaBattlesProvider.h"
#include "modules/location/FarmPointKinds.h"
#include "modules/location/GUIPersList.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/GUIAuctionButton.h"
#include "records/UserRecords.h"
#include "user/ClanVO.h"
#include "user/UserFarmPointVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Participant record fields.
constexpr PropertyBag::Field kRowPersBot = 1;
constexpr PropertyBag::Field kRowPersBotTplId = 2;
constexpr PropertyBag::Field kRowPersClan = 3;
constexpr PropertyBag::Field kRowPersKind = 4;
constexpr PropertyBag::Field kRowPersNick = 5;
constexpr PropertyBag::Field kRowPersLevel = 6;
constexpr PropertyBag::Field kRowPersRank = 7;
constexpr PropertyBag::Field kRowPersRank2 = 8;
constexpr PropertyBag::Field kRowPersTeam = 9;
// Participants with this field set are passed over when chooseIcon looks for a flagman.
constexpr PropertyBag::Field kRowPersUnbound = 13;
constexpr PropertyBag::Field kRowPersInvis = 14;
// BaseUser fields.
constexpr PropertyBag::Field kRowUserId = 0;
// Participant and BaseUser records number the same facts differently: level is 6 in a participant
// but 4 here. Fields therefore have to be mapped one by one and cannot be copied across by number.
constexpr PropertyBag::Field kRowUserInvis = 1;
constexpr PropertyBag::Field kRowUserNick = 2;
constexpr PropertyBag::Field kRowUserLevel = 4;
constexpr PropertyBag::Field kRowUserRank = 5;
constexpr PropertyBag::Field kRowUserRank2 = 6;
constexpr PropertyBag::Field kRowUserKind = 8;
constexpr PropertyBag::Field kRowUserClan = 11;
constexpr PropertyBag::Field kRowUserOnline = 16;
// Static records.
constexpr PropertyBag::Field kRowFightIconPath = 0;   // "fightIcons" "urlMobile"
constexpr PropertyBag::Field kRowAssaultIdField = 0;  // "assaults" "id"
constexpr PropertyBag::Field kRowAssaultItemTpl = 1;  // "assaults" "itemTplId"

const char* const kRowSelectedPanel = "static/data/gui/tilesets/general/frames/panel_yellow_";
const char* const kRowTitlePanel = "static/data/gui/tilesets/general/frames/panel_yellow_top_with_line_";
const char* const kRowFlagIcon = "static/data/gui/icons/area_fights/bigFlagIcon.png";
const char* const kRowEpicIcon = "static/data/gui/icons/area_fights/bigEpicIcon.png";
const char* const kRowPvpIcon = "static/data/gui/icons/area_fights/bigPvpIcon.png";
const char* const kRowPveIcon = "static/data/gui/icons/area_fights/bigPveIcon.png";
const char* const kRowLineFont = "static/data/font/normal.fnt";

UserVO* rowUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

// A field the source lacks stays absent in the target as well, instead of being stored as a zero
// or an empty value.
void copyRowField(PropertyBag& to, PropertyBag::Field toField, const PropertyBag& from,
                  PropertyBag::Field fromField) {
    const auto it = from.find(fromField);
    if (it != from.end()) to.emplace(toField, it->second);
}

// Blanks pieces 7 to 9, the top edge, because the title bar standing on the body draws a panel of
// its own. Gives null when the tileset cannot be made, and buildBody then goes without that
// decoration.
std::shared_ptr<Tileset> rowPanelWithoutTop(const std::string& prefix, int key) {
    auto panel = Tileset::create(key, prefix, 8);
    if (!panel) return nullptr;
    for (int piece = 7; piece <= 9; ++piece) panel->setPiece(piece, "", false);
    return panel;
}

}  // namespace

/// The display name: the nick, else the monster template's title.
std::string GUIFightListItem::participantName(const PropertyBag& person) {
    const std::string& nick = person.getString(kRowPersNick);
    if (!nick.empty()) return nick;
    if (const BotTpl* tpl = records::lookupBotTpl(person.getInt(kRowPersBotTplId)))
        return tpl->m_fields.getString(1);
    return std::string();
}

// Translates a participant into the BaseUser form that GUIChatUser takes. With withInvis false the
// invisibility field is left out even if the participant has it.
BaseUser GUIFightListItem::memberRecord(const PropertyBag& person, bool withInvis) {
    BaseUser user;
    user.m_fields.emplace(kRowUserNick, participantName(person));
    copyRowField(user.m_fields, kRowUserLevel, person, kRowPersLevel);
    if (!person.getBool(kRowPersBot)) {
        if (withInvis) copyRowField(user.m_fields, kRowUserInvis, person, kRowPersInvis);
        copyRowField(user.m_fields, kRowUserRank, person, kRowPersRank);
        copyRowField(user.m_fields, kRowUserRank2, person, kRowPersRank2);
        copyRowField(user.m_fields, kRowUserKind, person, kRowPersKind);
        copyRowField(user.m_fields, kRowUserClan, person, kRowPersClan);
    }
    // Set for every participant, monsters included; it is not read from the record.
    user.m_fields.emplace(kRowUserOnline, true);
    return user;
}

GUIFightListItem::GUIFightListItem(const PropertyBag& record, int width) : m_record(record) {
    setSize(width, 0);
    setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    // Clicks on the row itself then reach onWidgetEvent with the row as sender, which is how a
    // selection is told from a button press.
    setTarget(this, 0);
    const int innerWidth = getInnerWidth();
    // buildBody must run before addMemberLines, since it creates the two team columns the lines go
    // into. The title bar comes last because a vertical frame stacks from the bottom, so the last
    // child stands on top.
    buildBody(innerWidth);
    addMemberLines();
    buildTitleBar(innerWidth);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    setAutoWidth(true);
    setAutoHeight(true);
}

GUIFightListItem::~GUIFightListItem() = default;

void GUIFightListItem::buildBody(int innerWidth) {
    // The title bar takes the 60 units subtracted here, so bar and body together come to 372
    // units. buildTeamColumn repeats this sum and has to change with it.
    const int height = S(372.f) - S(60.f);
    m_body = GUIFrame::create(innerWidth, height);
    m_body->setLayout(kLayoutHorizontal, 0);
    m_body->setLayoutAlign(kAlignLeft | kAlignTop);
    // The plain panel is number 0 and the selected one number 1. setSelected switches between them
    // by these numbers, and a new row starts with the plain one showing.
    if (auto plain = rowPanelWithoutTop(Gui::Default::getDarkYellowPanelTileset(), 0))
        m_body->addDecoration(plain);
    if (auto selected = rowPanelWithoutTop(kRowSelectedPanel, 1)) m_body->addDecoration(selected);
    m_body->hideDecoration(1);

    m_firstTeam = buildTeamColumn(innerWidth, true);
    m_secondTeam = buildTeamColumn(innerWidth, false);
    m_body->addChild(m_firstTeam);
    m_body->addChild(buildCentreColumn());
    m_body->addChild(m_secondTeam);
    addChild(m_body);
}

std::shared_ptr<GUIFrame> GUIFightListItem::buildTeamColumn(int innerWidth, bool first) {
    // The centre column takes 600 units and the teams share the rest. At a scale of 1, an inner
    // width of 2600 gives each team (2600 - 600) / 2 = 1000.
    auto column = GUIFrame::create((innerWidth - S(600.f)) / 2, S(372.f) - S(60.f));
    column->setLayout(kLayoutVertical, S(6.f));
    if (first) {
        column->setPadding(S(16.f), 0, 0, 0);
        column->setLayoutAlign(kAlignLeft | kAlignCenterY);
    } else {
        column->setPadding(0, 0, S(16.f), 0);
        column->setLayoutAlign(kAlignRight | kAlignCenterY);
    }
    return column;
}

// Takes the first three members of each team in record order and sorts just those. With levels 5,
// 9, 7 and 12 in the record, the lines show 9, 7 and 5 from top to bottom; the fourth member is
// left out despite the higher level.
void GUIFightListItem::addMemberLines() {
    // Holds pointers, not copies, so the participant records must stay in place until the lines
    // are built.
    std::vector<std::pair<int, const PropertyBag*>> teams[2];
    AreaBattlesProvider::forEachParticipant(m_record, [&teams](const PropertyBag& person) {
        const int team = person.getInt(kRowPersTeam);
        // Also guards the array index below: a team of 0 or 3 would fall outside the two lists.
        if (team != 1 && team != 2) return;
        auto& members = teams[team - 1];
        if (members.size() < 3) members.emplace_back(person.getInt(kRowPersLevel), &person);
    });
    for (int t = 0; t < 2; ++t) {
        auto& members = teams[t];
        // Rising level; a vertical frame stacks from the bottom, so the highest stands on top.
        std::stable_sort(members.begin(), members.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& member : members) {
            const PropertyBag& person = *member.second;
            const bool bot = person.getBool(kRowPersBot);
            auto line = GUIChatUser::create(memberRecord(person, true), bot ? 1 : 3, kRowLineFont,
                                            static_cast<int>(scaleToScreen(820.f)), 0);
            // An invisible player's line gets no info icon. Monster lines keep whatever
            // GUIChatUser set up.
            if (!bot) line->setShowInfoIcon(!person.getBool(kRowPersInvis));
            (t == 0 ? m_firstTeam : m_secondTeam)->addChild(line);
        }
    }
}

std::string GUIFightListItem::elapsedText() const {
    // The start time and the server clock must use the same unit. The fraction is dropped, so
    // 125.9 counts as 125.
    const double elapsed = getServerTime() - m_record.getDouble(kStarted);
    return Utils::formatDuration(Utils::serverInt(std::floor(elapsed)), false, 2);
}

void GUIFightListItem::buildTitleBar(int innerWidth) {
    auto bar = GUIFrame::create(innerWidth, S(60.f));
    bar->setLayout(kLayoutHorizontal, S(16.f));
    bar->setLayoutAlign(kAlignLeft | kAlignCenterY);
    bar->setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    if (auto panel = Tileset::create(0, kRowTitlePanel, 8)) bar->addDecoration(panel);

    const UserVO* user = rowUser();
    // While the interface is hidden for the player, both sides get the same name, so the title
    // does not tell who is fighting. Without a user the record's own title is used.
    const std::string title = user && user->isInterfaceHiddenForBg()
                                  ? localize("Морок") + " vs " + localize("Морок")
                                  : m_record.getString(kTitle);
    m_titleLabel = GUILabel::create(title, Gui::getNormalBoldFontPath(), 0, 0, false);
    m_titleLabel->setColor(Gui::getNamedColor("standart"));

    auto timeFrame = GUIFrame::createAutoSized();
    timeFrame->setLayout(kLayoutHorizontal, S(16.f));
    timeFrame->setLayoutAlign(kAlignRight | kAlignCenterY);
    m_timeLabel = GUILabel::create(elapsedText(), Gui::getNormalFontPath(), 0, 0, false);
    m_timeLabel->setColor(Gui::getNamedColor("standart"));
    timeFrame->addChild(m_timeLabel);

    bar->addChild(m_titleLabel);
    bar->addChild(timeFrame);
    addChild(bar);
}

// The first match wins: the record's own icon, then a flagman among the participants, then epic,
// then PvP, with PvE as the fallback. A fight marked both epic and PvP shows the epic icon.
std::string GUIFightListItem::chooseIcon() const {
    World* world = World::getInstance();
    // An icon id of 0 means the record names none. An id with no matching record falls through to
    // the checks below.
    if (const int iconId = m_record.getInt(kIconId)) {
        if (const FightIcon* icon = world->getFightIcon(iconId))
            return icon->m_fields.getString(kRowFightIconPath);
    }
    if (const UserVO* user = rowUser()) {
        bool flag = false;
        AreaBattlesProvider::forEachParticipant(m_record, [&](const PropertyBag& person) {
            // The callback cannot stop the walk, so once a flagman is found the remaining
            // participants are skipped here without a chat lookup.
            if (flag || person.getBool(kRowPersUnbound)) return;
            const BaseUser* seen = user->getChat().findUser(person.getString(kRowPersNick));
            // A participant counts as a flagman only if the player's chat data has a user with
            // that nick.
            if (seen && ChatVO::isFlagman(*seen)) flag = true;
        });
        if (flag) return kRowFlagIcon;
    }
    if (m_record.getBool(kEpic)) return kRowEpicIcon;
    if (m_record.getBool(kPvp)) return kRowPvpIcon;
    return kRowPveIcon;
}

std::shared_ptr<GUIWidget> GUIFightListItem::makeButton(const std::string& text) {
    auto button = GUIAuctionButton::createWithText(text, S(200.f), Gui::getSmallBoldFontPath());
    // A caption that wraps to more lines than the face holds makes the face taller, so the
    // stacked buttons stand apart instead of writing over each other.
    if (const auto& label = button->getLabel()) {
        const int needed = label->getHeight() + button->getPaddingTop() + button->getPaddingBottom();
        if (needed > button->getHeight()) button->setHeight(needed);
    }
    // onWidgetEvent recognises a button by comparing pointers, so each button made here has to be
    // kept in a member to have any effect.
    button->setTarget(this, 0);
    return button;
}

// Besides returning the column, this sets m_iconPath, m_assault and the button members. Those that
// do not apply stay null: a closed fight has neither help nor join buttons but keeps both show-all
// buttons.
std::shared_ptr<GUIFrame> GUIFightListItem::buildCentreColumn() {
    auto column = GUIFrame::createAutoSized();
    column->setAutoWidth(false);
    // Must equal the 600 units that buildTeamColumn leaves free.
    column->setSize(S(600.f), 0);
    column->setLayout(kLayoutVertical, S(16.f));
    column->setLayoutAlign(kAlignCenterX | kAlignTop);

    auto makeStack = [] {
        auto stack = GUIFrame::createAutoSized();
        stack->setLayout(kLayoutVertical, S(10.f));
        stack->setLayoutAlign(kAlignCenterX | kAlignTop);
        return stack;
    };
    auto iconRow = GUIFrame::createAutoSized();
    iconRow->setPadding(0, 0, 0, S(10.f));
    iconRow->setLayout(kLayoutHorizontal, S(10.f));
    iconRow->setLayoutAlign(kAlignCenterX | kAlignTop);
    auto leftStack = makeStack();
    auto rightStack = makeStack();
    m_iconPath = chooseIcon();
    auto icon = GUILazySprite::create(m_iconPath, 0.f);

    const std::string showAll = Utils::toUpper(localize("Показать всех")) + " (%1%)";
    // The count covers the whole team, not just the three members shown: a team of 7 gives "(7)".
    m_showAll1 = makeButton(formatString(showAll, countTeamMembers(true)));
    m_showAll2 = makeButton(formatString(showAll, countTeamMembers(false)));

    if (m_record.getBool(kClosed)) {
        m_closedLabel = GUILabel::create(localize("Закрытый бой.\nВмешаться нельзя."),
                                         Gui::getNormalBoldFontPath(), column->getInnerWidth(), 1, false);
        m_closedLabel->setColor(Gui::getNamedColor("standart"));
        column->addChild(m_closedLabel);
    } else {
        ButtonPlan plan;
        // A nonzero assault id turns on both assault and help. A deathmatch without one gives help
        // buttons that attack without an assault. With neither, the join button appears.
        plan.assault = m_record.getInt(kAssaultId) != 0;
        plan.help = plan.assault || m_record.getBool(kDeathmatch);
        // The result can be ignored because the plan is left untouched when the answer is false.
        if (m_record.getInt(kFarmPointId) != 0) checkFarmPointFight(plan);
        // Kept for requestHelp, which needs it when a help button is clicked.
        m_assault = plan.assault;
        if (plan.help) {
            m_help1 = makeButton(Utils::toUpper(localize("Помочь 1й команде")));
            m_help2 = makeButton(Utils::toUpper(localize("Помочь 2й команде")));
            m_help1->setVisible(plan.show1);
            m_help2->setVisible(plan.show2);
            leftStack->addChild(m_help1);
            rightStack->addChild(m_help2);
        } else {
            m_join = makeButton(Utils::toUpper(localize("Вступить в бой")));
            column->addChild(m_join);
        }
    }
    // Added after the help buttons, so they stand above them in the bottom-up stacks. In the same
    // way the icon row ends up above the join button or the closed notice.
    leftStack->addChild(m_showAll1);
    rightStack->addChild(m_showAll2);
    iconRow->addChild(leftStack);
    iconRow->addChild(icon);
    iconRow->addChild(rightStack);
    column->addChild(iconRow);
    return column;
}

// Replaces the plan made from the record if the player or the player's clan knows this farm point.
// The cases are tried in order and the first that fits decides.
bool GUIFightListItem::checkFarmPointFight(ButtonPlan& plan) const {
    const UserVO* user = rowUser();
    if (!user) return false;
    const int id = m_record.getInt(kFarmPointId);
    const auto areaPoint = user->findAreaFarmPoint(id);
    const auto ownPoint = user->findFarmPoint(id);
    std::shared_ptr<UserFarmPointVO> clanArea;
    std::shared_ptr<UserFarmPointVO> clanOwn;
    if (const ClanVO* clan = user->getClan(); clan && user->getClanId() != 0) {
        clanArea = clan->findAreaFarmPoint(id);
        clanOwn = clan->findFarmPoint(id);
    }
    if (!areaPoint && !ownPoint && !clanArea && !clanOwn) return false;

    // From here the record's assault and deathmatch fields no longer count. A return without
    // further changes means a plain join button.
    plan = ButtonPlan();
    // The player's own point, matched by the owner's nick, gets the join button.
    if (areaPoint && ownPoint && areaPoint->getOwner().m_fields.getString(kRowUserNick) == user->getNick())
        return true;
    // An area point that carries a fight id offers help to both teams, each through an assault.
    if (areaPoint && !areaPoint->getFightId().empty()) {
        plan.help = true;
        plan.assault = true;
        return true;
    }
    if (clanArea && isClanWarFarmPoint(clanArea->getTemplate()) &&
        clanArea->getOwner().m_fields.getInt(kRowUserId) != 0)
        return true;
    if (clanArea && isSidiansFarmPoint(clanArea->getTemplate())) {
        plan.help = true;
        const auto& defender = clanArea->getTeamDefender();
        const auto& pretender = clanArea->getTeamPretender();
        // The optional tests for presence, not value: a defender team of 0 still wins over a
        // pretender team of 2, and the next check then offers both sides.
        const boost::optional<int> team = defender ? defender : pretender;
        if (!team || *team == 0) {
            plan.assault = true;
            return true;
        }
        // With no defender and a pretender team of 2, only the second help button shows and it
        // needs an assault. With a defender team of 1 and no pretender, only the first shows and
        // no assault is needed.
        plan.show1 = *team == 1;
        plan.show2 = *team == 2;
        plan.assault = pretender && *pretender != 0;
    }
    return true;
}

int GUIFightListItem::countTeamMembers(bool firstTeam) const {
    const int wanted = firstTeam ? 1 : 2;
    int count = 0;
    AreaBattlesProvider::forEachParticipant(m_record, [&](const PropertyBag& person) {
        if (person.getInt(kRowPersTeam) == wanted) ++count;
    });
    return count;
}

// Follows the order of the automatic-use list. The first item there that belongs to an assault
// settles the result: if the bag holds none of it the answer is 0, and later items are not tried.
int GUIFightListItem::findAutoUseAssault() {
    const UserVO* user = rowUser();
    if (!user) return 0;
    const auto& assaults = World::getInstance()->getAssaults();
    for (const auto& entry : user->getAutoUseItemTpls()) {
        const int itemTplId = entry.first;
        for (const auto& assault : assaults) {
            if (assault.second.m_fields.getInt(kRowAssaultItemTpl) != itemTplId) continue;
            if (user->getBag().countByTemplate(itemTplId, "bag") > 0)
                return assault.second.m_fields.getInt(kRowAssaultIdField);
            return 0;
        }
    }
    return 0;
}

void GUIFightListItem::update(float dt) {
    m_countdown -= dt;
    // The text is worked out anew from the server clock each time, so restarting at a full second
    // adds no drift, and one long frame costs a single refresh.
    if (m_countdown < 0.0) {
        m_timeLabel->setText(elapsedText());
        m_countdown = 1.0;
    }
    GUIFrame::update(dt);
}

void GUIFightListItem::setSelected(bool on) {
    GUIFrame::setSelected(on);
    if (on) {
        m_body->hideDecoration(0);
        m_body->showDecoration(1);
    } else {
        m_body->showDecoration(0);
        m_body->hideDecoration(1);
    }
}

void GUIFightListItem::attackAndClose(int team, int assaultId) {
    // A command the sender refused (-1, with its own alert) leaves the list open for another choice.
    if (ScriptClient::attack(m_record.getString(kId), team, assaultId) >= 0)
        Model::getInstance()->post(BusEvent::kAreaFightsClose, {});
}

// Without an assault the attack goes out at once. Otherwise an assault from the automatic-use
// items is taken if there is one, and failing that the player picks one in a dialog.
void GUIFightListItem::requestHelp(int team) {
    if (!m_assault) {
        attackAndClose(team, 0);
        return;
    }
    const int assaultId = findAutoUseAssault();
    if (assaultId != 0) {
        // Unlike the other two ways of attacking, this one posts no close event.
        ScriptClient::attack(m_record.getString(kId), team, assaultId);
        return;
    }
    MainGUI* gui = World::getInstance()->getMainGUI().get();
    if (!gui) return;
    // The callback may run after the list has replaced this row, so it captures a copy of the
    // record and not the row itself.
    const PropertyBag record = m_record;
    gui->openAttackUserDialog(nullptr, [record, team](int chosen) {
        if (ScriptClient::attack(record.getString(kId), team, chosen) >= 0)
            Model::getInstance()->post(BusEvent::kAreaFightsClose, {});
    });
}

void GUIFightListItem::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                     const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    if (sender == this) {
        // The row does not mark itself as selected; it only announces its fight id, and
        // setSelected has to be called from outside.
        Model::getInstance()->post(BusEvent::kAreaFightSelect, {{"id", m_record.getString(kId)}});
    } else if (sender == m_help1.get()) {
        requestHelp(1);
    } else if (sender == m_help2.get()) {
        requestHelp(2);
    } else if (sender == m_join.get()) {
        // Joining names no side: both the team and the assault id are 0.
        attackAndClose(0, 0);
    } else if (sender == m_showAll1.get() || sender == m_showAll2.get()) {
        const int team = sender == m_showAll1.get() ? 1 : 2;
        MainGUI* gui = World::getInstance()->getMainGUI().get();
        if (!gui) return;
        auto list = std::make_shared<GUIPersList>(m_record, team);
        list->init();
        PopupRequest request(Gui::kPopupFightListItem, list, sender->getSharedPtr());
        // The preferred side depends on the team: 2 for the first team's list and 1 for the
        // second's.
        request.preferredSides = {team == 1 ? 2 : 1};
        gui->showPopup(request);
    }
}
