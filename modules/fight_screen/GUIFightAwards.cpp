/*
 * Builds the awards section of the fight results from one result record and lets the player sell
 * the drop and butcher the carcasses. setResult rebuilds the sections; the drop, carcass and party
 * panels keep their own copies of the record. The drop panel snapshots the bag when it is made and
 * from then on counts items against that snapshot. A butchering reply adds its products to the
 * carcass panel's record, which is copied into the drop panel; they appear when refresh next
 * rebuilds that panel. The sale goes out only through sendSale, with the list the last rebuild
 * worked out.
 */
#include "modules/fight_screen/GUIFightAwards.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "data/NameKeyedRecords.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/CheckBox.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/item_cells/GUIGameCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "world/widgets/GUIExp.h"
#include "world/widgets/GUIHonor.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kTplDenyDrop = 7;      // "itemTpls" "denyDrop"
constexpr PropertyBag::Field kTplPrice = 24;        // "itemTpls" "price"
constexpr PropertyBag::Field kTplStacked = 39;      // "itemTpls" "stacked"
constexpr PropertyBag::Field kAttrTitle = 0;        // "attrs" "title"
constexpr PropertyBag::Field kFarmBotTplId = 2;     // "farmBots" "botTplId"
constexpr PropertyBag::Field kFarmBotCorpse = 7;    // "farmBots" "corpseItemTplId"
constexpr PropertyBag::Field kRefundRate = 31;      // "settings" "removeEnchantRefundRate"
constexpr int kInfoAction = 64;
const char* const kCellImage = "static/data/gui/bottom/bottom_cell.png";
const char* const kNormalFont = "static/data/font/normal.fnt";
const char* const kPanel7 = "static/data/gui/panels/panel7";
const cocos2d::ccColor3B kDarkText{32, 32, 0};

// Null while there is no world, so callers here test the result before touching the bag or the
// party loot.
UserVO* player() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

// Null without a player too, which the callers treat the same as an item that is not held.
const ItemData* bagItem(const std::string& id) {
    UserVO* user = player();
    return user ? user->getBag().findItem(id) : nullptr;
}

void decorate(GUIFrame& frame, const std::string& prefix) {
    if (auto tiles = Tileset::create(0, prefix, 8)) frame.addDecoration(tiles);
}

// Wraps the text in rich text markup with a hex colour, so the result belongs in a rich text view
// such as the title, not in a plain label.
std::string coloured(const std::string& text) {
    return "{sys " + text + ", " + Utils::intToHexString(0xA80000) + "}";
}

/// The yellow text check box (`Gui::Default::createYellowCheckBox`) whose caption's money stands
/// on its plate: the light yellow face carries the dark words beside the price.
std::shared_ptr<Gui::Default::CheckBox> sellCheckBox(const std::string& text) {
    static const std::string buttons = "static/data/gui/tilesets/general/buttons/";
    auto caption = GUICustomRichTextView::create(0.f, 0.f);
    caption->setAutoWidth(true);
    caption->setPlatedMoney(true);
    RichTextStyle style;
    style.m_color = Gui::getNamedColor("title");
    style.setFont(kNormalFont);
    caption->pushStyle(style);
    caption->setText(text, -S(10.f), false);
    return Gui::Default::createCheckBox(
        buttons + "btn_light_yellow_shadow_h34_", buttons + "btn_light_yellow_pressed_h34_",
        "static/data/gui/buttons/check_box_check_green.png", "static/data/gui/buttons/check_box_yellow_normal.png",
        "static/data/gui/buttons/check_box_yellow_pressed.png", std::nullopt, S(20.f), S(0.f), S(20.f), S(0.f),
        S(10.f), caption, nullptr);
}

}  // namespace

