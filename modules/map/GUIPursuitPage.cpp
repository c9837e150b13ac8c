/*
 * Keeps a list of rows, one for each player being tracked and one for each mark item in the bag,
 * with a countdown on each row. The page learns of changes from events: where one concerns a
 * single known row, findRow looks it up and the row is redrawn or removed at once; otherwise
 * m_rebuildPending is set, and the list is built anew when the page is next visible.
 * GUIPursuitItem serves both sorts of row, told apart by m_pursuitKind: 0 for an item, 1 for a
 * tracking. Each row refreshes its own time text from update.
 */
#include "modules/map/GUIPursuitPage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/map/GUIMap.h"
#include "protocol/events/PayloadRecords.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr float kPurRowWidth = 520.f - 20.f;
const char* const kPurPanel10 = "static/data/gui/panels/panel10";
const char* const kPurPanel11 = "static/data/gui/panels/panel11";
// User-tracking records.
constexpr PropertyBag::Field kPurTrackingTarget = 0;
constexpr PropertyBag::Field kPurTrackingFinishTime = 1;
constexpr PropertyBag::Field kPurTrackingAreaId = 2;
constexpr PropertyBag::Field kPurTrackingOnline = 4;
constexpr PropertyBag::Field kPurUserNick = 2;
constexpr PropertyBag::Field kPurAreaTitle = 25;
constexpr PropertyBag::Field kPurUrlTitle = 2;
constexpr PropertyBag::Field kPurUrlUrl = 3;
constexpr PropertyBag::Field kPurSettingsMarkItemKind = 13;  // "invisMarkItemKind"
constexpr std::uint32_t kPurAlignLeftCentre = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;   // 6
constexpr std::uint32_t kPurAlignCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;   // 3
constexpr std::uint32_t kPurAlignPageTop = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;          // 0x14

const BaseUser& purTrackedUser(const PropertyBag& tracking) { return tracking.get<BaseUser>(kPurTrackingTarget); }
const std::string& purTrackedNick(const PropertyBag& tracking) {
    return purTrackedUser(tracking).m_fields.getString(kPurUserNick);
}

const ItemTpl* purTemplateOf(const ItemData& item) {
    return World::getInstance()->getItemTpl(item.getItemTplId());
}

std::shared_ptr<GUILabel> purDarkLabel(const std::string& text, int width) {
    auto label = GUILabel::create(text, Gui::getNormalFontPath(), width, 0, false);
    label->setColor(Gui::getNamedColor("dark"));
    return label;
}

}  // namespace

// ---- rows ---------------------------------------------------------------------------------------

std::string GUIPursuitItem::timeText(double endTime) {
    // The difference is held within the int range before serverInt sees it: an end time five
    // billion away counts as 2147483647. Once the end has passed, the value is negative and goes
    // to formatDuration as such.
    const double left = std::max(-2147483647.0, std::min(2147483647.0, endTime - getServerTime()));
    return formatString(localize("До окончания") + ": %s", Utils::formatDuration(Utils::serverInt(left), false, 2));
}

GUIPursuitItem::GUIPursuitItem(const ItemData& item) : m_pursuitKind(0), m_markItem(item) {
    setSize(S(kPurRowWidth), 0);
    setIgnoreInput(true);
    setSelected(false);
    setPadding(S(10.f), S(10.f), S(20.f), S(10.f));
    auto cell = GUIItemCell::create("static/data/gui/userInfo/cellSmall.png", "bag", Gui::getItemInfoOverlayPath());
    cell->setItemData(item, 1, 0.f);
    const int textWidth = getWidth() - getPaddingLeft() - getPaddingRight() - cell->getWidth() - S(60.f);
    m_timeLabel = purDarkLabel(timeText(item.getExpireTime()), textWidth);
    const ItemTpl* tpl = purTemplateOf(item);
    m_titleLabel = purDarkLabel(tpl ? tpl->m_fields.getString(ItemTplBase::kTitle) : std::string(), textWidth);
    m_detailsButton = Gui::Default::createLightYellowTextButtonH44(localize("Подробнее"));
    m_detailsButton->setTarget(this, 0);
    auto column = GUIFrame::createAutoSized();
    column->setLayout(kLayoutVertical, S(10.f));
    column->setLayoutAlign(kPurAlignCentred);
    column->addChild(m_detailsButton);
    column->addChild(m_timeLabel);
    column->addChild(m_titleLabel);
    // The column is laid out first, because the row's automatic height depends on the sizes of its
    // children.
    column->updateLayout();
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, S(20.f));
    setLayoutAlign(kPurAlignLeftCentre);
    addChild(cell);
    addChild(column);
    updateLayout();
}

