#include "modules/character/GUIDragonCreateFrame.h"

#include <map>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/character/GUIDragonAvatar.h"
#include "modules/character/GUIDragonsList.h"
#include "modules/main_screen/MainGUI.h"
#include "records/BotTpl.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kSetGroupId = 0;         // "dragonSettings" "groupId"
constexpr PropertyBag::Field kSetChangePrice = 2;     // "dragonSettings" "changePrice"
constexpr PropertyBag::Field kSetMinUserLevel = 6;    // "dragonSettings" "minUserLevel"
constexpr PropertyBag::Field kSetDescription = 7;     // "dragonSettings" "description"
constexpr PropertyBag::Field kRankItemTplId = 3;      // "dragonRanks" "itemTplId"
constexpr PropertyBag::Field kRankLevel = 4;          // "dragonRanks" "level"
constexpr PropertyBag::Field kRankFirstLevel = 5;     // "dragonRanks" "firstLevel"
constexpr PropertyBag::Field kBotTitle = 1, kBotLevel = 4, kBotGender = 14, kBotDmgType = 20, kBotGroupId = 25;

const PropertyBag* firstRank() {
    for (const auto& entry : World::getInstance()->getDragonRanks())
        if (entry.second.m_fields.count(kRankFirstLevel) && entry.second.m_fields.getBool(kRankFirstLevel))
            return &entry.second.m_fields;
    return nullptr;
}

int settingInt(PropertyBag::Field field) {
    const PropertyBag& settings = World::getInstance()->getDragonSettings().m_fields;
    return settings.count(field) ? settings.getInt(field) : 0;
}

std::shared_ptr<MainGUI> mainGui() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

}  // namespace

GUIDragonCreateFrame::GUIDragonCreateFrame(int width, int height) {
    setSize(width, height);
    setLayout(kLayoutVertical, S(10.f));
    setLayoutAlign(0x11);
}

GUIDragonCreateFrame::~GUIDragonCreateFrame() = default;

int GUIDragonCreateFrame::choiceItemTplId() {
    const PropertyBag* rank = firstRank();
    return rank && rank->count(kRankItemTplId) ? rank->getInt(kRankItemTplId) : 0;
}

std::vector<int> GUIDragonCreateFrame::choiceTemplates() {
    const PropertyBag* rank = firstRank();
    const int level = rank && rank->count(kRankLevel) ? rank->getInt(kRankLevel) : 0;
    const int group = settingInt(kSetGroupId);
    std::map<std::pair<int, int>, int> byKind;  // (element, gender) -> the highest template id
    for (const auto& entry : World::getInstance()->getBotTpls()) {
        const PropertyBag& f = entry.second.m_fields;
        if (f.getInt(kBotGroupId) != group || f.getInt(kBotLevel) != level) continue;
        int& id = byKind[{f.getInt(kBotDmgType), f.getInt(kBotGender)}];
        id = std::max(id, static_cast<int>(entry.first));
    }
    std::vector<int> out;
    for (const auto& kind : byKind) out.push_back(kind.second);
    return out;
}

std::shared_ptr<GUIDragonCreateFrame> GUIDragonCreateFrame::create(int width, int height) {
    auto frame = std::make_shared<GUIDragonCreateFrame>(width, height);
    const int textWidth = std::max(0, width - S(40.f));
    const std::string description =
        World::getInstance()->getDragonSettings().m_fields.count(kSetDescription)
            ? World::getInstance()->getDragonSettings().m_fields.getString(kSetDescription)
            : std::string();
    // Top to bottom in the order of the layout ranks.
    int rank = 0;
    frame->m_description = GUILabel::create(description, "static/data/font/normal.fnt", textWidth, 1, false);
    frame->m_description->setColor(Gui::getNamedColor("title"));
    frame->addChild(frame->m_description, 0.f, rank++);
    frame->m_itemLabel = GUILabel::create("", "static/data/font/normal.fnt", textWidth, 1, false);
    frame->m_itemLabel->setColor(Gui::getNamedColor("title"));
    frame->addChild(frame->m_itemLabel, 0.f, rank++);

    // The kinds, two to a row, with their avatars.
    const PropertyBag* rankRecord = firstRank();
    const int rankLevel = rankRecord && rankRecord->count(kRankLevel) ? rankRecord->getInt(kRankLevel) : 0;
    frame->m_list = std::make_shared<GUIDragonsList>(rankLevel, std::max(0, width - S(16.f)), frame.get());
    frame->addChild(frame->m_list, 0.f, rank++);

    // The price as an amount of the real currency: the rich text draws the "{REAL n}" element.
    const std::string price = "{REAL " + std::to_string(settingInt(kSetChangePrice)) + "}";
    frame->m_warning = GUICustomRichTextView::create(static_cast<float>(textWidth), 0.f);
    RichTextStyle warningStyle = frame->m_warning->currentStyle();
    warningStyle.setFont("static/data/font/normal.fnt");
    warningStyle.setBold(true);
    warningStyle.m_color = Gui::getNamedColor("red");
    warningStyle.m_hAlign = 2;
    frame->m_warning->pushStyle(warningStyle);
    frame->m_warning->setText(formatString(localize("Внимание: Изменить свой выбор можно будет только за %s"), price));
    frame->addChild(frame->m_warning, 0.f, rank++);
    auto buttons = GUIFrame::createAutoSized();
    buttons->setLayout(kLayoutHorizontal, S(10.f));
    frame->m_testFightButton = GUIFrameButton::createWithText(localize("Пробный бой"), "Green");
    frame->m_chooseButton = GUIFrameButton::createWithText(localize("Выбрать дракона"), "Green");
    for (const auto& button : {frame->m_testFightButton, frame->m_chooseButton}) {
        button->setStateTinting(true);
        button->setTarget(frame.get(), 0);
        buttons->addChild(button, 0.f);  // "Пробный бой" left of "Выбрать дракона"
    }
    buttons->updateLayout();
    frame->addChild(buttons, 0.f, rank++);
    frame->updateItemCell();
    frame->updateButtons();
    frame->updateLayout();
    return frame;
}

