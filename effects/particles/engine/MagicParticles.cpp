/*
 * Turns parsed particle descriptions into emitters, simulates them and writes their living
 * particles as indexed quads for a device. The manager queues parsed files in m_pending, and
 * closeFiles writes atlas rectangles and material indices into the EmitterDefinition objects that
 * emitters and their copies share. An emitter reads that definition in update, which moves and
 * spawns particles, and in render, which fills the device's two buffers and draws one run of a
 * type at a time. The working order is configure, loadFile, closeFiles, then setState, update and
 * render. Until closeFiles has run with a device, types have no material and render skips their
 * draws.
 */
#include "effects/particles/engine/MagicParticles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/CCData.h"
#include "core/log/Logger.h"
#include "effects/particles/engine/EmitterDefinition.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// A longer gap is cut to one second, which bounds a single update at 30 steps.
constexpr double kMaxUpdateMs = 1000.0;
// Longest simulation step, a thirtieth of a second; update splits larger times into equal parts no
// longer than this.
constexpr double kStepMs = 1000.0 / 30.0;
// Four vertices a quad gives 16383 * 4 = 65532 vertices, so the highest index is 65531 and fits in
// 16 bits.
constexpr std::size_t kMaxQuadsPerBatch = 16383;
constexpr int kAtlasSide = 1024;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

void logSkipped(const std::string& message) {
    Varnok::Log::Logger::getInstance()->write(Varnok::Log::Category::kErrors, "MP_Manager::loadFile",
                                              message);
}

}  // namespace

// ---- device elements ------------------------------------------------------------------------------

void MP_BUFFER_RAM::allocate(std::size_t size) {
    // Grows only, so later frames reuse the memory. Growth may move it, so a pointer from memory()
    // must be fetched after this call.
    if (m_memory.size() < size) m_memory.resize(size);
}

// Compares only what is listed here: other bits of flags and the number of texture coordinate sets
// do not make two shaders differ.
bool MP_PIXEL_SHADER::equals(const MP_Material& material) const {
    return (m_material.flags & 1) == (material.flags & 1) &&
           m_material.format.hasColor() == material.format.hasColor() &&
           m_material.textureCount == material.textureCount && m_material.stages == material.stages;
}

// Only detaches. Overrides of a derived device no longer run in a base destructor, so a device
// with its own destroy must have it called earlier.
MP_Device::~MP_Device() {
    MP_Manager::getInstance().detachDevice(this);
}

// Starting with destroy makes a second create begin from empty lists and new buffers.
bool MP_Device::create() {
    destroy();
    m_vertexBuffer = newVertexBuffer();
    m_indexBuffer = newIndexBuffer();
    return true;
}

void MP_Device::destroy() {
    MP_Manager& manager = MP_Manager::getInstance();
    // Atlases belong to the manager, so only its current device may drop their textures;
    // destroying another device leaves them alone.
    if (manager.getDevice() == this) manager.releaseAtlasTextures();
    m_vertexBuffer.reset();
    m_indexBuffer.reset();
    // Indices returned by newMaterial point into this list, so those handed out earlier no longer
    // name a record.
    m_materials.clear();
    m_techniques.clear();
    m_pixelShaders.clear();
    m_vertexShaders.clear();
}

std::shared_ptr<MP_Atlas> MP_Device::newAtlas(int width, int height, const std::string& file) {
    return std::make_shared<MP_Atlas>(width, height, file);
}

std::shared_ptr<MP_Emitter> MP_Device::newEmitter(int id, MP_Manager* manager) {
    return std::make_shared<MP_Emitter>(id, manager);
}

std::unique_ptr<MP_BUFFER_RAM> MP_Device::newVertexBuffer() {
    return std::make_unique<MP_BUFFER_RAM>();
}

std::unique_ptr<MP_BUFFER_RAM> MP_Device::newIndexBuffer() {
    return std::make_unique<MP_BUFFER_RAM>();
}

std::unique_ptr<MP_VERTEX_SHADER> MP_Device::newVertexShader(const MP_VertexFormat& format) {
    return std::make_unique<MP_VERTEX_SHADER>(format);
}

