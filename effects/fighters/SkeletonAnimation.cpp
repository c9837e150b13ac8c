/*
 * Decodes a binary animation file a piece at a time, so that a large one does not stall a single
 * frame. The constructor reads the three name tables and the action count at once, then each frame
 * tick decodes one action. All records go into one flat vector, and the part tracks and step maps
 * hold indexes into it. When the last action is read, or the data breaks off inside a record, the
 * reader is released, the tick subscription ends and the animation counts as loaded, which is what
 * a waiting skeleton checks before it copies the results.
 */
#include "effects/fighters/SkeletonAnimation.h"

#include <algorithm>
#include <cstring>

#include <boost/any.hpp>

#include "base/CCData.h"
#include "core/events/BusEventIds.h"
#include "core/events/Updater.h"
#include "core/log/Logger.h"

namespace {

// Low byte first on any host: FE FF becomes 65534 and, with the bits copied unchanged, -2.
std::int16_t readI16(const unsigned char* p) {
    const std::uint16_t u = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    std::int16_t v = 0;
    std::memcpy(&v, &u, 2);
    return v;
}

// The bits are assembled low byte first and then reinterpreted, so 00 00 80 3F gives 0x3F800000,
// which is 1.0.
float readF32(const unsigned char* p) {
    const std::uint32_t u = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                            (static_cast<std::uint32_t>(p[2]) << 16) |
                            (static_cast<std::uint32_t>(p[3]) << 24);
    float v = 0.f;
    std::memcpy(&v, &u, 4);
    return v;
}

}  // namespace

// Reads bytes 0 to 30 without a bounds check, so the caller must first make sure that a whole
// record remains.
SkeletonFrame SkeletonFrame::fromBytes(const unsigned char* bytes) {
    SkeletonFrame f;
    f.x = readF32(bytes + 0);
    f.y = readF32(bytes + 4);
    f.skewX = readF32(bytes + 8);
    f.skewY = readF32(bytes + 12);
    f.scaleX = readF32(bytes + 16);
    f.scaleY = readF32(bytes + 20);
    std::memcpy(&f.flags, bytes + 24, 1);
    std::memcpy(&f.decorationImage, bytes + 25, 1);
    f.bodyImage = readI16(bytes + 26);
    std::memcpy(&f.opacity, bytes + 28, 1);
    f.step = readI16(bytes + 29);  // odd offset: read byte-wise, never through a cast pointer
    return f;
}

const cocos2d::CCPoint& getPartAnchor(int centred) {
    static const cocos2d::CCPoint kCentre(0.5f, 0.5f);
    static const cocos2d::CCPoint kTopLeft(0.f, 1.f);
    return centred == 1 ? kCentre : kTopLeft;
}

/// The bytes being decoded and the read position; every read is checked against the size.
struct SkeletonAnimation::Reader {
    // Keeps the buffer alive for as long as the raw pointer below is used across ticks.
    std::shared_ptr<cocos2d::CCData> data;
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    std::uint64_t pos = 0;

    // The comparison comes first because the subtraction is unsigned and would wrap to a huge
    // count.
    std::uint64_t remaining() const { return pos < size ? size - pos : 0; }

    /// A field past the end reads as 0 and the position stays.
    std::int16_t int16() {
        if (remaining() < 2) return 0;
        const std::int16_t v = readI16(bytes + pos);
        pos += 2;
        return v;
    }
};

