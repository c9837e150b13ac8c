/*
 * Shows one equipment slot and decides what a click on it does. The constructor turns the mask and
 * slot names into a numeric slot id, picks the background by cell type and calls setPicture, which
 * adds the question icon along with the first picture. A click reaches activate, which opens the
 * item card with the result of buildInfoParams or, for an empty slot, a popup made from what
 * collectSlotTemplates finds. The comparison setters store each value twice, in a member for the
 * card and in the alternate parameters through changeAltParams, and clearComparison has to undo
 * both.
 */
#include "modules/character/HeroSlotCell.h"

#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "modules/bank/GUIEmptySlotDescrWindow.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {
constexpr PropertyBag::Field kCellSetSurvival = 86;  // "survival"
constexpr int kCellDualHandId = 7;

bool survivalOn() {
    return World::getInstance()->getSettings().m_fields.getDouble(kCellSetSurvival) > 0;
}
}  // namespace

// A type other than kSmall or kLong gets the big background, whereas questionIconPathOf returns an
// empty path for an unknown type. The strings are static, so the returned references stay valid.
const std::string& HeroSlotCell::backgroundPathOf(int cellType) {
    static const std::string small = "static/data/gui/userInfo/cellSmall.png";
    static const std::string big = "static/data/gui/userInfo/cellBig.png";
    static const std::string wide = "static/data/gui/userInfo/cellLong.png";
    return cellType == kSmall ? small : cellType == kLong ? wide : big;
}

const std::string& HeroSlotCell::questionIconPathOf(int cellType) {
    static const std::string small = "static/data/gui/slots/smallQuestionIcon.png";
    static const std::string big = "static/data/gui/slots/bigQuestionIcon.png";
    static const std::string none;
    if (cellType == kSmall) return small;
    if (cellType == kBig || cellType == kLong) return big;
    return none;
}

HeroSlotCell::HeroSlotCell(const std::string& maskName, const std::string& slotName,
                           const std::string& picturePath, int cellType, bool otherPlayer, float scale)
    : GUIItemCell("", "slots", Gui::getItemInfoOverlayPath()),
      m_maskName(maskName),
      m_scale(scale),
      m_cellType(cellType),
      m_otherPlayer(otherPlayer) {
    // "dualHand" takes the name "leftHand" with its own fixed id. The cell therefore shares the
    // left hand's entry in the user's slot settings, while the template look-up still uses id 7.
    if (slotName == "dualHand") {
        m_slotName = "leftHand";
        m_slotId = kCellDualHandId;
    } else {
        m_slotName = slotName;
        m_slotId = World::getInstance()->getEnumValue(maskName, slotName);
    }
    setBackground(backgroundPathOf(cellType), m_scale);
    if (cellType == kLong) setUseWeaponPicture(true);
    // setPicture centres its sprites on the current width and height and reads the mask and slot
    // names, so the names and the background are set before it.
    setPicture(picturePath);
    setCountVisible(false);
    setInteractive(true);
}

HeroSlotCell::~HeroSlotCell() = default;

void HeroSlotCell::setPicture(const std::string& path) {
    // Later calls only load another image into the existing sprite; scale, position and question
    // icon stay as the first call left them.
    if (m_picture) {
        m_picture->load(path, 0.f);
        return;
    }
    m_picture = GUILazySprite::create(path, 0.f);
    m_picture->setLayoutIgnored(true);
    m_picture->setScale(m_scale);
    m_picture->setPosition(getWidth() / 2, getHeight() / 2, Gui::Units::kCentre);
    addChild(m_picture, 0.f, 0);
    // This is the one place that creates the icon. If the slot is not new or survival is on at
    // this moment, m_questionIcon stays null and updateQuestionIcon has nothing to show later.
    if (!m_otherPlayer && !survivalOn() && isSlotNew()) {
        m_questionIcon = GUISprite::create(questionIconPathOf(m_cellType));
        m_questionIcon->setLayoutIgnored(true);
        m_questionIcon->setScale(m_scale);
        m_questionIcon->setPosition(getWidth() / 2, getHeight() / 2, Gui::Units::kCentre);
        addChild(m_questionIcon, 0.f, 0);
        updateQuestionIcon();
    }
}

bool HeroSlotCell::isSlotNew() const {
    UserVO* user = World::getInstance()->getUserVO();
    return user && user->slotsSettingLacks(m_maskName, m_slotName);
}

bool HeroSlotCell::questionIconsAllowed() const {
    UserVO* user = World::getInstance()->getUserVO();
    // Survival is tested where the icon is created, not here. A missing user does not forbid
    // icons, but isSlotNew is then false, so the icon stays hidden.
    return !m_otherPlayer && !(user && user->isInWellFightBattleground());
}

