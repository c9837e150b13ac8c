/*
 * Shows the seeds and improvements that fit a farm point and redraws their cells when the bag or
 * the player changes. setup() sizes the window, makes the pages and adds the net row and the
 * resource count, which can make the window taller. A page looks its records up when it is shown,
 * gives them to its line with set() and then calls fill(); hiding it clears the line, which also
 * stops redraws. Pages and lines hold points and table records as ids and look them up again when
 * needed.
 */
#include "modules/professions/farm/FarmSeedWindow.h"

#include <cmath>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/location/FarmPointKinds.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/professions/farm/FarmRequireItemCell.h"
#include "records/ItemTpl.h"
#include "user/ClanVO.h"
#include "user/GoalVO.h"
#include "user/UserFarmPointVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// "farmPoints"
constexpr std::uint8_t kSeedPointId = 0;
constexpr std::uint8_t kSeedPointFarmId = 2;
// "farms"
constexpr std::uint8_t kFarmImprovement = 27;
constexpr std::uint8_t kFarmSeedWindowCaption = 46;
constexpr std::uint8_t kFarmSeedIcon = 47;
constexpr std::uint8_t kFarmSeedWindowDescription = 48;
constexpr std::uint8_t kFarmImproveWindowCaption = 49;
constexpr std::uint8_t kFarmImproveIcon = 50;
constexpr std::uint8_t kFarmImproveWindowDescription = 51;
constexpr std::uint8_t kFarmCurrentImproveTitle = 52;
// "farmSeeds" and "farmImproves"
constexpr std::uint8_t kRecordId = 0;
// Used by the templates below for both record types, so seeds and improvements must keep these
// fields at the same positions.
constexpr std::uint8_t kRecordItemTplId = 2;
constexpr std::uint8_t kRecordQuality = 3;

const Farm* farmOf(const FarmPoint* point) {
    return point ? World::getInstance()->getFarm(point->m_fields.getInt(kSeedPointFarmId)) : nullptr;
}

// The label is missing if the sheet has no caption header; the pages still run then, just without
// a description.
void showText(const std::shared_ptr<GUILabel>& label, const std::string& text) {
    if (label) label->setText(text);
}

/// The point of the id, as the table holds it now; null without an id or when the table has none.
const FarmPoint* seedPointOf(const std::optional<int>& id) {
    return id ? World::getInstance()->getFarmPoint(*id) : nullptr;
}

std::optional<int> seedPointIdOf(const FarmPoint* point) {
    return point ? std::optional<int>(point->m_fields.getInt(kSeedPointId)) : std::nullopt;
}

/// The records of the ids that the table still holds, in the ids' order.
template <class Record>
std::list<const Record*> seedRecordsOf(const std::list<int>& ids, const Record* (World::*find)(int) const) {
    std::list<const Record*> out;
    World* world = World::getInstance();
    // Ids with no record any more are left out: 4, 7, 9 without a record 7 gives the records of 4
    // and 9.
    for (int id : ids)
        if (const Record* record = (world->*find)(id)) out.push_back(record);
    return out;
}

template <class Record>
std::list<int> seedRecordIdsOf(const std::list<const Record*>& records) {
    std::list<int> out;
    for (const Record* record : records) out.push_back(record->m_fields.getInt(kRecordId));
    return out;
}

/// The farm's quality level of the player (-1: no rank).
int qualityLevel(const FarmPoint* point) {
    const UserVO* user = World::getInstance()->getUserVO();
    return user ? user->getFarmReputationQuality(farmOf(point)) : -1;
}

// Adds the cells in the records' order and lists them in "made" in that order too, which
// GUISeedsAssortmentLine::fill() relies on. init() must precede setLocked(), which works on the
// button and item cell that init() creates.
template <class Record>
void addCells(GUIFrame& line, const FarmPoint* point, const std::list<const Record*>& records, bool improve,
              int level, std::vector<std::shared_ptr<GUIFarmRequireItemCell>>* made) {
    for (const Record* record : records) {
        auto cell = std::make_shared<GUIFarmRequireItemCell>(point, record->m_fields.getInt(kRecordItemTplId),
                                                             record->m_fields.getInt(kRecordId), improve);
        cell->init();
        const int quality = record->m_fields.getInt(kRecordQuality);
        // Without a rank (-1) improvements of quality 0 and up are locked, while seeds are all
        // open. With a rank both follow one rule: level 2 locks quality 3 and leaves quality 2
        // open.
        cell->setLocked(improve ? level < quality : level >= 0 && level < quality);
        cell->setTarget(&line, 0);
        line.addChild(cell, 0.f, 0);
        if (made) made->push_back(cell);
    }
}

}  // namespace

