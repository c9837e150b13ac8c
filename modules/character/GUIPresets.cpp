/*
 * Runs the equipment presets panel by bus events: rows and pages mostly post what was pressed, and
 * the panel, listening only between onOpen and onClose, switches pages or calls the user model.
 * The model's answers arrive on the same bus and bring the list back, refilled from the user's
 * presets. Both pages are made once and lie at the same position, so one is closed when the other
 * opens. Their buttons are made anew for each showing and dropped on close, which is why a page
 * has to be opened or set up before its widgets are used.
 */
#include "modules/character/GUIPresets.h"

#include <algorithm>
#include <list>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/MarkupText.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/PayloadRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Field numbers inside a preset's PropertyBag. Rows are built from the title and filtered by the
// place; the items field is written only by collectPresetItems.
constexpr PropertyBag::Field kPanelPresetId = 0;
constexpr PropertyBag::Field kPanelPresetTitle = 1;
constexpr PropertyBag::Field kPanelPresetPlace = 2;
constexpr PropertyBag::Field kPanelPresetItems = 3;

// Tab ids given to the tab bar; a tab selection brings them back in point.y.
constexpr int kListTab = 1;
constexpr int kEditTab = 2;
/// The most UTF-16 units of a preset's name typed on the edit page.
constexpr int kPresetNameMaxLength = 40;

const char* const kListIcon = "static/data/gui/icons/presetsList.png";
const char* const kEditIcon = "static/data/gui/icons/presetEdit.png";
const char* const kRemoveIcon = "static/data/gui/icons/preset_remove.png";
const char* const kEditRowIcon = "static/data/gui/icons/preset_edit.png";
const char* const kRenameIcon = "static/data/gui/icons/preset_rename.png";
const char* const kRowTileset = "static/data/gui/tilesets/general/buttons/btn_yellow_gradient_";
const char* const kRowPressedTileset = "static/data/gui/tilesets/general/buttons/btn_light_green_";
const char* const kEditTileset = "static/data/gui/tilesets/general/edit_fields/edit_small_normal_";
const char* const kBoldFont = "static/data/font/normal_bold.fnt";
const char* const kNormalFont = "static/data/font/normal.fnt";
const char* const kLargeFont = "static/data/font/large.fnt";
const char* const kCaptionFont = "static/data/font/large_bold.fnt";

// One array serves both adding and removing the listeners, so the two cannot drift apart. An event
// handled in GUIPresets::onEvent has to be listed here to arrive from the bus.
const int kPanelBusEvents[] = {BusEvent::kPresetEdit,    BusEvent::kPresetRemoveAsk,   BusEvent::kPresetsBack,
                          BusEvent::kPresetSave,    BusEvent::kItemPresetRemoved, BusEvent::kItemPresetSaved,
                          BusEvent::kItemPresetFailed};

UserVO* presetsUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

// Returns a pointer into the user's preset map, or null without a world, a user or such an id. Use
// it at once and keep the id instead, since the entry can go when presets change.
const PropertyBag* findPreset(int id) {
    UserVO* user = presetsUser();
    if (!user) return nullptr;
    const auto& presets = user->getItemPresets();
    const auto it = presets.find(id);
    return it == presets.end() ? nullptr : &it->second;
}

/// The edit field on the small edit tileset, as tall as its borders and never lower than a line
/// of the large font.
std::shared_ptr<GUIRichTextEdit> makeNameField(int width) {
    auto background = Tileset::create(0, kEditTileset, 8);
    RichTextStyle style;
    style.setFont(kLargeFont);
    style.setBold(true);
    style.m_color = Gui::getNamedColor("title");
    // A throwaway label with a tall and a descending letter measures the font's line. With borders
    // of 20 and a line of 30 including the gap, the field is 30 high.
    const int lineHeight = GUILabel::create("Ag", kLargeFont, 0, 0, false)->getHeight() + S(8.f);
    const int borders = background ? background->getTopBorder() + background->getBottomBorder() : 0;
    auto field = GUIRichTextEdit::create(
        cocos2d::CCSize(static_cast<float>(width), static_cast<float>(std::max(borders, lineHeight))), true, style,
        false);
    if (background) field->setBackground(background);
    return field;
}

}  // namespace

