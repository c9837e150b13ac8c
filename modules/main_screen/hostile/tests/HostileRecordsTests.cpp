// Hostile records: the windows and HUD elements a first session opens, on the main screen of the
// world state, built from the served tables (the generated content, each read by its table's own
// reader) and from server events read on the real road (CommandSender::onResponse, the user
// model, the bus), then opened and drawn again with each numeric field of those records and events
// in turn holding an extreme value (NaN, ±inf, ±1e308, INT_MAX, INT_MIN, -1, 2^53). The test
// build's sanitizers halt the process on a signed overflow, a floating-point value converted to an
// integer it does not fit, or an index out of bounds; each case also replays the combined inputs
// of the overflows found before (a count at the top of int met by another).
//
// The windows and the records whose every numeric field is swept:
// - the results window: a sea battle's "processResults" (experience, money, honors, dropped
//   units) on a bag stack, the stack's "itemInfo", two gatherings' "processResults" (experience,
//   drops, damaged items, attribute gains), the "bgTpls" record and the item's "itemTpls" record;
// - the bag window and the HUD's belt bar: the "userInfo" (level, experience, money, skills with
//   the belt sizes, attributes, stacks by place) and the stacked item's "itemTpls" record;
// - the store: an offer of a purchase group ("npcItems"), its "npcItemGroups" record, its item's
//   template, the player's purchases and their expiry in "userInfo";
// - the spell book: a school ("dmgTypes"), the whole "spellRanks" table, a school spell
//   ("spells"), the school's attribute and the book in "userInfo";
// - the world map and its catacomb: the "catacombMaps" record;
// - the location's bots on the attack panel: an "areaBots" record, its "botTpls" record, the
//   numbers of a link's bot description ("areaLinks" client data) and the bot list's record;
// - the auction: the lot of a search's reply (seller, item, count, durability, bid, buyout,
//   time) and its template;
// - the fight screen: a duel's "fightState" (round, both fighters' health, mana, rage, action
//   points, levels, teams, the pair state) with the "userInfo".
//
// Every kind the client registers: the two last cases walk the client's own name tables of server
// events and command replies (events::allEvents, events::replyTable), so a kind added to them is
// played with no new case. Each kind's body holds the members shared by all (the player met, a
// clan, a bag stack of a served template, money, a drop, a count, a level, a time, the ids of
// served records) and, for the kinds whose readers want a shape of their own ("userInfo",
// "itemInfo", "processResults", "fightResults", "fightState", the auction's "auctionQuery"
// reply), that shape. The events go as one server message, each reply as the response to a
// command of its name, and every command the screen sends is answered with its reply kind's body.
// - field by field: each numeric field of each body alone at each extreme, on the main screen;
// - every window of the world's main screen in the window catalogue (MainScreen::windowCatalogue:
//   its menu, HUD-button and link windows through their openers, the windows a state or a reply
//   opens through their slot's window, the HUD as it stands; the fight's and the sea's scenes, the
//   lobby and the site pages aside), the windows that keep each other open all together, then each
//   exclusive one: every kind as served, then all numeric fields of every body at each extreme at
//   once, so that two extremes meet in a sum or a product; the screen drawn, and each window on
//   each of its other tabs, after every delivery.
// - every window of the catalogue while every served table is stored again: after each was made
//   and closed, while those that stay open together are open, and while each exclusive one is;
//   every kind delivered right after each store; and the windows a call opens with a served
//   record of their own (a farm point, a mine, a sub-location ...), opened as their callers do;
// - the windows of the fight's scene in a duel and of the sea's in a sea battle, the same way, the
//   scene entered again whenever a delivery left it; the fight's own events (those the fight's
//   commands manager makes a command of) each in a message of its own after the others; the sea's
//   status windows in the states the screen shows them in (the battleground gathering its crew,
//   the crew's voyage);
// - what the readers keep met by what changes it: the player's record and every kind with all
//   amounts at one extreme, then every event again at another, in the fight's scene, for every
//   ordered pair of extremes, so that a kept value and a new one meet in a sum.
// A frame of the cases is the game's: the director's walk over the whole widget tree, then the
// texture cache's release of what only it holds. What the cases keep is bounded: the heap in use
// after each later play of a case, or each later delivery to a window, stays within a bound of
// what it was after the first (HeapBound).
// The windows that the catalogue names and that do not open in this state (the alert, the level-up
// window, the HUD parts that only a state of the game shows) are printed with QM_HOSTILE_TRACE.
// No case reads the drawn pixels: each runs under rasterizer discard where the driver has it, so
// every draw call is made on the same values and nothing is rasterised (HostileRecords::draw).
//
// Set QM_HOSTILE_TRACE=1 to print each field before its values are played, QM_HOSTILE_MEMORY=1 to
// print the heap in use after each play (a measuring run: see reportMemory).

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "engine/cache/ImageService.h"
#include "game/account/CrossShard.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/widgets/GUITab.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightModel.h"
#include "modules/location/BotObject2.h"
#include "modules/location/MapDescription.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCatalogue.h"
#include "modules/main_screen/hostile/tests/ServerReplayTest.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/map/GUICatacombMap.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "modules/spellbook/collections/CollectionBuyController.h"
#include "modules/store/GUIAuction.h"
#include "protocol/events/EventRegistry.h"
#include "records/AreaLink.h"
#include "records/AreaRecords.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "resources/AmfLoader.h"
#include "resources/ResourceManager.h"
#include "tests/support/AmfTestHelpers.h"
#include "user/BgVO.h"
#include "user/UserVO.h"
#include "world/World.h"

#if defined(__SANITIZE_ADDRESS__)
#define QM_HOSTILE_HEAP_STATS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_HOSTILE_HEAP_STATS 1
#endif
#endif
#ifdef QM_HOSTILE_HEAP_STATS
#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace qm::test {
namespace {

using core::Amf;
using core::AmfKind;

// ---- extremes and fields ------------------------------------------------------------------------

struct Extreme {
    const char* name;
    Amf value;
    const char* text;  // the same number written in a description text
};

const std::vector<Extreme>& extremes() {
    static const std::vector<Extreme> all = {
        {"NaN", Amf(std::numeric_limits<double>::quiet_NaN()), "nan"},
        {"+inf", Amf(std::numeric_limits<double>::infinity()), "inf"},
        {"-inf", Amf(-std::numeric_limits<double>::infinity()), "-inf"},
        {"1e308", Amf(1e308), "1e308"},
        {"-1e308", Amf(-1e308), "-1e308"},
        {"INT_MAX", Amf(INT_MAX), "2147483647"},
        {"INT_MIN", Amf(INT_MIN), "-2147483648"},
        {"-1", Amf(-1), "-1"},
        {"2^53", Amf(9007199254740992.0), "9007199254740992"},
    };
    return all;
}

/// A place inside a value: member names, "#i" for the i-th element, and for a number inside a
/// description text the text's own place followed by "@offset".
using Path = std::vector<std::string>;

std::string pathText(const Path& path) {
    std::string out;
    for (const std::string& part : path) out += (out.empty() ? "" : ".") + part;
    return out;
}

Amf* locate(Amf& value, const Path& path, std::size_t length) {
    Amf* at = &value;
    for (std::size_t i = 0; i < length; ++i) {
        const std::string& part = path[i];
        if (!at->isArray()) return nullptr;
        if (!part.empty() && part[0] == '#')
            at = &(*at)[std::atoi(part.c_str() + 1)];
        else
            at = &(*at)[part];
    }
    return at;
}

/// The offsets of the numbers written after a "key:" (and its spaces) in a description text.
std::vector<std::size_t> textNumbers(const std::string& text) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ':') continue;
        std::size_t at = i + 1;
        while (at < text.size() && text[at] == ' ') ++at;
        const char c = at < text.size() ? text[at] : '\0';
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') out.push_back(at);
    }
    return out;
}

std::size_t numberLength(const std::string& text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && std::string("0123456789-+.eE").find(text[end]) != std::string::npos) ++end;
    return end - from;
}

/// Every numeric member and element of the value (and, with texts, every number of a description
/// text), depth first.
void collectFields(const Amf& value, Path& at, bool texts, std::vector<Path>& out, int depth = 0) {
    if (value.kind == AmfKind::Integer || value.kind == AmfKind::Double) {
        out.push_back(at);
    } else if (value.isString() && texts) {
        for (std::size_t offset : textNumbers(value.toString())) {
            at.push_back("@" + std::to_string(offset));
            out.push_back(at);
            at.pop_back();
        }
    } else if (value.isArray() && depth < 5) {
        for (const auto& [key, member] : value.members()) {
            at.push_back(key);
            collectFields(member, at, texts, out, depth + 1);
            at.pop_back();
        }
        int index = 0;
        for (auto it = value.elementsBegin(); it != value.elementsEnd(); ++it, ++index) {
            at.push_back("#" + std::to_string(index));
            collectFields(*it, at, texts, out, depth + 1);
            at.pop_back();
        }
    }
}

/// Puts the extreme at the place (a member, an element or a number of a text).
void putExtreme(Amf& value, const Path& path, const Extreme& extreme) {
    if (!path.empty() && path.back()[0] == '@') {
        Amf* text = locate(value, path, path.size() - 1);
        ASSERT_TRUE(text && text->isString()) << pathText(path);
        std::string s = text->toString();
        const std::size_t offset = std::stoul(path.back().substr(1));
        s.replace(offset, numberLength(s, offset), extreme.text);
        text->setString(s);
        return;
    }
    Amf* at = locate(value, path, path.size());
    ASSERT_NE(at, nullptr) << pathText(path);
    *at = extreme.value;
}

/// One record or event a case reads: its name for the messages, its value as served, and whether
/// its texts are descriptions with numbers.
struct Input {
    std::string name;
    Amf value;
    bool texts = false;
};

/// A value put into one input: used by the combined replays.
struct Put {
    std::size_t input;
    Path path;
    Amf value;
};

bool tracing() {
    static const bool on = std::getenv("QM_HOSTILE_TRACE") != nullptr;
    return on;
}

/// The process's resident memory (0 when /proc does not tell).
std::size_t residentBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    unsigned long pages = 0, resident = 0;
    const int read = std::fscanf(file, "%lu %lu", &pages, &resident);
    std::fclose(file);
    return read == 2 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

/// With QM_HOSTILE_MEMORY=1 each play prints the heap in use after it (the sanitizer's count of
/// live allocations, without its quarantine of freed ones), and the case's end the allocation
/// sites of the largest part of what is live.
void reportMemory(const char* what) {
    static const bool on = std::getenv("QM_HOSTILE_MEMORY") != nullptr;
    if (!on) return;
#ifdef QM_HOSTILE_HEAP_STATS
    std::fprintf(stderr, "hostile memory: %s %.1f MB live, %.1f MB resident\n", what,
                 static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0),
                 static_cast<double>(residentBytes()) / (1024.0 * 1024.0));
    if (std::string(what) == "end") __sanitizer_print_memory_profile(90, 12);
#else
    std::fprintf(stderr, "hostile memory: %s (no sanitizer heap counts in this build)\n", what);
#endif
}

/// The bound on what the hostile cases keep: the heap in use (the sanitizer's count of live
/// allocations, its quarantine of freed ones aside) after each later play of a case, or each
/// later delivery to a window, stays within kHeapGrowthBoundMB of what it was after the first.
/// The first made the windows (the screen keeps each window it made, closed, for its next
/// opening) and read the glyph atlases and pictures they draw; no later one leaves windows,
/// textures or messages behind. Nothing is checked in a build without the sanitizer's heap counts.
constexpr double kHeapGrowthBoundMB = 8.0;
/// Each play of the fight screen makes a fight scene and drops it; part of what it frees goes
/// through the resource worker and the scene's deferred removals, so the level after a play
/// varies, by up to 31 MB over its 224 plays.
constexpr double kFightPlaysHeapBoundMB = 48.0;

