/*
 * Builds the page once from four list sections and then keeps two separate things current: whether
 * the required items are all there, and which emblem is chosen. Bag and user events only set a
 * flag, which update turns into a single recount; the recount drives the register button and swaps
 * the item cells for the ready note. The emblem buttons are made when the page is shown and
 * dropped when it is hidden, while the chosen id outlives them. A press on the register button
 * checks name, money and emblem in that order before the request goes out.
 */
#include "modules/clans/GUIClanRegistrationPage.h"

#include <algorithm>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/ScrollableTable.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// "clanSettings" fields.
constexpr PropertyBag::Field kRegPrice = 0;
constexpr PropertyBag::Field kRegItems = 1;
constexpr PropertyBag::Field kRegDescr = 2;
// "clanEmblems" fields.
constexpr PropertyBag::Field kRegEmblemId = 0;
constexpr PropertyBag::Field kRegEmblemUnique = 1;
constexpr PropertyBag::Field kRegEmblemPicture = 4;
// Both bounds are allowed lengths. The alert in onRegisterClicked spells the same numbers out in
// its text, so they have to change together.
constexpr int kRegNameMin = 4;
constexpr int kRegNameMax = 25;
constexpr int kRegBankTag = MainGUI::kOpenBankTag;

const char* const kRegNamePanel = "static/data/gui/panels/panel_light_yellow";
const char* const kRegEditTileset = "static/data/gui/tilesets/general/edit_fields/edit_chat_";
const char* const kRegGreenNormal = "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h34_";
const char* const kRegGreenPressed = "static/data/gui/tilesets/general/buttons/btn_light_green_pressed_h34_";
const char* const kRegEmblemHighlight = "static/data/gui/select/gold_back_selected.png";
const char* const kRegReadyMark = "static/data/gui/greenCheckCircle.png";
const char* const kRegSeparatorImage = "static/data/gui/separators/horizontal_yellow.png";
const char* const kRegCellBackground = "static/data/gui/userInfo/cellBig.png";
// Events after which the readiness may differ. onPageShown subscribes to this list and onEvent
// tests against it, so an id added here is handled in both places.
const int kRegistrationEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kBagItemsChanged, BusEvent::kBagItemChanged,
                                   BusEvent::kBagItemDropped};

const PropertyBag& registrationSettings() {
    // Static, because the function returns a reference that must stay valid without a world.
    // Callers then find no fields and fall back to their defaults.
    static const PropertyBag empty;
    World* world = World::getInstance();
    return world ? world->getClanSettings().m_fields : empty;
}

// The text is passed untranslated and localized here, whereas the button captions must arrive
// already localized. Without a world or a main GUI nothing is shown.
void registrationAlert(const std::string& text, std::list<GUIAlertButtonWithTag> buttons) {
    World* world = World::getInstance();
    if (auto gui = world ? world->getMainGUI() : nullptr)
        gui->showAlert(localize("Внимание"), localize(std::string(text)), buttons, false, true, nullptr);
}

std::shared_ptr<GUILabel> largeLabel(const std::string& text) {
    auto label = GUILabel::create(text, Gui::getLargeFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("standart"));
    return label;
}

}  // namespace

// ---- the name row --------------------------------------------------------------------------------

namespace Modules::Clan::Detail {

// The row listens because the picture's width decides how much room is left for the name field,
// and that is known only once the image is set. The page is captured as a raw pointer, so it has
// to stay alive as long as the preview can fire this event.
ClanNameFrame::ClanNameFrame(const std::shared_ptr<GUILazySprite>& preview, GUIClanRegistrationPage* page)
    : m_emblemPreview(preview), m_onPreviewChanged([page] { page->refitNameEdit(); }) {
    if (m_emblemPreview) m_emblemPreview->addListener(GUISprite::kImageChangedEvent, this);
}

ClanNameFrame::~ClanNameFrame() {
    // The page shares the preview, which may therefore outlive this row; the listener has to go
    // before the row does.
    if (m_emblemPreview) m_emblemPreview->removeListener(GUISprite::kImageChangedEvent, this);
}

void ClanNameFrame::onEvent(int eventId, EventDispatcher* /*sender*/, const EventParams& /*params*/) {
    if (eventId == GUISprite::kImageChangedEvent && m_onPreviewChanged) m_onPreviewChanged();
}

}  // namespace Modules::Clan::Detail

// ---- the page ------------------------------------------------------------------------------------