// ---- a row ------------------------------------------------------------------------------------

GUIPresetListItem::GUIPresetListItem(const PropertyBag& preset, int width) : GUIFrame(width, 0), m_preset(preset) {
    auto yellow = Tileset::create(0, kRowTileset, 8);
    auto green = Tileset::create(1, kRowPressedTileset, 8);
    const int borders = yellow ? yellow->getTopBorder() + yellow->getBottomBorder() : 0;
    if (yellow) addDecoration(yellow);
    if (green) addDecoration(green);
    // Decoration 0 is the yellow look and 1 the green one; showPressedLook relies on these
    // numbers. The row starts yellow.
    hideDecoration(1);
    setLayout(kLayoutHorizontal, S(4.f));
    setPadding(S(16.f), 0, S(16.f), 0);
    setLayoutAlign(kAlignCenterY);

    const auto icon = [this](const char* path, int order) {
        auto button = GUISpriteButton::create(path);
        // Makes the row the receiver of the icon's events; onWidgetEvent then tells the icons
        // apart by pointer.
        button->setTarget(this, 0);
        button->setScreenScale(1.5f);
        addChild(button, 0.f, order);
        return button;
    };
    m_removeIcon = icon(kRemoveIcon, 1);
    m_editIcon = icon(kEditRowIcon, 2);
    m_renameIcon = icon(kRenameIcon, 3);

    // The row is as tall as the tileset's borders, and never lower than the title's line.
    m_titleLabel = GUILabel::create(m_preset.getString(kPanelPresetTitle), kBoldFont, 0, 0, true);
    m_titleLabel->setColor(Gui::getNamedColor("title"));
    const int height = std::max(borders, m_titleLabel->getHeight() + S(8.f));
    // The height is known only now that the title is measured. The size has to be set before the
    // title frame is made, because the frame takes its width and height from the row's inner size.
    setSize(width, height);
    const int spacing = S(4.f);
    // Four children leave three gaps, hence 3 * spacing. With an inner width of 300, icons of 24
    // and a spacing of 4, the title gets 300 - 72 - 12 = 216; a row too narrow for its icons still
    // gives a width of 1.
    const int titleWidth = std::max(1, getInnerWidth() - m_removeIcon->getWidth() - m_editIcon->getWidth() -
                                           m_renameIcon->getWidth() - 3 * spacing);
    m_titleFrame = GUIFrame::create(titleWidth, std::max(1, getInnerHeight()));
    m_titleFrame->setLayout(kLayoutHorizontal, 0);
    m_titleFrame->setLayoutAlign(6);
    // The title frame reports to the row as the icons do, so a click on it can equip the preset.
    m_titleFrame->setTarget(this, 0);
    m_titleLabel->setWidth(m_titleFrame->getInnerWidth());
    m_titleFrame->addChild(m_titleLabel);
    addChild(m_titleFrame, 0.f, 4);
    updateLayout();
}

GUIPresetListItem::~GUIPresetListItem() = default;

void GUIPresetListItem::showPressedLook(bool pressed) {
    if (pressed) {
        hideDecoration(0);
        showDecoration(1);
    } else {
        hideDecoration(1);
        showDecoration(0);
    }
}

void GUIPresetListItem::setPressed(bool on) {
    GUIFrame::setPressed(on);
    // Only the release is handled here: a row that loses its pressed state goes back to yellow
    // even if no event of the title frame follows. The green look is set from onWidgetEvent alone,
    // so pressing an icon does not turn the row green.
    if (!isPressed()) showPressedLook(false);
}