GUIPursuitItem::GUIPursuitItem(const PropertyBag& tracking) : m_pursuitKind(1), m_tracking(tracking) {
    setSize(S(kPurRowWidth), 0);
    setIgnoreInput(true);
    setSelected(false);
    setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(10.f));
    setLayoutAlign(kPurAlignLeftCentre);
    // Comes last: setTracking reads the inner width, which needs the size and padding set above,
    // and does the first filling of the row.
    setTracking(tracking);
}

GUIPursuitItem::~GUIPursuitItem() = default;

// Throws away the row's children and builds them again, so it serves both the constructor and an
// update of a row already in the list, which keeps its place there. The label and button members
// are replaced in the course of it.
void GUIPursuitItem::setTracking(const PropertyBag& tracking) {
    removeAllChildren(true);
    m_tracking = tracking;
    const int inner = getInnerWidth();
    m_timeLabel = purDarkLabel(timeText(tracking.getDouble(kPurTrackingFinishTime)), inner - S(20.f));
    // An offline target shows a fixed text and the area is not looked up. An online one in an
    // unknown area gets an empty line.
    const bool online = tracking.getBool(kPurTrackingOnline);
    std::string place = localize("(вне игры)");
    if (online) {
        const Area* area = World::getInstance()->getArea(tracking.getInt(kPurTrackingAreaId));
        place = area ? area->m_fields.getString(kPurAreaTitle) : std::string();
    }
    m_locationLabel = purDarkLabel(place, inner - S(20.f));
    m_locationLabel->setColor(Gui::getNamedColor(online ? "dark" : "brown"));
    auto line = GUIFrame::createAutoSized();
    line->setLayout(kLayoutHorizontal, 0);
    line->setLayoutAlign(kPurAlignCentred);
    m_targetInfoButton = GUISpriteButton::create("static/data/gui/location/monster_info.png");
    m_targetInfoButton->setTarget(this, 0);
    // The name gets what the info button leaves: 480 inside with a button of 40 and no spacing
    // makes 440. The lower limit of 0 keeps a very narrow row from passing on a negative width.
    const int lineWidth = std::max(0, inner - m_targetInfoButton->getWidth() - line->getSpacing());
    auto user = GUIChatUser::create(purTrackedUser(tracking), 1, Gui::getNormalFontPath(), lineWidth, 0);
    line->addChild(user);
    line->addChild(m_targetInfoButton);
    line->updateLayout();
    m_detailsButton = Gui::Default::createLightYellowTextButtonH44(localize("Подробнее"));
    m_detailsButton->setTarget(this, 0);
    addChild(m_detailsButton);
    addChild(m_timeLabel);
    addChild(m_locationLabel);
    addChild(line);
    updateLayout();
}

// An item row answers with an empty nick. The searches in onEvent therefore test the kind first;
// an event without a nick, also read as empty, would otherwise match an item row.
std::string GUIPursuitItem::getTargetNick() const {
    return m_pursuitKind == 1 ? purTrackedNick(m_tracking) : std::string();
}

double GUIPursuitItem::endTime() const {
    return m_pursuitKind == 1 ? m_tracking.getDouble(kPurTrackingFinishTime) : m_markItem.getExpireTime();
}

void GUIPursuitItem::update(float dt) {
    // The timer goes on falling while the row is hidden, so after a longer absence the text is
    // renewed at the first update that finds the row visible, then about once a second.
    m_refreshTimer -= dt;
    if (m_refreshTimer < 0 && !isHidden() && isVisible() && m_timeLabel) {
        m_timeLabel->setText(timeText(endTime()));
        m_refreshTimer = 1.0;
        ++m_timeRefreshes;
    }
    GUIFrame::update(dt);
}

