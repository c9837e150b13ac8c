/*
 * Builds the sign button, the helpers shared by the queue blocks, the texts of their lines and the
 * plain block with one join and one leave button. A block keeps the queue's id instead of a record
 * pointer and looks up the record and its template when it needs them, so either may be null. init
 * creates the widgets the other methods work on; setup then fills the captions and m_isInstance,
 * and setJoined chooses what is visible. update drives showCountdown, where m_lastSeconds spares a
 * redraw within the same second. applyTarget derives the pointer from the target and m_joined and
 * has to run again when either changes.
 */
#include "modules/arena/GUIBgBlocks.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/DefaultStyles.h"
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

constexpr int kBrown = 0x4F321E;
constexpr int kCountdownRed = 0xA80000;
constexpr int kKindField_EmpireTitle = 2;  // "kinds" "empireTitle"
constexpr std::uint32_t kBlockAlignLeftCentre = 6;
constexpr std::uint32_t kBlockAlignLeftTop = 20;
const char* const kMousePointer = "static/data/gui/follow/mouseActionIcon.png";

std::string signButtonTileset(const std::string& style) {
    return style == "Red" ? Gui::Default::getLightRedShadowButtonTileset()
                          : Gui::Default::getLightGreenShadowButtonTileset();
}

std::string kindTitle(int kind) {
    const auto* record = World::getInstance()->getKind(kind);
    return record ? record->m_fields.getString(kKindField_EmpireTitle) : std::string();
}

// The colours are strings because countLine pastes them straight into the rich-text markup.
std::string kindColour(int kind) {
    return kind == World::getInstance()->getEnumValue("kind", "sadar") ? "0xA40001" : "0x385D83";
}

}  // namespace

// ---- GUISignButton -----------------------------------------------------------------------------

GUISignButton::GUISignButton(const std::string& style, int width) : m_style(style), m_requestedWidth(width) {}

GUISignButton::~GUISignButton() = default;

// The height comes from the tileset's borders, so a missing background leaves the button 0 high.
void GUISignButton::init() {
    GUIFrame::init();
    setIgnoreInput(false);
    m_background = Tileset::create(0, signButtonTileset(m_style), 8);
    const int height = m_background ? m_background->getBordersHeight() : 0;
    setSize(m_requestedWidth, height);
    setLayout(kLayoutHorizontal, 0);
    RichTextStyle style;
    if (m_style == "Red") {
        style.setFont(Gui::getSmallGradientFontPath());
        style.m_color = cocos2d::ccColor3B{255, 255, 255};
    } else {
        style.setFont(Gui::getNormalFontPath());
        style.m_color = Gui::getNamedColor("title");
    }
    style.m_hAlign = 2;
    // Width 0 means the button grows with its caption; the side borders become padding so that the
    // text stays off the tileset's edges.
    if (m_requestedWidth == 0) {
        setAutoWidth(true);
        setPadding(m_background ? m_background->getLeftBorder() : 0, 0,
                   m_background ? m_background->getRightBorder() : 0, 0);
    }
    // The floor of 0 matters for width 0, where subtracting the border padding could make the
    // inner width negative.
    m_caption = GUICustomRichTextView::create(static_cast<float>(std::max(0, getInnerWidth())), 0.f);
    m_caption->pushStyle(style);
    // The caption lets input through so that a click on the text reaches the button itself.
    m_caption->setIgnoreInput(true);
    if (m_requestedWidth == 0) m_caption->setAutoWidth(true);
    addChild(m_caption);
    if (m_background) addDecoration(m_background);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
}

// Does nothing before init has created the caption, and the text is not kept for later, so call
// init first.
void GUISignButton::setCaption(const std::string& markup) {
    if (m_caption) m_caption->setText(markup);
}

// The tint follows isPressed() and not the argument, so it matches the state the base class ended
// up with.
void GUISignButton::setPressed(bool on) {
    GUIWidget::setPressed(on);
    if (m_background)
        m_background->setColor(isPressed() ? cocos2d::ccColor3B{192, 192, 192} : cocos2d::ccColor3B{255, 255, 255});
}

// ---- GUIBgBaseBlock ----------------------------------------------------------------------------

GUIBgBaseBlock::GUIBgBaseBlock(int width, int queueId) : GUIFrame(width, 0), m_queueId(queueId) {}

