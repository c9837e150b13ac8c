/*
 * Builds the side column's list pages, the calendar event rows and the page selector button. A row
 * is created with a target and then filled from a calendar entry; it keeps the group's id, not a
 * pointer, so the level check and the details click look the group up again in the World. Rows and
 * the button show their state through background faces: a row replaces its single face, while the
 * button holds two and toggles which one is visible.
 */
#include "modules/map/MapPages.h"

#include <algorithm>
#include <cmath>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/Tileset.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIListPanel.h"
#include "records/AmfContainers.h"
#include "records/GameEventRecords.h"

#include <boost/any.hpp>

using Gui::Units::S;

namespace {

// Field positions in a calendar entry, as setCalendarItem reads them. The next field is a point in
// server time, in seconds; the areas field is a map of which only the values are used.
constexpr PropertyBag::Field kEventEntryId = 0;
constexpr PropertyBag::Field kEventEntryNext = 1;
constexpr PropertyBag::Field kEventEntryInProgress = 2;
constexpr PropertyBag::Field kEventEntryAreas = 3;
constexpr float kEventRowWidth = 520.f;
const char* const kEventPanel10 = "static/data/gui/panels/panel10";
const char* const kEventPanel11 = "static/data/gui/panels/panel11";

}  // namespace

GUIMapListPage::GUIMapListPage(const std::string& icon, const std::string& title, int width, int height)
    : GUIPropertyPage(icon, title, nullptr) {
    setSize(width, height);
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(width, height);
    addChild(m_list);
}

GUIMapListPage::~GUIMapListPage() = default;

GUIEventsPage::GUIEventsPage(const std::string& icon, const std::string& title, int width, int height)
    : GUIMapListPage(icon, title, width, height), m_pageTitle(title) {
    // When the tileset can't be created the page simply has no background.
    if (auto face = Tileset::create(0, kEventPanel10, 8)) addDecoration(face);
}

GUIEventsPage::~GUIEventsPage() = default;

void GUIEventsPage::setPageHeight(int height) {
    setSize(getWidth(), height);
    getList()->setSize(getList()->getWidth(), height);
}

std::string formatEventGroupLevels(const EventGroup& group) {
    const int minLevel = group.getMinLevel(), maxLevel = group.getMaxLevel();
    std::string text = localize("Уровни") + ": ";
    if (minLevel != 0 && maxLevel != 0)
        text += std::to_string(minLevel) + "-" + std::to_string(maxLevel);
    else if (minLevel != 0)
        text += localize("с") + " " + std::to_string(minLevel);
    else if (maxLevel != 0)
        text += localize("до") + " " + std::to_string(maxLevel);
    else
        text += localize("все");
    return text;
}

GUIEventFrame::GUIEventFrame() {
    setSize(S(kEventRowWidth - 20.f), 0);
    setIgnoreInput(true);
    // Gives the new row its first background, through this class's own override.
    setSelected(false);
    setPadding(S(20.f), S(10.f), S(20.f), S(10.f));
    m_detailsButton = Gui::Default::createLightYellowTextButtonH44(localize("Подробнее"));
    m_detailsButton->setTarget(this, 0);
    // Needs the size and padding set above: a width of 500 less 20 on either side leaves 460,
    // before scaling by S.
    const int inner = getWidth() - getPaddingLeft() - getPaddingRight();
    m_eventTitle = GUILabel::create("Undefine", Gui::getNormalFontPath(), inner, 0, false);
    m_eventLevels = GUILabel::create("Levels: ", Gui::getNormalFontPath(), 0, 0, false);
    m_eventStatus = GUILabel::create("", Gui::getNormalFontPath(), 0, 0, false);
    for (const auto& label : {m_eventTitle, m_eventLevels, m_eventStatus}) label->setColor(Gui::getNamedColor("dark"));
    auto column = GUIFrame::create(inner, 0);
    column->setAutoHeight(true);
    column->setLayout(kLayoutVertical, 0);
    column->setLayoutAlign(kAlignLeft | kAlignTop);
    column->addChild(m_eventStatus);
    column->addChild(m_eventLevels);
    column->addChild(m_eventTitle);
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(20.f));
    setLayoutAlign(Gui::Units::kCentre);
    addChild(m_detailsButton);
    addChild(column);
    // The column is laid out before the row, so that the row's automatic height can take in the
    // column's height.
    column->updateLayout();
    updateLayout();
}

GUIEventFrame::~GUIEventFrame() = default;

std::shared_ptr<GUIEventFrame> GUIEventFrame::create(GUIWidget* target, const PropertyBag& entry) {
    auto row = std::make_shared<GUIEventFrame>();
    row->init();
    row->setTarget(target, 0);
    row->setCalendarItem(entry);
    return row;
}

