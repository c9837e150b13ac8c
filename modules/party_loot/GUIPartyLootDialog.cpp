/*
 * Builds the party loot dialog: one sheet holding the list of items and the page with the three
 * drop modes. A click on an option reaches LootOptionPage::onWidgetEvent(), which may send the
 * wanted mode through ScriptClient but moves no check. The checks move when refresh() or
 * onDropModeChanged() reads the mode from the user's party record and passes it to selectMode().
 * The record must therefore be up to date before either is called.
 */
#include "modules/party_loot/GUIPartyLootDialog.h"

#include "core/names/FontPaths.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "gui/DefaultStyles.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUICheckBox.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/party_loot/GUIPartyItem.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kLootDialogName = "partyLootDialog";
const char* const kLootTabIcon = "static/data/gui/icons/tabPartyLoot.png";
const char* const kOptionsTabIcon = "static/data/gui/icons/tabPartyLootOptions.png";
const char* const kOptionCheckImage = "static/data/gui/icons/checkBigIcon.png";
const char* const kOptionBoxTiles = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h34_";

// mode is the value compared with the party record. The texts are stored untranslated and go
// through localize() when the page is built.
struct DropModeOption {
    int mode;
    const char* title;
    const char* description;
};
// Bottom to top, as the page stacks them.
const DropModeOption kDropModeOptions[] = {
    {3, "Голосование",
     "Каждый игрок даёт оценку по всем предметам, и только потом на основе полученных данных происходит "
     "распределение вещей"},
    {2, "Определяет лидер", "Только лидер группы решает, кому достанется каждый предмет"},
    {1, "Случайное", "Предметы случайным образом распределяются между членами группы"},
};

const UserVO* lootDialogUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

// Returns 0 without a world or user. That matches no option, and the callers' "mode - 1" turns it
// into -1, which unchecks them all.
int partyDropMode() {
    const UserVO* user = lootDialogUser();
    return user ? user->getParty().getDropMode() : 0;
}

// Shared by the constructor and setChecked(), so a frame built checked looks the same as one
// checked later.
cocos2d::ccColor3B optionColour(bool checked) { return Gui::getNamedColor(checked ? "green" : "standart"); }

}  // namespace

// ---- GUIOptionFrame ----

GUIOptionFrame::GUIOptionFrame(const std::string& title, const std::string& description,
                               const cocos2d::CCPoint& size, bool checked) {
    setLayout(kLayoutHorizontal, S(10.f));
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    if (auto panel = Tileset::create(0, Gui::Default::getYellowPanelTileset(), 8)) addDecoration(panel);
    setWidth(static_cast<int>(size.x) - S(20.f));
    setHeight(static_cast<int>(size.y));
    // The whole frame is the click area, so it has to accept input itself.
    setIgnoreInput(false);

    m_checkBox = std::make_shared<GUICheckBox>(kOptionBoxTiles, kOptionCheckImage);
    m_checkBox->init();
    m_checkBox->setTarget(nullptr, 0);
    // The box only displays the state. If it took input, a click on it could be handled there
    // instead of reaching the frame's target.
    m_checkBox->setIgnoreInput(true);
    m_checkBox->setChecked(checked);

    auto column = GUIFrame::createAutoSized();
    column->setLayout(kLayoutVertical, S(10.f));
    column->setLayoutAlign(kAlignLeft | kAlignTop);
    m_titleLabel = GUILabel::create(title, Gui::getNormalBoldFontPath(), 0, 0, false);
    // The description gets the frame's width, size.x - S(20), less the check box and S(60). Of
    // that S(60), S(40) is the side padding and S(10) the gap between box and text, which leaves
    // about S(10) spare.
    const int lineWidth = static_cast<int>(size.x) - S(20.f) - m_checkBox->getWidth() - S(60.f);
    m_descriptionLabel = GUILabel::create(description, Gui::getNormalFontPath(), lineWidth, 0, false);
    m_descriptionLabel->setLineSpacing(-6);
    m_titleLabel->setColor(optionColour(checked));
    m_descriptionLabel->setColor(optionColour(checked));
    // A vertical frame stacks from the bottom: the title ends above the description.
    column->addChild(m_descriptionLabel);
    column->addChild(m_titleLabel);

    addChild(m_checkBox);
    addChild(column);
}

GUIOptionFrame::~GUIOptionFrame() = default;

// Changes the look only; nothing is sent from here.
void GUIOptionFrame::setChecked(bool checked) {
    m_checkBox->setChecked(checked);
    m_titleLabel->setColor(optionColour(checked));
    m_descriptionLabel->setColor(optionColour(checked));
}

bool GUIOptionFrame::isChecked() const { return m_checkBox->isChecked(); }

// ---- LootOptionPage ----

