/*
 * Lists the buffs on the player, or on a fighter during a fight, in a scrolling window with a line
 * naming their bearer. setBuffs stores the entries, works out the bearer, hooks up the sources of
 * later changes and marks the window dirty; the next update rebuilds the rows from the stored
 * entries. In a fight the changes arrive through the effects list of the shown fighter, outside it
 * through the model's buff event. Each row's description refreshes its own remaining time. Closing
 * drops entries, rows and listeners, so the window needs another setBuffs before it has buffs to
 * show again.
 */
#include "modules/fight_screen/GUIBuffsList.h"

#include <algorithm>
#include <cstdint>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/buffs/GUIBuffCell.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "records/BotTpl.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// BaseUser fields.
constexpr PropertyBag::Field kBuffsListUserId = 0;
// These constants are raw indexes into the records' property bags, so a wrong number would read or
// write another field without a compile error.
constexpr PropertyBag::Field kBuffsListUserNick = 2;
constexpr PropertyBag::Field kBuffsListUserClan = 11;
// BaseUser::Clan fields.
constexpr PropertyBag::Field kBuffsListClanTitle = 3;
constexpr PropertyBag::Field kBuffsListClanIcon = 4;
constexpr PropertyBag::Field kBuffsListClanEmblemId = 6;
// Static tables.
constexpr PropertyBag::Field kBuffsListEmblemIcon = 3;     // "clanEmblems" "icon"
constexpr PropertyBag::Field kBuffsListBotTitle = 1;       // "botTpls" "title"
constexpr PropertyBag::Field kBuffsListBotLevel = 4;       // "botTpls" "level"
constexpr PropertyBag::Field kBuffsListBotKind = 30;       // "botTpls" "kind"
constexpr PropertyBag::Field kBuffsListTplDescription = 8; // "itemTpls" "description"

// The values combine one flag per axis: 0x14 is left (4) with top (0x10), 3 is both centres (1 and
// 2), and 0x11 is the horizontal centre with top.
constexpr std::uint32_t kBuffsListLeftTop = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;                    // 0x14
constexpr std::uint32_t kBuffsListCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;            // 3
constexpr std::uint32_t kBuffsListCentreTop = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;              // 0x11

const char* const kBuffsListSeparatorImage = "static/data/gui/separators/horizontal_yellow.png";
const char* const kBuffsListFrameTiles = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
const char* const kBuffsListSmallBoldFont = "static/data/font/small_bold.fnt";
const char* const kBuffsListNormalBoldFont = "static/data/font/normal_bold.fnt";

// Null without a world; callers check the result, since the window can be built with no main
// screen.
std::shared_ptr<MainGUI> buffsListScreen() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

bool buffsListInFight() {
    auto gui = buffsListScreen();
    return gui && gui->isInFight();
}

std::shared_ptr<GUISeparator> buffsListSeparator(int width) {
    auto line = GUISeparator::create(kBuffsListSeparatorImage, 0, false);
    line->setWidth(width);
    return line;
}

std::shared_ptr<GUILabel> buffsListLabel(const std::string& text, const std::string& font, const char* colour, int width = 0) {
    auto made = GUILabel::create(text, font, width, 0, false);
    made->setColor(Gui::getNamedColor(colour));
    return made;
}

/// A row frame of the list: vertical, the separator under the content.
void buffsListRow(GUIFrame& row, const std::shared_ptr<GUIFrame>& content, int width) {
    // The separator is added before the content and still ends up under it: the vertical layout
    // fills from the bottom up. The width is fixed while the height follows the content.
    row.setLayout(GUIFrame::kLayoutVertical, S(16.f));
    row.setLayoutAlign(kBuffsListLeftTop);
    row.setAutoHeight(true);
    row.setWidth(width);
    row.addChild(buffsListSeparator(width));
    row.addChild(content);
}