// Orders by the item template's quality, then by title; this is not the record's own quality field
// that addCells() locks by. Records without a template go last, and two such records count as
// equal, which keeps the order valid for list::sort().
template <class Record>
bool compareFarmRecordsByQuality(const Record* a, const Record* b) {
    World* world = World::getInstance();
    const ItemTpl* x = world->getItemTpl(a->m_fields.getInt(kRecordItemTplId));
    const ItemTpl* y = world->getItemTpl(b->m_fields.getInt(kRecordItemTplId));
    if (!x || !y) return x && !y;
    const int qx = x->m_fields.getInt(ItemTplBase::kQuality), qy = y->m_fields.getInt(ItemTplBase::kQuality);
    if (qx != qy) return qx < qy;
    return x->m_fields.getString(ItemTplBase::kTitle) < y->m_fields.getString(ItemTplBase::kTitle);
}
// The template is defined in this source file, so these two instantiations are what other sources
// can link to.
template bool compareFarmRecordsByQuality<FarmSeed>(const FarmSeed*, const FarmSeed*);
template bool compareFarmRecordsByQuality<FarmImprove>(const FarmImprove*, const FarmImprove*);

// ---- the window ---------------------------------------------------------------------------------

GUIFarmSeedWindow::GUIFarmSeedWindow()
    : RecordableWindow<GUIWindow2>("GUIFarmSeedWindow", "farmSeedWindow", 2, 0) {}

GUIFarmSeedWindow::~GUIFarmSeedWindow() = default;

// Builds the parts that outlast a closing: the net row and an empty content frame that setup()
// fills. setup() calls it if it has not run yet.
void GUIFarmSeedWindow::init() {
    RecordableWindow<GUIWindow2>::init();
    setSubtitle(localize("Вам доступно:"));
    if (auto gui = World::getInstance()->getMainGUI())
        setPosition(static_cast<float>(gui->getWidth()) / 2, static_cast<float>(gui->getHeight()) / 2,
                    kAlignCenterX | kAlignCenterY);
    setLayout(kLayoutVertical, 0);
    setSize(static_cast<int>(9 * S(48.f) + 8 * S(168.f)), S(620.f));
    m_netFrame = std::make_shared<GUICurrentNetFrame>(this);
    m_netFrame->init();
    addChild(m_netFrame, 0.f, 0);
    m_content = GUIFrame::create(0, 0);
    m_content->setLayout(kLayoutVertical, 0);
    m_content->setAutoWidth(true);
    m_content->setAutoHeight(true);
    addChild(m_content, 0.f, 0);
}

// A gap stands before, between and after the columns, hence n + 1 gaps. In layout units 6 columns
// take 7 * 48 + 6 * 168 = 1344, and 2 are raised to 4, which take 912. The height goes back to its
// base value too, which takes off what setup() added for a former point.
void GUIFarmSeedWindow::setColumnCount(int n) {
    n = std::max(n, 4);
    setSize(static_cast<int>(S(48.f) * (n + 1) + n * S(168.f)), S(620.f));
}

// Moves the window down until its top, super title included, is no higher than limit, or not at
// all if its bottom would then fall below floor. Top 700, bottom 80 and limit 650 ask for a move
// of 50: with floor 0 the window moves, with floor 40 it stays, as its bottom would be at 30.
// Rounding up keeps a fraction from leaving the top above the limit.
void GUIFarmSeedWindow::placeBelow(float limit, float floor) {
    const float top = nodeToWorld(cocos2d::CCPoint(0.f, static_cast<float>(getHeight() + getSuperTitleRise()))).y;
    const float bottom = nodeToWorld(cocos2d::CCPoint(0.f, 0.f)).y;
    const float down = top - limit;
    if (down <= 0.f || bottom - down < floor) return;
    setPosition(getX(), getY() - static_cast<int>(std::ceil(down)), getAlignment());
}

