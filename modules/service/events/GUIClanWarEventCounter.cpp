/*
 * Shows both sides of a clan war with a countdown, reading the player's clan afresh at each
 * refresh. init() must come first: it builds the widgets, fills in the clans and subscribes to the
 * bus. refreshState() then adds scores and state text, bus events renew scores and attributes, and
 * update() drives the countdown. Clicks on the clan blocks are handled here, while the remaining
 * click targets report to m_panel.
 */
#include "modules/service/events/GUIClanWarEventCounter.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/ResultUrl.h"
#include "modules/service/events/GUIClanWarAttrsPlank.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kPvpIcon = "static/data/gui/icons/area_fights/pvpIcon.png";
// These are field keys into different records, so the emblem's icon and the clan level's win score
// can share the number 3.
constexpr PropertyBag::Field kEmblemIcon = 3;
constexpr PropertyBag::Field kClanLevelWarWinScore = 3;
constexpr PropertyBag::Field kSettingsClanInfoUri = 45;
constexpr cocos2d::ccColor3B kScoreColor{255, 205, 31};
constexpr cocos2d::ccColor3B kOwnColor{0, 255, 0};
constexpr cocos2d::ccColor3B kEnemyColor{255, 0, 0};
constexpr cocos2d::ccColor3B kTimeColor{187, 17, 51};
constexpr cocos2d::ccColor3B kStateColor{142, 173, 0};
constexpr std::uint32_t kCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;

const UserVO* warPlayer() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

const ClanVO* playerClan() {
    const UserVO* user = warPlayer();
    return user ? user->getClan() : nullptr;
}

// A row keeps the given width and centres its content in it; makeBlock() below instead shrinks to
// its content in both directions.
std::shared_ptr<GUIFrame> makeRow(int width, int spacing) {
    auto row = GUIFrame::create(width, 0);
    row->setLayout(GUIFrame::kLayoutHorizontal, spacing);
    row->setLayoutAlign(kCentred);
    row->setAutoHeight(true);
    return row;
}

std::shared_ptr<GUIFrame> makeBlock(int spacing) {
    auto block = GUIFrame::createAutoSized();
    block->setLayout(GUIFrame::kLayoutHorizontal, spacing);
    block->setLayoutAlign(kCentred);
    block->setAutoWidth(true);
    block->setAutoHeight(true);
    return block;
}

// Gives an empty path when the world or the emblem record is missing, and updateClans() passes
// that on to the sprite as it is.
std::string emblemIcon(int emblemId) {
    World* world = World::getInstance();
    const ClanEmblem* emblem = world ? world->getClanEmblem(emblemId) : nullptr;
    return emblem ? emblem->m_fields.getString(kEmblemIcon) : std::string();
}

}  // namespace

// The base gets event 0 and no template, because the data come from the clan and not from an
// event. The panel is held as a plain pointer and is not owned.
GUIClanWarEventCounter::GUIClanWarEventCounter(int width, GUIWidget* panel)
    : GUIBaseEventCounter(0, nullptr, width), m_panel(panel) {}

// Takes back the two subscriptions made in init(), so that the model does not call a destroyed
// counter.
GUIClanWarEventCounter::~GUIClanWarEventCounter() {
    Model* model = Model::getInstance();
    model->removeListener(BusEvent::kClanInstanceAttrsChanged, this);
    model->removeListener(BusEvent::kClanWarScoreUpdated, this);
}

