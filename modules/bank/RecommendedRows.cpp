/*
 * Builds one list row per recommended template and turns clicks on it into main window actions.
 * addEntryRow makes the cell and hands it to the window's store callback; addActionButtons and
 * handleClick get it back through the find callback, so storing has to come first. Frames and
 * buttons carry the template id as their tag, which is how a click finds its item again. No state
 * is kept here: the cells belong to whatever stands behind the two callbacks.
 */
#include "modules/bank/RecommendedRows.h"

#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/inventory/GUIItemInfoState.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/NpcShopRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace RecommendedRows {

namespace {

constexpr std::uint32_t kRowTopLeft = 0x14, kRowLeftCentre = 6, kRowRightCentre = 10, kRowMessageAlign = 20;
// Keys into two different records: kRowNpcId reads an Npc, kRowKindTitle an ItemKind.
constexpr PropertyBag::Field kRowNpcId = 0, kRowKindTitle = 1;
// The row's light face, on which the item names stand.
constexpr cocos2d::ccColor3B kRowFace{246, 236, 210};

std::shared_ptr<GUILabel> rowLabel(const std::string& text, const cocos2d::ccColor3B& colour) {
    auto label = GUILabel::create(text, Gui::getNormalBoldFontPath(), 0, 0, false);
    label->setColor(colour);
    return label;
}

// The event id selects the branch in handleClick and the tag tells it the template, so a button
// needs both.
void addButton(GUIWidget* window, GUIFrame& buttons, const char* caption, int eventId, int order, int itemTplId) {
    auto button = Gui::Default::createLightYellowTextButton(localize(std::string(caption)));
    button->setTarget(window, eventId);
    button->setTag(itemTplId);
    buttons.addChild(button, 0.f, order);
}

}  // namespace

// Only adds buttons and never clears the frame, so a caller that rebuilds a row's buttons has to
// empty it first. The craft button is settled before the cell lookup and appears even when no cell
// is stored.
void addActionButtons(GUIWidget* window, GUIFrame& buttons, int itemTplId, const FindCell& find) {
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(itemTplId);
    if (!world->findRecipeByItemTpl(itemTplId).empty()) addButton(window, buttons, "Создать", kCraftEvent, 2, itemTplId);
    const std::shared_ptr<GUIItemCell> cell = find(itemTplId);
    if (!cell) return;
    const PropertyBag& offer = cell->getNpcItem().m_fields;
    // An id of 0 means the cell holds no offer; an item that is not tradable then gets neither
    // "Поиск" nor "Купить".
    const int offerId = offer.getInt(NpcItem::kId);
    // At most one of "Поиск" and "Купить" is added, and tradable wins: a tradable item with offer
    // 7 gets the search button and its buy condition is not looked at.
    if (tpl && tpl->m_fields.getBool(ItemTplBase::kTradable)) {
        addButton(window, buttons, "Поиск", kSearchEvent, 1, itemTplId);
    } else if (offerId != 0 && offer.getBool(NpcItem::kHidden) && offer.getInt(NpcItem::kNpcItemGroupId) != 0) {
        addButton(window, buttons, "Поиск", kSearchEvent, 1, itemTplId);
    } else if (offerId != 0) {
        UserVO* user = world->getUserVO();
        ExpressionContext context(user, user, 0);
        const ExpressionTree& condition = offer.getExpression(NpcItem::kCondBuy);
        // An offer without a condition can be bought by anyone. Otherwise the expression is
        // evaluated for the user, and any result but 0 passes.
        if (condition.kind == ExpressionTree::KindNone || condition.evaluate(context) != 0.0)
            addButton(window, buttons, "Купить", kBuyEvent, 3, itemTplId);
    }
}

