/*
 * Builds and runs one row of the miner window for a single farm point. init() makes the frames
 * that stay for the life of the row, then refresh() reads the player's own record and the area
 * record of the point, settles one state from them and rebuilds the changing parts. That pass also
 * leaves an action in m_action, and onWidgetEvent() carries out whatever it finds there when the
 * button is clicked. The row keeps the point's id and looks the table record up on use. update()
 * drives the countdown that refresh() started.
 */
#include "modules/professions/farm/MinerRows.h"

#include <list>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/item_cells/GUIGameCell.h"
#include "modules/location/FarmActions.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/professions/farm/MinerWindow.h"
#include "records/ItemTpl.h"
#include "user/GoalVO.h"
#include "user/UserFarmPointVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// "farmPoints"
constexpr std::uint8_t kMinerPointId = 0;
constexpr std::uint8_t kMinerPointFarmId = 2;
constexpr std::uint8_t kMinerPointResourceId = 7;
// "farmResources", "farmSeeds"
constexpr std::uint8_t kMinerRecordItemTplId = 2;
// "farms"
constexpr std::uint8_t kMinerFarmAttackBot = 54;
// "botTpls"
constexpr std::uint8_t kMinerBotTitle = 1;
constexpr std::uint8_t kMinerBotLevel = 4;
// "settings"
constexpr std::uint8_t kMinerGlobalStoreNpc = 8;
// A user record's "nick"
constexpr std::uint8_t kMinerUserNick = 2;

const char* const kMinerCellBack = "static/data/gui/userInfo/cellBig.png";

// Goes from the point to its resource record and from there to the item template id. A null point
// or a missing resource gives 0, which minerItemTitle() turns into an empty title.
int minerResourceItem(const FarmPoint* point) {
    if (!point) return 0;
    const FarmResource* resource = World::getInstance()->getFarmResource(point->m_fields.getInt(kMinerPointResourceId));
    return resource ? resource->m_fields.getInt(kMinerRecordItemTplId) : 0;
}

std::string minerItemTitle(int itemTplId) {
    const ItemTpl* tpl = itemTplId ? World::getInstance()->getItemTpl(itemTplId) : nullptr;
    return tpl ? tpl->m_fields.getString(ItemTplBase::kTitle) : std::string();
}

// The cell reports to its target with event id 0 instead of kUiAction, so onWidgetEvent() passes
// over the action branch and recognises the cell by its type.
std::shared_ptr<GUICell> minerCell(GUIWidget* target, int itemTplId) {
    auto cell = GUIGameCell::create(kMinerCellBack, "", Gui::getItemInfoOverlayPath());
    cell->setTarget(target, 0);
    cell->setItemId(itemTplId, 0.f);
    return cell;
}

std::shared_ptr<GUILabel> minerLabel(const std::string& text, const std::string& font, int width,
                                     const std::string& colour) {
    auto label = GUILabel::create(text, font, width, 0, false);
    label->setColor(Gui::getNamedColor(colour));
    return label;
}

std::string minerNick(const BaseUser& user) {
    return user.m_fields.getString(kMinerUserNick);
}

}  // namespace

// A null point leaves the id empty: point() then returns null and getFarmPointId() returns 0. No
// child widgets exist until init().
GUIMinerListItem::GUIMinerListItem(GUIMinerWindow* window, const FarmPoint* point, int width)
    : GUIFrame(width, 0),
      m_window(window),
      m_pointId(point ? std::optional<int>(point->m_fields.getInt(kMinerPointId)) : std::nullopt),
      m_width(width) {}

// Looks the record up on every call, so a table stored again leaves no stale pointer here. The
// result can be null even with an id set, so callers check it.
const FarmPoint* GUIMinerListItem::point() const {
    return m_pointId ? World::getInstance()->getFarmPoint(*m_pointId) : nullptr;
}

int GUIMinerListItem::getFarmPointId() const {
    return m_pointId.value_or(0);
}