void GUIPursuitItem::setSelected(bool on) {
    m_pursuitSelected = on;
    // The old face is removed under number 0 before the new one, made with the same 0, is added;
    // otherwise the two would lie on top of each other.
    removeDecoration(0);
    m_background = on ? kPurPanel11 : kPurPanel10;
    if (auto face = Tileset::create(0, m_background, 8)) addDecoration(face);
}

void GUIPursuitItem::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Both buttons send the same event id, 0, so the sender's address tells them apart. If there
    // is no "pursuit" record, nothing opens, but the click still ends here.
    if (code == kUiClicked && sender && sender == m_detailsButton.get()) {
        if (const Url* url = World::getInstance()->getUrl("pursuit"))
            MainGUI::openUrl(World::getInstance()->getMainGUI(), url->m_fields.getString(kPurUrlTitle),
                             url->m_fields.getString(kPurUrlUrl), true, true);
        return;
    }
    if (code == kUiClicked && sender && m_targetInfoButton && sender == m_targetInfoButton.get()) {
        if (const auto gui = World::getInstance()->getMainGUI()) {
            PopupRequest request(Gui::kPopupUserMenu,
                                 GUIUserMenu::create(getTargetNick(), 0, m_targetInfoButton.get()),
                                 m_targetInfoButton);
            request.showLoading = true;
            request.releaseTextInput = true;
            gui->showPopup(request);
        }
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// ---- page ---------------------------------------------------------------------------------------

GUIPursuitPage::GUIPursuitPage(const std::string& icon, const std::string& title, GUIMap* map, float width,
                               float height)
    : GUIPropertyPage(icon, title, nullptr), m_pursuitMap(map), m_pageTitle(title) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kPurAlignPageTop);
    setSize(static_cast<int>(width), static_cast<int>(height));
    auto column = GUIFrame::createAutoSized();
    column->setLayout(kLayoutVertical, 0);
    column->setLayoutAlign(kPurAlignCentred);
    m_pursuitList = GUIListPanel::create(false, false);
    m_pursuitList->setPadding(0, S(10.f), 0, S(10.f));
    m_pursuitList->setSize(getInnerWidth(), getHeight() - getPaddingTop() - getPaddingBottom());
    column->addChild(m_pursuitList);
    addChild(column);
    if (auto face = Tileset::create(0, kPurPanel10, 8)) addDecoration(face);
    Model* model = Model::getInstance();
    // The destructor removes the same five ids. An id added here and not there would leave the
    // model with a pointer to a page that is gone.
    for (int id : {BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped,
                   BusEvent::kUserTrackingUpdated, BusEvent::kUserTrackingFinished})
        model->addListener(id, this);
}

GUIPursuitPage::~GUIPursuitPage() {
    Model* model = Model::getInstance();
    for (int id : {BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped,
                   BusEvent::kUserTrackingUpdated, BusEvent::kUserTrackingFinished})
        model->removeListener(id, this);
}

void GUIPursuitPage::setPageHeight(int height) {
    setSize(getWidth(), height);
    m_pursuitList->setSize(m_pursuitList->getWidth(), height);
}

std::shared_ptr<GUIPursuitItem> GUIPursuitPage::findRow(
    const std::function<bool(const GUIPursuitItem&)>& match) const {
    // The list puts each new item in front of the others: the last child is the top row.
    for (int i = m_pursuitList->getItemCount() - 1; i >= 0; --i)
        if (auto row = std::dynamic_pointer_cast<GUIPursuitItem>(m_pursuitList->getItemAt(i)))
            if (match(*row)) return row;
    return nullptr;
}

