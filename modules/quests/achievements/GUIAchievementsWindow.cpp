/*
 * Puts a search row and the groups list on the left, and on the right either the info page or a
 * hint to pick something. Selection and search travel as one kAchievementSelect event: setFilter()
 * and onOpen() send it, and the window also listens to it to store the ids and filter and to
 * choose between page and hint. Changes in the player's data redraw the counts and points at once
 * while the window is open, and are otherwise noted for the next opening. init() must size the
 * children before filling them, as their contents are measured from those sizes.
 */
#include "modules/quests/achievements/GUIAchievementsWindow.h"

#include <algorithm>

#include "base/PlatformFiles.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/expr/ExpressionContext.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/quests/achievements/AchievementCell.h"
#include "modules/quests/achievements/AchievementGroups.h"
#include "modules/quests/achievements/AchievementInfo.h"
#include "world/World.h"

using Gui::Units::S;
using namespace Achievements::Field;

namespace {
const char* const kWindowSearchField = "static/data/gui/tilesets/general/edit_fields/edit_small_normal_";
const char* const kWindowHorizontalSeparator = "static/data/gui/separators/horizontal_yellow.png";
const char* const kWindowVerticalSeparator = "static/data/gui/panels/defaultV.png";
// init() registers for these and onEvent() matches against the same array, so an event added here
// is handled in both places.
const int kWindowRefreshEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kTaskChanged, BusEvent::kAttrsChanged,
                                    BusEvent::kAchievementsChanged};
}  // namespace

GUIAchievementsWindow::GUIAchievementsWindow()
    : RecordableWindow<GUIWindow2>("GUIAchievementsWindow", "achievements", 2, 0) {
    setSubtitle(localize(std::string("Достижения")));
    fitToScreen(2.0f);
    setLayout(kLayoutHorizontal, 0);
}

GUIAchievementsWindow::~GUIAchievementsWindow() = default;

