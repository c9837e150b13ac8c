/*
 * Builds the moderation window, whose tabs depend on the user's access flags. `setup` discards the
 * old sheet and makes a new one, both on the first opening and whenever the window is collapsed or
 * expanded. The requested nick and page name are kept outside the sheet, so `selectPageByName` can
 * apply them again after each rebuild. It needs a sheet, so it runs after `open` or `setup`.
 */
#include "modules/moderation/GUIAdmin.h"

#include "engine/platform/Platform.h"
#include "gui/ModuleRequests.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/moderation/GUIComplainPage.h"
#include "modules/moderation/GUIGagPage.h"
#include "modules/moderation/GUIPrisonPage.h"
#include "modules/moderation/GUIPunishmentPage.h"
#include "modules/moderation/GUIUngagPage.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// "access" flags of the user model.
constexpr PropertyBag::Field kAccessGameModerator = 0;
constexpr PropertyBag::Field kAccessGameSuperModerator = 1;
constexpr PropertyBag::Field kAccessGuard = 2;
constexpr PropertyBag::Field kAccessSuperGuard = 3;

// A flag missing from the user's data counts as not granted; `count` is asked first so that an
// absent field is never read.
bool adminFlag(const PropertyBag& access, PropertyBag::Field field) {
    return access.count(field) && access.getBool(field);
}

}  // namespace

GUIAdmin::GUIAdmin() : RecordableWindow("GUIAdmin", "admin", 2, 0) {
    setSubtitle(localize("Модерирование"));
    setHelpVisible(false);
}

GUIAdmin::~GUIAdmin() = default;

// Always a fifth of the free width, for the largest set of tabs, less 100 scaled units. For
// example 1000 wide with 200 of title buttons at scale 1 gives 800 / 5 - 100 = 60.
int GUIAdmin::captionWidth(int windowWidth, int titleButtons, float scale) {
    return static_cast<int>(static_cast<float>((windowWidth - titleButtons) / 5) - 100.f * scale);
}

// The nick and page are stored before opening, and the page is selected afterwards because
// `onOpen` is what creates the sheet.
void GUIAdmin::openWithParams(const std::string& nick, const std::string& page) {
    logCall("openWithParams", nick + "," + page);
    m_nick = nick;
    m_pageName = page;
    open();
    selectPageByName();
}

// Any other page name leaves the current tab alone. A page the user has no access to is a null
// pointer, so a request for it does nothing.
void GUIAdmin::selectPageByName() {
    if (!m_sheet) return;
    auto fill = [this](const auto& page) {
        if (!page) return;
        m_sheet->selectPage(page);
        page->setNick(m_nick);
        if (const auto& edit = page->getNameEdit()) edit->setText(m_nick);
    };
    // The page is selected before the nick is set, and the edit is filled only if the page has one
    // by then.
    if (m_pageName == "gag")
        fill(m_gagPage);
    else if (m_pageName == "prison")
        fill(m_prisonPage);
    else if (m_pageName == "ungag")
        fill(m_ungagPage);
}

// The sheet survives closing, so a reopened window keeps its tabs and does not read the access
// flags again.
void GUIAdmin::onOpen() {
    if (!m_sheet) setup();
    m_sheet->showCurrentPage();
    GUIWindow2::onOpen();
}

void GUIAdmin::onClose() {
    GUIWindow2::onClose();
    if (m_sheet) m_sheet->hideCurrentPage();
    World* world = World::getInstance();
    if (UserVO* user = world ? world->getUserVO() : nullptr) user->setAdminWindowSeen();
    if (world) world->endTextInput();
    closeModule("numpad");
}

// Drops the page pointers together with the sheet; one left behind would let `selectPageByName`
// select a page that is not in the new sheet.
void GUIAdmin::teardown() {
    if (m_sheet) removeChild(m_sheet);
    m_sheet.reset();
    m_gagPage.reset();
    m_ungagPage.reset();
    m_prisonPage.reset();
    m_pages.clear();
    hideTitleExtra();
}

void GUIAdmin::setup() {
    teardown();
    fitToScreen(2);
    const float s = scaleToScreen(1.f);
    if (m_collapsed) {
        World* world = World::getInstance();
        auto gui = world ? world->getMainGUI() : nullptr;
        const cocos2d::CCSize screen =
            gui ? cocos2d::CCSize(static_cast<float>(gui->getWidth()), static_cast<float>(gui->getHeight()))
                : MainGUI::screenSize();
        const float w = screen.width, h = screen.height;
        setSize(static_cast<int>(w / 2), static_cast<int>(h / 2 - 32.f * s));
        // Left edge at 10·s, top edge 32·s below the screen's top.
        setPosition(static_cast<int>(10.f * s), static_cast<int>(h - 32.f * s), kAlignLeft | kAlignTop);
        addTitleButton(localize("Развернуть"), [this] { setCollapsed(false); });
    } else {
        addTitleButton(localize("Свернуть"), [this] { setCollapsed(true); });
    }

    m_sheet = GUIPropertySheet::create(
        cocos2d::CCSize(static_cast<float>(getInnerWidth()), static_cast<float>(getInnerHeight())), false, 0,
        0, 0, 0);
    // Through the widget's own placement, which its drawing follows (the node's alone would leave
    // it drawn at the window's corner, under the margins).
    m_sheet->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeft | kAlignBottom);
    addChild(m_sheet);

    // Worked out after the size and title buttons are set, since it depends on both.
    m_captionWidth = captionWidth(getWidth(), getTitleButtonsWidth(), s);
    World* world = World::getInstance();
    UserVO* user = world ? world->getUserVO() : nullptr;
    // Without a user there are no flags to check, and the window keeps an empty sheet.
    if (!user) return;
    const PropertyBag& access = user->getAccess();
    const bool moderator =
        adminFlag(access, kAccessGameModerator) || adminFlag(access, kAccessGameSuperModerator);
    const bool guard = adminFlag(access, kAccessGuard) || adminFlag(access, kAccessSuperGuard);
    auto add = [this](const std::shared_ptr<GUIPropertyPage>& page) {
        page->init();
        m_sheet->addTab(page, m_captionWidth, std::string(), 0);
        m_pages.push_back(page);
    };
    // The order of these lines is the order of the tabs. A super moderator gets complaints, gag
    // and ungag; a super guard gets prison and punishment; holding both flags gives all five.
    if (moderator) add(std::make_shared<GUIComplainPage>());
    if (moderator) add(m_gagPage = std::make_shared<GUIGagPage>());
    if (adminFlag(access, kAccessGameSuperModerator)) add(m_ungagPage = std::make_shared<GUIUngagPage>());
    if (guard) add(m_prisonPage = std::make_shared<GUIPrisonPage>());
    if (adminFlag(access, kAccessSuperGuard)) add(std::make_shared<GUIPunishmentPage>());
}

void GUIAdmin::setCollapsed(bool collapsed) {
    m_collapsed = collapsed;
    // The title button's own callback calls this, and the rebuild sets the title buttons up again,
    // so the work is put off instead of being done inside the click.
    addDeferredAction(0.f, [this] { rebuild(); });
}

void GUIAdmin::rebuild() {
    setup();
    m_sheet->showCurrentPage();
    selectPageByName();
}