// With a gap of 4, cells 60 wide and a width of 300, (300 + 4) / (60 + 4) gives 4 columns. Ten
// items then need ceil(10 / 4) = 3 rows, so the grid is 4 by 3; three items get 3 by 1. A null
// grid or a count below one changes nothing.
void fitItemCellsGrid(std::shared_ptr<GUIItemCells> cells, int count, int width) {
    if (!cells || count <= 0) return;
    const int gap = S(4.f);
    // The gap is added to the width because the last column needs none after it. The inner max
    // prevents a division by zero, the outer one keeps one column when a cell is wider than the
    // panel.
    const int columns = std::max(1, (width + gap) / std::max(1, gap + cells->getCellWidth()));
    // The division is done in floats so that ceil sees the fraction; integer division would lose
    // the last, partly filled row.
    const int rows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(columns)));
    cells->build(std::min(columns, count), rows);
}

// ---- GUIFightAwards ----

GUIFightAwards::GUIFightAwards(int width) : GUIFrame(width, 0) {
    // The constructor makes only the permanent children: the content frame, the title and the
    // empty label. The sections inside the content frame come from setResult.
    setAutoHeight(true);
    const int pad = S(16.f);
    setPadding(pad, pad, pad, pad);
    setLayout(kLayoutVertical, S(8.f));

    // Takes off the left and right padding, so the sections and the empty label stay inside the
    // panel.
    m_content = GUIFrame::create(width - pad * 2, 0);
    m_content->setAutoHeight(true);
    m_content->setLayout(kLayoutVertical, 0);
    addChild(m_content, 0.f, 0);

    m_title = GUICustomRichTextView::create(0.f, 0.f);
    RichTextStyle style = m_title->currentStyle();
    style.m_color = kDarkText;
    style.setFont(kNormalFont);
    m_title->pushStyle(style);
    m_title->setAutoWidth(true);
    m_title->setText(localize("Ваша награда за бой:"));
    addChild(m_title, 0.f, 0);

    m_emptyLabel = GUILabel::create(localize("Вы ничего не получили в этом бою"), kNormalFont, width - pad * 2, 0,
                                    false);
    m_emptyLabel->setColor(kDarkText);
    addChild(m_emptyLabel, 0.f, 0);
}

GUIFightAwards::~GUIFightAwards() = default;

// Panels are made through create: init is virtual and runs only once the object is complete, which
// matters for GUICorpseAwards, where init fills the cells and starts listening.
std::shared_ptr<GUIFightAwards> GUIFightAwards::create(int width) {
    auto panel = std::make_shared<GUIFightAwards>(width);
    panel->init();
    return panel;
}

// May be called again with another record. The old sections are removed and both panel pointers
// reset first, so refresh, sendSale and hasUnbutcheredCorpses cannot reach a panel of the previous
// result.
void GUIFightAwards::setResult(const FightResultVO& result) {
    m_title->setVisible(false);
    m_emptyLabel->setVisible(true);
    m_content->removeAllChildren(true);
    m_drop.reset();
    m_corpses.reset();

    // An unfinished fight says that the results come later, so an empty panel is not taken for a
    // fight without awards.
    m_emptyLabel->setText(result.getFinish()
                              ? localize("Вы ничего не получили в этом бою")
                              : localize("Информацию о результатах боя Вы получите по его завершению"));
    m_title->setText(result.getDecMoney() ? localize("Ваша награда за бой") + ": " + coloured(localize("уменьшена"))
                                          : localize("Ваша награда за бой") + ":");

    const int width = getInnerWidth();
    auto add = [this](const std::shared_ptr<GUIWidget>& panel) {
        m_content->addChild(panel, 0.f, m_content->getChildCount());
    };
    // One non-zero value is enough for the section; GUIMainAwards then leaves out the values that
    // are zero.
    if (result.getExp() != 0 || result.getHonor() != 0 || result.getHonor2() != 0 || result.getMoney() != 0)
        add(GUIMainAwards::create(width, result));
    if (!result.getAwards().empty() || !result.getAttrs().empty()) add(GUIAdditionalAwards::create(width, result));
    // Carcasses alone also call for a drop panel, even with no dropped items yet, because
    // butchering needs somewhere to show its products.
    if (!result.getDropItems().empty() || !result.getSkinnerProducts().empty()) {
        m_drop = GUIDropAwards::create(width, result);
        add(m_drop);
    }
    // Must follow the drop panel's creation: the condition above covers this one, so m_drop is set
    // here and the carcass panel shares it.
    if (!result.getSkinnerProducts().empty()) {
        m_corpses = GUICorpseAwards::create(width, result, m_drop);
        add(m_corpses);
    }
    if (!result.getPartyItems().empty()) add(GUIPartyDropAwardsTemporary::create(width, result));

    // Counts sections, not items: a drop panel made only for carcasses is enough to show the title
    // and hide the empty label.
    const bool any = m_content->getChildCount() > 0;
    m_title->setVisible(any);
    m_emptyLabel->setVisible(!any);
    updateLayout();
}

