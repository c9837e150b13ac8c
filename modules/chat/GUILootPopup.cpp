/*
 * Shows the party's members as clickable rows and turns a click into a loot drop for the chosen
 * nick. A rebuild fills the rows and the nick list in step, so the id a row reports is the index
 * of its nick. The loot line is held weakly and looked up again for placing and for each click, so
 * the popup copes with a line that has gone. The line has to be set before opening, because
 * opening is what rebuilds and places the popup.
 */
#include "modules/chat/GUILootPopup.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/party_loot/GUIPartyItem.h"
#include "records/PartyRecords.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace lootpopup {

constexpr const char* kPanelTiles = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";
constexpr const char* kRowTiles = "static/data/gui/tilesets/general/chat_users/chatUserItem_";
constexpr const char* kArrowImage = "static/data/gui/map/back_teleport_arrow_right.png";
constexpr const char* kSeparatorImage = "static/data/gui/separators/horizontal_yellow.png";
constexpr PropertyBag::Field kNick = 2;
constexpr PropertyBag::Field kOnline = 16;
// "nick", "level", "rank", "rank2", "kind", "clan", "injured", "leader".
constexpr PropertyBag::Field kCopiedFields[] = {2, 4, 5, 6, 8, 11, 12, 15};

}  // namespace lootpopup

// The arrow is added before the panel, which puts it on the left in the horizontal layout, and the
// negative spacing makes the two overlap slightly. The closing rebuild has no loot line yet, so it
// fills the rows but sets no position.
GUILootPopup::GUILootPopup() : MainScreen::RecordableWindow<GUIFrame>("GUILootPopup") {
    setName("GUILootPopup");
    setRaiseOnActivate(true);
    m_listFrame = GUIFrame::createAutoSized();
    m_listFrame->setLayout(kLayoutVertical, 0);
    m_listFrame->setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    if (auto tiles = Tileset::create(0, lootpopup::kPanelTiles, 8)) m_listFrame->addDecoration(tiles);
    auto arrow = GUILazySprite::create(lootpopup::kArrowImage, 0.f);
    arrow->setFlipX(true);
    m_arrowFrame = GUIFrame::createAutoSized();
    m_arrowFrame->setLayout(kLayoutVertical, 0);
    m_arrowFrame->addChild(arrow);
    addChild(m_arrowFrame);
    addChild(m_listFrame);
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, -S(2.f));
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setLayoutIgnored(true);
    rebuild();
}

// Rows point back at the popup as their click target. Clearing that keeps a row still held
// elsewhere from calling a destroyed popup.
GUILootPopup::~GUILootPopup() {
    if (m_listFrame)
        for (const auto& row : m_listFrame->getChildren())
            if (auto widget = std::dynamic_pointer_cast<GUIWidget>(row)) widget->setTarget(nullptr, 0);
}

void GUILootPopup::setItem(const std::shared_ptr<GUIPartyItem>& item) {
    logCall("setItem");
    m_item = item;
}

// Fields missing from the party record stay missing in the result instead of being filled with
// defaults. Online is not copied but set to true, so it says nothing about the member's real
// state.
BaseUser GUILootPopup::partyMemberToUser(const BaseUser& member) {
    BaseUser user;
    for (PropertyBag::Field field : lootpopup::kCopiedFields) {
        auto it = member.m_fields.find(field);
        if (it != member.m_fields.end()) user.m_fields[field] = it->second;
    }
    user.m_fields[lootpopup::kOnline] = true;
    return user;
}

