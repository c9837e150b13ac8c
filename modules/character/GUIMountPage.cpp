/*
 * Shows the mounts a player owns, either the own player (module false, live bag and buffs) or a
 * viewed one (module true, public data). rebuild chooses between an empty state and a mounts
 * state, creates what that state lacks and drops the other's widgets, so it may run again on each
 * user update. Every choice of a mount, from a click or a rebuild, goes through selectMount, which
 * checks ownership and then hands the same template copy to the doll, summon panel and statistics.
 * Listeners are added on showing and removed on hiding or destruction, with a flag keeping the two
 * in step.
 */
#include "modules/character/GUIMountPage.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/character/GUIMountInfo.h"
#include "modules/character/GUIUserInfoInterface.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemTpl.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kMountUrlAddress = 3;  // "urls" "url"
constexpr int kSummonActionMask = 202;
const char* const kSelectionFrame = "static/data/gui/tilesets/general/frames/panel_yellow_";
const char* const kPanelFrame = "static/data/gui/panels/panel10";
const char* const kTickImage = "static/data/gui/greenCheckCircle.png";

// Null while there is no world; callers test the result, and a non-null user also proves that the
// world exists.
UserVO* mountPlayer() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

const MountTpl* mountTplById(int id) {
    World* world = World::getInstance();
    return world ? world->getMountTpl(id) : nullptr;
}

// The id that gets the tick. The own player's comes from the running buffs, a viewed player's from
// the public data; 0 without a user.
int mountActiveOf(bool module) {
    UserVO* user = mountPlayer();
    if (!user) return 0;
    return module ? user->getPubData().getMountId() : user->getMountIdFromBuffs();
}

// Static because ownedMounts returns a reference, which has to outlive the call when there is no
// user.
const std::map<int, int>& mountNone() {
    static const std::map<int, int> empty;
    return empty;
}

}  // namespace

// ---- skills and order ----

MountSkills collectMountSkills(const MountTpl& tpl, bool module) {
    // Each template skill starts as a one-element list, which is what makes front() below valid.
    // Example: template speed 10 and two equipped items with 3 and 4 give {10, 17}; a skill found
    // only on those items gives {7}; one found only on the template stays {10}.
    MountSkills out;
    for (const auto& skill : tpl.getSkills()) out[skill.first] = {skill.second};
    UserVO* user = mountPlayer();
    // A viewed player's result ends here with the template values, since the bag read below is the
    // own player's.
    if (module || !user) return out;
    const std::string place = "mount_" + std::to_string(tpl.getId());
    std::map<std::string, double> sums;
    for (const auto& entry : user->getBag().getItems()) {
        const ItemData& item = entry.second;
        // Place 0 under this mount's key means that the item is not worn by this mount. The key
        // holds the template id, so gear on mount 7 ("mount_7") adds nothing to mount 8.
        if (item.getPlace(place) == 0) continue;
        const ItemTpl* itemTpl = World::getInstance()->getItemTpl(item.getItemTplId());
        if (!itemTpl) continue;
        auto it = itemTpl->m_fields.find(ItemTplBase::kSkills);
        if (it == itemTpl->m_fields.end()) continue;
        // Items whose skills field is not a map of numbers are passed over, just like items
        // without the field.
        if (const auto* skills = core::fieldCast<AmfMap<double>>(&it->second))
            for (const auto& skill : *skills) sums[skill.first] += skill.second;
    }
    // Items are summed completely before merging, so a skill gets at most one extra element
    // however many items carry it.
    for (const auto& sum : sums) {
        auto it = out.find(sum.first);
        if (it != out.end())
            it->second.push_back(it->second.front() + sum.second);
        else
            out[sum.first] = {sum.second};
    }
    return out;
}

bool compareMountsByQuality(int a, int b) {
    const MountTpl* ta = mountTplById(a);
    const MountTpl* tb = mountTplById(b);
    // If only a has a template it goes first; if neither has one the result is false both ways,
    // which makes them equal. std::stable_sort needs this strict ordering, and the early return
    // also keeps the null pointers from being read.
    if (!ta || !tb) return ta && !tb;
    return ta->getQuality() > tb->getQuality();
}

