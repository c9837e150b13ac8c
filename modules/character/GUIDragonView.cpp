/*
 * Builds the dragon's figure view and wraps it, and the matching stats view, in two sub-pages.
 * GUIDragonView::create() makes the slot row and the buff strip once; updateFigure() then refills
 * the strip and sets the figure's body from whichever dragon shownDragon() picks. The view must
 * come from create(), because updateFigure() uses the buff frame without a null check once a
 * figure exists. In compare mode both sub-pages post the same bus event when shown, differing only
 * in its "stats" flag.
 */
#include "modules/character/GUIDragonView.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/fighters/BattleSprite.h"
#include "effects/fighters/LookFields.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/buffs/GUIBuffData.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/character/GUIDragonStats.h"
#include "modules/character/HeroSlotCell.h"
#include "records/BotTpl.h"
#include "user/DragonVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kDragonSubPageIcon = "static/data/gui/icons/tabDragon.png";
const char* const kDragonBuffFrameImage = "static/data/gui/toppanel/buff_frame.png";

struct DragonSlotRow {
    const char* name;
    const char* image;
};
// The cells are added to the row in this order, so reordering the entries moves the slots on
// screen.
const DragonSlotRow kDragonSlots[] = {{"neck", "dragonChain.png"},   {"brace", "dragonBrace.png"},
                                      {"amulet", "dragonAmulet.png"}, {"head", "dragonMask.png"},
                                      {"accessory", "dragonAccessory.png"}, {"hand", "dragonWeapon.png"}};

// The module flag travels under the key "ext", so a listener must look for that name.
void postDragonPageShown(bool stats, bool module) {
    EventParams params;
    params["page"] = std::string("dragon");
    params["stats"] = stats;
    params["ext"] = module;
    Model::getInstance()->post(BusEvent::kCharacterPageShown, params);
}

}  // namespace

GUIDragonView::GUIDragonView(bool module, bool compare, int width, int height)
    : CharacterViewBase("dragon", width, height, module, compare) {
    setAnimationName("idle");
}

GUIDragonView::~GUIDragonView() = default;

// The widgets are added here and not in the constructor, so the virtual createSlots() runs on a
// finished object. The slot row and the strip are both left out of the layout and placed by hand.
std::shared_ptr<GUIDragonView> GUIDragonView::create(bool module, bool compare, int width, int height) {
    auto view = std::make_shared<GUIDragonView>(module, compare, width, height);
    view->m_slotsFrame = view->createSlots();
    view->m_slotsFrame->setLayoutIgnored(true);
    view->m_slotsFrame->setPosition(view->getWidth() / 2, view->getPaddingBottom(), kAlignCenterX | kAlignBottom);
    view->addChild(view->m_slotsFrame, 9.f, 0);

    auto frameSprite = GUISprite::create(kDragonBuffFrameImage);
    // If the image cannot be loaded the strip gets height 0 and the view is still built.
    const int stripHeight = frameSprite ? frameSprite->getImageHeight() : 0;
    // The strip takes the width left after the paddings and S(520). With S(520) equal to 520 and
    // paddings of 10, a view 800 wide leaves 260, while one 500 wide would give -40 and is clamped
    // to 0.
    const int stripWidth =
        std::max(0, view->getWidth() - view->getPaddingLeft() - view->getPaddingRight() - S(520.f));
    view->m_buffList = GUIListPanel::create(true, false);
    view->m_buffList->setSize(stripWidth, stripHeight);
    view->m_buffList->setScrollBarMode(0);
    view->m_buffList->setLeadingEdgeWidgets(nullptr, nullptr);
    view->m_buffList->setEndShadows(nullptr, nullptr);
    view->m_buffList->setContentAlign(kAlignCenterX | kAlignCenterY);
    view->m_buffList->setTarget(view.get(), 0);
    view->m_buffList->setLayoutIgnored(true);
    view->m_buffList->setPosition(view->getWidth() / 2, view->getHeight() - S(20.f), kAlignCenterX | kAlignTop);
    view->addChild(view->m_buffList, 11.f, 0);
    view->m_buffFrame = GUIBuffFrame::createFramedRow(kDragonBuffFrameImage, 2);
    // The buff frame is the list's one item and stays in it; later updates clear and refill the
    // frame, not the list.
    view->m_buffList->addItem(view->m_buffFrame);
    return view;
}