GUIClanRegistrationPage::GUIClanRegistrationPage(const std::string& icon, const std::string& title, float width,
                                                 float height, const std::shared_ptr<GUIPropertySheet>& sheet)
    : GUIClanPage(icon, title, width, height, sheet, "Регистрация клана", "window_clan_create") {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);
    setSize(static_cast<int>(width), static_cast<int>(height));
    setPadding(0, 0, 0, -8);
    // Size and padding must be set by now, since buildPage derives its widths from the inner size.
    buildPage();
}

// A page may be destroyed while it is still shown, without onPageHidden having dropped its
// subscriptions.
GUIClanRegistrationPage::~GUIClanRegistrationPage() { removeFromAllDispatchers(); }

// Runs once, from the constructor. The order matters: the preview exists before the row that
// listens to it, and the cells, the register button and the readiness callback exist before the
// closing updateReadiness uses them. The emblem table stays empty here and is filled by
// rebuildEmblems.
void GUIClanRegistrationPage::buildPage() {
    const int W = getInnerWidth();
    const int H = getInnerHeight();
    // 1: the list of the four sections.
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(W, H);
    m_list->setPadding(static_cast<int>(S(20.f)), static_cast<int>(S(20.f)), static_cast<int>(S(20.f)),
                       static_cast<int>(S(28.f)));
    m_list->setSpacing(static_cast<int>(S(20.f)));
    const int w = m_list->getItemWidth();

    // 2-7: the name row.
    m_emblemPreview = GUILazySprite::create("", 0.f);
    m_nameRow = std::make_shared<Modules::Clan::Detail::ClanNameFrame>(m_emblemPreview, this);
    m_nameRow->init();
    m_nameRow->setLayout(kLayoutHorizontal, static_cast<int>(S(20.f)));
    m_nameRow->setLayoutAlign(kAlignLeft | kAlignCenterY);
    m_nameRow->setSize(w, 0);
    m_nameRow->setAutoHeight(true);
    const int pad = static_cast<int>(S(20.f));
    m_nameRow->setPadding(pad, pad, pad, pad);
    if (auto panel = Tileset::create(0, kRegNamePanel, 8)) m_nameRow->addDecoration(panel);
    auto nameLabel = largeLabel(localize("Название клана") + ":");
    // Half the row is only a starting width; the fill below replaces it once the label and the
    // button have their sizes.
    m_nameEdit = createNameEdit(w / 2);
    // Makes the field report to onWidgetEvent, which scrolls the list when editing starts.
    m_nameEdit->setTarget(this, 0);
    m_registerButton = createRegisterButton();
    m_nameRow->addChild(m_emblemPreview);
    m_nameRow->addChild(nameLabel);
    m_nameRow->addChild(m_nameEdit);
    m_nameRow->addChild(m_registerButton);
    m_nameRow->updateLayout();
    // The first layout settles the neighbours, the fill gives the field what they leave, and the
    // second layout places everything with the new width. If the neighbours and gaps take 600 of
    // 1000, the field gets 400.
    Gui::fillRemainingWidth(m_nameEdit);
    m_nameRow->updateLayout();
    // The height has been measured from the content; from here on it stays fixed when later refits
    // lay the row out again.
    m_nameRow->setAutoHeight(false);

    // 8: the emblem chooser.
    auto emblems = GUIFrame::create(w, 0);
    emblems->setLayout(kLayoutVertical, static_cast<int>(S(10.f)));
    emblems->setLayoutAlign(kAlignCenterX | kAlignTop);
    emblems->setAutoHeight(true);
    m_emblemTable = std::make_shared<Gui::ScrollableTable::Widget>(
        emblems->getInnerWidth(), 2, [] { return GUIBatchSprite::create(kRegEmblemHighlight, 1); });
    m_emblemTable->init();
    // The table goes in before its caption because the first child of a vertical frame lies
    // lowest.
    emblems->addChild(m_emblemTable);
    emblems->addChild(largeLabel(localize("Выберите эмблему клана") + ":"));

    // 9: the documents.
    auto items = GUIFrame::create(w, 0);
    items->setLayout(kLayoutVertical, static_cast<int>(S(10.f)));
    items->setLayoutAlign(kAlignCenterX | kAlignTop);
    items->setAutoHeight(true);
    m_readyFrame = GUIFrame::create(items->getInnerWidth(), 0);
    m_readyFrame->setLayout(kLayoutHorizontal, static_cast<int>(S(20.f)));
    m_readyFrame->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_readyFrame->setAutoHeight(true);
    m_readyFrame->setPadding(static_cast<int>(S(20.f)), static_cast<int>(S(10.f)), static_cast<int>(S(20.f)), 0);
    m_readyFrame->addChild(GUISprite::create(kRegReadyMark));
    const std::string readyText = localize("Вы собрали достаточное количество документов для создания клана");
    auto readyLabel = GUILabel::create(readyText, Gui::getLargeFontPath(), 0, 0, false);
    readyLabel->setColor(Gui::getNamedColor("oliveDrab"));
    m_readyFrame->addChild(readyLabel);
    m_readyFrame->updateLayout();
    // The label is first made at its natural width and gets a limit only if it does not fit: a
    // text 900 wide with 700 free is set again with a limit of 700, while one 500 wide stays as it
    // is.
    const int free = Gui::getRemainingWidth(readyLabel);
    if (free > 0 && readyLabel->getWidth() > free) {
        readyLabel->setText(readyText, free, 0, false);
        m_readyFrame->updateLayout();
    }
    m_separator = GUISeparator::create(kRegSeparatorImage, getWidth() - 4, false);
    m_itemsLabel = largeLabel(localize("Предметы для создания") + ":");
    m_itemsPanel = GUIFrame::create(items->getInnerWidth(), 0);
    m_itemsPanel->setLayout(kLayoutHorizontal, static_cast<int>(S(20.f)));
    m_itemsPanel->setLayoutAlign(kAlignCenterX | kAlignTop);
    m_itemsPanel->setAutoHeight(true);
    m_itemsPanel->setPadding(pad, pad, pad, pad);
    if (auto panel = Tileset::create(0, kRegNamePanel, 8)) m_itemsPanel->addDecoration(panel);
    createItemCells();
    // Equal orders keep the cells left to right in their order.
    for (const auto& cell : m_itemCells) m_itemsPanel->addChild(cell, 0.f, 0);
    m_itemsPanel->updateLayout();
    // A vertical frame lays its first child lowest.
    items->addChild(m_itemsPanel);
    items->addChild(m_itemsLabel);
    items->addChild(m_separator);
    items->addChild(m_readyFrame);
    auto readyFrame = m_readyFrame;
    auto separator = m_separator;
    auto itemsLabel = m_itemsLabel;
    auto itemsPanel = m_itemsPanel;
    // The section is held weakly, so the callback does not keep it alive; if it is gone, only the
    // layout step is skipped.
    std::weak_ptr<GUIFrame> section = items;
    // Exactly one pair is visible at a time: the caption with the cells, or the separator with the
    // ready note. The section is laid out again because its visible content has changed.
    m_onReadinessChanged = [readyFrame, separator, itemsLabel, itemsPanel, section](bool ready) {
        itemsPanel->setVisible(!ready);
        itemsLabel->setVisible(!ready);
        separator->setVisible(ready);
        readyFrame->setVisible(ready);
        if (auto frame = section.lock()) frame->updateLayout();
    };

    // 10-11.
    m_list->addItem(m_nameRow);
    m_list->addItem(emblems);
    m_list->addItem(items);
    m_list->addItem(createDescription(w));
    addChild(m_list);
    // Gives the button and the two pairs their first state, so the page is consistent before any
    // event arrives.
    updateReadiness();
}