// Without a point the window only opens, with whatever content it has. With one, the order
// matters: the column count sets the width before the sheet reads the inner size, and the net row
// and the resource label add their heights after that.
void GUIFarmSeedWindow::setup(const FarmPoint* point) {
    logCall("setup");
    if (!m_content) init();
    // Centred on the main screen as it is now (it may have been sized after the construction).
    if (auto gui = World::getInstance()->getMainGUI())
        setPosition(static_cast<float>(gui->getWidth()) / 2, static_cast<float>(gui->getHeight()) / 2,
                    kAlignCenterX | kAlignCenterY);
    if (point) {
        World* world = World::getInstance();
        const Farm* farm = farmOf(point);
        std::list<const FarmSeed*> seeds;
        std::list<const FarmImprove*> improves;
        world->findFarmSeeds(point, seeds);
        world->findFarmImproves(point, improves);
        const bool improvement = farm && farm->m_fields.getBool(kFarmImprovement);
        int n = static_cast<int>(seeds.size());
        // The page with more records decides the width, and improvements count only if the farm
        // allows them: 3 seeds and 6 improvements give 6 columns, or the minimum of 4 if it does
        // not.
        if (improvement) n = std::max(n, static_cast<int>(improves.size()));
        setColumnCount(n);

        m_content->removeAllChildren(true);
        m_resourceLabel.reset();
        m_description.reset();
        m_sheet = GUIPropertySheet::create(
            cocos2d::CCSize(static_cast<float>(getInnerWidth()), static_cast<float>(getInnerHeight())), true, 0, 0, 0,
            0);
        m_sheet->bringPagesToFront();
        m_sheet->setPosition(static_cast<float>(getPaddingLeft()), static_cast<float>(getPaddingBottom()),
                             kAlignLeft | kAlignBottom);
        m_content->addChild(m_sheet, 0.f, 0);
        if (const auto& header = m_sheet->getCaption()) {
            header->setLayout(kLayoutHorizontal, 0);
            header->setLayoutAlign(kAlignLeft | kAlignRight);
            // One label in the sheet's caption serves both pages; each writes its text when shown
            // and empties it when hidden. It is left out of the layout so that it can stay centred
            // in the caption.
            m_description = GUILabel::create("", Gui::getLargeBoldFontPath(), 0, 0, false);
            m_description->setColor(Gui::getNamedColor("title"));
            m_description->setLayoutIgnored(true);
            header->addChild(m_description);
            m_description->setPosition(static_cast<float>(header->getWidth()) / 2,
                                       static_cast<float>(header->getHeight()) / 2, kAlignCenterX | kAlignCenterY);
        }
        if (farm) {
            auto seedPage = std::make_shared<GUISeedPage>(point, farm->m_fields.getString(kFarmSeedWindowCaption),
                                                          farm->m_fields.getString(kFarmSeedIcon), m_description,
                                                          getInnerWidth());
            seedPage->init();
            m_sheet->addPage(seedPage, 0, "", 0.f);
            if (improvement) {
                auto improvePage = std::make_shared<GUIImprovePage>(
                    point, farm->m_fields.getString(kFarmImproveWindowCaption),
                    farm->m_fields.getString(kFarmImproveIcon), m_description, getInnerWidth());
                improvePage->init();
                m_sheet->addPage(improvePage, 0, "", 0.f);
            }
        }
        // The net set on the point.
        const int pointId = point->m_fields.getInt(kSeedPointId);
        const UserVO* user = world->getUserVO();
        auto record = user ? user->findFarmPoint(pointId) : nullptr;
        if (record && !record->getNetItemId().empty()) {
            m_netFrame->setVisible(true);
            m_netFrame->setup(point, record->getNetItemId());
            setSize(getWidth(), getHeight() + m_netFrame->getHeight());
        } else {
            m_netFrame->setVisible(false);
        }
        // The resource left on the contested points.
        if (user && (isClanWarFarmPoint(point) || isSidiansFarmPoint(point) || isLighthouseFarmPoint(point))) {
            std::shared_ptr<UserFarmPointVO> clanRecord;
            if (const ClanVO* clan = user->getClan()) {
                auto first = clan->getClanFarmPoints().find(pointId);
                if (first != clan->getClanFarmPoints().end()) clanRecord = first->second;
                // The area record, if there is one, takes the place of the clan's own.
                auto second = clan->getClanAreaFarmPoints().find(pointId);
                if (second != clan->getClanAreaFarmPoints().end()) clanRecord = second->second;
            }
            // This asks if a quantity is known, not if it is above zero: a known 0 is still shown.
            if (clanRecord && clanRecord->getQuantity()) {
                m_resourceLabel = GUILabel::create(
                    formatString("%s: %ld", localize("Количество ресурса на точке"),
                                        static_cast<long>(*clanRecord->getQuantity())),
                    Gui::getLargeFontPath(), 0, 0, false);
                m_resourceLabel->setColor(Gui::getNamedColor("standart"));
                m_content->addChild(m_resourceLabel, 0.f, static_cast<int>(m_content->getChildren().size()));
                setSize(getWidth(), getHeight() + m_resourceLabel->getHeight() + S(48.f));
            }
        }
    }
    open();
}

