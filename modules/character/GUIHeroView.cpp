/*
 * Lays out the slot cells around the character figure and keeps both in step with the user model.
 * create makes the ring avatar, then the cells, then for another player the buff strip;
 * createSlots also positions the avatar, so this order matters. show registers for model events
 * and hide removes them. In between, those events lead to updateFigure, which reloads the items,
 * dresses the figure from the own or the public record and, for another player, refills the buffs.
 */
#include "modules/character/GUIHeroView.h"

#include <cmath>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "effects/fighters/BattleSprite.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/buffs/GUIBuffData.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/character/HeroSlotCell.h"
#include "records/OutwardLooks.h"
#include "user/UserLooks.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// show, hide and the destructor walk this list, but onEvent names the same ids itself. A new id
// has to go into both places, or its event will not call updateFigure.
constexpr int kHeroViewEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped};
constexpr PropertyBag::Field kPubNick = 2;    // public record "nick"
constexpr PropertyBag::Field kPubGender = 7;  // public record "gender"
constexpr PropertyBag::Field kBuffExpire = 3; // "buffs" "expireTime"
const char* const kBuffFrameImage = "static/data/gui/toppanel/buff_frame.png";

// How createSlots places a cell: kBottom advances along the bottom edge, kAbove reuses the x of
// the last kBottom row, kLeft and kRight stack upwards from just above the bottom row.
enum class Place { kBottom, kAbove, kLeft, kRight };

// One cell of the layout. The name is also the key of the lookup map in createSlots, so it must be
// unique; the image may be empty, as for dualHand.
struct SlotRow {
    const char* name;
    const char* image;
    int type;
    Place place;
};

// Bottom row left to right ("above" cells stand on the bottom cell before them), then the two
// columns from the bottom up.
const SlotRow kSlots[] = {
    {"ring1", "ring_01.png", HeroSlotCell::kSmall, Place::kBottom},
    {"ring2", "ring_01.png", HeroSlotCell::kSmall, Place::kBottom},
    {"bag1", "bag_01.png", HeroSlotCell::kSmall, Place::kBottom},
    {"mech", "mech.png", HeroSlotCell::kSmall, Place::kAbove},
    {"bag2", "bag_01.png", HeroSlotCell::kSmall, Place::kBottom},
    {"tool", "tool.png", HeroSlotCell::kSmall, Place::kAbove},
    {"dualHand", "", HeroSlotCell::kLong, Place::kBottom},
    {"rightHand", "righthand.png", HeroSlotCell::kBig, Place::kBottom},
    {"leftHand", "lefthand.png", HeroSlotCell::kBig, Place::kBottom},
    {"morok1", "morok1.png", HeroSlotCell::kSmall, Place::kBottom},
    {"belt1", "belt_02.png", HeroSlotCell::kSmall, Place::kAbove},
    {"morok2", "morok2.png", HeroSlotCell::kSmall, Place::kBottom},
    {"belt2", "belt_03.png", HeroSlotCell::kSmall, Place::kAbove},
    {"ear1", "ear_02.png", HeroSlotCell::kSmall, Place::kBottom},
    {"ear2", "ear_02.png", HeroSlotCell::kSmall, Place::kBottom},
    {"brace", "brace.png", HeroSlotCell::kBig, Place::kLeft},
    {"boot", "boot.png", HeroSlotCell::kBig, Place::kLeft},
    {"glove", "glove.png", HeroSlotCell::kBig, Place::kLeft},
    {"shoulder", "shoulder.png", HeroSlotCell::kBig, Place::kLeft},
    {"head", "head.png", HeroSlotCell::kBig, Place::kLeft},
    {"regal1", "regal1.png", HeroSlotCell::kBig, Place::kLeft},
    {"accessory", "accessory.png", HeroSlotCell::kBig, Place::kRight},
    {"trousers", "trousers.png", HeroSlotCell::kBig, Place::kRight},
    {"body", "body.png", HeroSlotCell::kBig, Place::kRight},
    {"amulet", "amulet.png", HeroSlotCell::kBig, Place::kRight},
    {"neck", "chain.png", HeroSlotCell::kBig, Place::kRight},
    {"regal2", "regal2.png", HeroSlotCell::kBig, Place::kRight},
};

