/*
 * Fills the arena panel for one queue and keeps its join countdown running. init() builds the
 * lasting widgets once, while showQueue() starts from clear() and creates the awards strip and the
 * battleground block anew for each queue. The control path hangs on m_queueId: the timer and the
 * picture event look up the queue record and template through it each time. The timer label's
 * visibility doubles as the switch for ticking, since update() counts only while the label is
 * shown. The block and the countdown exclude each other: updateTimer() hides the block while
 * joining is still closed and shows it once the wait is over.
 */
#include "modules/arena/GUIArenaInfo.h"

#include <boost/format.hpp>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIWindow2.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/arena/GUIArenaBattleRatingAwardsWidget.h"
#include "modules/arena/GUIBgBidBlock.h"
#include "modules/arena/GUIBgBlocks.h"
#include "modules/arena/GUIBgTeamBlock.h"
#include "modules/arena/QueueQueries.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr unsigned char kTplDescription = 6;
constexpr unsigned char kTplInfoUrl = 9;
constexpr unsigned char kTplActionTimeBeforeStart = 18;
constexpr unsigned char kInstanceMinLevel = 2;

// Gives null both when the player has no record of this queue and when its template is not found,
// so callers test the result before reading fields.
const QueueTpl* shownTemplate(int queueId) {
    const UserQueue* queue = findUserQueue(queueId);
    return queue ? World::getInstance()->getQueueTpl(queue->getQueueTplId()) : nullptr;
}

}  // namespace

GUIArenaInfo::GUIArenaInfo(int width) : GUIFrame(width, 0) {}

GUIArenaInfo::~GUIArenaInfo() {
    // The picture is null if init() never ran. It was given a raw pointer to this panel and can
    // outlive it through getPicture(), so the listener is taken off here.
    if (m_picture) m_picture->removeListener(GUISprite::kImageChangedEvent, this);
}

void GUIArenaInfo::init() {
    GUIFrame::init();
    setLayoutAlign(0x11);
    setPadding(0, 0, 0, S(20.f));
    const int inner = getWidth() - getPaddingLeft() - getPaddingRight();
    m_picture = GUILazySprite::create("", 0.f);
    m_picture->addListener(GUISprite::kImageChangedEvent, this);
    m_description = GUICustomRichTextView::create(static_cast<float>(inner), 0.f);
    // The style is a copy, so the colour change reaches the text only through pushStyle().
    RichTextStyle style = m_description->currentStyle();
    style.m_color = cocos2d::ccColor3B{32, 32, 0};
    m_description->pushStyle(style);
    m_message = GUILabel::create("", Gui::getNormalFontPath(), 0, 0, false);
    m_message->setColor(Gui::getNamedColor("brown"));
    m_soonLabel = GUILabel::create(localize(std::string("Скоро...")), Gui::getNormalOutlinedFontPath(), 0, 0, false);
    m_soonLabel->setVisible(false);
    // As a child of the picture the badge is placed in the picture's own coordinates and moves
    // with it.
    m_picture->addChild(m_soonLabel, 2.f);
    m_timerLabel = GUILabel::create("", Gui::getLargeBoldFontPath(), inner, 1, false);
    m_timerLabel->setColor(Gui::getNamedColor("title"));
    m_timerLabel->setVisible(false);
    // The vertical layout stacks from the bottom up: the message lowest, the block on top.
    addChild(m_message);
    addChild(m_description);
    addChild(m_picture);
    addChild(m_timerLabel);
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(16.f));
    m_hasBlock = false;
}

