/*
 * Builds the dragon picker from World's records and turns clicks on it into script calls. build()
 * lays the widgets out once; the selection itself lives in the kinds list, and updateButtons() or
 * clearChoice() carry its state over to the buttons and the warning. Clicks from the list's items
 * and from both buttons arrive in onWidgetEvent(), which changes the selection, starts a test
 * fight or goes on to choose(). choose() checks the item and then the level before it sends the
 * template id. Frames have to come from create(), because the constructor leaves the widget
 * pointers null.
 */
#include "modules/character/GUIDragonCreateFrame.h"

#include <map>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "modules/character/GUIDragonAvatar.h"
#include "modules/character/GUIDragonsList.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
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

// The flag has to be both present and true, so a rank without the field is passed over. With
// several flagged ranks the first in iteration order wins; with none the result is null, which the
// callers turn into 0. The result points into the rank's record: read it at once and do not store
// it.
const PropertyBag* firstRank() {
    for (const auto& entry : World::getInstance()->getDragonRanks())
        if (entry.second.m_fields.count(kRankFirstLevel) && entry.second.m_fields.getBool(kRankFirstLevel))
            return &entry.second.m_fields;
    return nullptr;
}

// An absent setting reads as 0. For the minimum level that means no restriction, and for the price
// it means the warning names 0.
int settingInt(PropertyBag::Field field) {
    const PropertyBag& settings = World::getInstance()->getDragonSettings().m_fields;
    return settings.count(field) ? settings.getInt(field) : 0;
}

std::shared_ptr<MainGUI> mainGui() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

}  // namespace

// The size and padding are set here because build() reads the inner width and height from them. No
// child exists until create() calls build(), which is why the later methods test their pointers.
GUIDragonCreateFrame::GUIDragonCreateFrame(int width, int height) {
    setSize(width, height);
    setLayout(kLayoutVertical, S(4.f));
    setLayoutAlign(0x11);
    setPadding(S(8.f), S(16.f), S(8.f), S(8.f));
}

GUIDragonCreateFrame::~GUIDragonCreateFrame() = default;

int GUIDragonCreateFrame::choiceItemTplId() {
    const PropertyBag* rank = firstRank();
    return rank && rank->count(kRankItemTplId) ? rank->getInt(kRankItemTplId) : 0;
}

// Keeps one template for each (element, gender) pair among those of the configured group and the
// first rank's level. Templates 310 and 325 that share element 2 and gender 1 leave only 325. The
// result follows the map's key order, by element and then by gender, not by template id.
std::vector<int> GUIDragonCreateFrame::choiceTemplates() {
    const PropertyBag* rank = firstRank();
    const int level = rank && rank->count(kRankLevel) ? rank->getInt(kRankLevel) : 0;
    const int group = settingInt(kSetGroupId);
    std::map<std::pair<int, int>, int> byKind;  // (element, gender) -> the highest template id
    for (const auto& entry : World::getInstance()->getBotTpls()) {
        const PropertyBag& f = entry.second.m_fields;
        if (f.getInt(kBotGroupId) != group || f.getInt(kBotLevel) != level) continue;
        // A new pair starts at 0, so the first template found for it replaces that value and later
        // ones only if their id is higher. The reference writes straight into the map.
        int& id = byKind[{f.getInt(kBotDmgType), f.getInt(kBotGender)}];
        id = std::max(id, static_cast<int>(entry.first));
    }
    std::vector<int> out;
    for (const auto& kind : byKind) out.push_back(kind.second);
    return out;
}

std::shared_ptr<GUIDragonCreateFrame> GUIDragonCreateFrame::create(int width, int height) {
    auto frame = std::make_shared<GUIDragonCreateFrame>(width, height);
    frame->build();
    return frame;
}