// The field takes its height from the borders of its background, or a fixed S(44) if the tileset
// could not be created.
std::shared_ptr<GUIRichTextEdit> GUIClanRegistrationPage::createNameEdit(int width) {
    auto background = Tileset::create(0, kRegEditTileset, 8);
    const int height = background ? background->getBordersHeight() : static_cast<int>(S(44.f));
    RichTextStyle style;
    style.m_fontPath = Gui::getLargeFontPath();
    style.m_bold = false;
    style.m_color = Gui::getNamedColor("standart");
    // Enter gives up the input; the length is checked only on registering.
    auto edit = GUIRichTextEdit::create(cocos2d::CCSize(static_cast<float>(width), static_cast<float>(height)), true,
                                        style);
    if (background) edit->setBackground(background);
    return edit;
}

// The price is read once, and the same number goes into the caption and into the click action, so
// the amount shown is the amount checked. A price of 500 starts the caption with "{money 500} "; a
// missing field counts as 0.
std::shared_ptr<GUIWidget> GUIClanRegistrationPage::createRegisterButton() {
    const PropertyBag& settings = registrationSettings();
    const int price = settings.count(kRegPrice) ? settings.getInt(kRegPrice) : 0;
    const std::string caption = formatString("{money %s} ", price) + localize("Зарегистрировать клан");
    return Gui::Default::createTextButton(kRegGreenNormal, kRegGreenPressed, Gui::getNormalFontPath(),
                                          Gui::getNamedColor("title"), caption,
                                          [this, price] { onRegisterClicked(price); });
}

