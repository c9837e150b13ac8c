/*
 * Builds the window's widgets once, then at each opening reads the saved filters, asks for the
 * list and shows a spinner until the kFightList event brings the answer. Fights, filters, search
 * text and selection are handed to the provider, which the list panel draws from. A click on a box
 * changes the provider's flags and saves them to the user, and updateCountLabel passes on the
 * typed text before it counts. Bus listeners are added in onOpen and removed in onClose, so a
 * closed dialog does not react to list answers.
 */
#include "modules/location/GUIAreaFightsDialog.h"

#include <algorithm>

#include <boost/any.hpp>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUISimpleGear.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/location/AreaBattlesProvider.h"
#include "protocol/events/PayloadRecords.h"
#include "records/AmfContainers.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kFightsSeparatorImage = "static/data/gui/separators/horizontal_yellow.png";
const char* const kFightsEditTileset = "static/data/gui/tilesets/general/edit_fields/edit_big_normal_";

// The ids that onClose and the destructor unsubscribe. An id that onOpen adds must stand here too,
// or the bus would keep calling a closed dialog.
const int kFightEvents[] = {BusEvent::kFightList, BusEvent::kAreaFightsClose, BusEvent::kAreaFightSelect};

// Null without a world. Both callers check for it: onOpen then shows every kind of fight, and a
// click saves nothing.
UserVO* dialogUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

// A missing key counts as off, unlike missing settings as a whole, which onOpen takes as
// everything on.
bool fightSettingFlag(const core::Amf& settings, const char* key) {
    return settings.hasKey(key) && settings.get(key).toBool();
}

}  // namespace

GUIAreaFightsDialog::GUIAreaFightsDialog() : GUIWindow2("areaFightsDialog", 2, 0) {
    fitToScreen(2.0f);
    setSubtitle(localize("Текущие бои в локации"));
    setHelpVisible(true);
    setHelpTopic(getName());
    setExclusive(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);

    // Has to come before the list is made: the list gets the height that the filter panel and the
    // separator leave.
    buildFilterPanel();

    const int innerWidth = getInnerWidth();
    m_separator = GUISeparator::create(kFightsSeparatorImage, innerWidth, false);

    m_provider = std::make_shared<AreaBattlesProvider>(innerWidth);
    m_list = GUIVirtualizedListPanel::create(m_provider, S(60.f), S(5.f), S(3.f), false, false);
    // The last S(60) keeps a strip free under the rows, where updateCountLabel puts the count.
    // With an inner height of 700, a filter panel of 130, a separator of 10 and S(60) giving 60,
    // the list gets 500.
    m_list->setSize(innerWidth,
                    getInnerHeight() - m_filterPanel->getHeight() - m_separator->getHeight() - S(60.f));

    m_countLabel = GUILabel::create("", Gui::getNormalBoldFontPath(), 0, 1, false);
    m_countLabel->setColor(Gui::getNamedColor("standart"));
    // updateCountLabel places the label by hand, so the layout must leave it alone. The qualified
    // call below goes straight to the cocos2d node and bypasses any addChild of the frame classes.
    m_countLabel->setLayoutIgnored(true);
    cocos2d::CCNode::addChild(m_countLabel);

    m_spinner = GUISimpleGear::create(180.f);
    m_spinner->setLayoutIgnored(true);
    m_spinner->setReleaseWithoutPress(true);

    // Stacked from the bottom up: the list lies lowest and the filter panel, added last, on top.
    // The spinner takes no room because the layout ignores it.
    addChild(m_spinner);
    addChild(m_list);
    addChild(m_separator);
    addChild(m_filterPanel);
}

GUIAreaFightsDialog::~GUIAreaFightsDialog() {
    // Covers a dialog destroyed without onClose: the bus was given a plain pointer, which would
    // dangle.
    for (int id : kFightEvents) Model::getInstance()->removeListener(id, this);
}

// The box reports to the dialog, so its clicks arrive in onWidgetEvent with the box as sender;
// that is how the three boxes are told apart.
std::shared_ptr<Gui::Default::CheckBox> GUIAreaFightsDialog::makeFilterBox(const std::string& caption) {
    auto box = Gui::Default::createYellowCheckBoxH44(localize(std::string(caption)));
    box->setTarget(this, 0);
    return box;
}

