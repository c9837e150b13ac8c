/*
 * Shows a mount on the character figure, with its equipment cells and the time left on it.
 * setMount stores the template and showMountFigure draws it: with its rider and a visible expiry
 * label if it is the active mount, otherwise as a body alone. While the label is visible, update
 * rewrites it from secondsLeft and hides it when no time remains. Model events redraw the figure,
 * and only the player's own view subscribes to them here.
 */
#include "modules/character/GUIMountInfo.h"

#include <cmath>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "effects/fighters/BattleSprite.h"
#include "engine/platform/Platform.h"
#include "core/utils/Hooks.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/character/HeroSlotCell.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// subscribe adds and removes exactly these ids; onEvent has a case for each, so both must change
// together.
constexpr int kMountViewEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kBagItemDropped, BusEvent::kBagItemChanged,
                                    BusEvent::kBuffsChanged};
constexpr PropertyBag::Field kMountPubGender = 7;   // public record "gender"
constexpr PropertyBag::Field kMountBuffExpire = 3;  // "buffs" "expireTime"
constexpr PropertyBag::Field kMountBuffItemTpl = 1; // "buffs" "itemTplId"

struct MountSlot {
    const char* name;
    const char* image;
};
const MountSlot kMountSlots[] = {{"bag", "mountBag.png"},       {"saddle", "mountSaddle.png"},
                                 {"weapon", "mountWeapon.png"}, {"seal", "mountSeal.png"},
                                 {"collar", "mountCollar.png"}, {"bridle", "mountBridle.png"}};

// The public "outward" record as the look model the figure takes.
UserLooks mountRiderLooks(const OutwardLooks& outward) {
    std::vector<core::Amf> ids;
    for (int id : outward.getLookIds()) ids.emplace_back(id);
    core::Amf source(core::AmfKind::Array);
    source["looks"] = core::Amf(ids);
    source["hairColor"] = core::Amf(outward.getHairColor());
    source["skinTint"] = core::Amf(outward.getSkinTint());
    return UserLooks(source);
}

}  // namespace

GUIMountInfo::GUIMountInfo(bool module, bool compare, int width, int height)
    : CharacterViewBase("mount", width, height, module, compare) {
    m_expiryLabel = GUILabel::create("", "static/data/font/large_outlined.fnt", 0, 0, false);
    m_expiryLabel->setColor(Gui::getNamedColor("white"));
    m_expiryLabel->setLayoutIgnored(true);
    // Hidden until showMountFigure finds that the chosen mount is the active one.
    m_expiryLabel->setVisible(false);
    m_expiryLabel->setPosition(S(8.f), getHeight() - S(16.f), kAlignLeft | kAlignTop);
    addChild(m_expiryLabel, 10.f, 0);
    // Only the player's own view gets the equipment cells here.
    if (!module) {
        // Inside a constructor this virtual call runs GUIMountInfo's own version; an override in a
        // derived class would not be reached.
        m_slotsFrame = createSlots();
        m_slotsFrame->setLayoutIgnored(true);
        m_slotsFrame->setPosition(getWidth() / 2, getPaddingBottom(), kAlignCenterX | kAlignBottom);
        addChild(m_slotsFrame, 9.f, 0);
    }
}

GUIMountInfo::~GUIMountInfo() { subscribe(false); }

std::shared_ptr<GUIFrame> GUIMountInfo::createSlots() {
    auto outer = createLayoutFrame(kLayoutHorizontal, kAlignLeft | kAlignBottom, S(-4.f));
    auto row = createLayoutFrame(kLayoutHorizontal, kAlignLeft | kAlignTop, S(6.f));
    for (const MountSlot& slot : kMountSlots)
        row->addChild(addSlotCell("mountSlotMask", slot.name, slot.image, HeroSlotCell::kBig), 0.f, 0);
    outer->addChild(row, 0.f, 0);
    return outer;
}

void GUIMountInfo::subscribe(bool on) {
    // Makes repeated calls harmless: show twice registers once, and the destructor after hide does
    // nothing.
    if (on == m_subscribed) return;
    m_subscribed = on;
    for (int id : kMountViewEvents) {
        if (on)
            Model::getInstance()->addListener(id, this);
        else
            Model::getInstance()->removeListener(id, this);
    }
}