// The view starts with no height and grows with its text at the given width. The style is pushed
// before the text is set so that it applies to it. Without the settings field the text is empty.
std::shared_ptr<GUIWidget> GUIClanRegistrationPage::createDescription(int width) {
    auto view = GUICustomRichTextView::create(static_cast<float>(width), 0.f);
    view->setAutoHeight(true);
    RichTextStyle style;
    style.m_fontPath = Gui::getNormalFontPath();
    style.m_color = Gui::getNamedColor("standart");
    view->pushStyle(style);
    const PropertyBag& settings = registrationSettings();
    view->setText(settings.count(kRegDescr) ? settings.getString(kRegDescr) : std::string());
    return view;
}

// Appends to m_itemCells and leaves out cells that could not be created, so updateReadiness may
// use each pointer unchecked. Without the items field there are no cells, and the page then counts
// as ready.
void GUIClanRegistrationPage::createItemCells() {
    const PropertyBag& settings = registrationSettings();
    if (!settings.count(kRegItems)) return;
    // The map is ordered by template id.
    for (const auto& [tplId, count] : settings.get<AmfLongMap<int>>(kRegItems)) {
        auto cell = GUICellForCollections::create(static_cast<int>(tplId), count, 0.f, "clanItemRegister",
                                                  kRegCellBackground, false);
        if (!cell) continue;
        cell->setShadeEnabled(true);
        m_itemCells.push_back(cell);
    }
}

void GUIClanRegistrationPage::updateReadiness() {
    ++m_evaluations;
    bool ready = true;
    for (const auto& cell : m_itemCells) {
        cell->refresh();
        // The cell's check stands first, so it is also made for the cells after a failing one.
        // Results of yes, no, yes give false; with no cells the starting value true remains.
        ready = cell->isCountSufficient() && ready;
    }
    m_registerButton->setInteractive(ready);
    m_registerButton->setOpacity(ready ? 255 : 127);
    if (m_onReadinessChanged) m_onReadinessChanged(ready);
    // Swapping the pairs changes the height of the items section, so the list has to place its
    // sections anew.
    m_list->relayout();
}

// Leaves m_selectedEmblemId alone on purpose of the next rebuild, which looks for that id among
// the new buttons.
void GUIClanRegistrationPage::clearEmblems() {
    m_emblemScroll = m_emblemTable->getFirstColumn();
    m_emblemTable->clear();
    m_emblemButtons.clear();
    m_offeredEmblems.clear();
    m_emblemPreview->load("", 0.f);
}

// Starts from an empty chooser, so a repeated call does not double the buttons. Emblems marked
// unique are not offered.
void GUIClanRegistrationPage::rebuildEmblems() {
    clearEmblems();
    World* world = World::getInstance();
    if (!world) return;
    std::shared_ptr<Gui::Button::ActionAdapter::Widget<GUIFrame>> remembered;
    for (const auto& [id, emblem] : world->getClanEmblems()) {
        const PropertyBag& e = emblem.m_fields;
        if (e.count(kRegEmblemUnique) && e.getBool(kRegEmblemUnique)) continue;
        // The map key stands in for a missing id field: an entry under key 12 without one is
        // offered as 12.
        const int emblemId = e.count(kRegEmblemId) ? e.getInt(kRegEmblemId) : static_cast<int>(id);
        const std::string picture = e.count(kRegEmblemPicture) ? e.getString(kRegEmblemPicture) : std::string();
        auto button = std::make_shared<Gui::Button::ActionAdapter::Widget<GUIFrame>>(nullptr);
        button->init();
        // The button stores its own action, so a strong pointer in it would be a cycle that keeps
        // the button alive for good.
        std::weak_ptr<GUIWidget> self = button;
        button->setAction([this, self, emblemId, picture] { selectEmblem(self, emblemId, picture); });
        button->setLayout(kLayoutVertical, 0);
        button->setLayoutAlign(kAlignCenterX | kAlignCenterY);
        button->addChild(GUILazySprite::create(picture, 0.f));
        m_emblemTable->addItem(button);
        // Both vectors grow in step: the button at index i offers the emblem id at index i.
        m_emblemButtons.push_back(button);
        m_offeredEmblems.push_back(emblemId);
        if (emblemId == m_selectedEmblemId) remembered = button;
    }
    // Running the button's own action sets highlight, preview and id just as a press does. It
    // waits until the loop has put all the buttons into the table.
    if (remembered) remembered->getAction()();
    // The lower bound protects the conversion: -1 would become a huge unsigned column.
    m_emblemTable->scrollTo(static_cast<unsigned>(std::max(0, m_emblemScroll)));
}

