/*
 * Fills a page with the entries and counts of a selected group or subgroup, or of a search.
 * build() lays out the widgets and registers for kAchievementSelect; that event stores the ids and
 * the filter, and showAchievements() then redraws title, list, count and bar from what
 * selectAchievements() returns. The check boxes in the gear's popup go through showAchievements()
 * too and change what is listed, not the counts. Search matches are read from the shared
 * Achievements::filteredAchievements(), so that must be filled before the event arrives. The page
 * needs its size before build(), because the inner heights derive from it.
 */
#include "modules/quests/achievements/AchievementInfo.h"

#include <algorithm>

#include "core/utils/ServerNumbers.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "data/AchievementToItemRecords.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/achievements/AchievementCell.h"
#include "modules/quests/achievements/AchievementEntry.h"
#include "world/World.h"

using Gui::Units::S;
using namespace Achievements::Field;

namespace {
const char* const kInfoGear = "static/data/gui/icons/gear_normal.png";
const char* const kInfoSeparator = "static/data/gui/separators/horizontal_yellow.png";
const char* const kInfoFilterPanel = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
}  // namespace

GUIAchievementList::GUIAchievementList(int width, int height) : GUIListPanel(false, false) {
    GUIListPanel::setSize(width, height);
    setSpacing(S(16.f));
}

GUIAchievementInfo::GUIAchievementInfo() {
    setLayout(kLayoutVertical, 0);
    setPadding(S(4.f), 0, S(4.f), 0);
}

GUIAchievementInfo::~GUIAchievementInfo() = default;

// Drops the selection, the shown widgets and the bus registration, so build() can start over
// without old children or a second registration. The gear button, the popup frame and the check
// boxes stay in their members until build() replaces them. showAchievements() skips the widgets
// reset here.
void GUIAchievementInfo::clear() {
    m_groupId = 0;
    m_subgroupId = 0;
    m_filter.clear();
    removeAllChildren();
    m_titleLabel.reset();
    m_countLabel.reset();
    m_progressBar.reset();
    m_list.reset();
    Model::getInstance()->removeListener(BusEvent::kAchievementSelect, this);
}

void GUIAchievementInfo::build() {
    clear();
    const int inner = getInnerWidth();
    auto header = GUIFrame::create(inner, S(128.f));
    header->setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    header->setLayout(kLayoutHorizontal, S(8.f));
    m_titleLabel = GUILabel::create("", Gui::getLargeBoldFontPath(), 0, 0, false);
    m_titleLabel->setColor(Gui::getNamedColor("title"));
    m_gearButton = GUISpriteButton::create(kInfoGear);
    m_gearButton->setName("achievements_filter_gear");
    m_gearButton->setTarget(this, 0);
    m_gearButton->setStateTinting(true);
    header->addChild(m_titleLabel, 0.f, 1);
    header->addChild(m_gearButton, 0.f, 0);
    header->updateLayout();

    auto separator = GUISeparator::create(kInfoSeparator, 0, false);
    // The body gets what header and separator leave, less the two gaps between three children.
    // With an inner height of 1000, no spacing, a separator of 4 and a header of 128 that is 868.
    // A negative rest becomes 0 below.
    const int bodyHeight = getInnerHeight() - 2 * getSpacing() - separator->getHeight() - header->getHeight();
    auto body = GUIFrame::create(inner, std::max(0, bodyHeight));
    body->setLayout(kLayoutVertical, S(16.f));
    body->setPadding(S(8.f), 0, S(8.f), S(8.f));
    m_countLabel = GUILabel::create("", Gui::getLargeFontPath(), 0, 0, false);
    m_countLabel->setColor(Gui::getNamedColor("title"));
    m_progressBar = GUIProgressBar::createHuge(static_cast<float>(body->getInnerWidth() - S(80.f)),
                                               cocos2d::ccColor3B{127, 255, 127});
    // The two gaps repeat the S(16) spacing given to the body's layout; change them together. With
    // an inner height of 800, gaps of 16, a label of 40 and a bar of 60, the list gets 668.
    const int listHeight = body->getInnerHeight() - 2 * S(16.f) - m_countLabel->getHeight() - m_progressBar->getHeight();
    m_list = std::make_shared<GUIAchievementList>(body->getInnerWidth(), std::max(0, listHeight));
    m_list->init();
    // Vertical layouts stack from the bottom: the lowest first.
    body->addChild(m_list);
    body->addChild(m_progressBar);
    body->addChild(m_countLabel);
    body->updateLayout();
    addChild(body);
    addChild(separator);
    addChild(header);
    updateLayout();

    // The popup's content is built here but not added to the page. m_filterFrame holds it without
    // a parent until a gear click hands it to a popup.
    m_filterFrame = GUIFrame::createAutoSized();
    m_filterFrame->setLayout(kLayoutVertical, S(10.f));
    m_filterFrame->setPadding(S(30.f), S(30.f), S(30.f), S(30.f));
    if (auto panel = Tileset::create(0, kInfoFilterPanel, 8)) m_filterFrame->addDecoration(panel);
    m_receivedBox = Gui::Default::createYellowCheckBoxH44(localize(std::string("Полученные")));
    m_notReceivedBox = Gui::Default::createYellowCheckBoxH44(localize(std::string("Не полученные")));
    for (const auto& box : {m_receivedBox, m_notReceivedBox}) {
        box->setAutoWidth(false);
        box->setChecked(true);
        box->setWidth(S(400.f));
        box->setTarget(this, 0);
    }
    m_receivedBox->setName("achievements_filter_received");
    m_notReceivedBox->setName("achievements_filter_not_received");
    // Top to bottom: "Не полученные", then "Полученные".
    m_filterFrame->addChild(m_receivedBox);
    m_filterFrame->addChild(m_notReceivedBox);
    m_filterFrame->updateLayout();
    // Registered once the widgets exist, since the handler fills them at once.
    Model::getInstance()->addListener(BusEvent::kAchievementSelect, this);
}