std::shared_ptr<GUIFrame> buffsListContent(int width) {
    auto content = GUIFrame::create();
    content->setLayout(GUIFrame::kLayoutHorizontal, S(16.f));
    content->setLayoutAlign(kBuffsListLeftTop);
    content->setAutoHeight(true);
    content->setWidth(width);
    return content;
}

}  // namespace

// ---- the text of a row ---------------------------------------------------------------------------

GUIBuffDescription::GUIBuffDescription(const GUIBuffData& data, int width) : m_width(width), m_data(data) {}

GUIBuffDescription::~GUIBuffDescription() = default;

std::shared_ptr<GUIBuffDescription> GUIBuffDescription::create(const GUIBuffData& data, int width) {
    // init runs after make_shared because it builds and adds children, and a shared owner does not
    // exist yet while the constructor runs.
    auto description = std::make_shared<GUIBuffDescription>(data, width);
    description->init();
    return description;
}

void GUIBuffDescription::init() {
    GUIFrame::init();
    setLayout(kLayoutVertical, S(16.f));
    setLayoutAlign(kBuffsListLeftTop);
    setAutoHeight(true);
    setWidth(m_width);
    m_elapsed = 0.f;
    // The template may be missing. The description and the title are then left out and the row
    // shows just the time label.
    const ItemTpl* tpl = World::getInstance()->getItemTpl(m_data.getItemTplId());

    m_timeLabel = buffsListLabel("", kBuffsListSmallBoldFont, "standart");
    // Fills the time text before the label enters the layout, so the first frame does not show an
    // empty line until the next periodic refresh.
    refresh();

    auto inner = GUIFrame::create();
    inner->setAutoHeight(true);
    inner->setLayout(kLayoutVertical, 0);
    inner->setLayoutAlign(kBuffsListLeftTop);
    // 156 is the 140 of the icon cell plus the 16 of spacing between cell and text in the row. At
    // a unit scale of one, a row 600 wide leaves 444 for the text; a very narrow row gives 0, not
    // a negative width.
    const int textWidth = std::max(0, m_width - S(156.f));
    if (tpl) {
        m_text = GUICustomRichTextView::create(static_cast<float>(textWidth), 0.f);
        RichTextStyle style = m_text->currentStyle();
        style.m_color = Gui::getNamedColor("title");
        style.m_fontPath = Gui::getNormalFontPath();
        m_text->pushStyle(style);
        m_text->setText(tpl->m_fields.getString(kBuffsListTplDescription));
        m_text->setTarget(nullptr, 0);
        inner->addChild(m_text);
    }
    // Added between the description and the title. As the layout runs from the bottom up, the
    // title stands on top, the time below it and the description last.
    inner->addChild(m_timeLabel);
    if (tpl) {
        m_titleLabel = buffsListLabel(tpl->m_fields.getString(ItemTplBase::kTitle), kBuffsListNormalBoldFont, "green", textWidth);
        inner->addChild(m_titleLabel);
    }
    addChild(inner);
}

// Picks one of two countdowns. An expiry time other than 0 wins and is measured against the server
// clock; otherwise a drop round counts down in rounds while a fight is in progress. With neither,
// the label keeps its current text.
void GUIBuffDescription::refresh() {
    if (!m_timeLabel) return;
    if (m_data.getExpireTime() != 0.0) {
        const int left = Utils::secondsUntil(m_data.getExpireTime(), Utils::serverTime());
        m_timeLabel->setText(formatString(localize("Осталось") + ": %s", Utils::formatDuration(left, false, 2)));
        return;
    }
    FightModel* fight = FightModel::getInstance();
    if (m_data.getDropRound() != 0 && fight->isInProgress()) {
        const auto fighter = fight->getUsers().findUser(m_data.getTargetId());
        // When the target has left the fight its round is unknown, so the last text stays.
        if (!fighter) return;
        // A drop round of 8 with the fighter in round 5 shows 3. The subtraction is done in 64
        // bits, so extreme round numbers cannot overflow before the result is brought back to int.
        const int left =
            Utils::clampedInteger<int>(std::int64_t{m_data.getDropRound()} - fighter->getRound(), 0);
        m_timeLabel->setText(formatString(localize("Осталось, раундов") + ": %s", left));
    }
}

