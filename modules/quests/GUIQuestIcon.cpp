/*
 * Shows one task as a layered round badge and keeps it in step with the user model. The
 * constructor makes the parts empty, init() draws them once through refresh() and then places the
 * portrait, and later model changes need another refresh(). refresh() picks the images and
 * visibility from the task's state and takes the icon's size from the circle image, so the other
 * parts are positioned after it. update() works only on the countdown, from the expiry stored by
 * refresh(), while pressing and hovering only tint the circle and portrait.
 */
#include "modules/quests/GUIQuestIcon.h"

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "records/QuestRecords.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Field numbers belong to one kind of record: 2 is the task's type in a Task but the portrait in
// an Npc, so a constant must be used with the bag it was named for.
constexpr PropertyBag::Field kIconTaskType = 2;
constexpr PropertyBag::Field kIconTaskNpc = 7;
constexpr PropertyBag::Field kIconTaskImportantTutorial = 29;
constexpr PropertyBag::Field kIconNpcPortrait = 2;  // "iconMobile"
constexpr unsigned kCircleFlags = 1;                // the half circle mirrored

// Returns null when there is no world, no user or no such task. The callers look the task up
// afresh each time and keep only its id, so no pointer into the user model outlives a call.
const TaskVO* iconTask(int taskId) {
    World* world = World::getInstance();
    UserVO* user = world ? world->getUserVO() : nullptr;
    return user ? user->findTask(taskId) : nullptr;
}

}  // namespace

GUIQuestIcon::GUIQuestIcon(int taskId) : m_taskId(taskId) {
    m_portrait = GUILazySprite::create(std::string(), 0.f);
    m_circle = GUIBatchSprite::create(std::string(), kCircleFlags);
    m_tick = GUISprite::create(std::string());
    m_tick->setVisible(false);
    m_eye = GUISprite::create(kEyeImage);
    m_eye->setVisible(false);
    m_exclamation = GUISprite::create(std::string());
    m_exclamation->setVisible(false);
    m_countdown = GUILabel::create(std::string(), Gui::getSmallGradientFontPath(), 0, 0, false);
    m_countdown->setVisible(false);
    // The qualified CCNode call adds the parts past the frame's own child list, so no layout moves
    // them and each is positioned by hand. The eye and the exclamation can share order 3 because
    // refresh() shows at most one of them.
    cocos2d::CCNode::addChild(m_portrait, 0.f);
    cocos2d::CCNode::addChild(m_circle, 0.f);
    cocos2d::CCNode::addChild(m_tick, 2.f);
    cocos2d::CCNode::addChild(m_eye, 3.f);
    cocos2d::CCNode::addChild(m_exclamation, 3.f);
    cocos2d::CCNode::addChild(m_countdown, 4.f);
    setIgnoreInput(false);
}

GUIQuestIcon::~GUIQuestIcon() = default;

// refresh() has to run before the portrait is placed, because the circle image gives the icon the
// width and height whose middle is used here. If the player lacks the task, its template or the
// NPC, no portrait is loaded.
void GUIQuestIcon::init() {
    GUIFrame::init();
    setTag(m_taskId);
    refresh();
    const TaskVO* task = iconTask(m_taskId);
    World* world = World::getInstance();
    const Task* tpl = task ? world->getTask(m_taskId) : nullptr;
    const Npc* npc = tpl ? world->getNpc(tpl->m_fields.getInt(kIconTaskNpc)) : nullptr;
    if (npc && m_portrait) {
        m_portrait->load(npc->m_fields.getString(kIconNpcPortrait), 0.f);
        m_portrait->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    }
}

// Later rules override earlier ones: "Gold" is the fallback, an existing type replaces it, and the
// important tutorial flag wins over both. The World must exist, as it is used without a check.
std::string GUIQuestIcon::colourWord(const TaskVO& task) {
    std::string colour = "Gold";
    World* world = World::getInstance();
    const Task* tpl = world->getTask(task.getTaskId());
    if (!tpl) return colour;
    if (const TaskType* type = world->getTaskType(tpl->m_fields.getInt(kIconTaskType))) colour = type->getColor();
    if (tpl->m_fields.getBool(kIconTaskImportantTutorial)) colour = "Red";
    return colour;
}

std::string GUIQuestIcon::imagePath(const std::string& base, const std::string& colour) {
    return std::string(kImageFolder) + base + colour + ".png";
}

