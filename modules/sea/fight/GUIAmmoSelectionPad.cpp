/*
 * Shows a list of shells as a row of cells and reports the chosen one on the event bus. The
 * constructor builds header, cells and description, then selects a first cell through
 * selectCell(), the same path that a click takes. What is needed later is kept in the cells, the
 * record's id as tag and its texts as custom data, so the list passed in is not stored. With bag
 * shells the pad also subscribes to the bus, and refreshCounts() brings counts and dimming in line
 * with the user's bag.
 */
#include "modules/sea/fight/GUIAmmoSelectionPad.h"
#include "modules/item_cells/GUIGameSimpleCell.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "records/NpcShopRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// "seaFightAmmo" fields.
constexpr std::uint8_t kPadAmmoId = 0;
constexpr std::uint8_t kPadAmmoTitle = 1;
// GUIAmmoPanel.cpp has its own constant for this same field, so the two must change together.
constexpr std::uint8_t kPadAmmoItemTplId = 2;
constexpr std::uint8_t kPadAmmoPicture = 4;
constexpr std::uint8_t kPadAmmoDescription = 5;
constexpr std::uint8_t kPadAmmoDmg = 6;
constexpr std::uint8_t kPadAmmoInjuryCnt = 7;
constexpr std::uint8_t kPadAmmoHoleCnt = 8;
constexpr std::uint8_t kPadAmmoHoleStrength = 9;

// The full set for unsubscribing; the constructor may add fewer of these or none, and
// stopListening() removes them all regardless.
const int kPadBagEvents[] = {BusEvent::kBagItemsChanged, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped,
                             BusEvent::kSeaRoundStarted, BusEvent::kSeaRecommendedAmmoChanged};

RichTextStyle padTextStyle(const GUICustomRichTextView& view) {
    RichTextStyle style = view.currentStyle();
    style.m_fontPath = Gui::getNormalFontPath();
    style.m_color = Gui::getNamedColor("title");
    style.m_hAlign = 2;
    return style;
}

// A missing key and a value of another type both give an empty string, so callers need no check of
// their own.
std::string padString(const GUISimpleCell::CustomData& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end()) return std::string();
    if (const auto* text = boost::any_cast<std::string>(&it->second)) return *text;
    return std::string();
}

int padInt(const EventParams& data, const char* key, int fallback) {
    auto it = data.find(key);
    if (it == data.end()) return fallback;
    if (const auto* value = boost::any_cast<int>(&it->second)) return *value;
    return fallback;
}

// selectCell() reads "title", "description" and "itemTplId" back from this data, so their keys and
// types must match what padString() and padInt() ask for.
GUISimpleCell::CustomData padTooltipData(const SeaFightAmmoItem& ammo, bool bagAmmo) {
    const auto& f = ammo.m_fields;
    GUISimpleCell::CustomData data;
    data["title"] = f.getString(kPadAmmoTitle);
    data["dmg"] = f.getInt(kPadAmmoDmg);
    data["description"] = f.getString(kPadAmmoDescription);
    data["icon"] = f.getString(kPadAmmoPicture);
    data["injuryCnt"] = f.getDouble(kPadAmmoInjuryCnt);
    data["holeCnt"] = f.getDouble(kPadAmmoHoleCnt);
    data["holeStrength"] = f.getInt(kPadAmmoHoleStrength);
    const int tpl = f.getInt(kPadAmmoItemTplId);
    // Set only for bag shells whose template is known. Without the key padInt() returns 0 in
    // selectCell(), and no price is shown.
    if (bagAmmo && World::getInstance()->getItemTpl(tpl)) data["itemTplId"] = tpl;
    return data;
}

}  // namespace