void GUIBuffDescription::update(float dt) {
    m_elapsed += dt;
    // The test is strict and the counter restarts from zero. With frames of 0.25 s, the fourth
    // brings it to exactly 1.0 and does nothing; the fifth reaches 1.25 and refreshes the text.
    if (m_elapsed > 1.f) {
        refresh();
        m_elapsed = 0.f;
    }
    GUIFrame::update(dt);
}

// ---- one row ------------------------------------------------------------------------------------

GUIBuffListRow::GUIBuffListRow(const GUIBuffData& data, int width, bool tagged)
    : m_data(data), m_rowWidth(width), m_tagged(tagged) {}

GUIBuffListRow::~GUIBuffListRow() = default;

std::shared_ptr<GUIBuffListRow> GUIBuffListRow::create(const GUIBuffData& data, int width, bool tagged) {
    auto row = std::make_shared<GUIBuffListRow>(data, width, tagged);
    row->init();
    return row;
}

void GUIBuffListRow::init() {
    GUIFrame::init();
    auto content = buffsListContent(m_rowWidth);
    const float side = static_cast<float>(S(140.f));
    m_cell = GUIBuffCell::create(m_data, cocos2d::CCSize(side, side), "");
    // Receives the full row width, not the space beside the cell; the description subtracts the
    // cell's share itself when it sizes its text.
    m_buffDescription = GUIBuffDescription::create(m_data, m_rowWidth);
    content->addChild(m_cell);
    content->addChild(m_buffDescription);
    buffsListRow(*this, content, m_rowWidth);
    // The tag is the item template id, which the window's rebuild searches for to join buffs of
    // one template. Untagged rows are never joined.
    if (m_tagged) setTag(m_data.getItemTplId());
}

// ---- the window ---------------------------------------------------------------------------------

GUIBuffsList::GUIBuffsList(bool shacklesEnabled)
    : RecordableFrame("GUIBuffsList", "GUIBuffsList"), m_shacklesEnabled(shacklesEnabled) {
    logCall("construct", arg(shacklesEnabled));
}

GUIBuffsList::~GUIBuffsList() {
    listenToBuffs(false);
    listenToFight(false);
    if (m_effectsList) m_effectsList->removeListener(listenerHandle());
    // These children are held by shared pointers and may outlive the window, while their click
    // target is the window itself. Clearing it keeps a late click from reaching a destroyed
    // object.
    for (GUIWidget* child : {static_cast<GUIWidget*>(m_userLine.get()), static_cast<GUIWidget*>(m_debtorIcon.get()),
                             static_cast<GUIWidget*>(m_prisonIcon.get())})
        if (child) child->setTarget(nullptr, 0);
}

