/*
 * Builds and refreshes one row of the queue list, together with the small star strip it carries.
 * init() picks the tab from the queue's template, and the tab decides the paddings, height,
 * background and whether there are stars. Afterwards setQueue(), setJoined(), setPointerName() and
 * setSelected() each store their state and refresh the parts that depend on it, while update()
 * keeps the start countdown current. The queue record is looked up by id at each use and never
 * held, so a record that has gone simply leaves the texts alone.
 */
#include "modules/arena/GUIArenaWidget.h"

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/arena/QueueQueries.h"
#include "modules/main_screen/ActionPointer.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kTickPath = "static/data/gui/greenCheckCircle.png";
const char* const kBattlePanel = "static/data/gui/tilesets/general/frames/panel_yellow_";
const char* const kOtherPanel = "static/data/gui/tilesets/general/buttons/btn_yellow_gradient2_";
const char* const kStarFilled = "static/data/gui/stars/star_small_gold.png";
const char* const kStarEmpty = "static/data/gui/stars/star_small_gray.png";
constexpr std::uint32_t kAlignLeftCentre = 6;   // left edge, centred vertically
constexpr std::uint32_t kAlignCentre = 3;

// Relies on the background being the row's first decoration, as init() adds it. The result is null
// if the row has none.
std::shared_ptr<Tileset> rowBackground(const GUIWidget& widget) {
    return std::dynamic_pointer_cast<Tileset>(widget.getDecoration(0));
}

}  // namespace

// ---- GUIArenaStarsWidget ------------------------------------------------------------------------

GUIArenaStarsWidget::GUIArenaStarsWidget(std::string filledPath, std::string emptyPath)
    : GUIFrame(0, 0), m_filledPath(std::move(filledPath)), m_emptyPath(std::move(emptyPath)) {
    // Hidden until setStars() brings a total other than zero.
    setVisible(false);
}

GUIArenaStarsWidget::~GUIArenaStarsWidget() = default;

// Rebuilds the strip only when the pair changes, so repeated calls cost nothing. For 2 of 5 it
// adds two filled and three empty stars; a filled count above the total just fills them all.
void GUIArenaStarsWidget::setStars(int filled, int total) {
    if (filled == m_filled && total == m_total) return;
    m_filled = filled;
    m_total = total;
    removeAllChildren();
    setVisible(total != 0);
    if (total == 0) return;
    for (int i = 0; i < total; ++i) addChild(GUISprite::create(i < filled ? m_filledPath : m_emptyPath));
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignCentre);
    setAutoWidth(true);
    setAutoHeight(true);
}

// ---- GUIArenaWidget ------------------------------------------------------------------------------

GUIArenaWidget::GUIArenaWidget(int queueId, int width) : GUIFrame(width, 0), m_queueId(queueId) {}

GUIArenaWidget::~GUIArenaWidget() = default;