GUIAmmoSelectionPad::GUIAmmoSelectionPad(int width, bool chooseType,
                                         const std::vector<const SeaFightAmmoItem*>& list, bool bagAmmo, int part)
    : m_chooseType(chooseType), m_bagAmmo(bagAmmo), m_part(part) {
    World* world = World::getInstance();
    SeaFightModel* model = SeaFightModel::getInstance();
    setSize(width, 0);
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(8.f));

    std::string header;
    // A captain choosing a type gets a prompt, others get the recommended shell's title. With no
    // recommended record the header stays empty, but its view is still added.
    if (chooseType) {
        header = localize(std::string("Выберете тип снаряда")) + ": ";
    } else if (const SeaFightAmmoItem* recommended = world->getSeaFightAmmoItem(model->getRecommendedAmmo())) {
        header = localize(std::string("Капитан рекомендует использовать")) + ": <b>" +
                 recommended->m_fields.getString(kPadAmmoTitle) + "</b>";
    }
    const float textWidth = static_cast<float>(width - getPaddingLeft() - getPaddingRight() - S(8.f));
    m_headerView = GUICustomRichTextView::create(textWidth, 0.f);
    m_headerView->pushStyle(padTextStyle(*m_headerView));
    m_headerView->setText(header);
    addChild(m_headerView, 0.f, static_cast<int>(getChildren().size()));

    m_cells = GUIFrame::createAutoSized();
    m_cells->setLayout(kLayoutHorizontal, S(8.f));
    std::shared_ptr<GUISimpleCell> selection;
    for (const SeaFightAmmoItem* ammo : list) {
        if (!ammo) continue;
        auto cell = GUIGameSimpleCell::create("static/data/gui/cellFrameBig.png", 1, 2,
                                          "static/data/gui/userInfo/item_info_overlay.png");
        const int id = ammo->m_fields.getInt(kPadAmmoId);
        cell->setIcon(ammo->m_fields.getString(kPadAmmoPicture));
        cell->setTarget(this, 0);
        // The id in the tag identifies the cell from here on: selection, counts and the
        // recommendation marker all go by it.
        cell->setTag(id);
        cell->setCustomData(padTooltipData(*ammo, bagAmmo));
        // The first cell is the default, and the recommended one replaces it if the recommendation
        // is for this part. With shells 4, 7 and 9 and shell 7 recommended for part 2, a pad for
        // part 2 starts on 7 and a pad for part 1 on 4.
        if (!selection) selection = cell;
        // The value -1 means none for both shell and part; the tests against it keep two unset
        // values from counting as a match.
        if (!chooseType && id == model->getRecommendedAmmo() && model->getRecommendedAmmo() != -1 && part != -1 &&
            model->getRecommendedPart() == part) {
            cell->showSelectionFrame(true);
            selection = cell;
        }
        m_cells->addChild(cell, 0.f, 0);
    }
    addChild(m_cells, 0.f, static_cast<int>(getChildren().size()));

    m_descriptionView = GUICustomRichTextView::create(textWidth, 0.f);
    m_descriptionView->pushStyle(padTextStyle(*m_descriptionView));
    addChild(m_descriptionView, 0.f, static_cast<int>(getChildren().size()));

    // Has to wait until the description view exists, because selectCell() writes to it. With an
    // empty list nothing is selected or posted, and m_selectedAmmo stays at -1.
    if (selection) selectCell(selection);
    if (bagAmmo) {
        refreshCounts();
        // A pad for choosing a type shows no recommendation marker, so it skips that event.
        for (int id : kPadBagEvents)
            if (id != BusEvent::kSeaRecommendedAmmoChanged || !chooseType) Model::getInstance()->addListener(id, this);
    }
}

// The bus was given a plain this pointer, so the pad must unsubscribe before it goes.
GUIAmmoSelectionPad::~GUIAmmoSelectionPad() { stopListening(); }

void GUIAmmoSelectionPad::stopListening() {
    for (int id : kPadBagEvents) Model::getInstance()->removeListener(id, this);
}

// Searches the row in order and returns the first cell with the id; children that are not cells
// are passed over.
std::shared_ptr<GUISimpleCell> GUIAmmoSelectionPad::findCell(int ammoId) const {
    for (const auto& child : m_cells->getChildren()) {
        auto cell = std::dynamic_pointer_cast<GUISimpleCell>(child);
        if (cell && cell->getTag() == ammoId) return cell;
    }
    return nullptr;
}

