/*
 * Runs the store window: it gathers an npc's offers, narrows them and shows one tab of them at a
 * time. loadOffers or a server reply fills m_offers through setOffers, groupOffers spreads
 * pointers over subtype groups, filterOfferRefs picks the passing ones, and refresh rebuilds the
 * tabs before showSelectedSubtype copies the chosen group into the cells. The groups and the
 * filtered lists point into m_offers, so replacing it must be followed by a regroup. A filter
 * change repeats only the steps from refresh on.
 */
#include "modules/store/GUIStore.h"

#include <algorithm>
#include <unordered_map>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "base/PlatformFiles.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUISearchField.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/money/GUIMoneyLabel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/store/GUIFilterLevel.h"
#include "modules/store/GUIQualityFilters.h"
#include "modules/store/GUIStoreBasket.h"
#include "modules/store/GUIStoreCells.h"
#include "modules/store/GUIStoreItemSubType.h"
#include "modules/store/StoreFilter.h"
#include "modules/store/StoreOfferOrder.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kSettingsLevelCap = 16;     // "levelCap"
constexpr PropertyBag::Field kSettingsGiftSubtype = 80;  // "giftSubtype"
constexpr PropertyBag::Field kTrendTitle = 1;
constexpr PropertyBag::Field kTrendCode = 2;
const char* const kSearchTileset = "static/data/gui/tilesets/general/edit_fields/edit_small_normal_";
const char* const kHeartIcon = "static/data/gui/icons/heart.png";
const char* const kTabAllIcon = "static/data/gui/icons/tabAll.png";
const char* const kPanelRule = "static/data/gui/panels/panel12B.png";
const char* const kListRule = "static/data/gui/panels/defaultR.png";
const char* const kSettingsKey = "storeSettingsMobile";

ItemSubType pseudoSubtype(int id, const std::string& title, const std::string& picture) {
    ItemSubType subtype;
    subtype.setId(id);
    subtype.setTitle(title);
    subtype.setBigPicture(picture);
    return subtype;
}

int globalNpc() { return StoreFilter::globalStoreNpc(); }

/// The offers the pointers name, copied group by group.
void copyOffers(const std::map<int, std::vector<const NpcItem*>>& refs, GUIStore::OfferGroups& out) {
    // out is emptied before the copying, so the pointers must not lead into it.
    out.clear();
    for (const auto& group : refs) {
        std::vector<NpcItem>& copies = out[group.first];
        copies.reserve(group.second.size());
        for (const NpcItem* offer : group.second) copies.push_back(*offer);
    }
}

void logIgnored(int eventId, const std::string& detail) {
    Varnok::Log::Logger::getInstance()->log([&](Varnok::Log::Record& record) {
        record.setCategory(1);
        record.setSource("GUIStore");
        record.setMessage("event " + std::to_string(eventId) + " ignored: " + detail);
    });
}

}  // namespace

GUIStore::GUIStore() : RecordableWindow<GUIWindow2>("GUIStore", "store", 3, 2) {
    setExclusive(true);
    setHelpVisible(true);
    setHelpTopic(getName());
    setEventSound(kUiOpened, "store");
    World* world = World::getInstance();
    m_maxLevel = world->getSettings().m_fields.getInt(kSettingsLevelCap);
    // The gifts tab keeps its id and title without a gift subtype; only the picture needs one.
    std::string giftPicture;
    if (const ItemSubType* gift = world->getItemSubType(world->getSettings().m_fields.getInt(kSettingsGiftSubtype)))
        giftPicture = gift->getBigPicture();
    m_giftsSubtype = pseudoSubtype(kGiftsTab, localize("Подарки"), giftPicture);
    m_taskGoalsSubtype = pseudoSubtype(kTaskGoalsTab, localize("Цели задания"), kHeartIcon);
    m_restockSubtype = pseudoSubtype(kRestockTab, localize("Докупка предметов"), kTabAllIcon);
    m_favoritesSubtype = pseudoSubtype(kFavoritesTab, localize("Избранное"), kHeartIcon);
    setSubtitle(localize("Магазин"));
    addTitleButton(localize("Корзина"), [this] { toggleBasket(); });
}

GUIStore::~GUIStore() {
    // The bus is given this window's address, so it has to be unregistered before the object goes.
    listenToStore(false);
}

// ---- the panels -----------------------------------------------------------------------------------

void GUIStore::resetPanels() {
    // Only the three top widgets are taken off the window; the rest are their descendants. All of
    // them are null on the first build.
    for (const auto& widget : {std::shared_ptr<GUIWidget>(m_filterPanel), std::shared_ptr<GUIWidget>(m_body),
                               std::shared_ptr<GUIWidget>(m_moneyLabel)})
        if (widget) removeChild(widget, true);
    // The field gives up the keyboard input while it still exists; after the reset below nobody
    // could ask it to.
    if (m_search) m_search->detachWithIME();
    m_filterPanel.reset();
    m_search.reset();
    m_levelFilter.reset();
    m_classRow.reset();
    m_availableButton.reset();
    m_qualityButton.reset();
    m_qualityFrame.reset();
    m_body.reset();
    m_tabs.reset();
    m_cellsArea.reset();
    m_cells.reset();
    m_favoritesHint.reset();
    m_moneyLabel.reset();
}