class HeapBound {
public:
    explicit HeapBound(const char* what, double boundMB = kHeapGrowthBoundMB) : m_what(what), m_boundMB(boundMB) {}
    /// After the first call, each call expects the live heap within the bound of that first level.
    void check(const std::string& after) {
#ifdef QM_HOSTILE_HEAP_STATS
        const double live =
            static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
        if (m_first < 0) {
            m_first = live;
            m_firstAfter = after;
            return;
        }
        if (live - m_first > m_most) m_most = live - m_first;
        EXPECT_LE(live - m_first, m_boundMB)
            << m_what << ": the live heap after " << after << " is " << live << " MB, "
            << live - m_first << " MB above the " << m_first << " MB after " << m_firstAfter;
#else
        (void)after;
#endif
    }

    /// The most the live heap grew past the first level, in MB.
    double most() const { return m_most; }

private:
    const char* m_what;
    double m_boundMB;
    double m_first = -1.0;
    double m_most = 0.0;
    std::string m_firstAfter;
};

/// Plays the case with its inputs as served, then once for every extreme in every numeric field of
/// every input (the others as served), then each combination of puts, the heap held to heapBoundMB
/// past its level after the first play. Returns the plays.
int sweep(const std::vector<Input>& inputs, const std::function<void(const std::vector<Amf>&)>& play,
          const std::vector<std::vector<Put>>& combinations = {}, double heapBoundMB = kHeapGrowthBoundMB) {
    std::vector<Amf> values;
    for (const Input& input : inputs) values.push_back(input.value);
    int plays = 0;
    HeapBound heap("the plays", heapBoundMB);
    {
        SCOPED_TRACE("as served");
        play(values);
        ++plays;
        heap.check("the play as served");
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::vector<Path> fields;
        Path at;
        collectFields(inputs[i].value, at, inputs[i].texts, fields);
        EXPECT_FALSE(fields.empty()) << inputs[i].name << " has no numeric field";
        for (const Path& field : fields) {
            if (tracing()) std::fprintf(stderr, "hostile: %s %s\n", inputs[i].name.c_str(), pathText(field).c_str());
            for (const Extreme& extreme : extremes()) {
                values[i] = inputs[i].value;
                putExtreme(values[i], field, extreme);
                SCOPED_TRACE(inputs[i].name + " " + pathText(field) + " = " + extreme.name);
                play(values);
                ++plays;
                reportMemory("play");
                heap.check(inputs[i].name + " " + pathText(field) + " = " + extreme.name);
                if (::testing::Test::HasFatalFailure()) return plays;
            }
        }
        values[i] = inputs[i].value;
    }
    for (const std::vector<Put>& puts : combinations) {
        std::string what;
        for (const Put& put : puts) {
            Amf* at = locate(values[put.input], put.path, put.path.size());
            EXPECT_NE(at, nullptr) << inputs[put.input].name << " " << pathText(put.path);
            if (!at) continue;
            *at = put.value;
            what += inputs[put.input].name + " " + pathText(put.path) + " = " + put.value.toString() + "; ";
        }
        if (tracing()) std::fprintf(stderr, "hostile: %s\n", what.c_str());
        SCOPED_TRACE(what);
        play(values);
        ++plays;
        for (std::size_t i = 0; i < inputs.size(); ++i) values[i] = inputs[i].value;
    }
    reportMemory("end");
    if (std::getenv("QM_HOSTILE_MEMORY"))
        std::fprintf(stderr, "hostile memory: the plays grew at most %.1f MB past the first\n", heap.most());
    return plays;
}

// ---- the served tables --------------------------------------------------------------------------

/// The generated content's tables beside the test executable, each decoded once.
const std::map<std::string, Amf>& servedTables() {
    static const std::map<std::string, Amf> tables = [] {
        std::map<std::string, Amf> out;
        char buf[4096];
        const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        const std::filesystem::path exe(n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string());
        const std::filesystem::path data = exe.parent_path() / "devserver" / "content" / "data";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(data, error)) {
            if (entry.path().extension() != ".amf") continue;
            Amf table;
            if (table.loadFromFile(entry.path().string())) out[entry.path().stem().string()] = std::move(table);
        }
        return out;
    }();
    return tables;
}

const Amf& served(const std::string& key) {
    static const Amf kNone;
    const auto it = servedTables().find(key);
    return it == servedTables().end() ? kNone : it->second;
}

/// Stores the served table through its reader, with the records given in place of the served ones.
void storeTable(const std::string& key, const std::vector<std::pair<std::string, const Amf*>>& records = {}) {
    Amf table = served(key);
    for (const auto& [id, record] : records) table[id] = *record;
    AmfLoader::storeTable(key, std::move(table));
}

/// A served record and its key in its table.
struct Served {
    std::string key;
    Amf value;
};

/// The first served record of the table that passes the test; an empty key when none does.
Served servedRecord(const std::string& table, const std::function<bool(const Amf&)>& test = nullptr) {
    for (const auto& [key, record] : served(table).members())
        if (!test || test(record)) return {key, record};
    return {};
}

// ---- the fixture --------------------------------------------------------------------------------

class HostileRecords : public ServerReplayTest {
protected:
    void SetUp() override {
        ServerReplayTest::SetUp();
        m_discarding = rasterizerDiscard();
        if (m_discarding) glEnable(kRasterizerDiscard);
        ASSERT_GT(servedTables().size(), 100u) << "the generated content is missing";
        for (const auto& entry : servedTables()) storeTable(entry.first);
        CrossShard::getInstance()->reset();
        enterWorld();
    }
    void TearDown() override {
        gui->setState(MainGUI::kStateTornDown);
        CommandsManager::getInstance()->clear();
        FightModel::getInstance()->reset();
        SeaFightModel::getInstance()->reset();
        user()->reset("init");
        World* world = World::getInstance();
        world->resetSession();
        for (const auto& entry : servedTables()) AmfLoader::storeTable(entry.first, Amf(AmfKind::Array));
        world->setSettings(Settings());
        CommandSender::destroyInstance();
        CrossShard::getInstance()->reset();
        m_screenTarget.reset();
        m_windowTarget.reset();
        expectNoHitMaskDrawn();
        if (m_discarding) glDisable(kRasterizerDiscard);
        ServerReplayTest::TearDown();
    }