// Call it after the bag has changed. The rebuild also replaces the sale check box, so a tick set
// on the old box goes with it.
void GUIFightAwards::refresh() {
    if (m_drop) m_drop->rebuild();
}

// A carcass counts until a successful reply removes its cell, so one whose request is still
// waiting is included.
bool GUIFightAwards::hasUnbutcheredCorpses() const { return m_corpses && m_corpses->hasCorpses(); }

void GUIFightAwards::sendSale() {
    if (m_drop) m_drop->sendSale();
}

// ---- GUIMainAwards ----

GUIMainAwards::GUIMainAwards(int width, const FightResultVO& result) : GUIFrame(width, 0) {
    setLayout(kLayoutHorizontal, S(16.f));
    const int pad = S(8.f);
    setPadding(pad, pad, pad, pad);
    decorate(*this, kPanel7);
    setAutoHeight(true);
    if (result.getExp() != 0) {
        auto exp = GUIExp::create(true);
        exp->setValue(result.getExp());
        addChild(exp, 0.f, 0);
    }
    if (result.getHonor() != 0) {
        auto honor = GUIHonor::create(true, 0);
        honor->setValue(result.getHonor());
        addChild(honor, 0.f, 0);
    }
    // The second honour has its own value and differs from the first in the widget's kind
    // argument, 1 instead of 0.
    if (result.getHonor2() != 0) {
        auto honor = GUIHonor::create(true, 1);
        honor->setValue(result.getHonor2());
        addChild(honor, 0.f, 0);
    }
    if (result.getMoney() != 0) {
        auto money = GUIMoney::create(true, false, nullptr);
        money->setMoney(result.getMoney(), true);
        // The panel's light face carries the dark experience and honour beside it.
        money->addPlate();
        addChild(money, 0.f, 0);
    }
}

GUIMainAwards::~GUIMainAwards() = default;

std::shared_ptr<GUIMainAwards> GUIMainAwards::create(int width, const FightResultVO& result) {
    auto panel = std::make_shared<GUIMainAwards>(width, result);
    panel->init();
    return panel;
}

// ---- GUIAdditionalAwards ----

GUIAdditionalAwards::GUIAdditionalAwards(int width, const FightResultVO& result) : GUIFrame(width, 0) {
    setLayout(kLayoutVertical, 0);
    setPadding(0, 0, 0, 0);
    setAutoHeight(true);
    // Both sources are gathered into one list first, award texts before attribute gains, so that a
    // single loop can build a row for each.
    std::vector<std::string> texts;
    for (const auto& [id, text] : result.getAwards()) {
        (void)id;
        texts.push_back(text);
    }
    // Gains whose attribute the world does not know are skipped. An attribute titled "Strength"
    // with a gain of 3 becomes "Strength +3".
    for (const auto& [name, gain] : result.getAttrs())
        if (const Attr* attr = World::getInstance()->getAttr(name))
            texts.push_back(formatString("%s +%i", attr->m_fields.getString(kAttrTitle), gain));
    for (const std::string& text : texts) {
        auto row = GUIFrame::create(getInnerWidth(), 0);
        row->setLayout(kLayoutVertical, 0);
        row->setAutoHeight(true);
        row->setPadding(S(8.f), S(16.f), S(8.f), S(16.f));
        decorate(*row, kPanel7);
        auto view = GUICustomRichTextView::create(static_cast<float>(row->getInnerWidth()), 0.f);
        RichTextStyle style = view->currentStyle();
        style.m_color = Gui::getNamedColor("standart");
        style.setFont(kNormalFont);
        style.m_hAlign = 2;
        view->pushStyle(style);
        view->setText(text);
        row->addChild(view, 0.f, 0);
        addChild(row, 0.f, getChildCount());
    }
}