// If the button is gone, only the highlight is skipped. Loading the picture also leads, through
// the name row's listener, to refitNameEdit.
void GUIClanRegistrationPage::selectEmblem(const std::weak_ptr<GUIWidget>& button, int id, const std::string& picture) {
    if (auto chosen = button.lock()) m_emblemTable->selectItem(chosen);
    m_emblemPreview->load(picture, 0.f);
    m_selectedEmblemId = id;
}

void GUIClanRegistrationPage::refitNameEdit() {
    // The row subscribes to the preview before the name field is created, so an early image event
    // can find a null pointer here.
    if (!m_nameEdit || !m_nameRow) return;
    m_nameRow->updateLayout();
    Gui::fillRemainingWidth(m_nameEdit);
    m_nameRow->updateLayout();
}

// The first failed check shows its alert and ends the attempt. The items are not tested here:
// updateReadiness keeps the button inactive until they suffice.
void GUIClanRegistrationPage::onRegisterClicked(int price) {
    const std::u16string& name = m_nameEdit->getWideText();
    // Counts UTF-16 units, so 4 and 25 pass while 3 and 26 are refused; a character outside the
    // basic plane counts as two.
    const int length = static_cast<int>(name.size());
    if (length < kRegNameMin || length > kRegNameMax) {
        registrationAlert("Введите название клана (4-25 символов)",
                          {GUIAlertButtonWithTag(nullptr, localize("Закрыть"), "Red", 0)});
        return;
    }
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    // A missing user is answered like a lack of money. Having exactly the price is enough: with a
    // price of 500, 500 passes and 499 does not.
    if (!user || user->getMoney() < price) {
        registrationAlert(
            "Недостаточно денег для регистрации клана. Воспользуйтесь банком для пополнения своего счета.",
            {GUIAlertButtonWithTag(nullptr, localize("Закрыть"), "Red", 0),
             GUIAlertButtonWithTag(nullptr, localize("Банк"), "Green", kRegBankTag)});
        return;
    }
    // Zero is the initial value and means that no emblem has been chosen yet.
    if (m_selectedEmblemId == 0) {
        registrationAlert("Эмблема не выбрана", {GUIAlertButtonWithTag(nullptr, localize("Закрыть"), "Red", 0)});
        return;
    }
    // The conversion comes after the length check because 25 Cyrillic letters take 50 bytes in
    // UTF-8.
    ScriptClient::createClan(utf16ToUtf8(name), m_selectedEmblemId);
}

// A hidden page hears no bag events, so the items are recounted here whatever the flag says.
// Subscribing comes first, so that later changes are noticed.
void GUIClanRegistrationPage::onPageShown() {
    for (int id : kRegistrationEvents) Model::getInstance()->addListener(id, this);
    updateReadiness();
    GUIClanPage::onPageShown();
    rebuildEmblems();
}

// Gives up the keyboard if the field holds it, and leaves the event bus so that bag changes no
// longer mark a hidden page.
void GUIClanRegistrationPage::onPageHidden() {
    if (m_nameEdit->isAttached()) m_nameEdit->detachWithIME();
    removeFromAllDispatchers();
    clearEmblems();
}

// Only marks the page, so a burst of bag events between two updates costs one recount instead of
// one per event.
void GUIClanRegistrationPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    for (int id : kRegistrationEvents)
        if (id == eventId) m_readinessDirty = true;
    GUIClanPage::onEvent(eventId, sender, params);
}

void GUIClanRegistrationPage::update(float dt) {
    if (m_readinessDirty) {
        // Cleared before the recount, so that an event raised during it is kept for the next
        // update.
        m_readinessDirty = false;
        updateReadiness();
    }
    GUIClanPage::update(dt);
}

void GUIClanRegistrationPage::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    // The name row is the list's first item, so going back to the start brings the field into
    // view.
    if (sender == m_nameEdit.get() && code == GUIRichTextEdit::kUiEditingStarted) m_list->scrollTo(0);
}