    /// A few frames of the main screen (the fight's command queue and the widgets), then its
    /// whole drawing.
    void drawScreen() {
        runFrames();
        draw(*gui, kScreenWidth, kScreenHeight);
    }
    /// One frame of the main screen without its drawing: as the game's director runs it, over the
    /// whole widget tree (a window's opening animation ends, and its snapshot goes).
    void runFrame() {
        CommandsManager::getInstance()->update(0.1f);
        flush();
        gui->updateTree(0.1f);
        flush();
        endFrame();
    }
    /// A few frames of the main screen without its drawing.
    void runFrames() {
        for (int i = 0; i < 3; ++i) {
            CommandsManager::getInstance()->update(0.1f);
            flush();
            gui->updateTree(0.1f);
            endFrame();
        }
        flush();
    }
    /// What the game's loop does after the screen's update every frame (World::update): the
    /// textures that only the texture cache still holds are dropped, and every 20 seconds of
    /// frames the pictures no draw asked for since give their storage back.
    void endFrame() {
        Image::removeUnusedTextures();
        m_undrawnTexturesTime += 0.1f;
        if (m_undrawnTexturesTime >= 20.f) {
            m_undrawnTexturesTime = 0.f;
            Image::releaseUndrawnTextures();
        }
    }
    float m_undrawnTexturesTime = 0.f;
    /// The widget drawn alone, at its size within the screen's.
    void drawWidget(GUIWidget& widget) {
        widget.update(0.f);
        const int width = std::clamp(widget.getWidth(), 1, kScreenWidth);
        const int height = std::clamp(widget.getHeight(), 1, kScreenHeight);
        draw(widget, width, height);
    }
    /// Draws the widget into a texture of the size, as the display tests' read-back does: the same
    /// projection, every draw call of the widgets made on the same values. No case here reads the
    /// pixels, so nothing is read back, and the case runs with rasterizer discard (where the driver
    /// has it): the primitives of every drawing, the widgets' own render textures (label strokes,
    /// merged sprites) included, are dropped before they are rasterised. The screen's texture and
    /// the last window's are kept for the next drawings of their sizes.
    void draw(GUIWidget& widget, int width, int height) {
        expectNoHitMaskDrawn();
        const bool screen = width == kScreenWidth && height == kScreenHeight;
        std::shared_ptr<cocos2d::CCRenderTexture>& target = screen ? m_screenTarget : m_windowTarget;
        if (!target || (!screen && (m_windowWidth != width || m_windowHeight != height))) {
            target = cocos2d::CCRenderTexture::create("", width, height, false);
            if (!screen) {
                m_windowWidth = width;
                m_windowHeight = height;
            }
        }
        ASSERT_NE(target, nullptr);
        widget.renderContentTo(target,
                               cocos2d::CCRect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    }
    /// The one drawing whose pixels the client reads back is a hit mask (AlphaTestNode, a texture
    /// cached as "rendertexture_ALPHAMASK_<n>"): under rasterizer discard it would come out empty.
    void expectNoHitMaskDrawn() const {
        if (!m_discarding) return;
        for (const auto& entry : cocos2d::CCTextureCache::getInstance()->getTextures())
            EXPECT_NE(entry.first.rfind("rendertexture_ALPHAMASK_", 0), 0u)
                << "a hit mask was drawn under rasterizer discard (" << entry.first
                << "): this case has to draw its pixels";
    }
    /// Whether the context takes GL_RASTERIZER_DISCARD (GL 3.0; Mesa's compatibility contexts do).
    static bool rasterizerDiscard() {
        static const bool supported = [] {
            glEnable(kRasterizerDiscard);
            const bool on = glIsEnabled(kRasterizerDiscard) == GL_TRUE;
            if (on)
                glDisable(kRasterizerDiscard);
            else
                (void)glGetError();  // the enum is unknown to this context
            return on;
        }();
        return supported;
    }
    static constexpr GLenum kRasterizerDiscard = 0x8C89;  // GL_RASTERIZER_DISCARD

    /// The fixture's player state with hit points and a farm attribute, then the members given
    /// (the items among them: id -> template and counts by place).
    static Amf userInfo(const std::vector<std::pair<std::string, Amf>>& extra = {}) {
        Amf info = ServerReplayTest::userInfo({{"attrs", object({{"farmExp", 3}})}});
        info["skills"]["maxHp"] = 300;
        for (const auto& [key, value] : extra) info[key] = value;
        return info;
    }
    static Amf item(const std::string& id, int tplId, Amf places) {
        return object({{"id", id}, {"itemTplId", tplId}, {"place", std::move(places)}, {"slot", 0}});
    }

    /// The number of the last command of that name sent; 0 when none was.
    int lastSeqOf(const std::string& name) const {
        for (std::size_t i = sent.size(); i > 0; --i)
            if (sent[i - 1].get("cmd").toString() == name) return static_cast<int>(i) + 100;
        return 0;
    }

private:
    std::shared_ptr<cocos2d::CCRenderTexture> m_screenTarget;
    std::shared_ptr<cocos2d::CCRenderTexture> m_windowTarget;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    bool m_discarding = false;
};

int idOf(const std::string& key) {
    return std::atoi(key.c_str());
}

// ---- the cases ----------------------------------------------------------------------------------

// The results window of a sea battle's award (a bag stack it joins) and of two gatherings in a row
// (their experience, drops, attribute gains and damaged items adding up), with the bag changing
// under the open window.
TEST_F(HostileRecords, TheResultsWindowOfASeaAwardAndOfGatherings) {
    const Served tplRecord = servedRecord("itemTpls", [](const Amf& r) { return r.get("stacked").toBool(); });
    const std::string& tplKey = tplRecord.key;
    const Amf& tpl = tplRecord.value;
    ASSERT_FALSE(tplKey.empty());
    const Served bgRecord = servedRecord("bgTpls");
    const std::string& bgKey = bgRecord.key;
    const Amf& bg = bgRecord.value;
    ASSERT_FALSE(bgKey.empty());
    const int tplId = idOf(tplKey);
    std::vector<Input> inputs = {
        {"itemTpls " + tplKey, tpl},
        {"bgTpls " + bgKey, bg},
        {"userInfo", userInfo({{"items", object({{"h1", item("h1", tplId, object({{"bag", 5}}))}})}})},
        {"sea processResults", event("processResults", object({{"type", "bg"},
                                                               {"bgTplId", idOf(bgKey)},
                                                               {"winner", true},
                                                               {"exp", 40},
                                                               {"money", object({{"1", 300}, {"2", 1}})},
                                                               {"honor", 2},
                                                               {"honor2", 1},
                                                               {"dropItems", object({{"h1", 3}})}}))},
        {"itemInfo", event("itemInfo", item("h1", tplId, object({{"bag", 8}})))},
        {"gathering processResults", event("processResults", object({{"type", "farmPointGather"},
                                                                     {"exp", 7},
                                                                     {"dropItems", object({{"h1", 2}})},
                                                                     {"damagedItems", object({{"h1", 1}})},
                                                                     {"attrs", object({{"farmExp", 5}})}}))},
    };
    const int plays = sweep(
        inputs,
        [&](const std::vector<Amf>& v) {
            storeTable("itemTpls", {{tplKey, &v[0]}});
            storeTable("bgTpls", {{bgKey, &v[1]}});
            deliver({v[2]});
            auto window = gui->findChildByName("processResultWindow", false, false);
            ASSERT_TRUE(window);
            deliver({v[3]});
            EXPECT_TRUE(window->isOpen());
            drawScreen();
            deliver({v[4]});  // the award's units joined the stack
            drawScreen();
            window->close();
            deliver({v[5]});
            deliver({v[5]});  // the same gathering again: the window adds up
            drawScreen();
            window->close();
            flush();
        },
        {
            // The award's units on a stack at the top of int, and the top of int awarded on a stack.
            {{2, {"items", "h1", "place", "bag"}, Amf(INT_MAX)}, {3, {"dropItems", "h1"}, Amf(INT_MAX)},
             {4, {"place", "bag"}, Amf(INT_MAX)}},
            // Two gatherings of the top of int each.
            {{5, {"exp"}, Amf(INT_MAX)}, {5, {"dropItems", "h1"}, Amf(INT_MAX)},
             {5, {"damagedItems", "h1"}, Amf(INT_MAX)}, {5, {"attrs", "farmExp"}, Amf(INT_MAX)}},
            {{5, {"exp"}, Amf(INT_MIN)}, {5, {"dropItems", "h1"}, Amf(INT_MIN)},
             {5, {"damagedItems", "h1"}, Amf(INT_MIN)}, {5, {"attrs", "farmExp"}, Amf(INT_MIN)}},
        });
    EXPECT_GT(plays, 100);
}

// The bag window and the HUD's belt bar (its weight against the belt's size), and the belt's free
// weight that a move into the belt asks.
TEST_F(HostileRecords, TheBagAndTheBelt) {
    const Served tplRecord = servedRecord("itemTpls", [](const Amf& r) {
        return r.get("stacked").toBool() && r.get("weight").toInt() > 0;
    });
    const std::string& tplKey = tplRecord.key;
    const Amf& tpl = tplRecord.value;
    ASSERT_FALSE(tplKey.empty());
    const int tplId = idOf(tplKey);
    std::vector<Input> inputs = {
        {"itemTpls " + tplKey, tpl},
        {"userInfo", userInfo({{"items", object({{"b1", item("b1", tplId, object({{"bag", 4}, {"belt", 2}}))},
                                                 {"b2", item("b2", tplId, object({{"belt", 3}}))}})}})},
    };
    const int plays = sweep(
        inputs,
        [&](const std::vector<Amf>& v) {
            storeTable("itemTpls", {{tplKey, &v[0]}});
            deliver({v[1]});
            ASSERT_TRUE(gui->getBottomPanel());
            gui->getBottomPanel()->refreshBelts(false);
            EXPECT_TRUE(gui->openModule("bag", EventParams()));
            drawScreen();
            (void)user()->getBeltFreeWeight();
            (void)user()->getMoroksBeltFreeWeight();
            gui->closeModule("bag");
            flush();
        },
        {
            // A template of the top of int in stacks of the top of int, and a stack of two.
            {{0, {"weight"}, Amf(INT_MAX)}, {1, {"items", "b1", "place", "belt"}, Amf(INT_MAX)},
             {1, {"items", "b2", "place", "belt"}, Amf(2)}},
            {{0, {"weight"}, Amf(INT_MIN)}, {1, {"items", "b1", "place", "belt"}, Amf(INT_MAX)},
             {1, {"skills", "beltSize"}, Amf(INT_MAX)}},
        });
    EXPECT_GT(plays, 100);
}

// The store on an NPC's offers of a purchase group, and the group's limit asked before a purchase.
TEST_F(HostileRecords, TheStoreWithGroupLimits) {
    const Served offerRecord =
        servedRecord("npcItems", [](const Amf& r) { return r.get("npcItemGroupId").toInt() != 0; });
    const std::string& offerKey = offerRecord.key;
    const Amf& offer = offerRecord.value;
    ASSERT_FALSE(offerKey.empty()) << "no served offer lies in a purchase group";
    const std::string groupKey = std::to_string(offer.get("npcItemGroupId").toInt());
    const Amf* group = served("npcItemGroups").find(groupKey);
    ASSERT_NE(group, nullptr);
    const std::string tplKey = std::to_string(offer.get("itemTplId").toInt());
    const Amf* tpl = served("itemTpls").find(tplKey);
    ASSERT_NE(tpl, nullptr);
    std::vector<Input> inputs = {
        {"npcItems " + offerKey, offer},
        {"npcItemGroups " + groupKey, *group},
        {"itemTpls " + tplKey, *tpl},
        {"userInfo", userInfo({{"npcItemGroups", object({{groupKey, 1}})},
                               {"npcItemGroupsExpiration", object({{groupKey, kNow + 3600.0}})}})},
    };
    const int npcId = offer.get("npcId").toInt();
    const int plays = sweep(
        inputs,
        [&](const std::vector<Amf>& v) {
            storeTable("npcItems", {{offerKey, &v[0]}});
            storeTable("npcItemGroups", {{groupKey, &v[1]}});
            storeTable("itemTpls", {{tplKey, &v[2]}});
            deliver({v[3]});
            gui->openStore(npcId, 0);
            drawScreen();
            if (const NpcItem* stored = World::getInstance()->getNpcItem(idOf(offerKey)))
                for (int count : {1, 2, INT_MAX}) (void)user()->checkPurchaseLimit(*stored, count, std::string());
            gui->closeModule("store");
            flush();
        },
        {
            // The top of int bought of a group of the top of int.
            {{1, {"maxCnt"}, Amf(INT_MAX)}, {3, {"npcItemGroups", groupKey}, Amf(INT_MAX)}},
            {{1, {"maxCnt"}, Amf(INT_MIN)}, {3, {"npcItemGroups", groupKey}, Amf(INT_MIN)}},
        });
    EXPECT_GT(plays, 50);
}

// The spell book on the player's schools: the mastery of each school's attribute against the
// ranks, the school spells and the book.
TEST_F(HostileRecords, TheSpellBooksSchools) {
    const Served schoolRecord =
        servedRecord("dmgTypes", [](const Amf& r) { return !r.get("attr").toString().empty(); });
    const std::string& schoolKey = schoolRecord.key;
    const Amf& school = schoolRecord.value;
    ASSERT_FALSE(schoolKey.empty());
    const std::string attr = school.get("attr").toString();
    const int code = school.get("code").toInt();
    const Served spellRecord = servedRecord("spells", [code](const Amf& r) { return r.get("dmgType").toInt() == code; });
    const std::string& spellKey = spellRecord.key;
    const Amf& spell = spellRecord.value;
    ASSERT_FALSE(spellKey.empty());
    std::vector<Input> inputs = {
        {"dmgTypes " + schoolKey, school},
        {"spellRanks", served("spellRanks")},
        {"spells " + spellKey, spell},
        {"userInfo", userInfo({{"attrs", object({{attr, 15}})},
                               {"book", Amf(std::vector<Amf>{Amf(idOf(spellKey))})}})},
    };
    const int plays = sweep(
        inputs,
        [&](const std::vector<Amf>& v) {
            storeTable("dmgTypes", {{schoolKey, &v[0]}});
            AmfLoader::storeTable("spellRanks", Amf(v[1]));
            storeTable("spells", {{spellKey, &v[2]}});
            deliver({v[3]});
            EXPECT_TRUE(gui->openModule("book", EventParams()));
            drawScreen();
            gui->closeModule("book");
            flush();
        },
        {
            // A school attribute far beyond the last rank.
            {{3, {"attrs", attr}, Amf(1e300)}},
        });
    EXPECT_GT(plays, 50);
}

// The world map's catacomb: its maze and the pad's points for every cell.
TEST_F(HostileRecords, TheMapsCatacomb) {
    const Served mapRecord = servedRecord("catacombMaps");
    const std::string& mapKey = mapRecord.key;
    const Amf& map = mapRecord.value;
    ASSERT_FALSE(mapKey.empty());
    std::vector<Input> inputs = {{"catacombMaps " + mapKey, map}};
    const int plays = sweep(
        inputs,
        [&](const std::vector<Amf>& v) {
            storeTable("catacombMaps", {{mapKey, &v[0]}});
            GUICatacombMap catacomb;
            catacomb.init();
            catacomb.setMap(idOf(mapKey), 800.f, 500.f);
            drawWidget(catacomb);
            EXPECT_TRUE(gui->openModule("map", EventParams()));
            drawScreen();
            gui->closeModule("map");
            flush();
        },
        {{{0, {"width"}, Amf(1e300)}}, {{0, {"height"}, Amf(INT_MAX)}}});
    EXPECT_GT(plays, 10);
}

// The location's bots: one the server places (its "areaBots" record and template, and the bot's
// own record of the location's bot list) and one a link describes (position, scale, mirror,
// level...), each on the attack panel beside its figure, in both halves of the screen.
TEST_F(HostileRecords, TheLocationsBots) {
    const Served areaBotRecord = servedRecord("areaBots");
    const std::string& botKey = areaBotRecord.key;
    const Amf& areaBot = areaBotRecord.value;
    ASSERT_FALSE(botKey.empty());
    const std::string tplKey = std::to_string(areaBot.get("botTplId").toInt());
    const Amf* tpl = served("botTpls").find(tplKey);
    ASSERT_NE(tpl, nullptr);
    const auto linkRecord = servedRecord("areaLinks");
    const std::string linkKey = linkRecord.key;
    Amf link = linkRecord.value;
    ASSERT_FALSE(linkKey.empty());
    // A link of another server describes its bot in its client data.
    link["clientData"] = link.get("clientData").toString() + "}type: bot, src: " + tplKey +
                         ", x: 300, y: 200, scale: 1.5, mirror: -1, level: 4, hideHP: 0, npc: 0, "
                         "minRespawnTime 30, maxRespawnTime 60}";
    std::vector<Input> inputs = {
        {"areaBots " + botKey, areaBot},
        {"botTpls " + tplKey, *tpl},
        {"areaLinks " + linkKey, link, true},
        {"the bot list's bot", object({{"id", 100005}, {"areaBotId", idOf(botKey)}, {"npc", 0}})},
    };
    const int linkId = idOf(linkKey);
    auto panel = make<GUIBotPanel>();
    gui->addChild(panel);
    int played = 0;
    const int plays = sweep(inputs, [&](const std::vector<Amf>& v) {
        storeTable("areaBots", {{botKey, &v[0]}});
        storeTable("botTpls", {{tplKey, &v[1]}});
        storeTable("areaLinks", {{linkKey, &v[2]}});
        std::vector<std::shared_ptr<BotObject2>> bots;
        auto placed = std::make_shared<BotObject2>(nullptr);
        if (placed->initFromServer(AreaBotInfo(v[3]))) bots.push_back(placed);
        const AreaLink* stored = World::getInstance()->getAreaLink(linkId);
        ASSERT_NE(stored, nullptr);
        const std::string description = stored->getClientData();
        std::size_t pos = 0;
        while (pos < description.size()) {
            const std::string block = MapDescription::nextBlock(description, pos);
            if (MapDescription::text(block, "type:") != "bot") continue;
            auto described = std::make_shared<BotObject2>(nullptr);
            if (described->initFromLink(linkId, block)) bots.push_back(described);
        }
        if (++played == 1) EXPECT_EQ(bots.size(), 2u) << "as served, both bots stand";
        for (const auto& bot : bots)
            for (const cocos2d::CCPoint point : {cocos2d::CCPoint(900.f, 600.f), cocos2d::CCPoint(100.f, 100.f)}) {
                panel->setBot(bot, point);
                drawWidget(*panel);
            }
        panel->close();
        flush();
    });
    gui->removeChild(panel, true);
    EXPECT_GT(plays, 50);
}

// The auction's lots as the reply to the window's query brings them: the seller, the item with its
// count and durability, the bid, the buyout and the time left, with the player's money.
TEST_F(HostileRecords, TheAuctionsLots) {
    const Served tplRecord = servedRecord("itemTpls", [](const Amf& r) { return r.get("maxDurability").toInt() > 0; });
    const std::string& tplKey = tplRecord.key;
    const Amf& tpl = tplRecord.value;
    ASSERT_FALSE(tplKey.empty());
    std::vector<Input> inputs = {
        {"itemTpls " + tplKey, tpl},
        {"userInfo", userInfo()},
        {"lot", object({{"id", 71},
                        {"user", object({{"nick", "Продавец"}, {"level", 5}, {"id", 2002}})},
                        {"item", object({{"id", "a71"},
                                         {"itemTplId", idOf(tplKey)},
                                         {"durability", 20},
                                         {"place", object({{"auction", 3}})}})},
                        {"price", 150},
                        {"buyout", 900},
                        {"bid", 160},
                        {"time", 3.0}})},
    };
    const int plays = sweep(inputs, [&](const std::vector<Amf>& v) {
        storeTable("itemTpls", {{tplKey, &v[0]}});
        deliver({v[1]});
        EXPECT_TRUE(gui->openModule("auction", EventParams()));
        // A search for the template, as a quest's target starts it.
        auto auction = std::dynamic_pointer_cast<GUIAuction>(gui->findChildByName("auction", false, false));
        ASSERT_TRUE(auction);
        auction->searchItem(idOf(tplKey));
        flush();
        const int seq = lastSeqOf("auctionQuery");
        ASSERT_NE(seq, 0) << "the auction sent no query";
        Amf lots(AmfKind::Array);
        lots.append(v[2]);
        CommandSender::getInstance()->onResponse(
            object({{"seq", seq}, {"status", true}, {"time", kNow}, {"lots", lots}, {"overflow", false}}));
        flush();
        drawScreen();
        gui->closeModule("auction");
        flush();
    });
    EXPECT_GT(plays, 50);
}

// The fight screen on a duel's fight state: both fighters' health, mana, levels and the round.
TEST_F(HostileRecords, TheFightScreen) {
    const auto fighter = [](int id, int team) {
        return object({{"id", id},
                       {"team", team},
                       {"nick", id == 1001 ? "Гость" : "Волк"},
                       {"level", 5},
                       {"hp", 250},
                       {"maxHp", 300},
                       {"mp", 40},
                       {"maxMp", 60},
                       {"rage", 10},
                       {"actionPoints", 2}});
    };
    Amf state = object({{"id", "f1"}, {"round", 3}, {"persList", object({{"1001", fighter(1001, 1)}, {"7", fighter(7, 2)}})}});
    Amf self = fighter(1001, 1);
    self["pairState"] = object({{"active", true}, {"remained", 30.0}, {"opp", fighter(7, 2)}});
    state["persSelf"] = self;
    std::vector<Input> inputs = {{"userInfo", userInfo()}, {"fightState", event("fightState", state)}};
    // The fight model tells its screen that a state was read.
    struct Reads : EventListener {
        int count = 0;
        void onEvent(int, EventDispatcher*, const EventParams&) override { ++count; }
    } reads;
    FightModel::getInstance()->addListener(BusEvent::kFightStateRead, &reads);
    // A fight state waits for every queue of the fight: none holds a command of the world state's.
    CommandsManager::getInstance()->clear();
    const int plays = sweep(inputs, [&](const std::vector<Amf>& v) {
        deliver({v[0]});
        const int before = reads.count;
        deliver({v[1]});
        // The fight's queue runs the state once the commands before it are done.
        for (int frame = 0; frame < 20 && reads.count == before; ++frame) {
            CommandsManager::getInstance()->update(0.5f);
            flush();
        }
        EXPECT_EQ(reads.count, before + 1) << "the fight state was not read";
        if (gui->getState() != MainGUI::kStateFight) gui->setState(MainGUI::kStateFight);
        flush();
        drawScreen();
        CommandsManager::getInstance()->clear();
        FightModel::getInstance()->reset();
        gui->setState(MainGUI::kStateWorld);
        flush();
    }, {}, kFightPlaysHeapBoundMB);
    FightModel::getInstance()->removeListener(BusEvent::kFightStateRead, &reads);
    EXPECT_GT(plays, 50);
}

// ---- every kind the client registers ------------------------------------------------------------

/// One event or reply kind of the client's name tables with the body it is played with.
struct Kind {
    std::string name;
    bool reply = false;
    Amf body;
};

/// The members shared by every body: the player met, an item of a served stacked template in the
/// bag (id "h1"), a clan, money, a drop, and the names the readers most give a count, a level, a
/// time or a record of a served table (each holding a served record's id).
Amf sharedMembers() {
    const Served tpl = servedRecord("itemTpls", [](const Amf& r) { return r.get("stacked").toBool(); });
    const Amf other = object({{"id", 2002}, {"nick", "Соперник"}, {"level", 6}});
    const Amf h1 = object({{"id", "h1"}, {"itemTplId", idOf(tpl.key)}, {"place", object({{"bag", 5}})}, {"count", 5}});
    return object({
        {"id", 2002},
        {"nick", "Соперник"},
        {"user", other},
        {"clan", object({{"id", 501}, {"title", "Стражи"}, {"level", 3}, {"exp", 120},
                         {"emblemId", idOf(servedRecord("clanEmblems").key)}, {"leader", other}})},
        {"items", object({{"h1", h1}})},
        {"itemId", "h1"},
        {"itemTplId", idOf(tpl.key)},
        {"count", 3},
        {"dropItems", object({{"h1", 3}})},
        {"money", object({{"1", 300}, {"2", 1}})},
        {"exp", 40},
        {"level", 6},
        {"time", 1.7e9 + 60.0},
        {"areaId", idOf(servedRecord("areas").key)},
        {"fightId", "f1"},
    });
}

/// The kinds whose readers want a shape of their own: their members replace the shared ones.
std::map<std::string, Amf> kindSamples() {
    const Served tpl = servedRecord("itemTpls", [](const Amf& r) { return r.get("stacked").toBool(); });
    const Served bg = servedRecord("bgTpls");
    const int tplId = idOf(tpl.key);
    const Amf h1 = object({{"id", "h1"}, {"itemTplId", tplId}, {"place", object({{"bag", 5}})}, {"slot", 0}});
    const auto fighter = [](int id, int team) {
        return object({{"id", id}, {"team", team}, {"nick", id == 1001 ? "Гость" : "Волк"}, {"level", 5},
                       {"hp", 250}, {"maxHp", 300}, {"mp", 40}, {"maxMp", 60}, {"rage", 10},
                       {"actionPoints", 2}});
    };
    Amf self = fighter(1001, 1);
    self["pairState"] = object({{"active", true}, {"remained", 30.0}, {"opp", fighter(7, 2)}});
    return {
        {"userInfo", object({{"id", 1001},
                             {"nick", "Гость"},
                             {"level", 5},
                             {"exp", 120},
                             {"money", object({{"1", 5000}, {"2", 20}})},
                             {"skills", object({{"beltSize", 40}, {"moroksBeltSize", 10}, {"maxHp", 300}})},
                             {"attrs", object({{"farmExp", 3}})},
                             {"items", object({{"h1", h1}})}})},
        {"itemInfo", object({{"id", "h1"}, {"itemTplId", tplId}, {"place", object({{"bag", 8}})}, {"slot", 0}})},
        {"processResults", object({{"type", "bg"},
                                   {"bgTplId", idOf(bg.key)},
                                   {"winner", true},
                                   {"exp", 40},
                                   {"money", object({{"1", 300}, {"2", 1}})},
                                   {"honor", 2},
                                   {"honor2", 1},
                                   {"dropItems", object({{"h1", 3}})}})},
        {"fightResults", object({{"fightId", "f9"},
                                 {"finish", true},
                                 {"winnerTeam", 1},
                                 {"team", 1},
                                 {"exp", 40},
                                 {"money", 300},
                                 {"honor", 2},
                                 {"killCnt", 1},
                                 {"dropItems", object({{"h1", 3}})}})},
        {"auctionQuery", object({{"lots", Amf(std::vector<Amf>{object({{"id", 71},
                                                                     {"user", object({{"id", 2002}, {"nick", "Продавец"}, {"level", 5}})},
                                                                     {"item", h1},
                                                                     {"price", 150},
                                                                     {"buyout", 900},
                                                                     {"bid", 160},
                                                                     {"time", 3.0}})})},
                                  {"overflow", false}})},
        {"fightState", object({{"id", "f1"},
                               {"round", 3},
                               {"persList", object({{"1001", fighter(1001, 1)}, {"7", fighter(7, 2)}})},
                               {"persSelf", self}})},
    };
}

/// Every event kind of the client's name table and every reply kind of its reply table, each
/// with its body: "userInfo" first (the later events meet its player; a delivery of all events
/// brings it again at their end), then the events, then the replies, each in name order.
const std::vector<Kind>& registeredKinds() {
    static const std::vector<Kind> kinds = [] {
        const Amf shared = sharedMembers();
        const std::map<std::string, Amf> samples = kindSamples();
        std::vector<Kind> out;
        const auto add = [&](const char* name, bool reply) {
            Kind kind{name, reply, shared};
            const auto sample = samples.find(name);
            if (sample != samples.end())
                for (const auto& [key, value] : sample->second.members()) kind.body[key] = value;
            if (!reply) kind.body["evt"] = name;
            out.push_back(std::move(kind));
        };
        for (const events::EventEntry& entry : events::allEvents()) add(entry.name, false);
        const events::EventTable replies = events::replyTable();
        for (std::size_t i = 0; i < replies.count; ++i) add(replies.entries[i].name, true);
        std::sort(out.begin(), out.end(), [](const Kind& a, const Kind& b) {
            const auto rank = [](const Kind& k) { return k.name == "userInfo" ? 0 : k.reply ? 2 : 1; };
            return std::make_pair(rank(a), a.name) < std::make_pair(rank(b), b.name);
        });
        return out;
    }();
    return kinds;
}

/// The kinds' bodies with every numeric field at the extreme.
std::vector<Amf> allFieldsAt(const Extreme& extreme) {
    std::vector<Amf> bodies;
    for (const Kind& kind : registeredKinds()) {
        Amf body = kind.body;
        std::vector<Path> fields;
        Path at;
        collectFields(kind.body, at, false, fields);
        for (const Path& field : fields) putExtreme(body, field, extreme);
        bodies.push_back(std::move(body));
    }
    return bodies;
}

/// The kinds' bodies on the real road: the events as one server message, each reply kind as the
/// response to a command of its name, then the responses to the commands the screen sent since
/// the last call (their reply kind's body, else the shared members), a second round for what
/// those responses made it send.
class KindDelivery {
public:
    /// The messages of one set of bodies (which outlive them): the events' message, and each
    /// reply kind's response, made at its first use and kept, and the shared members' response;
    /// a response's "seq" is set as it goes.
    struct Messages {
        const std::vector<Amf>* bodies = nullptr;
        Amf events;
        std::vector<Amf> replies;  // by kind
        std::vector<bool> made;    // whether the kind's response is made
        Amf shared;
        std::vector<bool> only;  // the kinds delivered; empty for all
    };