GUIAdditionalAwards::~GUIAdditionalAwards() = default;

std::shared_ptr<GUIAdditionalAwards> GUIAdditionalAwards::create(int width, const FightResultVO& result) {
    auto panel = std::make_shared<GUIAdditionalAwards>(width, result);
    panel->init();
    return panel;
}

// ---- GUIDropAwards ----

GUIDropAwards::GUIDropAwards(int width, const FightResultVO& result) : GUIFrame(width, 0) {
    setLayout(kLayoutVertical, S(8.f));
    setLayoutAlign(3);
    setAutoHeight(true);
    auto row = GUIFrame::create();
    row->setLayout(kLayoutHorizontal, 0);
    row->setAutoHeight(true);
    row->setAutoWidth(true);
    addChild(row, 0.f, 0);
    m_cells = GUIItemCells::create(kCellImage, 1, 1, "bag");
    m_cells->setHideEmpty(true);
    m_cells->setActionMask(kInfoAction);
    row->addChild(m_cells, 0.f, 0);
    // Copied before the first rebuild, because shownCount measures every later change against it.
    // Taking it again later would lose the growth brought by butchering.
    if (UserVO* user = player()) m_bagSnapshot = user->getBag().getItems();
    m_emptyLabel = GUILabel::create(localize("Предметов нет"), kNormalFont, 0, 0, false);
    m_emptyLabel->setColor(Gui::getNamedColor("title"));
    m_emptyLabel->setPosition(getWidth() / 2, getHeight() / 2, 3);
    addChild(m_emptyLabel, 0.f, 0);
    // Has to be stored before rebuild, which reads the dropped items from m_result and not from
    // the constructor's argument.
    m_result = result;
    rebuild();
}

GUIDropAwards::~GUIDropAwards() = default;

std::shared_ptr<GUIDropAwards> GUIDropAwards::create(int width, const FightResultVO& result) {
    auto panel = std::make_shared<GUIDropAwards>(width, result);
    panel->init();
    return panel;
}

int GUIDropAwards::shownCount(const std::string& itemId, int count, const ItemData** item) const {
    *item = bagItem(itemId);
    // The out parameter has been written by now, null included, so callers may use the item
    // whenever the count is above zero.
    if (!*item) return 0;
    auto held = m_bagSnapshot.find(itemId);
    // An item the bag did not hold at the snapshot has no base to compare with, so the recorded
    // count stands as it is.
    if (held == m_bagSnapshot.end()) return count;
    // A record of 2 with 5 in the bag at the snapshot and 8 now shows 2 + 8 - 5 = 5. If the bag
    // falls to 3, the result is 0 and the item is no longer shown. The sum is made in 64 bits and
    // then clamped, so it cannot overflow an int.
    return Utils::clampedInteger<int>(static_cast<std::int64_t>(count) + (*item)->getPlace("bag") -
                                      held->second.getPlace("bag"));
}