// Can run again on a built window: it first takes out the widgets of the previous run and clears
// the selection and the filter.
void GUIAchievementsWindow::init() {
    GUIWindow2::init();
    // Detaches just the direct children. The search row, the groups list and others sit inside the
    // left column and leave with it, which is why the parent is compared.
    for (const std::shared_ptr<GUIWidget>& member :
         {std::static_pointer_cast<GUIWidget>(m_leftColumn), std::static_pointer_cast<GUIWidget>(m_searchRow),
          std::static_pointer_cast<GUIWidget>(m_groupsList), std::static_pointer_cast<GUIWidget>(m_info),
          std::static_pointer_cast<GUIWidget>(m_pointsCounter), std::static_pointer_cast<GUIWidget>(m_verticalSeparator),
          std::static_pointer_cast<GUIWidget>(m_horizontalSeparator), std::static_pointer_cast<GUIWidget>(m_hint),
          std::static_pointer_cast<GUIWidget>(m_searchEdit)})
        if (member && member->getParentFrame() == this) removeChild(member, true);
    // Must come before the reset below, as clear() also takes the page off the bus.
    if (m_info) m_info->clear();
    m_leftColumn.reset();
    m_searchRow.reset();
    m_groupsList.reset();
    m_info.reset();
    m_pointsCounter.reset();
    m_verticalSeparator.reset();
    m_horizontalSeparator.reset();
    m_hint.reset();
    m_searchEdit.reset();
    m_resetButton.reset();
    m_groupId = 0;
    m_subgroupId = 0;
    m_filter.clear();

    m_leftColumn = GUIFrame::create(getInnerWidth() / 2, getInnerHeight());
    m_leftColumn->setLayout(kLayoutVertical, 0);
    m_leftColumn->setPadding(S(8.f), 0, 0, 0);

    m_searchRow = GUIFrame::create(m_leftColumn->getInnerWidth(), S(128.f));
    m_searchRow->setLayout(kLayoutHorizontal, S(16.f));
    m_searchRow->setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    m_searchRow->setLayoutAlign(kAlignCenterY | kAlignLeft);
    auto fieldBackground = Tileset::create(0, kWindowSearchField, 8);
    RichTextStyle style;
    style.setFont(Gui::getLargeFontPath());
    style.setBold(true);
    style.m_color = Gui::getNamedColor("title");
    // If the background tiles fail to load, the field falls back to a fixed height and goes
    // without a background.
    const int fieldHeight = fieldBackground ? fieldBackground->getBordersHeight() : S(44.f);
    m_searchEdit = GUIRichTextEdit::create(
        cocos2d::CCSize(static_cast<float>(m_searchRow->getInnerWidth() / 2), static_cast<float>(fieldHeight)), true, style);
    if (fieldBackground) m_searchEdit->setBackground(fieldBackground);
    m_searchEdit->setName("achievements_search");
    m_searchEdit->setTarget(this, 0);
    m_searchEdit->setText(m_filter);
    auto reset = Gui::Default::createLightYellowBoldTextButton(localize(std::string("Сбросить")), [this] { resetFilter(); });
    reset->setName("achievements_search_reset");
    m_resetButton = reset;
    m_pointsCounter = std::make_shared<GUIPointsCounter>();
    m_pointsCounter->init();
    m_pointsCounter->setName("achievements_points");
    auto caption = GUILabel::create(localize(std::string("Поиск")), Gui::getLargeFontPath(), 0, 0, false);
    caption->setColor(Gui::getNamedColor("title"));
    // A horizontal row runs from the highest order.
    m_searchRow->addChild(caption, 0.f, 3);
    m_searchRow->addChild(m_searchEdit, 0.f, 2);
    m_searchRow->addChild(reset, 0.f, 1);
    m_searchRow->addChild(m_pointsCounter, 0.f, 0);
    m_searchRow->updateLayout();

    m_horizontalSeparator = GUISeparator::create(kWindowHorizontalSeparator, 0, false);
    m_groupsList = std::make_shared<GUIAchievementsGroupsList>();
    m_groupsList->init();
    // The list gets the height left by the search row and the separator: 900 less 128 and 4 gives
    // 768. The size must be set before fillGroups(), which fits the rows to it.
    m_groupsList->setSize(m_leftColumn->getInnerWidth(),
                          std::max(0, m_leftColumn->getInnerHeight() - m_searchRow->getHeight() -
                                          m_horizontalSeparator->getHeight()));
    // Vertical layouts stack from the bottom.
    m_leftColumn->addChild(m_groupsList);
    m_leftColumn->addChild(m_horizontalSeparator);
    m_leftColumn->addChild(m_searchRow);
    m_leftColumn->updateLayout();
    // Orders 2, 1 and 0 place the column, the separator and the info page from left to right.
    addChild(m_leftColumn, 0.f, 2);

    m_verticalSeparator = GUISeparator::create(kWindowVerticalSeparator, 0, true);
    addChild(m_verticalSeparator, 0.f, 1);

    m_info = std::make_shared<GUIAchievementInfo>();
    m_info->init();
    // The page takes the remaining width. With an inner width of 1000, no spacing, a separator of
    // 10 and a column of 500, it gets 490.
    m_info->setSize(std::max(0, getInnerWidth() - 2 * getSpacing() - m_verticalSeparator->getWidth() - m_leftColumn->getWidth()),
                    getInnerHeight());
    addChild(m_info, 0.f, 0);
    updateLayout();

    m_hint = GUILabel::create("", Gui::getNormalFontPath(), 0, 0, false);
    m_hint->setColor(Gui::getNamedColor("title"));
    // Kept out of the layout so that it can lie over the info page instead of taking a place
    // beside it.
    m_hint->setLayoutIgnored(true);
    m_hint->setText(localize(std::string("Выберите достижение в списке слева")), std::max(0, m_info->getWidth() - S(20.f)),
                    1, false);
    m_hint->setName("achievements_hint");
    addChild(m_hint, 1.f, 0);
    // Centred by hand on the info page, so it has to follow updateLayout(), which gives the page
    // its position. A page at x 510 with a width of 490 puts the hint's centre at 755.
    m_hint->setPosition(static_cast<int>(m_info->getPosition().x) + m_info->getWidth() / 2,
                        static_cast<int>(m_info->getPosition().y) + m_info->getHeight() / 2, kAlignCenterX | kAlignCenterY);

    m_groupsList->fillGroups();
    // Comes after setSize() above, because build() computes its heights from the page's size.
    m_info->build();
    Model* model = Model::getInstance();
    model->addListener(BusEvent::kAchievementSelect, this);
    for (int id : kWindowRefreshEvents) model->addListener(id, this);
}

