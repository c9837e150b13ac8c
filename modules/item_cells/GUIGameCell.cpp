/*
 * Extends the toolkit cell with what the world's tables say about the shown template. setItemId
 * first settles whether the template is a two-handed weapon, then hands over to the base class;
 * the overrides for the picture, the enchant badges and the store offer work from that result. The
 * enchant rows are built lazily, and every path that needs them goes through ensureEnchantRows.
 * The cell also listens to the fight model for the start and end of a fight.
 */
#include "modules/item_cells/GUIGameCell.h"

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "engine/platform/Platform.h"
#include "modules/item_cells/GUIEnchantSlot.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kGameCellWeaponPicture = 22;
constexpr PropertyBag::Field kGameCellWeaponType = 44;
// "enchantSlots" field 3 "order", int.
constexpr PropertyBag::Field kGameCellEnchantSlotOrder = 3;
// "settings" field 8 "globalStoreNpc", int.
constexpr PropertyBag::Field kGameCellGlobalStoreNpc = 8;

int gameCell_scaled(float length) {
    return static_cast<int>(scaleToScreen(length));
}

}  // namespace

GUIGameCell::GUIGameCell(const std::string& backgroundPath, const std::string& source,
                         const std::string& overlayPath)
    : GUICell(backgroundPath, source, overlayPath) {
    // The actions a cell offers change as a fight starts and ends.
    FightModel::getInstance()->addListener(BusEvent::kFightStateRead, this);
    FightModel::getInstance()->addListener(BusEvent::kFightFinished, this);
}

GUIGameCell::~GUIGameCell() = default;

std::shared_ptr<GUIGameCell> GUIGameCell::create(const std::string& backgroundPath, const std::string& source,
                                                 const std::string& overlayPath) {
    auto cell = std::make_shared<GUIGameCell>(backgroundPath, source, overlayPath);
    cell->init();
    return cell;
}

bool GUIGameCell::setItemId(int itemTplId, float loadDelay) {
    const ItemTpl* tpl = records::lookupItemTpl(itemTplId);
    // A table without the type (none loaded yet) makes no weapon two-handed.
    const int twoHanded = World::getInstance()->getEnumValue("weaponType", "doubleHand");
    m_isTwoHanded = tpl && twoHanded != 0 && tpl->m_fields.getInt(kGameCellWeaponType) == twoHanded;
    // The flag is written before this call because getTemplatePicture and buildEnchantSlots both
    // read it; set afterwards, they would work with the previous template's value.
    return GUICell::setItemId(itemTplId, loadDelay);
}

// Only the name is folded: showItemInfo and getSpellSourceType still use the real source, so
// "belt2" stays distinct there.
std::string GUIGameCell::getNamePlace() const {
    const std::string& source = GUICell::getSource();
    if (source == "belt2") return "belt";
    if (source == "linked2") return "linked";
    return source;
}

void GUIGameCell::showItemInfo() {
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showItemInfo(EventParams{{"place", GUICell::getSource()}, {"itemTplId", getItemId()}});
}

const std::string& GUIGameCell::getTemplatePicture(const ItemTpl& tpl) const {
    // Both flags are needed. setUseWeaponPicture only stores its flag, so it has to be called
    // before the picture is chosen to have an effect.
    return m_isTwoHanded && m_useWeaponPicture ? tpl.m_fields.getString(kGameCellWeaponPicture)
                                               : GUICell::getTemplatePicture(tpl);
}

int GUIGameCell::getSpellSourceType() const {
    return World::getInstance()->getFightConst("spellSrcType", m_source);
}

void GUIGameCell::completeTemplate(int itemTplId) {
    const World* world = World::getInstance();
    const NpcItem* offer = world->findRealMoneyNpcItem(
        world->getSettings().m_fields.getInt(kGameCellGlobalStoreNpc), itemTplId);
    // Without an offer an empty one is stored, so that the previous template's offer does not stay
    // on the cell.
    setNpcItem(offer ? *offer : NpcItem(), false);
}