void HeroSlotCell::updateQuestionIcon() {
    if (m_questionIcon) m_questionIcon->setVisible(questionIconsAllowed() && isSlotNew());
}

// The mask name picks the look-up, except for the ship slot, which is recognised by its slot name.
// The final return gives true with an empty list, so activate still opens the popup, with no
// templates.
bool HeroSlotCell::collectSlotTemplates(std::vector<const Slot*>& out) const {
    World* world = World::getInstance();
    auto single = [&out](const Slot* slot) {
        if (slot) out.push_back(slot);
        return slot != nullptr;
    };
    if (m_maskName == "slotMask") {
        out = world->findSlotsByMaskBits(m_slotId);
        return !out.empty();
    }
    if (m_maskName == "dragonSlotMask") return single(world->findSlotByDragonMask(m_slotId));
    if (m_maskName == "mountSlotMask") return single(world->findSlotByMountMask(m_slotId));
    if (m_slotName == "shipSlot") return single(world->findSlotByShipMask(m_slotId));
    if (m_maskName == "dragonformSlotMask") return single(world->findSlotByDragonFormMask(m_slotId));
    return true;  // no row: an empty list
}

void HeroSlotCell::activate() {
    UserVO* user = World::getInstance()->getUserVO();
    // The first click marks the slot as seen before any of the returns below, whether or not a
    // card or popup follows.
    if (m_questionIcon && m_questionIcon->isVisible()) {
        m_questionIcon->setVisible(false);
        if (user) user->setSlotsSetting(m_maskName, m_slotName);
    }
    if (getItemId() != 0) {
        showItemInfo();
        return;
    }
    // Another player's empty slots ignore the click, apart from the ship slot.
    if (m_otherPlayer && m_slotName != "shipSlot") return;
    if (survivalOn() || (user && user->isInWellFightBattleground())) return;
    std::vector<const Slot*> slots;
    if (!collectSlotTemplates(slots)) return;
    std::vector<Slot> templates;
    // The window receives copies of the records, not the pointers from the look-up.
    for (const Slot* slot : slots) templates.push_back(*slot);
    auto gui = World::getInstance()->getMainGUI();
    if (!gui) return;
    auto window = std::make_shared<GUIEmptySlotDescrWindow>(templates);
    // shared_from_this needs the cell to be owned by a shared_ptr already.
    gui->showPopup(PopupRequest(Gui::kPopupHeroSlot, window,
                                std::static_pointer_cast<GUIWidget>(shared_from_this())));
}

EventParams HeroSlotCell::buildInfoParams() const {
    EventParams params{{"place", getSource()},
                       {"itemTplId", getItemId()},
                       {"itemData", getItemData()},
                       {"npcItem", m_npcItem},
                       {"maxLevel", getLevel()},
                       {"msgText", m_compareText},
                       {"msgColor", m_compareColor}};
    // The key is left out when nothing is compared, so its presence means there is an item.
    if (!m_compareItem.isEmpty()) params["compareItem"] = m_compareItem;
    return params;
}

void HeroSlotCell::showItemInfo() {
    if (auto gui = World::getInstance()->getMainGUI()) gui->showItemInfo(buildInfoParams());
}

void HeroSlotCell::setSource(const std::string& place) {
    GUIItemCell::setSource(place);
    setInteractive(true);
}

void HeroSlotCell::setCompareItem(const ItemData& item) {
    m_compareItem = item;
    // The lambda holds the argument by reference, so it must run before this setter returns. The
    // text and colour setters rely on the same rule.
    changeAltParams([&item](EventParams& params) { params["compareItem"] = item; });
}

void HeroSlotCell::setCompareText(const std::string& text) {
    m_compareText = text;
    changeAltParams([&text](EventParams& params) { params["compareText"] = text; });
}

void HeroSlotCell::setCompareColor(const cocos2d::ccColor3B& color) {
    m_compareColor = color;
    // The colour travels as three integers: {67, 95, 0} becomes R 67, G 95 and B 0.
    changeAltParams([&color](EventParams& params) {
        params["compareTextColorR"] = static_cast<int>(color.r);
        params["compareTextColorG"] = static_cast<int>(color.g);
        params["compareTextColorB"] = static_cast<int>(color.b);
    });
}

void HeroSlotCell::clearComparison() {
    m_compareText.clear();
    m_compareColor = cocos2d::ccColor3B{0, 0, 0};
    m_compareItem.reset();
    setRewardIcon(0);
    // The keys are erased, not blanked, and the list must cover every key the three setters write.
    changeAltParams([](EventParams& params) {
        for (const char* key :
             {"compareItem", "compareText", "compareTextColorR", "compareTextColorG", "compareTextColorB"})
            params.erase(key);
    });
}