    explicit KindDelivery(std::vector<Amf>& sent) : m_sent(sent) {}

    /// The messages of every kind's body, or (with `only`) of those kinds' bodies alone.
    static Messages prepare(const std::vector<Amf>& bodies, const std::vector<bool>* only = nullptr) {
        static const Amf sharedBody = sharedMembers();
        const std::vector<Kind>& kinds = registeredKinds();
        Messages out;
        out.bodies = &bodies;
        Amf list(AmfKind::Array);
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (!kinds[k].reply && (!only || (*only)[k])) list.append(bodies[k]);
        // The player's record once more at the end: the events between may have ended its clan,
        // party or fight, and the windows are to meet the record the message brings.
        if (list.size() > 1 && kinds.front().name == "userInfo" && (!only || (*only)[0])) list.append(bodies[0]);
        if (list.size() > 0) out.events = object({{"time", 1.7e9}, {"events", list}});
        out.replies.resize(kinds.size());
        out.made.assign(kinds.size(), false);
        out.shared = response(sharedBody);
        if (only) out.only = *only;
        return out;
    }

    /// Every kind's body, or (with `only`) the bodies of those kinds alone.
    void operator()(const std::vector<Amf>& bodies, const std::vector<bool>* only = nullptr) {
        Messages messages = prepare(bodies, only);
        (*this)(messages);
    }
    /// The prepared messages (the same messages as the bodies they were made of give).
    void operator()(Messages& messages) {
        const std::vector<Kind>& kinds = registeredKinds();
        CommandSender* sender = CommandSender::getInstance();
        if (messages.events.isArray()) {
            sender->onResponse(messages.events);
            Model::getInstance()->flush();
        }
        const std::vector<bool>& only = messages.only;
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            if (!kinds[k].reply || (!only.empty() && !only[k])) continue;
            const int seq = --m_ownSeq;
            sender->addPending(seq, object({{"cmd", kinds[k].name}}), true);
            respond(seq, replyOf(messages, k));
        }
        answerSent(messages);
    }
    /// The commands sent so far are left unanswered.
    void skipSent() { m_answered = m_sent.size(); }

private:
    void answerSent(Messages& messages) {
        CommandSender* sender = CommandSender::getInstance();
        for (int round = 0; round < 2; ++round) {
            const std::size_t end = m_sent.size();
            for (; m_answered < end; ++m_answered) {
                const int seq = static_cast<int>(m_answered) + 101;
                if (sender->getPending().count(seq) == 0) continue;
                respond(seq, replyOf(messages, m_sent[m_answered].get("cmd").toString()));
            }
        }
    }
    /// The response to a command: its reply kind's, else the shared members'.
    static Amf& replyOf(Messages& messages, const std::string& command) {
        const std::vector<Kind>& kinds = registeredKinds();
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k].reply && kinds[k].name == command) return replyOf(messages, k);
        return messages.shared;
    }
    static Amf& replyOf(Messages& messages, std::size_t kind) {
        if (!messages.made[kind]) {
            messages.replies[kind] = response((*messages.bodies)[kind]);
            messages.made[kind] = true;
        }
        return messages.replies[kind];
    }
    static Amf response(const Amf& body) {
        Amf message = body;
        message["seq"] = 0;
        message["status"] = true;
        message["time"] = 1.7e9;
        return message;
    }
    static void respond(int seq, Amf& message) {
        message["seq"] = seq;
        CommandSender::getInstance()->onResponse(message);
        Model::getInstance()->flush();
    }

    std::vector<Amf>& m_sent;
    std::size_t m_answered = 0;
    int m_ownSeq = 0;
};