void GUIClanWarEventCounter::init() {
    GUIBaseEventCounter::init();
    const int width = getInnerWidth();
    // Attributes row.
    auto attrsRow = makeRow(width, 0);
    // Clicks on the row go to the panel, which folds or opens on them.
    attrsRow->setTarget(m_panel, 0);
    m_plank = GUIClanWarAttrsPlank::create();
    attrsRow->addChild(m_plank);
    // Score row.
    auto scoreRow = makeRow(width, S(120.f));
    scoreRow->setTarget(m_panel, 0);
    m_ownScore = GUILabel::create("", Gui::getNormalBoldFontPath(), 0, 0, false);
    m_enemyScore = GUILabel::create("", Gui::getNormalBoldFontPath(), 0, 0, false);
    for (const auto& label : {m_ownScore, m_enemyScore}) {
        label->setColor(kScoreColor);
        label->setTarget(m_panel, 0);
        scoreRow->addChild(label);
    }
    // Clans row: own block, the pvp icon, the enemy block.
    auto clansRow = makeBlock(S(8.f));
    m_ownBlock = makeBlock(S(8.f));
    // Block and title both report here, since a click may land on either; onWidgetEvent() compares
    // the sender with these pointers to tell the clans apart.
    m_ownBlock->setTarget(this, 0);
    m_ownEmblem = GUILazySprite::create("", 0.f);
    m_ownTitle = GUILabel::create("", Gui::getNormalBoldFontPath(), S(160.f), 1, false);
    m_ownTitle->setColor(kOwnColor);
    m_ownTitle->setTarget(this, 0);
    m_ownBlock->addChild(m_ownEmblem);
    m_ownBlock->addChild(m_ownTitle);
    m_pvpIcon = GUISprite::create(kPvpIcon);
    m_enemyBlock = makeBlock(S(8.f));
    m_enemyBlock->setTarget(this, 0);
    m_enemyEmblem = GUILazySprite::create("", 0.f);
    m_enemyTitle = GUILabel::create("", Gui::getNormalBoldFontPath(), S(160.f), 1, false);
    m_enemyTitle->setColor(kEnemyColor);
    m_enemyTitle->setTarget(this, 0);
    m_enemyBlock->addChild(m_enemyEmblem);
    m_enemyBlock->addChild(m_enemyTitle);
    clansRow->addChild(m_ownBlock);
    // The sprite can be null, in which case the two clan blocks stand side by side without it.
    if (m_pvpIcon) {
        m_pvpIcon->setTarget(m_panel, 0);
        clansRow->addChild(m_pvpIcon);
    }
    clansRow->addChild(m_enemyBlock);
    // Time and state labels.
    m_timeLabel = GUILabel::create("", Gui::getLargeBoldFontPath(), width, 1, false);
    m_timeLabel->setColor(kTimeColor);
    m_timeLabel->setTarget(m_panel, 0);
    m_stateLabel = GUILabel::create("", Gui::getNormalFontPath(), width, 1, false);
    m_stateLabel->setColor(kStateColor);
    m_stateLabel->setTarget(m_panel, 0);
    // Top to bottom: clans, score, attributes, state, time (the frame stacks from the bottom up,
    // higher orders first).
    addChild(m_timeLabel, 0.f, 2);
    addChild(m_stateLabel, 0.f, 1);
    addChild(attrsRow);
    addChild(scoreRow);
    addChild(clansRow);
    updateClans();
    // Subscribed only once the widgets exist, because updateScores() writes to its labels without
    // checking them.
    Model* model = Model::getInstance();
    model->addListener(BusEvent::kClanInstanceAttrsChanged, this);
    model->addListener(BusEvent::kClanWarScoreUpdated, this);
}

// Without a clan the old emblems and titles stay as they are.
void GUIClanWarEventCounter::updateClans() {
    const ClanVO* clan = playerClan();
    if (!clan) return;
    const OppClanType& enemy = clan->getInWar();
    m_ownEmblem->load(emblemIcon(clan->getEmblemId()), 0.f);
    m_enemyEmblem->load(emblemIcon(enemy.getEmblemId()), 0.f);
    m_ownTitle->setText(clan->getTitle());
    // The placeholder is for display only: a click reads the clan's own title again, finds it
    // empty and opens nothing.
    m_enemyTitle->setText(enemy.getTitle().empty() ? localize("Неизвестно") : enemy.getTitle());
    // The new texts change the width of the blocks, so these are laid out before the counter
    // around them.
    for (const auto& block : {m_ownBlock, m_enemyBlock}) block->updateLayout();
    updateLayout();
}

