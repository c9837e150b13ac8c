/*
 * Shows a queue whose players pick a team: the block holds one row per team, and each row sends
 * its own join or leave request. setup rebuilds the rows from the template's team ids, and refresh
 * updates their counts, the level group and the search text. setJoined stores the joined state and
 * the team before placeRow reads them for each row. The pointer state is passed down from
 * applyTarget through setActionIcon to the rows, so it must be applied again after rows are added
 * or the joined state changes.
 */
#include "modules/arena/GUIBgTeamBlock.h"

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/DefaultStyles.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/arena/QueueQueries.h"
#include "modules/main_screen/ActionPointer.h"
#include "records/AmfContainers.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr int kTeamBrown = 0x4F321E;
constexpr std::uint32_t kTeamAlignLeftCentre = 6;
constexpr std::uint32_t kTeamAlignLeftTop = 0x14;
constexpr std::uint32_t kTeamAlignRightCentre = 10;

}  // namespace

// ---- GUIBgTeamItem -----------------------------------------------------------------------------

GUIBgTeamItem::GUIBgTeamItem(int width) : GUIFrame(width, 0) {}

GUIBgTeamItem::~GUIBgTeamItem() = default;

// The buttons sit in the layout at the right, while both labels and the pointer are kept out of it
// and placed by hand, so hiding one button does not move them.
void GUIBgTeamItem::init() {
    GUIFrame::init();
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kTeamAlignRightCentre);
    setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    setAutoHeight(true);
    m_joinButton = Gui::Default::createColorButton(localize(std::string("Встать в очередь")), "Green");
    m_joinButton->setTarget(this, 0);
    m_joinButton->setName("button_queue_join");
    addChild(m_joinButton);
    m_leaveButton = Gui::Default::createColorButton(localize(std::string("Выйти из очереди")), "Red");
    m_leaveButton->setVisible(false);
    m_leaveButton->setTarget(this, 0);
    m_leaveButton->setName("button_queue_leave");
    addChild(m_leaveButton);
    m_titleLabel = GUILabel::create("", Gui::getLargeFontPath(), 0, 0, false);
    m_titleLabel->setColor(Gui::getNamedColor("title"));
    m_titleLabel->setLayoutIgnored(true);
    addChild(m_titleLabel);
    m_titleLabel->setPosition(S(20.f), getHeight() / 2, kTeamAlignLeftCentre);
    m_countLabel = GUILabel::create("", Gui::getNormalFontPath(), 0, 0, false);
    m_countLabel->setColor(Gui::getNamedColor("title"));
    m_countLabel->setLayoutIgnored(true);
    addChild(m_countLabel);
    m_countLabel->setPosition(S(20.f), getHeight() / 2, kTeamAlignLeftTop);
    m_pointer = ActionPointer::create(1, scaleToScreen(2.f));
    m_pointer->setLayoutIgnored(true);
    m_pointer->setVisible(false);
    addChild(m_pointer);
    // The pointer ends 20 units left of the join button. With a row 600 wide, a right padding of 8
    // and a button of 150, and scaling left aside, its x is 600 - 8 - 150 - 20 = 422.
    m_pointer->setPosition(getWidth() - getPaddingRight() - m_joinButton->getWidth() - S(20.f), getHeight() / 2,
                           kTeamAlignRightCentre);
    addDecoration(Tileset::create(0, Gui::Default::getYellowOrangeNoisePanelTileset(), 8));
}

// Here joined means queued for this row's team, not merely for the queue; placeRow makes that
// distinction.
void GUIBgTeamItem::setJoined(bool joined) {
    m_joined = joined;
    m_joinButton->setVisible(!joined);
    m_leaveButton->setVisible(joined);
    const UserQueue* record = findUserQueue(m_queueId);
    const QueueTpl* tpl = record ? World::getInstance()->getQueueTpl(record->getQueueTplId()) : nullptr;
    // Overrides the choice above, so a template not available here leaves the row without a
    // button. A missing record or template does not count as unavailable.
    if (tpl && tpl->m_fields.getBool(QueueTplField::kNotAvailableMobile)) {
        m_joinButton->setVisible(false);
        m_leaveButton->setVisible(false);
    }
}

