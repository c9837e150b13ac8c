#include "modules/party_loot/GUIPartyItem.h"

#include <cstdlib>
#include <string>

#include "core/names/FontPaths.h"
#include "core/utils/Hooks.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/chat/GUILootPopup.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace partyitem {
constexpr PropertyBag::Field kTplTitle = 1;
}

GUIPartyItem::GUIPartyItem(const PartyItem& item, const cocos2d::CCPoint& size) : m_item(item) {
    readDistribution(m_item, m_dropMode, m_count);
    setLayout(kLayoutVertical, S(6.f));
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    setPadding(S(20.f), S(10.f), S(10.f), S(10.f));
    setWidth(static_cast<int>(size.x));
    setHeight(S(166.f));
    m_controls = GUIFrame::createAutoSized();
    m_controls->setLayout(kLayoutHorizontal, S(10.f));
    m_controls->setLayoutAlign(kAlignLeft | kAlignCenterY);
    addChild(m_controls);
    if (const ItemTpl* tpl = m_item.getItemTpl()) {
        auto name = GUILabel::create(tpl->m_fields.getString(partyitem::kTplTitle), Gui::getNormalBoldFontPath(), 0, 0,
                                     false);
        name->setColor(Gui::getNamedColor("standart"));
        addChild(name);
    }
    if (m_dropMode == kLeaderDropMode) updateDistributionControls();
}

GUIPartyItem::~GUIPartyItem() = default;

void GUIPartyItem::readDistribution(const PartyItem& item, int& dropMode, int& count) {
    const auto& places = item.getPlaceType().getPlaces();
    dropMode = 0;
    count = 0;
    if (places.empty()) return;
    const std::string& key = places.begin()->first;
    char* end = nullptr;
    const long mode = std::strtol(key.c_str(), &end, 10);
    dropMode = !key.empty() && end && *end == '\0' ? static_cast<int>(mode) : 0;
    count = places.begin()->second;
}

void GUIPartyItem::updateDistributionControls() {
    m_controls->removeAllChildren(true);
    m_recipientButton.reset();
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    if (user && user->isPartyLeader()) {
        GUIPartyItem* self = this;
        auto button = Gui::Default::createLightGreenTextButton(Utils::localizeText("Выбрать получателя предмета"),
                                                               [self] { self->chooseRecipient(); });
        m_recipientButton = button;
        m_controls->addChild(button);
        return;
    }
    auto label = GUILabel::create(Utils::localizeText("Ожидайте, добычу распределяет лидер группы"),
                                  Gui::getNormalFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    m_controls->addChild(label);
}

void GUIPartyItem::chooseRecipient() {
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    const std::shared_ptr<GUILootPopup> popup = gui ? gui->getLootPopup() : nullptr;
    if (!popup) return;
    popup->setItem(std::dynamic_pointer_cast<GUIPartyItem>(getSharedPtr()));
    popup->open();
}