void GUIBuffsList::init() {
    RecordableFrame::init();
    addDecoration(Tileset::create(0, kBuffsListFrameTiles, 8));
    setTarget(this, 0);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kBuffsListLeftTop);
    setPadding(S(8.f), S(8.f), S(8.f), S(8.f));

    // Without a main screen these stay 0, and the clamps below turn the sizes derived from them
    // into 0 instead of negative numbers.
    int screenWidth = 0;
    int screenHeight = 0;
    float topPanel = 0.f;
    float bottomHud = 0.f;
    float topHeight = 0.f;
    if (auto gui = buffsListScreen()) {
        screenWidth = gui->getWidth();
        screenHeight = gui->getHeight();
        bottomHud = static_cast<float>(gui->getBottomHudHeight(true, true));
        topHeight = static_cast<float>(gui->getTopPanelHeight(false));
        if (const auto& top = gui->getTopPanel()) topPanel = static_cast<float>(top->getHeight());
    }
    const int width = screenWidth / 2;
    // The window takes what the bottom HUD and the top panel leave. For a screen 1000 high, a HUD
    // of 200, a top height of 100 and a scaled gap of 20, that is 680.
    const int height =
        std::max(0, static_cast<int>(static_cast<float>(screenHeight) - bottomHud - topHeight - scaleToScreen(20.f)));
    setSize(width, height);
    setPosition(screenWidth / 2, static_cast<int>(static_cast<float>(screenHeight) - topPanel - scaleToScreen(10.f)),
                kBuffsListCentreTop);

    const int inner = innerWidth();
    m_header = GUIFrame::create(inner, S(120.f));
    m_header->setLayout(kLayoutVertical, 0);
    m_header->setLayoutAlign(kBuffsListCentred);

    auto effectsLabel = buffsListLabel(localize("действуют следующие эффекты:"), Gui::getNormalFontPath(), "title");
    m_header->addChild(effectsLabel);

    // The user line gets the height the label leaves in the header: with an inner height of 120,
    // spacing 0 and a label of 30, it is 90 high.
    auto line = GUIFrame::create(
        m_header->getInnerWidth(),
        std::max(0, m_header->getInnerHeight() - m_header->getSpacing() - effectsLabel->getHeight()));
    line->setLayout(kLayoutHorizontal, S(12.f));
    line->setLayoutAlign(kBuffsListCentred);
    // Starts with an empty user; setBuffs fills the same widget in place and makes it clickable.
    m_userLine = GUIChatUser::create(BaseUser(), 0, Gui::getNormalFontPath(), S(820.f), 0);
    line->addChild(buffsListLabel(localize("На персонажа"), Gui::getNormalFontPath(), "title"));
    line->addChild(m_userLine);
    m_header->addChild(line);

    m_list = GUIListPanel::create(false, false);
    m_list->setSize(inner, std::max(0, height - getPaddingTop() - getPaddingBottom() - m_header->getHeight()));
    m_list->setSpacing(S(16.f));

    // Added bottom first, like the parts of a row: the list is at the bottom, the separator above
    // it and the header on top.
    addChild(m_list);
    addChild(buffsListSeparator(inner));
    addChild(m_header);
}

int GUIBuffsList::innerWidth() const {
    return std::max(0, getInnerWidth());
}

// Builds a handle that shares the window's ownership but points at its listener base, so a holder
// of the weak handle can tell when the window is gone. It is empty while no shared pointer owns
// the window, as in the constructor and destructor.
std::weak_ptr<GUIEffectsListListener> GUIBuffsList::listenerHandle() {
    std::shared_ptr<cocos2d::CCNode> self = weak_from_this().lock();
    if (!self) return {};
    return std::shared_ptr<GUIEffectsListListener>(self, static_cast<GUIEffectsListListener*>(this));
}

// Checks the present state first, so repeated calls with the same value neither register twice nor
// remove a missing listener. setBuffs relies on this, as it runs again on every refresh.
void GUIBuffsList::listenToBuffs(bool on) {
    Model* model = Model::getInstance();
    const bool listening = model->hasListener(BusEvent::kBuffsChanged, this);
    if (on && !listening) model->addListener(BusEvent::kBuffsChanged, this);
    if (!on && listening) model->removeListener(BusEvent::kBuffsChanged, this);
}

void GUIBuffsList::listenToFight(bool on) {
    FightModel* fight = FightModel::getInstance();
    const bool listening = fight->hasListener(BusEvent::kFightItemStatus, this);
    if (on && !listening) fight->addListener(BusEvent::kFightItemStatus, this);
    if (!on && listening) fight->removeListener(BusEvent::kFightItemStatus, this);
}

void GUIBuffsList::dropEffectsList() {
    if (!m_effectsList) return;
    m_effectsList->removeListener(listenerHandle());
    m_effectsList.reset();
}