void GUIPresetListItem::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (!sender) return;
    const int id = m_preset.getInt(kPanelPresetId);
    if (sender == m_titleFrame.get()) {
        if (code == kUiClicked) {
            // The announcement goes out before the equip command is given to the user model. The
            // command gets the row's own preset, as it was when the row was built.
            Model::getInstance()->post(BusEvent::kPresetEquip, {{"id", id}});
            if (UserVO* user = presetsUser()) user->equipItemPreset(m_preset);
        }
        // The look follows the frame's actual state and not the event code, so a click that leaves
        // the frame unpressed ends in yellow.
        if (code == kUiClicked || code == kUiPressed || code == kUiReleased)
            showPressedLook(m_titleFrame->isPressed());
        return;
    }
    // From here on only the icons matter, and they react to a finished click, not to press or
    // release.
    if (code != kUiClicked) return;
    if (sender == m_removeIcon.get()) {
        Model::getInstance()->post(BusEvent::kPresetRemoveAsk, {{"id", id}});
    } else if (sender == m_editIcon.get()) {
        Model::getInstance()->post(BusEvent::kPresetEdit, {{"id", id}});
    } else if (sender == m_renameIcon.get()) {
        // Renaming is the one action that bypasses the bus: the main GUI opens a separate window,
        // and the panel's page stays as it is. The place comes from the preset itself.
        World* world = World::getInstance();
        if (const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr)
            gui->openPresetRenameWindow(id, m_preset.getString(kPanelPresetPlace));
    }
}

// ---- the list page ----------------------------------------------------------------------------

GUIPresetsListPage::GUIPresetsListPage(int width, int height) : GUIFrame(width, height) {
    m_list = GUIListPanel::create(false, false);
    // A first size over the whole page; onOpen shortens the list once the height of the buttons is
    // known.
    m_list->setSize(std::max(1, width - getPaddingLeft() - getPaddingRight()), std::max(1, getInnerHeight()));
    m_list->setPosition(getPaddingLeft(), height - getPaddingTop(), kAlignLeft | kAlignTop);
    m_list->setSpacing(S(4.f));
    addChild(m_list, 0.f, 0);

    m_buttons = GUIFrame::createAutoSized();
    m_buttons->setLayout(kLayoutHorizontal, S(4.f));
    m_buttons->setPosition(width / 2, getPaddingBottom(), kAlignCenterX | kAlignBottom);
    addChild(m_buttons, 0.f, 0);

    m_emptyLabel = GUILabel::create("", kBoldFont, std::max(1, width - getPaddingLeft() - getPaddingRight() - S(20.f)),
                                    1, false);
    m_emptyLabel->setColor(Gui::getNamedColor("title"));
    m_emptyLabel->setPosition(width / 2, height / 2, kAlignCenterX | kAlignBottom);
    m_emptyLabel->setVisible(false);
    addChild(m_emptyLabel, 0.f, 0);
}

GUIPresetsListPage::~GUIPresetsListPage() = default;

void GUIPresetsListPage::onOpen() {
    // Empties the button row first, so that an opening never adds a second pair next to an old
    // one.
    m_buttons->removeAllChildren(true);
    m_createButton = Gui::Default::createColorButton(localize("Создать"), "Green");
    m_closeButton = Gui::Default::createColorButton(localize("Закрыть"), "Red");
    m_createButton->setTarget(this, 0);
    m_closeButton->setTarget(this, 0);
    m_buttons->addChild(m_createButton);
    m_buttons->addChild(m_closeButton);
    m_buttons->updateLayout();
    m_buttons->setPosition(getWidth() / 2, getPaddingBottom(), kAlignCenterX | kAlignBottom);
    // Computed from the page's height and not from the list's present one, so repeated openings do
    // not shrink the list further. With an inner height of 400, buttons of 40 and a gap of 8, the
    // list gets 352. It needs the updateLayout above, which gives the button row its height.
    m_list->setSize(m_list->getWidth(), std::max(1, getInnerHeight() - (S(8.f) + m_buttons->getHeight())));
    m_list->setPosition(getPaddingLeft(), getHeight() - getPaddingTop(), kAlignLeft | kAlignTop);
    GUIFrame::onOpen();
}

void GUIPresetsListPage::onClose() {
    GUIFrame::onClose();
    // The rows go with the closing, so whoever opens the page has to call refresh afterwards, as
    // onOpen and showList of the panel do.
    m_list->clear();
    m_buttons->removeAllChildren(true);
    m_createButton.reset();
    m_closeButton.reset();
    m_emptyLabel->setText("");
    m_emptyLabel->setVisible(false);
}