std::vector<int> sortMountsByQuality(const std::map<int, int>& mounts) {
    std::vector<int> ids;
    ids.reserve(mounts.size());
    // The mount ids are the map's values, not its keys. Example: values 7, 9, 5 with qualities 2,
    // 4, 4 come out as 9, 5, 7, because equal qualities keep their map order.
    for (const auto& entry : mounts) ids.push_back(entry.second);
    std::stable_sort(ids.begin(), ids.end(), compareMountsByQuality);
    return ids;
}

// ---- strip item ----

GUIMountListItem::GUIMountListItem(int mountId, bool module) : m_module(module) {
    // Set before updateTick below, which compares the tag with the active mount. The page also
    // reads the clicked mount's id from it.
    setTag(mountId);
    setLayout(kLayoutVertical, 0);
    const int pad = S(12.f);
    setPadding(pad, pad, pad, pad);
    setAutoWidth(true);
    setAutoHeight(true);
    m_selectionFrame = addDecoration(Tileset::create(0, kSelectionFrame, 8));
    if (m_selectionFrame) m_selectionFrame->setVisible(false);

    m_picture = GUILazySprite::create("", 0.f);
    addChild(m_picture, 0.f, 0);
    const MountTpl* tpl = mountTplById(mountId);
    if (tpl) m_picture->load(tpl->getPicture(), 0.f);

    m_tick = GUISprite::create(kTickImage);
    m_tick->setLayoutIgnored(true);
    m_tick->setPosition(0, 0, kAlignLeft | kAlignBottom);
    addChild(m_tick, 1.f, 0);
    updateTick();

    // A mount without a template has nothing to describe.
    if (tpl) {
        // The tooltip data is gathered once, at construction, including the sums from equipped
        // items. New figures arrive when fill replaces the items.
        EventParams data;
        data["icon"] = tpl->getPicture();
        data["title"] = tpl->getTitle();
        data["description"] = tpl->getDescription();
        data["quality"] = tpl->getQuality();
        data["skills"] = collectMountSkills(*tpl, module);
        setAltParams(EventParams{{"type", std::string("simpleCell")}, {"customData", data}});
        setAltEnabled(true);
    }
    // Only the own player's active mount follows live events; a viewed player's tick keeps the
    // state it had at construction. The destructor tests the same flag, so the two conditions must
    // change together.
    if (!m_module) {
        Model::getInstance()->addListener(BusEvent::kUserInfoApplied, this);
        Model::getInstance()->addListener(BusEvent::kBuffsChanged, this);
    }
    // Puts a new item into the dimmed, frameless state. It has to follow the creation of
    // m_picture, which setSelected uses without a test.
    setSelected(false);
}

GUIMountListItem::~GUIMountListItem() {
    if (!m_module) {
        Model::getInstance()->removeListener(BusEvent::kUserInfoApplied, this);
        Model::getInstance()->removeListener(BusEvent::kBuffsChanged, this);
    }
}

void GUIMountListItem::updateTick() { m_tick->setVisible(getTag() == mountActiveOf(m_module)); }

void GUIMountListItem::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kUserInfoApplied || eventId == BusEvent::kBuffsChanged) updateTick();
    GUIFrame::onEvent(eventId, sender, params);
}

bool GUIMountListItem::isSelectionShown() const { return m_selectionFrame && m_selectionFrame->isVisible(); }

void GUIMountListItem::setSelected(bool on) {
    GUIFrame::setSelected(on);
    if (m_selectionFrame) m_selectionFrame->setVisible(on);
    // Unselected mounts are drawn at about half opacity (128 of 255). Opacity carries the
    // selection while colour carries press and hover, so the two effects combine freely.
    m_picture->setOpacity(on ? 255 : 128);
}

void GUIMountListItem::updateTint() {
    // Both flags are kept because press and hover end separately: releasing a press while the
    // pointer is still over the item leaves the darker 196, and full colour returns when both are
    // off.
    const std::uint8_t v = m_pressed || m_hovered ? 196 : 255;
    m_picture->setColor(v, v, v);
}