// Shackle rows appear at once, but buff rows wait for update, which clears the list and builds
// both kinds again. Calling this before init also works: the data and flags are stored, and update
// acts on them once the list exists.
void GUIBuffsList::setBuffs(const std::map<int, GUIBuffData>& buffs, bool showDebtor, bool showPrisoner) {
    // 1, 2. A refill of the open window keeps its scroll position for the rebuild.
    if (m_list && isOpen() && !m_keptScroll) m_keptScroll = m_list->getScrollPosition();
    if (m_list) m_list->clear();
    // The clear above removed the rows holding these icons. Left set, the pointers would keep
    // detached buttons alive and in use for the click test.
    m_debtorIcon.reset();
    m_prisonIcon.reset();
    m_showDebtor = false;
    m_showPrisoner = false;
    if (showDebtor && m_shacklesEnabled) {
        m_showDebtor = true;
        addShacklesRow(true);
    }
    if (showPrisoner && m_shacklesEnabled) {
        m_showPrisoner = true;
        addShacklesRow(false);
    }
    // 3, 4, 5
    if (&buffs != &m_buffs) m_buffs = buffs;
    // Must follow the assignment above, because the pointer refers to the first entry of m_buffs.
    // It also precedes the merging of the fighter's effects, so just the caller's entries decide
    // whether this is a dragon's set.
    m_user = makeUser(m_buffs.empty() ? nullptr : &m_buffs.begin()->second);
    if (m_userLine) {
        GUIChatUser::setup(*m_userLine, m_user, 1, Gui::getNormalFontPath(), S(820.f), false);
        m_userLine->setTarget(this, 0);
    }
    // 6, 7
    m_inFight = buffsListInFight();
    // Unhooks from the previous fighter's list before another is chosen; otherwise that fighter's
    // effects would keep changing the entries shown here.
    dropEffectsList();
    // 8
    if (m_inFight) {
        listenToFight(true);
        m_shownFighter = FightModel::getInstance()->getUsers().findUser(m_user.m_fields.getInt(kBuffsListUserId));
        if (m_shownFighter) {
            // emplace keeps an entry the caller already passed under the same key, so the
            // fighter's effects fill in the missing ones without replacing any.
            for (const auto& entry : m_shownFighter->getEffects())
                if (entry.second) m_buffs.emplace(entry.first, GUIBuffData(*entry.second));
            if (auto list = std::dynamic_pointer_cast<GUIEffectsList>(m_shownFighter->getTopEffectsView())) {
                m_effectsList = list;
                m_effectsList->addListener(listenerHandle());
            }
        }
    }
    // 9
    m_dirty = true;
}

// Builds the record for the user line, and along the way sets m_dragonBuffs and subscribes to buff
// changes when the player is the bearer. An unknown fighter, a bot without a template, a dragon's
// set or a missing player gives an empty record.
BaseUser GUIBuffsList::makeUser(const GUIBuffData* first) {
    BaseUser record;
    World* world = World::getInstance();
    if (buffsListInFight()) {
        const auto fighter = FightModel::getInstance()->getUsers().findUser(m_persId);
        if (!fighter) return record;
        // A bot's name, level and kind come from its template, a person's from the fighter. Both
        // get the fighter's id, which setBuffs and the click handler use to find the fighter
        // again.
        if (fighter->isBot()) {
            const BotTpl* tpl = fighter->getBotTemplate();
            if (!tpl) return record;
            record.setId(fighter->getId());
            record.setOnline(true);
            record.m_fields[kBuffsListUserNick] = tpl->m_fields.getString(kBuffsListBotTitle);
            record.setLevel(tpl->m_fields.getInt(kBuffsListBotLevel));
            record.setKind(tpl->m_fields.getInt(kBuffsListBotKind));
        } else {
            record.setId(fighter->getId());
            record.setOnline(true);
            record.m_fields[kBuffsListUserNick] = fighter->getNick();
            record.setRank(fighter->getRank());
            record.setRank2(fighter->getRank2());
            record.setLevel(fighter->getLevel());
            record.setKind(fighter->getKind());
            record.setTrend(fighter->getTrend());
        }
        return record;
    }
    // The first buff speaks for the whole set. Returning here skips the subscription below, and
    // the flag makes onEvent ignore buff changes from an earlier one, which would put the player's
    // buffs in place of the dragon's.
    if (first && first->getDragon()) {
        m_dragonBuffs = true;
        return record;
    }
    m_dragonBuffs = false;
    // The event leads through setPlayersBuffs and setBuffs back to this line, so the call has to
    // be harmless when the listener is already there.
    listenToBuffs(true);
    UserVO* player = world ? world->getUserVO() : nullptr;
    if (!player) return record;
    record.setOnline(true);
    record.m_fields[kBuffsListUserNick] = player->getNick();
    record.setRank(player->getRank());
    record.setRank2(player->getRank2());
    record.setLevel(player->getLevel());
    record.setKind(player->getKind());
    record.setTrend(player->getTrend());
    BaseUser::Clan clan;
    if (const ClanVO* playerClan = player->getClan()) {
        const int emblemId = playerClan->getEmblemId();
        // An emblem id of 0 skips the lookup. With no emblem found, the clan still gets its title,
        // but neither icon nor emblem id.
        if (const auto* emblem = emblemId != 0 ? world->getClanEmblem(emblemId) : nullptr) {
            clan.m_fields[kBuffsListClanIcon] = emblem->m_fields.getString(kBuffsListEmblemIcon);
            // The user line finds the emblem by its id.
            clan.m_fields.setInt(kBuffsListClanEmblemId, emblemId);
        }
        clan.m_fields[kBuffsListClanTitle] = playerClan->getTitle();
    }
    record.m_fields[kBuffsListUserClan] = clan;
    return record;
}