std::shared_ptr<GUIFrame> GUIDragonView::createSlots() {
    auto outer = createLayoutFrame(kLayoutHorizontal, 36, static_cast<float>(S(-4.f)));
    auto inner = createLayoutFrame(kLayoutHorizontal, 20, static_cast<float>(S(6.f)));
    for (const DragonSlotRow& row : kDragonSlots)
        inner->addChild(addSlotCell("dragonSlotMask", row.name, row.image, HeroSlotCell::kBig), 0.f, 0);
    outer->addChild(inner, 0.f, 0);
    // Laid out before it is returned, so create() positions a row whose cells are already
    // arranged.
    outer->updateLayout();
    return outer;
}

// The result points either into the user model or at scratch, so the caller must keep scratch
// alive for as long as it uses the pointer. Scratch stays untouched for the player's own dragon.
const DragonVO* GUIDragonView::shownDragon(bool module, DragonVO& scratch) {
    UserVO* user = World::getInstance()->getUserVO();
    if (!user) return nullptr;
    if (!module) return &user->getDragon();
    scratch.update(user->getPubData().getDragon(), false);
    return &scratch;
}

// Items are refreshed even without a figure; buffs and body are handled only when there is one.
void GUIDragonView::updateFigure() {
    refreshItems();
    if (!m_figure) return;
    DragonVO scratch;
    const DragonVO* dragon = shownDragon(m_otherPlayer, scratch);
    // Cleared before the null check, so that buffs of the dragon shown earlier do not remain when
    // there is no dragon now.
    m_buffFrame->clear();
    if (!dragon) return;
    // Ascending ids; the dragon's buffs cannot be dropped from here.
    for (const auto& entry : dragon->getBuffs()) {
        GUIBuffData buff(entry.second);
        buff.setDenyDrop(true);
        if (m_otherPlayer) buff.setDragon(true);
        m_buffFrame->addBuff(buff);
    }
    // Without a template the figure keeps the body it has.
    if (const BotTpl* tpl = dragon->getTemplate())
        m_figure->setBody(tpl->m_fields.getString(FighterBodyFields::kFightSwfMobile), nullptr);
}

void GUIDragonView::placeFigure() {
    // Dividing by 2.f keeps the half pixel: a width of 801 gives 400.5 before the shift to the
    // right by S(100).
    if (m_figure) m_figure->setPosition(cocos2d::CCPoint(getWidth() / 2.f + S(100.f), 67.f * m_scale));
}

GUIDragonInfoPage::GUIDragonInfoPage(bool module, bool compare, int width, int height)
    : GUICharacterInfoPage(GUIDragonView::create(module, compare, width, height), "idle"),
      m_module(module),
      m_compare(compare) {
    setIcon(kDragonSubPageIcon);
    open();
}

std::shared_ptr<GUIDragonView> GUIDragonInfoPage::getDragonView() const {
    // The base class holds the view under a more general type; the cast gives null if it is not a
    // GUIDragonView.
    return std::dynamic_pointer_cast<GUIDragonView>(getView());
}

void GUIDragonInfoPage::onPageShown() {
    GUICharacterInfoPage::onPageShown();
    // The base page handles the showing first, so the event goes out after its work is done.
    if (m_compare) postDragonPageShown(false, m_module);
}

GUIDragonInfoStatsPage::GUIDragonInfoStatsPage(bool module, bool compare)
    : GUICharacterInfoStatsPage(std::make_shared<GUIDragonStats>(module, compare)),
      m_module(module),
      m_compare(compare) {
    setIcon(kDragonSubPageIcon);
    open();
}

std::shared_ptr<GUIDragonStats> GUIDragonInfoStatsPage::getDragonStats() const {
    return std::dynamic_pointer_cast<GUIDragonStats>(getView());
}

void GUIDragonInfoStatsPage::onPageShown() {
    GUICharacterInfoStatsPage::onPageShown();
    if (m_compare) postDragonPageShown(true, m_module);
}
