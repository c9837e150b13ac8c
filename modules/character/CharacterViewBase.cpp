/*
 * Builds the doll's layers, keeps the figure moving and fills the slot cells from two sets of
 * items. The constructor makes the layers without a picture or a figure; show() loads the
 * background, creates the figure on first use and has updateFigure() dress it, while hide() stops
 * the effect and keeps the figure. Cells enter m_cells through the addSlotCell methods, and
 * refreshItems() then matches worn items to them by slot id. The place string picks both the
 * background and the items, but setPlace() refreshes only the items: the background follows at the
 * next show().
 */
#include "modules/character/CharacterViewBase.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/fighters/BattleSprite.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "effects/particles/MagicEmitter.h"
#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUISimpleGear.h"
#include "modules/character/HeroSlotCell.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {
constexpr PropertyBag::Field kSetHealerItemKindId = 1;  // "healerItemKindId"
constexpr int kDualHandSlotId = 7;
constexpr int kCompareActionMask = 0x350;
// Holds every bit of the compare mask plus 0x404, so compare mode only takes actions away from a
// cell.
constexpr int kPlainActionMask = 0x754;

// False for an unknown template and for items of the healer kind named in the settings.
// compareCell() asks this of both items in a pair, so one healer is enough to skip the comparison.
bool isComparable(const ItemTpl* tpl) {
    if (!tpl) return false;
    const int healer = World::getInstance()->getSettings().m_fields.getInt(kSetHealerItemKindId);
    return tpl->m_fields.getInt(ItemTplBase::kKindId) != healer;
}
}  // namespace

CharacterViewBase::CharacterViewBase(const std::string& place, int width, int height, bool otherPlayer,
                                     bool compare)
    : m_place(place), m_otherPlayer(otherPlayer), m_compare(compare) {
    // The smaller ratio wins, so the doll keeps its proportions and fits both ways: 820 x 402
    // gives min(2, 1) = 1 and a 410 x 402 frame, 205 x 402 gives 0.5 and 205 x 201.
    m_scale = std::min(static_cast<float>(width) / kDesignWidth, static_cast<float>(height) / kDesignHeight);
    setSize(static_cast<int>(kDesignWidth * m_scale), static_cast<int>(kDesignHeight * m_scale));
    const int pad = Gui::Units::S(4.f);
    setPadding(pad, pad, pad, pad);
    // Read after setSize(), so the layers are centred on the scaled frame and not on the size
    // passed in.
    const int w = getWidth();
    const int h = getHeight();

    // The figure is put into this frame, which cuts off whatever reaches past the doll's edges.
    // Layers stack by their number, not by the order of the calls: background 1, figure 2, effect
    // 3, gear 11.
    m_clipFrame = GUIFrame::create(w, h);
    m_clipFrame->setClipping(true, true);
    m_clipFrame->setLayoutIgnored(true);
    addChild(m_clipFrame, 2.f, 0);

    m_background = GUILazySprite::create("", 0.f);
    m_background->setLayoutIgnored(true);
    m_background->setScale(m_scale);
    m_background->setPosition(w / 2, h / 2, Gui::Units::kCentre);
    addChild(m_background, 1.f, 0);

    m_effect = MagicEmitter::create("", 0.f, 0.f);
    if (m_effect) {
        m_effect->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.5f));
        m_effect->setScale(0.5f * m_scale);
        m_effect->setPosition(cocos2d::CCPoint(w / 2.f, h / 2.f));
        cocos2d::CCNode::addChild(m_effect, 3.f);
    }

    m_gear = GUISimpleGear::create(180.f);
    m_gear->setLayoutIgnored(true);
    m_gear->setPosition(w / 2, h / 2, Gui::Units::kCentre);
    addChild(m_gear, 11.f, 0);

    if (!m_otherPlayer) Model::getInstance()->addListener(BusEvent::kPersWindowToggled, this);
    m_background->addListener(GUISprite::kImageChangedEvent, this);
    // Tracks the background registration, so that hide(), show() and the destructor between them
    // add and remove the listener in pairs.
    m_listeningToBackground = true;
}

// Mirrors the constructor: the model registration depends on m_otherPlayer, which must therefore
// not change during the view's life, and the background's on the flag, since hide() may have
// dropped it already.
CharacterViewBase::~CharacterViewBase() {
    if (!m_otherPlayer) Model::getInstance()->removeListener(BusEvent::kPersWindowToggled, this);
    if (m_listeningToBackground) m_background->removeListener(GUISprite::kImageChangedEvent, this);
}