// Every event and reply kind the client registers, on the main screen of the world state: all of
// them as served, then each numeric field of each kind's body alone at each extreme (the other
// fields of that body as served). The kinds are swept side by side: the n-th play of a field
// holds the n-th field of every body at the extreme, so every body has one field changed in it.
// The screen is drawn after each field's plays.
TEST_F(HostileRecords, EveryEventAndReplyKindFieldByField) {
    const std::vector<Kind>& kinds = registeredKinds();
    ASSERT_GT(kinds.size(), 100u) << "the name tables are missing";
    KindDelivery deliver(sent);
    std::vector<Amf> served;
    std::vector<std::vector<Path>> fields;
    std::size_t most = 0;
    for (const Kind& kind : kinds) {
        served.push_back(kind.body);
        fields.emplace_back();
        Path at;
        collectFields(kind.body, at, false, fields.back());
        EXPECT_FALSE(fields.back().empty()) << kind.name << " has no numeric field";
        most = std::max(most, fields.back().size());
    }
    {
        SCOPED_TRACE("as served");
        deliver(served);
        drawScreen();
    }
    for (std::size_t n = 0; n < most; ++n) {
        // Only the kinds with an n-th field are played; each is played as served after its field.
        std::vector<bool> played(kinds.size(), false);
        std::string what;
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (n < fields[k].size()) {
                played[k] = true;
                what += kinds[k].name + " " + pathText(fields[k][n]) + "; ";
            }
        if (tracing()) std::fprintf(stderr, "hostile: field %zu of %zu: %s\n", n + 1, most, what.c_str());
        for (const Extreme& extreme : extremes()) {
            SCOPED_TRACE(std::string(extreme.name) + " in: " + what);
            std::vector<Amf> bodies = served;
            for (std::size_t k = 0; k < kinds.size(); ++k)
                if (played[k]) putExtreme(bodies[k], fields[k][n], extreme);
            deliver(bodies, &played);
            runFrame();
            if (::testing::Test::HasFatalFailure()) return;
        }
        deliver(served, &played);
        drawScreen();
        reportMemory("field");
    }
    reportMemory("end");
}

/// Opens the catalogue's window as a player does: a window of the menu or the HUD buttons through
/// the opener its button calls, a window that a link, a state or a reply opens through its slot's
/// own opening (its content then comes from the kinds delivered). Null when nothing opened.
std::shared_ptr<GUIWidget> openEntry(MainGUI& gui, const MainScreen::WindowEntry& entry) {
    using MainScreen::WindowOpening;
    if (entry.opening == WindowOpening::Menu || entry.opening == WindowOpening::Button ||
        entry.opening == WindowOpening::Module)
        gui.openModule(entry.name, EventParams());
    auto window = entry.slot != 0 ? gui.getSlotWidget(entry.slot) : nullptr;
    if (window && !window->isOpen() && entry.opening != WindowOpening::Hud) window->open();
    return window && window->isOpen() ? window : nullptr;
}

// Every window of the world's main screen in the window catalogue, open while every event and
// reply kind is delivered as served and then with all numeric fields of every body at each
// extreme at once (so two extremes meet in a sum or a product), its replies to the window's own
// commands included; the screen and each window on each of its tabs drawn after every delivery.
// One case opens the windows that keep the others open, all together; the other each exclusive
// window alone.
class HostileWindows : public HostileRecords {
protected:
    /// The windows that keep the others open, all together; or each exclusive window alone.
    void sweepCatalogue(bool exclusiveOnes);
    /// The windows of the fight's or the sea's scene, all together, in their scene.
    void sweepScene(MainScreen::WindowScene scene);
    /// The scene with its windows (the world's: the chest of the clan's main house, where the
    /// clan's treasury shows): each kept state, then every change of it.
    void sweepStates(MainScreen::WindowScene scene);

    using Group = std::vector<std::pair<const MainScreen::WindowEntry*, std::shared_ptr<GUIWidget>>>;
    /// Enters the scene (again) when a delivery left it: a fight's state read and the fight's
    /// screen shown, or a sea battle's state read and its scene made ready as the location does
    /// once the battle's movie is loaded; the fight's result handed over, as the fight's end does.
    void enterScene(MainScreen::WindowScene scene);
    /// The catalogue's window opened, and joined to the group where it opens (else its name to
    /// `unopened`).
    void openInto(Group& group, const MainScreen::WindowEntry& entry, std::vector<std::string>& unopened);
    /// The scene's catalogue windows that open in it (the names of the others in `unopened`).
    Group openScene(MainScreen::WindowScene scene, std::vector<std::string>& unopened);
    /// The windows shut by a delivery opened again, then the screen and each window on each of its
    /// tabs drawn.
    void drawGroup(const Group& group);
};

