/*
 * Tests the particle engine from file bytes to device calls. PtcWriter builds a file, load()
 * passes it to the manager, copyOf() duplicates a loaded emitter, and the tests then step, stop or
 * draw that copy. The manager, logger, queue and model are singletons shared by the tests, so the
 * fixture resets the manager around each one. Rendering is checked through a device that writes
 * down the calls it receives.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "effects/particles/engine/EmitterDefinition.h"
#include "effects/particles/engine/MagicParticles.h"
#include "engine/textures/tests/TestData.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/TestParticles.h"

namespace {

using qm::test::plainFile;
using qm::test::plainType;
using qm::test::ptcData;
using qm::test::PtcWriter;

// Each channel byte is 200. The tests depend only on the picture's width and height, not on its
// content.
std::string pngOf(int width, int height) {
    std::vector<qm::test::Bytes> rows(static_cast<std::size_t>(height),
                                      qm::test::Bytes(static_cast<std::size_t>(width) * 4, 200));
    const qm::test::Bytes bytes = qm::test::makePNG(width, height, PNG_COLOR_TYPE_RGBA, 8, rows);
    return std::string(bytes.begin(), bytes.end());
}

// Rewrites the length field at offset 8, after the 4-byte magic and two 16-bit fields, low byte
// first: 300 becomes 2C 01 00 00. A test that changes the size needs this, or the file would fail
// on its length before reaching the rule under test.
void setLength(std::string& bytes) {
    const auto size = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[8 + static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
}

class ParticleEngine : public ::testing::Test {
protected:
    void SetUp() override {
        MP_Manager::getInstance().clear();
        // Detaches a device that an earlier test configured; that device was a local variable of
        // the test and is gone by now.
        MP_Manager::getInstance().configure(nullptr);
        // Runs off work and events left by earlier tests, so that they don't turn up in this
        // test's records.
        MainThreadQueue::getInstance()->drain();
        Model::getInstance()->flush();
    }
    void TearDown() override { MP_Manager::getInstance().clear(); }

    /// Loads the bytes; returns the loaded emitter count and the log records about skipped files.
    std::pair<std::size_t, std::size_t> load(const std::string& bytes) {
        Varnok::Log::Logger* logger = Varnok::Log::Logger::getInstance();
        // Skipped files are counted by their log records, so logging has to be on during the load.
        // The former setting is put back afterwards.
        const bool wasEnabled = logger->isEnabled();
        logger->setEnabled(true);
        // Must exist before the load starts, or records sent during it would be missed.
        qm::test::BusRecorder bus{BusEvent::kLogRecord};
        MP_Manager& manager = MP_Manager::getInstance();
        // The count is returned as a difference, so a test can load several files and still check
        // each one alone.
        const std::size_t before = manager.getLoadedEmitterCount();
        manager.loadFile(ptcData(bytes));
        // Both queues are emptied before the records are counted, so that deferred ones are
        // included.
        MainThreadQueue::getInstance()->drain();
        Model::getInstance()->flush();
        logger->setEnabled(wasEnabled);
        return {manager.getLoadedEmitterCount() - before, bus.records("MP_Manager::loadFile").size()};
    }
};

TEST_F(ParticleEngine, TheGeneratedFileLoadsItsThreeEmitters) {
    EXPECT_EQ(load(qm::devcontent::guiParticlesFile()), std::make_pair(std::size_t{3}, std::size_t{0}));
    MP_Manager& manager = MP_Manager::getInstance();
    for (const char* name : {"tap_uni", "fight_2150ms", "userinfo_bg"})
        EXPECT_NE(manager.findLoadedEmitter(name), nullptr) << name;
    EXPECT_EQ(manager.findLoadedEmitter("TAP_UNI"), nullptr);  // byte for byte
}

// Each case breaks one rule and expects no emitters and one record. Most cases have an intact
// first emitter and damage the second, which shows that emitters already read are thrown away with
// the rest.
TEST_F(ParticleEngine, AFileBreakingAnyRuleIsSkippedWholeWithOneRecord) {
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
    };
    const auto fileWith = [](const std::function<void(PtcWriter&)>& change) {
        // The change is captured by value, because the parameter is a reference that ends with
        // this call, while the returned builder runs later in the loop.
        return [change] {
            PtcWriter file = plainFile("good");
            file.root.emitters.push_back(file.root.emitters[0]);  // a good emitter beside the bad part
            change(file);
            return file.write();
        };
    };
    // The root counts as depth 1, so depth - 1 folders are added below it: nested(9) adds 8 and
    // its deepest lies one past the limit. Each list gets no further folder after its address is
    // taken, so the pointer stays valid.
    const auto nested = [](int depth) {
        PtcWriter file = plainFile("deep");
        PtcWriter::Folder* folder = &file.root;
        for (int i = 1; i < depth; ++i) {
            folder->folders.push_back(PtcWriter::Folder{"f" + std::to_string(i), {}, {}});
            folder = &folder->folders.back();
        }
        folder->emitters.push_back(file.root.emitters[0]);
        return file;
    };
    const Case cases[] = {
        {"wrong magic",
         [] {
             std::string b = plainFile("x").write();
             b[0] = 'X';
             return b;
         }},
        {"version 2", fileWith([](PtcWriter& f) { f.version = 2; })},
        {"length differs from the size",
         [] {
             std::string b = plainFile("x").write();
             // Offset 8 is the low byte of the length, so the declared length no longer matches
             // the size.
             b[8] = static_cast<char>(b[8] + 1);
             return b;
         }},
        {"cut inside a type",
         [] {
             std::string b = plainFile("x").write();
             // The root's folder count takes the last 2 bytes, so 28 of the 30 removed come from
             // the last type's 65. The length is then patched, which leaves the truncation as the
             // only broken rule.
             b.resize(b.size() - 30);
             setLength(b);
             return b;
         }},
        {"a trailing byte",
         [] {
             std::string b = plainFile("x").write();
             b.push_back('\0');
             // With the length corrected, only the check for bytes after the root folder can
             // refuse the file.
             setLength(b);
             return b;
         }},
        {"empty name", fileWith([](PtcWriter& f) { f.root.emitters[1].name.clear(); })},
        {"65-byte name", fileWith([](PtcWriter& f) { f.root.emitters[1].name = std::string(65, 'n'); })},
        {"1,025 frames", fileWith([](PtcWriter& f) {
             // With an atlas named, the frames are plain rectangles and need no pictures, so only
             // their number is wrong.
             f.atlas = "a.png";
             f.frames.assign(1025, PtcWriter::Frame{0, 0, 4, 4, {}});
         })},
        {"embedded picture of another size", fileWith([](PtcWriter& f) {
             // The picture itself decodes; it is the 4x4 size against the declared 8x8 that fails.
             f.frames.push_back(PtcWriter::Frame{0, 0, 8, 8, pngOf(4, 4)});
             f.root.emitters[1].types[0].frame = 0;
         })},
        {"NaN rate", fileWith([](PtcWriter& f) {
             f.root.emitters[1].types[0].rate = std::numeric_limits<float>::quiet_NaN();
         })},
        {"max alive 0", fileWith([](PtcWriter& f) { f.root.emitters[1].types[0].maxAlive = 0; })},
        {"life min above max", fileWith([](PtcWriter& f) {
             // Both values are inside the allowed 0.01 to 60 seconds, so only their order is
             // wrong.
             f.root.emitters[1].types[0].lifeMin = 2.f;
             f.root.emitters[1].types[0].lifeMax = 1.f;
         })},
        {"folder depth 9", [&nested] { return nested(9).write(); }},
        {"257 emitters", fileWith([](PtcWriter& f) { f.root.emitters.resize(257, f.root.emitters[0]); })},
        {"atlas ../x.png", fileWith([](PtcWriter& f) { f.atlas = "../x.png"; })},
        {"atlas a/b.png", fileWith([](PtcWriter& f) { f.atlas = "a/b.png"; })},
        {"frame index past the frames",
         fileWith([](PtcWriter& f) { f.root.emitters[1].types[0].frame = 3; })},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, as all cases share the one expectation below.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(load(c.bytes()), std::make_pair(std::size_t{0}, std::size_t{1}));
    }
    // The limits themselves load: depth 8, 256 emitters, a 64-byte name, a matching picture.
    EXPECT_EQ(load(nested(8).write()).first, 2u);  // the root's emitter and the deepest one
    // All 256 emitters have the same name and all are counted, so a repeated name doesn't make a
    // file fail.
    PtcWriter many = plainFile("m");
    many.root.emitters.resize(256, many.root.emitters[0]);
    EXPECT_EQ(load(many.write()).first, 256u);
    PtcWriter framed = plainFile(std::string(64, 'n'));
    framed.frames.push_back(PtcWriter::Frame{0, 0, 4, 4, pngOf(4, 4)});
    framed.root.emitters[0].types[0].frame = 0;
    EXPECT_EQ(load(framed.write()), std::make_pair(std::size_t{1}, std::size_t{0}));
}

/// A copy of the named loaded emitter.
std::shared_ptr<MP_Emitter> copyOf(const std::string& name) {
    MP_Manager& manager = MP_Manager::getInstance();
    MP_Emitter* loaded = manager.findLoadedEmitter(name);
    // Null for an unknown name, which lets a test assert on the result.
    if (!loaded) return nullptr;
    // Duplicating yields an id, and the manager turns it into a shared pointer. The test's share
    // keeps the copy alive even after the manager has dropped it.
    return manager.getEmitter(manager.duplicateEmitter(loaded->getId()));
}

// Follows one copy through its whole life: idle, playing, finished by itself, and started again.
TEST_F(ParticleEngine, ACopyPlaysItsBurstRunsOutAndStops) {
    PtcWriter file = plainFile("burst", 400, 12);
    // Equal ends give every particle the same life of 0.3 seconds, so the burst ends together.
    file.root.emitters[0].types[0].lifeMin = file.root.emitters[0].types[0].lifeMax = 0.3f;
    ASSERT_EQ(load(file.write()).first, 1u);
    auto copy = copyOf("burst");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getState(), 0);
    copy->update(100.0);  // state 0: nothing moves
    EXPECT_EQ(copy->getLiveParticleCount(), 0u);

    copy->setState(1);
    // One frame at 60 per second, about 16.7 ms. The whole burst of 12 appears in this first step,
    // well before the 300 ms life ends.
    copy->update(1000.0 / 60.0);
    EXPECT_NEAR(copy->getTime(), 1000.0 / 60.0, 1e-6);
    EXPECT_EQ(copy->getLiveParticleCount(), 12u);
    copy->update(5000.0);  // one call advances at most a second: the burst is gone, the time is past
    // Even held to one second, the step brings the time to about 1017 ms, past both the 400 ms
    // duration and the 300 ms life.
    EXPECT_EQ(copy->getLiveParticleCount(), 0u);
    EXPECT_EQ(copy->getState(), 0);

    // Set playing again, it starts from the beginning.
    copy->setState(1);
    copy->update(1.0);
    EXPECT_EQ(copy->getLiveParticleCount(), 12u);
    // A time of 1 ms shows that the clock went back to zero and didn't go on from the earlier run.
    EXPECT_NEAR(copy->getTime(), 1.0, 1e-6);
}

// Walks an endless emitter through its states: 1 plays, 3 holds the picture, 2 lets it run out,
// and 0 stops it.
TEST_F(ParticleEngine, StatesInterruptShowAndStop) {
    PtcWriter file = plainFile("endless", 0, 0);
    file.root.emitters[0].types[0].rate = 100.f;  // 100 a second, for ever
    file.root.emitters[0].types[0].lifeMin = file.root.emitters[0].types[0].lifeMax = 0.2f;
    ASSERT_EQ(load(file.write()).first, 1u);
    auto copy = copyOf("endless");
    copy->setState(1);
    copy->update(1000.0);
    const std::size_t alive = copy->getLiveParticleCount();
    // 100 particles a second living 0.2 seconds settle at 100 x 0.2 = 20. The tolerance allows for
    // particles born or ending at the edge of a step.
    EXPECT_NEAR(static_cast<double>(alive), 20.0, 2.0);

    copy->setState(3);  // shown, not advanced
    copy->update(1000.0);
    EXPECT_EQ(copy->getLiveParticleCount(), alive);
    EXPECT_EQ(copy->getState(), 3);

    copy->setState(2);  // interrupted: no new particles, the living run out, then stopped
    // 100 ms is half a life, so some particles end and others remain. The 300 ms that follow
    // outlast them all, and the state then falls to 0 by itself.
    copy->update(100.0);
    EXPECT_LT(copy->getLiveParticleCount(), alive);
    EXPECT_EQ(copy->getState(), 2);
    copy->update(300.0);
    EXPECT_EQ(copy->getLiveParticleCount(), 0u);
    EXPECT_EQ(copy->getState(), 0);

    copy->setState(1);
    copy->setState(2);
    copy->setState(1);  // ends the interruption
    // Particles live only 200 ms, so any that are alive after 500 ms were emitted after the
    // interruption ended.
    copy->update(500.0);
    EXPECT_GT(copy->getLiveParticleCount(), 0u);
    copy->setState(0);
    // Stopping removes the particles at once, without waiting for an update.
    EXPECT_EQ(copy->getLiveParticleCount(), 0u);
}

// Two copies of one loaded emitter get different ids and share no playing state: stopping or
// deleting one leaves the other alone.
TEST_F(ParticleEngine, CopiesAreIndependentAndSeededByTheirIds) {
    PtcWriter file = plainFile("spray", 0, 0);
    PtcWriter::Type& t = file.root.emitters[0].types[0];
    t.rate = 200.f;
    t.speedMin = 10.f;
    t.speedMax = 100.f;
    t.spread = 360.f;
    t.lifeMin = 0.5f;
    t.lifeMax = 2.f;
    t.maxAlive = 50;
    ASSERT_EQ(load(file.write()).first, 1u);
    auto a = copyOf("spray");
    auto b = copyOf("spray");
    ASSERT_NE(a->getId(), b->getId());
    a->setState(1);
    b->setState(1);
    a->update(1000.0);
    b->update(1000.0);
    // At 200 a second and lives of at least 0.5 seconds, about 100 or more would be alive after
    // one second without the cap.
    EXPECT_EQ(a->getLiveParticleCount(), 50u);  // capped by max alive
    b->setState(0);
    a->update(100.0);
    EXPECT_EQ(b->getLiveParticleCount(), 0u);
    EXPECT_GT(a->getLiveParticleCount(), 0u);
    EXPECT_EQ(a->getState(), 1);

    MP_Manager& manager = MP_Manager::getInstance();
    const std::size_t copies = manager.getCopyCount();
    // Deleting removes the copy from the manager, so its id finds nothing any more. The object
    // lives on through the pointer held here.
    manager.deleteEmitter(b->getId());
    EXPECT_EQ(manager.getCopyCount(), copies - 1);
    EXPECT_EQ(manager.getEmitter(b->getId()), nullptr);
    b->setState(1);  // the holder's copy still works on its own
    b->update(10.0);
    EXPECT_GT(b->getLiveParticleCount(), 0u);
}

TEST_F(ParticleEngine, StopAllStopsEveryEmitterAndClearDropsEverything) {
    ASSERT_EQ(load(plainFile("one", 0, 5).write()).first, 1u);
    auto copy = copyOf("one");
    copy->setState(1);
    copy->update(10.0);
    MP_Manager& manager = MP_Manager::getInstance();
    manager.stopAll();
    EXPECT_EQ(copy->getState(), 0);
    // Counts the calls to stopAll; clear() sets it back to 0, as checked below.
    EXPECT_EQ(manager.getStopCount(), 1);
    manager.clear();
    EXPECT_EQ(manager.getLoadedEmitterCount(), 0u);
    EXPECT_EQ(manager.findLoadedEmitter("one"), nullptr);
    // The copy is still held here, so its id can be read after the manager has let it go.
    EXPECT_EQ(manager.getEmitter(copy->getId()), nullptr);
    EXPECT_EQ(manager.getStopCount(), 0);
    EXPECT_TRUE(manager.getLoadedFiles().empty());
}

/// A device that records what the engine asks of it.
class RecordingDevice : public MP_Device {
public:
    RecordingDevice() : MP_Device(640, 480) {}
    std::shared_ptr<MP_Atlas> newAtlas(int width, int height, const std::string& file) override {
        calls.push_back("atlas " + std::to_string(width) + "x" + std::to_string(height) + " " + file);
        auto atlas = std::make_shared<Atlas>(width, height, file, this);
        return atlas;
    }
    void saveState(const MP_RenderDescription&) override { calls.push_back("save"); }
    void resetTextureStages() override { calls.push_back("reset"); }
    void beginBatch(const MP_RenderDescription& d) override {
        calls.push_back("begin " + std::to_string(d.format.textureSets));
    }
    void setRenderState(const MP_RenderState& s) override {
        calls.push_back("state " + std::to_string(s.kind) + "=" + std::to_string(s.value));
    }
    void setMaterial(int index) override { calls.push_back("material " + std::to_string(index)); }
    void drawTriangles(int first, int count) override {
        calls.push_back("draw " + std::to_string(first) + "+" + std::to_string(count));
    }
    void restoreState() override { calls.push_back("restore"); }
    std::unique_ptr<MP_BUFFER_RAM> newVertexBuffer() override { return std::make_unique<Buffer>(this); }

    // Passes its calls to the device that made it, so that atlas and device calls stand in one
    // list and their relative order can be checked.
    struct Atlas : MP_Atlas {
        Atlas(int w, int h, const std::string& f, RecordingDevice* d) : MP_Atlas(w, h, f), device(d) {}
        void loadFrame(const MP_AtlasFrame& f) override {
            device->calls.push_back("load " + std::to_string(f.x) + "," + std::to_string(f.y) + " " +
                                    std::to_string(f.width) + "x" + std::to_string(f.height));
        }
        void clearRect(int x, int y, int w, int h) override {
            device->calls.push_back("clear " + std::to_string(x) + "," + std::to_string(y) + " " +
                                    std::to_string(w) + "x" + std::to_string(h));
        }
        void releaseTexture() override { device->calls.push_back("release " + getFile()); }
        // Not owned. The device must outlive the atlas, since releasing the texture still writes
        // to its list.
        RecordingDevice* device;
    };
    struct Buffer : MP_BUFFER_RAM {
        explicit Buffer(RecordingDevice* d) : device(d) {}
        void bindAttributes(const MP_RenderDescription&, int stride) override {
            device->calls.push_back("bind " + std::to_string(stride));
        }
        RecordingDevice* device;
    };

    // In order of arrival. The tests compare the whole list, so an extra call fails as surely as a
    // missing one, and they empty it between phases.
    std::vector<std::string> calls;
};

// Loads one file with embedded pictures and one with a fixed atlas, closes the files, then checks
// in turn the packing, the shared materials, the drawing and the release.
TEST_F(ParticleEngine, ClosingFilesPacksFramesAndReportsMaterialsToTheDevice) {
    RecordingDevice device;
    device.create();
    MP_Manager& manager = MP_Manager::getInstance();
    manager.configure(&device);
    PtcWriter embedded = plainFile("embedded");
    embedded.frames.push_back(PtcWriter::Frame{0, 0, 8, 4, pngOf(8, 4)});
    embedded.frames.push_back(PtcWriter::Frame{0, 0, 4, 4, pngOf(4, 4)});
    // Uses the second picture, so that its place in the packed atlas isn't the origin and a wrong
    // offset would show.
    embedded.root.emitters[0].types[0].frame = 1;
    embedded.root.emitters[0].types.push_back(plainType());  // untextured
    ASSERT_EQ(load(embedded.write()).first, 1u);
    PtcWriter fixed = plainFile("fixed");
    fixed.atlas = "fx.png";
    fixed.frames.push_back(PtcWriter::Frame{16, 0, 16, 16, {}});
    fixed.root.emitters[0].types[0].frame = 0;
    ASSERT_EQ(load(fixed.write()).first, 1u);
    manager.closeFiles();
    // The list covers everything since the device was made. The two pictures are packed side by
    // side, the 4x4 one starting at x = 8 where the 8-wide one ends, and each area is cleared
    // before its picture is loaded. The fixed atlas gets no such calls.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"atlas 0x0 fx.png", "atlas 1024x1024 ", "clear 0,0 8x4",
                                                      "load 0,0 8x4", "clear 8,0 4x4", "load 8,0 4x4"}));
    EXPECT_EQ(manager.getAtlasCount(), 2u);
    // Materials: one per type; the two textured ones share their shaders, the untextured one not.
    EXPECT_EQ(device.getMaterials().size(), 3u);
    EXPECT_EQ(device.getVertexShaders().size(), 2u);
    EXPECT_EQ(device.getPixelShaders().size(), 2u);
    EXPECT_EQ(device.getTechniques().size(), 2u);
    auto* loaded = manager.findLoadedEmitter("embedded");
    const particles::TypeRender& r = loaded->getDefinition()->render[0];
    // The packed atlas is the second made, after the file's fixed one (ids go on across clears).
    const int fixedAtlas = manager.findLoadedEmitter("fixed")->getDefinition()->render[0].atlasId;
    EXPECT_GT(fixedAtlas, 0);
    EXPECT_EQ(r.atlasId, fixedAtlas + 1);
    // The frame starts at x = 8 and is 4 wide in an atlas of 1024, so it spans 8/1024 to 12/1024.
    EXPECT_FLOAT_EQ(r.u0, 8.f / 1024.f);
    EXPECT_FLOAT_EQ(r.u1, 12.f / 1024.f);

    // Drawing: save, reset, begin, bind, then per type its states, material and draw, restore.
    device.calls.clear();
    auto copy = copyOf("embedded");
    copy->setState(1);
    copy->update(1.0);
    copy->render();
    // The second type's draw starts at 60, where the first type's 60 end: both lie in one buffer,
    // which is bound once.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"save", "reset", "begin 1", "bind 20", "state 0=0",
                                                      "state 2=" + std::to_string(r.atlasId), "state 3=2",
                                                      "state 4=2", "material 0", "draw 0+60", "material 1",
                                                      "draw 60+60", "restore"}));
    device.calls.clear();
    copy->setState(0);
    copy->render();
    // A stopped copy has nothing to draw and doesn't touch the device, not even to save and
    // restore its state.
    EXPECT_TRUE(device.calls.empty());

    // Cleared while the local device still exists, so the releases are recorded. They come in the
    // order in which the atlases were made.
    manager.clear();
    EXPECT_EQ(device.calls, (std::vector<std::string>{"release fx.png", "release "}));
}

}  // namespace