std::string CharacterViewBase::backgroundPathFor(const std::string& place) {
    return place.find("mount") != std::string::npos ? "static/data/gui/userInfo/mountBg.jpg"
                                                     : "static/data/gui/userInfo/userInfoHall.jpg";
}

void CharacterViewBase::show() {
    m_background->load(backgroundPathFor(m_place), 0.f);
    if (!m_listeningToBackground) {
        m_background->addListener(GUISprite::kImageChangedEvent, this);
        m_listeningToBackground = true;
    }
    // Made once and kept through hide(); a later show() only dresses it again through
    // updateFigure(), which is why that call comes last.
    if (!m_figure) {
        m_figure = BattleSprite::create();
        // Anchored at the middle of its lower edge, so the point set by placeFigure() is where the
        // figure stands.
        m_figure->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.f));
        m_figure->setDrawOffset(0, 0);
        m_figure->setScale(m_scale);
        placeFigure();
        m_clipFrame->cocos2d::CCNode::addChild(m_figure, 0.f);
    }
    if (m_effect) {
        m_effect->setEffect("userinfo_bg");
        m_effect->load();
        // A background that already has a size need not be waited for; otherwise the image event
        // in onEvent() sets the same state.
        if (m_background->getWidth() > 0 && m_background->getHeight() > 0) m_effect->setState(1, true);
    }
    updateFigure();
}

// Centres the figure 60 design units above the frame's lower edge: at scale 0.5 that is 30.
void CharacterViewBase::placeFigure() {
    if (m_figure) m_figure->setPosition(cocos2d::CCPoint(getWidth() / 2.f, 60.f * m_scale));
}

void CharacterViewBase::update(float dt) {
    if (m_figure) {
        const int state = m_figure->getState();
        if (state == BattleSprite::kReady) {
            m_gear->setVisible(false);
            // A finished animation is started again, which makes it loop. The name is asked for at
            // each start, so setAnimationName() shows only after the current run ends.
            if (m_figure->isFinished()) m_figure->playAction(getAnimationName(), 0, 0);
        } else if (state == BattleSprite::kFailed) {
            m_gear->setVisible(false);
        } else {
            // Any state other than ready or failed counts as loading and shows the gear; a failed
            // figure hides it, so it does not turn forever.
            m_gear->setVisible(true);
        }
    }
    GUIFrame::update(dt);
}