void GUIClanWarEventCounter::updateScores() {
    const ClanVO* clan = playerClan();
    if (!clan) return;
    const OppClanType& enemy = clan->getInWar();
    World* world = World::getInstance();
    // Both sides play for the same score, that of the higher level: with clans of level 3 and 5,
    // the record of level 5 counts. If there is no such record the score to win is shown as 0.
    const ClanLevel* level = world ? world->findClanLevel(std::max(enemy.getLevel(), clan->getLevel())) : nullptr;
    const int winScore = level ? level->m_fields.getInt(kClanLevelWarWinScore) : 0;
    // With 120 points and a win score of 500 the label reads "120/500".
    m_ownScore->setText(Utils::intToString(clan->getScore()) + "/" + Utils::intToString(winScore));
    m_enemyScore->setText(Utils::intToString(enemy.getScore()) + "/" + Utils::intToString(winScore));
    if (auto* row = m_ownScore->getParentFrame()) row->updateLayout();
}

// isClanInWar() covers the declared war as well as the running one, and isAtWar() tells the two
// apart. Outside a war the scores and the state text keep their last content, and only the clans
// are refreshed.
void GUIClanWarEventCounter::refreshState() {
    const UserVO* user = warPlayer();
    const ClanVO* clan = playerClan();
    if (user && clan && user->isClanInWar()) {
        updateScores();
        const bool started = clan->isAtWar();
        // Before the start the scores are filled in but hidden.
        m_ownScore->setVisible(started);
        m_enemyScore->setVisible(started);
        m_stateLabel->setText(started ? localize("Война идет! До окончания:") : localize("Война объявлена! До начала:"));
    }
    updateClans();
}

void GUIClanWarEventCounter::setExpanded(bool expanded) {
    GUIBaseEventCounter::setExpanded(expanded);
    // Forced, because m_shownRemaining starts at 0: a countdown already at 0 would count as shown
    // and leave the label empty.
    refreshTime(true);
}

void GUIClanWarEventCounter::update(float dt) {
    refreshTime(false);
    GUIBaseEventCounter::update(dt);
}

void GUIClanWarEventCounter::refreshTime(bool force) {
    const ClanVO* clan = playerClan();
    // The label check matters when update() or setExpanded() is called before init().
    if (!m_timeLabel || !clan) return;
    // Counts to the end of a running war, otherwise to its start; once that moment has passed, the
    // remaining time is held at 0.
    const double target = clan->isAtWar() ? clan->getClanWarFinishTime() : clan->getClanWarStartTime();
    // Whole seconds, as the timer counters do: the label changes once a second.
    const int remaining = std::max(0, Utils::secondsUntil(target, Utils::serverTime()));
    // At 60 frames a second about 59 of 60 calls end here, which spares setting the text anew in
    // each frame.
    if (!force && remaining == m_shownRemaining) return;
    m_shownRemaining = remaining;
    m_timeLabel->setText(Utils::formatDuration(remaining, false, 2));
}

void GUIClanWarEventCounter::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kClanWarScoreUpdated)
        updateScores();
    else if (eventId == BusEvent::kClanInstanceAttrsChanged && m_plank) {
        // New values can change the width of the plank, so the layout goes outwards: the plank
        // itself in rebuild(), then its row, then the counter.
        m_plank->rebuild();
        if (auto* row = m_plank->getParentFrame()) row->updateLayout();
        updateLayout();
    }
    GUIBaseEventCounter::onEvent(eventId, sender, params);
}

void GUIClanWarEventCounter::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        const ClanVO* clan = playerClan();
        std::string title;
        bool handled = false;
        // Without a clan neither branch applies and the click goes on to the base class.
        if (clan && (sender == m_ownBlock.get() || sender == m_ownTitle.get())) {
            title = clan->getTitle();
            handled = true;
        } else if (clan && (sender == m_enemyBlock.get() || sender == m_enemyTitle.get())) {
            title = clan->getInWar().getTitle();
            handled = true;
        }
        if (handled) {
            // Another player's title: placed in the address by the link builder, never as format.
            if (title.empty()) return;
            const std::string url = linkResultUrl(kSettingsClanInfoUri, title);
            // An address that could not be built ends the click here; the base class does not see
            // it either.
            if (url.empty()) return;
            World* world = World::getInstance();
            MainGUI::openUrl(world ? world->getMainGUI() : nullptr, localize("Клан"), url, true, true);
            return;
        }
    }
    GUIBaseEventCounter::onWidgetEvent(sender, eventId, code, point);
}