// Runs once, from create(). The kinds list and the buttons get this frame as their target, so
// their clicks end in onWidgetEvent().
void GUIDragonCreateFrame::build() {
    const int inner = getInnerWidth();
    const cocos2d::ccColor3B title = Gui::getNamedColor("title");
    // Top to bottom: the description and the choice item, a separator, the title, the kinds, the
    // warning, the buttons.
    m_panel = GUIListPanel::create(false, false);
    m_panel->setSpacing(S(20.f));
    m_panel->setLayoutAlign(0x11);

    auto descriptionRow = GUIFrame::create(inner, 0);
    descriptionRow->setAutoHeight(true);
    descriptionRow->setLayout(kLayoutHorizontal, S(20.f));
    // The text takes what is left of the row beside the item cell. The clamp keeps the width from
    // going negative on a frame narrower than the reserved part.
    auto textFrame = GUIFrame::create(std::max(0, inner - S(200.f)), 0);
    textFrame->setAutoHeight(true);
    textFrame->setLayout(kLayoutHorizontal, 0);
    textFrame->setLayoutAlign(6);
    const PropertyBag& settings = World::getInstance()->getDragonSettings().m_fields;
    m_description = GUICustomRichTextView::create(static_cast<float>(textFrame->getInnerWidth()), 0.f);
    // The style is a changed copy of the view's current one and is pushed before setText(), so
    // that the text is laid out with it. The warning below is made in the same order.
    RichTextStyle descriptionStyle = m_description->currentStyle();
    descriptionStyle.m_color = title;
    descriptionStyle.m_hAlign = 0;
    m_description->pushStyle(descriptionStyle);
    m_description->setText(settings.count(kSetDescription) ? settings.getString(kSetDescription) : std::string());
    textFrame->addChild(m_description, 0.f);
    textFrame->updateLayout();
    descriptionRow->addChild(textFrame, 0.f);
    m_itemCell = GUIItemCell::create("static/data/gui/userInfo/cellBig.png", "bag", Gui::getItemInfoOverlayPath());
    m_itemCell->setItemId(choiceItemTplId(), 0.f);
    descriptionRow->addChild(m_itemCell, 0.f);
    descriptionRow->updateLayout();
    m_panel->addItem(descriptionRow);

    m_separator = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", getWidth() - 6, false);
    m_panel->addItem(m_separator);

    m_title = GUILabel::create(localize("Выберите своего дракона, а также его пол") + ":", "static/data/font/large_bold.fnt",
                               0, 0, false);
    m_title->setColor(title);
    m_panel->addItem(m_title);

    // The list gets the same level that choiceTemplates() filters by, 0 when no rank is flagged,
    // so both speak of the same rank.
    const PropertyBag* rankRecord = firstRank();
    const int rankLevel = rankRecord && rankRecord->count(kRankLevel) ? rankRecord->getInt(kRankLevel) : 0;
    m_list = std::make_shared<GUIDragonsList>(rankLevel, inner, this);
    m_panel->addItem(m_list);

    // The price as an amount of the real currency: the rich text draws the "{REAL n}" element.
    const std::string price = "{REAL " + std::to_string(settingInt(kSetChangePrice)) + "}";
    m_warning = GUICustomRichTextView::create(static_cast<float>(inner), 0.f);
    RichTextStyle warningStyle = m_warning->currentStyle();
    warningStyle.setFont("static/data/font/normal.fnt");
    warningStyle.setBold(true);
    warningStyle.m_color = Gui::getNamedColor("red");
    warningStyle.m_hAlign = 2;
    m_warning->pushStyle(warningStyle);
    // The price goes in as ready markup: a setting of 50 puts "{REAL 50}" in place of %s. The
    // warning stays hidden until updateButtons() finds a kind selected and the level sufficient.
    m_warning->setText(formatString(localize("Внимание: Изменить свой выбор можно будет только за %s"), price));
    m_warning->setVisible(false);
    m_panel->addItem(m_warning);

    auto buttons = GUIFrame::createAutoSized();
    buttons->setLayout(kLayoutHorizontal, S(50.f));
    buttons->setLayoutAlign(3);
    // The light-green faces carry their captions in "title": the gradient font's yellow does not
    // read on them.
    m_testFightButton = GUIFrameButton::createWithText(localize("Пробный бой"), "Green");
    m_chooseButton = GUIFrameButton::createWithText(localize("Выбрать дракона"), "Green");
    // Both buttons start disabled, since nothing is selected yet; updateButtons() enables them.
    // The order in this list is also their order in the row.
    for (const auto& button : {m_testFightButton, m_chooseButton}) {
        button->setStateTinting(true);
        button->setTarget(this, 0);
        button->setInteractive(false);
        buttons->addChild(button, 0.f);  // "Пробный бой" left of "Выбрать дракона"
    }
    buttons->updateLayout();
    m_panel->addItem(buttons);

    // The panel gets its size only after its items are in. The cell's overlay is settled before
    // the layout, and the last relayout places the items within the final size.
    m_panel->setSize(getInnerWidth(), getInnerHeight());
    addChild(m_panel, 0.f);
    updateItemCell();
    updateLayout();
    m_panel->relayout();
}