// The net row is not cleared, because GUICurrentNetFrame::removeNet() closes the window while its
// reply is still to come.
void GUIFarmSeedWindow::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    if (m_content) m_content->removeAllChildren(true);
    m_sheet.reset();
    m_resourceLabel.reset();
    m_description.reset();
}

// ---- the lines ----------------------------------------------------------------------------------

GUISeedsAssortmentLine::GUISeedsAssortmentLine(int width, int taskGoalId) : GUIFrame(width, 0), m_taskGoalId(taskGoalId) {}

void GUISeedsAssortmentLine::init() {
    GUIFrame::init();
    setLayout(kLayoutHorizontal, S(48.f));
    setLayoutAlign(kAlignCenterX | kAlignTop);
    setAutoHeight(true);
    setAutoWidth(true);
    // Cells choose their button and lock when they are made, so these events lead to a full
    // refill.
    for (int id : {BusEvent::kAttrsChanged, BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged,
                   BusEvent::kBagItemDropped})
        Model::getInstance()->addListener(id, this);
}

// Sorts while the record pointers are fresh, then keeps only ids. Nothing is drawn until fill().
void GUISeedsAssortmentLine::set(const FarmPoint* point, std::list<const FarmSeed*> records) {
    m_pointId = seedPointIdOf(point);
    records.sort(compareFarmRecordsByQuality<FarmSeed>);
    m_recordIds = seedRecordIdsOf(records);
}

std::list<const FarmSeed*> GUISeedsAssortmentLine::getRecords() const {
    return seedRecordsOf<FarmSeed>(m_recordIds, &World::getFarmSeed);
}

void GUISeedsAssortmentLine::fill() {
    removeAllChildren(true);
    const FarmPoint* point = seedPointOf(m_pointId);
    if (!point) return;
    // No seed is locked on a clan-war point.
    const int level = isClanWarFarmPoint(point) ? -1 : qualityLevel(point);
    std::vector<std::shared_ptr<GUIFarmRequireItemCell>> cells;
    // Kept in a local because the loop below walks the records and the cells side by side, so both
    // must come from the same list.
    const std::list<const FarmSeed*> records = getRecords();
    addCells(*this, point, records, false, level, &cells);
    if (m_taskGoalId == 0) return;
    const UserVO* user = World::getInstance()->getUserVO();
    const GoalVO* goal = user ? user->findTaskGoal(m_taskGoalId) : nullptr;
    if (!goal) return;
    auto cell = cells.begin();
    for (const FarmSeed* seed : records) {
        // Seeds are compared by address, so the goal must refer to the record in the table and not
        // to a copy.
        for (const TargetObjectVO& target : goal->getFarmSeeds())
            if (target.getFarmSeed() == seed) (*cell)->showTaskPointer();
        ++cell;
    }
}

// Without a point id onEvent() no longer refills, so a hidden page makes no cells.
void GUISeedsAssortmentLine::clear() {
    m_pointId.reset();
    m_recordIds.clear();
    removeAllChildren(true);
}

// The event id is not checked, so any event that reaches the line rebuilds it while a point is
// set.
void GUISeedsAssortmentLine::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (m_pointId) fill();
    GUIFrame::onEvent(eventId, sender, params);
}

GUIImproveAssortmentLine::GUIImproveAssortmentLine(int width) : GUIFrame(width, 0) {}