void HostileWindows::sweepCatalogue(bool exclusiveOnes) {
    using MainScreen::WindowOpening;
    const std::vector<Kind>& kinds = registeredKinds();
    KindDelivery deliver(sent);
    std::vector<Amf> servedBodies;
    for (const Kind& kind : kinds) servedBodies.push_back(kind.body);
    std::vector<std::vector<Amf>> hostileBodies;
    for (const Extreme& extreme : extremes()) hostileBodies.push_back(allFieldsAt(extreme));
    // Every window meets the same deliveries: their messages are made once.
    KindDelivery::Messages served = KindDelivery::prepare(servedBodies);
    std::vector<KindDelivery::Messages> hostile;
    for (const std::vector<Amf>& bodies : hostileBodies) hostile.push_back(KindDelivery::prepare(bodies));
    Group group;
    std::vector<std::string> unopened;
    int swept = 0;
    // The screen draws every open window on its shown tab; each other tab is clicked and its
    // window drawn.
    const auto drawGroup = [&] {
        drawScreen();
        for (const auto& [entry, window] : group) {
            if (!window->isOpen()) continue;
            SCOPED_TRACE(entry->name);
            for (const auto& tab : MainScreen::windowTabs(*window)) {
                if (tab->isSelected() || !tab->isInteractive()) continue;
                tab->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
                runFrame();
                drawWidget(*window);
            }
        }
    };
    const auto sweepGroup = [&] {
        if (group.empty()) return;
        std::string names;
        for (const auto& member : group) names += std::string(member.first->name) + " ";
        if (tracing()) std::fprintf(stderr, "hostile: windows %s\n", names.c_str());
        // A kind may open a window that closes the one swept (a player's data, a trade): it opens
        // again, as the player would open it.
        const auto reopen = [&] {
            for (const auto& [entry, window] : group)
                if (!window->isOpen() && entry->opening != WindowOpening::Hud) openEntry(*gui, *entry);
            runFrame();
        };
        HeapBound heap("the deliveries to the windows");
        {
            SCOPED_TRACE("as served in " + names);
            deliver(served);
            reopen();
            drawGroup();
            heap.check("every kind as served in " + names);
        }
        for (std::size_t x = 0; x < extremes().size(); ++x) {
            SCOPED_TRACE(std::string("every field = ") + extremes()[x].name + " in " + names);
            deliver(hostile[x]);
            reopen();
            drawGroup();
            heap.check(std::string("every field = ") + extremes()[x].name + " in " + names);
            if (::testing::Test::HasFatalFailure()) return;
        }
        if (std::getenv("QM_HOSTILE_MEMORY"))
            std::fprintf(stderr, "hostile memory: %s grew at most %.1f MB past its first delivery\n", names.c_str(),
                         heap.most());
        for (const auto& member : group)
            if (member.first->opening != WindowOpening::Hud && member.second->isOpen()) member.second->close();
        runFrames();
        reportMemory(names.c_str());
        swept += static_cast<int>(group.size());
        group.clear();
    };
    std::vector<const MainScreen::WindowEntry*> exclusives;
    for (const MainScreen::WindowEntry& entry : MainScreen::windowCatalogue()) {
        if (entry.scene != MainScreen::WindowScene::World || entry.opening == WindowOpening::Site ||
            entry.opening == WindowOpening::Lobby)
            continue;
        auto slotWindow = entry.slot != 0 ? gui->getSlotWidget(entry.slot) : nullptr;
        if (slotWindow && slotWindow->hasFlags(GUIWidget::kFlagExclusive))
            exclusives.push_back(&entry);
        else if (!exclusiveOnes)
            openInto(group, entry, unopened);
    }
    if (exclusiveOnes) {
        for (const MainScreen::WindowEntry* entry : exclusives) {
            openInto(group, *entry, unopened);
            sweepGroup();
            if (::testing::Test::HasFatalFailure()) return;
        }
    } else {
        sweepGroup();
    }
    if (tracing()) {
        std::string names;
        for (const std::string& name : unopened) names += name + " ";
        std::fprintf(stderr, "hostile: %d windows swept; not opened: %s\n", swept, names.c_str());
    }
    EXPECT_GT(swept, exclusiveOnes ? 10 : 40);
    reportMemory("end");
}

// Every served table stored again (the tables it replaces freed at once, not on the resource
// worker's time) while every window of the catalogue exists: after each was made and closed, then
// while the windows that stay open together are open, then while each exclusive one is. Right
// after each store, before any frame, every event and reply kind arrives as served, as the bus's
// flush follows the resource manager's tick in the game's frame: what a window does on an event it
// does before it could make itself anew. Then each is drawn, on each of its tabs. The sanitizer
// halts on a read of a freed record.
TEST_F(HostileWindows, EveryOneWhileEveryTableIsStoredAgain) {
    using MainScreen::WindowOpening;
    const std::vector<Kind>& kinds = registeredKinds();
    std::vector<Amf> servedBodies;
    for (const Kind& kind : kinds) servedBodies.push_back(kind.body);
    KindDelivery deliver(sent);
    KindDelivery::Messages served = KindDelivery::prepare(servedBodies);
    const auto storeAgain = [&] {
        for (const auto& entry : servedTables()) storeTable(entry.first);
        ResourceManager::getInstance()->reset();
        deliver(served);
    };
    const auto drawOnEveryTab = [this](const MainScreen::WindowEntry& entry, GUIWidget& window) {
        SCOPED_TRACE(entry.name);
        drawScreen();
        for (const auto& tab : MainScreen::windowTabs(window)) {
            if (!window.isOpen() || tab->isSelected() || !tab->isInteractive()) continue;
            tab->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
            runFrame();
            drawWidget(window);
        }
    };
    std::vector<const MainScreen::WindowEntry*> together;
    std::vector<const MainScreen::WindowEntry*> exclusives;
    for (const MainScreen::WindowEntry& entry : MainScreen::windowCatalogue()) {
        if (entry.scene != MainScreen::WindowScene::World || entry.opening == WindowOpening::Site ||
            entry.opening == WindowOpening::Lobby)
            continue;
        auto slotWindow = entry.slot != 0 ? gui->getSlotWidget(entry.slot) : nullptr;
        (slotWindow && slotWindow->hasFlags(GUIWidget::kFlagExclusive) ? exclusives : together).push_back(&entry);
    }
    const auto close = [this](const MainScreen::WindowEntry& entry, const std::shared_ptr<GUIWidget>& window) {
        if (window && window->isOpen() && entry.opening != WindowOpening::Hud) window->close();
        runFrames();
    };
    // Made and closed: the windows keep what they read until they open again.
    for (const auto* group : {&together, &exclusives})
        for (const MainScreen::WindowEntry* entry : *group) {
            auto window = openEntry(*gui, *entry);
            runFrames();
            close(*entry, window);
        }
    storeAgain();
    int drawn = 0;
    std::vector<std::pair<const MainScreen::WindowEntry*, std::shared_ptr<GUIWidget>>> open;
    for (const MainScreen::WindowEntry* entry : together)
        if (auto window = openEntry(*gui, *entry)) open.emplace_back(entry, window);
    runFrames();
    storeAgain();
    for (const auto& [entry, window] : open) {
        drawOnEveryTab(*entry, *window);
        ++drawn;
    }
    for (const auto& [entry, window] : open) close(*entry, window);
    for (const MainScreen::WindowEntry* entry : exclusives) {
        auto window = openEntry(*gui, *entry);
        if (!window) continue;
        runFrames();
        storeAgain();
        drawOnEveryTab(*entry, *window);
        ++drawn;
        close(*entry, window);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(drawn, 50);
}

/// The key of the first served record of the table, as an id; 0 when the table has none.
int firstServedId(const std::string& table) {
    const Served record = servedRecord(table);
    return record.key.empty() ? 0 : idOf(record.key);
}

// The windows a call opens with a served record of its own (a farm point, a mine, a sub-location,
// a collection to buy, a location's preloader, recommended slots, an offer, a game, a chest, a
// link, a ship), each opened as its caller does, then every served table stored again and every
// kind delivered at once, then the window drawn on each of its tabs and closed. The sanitizer
// halts on a read of a freed record.
TEST_F(HostileWindows, TheOnesACallOpensWhileEveryTableIsStoredAgain) {
    const std::vector<Kind>& kinds = registeredKinds();
    std::vector<Amf> servedBodies;
    for (const Kind& kind : kinds) servedBodies.push_back(kind.body);
    KindDelivery deliver(sent);
    KindDelivery::Messages served = KindDelivery::prepare(servedBodies);
    deliver(served);
    runFrames();
    World* world = World::getInstance();
    const int farmPoint = firstServedId("farmPoints");
    const int slot = firstServedId("slots");
    struct Call {
        const char* window;
        std::function<void()> open;
    };
    const std::vector<Call> calls = {
        {"farmSeedWindow", [&] { if (const FarmPoint* p = world->getFarmPoint(farmPoint)) gui->openFarmSeedWindow(*p); }},
        {"netWindow", [&] { if (const FarmPoint* p = world->getFarmPoint(farmPoint)) gui->openNetWindow(*p); }},
        {"minerWindow", [&] { gui->openMinerWindow(firstServedId("farmPointGroups")); }},
        {"subAreaWindow", [&] { gui->openSubAreaWindow(firstServedId("subareas"), 0); }},
        {"areaPreloader", [&] {
             if (const AreaPreloader* p = world->getAreaPreloader(firstServedId("areaPreloaders")))
                 gui->openAreaPreloader(nullptr, *p);
         }},
        {"recItemsWindow", [&] {
             if (const Slot* s = world->getSlot(slot)) gui->openRecommendedItems({s});
         }},
        {"collectionBuyWindow", [&] {
             if (const Template::Collection* c = world->getCollection(firstServedId("collections")))
                 gui->openCollectionBuyWindow(std::make_shared<CollectionBuyController>(*c));
         }},
        {"teleportDialog", [&] { gui->openTeleportDialog(firstServedId("areas"), farmPoint, PropertyBag()); }},
        {"npcActionWindow", [&] { gui->openNpcActionWindow(firstServedId("npcActions")); }},
        {"miniGameWindow", [&] { gui->openMiniGame(firstServedId("minigames")); }},
        {"chest", [&] { gui->openChest(firstServedId("houses"), false); }},
        {"linkConfirmWindow", [&] { gui->openAreaLinkConfirm(firstServedId("areaLinks"), PropertyBag()); }},
        {"shipInfoWindow", [&] { gui->openShipInfo(firstServedId("shipTpls"), std::string()); }},
    };
    int drawn = 0;
    std::string unopened;
    for (const Call& call : calls) {
        SCOPED_TRACE(call.window);
        call.open();
        runFrames();
        const MainScreen::WindowEntry* entry = MainScreen::findWindowEntry(call.window);
        ASSERT_NE(entry, nullptr);
        auto window = gui->getSlotWidget(entry->slot);
        if (!window || !window->isOpen()) {
            unopened += std::string(call.window) + " ";
            continue;
        }
        for (const auto& table : servedTables()) storeTable(table.first);
        ResourceManager::getInstance()->reset();
        deliver(served);
        drawScreen();
        for (const auto& tab : MainScreen::windowTabs(*window)) {
            if (!window->isOpen() || tab->isSelected() || !tab->isInteractive()) continue;
            tab->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
            runFrame();
            drawWidget(*window);
        }
        if (window->isOpen()) window->close();
        runFrames();
        ++drawn;
        if (::testing::Test::HasFatalFailure()) return;
    }
    if (tracing()) std::fprintf(stderr, "hostile: %d call windows drawn; not opened: %s\n", drawn, unopened.c_str());
    EXPECT_GE(drawn, 8) << "not opened: " << unopened;
}

TEST_F(HostileWindows, ThoseThatStayOpenTogetherWithEveryKindAtEachExtreme) {
    sweepCatalogue(false);
}

TEST_F(HostileWindows, EachExclusiveOneWithEveryKindAtEachExtreme) {
    sweepCatalogue(true);
}

// ---- the fight's and the sea's scenes -----------------------------------------------------------

/// The shapes the kinds of the fight's and the sea's scenes are read with, over the shared members:
/// a sea battle's state and its next round (the player's team, the round, both ships' hull points,
/// holes and shells, the round's fires and burns), and a result of the fight the screen shows
/// (its drops, and injuries under keys up to the top of int).
std::map<std::string, Amf> sceneSamples() {
    const Amf hp = object({{"1", 800}, {"2", 600}});
    const Amf holes = object({{"1", object({{"0", 1}, {"1", 2}})}, {"2", object({{"0", 3}})}});
    const Amf fire = object({{"part", 1}, {"dmg", 50}, {"roleIndex", 0}, {"holes", object({{"1", 2}})}});
    const Amf state = object({{"id", 31},
                              {"started", 1},
                              {"finished", 0},
                              {"round", 2},
                              {"newRoundTime", 1.7e9 + 30.0},
                              {"team", 1},
                              {"phaseId", 1},
                              {"roleIndex", 0},
                              {"shipMaxHp", 1000},
                              {"shipHp", hp},
                              {"holes", holes},
                              {"ammo", object({{"1001", object({{"1", 5}})}})}});
    Amf round = state;
    round["round"] = 3;
    round["fires"] = object({{"1", object({{"0", fire}})}, {"2", object({{"0", fire}})}});
    round["dots"] = object({{"1", 10}, {"2", 20}});
    Amf results = kindSamples().at("fightResults");
    results["fightId"] = "f1";
    const Amf injury = object({{"id", 7}, {"injuryId", 3}, {"initNick", "Волк"}});
    results["injuries"] = object({{"7", injury}, {"2147483647", injury}});
    results["appliedInjuries"] = object({{"7", injury}, {"2147483647", injury}});
    // The clan's record as its own event brings it, with the month's deposits.
    const Amf clanInfo = object({{"limits", object({{"money", object({{"1", 100}, {"2", 10}})}})}});
    return {{"seaFightState", state}, {"seaFightNewRound", round}, {"fightResults", results}, {"clanInfo", clanInfo}};
}

/// Every registered kind's body, with the scenes' shapes.
const std::vector<Amf>& sceneBodies() {
    static const std::vector<Amf> bodies = [] {
        const std::map<std::string, Amf> samples = sceneSamples();
        std::vector<Amf> out;
        for (const Kind& kind : registeredKinds()) {
            Amf body = kind.body;
            const auto sample = samples.find(kind.name);
            if (sample != samples.end())
                for (const auto& [key, value] : sample->second.members()) body[key] = value;
            // The clan with the month's deposits into its treasury.
            if (body.hasKey("clan") && body["clan"].isArray())
                body["clan"]["limits"] = object({{"money", object({{"1", 100}, {"2", 10}})}});
            out.push_back(std::move(body));
        }
        return out;
    }();
    return bodies;
}

const Amf& sceneBody(const std::string& name) {
    const std::vector<Kind>& kinds = registeredKinds();
    for (std::size_t k = 0; k < kinds.size(); ++k)
        if (!kinds[k].reply && kinds[k].name == name) return sceneBodies()[k];
    static const Amf kNone;
    return kNone;
}

/// A member that names a served record ("id", "itemTplId", "areaId"...), not an amount.
bool isReference(const std::string& name) {
    return name == "id" || (name.size() > 2 && name.compare(name.size() - 2, 2, "Id") == 0);
}

/// The bodies with every numeric field at the extreme; with `amountsOnly`, the references to
/// served records stay as served, so that a kept record and its change meet on the same record.
std::vector<Amf> bodiesAt(const std::vector<Amf>& served, const Extreme& extreme, bool amountsOnly) {
    std::vector<Amf> bodies;
    for (const Amf& body : served) {
        Amf out = body;
        std::vector<Path> fields;
        Path at;
        collectFields(body, at, false, fields);
        for (const Path& field : fields)
            if (!amountsOnly || !isReference(field.back())) putExtreme(out, field, extreme);
        bodies.push_back(std::move(out));
    }
    return bodies;
}

void HostileWindows::enterScene(MainScreen::WindowScene scene) {
    using MainScreen::WindowScene;
    if (scene == WindowScene::Fight) {
        FightModel* fight = FightModel::getInstance();
        if (gui->getState() != MainGUI::kStateFight || fight->getId() != "f1") {
            deliver({event("fightState", sceneBody("fightState"))});
            // The fight's queue runs the state once the commands before it are done.
            for (int frame = 0; frame < 20 && fight->getId() != "f1"; ++frame) {
                CommandsManager::getInstance()->update(0.5f);
                flush();
            }
            EXPECT_EQ(fight->getId(), "f1") << "the fight state was not read";
            if (gui->getState() != MainGUI::kStateFight) gui->setState(MainGUI::kStateFight);
            flush();
        }
        // The result of the fight the screen shows, as the end of a battleground's fight hands it.
        if (!user()->getFightResults().find("f1").getEmpty()) user()->getFightResults().showNow("f1");
    } else {
        SeaFightModel* sea = SeaFightModel::getInstance();
        if (sea->getThird() == 0) {
            // A battle's state waits for every queue: none holds a command of the battle left.
            CommandsManager::getInstance()->clear();
            deliver({event("seaFightState", sceneBody("seaFightState"))});
            for (int frame = 0; frame < 20 && sea->getThird() == 0; ++frame) {
                CommandsManager::getInstance()->update(0.5f);
                flush();
            }
            EXPECT_NE(sea->getThird(), 0) << "the sea battle's state was not read";
        }
        if (!sea->isSceneReady()) sea->onSceneReady();
    }
    flush();
}

void HostileWindows::openInto(Group& group, const MainScreen::WindowEntry& entry, std::vector<std::string>& unopened) {
    auto window = openEntry(*gui, entry);
    runFrames();
    if (window && window->isOpen())
        group.emplace_back(&entry, window);
    else
        unopened.push_back(entry.name);
}

HostileWindows::Group HostileWindows::openScene(MainScreen::WindowScene scene, std::vector<std::string>& unopened) {
    Group group;
    for (const MainScreen::WindowEntry& entry : MainScreen::windowCatalogue())
        if (entry.scene == scene) openInto(group, entry, unopened);
    return group;
}

void HostileWindows::drawGroup(const Group& group) {
    using MainScreen::WindowOpening;
    for (const auto& [entry, window] : group)
        if (!window->isOpen() && entry->opening != WindowOpening::Hud) openEntry(*gui, *entry);
    runFrame();
    drawScreen();
    for (const auto& [entry, window] : group) {
        if (!window->isOpen()) continue;
        SCOPED_TRACE(entry->name);
        drawWidget(*window);
        for (const auto& tab : MainScreen::windowTabs(*window)) {
            if (tab->isSelected() || !tab->isInteractive()) continue;
            tab->postUiEvent(GUIWidget::kUiClicked, UiEventPoint{});
            runFrame();
            drawWidget(*window);
        }
    }
}

/// The event kinds the fight's commands manager makes a command of (its own table of the fights',
/// the battlegrounds' and the sea battles' events): the scenes' own messages bring them.
const std::vector<bool>& fightKinds() {
    static const std::vector<bool> mask = [] {
        const std::vector<Kind>& kinds = registeredKinds();
        std::vector<bool> out(kinds.size(), false);
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const events::EventEntry* entry = kinds[k].reply ? nullptr : events::findEvent(kinds[k].name);
            if (!entry) continue;
            out[k] = CommandsManager::getInstance()->createCommand(kinds[k].name, entry->create(kinds[k].body),
                                                                  nullptr) != nullptr;
        }
        return out;
    }();
    return mask;
}