std::map<int, int> partsOf(const std::map<int, int>& parts) { return parts; }

// The public "outward" record as the look model the figure takes.
UserLooks looksOf(const OutwardLooks& outward) {
    std::vector<core::Amf> ids;
    for (int id : outward.getLookIds()) ids.emplace_back(id);
    // UserLooks is built from a keyed record here, so the public values are packed under the names
    // looks, hairColor and skinTint first.
    core::Amf source(core::AmfKind::Array);
    source["looks"] = core::Amf(ids);
    source["hairColor"] = core::Amf(outward.getHairColor());
    source["skinTint"] = core::Amf(outward.getSkinTint());
    return UserLooks(source);
}

// What the figure is dressed from; an unchanged dress is not set again (no new body load).
std::string dressKey(int gender, const UserLooks& looks, const std::map<int, int>& parts) {
    // Gender 1, hair 3, tint 2, looks 10 and 11 and part 4 with value 7 give 1|3|2|10,11,|4:7, as
    // the key. The separators keep looks 1, 11 apart from looks 11, 1 or 111.
    std::string key = std::to_string(gender) + "|" + std::to_string(looks.getHairColor()) + "|" +
                      std::to_string(looks.getSkinTint()) + "|";
    for (int id : looks.getLookIds()) key += std::to_string(id) + ",";
    key += "|";
    for (const auto& part : parts) key += std::to_string(part.first) + ":" + std::to_string(part.second) + ",";
    return key;
}

}  // namespace

GUIHeroView::GUIHeroView(int width, int height, bool otherPlayer, bool compare)
    : CharacterViewBase("slots", width, height, otherPlayer, compare) {}

GUIHeroView::~GUIHeroView() {
    // Covers a view destroyed while still shown; after hide the listeners are already gone.
    if (m_shown)
        for (int id : kHeroViewEvents) Model::getInstance()->removeListener(id, this);
}

std::shared_ptr<GUIHeroView> GUIHeroView::create(int width, int height, bool otherPlayer, bool compare) {
    auto view = std::make_shared<GUIHeroView>(width, height, otherPlayer, compare);
    view->m_ringAvatar = GUISpriteButton::create("static/data/gui/userInfo/ringAvatar.png");
    view->m_ringAvatar->setLayoutIgnored(true);
    view->m_ringAvatar->setTarget(view.get(), 0);
    view->addChild(view->m_ringAvatar, 10.f, 0);

    // Called on the finished object and after the avatar exists, because createSlots sets the
    // avatar's position and skips it when the pointer is null.
    view->m_slotsFrame = view->createSlots();
    view->m_slotsFrame->setLayoutIgnored(true);
    view->m_slotsFrame->setPosition(view->getWidth() / 2, view->getPaddingBottom(), kAlignCenterX | kAlignBottom);
    view->addChild(view->m_slotsFrame, 9.f, 0);

    if (otherPlayer) {
        // This sprite serves only to measure the strip's height; if it can't be created the height
        // is 0.
        auto frameSprite = GUISprite::create(kBuffFrameImage);
        const int stripHeight = frameSprite ? frameSprite->getImageHeight() : 0;
        // Room left beside a fixed 520 design units, never negative. If S(520) is 520 and both
        // paddings are 10, a view 900 wide gets a strip of 360 and one 500 wide gets 0.
        const int stripWidth =
            std::max(0, view->getWidth() - view->getPaddingLeft() - view->getPaddingRight() - S(520.f));
        view->m_buffList = GUIListPanel::create(true, false);
        view->m_buffList->setSize(stripWidth, stripHeight);
        view->m_buffList->setTarget(view.get(), 0);
        view->m_buffList->setContentAlign(kAlignCenterX | kAlignCenterY);
        view->m_buffList->setLayoutIgnored(true);
        view->m_buffList->setPosition(view->getWidth() / 2, view->getHeight() - S(20.f), kAlignCenterX | kAlignTop);
        view->addChild(view->m_buffList, 11.f, 0);
        view->m_buffFrame = GUIBuffFrame::createFramedRow(kBuffFrameImage, 2);
        view->m_buffList->addItem(view->m_buffFrame);
    }
    return view;
}