// The title bar and its title are built once here, while refresh() replaces only the children of
// the content bar and of the right part. Both must therefore exist before the refresh() call at
// the end.
void GUIMinerListItem::init() {
    GUIFrame::init();
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(17);
    setPadding(S(16.f), S(8.f), S(16.f), S(8.f));
    // Read after setPadding(), because the width of both bars is what the row's own padding leaves
    // over.
    const int inner = m_width - getPaddingLeft() - getPaddingRight();

    m_contentBar = GUIFrame::create(inner, 0);
    m_contentBar->setLayout(kLayoutHorizontal, 0);
    m_contentBar->setLayoutAlign(6);
    m_contentBar->setAutoHeight(true);
    m_contentBar->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    addChild(m_contentBar, 0.f, 0);

    addChild(GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", inner, false), 0.f, 0);

    m_titleBar = GUIFrame::create(inner, 0);
    m_titleBar->setAutoHeight(true);
    m_titleBar->setLayout(kLayoutHorizontal, 0);
    m_titleBar->setLayoutAlign(6);
    m_titleBar->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    if (auto tiles = Tileset::create(0, "static/data/gui/panels/panel7", 8)) {
        for (int piece : {1, 2, 3}) tiles->setPiece(piece, "", false);
        m_titleBar->addDecoration(tiles);
    }
    const int titleWidth = m_titleBar->getInnerWidth();
    auto title = GUILabel::create(minerItemTitle(minerResourceItem(point())), "static/data/font/large.fnt",
                                  titleWidth, 0, false);
    // The blue darkened in its hue to read on the title bar's panel (it reads at 4.1:1 there).
    title->setColor(Gui::readableOn(cocos2d::ccColor3B{0, 99, 173}, cocos2d::ccColor3B{214, 196, 150}));
    // Takes the width the title leaves free, for the holder or the bot. With 600 inside the bar
    // and a title of 220 it gets 380; a title wider than the bar gives 0 and not a negative width.
    m_rightPart = GUIFrame::create(std::max(0, titleWidth - title->getWidth()), 0);
    m_rightPart->setAutoHeight(true);
    m_rightPart->setLayout(kLayoutHorizontal, 0);
    m_rightPart->setLayoutAlign(10);
    m_titleBar->addChild(title, 0.f, 0);
    m_titleBar->addChild(m_rightPart, 0.f, 0);
    addChild(m_titleBar, 0.f, 0);

    refresh();
}

// Can be called again whenever the records change: it drops the old widgets and derives everything
// anew. Texts, action and countdown are settled first, and the widgets that show them are added
// afterwards from those members.
void GUIMinerListItem::refresh() {
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    // Cleared before the early return, so a row whose init() has not run yet holds no action.
    m_action = MinerRowAction::None;
    if (!m_contentBar) return;
    m_contentBar->removeAllChildren(true);
    m_rightPart->removeAllChildren(true);
    // These members also point at the widgets just removed. Clearing them keeps the countdown tick
    // from writing to a discarded label and keeps onWidgetEvent() from matching an old sender.
    m_infoButton.reset();
    m_holderLine.reset();
    m_countdownLabel.reset();
    m_actionButton.reset();
    m_taskPointer.reset();
    m_middle.reset();

    // The panel is added again on each refresh, so without this the decorations would pile up.
    m_contentBar->clearDecorations();
    if (auto tiles = Tileset::create(0, "static/data/gui/panels/panel13", 8)) {
        for (int piece : {7, 8, 9}) tiles->setPiece(piece, "", false);
        m_contentBar->addDecoration(tiles);
    }

    const int pointId = getFarmPointId();
    std::shared_ptr<UserFarmPointVO> own = user ? user->findFarmPoint(pointId) : nullptr;
    std::shared_ptr<UserFarmPointVO> area = user ? user->findAreaFarmPoint(pointId) : nullptr;
    const int ownState = own ? own->getState() : 0;
    const int areaState = area ? area->getState() : 0;
    // The player's own record wins whenever its state is not 0. Own 2 with area 1 gives 2; own 0
    // with area 1 gives 1; with no user or no records the state is 0 and the point counts as free.
    const int state = ownState != 0 ? ownState : areaState;

    m_hasHolder = false;
    m_holder = BaseUser();
    m_minedText.clear();
    m_fightText.clear();
    m_masteryText.clear();

    const int resourceItem = minerResourceItem(point());
    auto resourceCell = minerCell(this, resourceItem);
    std::shared_ptr<GUICell> toolCell;
    if (state != 0) {
        // The seed comes from the same record that supplied the state. A state other than 0 means
        // that record exists.
        const UserFarmPointVO* giver = ownState != 0 ? own.get() : area.get();
        const FarmSeed* seed = giver ? world->getFarmSeed(giver->getSeedId()) : nullptr;
        const int tool = seed ? seed->m_fields.getInt(kMinerRecordItemTplId) : 0;
        if (tool != 0) toolCell = minerCell(this, tool);
    }

    // Room for two cells is set aside even when there is no tool cell, so the middle keeps its
    // width in every state. An inner width of 900 with cells of 120 leaves 660.
    m_middle = GUIFrame::create(m_contentBar->getInnerWidth() - 2 * resourceCell->getWidth(), 0);
    m_middle->setLayout(kLayoutVertical, S(8.f));
    m_middle->setLayoutAlign(3);
    m_middle->setAutoHeight(true);

    // Stores markup with a font tag, which is why this text is later shown in a rich text view and
    // not in a plain label.
    const auto masteryText = [&](int missing) {
        m_masteryText = formatString("%s: <font color=%s>%d</font>", localize(std::string("Не хватает мастерства")),
                                     Utils::colorToString(0xB03336, 2), missing);
    };
    // Below 1 the player has enough mastery; a higher number is the shortfall shown in place of
    // the start or attack button.
    const int missing = user ? user->getFarmResourceReputationBalance(point()) : 0;
    m_tab = kMinerTabDeposits;
    double countdownEnd = 0;
    bool heldByAnother = false;
    if (state == 0) {
        if (missing < 1) {
            m_actionButton = makeActionButton(localize(std::string("Начать добычу")), "Green");
            m_action = MinerRowAction::StartMining;
        } else {
            masteryText(missing);
        }
    } else if (state == 2) {
        // Stays 0 when the player has no record of the point or its products do not hold this
        // resource, and the text then reports 0 pieces.
        long count = 0;
        if (own) {
            auto found = own->getProducts().find(resourceItem);
            if (found != own->getProducts().end()) count = found->second;
        }
        m_minedText = formatString("%s: %s (%ld %s.)", localize(std::string("Вы добыли")), minerItemTitle(resourceItem),
                                   count, localize(std::string("шт")));
        m_actionButton = makeActionButton(localize(std::string("Забрать")), "Green");
        m_action = MinerRowAction::Take;
        m_tab = kMinerTabMined;
    } else if (areaState == 0 || (user && user->isMyNick(minerNick(area->getOwner())))) {
        // Mining by the player: either only the own record is active, or the area record names the
        // player as owner. The areaState test comes first in the condition because area may be
        // null when it is 0.
        m_tab = kMinerTabInProgress;
        countdownEnd = own ? own->getProcessTime() : 0;
        // A named pretender means the deposit is contested: that user becomes the holder shown on
        // the right and the row offers defence. Without one, this state has no button.
        if (areaState != 0 && !minerNick(area->getPretender()).empty()) {
            m_hasHolder = true;
            m_holder = area->getPretender();
            m_actionButton = makeActionButton(localize(std::string("Защитить добычу")), "Red");
            m_action = MinerRowAction::Defend;
        }
    } else {
        // Here areaState is not 0 and the owner is not the player, so area can be used without a
        // null check.
        heldByAnother = true;
        countdownEnd = area->getProcessTime();
        if (!minerNick(area->getOwner()).empty()) {
            m_hasHolder = true;
            m_holder = area->getOwner();
        }
        if (!area->getFightId().empty()) m_fightText = localize(std::string("За точку идет бой"));
        if (missing < 1) {
            m_actionButton = makeActionButton(localize(std::string("Атаковать")), "Red");
            // m_fightText doubles as the flag for a running fight, so it has to be set before this
            // line. The button looks the same either way, but a click opens the seed window when
            // there is no fight and the attack dialog when there is one.
            m_action = m_fightText.empty() ? MinerRowAction::Attack : MinerRowAction::JoinFight;
        } else {
            masteryText(missing);
        }
    }

    // The end is a point in server time, so the 0 left by states without a timer always lands in
    // the else branch. Stopping there matters because m_countdown outlives a refresh and could
    // still be running from the previous state.
    if (countdownEnd > getServerTime()) {
        m_countdown.start(countdownEnd);
        m_countdown.setOnTick([this](int seconds) {
            if (m_countdownLabel) m_countdownLabel->setText(Utils::formatDuration(seconds, false, 2));
        });
    } else {
        m_countdown.stop();
    }

    if (m_actionButton) {
        // Raises narrow buttons to a common minimum width and leaves wider ones alone. Auto width
        // is turned off first so that the frame does not go back to fitting its text.
        if (m_actionButton->getWidth() < S(360.f)) {
            if (auto* frame = dynamic_cast<GUIFrame*>(m_actionButton.get())) frame->setAutoWidth(false);
            m_actionButton->setSize(S(360.f), m_actionButton->getHeight());
        }
        m_middle->addChild(m_actionButton, 0.f, 0);
    }

    if (m_hasHolder) {
        m_holderLine = GUIChatUser::create(m_holder, 1, Gui::getNormalFontPath(), S(820.f), 0);
        m_holderLine->setTarget(this, 0);
        m_holderLine->setInteractive(true);
        m_holderLine->setOnline(true);
        m_infoButton = GUISpriteButton::create("static/data/gui/icons/info.png");
        m_infoButton->setTarget(this, 0);
        m_rightPart->addChild(m_holderLine, 0.f, 0);
        m_rightPart->addChild(m_infoButton, 0.f, 0);
    } else if (heldByAnother) {
        // A holder without a nick is shown as the farm's bot, for example "Wolf [12]" for title
        // and level. If the point, farm, bot id or bot template is missing, the right part stays
        // empty.
        const Farm* farm = point() ? world->getFarm(point()->m_fields.getInt(kMinerPointFarmId)) : nullptr;
        const int botId = farm ? farm->m_fields.getInt(kMinerFarmAttackBot) : 0;
        if (const BotTpl* bot = botId ? world->getBotTpl(botId) : nullptr)
            m_rightPart->addChild(minerLabel(formatString("%s [%ld]", bot->m_fields.getString(kMinerBotTitle),
                                                          static_cast<long>(bot->m_fields.getInt(kMinerBotLevel))),
                                             "static/data/font/normal_bold.fnt", 0, "standart"),
                                  0.f, 0);
    }

    // Relies on the countdown having been started or stopped above. The label gets its first text
    // here, since the tick callback only changes a label that already exists.
    if (m_countdown.isRunning()) {
        auto line = GUIFrame::create(0, 0);
        line->setLayout(kLayoutHorizontal, S(16.f));
        line->setLayoutAlign(6);
        line->setAutoHeight(true);
        line->setAutoWidth(true);
        line->addChild(minerLabel(localize(std::string("До окончания")) + ":", Gui::getNormalFontPath(), 0, "standart"),
                       0.f, 0);
        m_countdownLabel = minerLabel(Utils::formatDuration(m_countdown.getSecondsLeft(), false, 2),
                                      Gui::getNormalFontPath(), 0, "standart");
        line->addChild(m_countdownLabel, 0.f, 0);
        m_middle->addChild(line, 0.f, 0);
    }
    if (!m_minedText.empty())
        m_middle->addChild(minerLabel(m_minedText, Gui::getNormalFontPath(), m_middle->getWidth(), "standart"), 0.f, 0);
    if (!m_fightText.empty())
        m_middle->addChild(minerLabel(m_fightText, Gui::getNormalFontPath(), m_middle->getWidth(), "red"), 0.f, 0);
    if (!m_masteryText.empty()) {
        auto text = GUICustomRichTextView::create(0.f, 0.f);
        RichTextStyle style = text->currentStyle();
        style.m_fontPath = Gui::getNormalFontPath();
        style.m_color = Gui::getNamedColor("standart");
        text->pushStyle(style);
        text->setAutoHeight(true);
        text->setAutoWidth(true);
        text->setText(m_masteryText);
        m_middle->addChild(text, 0.f, 0);
    }

    // The followed task's pointer, when the task leads to this farm in the player's location.
    if (user) {
        const GoalVO* goal = user->findTaskGoal(user->getTargetTaskGoalId());
        // The nearest point only has to belong to the same farm as this row, not be the same
        // point, so several rows of one farm can qualify.
        const FarmPoint* target = goal ? goal->findNearestFarmPoint(user->getAreaId()) : nullptr;
        if (target && point() &&
            target->m_fields.getInt(kMinerPointFarmId) == point()->m_fields.getInt(kMinerPointFarmId) &&
            target->m_fields.getInt(1) == user->getAreaId()) {
            // When the goal names items, the pointer goes only to a row whose resource is among
            // them; a goal without items marks any row of the farm.
            if (!goal->getFarmItems().empty()) {
                for (const TargetObjectVO& item : goal->getFarmItems())
                    if (item.getId() == resourceItem) showTaskPointer(m_middle, m_actionButton);
            } else {
                showTaskPointer(m_middle, m_actionButton);
            }
        }
    }

    // The horizontal bar is filled in order: resource, middle, then the tool if there is one.
    m_contentBar->addChild(resourceCell, 0.f, 0);
    m_contentBar->addChild(m_middle, 0.f, 0);
    if (toolCell) m_contentBar->addChild(toolCell, 0.f, 0);
}

// "Green" selects the green button and any other style the light red one. The click arrives as
// kUiAction and says nothing about its meaning, so whoever creates the button must set m_action
// along with it.
std::shared_ptr<GUIWidget> GUIMinerListItem::makeActionButton(const std::string& text, const std::string& style) {
    std::shared_ptr<GUIFrame> button;
    if (style == "Green")
        button = Gui::Default::createGreenTextButtonH44(text);
    else
        button = Gui::Default::createLightRedTextButton(text);
    button->setPadding(S(20.f), 0, S(20.f), 0);
    button->setTarget(this, kUiAction);
    return button;
}

void GUIMinerListItem::showTaskPointer(const std::shared_ptr<GUIFrame>& middle,
                                       const std::shared_ptr<GUIWidget>& button) {
    // A row without a button, such as one short of mastery, gets no pointer.
    if (!middle || !button) return;
    m_taskPointer = ActionPointer::create(1, static_cast<float>(S(2.f)));
    // Takes the pointer out of the vertical layout of the middle, so that it uses no space and can
    // be placed by hand over the button.
    m_taskPointer->setLayoutIgnored(true);
    m_taskPointer->setTarget(this, 0);
    // With this event id a click on the pointer runs the same action as a click on the button.
    m_taskPointer->setTarget(this, kUiAction);
    m_taskPointer->setIcon("static/data/gui/follow/useActionIcon.png");
    m_taskPointer->startAnimation();
    m_taskPointer->setVisible(true);
    middle->addChild(m_taskPointer, 0.f, 0);
    // Shifts from the button's position by half its width and height. A button at (300, 40) sized
    // 360 by 88 puts the pointer at (120, 84).
    m_taskPointer->setPosition(button->getPosition().x - button->getWidth() * 0.5f,
                               button->getPosition().y + button->getHeight() * 0.5f, 3);
}

// Opens the item card. The "npcItem" entry is added only when the store NPC from the settings has
// an offer for this item, so the card can arrive without it.
void GUIMinerListItem::showCellItem(int itemTplId) {
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    EventParams card;
    card["itemTplId"] = itemTplId;
    const int npc = World::getInstance()->getSettings().m_fields.getInt(kMinerGlobalStoreNpc);
    if (const NpcItem* offer = World::getInstance()->findRealMoneyNpcItem(npc, itemTplId)) card["npcItem"] = *offer;
    gui->showItemInfo(card);
}

// Anything but a click goes to the base class. Clicks are tried as the row's action first, then as
// the holder line or info button, and last as an item cell.
void GUIMinerListItem::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked) return GUIFrame::onWidgetEvent(sender, eventId, code, point);
    World* world = World::getInstance();
    auto gui = world->getMainGUI();
    if (eventId == kUiAction) {
        const UserVO* user = world->getUserVO();
        const int pointId = getFarmPointId();
        switch (m_action) {
        case MinerRowAction::StartMining:
        case MinerRowAction::Attack:
            // Starting and attacking both lead to the seed window, where the player picks what to
            // use on the point. Nothing opens if the main GUI or the point's record is gone.
            if (const FarmPoint* farmPoint = getFarmPoint(); gui && farmPoint) gui->openFarmSeedWindow(*farmPoint);
            return;
        case MinerRowAction::Take:
            requestGatherFarmPoint(pointId, false);
            return;
        case MinerRowAction::JoinFight: {
            // The record as it is now: the server replaces records between refreshes.
            std::shared_ptr<UserFarmPointVO> area = user ? user->findAreaFarmPoint(pointId) : nullptr;
            if (!gui || !area) return;
            // Held by value in the callback, so the dialog can answer later even if the area
            // record has been replaced by then.
            const std::string fightId = area->getFightId();
            gui->openAttackUserDialog(nullptr, [fightId](int value) { ScriptClient::attack(fightId, 0, value); });
            return;
        }
        case MinerRowAction::Defend:
            // Looks the record up at the time of the click, as joining does, but sends 0 at once
            // as the last argument instead of asking through a dialog.
            if (std::shared_ptr<UserFarmPointVO> area = user ? user->findAreaFarmPoint(pointId) : nullptr)
                ScriptClient::attack(area->getFightId(), 0, 0);
            return;
        case MinerRowAction::None:
            return;
        }
        return;
    }
    // The sender check matters because refresh() can leave both pointers empty, and a null sender
    // would then compare equal to them.
    if (m_hasHolder && sender && (sender == m_holderLine.get() || sender == m_infoButton.get())) {
        if (UserVO* user = world->getUserVO()) user->requestUserPubData(minerNick(m_holder), false);
        return;
    }
    // Serves both the resource cell and the tool cell, each of which carries its own item id.
    if (auto* cell = dynamic_cast<GUICell*>(sender)) return showCellItem(cell->getItemId());
}

// The countdown advances only while the window is open, the row is visible and a label exists to
// show it; a row created without a window does not tick. The frame itself is updated in every
// case.
void GUIMinerListItem::update(float dt) {
    if (m_window && m_window->isOpen() && m_countdownLabel && !isHidden()) m_countdown.update();
    GUIFrame::update(dt);
}