void GUIAmmoSelectionPad::selectCell(const std::shared_ptr<GUISimpleCell>& cell) {
    if (!cell) return;
    World* world = World::getInstance();
    m_cells->selectChild(cell);
    m_selectedAmmo = cell->getTag();
    const auto& data = cell->getCustomData();
    const std::string title = padString(data, "title");
    const std::string description = padString(data, "description");
    const int itemTplId = padInt(data, "itemTplId", 0);

    std::string priceLine;
    if (itemTplId != 0 && world->getItemTpl(itemTplId)) {
        if (const NpcItem* offer = world->findGlobalStoreItem(itemTplId, false)) {
            // Held as long to match the %ld in the format strings below.
            const long price = offer->m_fields.getInt(NpcItem::kPrice);
            // The number for real money is looked up by name in the world's enum. A price of 50
            // becomes "{real 50}" or "{money 50}", a tag inside the rich text.
            const bool real = offer->m_fields.getInt(NpcItem::kMoneyType) == world->getEnumValue("moneyType", "real");
            priceLine = localize(std::string("Цена")) + ": " + formatString(real ? "{real %ld}" : "{money %ld}", price);
        }
    }
    // Without an offer the text is just the bold title and the description; with one, the price
    // stands on a line above them.
    m_descriptionView->setText(priceLine.empty()
                                   ? formatString("<b>%s:</b> %s", title, description)
                                   : formatString("%s\n<b>%s:</b> %s", priceLine, title, description));
    // Posted last, when the selection and the text are already updated. GUIAmmoPanel reads
    // "ammoId" as an int and ignores other types, so the value must stay an int.
    Model::getInstance()->post(BusEvent::kSeaAmmoSelected, EventParams{{"ammoId", cell->getTag()}});
}

// A shell without a template needs no item: it shows 0 but stays enabled. Any other is enabled
// only if the bag holds it, so 3 in the bag shows 3, while an empty bag or no user shows 0 and
// disables the cell. The selection does not move when its shell runs out; the panel checks the bag
// itself for its action button.
void GUIAmmoSelectionPad::refreshCounts() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    for (const auto& child : m_cells->getChildren()) {
        auto cell = std::dynamic_pointer_cast<GUISimpleCell>(child);
        if (!cell) continue;
        const SeaFightAmmoItem* ammo = world->getSeaFightAmmoItem(cell->getTag());
        if (!ammo) continue;
        const int tpl = ammo->m_fields.getInt(kPadAmmoItemTplId);
        int count = 0;
        if (tpl != 0) {
            count = user ? user->getBag().countByTemplate(tpl, "bag") : 0;
            cell->setEnabled(count != 0);
        } else {
            cell->setEnabled(true);
        }
        cell->setCount(count, true);
    }
}

void GUIAmmoSelectionPad::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kSeaRoundStarted:
        case BusEvent::kBagItemChanged:
        case BusEvent::kBagItemDropped:
        case BusEvent::kBagItemsChanged:
            refreshCounts();
            break;
        case BusEvent::kSeaRecommendedAmmoChanged: {
            SeaFightModel* model = SeaFightModel::getInstance();
            // A recommendation for another part, or for none, leaves the frames as they are. The
            // part is read from the model but the shell from the event, so the model must hold the
            // new part before the event is handled.
            if (model->getRecommendedPart() != m_part || model->getRecommendedPart() == -1) break;
            const int recommended = padInt(params, "ammoId", -1);
            // Every cell is set, not just the recommended one, which also takes the frame off the
            // previous cell. The player's own selection is not changed.
            for (const auto& child : m_cells->getChildren())
                if (auto cell = std::dynamic_pointer_cast<GUISimpleCell>(child))
                    cell->showSelectionFrame(cell->getTag() == recommended);
            break;
        }
        default:
            break;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIAmmoSelectionPad::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The sender is matched by address against the row's children, so clicks from other widgets
    // select nothing; the base class still gets each event afterwards.
    if (code == kUiClicked && sender) {
        for (const auto& child : m_cells->getChildren())
            if (child.get() == sender) {
                if (auto cell = std::dynamic_pointer_cast<GUISimpleCell>(child)) selectCell(cell);
                break;
            }
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}