std::unique_ptr<MP_PIXEL_SHADER> MP_Device::newPixelShader(const MP_Material& material) {
    return std::make_unique<MP_PIXEL_SHADER>(material);
}

std::unique_ptr<MP_TECHNIQUE> MP_Device::newTechnique(int vertexShader, int pixelShader, const MP_Material&) {
    return std::make_unique<MP_TECHNIQUE>(vertexShader, pixelShader);
}

// Shaders and techniques are shared between equal materials, but a record is added on every call.
// Two equal materials get records 0 and 1, both with technique 0. Techniques refer to shaders by
// index, so between destroys the lists may only grow at the end.
int MP_Device::newMaterial(const MP_Material& material) {
    int vertex = -1;
    for (std::size_t i = 0; i < m_vertexShaders.size() && vertex < 0; ++i)
        if (m_vertexShaders[i]->equals(material.format)) vertex = static_cast<int>(i);
    if (vertex < 0) {
        m_vertexShaders.push_back(newVertexShader(material.format));
        m_vertexShaders.back()->compile();
        vertex = static_cast<int>(m_vertexShaders.size() - 1);
    }
    int pixel = -1;
    for (std::size_t i = 0; i < m_pixelShaders.size() && pixel < 0; ++i)
        if (m_pixelShaders[i]->equals(material)) pixel = static_cast<int>(i);
    if (pixel < 0) {
        m_pixelShaders.push_back(newPixelShader(material));
        m_pixelShaders.back()->compile();
        pixel = static_cast<int>(m_pixelShaders.size() - 1);
    }
    int technique = -1;
    for (std::size_t i = 0; i < m_techniques.size() && technique < 0; ++i)
        if (m_techniques[i]->equals(vertex, pixel)) technique = static_cast<int>(i);
    if (technique < 0) {
        // Both shaders have been compiled by now, either above or in an earlier call, before link
        // runs.
        m_techniques.push_back(newTechnique(vertex, pixel, material));
        m_techniques.back()->link();
        technique = static_cast<int>(m_techniques.size() - 1);
    }
    m_materials.push_back(MaterialRecord{material, technique});
    return static_cast<int>(m_materials.size() - 1);
}

// ---- emitters -------------------------------------------------------------------------------------

MP_Emitter::~MP_Emitter() = default;

// The static empty string gives the returned reference something lasting to refer to when there is
// no definition.
const std::string& MP_Emitter::getName() const {
    static const std::string none;
    return m_definition ? m_definition->data.name : none;
}

// Sets up one particle list and one debt counter per type, none for a null definition. The state
// is left as it was; m_fresh makes the next update in state 1 or 2 go through restart.
void MP_Emitter::setDefinition(std::shared_ptr<particles::EmitterDefinition> definition, std::uint32_t seed) {
    m_definition = std::move(definition);
    // The manager passes the emitter's id as seed, so a loaded emitter and its copies draw
    // different random sequences.
    m_random.seed(seed == 0 ? 1u : seed);
    m_particles.assign(m_definition ? m_definition->data.types.size() : 0, {});
    m_emitDebt.assign(m_particles.size(), 0.0);
    m_fresh = true;
    m_time = 0.0;
}

std::size_t MP_Emitter::getLiveParticleCount() const {
    std::size_t count = 0;
    for (const auto& list : m_particles) count += list.size();
    return count;
}

// Values outside 0 to 3 are ignored. State 0 discards the particles and rewinds, while the other
// states keep them, so 1 to 3 and back to 1 resumes where it paused. To replay from the start, set
// 0 and then 1.
void MP_Emitter::setState(int state) {
    if (state < 0 || state > 3) return;
    if (state == 0) {
        for (auto& list : m_particles) list.clear();
        m_fresh = true;
    }
    m_state = state;
}