// The order matters: the paddings come before the title, whose width is what they leave over, and
// the height comes before the tick, picture and pointer, which are placed by it.
void GUIArenaWidget::init() {
    GUIFrame::init();
    World* world = World::getInstance();
    const int width = getWidth();
    m_shownSeconds = -1;
    m_joined = false;
    m_teamId = 0;
    setTag(m_queueId);
    setName("panel_queue_" + std::to_string(m_queueId));

    // Battles is the default and also serves a queue without a template. Dice is tested last, so
    // it wins when both ids are set.
    m_tab = kTabBattles;
    const UserQueue* queue = findUserQueue(m_queueId);
    const QueueTpl* tpl = queue ? world->getQueueTpl(queue->getQueueTplId()) : nullptr;
    if (tpl) {
        if (tpl->m_fields.getInt(QueueTplField::kInstanceTplId) != 0) m_tab = kTabInstances;
        if (tpl->m_fields.getInt(QueueTplField::kDiceTplId) != 0) m_tab = kTabDice;
    }

    setLayout(kLayoutVertical, 0);
    // The battles tab moves the text 16 units further right, matching its picture, which sits at
    // 28 instead of 12.
    int left = S(180.f);
    if (m_tab == kTabBattles) left += S(16.f);
    setPadding(left, S(16.f), S(8.f), S(16.f));
    setLayoutAlign(kAlignLeftCentre);

    const cocos2d::ccColor3B& title = Gui::getNamedColor("title");
    m_players = GUILabel::create("", Gui::getNormalFontPath(), 0, 0, false);
    m_players->setColor(title);
    // Shown only once setJoined() reports that the player is in the queue.
    m_players->setVisible(false);
    m_status = GUILabel::create("", Gui::getNormalFontPath(), 0, 0, false);
    m_status->setColor(title);
    // Hiding the status on the instances tab also switches off its countdown, because update()
    // checks this visibility.
    m_status->setVisible(m_tab != kTabInstances);
    m_title = GUILabel::create(tpl ? tpl->m_fields.getString(QueueTplField::kTitle) : std::string(),
                               Gui::getNormalBoldFontPath(), width - getPaddingLeft() - getPaddingRight(), 0,
                               false);
    m_title->setColor(title);
    // The vertical layout stacks its first child lowest: title on top, then status, then players.
    addChild(m_players);
    addChild(m_status);
    addChild(m_title);

    m_tick = GUISprite::create(kTickPath);
    m_tick->setVisible(false);
    // Kept out of the vertical stack, so showing or hiding the tick does not shift the texts.
    m_tick->setLayoutIgnored(true);
    addChild(m_tick, 1.f);

    std::shared_ptr<Tileset> background;
    if (m_tab == kTabBattles) {
        setHeight(S(156.f));
        background = Tileset::create(0, kBattlePanel, 8);
        m_tick->setPosition(S(18.f), getHeight() - S(20.f), kAlignCentre);
    } else {
        background = Tileset::create(0, kOtherPanel, 8);
        // Here the row takes its height from the background's borders, so without a tileset the
        // height is 0. The battles tab has a fixed height either way.
        setHeight(background ? background->getBordersHeight() : 0);
        m_tick->setPosition(S(20.f), S(20.f), kAlignCentre);
    }
    if (background) {
        // Half opaque is the unselected look; setSelected() raises it to 255.
        background->setOpacity(128, false);
        addDecoration(background);
    }

    if (tpl) {
        // Only the path is kept and the sprite starts empty, so building the row loads no
        // thumbnail.
        m_imagePath = tpl->m_fields.getString(QueueTplField::kThumbnail);
        m_image = GUILazySprite::create("", 0.f);
        auto holder = std::make_shared<GUIFrame>(0, 0);
        holder->init();
        holder->setLayoutIgnored(true);
        holder->addChild(m_image);
        if (m_tab == kTabBattles) {
            // m_stars stays null on the other tabs, and updateStars() returns early there. Added
            // after the image, the strip lies above it.
            m_stars = std::make_shared<GUIArenaStarsWidget>(kStarFilled, kStarEmpty);
            m_stars->init();
            holder->addChild(m_stars);
        }
        holder->setLayout(kLayoutVertical, S(4.f));
        holder->setLayoutAlign(kAlignCentre);
        holder->setAutoWidth(true);
        holder->setAutoHeight(true);
        addChild(holder);
        holder->setPosition(m_tab == kTabBattles ? S(28.f) : S(12.f), getHeight() / 2, kAlignLeftCentre);
    }

    m_pointer = ActionPointer::create(3, scaleToScreen(2.f));
    m_pointer->setLayoutIgnored(true);
    m_pointer->setVisible(false);
    addChild(m_pointer);
    // Lies past the row's right edge, outside its width.
    m_pointer->setPosition(width + S(20.f), getHeight() / 2 - S(8.f), kAlignLeftCentre);

    updateStars();
}

void GUIArenaWidget::setQueue(int queueId) {
    m_queueId = queueId;
    // Forgets the last written second, so a start that lies ahead is written out even if the new
    // queue has the same number of seconds left.
    m_shownSeconds = -1;
    updatePlayersText();
    const UserQueue* queue = findUserQueue(queueId);
    // Written once here because updateCountdown() leaves the status alone for a queue without a
    // start time.
    if (queue && queue->getStartTime() <= 0) m_status->setText(localize(std::string("Идет поиск соперников")));
}

