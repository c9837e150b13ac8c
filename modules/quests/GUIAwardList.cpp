/*
 * Reads a task's awards out of its description text and lays them out as currencies, fixed items,
 * a choice of items and a line of text; a second group of frames offers the items an event task
 * sells. setTask clears the list, which hides it, and shows it again once an award or text is
 * found. While nothing is chosen, update moves a highlight over the choice; a click stores the
 * chosen id, and getSellPrice counts that item from then on. init has to run before setTask,
 * because clear uses the frames made there. The event frames listen to bag events: each buy item
 * updates its own limit, and the outer frame decides whether the buying block is visible.
 */
#include "modules/quests/GUIAwardList.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/item_cells/GUIGameCell.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "world/widgets/GUIExp.h"
#include "world/widgets/GUIHonor.h"

using Gui::Units::S;

namespace {

const char* const kAwardPanel = "static/data/gui/panels/panel10";
const char* const kAwardCellBig = "static/data/gui/userInfo/cellBig.png";
const char* const kEventPanel = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
const char* const kYellowSeparator = "static/data/gui/separators/horizontal_yellow.png";

// These numbers are slots in the PropertyBag of different records, so each is valid only with its
// own record type: 24 is used on the settings and also on an item template.
constexpr PropertyBag::Field kAwardTaskImpactDescription = 5;
constexpr PropertyBag::Field kAwardTaskAdditionalImpactDescription = 17;
constexpr PropertyBag::Field kAwardTaskEventId = 35;
constexpr PropertyBag::Field kAwardTaskSellItems = 36;
constexpr PropertyBag::Field kAwardLevelExpNorm = 9;
constexpr PropertyBag::Field kAwardLevelHonorNorm = 10;
constexpr PropertyBag::Field kAwardLevelHonor2Norm = 11;
constexpr PropertyBag::Field kAwardSettingsRefundRate = 24;
constexpr PropertyBag::Field kAwardItemDenyDrop = 7;
constexpr PropertyBag::Field kAwardItemPrice = 24;
constexpr PropertyBag::Field kAwardNpcItemTplId = 2;
constexpr int kCellFlags = 64;

// Returns null without a world or a user. Callers test for it, so awards can be shown without one,
// although awards that depend on the level then have no number.
UserVO* awardUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

// The keys are passed with their equals sign, which keeps exp= from matching inside expnorm=. The
// callers take an empty result to mean that the award is absent.
std::string awardValue(const std::string& description, const char* key) {
    return getCommandLineValue(description, key, "\n");
}

// atof gives 0 for text without a number but also accepts words such as inf and nan, which is why
// the result goes through scaledAward before it becomes an int.
double awardFactor(const std::string& text) { return std::atof(text.c_str()); }

std::string eventTimeText(int seconds) {
    return formatString(localizeCopy("Время до конца события: %s"), Utils::formatDuration(seconds, false, 2));
}

// The ids are the values of the map, listed in its iteration order; the keys are dropped.
template <class Ids>
std::vector<int> idsInOrder(const Ids& ids) {
    std::vector<int> out;
    for (const auto& entry : ids) out.push_back(entry.second);
    return out;
}

}  // namespace

// ---- award descriptions ---------------------------------------------------------------------------

