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
// Set QM_HOSTILE_TRACE=1 to print each field before its values are played.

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
#include "game/account/CrossShard.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightModel.h"
#include "modules/location/BotObject2.h"
#include "modules/location/MapDescription.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/map/GUICatacombMap.h"
#include "modules/store/GUIAuction.h"
#include "records/AreaLink.h"
#include "records/AreaRecords.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "resources/AmfLoader.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "user/UserVO.h"
#include "world/World.h"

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

/// Plays the case with its inputs as served, then once for every extreme in every numeric field of
/// every input (the others as served), then each combination of puts. Returns the plays.
int sweep(const std::vector<Input>& inputs, const std::function<void(const std::vector<Amf>&)>& play,
          const std::vector<std::vector<Put>>& combinations = {}) {
    std::vector<Amf> values;
    for (const Input& input : inputs) values.push_back(input.value);
    int plays = 0;
    {
        SCOPED_TRACE("as served");
        play(values);
        ++plays;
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

class HostileRecords : public MainScreenToolkitTest {
protected:
    static constexpr double kNow = 1.7e9;

    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        ASSERT_GT(servedTables().size(), 100u) << "the generated content is missing";
        for (const auto& entry : servedTables()) storeTable(entry.first);
        Utils::setServerTimeFunction([] { return kNow; });
        CommandSender::setSendSink([this](const Amf& command, bool silent) {
            sent.push_back(command);
            const int seq = static_cast<int>(sent.size()) + 100;
            // The reply to the command finds it, as one to a command sent to the server does.
            CommandSender::getInstance()->addPending(seq, command, silent);
            return seq;
        });
        MainGUI::setAlertObserver([this](const std::string&, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>&, bool, bool) {
            alerts.push_back(text);
        });
        CrossShard::getInstance()->reset();
        user()->reset("init");
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
    }
    void TearDown() override {
        gui->setState(MainGUI::kStateTornDown);
        CommandsManager::getInstance()->clear();
        FightModel::getInstance()->reset();
        CommandSender::setSendSink(nullptr);
        MainGUI::setAlertObserver(nullptr);
        Utils::setServerTimeFunction(nullptr);
        user()->reset("init");
        World* world = World::getInstance();
        world->resetSession();
        for (const auto& entry : servedTables()) AmfLoader::storeTable(entry.first, Amf(AmfKind::Array));
        world->setSettings(Settings());
        CommandSender::destroyInstance();
        CrossShard::getInstance()->reset();
        MainScreenToolkitTest::TearDown();
    }

    static UserVO* user() { return World::getInstance()->getUserVO(); }
    static void flush() { Model::getInstance()->flush(); }

    /// The events as one server message on the real road.
    static void deliver(const std::vector<Amf>& events) {
        Amf list(AmfKind::Array);
        for (const Amf& event : events) list.append(event);
        CommandSender::getInstance()->onResponse(object({{"time", kNow}, {"events", list}}));
        flush();
    }
    static Amf event(const std::string& name, Amf fields) {
        fields["evt"] = name;
        return fields;
    }

    /// A few frames of the main screen (the fight's command queue and the widgets), then its
    /// whole drawing.
    void drawScreen() {
        for (int i = 0; i < 3; ++i) {
            CommandsManager::getInstance()->update(0.1f);
            flush();
            gui->update(0.1f);
        }
        flush();
        render(*gui, kScreenWidth, kScreenHeight);
    }
    /// The widget drawn alone, at its size within the screen's.
    void drawWidget(GUIWidget& widget) {
        widget.update(0.f);
        const int width = std::clamp(widget.getWidth(), 1, kScreenWidth);
        const int height = std::clamp(widget.getHeight(), 1, kScreenHeight);
        render(widget, width, height);
    }

    /// The player's state as the server's "userInfo" gives it: the level, money, skills and
    /// attributes, and the items (id -> template and counts by place).
    static Amf userInfo(const std::vector<std::pair<std::string, Amf>>& extra = {}) {
        Amf info = object({{"id", 1001},
                           {"nick", "Гость"},
                           {"level", 5},
                           {"exp", 120},
                           {"money", object({{"1", 5000}, {"2", 20}})},
                           {"skills", object({{"beltSize", 40}, {"moroksBeltSize", 10}, {"maxHp", 300}})},
                           {"attrs", object({{"farmExp", 3}})}});
        for (const auto& [key, value] : extra) info[key] = value;
        return event("userInfo", info);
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

    std::vector<Amf> sent;
    std::vector<std::string> alerts;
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
    });
    FightModel::getInstance()->removeListener(BusEvent::kFightStateRead, &reads);
    EXPECT_GT(plays, 50);
}

}  // namespace
}  // namespace qm::test