// Works out a scope of subgroup ids, sends each candidate record through visit(), then sorts what
// was kept. Both counts are overwritten. A check box that does not exist yet counts as ticked.
std::vector<PropertyBag> GUIAchievementInfo::selectAchievements(int& received, int& total) const {
    received = 0;
    total = 0;
    std::vector<PropertyBag> listed;
    const bool showReceived = !m_receivedBox || m_receivedBox->isChecked();
    const bool showOthers = !m_notReceivedBox || m_notReceivedBox->isChecked();
    World* world = World::getInstance();
    std::vector<int> scope;
    if (m_subgroupId != 0) {
        if (world->getAchievementsSubGroup(m_subgroupId)) scope.push_back(m_subgroupId);
    } else if (m_groupId != 0 && world->getAchievementsGroup(m_groupId)) {
        // A group stands for its subgroups: those that pass the admin rule and have kSubFake set.
        // A subgroup id, when present, wins over the group.
        for (const auto& [id, record] : world->getAchievementsSubGroups())
            if (record.m_fields.getInt(kSubGroupGroupId) == m_groupId &&
                Achievements::passesAdminRule(record.m_fields, kSubAdmin) && record.m_fields.getBool(kSubFake))
                scope.push_back(static_cast<int>(id));
    }
    // Without a filter, an empty scope lists nothing and leaves both counts at 0. With a filter it
    // means no narrowing, so matches from any subgroup pass.
    if (m_filter.empty() && scope.empty()) return listed;
    const bool scoped = !scope.empty();
    auto visit = [&](const PropertyBag& record) {
        if (!Achievements::passesAdminRule(record, kAdmin)) return;
        if (scoped && std::find(scope.begin(), scope.end(), record.getInt(kSubGroupId)) == scope.end()) return;
        // Tested here for a plain selection; search matches met this condition when
        // GUIAchievementsWindow::setFilter() collected them.
        if (m_filter.empty() && Achievements::conditionFails(record, kCondAvailable)) return;
        // Counting comes before the check boxes and the visibility condition, so neither alters
        // the counts. With 5 candidates, 2 of them received, and the received box cleared, the
        // counts stay 2 and 5 while at most 3 are listed.
        ++total;
        const bool has = Achievements::playerHas(record.getInt(kId));
        if (has) ++received;
        if (!(has ? showReceived : showOthers)) return;
        if (Achievements::conditionFails(record, kCondVisible)) return;
        listed.push_back(record);
    };
    if (!m_filter.empty())
        for (const auto& [id, record] : Achievements::filteredAchievements()) visit(record);
    else
        for (const auto& [id, record] : world->getAchievements()) visit(record.m_fields);
    // Received first, then by order, then by id. A received record with order 3 precedes two
    // missing ones with order 1 and ids 9 and 4, which follow as 4, 9.
    std::stable_sort(listed.begin(), listed.end(), [](const PropertyBag& a, const PropertyBag& b) {
        const bool ha = Achievements::playerHas(a.getInt(kId));
        const bool hb = Achievements::playerHas(b.getInt(kId));
        if (ha != hb) return ha;
        if (a.getInt(kOrder) != b.getInt(kOrder)) return a.getInt(kOrder) < b.getInt(kOrder);
        return a.getInt(kId) < b.getInt(kId);
    });
    return listed;
}