// Also listens for kFarmPointChanged, which the seed line does not; GUIFarmRequireItemCell posts
// it after an accepted improvement.
void GUIImproveAssortmentLine::init() {
    GUIFrame::init();
    setLayout(kLayoutHorizontal, S(48.f));
    setLayoutAlign(kAlignCenterX | kAlignTop);
    setAutoHeight(true);
    for (int id : {BusEvent::kAttrsChanged, BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged,
                   BusEvent::kBagItemDropped, BusEvent::kFarmPointChanged})
        Model::getInstance()->addListener(id, this);
}

void GUIImproveAssortmentLine::set(const FarmPoint* point, std::list<const FarmImprove*> records) {
    m_pointId = seedPointIdOf(point);
    records.sort(compareFarmRecordsByQuality<FarmImprove>);
    m_recordIds = seedRecordIdsOf(records);
}

std::list<const FarmImprove*> GUIImproveAssortmentLine::getRecords() const {
    return seedRecordsOf<FarmImprove>(m_recordIds, &World::getFarmImprove);
}

// Unlike the seed line, this one makes no exception for clan-war points, and it shows no task
// pointer.
void GUIImproveAssortmentLine::fill() {
    removeAllChildren(true);
    const FarmPoint* point = seedPointOf(m_pointId);
    if (!point) return;
    addCells(*this, point, getRecords(), true, qualityLevel(point), nullptr);
}

void GUIImproveAssortmentLine::clear() {
    m_pointId.reset();
    m_recordIds.clear();
    removeAllChildren(true);
}

void GUIImproveAssortmentLine::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (m_pointId) fill();
    GUIFrame::onEvent(eventId, sender, params);
}

// ---- the pages ----------------------------------------------------------------------------------

namespace {

std::shared_ptr<GUIFrame> panelFrame(int width, bool seed) {
    auto panel = GUIFrame::create(static_cast<int>(width - S(48.f)), 0);
    panel->setLayout(GUIFrame::kLayoutVertical, 0);
    if (seed)
        panel->setPadding(S(32.f), S(16.f), S(32.f), S(16.f));
    else
        panel->setPadding(0, S(16.f), 0, S(16.f));
    // As wide as the page on both pages: the choice reads as the window's own panel, not as
    // cells over whatever lies behind the window.
    panel->setAutoHeight(true);
    panel->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    if (auto tiles = Tileset::create(0, "static/data/gui/panels/panel_light_yellow", 8)) panel->addDecoration(tiles);
    return panel;
}

void pageLayout(GUIPropertyPage& page) {
    page.setPadding(S(8.f), S(16.f), S(8.f), S(16.f));
    page.setLayout(GUIFrame::kLayoutVertical, S(16.f));
}

}  // namespace

// Takes the point only to note its id. The description label sits in the window's caption and is
// shared with the improvement page.
GUISeedPage::GUISeedPage(const FarmPoint* point, const std::string& /*caption*/, const std::string& icon,
                         std::shared_ptr<GUILabel> description, int width)
    : GUIPropertyPage(icon, "", nullptr), m_pointId(seedPointIdOf(point)), m_description(std::move(description)), m_width(width) {}

// The page's size and padding come first, since the line's width is worked out from them. Without
// a farm no line is made, hence the checks for m_line in the other methods. The task goal is read
// once here, so a goal that changes later is not seen until the page is made again.
void GUISeedPage::init() {
    GUIPropertyPage::init();
    setSize(m_width, getHeight());
    pageLayout(*this);
    const Farm* farm = farmOf(seedPointOf(m_pointId));
    if (!farm) return;
    m_descriptionText = farm->m_fields.getString(kFarmSeedWindowDescription);
    auto panel = panelFrame(m_width, true);
    addChild(panel, 0.f, static_cast<int>(getChildren().size()));
    const UserVO* user = World::getInstance()->getUserVO();
    m_line = std::make_shared<GUISeedsAssortmentLine>(getWidth() - getPaddingLeft() - getPaddingRight(),
                                                      user ? user->getTargetTaskGoalId() : 0);
    m_line->init();
    panel->addChild(m_line);
}

void GUISeedPage::show(const std::string& text) {
    m_shown = text;
    showText(m_description, text);
}

// Looks the seeds up afresh at each showing. If the point is gone, set() gets null and an empty
// list, and fill() leaves the line empty.
void GUISeedPage::onPageShown() {
    show(m_descriptionText);
    if (!m_line) return;
    m_line->clear();
    std::list<const FarmSeed*> seeds;
    const FarmPoint* point = seedPointOf(m_pointId);
    if (point) World::getInstance()->findFarmSeeds(point, seeds);
    m_line->set(point, std::move(seeds));
    m_line->fill();
}