// Starts the sale from nothing, then goes over the drop twice: the first pass counts the shown
// items and prices the sale, the second fills the cells. The grid has to be sized between the two,
// as its size depends on the count.
void GUIDropAwards::rebuild() {
    if (m_sellBox) {
        removeChild(m_sellBox, true);
        m_sellBox.reset();
    }
    m_sellPrice = 0;
    m_sellItems.clear();

    const double rate = World::getInstance()->getSettings().m_fields.getDouble(kRefundRate);
    int shown = 0;
    for (const auto& [id, count] : m_result.getDropItems()) {
        const ItemData* item = nullptr;
        const int n = shownCount(id, count, &item);
        if (n <= 0) continue;
        // Counted before the sale checks, so an item that cannot be sold still gets a cell.
        ++shown;
        const ItemTpl* tpl = item->getItemTpl();
        if (!tpl) tpl = World::getInstance()->getItemTpl(item->getItemTplId());
        if (!tpl) continue;
        const int price = tpl->m_fields.getInt(kTplPrice);
        // Items without a price and those that may not be dropped stay out of both the total and
        // the sale list.
        if (price < 1 || tpl->m_fields.getBool(kTplDenyDrop)) continue;
        // Rounded down for each entry, not on the total, and worth at least 1. With a rate of 0.5,
        // three items at 25 give floor(37.5) = 37, and a single item at 1 gives 1 instead of 0.
        // The product is taken in doubles, so a large count times price does not overflow an int.
        m_sellPrice = Utils::serverInt(static_cast<double>(m_sellPrice) +
                                       std::max(1, Utils::serverInt(std::floor(n * static_cast<double>(price) * rate))));
        // Names the exact count from the "bag" place, so only the number shown is sold and the
        // rest of a larger stack stays.
        m_sellItems.push_back({id, {{"bag", n}}});
    }

    UserVO* user = player();
    // In a well fight battleground no box is made. The price and the list stay filled there, but
    // sendSale needs the box and so sends nothing.
    if (m_sellPrice > 0 && !(user && user->isInWellFightBattleground())) {
        m_sellBox = sellCheckBox(formatString(localize("Продать награду за {money %d}"), m_sellPrice));
        addChild(m_sellBox, 0.f, getChildCount());
    }

    if (shown > 0) {
        m_emptyLabel->setVisible(false);
        m_cells->setVisible(true);
        fitItemCellsGrid(m_cells, shown, getInnerWidth());
        // Calls shownCount again with the same bag and snapshot, so exactly the items counted
        // above get a cell.
        for (const auto& [id, count] : m_result.getDropItems()) {
            const ItemData* item = nullptr;
            const int n = shownCount(id, count, &item);
            if (n > 0) m_cells->putItemInFirstEmpty(*item, n, "", 0.f);
        }
    } else {
        m_emptyLabel->setVisible(true);
        m_cells->setVisible(false);
    }
    updateLayout();
}

void GUIDropAwards::sendSale() {
    // A null box gives a null cast, so a missing box and an unticked one both end in the return
    // below.
    auto* box = dynamic_cast<Gui::Default::CheckBox*>(m_sellBox.get());
    if (m_sellPrice <= 0 || !box || !box->isChecked() || m_sellItems.empty()) return;
    ScriptClient::dropItem(m_sellItems);
    // Hiding the box and clearing the list and price makes a second call do nothing until a
    // rebuild works out a new sale.
    m_sellBox->setVisible(false);
    m_sellItems.clear();
    m_sellPrice = 0;
}

// ---- GUICorpseAwards ----