// Runs after fitToScreen, because the rows are cut to the inner width. The panel and the box row
// have a fixed width and take their height from their content, hence the zero heights.
void GUIAreaFightsDialog::buildFilterPanel() {
    const int innerWidth = getInnerWidth();
    m_filterPanel = GUIFrame::createAutoSized();
    m_filterPanel->setAutoWidth(false);
    m_filterPanel->setSize(innerWidth, 0);
    m_filterPanel->setLayout(kLayoutVertical, 0);
    m_filterPanel->setLayoutAlign(kAlignLeft | kAlignCenterY);

    hideTitleExtra();
    // Only sends the request; the answer arrives as kFightList, like the one asked for in onOpen.
    // The button is added before the search row is made, since that row's width leaves out
    // getTitleButtonsWidth().
    addTitleButton(localize("Обновить"), [] { ScriptClient::fightList(); });

    // The search row.
    const int closeHeight = getCloseButton() ? getCloseButton()->getHeight() : S(60.f);
    auto searchRow = GUIFrame::create(innerWidth - getTitleButtonsWidth(), closeHeight);
    searchRow->setLayout(kLayoutHorizontal, S(32.f));
    searchRow->setLayoutAlign(Gui::Units::kCentre);
    searchRow->setPadding(S(16.f), 0, 0, 0);
    if (auto panel = Tileset::create(0, Gui::Default::getDarkYellowPanelTileset(), 8))
        searchRow->addDecoration(panel);
    auto searchLabel =
        GUILabel::create(localize("Поиск по имени или названию боя:"), Gui::getLargeFontPath(), 0, 0, false);
    searchLabel->setColor(Gui::getNamedColor("standart"));

    RichTextStyle style;
    style.setFont(Gui::getLargeFontPath());
    style.m_color = Gui::getNamedColor("standart");
    auto editTileset = Tileset::create(0, kFightsEditTileset, 8);
    // Without the tileset the field still gets a height and simply has no background.
    const int editHeight = editTileset ? editTileset->getBordersHeight() : S(44.f);
    // What remains of the row: the row is narrower than the inner width by the title buttons and
    // keeps its left padding; as much room stays on the right.
    const int editWidth = std::max(0, searchRow->getWidth() - searchRow->getPaddingLeft() - searchLabel->getWidth() -
                                          S(32.f) - S(16.f));
    // With a row of 900, a padding of 16, a label of 300 and S changing nothing, the field is 900
    // - 16 - 300 - 32 - 16 = 536 wide. A row too narrow for its label gives 0 instead of a
    // negative size.
    m_searchField = GUIRichTextEdit::create(
        cocos2d::CCSize(static_cast<float>(editWidth), static_cast<float>(editHeight)), true, style, true);
    if (editTileset) m_searchField->setBackground(editTileset);
    searchRow->addChild(searchLabel);
    searchRow->addChild(m_searchField);

    // The check-box row.
    auto boxRow = GUIFrame::createAutoSized();
    boxRow->setAutoWidth(false);
    boxRow->setSize(innerWidth, 0);
    boxRow->setLayout(kLayoutHorizontal, S(32.f));
    boxRow->setPadding(S(32.f), S(16.f), S(32.f), S(16.f));
    boxRow->setLayoutAlign(Gui::Units::kLeftMiddle);
    m_pveBox = makeFilterBox("Бои игроков с монстрами");
    m_pvpBox = makeFilterBox("Бои между игроками");
    m_closedBox = makeFilterBox("Закрытые бои");
    boxRow->addChild(m_pveBox);
    boxRow->addChild(m_pvpBox);
    boxRow->addChild(m_closedBox);

    // A vertical layout stacks from the bottom: the search row goes above the boxes.
    m_filterPanel->addChild(boxRow);
    m_filterPanel->addChild(searchRow);
    // Settles the automatic height now, because the constructor reads this panel's getHeight()
    // soon after.
    m_filterPanel->updateLayout();
}

void GUIAreaFightsDialog::onOpen() {
    Model* bus = Model::getInstance();
    // Subscribed before the request is sent further down, so that the answer cannot be missed.
    bus->addListener(BusEvent::kFightList, this);

    const UserVO* user = dialogUser();
    const core::Amf settings = user ? user->getFightListSettings() : core::Amf();
    // Without saved settings everything is shown. Otherwise each key counts for itself: settings
    // holding only showPve = true turn the other two kinds off.
    if (settings.isUndefined() || settings.isNull() || (settings.isArray() && settings.isEmpty())) {
        m_showPve = m_showPvp = m_showClosed = true;
    } else {
        m_showPve = fightSettingFlag(settings, "showPve");
        m_showPvp = fightSettingFlag(settings, "showPvp");
        m_showClosed = fightSettingFlag(settings, "showClosed");
    }
    m_provider->setShowPvp(m_showPvp);
    m_provider->setShowPve(m_showPve);
    m_provider->setShowClosed(m_showClosed);
    // Starts with no name filter; updateCountLabel puts the search field's text in its place once
    // the list arrives.
    m_provider->setFilter(std::u16string());

    m_pveBox->setChecked(m_showPve);
    m_pvpBox->setChecked(m_showPvp);
    m_closedBox->setChecked(m_showClosed);

    ScriptClient::fightList();

    // The middle of the inner area, measured from the paddings: a left padding of 20 and an inner
    // width of 600 give x = 320.
    m_spinner->setPosition(getPaddingLeft() + getInnerWidth() / 2, getPaddingBottom() + getInnerHeight() / 2,
                           Gui::Units::kCentre);
    m_spinner->open();
    m_list->clearRows();
    m_countLabel->setVisible(false);

    GUIWindow2::onOpen();

    bus->addListener(BusEvent::kAreaFightsClose, this);
    bus->addListener(BusEvent::kAreaFightSelect, this);
}