/// One delivery of a scene sweep: every kind in one message (and the replies), then each of the
/// fight's own events in a message of its own, as the server sends a fight's.
struct SceneMessages {
    KindDelivery::Messages all;
    std::vector<KindDelivery::Messages> fight;
};

SceneMessages sceneMessages(const std::vector<Amf>& bodies, const std::vector<bool>* only = nullptr) {
    SceneMessages out{KindDelivery::prepare(bodies, only), {}};
    const std::vector<bool>& fight = fightKinds();
    for (std::size_t k = 0; k < fight.size(); ++k) {
        if (!fight[k] || (only && !(*only)[k])) continue;
        std::vector<bool> one(fight.size(), false);
        one[k] = true;
        out.fight.push_back(KindDelivery::prepare(bodies, &one));
    }
    return out;
}

/// The kinds' messages, then each of the fight's own on queues that hold no command of the ones
/// before (each of those waits for a scene this fixture does not play), the queues run a few
/// frames on after each.
void deliverScene(KindDelivery& deliver, SceneMessages& messages) {
    deliver(messages.all);
    for (KindDelivery::Messages& own : messages.fight) {
        CommandsManager::getInstance()->clear();
        deliver(own);
        for (int frame = 0; frame < 2; ++frame) {
            CommandsManager::getInstance()->update(0.5f);
            Model::getInstance()->flush();
        }
    }
}