void MP_Emitter::restart() {
    for (auto& list : m_particles) list.clear();
    std::fill(m_emitDebt.begin(), m_emitDebt.end(), 0.0);
    m_time = 0.0;
    m_fresh = false;
    // Bursts belong to playing only. An emitter put into state 2 before its first update gets
    // none, so that update finds no particles and ends it in state 0.
    if (!m_definition || m_state != 1) return;
    for (std::size_t t = 0; t < m_particles.size(); ++t) emit(t, m_definition->data.types[t].burst);
}

// Adds up to `count` particles at the emitter's origin, stopping at maxAlive. Needs a definition,
// and `type` must index both its types and m_particles. New particles go to the end, which keeps
// each list oldest first.
void MP_Emitter::emit(std::size_t type, int count) {
    const particles::PtcEmitter& e = m_definition->data;
    const particles::PtcType& t = e.types[type];
    auto& list = m_particles[type];
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    for (int i = 0; i < count && static_cast<int>(list.size()) < t.maxAlive; ++i) {
        // The spread is centred on the direction: with direction 90 and spread 60, the random 0 to
        // 1 gives angles from 60 to 120 degrees. Each particle takes its random numbers in the
        // order angle, speed, life, so reordering these lines changes what a given seed produces.
        const double angle = (e.direction + (unit(m_random) - 0.5f) * t.spread) * kPi / 180.0;
        const float speed = lerp(t.speedMin, t.speedMax, unit(m_random));
        Particle p;
        p.x = e.x;
        p.y = e.y;
        p.vx = static_cast<float>(std::cos(angle)) * speed;
        p.vy = static_cast<float>(std::sin(angle)) * speed;
        p.age = 0.f;
        p.life = lerp(t.lifeMin, t.lifeMax, unit(m_random));
        p.angle = 0.f;
        list.push_back(p);
    }
}

// Moves and ages the old particles, removes the expired ones, then emits. This order frees places
// under maxAlive before new particles claim them and lets new ones start at age 0 without being
// moved in the same step.
void MP_Emitter::step(float seconds) {
    const particles::PtcEmitter& e = m_definition->data;
    for (std::size_t type = 0; type < m_particles.size(); ++type) {
        const particles::PtcType& t = e.types[type];
        auto& list = m_particles[type];
        for (Particle& p : list) {
            p.age += seconds;
            // Velocity changes before position, so the step's gravity already counts in the step's
            // movement.
            p.vx += t.gravityX * seconds;
            p.vy += t.gravityY * seconds;
            p.x += p.vx * seconds;
            p.y += p.vy * seconds;
            p.angle += t.spin * seconds;
        }
        // remove_if keeps the survivors in their order, which the oldest-first drawing relies on.
        list.erase(
            std::remove_if(list.begin(), list.end(), [](const Particle& p) { return p.age >= p.life; }),
            list.end());
        // m_time still holds the start of this step, in milliseconds like duration. A duration of
        // 0 emits without end.
        const bool emitting = m_state == 1 && (e.duration == 0 || m_time < e.duration);
        if (emitting) {
            // Carries the fraction over between steps. At 50 particles a second and steps of 1/60
            // s the debt grows by 0.833: the first step emits none, the second reaches 1.667,
            // emits one and keeps 0.667. Whole particles that maxAlive refuses are not owed later.
            m_emitDebt[type] += static_cast<double>(t.rate) * seconds;
            const double whole = std::floor(m_emitDebt[type]);
            m_emitDebt[type] -= whole;
            emit(type, static_cast<int>(whole));
        }
    }
    m_time += static_cast<double>(seconds) * 1000.0;
}

void MP_Emitter::update(double ms) {
    if ((m_state != 1 && m_state != 2) || !m_definition) return;
    // Comes before the time check, so even update(0) fires the bursts of an emitter that has just
    // been set playing.
    if (m_fresh) restart();
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(ms > 0.0)) return;
    ms = std::min(ms, kMaxUpdateMs);
    // 50 ms gives 2 steps of 25 ms, and 100 ms gives 3 of about 33.3 ms. The small subtraction
    // keeps a quotient that rounding puts just above a whole number from adding a step.
    const int steps = static_cast<int>(std::ceil(ms / kStepMs - 1e-9));
    const double each = ms / std::max(steps, 1);
    for (int i = 0; i < std::max(steps, 1); ++i) step(static_cast<float>(each / 1000.0));
    const std::uint32_t duration = m_definition->data.duration;
    // An interrupted or timed-out effect stays in its state until its last particle dies, so it
    // fades out rather than vanishing. It then returns to state 0, ready to start afresh.
    const bool over = m_state == 2 || (duration > 0 && m_time >= duration);
    if (over && getLiveParticleCount() == 0) {
        m_state = 0;
        m_fresh = true;
    }
}