// The name is the front part of the icon's file name: "mouse" gives mouseActionIcon.png, the same
// picture pointAt uses. An empty name clears the icon, stops the animation and hides the pointer.
void GUIBgTeamItem::setActionIcon(const std::string& name) {
    if (!name.empty()) {
        m_pointer->setIcon("static/data/gui/follow/" + name + "ActionIcon.png");
        m_pointer->startAnimation();
        m_pointer->setVisible(true);
    } else {
        m_pointer->setIcon("");
        m_pointer->stopAnimation();
        m_pointer->setVisible(false);
    }
}

// Needs the queue and team ids set beforehand. The second argument of the query is a team id here,
// where countLine passes a kind.
void GUIBgTeamItem::updateCount() {
    const int n = getQueuePlayersCount(m_queueId, m_teamId);
    m_countLabel->setText(n <= 0 ? localize(std::string("В очереди никого"))
                                 : formatString(localize(std::string("В очереди %s")), std::to_string(n)));
}

void GUIBgTeamItem::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    if (sender == m_joinButton.get()) {
        // The join request carries the template id, so nothing is sent once the queue's record is
        // gone.
        if (const UserQueue* record = findUserQueue(m_queueId))
            ScriptClient::queueJoin(record->getQueueTplId(), m_teamId, 0);
    } else if (sender == m_leaveButton.get()) {
        ScriptClient::queueDecline(m_queueId);
    }
}

// ---- GUIBgTeamBlock ----------------------------------------------------------------------------

GUIBgTeamBlock::GUIBgTeamBlock(int width, int queueId) : GUIBgBaseBlock(width, queueId) {}

GUIBgTeamBlock::~GUIBgTeamBlock() = default;

// Creates no rows: these need the queue's record and come with setup. The two text lines start
// hidden, so only the panel has to be hidden here.
void GUIBgTeamBlock::init() {
    GUIFrame::init();
    m_joined = false;
    setLayout(kLayoutVertical, S(8.f));
    setAutoHeight(true);
    setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    const int inner = getInnerWidth();
    m_groupText = makeBgBlockLine(inner);
    m_statusText = makeBgBlockLine(inner);
    addChild(m_groupText);
    addChild(m_statusText);
    m_teamList = std::make_shared<GUIFrame>(inner, 0);
    m_teamList->init();
    m_teamList->setAutoHeight(true);
    m_teamList->setLayout(kLayoutVertical, S(8.f));
    addChild(m_teamList);
    m_teamId = 0;
    m_lastSeconds = -1;
    addDecoration(Tileset::create(0, Gui::Default::getYellowOrangeNoisePanelTileset(), 8));
    hideDecoration(0);
}

// Returns a copy holding shared pointers, so callers can walk it without depending on the list's
// children. Before init it is empty.
std::vector<std::shared_ptr<GUIBgTeamItem>> GUIBgTeamBlock::getRows() const {
    std::vector<std::shared_ptr<GUIBgTeamItem>> rows;
    if (!m_teamList) return rows;
    for (const auto& child : m_teamList->getChildren())
        if (auto row = std::dynamic_pointer_cast<GUIBgTeamItem>(child)) rows.push_back(row);
    return rows;
}

// Rows come first because refresh and applyTarget work on them. m_joined and m_teamId are kept, so
// rows rebuilt while the player is queued show the joined view at once. Without a record the list
// stays empty.
void GUIBgTeamBlock::setup() {
    m_lastSeconds = -1;
    m_teamList->removeAllChildren();
    if (const UserQueue* record = queue())
        for (int id : getQueueTeamIds(record->getQueueTplId())) addTeam(id);
    refresh();
    applyTarget();
}

