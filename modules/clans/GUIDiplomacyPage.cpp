/*
 * Builds the diplomacy tab afresh each time it is shown and drops its widgets when it is hidden.
 * build() picks one of three views: nothing without a clan, a message without the "diplom"
 * permission, or category tabs beside a content list. A tab click empties the content, puts in a
 * new frame and marks its tab by index, so the tabs must be added in the order the show methods
 * expect. The history tab also asks the server for records, which return as a bus event and go to
 * the history frame if it is still open.
 */
#include "modules/clans/GUIDiplomacyPage.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/clans/GUIAlliancesFrame.h"
#include "modules/clans/GUIClanWarFrames.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kDiplomacyIdleTileset = "static/data/gui/tilesets/general/buttons/btn_yellow_gradient_";
const char* const kDiplomacySelectedTileset = "static/data/gui/tilesets/general/buttons/btn_light_green_";
const char* const kDiplomacySeparator = "static/data/gui/separators/vertical_yellow.png";
const int kDiplomacyPageEvents[] = {BusEvent::kClanWarHistory, BusEvent::kClanMemberChanged, BusEvent::kClanRoleRemoved,
                                    BusEvent::kClanRoleChanged};

const UserVO* diplomacyUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

bool diplomacyAllowed() {
    const UserVO* user = diplomacyUser();
    return user && user->hasClanPermission("diplom");
}

int diplomacyClanId() {
    const UserVO* user = diplomacyUser();
    return user ? user->getClanId() : 0;
}

}  // namespace

// ---- category tab --------------------------------------------------------------------------------

GUIDiplomacyPageCategory::GUIDiplomacyPageCategory(const std::string& caption, int width, std::function<void()> action)
    : m_action(std::move(action)) {
    setSize(width, 0);
    // Decoration 0 is the idle look and 1 the selected one; setSelected() and isShownSelected()
    // rely on these numbers. The height starts at 0 and then follows the idle tileset's borders,
    // or is S(60) if there is no tileset.
    auto idle = Tileset::create(0, kDiplomacyIdleTileset, 8);
    if (idle) addDecoration(idle);
    if (auto selected = Tileset::create(1, kDiplomacySelectedTileset, 8)) addDecoration(selected);
    setHeight(idle ? idle->getBordersHeight() : S(60.f));
    hideDecoration(1);
    setLayout(kLayoutHorizontal, S(4.f));
    setPadding(S(16.f), 0, S(16.f), 0);
    m_inner = GUIFrame::create(getInnerWidth(), getInnerHeight());
    m_inner->setLayout(kLayoutHorizontal, 0);
    m_inner->setLayoutAlign(kAlignLeft | kAlignCenterY);
    m_inner->setTarget(this, 0);
    m_caption = GUILabel::create(caption, Gui::getNormalBoldFontPath(), m_inner->getInnerWidth(), 1, false);
    m_caption->setColor(Gui::getNamedColor("title"));
    m_inner->addChild(m_caption);
    m_inner->updateLayout();
    addChild(m_inner, 0.f, 4);
    updateLayout();
}

GUIDiplomacyPageCategory::~GUIDiplomacyPageCategory() = default;

void GUIDiplomacyPageCategory::setSelected(bool on) {
    hideDecoration(on ? 0 : 1);
    showDecoration(on ? 1 : 0);
}

bool GUIDiplomacyPageCategory::isShownSelected() const {
    auto selected = getDecoration(1);
    return selected && selected->isVisible();
}

void GUIDiplomacyPageCategory::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                             const UiEventPoint& /*point*/) {
    // The action is copied before the call: if it ends up dropping this tab, m_action goes with
    // it, while the copy lives until the call returns.
    if (code == kUiClicked && sender && sender == m_inner.get() && m_action) {
        const std::function<void()> action = m_action;
        action();
    }
}

// ---- page ----------------------------------------------------------------------------------------

GUIDiplomacyPage::GUIDiplomacyPage(const std::string& icon, const std::string& title, const cocos2d::CCSize& size,
                                   const std::shared_ptr<GUIPropertySheet>& sheet)
    : GUIClanPage(icon, title, size.width, size.height, sheet, "Дипломатия", "window_clan_alliance") {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignTop | kAlignLeft);
    setSize(static_cast<int>(size.width), static_cast<int>(size.height));
    setPadding(S(10.f), 0, S(10.f), 0);
}

// The page may be destroyed while still shown, and Model was given a plain this, so the listeners
// must go before the object does.
GUIDiplomacyPage::~GUIDiplomacyPage() {
    for (int id : kDiplomacyPageEvents) Model::getInstance()->removeListener(id, this);
}

void GUIDiplomacyPage::onPageShown() {
    m_noPermission = !diplomacyAllowed();
    build();
    // The caption bar's "Дипломатия" and the help topic "window_clan_alliance".
    GUIClanPage::onPageShown();
    for (int id : kDiplomacyPageEvents) Model::getInstance()->addListener(id, this);
}

// Since the widgets are dropped here, the next showing starts at the alliances, whichever category
// was open.
void GUIDiplomacyPage::onPageHidden() {
    clearPage();
    for (int id : kDiplomacyPageEvents) Model::getInstance()->removeListener(id, this);
}

void GUIDiplomacyPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kClanWarHistory) {
        onWarHistory(params);
    } else {
        // Rebuilds only when the permission flips, because build() returns to the alliances. A
        // role change that leaves "diplom" in place keeps an open history table as it is.
        const bool has = diplomacyAllowed();
        if (m_noPermission && has) {
            m_noPermission = false;
            build();
        } else if (!m_noPermission && !has) {
            m_noPermission = true;
            build();
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIDiplomacyPage::clearPage() {
    // The members share ownership of the widgets, so removing the children alone would not let
    // them go.
    removeAllChildren(true);
    m_contentList.reset();
    m_categoryList.reset();
    m_content.reset();
    m_categories.clear();
    m_message.reset();
}

void GUIDiplomacyPage::clearContent() {
    if (!m_categoryList) return;
    if (m_content) {
        if (m_contentList) m_contentList->removeItem(m_content, true);
        m_content.reset();
    }
    for (const auto& category : m_categories) category->setSelected(false);
}

// Needs m_categoryList to exist. The position in m_categories is the index the show methods use: 0
// alliances, 1 war state, 2 history.
void GUIDiplomacyPage::addCategory(const std::string& caption, std::function<void()> action) {
    auto category = std::make_shared<GUIDiplomacyPageCategory>(
        caption, static_cast<int>(0.9 * m_categoryList->getWidth()), std::move(action));
    category->init();
    m_categoryList->addItem(category);
    m_categories.push_back(category);
}

void GUIDiplomacyPage::build() {
    clearPage();
    setLayoutAlign(kAlignTop | kAlignLeft);
    // Checked before the permission, so a player without a clan gets an empty page and not the
    // message.
    if (diplomacyClanId() == 0) {
        updateLayout();
        return;
    }
    if (m_noPermission) {
        m_message = GUILabel::create(localize("У вас недостаточно полномочий для просмотра этой страницы"),
                                     Gui::getLargeBoldFontPath(), 0, 0, false);
        m_message->setColor(Gui::getNamedColor("title"));
        addChild(m_message);
        setLayoutAlign(kAlignCenterX | kAlignCenterY);
        updateLayout();
        return;
    }
    m_contentList = GUIListPanel::create(false, false);
    // The lists split the inner width 3 to 1: of 1000, the content gets 750 and the tabs' list
    // 250, and addCategory() makes each tab 225 wide.
    m_contentList->setSize(static_cast<int>(0.75 * getInnerWidth()), getInnerHeight());
    m_categoryList = GUIListPanel::create(false, false);
    m_categoryList->setSize(static_cast<int>(0.25 * getInnerWidth()), getInnerHeight());
    m_categoryList->setPadding(0, S(20.f), 0, S(40.f));
    m_categoryList->setSpacing(S(10.f));
    // The page owns the tabs and the tabs own these actions, so a shared pointer here would form a
    // cycle that keeps the page alive. With the weak one, an action run after the page is gone
    // does nothing.
    std::weak_ptr<GUIDiplomacyPage> self = std::static_pointer_cast<GUIDiplomacyPage>(getSharedPtr());
    auto run = [self](void (GUIDiplomacyPage::*step)()) {
        return [self, step] {
            if (auto page = self.lock()) ((*page).*step)();
        };
    };
    addCategory(localize("Альянсы"), run(&GUIDiplomacyPage::showAlliances));
    addCategory(localize("Клановые войны"), run(&GUIDiplomacyPage::showWarState));
    addCategory(localize("История клановых войн"), run(&GUIDiplomacyPage::showHistory));
    // Must follow the three addCategory() calls, since it selects m_categories[0].
    showAlliances();
    // Equal orders keep the adding order: categories, separator, content from left to right.
    addChild(m_categoryList);
    addChild(GUISeparator::create(kDiplomacySeparator, 0, true));
    addChild(m_contentList);
    updateLayout();
}

void GUIDiplomacyPage::showAlliances() {
    clearContent();
    if (!m_contentList) return;
    auto frame = std::make_shared<GUIAlliancesFrame>(m_contentList->getWidth() - S(20.f));
    frame->init();
    m_content = frame;
    m_contentList->addItem(frame);
    m_categories[0]->setSelected(true);
}

void GUIDiplomacyPage::showWarState() {
    clearContent();
    if (!m_contentList) return;
    auto frame = std::make_shared<GUIStateOfWarFrame>(m_contentList->getWidth() - S(20.f));
    frame->init();
    m_content = frame;
    m_contentList->addItem(frame);
    m_categories[1]->setSelected(true);
}

void GUIDiplomacyPage::showHistory() {
    clearContent();
    const int clanId = diplomacyClanId();
    if (clanId == 0 || !m_contentList) return;
    auto frame = std::make_shared<GUIBattleHistoryFrame>(m_contentList->getWidth() - S(20.f));
    frame->init();
    m_content = frame;
    m_contentList->addItem(frame);
    m_categories[2]->setSelected(true);
    // Sent only once the frame is in m_content, because onWarHistory() looks for it there when the
    // records arrive.
    ScriptClient::getClanWarHistory(clanId);
}

void GUIDiplomacyPage::onWarHistory(const EventParams& params) {
    auto it = params.find("history");
    if (it == params.end()) return;
    // The pointer form of any_cast gives null on another type instead of throwing. The result
    // points into params, so the records are handed over before this handler returns.
    const auto* history = boost::any_cast<AmfLongMap<History>>(&it->second);
    // Null if the player has moved to another category before the reply came; the records are then
    // dropped.
    auto frame = std::dynamic_pointer_cast<GUIBattleHistoryFrame>(m_content);
    if (history && frame) frame->fill(*history);
}