// Builds all widgets from scratch and ends by applying the saved settings. The entry points call
// it while m_cells is null, so a set m_cells is the sign that it has run. The order matters: later
// blocks take sizes that earlier ones have settled.
void GUIStore::buildPanels() {
    resetPanels();
    World* world = World::getInstance();
    setPadding(S(8.f), getPaddingBottom(), S(8.f), getPaddingTop());
    // The window must have its size before the inner width is read; the widths of the panel and
    // the body derive from it.
    fitToScreen(kAspect);
    const int innerWidth = getInnerWidth();

    // The filter panel: search, level range, class row; the quality button and frame at its right.
    m_filterPanel = std::make_shared<GUIFrame>();
    m_filterPanel->init();
    m_filterPanel->setWidth(innerWidth);
    m_filterPanel->setAutoHeight(true);
    m_filterPanel->setLayout(kLayoutHorizontal, S(8.f));
    m_filterPanel->setLayoutAlign(kAlignLeft | kAlignCenterY);
    m_filterPanel->setPadding(S(4.f), S(4.f), S(4.f), S(4.f));
    if (auto rule = Tileset::createVertical(0, kPanelRule, "", "", 3)) m_filterPanel->addDecoration(rule);

    RichTextStyle style;
    style.m_color = Gui::getNamedColor("title");
    style.setFont("static/data/font/large.fnt");
    auto frame = Tileset::create(0, kSearchTileset, 9);
    const int fieldHeight = frame ? frame->getBordersHeight() : static_cast<int>(S(44.f));
    auto search = GUISearchField::create(cocos2d::CCSize(S(400.f), static_cast<float>(fieldHeight)), style);
    if (frame) search->setBackground(frame);
    search->setPlaceholder(utf8ToUtf16(localize("Поиск")));
    search->setTarget(this, 0);
    m_search = search;
    m_filterPanel->addChild(m_search);

    m_levelFilter = std::make_shared<GUIFilterLevel>(this);
    m_levelFilter->init();
    m_levelFilter->setMinLevel(m_minLevel);
    m_levelFilter->setMaxLevel(world->getSettings().m_fields.getInt(kSettingsLevelCap));
    m_filterPanel->addChild(m_levelFilter);

    m_classRow = std::make_shared<GUIFrame>();
    m_classRow->init();
    m_classRow->setAutoWidth(true);
    m_classRow->setAutoHeight(true);
    m_classRow->setLayout(kLayoutHorizontal, S(8.f));
    m_classRow->setLayoutAlign(kAlignLeft | kAlignCenterY);
    // Tag 0 stands for all classes; onWidgetEvent turns it into an empty class filter.
    auto allClasses = std::make_shared<GUIStoreFilter>(localize("Все\nклассы"), this, kClassId, 0);
    allClasses->init();
    m_classRow->addChild(allClasses);
    for (const auto& entry : world->getTrends()) {
        const PropertyBag& trend = entry.second.m_fields;
        auto button = std::make_shared<GUIStoreFilter>(localize("Класс") + "\n" + trend.getString(kTrendTitle), this,
                                                       kClassId, trend.getInt(kTrendCode));
        button->init();
        m_classRow->addChild(button);
    }
    m_availableButton = std::make_shared<GUIStoreFilter>(localize("Показать доступные"), this, kAvailableId, 0);
    m_availableButton->init();
    m_classRow->addChild(m_availableButton);
    m_classRow->updateLayout();
    m_filterPanel->addChild(m_classRow);

    m_qualityButton = std::make_shared<GUIQualityFiltersButton>();
    m_qualityButton->init();
    m_qualityButton->setLayoutIgnored(true);
    m_qualityButton->setTarget(this, kQualityButtonId);
    m_filterPanel->addChild(m_qualityButton);
    // The panel's height is only known after this layout, and the quality button and the body are
    // placed from it. The button is ignored by the layout, so it does not contribute to the
    // height.
    m_filterPanel->updateLayout();
    const int panelHeight = m_filterPanel->getHeight();
    m_qualityButton->setPosition(innerWidth - m_filterPanel->getPaddingRight(), panelHeight / 2,
                                 kAlignRight | kAlignCenterY);
    m_qualityFrame = std::make_shared<GUIQualityFiltersFrame>(this, true, static_cast<int>(S(-160.f)));
    m_qualityFrame->init();
    m_qualityFrame->setLayoutIgnored(true);
    m_qualityFrame->setRaiseOnActivate(true);
    // The z-order of 10 draws the opened frame above the panel's other children.
    m_filterPanel->addChild(m_qualityFrame, 10);
    // placeArrow also runs the layout, so the frame has its size before it is anchored by its top
    // right corner.
    m_qualityFrame->placeArrow();
    m_qualityFrame->setPosition(innerWidth - static_cast<int>(S(20.f)), m_qualityButton->getBottom(),
                                kAlignRight | kAlignTop);
    m_qualityFrame->close();

    const int top = getHeight() - getPaddingTop();
    m_filterPanel->setLayoutIgnored(true);
    addChild(m_filterPanel);
    m_filterPanel->setPosition(getPaddingLeft(), top, kAlignLeft | kAlignTop);

    // The body: the subtype list and the slots area.
    const int bodyHeight = std::max(0, top - panelHeight - getPaddingBottom());
    // The body gets what the filter panel and the paddings leave: a height of 900 with a top
    // padding of 60, a panel of 80 and a bottom padding of 20 gives 840 - 80 - 20 = 740. The
    // height is kept from going below 0.
    m_body = GUIFrame::create(innerWidth, bodyHeight);
    m_body->setLayout(kLayoutHorizontal, 0);
    m_body->setLayoutAlign(kAlignLeft | kAlignTop);
    m_body->setLayoutIgnored(true);
    m_tabs = GUIListPanel::create(false, false);
    m_tabs->setSize(S(450.f), bodyHeight);
    m_tabs->setPadding(m_tabs->getPaddingLeft(), m_tabs->getPaddingBottom(), S(8.f), m_tabs->getPaddingTop());
    if (auto rule = Tileset::createHorizontal(0, "", "", kListRule, 3)) m_tabs->addDecoration(rule);
    m_body->addChild(m_tabs);
    const int areaWidth = std::max(0, innerWidth - m_tabs->getWidth());
    m_cellsArea = GUIFrame::create(areaWidth, bodyHeight);
    m_cellsArea->setLayout(kLayoutHorizontal, 0);
    m_cellsArea->setLayoutAlign(kAlignLeft | kAlignTop);
    m_cells = std::make_shared<GUIStoreCells>(m_cellsArea->getInnerWidth(), m_cellsArea->getInnerHeight());
    m_cells->init();
    m_cellsArea->addChild(m_cells);
    m_favoritesHint = GUILabel::create(
        localize("Часто покупаемые товары удобно добавлять во вкладку «Избранное». Чтобы сделать это, откройте "
                 "информацию о предмете и нажмите кнопку «Нравится»."),
        "static/data/font/large.fnt", m_cellsArea->getInnerWidth(), 1, false);
    m_favoritesHint->setColor(Gui::getNamedColor("standart"));
    m_favoritesHint->setLayoutIgnored(true);
    m_favoritesHint->setHidden(true);
    m_favoritesHint->setName("store_favorites_hint");
    m_cellsArea->addChild(m_favoritesHint);
    m_body->addChild(m_cellsArea);
    m_body->updateLayout();
    addChild(m_body);
    m_body->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeft | kAlignBottom);

    setTitle(localize("Все предметы"), 1);

    m_moneyLabel = GUIMoneyLabel::create(true, true);
    // The figures on dark plates: the title bar's face under them is no plate for their colours.
    m_moneyLabel->getView()->setPlatedMoney(true);
    m_moneyLabel->getView()->setText(m_moneyLabel->getView()->getText(), 0, true);
    const auto& titlePanel = getSuperTitlePanel() ? getSuperTitlePanel() : getTitlePanel();
    placeMoneyLabel(m_moneyLabel, getHeight(), getBody(), titlePanel ? titlePanel->getHeight() : 0);
    addChild(m_moneyLabel);
    // Badges may have been gathered before this label existed, so they are handed over here as
    // well as in setOffers.
    m_moneyLabel->setBadges(m_badgeIds);

    // This needs the buttons and cells made above, so it comes last.
    applySettings();
}