// False without a user and also when no choice item is configured, so a missing first rank blocks
// the choice in choose() instead of letting it through.
bool GUIDragonCreateFrame::ownsChoiceItem() {
    const int itemTplId = choiceItemTplId();
    UserVO* user = World::getInstance()->getUserVO();
    // Owned when some item of the template has units in the bag.
    return user && itemTplId && user->getBag().findByTemplate(itemTplId, "bag");
}

void GUIDragonCreateFrame::updateItemCell() {
    if (!m_itemCell) return;
    if (ownsChoiceItem())
        m_itemCell->hideOverlay();
    else
        m_itemCell->showOverlay(cocos2d::ccColor3B{255, 255, 255});
}

// Works in two steps because the list selects by the item's tag while the caller knows a template
// id. The first pass finds the item holding an avatar with that id, and the second picks this
// avatar inside it. An id that no avatar carries leaves the kind at 0, which clears the selection.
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

// The test fight needs only a selection; the choice also needs the minimum level. At a minimum of
// 10, a level 9 player with a kind selected can press "Пробный бой" but not "Выбрать дракона". The
// item is not tested here: choose() does that and answers with an alert. The relayout follows
// because showing or hiding the warning changes the column.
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
    if (m_panel) m_panel->relayout();
}

// Does not go through updateButtons(), which would disable "Выбрать дракона" as soon as the
// selection is empty.
void GUIDragonCreateFrame::clearChoice() {
    // "Выбрать дракона" keeps its look: with nothing selected a press does nothing.
    if (m_list) m_list->selectByTag(0);
    if (m_testFightButton) m_testFightButton->setInteractive(false);
    if (m_warning) m_warning->setVisible(false);
    if (m_panel) m_panel->relayout();
}

// The template id is read before clearChoice(), which empties the selection it comes from. Each
// way out after that leaves the picker cleared, so after an alert the player has to select a kind
// again.
void GUIDragonCreateFrame::choose() {
    const int botTplId = getSelectedBotTplId();
    if (!botTplId) return;
    clearChoice();
    UserVO* user = World::getInstance()->getUserVO();
    const std::shared_ptr<MainGUI> gui = mainGui();
    const int itemTplId = choiceItemTplId();
    // The item is checked before the level, so a player who lacks both is told about the item
    // only. The alerts need the main screen; without it the choice just stops.
    if (!user || !ownsChoiceItem()) {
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

// Only clicks with a sender are handled here; other events go to the base class. The buttons are
// recognised by pointer and the kinds by event id, so the casts below rely on kItemEventId coming
// from GUIDragonItem alone.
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
        // The id is held in a local because clearChoice() drops the selection after the fight has
        // been requested.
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

// Any subtype other than "selectDragon" stops a running hint, so passing an unrelated target acts
// like clearing it. The highlight goes to the row and column that the list itself names as its
// hint position.
void GUIDragonCreateFrame::setTaskTarget(const TargetObjectVO& target) {
    MainScreen::WindowCallRecorder::record("GUIDragonCreateFrame", "setTaskTarget", target.getSubType());
    if (!m_list) return;
    const bool running = target.getSubType() == "selectDragon";
    m_list->setHintRunning(running);
    if (running) m_list->highlight(m_list->getHintRow(), m_list->getHintColumn(), false);
}

void GUIDragonCreateFrame::clearTaskTarget() {
    MainScreen::WindowCallRecorder::record("GUIDragonCreateFrame", "clearTaskTarget");
    if (m_list) m_list->setHintRunning(false);
}