// Draws in states 1, 2 and 3 and changes nothing in the emitter. The device's vertex and index
// buffers are refilled for every chunk, so their earlier contents are lost.
void MP_Emitter::render() {
    MP_Device* device = m_manager ? m_manager->getDevice() : nullptr;
    if (m_state == 0 || !device || !m_definition || !device->getVertexBuffer() || !device->getIndexBuffer())
        return;
    const std::size_t total = getLiveParticleCount();
    if (total == 0) return;
    const particles::EmitterDefinition& def = *m_definition;
    // One layout serves the whole emitter: if one type is textured, the untextured types carry
    // texture coordinates too.
    const bool textured = def.textured();
    MP_RenderDescription description;
    description.format.flags = 1;
    description.format.textureSets = textured ? 1 : 0;
    description.textureCount = textured ? 1 : 0;
    // Bytes per vertex: 8 for the position and 4 for the colour, plus 8 for texture coordinates
    // when textured.
    const int stride = textured ? 20 : 12;

    // Particles in drawing order: types in file order, oldest first.
    struct Run {
        std::size_t type;
        std::size_t first;  // index into the type's list
        std::size_t count;
    };
    MP_BUFFER_RAM& vertices = *device->getVertexBuffer();
    MP_BUFFER_RAM& indices = *device->getIndexBuffer();

    device->saveState(description);
    device->resetTextureStages();
    bool begun = false;
    bool haveLast = false;
    // Holds what this call has sent so far, so a state is repeated only when its value changes. It
    // starts empty each time because nothing is assumed about what the device kept from an earlier
    // emitter.
    MP_RenderState last[5];  // last sent value per kind 0..4 (stage 0)
    bool sent[5] = {false, false, false, false, false};
    // The position in the particle lists, carried across chunks. 20000 particles of one type make
    // a chunk of 16383 and then one of 3617, the second starting at next = 16383.
    std::size_t type = 0, next = 0;
    while (type < m_particles.size()) {
        // One chunk: at most kMaxQuadsPerBatch quads, so 16-bit indices reach every vertex.
        std::vector<Run> runs;
        std::size_t quads = 0;
        while (type < m_particles.size() && quads < kMaxQuadsPerBatch) {
            const std::size_t left = m_particles[type].size() - next;
            const std::size_t take = std::min(left, kMaxQuadsPerBatch - quads);
            if (take > 0) runs.push_back(Run{type, next, take});
            quads += take;
            next += take;
            // Also steps past types without particles, which add no run.
            if (next >= m_particles[type].size()) {
                ++type;
                next = 0;
            }
        }
        // Reached when a full chunk ended exactly where only empty types remained.
        if (quads == 0) break;
        vertices.allocate(quads * 4 * static_cast<std::size_t>(stride));
        indices.allocate(quads * 6 * sizeof(std::uint16_t));
        // Fetched after allocate, which may have moved the memory.
        unsigned char* v = vertices.memory();
        auto* idx = reinterpret_cast<std::uint16_t*>(indices.memory());
        std::size_t quad = 0;
        for (const Run& run : runs) {
            const particles::PtcType& t = def.data.types[run.type];
            const particles::TypeRender& r = def.render[run.type];
            for (std::size_t i = run.first; i < run.first + run.count; ++i, ++quad) {
                const Particle& p = m_particles[run.type][i];
                // Fraction of life spent, from 0 to 1. A particle born with no life is drawn at
                // its end size and colour until the next step removes it.
                const float f = p.life > 0.f ? std::min(p.age / p.life, 1.f) : 1.f;
                // Sizes are full widths and the corners lie around the centre. With sizes 6 and 2
                // at half of life, the width is 4 and half is 2.
                const float half = lerp(t.sizeStart, t.sizeEnd, f) * 0.5f;
                unsigned char colour[4];
                for (int c = 0; c < 4; ++c)
                    colour[c] = static_cast<unsigned char>(
                        std::lround(lerp(t.colorStart[static_cast<std::size_t>(c)],
                                         t.colorEnd[static_cast<std::size_t>(c)], f)));
                const double a = p.angle * kPi / 180.0;
                const float cs = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
                const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
                // Corners with the lower y take v1, so before rotation the frame's v0 edge lies on
                // the side of larger y.
                const float uvs[4][2] = {{r.u0, r.v1}, {r.u1, r.v1}, {r.u1, r.v0}, {r.u0, r.v0}};
                for (int k = 0; k < 4; ++k) {
                    unsigned char* out =
                        v + (quad * 4 + static_cast<std::size_t>(k)) * static_cast<std::size_t>(stride);
                    // Rotates the corner about the particle's centre. At 90 degrees the corner
                    // (half, -half) moves to (half, half).
                    const float pos[2] = {p.x + corners[k][0] * cs - corners[k][1] * sn,
                                          p.y + corners[k][0] * sn + corners[k][1] * cs};
                    std::memcpy(out, pos, 8);
                    std::memcpy(out + 8, colour, 4);
                    if (textured) std::memcpy(out + 12, uvs[k], 8);
                }
                // Indices count from the start of the chunk, as the vertices do, so quad 2 uses
                // vertices 8 to 11 in two triangles that share the diagonal 8 to 10.
                const auto base = static_cast<std::uint16_t>(quad * 4);
                const std::uint16_t quadIndices[6] = {
                    base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                    base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)};
                std::memcpy(idx + quad * 6, quadIndices, sizeof quadIndices);
            }
        }
        // The batch begins once, with the first chunk; later chunks only refill the buffers and
        // bind the attributes again.
        if (!begun) {
            device->beginBatch(description);
            begun = true;
        }
        vertices.bindAttributes(description, stride);
        std::size_t firstQuad = 0;
        for (const Run& run : runs) {
            const particles::TypeRender& r = def.render[run.type];
            const bool typeTextured = def.data.types[run.type].textured();
            MP_RenderState states[4] = {
                {0, def.data.blend, 0}, {2, r.atlasId, 0}, {3, def.data.wrapU, 0}, {4, def.data.wrapV, 0}};
            for (const MP_RenderState& s : states) {
                // An untextured type sends no atlas, so the one sent last stays recorded and a
                // following type from the same atlas need not send it again.
                if (s.kind == 2 && !typeTextured) continue;
                if (haveLast && sent[s.kind] && last[s.kind].value == s.value) continue;
                device->setRenderState(s);
                last[s.kind] = s;
                sent[s.kind] = true;
            }
            haveLast = true;
            // A type without a material is not drawn, but firstQuad must still pass its quads or
            // the following runs would draw the wrong ones.
            if (r.material >= 0) {
                device->setMaterial(r.material);
                device->drawTriangles(static_cast<int>(firstQuad * 6), static_cast<int>(run.count * 6));
            }
            firstQuad += run.count;
        }
    }
    device->restoreState();
}