GUIBgBaseBlock::~GUIBgBaseBlock() = default;

// Looked up anew at each call, so no record pointer outlives a change of the queue list. Callers
// have to test for null.
const UserQueue* GUIBgBaseBlock::queue() const {
    return findUserQueue(m_queueId);
}

const QueueTpl* GUIBgBaseBlock::queueTemplate() const {
    const UserQueue* record = queue();
    return record ? World::getInstance()->getQueueTpl(record->getQueueTplId()) : nullptr;
}

// A queue without a record or template counts as available here, since only an existing template
// can set the flag.
bool GUIBgBaseBlock::notAvailable() const {
    const QueueTpl* tpl = queueTemplate();
    return tpl && tpl->m_fields.getBool(QueueTplField::kNotAvailableMobile);
}

// Id 0 marks a block without a queue, as reset leaves it. Without the early return an unset target
// with id 0 would match such a block.
bool GUIBgBaseBlock::targetsQueue() const {
    if (m_queueId == 0) return false;
    const auto& ids = m_target.getIds();
    return m_target.getId() == m_queueId || std::find(ids.begin(), ids.end(), m_queueId) != ids.end();
}

void GUIBgBaseBlock::pointAt(ActionPointer& pointer, bool on) const {
    pointer.setIcon(on ? kMousePointer : "");
    if (on)
        pointer.startAnimation();
    else
        pointer.stopAnimation();
    pointer.setVisible(on);
}

// Copies the view's current style and changes just the colour, so the font and alignment stay the
// view's own. The line stays hidden until a block's setJoined shows it.
std::shared_ptr<GUICustomRichTextView> makeBgBlockLine(int width) {
    auto line = GUICustomRichTextView::create(static_cast<float>(width), 0.f);
    RichTextStyle style = line->currentStyle();
    style.m_color = cocos2d::ccColor3B{32, 32, 0};
    line->pushStyle(style);
    line->setVisible(false);
    return line;
}

// ---- the shared texts --------------------------------------------------------------------------

namespace BgBlockText {

std::string number(int value, int colour) {
    return formatString("<b>{sys %i, %s}</b>", value, Utils::intToHexString(colour));
}

// Returns an empty string without a record or template, and noGroup only when a template exists
// but no group holds the player's level.
std::string levelLine(int queueId, const std::string& noGroup) {
    const UserQueue* record = findUserQueue(queueId);
    const QueueTpl* tpl = record ? World::getInstance()->getQueueTpl(record->getQueueTplId()) : nullptr;
    if (!tpl) return std::string();
    if (tpl->m_fields.getInt(QueueTplField::kInstanceTplId) != 0) {
        const int level = getQueueLevelGroup(queueId);
        if (level < 1) return localize(std::string("Уровень отсутствует"));
        return localize(std::string("Уровень")) + " <b>{sys " + std::to_string(level) + ", " +
               Utils::intToHexString(kBrown) + "}</b>";
    }
    const UserVO* user = World::getInstance()->getUserVO();
    const int level = user ? user->getLevel() : 0;
    // Each group maps its lowest level to its highest, both inclusive. With groups 10 to 19 and 20
    // to 29, a player of level 20 fails the first test and gets "20 - 29". Without a user the
    // level is 0. The first fitting group wins.
    for (const auto& [lowest, highest] : tpl->m_fields.get<AmfLongMap<int>>(QueueTplField::kLevelGroups))
        if (lowest <= level && level <= highest)
            return formatString(localize(std::string("Уровневая группа %s - %s")), number(lowest, kBrown),
                                number(highest, kBrown));
    return noGroup;
}

std::string countLine(int queueId) {
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    const int kind = user ? user->getKind() : 0;
    const int own = getQueuePlayersCount(queueId, kind);
    const UserQueue* record = findUserQueue(queueId);
    const QueueTpl* tpl = record ? world->getQueueTpl(record->getQueueTplId()) : nullptr;
    if (tpl && tpl->m_fields.getBool(QueueTplField::kKind)) {
        const int sadar = world->getEnumValue("kind", "sadar");
        // A sadar player is set against valor; a player of any other kind, or kind 0 when there is
        // no user, is set against sadar.
        const int other = kind == sadar ? world->getEnumValue("kind", "valor") : sadar;
        const int otherCount = getQueuePlayersCount(queueId, other);
        // The queue is called empty only when both kinds are absent: with 0 own players and 3 of
        // the other kind, both counts are shown.
        if (own <= 0 && otherCount <= 0) return localize(std::string("В очереди никого"));
        return formatString(localize(std::string("В очереди %s")),
                            formatString("<b>{sys %s, %s}: %i</b> / <b>{sys %s, %s} %i</b>", kindTitle(kind),
                                         kindColour(kind), own, kindTitle(other), kindColour(other), otherCount));
    }
    if (own < 1) return localize(std::string("В очереди никого"));
    return formatString(localize(std::string("В очереди %s")), std::to_string(own));
}

// At 11 seconds the line is brown, at 10 it turns red. A start already past, say -3, is shown as 0
// and stays red.
std::string countdownLine(int seconds) {
    const int colour = seconds <= 10 ? kCountdownRed : kBrown;
    // Trailing blanks are cut from the duration so that the comma of the markup follows the value
    // directly.
    std::string duration = Utils::formatDuration(std::max(0, seconds), false, 2);
    while (!duration.empty() && duration.back() == ' ') duration.pop_back();
    return formatString(localize(std::string("Попытка старта через %s")),
                        "<b>{sys " + duration + ", " +
                            Utils::intToHexString(colour) + "}</b>");
}

}  // namespace BgBlockText