// Starts or ends a search. The text is compared and stored in upper case, so submitting "sun"
// after "SUN" changes nothing and sends no event. The shared results are refilled before the event
// goes out, since the info page reads them when it handles it.
void GUIAchievementsWindow::setFilter(const std::string& text) {
    const std::string upper = Utils::toUpper(text);
    if (upper == m_filter) return;
    m_filter = upper;
    auto& results = Achievements::filteredAchievements();
    results.clear();
    if (!m_filter.empty()) {
        // A new search drops the selected group, so matches from all groups are listed. Clearing
        // the filter skips this and keeps whatever ids are set.
        m_groupId = 0;
        m_subgroupId = 0;
        for (const auto& [id, record] : World::getInstance()->getAchievements()) {
            const PropertyBag& fields = record.m_fields;
            if (!Achievements::passesAdminRule(fields, kAdmin)) continue;
            // The text may occur anywhere in the title or the description; both are put in upper
            // case like the filter.
            const bool match = Utils::toUpper(fields.getString(kTitle)).find(m_filter) != std::string::npos ||
                               Utils::toUpper(fields.getString(kDescription)).find(m_filter) != std::string::npos;
            if (!match) continue;
            // Records failing either condition stay out of the results, so a search counts none
            // that is hidden at this moment, unlike a plain selection, whose counts include hidden
            // ones.
            if (Achievements::conditionFails(fields, kCondAvailable) || Achievements::conditionFails(fields, kCondVisible))
                continue;
            results[static_cast<int>(id)] = fields;
        }
    }
    Model::getInstance()->post(BusEvent::kAchievementSelect,
                               {{"filter", m_filter}, {"groupId", m_groupId}, {"subgroupId", m_subgroupId}});
}

void GUIAchievementsWindow::resetFilter() {
    setFilter(std::string());
    // Runs even when setFilter() returned early, so text typed but never submitted is wiped as
    // well.
    if (m_searchEdit) m_searchEdit->setText(m_filter);
}

void GUIAchievementsWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The search starts on submit, not on each keystroke. The base class gets the event in either
    // case.
    if (code == GUIRichTextEdit::kUiSubmitted && m_searchEdit && sender == m_searchEdit.get())
        setFilter(utf16ToUtf8(m_searchEdit->getWideText()));
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}

// Page and hint share the same place, so showing one hides the other.
void GUIAchievementsWindow::showInfo(bool show) {
    if (m_info) m_info->setHidden(!show);
    if (m_hint) m_hint->setVisible(!show);
}

// Adds up the scores of received achievements that pass the admin rule. Neither the availability
// nor the visibility condition is tested, so a received record that the info page leaves out still
// adds its score. The sum is kept in 64 bits and clamped to int at the end.
void GUIAchievementsWindow::updatePoints() {
    std::int64_t sum = 0;
    for (const auto& [id, record] : World::getInstance()->getAchievements())
        if (Achievements::passesAdminRule(record.m_fields, kAdmin) &&
            Achievements::playerHas(record.m_fields.getInt(kId)))
            sum += record.m_fields.getInt(kScore);
    const int points = Utils::clampedInteger<int>(sum);
    if (m_pointsCounter) {
        m_pointsCounter->setValue(points);
        // The counter's width may change with its value, so the row is laid out again.
        if (m_searchRow) m_searchRow->updateLayout();
    }
}

// Updates the existing group rows in place, while the info page rebuilds its entries for the
// current selection.
void GUIAchievementsWindow::refresh() {
    if (m_groupsList)
        for (const auto& item : m_groupsList->groupItems()) item->updateProgress();
    if (m_info) m_info->showAchievements();
    updatePoints();
}

void GUIAchievementsWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kAchievementSelect) {
        m_groupId = getParam<int>(params, "groupId", 0);
        m_subgroupId = getParam<int>(params, "subgroupId", 0);
        m_filter = getParam<std::string>(params, "filter", std::string());
        // The subgroup id is not looked at: a sender selecting a subgroup must pass its groupId
        // too, or the hint stays up when there is no filter.
        showInfo(m_groupId != 0 || !m_filter.empty());
    } else if (std::find(std::begin(kWindowRefreshEvents), std::end(kWindowRefreshEvents), eventId) !=
               std::end(kWindowRefreshEvents)) {
        // A closed window does no work here; onOpen() checks the flag and redraws then.
        if (isOpen())
            refresh();
        else
            m_needsRefresh = true;
    }
    GUIWindow2::onEvent(eventId, sender, params);
}

// Starts from the hint, then sends the stored selection again. The window's own onEvent() receives
// it and swaps the hint for the page if a group or a filter is set, and the info page reloads from
// the same event.
void GUIAchievementsWindow::onOpen() {
    updatePoints();
    if (m_info) m_info->setHidden(true);
    if (m_hint) m_hint->setVisible(true);
    // Done before the selection is sent, so the group rows have current counts by then.
    if (m_needsRefresh) refresh();
    Model::getInstance()->dispatch(BusEvent::kAchievementSelect,
                                   {{"filter", m_filter}, {"groupId", m_groupId}, {"subgroupId", m_subgroupId}});
    GUIWindow2::onOpen();
}

void GUIAchievementsWindow::onClose() { GUIWindow2::onClose(); }
