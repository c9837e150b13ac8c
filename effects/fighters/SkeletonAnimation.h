#pragma once
// The placement data of one fighter body ("actions.baf"), decoded one action per frame tick into
// shared, read-only tables: every frame record once, the records of each action by step and the
// records of each part. Main thread only.
//
// File layout (little-endian, int16 signed, no header): action-name table, part-name table,
// image-name table (each: int16 count, then count times int16 id, int16 length, length bytes),
// int16 action count, then per action: int16 track count, int16 action id, and per track: int16
// frame count, int16 part id, frame count records of 31 bytes.
//
// The data comes from downloaded body files: every read is bounded by the buffer. A field past
// the end reads as 0; a name that does not fit is empty and the position stays; a record that
// does not fit ends the decoding (the action being read is dropped, one log record is written).

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/events/EventListener.h"
#include "engine/base/CCGeometry.h"

namespace cocos2d {
class CCData;
class CCSpriteFrame;
}  // namespace cocos2d

/// One placement record of a figure part at one step of an action (31 bytes in the file).
struct SkeletonFrame {
    static constexpr std::size_t kFileSize = 31;

    float x = 0.f;
    float y = 0.f;
    float skewX = 1.f;
    float skewY = 1.f;
    float scaleX = 1.f;
    float scaleY = 1.f;
    std::uint8_t flags = 0;
    /// Two-digit image number of item and part atlases; 255: no image.
    std::uint8_t decorationImage = 0;
    /// Id into the image-name table; negative: no image.
    std::int16_t bodyImage = 0;
    std::uint8_t opacity = 0;
    std::int16_t step = 0;
    // In memory only:
    /// 1 when a weapon image was bound: the part's node is anchored at its centre.
    std::uint8_t centred = 0;
    /// The images bound to the record, each with its tint kind (0 none, 1 skin, 2 hair).
    std::list<std::pair<std::shared_ptr<cocos2d::CCSpriteFrame>, int>> spriteFrames;

    /// The record stored in the 31 bytes at `bytes`.
    static SkeletonFrame fromBytes(const unsigned char* bytes);
};

/// All records of one part over all actions (indices into the frames vector, in file order).
struct SkeletonPartTrack {
    std::vector<int> frames;
    /// Set in a skeleton's copy once the body decoration has bound the part.
    bool bound = false;
};

/// (0.5, 0.5) when centred is 1, else (0, 1).
const cocos2d::CCPoint& getPartAnchor(int centred);

class SkeletonAnimation : public EventListener {
public:
    /// Step to the indices of the records shown at that step.
    using StepMap = std::map<std::int16_t, std::vector<int>>;
    using ActionMap = std::map<std::int16_t, StepMap>;
    using PartMap = std::map<std::int16_t, SkeletonPartTrack>;

    /// Reads the name tables and the action count at once and starts decoding the actions, one
    /// per Updater event 0. The buffer must not be null.
    static std::shared_ptr<SkeletonAnimation> create(std::shared_ptr<cocos2d::CCData> data);

    explicit SkeletonAnimation(std::shared_ptr<cocos2d::CCData> data);
    ~SkeletonAnimation() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// One decoding step: one action, or the finish.
    void parseNextAction();

    bool isLoaded() const { return m_loaded; }
    /// -1 when the name is not in the action-name table.
    std::int16_t findActionId(const std::string& name) const;
    /// -1 when the name is not in the part-name table.
    std::int16_t findPartId(const std::string& name) const;
    /// True with the id when the name is in the part-name table.
    bool lookupPartId(const std::string& name, std::int16_t& id) const;
    /// True with the id when the name is in the action-name table.
    bool lookupActionId(const std::string& name, std::int16_t& id) const;
    /// A static empty string when the id is not in the image-name table.
    const std::string& getImageName(std::int16_t id) const;

    /// A static empty vector when the step is absent.
    static const std::vector<int>& getStepFrames(const StepMap& steps, std::int16_t step);
    /// The largest number of records at one step (0 for an empty map).
    static int getMaxPartsPerStep(const StepMap& steps);

    const std::vector<SkeletonFrame>& getFrames() const { return m_frames; }
    const ActionMap& getActions() const { return m_actions; }
    const PartMap& getParts() const { return m_parts; }
    std::int16_t getActionCount() const { return m_actionCount; }
    std::int16_t getParsedActions() const { return m_parsedActions; }

private:
    struct Reader;

    void readNameIdTable(std::unordered_map<std::string, std::int16_t>& table);
    void readIdNameTable(std::unordered_map<std::int16_t, std::string>& table);
    void finish();

    std::unordered_map<std::string, std::int16_t> m_actionIds;
    std::unordered_map<std::string, std::int16_t> m_partIds;
    std::unordered_map<std::int16_t, std::string> m_imageNames;
    std::vector<SkeletonFrame> m_frames;
    ActionMap m_actions;
    PartMap m_parts;
    std::unique_ptr<Reader> m_reader;
    std::int16_t m_parsedActions = 0;
    std::int16_t m_actionCount = 0;
    bool m_loaded = false;
};