void GUIPresetsListPage::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender) return;
    // Id 0 stands for a preset that does not exist yet; the edit page then offers a new one. The
    // closing button posts an event the panel itself does not listen for.
    if (m_createButton && sender == m_createButton.get())
        Model::getInstance()->post(BusEvent::kPresetEdit, {{"id", 0}});
    else if (m_closeButton && sender == m_closeButton.get())
        Model::getInstance()->post(BusEvent::kPresetsLeave, {});
}

void GUIPresetsListPage::refresh(const std::string& place) {
    // Starting from an empty list makes refresh repeatable: several events in a row do not double
    // the rows.
    m_list->clear();
    UserVO* user = presetsUser();
    if (user && !user->getItemPresets().empty()) {
        m_emptyLabel->setText("");
        m_emptyLabel->setVisible(false);
        // The map is keyed by id: ascending order.
        for (const auto& entry : user->getItemPresets()) {
            // The map holds the presets of all places together, so those of other places are
            // skipped here.
            if (entry.second.getString(kPanelPresetPlace) != place) continue;
            auto row = std::make_shared<GUIPresetListItem>(entry.second, m_list->getItemWidth());
            row->init();
            m_list->addItem(row);
        }
    }
    // Counts rows and not presets: a user whose presets all belong to "dragon" still sees the
    // empty text when the place is "slots". Having no user at all ends here too.
    if (m_list->getItemCount() == 0) {
        m_emptyLabel->setText(localize("У Вас нет комплектов, нажмите на кнопку \"Создать\""));
        m_emptyLabel->setVisible(true);
    }
}

// ---- the edit page ----------------------------------------------------------------------------

GUIPresetsEditPage::GUIPresetsEditPage(int width, int height) : GUIFrame(width, height) {
    setPadding(S(16.f), 0, S(16.f), 0);
    setLayout(kLayoutVertical, S(8.f));
    setLayoutAlign(kAlignLeft | kAlignTop);
}

GUIPresetsEditPage::~GUIPresetsEditPage() = default;

void GUIPresetsEditPage::setup() {
    // The field lets go of the keyboard before it is discarded; otherwise text input would stay
    // attached to a widget that is no longer on the page.
    if (m_nameField) m_nameField->detachWithIME();
    removeAllChildren(true);
    // Dropping the members as well lets the old widgets go, and enableButtons called before the
    // new ones exist finds null and does nothing.
    m_nameField.reset();
    m_notice.reset();
    m_saveButton.reset();
    m_cancelButton.reset();

    const int inner = std::max(1, getInnerWidth());
    auto label = GUILabel::create(localize("Название комплекта") + ":", kBoldFont, 0, 0, false);
    label->setColor(Gui::getNamedColor("title"));
    addChild(label, 0.f, 1);

    m_nameField = makeNameField(inner);
    m_nameField->setMaxLength(kPresetNameMaxLength);
    std::string notice;
    // Relies on setPresetId having been called before. Id 0, like any id missing from the map,
    // takes the branch of a new preset with its default name.
    if (const PropertyBag* preset = findPreset(m_presetId)) {
        m_nameField->setWideText(utf8ToUtf16(preset->getString(kPanelPresetTitle)));
        notice = "<b>Внимание!</b> При нажатии на кнопку <b>\"Сохранить\"</b>, в комплект будут включены только "
                 "те предметы, которые, в этот момент, будут надеты на персонаже";
    } else {
        m_nameField->setWideText(utf8ToUtf16(localize("Новый комплект")));
        notice = "Все надетые на персонаже предметы, будут включены в комплект. После сохранения комплекта Вы можете "
                 "надевать выбранные предметы одним нажатием";
    }
    addChild(m_nameField, 0.f, 2);

    m_notice = GUICustomRichTextView::create(static_cast<float>(inner), 0.f);
    RichTextStyle style = m_notice->currentStyle();
    style.setFont(kNormalFont);
    style.m_color = Gui::getNamedColor("title");
    // Pushed before setText, so that the notice is laid out in this font and colour.
    m_notice->pushStyle(style);
    m_notice->setText(localizeCopy(notice));
    addChild(m_notice, 0.f, 3);

    auto buttons = GUIFrame::create(inner, 0);
    buttons->setAutoHeight(true);
    buttons->setLayout(kLayoutHorizontal, S(8.f));
    // Takes the button row out of the page's vertical layout; it is pinned to the bottom left
    // corner below, however long the notice gets.
    buttons->setLayoutIgnored(true);
    m_saveButton = Gui::Default::createColorButton(localize("Сохранить"), "Green");
    m_cancelButton = Gui::Default::createColorButton(localize("Отменить"), "Red");
    m_saveButton->setTarget(this, 0);
    m_cancelButton->setTarget(this, 0);
    buttons->addChild(m_saveButton);
    buttons->addChild(m_cancelButton);
    buttons->updateLayout();
    buttons->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeft | kAlignBottom);
    addChild(buttons, 0.f, 4);
    updateLayout();
}