// ---- entry points ---------------------------------------------------------------------------------

void GUIStore::openNpc(int npcId) {
    logCall("openNpc", arg(npcId));
    if (!m_cells) buildPanels();
    setTag(npcId);
    m_kindFilter = m_slotFilter = 0;
    // Reopening the same npc with offers still held keeps the selected subtype id, which refresh
    // then tries to find again; another npc, or an empty store, starts afresh at the top.
    if (m_offers.empty() || npcId != m_npcId) {
        m_selectedSubtypeId = 0;
        m_npcId = npcId;
        m_cells->getList()->scrollTo(0);
    }
    // Offers are grouped before the window opens. For an npc other than the global store the list
    // is empty here and is filled when the reply comes.
    loadOffers();
    open();
}

// Opens the store at a given subtype. The kind and slot ids narrow the offers in groupOffers,
// where 0 means no restriction, and they stay in force until another entry point replaces them.
void GUIStore::setNpc(int npcId, int subtypeId, int kindId, int slotId) {
    logCall("setNpc", arg(npcId) + "," + arg(subtypeId) + "," + arg(kindId) + "," + arg(slotId));
    if (!m_cells) buildPanels();
    setTag(npcId);
    m_npcId = npcId;
    m_selectedSubtypeId = subtypeId;
    m_kindFilter = kindId;
    m_slotFilter = slotId;
    loadOffers();
    open();
}

// Works like setNpc without a slot restriction, but leaves opening the window to the caller.
void GUIStore::selectNpcGoods(int npcId, int subtypeId, int kindId) {
    logCall("selectNpcGoods", arg(npcId) + "," + arg(subtypeId) + "," + arg(kindId));
    if (!m_cells) buildPanels();
    setTag(npcId);
    m_npcId = npcId;
    m_selectedSubtypeId = subtypeId;
    m_kindFilter = kindId;
    m_slotFilter = 0;
    loadOffers();
}

// Replaces the task goals with the global store's real-money offers for the target's templates; a
// template without such an offer is skipped. While the map holds anything, each refresh selects
// the task goals tab.
void GUIStore::showQuestTarget(const TargetObjectVO& target) {
    logCall("showQuestTarget", target.getSubType());
    m_taskGoalOffers.clear();
    // The old selection is dropped, since the tab disappears if no offer is found below.
    if (m_selectedSubtypeId == kTaskGoalsTab) m_selectedSubtypeId = 0;
    World* world = World::getInstance();
    for (int tplId : target.getIds())
        if (const NpcItem* offer = world->findRealMoneyNpcItem(globalNpc(), tplId))
            m_taskGoalOffers[offer->m_fields.getInt(NpcItem::kId)] = *offer;
    if (isOpen()) refresh();
}

void GUIStore::clearQuestTargets() {
    logCall("clearQuestTargets");
    m_taskGoalOffers.clear();
    if (isOpen()) refresh();
}

// Offers the given templates and, where a template names one, its pack. A template 12 whose pack
// field is 40 can so add two offers; the map is keyed by npc item id, so an offer reached twice is
// held once.
void GUIStore::setRestockItems(const TargetObjectVO& target) {
    std::string ids;
    for (int id : target.getIds()) ids += (ids.empty() ? "" : ",") + arg(id);
    logCall("setRestockItems", ids);
    m_restockOffers.clear();
    if (m_selectedSubtypeId == kRestockTab) m_selectedSubtypeId = 0;
    World* world = World::getInstance();
    const int npc = globalNpc();
    const auto add = [&](int tplId) {
        if (const NpcItem* offer = world->findRealMoneyNpcItem(npc, tplId))
            m_restockOffers[offer->m_fields.getInt(NpcItem::kId)] = *offer;
    };
    for (int tplId : target.getIds()) {
        add(tplId);
        const ItemTpl* tpl = world->getItemTpl(tplId);
        const int pack = tpl ? tpl->m_fields.getInt(ItemTplBase::kPackItemTplId) : 0;
        if (pack != 0) add(pack);
    }
    if (isOpen()) refresh();
}

// Before the panels exist the call has no effect: neither the filter widget nor m_maxLevel is
// changed.
void GUIStore::setLevel(int level) {
    logCall("setLevel", arg(level));
    if (!m_cells) return;
    m_maxLevel = level;
    m_levelFilter->setMaxLevel(level);
    if (isOpen()) refresh();
}

