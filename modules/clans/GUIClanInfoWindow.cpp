/*
 * Builds the clan window's tab sheet and swaps its tabs as the player's clan membership changes.
 * The constructor always starts with the list and registration pages. A clan info event flagged
 * "userInfo" makes addClanPages trade the registration for the clan pages, and leaving the clan,
 * or user info without a clan, makes removeClanPages trade them back. Opening and closing the
 * window pass on to the pages as onPageShown and onPageHidden, which is where a page such as the
 * clan list requests and drops its data.
 */
#include "modules/clans/GUIClanInfoWindow.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/clans/ClanPages.h"
#include "modules/clans/GUIClanListPage.h"
#include "modules/clans/GUIDiplomacyPage.h"
#include "modules/clans/GUIClanRolesSetupPage.h"
#include "modules/clans/GUIClanExactionsPage.h"
#include "modules/clans/GUIClanRegistrationPage.h"
#include "modules/clans/GUIInfoPage.h"
#include "modules/clans/GUIMembersPage.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kTabClans = "static/data/gui/clans/tabs/clans.png";
const char* const kTabRegistration = "static/data/gui/clans/tabs/registr.png";
const char* const kTabInfo = "static/data/gui/clans/tabs/info.png";
const char* const kTabMembers = "static/data/gui/clans/tabs/members.png";
const char* const kTabDiplomacy = "static/data/gui/clans/tabs/diplomat.png";
const char* const kTabRoles = "static/data/gui/clans/tabs/roles.png";
const char* const kTabLedger = "static/data/gui/clans/tabs/buhgalteria.png";

constexpr std::uint32_t kWindowCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;
// One array serves both the constructor and the destructor, so subscriptions and removals can't
// drift apart. A new id here also needs a branch in onEvent.
const int kWindowEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kClanInfoChanged, BusEvent::kClanLeft};

// Gives 0 when the world, the user or the clan is missing; onEvent reads 0 as "no clan".
int windowClanId() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    const ClanVO* clan = user ? user->getClan() : nullptr;
    return clan ? clan->getId() : 0;
}

// Runs init() only once a shared_ptr owns the page, which the page's own constructor can't rely
// on. Every page of this window is made through here, so none reaches the sheet without init().
template <class Page, class... Args>
std::shared_ptr<Page> makePage(Args&&... args) {
    auto page = std::make_shared<Page>(std::forward<Args>(args)...);
    page->init();
    return page;
}

}  // namespace

GUIClanInfoWindow::GUIClanInfoWindow() : RecordableWindow<GUIWindow2>("GUIClanInfoWindow", "clans", 2, 0) {
    setExclusive(true);
    setHelpVisible(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kWindowCentred);
    fitToScreen(2.0f);
    setSubtitle(localize("Клан"));

    // The order below matters: the frame takes the window's inner size, the sheet takes the
    // frame's, and the page size is measured from the finished sheet before the first page is
    // made.
    m_content = GUIFrame::create(getInnerWidth(), getInnerHeight());
    m_content->setLayout(kLayoutHorizontal, 0);
    m_content->setLayoutAlign(kWindowCentred);
    addChild(m_content);

    m_sheet = GUIPropertySheet::create(
        cocos2d::CCSize(static_cast<float>(m_content->getInnerWidth()), static_cast<float>(m_content->getInnerHeight())),
        true, 0, 0, 0, 0);
    if (const auto& body = m_sheet->getContent()) body->setPadding(0, 0, 0, S(14.f));
    if (const auto& caption = m_sheet->getCaption()) {
        caption->setLayout(kLayoutHorizontal, S(20.f));
        caption->setLayoutAlign(kWindowCentred);
    }
    m_content->addChild(m_sheet);

    const auto& pages = m_sheet->getPages();
    // Kept in members because addClanPages and removeClanPages build pages later and need the same
    // size. Without a pages container the sheet's own inner size stands in.
    m_pageWidth = static_cast<float>(pages ? pages->getInnerWidth() : m_sheet->getInnerWidth());
    m_pageHeight = static_cast<float>(pages ? pages->getInnerHeight() : m_sheet->getInnerHeight()) + 3.f;

    m_listPage = makePage<GUIClanListPage>(kTabClans, "", cocos2d::CCSize(m_pageWidth, m_pageHeight), this, m_sheet);
    m_sheet->insertPage(m_listPage, 0, "", 0.f);
    m_registrationPage = makePage<GUIClanRegistrationPage>(kTabRegistration, "", m_pageWidth, m_pageHeight, m_sheet);
    m_sheet->insertPage(m_registrationPage, 0, "", 0.f);
    updateLayout();

    for (int id : kWindowEvents) Model::getInstance()->addListener(id, this);
}

GUIClanInfoWindow::~GUIClanInfoWindow() {
    for (int id : kWindowEvents) Model::getInstance()->removeListener(id, this);
}

