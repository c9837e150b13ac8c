/*
 * Fills a virtualized table with the clan's applicants and sends the player's decision on each to
 * the script client. The page copies the applicants from the player's clan into the provider, and
 * the list asks the provider for its rows by index. Accepting or declining changes nothing in the
 * table itself: the page listens to clan events on the bus and refills the provider when they
 * arrive. The right to accept is checked anew on each refill and after member or role changes, and
 * without it the data is dropped and a notice takes the table's place.
 */
#include "modules/clans/GUIClanExactionsPage.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/TableRow.h"
#include "modules/main_screen/MainGUI.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kApplicantNick = 2;
const char* const kApplicantInfoIcon = "static/data/gui/location/monster_info.png";
const char* const kApplicantsEmpty = "Заявок на вступление в клан не поступало";
const char* const kApplicantsNoRights = "У вас недостаточно полномочий для просмотра этой страницы";
// The constructor and destructor both walk this list, so an id added here is registered and
// removed without further work, but it also needs a case in onEvent() to have an effect on the
// page.
const int kApplicantsEvents[] = {BusEvent::kClanExactionAdded, BusEvent::kClanExactionDeclined,
                                 BusEvent::kClanMemberChanged, BusEvent::kClanRoleChanged, BusEvent::kClanRoleRemoved};

UserVO* applicantsPlayer() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

// False as well while there is no world or no player, so the page then shows the notice about
// missing rights.
bool mayAccept() {
    const UserVO* user = applicantsPlayer();
    return user && user->hasClanPermission("accept");
}

// Gives 0 when the player has no clan.
int applicantsClanId() {
    const UserVO* user = applicantsPlayer();
    const ClanVO* clan = user ? user->getClan() : nullptr;
    return clan ? clan->getId() : 0;
}

// The label starts hidden and stays out of its parent's layout, so it neither moves the other
// children nor gets moved by them. With its anchor in the middle, the caller centres it by setting
// the parent's centre as its position.
std::shared_ptr<GUILabel> noticeLabel(const char* text) {
    auto label = GUILabel::create(localize(std::string(text)), Gui::getLargeBoldFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    label->setLayoutIgnored(true);
    label->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.5f));
    label->setVisible(false);
    return label;
}

}  // namespace

// ---- provider ------------------------------------------------------------------------------------

std::vector<int> ClanExactionsProvider::columnWidths(int width, int infoIconWidth) {
    // The first column takes half the width, but never less than the nick, some room and the icon
    // need; the second gets the rest, so the two add up to the width. If that minimum is 640, a
    // width of 1600 splits into 800 and 800, a width of 1000 into 640 and 360. The header and the
    // rows both call this, which keeps their columns in line.
    const int first = static_cast<int>(std::max(static_cast<double>(S(470.f) + S(150.f) + infoIconWidth), 0.5 * width));
    return {first, width - first};
}

std::shared_ptr<GUIWidget> ClanExactionsProvider::getItem(const int& index) {
    // Index 0 is the header, so the last valid index equals the number of applicants: with three
    // applicants, 0 to 3 are valid and index 3 shows m_applicants[2].
    if (index < 0 || index > static_cast<int>(m_applicants.size())) return nullptr;
    if (index > 0) {
        auto row = std::make_shared<GUIClanExactionFrame>(m_applicants[index - 1], m_width);
        row->init();
        return row;
    }
    // Made only to measure it: the header has to pass the same icon width as the rows to get the
    // same columns.
    auto icon = GUISprite::create(kApplicantInfoIcon);
    auto header = std::make_shared<TableRow>(columnWidths(m_width, icon ? icon->getWidth() : 0), S(180.f), false);
    header->init();
    const char* captions[] = {"Пользователь", "Действие"};
    for (std::size_t i = 0; i < 2 && i < header->cells().size(); ++i) {
        auto label = GUILabel::create(localize(std::string(captions[i])), Gui::getNormalBoldFontPath(), 0, 0, false);
        label->setColor(Gui::getNamedColor("standart"));
        header->cells()[i]->addChild(label);
        header->cells()[i]->updateLayout();
    }
    return header;
}

// ---- one applicant -------------------------------------------------------------------------------

