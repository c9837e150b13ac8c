/*
 * Shows the clans as a table that can be searched and sorted, with the page handling input and
 * events and the provider holding the data and making the rows. Showing the page rebuilds the
 * caption bar and asks the server for the list; the reply arrives later as a kClanList event and
 * fills the provider. From there data flows one way: all clans, then the filtered copy, then the
 * sort, then a notification that makes the list panel fetch rows again. Hiding the page empties
 * the provider but keeps the filter text and sort mode for the next showing.
 */
#include "modules/clans/GUIClanListPage.h"

#include <algorithm>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/MarkupText.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/clans/ClanInfoFrame.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/clans/TableRow.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kSearchTileset = "static/data/gui/tilesets/general/edit_fields/edit_small_normal_";
const char* const kResetTileset = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h34_";
// Keys into property bags. The nick and the clan are fields of a user record, while the title key
// applies to the clan record nested inside it.
constexpr PropertyBag::Field kListUserNick = 2;
constexpr PropertyBag::Field kListUserClan = 11;
constexpr PropertyBag::Field kListClanTitle = 3;  // the user record's clan: "title"
constexpr int kUiTextChanged = 335;

// Shared by the constructor and the destructor, so each subscription has its matching removal.
const int kPageEvents[] = {BusEvent::kClanList,        BusEvent::kClanExactionSent, BusEvent::kClanExactionDeclined,
                           BusEvent::kClanInfoChanged, BusEvent::kClanWarDeclared,  BusEvent::kClanWarStarted,
                           BusEvent::kClanWarFinished};

// Gives 0 when there is no world, user or clan; onEvent uses that to tell whether the player is
// still without a clan.
int listClanId() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    const ClanVO* clan = user ? user->getClan() : nullptr;
    return clan ? clan->getId() : 0;
}

const std::string& leaderNick(const ClanType& clan) { return clan.getLeader().m_fields.getString(kListUserNick); }

}  // namespace

// ---- provider ------------------------------------------------------------------------------------

std::shared_ptr<GUIWidget> ClanListProvider::getItem(const int& index) {
    if (index == 0) {
        // Uses the same provider width as the clan rows, less room for the info button, so that
        // the captions can line up with the columns.
        auto header = std::make_shared<TableRow>(clanColumnWidths(m_width, clanInfoButtonWidth()), S(100.f), true);
        header->init();
        const char* captions[] = {"Название", "В клане", "Лидер", "Статус"};
        for (int i = 0; i < 4; ++i) {
            auto label = GUILabel::create(localize(captions[i]), Gui::getNormalBoldFontPath(), 0, 0, false);
            label->setColor(Gui::getNamedColor("standart"));
            header->cells()[i]->addChild(label);
            header->cells()[i]->updateLayout();
        }
        // Works because the SortMode values equal the column indexes: 0 title, 1 members, 2
        // leader. Reordering the columns means changing the enum too.
        header->selectColumn(m_sortMode);
        header->setColumnClickCallback([this](int column) {
            // Column 3, the status, has no sort mode, so a click on it leaves the order alone.
            if (column < 0 || column > 2) return;
            m_sortMode = column;
            sort();
        });
        return header;
    }
    // Row numbers are one ahead of the vector because of the header. With 3 shown clans getCount()
    // is 4: index 1 reads element 0, index 3 reads element 2, and index 4 gives null.
    if (index < 1 || index > static_cast<int>(m_shownClans.size())) return nullptr;
    const ClanType& clan = m_shownClans[index - 1];
    auto row = std::make_shared<ClanInfoFrame>(clan, m_width, m_applied.count(clan.getId()) != 0);
    row->init();
    return row;
}

// Doesn't notify, so a caller must follow up with notify() or applyFilter() or the panel keeps
// showing the old rows.
void ClanListProvider::clear() {
    m_allClans.clear();
    m_shownClans.clear();
    m_applied.clear();
}

// Expects m_filter to be upper-cased already, as only the title is converted here. The filter
// "WOL" finds "Wolves" through "WOLVES", while "wol" would match nothing. An empty filter lets
// every clan through. The closing sort() also notifies, so callers needn't.
void ClanListProvider::applyFilter() {
    m_shownClans.clear();
    for (const auto& clan : m_allClans) {
        if (m_filter.empty() || Utils::toUpper(clan.getTitle()).find(m_filter) != std::string::npos)
            m_shownClans.push_back(clan);
    }
    sort();
}

