/*
 * Keeps two profile panels side by side on matching pages. onOpen builds both halves, gives the
 * right one its hero page and subscribes to the bus last; onClose shuts the halves, releases them
 * and unsubscribes. In between, onEvent turns a page-shown message into a page kind, checks that
 * the posting half still shows it, and calls setPageKind on the opposite half.
 */
#include "modules/character/GUIUserCompare.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/character/GUIUserPage.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/character/GUIUserInfoModule.h"

GUIUserCompare::GUIUserCompare() : RecordableWindow<GUIWindow2>("GUIUserCompare", "userCompare", 2, 0) {
    fitToScreen(2.0f);
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);  // 0x14
    setExclusive(true);
    setSubtitle(localizeCopy("Сравнение персонажей"));
}

// listen registers this as a raw pointer, so the window must leave the bus even when it is
// destroyed without onClose.
GUIUserCompare::~GUIUserCompare() { listen(false); }

// Both directions walk one id list, so an id added here is also removed on close.
void GUIUserCompare::listen(bool on) {
    for (int id : {BusEvent::kCharacterPageShown, BusEvent::kUserRecordReset}) {
        if (on) Model::getInstance()->addListener(id, this);
        else Model::getInstance()->removeListener(id, this);
    }
}

namespace {

/// The half shows that page kind (and, for the hero, that view) now. Page shows post 373 through
/// the queue, so one flush can carry an older show of a half that has moved on since: acting on it
/// would turn the other half back and the two would keep turning each other.
template <class Half>
bool halfShows(const Half& half, int kind, bool stats) {
    const int current = half.getPageKind();
    switch (kind) {
        case UserInfoPageKind::kHero: {
            if (current != UserInfoPageKind::kHero) return false;
            const auto& hero = half.getHeroPage();
            // Without a page or switcher the view cannot be compared, and the page kind alone
            // decides. Otherwise a message with stats true is stale as soon as another sub-page is
            // in front.
            if (!hero || !hero->getSwitcher()) return true;
            const std::shared_ptr<GUIPropertyPage> shown = hero->getSwitcher()->getCurrentPage();
            return stats ? shown == hero->getStatsPage() : shown != hero->getStatsPage();
        }
        case UserInfoPageKind::kDragon:
            // pageKindOf yields only kDragon, while the half may hold kNoDragon for the same page,
            // so both count as a match. Mounts work the same way.
            return current == UserInfoPageKind::kDragon || current == UserInfoPageKind::kNoDragon;
        case UserInfoPageKind::kMounts:
            return current == UserInfoPageKind::kMounts || current == UserInfoPageKind::kNoMounts;
        default: return true;
    }
}

}  // namespace

int GUIUserCompare::pageKindOf(const std::string& page) {
    if (page == "mount") return UserInfoPageKind::kMounts;
    if (page == "dragon") return UserInfoPageKind::kDragon;
    if (page == "achiev") return UserInfoPageKind::kAchievements;
    return UserInfoPageKind::kHero;
}

void GUIUserCompare::clearContent() {
    // Accepts null halves, which lets buildContent call it before the first build.
    if (m_other) removeChild(m_other, false);
    if (m_own) removeChild(m_own, false);
    m_other.reset();
    m_own.reset();
}

void GUIUserCompare::buildContent() {
    clearContent();
    fitToScreen(2.0f);
    // Integer division: an inner width of 1001 gives two halves of 500 and one unit left over.
    const int width = getInnerWidth() / 2;
    const int height = getInnerHeight();
    m_own = std::make_shared<GUIUserInfo>(width, height, true);
    m_own->init();
    m_own->open();
    addChild(m_own, 0.f, 0);
    m_other = std::make_shared<GUIUserInfoModule>(width, height, true);
    m_other->init();
    addChild(m_other, 0.f, 0);
}

void GUIUserCompare::onOpen() {
    buildContent();
    m_other->showHeroPage();
    updateLayout();
    RecordableWindow<GUIWindow2>::onOpen();
    listen(true);
}

void GUIUserCompare::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    // The halves are shut first, because clearContent drops the pointers these calls need.
    if (m_own) m_own->close();
    if (m_other && m_other->getSheet()) m_other->getSheet()->hideCurrentPage();
    clearContent();
    listen(false);
}

void GUIUserCompare::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kCharacterPageShown && m_own && m_other) {
        // A missing key or one of another type reads its default.
        const int kind = pageKindOf(getParam<std::string>(params, "page", ""));
        const bool stats = getParam<bool>(params, "stats", false);
        const bool fromOther = getParam<bool>(params, "ext", false);
        const bool current = fromOther ? halfShows(*m_other, kind, stats) : halfShows(*m_own, kind, stats);
        if (current) {
            // The half that did not post is turned. For example, page "mount" with ext true calls
            // setPageKind(4, false, stats) on the player's own panel.
            GUIUserInfoInterface* target = fromOther ? static_cast<GUIUserInfoInterface*>(m_own.get())
                                                     : static_cast<GUIUserInfoInterface*>(m_other.get());
            target->setPageKind(kind, false, stats);
        }
    } else if (eventId == BusEvent::kUserRecordReset) {
        close();
    }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}