void GUIMountInfo::show() {
    if (!m_otherPlayer) subscribe(true);
    CharacterViewBase::show();
}

void GUIMountInfo::hide() {
    CharacterViewBase::hide();
    // Also stops update from rewriting the text, until showMountFigure makes the label visible
    // again.
    m_expiryLabel->setVisible(false);
    subscribe(false);
}

void GUIMountInfo::updateFigure() {
    showMountFigure();
    refreshItems();
}

void GUIMountInfo::setMount(const MountTpl& tpl) {
    // Templates are told apart by id alone: one with the current id is ignored even if its other
    // fields differ.
    if (tpl.getId() == m_mount.getId()) return;
    m_mount = tpl;
    showMountFigure();
}

const std::string& GUIMountInfo::bodyFor(const MountTpl& tpl, int gender) {
    // Any gender other than the enum's male value gets the female body.
    const int male = World::getInstance()->getEnumValue("gender", "male");
    return gender == male ? tpl.getMaleUISwfMobile() : tpl.getFemaleUISwfMobile();
}

void GUIMountInfo::showMountFigure() {
    UserVO* user = World::getInstance()->getUserVO();
    // Id 0 stands for no mount chosen; the figure and the label are then left as they are.
    if (!m_figure || m_mount.getId() == 0 || !user) return;
    const UserFullPubData& pub = user->getPubData();
    const int gender = m_otherPlayer ? pub.m_fields.getInt(kMountPubGender) : user->getGender();
    const std::string& body = bodyFor(m_mount, gender);
    // The active mount comes from the public record for another player and from the running buffs
    // for the own one, which is why a buff change redraws the figure.
    const int active = m_otherPlayer ? pub.getMountId() : user->getMountIdFromBuffs();
    if (m_mount.getId() == active) {
        if (m_otherPlayer) {
            const std::map<int, int> parts(pub.getParts().begin(), pub.getParts().end());
            m_figure->setCharacter(gender, mountRiderLooks(pub.getOutward()), parts, body, nullptr);
        } else {
            m_figure->setCharacter(gender, user->getLooks(), user->getParts(), body, nullptr);
        }
        // Turned on without looking at the time left; the next update fills in the text or hides
        // the label again.
        m_expiryLabel->setVisible(true);
    } else {
        m_figure->setBody(body, nullptr);
        m_expiryLabel->setVisible(false);
    }
}

// Whole seconds until the buff of the mount's item ends. The result is 0 without a user, a
// matching buff or an expire time, and also once the time is over, so callers need no separate
// error case.
int GUIMountInfo::secondsLeft() const {
    UserVO* user = World::getInstance()->getUserVO();
    if (!user) return 0;
    const int itemTplId = m_mount.getItemTplId();
    const BuffData* buff = nullptr;
    if (m_otherPlayer) {
        // Another player's saddle: that player's own buff, not the viewer's.
        for (const auto& entry : user->getPubData().getBuffs())
            if (entry.second.m_fields.getInt(kMountBuffItemTpl) == itemTplId) {
                buff = &entry.second;
                break;
            }
    } else {
        buff = user->findBuffByItemTpl(itemTplId);
    }
    if (!buff || !buff->m_fields.count(kMountBuffExpire)) return 0;
    // The fraction is cut off: 90.7 seconds give 90, and 0.6 gives 0, which already counts as
    // over.
    const double left = std::trunc(buff->m_fields.getDouble(kMountBuffExpire) - Utils::serverTime());
    return left > 0 ? Utils::serverInt(left) : 0;
}

void GUIMountInfo::update(float dt) {
    if (m_expiryLabel && m_expiryLabel->isVisible()) {
        const int left = secondsLeft();
        if (left > 0)
            m_expiryLabel->setText(localize("Истекает через") + ": " + Utils::formatDuration(left, true, 2));
        else
            m_expiryLabel->setVisible(false);
    }
    CharacterViewBase::update(dt);
}

void GUIMountInfo::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kUserInfoApplied:
        case BusEvent::kBagItemChanged:
        case BusEvent::kBagItemDropped:
            // A bag or user info change can touch the cells as well as the figure, while a buff
            // change below redraws the figure only.
            refreshItems();
            showMountFigure();
            break;
        case BusEvent::kBuffsChanged: showMountFigure(); break;
        default: break;
    }
    CharacterViewBase::onEvent(eventId, sender, params);
}