// Has three outcomes: an available item loses its overlay, an unavailable one gets the sign,
// message and red overlay, and one with neither a global store entry nor a seller is left
// untouched. The global store is asked first, so NPC sellers count only for items outside it.
void showAvailability(int itemTplId, GUIItemCell& cell, GUIFrame& noticeRow,
                      const std::shared_ptr<GUICustomRichTextView>& message) {
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(itemTplId);
    std::string text;
    bool available = false;
    if (world->isInGlobalStore(itemTplId)) {
        const NpcItem* offer = world->findGlobalStoreItem(itemTplId, false);
        available = offer && world->isNpcItemAvailable(*offer, text);
    } else if (std::vector<const Npc*> sellers = tpl ? tpl->findSellingNpcs(true, false) : std::vector<const Npc*>();
               !sellers.empty()) {
        // Only the first seller found is examined; the offers of the others do not affect the
        // result.
        const int npcId = sellers.front()->m_fields.getInt(kRowNpcId);
        const std::vector<const NpcItem*> offers = world->findNpcItems(itemTplId, npcId, false);
        const NpcItem* taken = nullptr;
        // The walk stops at the first offer whose buy condition fails, else takes the last.
        for (const NpcItem* offer : offers) {
            // With three offers of which the second fails, the walk ends with the second one in
            // taken. The check after the loop then runs on it again, this time to put its reason
            // into text; the loop's own messages go to a throwaway string.
            taken = offer;
            std::string ignored;
            if (!world->checkBuyCondition(*offer, ignored)) break;
        }
        // A seller without matching offers falls back to the global store's offer. If that is null
        // too, the item counts as unavailable.
        if (offers.empty()) taken = world->findGlobalStoreItem(itemTplId, false);
        available = taken && world->checkBuyCondition(*taken, text);
    } else {
        return;
    }
    if (available) {
        cell.hideOverlay();
        return;
    }
    noticeRow.addChild(GUISprite::create("static/data/gui/map/exclm.png"));
    message->setText(text);
    // The message gets a parent only on this path, and addEntryRow later uses that to tell whether
    // a notice is shown.
    noticeRow.addChild(message);
    cell.showOverlay(cocos2d::ccColor3B{255, 0, 0});
}