// ---- the manager ----------------------------------------------------------------------------------

struct MP_Manager::OpenFile {
    particles::PtcFile file;
    // One per emitter, in the order of file.emitters. The emitters share them, so they outlive the
    // file entry that closeFiles drops.
    std::vector<std::shared_ptr<particles::EmitterDefinition>> definitions;
};

namespace {
// A plain bool outside the manager has no destructor, so isAlive can still read it after the
// manager is destroyed.
bool g_managerGone = false;
}

MP_Manager& MP_Manager::getInstance() {
    static MP_Manager instance;
    return instance;
}

bool MP_Manager::isAlive() {
    return !g_managerGone;
}

MP_Manager::~MP_Manager() {
    // Managers can be constructed separately; the end of one of those must not mark the shared one
    // as gone.
    if (this == &getInstance()) g_managerGone = true;
}

// Starts from default settings, so nothing from an earlier call remains. The device is only
// pointed to: the caller owns it.
void MP_Manager::configure(MP_Device* device) {
    m_settings = Settings();
    // These are the kinds that MP_Emitter::render sends.
    for (int index : {0, 2, 3, 4}) m_settings.filter[static_cast<std::size_t>(index)] = true;
    m_settings.optimizeRenderStates = true;
    m_settings.axis = 4;
    m_settings.startingAtlasScale = 1.f;
    m_settings.interpolation = true;
    m_settings.atlasWidth = kAtlasSide;
    m_settings.atlasHeight = kAtlasSide;
    m_settings.atlasFrameStep = 1;
    m_settings.atlasScaleStep = 0.1f;
    m_settings.configured = true;
    m_device = device;
}