void GUIMountListItem::setPressed(bool on) {
    GUIFrame::setPressed(on);
    m_pressed = on;
    updateTint();
}

void GUIMountListItem::setHovered(bool on) {
    GUIFrame::setHovered(on);
    m_hovered = on;
    updateTint();
}

// ---- strip ----

GUIMountListPanel::GUIMountListPanel(int width, bool module, bool compare)
    : GUIFrame(width, 0), m_module(module), m_compare(compare) {
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    setPadding(S(20.f), 0, S(20.f), 0);
    m_list = GUIListPanel::create(true, false);
    m_list->setSize(std::max(0, width - S(40.f)), 0);
    m_list->setContentAlign(kAlignCenterX | kAlignCenterY);
    addChild(m_list, 0.f, 0);
}

// Replaces all items, so the selection has to be set again afterwards. Items report their clicks
// straight to the page, whereas the list itself reports to this panel. An id that matches no item
// causes no scrolling.
void GUIMountListPanel::fill(const std::map<int, int>& mounts, int selectedId, GUIMountPage* page) {
    m_list->clear();
    for (int id : sortMountsByQuality(mounts)) {
        auto item = std::make_shared<GUIMountListItem>(id, m_module);
        item->setTarget(page, GUIMountPage::kStripItemId);
        m_list->addItem(item);
    }
    m_list->setTarget(this, 0);
    m_list->selectItemByTag(selectedId);
    if (auto item = m_list->findItemByTag(selectedId)) m_list->scrollToItem(item);
}

void GUIMountListPanel::highlight(int mountId, bool fromClick) {
    m_list->selectItemByTag(mountId);
    // A clicked item is already in view, so the strip stays still under the pointer; a selection
    // made by code may be out of view and is scrolled to.
    if (!fromClick)
        if (auto item = m_list->findItemByTag(mountId)) m_list->scrollToItem(item);
}

void GUIMountListPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // After a content change the earlier scroll position may no longer show the selected item, so
    // it is scrolled to again. The event ends here and is not passed to the base class.
    if (sender == m_list.get() && code == GUIListPanel::kUiContentChanged) {
        if (auto item = m_list->getSelectedItem()) m_list->scrollToItem(item);
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// ---- summon panel ----

GUISummonPanel::GUISummonPanel() {
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    const int pad = S(12.f);
    setPadding(pad, pad, pad, pad);
    addDecoration(Tileset::create(0, kPanelFrame, 8));
    m_cell = GUIItemCell::create("static/data/gui/userInfo/cellBig.png", "bag",
                                 "static/data/gui/userInfo/item_info_overlay.png");
    m_cell->setActionMask(kSummonActionMask);
    addChild(m_cell, 1.f, 0);
    auto caption = GUILabel::create(localize("Оседлать"), "static/data/font/normal_bold.fnt", 0, 0, false);
    caption->setColor(Gui::getNamedColor("title"));
    addChild(caption, 0.f, 0);
}

void GUISummonPanel::setMount(const MountTpl& tpl) {
    m_mount = tpl;
    // Asks the cell for one piece of the mount's item from the bag. The page calls this on every
    // selection and again after user updates, which keeps the cell in line with the bag.
    m_cell->showBagItemRequired(tpl.getItemTplId(), 1, "bag", 0.f);
}

// ---- statistics ----

GUIMountStats::GUIMountStats(int width, int height, bool module) : GUIListPanel(false, false), m_module(module) {
    setSize(width, height);
}

GUIMountStats::~GUIMountStats() { stopListening(); }

// Keeps a copy of the template, so later bag events can rebuild the table without asking the page
// again.
void GUIMountStats::setMount(const MountTpl& tpl) {
    m_mount = tpl;
    rebuild();
}

void GUIMountStats::rebuild() {
    clear();
    // Id 0 is the page's "no mount" template; the list is then left empty after the clear.
    if (m_mount.getId() == 0) return;
    const int iw = getInnerWidth();
    // Names take three quarters of the width and values one quarter, in whole pixels: an inner
    // width of 402 gives 301 and 100.
    addItem(StatsViewImmutable::create(collectMountSkills(m_mount, m_module), {iw * 3 / 4, iw / 4}, false, false,
                                       false));
    auto panel = GUIFrame::create(std::max(0, iw - S(8.f)), 0);
    panel->setAutoHeight(true);
    panel->setLayout(kLayoutVertical, 0);
    panel->setPadding(S(16.f), S(8.f), S(16.f), S(8.f));
    panel->addDecoration(Tileset::create(0, kPanelFrame, 8));
    auto text = GUICustomRichTextView::create(static_cast<float>(panel->getInnerWidth()), 0.f);
    RichTextStyle style = text->currentStyle();
    style.m_color = Gui::getNamedColor("title");
    text->pushStyle(style);
    text->setText(m_mount.getDescription());
    panel->addChild(text, 0.f, 0);
    addItem(panel);
}

void GUIMountStats::startListening() {
    // The flag makes repeated calls harmless: the page starts listening on every rebuild, yet each
    // event is registered once. The ids here, in stopListening and in onEvent must stay the same
    // set.
    if (m_listening) return;
    m_listening = true;
    for (int id : {BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped})
        Model::getInstance()->addListener(id, this);
}

void GUIMountStats::stopListening() {
    if (!m_listening) return;
    m_listening = false;
    for (int id : {BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped})
        Model::getInstance()->removeListener(id, this);
}

void GUIMountStats::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Equipping or dropping an item can change the sums, so the whole table is built anew from the
    // bag. The flag is tested too, so an event that arrives after stopListening rebuilds nothing.
    if (m_listening && (eventId == BusEvent::kUserInfoApplied || eventId == BusEvent::kBagItemChanged ||
                        eventId == BusEvent::kBagItemDropped))
        rebuild();
    GUIListPanel::onEvent(eventId, sender, params);
}