namespace TaskAwards {

// Reads leading digits and ignores what follows, so "12abc" gives 12. Text without a number gives
// 0, and so does one outside the int range: "3000000000" becomes 0 and is not cut to the largest
// int.
int parseBoundedInt(const std::string& text) {
    const char* begin = text.c_str();
    // strtoll leaves errno alone on success, so an ERANGE from an earlier call would make a good
    // number look out of range if it weren't reset.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE || value > INT_MAX || value < INT_MIN) return 0;
    return static_cast<int>(value);
}

// Multiplies and cuts the fraction: 1.5 times 25 is 37.5 and gives 37. Results beyond the int
// range stop at its ends.
int scaledAward(double factor, double norm) {
    const double product = factor * norm;
    // Infinity times 0 is NaN. std::clamp would let it through, and converting NaN to int is
    // undefined, so it is caught first.
    if (std::isnan(product)) return 0;
    return static_cast<int>(std::clamp(product, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Splits text such as "12:3,,45" into (12, 3) and (45, 1): a missing count means 1 and empty
// entries are skipped. Order and repeated ids are kept, and an entry whose id reads as 0 is
// dropped.
std::vector<std::pair<int, int>> parseAwardItems(const std::string& text) {
    std::vector<std::pair<int, int>> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(start, end - start);
        // Moved on before the empty check, since the continue below would otherwise repeat the
        // same entry forever. At the last entry end is the text's size, so start passes it and the
        // loop stops.
        start = end + 1;
        if (entry.empty()) continue;
        const std::size_t colon = entry.find(':');
        const int id = parseBoundedInt(entry.substr(0, colon));
        const int count = colon == std::string::npos ? 1 : parseBoundedInt(entry.substr(colon + 1));
        if (id != 0) out.emplace_back(id, count);
    }
    return out;
}

// canTake is decided first: without it the inactive icon is used whatever allAwards says.
const char* getBagIconPath(bool canTake, bool allAwards) {
    if (!canTake) return "static/data/gui/icons/bigBagInactive.png";
    return allAwards ? "static/data/gui/icons/bigBagActive.png" : "static/data/gui/icons/bigBagLHalfActive.png";
}

}  // namespace TaskAwards

// ---- the award list ---------------------------------------------------------------------------------

GUIAwardList::GUIAwardList(int width, std::string title) : m_title(std::move(title)) { setSize(width, S(200.f)); }
GUIAwardList::~GUIAwardList() = default;

void GUIAwardList::init() {
    GUIFrame::init();
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(10.f));
    setPadding(m_title.empty() ? S(80.f) : S(16.f), S(28.f), S(16.f), S(28.f));
    if (auto tiles = Tileset::create(0, kAwardPanel, 8)) addDecoration(tiles);

    // Held at 0 or more, because a narrow list can have less width than its padding.
    const int inner = std::max(0, getWidth() - getPaddingLeft() - getPaddingRight());
    m_textView = GUICustomRichTextView::create(static_cast<float>(std::max(0, inner - S(80.f))), 0.f);
    RichTextStyle style = m_textView->currentStyle();
    style.m_color = Gui::getNamedColor("title");
    style.m_fontPath = Gui::getNormalFontPath();
    style.m_hAlign = 2;
    // Pushed here, before setTask puts any text into the view, so that the text is set with this
    // style.
    m_textView->pushStyle(style);
    m_textView->setAutoHeight(true);
    m_textView->setVisible(false);

    m_itemsFrame = GUIFrame::create(inner, 0);
    m_itemsFrame->setAutoHeight(true);
    m_itemsFrame->setLayout(kLayoutVertical, S(4.f));

    // From the top: title, items, text (a vertical frame stacks upwards from its first child).
    addChild(m_textView, 0.f, 0);
    addChild(m_itemsFrame, 0.f, 0);
    if (!m_title.empty()) {
        auto label = GUILabel::create(m_title, Gui::getNormalFontPath(), 0, 0, false);
        label->setColor(cocos2d::ccColor3B{64, 64, 64});
        addChild(label, 0.f, 0);
    }
}

// Brings the list back to its state before any task and hides it. It uses the text view and items
// frame without a null check, so init must have run.
void GUIAwardList::clear() {
    m_highlightTimer = 0.5f;
    m_taskId = 0;
    m_highlightIndex = 0;
    m_additional = false;
    m_canTake = false;
    m_chosenAward = 0;
    m_textView->setText(std::string());
    m_textView->setVisible(false);
    m_itemsFrame->removeAllChildren(true);
    // The grids were just removed with the frame's children. Dropping these pointers makes update,
    // onWidgetEvent and getSellPrice treat the list as having no cells.
    m_choiceCells.reset();
    m_fixedCells.reset();
    // Removed through CCNode because setTask adds it that way, outside the items frame that was
    // emptied above.
    if (m_bagIcon) cocos2d::CCNode::removeChild(m_bagIcon);
    m_bagIcon.reset();
    setVisible(false);
}

// May be called again for another task, since everything is cleared first. An unknown task id is
// remembered, but the list stays empty and hidden.
void GUIAwardList::setTask(int taskId, bool additional, bool canTake, bool allAwards) {
    clear();
    m_taskId = taskId;
    m_additional = additional;
    m_canTake = canTake;
    World* world = World::getInstance();
    const Task* tpl = world->getTask(taskId);
    if (!tpl) return;
    const std::string description =
        tpl->m_fields.getString(additional ? kAwardTaskAdditionalImpactDescription : kAwardTaskImpactDescription);
    UserVO* user = awardUser();
    // Null when there is no user or no record for the user's level. The norm awards below then
    // appear without a number.
    const Level* level = user ? world->findLevel(user->getLevel()) : nullptr;

    auto row = GUIFrame::create();
    row->setAutoWidth(true);
    row->setAutoHeight(true);
    row->setLayout(kLayoutHorizontal, S(32.f));
    auto append = [&row](const std::shared_ptr<GUIWidget>& widget) { row->addChild(widget, 0.f, 0); };
    // Rising orders would lay the row out right to left: equal orders keep the order added.

    struct Currency {
        const char* key;
        int kind;  // 0 exp, 1 honour, 2 second honour, 3 money
        PropertyBag::Field norm;  // 0: a plain value
    };
    // Each amount comes in two forms: a plain number, or a factor on a norm from the level record.
    // With expnorm=1.5 and a level norm of 200 the widget shows 300. The forms aren't added up; if
    // both are present, each gets its own widget.
    const Currency currencies[] = {{"exp=", 0, 0},           {"expnorm=", 0, kAwardLevelExpNorm},
                                   {"honor=", 1, 0},         {"honornorm=", 1, kAwardLevelHonorNorm},
                                   {"honor2=", 2, 0},        {"honor2norm=", 2, kAwardLevelHonor2Norm},
                                   {"money=", 3, 0}};
    for (const Currency& currency : currencies) {
        const std::string text = awardValue(description, currency.key);
        if (text.empty()) continue;
        // Stays empty for a norm award without a level record, which keeps an unknown amount apart
        // from a real 0.
        std::optional<int> value;
        if (currency.norm == 0)
            value = TaskAwards::parseBoundedInt(text);
        else if (level)
            value = TaskAwards::scaledAward(awardFactor(text), level->m_fields.getDouble(currency.norm));
        if (currency.kind == 0) {
            auto exp = GUIExp::create(true);
            if (value) exp->setValue(*value);
            append(exp);
        } else if (currency.kind == 3) {
            auto money = GUIMoney::create(true, false, nullptr);
            if (value) money->setMoney(*value, true);
            // The award panel's light face carries the dark experience and honour beside it.
            money->addPlate();
            append(money);
        } else {
            auto honor = GUIHonor::create(true, currency.kind == 2);
            if (value) honor->setValue(*value);
            append(honor);
        }
        setVisible(true);
    }

    // Each grid shows the first awards that its one row of cells holds across the list.
    auto fill = [](const std::vector<std::pair<int, int>>& awards, int capacity) {
        // Limited to INT_MAX while still a size_t, so the conversion to int can't wrap for a huge
        // list.
        const int shown = std::min(static_cast<int>(std::min<std::size_t>(awards.size(), INT_MAX)), capacity);
        auto cells = GUIItemCells::create(kAwardCellBig, shown, 1, "emptyPlace");
        for (int i = 0; i < shown; ++i) cells->putTemplateAt(i, awards[static_cast<std::size_t>(i)].first,
                                                             awards[static_cast<std::size_t>(i)].second);
        return cells;
    };

    const auto fixed = TaskAwards::parseAwardItems(awardValue(description, "obligatedItems="));
    if (!fixed.empty()) {
        m_fixedCells = fill(fixed, awardCellCapacity(0));
        m_fixedCells->setActionMask(kCellFlags);
        // A titled list stacks the grid in a line of its own; an untitled one puts it beside the
        // currencies in the same row.
        if (!m_title.empty())
            m_itemsFrame->addChild(m_fixedCells, 0.f, 2);
        else
            append(m_fixedCells);
        setVisible(true);
    }

    const auto choice = TaskAwards::parseAwardItems(awardValue(description, "selectableItems="));
    if (!choice.empty()) {
        auto group = GUIFrame::create();
        group->setAutoWidth(true);
        group->setAutoHeight(true);
        group->setLayout(kLayoutHorizontal, S(8.f));
        auto caption = GUILabel::create(localizeCopy("На выбор"), Gui::getNormalFontPath(), 0, 0, false);
        caption->setColor(Gui::getNamedColor("title"));
        group->addChild(caption, 0.f, 0);
        // The caption's width and the gap after it are taken off first, since the cells share one
        // line with them.
        m_choiceCells = fill(choice, awardCellCapacity(caption->getWidth() + S(8.f)));
        // Sends clicks on the cells to onWidgetEvent of this list.
        m_choiceCells->setCellsTarget(this);
        m_choiceCells->setActionMask(kCellFlags);
        // Selects the first cell at once instead of waiting for the first timer step. The index
        // isn't advanced, so that step selects cell 0 again; with three cells the sequence is 0,
        // 0, 1, 2, 0.
        if (m_canTake && m_chosenAward == 0) m_choiceCells->selectCellAt(m_highlightIndex);
        group->addChild(m_choiceCells, 0.f, 0);
        if (!m_title.empty())
            m_itemsFrame->addChild(group, 0.f, 1);
        else
            append(group);
        setVisible(true);
    }

    // The items frame stacks upwards from its highest order: from the top the currencies (0), the
    // choice (1), the fixed items (2).
    m_itemsFrame->addChild(row, 0.f, 0);

    const std::string text = awardValue(description, "text=");
    if (!text.empty()) {
        m_textView->setText(text);
        m_textView->setVisible(true);
        setVisible(true);
    }

    // The icon appears only for a task the user has, and not for the additional awards. It doesn't
    // make the list visible by itself.
    if (user && user->findTask(taskId) && !additional) {
        m_bagIcon = GUISprite::create(std::string(TaskAwards::getBagIconPath(canTake, allAwards)));
        // The qualified call goes past the frame's own addChild, so the icon is positioned by
        // placeBagIcon and not as one of the stacked children.
        cocos2d::CCNode::addChild(m_bagIcon, 4.f);
        placeBagIcon();
    }
    updateLayout();
}

// Measures a cell by loading its image, with S(40) as the width if that fails, and divides the
// free width by it: a room of 330 and cells of 64 give 5. The answer is at least 1, even when
// besides takes up all the room.
int GUIAwardList::awardCellCapacity(int besides) const {
    auto probe = GUISprite::create(std::string(kAwardCellBig));
    int cell = probe ? static_cast<int>(probe->getImageWidth() * probe->getScaleX()) : 0;
    if (cell <= 0) cell = S(40.f);
    const int room = getWidth() - getPaddingLeft() - getPaddingRight() - std::max(besides, 0);
    return std::max(1, room / cell);
}

// With a title the icon sits at the top right with half its width reaching over the edge; without
// one it is centred vertically near the left side.
void GUIAwardList::placeBagIcon() {
    if (m_additional || !m_bagIcon) return;
    if (!m_title.empty())
        m_bagIcon->setPosition(S(4.f) + getWidth() - m_bagIcon->getWidth() / 2, S(8.f) + getHeight() - m_bagIcon->getHeight(),
                               kAlignLeft | kAlignBottom);
    else
        m_bagIcon->setPosition(S(20.f), getHeight() / 2 - m_bagIcon->getHeight() / 2, kAlignLeft | kAlignBottom);
}

// Adds up the refund for the fixed items and the chosen one. A cell is worth count times price
// times rate, rounded down but at least 1: 3 * 15 * 0.1 gives 4, and 1 * 5 * 0.1 gives 1.
int GUIAwardList::getSellPrice() const {
    World* world = World::getInstance();
    const double rate = world->getSettings().m_fields.getDouble(kAwardSettingsRefundRate);
    long long total = 0;
    auto add = [&](const GUICell* cell) {
        if (!cell) return;
        const ItemTpl* tpl = world->getItemTpl(cell->getItemId());
        // Items that can't be dropped add nothing, and neither do those without a positive price,
        // so the minimum of 1 doesn't apply to them.
        if (!tpl || tpl->m_fields.getBool(kAwardItemDenyDrop)) return;
        const int price = tpl->m_fields.getInt(kAwardItemPrice);
        if (price <= 0) return;
        const double value = std::floor(static_cast<double>(cell->getCount()) * price * rate);
        // Both terms are at most INT_MAX, so their sum fits a long long before it is cut back, and
        // the final conversion to int loses nothing.
        total = std::min<long long>(total + std::max(1, TaskAwards::scaledAward(value, 1.0)), INT_MAX);
    };
    if (m_fixedCells)
        for (const auto& child : m_fixedCells->getChildren()) add(dynamic_cast<const GUICell*>(child.get()));
    // Until the player has picked something, the choice adds nothing to the price.
    if (m_choiceCells && m_chosenAward != 0) add(m_choiceCells->findCellByItemId(m_chosenAward).get());
    return static_cast<int>(total);
}

// Advances the highlight every half second as long as an award can be taken and none is chosen.
// The timer restarts from 0.5 without carrying the excess over, so one long frame moves it by a
// single step.
void GUIAwardList::update(float dt) {
    if (m_canTake && m_choiceCells && m_chosenAward == 0) {
        m_highlightTimer -= dt;
        if (m_highlightTimer < 0.f) {
            m_highlightTimer = 0.5f;
            const int cells = m_choiceCells->getChildCount();
            if (cells > 0) {
                m_choiceCells->selectCellAt(m_highlightIndex);
                m_highlightIndex = (m_highlightIndex + 1) % cells;
            }
        }
    }
    GUIFrame::update(dt);
}

// Any click on a cell opens the item's details, but only a list whose award can be taken goes on
// to record a choice. Events from other widgets or of other kinds are ignored.
void GUIAwardList::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    auto* cell = dynamic_cast<GUIItemCell*>(sender);
    if (eventId != kCellsEventId || code != kUiClicked || !m_choiceCells || !cell) return;
    EventParams params;
    params["place"] = cell->getSource();
    params["itemTplId"] = cell->getItemId();
    params["itemData"] = cell->getItemData();
    params["npcItem"] = cell->getNpcItem();
    if (auto gui = World::getInstance()->getMainGUI()) gui->showItemInfo(params);
    if (!m_canTake) return;
    const int id = cell->getItemId();
    m_choiceCells->selectCellByItemId(id);
    // A nonzero id stops the highlight in update and brings the item into getSellPrice. It lasts
    // until clear, or until another cell is clicked.
    m_chosenAward = id;
    m_highlightIndex = 0;
    // The event has no field for an item id, so the id travels in y with x at 0, and a receiver
    // must read it from there.
    UiEventPoint at;
    at.x = 0;
    at.y = static_cast<decltype(at.y)>(id);
    postUiEvent(kUiClicked, at);
    (void)point;
}