void GUIBuffsList::addShacklesRow(bool debtor) {
    // Before init there is no list to add to. The flag set by setBuffs survives, and update adds
    // the row later.
    if (!m_list) return;
    const int width = innerWidth();
    auto row = GUIFrame::create();
    auto content = buffsListContent(width);
    auto icon = GUISpriteButton::create(debtor ? "static/data/gui/icons/no_money.png"
                                               : "static/data/gui/icons/notification/i_alert1.png");
    icon->setScreenScale(debtor ? 1.17f : 2.f);
    icon->setTarget(this, 0);
    content->addChild(icon);
    content->addChild(buffsListLabel(localize(debtor ? "Оковы должника" : "Оковы узника"), Gui::getNormalFontPath(), "standart"));
    buffsListRow(*row, content, width);
    m_list->addItem(row);
    (debtor ? m_debtorIcon : m_prisonIcon) = icon;
}

void GUIBuffsList::update(float dt) {
    // The flag gathers the changes made since the last frame into one rebuild: three effects added
    // together cost a single pass, not three.
    if (m_dirty && m_list) {
        m_dirty = false;
        // setBuffs has already emptied the list when it asks for a rebuild, so it saves the
        // position beforehand. Rebuilds caused by an effect or item event left the rows alone, and
        // the current position still holds.
        const int position = m_keptScroll ? *m_keptScroll : m_list->getScrollPosition();
        m_keptScroll.reset();
        m_list->clear();
        m_debtorIcon.reset();
        m_prisonIcon.reset();
        if (m_showDebtor) addShacklesRow(true);
        if (m_showPrisoner) addShacklesRow(false);
        for (const auto& [id, entry] : m_buffs) {
            (void)id;
            // In a fight, entries of one item template share a row. If ids 7 and 9 have the same
            // template, 7 creates the row, then 9 is merged into its cell and its data replaces
            // the description's, so the time shown is that of 9. Outside a fight rows carry no tag
            // and each entry gets its own.
            auto found = std::dynamic_pointer_cast<GUIBuffListRow>(m_list->findItemByTag(entry.getItemTplId()));
            if (found && found->isTagged()) {
                found->getCell()->merge(entry);
                found->getDescription()->setData(entry);
                found->getDescription()->refresh();
            } else {
                m_list->addItem(GUIBuffListRow::create(entry, innerWidth(), m_inFight));
            }
        }
        // The layout comes first, since a scroll position makes sense only against the heights of
        // the new rows.
        m_list->relayout();
        m_list->scrollTo(position);
    }
    RecordableFrame::update(dt);
}