// ---- page ----

GUIMountPage::GUIMountPage(GUIUserInfoInterface* host, bool module, bool compare)
    : GUIPropertyPage("static/data/gui/icons/tabMounts.png", "", nullptr),
      m_host(host),
      m_module(module),
      m_compare(compare) {}

GUIMountPage::~GUIMountPage() {
    if (m_listening) Model::getInstance()->removeListener(BusEvent::kUserInfoApplied, this);
}

// Returns a reference into the user's data, or to the shared empty map without a user, so callers
// need no null test. It is looked up anew on each call and not kept between events.
const std::map<int, int>& GUIMountPage::ownedMounts() const {
    UserVO* user = mountPlayer();
    if (!user) return mountNone();
    if (m_module) return user->getPubData().getMounts();
    return user->getMounts();
}

// Takes the pointer by value, which converts the derived types and keeps the widget alive during
// removal. The caller's member still holds it afterwards, so each one has to be reset separately.
void GUIMountPage::release(std::shared_ptr<GUIWidget> widget) {
    if (widget) removeChild(widget, true);
}

void GUIMountPage::rebuild() {
    const std::map<int, int>& mounts = ownedMounts();
    if (mounts.empty()) {
        // The doll is hidden and the statistics stop listening before they are removed, so neither
        // goes on reacting to events if something else still holds it.
        if (m_paperDoll) m_paperDoll->hide();
        release(m_paperDoll);
        release(m_strip);
        release(m_summonPanel);
        if (m_stats) m_stats->stopListening();
        release(m_stats);
        m_paperDoll.reset();
        m_strip.reset();
        m_summonPanel.reset();
        m_stats.reset();
        setLayout(kLayoutVertical, S(20.f));
        setLayoutAlign(kAlignCenterX | kAlignCenterY);
        // Created only when missing, as rebuild can run again while the player still has no
        // mounts.
        if (!m_helpButton) {
            auto button = Gui::Default::createLightYellowTextButton(localize("Подробнее о ездовых животных"));
            button->setTarget(this, 0);
            m_helpButton = button;
            addChild(m_helpButton, 0.f, 0);
        }
        if (!m_emptyLabel) {
            m_emptyLabel = GUILabel::create(
                localize(m_module ? "У игрока нет ездовых животных" : "У Вас нет ездовых животных"),
                "static/data/font/large_bold.fnt", 0, 0, false);
            m_emptyLabel->setColor(Gui::getNamedColor("title"));
            addChild(m_emptyLabel, 0.f, 0);
        }
        updateLayout();
    } else {
        release(m_emptyLabel);
        release(m_helpButton);
        m_emptyLabel.reset();
        m_helpButton.reset();
        setLayout(kLayoutVertical, 0);
        setLayoutAlign(kAlignCenterX | kAlignTop);
        const int iw = getInnerWidth();
        const int ih = getInnerHeight();
        if (!m_strip) {
            m_strip = std::make_shared<GUIMountListPanel>(iw, m_module, m_compare);
            addChild(m_strip, 0.f, 0);
        }
        if (!m_paperDoll) {
            // The doll gets the height left by the strip and the spacing. Example: 700 high, a
            // scaled strip of 148 and spacing 0 leave 552; a page lower than the strip gives 0
            // instead of a negative height.
            m_paperDoll = std::make_shared<GUIMountInfo>(m_module, m_compare, iw,
                                                         std::max(0, ih - S(kStripHeight) - getSpacing()));
            addChild(m_paperDoll, 0.f, 0);
        }
        m_paperDoll->show();
        // Saddling uses the own player's bag, so a viewed player's page has no summon panel and
        // m_summonPanel stays null there.
        if (!m_module && !m_summonPanel) {
            m_summonPanel = std::make_shared<GUISummonPanel>();
            m_summonPanel->setLayoutIgnored(true);
            // The right edge lies S(40) inside the doll's right edge, the doll being centred.
            // Example: page 600, doll 500 and a scaled inset of 40 give 600 - 50 - 40 = 510, with
            // the doll ending at 550.
            m_summonPanel->setPosition(iw - (iw - m_paperDoll->getWidth()) / 2 - S(40.f), ih - S(20.f),
                                       kAlignRight | kAlignTop);
            addChild(m_summonPanel, 1.f, 0);
        }
        if (!m_stats) {
            m_stats = std::make_shared<GUIMountStats>(iw, ih, m_module);
            m_stats->init();
            m_stats->setSize(iw, ih);
            m_stats->setVisible(false);
            // Left out of the layout because it covers the whole page and takes the place of the
            // other parts instead of standing beside them.
            m_stats->setLayoutIgnored(true);
            m_stats->setPosition(0, 0, kAlignLeft | kAlignBottom);
            addChild(m_stats, 0.f, 0);
        }
        m_stats->startListening();
        // Tests whether the earlier choice is still owned. If mount 7 is gone, this sets the id to
        // 0, the next line picks a default, say 3, and selectMount loads it. The selection event
        // is therefore posted twice per rebuild, possibly with 0 first.
        setCurrentMount(m_currentMountId);
        if (m_currentMountId == 0) m_currentMountId = pickDefaultMount();
        // The strip is filled before selectMount, whose highlight looks the item up by its tag.
        m_strip->fill(mounts, m_currentMountId, this);
        selectMount(m_currentMountId, false);
        updateLayout();
    }
    if (m_compare) postPageShown();
}