GUICorpseAwards::GUICorpseAwards(int width, const FightResultVO& result, std::shared_ptr<GUIDropAwards> dropPanel)
    : GUIFrame(width, 0), m_result(result), m_dropPanel(std::move(dropPanel)) {
    setLayout(kLayoutVertical, S(8.f));
    setAutoHeight(true);
    m_cells = GUIFrame::create(width - getPaddingLeft() - getPaddingRight(), 0);
    m_cells->setLayout(kLayoutHorizontal, 0);
    m_cells->setLayoutAlign(3);
    m_cells->setAutoHeight(true);
    addChild(m_cells, 0.f, 0);
    auto label = GUILabel::create(localize("Тушки животных") + ":", kNormalFont, width, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    addChild(label, 0.f, 0);
}

// The listener and the cells' targets hold a plain pointer to this panel. Both are cleared so that
// neither the model nor a cell still owned elsewhere calls a destroyed object.
GUICorpseAwards::~GUICorpseAwards() {
    Model::getInstance()->removeListener(BusEvent::kSkinReply, this);
    if (m_cells)
        for (const auto& cell : m_cells->getChildren()) cell->setTarget(nullptr, 0);
}

std::shared_ptr<GUICorpseAwards> GUICorpseAwards::create(int width, const FightResultVO& result,
                                                         std::shared_ptr<GUIDropAwards> dropPanel) {
    auto panel = std::make_shared<GUICorpseAwards>(width, result, std::move(dropPanel));
    panel->init();
    return panel;
}

// The cells are filled before listening starts, so a reply always finds the cell list in place.
void GUICorpseAwards::init() {
    GUIFrame::init();
    rebuildCells();
    Model::getInstance()->addListener(BusEvent::kSkinReply, this);
}

void GUICorpseAwards::rebuildCells() {
    // Detached before removal, since a cell that someone else still holds would go on sending its
    // clicks here.
    for (const auto& cell : m_cells->getChildren()) cell->setTarget(nullptr, 0);
    m_cells->removeAllChildren(true);
    const auto& farmBots = World::getInstance()->getFarmBots();
    // A product with key 7 and bot 120 takes the first farm-bot record whose bot is 120, shows
    // that record's carcass item and gets tag 7. A bot with no such record gets no cell.
    for (const auto& [key, botTplId] : m_result.getSkinnerProducts()) {
        for (const auto& [id, record] : farmBots) {
            (void)id;
            if (record.m_fields.getInt(kFarmBotTplId) != botTplId) continue;
            // One cell per carcass: the first farm-bot record of the bot sets it up.
            auto cell = GUIGameCell::create(kCellImage, "", Gui::getItemInfoOverlayPath());
            cell->setItemId(record.m_fields.getInt(kFarmBotCorpse), 0.f);
            cell->setPadding(S(8.f), S(16.f), S(8.f), S(16.f));
            cell->setTarget(this, 0);
            // The tag carries the product's key, which a click passes to ScriptClient::skin to
            // name the carcass.
            cell->setTag(static_cast<int>(key));
            m_cells->addChild(cell, 0.f, 0);
            break;
        }
    }
    updateLayout();
}

bool GUICorpseAwards::hasCorpses() const { return m_cells && m_cells->getChildCount() > 0; }

void GUICorpseAwards::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
    // Only clicks from direct children of the cell frame are carcasses; events from other widgets
    // end here, after the base class has had them.
    if (code != kUiClicked || !sender || sender->getParentFrame() != m_cells.get()) return;
    UserVO* user = player();
    const ItemData* tool = user ? user->getBag().findTool() : nullptr;
    const std::string& wanted = m_result.getToolItemId();
    // An empty tool id means that the fight asks for no particular tool. Otherwise the tool the
    // bag finds must be exactly the wanted one.
    if (wanted.empty() || (tool && tool->getId() == wanted)) {
        // The cell remembers the number of the command about to be sent, and onEvent matches the
        // reply's "seq" against it. It must be read right before skin, with no other command in
        // between.
        sender->setEventId(getNextCommandSeq());
        // Blocks a second request for the same carcass while the reply is awaited; a failed reply
        // turns it on again.
        sender->setInteractive(false);
        ScriptClient::skin(sender->getTag());
        return;
    }
    // The wanted tool is not the one in use. If the bag holds it worn down to 0, and its maximum
    // durability is above 1, the repair window opens for it; in other cases the click does
    // nothing.
    const ItemData* used = bagItem(wanted);
    if (used && used->getDurability() == 0 && used->getMaxDurability() > 1)
        if (auto gui = World::getInstance()->getMainGUI()) gui->openRepairWindow(*used, true);
}