// Replaces the whole list with the answer. An event without "fights", or with a value of another
// type there, leaves the list empty, and the label then says that there are no fights.
void GUIAreaFightsDialog::onFightList(const EventParams& params) {
    // Taken before the provider is emptied, to be put back below if that fight is still in the new
    // list.
    std::string selected = m_provider->getSelectedId();

    m_spinner->close();
    m_provider->clear();
    m_list->onCollectionChanged(CollectionChangesListener<int>::kReset, {});
    m_list->clearRows();

    bool found = false;
    const auto it = params.find("fights");
    if (it != params.end()) {
        // The pointer form of any_cast yields null on a type mismatch, where the value form would
        // throw.
        if (const auto* fights = boost::any_cast<AmfMap<AreaFight>>(&it->second)) {
            for (const auto& entry : *fights) {
                m_provider->addBattle(entry.second.m_fields);
                // With "17" selected, an answer with fights 15 and 17 keeps the selection; one
                // with only 15 clears it. The loop goes on after a match because the remaining
                // fights still have to be added.
                if (!selected.empty() &&
                    entry.second.m_fields.getString(AreaBattlesProvider::kId) == selected)
                    found = true;
            }
        }
    }
    if (!found) selected.clear();
    m_provider->setSelectedId(selected);
    // Comes last, because it counts the fights just added.
    updateCountLabel();
}

void GUIAreaFightsDialog::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kAreaFightSelect: {
            const auto it = params.find("id");
            if (it != params.end()) {
                // Only a std::string is accepted; an id of another type leaves the selection as it
                // was.
                if (const auto* id = boost::any_cast<std::string>(&it->second))
                    m_provider->setSelectedId(*id);
            }
            break;
        }
        case BusEvent::kAreaFightsClose:
            close();
            break;
        case BusEvent::kFightList:
            onFightList(params);
            break;
        default:
            break;
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIAreaFightsDialog::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
    // Any click that reaches the dialog runs the rest, not just one on a box, and so also applies
    // a newly typed search text.
    if (code != kUiClicked) return;

    const std::pair<Gui::Default::CheckBox*, void (AreaBattlesProvider::*)(bool)> boxes[] = {
        {m_pveBox.get(), &AreaBattlesProvider::setShowPve},
        {m_pvpBox.get(), &AreaBattlesProvider::setShowPvp},
        {m_closedBox.get(), &AreaBattlesProvider::setShowClosed}};
    for (const auto& [box, apply] : boxes) {
        if (sender != box) continue;
        // The box handles the click before its state is read, so the provider receives the state
        // after the click.
        box->onWidgetEvent(box, eventId, code, point);
        ((*m_provider).*apply)(box->isChecked());
    }

    if (UserVO* user = dialogUser()) {
        // All three are written together: once settings exist, onOpen reads a missing key as off.
        user->setFightListSetting("showPve", m_pveBox->isChecked());
        user->setFightListSetting("showPvp", m_pvpBox->isChecked());
        user->setFightListSetting("showClosed", m_closedBox->isChecked());
    }
    // Goes before reload, since it hands the search text to the provider from which the rows are
    // made.
    updateCountLabel();
    m_list->reload();
}

void GUIAreaFightsDialog::onClose() {
    for (int id : kFightEvents) Model::getInstance()->removeListener(id, this);
    GUIWindow2::onClose();
    m_list->clearRows();
    // A row's team list opened beside its button goes with the rows.
    Gui::closePopups(Gui::kPopupFightListItem);
    // Ends the text input, so that the on-screen keyboard does not outlast the dialog.
    if (m_searchField) m_searchField->detachWithIME();
}

// Also sets the provider's search filter, which must happen before getCount() for the number to
// match the rows.
void GUIAreaFightsDialog::updateCountLabel() {
    m_countLabel->setVisible(true);
    m_provider->setFilter(utf8ToUtf16(m_searchField->getText()));
    const int n = m_provider->getCount();
    const int centreX = getPaddingLeft() + getInnerWidth() / 2;
    // Five passing fights give a text ending in ": 5" under the list; none gives a message at
    // mid-height, where the rows would be.
    if (n != 0) {
        m_countLabel->setText(localize("Сражений на локации с учётом фильтра") + ": " +
                              formatString("%1%", n));
        m_countLabel->setPosition(centreX, getPaddingBottom() + S(16.f), kAlignCenterX | kAlignBottom);
    } else {
        m_countLabel->setText(localize("Сражений на локации с учётом фильтра нет"));
        m_countLabel->setPosition(centreX, getPaddingBottom() + getInnerHeight() / 2,
                                  kAlignCenterX | kAlignBottom);
    }
}