// ---- the event task's frame ---------------------------------------------------------------------------

GUIEventTaskBuyItemFrame::GUIEventTaskBuyItemFrame(int npcItemId) : m_npcItemId(npcItemId) {}

GUIEventTaskBuyItemFrame::~GUIEventTaskBuyItemFrame() = default;

// Builds the cell, limit and button only if the item exists and purchases are left. Otherwise the
// frame has no limit label, and onEvent leaves it as it is.
void GUIEventTaskBuyItemFrame::init() {
    GUIFrame::init();
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(8.f));
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    const NpcItem* item = World::getInstance()->getNpcItem(m_npcItemId);
    UserVO* user = awardUser();
    const int left = item && user ? std::max(0, user->getPurchasesLeft(*item)) : 0;
    if (item && left > 0) {
        const int itemTplId = item->m_fields.getInt(kAwardNpcItemTplId);
        // From the top: cell, limit, buy button.
        auto button = std::make_shared<Gui::Item::VariantButton::VariantButtonFrame>(itemTplId, item->m_fields, 0,
                                                                                     S(160.f), -1);
        // The button comes from make_shared, which runs only the constructor, so init has to be
        // called by hand.
        button->init();
        addChild(button, 0.f, 0);
        m_limitLabel = GUILabel::create(formatString(localizeCopy("(макс: %d)"), left), Gui::getNormalFontPath(), 0, 0,
                                        false);
        m_limitLabel->setColor(Gui::getNamedColor("red"));
        addChild(m_limitLabel, 0.f, 0);
        auto cell = GUIGameCell::create(kAwardCellBig, std::string(), Gui::getItemInfoOverlayPath());
        cell->setItemId(itemTplId, 0.f);
        addChild(cell, 0.f, 0);
    }
    Model* model = Model::getInstance();
    model->addListener(BusEvent::kBagItemsChanged, this);
    model->addListener(BusEvent::kBagItemChanged, this);
    model->addListener(BusEvent::kBagItemDropped, this);
}