void GUIAchievementInfo::showAchievements() {
    // Blanked first, so an id without a record does not leave the previous title standing.
    if (m_titleLabel) m_titleLabel->setText("");
    World* world = World::getInstance();
    if (m_titleLabel) {
        if (m_subgroupId != 0) {
            if (const auto* subgroup = world->getAchievementsSubGroup(m_subgroupId))
                m_titleLabel->setText(subgroup->m_fields.getString(kSubTitle));
        } else if (m_groupId != 0) {
            if (const auto* group = world->getAchievementsGroup(m_groupId))
                m_titleLabel->setText(group->m_fields.getString(kGroupTitle));
        }
    }
    int received = 0;
    int total = 0;
    const std::vector<PropertyBag> listed = selectAchievements(received, total);
    if (m_list) {
        // The items are made anew on each call, so a pointer to an earlier item no longer refers
        // to a listed one. onEvent() looks its item up after this for that reason.
        m_list->clear();
        for (const PropertyBag& record : listed) {
            auto item = std::make_shared<GUIAchievementListItem>(record, m_list->getItemWidth());
            item->init();
            m_list->addItem(item);
        }
    }
    if (m_countLabel)
        m_countLabel->setText(
            formatString(localize(std::string("Получено %s/%s")), std::to_string(received), std::to_string(total)));
    // Multiplied in 64 bits before dividing, so the product cannot overflow and the fraction is
    // not lost: 3 of 7 gives 300 / 7 = 42. A total of 0 shows an empty bar.
    if (m_progressBar) m_progressBar->setPercent(total != 0 ? Utils::clampedInteger<int>(std::int64_t{received} * 100 / total) : 0, false);
    // The header has no member of its own and is reached through the title, whose new text needs a
    // fresh layout.
    if (GUIFrame* header = m_titleLabel ? m_titleLabel->getParentFrame() : nullptr) header->updateLayout();
}

void GUIAchievementInfo::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kAchievementSelect) {
        // A parameter missing from the event resets its field, so a sender must pass the whole
        // selection, not just what changed.
        m_groupId = getParam<int>(params, "groupId", 0);
        m_subgroupId = getParam<int>(params, "subgroupId", 0);
        m_filter = getParam<std::string>(params, "filter", std::string());
        showAchievements();
        const int achievementId = getParam<int>(params, "achievementId", 0);
        // Optional jump to one entry. The check boxes or the visibility condition may have kept it
        // off the list, and then nothing is opened. The relayout comes before the scroll so that
        // the target position accounts for the opened entry.
        if (achievementId != 0 && m_list) {
            if (auto item = std::dynamic_pointer_cast<GUIAchievementListItem>(m_list->findItemByTag(achievementId))) {
                item->expand();
                m_list->relayout();
                m_list->scrollToItem(item);
            }
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIAchievementInfo::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender) return;
    if (m_gearButton && sender == m_gearButton.get()) {
        // A parent means the popup is showing the frame, so a second click on the gear closes it.
        if (m_filterFrame && m_filterFrame->getParentFrame()) {
            Gui::closePopups(Gui::kPopupAchievementInfo);
            return;
        }
        PopupRequest request(Gui::kPopupAchievementInfo, m_filterFrame, m_gearButton);
        // Needs the page to be owned by a shared_ptr.
        auto self = std::static_pointer_cast<GUIWidget>(shared_from_this());
        request.area = self;
        request.alignTarget = self;
        request.releaseTextInput = true;
        std::weak_ptr<GUIFrame> frame = m_filterFrame;
        // Detaches the frame from the popup on closing, so the parent test above sees it as closed
        // and the same frame can be shown again. The weak pointer keeps this callback from
        // prolonging the frame's life.
        request.onCloseAction = [frame] {
            if (auto content = frame.lock())
                if (GUIFrame* parent = content->getParentFrame()) parent->removeChild(std::shared_ptr<GUIWidget>(content), false);
        };
        if (auto gui = World::getInstance()->getMainGUI()) gui->showPopup(request);
        return;
    }
    for (const auto& box : {m_receivedBox, m_notReceivedBox}) {
        if (box && sender == box.get()) {
            // The tick is flipped here, before the redraw, because selectAchievements() reads it
            // from the box. The selection and the filter stay as they are.
            box->setChecked(!box->isChecked());
            showAchievements();
            return;
        }
    }
}