void addEntryRow(GUIWidget* window, GUIListPanel& list, int itemTplId, const StoreCell& store, const FindCell& find) {
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(itemTplId);
    // Stands in for the fields of a missing template, so the row is still built from the bag's
    // defaults. It must live as long as the reference f below.
    const PropertyBag empty;
    const PropertyBag& f = tpl ? tpl->m_fields : empty;

    auto row = GUIFrame::create(list.getItemWidth(), 0);
    row->setLayout(GUIFrame::kLayoutHorizontal, S(10.f));
    row->setLayoutAlign(kRowTopLeft);
    row->setAutoHeight(true);
    row->setPadding(S(10.f), S(20.f), S(10.f), S(20.f));
    if (auto face = Tileset::create(0, "static/data/gui/panels/panel10", 8)) row->addDecoration(face);
    list.addItem(row);

    auto buttons = GUIFrame::create();
    buttons->setLayout(GUIFrame::kLayoutHorizontal, S(10.f));
    buttons->setLayoutAlign(kRowLeftCentre);
    buttons->setAutoWidth(true);
    buttons->setTag(itemTplId);
    // The buttons are placed by hand at the row's right edge once its height is known, so the
    // horizontal layout must not place them as well.
    buttons->setLayoutIgnored(true);
    row->addChild(buttons);

    auto entry = GUIFrame::create();
    entry->setLayout(GUIFrame::kLayoutHorizontal, S(10.f));
    entry->setLayoutAlign(kRowTopLeft);
    entry->setAutoHeight(true);
    entry->setTarget(window, kEntryEvent);
    entry->setTag(itemTplId);
    row->addChild(entry);

    auto cell = GUIItemCell::create(Gui::getItemInfoOverlayPath(), "bestAmunit", Gui::getItemInfoOverlayPath());
    cell->setItemId(itemTplId, 0.f);
    // Has to run before addActionButtons, which looks this cell up through find to read its offer.
    store(cell->getItemId(), cell);
    entry->addChild(cell);

    addActionButtons(window, *buttons, itemTplId, find);

    auto info = GUIFrame::create();
    info->setAutoHeight(true);
    info->setLayout(GUIFrame::kLayoutVertical, S(4.f));
    info->setLayoutAlign(kRowTopLeft);
    entry->addChild(info);

    // A missing quality or kind record shows the name in "standart" and an empty kind line.
    const Quality* quality = world->getQuality(f.getInt(ItemTplBase::kQuality));
    // The quality's colour darkened in its hue where the row's light face would swallow it.
    auto name = rowLabel(f.getString(ItemTplBase::kTitle),
                         quality ? Gui::readableOn(Utils::colorFromInt(quality->getColor().value), kRowFace)
                                 : Gui::getNamedColor("standart"));
    const ItemKind* kind = world->getItemKind(f.getInt(ItemTplBase::kKindId));
    auto kindLabel = rowLabel(kind ? kind->m_fields.getString(kRowKindTitle) : std::string(),
                              Gui::getNamedColor("standart"));
    const int level = f.getInt(ItemTplBase::kLevel);
    auto levelLabel = rowLabel(localize(std::string("Требуемый уровень")) + ": " + std::to_string(level),
                               Gui::getNamedColor("red"));

    auto notice = GUIFrame::create();
    notice->setAutoHeight(true);
    notice->setLayout(GUIFrame::kLayoutHorizontal, S(10.f));
    notice->setLayoutAlign(kRowLeftCentre);
    info->addChild(notice);

    auto message = GUICustomRichTextView::create(0.f, 0.f);
    message->setPosition(0, 0, kRowMessageAlign);
    message->setAutoHeight(true);
    message->setAutoWidth(true);
    RichTextStyle style;
    style.setFont(Gui::getNormalFontPath());
    style.m_color = Gui::getNamedColor("red");
    message->pushStyle(style);
    // Called before the widths are known; the notice and message get theirs after the first layout
    // pass.
    showAvailability(itemTplId, *cell, *notice, message);

    // The label is always built but joins the row only when the user is too low: for a required
    // level of 30 it shows at 29 and not at 30.
    if (world->getUserVO()->getLevel() < level) info->addChild(levelLabel);
    info->addChild(kindLabel);
    info->addChild(name);

    // This first pass settles the sizes the next lines read. The row's height centres the buttons,
    // and their width is taken from the entry: an inner width of 600 with 150 of buttons leaves
    // 450.
    row->updateLayout();
    buttons->updateLayout();
    buttons->setHeight(row->getHeight());
    buttons->setPosition(row->getInnerWidth(), row->getHeight() / 2, kRowRightCentre);
    entry->setWidth(row->getInnerWidth() - buttons->getInnerWidth());
    // Widths are filled from the outside in, because each frame takes what its parent has left:
    // info inside the entry, notice inside info, then the message inside the notice.
    Gui::fillRemainingWidth(info);
    Gui::fillRemainingWidth(notice);
    if (message->getParent()) message->setWidth(Gui::getRemainingWidth(message));
    // The new widths can change how the message wraps and so the automatic heights, which calls
    // for a second pass.
    row->updateLayout();
}

// The result says whether the event id belongs to the rows, not whether something opened: it is
// also true when the main window or the cell is missing.
bool handleClick(GUIWidget* sender, int eventId, const FindCell& find) {
    if (!sender) return false;
    if (eventId != kEntryEvent && eventId != kBuyEvent && eventId != kSearchEvent && eventId != kCraftEvent)
        return false;
    const int id = sender->getTag();
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return true;
    if (eventId == kEntryEvent || eventId == kBuyEvent) {
        std::shared_ptr<GUIItemCell> cell = find(id);
        if (!cell) return true;
        // Both events open the same item card from the cell's source and offer; a buy click only
        // adds the state that starts it in buying mode.
        EventParams params{{"place", cell->getSource()}, {"itemTplId", id}, {"npcItem", cell->getNpcItem()}};
        if (eventId == kBuyEvent) params["state"] = GUIItemInfoState::Buy;
        gui->showItemInfo(params);
    } else if (eventId == kSearchEvent) {
        gui->openAuction(id);
    } else {
        gui->openProfessions(id);
    }
    return true;
}

// The continue button is recognised by its pointer, whatever the event id, and is tested before
// the rows. The close callback must not be empty, since calling an empty std::function throws.
void handleWindowClick(GUIWidget* sender, int eventId, const GUIWidget* continueButton,
                       const std::function<void()>& close, const FindCell& find) {
    if (!sender) return;
    if (sender == continueButton)
        close();
    else
        handleClick(sender, eventId, find);
}

}  // namespace RecommendedRows
