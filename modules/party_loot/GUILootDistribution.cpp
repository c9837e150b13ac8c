/*
 * Builds the window that hands pieces of one party item to one named member, and sends the choice.
 * setup() stores the recipient, item id and count, fills m_content with fresh widgets and opens
 * the window. A click arrives in onWidgetEvent(), which sends the picked number or the whole count
 * through ScriptClient and then closes. onClose() empties the window through reset(), so the
 * picker and buttons live only from one setup() to the next reset.
 */
#include "modules/party_loot/GUILootDistribution.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/item_cells/GUIItemCell.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "records/MiscRecords.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kDistributionWindowName = "lootDistrWindow";
const char* const kDistributionSeparator = "static/data/gui/separators/horizontal_yellow.png";
// Index of the property read from an item kind's record to complete the "Тип: ..." line.
constexpr PropertyBag::Field kDistributionKindTitle = 1;

}  // namespace

GUILootDistribution::GUILootDistribution() : GUIWindow2(kDistributionWindowName, 1, 0) {
    setTitle(localize(std::string("Распределение")), 1);
    setHelpVisible(false);
    m_content = GUIFrame::createAutoSized();
    m_content->setLayout(kLayoutVertical, 5);
    m_content->setLayoutAlign(kAlignLeft | kAlignCenterY);
    m_content->setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    addChild(m_content);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setAutoHeight(true);
    setAutoWidth(true);
}

// The buttons were given this window as a raw target, and a shared_ptr copy of one may outlive the
// window, so the targets are cleared first.
GUILootDistribution::~GUILootDistribution() { reset(); }