// Areas, id and tag are stored before the group is looked up, so a row of an unknown group still
// answers for them. Such a row also stays active, because the early return skips reading the
// progress flag.
void GUIEventFrame::setCalendarItem(const PropertyBag& entry) {
    m_eventActive = true;
    m_areaIds.clear();
    // "areas": the event's areas (the values of the list).
    try {
        for (const auto& area : entry.get<AmfLongMap<int>>(kEventEntryAreas)) m_areaIds.insert(area.second);
    } catch (const boost::bad_any_cast&) {
    }
    m_eventGroupId = entry.getInt(kEventEntryId);
    setTag(m_eventGroupId);
    const EventGroup* group = World::getInstance()->getEventGroup(m_eventGroupId);
    // Must be set before fitsPlayerLevel runs below: getEventGroup returns null while the flag is
    // false, and every level would then fit.
    m_eventGroupSet = group != nullptr;
    if (!group) return;
    m_eventLevels->setText(formatEventGroupLevels(*group));
    m_eventTitle->setText(group->getTitle());
    m_eventTitle->setColor(Gui::getNamedColor(fitsPlayerLevel() ? "green" : "brown"));
    m_eventActive = entry.getBool(kEventEntryInProgress);
    // The subtraction is done in double, so it can't overflow an int. The clamp keeps the cast
    // within int range, and trunc drops the fraction: 90.7 seconds left become 90. A start already
    // past gives a negative number.
    const double left = static_cast<double>(entry.getInt(kEventEntryNext)) - getServerTime();
    const int seconds = static_cast<int>(std::trunc(std::max(-2147483647.0, std::min(2147483647.0, left))));
    if (m_eventActive) {
        m_eventStatus->setColor(Gui::getNamedColor("green"));
        m_eventStatus->setText(localize("Активно"));
    } else {
        m_eventStatus->setColor(Gui::getNamedColor("dark"));
        m_eventStatus->setText(formatString(localize("До старта %s"), Utils::formatDuration(seconds, true, 2)));
    }
    updateLayout();
}

const EventGroup* GUIEventFrame::getEventGroup() const {
    return m_eventGroupSet ? World::getInstance()->getEventGroup(m_eventGroupId) : nullptr;
}

// Without a user the level counts as 0, so a group with a lower bound of 10 doesn't fit, while one
// with no lower bound does.
bool GUIEventFrame::fitsPlayerLevel() const {
    const EventGroup* group = getEventGroup();
    if (!group) return true;
    const UserVO* user = World::getInstance()->getUserVO();
    return levelFits(*group, user ? user->getLevel() : 0);
}

// Both bounds are inclusive: for 10 to 20, levels 10 and 20 fit, 9 and 21 don't. With bounds 0 and
// 20, level 5 fits because the lower check is skipped.
bool GUIEventFrame::levelFits(const EventGroup& group, int level) {
    if (group.getMinLevel() != 0 && level < group.getMinLevel()) return false;
    if (group.getMaxLevel() != 0 && level > group.getMaxLevel()) return false;
    return true;
}

void GUIEventFrame::setSelected(bool on) {
    // The row's own state: the toolkit's selected flag stays as it is.
    m_eventSelected = on;
    // The old face goes first, so repeated calls don't stack backgrounds.
    removeDecoration(0);
    m_background = on ? kEventPanel11 : kEventPanel10;
    if (auto face = Tileset::create(0, m_background, 8)) addDecoration(face);
}

void GUIEventFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // A click on the details button ends here even when the group is no longer found; all other
    // events go on to the base class.
    if (code == kUiClicked && sender && sender == m_detailsButton.get()) {
        if (const EventGroup* group = getEventGroup()) {
            World* world = World::getInstance();
            MainGUI::openUrl(world ? world->getMainGUI() : nullptr, localize("Событие"), group->getInfoUrl(),
                             true, true);
        }
        return;
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

EventFiltersButton::EventFiltersButton(int width) {
    // The numbers 0 and 1 are those by which showHighlight fetches the two faces; the highlighted
    // one starts hidden.
    auto normal = Tileset::create(0, Gui::Default::getLightYellowShadowButtonTilesetH44Ref(), 8);
    auto highlighted = Tileset::create(1, Gui::Default::getGreenGreenPressedButtonTilesetH44Ref(), 8);
    if (normal) addDecoration(normal);
    if (highlighted) {
        highlighted->setVisible(false);
        addDecoration(highlighted);
    }
    // The button is as high as the normal face's borders, or S(80) when that face is missing or
    // reports no height.
    const int height = normal && normal->getBordersHeight() > 0 ? normal->getBordersHeight() : S(80.f);
    setSize(width, height);
    setLayout(kLayoutHorizontal, S(10.f));
    setLayoutAlign(Gui::Units::kCentre);
    m_icon = GUILazySprite::create("", 0.f);
    m_caption = GUILabel::create("", Gui::getNormalBoldFontPath(), 0, 0, false);
    m_caption->setColor(Gui::getNamedColor("standart"));
    addChild(m_icon);
    addChild(m_caption);
}

void EventFiltersButton::setSelected(bool on) {
    // The base call comes first because showHighlight reads the state back through isSelected and
    // isPressed.
    GUIFrame::setSelected(on);
    showHighlight();
}

void EventFiltersButton::setPressed(bool on) {
    GUIFrame::setPressed(on);
    showHighlight();
}

// Either state lights the button, so releasing a press on a selected button leaves it lit. Exactly
// one face is meant to show, and a face that couldn't be created is skipped.
void EventFiltersButton::showHighlight() {
    const bool highlighted = isSelected() || isPressed();
    if (auto normal = getDecoration(0)) normal->setVisible(!highlighted);
    if (auto lit = getDecoration(1)) lit->setVisible(highlighted);
}

EventFiltersButton::~EventFiltersButton() = default;

std::shared_ptr<EventFiltersButton> EventFiltersButton::create(int width) {
    auto button = std::make_shared<EventFiltersButton>(width);
    button->init();
    return button;
}

void EventFiltersButton::setIcon(const std::string& path) {
    m_icon->load(path, 0.f);
    updateLayout();
}

void EventFiltersButton::setCaption(const std::string& text) {
    m_caption->setText(text);
    // The new text can change the label's width, so icon and caption are placed again.
    updateLayout();
}
