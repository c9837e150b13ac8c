/*
 * Holds two detail panels, one for the active gathering profession and one for another, and keeps
 * one of them as its child. setItem picks the panel by comparing the given reputation with that of
 * the player's active profession and records the choice in m_activeShown, which the item data and
 * scroll methods follow.
 */
#include "modules/professions/farm/FarmInfo.h"

#include "engine/platform/Platform.h"
#include "modules/professions/farm/FarmPage.h"
#include "modules/professions/farm/OtherProfessionInfo.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace Gui {
namespace Professions {
namespace Farm {

namespace {
constexpr PropertyBag::Field kFarmInfoProfReputation = 5;
}  // namespace

// Without a page the active panel is built from an empty list of professions, so its index has no
// ranks.
Info::Info(Page* page, int width, int height) {
    m_active = std::make_shared<ActiveProfessionInfo>(page, page ? page->getProfs() : std::vector<const Prof*>(), width, height);
    m_other = std::make_shared<OtherProfessionInfo>(page, width, height);
}

void Info::init() {
    InfoBase::init();
    m_active->init();
    m_other->init();
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(20);
    setAutoWidth(true);
    setAutoHeight(true);
    addChild(m_active, 0.f, 0);
}

const void* Info::getItemData() const {
    return m_activeShown ? m_active->getItemData() : m_other->getReputation();
}

// Taken from the active panel whichever panel is on show.
int Info::getGroupId() const {
    return m_active->getGroupId();
}

void Info::setItem(const Gui::Reputations::ReputationRange& range, int rankId, bool flag, int titleButtonsWidth) {
    removeAllChildren(false);
    const int id = range.getReputation() ? range.getReputation()->m_fields.getInt(0) : 0;
    const UserVO* user = World::getInstance()->getUserVO();
    const Prof* active = World::getInstance()->getProf(user ? user->getActiveFarmProf() : 0);
    // An empty range also goes to the active panel, as the other one needs a reputation to show.
    if ((active && active->m_fields.getInt(kFarmInfoProfReputation) == id) || !range.hasReputation()) {
        // The filter is passed on before setItem, so that the panel has the current one when it
        // fills itself.
        m_active->itemFilter = itemFilter;
        m_active->setItem(range, rankId, flag, titleButtonsWidth);
        addChild(m_active, 0.f, 0);
        m_activeShown = true;
    } else {
        m_other->setItem(range.getReputation());
        addChild(m_other, 0.f, 0);
        m_activeShown = false;
    }
}

// Scrolling belongs to the active panel: with the other one on show the position reads 0 and
// setting it does nothing.
int Info::getScrollPosition() const {
    return m_activeShown ? m_active->getScrollPosition() : 0;
}

void Info::setScrollPosition(int position) {
    if (m_activeShown) m_active->setScrollPosition(position);
}

}  // namespace Farm
}  // namespace Professions
}  // namespace Gui