// The counterpart of the locking in onWidgetEvent. The checks are needed because both buttons are
// absent while the page is closed.
void GUIPresetsEditPage::enableButtons() {
    if (m_saveButton) m_saveButton->setInteractive(true);
    if (m_cancelButton) m_cancelButton->setInteractive(true);
}

void GUIPresetsEditPage::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender) return;
    if (m_saveButton && sender == m_saveButton.get()) {
        // Both buttons are locked so that one press gives one command. This comes before the post:
        // a refusal handled during it unlocks them through enableButtons, and locking afterwards
        // would undo that. After an accepted save the page closes and the buttons go with it.
        m_saveButton->setInteractive(false);
        if (m_cancelButton) m_cancelButton->setInteractive(false);
        const std::string name = m_nameField ? utf16ToUtf8(m_nameField->getWideText()) : std::string();
        Model::getInstance()->post(BusEvent::kPresetSave, {{"id", m_presetId}, {"name", name}});
    } else if (m_cancelButton && sender == m_cancelButton.get()) {
        m_cancelButton->setInteractive(false);
        if (m_saveButton) m_saveButton->setInteractive(false);
        Model::getInstance()->post(BusEvent::kPresetsBack, {});
    }
}

void GUIPresetsEditPage::onClose() {
    GUIFrame::onClose();
    // Same order as in setup: text input is detached while the field still exists, then the
    // widgets are dropped.
    if (m_nameField) m_nameField->detachWithIME();
    removeAllChildren(true);
    m_nameField.reset();
    m_notice.reset();
    m_saveButton.reset();
    m_cancelButton.reset();
}

// ---- the panel --------------------------------------------------------------------------------