void GUICorpseAwards::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kSkinReply) {
        auto get = [&params](const char* key) -> const boost::any* {
            auto it = params.find(key);
            return it == params.end() ? nullptr : &it->second;
        };
        // The pointer form of any_cast gives null for a value of another type, so a malformed
        // reply is passed over instead of throwing.
        const int* seq = get("seq") ? boost::any_cast<int>(get("seq")) : nullptr;
        std::shared_ptr<GUIWidget> cell;
        // Zero is the mark of a cell with no request pending, so a reply numbered 0 must not
        // match. Replies to other commands find no cell and change nothing here.
        if (seq && *seq != 0)
            for (const auto& child : m_cells->getChildren())
                if (child->getEventId() == *seq) cell = child;
        if (cell) {
            const bool* status = get("status") ? boost::any_cast<bool>(get("status")) : nullptr;
            if (status && *status) {
                const auto* items = get("items") ? boost::any_cast<AmfMap<int>>(get("items")) : nullptr;
                // Lives outside the conditional so that the reference below has a real map to bind
                // to when there is no drop panel.
                const std::map<std::string, ItemData> none;
                const auto& snapshot = m_dropPanel ? m_dropPanel->getBagSnapshot() : none;
                // With 5 held at the snapshot and 2 gained, the record gets 0 and shownCount gives
                // 0 + 7 - 5 = 2; passing 2 as well would count the gain twice. An item missing
                // from the snapshot needs its real count, as no growth is worked out for it.
                if (items)
                    for (const auto& [id, count] : *items)
                        // An item the bag held at the start shows its growth; a new one its count.
                        m_result.addDropItem(id, snapshot.count(id) ? 0 : count);
                // Only hands over the record; the drop panel shows the new items at its next
                // rebuild.
                if (m_dropPanel) m_dropPanel->getResult() = m_result;
                // The local shared pointer keeps the cell alive through the removal, which happens
                // after the search loop so that the child list does not change under it.
                cell->setTarget(nullptr, 0);
                m_cells->removeChild(cell, true);
                updateLayout();
            } else {
                // Frees the cell from the finished request and lets the player click it again.
                cell->setEventId(0);
                cell->setInteractive(true);
            }
        }
    }
    // Runs for every event, the skin reply included, so the base class misses none.
    GUIFrame::onEvent(eventId, sender, params);
}

// ---- GUIPartyDropAwardsTemporary ----

GUIPartyDropAwardsTemporary::GUIPartyDropAwardsTemporary(int width, const FightResultVO& result)
    : GUIFrame(width, 0), m_result(result) {
    setLayout(kLayoutVertical, S(8.f));
    setAutoHeight(true);
    m_cells = GUIItemCells::create(kCellImage, 1, 1, "");
    m_cells->setHideEmpty(true);
    m_cells->setActionMask(kInfoAction);
    addChild(m_cells, 0.f, 0);
    auto label = GUILabel::create(localize("Добыча группы:"), kNormalFont, 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    addChild(label, 0.f, 0);
    rebuild();
}

GUIPartyDropAwardsTemporary::~GUIPartyDropAwardsTemporary() = default;

std::shared_ptr<GUIPartyDropAwardsTemporary> GUIPartyDropAwardsTemporary::create(int width,
                                                                               const FightResultVO& result) {
    auto panel = std::make_shared<GUIPartyDropAwardsTemporary>(width, result);
    panel->init();
    return panel;
}

// Party loot is looked up among the player's party items, not in the bag, so neither the snapshot
// nor shownCount plays a part here.
void GUIPartyDropAwardsTemporary::rebuild() {
    const auto& items = m_result.getPartyItems();
    if (items.empty()) {
        setVisible(false);
        return;
    }
    setVisible(true);
    // Sized for all the entries, though an entry whose party item is not found is skipped below
    // and takes no cell.
    fitItemCellsGrid(m_cells, static_cast<int>(items.size()), getInnerWidth());
    UserVO* user = player();
    for (const auto& [id, count] : items) {
        const PartyItem* item = user ? user->findPartyItem(id) : nullptr;
        if (!item) continue;
        const ItemTpl* tpl = World::getInstance()->getItemTpl(item->getItemTplId());
        const bool stacked = tpl && tpl->m_fields.getBool(kTplStacked);
        // A single item that does not stack is passed as 0 instead of 1. A single stackable item
        // stays 1, and a count of 3 stays 3 for either kind.
        m_cells->putItemInFirstEmpty(*item, count == 1 && !stacked ? 0 : count, "", 0.f);
    }
    updateLayout();
}