void MP_Manager::detachDevice(MP_Device* device) {
    // A device that has already been replaced must not detach its successor.
    if (m_device == device) m_device = nullptr;
}

void MP_Manager::releaseAtlasTextures() {
    for (auto& entry : m_atlases) entry.second->releaseTexture();
}

// The buffer is recorded in both lists before it is read, so a rejected file still counts there,
// and the number in the log is its place, from 1, since the last clear. Reading into a local file
// means a failure registers no emitters.
void MP_Manager::loadFile(const std::shared_ptr<cocos2d::CCData>& bytes) {
    if (!bytes) return;
    m_openFiles.push_back(bytes);
    m_loadedFiles.push_back(bytes);
    particles::PtcFile file;
    std::string error;
    if (!particles::readPtcFile(bytes->getBytes(), bytes->getSize(), file, error)) {
        logSkipped("particle file " + std::to_string(m_loadedFiles.size()) + " (" +
                   std::to_string(bytes->getSize()) + " bytes) skipped: " + error);
        return;
    }
    loadFile(std::move(file));
}

// Gives each emitter its own definition and registers it under a new id. Atlas places and
// materials are filled in later through the same shared definition, so emitters and copies made
// before closeFiles receive them too.
void MP_Manager::loadFile(particles::PtcFile file) {
    auto open = std::make_shared<OpenFile>();
    open->file = std::move(file);
    for (const particles::PtcEmitter& e : open->file.emitters) {
        auto definition = std::make_shared<particles::EmitterDefinition>();
        definition->data = e;
        // Default entries have atlas 0 and material -1, so render skips the draws until closeFiles
        // fills them in.
        definition->render.resize(e.types.size());
        open->definitions.push_back(definition);
        const int id = m_nextId++;
        std::shared_ptr<MP_Emitter> emitter =
            m_device ? m_device->newEmitter(id, this) : std::make_shared<MP_Emitter>(id, this);
        if (!emitter) continue;
        emitter->setDefinition(definition, static_cast<std::uint32_t>(id));
        m_loaded.push_back(emitter);
        m_emitters[id] = emitter;
    }
    m_pending.push_back(std::move(open));
}

int MP_Manager::addAtlas(std::shared_ptr<MP_Atlas> atlas) {
    const int id = m_nextAtlasId++;
    m_atlases[id] = std::move(atlas);
    return id;
}

