/*
 * Lists the contested farm points of the player's clan and sends the player to one of them when
 * its button is clicked. The page fills its list from the clan's records when built and on each
 * clan change, then adds, replaces or removes single rows as bus events arrive. Rows are matched
 * by farm point id, and the handlers look for an existing row before adding one, so a point has at
 * most one. A row fixes who is attacking when it is made, but its caption depends on the player's
 * area and changes only through updateActionCaptions. The route and its cost are worked out at the
 * click, not stored.
 */
#include "modules/map/GUIClanWarsPage.h"

#include <list>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/ServerNumbers.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "records/ClanRecords.h"
#include "records/UserRecords.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr float kWarRowWidth = 520.f - 20.f;
const char* const kWarPanel10 = "static/data/gui/panels/panel10";
constexpr PropertyBag::Field kWarUserNick = 2;
constexpr PropertyBag::Field kWarUserClan = 11;
constexpr PropertyBag::Field kWarClanId = 0;
constexpr PropertyBag::Field kWarHeroFarmPointPretender = 13;
constexpr PropertyBag::Field kWarFarmPointAreaId = 1;
constexpr PropertyBag::Field kWarAreaTitle = 25;
constexpr std::uint32_t kWarAlignCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;  // 3
constexpr std::uint32_t kWarAlignPageTop = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;         // 20

// The clan field is optional, so it is tested before being read; 0 stands for no clan.
int warClanIdOf(const BaseUser& user) {
    return user.m_fields.count(kWarUserClan) ? user.m_fields.get<BaseUser::Clan>(kWarUserClan).m_fields.getInt(kWarClanId)
                                          : 0;
}

// May be null, so callers test the result before using it.
UserVO* warPlayer() { return World::getInstance()->getUserVO(); }

// The constructor and destructor both walk this list, which keeps subscriptions and removals
// matched. An event added here also needs a case in onEvent.
const int kWarPageEvents[] = {BusEvent::kClanInfoChanged, BusEvent::kFarmPointAttacked, BusEvent::kAreaFarmPointChanged,
                           BusEvent::kConnectionReset};

}  // namespace

// ---- row ----------------------------------------------------------------------------------------

GUIClanWarsItem::GUIClanWarsItem(const BaseUser& pretender, int farmPointId, GUIListPanel* list)
    : m_pretenderNick(pretender.m_fields.getString(kWarUserNick)), m_farmPointId(farmPointId) {
    (void)list;
    const UserVO* user = warPlayer();
    const ClanVO* clan = user ? user->getClan() : nullptr;
    const int pretenderClan = warClanIdOf(pretender);
    // The attack counts as the clan's own when the clan ids match or the attacker's nick is on the
    // member list. An attacker without a clan counts as foreign before the nick is looked up.
    m_ownClanAttacks = pretenderClan != 0 && clan &&
                       (pretenderClan == clan->getId() || clan->findMember(m_pretenderNick) != nullptr);
    setSize(S(kWarRowWidth), 0);
    setIgnoreInput(true);
    setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(8.f));
    setLayoutAlign(kWarAlignCentred);
    if (auto face = Tileset::create(0, kWarPanel10, 8)) addDecoration(face);
    // Read after the padding is set, since the labels must fit inside it: in unscaled units, 500 -
    // 8 - 8 = 484.
    const int width = getWidth() - getPaddingLeft() - getPaddingRight();
    m_header = GUILabel::create(localize(m_ownClanAttacks ? "Ваш клан атакует точку!" : "Ваши работники атакованы!"),
                                Gui::getNormalFontPath(), width, 1, false);
    m_header->setColor(Gui::getNamedColor(m_ownClanAttacks ? "green" : "brown"));
    m_header->setLineSpacing(-8);
    auto line = GUIChatUser::create(pretender, 3, Gui::getNormalBoldFontPath(), width, 0);
    line->setOnline(true);
    const FarmPoint* point = World::getInstance()->getFarmPoint(farmPointId);
    // Either lookup can fail; the row is still built, with nothing after "Место: ".
    const Area* area = point ? World::getInstance()->getArea(point->m_fields.getInt(kWarFarmPointAreaId)) : nullptr;
    m_place = GUILabel::create(localize("Место") + ": " + (area ? area->m_fields.getString(kWarAreaTitle) : std::string()),
                               Gui::getNormalFontPath(), width, 1, true);
    m_place->setColor(Gui::getNamedColor("dark"));
    m_caption = captionFor();
    m_style = m_ownClanAttacks ? "Green" : "Red";
    m_actionButton = GUIFrameButton::createWithText(m_caption, m_style);
    m_actionButton->setTarget(this, 0);
    addChild(m_actionButton);
    addChild(m_place);
    addChild(line);
    addChild(m_header);
    updateLayout();
}