std::shared_ptr<GUIFrame> GUIHeroView::createSlots() {
    const int gap = S(kCellGap);
    auto frame = GUIFrame::create(0, 0);
    std::map<std::string, std::shared_ptr<HeroSlotCell>> cells;
    // All cells are created before any is placed, since the later passes look them up by name and
    // use each other's sizes.
    for (const SlotRow& row : kSlots) {
        auto cell = addSlotCell("slotMask", row.name, row.image, row.type);
        cells[row.name] = cell;
        frame->addChild(cell, 0.f, 0);
    }
    m_dualHandCell = cells["dualHand"];
    m_rightHandCell = cells["rightHand"];
    m_leftHandCell = cells["leftHand"];
    // The two-handed cell starts hidden because it shares its place with the right hand cell.
    m_dualHandCell->setVisible(false);

    int x = 0;
    std::shared_ptr<HeroSlotCell> previous;
    for (const SlotRow& row : kSlots) {
        const auto& cell = cells[row.name];
        if (row.place == Place::kAbove) {
            // Relies on the row order: mech stands on bag1 and tool on bag2 because each follows
            // its carrier in kSlots. An above row in first place would find no previous cell.
            cell->setPosition(previous->getX(), previous->getHeight() + gap, kAlignLeft | kAlignBottom);
        } else if (row.place == Place::kBottom) {
            if (std::string(row.name) == "leftHand") x = m_rightHandCell->getX() + m_rightHandCell->getWidth() + gap;
            cell->setPosition(x, 0, kAlignLeft | kAlignBottom);
            // dualHand does not move x, so rightHand starts at the same x. For other cells the
            // negative gap makes neighbours overlap: with a gap of -4, a cell 50 wide at x 0 puts
            // the next one at 46.
            if (std::string(row.name) != "dualHand") x += cell->getWidth() + gap;
            previous = cell;
        }
    }
    // ear2 is the last cell of the bottom row, so its right edge is the width of the whole frame
    // and its height sets where both side columns begin. A new bottom cell after it would have to
    // take over this role.
    const auto& ear2 = cells["ear2"];
    const int right = ear2->getX() + ear2->getWidth();
    const int y0 = ear2->getHeight() + gap;
    int leftY = y0;
    int rightY = y0;
    for (const SlotRow& row : kSlots) {
        const auto& cell = cells[row.name];
        if (row.place == Place::kLeft) {
            cell->setPosition(0, leftY, kAlignLeft | kAlignBottom);
            leftY += cell->getHeight() + gap;
        } else if (row.place == Place::kRight) {
            cell->setPosition(right, rightY, kAlignRight | kAlignBottom);
            rightY += cell->getHeight() + gap;
        }
    }
    // regal1 is the last kLeft row, hence the top of the left column, and its upper edge gives the
    // frame height. The right column is not measured.
    const auto& regal1 = cells["regal1"];
    frame->setSize(right, regal1->getY() + regal1->getHeight());

    if (m_ringAvatar)
        m_ringAvatar->setPosition(cells["regal2"]->getWidth() + S(12.f), getHeight() - S(64.f), kAlignLeft | kAlignTop);
    return frame;
}

std::shared_ptr<HeroSlotCell> GUIHeroView::findCell(const std::string& slotName) const {
    // The two-handed cell is answered from its own pointer and left out of the loop, so a search
    // for another name can't return it.
    if (slotName == "dualHand") return m_dualHandCell;
    for (const auto& cell : m_cells)
        if (cell != m_dualHandCell && cell->getSlotName() == slotName) return cell;
    return nullptr;
}