// Recomputes the favourites from the offers that pass the present filters. The cells are redrawn
// only if the favourites tab is showing; the tab list is left as it is.
void GUIStore::refreshGoods() {
    logCall("refreshGoods");
    if (!isOpen()) return;
    updateFavorites();
    if (m_selectedSubtypeId == kFavoritesTab) showSelectedSubtype();
}

void GUIStore::loadSettings() {
    logCall("loadSettings");
    applySettings();
}

// Reads the saved flags into the fields and, once the panels exist, into the widgets. A missing
// flag keeps its present value, while a missing class falls back to 0. Called without panels it
// still sets the fields, and buildPanels calls it again.
void GUIStore::applySettings() {
    const UserVO* user = World::getInstance()->getUserVO();
    static const core::Amf kNone;
    const core::Amf& saved = user ? user->getStoreSettings() : kNone;
    if (saved.hasValue("hide")) m_showAvailableOnly = saved.get("hide").toBool();
    if (saved.hasValue("basket")) m_basketVisible = saved.get("basket").toBool();
    const int trend = saved.hasValue("trend") ? saved.get("trend").toInt() : 0;
    m_classFilter = {trend};
    if (!m_cells) return;
    m_availableButton->setSelected(m_showAvailableOnly);
    selectClassButton(trend);
    m_cells->showBasket(m_basketVisible);
    // The hint's room depends on the basket, so it is laid out after showBasket.
    layoutFavoritesHint();
    if (isOpen()) refresh();
}

// Stores the two flags and the first class of the filter; an empty class filter is stored as 0.
void GUIStore::saveSettings() {
    UserVO* user = World::getInstance()->getUserVO();
    if (!user) return;
    user->setStoreSettings(m_showAvailableOnly, m_classFilter.empty() ? 0 : m_classFilter.front(), m_basketVisible);
}

void GUIStore::selectClassButton(int code) {
    if (!m_classRow) return;
    for (const auto& child : m_classRow->getChildren()) {
        auto* button = dynamic_cast<GUIStoreFilter*>(child.get());
        // The availability button sits in the same row but has its own state; without this test
        // the loop would overwrite its selection.
        if (button && button != m_availableButton.get()) button->setSelected(button->getTag() == code);
    }
}

void GUIStore::toggleBasket() {
    m_basketVisible = !m_basketVisible;
    if (m_cells) m_cells->showBasket(m_basketVisible);
    layoutFavoritesHint();
    saveSettings();
}

// Centres the hint in the room the basket leaves. With an inner width of 1000 and a basket 300
// wide the hint is 700 wide and its centre lies 350 from the left padding.
void GUIStore::layoutFavoritesHint() {
    if (!m_favoritesHint || !m_cellsArea) return;
    int free = m_cellsArea->getInnerWidth();
    if (m_cells && m_cells->isBasketShown()) free -= m_cells->getBasket()->getWidth();
    m_favoritesHint->setWidth(std::max(0, free));
    m_favoritesHint->setPosition(m_cellsArea->getPaddingLeft() + free / 2, m_cellsArea->getHeight() / 2,
                                 kAlignCenterX | kAlignCenterY);
}

// ---- the offers -----------------------------------------------------------------------------------

void GUIStore::loadOffers() {
    // The global store is read from the World's tables at once; any other npc shows an empty list
    // until the server answers.
    if (m_npcId == globalNpc()) {
        // No server reply is awaited for the global store, so a late one for an earlier npc
        // matches nothing.
        m_contentSeq = 0;
        if (m_globalOffers.empty()) {
            // m_globalOffers is about to be filled anew, so m_offers no longer counts as a copy of
            // it.
            m_offersAreGlobal = false;
            for (const auto& entry : World::getInstance()->getNpcItems())
                if (entry.second.m_fields.getInt(NpcItem::kNpcId) == m_npcId)
                    m_globalOffers[entry.second.m_fields.getInt(NpcItem::kId)] = entry.second;
        }
        setOffers(m_globalOffers);
        return;
    }
    // The old offers go first, so they are not shown while the request is under way.
    setOffers(Offers());
    requestContent();
}

void GUIStore::requestContent() {
    // A refused command takes no number: nothing is awaited then.
    const int seq = ScriptClient::processStore(m_npcId, std::string(), 0, {});
    // Only the reply to the latest request is used: after requests 7 and 8, onEvent drops the
    // items that carry 7.
    m_contentSeq = seq < 0 ? 0 : seq;
}

// Takes a set of offers, collects the badges for the money label and runs grouping and refresh.
// Assigning m_offers invalidates the pointers in the groups and filtered lists, so nothing may
// read those before groupOffers has run. Passing m_globalOffers again makes no copy but still
// regroups, which is how a purchase in the global store takes effect.
void GUIStore::setOffers(const Offers& offers) {
    // The global offers do not change once read: a copy of them is not made again.
    if (&offers == &m_globalOffers) {
        if (!m_offersAreGlobal) m_offers = offers;
        m_offersAreGlobal = true;
    } else if (&offers != &m_offers) {
        m_offers = offers;
        m_offersAreGlobal = false;
    }
    UserVO* user = World::getInstance()->getUserVO();
    ExpressionContext context(user, user, 0);
    m_badgeIds.clear();
    for (const auto& entry : m_offers) {
        const PropertyBag& f = entry.second.m_fields;
        const int badge = f.getInt(NpcItem::kBadge);
        // Badges are gathered from all visible offers, whatever the kind and slot filters later
        // leave out.
        if (badge == 0 || f.getBool(NpcItem::kHidden)) continue;
        if (StoreFilter::holds(f.getExpression(NpcItem::kCondVisible), context)) m_badgeIds.insert(badge);
    }
    if (m_moneyLabel) m_moneyLabel->setBadges(m_badgeIds);
    groupOffers(m_kindFilter, m_slotFilter);
    refresh();
}