GUIClanWarsItem::~GUIClanWarsItem() = default;

std::shared_ptr<GUIClanWarsItem> GUIClanWarsItem::create(const BaseUser& pretender, int farmPointId,
                                                         GUIListPanel* list) {
    auto row = std::make_shared<GUIClanWarsItem>(pretender, farmPointId, list);
    // The constructor does not call init, so rows should be made through create.
    row->init();
    return row;
}

// Gives 0 when the farm point is unknown.
int GUIClanWarsItem::pointAreaId() const {
    const FarmPoint* point = World::getInstance()->getFarmPoint(m_farmPointId);
    return point ? point->m_fields.getInt(kWarFarmPointAreaId) : 0;
}

std::string GUIClanWarsItem::captionFor() const {
    const UserVO* user = warPlayer();
    // Being in the point's area selects the short caption; otherwise, or with no player, the
    // caption also says to go there. Together with the attacking side this makes four texts.
    const bool here = user && pointAreaId() == user->getAreaId();
    if (m_ownClanAttacks) return localize(here ? "Помочь" : "Перейти и помочь");
    return localize(here ? "Защитить" : "Перейти и защитить");
}

void GUIClanWarsItem::updateActionCaption() {
    m_caption = captionFor();
    // The side never changes after construction, so the style stays the same and only the caption
    // can differ.
    m_style = m_ownClanAttacks ? "Green" : "Red";
    m_actionButton->setText(m_caption, m_style);
}

void GUIClanWarsItem::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Only a click on the row's own button is handled here; everything else goes to the base
    // class.
    if (code != kUiClicked || !sender || sender != m_actionButton.get()) {
        GUIFrame::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    const UserVO* user = warPlayer();
    if (!user) return;
    std::list<int> route;
    // Starts from the player's area at this moment, so an outdated caption does not affect the
    // request. The call fills route and returns the full cost.
    int cost = World::getInstance()->findAreaPathByCost(user->getAreaId(), pointAreaId(), user->getKind(), route);
    const float mult = static_cast<float>(user->getAttr("teleportCostMult"));
    // The attribute is a percentage: 50 turns a cost of 30 into 15. Zero or less leaves the full
    // cost.
    if (mult > 0) cost = Utils::serverInt(mult / 100.f * static_cast<float>(cost));
    ScriptClient::defendFarmPoint(m_farmPointId, cost, std::vector<int>(route.begin(), route.end()));
}

// ---- page ---------------------------------------------------------------------------------------

GUIClanWarsPage::GUIClanWarsPage(const std::string& icon, const std::string& title, float width, float height)
    : GUIPropertyPage(icon, title, nullptr), m_pageTitle(title) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kWarAlignPageTop);
    setSize(static_cast<int>(width), static_cast<int>(height));
    auto column = GUIFrame::createAutoSized();
    column->setLayout(kLayoutVertical, 0);
    column->setLayoutAlign(kWarAlignCentred);
    addChild(column);
    // The list must exist before buildRows and before any event is handled, as both use it without
    // a test.
    m_clanWarList = GUIListPanel::create(false, false);
    m_clanWarList->setPadding(0, S(10.f), 0, S(10.f));
    m_clanWarList->setSize(getInnerWidth(), getHeight() - getPaddingTop() - getPaddingBottom());
    column->addChild(m_clanWarList);
    for (int id : kWarPageEvents) Model::getInstance()->addListener(id, this);
    if (auto face = Tileset::create(0, kWarPanel10, 8)) addDecoration(face);
    buildRows();
}

GUIClanWarsPage::~GUIClanWarsPage() {
    // Model was given a raw pointer to this page, so it must be withdrawn before the page is gone.
    for (int id : kWarPageEvents) Model::getInstance()->removeListener(id, this);
}

void GUIClanWarsPage::setPageHeight(int height) {
    setSize(getWidth(), height);
    m_clanWarList->setSize(m_clanWarList->getWidth(), height);
}

