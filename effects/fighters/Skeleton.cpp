/*
 * Turns an animation and a list of decorations into one figure's own frame records, spread over
 * frame ticks. Decorations and animation may be handed in in either order, but each hand-over puts
 * the state back to idle, so startLoading has to follow the last one. From then on the frame-time
 * event drives update, which waits for the decoded animation, copies it, sorts the decorations
 * into a queue and binds from its head until success is posted.
 */
#include "effects/fighters/Skeleton.h"

#include <algorithm>
#include <utility>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/events/Updater.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/LookFields.h"
#include "effects/fighters/SkeletonDecoration.h"
#include "world/World.h"

namespace {

// Ids count up for the life of the process and are not reused after a skeleton is gone; the
// increment takes no lock.
int& skeletonCounter() {
    static int next = 1;
    return next;
}

/// The binding order key (see decorationOrderLess).
std::pair<int, int> orderKey(const SkeletonDecoration& decoration) {
    // Pairs compare by the first number, then the second: a skin look gives {0, 0}, looks on
    // layers 2 and 5 give {1, 2} and {1, 5}, a look without a group {2, 0}, the rest {3, 0}.
    switch (decoration.getKind()) {
        case SkeletonDecoration::kSkinLook:
            return {0, 0};
        case SkeletonDecoration::kLook: {
            World* world = World::getInstance();
            const Look* look = world->getLook(decoration.getLookId());
            const LookGroup* group =
                look ? world->getLookGroup(look->m_fields.getInt(FighterLookFields::kLookGroupId)) : nullptr;
            if (!group) return {2, 0};
            return {1, group->m_fields.getInt(FighterLookFields::kLayer)};
        }
        default:
            return {3, 0};
    }
}

}  // namespace

bool decorationOrderLess(const SkeletonDecoration& a, const SkeletonDecoration& b) {
    return orderKey(a) < orderKey(b);
}

std::shared_ptr<Skeleton> Skeleton::create() {
    return std::make_shared<Skeleton>();
}

Skeleton::Skeleton() : m_id(skeletonCounter()++) {}

Skeleton::~Skeleton() = default;

void Skeleton::unsubscribe() {
    Updater::getInstance()->removeListener(BusEvent::kFrameTime, this);
}

void Skeleton::reset(bool notify) {
    // The manager's element may hold the last reference to this skeleton.
    const std::shared_ptr<Skeleton> self = weak_from_this().lock();
    BinaryBattleManager::getInstance()->cancel(this);
    m_state = kIdle;
    m_female = 0;
    m_animation.reset();
    m_decorations.clear();
    m_bindQueue.clear();
    m_parts.clear();
    m_actions.clear();
    m_frames.clear();
    unsubscribe();
    // Posted last, so whoever handles the event finds the skeleton already idle and empty.
    if (notify) Model::getInstance()->post(BusEvent::kSkeletonReady, {{"skid", m_id}, {"success", false}});
}

// Decorations are kept, so they may arrive before the animation; the copy is emptied because its
// indexes belong to the previous animation's records.
void Skeleton::setAnimation(std::shared_ptr<SkeletonAnimation> animation) {
    m_animation = std::move(animation);
    m_frames.clear();
    m_actions.clear();
    m_parts.clear();
    m_state = kIdle;
}

void Skeleton::addDecoration(std::shared_ptr<SkeletonDecoration> decoration) {
    if (!decoration) return;
    m_decorations.push_back(std::move(decoration));
    m_state = kIdle;
}

void Skeleton::startLoading() {
    // Calls while loading or ready do nothing. After ready, another addDecoration returns to idle,
    // and the next start copies and binds everything again.
    if (m_state != kIdle) return;
    m_state = kWaitingForAnimation;
    Updater::getInstance()->addListener(BusEvent::kFrameTime, this);
}

const SkeletonAnimation::StepMap* Skeleton::findAction(const std::string& name) const {
    if (!m_animation) return nullptr;
    std::int16_t id = 0;
    if (!m_animation->lookupActionId(name, id)) return nullptr;
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : &it->second;
}

const SkeletonFrame& Skeleton::getFrame(int index) const {
    static const SkeletonFrame kDefault;
    if (index < 0 || static_cast<std::size_t>(index) >= m_frames.size()) return kDefault;
    return m_frames[static_cast<std::size_t>(index)];
}

void Skeleton::onEvent(int eventId, EventDispatcher*, const EventParams& params) {
    if (eventId != BusEvent::kFrameTime) return;
    update(boost::any_cast<float>(params.at("time")));
}

void Skeleton::update(float) {
    if (m_state == kWaitingForAnimation) {
        // A missing or half-decoded animation is tried again on the next tick; copying now would
        // lose the actions still to come.
        if (!m_animation || !m_animation->isLoaded()) return;
        m_frames = m_animation->getFrames();
        m_actions = m_animation->getActions();
        m_parts = m_animation->getParts();
        for (auto& part : m_parts) part.second.bound = false;
        // decorationOrderLess as a stable sort on keys computed once per decoration.
        std::vector<std::pair<std::pair<int, int>, std::shared_ptr<SkeletonDecoration>>> keyed;
        for (const auto& decoration : m_decorations) keyed.emplace_back(orderKey(*decoration), decoration);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        m_bindQueue.clear();
        // Binding consumes this queue, while m_decorations keeps the full list for a later
        // rebuild.
        for (auto& entry : keyed) m_bindQueue.push_back(std::move(entry.second));
        m_state = kBinding;
    } else if (m_state == kBinding) {
        bindNextDecoration();
    }
}

void Skeleton::bindNextDecoration() {
    // Success takes a tick of its own: with three one-step decorations, tick 1 copies, ticks 2 to
    // 4 bind and tick 5 posts.
    if (m_bindQueue.empty()) {
        m_state = kReady;
        Model::getInstance()->post(BusEvent::kSkeletonReady, {{"skid", m_id}, {"success", true}});
        unsubscribe();
        return;
    }
    // Held here: a binder may not drop the last reference while it runs.
    const std::shared_ptr<SkeletonDecoration> head = m_bindQueue.front();
    // Stays true for every kind but the body, whose binder can answer false to remain at the head
    // and go on next tick.
    bool done = true;
    switch (head->getKind()) {
        case SkeletonDecoration::kBody:
            done = head->bindBody(*this);
            break;
        case SkeletonDecoration::kSkinLook:
        case SkeletonDecoration::kLook:
            head->bindItem(*this);
            break;
        case SkeletonDecoration::kItemParts:
            head->bindParts(*this);
            break;
        case SkeletonDecoration::kWeapon:
            head->bindWeapon(*this);
            break;
        default:
            break;
    }
    if (done) m_bindQueue.pop_front();
}