std::shared_ptr<SkeletonAnimation> SkeletonAnimation::create(std::shared_ptr<cocos2d::CCData> data) {
    return std::make_shared<SkeletonAnimation>(std::move(data));
}

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<cocos2d::CCData> data) : m_reader(new Reader) {
    m_reader->data = std::move(data);
    // With null or empty data the size stays 0, so the tables are empty, the action count reads as
    // 0 and the first tick finishes with an empty animation.
    if (m_reader->data && m_reader->data->getBytes()) {
        m_reader->bytes = m_reader->data->getBytes();
        m_reader->size = m_reader->data->getSize();
    }
    // The tables and the count lie back to back without offsets, so these four reads must keep the
    // file's order.
    readNameIdTable(m_actionIds);
    readNameIdTable(m_partIds);
    readIdNameTable(m_imageNames);
    m_actionCount = m_reader->int16();
    m_parsedActions = 0;
    m_loaded = false;
    Updater::getInstance()->addListener(BusEvent::kFrameTime, this);
}

SkeletonAnimation::~SkeletonAnimation() = default;

namespace {

/// One table entry: id, length and the name when its bytes lie wholly inside the data.
template <class Reader>
std::pair<std::int16_t, std::string> readEntry(Reader& r) {
    const std::int16_t id = r.int16();
    const std::int16_t length = r.int16();
    std::string name;
    // A zero, negative or too large length leaves the name empty and the position just behind the
    // length field; the entry is still returned.
    if (length > 0 && static_cast<std::uint64_t>(length) <= r.remaining()) {
        name.assign(reinterpret_cast<const char*>(r.bytes + r.pos), static_cast<std::size_t>(length));
        r.pos += static_cast<std::uint64_t>(length);
    }
    return {id, std::move(name)};
}

}  // namespace

void SkeletonAnimation::readNameIdTable(std::unordered_map<std::string, std::int16_t>& table) {
    table.clear();
    const std::int16_t count = m_reader->int16();
    for (int i = 0; i < count; ++i) {
        auto entry = readEntry(*m_reader);
        table.emplace(std::move(entry.second), entry.first);  // the first entry of a name stays
    }
}

void SkeletonAnimation::readIdNameTable(std::unordered_map<std::int16_t, std::string>& table) {
    table.clear();
    const std::int16_t count = m_reader->int16();
    for (int i = 0; i < count; ++i) {
        auto entry = readEntry(*m_reader);
        // As with the names above, the first entry of a repeated id wins, because emplace does not
        // overwrite.
        table.emplace(entry.first, std::move(entry.second));
    }
}

void SkeletonAnimation::onEvent(int eventId, EventDispatcher*, const EventParams& params) {
    if (eventId != BusEvent::kFrameTime) return;
    (void)boost::any_cast<float>(params.at("time"));
    parseNextAction();
}