// Can be called repeatedly: the registration page goes only if it is there, and an existing
// m_exactionsPage means the whole clan set is already in the sheet. The list page is not touched.
void GUIClanInfoWindow::addClanPages() {
    if (m_registrationPage) {
        m_sheet->removePage(m_registrationPage);
        m_registrationPage.reset();
    }
    if (m_exactionsPage) return;
    const cocos2d::CCSize size(m_pageWidth, m_pageHeight);
    // Records each page in m_clanPages as well as in the sheet; removeClanPages walks that vector,
    // so a page inserted without it would stay behind after the player leaves the clan.
    auto add = [this](const std::shared_ptr<GUIPropertyPage>& page) {
        m_sheet->insertPage(page, 0, "", 0.f);
        m_clanPages.push_back(page);
    };
    m_exactionsPage = makePage<GUIClanExactionsPage>(kTabClans, "", size, this, m_sheet);
    add(m_exactionsPage);
    m_infoPage = makePage<GUIInfoPage>(kTabInfo, "", size, m_sheet);
    add(m_infoPage);
    m_membersPage = makePage<GUIMembersPage>(kTabMembers, "", size, this, m_sheet);
    add(m_membersPage);
    m_diplomacyPage = makePage<GUIDiplomacyPage>(kTabDiplomacy, "", size, m_sheet);
    add(m_diplomacyPage);
    m_rolesPage = makePage<GUIClanRolesSetupPage>(kTabRoles, "", size, m_sheet);
    add(m_rolesPage);
    m_chestPage = makePage<GUIClanChestPage>(kTabLedger, "", size, m_sheet);
    add(m_chestPage);
}

// Takes the pages out in reverse order of insertion, then drops both the vector's and the members'
// references. Resetting m_exactionsPage matters most, since addClanPages would otherwise return
// early when the player joins another clan.
void GUIClanInfoWindow::removeClanPages() {
    for (auto it = m_clanPages.rbegin(); it != m_clanPages.rend(); ++it)
        m_sheet->removePage(std::static_pointer_cast<GUIPropertyPage>(*it));
    m_clanPages.clear();
    m_exactionsPage.reset();
    m_infoPage.reset();
    m_membersPage.reset();
    m_diplomacyPage.reset();
    m_rolesPage.reset();
    m_chestPage.reset();
    if (!m_registrationPage) {
        m_registrationPage =
            makePage<GUIClanRegistrationPage>(kTabRegistration, "", m_pageWidth, m_pageHeight, m_sheet);
        m_sheet->insertPage(m_registrationPage, 0, "", 0.f);
    }
}

void GUIClanInfoWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kClanInfoChanged) {
        auto it = params.find("userInfo");
        // The pointer form of any_cast gives null for a value of another type instead of throwing,
        // so a missing, mistyped or false "userInfo" adds no pages.
        const bool* userInfo = it == params.end() ? nullptr : boost::any_cast<bool>(&it->second);
        if (userInfo && *userInfo) addClanPages();
    } else if (eventId == BusEvent::kClanLeft || (eventId == BusEvent::kUserInfoApplied && windowClanId() == 0)) {
        // Skips the work when the window is already in its clanless state. Just after
        // construction, for example, m_clanPages is empty and the registration page exists, so
        // user info with clan id 0 changes nothing.
        if (!m_clanPages.empty() || !m_registrationPage) removeClanPages();
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIClanInfoWindow::onOpen() {
    // Accepts null because the registration page and the clan pages replace each other, so some of
    // these pointers are empty in either state.
    auto isOpen = [](const std::shared_ptr<GUIPropertyPage>& page) { return page && page->isOpen(); };
    bool shown = false;
    const std::shared_ptr<GUIPropertyPage> first[] = {m_infoPage, m_listPage, m_registrationPage, m_membersPage,
                                                      m_chestPage};
    for (const auto& page : first) {
        if (!isOpen(page)) continue;
        page->onPageShown();
        shown = true;
    }
    // showCurrentPage is the fallback when none of the pages named here is open. An open diplomacy
    // or roles page is not in the array, so it takes this path too.
    if (isOpen(m_exactionsPage))
        m_exactionsPage->onPageShown();
    else if (!shown)
        m_sheet->showCurrentPage();
    GUIWindow2::onOpen();
}

// Unlike onOpen, this doesn't ask whether a page is open: each listed page that exists is told it
// is hidden. The role popups and "renameWindow" are closed as well, so they don't outlast the
// window.
void GUIClanInfoWindow::onClose() {
    const std::shared_ptr<GUIPropertyPage> pages[] = {m_infoPage,    m_listPage,  m_registrationPage,
                                                      m_membersPage, m_chestPage, m_exactionsPage};
    for (const auto& page : pages)
        if (page) page->onPageHidden();
    Gui::closePopups(Gui::kPopupClanRole);
    closeModule("renameWindow");
    GUIWindow2::onClose();
}