void GUILootDistribution::setup(const std::string& nick, const PartyItem& item, int count) {
    // A second setup() without a close in between would otherwise stack a second set of widgets in
    // m_content.
    reset();
    m_nick = nick;
    m_itemId = item.getId();
    m_count = count;

    auto buttons = GUIFrame::createAutoSized();
    buttons->setLayout(kLayoutHorizontal, S(20.f));
    buttons->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_distributeButton = GUIFrameButton::createWithText(localize(std::string("Распределить")), "Green");
    // The placeholder takes the count, so a count of 5 reads "Все(5)" when the word is not
    // translated.
    m_allButton =
        GUIFrameButton::createWithText(formatString(localize(std::string("Все")) + "(%1%)", count), "Green");
    m_cancelButton = GUIFrameButton::createWithText(localize(std::string("Отменить")), "Red");
    // All three share the event id 0, so onWidgetEvent() tells them apart by the sender's address.
    for (const auto& button : {m_distributeButton, m_allButton, m_cancelButton}) {
        button->setTarget(this, 0);
        buttons->addChild(button);
    }

    m_countPicker = GUIItemCount::create(S(600.f));
    m_countPicker->setup(false, 0, false, 0, count, 1, false, 0);

    auto row = std::make_shared<GUIFrame>();
    row->init();
    row->setAutoHeight(true);
    row->setLayout(kLayoutHorizontal, S(20.f));
    row->setLayoutAlign(kAlignLeft | kAlignCenterY);
    // The item's own template is preferred to the lookup by id. The result may still be null: the
    // cell then gets the raw template id and the title stays empty.
    const ItemTpl* tpl = item.getItemTpl() ? item.getItemTpl() : records::lookupItemTpl(item.getItemTplId());
    World* world = World::getInstance();
    auto cell = GUIItemCell::create("static/data/gui/userInfo/cellBig.png", "emptyPlace",
                                    Gui::getItemInfoOverlayPath());
    cell->showBagItem(tpl ? tpl->m_fields.getInt(ItemTplBase::kId) : item.getItemTplId(), "", 0.f);
    auto column = GUIFrame::createAutoSized();
    column->setLayout(kLayoutVertical, S(10.f));
    column->setLayoutAlign(kAlignLeft | kAlignCenterY);

    // The widest of the window's parts sets the row's width.
    const int rowWidth = std::max({m_countPicker->getWidth(), buttons->getWidth(), S(600.f)});
    row->setWidth(rowWidth);
    // The title's limit leaves S(120) of the row to the cell and the gap beside it; a row at its
    // minimum of S(600) gives the title S(600) - S(120).
    auto title = GUILabel::create(tpl ? tpl->m_fields.getString(ItemTplBase::kTitle) : std::string(),
                                  Gui::getNormalBoldFontPath(), rowWidth - S(120.f), 0, false);
    title->setColor(Gui::getNamedColor("standart"));
    std::string kindTitle;
    // Without a template, world or quality record the title keeps "standart"; without a kind the
    // line ends after "Тип: ".
    if (tpl && world) {
        if (const Quality* quality = world->getQuality(tpl->m_fields.getInt(ItemTplBase::kQuality)))
            // The quality's colour, darkened where the window's cream (246,232,196) would wash it out.
            title->setColor(Gui::readableOn(Utils::colorFromInt(quality->getColor().value),
                                            cocos2d::ccColor3B{246, 232, 196}));
        if (const ItemKind* kind = world->getItemKind(tpl->m_fields.getInt(ItemTplBase::kKindId)))
            kindTitle = kind->m_fields.getString(kDistributionKindTitle);
    }
    auto kindLine = GUILabel::create(localize(std::string("Тип")) + ": " + kindTitle, Gui::getNormalFontPath(), 0,
                                     0, false);
    kindLine->setColor(Gui::getNamedColor("standart"));
    // The kind goes in before the title and so ends up beneath it.
    column->addChild(kindLine);
    column->addChild(title);
    row->addChild(cell);
    row->addChild(column);

    // The content stacks from the bottom.
    m_content->addChild(buttons);
    m_content->addChild(GUISeparator::create(kDistributionSeparator, rowWidth, false));
    m_content->addChild(m_countPicker);
    m_content->addChild(GUISeparator::create(kDistributionSeparator, rowWidth, false));
    m_content->addChild(row);
    // This layout pass has to come before the content's inner width is read for the button strip.
    m_content->updateLayout();

    // Auto width goes off so that the explicit width holds. The strip then spans the content and
    // its centre alignment puts the buttons in the middle; std::max keeps it from becoming
    // narrower than the buttons.
    buttons->setAutoWidth(false);
    buttons->setWidth(std::max(m_content->getInnerWidth(), buttons->getWidth()));
    updateLayout();
    open();
    // Centring comes last, once the layout has settled the window's size.
    centerOnScreen(getSharedPtr(), Gui::Units::kCentre);
}

// Can be called at any time and repeatedly, since the widgets are null before the first setup()
// and after each reset. m_nick, m_itemId and m_count keep their old values until the next setup().
void GUILootDistribution::reset() {
    for (const auto& button : {m_distributeButton, m_allButton, m_cancelButton})
        if (button) button->setTarget(nullptr, 0);
    if (m_content) m_content->removeAllChildren(true);
    m_countPicker.reset();
    m_distributeButton.reset();
    m_allButton.reset();
    m_cancelButton.reset();
}

void GUILootDistribution::onClose() {
    GUIWindow2::onClose();
    reset();
}

void GUILootDistribution::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        // The command goes out before close(), because closing empties the window and the picker's
        // number would be lost. With a count of 5 and the picker at 2, this button sends 2 and the
        // "Все" button sends 5.
        if (m_distributeButton && sender == m_distributeButton.get()) {
            ScriptClient::dropToPartyMember(m_itemId, m_countPicker ? m_countPicker->getCount() : 1, m_nick);
            close();
        } else if (m_allButton && sender == m_allButton.get()) {
            // m_count is the number given to setup(); it does not follow changes to the item while
            // the window is open.
            ScriptClient::dropToPartyMember(m_itemId, m_count, m_nick);
            close();
        } else if (m_cancelButton && sender == m_cancelButton.get()) {
            close();
        }
    }
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}