// Sorts m_shownClans in place, so ties keep the order they had before. Sorting by title and then
// by members leaves clans of equal size in title order. Title and nick compare as raw strings, so
// "Zed" comes before "abc".
void ClanListProvider::sort() {
    switch (m_sortMode) {
        case kByTitle:
            std::stable_sort(m_shownClans.begin(), m_shownClans.end(),
                             [](const ClanType& a, const ClanType& b) { return a.getTitle() < b.getTitle(); });
            break;
        case kByMembers:
            std::stable_sort(m_shownClans.begin(), m_shownClans.end(),
                             [](const ClanType& a, const ClanType& b) { return a.getMemberCnt() > b.getMemberCnt(); });
            break;
        case kByLeader:
            std::stable_sort(m_shownClans.begin(), m_shownClans.end(),
                             [](const ClanType& a, const ClanType& b) { return leaderNick(a) < leaderNick(b); });
            break;
        default:
            break;
    }
    // Reached for an unknown mode as well: the order then stays as it was, but the panel is still
    // refreshed, which applyFilter depends on.
    notify();
}

// ---- page ----------------------------------------------------------------------------------------

GUIClanListPage::GUIClanListPage(const std::string& icon, const std::string& title, const cocos2d::CCSize& size,
                                 GUIClanInfoWindow* window, const std::shared_ptr<GUIPropertySheet>& sheet)
    : GUIPropertyPage(icon, title, nullptr), m_window(window), m_sheet(sheet) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignTop);
    setSize(static_cast<int>(size.width), static_cast<int>(size.height));
    const int innerHeight = getHeight() - getPaddingTop() - getPaddingBottom();
    // The division is between integers and max() keeps the divisor from being 0. If S() left its
    // values unchanged, an inner height of 650 would give 10 + 650 / 100 = 16.
    m_rowBudget = static_cast<int>(S(10.f) + innerHeight / std::max(1, S(100.f)));
    // Must come after setSize(), because the provider keeps this width for good and builds its
    // rows from it.
    m_provider = std::make_shared<ClanListProvider>(getInnerWidth());
    m_list = GUIVirtualizedListPanel::create(m_provider, S(60.f), 1, m_rowBudget, false, false);
    m_list->setSize(getInnerWidth(), innerHeight);
    addChild(m_list);
    for (int id : kPageEvents) Model::getInstance()->addListener(id, this);
}

GUIClanListPage::~GUIClanListPage() {
    for (int id : kPageEvents) Model::getInstance()->removeListener(id, this);
}

// Also serves as the refresh: onEvent calls it again while the page is open. It therefore has to
// start from an empty bar each time, or the field, button and caption would pile up.
void GUIClanListPage::onPageShown() {
    if (auto sheet = m_sheet.lock(); sheet && sheet->getCaption()) {
        const auto& bar = sheet->getCaption();
        bar->removeAllChildren(true);
        // The old widgets have just left the bar, so the members must not go on pointing at them;
        // onWidgetEvent compares senders with m_searchField.
        m_searchField.reset();
        m_resetButton.reset();
        bar->setLayout(kLayoutHorizontal, 0);
        const int width = bar->getInnerWidth();

        RichTextStyle style;
        style.setFont(Gui::getLargeFontPath());
        style.setBold(true);
        style.m_color = Gui::getNamedColor("title");
        auto tileset = Tileset::create(0, kSearchTileset, 8);
        const int height = tileset ? tileset->getBordersHeight() : S(44.f);
        m_searchField = GUIRichTextEdit::create(
            cocos2d::CCSize(static_cast<float>(width / 3), static_cast<float>(height)), true, style, true);
        if (tileset) m_searchField->setBackground(tileset);
        m_searchField->setTarget(this, 0);
        // Puts back the filter from an earlier showing, which the provider still applies. The text
        // appears in upper case because setFilter stores it that way.
        m_searchField->setText(m_filterText);
        bar->addChild(m_searchField);

        auto label = GUILabel::create(localize("Сбросить"), Gui::getNormalBoldFontPath(), 0, 0, false);
        Gui::Button::TextForm form{label, true, false, 0, S(20.f), 0, S(20.f), 0};
        auto reset = Gui::Default::Button::Detail::ButtonWithTextImplFrame::create(
            label, Gui::getNamedColor("standart"), [this] { resetFilter(); }, kResetTileset,
            Gui::Button::PressedLook(cocos2d::ccColor3B{191, 191, 191}), form);
        m_resetButton = reset;
        bar->addChild(reset);

        auto caption = GUILabel::create(
            localize("Список кланов"), Gui::getLargeBoldFontPath(),
            std::max(0, width - m_searchField->getWidth() - reset->getWidth() - 2 * bar->getSpacing()), 0, false);
        caption->setColor(Gui::getNamedColor("standart"));
        bar->addChild(caption);
        bar->updateLayout();
    }
    // Only sends the request. The table fills when kClanList arrives, and only if the page is
    // still open by then.
    ScriptClient::getClanList();
    World* world = World::getInstance();
    auto gui = world ? world->getMainGUI() : nullptr;
    if (gui && gui->getClanInfoWindow()) gui->getClanInfoWindow()->setHelpTopic("window_clan_list");
}