// Spreads pointers to the usable offers over their subtypes. Left out are hidden offers, those
// with no purchases left, global ones whose visibility condition fails, those whose template or
// kind is unknown, and those the kind or slot filter rejects.
void GUIStore::groupOffers(int kindFilter, int slotFilter) {
    // The filter's result points into the groups: it goes with them (refresh follows at once and
    // has them filtered again).
    m_filteredRefs.clear();
    m_filteredOffers.clear();
    m_filteredCopiesStale = false;
    m_offersBySubtype.clear();
    m_groupCopies.clear();
    m_groupCopiesStale = true;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    ExpressionContext context(user, user, 0);
    const int global = globalNpc();
    for (const auto& entry : m_offers) {
        const NpcItem& offer = entry.second;
        const PropertyBag& f = offer.m_fields;
        if (f.getBool(NpcItem::kHidden)) continue;
        // Only exactly 0 removes the offer; any other count lets it through.
        if (user && user->getPurchasesLeft(offer) == 0) continue;
        if (f.getInt(NpcItem::kNpcId) == global && !StoreFilter::holds(f.getExpression(NpcItem::kCondVisible), context))
            continue;
        const ItemTpl* tpl = world->getItemTpl(f.getInt(NpcItem::kItemTplId));
        if (!tpl) continue;
        if (kindFilter != 0 && kindFilter != tpl->m_fields.getInt(ItemTplBase::kKindId)) continue;
        if (slotFilter != 0 && slotFilter != tpl->m_fields.getInt(ItemTplBase::kSlotId)) continue;
        const ItemKind* kind = world->getItemKind(tpl->m_fields.getInt(ItemTplBase::kKindId));
        if (!kind) continue;
        m_offersBySubtype[kind->m_fields.getInt(StoreFilter::kKindSubtypeId)].push_back(&offer);
    }
    // Each group stays in ascending npc item id until it is shown: opening sorts one group, not
    // all the offers.
    m_unsortedGroups.clear();
    // The map yields ascending ids, so inserting at the end is cheap; a group of one offer is
    // already in order.
    for (const auto& group : m_offersBySubtype)
        if (group.second.size() > 1) m_unsortedGroups.insert(m_unsortedGroups.end(), group.first);
    // The keys run parallel to the groups: key i belongs to offer i. sortGroup has to move both
    // together.
    keyOffers(m_offersBySubtype, m_offerKeys);
}

// Puts one group into display order on first need, moving its offers, its keys and its filtered
// part by the same permutation. Example: offers A, B, C with A and C filtered and an order of 2,
// 0, 1 become C, A, B, and the filtered list becomes C, A. No filter has to run again.
void GUIStore::sortGroup(int subtypeId) {
    // The id is erased before any early return, otherwise sortAllGroups would meet it again and
    // never end.
    if (m_unsortedGroups.erase(subtypeId) == 0) return;
    const auto found = m_offersBySubtype.find(subtypeId);
    const auto keyed = m_offerKeys.bySubtype.find(subtypeId);
    if (found == m_offersBySubtype.end() || keyed == m_offerKeys.bySubtype.end()) return;
    std::vector<const NpcItem*>& offers = found->second;
    std::vector<OfferKey>& keys = keyed->second;
    if (keys.size() != offers.size()) return;
    const std::vector<std::uint32_t> order = storeOfferOrder(offers);
    // The group's filtered offers are a part of it in its order: note which places they hold.
    const auto refs = m_filteredRefs.find(subtypeId);
    std::vector<char> passed;
    if (refs != m_filteredRefs.end()) {
        passed.assign(offers.size(), 0);
        // Both lists share one order, so a single walk finds the places of the filtered offers.
        std::size_t next = 0;
        for (std::size_t i = 0; i < offers.size() && next < refs->second.size(); ++i)
            if (offers[i] == refs->second[next]) {
                passed[i] = 1;
                ++next;
            }
    }
    std::vector<const NpcItem*> sorted;
    sorted.reserve(offers.size());
    std::vector<OfferKey> sortedKeys;
    sortedKeys.reserve(keys.size());
    for (std::uint32_t from : order) {
        sorted.push_back(offers[from]);
        sortedKeys.push_back(keys[from]);
    }
    if (refs != m_filteredRefs.end()) {
        refs->second.clear();
        for (std::uint32_t from : order)
            if (passed[from]) refs->second.push_back(offers[from]);
        m_filteredCopiesStale = true;
    }
    offers.swap(sorted);
    keys.swap(sortedKeys);
    m_groupCopiesStale = true;
}

void GUIStore::sortAllGroups() {
    while (!m_unsortedGroups.empty()) sortGroup(*m_unsortedGroups.begin());
}

// Gives the groups as copies, made only on request. All groups are sorted first, which may itself
// mark the copies stale, so the flag is tested afterwards.
const GUIStore::OfferGroups& GUIStore::getOffersBySubtype() const {
    const_cast<GUIStore*>(this)->sortAllGroups();
    if (m_groupCopiesStale) {
        copyOffers(m_offersBySubtype, m_groupCopies);
        m_groupCopiesStale = false;
    }
    return m_groupCopies;
}

// Precomputes for each offer what filterOfferRefs needs: the slot of its template and how its
// availability is decided. Templates 50, 70, 50 give the template list 50, 70 and the slots 0, 1,
// 0, so a shared template is tested once.
void GUIStore::keyOffers(const OfferRefs& groups, OfferKeys& out) {
    out.bySubtype.clear();
    out.templates.clear();
    const int global = StoreFilter::globalStoreNpc();
    std::unordered_map<int, std::uint32_t> slots;
    for (const auto& group : groups) {
        std::vector<OfferKey>& keys = out.bySubtype[group.first];
        keys.reserve(group.second.size());
        for (const NpcItem* offer : group.second) {
            const PropertyBag& f = offer->m_fields;
            const int tplId = f.getInt(NpcItem::kItemTplId);
            // try_emplace keeps the slot of a template already met; the size passed in is used
            // only for a new one, which is then appended at just that index.
            const auto slot = slots.try_emplace(tplId, static_cast<std::uint32_t>(out.templates.size()));
            if (slot.second) out.templates.push_back(tplId);
            OfferKey key{slot.first->second, OfferKey::kAvailable};
            if (f.getInt(NpcItem::kNpcId) == global) {
                // A buy condition is only noted here; a filter pass that needs it evaluates it
                // with the user of that moment.
                if (f.getExpression(NpcItem::kCondBuy).kind != ExpressionTree::KindNone)
                    key.availability = OfferKey::kAskCondition;
            } else if (!f.getString(NpcItem::kRestricted).empty()) {
                key.availability = OfferKey::kRestricted;
            }
            keys.push_back(key);
        }
    }
}