// Being visible itself is not enough: one hidden ancestor hides the page with it, so the walk goes
// up to the root.
bool GUIPursuitPage::isShownInTree() const {
    for (const cocos2d::CCNode* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

void GUIPursuitPage::update(float dt) {
    // However many events set the flag between two frames, they cost one rebuild, and a hidden
    // page puts the work off until it shows.
    if (m_rebuildPending && isShownInTree()) rebuild();
    GUIPropertyPage::update(dt);
}

void GUIPursuitPage::onPageShown() {
    GUIPropertyPage::onPageShown();
    if (m_rebuildPending) rebuild();
}

void GUIPursuitPage::rebuild() {
    // The flag falls first, so a request that arrives during the rebuild is not lost.
    m_rebuildPending = false;
    MainScreen::WindowCallRecorder::record("GUIPursuitPage", "rebuild");
    // The rows are stacked once, after the last one is in.
    m_pursuitList->disableLayout();
    m_pursuitList->clear();
    // The destructor lays the list out on every way out, including the early return without a
    // user, which leaves an empty list.
    struct Relayout {
        GUIListPanel& list;
        ~Relayout() { list.relayout(); }
    } relayout{*m_pursuitList};
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (!user) return;
    // A reference, so the sort reorders the user's own records, not a copy. Rows are added by
    // rising end time and each new one goes on top: trackings ending at 100 and 300 and a mark
    // item ending at 200 read, from the top, item, 300, 100.
    auto& trackings = user->getData().m_userTracking;
    std::stable_sort(trackings.begin(), trackings.end(), [](const PropertyBag& a, const PropertyBag& b) {
        return a.getDouble(kPurTrackingFinishTime) < b.getDouble(kPurTrackingFinishTime);
    });
    for (const PropertyBag& tracking : trackings) {
        auto row = std::make_shared<GUIPursuitItem>(tracking);
        row->init();
        row->setTarget(m_pursuitMap, 0);
        m_pursuitList->addItem(row);
    }
    const int kind = world->getSettings().m_fields.getInt(kPurSettingsMarkItemKind);
    // Only the mark items are copied and sorted: the other kinds make no row.
    std::vector<const ItemData*> items;
    // The pointers lead into the bag, so it must not change until the rows are made. An item whose
    // template is unknown is passed over.
    for (const auto& entry : user->getBag().getItems()) {
        const ItemTpl* tpl = purTemplateOf(entry.second);
        if (tpl && tpl->m_fields.getInt(ItemTplBase::kKindId) == kind) items.push_back(&entry.second);
    }
    std::stable_sort(items.begin(), items.end(), [](const ItemData* a, const ItemData* b) {
        return a->getExpireTime() < b->getExpireTime();
    });
    for (const ItemData* item : items) {
        auto row = std::make_shared<GUIPursuitItem>(*item);
        row->init();
        m_pursuitList->addItem(row);
    }
}

void GUIPursuitPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kUserInfoApplied:
        case BusEvent::kBagItemChanged:
            // Either event can alter which rows there are and in what order they stand, so the
            // list is built again rather than one row patched.
            m_rebuildPending = true;
            break;
        case BusEvent::kBagItemDropped: {
            const std::string id = getParam<std::string>(params, "itemId", std::string());
            if (auto row = findRow([&](const GUIPursuitItem& r) {
                    return r.getPursuitKind() == 0 && r.getMarkItem().getId() == id;
                }))
                m_pursuitList->removeItem(row, true);
            break;
        }
        case BusEvent::kUserTrackingUpdated: {
            auto it = params.find("user");
            if (it == params.end()) break;
            // The pointer form of any_cast gives null for another type instead of throwing, so an
            // unfit event is ignored.
            const UserTracking* record = boost::any_cast<UserTracking>(&it->second);
            if (!record) break;
            const std::string& nick = purTrackedNick(record->m_fields);
            // A known target is redrawn where it stands, even if its finish time has changed; the
            // order is settled by the next rebuild. A new target needs a row of its own, so it
            // asks for that rebuild.
            if (auto row = findRow([&](const GUIPursuitItem& r) {
                    return r.getPursuitKind() == 1 && r.getTargetNick() == nick;
                }))
                row->setTracking(record->m_fields);
            else
                m_rebuildPending = true;
            break;
        }
        case BusEvent::kUserTrackingFinished: {
            const std::string nick = getParam<std::string>(params, "nick", std::string());
            if (auto row = findRow([&](const GUIPursuitItem& r) {
                    return r.getPursuitKind() == 1 && r.getTargetNick() == nick;
                }))
                m_pursuitList->removeItem(row, true);
            break;
        }
        default:
            break;
    }
    // The cases leave by break, not return, so the base class gets each event too.
    GUIPropertyPage::onEvent(eventId, sender, params);
}