void CharacterViewBase::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == GUISprite::kImageChangedEvent && sender == m_background.get()) {
        if (m_effect) m_effect->setState(1, true);
    } else if (eventId == BusEvent::kPersWindowToggled) {
        for (const auto& cell : m_cells) cell->updateQuestionIcon();
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void CharacterViewBase::hide() {
    if (m_effect) m_effect->setState(0, false);
    // Without the listener, a background that arrives while the view is hidden cannot switch the
    // effect back on.
    if (m_listeningToBackground) {
        m_background->removeListener(GUISprite::kImageChangedEvent, this);
        m_listeningToBackground = false;
    }
    SkeletonAnimationManager::getInstance()->purgeUnused();
    SkeletonDecorationManager::getInstance()->purgeUnused();
}

// Yields 0 for an unknown template, a missing skills field or one of another type, so 0 does not
// tell these apart from skills that cancel out. Values of 10, 5.5 and -2 score 13.5.
double CharacterViewBase::scoreOf(int itemTplId) {
    const ItemTpl* tpl = World::getInstance()->getItemTpl(itemTplId);
    if (!tpl) return 0;
    auto it = tpl->m_fields.find(ItemTplBase::kSkills);
    if (it == tpl->m_fields.end()) return 0;
    double sum = 0;
    if (const auto* map = core::fieldCast<AmfMap<double>>(&it->second))
        for (const auto& entry : *map) sum += entry.second;
    return sum;
}

void CharacterViewBase::compareCell(HeroSlotCell& cell, const ItemData& item, const CpyItemsCL::Items& compared) {
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(item.getItemTplId());
    if (!isComparable(tpl)) return;
    // The partner is looked up by the slot in the item's template, within the current place only.
    const ItemData other = UserVO::findItemInSlot(tpl->m_fields.getInt(ItemTplBase::kSlotId), m_place, compared);
    if (!isComparable(world->getItemTpl(other.getItemTplId()))) return;
    const double a = scoreOf(item.getItemTplId());
    const double b = scoreOf(other.getItemTplId());
    // Scores of 120 against 100 give 1, 80 against 100 give -1. A tie gives 0: the cell gets the
    // icon value and the compared item, but no text or colour.
    const int result = a > b ? 1 : a < b ? -1 : 0;
    cell.setRewardIcon(result);
    if (result != 0) {
        const bool better = result > 0;
        std::string text;
        std::string colour;
        // The colour takes the viewer's side: a better item is bad news (red) on another player
        // and good news (green) on one's own doll.
        if (m_otherPlayer) {
            text = better ? "Экипированный предмет лучше, чем у вас" : "Экипированный предмет хуже, чем у вас";
            colour = better ? "red" : "green";
        } else {
            text = better ? "Экипированный предмет лучше, чем у сравниваемого персонажа"
                          : "Экипированный предмет хуже, чем у сравниваемого персонажа";
            colour = better ? "green" : "red";
        }
        cell.setCompareText(localize(std::move(text)));
        cell.setCompareColor(Gui::getNamedColor(colour));
    }
    cell.setCompareItem(other);
}

void CharacterViewBase::refreshItems() {
    // Runs before the user test, so the cells take the new place even when there is no user to
    // fill them from.
    for (const auto& cell : m_cells) {
        cell->setSource(m_place);
        cell->clearComparison();
    }
    UserVO* user = World::getInstance()->getUserVO();
    if (!user) return;
    // Copied into a container of the bag's type, so that the two sides can trade roles by
    // reference below. Another player's doll shows the public items against the bag; one's own
    // shows the bag against the public items.
    CpyItemsCL::Items pubItems;
    for (const auto& entry : user->getPubData().getItems()) pubItems.insert(entry);
    const CpyItemsCL::Items& bagItems = user->getBag().getItems();
    const CpyItemsCL::Items& shown = m_otherPlayer ? pubItems : bagItems;
    const CpyItemsCL::Items& compared = m_otherPlayer ? bagItems : pubItems;

    // Needs all three hand cells. Each refresh starts from the two single hands, so they come back
    // once a two-handed item is taken off.
    const bool hands = m_leftHandCell && m_rightHandCell && m_dualHandCell;
    if (hands) {
        m_dualHandCell->setVisible(false);
        m_leftHandCell->setVisible(true);
        m_rightHandCell->setVisible(true);
    }
    for (const auto& entry : shown) {
        const ItemData& item = entry.second;
        // Place 0 means the item is not worn in this view's place.
        if (item.getPlace(m_place) == 0) continue;
        if (item.getSlot() == kDualHandSlotId && hands) {
            m_dualHandCell->setVisible(true);
            m_leftHandCell->setVisible(false);
            m_rightHandCell->setVisible(false);
        }
        auto it = std::find_if(m_cells.begin(), m_cells.end(),
                               [&item](const auto& cell) { return cell->getSlotId() == item.getSlot(); });
        // An item whose slot has no cell in this view is passed over. If two items share a slot,
        // the later one in the container stays in the cell.
        if (it == m_cells.end()) continue;
        HeroSlotCell& cell = **it;
        cell.setItemData(item, 1, 0.f);
        // compareCell() may return without setting anything, so the marks of an earlier item in
        // the same slot must go first.
        cell.clearComparison();
        if (m_compare) compareCell(cell, item, compared);
    }
}

std::shared_ptr<HeroSlotCell> CharacterViewBase::addSlotCell(const std::string& maskName,
                                                             const std::string& slotName,
                                                             const std::string& pictureFile, int cellType) {
    // An empty name stays empty; with the folder in front it would look like a real path.
    return addSlotCellWithPath(maskName, slotName,
                               pictureFile.empty() ? std::string() : "static/data/gui/userInfo/" + pictureFile,
                               cellType);
}

std::shared_ptr<HeroSlotCell> CharacterViewBase::addSlotCellWithPath(const std::string& maskName,
                                                                     const std::string& slotName,
                                                                     const std::string& picturePath, int cellType) {
    auto cell = std::make_shared<HeroSlotCell>(maskName, slotName, picturePath, cellType, m_otherPlayer,
                                               0.95f * m_scale);
    cell->setActionMask(m_compare ? kCompareActionMask : kPlainActionMask);
    // Only registers the cell for refreshItems() and the event handling; the caller still has to
    // add it to a layout.
    m_cells.push_back(cell);
    return cell;
}

std::shared_ptr<GUIFrame> CharacterViewBase::createLayoutFrame(int layoutMode, std::uint32_t alignment,
                                                               float spacing) {
    auto frame = GUIFrame::createAutoSized();
    // The spacing loses its fraction (7.9 becomes 7) and is not scaled here, so callers multiply
    // by the view scale themselves.
    frame->setLayout(layoutMode, static_cast<int>(spacing));
    frame->setLayoutAlign(alignment);
    return frame;
}

void CharacterViewBase::setPlace(const std::string& place) {
    if (place == m_place) return;
    m_place = place;
    refreshItems();
}