void GUIEventTaskBuyItemFrame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kBagItemsChanged || eventId == BusEvent::kBagItemChanged ||
        eventId == BusEvent::kBagItemDropped) {
        const NpcItem* item = World::getInstance()->getNpcItem(m_npcItemId);
        UserVO* user = awardUser();
        if (m_limitLabel && item && user) {
            const int left = std::max(0, user->getPurchasesLeft(*item));
            m_limitLabel->setText(formatString(localizeCopy("(макс: %d)"), left));
            // Hides the whole offer when the last purchase is used up, and shows it again if a
            // later bag event finds some left.
            setVisible(left > 0);
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

GUIEventTaskFrame::GUIEventTaskFrame(int taskId) : m_taskId(taskId) {}

GUIEventTaskFrame::~GUIEventTaskFrame() = default;

// Builds the buying block, then the status line, and calls refresh last because that uses the
// block and its separator.
void GUIEventTaskFrame::init() {
    GUIFrame::init();
    if (auto tiles = Tileset::create(0, kEventPanel, 8)) addDecoration(tiles);
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(8.f));
    setLayoutAlign(kAlignCenterX | kAlignTop);
    setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    World* world = World::getInstance();
    const Task* tpl = world->getTask(m_taskId);

    m_buyBlock = GUIFrame::create();
    m_buyBlock->setAutoWidth(true);
    m_buyBlock->setAutoHeight(true);
    m_buyBlock->setLayout(kLayoutVertical, S(8.f));
    m_buyBlock->setLayoutAlign(kAlignCenterX | kAlignTop);
    // This length is provisional; refresh sets the final one after the layout has given the frame
    // its width.
    m_separator = GUISeparator::create(kYellowSeparator, std::max(0, getWidth() - S(16.f)), false);
    m_buyRow = GUIFrame::create();
    m_buyRow->setAutoWidth(true);
    m_buyRow->setAutoHeight(true);
    m_buyRow->setLayout(kLayoutHorizontal, S(8.f));
    m_buyRow->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    if (tpl)
        for (int id : idsInOrder(tpl->m_fields.get<AmfLongMap<int>>(kAwardTaskSellItems))) {
            auto item = std::make_shared<GUIEventTaskBuyItemFrame>(id);
            item->init();
            m_buyRow->addChild(item, 0.f, 0);
        }
    auto caption = GUILabel::create(localizeCopy("Вы можете купить награды"), Gui::getLargeFontPath(), 0, 0, false);
    caption->setColor(Gui::getNamedColor("standart"));
    // A vertical frame stacks upwards, so the separator added first ends up at the bottom and the
    // caption at the top.
    m_buyBlock->addChild(m_separator, 0.f, 0);
    m_buyBlock->addChild(m_buyRow, 0.f, 0);
    m_buyBlock->addChild(caption, 0.f, 0);

    // This text stays if no event of the task is running. The label must exist before the loop, as
    // showTimeLeft writes to it.
    m_statusLabel = GUILabel::create(localizeCopy("Событие не активно"), Gui::getNormalFontPath(), 0, 0, false);
    m_statusLabel->setColor(Gui::getNamedColor("standart"));
    UserVO* user = awardUser();
    const double now = getServerTime();
    if (tpl && user)
        for (int eventId : idsInOrder(tpl->m_fields.get<AmfLongMap<int>>(kAwardTaskEventId))) {
            const ActiveEventVO* event = user->getActiveEvents().find(eventId);
            // Skips events the user doesn't have as active and those already over. The first one
            // that passes supplies the countdown, even if a later one ends sooner.
            if (!event || event->getFinishTime() <= now) continue;
            // Fills the label straight away, so it doesn't show the inactive text until the
            // countdown first ticks.
            showTimeLeft(Utils::secondsUntil(event->getFinishTime(), now));
            m_countdown.start(event->getFinishTime());
            m_countdown.setOnTick([this](int seconds) { showTimeLeft(seconds); });
            break;
        }
    addChild(m_statusLabel, 0.f, 0);
    addChild(m_buyBlock, 0.f, 0);
    refresh();
    Model* model = Model::getInstance();
    model->addListener(BusEvent::kBagItemsChanged, this);
    model->addListener(BusEvent::kBagItemChanged, this);
    model->addListener(BusEvent::kBagItemDropped, this);
}

void GUIEventTaskFrame::showTimeLeft(int seconds) { m_statusLabel->setText(eventTimeText(seconds)); }

// Returns the buy items in the order they were added, including hidden ones. m_buyRow is made in
// init, which must have run.
std::vector<std::shared_ptr<GUIEventTaskBuyItemFrame>> GUIEventTaskFrame::getBuyItems() const {
    std::vector<std::shared_ptr<GUIEventTaskBuyItemFrame>> out;
    for (const auto& child : m_buyRow->getChildren())
        if (auto item = std::dynamic_pointer_cast<GUIEventTaskBuyItemFrame>(child)) out.push_back(item);
    return out;
}

// Shows the buying block if at least one sold item has purchases left. It asks the user again each
// time, so the answer doesn't depend on whether the buy items have handled the same event yet.
void GUIEventTaskFrame::refresh() {
    World* world = World::getInstance();
    const Task* tpl = world->getTask(m_taskId);
    UserVO* user = awardUser();
    bool any = false;
    if (tpl && user)
        for (int id : idsInOrder(tpl->m_fields.get<AmfLongMap<int>>(kAwardTaskSellItems)))
            if (const NpcItem* item = world->getNpcItem(id))
                if (user->getPurchasesLeft(*item) > 0) any = true;
    m_buyBlock->setVisible(any);
    updateLayout();
    // Has to follow updateLayout, because the inner width depends on whether the block is shown.
    m_separator->setLength(std::max(0, getInnerWidth() - S(12.f)));
}

void GUIEventTaskFrame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kBagItemsChanged || eventId == BusEvent::kBagItemChanged ||
        eventId == BusEvent::kBagItemDropped)
        refresh();
    GUIFrame::onEvent(eventId, sender, params);
}

// The countdown advances only from here. It runs before the base update, so a new time is in the
// label when the frame updates its children.
void GUIEventTaskFrame::update(float dt) {
    m_countdown.update();
    GUIFrame::update(dt);
}
