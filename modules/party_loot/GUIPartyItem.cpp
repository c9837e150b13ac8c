/*
 * Builds one row of the party loot list from its own copy of the item and keeps it in step with
 * later data. The constructor reads the drop mode once and picks the controls by it: the recipient
 * button or a waiting line, three vote buttons, or none. Pressing a vote button only sends the
 * vote; the row changes when applyItem() brings the vote back and showVote() swaps the buttons for
 * text. chooseRecipient() passes the row itself to the main screen's loot popup.
 */
#include "modules/party_loot/GUIPartyItem.h"

#include <cstdlib>
#include <string>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "gui/DefaultStyles.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/style/StylePresets.h"
#include "modules/chat/GUILootPopup.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kPartyCellImage = "static/data/gui/userInfo/cellSmall.png";

// The result can be null when neither the item nor the records have a template, so the constructor
// tests it before each use.
const ItemTpl* partyItemTemplate(const ItemData& item) {
    return item.getItemTpl() ? item.getItemTpl() : records::lookupItemTpl(item.getItemTplId());
}

std::shared_ptr<GUILabel> partyStatusLabel(const std::string& text) {
    auto label = GUILabel::create(text, Gui::getNormalFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    return label;
}

}  // namespace

GUIPartyItem::GUIPartyItem(const PartyItem& item, const cocos2d::CCPoint& size) : m_item(item) {
    // Comes first because the cell's count and the choice of controls below depend on it.
    readDistribution(m_item, m_dropMode, m_count);
    const ItemTpl* tpl = partyItemTemplate(m_item);

    m_cell = GUIItemCell::create(kPartyCellImage, "attack", Gui::getItemInfoOverlayPath());
    m_cell->showBagItem(tpl ? tpl->m_fields.getInt(ItemTplBase::kId) : m_item.getItemTplId(), "", 0.f);
    m_cell->setCount(m_count);

    m_nameLabel = GUILabel::create(tpl ? tpl->m_fields.getString(ItemTplBase::kTitle) : std::string(),
                                   Gui::getNormalBoldFontPath(), 0, 0, false);
    m_nameLabel->setColor(Gui::getNamedColor("standart"));
    if (tpl)
        if (World* world = World::getInstance())
            if (const Quality* quality = world->getQuality(tpl->m_fields.getInt(ItemTplBase::kQuality)))
                // The quality's colour, darkened where the row's yellow face (245,215,110) would wash it out.
                m_nameLabel->setColor(Gui::readableOn(Utils::colorFromInt(quality->getColor().value),
                                                      cocos2d::ccColor3B{245, 215, 110}));

    m_controls = GUIFrame::createAutoSized();
    m_controls->setLayout(kLayoutHorizontal, S(10.f));
    m_controls->setLayoutAlign(kAlignLeft | kAlignCenterY);
    if (m_dropMode == kLeaderDropMode) {
        updateDistributionControls();
    } else if (m_dropMode == kVoteDropMode) {
        // The order on screen differs from the order of the wire values: 2, 3, then 1.
        addVoteButton("Нужно", kVoteNeed);
        addVoteButton("Не откажусь", kVoteGreed);
        addVoteButton("Отказаться", kVoteRefuse);
        // An item that already carries a vote loses the buttons just added; a vote of 0 leaves
        // them in place.
        showVote(m_item.getVote());
    }

    auto column = GUIFrame::createAutoSized();
    column->setLayout(kLayoutVertical, S(6.f));
    column->setLayoutAlign(kAlignLeft | kAlignCenterY);
    // A vertical frame stacks from the bottom: the controls go first so the name stays on top.
    column->addChild(m_controls);
    column->addChild(m_nameLabel);

    setLayout(kLayoutHorizontal, S(20.f));
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    if (auto panel = Tileset::create(0, Gui::Default::getYellowPanelTileset(), 8)) addDecoration(panel);
    setPadding(S(20.f), S(10.f), S(10.f), S(10.f));
    setWidth(static_cast<int>(size.x));
    // Only size.x is used. The height is fixed, and LootPage sizes its list as three such rows.
    setHeight(S(kRowHeight));
    addChild(m_cell);
    addChild(column);
}

