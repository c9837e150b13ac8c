#pragma once
// Shared helpers of the fighter tests: the frame driver (one Updater event 0 and one bus flush
// per frame) and writer-made animation data.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/Model.h"
#include "core/events/Updater.h"
#include "effects/fighters/Skeleton.h"
#include "effects/fighters/SkeletonAnimation.h"
#include "tests/support/TestBodies.h"

namespace qm::test {

/// One frame: Updater event 0, then the bus flush.
inline void tickFrame() {
    Updater::getInstance()->update(1.f / 60.f);
    Model::getInstance()->flush();
}

/// A record with the given step and image numbers.
inline bodies::BafRecord record(std::int16_t step, std::uint8_t decorationImage = 0,
                                std::int16_t bodyImage = 0) {
    bodies::BafRecord r;
    r.step = step;
    r.decorationImage = decorationImage;
    r.bodyImage = bodyImage;
    return r;
}

/// One action ("stand", id 1) with one track per part name (part ids 0, 1, ... in order), each
/// holding the given records.
inline bodies::BafDescription onePartPerTrack(const std::vector<std::string>& partNames,
                                              const std::vector<bodies::BafRecord>& records) {
    bodies::BafDescription d;
    d.actionNames = {{"stand", 1}};
    bodies::BafAction action;
    action.id = 1;
    for (std::size_t i = 0; i < partNames.size(); ++i) {
        const auto id = static_cast<std::int16_t>(i);
        d.partNames.emplace_back(partNames[i], id);
        action.tracks.push_back({id, records});
    }
    d.actions.push_back(action);
    return d;
}

/// The animation of the description, decoded to the end (ticks until loaded).
inline std::shared_ptr<SkeletonAnimation> decodedAnimation(const bodies::BafDescription& description) {
    auto animation = SkeletonAnimation::create(bodyData(bodies::writeBaf(description)));
    for (int i = 0; i < 1000 && !animation->isLoaded(); ++i) animation->parseNextAction();
    return animation;
}

/// A skeleton over the animation whose copy is made (state 2, nothing to bind yet).
inline std::shared_ptr<Skeleton> copiedSkeleton(const std::shared_ptr<SkeletonAnimation>& animation,
                                                int female = 0) {
    auto skeleton = Skeleton::create();
    skeleton->setAnimation(animation);
    skeleton->startLoading();
    skeleton->update(0.f);
    skeleton->setFemale(female);
    return skeleton;
}

}  // namespace qm::test