GUIPresets::GUIPresets(float width, float height) : GUIFrame(static_cast<int>(width), static_cast<int>(height)) {
    setLayoutAlign(kAlignCenterX | kAlignTop);  // 0x11
    setLayout(kLayoutVertical, 0);
    // The panel starts closed by clearing the flag directly; onClose works on the two pages, which
    // do not exist yet at this point.
    clearFlags(kFlagOpen);
    setVisible(false);
    const int inner = std::max(1, getInnerWidth());

    m_tabs = GUITabPanel::createBig(inner);
    m_tabs->setTarget(this, 0);
    m_tabs->addTab(GUILazySprite::create(kListIcon, 0.f), kListTab, false, 0.f);
    m_tabs->addTab(GUILazySprite::create(kEditIcon, 0.f), kEditTab, false, 0.f);
    addChild(m_tabs, 2.f, 1);

    m_header = createTabCaption(std::max(1, getWidth()), true);
    m_header->setLayout(kLayoutHorizontal, 0);
    m_header->setLayoutAlign(kAlignCenterX | kAlignCenterY);  // 3
    m_title = GUILabel::create(localize("Список комплектов"), kCaptionFont, 0, 1, false);
    m_title->setColor(Gui::getNamedColor("title"));
    m_header->addChild(m_title);
    addChild(m_header, 1.f, 2);

    const int pad = S(8.f);
    // The content takes what the tab bar and the caption leave. With a height of 600, no padding,
    // tabs of 50 and a caption of 40 it is 510, and with a pad of 8 each page is 494 high.
    const int contentHeight = std::max(1, getHeight() - getPaddingTop() - getPaddingBottom() - m_tabs->getHeight() -
                                              m_header->getHeight());
    m_content = GUIFrame::create(inner, contentHeight);
    m_content->setPadding(pad, pad, pad, pad);
    addChild(m_content, 3.f, 3);

    const int pageWidth = std::max(1, m_content->getInnerWidth());
    const int pageHeight = std::max(1, m_content->getInnerHeight());
    m_listPage = std::make_shared<GUIPresetsListPage>(pageWidth, pageHeight);
    m_listPage->init();
    // Both pages are kept out of the layout and put at the same corner, so they overlap instead of
    // stacking. Each is closed at once, and onOpen later opens the list page.
    m_listPage->setLayoutIgnored(true);
    m_listPage->setPosition(pad, pad, kAlignLeft | kAlignBottom);
    m_listPage->close();
    m_content->addChild(m_listPage, 0.f, 0);

    m_editPage = std::make_shared<GUIPresetsEditPage>(pageWidth, pageHeight);
    m_editPage->init();
    m_editPage->setLayoutIgnored(true);
    m_editPage->setPosition(pad, pad, kAlignLeft | kAlignBottom);
    m_editPage->close();
    m_content->addChild(m_editPage, 0.f, 0);
    updateLayout();
}

GUIPresets::~GUIPresets() {
    // Covers a panel destroyed while still open; after a normal close the listeners are already
    // gone.
    for (int id : kPanelBusEvents) Model::getInstance()->removeListener(id, this);
}

void GUIPresets::openForPlace(const std::string& place) {
    // Set before open, because onOpen fills the list from m_place.
    m_place = place;
    open();
}

void GUIPresets::onOpen() {
    m_listPage->open();
    // Has to follow the page's opening, which makes the buttons and gives the list its final
    // height.
    m_listPage->refresh(m_place);
    m_tabs->selectTab(kListTab, false);
    setCaption(true, 0);
    GUIFrame::onOpen();
    for (int id : kPanelBusEvents) Model::getInstance()->addListener(id, this);
}

void GUIPresets::onClose() {
    GUIFrame::onClose();
    // Done before the kPresetsBack below. Were the panel still listening, it would answer its own
    // event with showList, which would open the list page again inside a closed panel.
    for (int id : kPanelBusEvents) Model::getInstance()->removeListener(id, this);
    m_listPage->close();
    m_editPage->close();
    Model::getInstance()->post(BusEvent::kPresetsBack, {});
}

void GUIPresets::showList() {
    // An open list is only refilled. After an accepted save, for example, save has already
    // switched to the list, and the later kItemPresetSaved just brings the rows up to date.
    if (m_listPage->isOpen()) {
        m_listPage->refresh(m_place);
        return;
    }
    m_tabs->selectTab(kListTab, false);
    // Closing the edit page discards its widgets, and with them any name typed but not saved.
    m_editPage->close();
    m_listPage->open();
    m_listPage->refresh(m_place);
    setCaption(true, 0);
}

void GUIPresets::askRemove(int id) {
    const PropertyBag* preset = findPreset(id);
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    // The preset may have gone since the row was drawn; then no question is asked.
    if (!preset || !gui) return;
    // The title is the player's text: no markup of its own.
    const std::string title = "<b>" + RichText::markupPlain(preset->getString(kPanelPresetTitle)) + "</b>";
    const std::string text =
        localizeCopy(formatString(localize("Вы уверены, что хотите удалить комплект \"%s\""), title));
    std::list<GUIAlertButtonWithTag> buttons;
    buttons.emplace_back(
        [id] {
            // The preset is looked up again on the press, since the list can change while the
            // alert is up. The action captures only the id, not the panel or the pointer found
            // above, so it does not depend on either still existing.
            const PropertyBag* kept = findPreset(id);
            UserVO* user = presetsUser();
            if (kept && user) user->removeItemPreset(*kept);
        },
        localize("Удалить"), "Red", 0);
    // An empty action: this button changes no preset.
    buttons.emplace_back(std::function<void()>(), localize("Оставить"), "Green", 0);
    gui->showAlert(localize("Комплекты"), text, buttons, false, true, nullptr);
}