// The label is shared, so the sheet has to hide the old page before it shows the new one;
// otherwise this call would wipe the new page's text.
void GUISeedPage::onPageHidden() {
    show("");
    if (m_line) m_line->clear();
}

GUIImprovePage::GUIImprovePage(const FarmPoint* point, const std::string& /*caption*/, const std::string& icon,
                               std::shared_ptr<GUILabel> description, int width)
    : GUIPropertyPage(icon, "", nullptr), m_pointId(seedPointIdOf(point)), m_description(std::move(description)), m_width(width) {}

void GUIImprovePage::init() {
    GUIPropertyPage::init();
    setSize(m_width, getHeight());
    pageLayout(*this);
    if (const Farm* farm = farmOf(seedPointOf(m_pointId))) m_descriptionText = farm->m_fields.getString(kFarmImproveWindowDescription);
    auto panel = panelFrame(m_width, false);
    addChild(panel, 0.f, static_cast<int>(getChildren().size()));
    m_line = std::make_shared<GUIImproveAssortmentLine>(getWidth() - getPaddingLeft() - getPaddingRight());
    m_line->init();
    panel->addChild(m_line);
    Model::getInstance()->addListener(BusEvent::kFarmPointChanged, this);
}

void GUIImprovePage::show(const std::string& text) {
    m_shown = text;
    showText(m_description, text);
}

void GUIImprovePage::onPageShown() {
    if (m_line) {
        m_line->clear();
        std::list<const FarmImprove*> improves;
        const FarmPoint* point = seedPointOf(m_pointId);
        if (point) World::getInstance()->findFarmImproves(point, improves);
        m_line->set(point, std::move(improves));
        m_line->fill();
    }
    // Comes last and with force, so that a point without a running improvement gets the plain
    // description.
    refresh(true);
}

// Dropping the record ends the countdown, and clearing the title keeps it from appearing with
// another improvement when the page is next shown.
void GUIImprovePage::onPageHidden() {
    show("");
    if (m_line) m_line->clear();
    m_record.reset();
    m_improveTitle.clear();
}

// Without force, a point with no running improvement keeps the text it has.
void GUIImprovePage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kFarmPointChanged && isOpen()) refresh(false);
    GUIPropertyPage::onEvent(eventId, sender, params);
}

void GUIImprovePage::update(float dt) {
    if (isOpen()) updateCurrentImprove(false);
    GUIPropertyPage::update(dt);
}

// Looks the player's record up again and decides what the label shows. An improvement counts as
// running if the record's state is 0 and its end lies after the server time: an end of 4600 is
// running at 4599 but not at 4600. If the improvement's record is missing, the label is left
// alone; if only its item template is missing, the former title stays.
void GUIImprovePage::refresh(bool force) {
    if (!m_pointId) return;
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    m_record = user ? user->findFarmPoint(*m_pointId) : nullptr;
    if (m_record && m_record->getState() == 0 && m_record->getImproveTime() > getServerTime()) {
        const FarmImprove* improve = world->getFarmImprove(m_record->getImproveId());
        if (!improve) return;
        if (const ItemTpl* tpl = world->getItemTpl(improve->m_fields.getInt(kRecordItemTplId)))
            m_improveTitle = tpl->m_fields.getString(ItemTplBase::kTitle);
        updateCurrentImprove(true);
        return;
    }
    if (force) show(m_descriptionText);
}

// Writes the farm's title, the item and the remaining time; an end of 1090 at time 1000 leaves 90
// seconds. It uses server time, the same clock from which GUIFarmRequireItemCell::onEvent() works
// out the end.
void GUIImprovePage::updateCurrentImprove(bool force) {
    const double now = getServerTime();
    if (m_record && now < m_record->getImproveTime()) {
        const Farm* farm = farmOf(seedPointOf(m_pointId));
        if (!farm) return;
        // The farm's title is an argument, never a format.
        show(formatString("%s: %s (%s)", farm->m_fields.getString(kFarmCurrentImproveTitle), m_improveTitle,
                          Utils::formatDuration(Utils::secondsUntil(m_record->getImproveTime(), now), false, 2)));
        return;
    }
    if (force) show(m_descriptionText);
}