// Only adds rows; a caller refreshing the page must clear the list first or the points would
// appear twice. Without a clan the list is left as it is.
void GUIClanWarsPage::buildRows() {
    const UserVO* user = warPlayer();
    const ClanVO* clan = user ? user->getClan() : nullptr;
    if (!clan) return;
    // The map is keyed by point id: ascending.
    for (const auto& entry : clan->getClanFarmPoints()) {
        if (!entry.second) continue;
        const BaseUser& pretender = entry.second->getPretender();
        // An empty nick marks a point that nobody attacks.
        if (pretender.m_fields.getString(kWarUserNick).empty()) continue;
        m_clanWarList->addItem(GUIClanWarsItem::create(pretender, entry.first, m_clanWarList.get()));
    }
}

std::vector<std::shared_ptr<GUIWidget>> GUIClanWarsPage::items() const {
    // The list puts each new item in front of the others: the last child is the top row.
    std::vector<std::shared_ptr<GUIWidget>> out;
    // Walking backwards gives the rows in the order they were added: after adding points 3, 5 and
    // 8, the result is 3, 5, 8. The result is a separate vector, so the list may be changed while
    // going through it.
    for (int i = m_clanWarList->getItemCount() - 1; i >= 0; --i) out.push_back(m_clanWarList->getItemAt(i));
    return out;
}

// Null means the point has no row, which the event handlers use to choose between adding and
// changing.
std::shared_ptr<GUIClanWarsItem> GUIClanWarsPage::findRow(int farmPointId) const {
    for (const auto& item : items())
        if (auto row = std::dynamic_pointer_cast<GUIClanWarsItem>(item))
            if (row->getFarmPointId() == farmPointId) return row;
    return nullptr;
}

void GUIClanWarsPage::updateActionCaptions() {
    for (const auto& item : items())
        if (auto row = std::dynamic_pointer_cast<GUIClanWarsItem>(item)) row->updateActionCaption();
}

void GUIClanWarsPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kClanInfoChanged:
            m_clanWarList->clear();
            buildRows();
            break;
        case BusEvent::kConnectionReset:
            m_clanWarList->clear();
            // The page stays empty until later events bring rows back; a clan change rebuilds them
            // all.
            break;
        case BusEvent::kFarmPointAttacked: {
            const int id = getParam<int>(params, "id", 0);
            auto it = params.find("user");
            // The pointer form of any_cast gives null instead of throwing when the value has
            // another type, so such an event adds no row.
            const BaseUser* attacker = it == params.end() ? nullptr : boost::any_cast<BaseUser>(&it->second);
            if (!attacker) break;
            auto row = GUIClanWarsItem::create(*attacker, id, m_clanWarList.get());
            // An attack on a point that has a row replaces the row in its place.
            if (auto old = findRow(id)) {
                const auto rows = items();
                // addItem inserts at one end only, so replacing a middle row means taking all of
                // them out and adding them again in order. Rows 3, 5, 8 with a new attack on 5
                // come back as 3, new 5, 8. The vector keeps the removed rows alive meanwhile, and
                // the flag is true only for the one that does not return.
                for (const auto& item : rows) m_clanWarList->removeItem(item, item == old);
                for (const auto& item : rows) m_clanWarList->addItem(item == old ? row : item);
            } else {
                // A new point goes below the existing rows whatever its id: 5 arriving after 3 and
                // 8 gives 3, 8, 5 until the next rebuild.
                m_clanWarList->addItem(row);
            }
            break;
        }
        case BusEvent::kAreaFarmPointChanged: {
            const int id = getParam<int>(params, "id", 0);
            auto it = params.find("farmPoint");
            const HeroFarmPoint* record = it == params.end() ? nullptr : boost::any_cast<HeroFarmPoint>(&it->second);
            if (!record) break;
            const BaseUser& pretender = record->m_fields.get<BaseUser>(kWarHeroFarmPointPretender);
            // The record tells whether the point is still contested. Losing its attacker removes
            // the row, and gaining one adds a row if there is none; a row whose point still has an
            // attacker is left untouched.
            const bool hasPretender = !pretender.m_fields.getString(kWarUserNick).empty();
            if (auto row = findRow(id)) {
                if (!hasPretender) m_clanWarList->removeItem(row, true);
            } else if (hasPretender) {
                m_clanWarList->addItem(GUIClanWarsItem::create(pretender, id, m_clanWarList.get()));
            }
            break;
        }
        default:
            break;
    }
    // Reached for every event, as the cases leave the switch with break rather than return, so the
    // base page sees them too.
    GUIPropertyPage::onEvent(eventId, sender, params);
}