void GUIMountPage::postMountSelected() const {
    EventParams params;
    params["ext"] = m_module;
    params["mountId"] = m_currentMountId;
    Model::getInstance()->post(BusEvent::kMountPageSelected, params);
}

void GUIMountPage::postPageShown() const {
    EventParams params;
    params["page"] = std::string("mount");
    params["stats"] = m_showStats;
    params["ext"] = m_module;
    Model::getInstance()->post(BusEvent::kCharacterPageShown, params);
}

void GUIMountPage::setCurrentMount(int mountId) {
    // Cleared first, so every path that finds nothing ends with an empty template and id 0
    // together. The template is copied, and the selection event goes out even for id 0.
    m_current = MountTpl();
    m_currentMountId = 0;
    if (mountId != 0) {
        for (const auto& entry : ownedMounts()) {
            if (entry.second != mountId) continue;
            const MountTpl* tpl = mountTplById(mountId);
            if (!tpl) continue;
            m_current = *tpl;
            m_currentMountId = mountId;
            break;
        }
    }
    postMountSelected();
}

void GUIMountPage::selectMount(int mountId, bool fromClick) {
    setCurrentMount(mountId);
    // From here on the checked m_currentMountId is used and not the argument, so all parts agree
    // even if the requested mount was refused.
    if (m_strip) m_strip->highlight(m_currentMountId, fromClick);
    if (m_paperDoll) {
        m_paperDoll->setPlace("mount_" + std::to_string(m_currentMountId));
        m_paperDoll->setMount(m_current);
    }
    if (m_summonPanel) m_summonPanel->setMount(m_current);
    if (m_stats) m_stats->setMount(m_current);
}