// ---- GUIBgInstanceBlock ------------------------------------------------------------------------

GUIBgInstanceBlock::GUIBgInstanceBlock(int width, int queueId) : GUIBgBaseBlock(width, queueId) {}

GUIBgInstanceBlock::~GUIBgInstanceBlock() = default;

void GUIBgInstanceBlock::init() {
    GUIFrame::init();
    m_joined = false;
    setLayout(kLayoutVertical, S(8.f));
    setLayoutAlign(kBlockAlignLeftTop);
    setAutoHeight(true);
    setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    const int inner = getInnerWidth();
    m_countText = makeBgBlockLine(inner);
    m_levelText = makeBgBlockLine(inner);
    m_statusText = makeBgBlockLine(inner);
    addChild(m_countText);
    addChild(m_levelText);
    addChild(m_statusText);

    auto row = std::make_shared<GUIFrame>(inner, 0);
    row->init();
    row->setAutoHeight(true);
    row->setLayout(kLayoutHorizontal, 0);
    // The side padding sets the button width: both buttons take the row's inner width, which is
    // the block's inner width less 160 units on each side.
    row->setPadding(S(160.f), 0, S(160.f), 0);
    auto joinHolder = std::make_shared<GUIFrame>(0, 0);
    joinHolder->init();
    joinHolder->setAutoWidth(true);
    joinHolder->setAutoHeight(true);
    joinHolder->setLayout(kLayoutHorizontal, 0);
    m_joinButton = std::make_shared<GUISignButton>("Green", row->getInnerWidth());
    m_joinButton->init();
    m_joinButton->setTarget(this, 0);
    m_joinButton->setName("button_queue_join");
    joinHolder->addChild(m_joinButton);
    m_pointer = ActionPointer::create(3, scaleToScreen(2.f));
    // The pointer stays out of the layout, so showing it does not shift the button. Its place is
    // computed from the button's size, which is why the button is initialised first.
    m_pointer->setLayoutIgnored(true);
    m_pointer->setVisible(false);
    joinHolder->addChild(m_pointer);
    m_pointer->setPosition(m_joinButton->getWidth() + S(20.f), m_joinButton->getHeight() / 2, kBlockAlignLeftCentre);
    row->addChild(joinHolder);
    m_leaveButton = std::make_shared<GUISignButton>("Red", row->getInnerWidth());
    m_leaveButton->init();
    m_leaveButton->setVisible(false);
    m_leaveButton->setTarget(this, 0);
    m_leaveButton->setName("button_queue_leave");
    row->addChild(m_leaveButton);
    addChild(row);

    m_isInstance = false;
    m_lastSeconds = -1;
    // This panel is the decoration that setJoined and reset show or hide by index 0.
    addDecoration(Tileset::create(0, Gui::Default::getYellowOrangeNoisePanelTileset(), 8));
    hideDecoration(0);
    // Comes last because it touches both buttons, the three lines, the panel and, through
    // applyTarget, the pointer; all of them must exist by now.
    setJoined(false, 0);
}