void SkeletonAnimation::parseNextAction() {
    if (m_loaded || !m_reader) return;
    // Reached when the file announces no actions; otherwise the last action calls finish itself.
    if (m_parsedActions >= m_actionCount) {
        finish();
        return;
    }
    Reader& r = *m_reader;
    // Marks where this action's records begin, so that a cut action can be taken out again.
    const std::size_t firstRecord = m_frames.size();
    std::vector<std::int16_t> newParts;
    bool cut = false;

    const std::int16_t trackCount = r.int16();
    const std::int16_t actionId = r.int16();
    StepMap steps;
    for (int t = 0; t < trackCount && !cut; ++t) {
        const std::int16_t frameCount = r.int16();
        const std::int16_t partId = r.int16();
        // One track per part serves all actions, so its indexes keep growing as further actions
        // add records.
        auto found = m_parts.find(partId);
        if (found == m_parts.end()) {
            found = m_parts.emplace(partId, SkeletonPartTrack()).first;
            newParts.push_back(partId);
        }
        SkeletonPartTrack& track = found->second;
        for (int f = 0; f < frameCount; ++f) {
            if (r.remaining() < SkeletonFrame::kFileSize) {
                cut = true;
                break;
            }
            m_frames.push_back(SkeletonFrame::fromBytes(r.bytes + r.pos));
            r.pos += SkeletonFrame::kFileSize;
            // Indexes rather than pointers, since the vector reallocates as it grows and skeletons
            // copy it.
            const int index = static_cast<int>(m_frames.size() - 1);
            track.frames.push_back(index);
            // Groups records of all tracks by step. If the action starts at record 10 and two
            // tracks each hold steps 1 and 2, the tracks get [10, 11] and [12, 13], and the steps
            // become 1: [10, 12] and 2: [11, 13].
            steps[m_frames.back().step].push_back(index);
        }
    }

    if (cut) {
        // Nothing of the action being read stays: its records sit at the end of the frames and
        // of every part track.
        const int first = static_cast<int>(firstRecord);
        // Indexes in a track ascend, so popping from the back is enough: with a first record of
        // 10, [3, 4, 10, 11] shrinks to [3, 4].
        for (auto& part : m_parts) {
            std::vector<int>& indices = part.second.frames;
            while (!indices.empty() && indices.back() >= first) indices.pop_back();
        }
        // Parts that first appeared in this action now have empty tracks and would otherwise stay
        // behind as parts without frames.
        for (std::int16_t id : newParts) m_parts.erase(id);
        m_frames.resize(firstRecord);
        Varnok::Log::Logger::getInstance()->write(
            Varnok::Log::Category::kErrors, "SkeletonAnimation",
            "actions.baf is cut inside a frame record at byte " + std::to_string(r.pos) + " of " +
                std::to_string(r.size) + ": " + std::to_string(m_parsedActions) + " of " +
                std::to_string(m_actionCount) + " actions kept");
        // Still ends as loaded, so skeletons waiting on it go on with the complete actions. It
        // follows the log call because it releases the reader that r refers to.
        finish();
        return;
    }

    // A repeated action id replaces the earlier step map, while the earlier records stay in the
    // frames and tracks.
    m_actions[actionId] = std::move(steps);
    ++m_parsedActions;
    if (m_parsedActions >= m_actionCount) finish();
}

void SkeletonAnimation::finish() {
    m_reader.reset();
    m_loaded = true;
    Updater::getInstance()->removeListener(BusEvent::kFrameTime, this);
}

// An id stored as -1 looks the same as a missing name here; lookupActionId tells them apart.
std::int16_t SkeletonAnimation::findActionId(const std::string& name) const {
    std::int16_t id = -1;
    return lookupActionId(name, id) ? id : static_cast<std::int16_t>(-1);
}

std::int16_t SkeletonAnimation::findPartId(const std::string& name) const {
    std::int16_t id = -1;
    return lookupPartId(name, id) ? id : static_cast<std::int16_t>(-1);
}

// On failure the id is left untouched, so the caller's initial value survives.
bool SkeletonAnimation::lookupPartId(const std::string& name, std::int16_t& id) const {
    const auto it = m_partIds.find(name);
    if (it == m_partIds.end()) return false;
    id = it->second;
    return true;
}

bool SkeletonAnimation::lookupActionId(const std::string& name, std::int16_t& id) const {
    const auto it = m_actionIds.find(name);
    if (it == m_actionIds.end()) return false;
    id = it->second;
    return true;
}

const std::string& SkeletonAnimation::getImageName(std::int16_t id) const {
    static const std::string kEmpty;
    const auto it = m_imageNames.find(id);
    return it == m_imageNames.end() ? kEmpty : it->second;
}

// Uses find because indexing would insert an empty step, which a const map does not allow.
const std::vector<int>& SkeletonAnimation::getStepFrames(const StepMap& steps, std::int16_t step) {
    static const std::vector<int> kEmpty;
    const auto it = steps.find(step);
    return it == steps.end() ? kEmpty : it->second;
}

// Counts records, so a part with two records in one step counts twice; steps 1: [10, 12] and 2:
// [11] give 2, and an empty map gives 0.
int SkeletonAnimation::getMaxPartsPerStep(const StepMap& steps) {
    std::size_t most = 0;
    for (const auto& entry : steps) most = std::max(most, entry.second.size());
    return static_cast<int>(most);
}