// Writes to out the offers that pass every filter, keeping each group's order, which sortGroup
// relies on. A group with no passing offer gets no entry, and therefore no tab in refresh. A
// negative maxLevel means the player's own level. out is cleared at the start and must not be the
// groups passed in.
void GUIStore::filterOfferRefs(const std::string& text, const OfferRefs& groups, const OfferKeys& keys,
                               const std::list<int>& classes, int minLevel, int maxLevel,
                               const std::list<int>& qualities, bool availableOnly, OfferRefs& out) {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const int playerLevel = user ? user->getLevel() : 0;
    if (maxLevel < 0) maxLevel = playerLevel;
    out.clear();
    const std::string wanted = text.empty() ? std::string() : Utils::toUpper(text);
    ExpressionContext context(user, user, 0);
    // Many offers share a template: the template's part of the test (title, class, level, quality
    // and, for the available ones, the player's level) is decided once a pass for each template.
    std::vector<char> verdicts(keys.templates.size(), 0);
    for (std::size_t slot = 0; slot < keys.templates.size(); ++slot) {
        const ItemTpl* tpl = world->getItemTpl(keys.templates[slot]);
        if (!tpl) continue;
        const PropertyBag& t = tpl->m_fields;
        if (!wanted.empty()) {
            const std::string& title = t.getString(ItemTplBase::kTitle);
            // The search ignores case and matches anywhere in the title.
            if (wanted.size() > title.size() || Utils::toUpper(title).find(wanted) == std::string::npos) continue;
        }
        if (!StoreFilter::classPasses(t, classes) || !StoreFilter::levelPasses(t, minLevel, maxLevel) ||
            !StoreFilter::qualityPasses(t, qualities) || (availableOnly && playerLevel < t.getInt(ItemTplBase::kLevel)))
            continue;
        verdicts[slot] = 1;
    }
    for (const auto& group : groups) {
        const auto keyed = keys.bySubtype.find(group.first);
        // Keys that do not line up with their offers would attach verdicts to the wrong ones; such
        // a group is passed over.
        if (keyed == keys.bySubtype.end() || keyed->second.size() != group.second.size()) continue;
        const std::vector<OfferKey>& groupKeys = keyed->second;
        std::vector<const NpcItem*>* passed = nullptr;
        for (std::size_t i = 0; i < groupKeys.size(); ++i) {
            const OfferKey& key = groupKeys[i];
            if (key.tplSlot >= verdicts.size() || !verdicts[key.tplSlot]) continue;
            const NpcItem* offer = group.second[i];
            // Restrictions matter only when unavailable offers are to be hidden; the buy condition
            // is asked last, after the template's verdict.
            if (availableOnly) {
                if (key.availability == OfferKey::kRestricted) continue;
                if (key.availability == OfferKey::kAskCondition &&
                    !StoreFilter::holds(offer->m_fields.getExpression(NpcItem::kCondBuy), context))
                    continue;
            }
            if (!passed) passed = &out[group.first];
            passed->push_back(offer);
        }
    }
}

// Runs the same filter on offers held by value. The view points into groups, which therefore must
// not be the same object as out.
void GUIStore::filterOffers(const std::string& text, const OfferGroups& groups, const std::list<int>& classes,
                            int minLevel, int maxLevel, const std::list<int>& qualities, bool availableOnly,
                            OfferGroups& out) {
    OfferRefs view;
    for (const auto& group : groups) {
        std::vector<const NpcItem*>& offers = view[group.first];
        offers.reserve(group.second.size());
        for (const NpcItem& offer : group.second) offers.push_back(&offer);
    }
    OfferKeys keys;
    keyOffers(view, keys);
    OfferRefs refs;
    filterOfferRefs(text, view, keys, classes, minLevel, maxLevel, qualities, availableOnly, refs);
    copyOffers(refs, out);
}

// Sorting comes before the flag is tested, because sortGroup reorders the filtered pointers and
// marks these copies stale.
const GUIStore::OfferGroups& GUIStore::getFilteredOffers() const {
    const_cast<GUIStore*>(this)->sortAllGroups();
    if (m_filteredCopiesStale) {
        copyOffers(m_filteredRefs, m_filteredOffers);
        m_filteredCopiesStale = false;
    }
    return m_filteredOffers;
}

// Collects the liked offers among those that pass the filters, so it must run after
// filterOfferRefs. A liked offer that is filtered out is missing here too.
void GUIStore::updateFavorites() {
    m_favoriteOffers.clear();
    if (m_filteredRefs.empty()) return;
    const UserVO* user = World::getInstance()->getUserVO();
    if (!user) return;
    const auto& favorites = user->getStoreFavorites();
    if (favorites.empty()) return;
    // The first passing offer of each liked id, subtypes in ascending order: one walk for all ids.
    std::unordered_map<int, const NpcItem*> first;
    for (int id : favorites) first.emplace(id, nullptr);
    // left counts the distinct ids still to find; reaching 0 ends both loops early.
    std::size_t left = first.size();
    for (const auto& group : m_filteredRefs) {
        for (const NpcItem* offer : group.second) {
            auto it = first.find(offer->m_fields.getInt(NpcItem::kId));
            if (it == first.end() || it->second) continue;
            it->second = offer;
            if (--left == 0) break;
        }
        if (left == 0) break;
    }
    for (const auto& entry : first)
        if (entry.second) m_favoriteOffers[entry.first] = *entry.second;
}