LootOptionPage::LootOptionPage(const std::string& icon, const std::string& caption, const cocos2d::CCPoint& size)
    : GUIPropertyPage(icon, std::string(), nullptr), m_caption(caption) {
    const cocos2d::CCPoint optionSize(size.x, size.y / 3.f - static_cast<float>(S(8.f)));
    // Read once for the first state of the checks; later changes arrive through selectMode().
    const int mode = partyDropMode();
    for (const DropModeOption& option : kDropModeOptions) {
        // The index serves as both the map key and the event id: mode 3 is stored under 2 and
        // reports clicks as 2.
        const int index = option.mode - 1;
        auto frame = std::make_shared<GUIOptionFrame>(localize(std::string(option.title)),
                                                      localize(std::string(option.description)), optionSize,
                                                      mode == option.mode);
        frame->init();
        addChild(frame);
        m_options[index] = frame;
        frame->setTarget(this, index);
    }
    setLayout(kLayoutVertical, S(4.f));
    setLayoutAlign(kAlignTop | kAlignCenterX);
    setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    setAutoHeight(true);
    setAutoWidth(true);
}

// The frames point back to this page by raw pointer and are shared, so one that outlives the page
// must not keep it as a target.
LootOptionPage::~LootOptionPage() {
    for (auto& [index, frame] : m_options) frame->setTarget(nullptr, 0);
}

void LootOptionPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // A click on an option ends here even when nothing is sent; other events go on to the base
    // page.
    if (code == kUiClicked && m_options.count(eventId)) {
        const UserVO* user = lootDialogUser();
        // Event id 1 asks for mode 2. Nothing is sent if the player does not lead the party or the
        // party already uses that mode.
        if (user && user->isPartyLeader() && user->getParty().getDropMode() != eventId + 1)
            ScriptClient::changePartyDropMode(eventId + 1);
        return;
    }
    GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
}

// Both pages write to the sheet's one caption, so each puts its own text there when shown.
void LootOptionPage::onPageShown() { PartyLoot::showSheetCaption(m_sheet, m_caption); }

// Every frame is set, not just the chosen one, so at most one stays checked. Mode 2 arrives as
// index 1 and checks "Определяет лидер".
void LootOptionPage::selectMode(int index) {
    for (auto& [optionIndex, frame] : m_options) frame->setChecked(optionIndex == index);
}

// ---- GUIPartyLootDialog ----

GUIPartyLootDialog::GUIPartyLootDialog() : GUIWindow2(kLootDialogName, 1, 0) {
    // This size provides the inner measurements for the sheet and pages below; auto height and
    // width are switched on only at the end of the constructor.
    setSize(S(1040.f), S(920.f));
    setTitle(localize(std::string("Группа")), 1);
    setHelpVisible(false);

    m_sheet = GUIPropertySheet::create(
        cocos2d::CCSize(static_cast<float>(getInnerWidth()), static_cast<float>(getInnerHeight())), true, 0, 0, 0,
        0);
    const std::shared_ptr<GUIFrame>& pages = m_sheet->getPages();
    // The pages are measured by the sheet's page area, or by the window's inside if the sheet has
    // none.
    const cocos2d::CCPoint pageSize(static_cast<float>(pages ? pages->getInnerWidth() : getInnerWidth()),
                                    static_cast<float>(pages ? pages->getInnerHeight() : getInnerHeight()));
    m_lootPage = std::make_shared<LootPage>(kLootTabIcon, localize(std::string("Распределение добычи")), pageSize);
    m_lootPage->init();
    // The page stores the sheet as a weak_ptr, so it does not keep the sheet alive.
    m_lootPage->setSheet(m_sheet);
    m_optionPage = std::make_shared<LootOptionPage>(kOptionsTabIcon,
                                                    localize(std::string("Способ распределения добычи")), pageSize);
    m_optionPage->init();
    m_optionPage->setSheet(m_sheet);
    m_sheet->addPage(m_lootPage, 0, std::string(), 0.f);
    m_sheet->addPage(m_optionPage, 0, std::string(), 0.f);
    if (const std::shared_ptr<GUIFrame>& caption = m_sheet->getCaption()) {
        caption->setLayout(kLayoutVertical, S(10.f));
        caption->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    }

    addChild(m_sheet);
    setLayout(kLayoutVertical, 5);
    setLayoutAlign(kAlignTop | kAlignCenterX);
    setAutoHeight(true);
    setAutoWidth(true);
}

GUIPartyLootDialog::~GUIPartyLootDialog() = default;

// Both steps read the current user's party. Without a user the list ends up empty and no option is
// checked.
void GUIPartyLootDialog::refresh() {
    m_lootPage->rebuild();
    m_optionPage->selectMode(partyDropMode() - 1);
}

// The loot rows are left alone: each keeps the drop mode it was built with.
void GUIPartyLootDialog::onDropModeChanged() { m_optionPage->selectMode(partyDropMode() - 1); }

void GUIPartyLootDialog::onOpen() {
    GUIWindow2::onOpen();
    m_sheet->showCurrentPage();
    // The leader may have changed while the dialog was closed, so the rows are brought up to date
    // at each opening, whichever page is current.
    m_lootPage->updateDistributionControls();
    centerOnScreen(getSharedPtr(), Gui::Units::kCentre);
}