int GUIMountPage::pickDefaultMount() const {
    if (!m_module) {
        // The saddled mount wins over quality. Its id is not compared with the owned mounts here;
        // selectMount does that when it is applied.
        UserVO* user = mountPlayer();
        const int active = user ? user->getMountIdFromBuffs() : 0;
        if (active != 0) return active;
    }
    const std::vector<int> ids = sortMountsByQuality(ownedMounts());
    return ids.empty() ? 0 : ids.front();
}

void GUIMountPage::setShowStats(bool show) {
    if (show == m_showStats) return;
    // Stored before the test for mounts, so the choice is remembered even while the empty state
    // has no parts to switch.
    m_showStats = show;
    if (ownedMounts().empty()) return;
    // The casts give the three parts one common type for the list. A null pointer stays null and
    // is skipped, as with the summon panel of a viewed player.
    for (const std::shared_ptr<GUIWidget>& part :
         {std::static_pointer_cast<GUIWidget>(m_paperDoll), std::static_pointer_cast<GUIWidget>(m_strip),
          std::static_pointer_cast<GUIWidget>(m_summonPanel)})
        if (part) part->setVisible(!show);
    if (m_stats) m_stats->setVisible(show);
    if (m_compare) postPageShown();
}

void GUIMountPage::onPageShown() {
    // Built before the host is told the page kind. Afterwards only the own page outside the
    // comparison window follows user updates; the flag prevents a second registration when shown
    // twice.
    rebuild();
    if (m_host)
        m_host->setPageKind(ownedMounts().empty() ? UserInfoPageKind::kNoMounts : UserInfoPageKind::kMounts, true,
                            m_showStats);
    if (!m_module && !m_compare && !m_listening) {
        m_listening = true;
        Model::getInstance()->addListener(BusEvent::kUserInfoApplied, this);
    }
}

void GUIMountPage::onPageHidden() {
    // The doll, strip and statistics stay in place while hidden; the next onPageShown reuses them
    // through rebuild, which shows the doll and starts the statistics' listening again.
    if (m_paperDoll) m_paperDoll->hide();
    if (m_stats) m_stats->stopListening();
    release(m_helpButton);
    m_helpButton.reset();
    if (m_listening) {
        m_listening = false;
        Model::getInstance()->removeListener(BusEvent::kUserInfoApplied, this);
    }
}

void GUIMountPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kUserInfoApplied && m_listening) {
        rebuild();
        if (m_summonPanel) m_summonPanel->setMount(m_current);
    }
    GUIPropertyPage::onEvent(eventId, sender, params);
}

void GUIMountPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender) {
        GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    if (eventId == kStripItemId) {
        // A click on the mount already selected changes nothing and is still consumed, so the doll
        // is not dressed again and no event is posted.
        if (!sender->isSelected()) selectMount(sender->getTag(), true);
        return;
    }
    if (m_helpButton && sender == m_helpButton.get()) {
        World* world = World::getInstance();
        const auto* entry = world ? world->getUrl("mountsInfo") : nullptr;
        // Without a "mountsInfo" record or its address the click does nothing. A non-null entry
        // implies a non-null world, so world needs no second test.
        if (entry && entry->m_fields.count(kMountUrlAddress))
            MainGUI::openUrl(world->getMainGUI(), localize("Ездовые животные"),
                             entry->m_fields.getString(kMountUrlAddress), false, true);
        return;
    }
    GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
}