GUIClanExactionFrame::GUIClanExactionFrame(const BaseUser& applicant, int width) {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    setSize(width, S(180.f));
    // Created before the cells because its width goes into the column widths.
    m_infoButton = GUISpriteButton::create(kApplicantInfoIcon);
    m_infoButton->setTarget(this, 0);
    const std::vector<int> widths = ClanExactionsProvider::columnWidths(width, m_infoButton->getWidth());
    auto row = std::make_shared<TableRow>(widths, S(180.f), false);
    row->init();
    addChild(row);
    const auto& cells = row->cells();

    const auto& userCell = cells[0];
    userCell->setLayoutAlign(kAlignLeft | kAlignCenterY);
    userCell->setPadding(static_cast<int>(S(40.f)), 0, static_cast<int>(S(40.f)), 0);
    // The name gets what the icon and a gap of S(16.f) leave of the cell, and never a negative
    // width in a narrow one.
    auto nameFrame = GUIFrame::create(std::max(0, userCell->getInnerWidth() - m_infoButton->getWidth() - S(16.f)), 0);
    nameFrame->setLayout(kLayoutHorizontal, 0);
    nameFrame->setLayoutAlign(kAlignLeft | kAlignCenterY);
    nameFrame->setAutoHeight(true);
    m_userLine = GUIChatUser::create(applicant, 1, Gui::getNormalFontPath(), S(820.f), 0);
    m_userLine->setNickMaxWidth(S(470.f));
    m_userLine->setTarget(this, 0);
    nameFrame->addChild(m_userLine);
    nameFrame->updateLayout();
    // Kept in adding order: the name, then the icon.
    userCell->addChild(nameFrame, 0.f, 1);
    userCell->addChild(m_infoButton, 0.f, 0);
    userCell->updateLayout();

    const auto& actionCell = cells[1];
    actionCell->setLayout(kLayoutHorizontal, static_cast<int>(S(10.f)));
    actionCell->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    // Both actions hold a bare this, so the buttons must not be clicked once their row is gone.
    m_acceptButton = Gui::Default::createLightGreenTextButton(localize("Принять в клан"), [this] { accept(); });
    m_declineButton = Gui::Default::createLightRedTextButton(localize("Отклонить заявку"), [this] { decline(); });
    // Both buttons get one width: the widest of the two captions and S(200.f), capped at half of
    // the free room. With an inner width of 700, a spacing of 10 and S(60.f) equal to 60, the cap
    // is (700 - 10 - 60) / 2 = 315; buttons of 260 and 290 then both become 290. At an inner width
    // of 500 the cap of 215 wins.
    const int room = static_cast<int>((actionCell->getInnerWidth() - actionCell->getSpacing() - S(60.f)) * 0.5);
    const int common = std::min(room, std::max({m_acceptButton->getWidth(), m_declineButton->getWidth(),
                                                static_cast<int>(S(200.f))}));
    for (const auto& button : {m_acceptButton, m_declineButton}) {
        // Automatic width is switched off first so that the common width isn't replaced by the
        // caption's own.
        if (auto frame = std::dynamic_pointer_cast<GUIFrame>(button)) frame->setAutoWidth(false);
        button->setSize(common, button->getHeight());
    }
    // Kept in adding order: accept, then decline.
    actionCell->addChild(m_acceptButton, 0.f, 1);
    actionCell->addChild(m_declineButton, 0.f, 0);
    actionCell->updateLayout();
    updateLayout();
}

GUIClanExactionFrame::~GUIClanExactionFrame() = default;

// Read from the user line's record at each use; empty when the record has no nick.
std::string GUIClanExactionFrame::nick() const {
    const PropertyBag& f = m_userLine->getUser().m_fields;
    return f.count(kApplicantNick) ? f.getString(kApplicantNick) : std::string();
}

void GUIClanExactionFrame::accept() {
    const UserVO* user = applicantsPlayer();
    if (user && user->isClanInWar()) {
        World* world = World::getInstance();
        // The war check ends the call even when there is no main screen to show the alert on.
        if (auto gui = world ? world->getMainGUI() : nullptr)
            gui->showAlert(localize("Внимание"), localize("Нельзя менять состав клана во время войны."), {}, false,
                           true, nullptr);
        return;
    }
    ScriptClient::acceptClanExaction(applicantsClanId(), nick());
}

void GUIClanExactionFrame::decline() { ScriptClient::declineClanExaction(applicantsClanId(), nick()); }

void GUIClanExactionFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != GUIWidget::kUiClicked) return GUIFrame::onWidgetEvent(sender, eventId, code, point);
    // The user line and the icon open the same user menu. The accept and decline buttons run their
    // own actions and aren't handled here.
    if ((m_userLine && sender == m_userLine.get()) || (m_infoButton && sender == m_infoButton.get())) {
        World* world = World::getInstance();
        auto gui = world ? world->getMainGUI() : nullptr;
        if (!gui) return;
        PopupRequest request(Gui::kPopupUserMenu, GUIUserMenu::create(nick(), 0, sender), sender->getSharedPtr());
        request.showLoading = true;
        request.releaseTextInput = true;
        gui->showPopup(request);
    }
}