GUIPartyItem::~GUIPartyItem() = default;

// Only the first entry counts. {"2": 5} gives mode 2 and count 5, {"2x": 5} gives mode 0 but still
// count 5, and an empty map gives 0 and 0.
void GUIPartyItem::readDistribution(const PartyItem& item, int& dropMode, int& count) {
    const auto& places = item.getPlaceType().getPlaces();
    dropMode = 0;
    count = 0;
    if (places.empty()) return;
    const std::string& key = places.begin()->first;
    char* end = nullptr;
    const long mode = std::strtol(key.c_str(), &end, 10);
    // strtol leaves end at the first character it could not use, so a terminator there means the
    // whole key was a number.
    dropMode = !key.empty() && end && *end == '\0' ? static_cast<int>(mode) : 0;
    count = places.begin()->second;
}

std::string GUIPartyItem::voteName(int vote) {
    switch (vote) {
        case kVoteNeed:
            return localize(std::string("Нужно"));
        case kVoteGreed:
            return localize(std::string("Не откажусь"));
        case kVoteRefuse:
            return localize(std::string("Отказаться"));
        default:
            return std::string();
    }
}

void GUIPartyItem::addVoteButton(const char* caption, int vote) {
    // The callback holds a raw pointer: the row owns the button through m_controls, and a shared
    // pointer back to the row would be a cycle that keeps both alive. The item id is read at the
    // click, so it comes from the latest applyItem().
    GUIPartyItem* self = this;
    auto button = Gui::Default::createLightGreenGradientActionButton(localize(std::string(caption)), [self, vote] {
        ScriptClient::voteForItem(self->m_item.getId(), vote);
    });
    // Equal orders keep the adding order: left to right.
    m_controls->addChild(button);
}

// Does not test the drop mode itself, so callers must: on a voted item it would wipe the vote
// buttons. Without a world or user the player counts as a plain member and gets the waiting line.
void GUIPartyItem::updateDistributionControls() {
    m_controls->removeAllChildren(true);
    // Keeps getRecipientButton() from returning a button that is no longer shown.
    m_recipientButton.reset();
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    if (user && user->isPartyLeader()) {
        GUIPartyItem* self = this;
        auto button = Gui::Default::createLightGreenGradientActionButton(
            localize(std::string("Выбрать получателя предмета")), [self] { self->chooseRecipient(); });
        m_recipientButton = button;
        m_controls->addChild(button);
        return;
    }
    m_controls->addChild(partyStatusLabel(localize(std::string("Ожидайте, добычу распределяет лидер группы"))));
}

// Repeated calls replace the line instead of adding another. An unknown value such as 7 still
// removes the controls and shows the line with an empty name.
void GUIPartyItem::showVote(int vote) {
    if (vote == 0) return;
    m_controls->removeAllChildren(true);
    m_recipientButton.reset();
    m_controls->addChild(partyStatusLabel(localize(std::string("Вы уже проголосовали")) + ": " + voteName(vote)));
}

void GUIPartyItem::applyItem(const PartyItem& item) {
    showVote(item.getVote());
    // The old template is saved before the assignment overwrites it, and is put back if the new
    // data carries none.
    const ItemTpl* tpl = m_item.getItemTpl();
    m_item = item;
    if (!m_item.getItemTpl()) m_item.setItemTpl(tpl);
    const auto& places = item.getPlaceType().getPlaces();
    // An empty "place" map leaves the last known count in both the cell and m_count.
    if (!places.empty()) m_cell->setCount(places.begin()->second);
    if (!places.empty()) m_count = places.begin()->second;
}

void GUIPartyItem::chooseRecipient() {
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    const std::shared_ptr<GUILootPopup> popup = gui ? gui->getLootPopup() : nullptr;
    // Does nothing if the world, the main screen or the popup is missing.
    if (!popup) return;
    // The popup gets its row before it opens. The cast is needed because setItem() takes a
    // GUIPartyItem.
    popup->setItem(std::dynamic_pointer_cast<GUIPartyItem>(getSharedPtr()));
    popup->open();
}