void GUIQuestIcon::refresh() {
    const TaskVO* task = iconTask(m_taskId);
    if (!task) return;
    const std::string colour = colourWord(*task);
    // Everything is switched off first because the branches below only switch marks on; without
    // this a tick would survive after the task left its finishable state. The names are cleared
    // too, so their getters are empty for hidden marks.
    m_exclamation->setVisible(false);
    m_tick->setVisible(false);
    m_eye->setVisible(false);
    m_countdown->setVisible(false);
    m_tickImage.clear();
    m_eyeImage.clear();
    m_exclamationImage.clear();
    const double now = getServerTime();
    // The assign time must have passed as well. With an assign time of 1000 and a server time of
    // 900, a finishable task still gets the plain circle, and the same test below holds back the
    // exclamation sign.
    if (task->isFinish() && task->getAssignTime() < now) {
        m_circleImage = imagePath("circleFrameHighlight", colour);
        m_circle->setImage(m_circleImage, kCircleFlags);
        // The size is copied from the circle before any mark is placed, since the corner positions
        // are computed from getWidth() and getHeight().
        setSize(m_circle->getWidth(), m_circle->getHeight());
        m_tickImage = imagePath("checked", colour);
        m_tick->setImage(m_tickImage, false);
        m_tick->setVisible(true);
        m_tick->setPosition(getWidth(), 0, kAlignRight | kAlignBottom);
    } else {
        m_circleImage = imagePath("circleFrame", colour);
        m_circle->setImage(m_circleImage, kCircleFlags);
        setSize(m_circle->getWidth(), m_circle->getHeight());
        if (task->isNew() && task->getAssignTime() < now) {
            m_exclamationImage = imagePath("exclamation", colour);
            m_exclamation->setImage(m_exclamationImage, false);
            m_exclamation->setVisible(true);
            m_exclamation->setPosition(0, getHeight(), kAlignLeft | kAlignTop);
        }
    }
    m_circle->setPosition(0, 0, kAlignDefault);
    // The eye and the exclamation sit in the same top left corner, so a new task that is also
    // followed shows only the exclamation. Goal id 0 means that no goal is followed.
    if (task->getFollowedGoalId() != 0 && !m_exclamation->isVisible()) {
        m_eyeImage = imagePath("eye", colour);
        m_eye->setImage(m_eyeImage, false);
        m_eye->setVisible(true);
        m_eye->setPosition(1, getHeight(), kAlignLeft | kAlignTop);
    }
    // An expiry that is zero or already past fails this test, and the countdown stays hidden.
    if (task->getExpireTime() > now) {
        m_expireAt = Utils::serverInt(task->getExpireTime());
        m_lastRemaining = Utils::secondsUntil(m_expireAt, now);
        m_countdownText = Utils::formatDuration(m_lastRemaining, true, 2);
        m_countdown->setText(m_countdownText);
        m_countdown->setVisible(true);
        m_countdown->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    }
    m_portrait->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
}

// The label is touched only when the shown words change. The seconds are compared first, then the
// formatted text, as different remainders may read the same. A negative remainder is stored as 0,
// and the label stays visible until a refresh() hides it.
void GUIQuestIcon::update(float dt) {
    if (m_countdown && m_countdown->isVisible()) {
        int remaining = Utils::secondsUntil(m_expireAt, getServerTime());
        if (remaining != m_lastRemaining) {
            if (remaining < 0) remaining = 0;
            m_lastRemaining = remaining;
            const std::string text = Utils::formatDuration(remaining, true, 2);
            if (text != m_countdownText) {
                m_countdownText = text;
                m_countdown->setText(text);
                m_countdown->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
            }
        }
    }
    GUIWidget::update(dt);
}

void GUIQuestIcon::setPartsOpacity(std::uint8_t opacity) {
    m_circle->setOpacity(opacity);
    for (const std::shared_ptr<GUIWidget>& part :
         {std::static_pointer_cast<GUIWidget>(m_portrait), std::static_pointer_cast<GUIWidget>(m_tick),
          std::static_pointer_cast<GUIWidget>(m_eye), std::static_pointer_cast<GUIWidget>(m_exclamation),
          std::static_pointer_cast<GUIWidget>(m_countdown)})
        if (part) part->setOpacity(opacity);
}

// The base call comes first because applyTint() reads the state back through isPressed() and
// isHovered().
void GUIQuestIcon::setPressed(bool on) {
    GUIWidget::setPressed(on);
    applyTint();
}

void GUIQuestIcon::setHovered(bool on) {
    GUIFrame::setHovered(on);
    applyTint();
}

// The colour multiplies the image, so 196 of 255 darkens the circle and portrait to about 77% and
// 255 restores them. The tick, eye, exclamation and countdown keep their colours.
void GUIQuestIcon::applyTint() {
    const cocos2d::ccColor3B colour =
        isPressed() || isHovered() ? cocos2d::ccColor3B{196, 196, 196} : cocos2d::ccColor3B{255, 255, 255};
    m_circle->setColor(colour);
    m_portrait->setColor(colour);
}