void GUILootPopup::rebuild() {
    // The targets are cleared before the rows are removed, for the same reason as in the
    // destructor.
    for (const auto& row : m_listFrame->getChildren())
        if (auto widget = std::dynamic_pointer_cast<GUIWidget>(row)) widget->setTarget(nullptr, 0);
    m_listFrame->removeAllChildren(true);
    m_nicks.clear();
    World* world = World::getInstance();
    const UserVO* me = world ? world->getUserVO() : nullptr;
    const int rowWidth = S(560.f);
    if (me) {
        int index = 0;
        for (const BaseUser& member : me->getParty().getMembers()) {
            const BaseUser user = partyMemberToUser(member);
            // Must stay paired with the row id given below: the third member is m_nicks[2] and its
            // row reports 2.
            m_nicks.push_back(user.m_fields.getString(lootpopup::kNick));
            auto line = GUIChatUser::create(user, 1, Gui::getNormalFontPath(), S(820.f), 0);
            // The line takes no input itself, so that the click reaches the row, which carries the
            // id.
            line->setInteractive(false);
            auto tiles = Tileset::create(1, lootpopup::kRowTiles, 8);
            int height = 0;
            if (tiles) {
                tiles->computeBorders();
                height = tiles->getBordersHeight();
            }
            // Without the row pictures the row is as high as its line.
            if (height <= 0) height = line->getHeight();
            auto row = GUIFrame::create(rowWidth, height);
            if (tiles) row->addDecoration(tiles);
            row->setLayout(kLayoutHorizontal, S(10.f));
            row->setLayoutAlign(kAlignLeft | kAlignCenterY);
            row->setPadding(S(10.f), 0, 0, 0);
            row->addChild(line);
            row->setIgnoreInput(false);
            row->setTarget(this, index++);
            m_listFrame->addChild(row);
        }
    }
    // Added last, since the vertical layout stacks upward and the heading belongs on top.
    auto heading = GUIFrame::createAutoSized();
    heading->setLayout(kLayoutVertical, S(20.f));
    heading->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    heading->setPadding(0, S(20.f), 0, S(20.f));
    auto separator = GUISeparator::create(lootpopup::kSeparatorImage, rowWidth, false);
    heading->addChild(separator);
    auto label = GUILabel::create(Utils::localizeText("Укажите получателя") + ":", Gui::getNormalFontPath(), 0, 0,
                                  false);
    label->setColor(Gui::getNamedColor("standart"));
    heading->addChild(label);
    m_listFrame->addChild(heading);
    // The layout has to be current before the inner height is used for placing.
    updateLayout();

    const std::shared_ptr<GUIPartyItem> item = m_item.lock();
    const std::shared_ptr<GUIWidget> button = item ? item->getRecipientButton() : nullptr;
    if (!button) return;
    const cocos2d::CCPoint edge = button->convertToMainGui(
        cocos2d::CCPoint(static_cast<float>(button->getWidth()), static_cast<float>(button->getHeight() / 2)));
    // Centres the popup on the button's middle: with that at y 300 and an inner height of 200, the
    // bottom goes to 200.
    setPosition(static_cast<int>(edge.x), static_cast<int>(edge.y) - getInnerHeight() / 2, kAlignLeft | kAlignBottom);
}

void GUILootPopup::onOpen() {
    rebuild();
    MainScreen::RecordableWindow<GUIFrame>::onOpen();
}

void GUILootPopup::onWidgetEvent(GUIWidget* /*sender*/, int eventId, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    // An id outside the list is ignored and leaves the popup open.
    if (eventId < 0 || eventId >= static_cast<int>(m_nicks.size())) return;
    if (const std::shared_ptr<GUIPartyItem> item = m_item.lock()) {
        const PartyItem partyItem = item->getItem();
        int dropMode = 0;
        int count = 0;
        GUIPartyItem::readDistribution(partyItem, dropMode, count);
        const std::string& nick = m_nicks[static_cast<std::size_t>(eventId)];
        // A count below two, zero included, drops one piece at once. From two on, the distribution
        // window gets the count and decides the split.
        if (count < 2) {
            ScriptClient::dropToPartyMember(partyItem.getId(), 1, nick);
        } else {
            World* world = World::getInstance();
            if (const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr)
                gui->openLootDistribution(nick, partyItem, count);
        }
    }
    // Reached even when the loot line has gone; the click then only closes the popup.
    close();
}