void HostileWindows::sweepScene(MainScreen::WindowScene scene) {
    const std::vector<Amf>& servedBodies = sceneBodies();
    KindDelivery deliver(sent);
    const auto deliverKinds = [&](SceneMessages& messages) { deliverScene(deliver, messages); };
    SceneMessages served = sceneMessages(servedBodies);
    std::vector<std::vector<Amf>> hostileBodies;
    for (const Extreme& extreme : extremes()) hostileBodies.push_back(bodiesAt(servedBodies, extreme, false));
    std::vector<SceneMessages> hostile;
    for (const std::vector<Amf>& bodies : hostileBodies) hostile.push_back(sceneMessages(bodies));
    CommandsManager::getInstance()->clear();
    enterScene(scene);
    std::vector<std::string> unopened;
    const Group group = openScene(scene, unopened);
    std::string names;
    for (const auto& member : group) names += std::string(member.first->name) + " ";
    if (tracing()) {
        std::string others;
        for (const std::string& name : unopened) others += name + " ";
        std::fprintf(stderr, "hostile: scene windows %s; not opened: %s\n", names.c_str(), others.c_str());
    }
    {
        SCOPED_TRACE("as served in " + names);
        deliverKinds(served);
        enterScene(scene);
        drawGroup(group);
    }
    for (std::size_t x = 0; x < extremes().size(); ++x) {
        SCOPED_TRACE(std::string("every field = ") + extremes()[x].name + " in " + names);
        deliverKinds(hostile[x]);
        enterScene(scene);
        drawGroup(group);
        if (tracing())
            std::fprintf(stderr, "hostile: sea round %d, started %d, scene %d; fight %s\n",
                         SeaFightModel::getInstance()->getRound(), SeaFightModel::getInstance()->getThird(),
                         SeaFightModel::getInstance()->isSceneReady() ? 1 : 0, FightModel::getInstance()->getId().c_str());
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GE(group.size(), 2u) << "the scene's windows did not open";
    reportMemory("end");
}

// The windows of the fight's scene (the opponent's portrait, the fight's HUD, the fight's results)
// in a duel, and of the sea's (the battle's HUD with its fleet bar, the ship's boosts, the shells,
// the ships near) in a sea battle, open while every event and reply kind is delivered as served and
// then with all numeric fields of every body at each extreme at once; the scene entered again
// whenever a delivery left it.
TEST_F(HostileWindows, TheFightScenesWindowsWithEveryKindAtEachExtreme) {
    sweepScene(MainScreen::WindowScene::Fight);
}

TEST_F(HostileWindows, TheSeaScenesWindowsWithEveryKindAtEachExtreme) {
    sweepScene(MainScreen::WindowScene::Sea);
}

// The sea's two status windows, which the screen shows from the player's state on the location
// (MainGUI::refreshLocationStatus), never in a running sea battle: the battle's status while the
// sea battleground waits in its crew-gathering phase for the battle to start, and the voyage's
// status while the player's crew sails its ship. Each state is entered on the real road (the
// battleground's record through the fight's commands, the dock and the crew's party in server
// events), then every kind is delivered as served and with all numeric fields of every body at
// each extreme at once; the state is entered again after each delivery (the kinds end it: a
// battle's state starts the battle), its own records' amounts at the same extreme, and the window
// drawn.
TEST_F(HostileWindows, TheSeaStatusWindowsWithEveryKindAtEachExtreme) {
    const Served phase =
        servedRecord("bgPhases", [](const Amf& r) { return r.get("panelType").toString() == "seaFightPanel"; });
    ASSERT_FALSE(phase.key.empty()) << "no served battleground phase shows the sea battle's panel";
    const int crewTpl = served("seaportSettings").get("partyTplId").toInt();
    ASSERT_NE(crewTpl, 0) << "the served seaport names no crew party template";
    const int shipTpl = firstServedId("shipTpls");
    const Amf* sailing = served("seaportSettings").get("shipStates").find("Sailing");
    ASSERT_TRUE(sailing) << "the served seaport names no sailing state";
    const int sailingState = sailing->toInt();
    const auto leaveFight = [this] {
        CommandsManager::getInstance()->clear();
        FightModel::getInstance()->reset();
        SeaFightModel::getInstance()->reset();
        if (gui->getState() != MainGUI::kStateWorld) gui->setState(MainGUI::kStateWorld);
        flush();
    };
    const auto refreshStatus = [] {
        Model::getInstance()->post(BusEvent::kLocationStatusChanged, {});
        flush();
    };
    // The state's own records: the amounts at the extreme (none as served), the references and
    // the ship's sailing state as served, so that the state holds.
    const auto amountsAt = [](Amf record, const Extreme* extreme, std::initializer_list<const char*> amounts) {
        if (extreme)
            for (const char* amount : amounts) record[amount] = extreme->value;
        return record;
    };
    struct State {
        const char* window;
        std::function<void(const Extreme*)> enter;
    };
    const std::vector<State> states = {
        {"seaFightStatus",
         [&](const Extreme* extreme) {
             leaveFight();
             deliver({event("bgInfo", amountsAt(object({{"tplId", firstServedId("bgTpls")},
                                                         {"phaseId", idOf(phase.key)},
                                                         {"team", 1},
                                                         {"phaseFinishTime", kNow + 300.0},
                                                         {"winnerTeam", 0}}),
                                                 extreme, {"phaseFinishTime", "winnerTeam"}))});
             for (int frame = 0; frame < 20 && !user()->isInSeaFightBattleground(); ++frame) {
                 CommandsManager::getInstance()->update(0.5f);
                 flush();
             }
             EXPECT_TRUE(user()->isInSeaFightBattleground()) << "the battleground's record was not read";
             refreshStatus();
         }},
        {"seaJourneyStatus",
         [&](const Extreme* extreme) {
             leaveFight();
             user()->setBattleground(BgVO());
             const Amf ship = amountsAt(object({{"id", "s1"},
                                                {"shipTplId", shipTpl},
                                                {"state", sailingState},
                                                {"stateStart", kNow - 60.0},
                                                {"stateFinish", kNow + 600.0},
                                                {"pauseTime", kNow - 30.0},
                                                {"durability", 80},
                                                {"holderFullness", 3}}),
                                        extreme, {"stateStart", "stateFinish", "pauseTime", "durability", "holderFullness"});
             deliver({event("dockInfo", object({{"id", 1}, {"ships", object({{"s1", ship}})}})),
                      userInfo({{"party", object({{"id", "s1"}, {"tplId", crewTpl}})}})});
             EXPECT_EQ(user()->getPartyShipId(), "s1") << "the crew's party and its ship were not read";
             refreshStatus();
         }},
    };
    const std::vector<Amf>& servedBodies = sceneBodies();
    KindDelivery deliverKinds(sent);
    KindDelivery::Messages asServed = KindDelivery::prepare(servedBodies);
    std::vector<std::vector<Amf>> hostileBodies;
    for (const Extreme& extreme : extremes()) hostileBodies.push_back(bodiesAt(servedBodies, extreme, false));
    std::vector<KindDelivery::Messages> hostile;
    for (const std::vector<Amf>& bodies : hostileBodies) hostile.push_back(KindDelivery::prepare(bodies));
    for (const State& state : states) {
        SCOPED_TRACE(state.window);
        const MainScreen::WindowEntry* entry = MainScreen::findWindowEntry(state.window);
        ASSERT_NE(entry, nullptr);
        auto window = gui->getSlotWidget(entry->slot);
        ASSERT_TRUE(window);
        state.enter(nullptr);
        runFrames();
        ASSERT_TRUE(window->isOpen()) << state.window << " did not open in its state";
        const Group group = {{entry, window}};
        deliverKinds(asServed);
        state.enter(nullptr);
        drawGroup(group);
        for (std::size_t x = 0; x < extremes().size(); ++x) {
            SCOPED_TRACE(std::string("every field = ") + extremes()[x].name);
            deliverKinds(hostile[x]);
            state.enter(&extremes()[x]);
            EXPECT_TRUE(window->isOpen()) << state.window << " did not open again";
            drawGroup(group);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// ---- kept records and their changes -------------------------------------------------------------

/// The served tables that are one record (settings: numbers at their top, not records by id),
/// with every amount at the extreme.
std::vector<std::pair<std::string, Amf>> settingsAt(const Extreme& extreme) {
    std::vector<std::pair<std::string, Amf>> out;
    for (const auto& [key, table] : servedTables()) {
        bool record = false;
        for (const auto& [name, member] : table.members())
            record = record || member.kind == AmfKind::Integer || member.kind == AmfKind::Double;
        if (!record) continue;
        Amf at = table;
        std::vector<Path> fields;
        Path path;
        collectFields(table, path, false, fields);
        for (const Path& field : fields)
            if (!isReference(field.back())) putExtreme(at, field, extreme);
        out.emplace_back(key, std::move(at));
    }
    return out;
}

void HostileWindows::sweepStates(MainScreen::WindowScene scene) {
    using MainScreen::WindowScene;
    const std::vector<Kind>& kinds = registeredKinds();
    const std::vector<Amf>& servedBodies = sceneBodies();
    std::vector<KindDelivery::Messages> records;
    std::vector<SceneMessages> others;
    // The extremes that differ as the readers keep them: an infinity reads as the largest finite
    // magnitude does, 2^53 as the top of int does for an int and as 1e308 does for a double (each
    // clamped to its bound, a double to the client's limit).
    std::vector<const Extreme*> values;
    for (const Extreme& extreme : extremes()) {
        const double magnitude = std::fabs(extreme.value.toDouble());
        if (!std::isinf(magnitude) && !(magnitude > INT_MAX && magnitude < 1e300)) values.push_back(&extreme);
    }
    std::vector<std::vector<Amf>> bodies;
    for (const Extreme* extreme : values) bodies.push_back(bodiesAt(servedBodies, *extreme, true));
    // The player's record alone (the record every other kind changes), then the other kinds: the
    // first values each of them keeps, then each of them changing what is kept.
    std::vector<bool> player(kinds.size(), false), rest(kinds.size(), true);
    for (std::size_t k = 0; k < kinds.size(); ++k)
        if (!kinds[k].reply && kinds[k].name == "userInfo") {
            player[k] = true;
            rest[k] = false;
        }
    KindDelivery deliver(sent);
    // The changes: every event but the record, and the replies to the commands the screen sends
    // (a reply of the client's own command table met alone, such as the entering command's after
    // a new login, starts the session over rather than change what it keeps).
    std::vector<bool> events = rest;
    for (std::size_t k = 0; k < kinds.size(); ++k) events[k] = rest[k] && !kinds[k].reply;
    // An event that ends what the record keeps (its clan dissolved) changes nothing of it: after
    // the record, each event is delivered alone once, and those that leave the player without the
    // record's clan are left out.
    std::size_t playerKind = 0;
    for (std::size_t k = 0; k < kinds.size(); ++k)
        if (player[k]) playerKind = k;
    const int clanId = servedBodies[playerKind].get("clan").get("id").toInt();
    std::string ending;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (!events[k]) continue;
        std::vector<bool> one(kinds.size(), false);
        one[k] = true;
        deliver(servedBodies, &player);
        deliver(servedBodies, &one);
        if (user()->getClanId() == clanId) continue;
        events[k] = rest[k] = false;
        ending += kinds[k].name + " ";
    }
    if (tracing()) std::fprintf(stderr, "hostile: events that end the record's clan: %s\n", ending.c_str());
    CommandsManager::getInstance()->clear();
    std::vector<SceneMessages> changes;
    for (const std::vector<Amf>& at : bodies) {
        records.push_back(KindDelivery::prepare(at, &player));
        others.push_back(sceneMessages(at, &rest));
        changes.push_back(sceneMessages(at, &events));
    }
    std::vector<std::vector<std::pair<std::string, Amf>>> settings;
    for (const Extreme* extreme : values) settings.push_back(settingsAt(*extreme));
    const bool fight = scene == WindowScene::Fight;
    const auto deliverKinds = [&](SceneMessages& messages) {
        if (fight)
            deliverScene(deliver, messages);
        else
            deliver(messages.all);
    };
    const auto enter = [&] {
        if (fight) enterScene(scene);
    };
    Group group;
    if (fight) {
        CommandsManager::getInstance()->clear();
        enterScene(scene);
        std::vector<std::string> unopened;
        group = openScene(scene, unopened);
    } else {
        // The chest of the clan's main house, as its link in the house opens it.
        const MainScreen::WindowEntry* chest = MainScreen::findWindowEntry("chest");
        ASSERT_NE(chest, nullptr);
        deliver(servedBodies, &player);
        gui->openChest(served("clanSettings").get("mainHouseId").toInt(), false);
        runFrames();
        auto window = gui->getSlotWidget(chest->slot);
        ASSERT_TRUE(window && window->isOpen()) << "the clan's chest did not open";
        group.emplace_back(chest, window);
    }
    int pairs = 0;
    for (std::size_t first = 0; first < values.size(); ++first)
        for (std::size_t then = 0; then < values.size(); ++then) {
            SCOPED_TRACE(std::string("kept = ") + values[first]->name + ", then = " + values[then]->name);
            for (const auto& [key, table] : settings[first]) AmfLoader::storeTable(key, Amf(table));
            deliver(records[first]);
            deliverKinds(others[first]);
            enter();
            drawGroup(group);
            deliverKinds(changes[then]);
            enter();
            drawGroup(group);
            ++pairs;
            if (::testing::Test::HasFatalFailure()) return;
        }
    EXPECT_EQ(pairs, static_cast<int>(values.size() * values.size()));
    EXPECT_GE(group.size(), fight ? 2u : 1u) << "the scene's windows did not open";
    reportMemory("end");
}

// What the readers keep, met by what changes it: in the fight's scene with its windows open, the
// player's record, then every other event and reply kind of the client's name tables, with all
// amounts of every body at one extreme (the references to served records as served), then every
// event but the player's record, and the replies to the screen's commands, at each extreme, for
// every ordered pair of the extremes that differ as read: every kept amount (an attribute, a bag
// stack, a fight's drop shown beside the stack it joined) meets each change of it at each
// extreme, in both orders.
TEST_F(HostileWindows, WhatTheReadersKeepMetByEveryChangeAtEachExtreme) {
    sweepStates(MainScreen::WindowScene::Fight);
}

// The same in the world's scene, the settings records kept too, with the chest of the clan's
// main house open: the clan's treasury and the month's deposits against the settings' limit.
TEST_F(HostileWindows, WhatTheClanChestKeepsMetByEveryChangeAtEachExtreme) {
    sweepStates(MainScreen::WindowScene::World);
}

}  // namespace
}  // namespace qm::test