void GUIGameCell::setNpcItem(const NpcItem& offer, bool showPrice) {
    // getNpcItem hands out the member itself, so a caller may edit it and pass it back; the copy
    // is then skipped, but the parameters below are still written again.
    if (&offer != &m_npcItem) m_npcItem = offer;
    m_showNpcPrice = showPrice;
    changeAltParams([this, showPrice](EventParams& params) {
        params["npcItem"] = m_npcItem;
        params["showNpcPrice"] = showPrice;
    });
}

// ---- the enchant slots ------------------------------------------------------------------------

void GUIGameCell::ensureEnchantRows() {
    if (m_enchantColumn) return;
    m_enchantColumn = GUIFrame::createAutoSized();
    m_enchantColumn->setLayout(kLayoutVertical, 0);
    m_enchantColumn->setPadding(gameCell_scaled(4.f), gameCell_scaled(4.f), 0, 0);
    m_enchantRowA = GUIFrame::createAutoSized();
    // The negative spacing makes neighbouring badges overlap by four scaled units.
    m_enchantRowA->setLayout(kLayoutHorizontal, -gameCell_scaled(4.f));
    m_enchantRowB = GUIFrame::createAutoSized();
    m_enchantRowB->setLayout(kLayoutHorizontal, -gameCell_scaled(4.f));
    m_enchantColumn->addChild(m_enchantRowA, 0.f, 0);
    m_enchantColumn->addChild(m_enchantRowB, 0.f, 1);
    // setEnchantRowsVisible may have been called before the rows existed; the remembered flag is
    // applied here.
    m_enchantRowA->setHidden(m_enchantRowsHidden);
    m_enchantRowB->setHidden(m_enchantRowsHidden);
    addLatePart(m_enchantColumn, 3.f, nullptr);
    // placeTemplateParts does nothing while there is no column, so a new column has to be placed
    // here.
    placeTemplateParts();
}

void GUIGameCell::placeTemplateParts() {
    if (m_enchantColumn) m_enchantColumn->setPosition(0, 0, kAlignLeft | kAlignBottom);
}

// Asking for a row creates both. Code that must not create them reads the members and checks for
// null, as GUIItemCell::applyEnchantStones does.
std::shared_ptr<GUIFrame> GUIGameCell::getEnchantRowA() {
    ensureEnchantRows();
    return m_enchantRowA;
}

std::shared_ptr<GUIFrame> GUIGameCell::getEnchantRowB() {
    ensureEnchantRows();
    return m_enchantRowB;
}

void GUIGameCell::setEnchantRowsVisible(bool visible) {
    m_enchantRowsHidden = !visible;
    if (!m_enchantColumn) return;
    m_enchantRowA->setHidden(!visible);
    m_enchantRowB->setHidden(!visible);
}

void GUIGameCell::buildEnchantSlots() {
    // Old badges go before the early returns below, so a template without slots leaves the rows
    // empty.
    if (m_enchantColumn) {
        m_enchantRowA->removeAllChildren(true);
        m_enchantRowB->removeAllChildren(true);
    }
    const ItemTpl* tpl = getItemTemplate();
    if (!tpl) return;
    const World* world = World::getInstance();
    const EnchantSlotGroup* group = world->getEnchantSlotGroup(tpl->m_fields.getInt(ItemTplBase::kEnchantSlotGroupId));
    if (!group) return;
    const auto slots = group->m_fields.find(EnchantSlotGroup::kSlots);
    const auto* names =
        slots == group->m_fields.end() ? nullptr : core::fieldCast<AmfLongMap<std::string>>(&slots->second);
    if (!names || names->empty()) return;
    ensureEnchantRows();
    for (const auto& name : *names) {
        const EnchantSlot* slot = world->getEnchantSlot(name.second);
        const int order = slot ? slot->m_fields.getInt(kGameCellEnchantSlotOrder) : 0;
        // The layout value falls as the order rises: order 0 gives 1000 and order 3 gives 997,
        // which puts the lower order first.
        m_enchantRowA->addChild(GUIEnchantSlot::create(name.second, scaleToScreen(2.f)), 0.f, 1000 - order);
        // The second row gets badges of its own with the same keys, so each row can later hold
        // different stones.
        if (m_isTwoHanded)
            m_enchantRowB->addChild(GUIEnchantSlot::create(name.second, scaleToScreen(2.f)), 0.f, 1000 - order);
    }
}