// Everything of the previous queue is dropped first, so an unknown queue or template leaves the
// panel empty. m_queueId is set early because updateTimer() and onEvent() find the queue through
// it.
void GUIArenaInfo::showQueue(int queueId, GUIWindow2& window) {
    clear();
    m_queueId = queueId;
    m_timerAccum = 1.0;
    World* world = World::getInstance();
    const UserQueue* queue = findUserQueue(queueId);
    if (!queue) return;
    const QueueTpl* tpl = world->getQueueTpl(queue->getQueueTplId());
    if (!tpl) return;
    const PropertyBag& f = tpl->m_fields;
    const int inner = getInnerWidth();

    m_awards = std::make_shared<GUIArenaBattleRatingAwardsWidget>(queueId, inner);
    m_awards->init();
    addChild(m_awards);

    window.hideTitleExtra();
    const std::string url = f.getString(kTplInfoUrl);
    // The handler holds its own copy of the address, so a later click does not depend on the
    // template still being around.
    window.addTitleButton(localize(std::string("Подробнее")), [url]() {
        MainGUI::openUrl(World::getInstance()->getMainGUI(), localize(std::string("Битва")), url, true, true);
    });

    const UserVO* user = world->getUserVO();
    const int level = user ? user->getLevel() : 0;
    std::shared_ptr<GUIBgBaseBlock> block;
    const InstanceTpl* instance = world->getInstanceTpl(f.getInt(QueueTplField::kInstanceTplId));
    // A non-zero instance id whose template is not found goes to the level group branch below
    // instead.
    if (f.getInt(QueueTplField::kInstanceTplId) != 0 && instance) {
        const int minLevel = instance->m_fields.getInt(kInstanceMinLevel);
        if (level < minLevel) {
            m_hasBlock = false;
            m_message->setText(formatString(localize(std::string("Инстанс доступен c %s уровня")),
                                            std::to_string(minLevel)));
            m_message->setVisible(true);
            hideTimer();
        } else {
            m_hasBlock = true;
            m_message->setVisible(false);
            block = std::make_shared<GUIBgInstanceBlock>(inner, queueId);
        }
    } else {
        // The bounds start inverted so that the first group replaces both. Groups 10-20 and 30-40
        // give 10 and 40, so level 25 passes as well: only the outer span counts. Without groups
        // the span becomes 0 to 999.
        int low = 999, high = 0;
        const auto& groups = f.get<AmfLongMap<int>>(QueueTplField::kLevelGroups);
        for (const auto& [lowest, highest] : groups) {
            low = std::min(low, lowest);
            high = std::max(high, highest);
        }
        if (groups.empty()) low = 0, high = 999;
        // A queue with a dice template skips the level check altogether.
        if ((low <= level && level <= high) || f.getInt(QueueTplField::kDiceTplId) != 0) {
            m_hasBlock = true;
            m_message->setVisible(false);
            // The order decides the block: teams win over a minimum bid, and the instance block
            // serves queues with neither.
            if (!getQueueTeamIds(queue->getQueueTplId()).empty())
                block = std::make_shared<GUIBgTeamBlock>(inner, queueId);
            else if (f.getInt(QueueTplField::kMinBid) != 0)
                block = std::make_shared<GUIBgBidBlock>(inner, queueId);
            else
                block = std::make_shared<GUIBgInstanceBlock>(inner, queueId);
        } else {
            m_hasBlock = false;
            const std::string format = localize(std::string("Сражение доступно c %s по %s уровень"));
            std::string text;
            // boost::format throws when a translated text has the wrong number of placeholders;
            // the raw text is then shown instead of letting the exception out.
            try {
                text = (boost::format(format) % low % high).str();
            } catch (const boost::io::format_error&) {
                text = format;
            }
            m_message->setText(text);
            m_message->setVisible(true);
            hideTimer();
        }
    }
    if (block) {
        block->init();
        block->setup();
        m_block = block;
        addChild(m_block);
    }

    // The badge is hidden before the load, so that an image event arriving during or after the
    // load can still show it.
    m_soonLabel->setVisible(false);
    m_picture->load(f.getString(QueueTplField::kImage), 0.f);
    m_description->setText(f.getString(kTplDescription));
    // force is needed because clear() has hidden the label, and an unforced call returns at once
    // for a hidden one.
    if (m_hasBlock && !f.getBool(QueueTplField::kNotAvailableMobile)) updateTimer(true);
    if (m_block) {
        // m_target is not touched by clear(), so the same target is handed to each new block.
        m_block->setTargetObject(m_target);
        m_block->applyTarget();
    }
}

void GUIArenaInfo::clear() {
    m_description->setText("");
    m_picture->load("", 0.f);
    m_soonLabel->setVisible(false);
    if (m_block) {
        // The first reset() is the block's own method and runs while it is still attached;
        // m_block.reset() below only drops the pointer.
        m_block->reset();
        removeChild(m_block);
        m_block.reset();
    }
    m_message->setText("");
    if (m_awards) {
        removeChild(m_awards);
        m_awards.reset();
    }
    hideTimer();
    m_queueId = 0;
    m_timerAccum = 0.0;
    m_hasBlock = false;
}

// Hiding the label also stops the ticking in update(), so a forced updateTimer() is needed to
// start it again.
void GUIArenaInfo::hideTimer() {
    m_timerLabel->setText("");
    m_timerLabel->setVisible(false);
}

void GUIArenaInfo::updateTimer(bool force) {
    if (!m_timerLabel || (!m_timerLabel->isVisible() && !force)) return;
    const UserQueue* queue = findUserQueue(m_queueId);
    const QueueTpl* tpl = shownTemplate(m_queueId);
    const double lead = tpl ? tpl->m_fields.getDouble(kTplActionTimeBeforeStart) : 0.0;
    // Written as a negation so that a NaN lead time also counts as no countdown.
    if (!queue || !tpl || !(lead > 0)) {
        hideTimer();
        return;
    }
    // Seconds until joining opens. With a start at 10000, a lead of 600 and server time 9300, x is
    // 100 and the block stays hidden; at 9400 x is 0, the timer goes and the block appears.
    const double x = queue->getStartTime() - lead - getServerTime();
    if (x <= 0) {
        hideTimer();
        if (m_block) m_block->setVisible(true);
        return;
    }
    m_timerLabel->setText(formatString(localize(std::string("Вы сможете встать в очередь через %s")),
                                       Utils::formatDuration(Utils::serverInt(x), true, 2)));
    m_timerLabel->setVisible(true);
    if (m_block) m_block->setVisible(false);
}

void GUIArenaInfo::update(float dt) {
    if (m_timerLabel && m_timerLabel->isVisible()) {
        // Limits the refresh to about once a second. The text is worked out from server time, so
        // the leftover fraction dropped here adds no drift.
        m_timerAccum -= dt;
        if (m_timerAccum < 0) {
            m_timerAccum = 1.0;
            updateTimer(false);
        }
    }
    GUIWidget::update(dt);
}

void GUIArenaInfo::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == GUISprite::kImageChangedEvent && m_picture && sender == m_picture.get() && m_soonLabel) {
        const QueueTpl* tpl = shownTemplate(m_queueId);
        if (tpl && tpl->m_fields.getBool(QueueTplField::kNotAvailableMobile)) {
            // The badge is placed from the picture's width, which follows the loaded image, so
            // this waits for the image event.
            m_soonLabel->setPosition(m_picture->getWidth() - S(8.f), S(8.f), 0x28);
            m_soonLabel->setVisible(true);
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}