// Call it before setJoined, which reads m_isInstance to decide whether the status line shows.
// Without a template the captions and m_isInstance keep their former values. The joined state is
// left as it is.
void GUIBgInstanceBlock::setup() {
    m_lastSeconds = -1;
    if (const QueueTpl* tpl = queueTemplate()) {
        m_isInstance = tpl->m_fields.getInt(QueueTplField::kInstanceTplId) != 0;
        const std::string quoted = " \"" + tpl->m_fields.getString(QueueTplField::kTitle) + "\"";
        m_joinButton->setCaption(localize(std::string("Встать в очередь")) + quoted);
        m_leaveButton->setCaption(localize(std::string("Выйти из очереди")) + quoted);
    }
    refresh();
    applyTarget();
}

void GUIBgInstanceBlock::refresh() {
    const UserQueue* record = queue();
    if (record && queueTemplate()) {
        m_levelText->setText(BgBlockText::levelLine(m_queueId, std::string()));
        // Once a start time is known the status line belongs to the countdown, so the search text
        // is written only before that.
        if (record->getStartTime() <= 0) m_statusText->setText(localize(std::string("Идет поиск соперников")));
    }
    m_countText->setText(BgBlockText::countLine(m_queueId));
}

// Leaves the status untouched while no start is known. Called every frame, it sets the text only
// on a new second: remaining times of 12, 12 and 11 cause two redraws, not three. With force the
// text is written even if the second is unchanged, as needed when the line has just become
// visible.
void GUIBgBaseBlock::showCountdown(GUICustomRichTextView& status, bool force) {
    const UserQueue* record = queue();
    if (!record || record->getStartTime() <= 0) return;
    const int secs = Utils::secondsUntil(record->getStartTime(), getServerTime());
    if (!force && secs == m_lastSeconds) return;
    m_lastSeconds = secs;
    status.setText(BgBlockText::countdownLine(secs));
}

void GUIBgInstanceBlock::updateCountdown(bool force) { showCountdown(*m_statusText, force); }

void GUIBgInstanceBlock::update(float dt) {
    // The status line is hidden for instance queues, so these get no countdown from here.
    if (m_joined && m_statusText->isVisible()) updateCountdown(false);
    GUIWidget::update(dt);
}

// The team id is ignored because this block has no teams.
void GUIBgInstanceBlock::setJoined(bool joined, int /*teamId*/) {
    m_joined = joined;
    m_joinButton->setVisible(!joined);
    m_leaveButton->setVisible(joined);
    m_statusText->setVisible(joined && !m_isInstance);
    m_levelText->setVisible(joined);
    m_countText->setVisible(joined);
    if (joined) {
        showDecoration(0);
        updateCountdown(true);
    } else {
        hideDecoration(0);
    }
    // Has to follow the normal choice of buttons, as it overrides it: a template not available
    // here shows neither button, while the queue lines keep following the joined state.
    if (notAvailable()) {
        m_joinButton->setVisible(false);
        m_leaveButton->setVisible(false);
    }
    applyTarget();
}

void GUIBgInstanceBlock::applyTarget() {
    pointAt(*m_pointer, targetsQueue() && !m_joined);
}

// Clearing the id first makes targetsQueue false, so the closing applyTarget hides the pointer
// whatever the target says. Both buttons stay hidden until the next setJoined.
void GUIBgInstanceBlock::reset() {
    m_queueId = 0;
    m_countText->setText("");
    m_levelText->setText("");
    m_statusText->setText("");
    m_joinButton->setVisible(false);
    m_leaveButton->setVisible(false);
    m_joined = false;
    m_isInstance = false;
    hideDecoration(0);
    applyTarget();
}

// Joining is requested by template id and so needs the record, while leaving goes by the queue's
// own id. The 0 after the template id stands where the team block passes its team.
void GUIBgInstanceBlock::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    if (sender == m_joinButton.get()) {
        if (const UserQueue* record = queue()) ScriptClient::queueJoin(record->getQueueTplId(), 0, 0);
    } else if (sender == m_leaveButton.get()) {
        ScriptClient::queueDecline(m_queueId);
    }
}