// Ends keyboard input for the field but leaves the widget and its text in place.
void GUIClanListPage::dropSearchField() {
    if (!m_searchField) return;
    m_searchField->detachWithIME();
}

void GUIClanListPage::onPageHidden() {
    // Has to precede the reset, since dropSearchField does nothing once the pointer is empty and
    // the keyboard would stay attached.
    dropSearchField();
    m_searchField.reset();
    m_provider->clear();
    m_provider->notify();
}

// Writes the field after the filter, so it shows the now empty m_filterText. The field can be
// missing, as onPageHidden drops it.
void GUIClanListPage::resetFilter() {
    setFilter("");
    if (m_searchField) m_searchField->setText(m_filterText);
}

void GUIClanListPage::setFilter(const std::string& text) {
    // The page keeps its own copy to refill a rebuilt search field, and the provider gets the
    // upper-cased form that its title search requires.
    m_filterText = Utils::toUpper(text);
    m_provider->setFilter(m_filterText);
    m_provider->applyFilter();
}

void GUIClanListPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Reacts only to this page's own search field, so each edit filters at once without a new
    // request. Other widget events go to the base class.
    if (code == kUiTextChanged && sender && sender == m_searchField.get()) {
        setFilter(m_searchField->getText());
        return;
    }
    GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
}

void GUIClanListPage::onClanList(const EventParams& params) {
    // Emptied before reading, so a reply that lacks "clans" or "clanExactions", or carries another
    // type there, leaves that part empty rather than stale.
    m_provider->clear();
    m_provider->notify();
    dropSearchField();
    auto exactions = params.find("clanExactions");
    if (exactions != params.end())
        if (const auto* ids = boost::any_cast<AmfLongMap<int>>(&exactions->second))
            for (const auto& entry : *ids) m_provider->addApplied(entry.second);
    auto clans = params.find("clans");
    if (clans != params.end())
        if (const auto* map = boost::any_cast<AmfLongMap<ClanType>>(&clans->second)) {
            // Keyed by clan id: ascending.
            std::vector<ClanType> all;
            for (const auto& entry : *map) all.push_back(entry.second);
            m_provider->setClans(std::move(all));
        }
    // Runs last because it notifies, and the rows built then read both the clans and the
    // applications. It also runs without any clans, which leaves just the header.
    m_provider->applyFilter();
}

void GUIClanListPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Both the window and this tab must be open. A list that arrives otherwise is dropped, and the
    // next onPageShown requests a new one.
    const bool shown = m_window && m_window->isOpen() && isOpen();
    switch (eventId) {
        case BusEvent::kClanList:
            if (shown) onClanList(params);
            break;
        case BusEvent::kClanInfoChanged:
        case BusEvent::kClanWarDeclared:
        case BusEvent::kClanWarStarted:
        case BusEvent::kClanWarFinished:
            // Rebuilds the caption bar and requests the list again instead of patching single
            // rows.
            if (shown) onPageShown();
            break;
        case BusEvent::kClanExactionSent:
            // Sent even while the page is hidden, though the reply is then ignored. When shown,
            // the new reply brings the updated set of applications.
            ScriptClient::getClanList();
            break;
        case BusEvent::kClanExactionDeclined:
            // A player who has joined a clan in the meantime gets neither the alert nor a new
            // request. The alert doesn't depend on the page being open.
            if (listClanId() == 0) {
                std::string title;
                auto it = params.find("exactionUser");
                if (it != params.end())
                    if (const auto* user = boost::any_cast<BaseUser>(&it->second))
                        if (user->m_fields.count(kListUserClan))
                            title = user->m_fields.get<BaseUser::Clan>(kListUserClan).m_fields.getString(kListClanTitle);
                World* world = World::getInstance();
                if (auto gui = world ? world->getMainGUI() : nullptr)
                    gui->showAlert(localize("Внимание"),
                                   formatString(localize("Клан \"%s\" отклонил вашу заявку на вступление"),
                                                RichText::markupPlain(title)),
                                   {}, false, true, nullptr);
                ScriptClient::getClanList();
            }
            break;
        default:
            break;
    }
    GUIPropertyPage::onEvent(eventId, sender, params);
}
