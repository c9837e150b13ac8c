/*
 * Runs the reputations window around a list of pointers into the world's reputation table. Opening
 * builds the browser frame and money label from that list, and closing saves the selection and
 * drops both. Change notices only set flags, which update acts on once per frame while the window
 * is open. Because storing a table again invalidates the pointers, the store count is remembered
 * with each read and compared before the list is used to build content or, while open, on each
 * update.
 */
#include "modules/professions/reputations/ReputationsWindow.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "modules/money/GUIMoneyLabel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/professions/reputations/ReputationInfo.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "world/WorldTableStores.h"

namespace Gui {
namespace Reputations {

namespace {
constexpr PropertyBag::Field kWindowReputationOrder = 7;
constexpr PropertyBag::Field kWindowReputationNotRep = 8;
constexpr PropertyBag::Field kWindowReputationIsClan = 9;
}  // namespace

Window::Window(bool /*unused*/)
    : RecordableWindow<GUIWindow2>("Gui::Reputations::Window", "reputations", 2, 0) {
    readReputations();
    setExclusive(true);
}

// The list and the count must be refreshed together, since the count is what tells whether the
// pointers still hold.
void Window::readReputations() {
    m_reputations = collectReputations();
    m_readAtStore = WorldTables::storeCount();
}

Window::~Window() = default;

// Needs an existing World. A missing user, a missing clan or a clan id of 0 counts as not being in
// a clan.
std::vector<const Reputation*> Window::collectReputations() {
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    const ClanVO* clan = user ? user->getClan() : nullptr;
    const bool inClan = clan && clan->getId() != 0;
    std::vector<const Reputation*> listed;
    for (const auto& entry : world->getReputations()) {
        const PropertyBag& fields = entry.second.m_fields;
        const bool notRep = fields.count(kWindowReputationNotRep) && fields.getBool(kWindowReputationNotRep);
        const bool clanRep = fields.count(kWindowReputationIsClan) && fields.getBool(kWindowReputationIsClan);
        // Clan membership matters only for entries flagged as not counting; an unflagged clan
        // reputation is listed for everyone.
        if (!notRep || (inClan && clanRep)) listed.push_back(&entry.second);
    }
    // Entries with the same order value keep their table order.
    std::stable_sort(listed.begin(), listed.end(), [](const Reputation* a, const Reputation* b) {
        return a->m_fields.getInt(kWindowReputationOrder) < b->m_fields.getInt(kWindowReputationOrder);
    });
    return listed;
}

void Window::init() {
    RecordableWindow<GUIWindow2>::init();
    if (getHelpButton()) getHelpButton()->setTarget(this, kHelpButtonId);
}

void Window::setDirty() {
    logCall("setDirty");
    m_stale = true;
}

// Both flags are needed: update looks at the stale flag first and would pass over a changed set
// without it.
void Window::invalidateReputations() {
    logCall("invalidateReputations");
    m_reputationsChanged = true;
    m_stale = true;
}

// The selection has to follow open, because closing drops the frame and buildContent makes a new
// one.
void Window::showReputation(int reputationId) {
    logCall("showReputation", arg(reputationId));
    close();
    open();
    if (m_frame) m_frame->selectReputationById(reputationId);
}

void Window::onOpen() {
    buildContent();
    if (m_moneyLabel) m_moneyLabel->listen();
    RecordableWindow<GUIWindow2>::onOpen();
}

void Window::buildContent() {
    // A table stored since the list was read freed the records it points to.
    if (m_readAtStore != WorldTables::storeCount()) readReputations();
    setEventSound(kUiOpened, "reputations");
    setSubtitle(localize("Репутации"));
    setHelpVisible(true);
    fitToScreen(2.0f);
    // The frame gets the saved selection so that it can start at the place last left. The factory
    // runs init on each details panel before handing it over.
    m_frame = std::make_shared<Frame>(
        this, m_reputations, getInnerWidth(), getInnerHeight(), true,
        [](int width, int height) {
            auto info = std::make_shared<Info>(width, height, true);
            info->init();
            return std::static_pointer_cast<InfoBase>(info);
        },
        nullptr, nullptr, m_savedSelection);
    m_frame->init();
    addChild(m_frame, 0.f, 0);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(20);
    m_moneyLabel = GUIMoneyLabel::create(true, true);
    // The figures on dark plates: the title bar's face under them is no plate for their colours.
    m_moneyLabel->getView()->setPlatedMoney(true);
    m_moneyLabel->getView()->setText(m_moneyLabel->getView()->getText(), 0, true);
    const auto& titlePanel = getSuperTitlePanel() ? getSuperTitlePanel() : getTitlePanel();
    placeMoneyLabel(m_moneyLabel, getHeight(), getBody(), titlePanel ? titlePanel->getHeight() : 0);
    addChild(m_moneyLabel);
}

void Window::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    dropContent();
    hideTitleExtra();
}

// The selection must be read before the frame is released, and the label stops listening before it
// is removed. A second call finds both pointers null and leaves the saved selection untouched.
void Window::dropContent() {
    if (m_frame) m_savedSelection = m_frame->getSelection();
    if (m_moneyLabel) {
        m_moneyLabel->stopListening();
        removeChild(std::shared_ptr<GUIWidget>(m_moneyLabel), true);
    }
    if (m_frame) removeChild(std::shared_ptr<GUIWidget>(m_frame), true);
    m_moneyLabel.reset();
    m_frame.reset();
}

void Window::update(float dt) {
    // This check comes before the stale one, which would otherwise work on old pointers.
    // buildContent sees the same count difference and reads the list again, so both flags can be
    // cleared afterwards.
    if (isOpen() && m_readAtStore != WorldTables::storeCount()) {
        // The content's rows and ranks point into a table stored again: made anew from the new
        // one, on the same selection.
        dropContent();
        buildContent();
        if (m_moneyLabel) m_moneyLabel->listen();
        ++m_rebuilds;
        m_stale = m_reputationsChanged = false;
    }
    // Several notices between two frames cost one rebuild. Flags set while the window is closed
    // wait here until the first update after opening.
    if (isOpen() && m_stale) {
        if (m_reputationsChanged) readReputations();
        if (m_frame) {
            // The new set goes in before rebuildList, so the rows are made from it.
            if (m_reputationsChanged) m_frame->setReputations(m_reputations);
            m_frame->rebuildList();
            ++m_rebuilds;
        }
        m_stale = m_reputationsChanged = false;
    }
    RecordableWindow<GUIWindow2>::update(dt);
}

// A click on the help button selects the frame's last group; the base class still receives the
// event.
void Window::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender && sender == getHelpButton().get() && eventId == kHelpButtonId && code == kUiClicked && m_frame)
        m_frame->selectLastGroup();
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}

}  // namespace Reputations
}  // namespace Gui