// Needs a device, which closeFiles checks. Files that name an atlas picture keep it to themselves,
// while embedded frames of all pending files share atlases. The packing position is local, so each
// call starts a new atlas instead of continuing an old one.
void MP_Manager::packFrames() {
    // Static atlases: one per file, named by its picture, with no loads.
    for (auto& open : m_pending) {
        if (open->file.atlas.empty() || open->file.frames.empty()) continue;
        std::shared_ptr<MP_Atlas> atlas = m_device->newAtlas(0, 0, open->file.atlas);
        if (!atlas) continue;
        int width = 0, height = 0;
        atlas->getTextureSize(width, height);
        const int id = addAtlas(atlas);
        for (auto& definition : open->definitions)
            for (std::size_t t = 0; t < definition->data.types.size(); ++t) {
                const particles::PtcType& type = definition->data.types[t];
                if (!type.textured()) continue;
                const particles::PtcFrame& f = open->file.frames[type.frame];
                particles::TypeRender& r = definition->render[t];
                r.atlasId = id;
                // Pixel rectangles become fractions of the picture: x 64 and width 32 in a picture
                // 256 wide give u from 0.25 to 0.375. With no known size the default 0 to 1 stays.
                if (width > 0 && height > 0) {
                    r.u0 = static_cast<float>(f.x) / static_cast<float>(width);
                    r.v0 = static_cast<float>(f.y) / static_cast<float>(height);
                    r.u1 = static_cast<float>(f.x + f.width) / static_cast<float>(width);
                    r.v1 = static_cast<float>(f.y + f.height) / static_cast<float>(height);
                }
            }
    }

    // Embedded frames: packed in rows into shared atlases of kAtlasSide x kAtlasSide.
    std::shared_ptr<MP_Atlas> atlas;
    int atlasId = 0;
    int cursorX = 0, cursorY = 0, rowHeight = 0;
    for (auto& open : m_pending) {
        if (!open->file.atlas.empty()) continue;
        for (std::size_t index = 0; index < open->file.frames.size(); ++index) {
            const particles::PtcFrame& frame = open->file.frames[index];
            int width = frame.width, height = frame.height;
            // Shrinks a frame that is larger than an atlas by tenths, each time from the original
            // size so that rounding does not add up. A 1200 x 600 frame is still about 1080 wide
            // at 0.9 and fits at 0.8, at about 960 x 480.
            for (float scale = 1.f; (width > kAtlasSide || height > kAtlasSide) && scale > 0.15f;) {
                scale -= 0.1f;
                width = std::max(1, static_cast<int>(frame.width * scale));
                height = std::max(1, static_cast<int>(frame.height * scale));
            }
            // Starts a new row below the tallest frame of the current one. After a frame 600 wide,
            // one 500 wide would end at 1100, past 1024, so it goes to the next row.
            if (atlas && cursorX + width > kAtlasSide) {
                cursorX = 0;
                cursorY += rowHeight;
                rowHeight = 0;
            }
            // Tested after the row change, as that may have moved the frame below the bottom edge.
            // Once a new atlas is made, the earlier one gets no more frames.
            if (!atlas || cursorY + height > kAtlasSide) {
                atlas = m_device->newAtlas(kAtlasSide, kAtlasSide, std::string());
                if (!atlas) return;
                atlasId = addAtlas(atlas);
                cursorX = cursorY = rowHeight = 0;
            }
            atlas->clearRect(cursorX, cursorY, width, height);
            MP_AtlasFrame load;
            // Points into the pending file's own data, which is released when closeFiles clears
            // m_pending; an atlas that needs the bytes longer has to copy them.
            load.bytes = reinterpret_cast<const unsigned char*>(frame.png.data());
            load.length = frame.png.size();
            load.x = cursorX;
            load.y = cursorY;
            load.width = width;
            load.height = height;
            atlas->loadFrame(load);
            int textureWidth = 0, textureHeight = 0;
            atlas->getTextureSize(textureWidth, textureHeight);
            // An atlas that reports no size is treated as having the full side, which avoids
            // dividing by zero.
            if (textureWidth <= 0 || textureHeight <= 0) textureWidth = textureHeight = kAtlasSide;
            for (auto& definition : open->definitions)
                for (std::size_t t = 0; t < definition->data.types.size(); ++t) {
                    // Several types may use one frame; it is packed once and each of them gets the
                    // same rectangle.
                    if (definition->data.types[t].frame != index) continue;
                    particles::TypeRender& r = definition->render[t];
                    r.atlasId = atlasId;
                    r.u0 = static_cast<float>(cursorX) / static_cast<float>(textureWidth);
                    r.v0 = static_cast<float>(cursorY) / static_cast<float>(textureHeight);
                    r.u1 = static_cast<float>(cursorX + width) / static_cast<float>(textureWidth);
                    r.v1 = static_cast<float>(cursorY + height) / static_cast<float>(textureHeight);
                }
            cursorX += width;
            rowHeight = std::max(rowHeight, height);
        }
    }
}