// Punishments give one of the two shackle rows, never both: the debtor's outside prison, the
// prisoner's inside. Being in prison without punishments gives neither. The buffs are first
// gathered in a local map, so setBuffs receives a complete set.
void GUIBuffsList::setPlayersBuffs() {
    std::map<int, GUIBuffData> buffs;
    bool debtor = false;
    bool prisoner = false;
    if (UserVO* player = World::getInstance()->getUserVO()) {
        for (const auto& [key, buff] : player->getBuffs()) buffs.emplace(key, GUIBuffData(buff));
        debtor = player->hasPunishments() && !player->isInPrison();
        prisoner = player->hasPunishments() && player->isInPrison();
    }
    setBuffs(buffs, debtor, prisoner);
}

void GUIBuffsList::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kBuffsChanged && sender == Model::getInstance()) {
        if (!m_dragonBuffs) setPlayersBuffs();
    } else if (eventId == BusEvent::kFightItemStatus && sender == FightModel::getInstance()) {
        // Keeps the stored entries and just has the rows made again from them.
        m_dirty = true;
    }
    RecordableFrame::onEvent(eventId, sender, params);
}

void GUIBuffsList::onEffectAdded(const FightEffectVO* effect) {
    if (!effect) return;
    // An effect whose id is already stored keeps its earlier copy, as emplace does not overwrite.
    // The id is the same key that onEffectRemoved erases by.
    m_buffs.emplace(effect->getId(), GUIBuffData(*effect));
    m_dirty = true;
}

void GUIBuffsList::onEffectRemoved(const FightEffectVO* effect) {
    if (!effect) return;
    m_buffs.erase(effect->getId());
    m_dirty = true;
}

void GUIBuffsList::onEffectChanged(const FightEffectVO* /*effect*/) {}

void GUIBuffsList::onOpen() {
    if (m_effectsList) m_effectsList->addListener(listenerHandle());
    RecordableFrame::onOpen();
}

// Undoes what setBuffs set up. The saved scroll position goes too, or the next opening could start
// at the offset of an earlier list.
void GUIBuffsList::onClose() {
    m_shownFighter.reset();
    listenToBuffs(false);
    listenToFight(false);
    if (m_list) m_list->clear();
    m_debtorIcon.reset();
    m_prisonIcon.reset();
    m_buffs.clear();
    m_keptScroll.reset();
    dropEffectsList();
    RecordableFrame::onClose();
}

void GUIBuffsList::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    // Anything but a click is ignored. The icon tests check for null first, as a shackle icon
    // exists only while its row is shown.
    if (code != kUiClicked || !sender) return;
    if ((m_debtorIcon && sender == m_debtorIcon.get()) || (m_prisonIcon && sender == m_prisonIcon.get())) {
        openModule("prisonWindow", EventParams());
        return;
    }
    if (!m_userLine || sender != m_userLine.get()) return;
    auto gui = buffsListScreen();
    if (!gui || !gui->isInFight()) return;
    // Looks the fighter up again at click time, because the fight may have changed since setBuffs.
    // The menu opens for people; for a bot or a fighter no longer present the click does nothing.
    const auto fighter = FightModel::getInstance()->getUsers().findUser(m_user.m_fields.getInt(kBuffsListUserId));
    if (!fighter || fighter->isBot()) return;
    PopupRequest request(Gui::kPopupUserMenu,
                         GUIUserMenu::create(m_user.m_fields.getString(kBuffsListUserNick), 0, m_userLine.get()), m_userLine);
    request.preferredSides = {2, 1};
    // Passes the window along with the request as an extra hit widget, provided a shared pointer
    // still owns it.
    if (auto self = weak_from_this().lock()) request.extraHitWidgets.push_back(std::static_pointer_cast<GUIWidget>(self));
    request.showLoading = true;
    request.releaseTextInput = true;
    gui->showPopup(request);
}