// Filters again, rebuilds the tab list, settles which tab is selected and shows it. The choice
// goes in this order: task goals, restock, the present subtype if it still has offers, favourites,
// then the first subtype. The scroll position goes back to 0 whenever a tab is chosen here.
void GUIStore::refresh() {
    if (!m_cells) return;
    World* world = World::getInstance();
    filterOfferRefs(m_search ? m_search->getText() : std::string(), m_offersBySubtype, m_offerKeys, m_classFilter,
                    m_minLevel, m_maxLevel, m_qualityFilter, m_showAvailableOnly, m_filteredRefs);
    m_filteredCopiesStale = true;
    updateFavorites();
    int offset = m_tabs->getScrollPosition();
    m_tabs->clear();
    if (m_taskGoalOffers.empty() && m_selectedSubtypeId == kTaskGoalsTab) {
        m_selectedSubtypeId = 0;
        offset = 0;
    }
    std::vector<ItemSubType> subtypes;
    bool found = false;
    for (const auto& group : m_filteredRefs) {
        const ItemSubType* subtype = world->getItemSubType(group.first);
        // A group whose subtype the World does not know gets no tab.
        if (!subtype) continue;
        subtypes.push_back(*subtype);
        if (m_selectedSubtypeId != 0 && m_selectedSubtypeId == group.first) found = true;
    }
    const int width = m_tabs->getItemWidth();
    const auto addTab = [&](const ItemSubType& subtype) {
        auto tab = std::make_shared<GUIStoreItemSubType>(subtype, width);
        tab->init();
        tab->setTarget(this, kTabId);
        m_tabs->addItem(tab);
    };
    const bool global = m_npcId == globalNpc();
    bool taken = false;
    if (global) addTab(m_giftsSubtype);
    if (!m_taskGoalOffers.empty()) {
        addTab(m_taskGoalsSubtype);
        m_selectedSubtypeId = kTaskGoalsTab;
        offset = 0;
        taken = true;
    }
    if (!m_restockOffers.empty()) {
        addTab(m_restockSubtype);
        if (!taken) {
            m_selectedSubtypeId = kRestockTab;
            offset = 0;
            taken = true;
        }
    }
    if (global) {
        addTab(m_favoritesSubtype);
        // found prevents a subtype picked earlier from being replaced by the favourites on a
        // filter change.
        if (!m_favoriteOffers.empty() && !taken && !found) {
            m_selectedSubtypeId = kFavoritesTab;
            offset = 0;
            taken = true;
        }
    }
    // Subtypes with equal order values keep the ascending id order of the group map.
    std::stable_sort(subtypes.begin(), subtypes.end(),
                     [](const ItemSubType& a, const ItemSubType& b) { return a.getOrder() < b.getOrder(); });
    if (!subtypes.empty() && !taken && !found) {
        m_selectedSubtypeId = subtypes.front().getId();
        offset = 0;
    }
    for (const ItemSubType& subtype : subtypes) addTab(subtype);
    m_tabs->relayout();
    m_tabs->selectItemByTag(m_selectedSubtypeId);
    m_tabs->scrollTo(offset);
    showSelectedSubtype();
}

// Fills the cells for the selected tab. The favourites, task goals and restock tabs pass their own
// maps; a real subtype is sorted now, if it has not been, and copied from m_filteredRefs.
void GUIStore::showSelectedSubtype() {
    if (!m_cells) return;
    World* world = World::getInstance();
    m_favoritesHint->setHidden(true);
    switch (m_selectedSubtypeId) {
        case kFavoritesTab:
            m_cells->setItems(m_favoriteOffers, std::string());
            m_favoritesHint->setHidden(!m_favoriteOffers.empty());
            break;
        case kTaskGoalsTab:
            m_cells->setItems(m_taskGoalOffers, std::string());
            break;
        case kRestockTab:
            if (!m_restockOffers.empty()) {
                int entry = 0;
                const UserVO* user = world->getUserVO();
                const int tplId = m_restockOffers.begin()->second.m_fields.getInt(NpcItem::kItemTplId);
                // The belt is looked up by the first restock offer alone, and entry is not read
                // afterwards.
                m_cells->setItems(m_restockOffers, user ? user->findBeltFor(tplId, entry) : std::string());
                break;
            }
            [[fallthrough]];
        default: {
            // Sorting rewrites this group's filtered list, so it comes before the list is read.
            sortGroup(m_selectedSubtypeId);
            auto& shown = m_cells->getOffers();
            // The cells are given copies, so they stay valid when m_offers is replaced.
            shown.clear();
            auto group = m_filteredRefs.find(m_selectedSubtypeId);
            if (group != m_filteredRefs.end())
                for (const NpcItem* offer : group->second) shown.push_back(*offer);
            m_cells->setBeltPlace(std::string());
            m_cells->getList()->scrollTo(0);
            m_cells->rebuild();
            break;
        }
    }
    if (const ItemSubType* subtype = world->getItemSubType(m_selectedSubtypeId)) setTitle(subtype->getTitle(), 1);
}

std::vector<int> GUIStore::getTabIds() const {
    std::vector<int> ids;
    if (!m_tabs) return ids;
    // The list holds its items last added first.
    for (int i = m_tabs->getItemCount() - 1; i >= 0; --i)
        if (auto item = m_tabs->getItemAt(i)) ids.push_back(item->getTag());
    return ids;
}

// ---- events ---------------------------------------------------------------------------------------

void GUIStore::listenToStore(bool on) {
    // Repeated calls with the same value do nothing, so onClose and the destructor can both switch
    // listening off.
    if (on == m_listening) return;
    m_listening = on;
    Model* model = Model::getInstance();
    if (!model) return;
    if (on) {
        model->addListener(BusEvent::kStorePurchased, this);
        model->addListener(BusEvent::kStoreItems, this);
    } else {
        model->removeListener(BusEvent::kStorePurchased, this);
        model->removeListener(BusEvent::kStoreItems, this);
    }
}