// Adds one record per type, even for equal types, and stores its index for render. The stage
// values go over unchanged, and only textured types have a stage.
void MP_Manager::makeMaterials(OpenFile& open) {
    for (auto& definition : open.definitions)
        for (std::size_t t = 0; t < definition->data.types.size(); ++t) {
            const particles::PtcType& type = definition->data.types[t];
            MP_Material material;
            material.flags = type.flags & 1;
            material.format.flags = 1;
            if (type.textured()) {
                material.textureCount = 1;
                material.format.textureSets = 1;
                MP_TextureStage stage;
                stage.colorOp = type.stage[0];
                stage.colorArg1 = type.stage[1];
                stage.colorArg2 = type.stage[2];
                stage.alphaOp = type.stage[3];
                stage.alphaArg1 = type.stage[4];
                stage.alphaArg2 = type.stage[5];
                material.stages.push_back(stage);
            }
            definition->render[t].material = m_device->newMaterial(material);
        }
}

void MP_Manager::closeFiles() {
    // Without a device the files are still closed: their emitters can be updated, but their types
    // keep material -1.
    if (m_device) {
        packFrames();
        for (auto& open : m_pending) makeMaterials(*open);
    }
    m_pending.clear();
    m_openFiles.clear();
    ++m_closeCount;
}

void MP_Manager::stopAll() {
    for (auto& entry : m_emitters) entry.second->setState(0);
    ++m_stopCount;
}

void MP_Manager::clear() {
    // Holders let go first; the local copy keeps each emitter alive while it is told.
    const auto emitters = m_emitters;
    // Walking a copy also lets an onDropped call deleteEmitter, which would otherwise erase from
    // the map being walked.
    for (const auto& entry : emitters) entry.second->onDropped();
    m_emitters.clear();
    m_loaded.clear();
    for (auto& entry : m_atlases) entry.second->releaseTexture();
    m_atlases.clear();
    m_pending.clear();
    m_openFiles.clear();
    m_loadedFiles.clear();
    // The id counters are not reset with these, so an id kept from before the clear cannot match a
    // newer emitter. Settings and device stay as well.
    m_closeCount = 0;
    m_stopCount = 0;
}

// Searches loaded emitters in load order, leaving out copies, which carry the same name. The
// manager keeps ownership, so the pointer must not be used after clear unless a shared one is
// held.
MP_Emitter* MP_Manager::findLoadedEmitter(const std::string& name) const {
    for (const auto& emitter : m_loaded)
        if (emitter->getName() == name) return emitter.get();
    return nullptr;
}

// The copy shares the definition but has its own particles, random sequence and state, which is 0
// at first. Ids start at 1, which leaves 0 free to mean failure.
int MP_Manager::duplicateEmitter(int id) {
    const auto found = m_emitters.find(id);
    if (found == m_emitters.end() || !found->second->getDefinition()) return 0;
    const int copyId = m_nextId++;
    std::shared_ptr<MP_Emitter> copy =
        m_device ? m_device->newEmitter(copyId, this) : std::make_shared<MP_Emitter>(copyId, this);
    if (!copy) return 0;
    copy->setDefinition(found->second->getDefinition(), static_cast<std::uint32_t>(copyId));
    m_emitters[copyId] = copy;
    return copyId;
}

std::shared_ptr<MP_Emitter> MP_Manager::getEmitter(int id) const {
    const auto found = m_emitters.find(id);
    return found == m_emitters.end() ? nullptr : found->second;
}

void MP_Manager::deleteEmitter(int id) {
    const auto found = m_emitters.find(id);
    if (found == m_emitters.end()) return;
    for (const auto& loaded : m_loaded)
        if (loaded == found->second) return;  // loaded emitters stay until clear
    // Drops only the manager's reference; onDropped is not called here.
    m_emitters.erase(found);
}

MP_Atlas* MP_Manager::getAtlas(int id) const {
    const auto found = m_atlases.find(id);
    return found == m_atlases.end() ? nullptr : found->second.get();
}