// ---- the page ------------------------------------------------------------------------------------

GUIClanExactionsPage::GUIClanExactionsPage(const std::string& icon, const std::string& title,
                                           const cocos2d::CCSize& size, GUIClanInfoWindow* window,
                                           const std::shared_ptr<GUIPropertySheet>& sheet)
    : GUIClanPage(icon, title, size.width, size.height, sheet, "Заявки претендентов", ""), m_window(window) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignTop);
    const int W = getInnerWidth();
    const int H = getInnerHeight();
    m_content = GUIFrame::create(W, H);
    m_content->setLayout(kLayoutVertical, 0);
    m_content->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    addChild(m_content);
    // The number of whole rows that fit the height, plus S(10.f) more. With H = 1000, S(180.f) =
    // 180 and S(10.f) = 10 this is 10 + 5 = 15.
    m_rowBudget = static_cast<int>(S(10.f) + H / S(180.f));
    m_provider = std::make_shared<ClanExactionsProvider>(W);
    m_list = GUIVirtualizedListPanel::create(m_provider, S(60.f), 1, m_rowBudget, false, false);
    m_list->setSize(W, H);
    m_content->addChild(m_list);
    m_emptyNotice = noticeLabel(kApplicantsEmpty);
    m_emptyNotice->setPosition(cocos2d::CCPoint(m_content->getInnerWidth() / 2.f, m_content->getInnerHeight() / 2.f));
    m_content->addChild(m_emptyNotice);
    // A child of the page and not of m_content, because m_content is hidden whenever this notice
    // shows. The empty notice sits inside m_content and disappears with it.
    m_noRightsNotice = noticeLabel(kApplicantsNoRights);
    m_noRightsNotice->setPosition(cocos2d::CCPoint(getInnerWidth() / 2.f, getInnerHeight() / 2.f));
    addChild(m_noRightsNotice);
    for (int id : kApplicantsEvents) Model::getInstance()->addListener(id, this);
}

GUIClanExactionsPage::~GUIClanExactionsPage() {
    for (int id : kApplicantsEvents) Model::getInstance()->removeListener(id, this);
}

void GUIClanExactionsPage::showApplicants() {
    if (mayAccept()) {
        const UserVO* user = applicantsPlayer();
        const ClanVO* clan = user ? user->getClan() : nullptr;
        // A player without a clan gets an empty list, and so the empty notice.
        m_provider->setApplicants(clan ? clan->getClanExactions() : std::vector<BaseUser>());
        // Neither setApplicants() nor clear() tells the list anything, so notify() has to follow
        // each change of the data.
        m_provider->notify();
        m_content->setVisible(true);
        m_noRightsNotice->setVisible(false);
        const bool none = m_provider->applicants().empty();
        m_emptyNotice->setVisible(none);
        m_list->setVisible(!none);
    } else {
        m_provider->clear();
        m_provider->notify();
        m_content->setVisible(false);
        m_noRightsNotice->setVisible(true);
    }
}

// Only ever takes the table away. A right gained later shows with the next showApplicants().
void GUIClanExactionsPage::checkRights() {
    if (mayAccept()) return;
    m_provider->clear();
    m_provider->notify();
    m_content->setVisible(false);
    m_noRightsNotice->setVisible(true);
}

void GUIClanExactionsPage::onPageShown() {
    GUIClanPage::onPageShown();
    showApplicants();
}

// Drops the applicants while the page is out of sight; onPageShown() loads them afresh and sets
// the visibility of the table and notices again.
void GUIClanExactionsPage::onPageHidden() {
    m_provider->clear();
    m_provider->notify();
}

void GUIClanExactionsPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Out of sight, a refill is skipped, as showing the page does it anyway.
    const bool shown = m_window && m_window->isOpen() && isOpen();
    switch (eventId) {
        case BusEvent::kClanExactionAdded:
        case BusEvent::kClanExactionDeclined:
            if (shown) showApplicants();
            break;
        case BusEvent::kClanMemberChanged:
            if (shown) showApplicants();
            // Runs even while the page is hidden, so a member who has lost the right finds no old
            // applicants left in the provider.
            checkRights();
            break;
        case BusEvent::kClanRoleChanged:
        case BusEvent::kClanRoleRemoved:
            checkRights();
            break;
        default:
            break;
    }
    // The base class gets every event, the ones handled above included.
    GUIClanPage::onEvent(eventId, sender, params);
}