// While the player is queued, only the row of the own team gets the leave button; the other rows
// keep their join button. The title then moves from the middle to 8 units below the top edge,
// which makes room for the count line.
void GUIBgTeamBlock::placeRow(GUIBgTeamItem& row) {
    if (m_joined) {
        row.setJoined(row.getTeamId() == m_teamId);
        row.getTitleLabel()->setPosition(S(20.f), row.getHeight() - S(8.f), kTeamAlignLeftTop);
        row.getCountLabel()->setVisible(true);
    } else {
        row.setJoined(false);
        row.getTitleLabel()->setPosition(S(20.f), row.getHeight() / 2, kTeamAlignLeftCentre);
        row.getCountLabel()->setVisible(false);
    }
}

// The ids must be set before updateCount reads them, and init must have made the labels. The
// closing applyTarget gives the new row its pointer state.
void GUIBgTeamBlock::addTeam(int teamId) {
    auto row = std::make_shared<GUIBgTeamItem>(m_teamList->getInnerWidth());
    row->init();
    row->setQueueId(m_queueId);
    row->setTeamId(teamId);
    if (const QueueTeam* team = World::getInstance()->getQueueTeam(teamId)) row->getTitleLabel()->setText(team->getTitle());
    row->updateCount();
    m_teamList->addChild(row);
    placeRow(*row);
    applyTarget();
}

void GUIBgTeamBlock::setJoined(bool joined, int teamId) {
    // Both values are set before the loop because placeRow compares each row's team with m_teamId.
    m_joined = joined;
    m_teamId = teamId;
    for (const auto& row : getRows()) placeRow(*row);
    m_statusText->setVisible(joined);
    m_groupText->setVisible(joined);
    if (joined) {
        showDecoration(0);
        updateCountdown(true);
    } else {
        hideDecoration(0);
    }
    applyTarget();
}

// The counts are updated even without a record; the level group and status then keep their last
// text.
void GUIBgTeamBlock::refresh() {
    for (const auto& row : getRows()) row->updateCount();
    const UserQueue* record = queue();
    if (!record) return;
    const QueueTpl* tpl = queueTemplate();
    int lowest = 0, highest = 0;
    // The key of a team info entry is a group's lowest level and serves to find the highest: key
    // 20 with a group 20 to 29 gives "20 - 29". With no entries both numbers stay 0.
    for (const auto& entry : record->getTeamInfo()) {
        lowest = entry.first;
        if (tpl) {
            const auto& groups = tpl->m_fields.get<AmfLongMap<int>>(QueueTplField::kLevelGroups);
            auto g = groups.find(entry.first);
            if (g != groups.end()) highest = g->second;
        }
    }
    m_groupText->setText(formatString(localize(std::string("Уровневая группа %s - %s")),
                                      BgBlockText::number(lowest, kTeamBrown), BgBlockText::number(highest, kTeamBrown)));
    if (record->getStartTime() <= 0) m_statusText->setText(localize(std::string("Идет поиск соперников")));
}

void GUIBgTeamBlock::updateCountdown(bool force) { showCountdown(*m_statusText, force); }

void GUIBgTeamBlock::update(float dt) {
    if (m_joined) updateCountdown(false);
    GUIWidget::update(dt);
}

// The target names a queue and not a team, so all rows get the same pointer, and none shows it
// once the player has joined.
void GUIBgTeamBlock::applyTarget() {
    setActionIcon(targetsQueue() && !m_joined ? "mouse" : "");
}

void GUIBgTeamBlock::setActionIcon(const std::string& name) {
    if (!m_teamList) return;
    for (const auto& row : getRows()) row->setActionIcon(name);
}

// m_teamId may keep its old value, since placeRow reads it only while m_joined is set, and
// setJoined writes both together.
void GUIBgTeamBlock::reset() {
    m_queueId = 0;
    m_teamList->removeAllChildren();
    m_groupText->setText("");
    m_statusText->setText("");
    m_joined = false;
    applyTarget();
}