void GUIPresets::save(int id, const std::string& name) {
    PropertyBag preset;
    preset.setInt(kPanelPresetId, id);
    // Has to be set before collectPresetItems, which reads the place back from the preset to
    // choose the items.
    preset[kPanelPresetPlace] = m_place;
    preset[kPanelPresetTitle] = name;
    collectPresetItems(preset);
    UserVO* user = presetsUser();
    // The false asks for a full save with items, unlike the rename window's call. A missing user
    // is handled like a refusal.
    if (!user || !user->saveItemPreset(preset, false)) {
        // Another preset command is in flight: the typed name stays for another press.
        m_editPage->enableButtons();
        return;
    }
    // Goes back to the list without waiting for the result; the saved or failed event refreshes it
    // later.
    showList();
}

void GUIPresets::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        // A failure leads to the list as well, so the rows again show what the user model holds.
        case BusEvent::kItemPresetRemoved:
        case BusEvent::kItemPresetSaved:
        case BusEvent::kItemPresetFailed:
        case BusEvent::kPresetsBack:
            showList();
            break;
        case BusEvent::kPresetEdit: {
            m_tabs->selectTab(kEditTab, false);
            m_listPage->close();
            // A missing "id" reads as 0, which means a new preset.
            const int id = getParam<int>(params, "id", 0);
            m_editPage->setPresetId(id);
            // Needs the id set just above, and builds the widgets before the page is opened.
            // Asking for another preset while the page is open rebuilds it the same way.
            m_editPage->setup();
            m_editPage->open();
            setCaption(false, id);
            break;
        }
        case BusEvent::kPresetRemoveAsk:
            askRemove(getParam<int>(params, "id", 0));
            break;
        case BusEvent::kPresetSave:
            save(getParam<int>(params, "id", 0), getParam<std::string>(params, "name", std::string()));
            break;
        default:
            break;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIPresets::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& point) {
    if (sender != m_tabs.get() || code != GUITabPanel::kUiTabSelected) return;
    // The tab's id travels in point.y. Both tabs post the same events as the buttons, so page
    // changes run through onEvent alone; the edit tab always starts a new preset.
    if (point.y == kListTab)
        Model::getInstance()->post(BusEvent::kPresetsBack, {});
    else if (point.y == kEditTab)
        Model::getInstance()->post(BusEvent::kPresetEdit, {{"id", 0}});
}

void GUIPresets::setCaption(bool list, int presetId) {
    if (list)
        m_title->setText(localize("Список комплектов"));
    else if (presetId != 0)
        m_title->setText(localize("Редактирвание комплекта"));
    else
        m_title->setText(localize("Создание комплекта"));
    // The new text has another width, so the caption is laid out again to stay centred.
    if (m_header) m_header->updateLayout();
}

void GUIPresets::collectPresetItems(PropertyBag& preset) {
    AmfLongMap<PresetItem> items;
    UserVO* user = presetsUser();
    const std::string place = preset.getString(kPanelPresetPlace);
    if (user) {
        // The key counts the items taken, not those looked at: if the second of three items is not
        // in the place, the other two get the keys 0 and 1 with no hole.
        int key = 0;
        for (const auto& entry : user->getBag().getItems()) {
            const ItemData& item = entry.second;
            // A place value of 0 means the item does not lie in this place, so it is left out of
            // the set.
            if (item.getPlace(place) == 0) continue;
            PresetItem row;
            // Each row holds the slot in field 0, the item's id in field 1 and its template id in
            // field 2.
            row.m_fields.setInt(0, item.getSlot());
            row.m_fields[1] = item.getId();
            row.m_fields.setInt(2, item.getItemTplId());
            items[key++] = row;
        }
    }
    // Written even when nothing was collected, so without a user or matching items the preset gets
    // an empty map that replaces any earlier one.
    preset[kPanelPresetItems] = items;
}