void GUIDragonCreateFrame::updateItemCell() {
    if (!m_itemLabel) return;
    const int itemTplId = choiceItemTplId();
    const ItemTpl* tpl = itemTplId ? World::getInstance()->getItemTpl(itemTplId) : nullptr;
    UserVO* user = World::getInstance()->getUserVO();
    const ItemData* held = user && itemTplId ? user->getBag().findByTemplate(itemTplId, "bag") : nullptr;
    const int count = held ? held->getPlace("bag") : 0;
    m_itemLabel->setText(tpl ? tpl->m_fields.getString(ItemTplBase::kTitle) + ": " + std::to_string(count) : "");
}

void GUIDragonCreateFrame::selectKind(int botTplId) {
    if (!m_list) return;
    int kind = 0;
    for (const auto& row : m_list->getRows())
        for (const auto& item : row)
            for (const auto& avatar : {item->getFemale(), item->getMale()})
                if (avatar && avatar->getTag() == botTplId) kind = item->getTag();
    m_list->selectByTag(kind);
    if (kind)
        for (const auto& row : m_list->getRows())
            for (const auto& item : row)
                if (item->getTag() == kind) item->selectTemplate(botTplId);
    updateButtons();
}

int GUIDragonCreateFrame::getSelectedBotTplId() const { return m_list ? m_list->getSelectedBotTplId() : 0; }

void GUIDragonCreateFrame::updateButtons() {
    UserVO* user = World::getInstance()->getUserVO();
    const bool levelOk = user && user->getLevel() >= settingInt(kSetMinUserLevel);
    const bool selected = getSelectedBotTplId() != 0;
    if (m_testFightButton) m_testFightButton->setInteractive(selected);
    if (m_chooseButton) {
        m_chooseButton->setInteractive(selected && levelOk);
        m_chooseButton->setPulse(selected && levelOk);
    }
    if (m_warning) m_warning->setVisible(selected && levelOk);
}

void GUIDragonCreateFrame::clearChoice() {
    // "Выбрать дракона" keeps its look: with nothing selected a press does nothing.
    if (m_list) m_list->selectByTag(0);
    if (m_testFightButton) m_testFightButton->setInteractive(false);
    if (m_warning) m_warning->setVisible(false);
}

void GUIDragonCreateFrame::choose() {
    const int botTplId = getSelectedBotTplId();
    if (!botTplId) return;
    clearChoice();
    UserVO* user = World::getInstance()->getUserVO();
    const std::shared_ptr<MainGUI> gui = mainGui();
    const int itemTplId = choiceItemTplId();
    // Owned when some item of the template has units in the bag.
    if (!user || (itemTplId && !user->getBag().findByTemplate(itemTplId, "bag"))) {
        if (gui)
            gui->showAlert(localize("Выбор дракона"), formatString(localize("Вам необходим {ITEM %i}."), itemTplId),
                           {GUIAlertButtonWithTag(nullptr, localize("Закрыть"), "Green", 0)}, false, true, nullptr);
        return;
    }
    const int minLevel = settingInt(kSetMinUserLevel);
    if (user->getLevel() < minLevel) {
        if (gui)
            gui->showAlert(localize("Выбор дракона"),
                           formatString(localize("Выбрать дракона Вы сможете, достигнув %i уровня"), minLevel),
                           {GUIAlertButtonWithTag(nullptr, localize("Закрыть"), "Green", 0)}, false, true, nullptr);
        return;
    }
    ScriptClient::dragonLevelUp(botTplId);
}

void GUIDragonCreateFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender) {
        GUIFrame::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    if (m_chooseButton && sender == m_chooseButton.get()) {
        choose();
        return;
    }
    if (m_testFightButton && sender == m_testFightButton.get()) {
        const int botTplId = getSelectedBotTplId();
        if (!botTplId) return;
        ScriptClient::startTestFight(botTplId);
        clearChoice();
        return;
    }
    if (eventId == GUIDragonItem::kItemEventId && m_list) {
        // A kind was clicked: its item keeps the avatar picked (the female one by default).
        const int picked = static_cast<GUIDragonItem*>(sender)->getFemale() &&
                                   static_cast<GUIDragonItem*>(sender)->getFemale()->isSelected()
                               ? static_cast<GUIDragonItem*>(sender)->getFemale()->getTag()
                           : static_cast<GUIDragonItem*>(sender)->getMale() &&
                                   static_cast<GUIDragonItem*>(sender)->getMale()->isSelected()
                               ? static_cast<GUIDragonItem*>(sender)->getMale()->getTag()
                               : 0;
        m_list->selectByTag(sender->getTag());
        if (picked) static_cast<GUIDragonItem*>(sender)->selectTemplate(picked);
        updateButtons();
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

void GUIDragonCreateFrame::setTaskTarget(const TargetObjectVO& target) {
    m_calls.push_back("setTaskTarget " + target.getSubType());
    if (!m_list) return;
    const bool running = target.getSubType() == "selectDragon";
    m_list->setHintRunning(running);
    if (running) m_list->highlight(m_list->getHintRow(), m_list->getHintColumn(), false);
}

void GUIDragonCreateFrame::clearTaskTarget() {
    m_calls.push_back("clearTaskTarget");
    if (m_list) m_list->setHintRunning(false);
}