void GUIHeroView::updateFigure() {
    // Runs before the checks below, so the items are refreshed even when there is no figure to
    // dress.
    refreshItems();
    UserVO* user = World::getInstance()->getUserVO();
    if (!m_figure || !user) return;
    if (!m_otherPlayer) {
        dress(user->getGender(), user->getLooks(), partsOf(user->getParts()));
        // requestProfile sends nothing for an empty nick, so the avatar is hidden in that case.
        if (m_ringAvatar) m_ringAvatar->setVisible(!user->getNick().empty());
        return;
    }
    const UserFullPubData& pub = user->getPubData();
    std::map<int, int> parts(pub.getParts().begin(), pub.getParts().end());
    dress(pub.m_fields.getInt(kPubGender), looksOf(pub.getOutward()), parts);
    if (m_ringAvatar) m_ringAvatar->setVisible(!pub.m_fields.getString(kPubNick).empty());
    // Reached only for another player; the own view has returned above and has no buff strip.
    refreshBuffs();
}

void GUIHeroView::dress(int gender, const UserLooks& looks, const std::map<int, int>& parts) {
    std::string key = dressKey(gender, looks, parts);
    // The figure's address is compared along with the key: a newly created figure must be dressed
    // even if the outfit is the same. The stored pointer is only compared, not used to reach the
    // figure.
    if (key == m_dressKey && m_dressedFigure == m_figure.get()) return;
    m_dressKey = std::move(key);
    m_dressedFigure = m_figure.get();
    m_figure->setCharacter(gender, looks, parts, "", nullptr);
}

void GUIHeroView::refreshBuffs() {
    // create makes the strip for another player only, so it is null on the player's own view.
    if (!m_buffFrame) return;
    UserVO* user = World::getInstance()->getUserVO();
    // Cleared before the user check, so that no old buffs stay when the user is gone.
    m_buffFrame->clear();
    if (!user) return;
    const double now = getServerTime();
    for (const auto& entry : user->getPubData().getBuffs()) {
        const BuffData& buff = entry.second;
        // A missing or zero expire time means no end, and the buff is kept. With now at 100, an
        // end of 101.5 leaves 1 and is shown, while 100.9 leaves 0 and is skipped.
        const double end = buff.m_fields.count(kBuffExpire) ? buff.m_fields.getDouble(kBuffExpire) : 0.0;
        // The time left is cut to whole seconds: an end under a second ahead is over.
        if (end != 0.0 && std::trunc(end - now) <= 0.0) continue;
        m_buffFrame->addBuff(GUIBuffData(buff));
    }
}

void GUIHeroView::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The click is used up here; other widget events go on to the base class.
    if (sender && sender == m_ringAvatar.get() && code == kUiClicked) {
        requestProfile();
        return;
    }
    CharacterViewBase::onWidgetEvent(sender, eventId, code, point);
}

// Asks for the public data of the player on this side: the own nick or the one in the public
// record. An empty nick sends no request.
void GUIHeroView::requestProfile() {
    UserVO* user = World::getInstance()->getUserVO();
    if (!user) return;
    const std::string own = user->getNick();
    const std::string other = user->getPubData().m_fields.count(kPubNick) ? user->getPubData().m_fields.getString(kPubNick)
                                                                           : std::string();
    const std::string nick = m_otherPlayer ? other : own;
    if (nick.empty()) return;
    if (!m_compare) {
        user->requestUserPubData(nick, false);
        return;
    }
    const std::string otherSide = m_otherPlayer ? own : other;
    // In compare mode the request goes out only if the two sides are different players: own A
    // against other B asks, A against A does not. The second argument is true in this mode only.
    if (nick != otherSide) user->requestUserPubData(nick, true);
}

void GUIHeroView::show() {
    // The flag keeps a repeated show from registering the listeners twice, and lets hide and the
    // destructor remove them only when they were added.
    if (!m_shown)
        for (int id : kHeroViewEvents) Model::getInstance()->addListener(id, this);
    m_shown = true;
    CharacterViewBase::show();
}

void GUIHeroView::hide() {
    if (m_shown)
        for (int id : kHeroViewEvents) Model::getInstance()->removeListener(id, this);
    m_shown = false;
    CharacterViewBase::hide();
}

void GUIHeroView::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The base class receives the event in either case, after the figure and items have been
    // updated.
    if (m_shown && (eventId == BusEvent::kUserInfoApplied || eventId == BusEvent::kBagItemChanged ||
                    eventId == BusEvent::kBagItemDropped))
        updateFigure();
    CharacterViewBase::onEvent(eventId, sender, params);
}