void GUIStore::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kStorePurchased && isOpen()) {
        auto it = params.find("npcItemId");
        // The pointer form of any_cast gives null for a value of another type instead of throwing,
        // so a malformed event is logged and skipped.
        const int* id = it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
        if (!id) {
            logIgnored(eventId, "no int \"npcItemId\"");
        } else if (const NpcItem* offer = World::getInstance()->getNpcItem(*id);
                   offer && offer->m_fields.getInt(NpcItem::kNpcId) == m_npcId) {
            // A purchase can use up an offer's limit. The global store only needs regrouping with
            // the new counts; another npc's offers are requested again.
            if (m_npcId == globalNpc())
                setOffers(m_globalOffers);
            else
                requestContent();
        }
    } else if (eventId == BusEvent::kStoreItems && isOpen() && m_npcId != globalNpc()) {
        auto seqIt = params.find("seq");
        auto itemsIt = params.find("items");
        const int* seq = seqIt == params.end() ? nullptr : boost::any_cast<int>(&seqIt->second);
        const auto* items =
            itemsIt == params.end() ? nullptr : boost::any_cast<AmfLongMap<NpcItem>>(&itemsIt->second);
        if (!seq || !items) {
            logIgnored(eventId, "no int \"seq\" or no \"items\"");
        } else if (*seq == m_contentSeq && m_contentSeq != 0) {
            World* world = World::getInstance();
            Offers offers;
            for (const auto& entry : *items) {
                const int recordId = entry.second.m_fields.getInt(NpcItem::kId);
                // A record without its own id is filed under its key in the map.
                const int id = recordId != 0 ? recordId : entry.first;
                // Only offers the static tables know: the server adds the restriction and the key.
                NpcItem offer;
                if (const NpcItem* known = world->getNpcItem(id)) offer = *known;
                offer.m_fields[NpcItem::kRestricted] = entry.second.m_fields.getString(NpcItem::kRestricted);
                offer.m_fields[NpcItem::kKey] = entry.second.m_fields.getString(NpcItem::kKey);
                offers[id] = offer;
            }
            setOffers(offers);
        }
    }
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void GUIStore::onOpen() {
    // The quality frame opens only from its button.
    if (m_qualityFrame && !m_qualityButton->isSelected()) m_qualityFrame->close();
    if (m_moneyLabel) m_moneyLabel->listen();
    listenToStore(true);
    RecordableWindow<GUIWindow2>::onOpen();
}

// Ends the session after the base class has closed: restock offers, shown cells, basket entries
// and the open quality frame are dropped, and the money label and the window stop listening.
// Filters, loaded offers and task goals stay for the next opening.
void GUIStore::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    if (!m_restockOffers.empty()) {
        m_selectedSubtypeId = 0;
        m_restockOffers.clear();
        if (isOpen()) refresh();
    }
    if (m_moneyLabel) m_moneyLabel->stopListening();
    if (m_tabs) m_tabs->clear();
    if (m_cells) {
        m_cells->getList()->clear();
        m_cells->getBasket()->clearEntries();
        m_cells->getBasket()->rebuildList();
    }
    if (m_search) m_search->detachWithIME();
    if (m_qualityFrame) {
        m_qualityFrame->close();
        m_qualityButton->setSelected(false);
    }
    listenToStore(false);
}

// Turns widget events into filter or tab changes. The base class handles the event first; before
// the panels exist nothing more happens.
void GUIStore::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
    if (!sender || !m_cells) return;
    // Typed text takes effect on submit, though any other refresh reads the field as it stands.
    if (code == GUIRichTextEdit::kUiSubmitted && sender == m_search.get()) {
        refresh();
        return;
    }
    if (code != kUiClicked) return;
    switch (eventId) {
        case kLevelId:
            if (sender != m_levelFilter.get()) return;
            m_minLevel = m_levelFilter->getMinLevel();
            m_maxLevel = m_levelFilter->getMaxLevel();
            refresh();
            break;
        case kQualityButtonId:
            if (sender != m_qualityButton.get()) return;
            // The button's selected state doubles as the record of whether the frame is open;
            // onOpen and onClose keep to it.
            m_qualityButton->setSelected(!m_qualityButton->isSelected());
            if (m_qualityButton->isSelected())
                m_qualityFrame->open();
            else
                m_qualityFrame->close();
            break;
        case kAvailableId:
            if (sender != m_availableButton.get()) return;
            m_showAvailableOnly = !m_showAvailableOnly;
            m_availableButton->setSelected(m_showAvailableOnly);
            if (isOpen()) refresh();
            saveSettings();
            break;
        case kClassId: {
            // All class buttons share one id, and the tag carries the class code; an empty filter
            // replaces code 0.
            const int tag = sender->getTag();
            if (tag != 0)
                m_classFilter = {tag};
            else
                m_classFilter.clear();
            selectClassButton(tag);
            if (isOpen()) refresh();
            saveSettings();
            break;
        }
        case kTabId: {
            // The id is read first because close() comes before its last use for the gifts tab,
            // and onClose clears the tab list that holds the sender.
            const int id = sender->getTag();
            if (id == kGiftsTab) {
                close();
                if (auto gui = World::getInstance()->getMainGUI()) gui->openGiftsWindow(std::string(), false);
                return;
            }
            if (auto tab = m_tabs->findItemByTag(id)) m_tabs->selectItem(tab);
            // Clicking the tab already shown keeps its scroll position.
            if (id != m_selectedSubtypeId) {
                m_selectedSubtypeId = id;
                m_cells->getList()->scrollTo(0);
                showSelectedSubtype();
            }
            break;
        }
        case kQualityFrameId:
            if (sender != m_qualityFrame.get()) return;
            m_qualityFilter = m_qualityFrame->copyQualities();
            m_qualityButton->setQualities(m_qualityFilter);
            refresh();
            break;
        default:
            break;
    }
}