// The fields are stored before the refreshes, since the players text reads m_teamId and the
// pointer reads m_joined.
void GUIArenaWidget::setJoined(bool joined, int teamId) {
    m_joined = joined;
    m_teamId = teamId;
    m_tick->setVisible(joined);
    m_players->setVisible(joined);
    updatePlayersText();
    updatePointer();
}

std::string GUIArenaWidget::getPlayersText() {
    return getQueuePlayersText(m_queueId, m_teamId, &m_kindMode);
}

void GUIArenaWidget::updatePlayersText() {
    const std::string text = getPlayersText();
    // The nobody text needs both a team of 0 and an empty players text. With team 2 and an empty
    // text the normal line is used, with nothing after it.
    if (m_teamId != 0 || !text.empty())
        m_players->setText(formatString(localize(std::string("В очереди %s")), text));
    else
        m_players->setText(localize(std::string("В очереди никого")));
}

void GUIArenaWidget::setPointerName(const std::string& name) {
    m_pointerName = name;
    updatePointer();
}

void GUIArenaWidget::updatePointer() {
    // The pointer is created at the end of init(), so an earlier call has nothing to update.
    if (!m_pointer) return;
    // The pointer invites a click, so it needs a name and goes away once the row is selected or
    // the queue joined. The name is part of the file name: "join" gives
    // static/data/gui/follow/joinActionIcon.png.
    if (!m_pointerName.empty() && !isSelected() && !m_joined) {
        m_pointer->setIcon("static/data/gui/follow/" + m_pointerName + "ActionIcon.png");
        m_pointer->startAnimation();
        m_pointer->setVisible(true);
    } else {
        m_pointer->setIcon("");
        m_pointer->stopAnimation();
        m_pointer->setVisible(false);
    }
}

void GUIArenaWidget::update(float dt) {
    if (m_status && m_status->isVisible()) updateCountdown();
    GUIWidget::update(dt);
}

void GUIArenaWidget::updateCountdown() {
    const UserQueue* queue = findUserQueue(m_queueId);
    if (!queue || queue->getStartTime() <= 0) return;
    const int seconds = Utils::secondsUntil(queue->getStartTime(), getServerTime());
    // update() runs each frame, but the text is formatted only when the whole second changes.
    if (seconds == m_shownSeconds) return;
    m_shownSeconds = seconds;
    // The second is already stored at this point, so a row that becomes visible gets its new text
    // at the next change of second.
    if (!isVisible()) return;
    // At 0 the countdown is still shown; it is emptied only after the start has passed.
    if (seconds < 0)
        m_status->setText("");
    else
        m_status->setText(formatString(localize(std::string("Старт через %s")), Utils::formatDuration(seconds, false, 2)));
}

void GUIArenaWidget::updateStars() {
    if (!m_stars) return;
    const QueueTaskProgress progress = getQueueTaskProgress(m_queueId);
    int filled = progress.reached, total = progress.goals;
    // An unfinished task shows its reached goals out of all its goals. For a finished one an
    // attribute of 4 gives 4 of 5 stars, while 0 or 7 is out of range and leaves the goal counts
    // in place.
    if (progress.task && progress.task->isFinished()) {
        // The finished task's stars come from the player's attribute the template names; the
        // template is the record's when the record exists, else the one of the queue's id.
        const UserQueue* queue = findUserQueue(m_queueId);
        const QueueTpl* tpl = World::getInstance()->getQueueTpl(queue ? queue->getQueueTplId() : m_queueId);
        const UserVO* user = World::getInstance()->getUserVO();
        if (tpl && user) {
            const int value = Utils::serverInt(user->getAttr(tpl->m_fields.getString(QueueTplField::kUserAttribute)));
            if (value >= 1 && value <= 5) {
                filled = value;
                total = 5;
            }
        }
    }
    m_stars->setStars(filled, total);
}

void GUIArenaWidget::setSelected(bool on) {
    // The base class goes first because updatePointer() reads isSelected().
    GUIWidget::setSelected(on);
    if (auto background = rowBackground(*this)) background->setOpacity(on ? 255 : 128, false);
    updatePointer();
}
