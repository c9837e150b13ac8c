/*
 * Builds small SWF movies in memory with an assembler, loads them through the kit and checks what
 * is kept of their ActionScript blocks. A movie's DoABC tags fill one block, which holds the
 * parsed files, a flat record of instructions and a mark for mini-game content. Recording is a
 * state of that block: storing into a property named game turns it on, returnvoid turns it off,
 * and what lies between is recorded as mnemonics and operands. Other tests call the number reader,
 * the opcode table and the code walk directly. The last ones feed broken blocks, which must cost
 * the movie its block but not its loading.
 */
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <string>
#include <vector>

#include "tests/support/SwfWriter.h"
#include "effects/swf/kit/gameswf_abc.h"
#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/tests/KitTestSupport.h"

using namespace swftest;
using gameswf::abc_def;
using gameswf::recorded_value;
using Ins = AbcWriter::Ins;

namespace {

/// A movie whose one DoABC tag holds the block.
Bytes movieWithAbc(const Bytes& block, int code = 82) {
    SwfWriter w(64, 64, 24);
    w.doAbc(block, "test", 1, code);
    w.showFrame();
    return w.finish();
}

/// A block with one method body per entry, in order.
Bytes blockOf(const std::vector<std::vector<Ins>>& bodies, AbcWriter* writer = nullptr) {
    // Pass a writer when the bodies use raw indexes into its pools. The bodies are then added
    // behind the functions it already holds, and the indexes stay valid in the finished block.
    AbcWriter local;
    AbcWriter& abc = writer ? *writer : local;
    for (const auto& code : bodies) abc.function("", code);
    return abc.finish();
}

/// The block of an inline-loaded movie; null when it has none.
struct Loaded {
    // Held beside the bare block pointer so that the movie the block was taken from stays
    // referenced while a test reads it.
    gameswf::smart_ptr<gameswf::movie_def_impl> movie;
    abc_def* block = nullptr;
};
Loaded loadBlock(const Bytes& movie) {
    Loaded l;
    l.movie = load(movie);
    // An ASSERT cannot be used in a function that returns a value, so a failed load goes on from
    // here. The check below then leaves block null, and the caller's ASSERT_NE ends the test.
    EXPECT_TRUE(l.movie && l.movie->is_loaded());
    if (l.movie) l.block = l.movie->get_abc();
    return l;
}

/// The record as text: each item as kind:value.
std::vector<std::string> describe(const std::list<recorded_value>& record) {
    // The kind prefix keeps values apart that would print alike: a signed 3 becomes int:3 and an
    // unsigned one uint:3.
    struct visitor : boost::static_visitor<std::string> {
        std::string operator()(bool b) const { return std::string("bool:") + (b ? "true" : "false"); }
        std::string operator()(const std::string& s) const { return "string:" + s; }
        std::string operator()(int i) const { return "int:" + std::to_string(i); }
        std::string operator()(unsigned int u) const { return "uint:" + std::to_string(u); }
        // to_string prints six decimals, so 2.5 reads double:2.500000.
        std::string operator()(double d) const { return "double:" + std::to_string(d); }
    };
    std::vector<std::string> out;
    for (const recorded_value& v : record) out.push_back(boost::apply_visitor(visitor(), v));
    return out;
}

// Prefix that switches recording on. Recording starts behind the initproperty, so none of these
// three instructions appears in the expected records.
const std::vector<Ins> kStoreGame = {"getlocal_0", {"pushstring", {"x"}}, {"initproperty", {"game"}}};

// Takes the first list by value, so the shared prefix is copied and never changed.
std::vector<Ins> join(std::vector<Ins> a, const std::vector<Ins>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(AbcFormat, U30Table) {
    struct Case {
        Bytes bytes;
        bool ok;
        uint32_t value;
        std::size_t used;
    };
    // Each byte gives seven bits, lowest first, and its top bit announces another byte. So 0x80
    // 0x01 is 0 + (1 << 7) = 128, and four 0xFF with a final 0x03 give 28 one bits plus 3 << 28,
    // the largest 30-bit value.
    const std::vector<Case> cases = {
        {{0x7F}, true, 127, 1},
        {{0x80, 0x01}, true, 128, 2},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x03}, true, (1u << 30) - 1, 5},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x8F, 0x00}, false, 0, 0},  // a sixth byte announced
        {{0x80, 0x80}, false, 0, 0},                          // the bytes end first
        {{}, false, 0, 0},
    };
    for (const Case& c : cases) {
        // read_u30 moves this pointer forward, which is how the number of bytes used is measured
        // below.
        const uint8_t* p = c.bytes.data();
        uint32_t v = 0;
        EXPECT_EQ(gameswf::abc::read_u30(p, c.bytes.data() + c.bytes.size(), v), c.ok);
        // After a failed read only the return value is checked; the tests promise nothing about
        // the value or the pointer.
        if (c.ok) {
            EXPECT_EQ(v, c.value);
            EXPECT_EQ(static_cast<std::size_t>(p - c.bytes.data()), c.used);
        }
    }
}

TEST(AbcFormat, OpcodeTableMatchesTheAssemblerAndHoldsEachMnemonicOnce) {
    using namespace gameswf::abc;
    std::set<std::string> seen;
    int count = 0;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int code = 0; code < 256; ++code) {
        const opcode_info& op = get_opcode(static_cast<uint8_t>(code));
        // A null mnemonic marks a byte value that is no instruction.
        if (!op.mnemonic) continue;
        ++count;
        // The lookup by name can give back one code only, so a mnemonic held twice would break the
        // round trip for one of its codes.
        EXPECT_TRUE(seen.insert(op.mnemonic).second) << op.mnemonic;
        EXPECT_EQ(find_opcode(op.mnemonic), code);
        EXPECT_EQ(AbcWriter::opcode(op.mnemonic), code) << op.mnemonic;
    }
    // Without a lower bound, a table that lost its entries would pass the loop by skipping every
    // code.
    EXPECT_GE(count, 160);
    EXPECT_EQ(find_opcode("getlex"), 0x60);
    EXPECT_EQ(get_opcode(0x1B).operands[0], OP_LOOKUPSWITCH);
    EXPECT_EQ(get_opcode(0x46).operand_count, 2);
    EXPECT_EQ(get_opcode(0x46).operands[1], OP_ARG_COUNT);
    EXPECT_EQ(get_opcode(0xFF).mnemonic, nullptr);
}

TEST(AbcRecord, ConstructorCallOnTheGameIsRecordedExactly) {
    KitScope kit;
    const Loaded l = loadBlock(movieWithAbc(blockOf({join(kStoreGame, {"getlocal_0",
                                                                       {"getproperty", {"game"}},
                                                                       {"pushbyte", {3}},
                                                                       {"callpropvoid", {"addState", 1}},
                                                                       "returnvoid"})})));
    ASSERT_NE(l.block, nullptr);
    // Each instruction gives its mnemonic and then its operands, with names resolved to text. The
    // closing returnvoid ends recording and is not recorded itself.
    EXPECT_EQ(
        describe(l.block->m_recorded_code),
        (std::vector<std::string>{"string:getlocal_0", "string:getproperty", "string:game", "string:pushbyte",
                                  "int:3", "string:callpropvoid", "string:addState", "int:1"}));
    EXPECT_FALSE(l.block->m_recording);
    EXPECT_EQ(l.block->m_mini_game_unit, 0);
}

TEST(AbcRecord, ReturnValueLeavesRecordingOnIntoTheNextBodies) {
    KitScope kit;
    // The recording state belongs to the block, not to a method body. The returnvalue is recorded
    // but leaves the state on, so the second body is recorded from its first instruction up to its
    // returnvoid.
    const Loaded l = loadBlock(movieWithAbc(blockOf({
        join(kStoreGame, {"pushtrue", "returnvalue"}),
        {"pushfalse", "pop", "returnvoid"},
        {"pushnull", "returnvoid"},  // recording is off again
    })));
    ASSERT_NE(l.block, nullptr);
    EXPECT_EQ(describe(l.block->m_recorded_code),
              (std::vector<std::string>{"string:pushtrue", "string:returnvalue", "string:pushfalse",
                                        "string:pop"}));
}

TEST(AbcRecord, GetlexOfTheUnitSetsTheMarkGetpropertyDoesNot) {
    KitScope kit;
    const Loaded marked =
        loadBlock(movieWithAbc(blockOf({{{"getlex", {"MiniGameUnit_v1"}}, "pop", "returnvoid"}})));
    ASSERT_NE(marked.block, nullptr);
    EXPECT_EQ(marked.block->m_mini_game_unit, 1);
    // The mark does not depend on recording: nothing is stored into game here, so the record stays
    // empty while the mark is set.
    EXPECT_TRUE(marked.block->m_recorded_code.empty());
    const Loaded plain = loadBlock(
        movieWithAbc(blockOf({{"getlocal_0", {"getproperty", {"MiniGameUnit_v1"}}, "pop", "returnvoid"}})));
    ASSERT_NE(plain.block, nullptr);
    EXPECT_EQ(plain.block->m_mini_game_unit, 0);
}

TEST(AbcRecord, OperandKindsAreRecordedByTheTable) {
    KitScope kit;
    AbcWriter abc;
    const uint32_t inner = abc.function("inner", {"returnvoid"});
    const uint32_t ns = abc.packageNs("quillmoor");
    // Assembling the bodies still adds the name game to the pool, so the index keeps some distance
    // and lies past the end of the finished pool too.
    const uint32_t badName = abc.multinameCount() + 5;
    const uint32_t rtq = abc.rawMultiname({0x11});  // RTQNameL: no compile-time name
    const Loaded l =
        loadBlock(movieWithAbc(blockOf({join(kStoreGame, {{"pushbyte", {0xFF}},
                                                          {"pushdouble", {2.5}},
                                                          {"pushuint", {4000000000u}},
                                                          {"pushint", {-7}},
                                                          {"pushshort", {300}},
                                                          {"newfunction", {AbcWriter::Arg::raw(inner)}},
                                                          {"getproperty", {AbcWriter::Arg::raw(badName)}},
                                                          {"getproperty", {AbcWriter::Arg::raw(rtq)}},
                                                          {"pushnamespace", {AbcWriter::Arg::raw(ns)}},
                                                          {"getlocal", {2}},
                                                          {"newclass", {0}},
                                                          {"jump", {0}},
                                                          "returnvoid"})},
                                       &abc)));
    ASSERT_NE(l.block, nullptr);
    // What an operand leaves depends on its kind. The byte 0xFF is recorded unsigned as 255, and
    // 4000000000 does not fit an int, so it has to stay unsigned. A method operand gives a bool, a
    // name index outside the pool gives the bare index, and a name known only at run time gives
    // nothing. The operands of pushnamespace, getlocal and jump are read past without an entry,
    // while newclass records its index.
    EXPECT_EQ(describe(l.block->m_recorded_code), (std::vector<std::string>{"string:pushbyte",
                                                                            "int:255",
                                                                            "string:pushdouble",
                                                                            "double:2.500000",
                                                                            "string:pushuint",
                                                                            "uint:4000000000",
                                                                            "string:pushint",
                                                                            "int:-7",
                                                                            "string:pushshort",
                                                                            "int:300",
                                                                            "string:newfunction",
                                                                            "bool:true",
                                                                            "string:getproperty",
                                                                            "int:" + std::to_string(badName),
                                                                            "string:getproperty",
                                                                            "string:pushnamespace",
                                                                            "string:getlocal",
                                                                            "string:newclass",
                                                                            "int:0",
                                                                            "string:jump"}));
}

TEST(AbcRecord, LookupswitchIsSteppedOverWholeAndUnknownBytesOneByOne) {
    KitScope kit;
    // The switch operands are the default offset 0, the case count 2 and then count + 1 = 3
    // offsets. A walk that took the wrong length would read offset bytes as instructions, and they
    // would show up in the record. The two raw bytes are skipped singly, so pushnull is still
    // found at its place.
    const Loaded l =
        loadBlock(movieWithAbc(blockOf({join(kStoreGame, {{"lookupswitch", {0, 2, 1, 2, 3}},
                                                          "nop",
                                                          {".bytes", {0xFF, 0x00}},  // no instructions
                                                          "pushnull",
                                                          "returnvoid"})})));
    ASSERT_NE(l.block, nullptr);
    EXPECT_EQ(describe(l.block->m_recorded_code),
              (std::vector<std::string>{"string:lookupswitch", "string:nop", "string:pushnull"}));
}

TEST(AbcRecord, WalkStopsAtTheEndOfTheCodeInsideAnOperand) {
    using namespace gameswf;
    abc::abc_file file;
    abc_def block;
    // Set by hand because the walk is called directly and no code stores into game first. No code
    // below holds a returnvoid, so it stays on for all three.
    block.m_recording = true;
    // pushbyte without its byte; lookupswitch announcing more cases than bytes; pushstring's u30
    // cut short.
    const std::vector<Bytes> codes = {{0x24}, {0x1B, 0, 0, 0, 0x7F, 0, 0, 0}, {0x2C, 0x80}};
    for (const Bytes& code : codes) {
        block.m_recorded_code.clear();
        record_method_code(code.data(), code.size(), file, block);
        // The mnemonic stays in the record although its operand is cut off, and nothing follows
        // it.
        ASSERT_EQ(block.m_recorded_code.size(), 1u);
        EXPECT_EQ(boost::get<std::string>(block.m_recorded_code.front()), abc::get_opcode(code[0]).mnemonic);
    }
}

TEST(AbcBlock, MovieWithoutDoAbcHasNoBlockAndTag72FillsOne) {
    KitScope kit;
    const auto plain = load(qm::devcontent::swfLabelsMovie());
    ASSERT_TRUE(plain->is_loaded());
    // Without a DoABC tag the block is null, not an empty object, so callers must check it.
    EXPECT_EQ(plain->get_abc(), nullptr);
    const Loaded old = loadBlock(movieWithAbc(blockOf({{"getlocal_0", "returnvoid"}}), 72));
    ASSERT_NE(old.block, nullptr);
    EXPECT_EQ(old.block->m_files.size(), 1u);
}

TEST(AbcBlock, SecondDoAbcAddsItsClassesAndRecordsInTagOrder) {
    KitScope kit;
    AbcWriter first;
    // Ends with returnvalue on purpose: a returnvoid would switch recording off before the second
    // tag is read.
    first.function("", join(kStoreGame, {{"pushbyte", {1}}, "returnvalue"}));
    AbcWriter second;
    second.function("", {{"pushbyte", {2}}, "returnvoid"});
    AbcWriter::Class b;
    b.name = "quillmoor.test.Second";
    second.addClass(b);
    SwfWriter w(64, 64, 24);
    w.doAbc(first.finish(), "first");
    w.doAbc(second.finish(), "second");
    w.showFrame();
    const Loaded l = loadBlock(w.finish());
    ASSERT_NE(l.block, nullptr);
    ASSERT_EQ(l.block->m_files.size(), 2u);
    // Both start at -1, so an index left unset cannot pass for a real one.
    int file = -1, instance = -1;
    EXPECT_TRUE(l.block->find_class("quillmoor.test.Second", file, instance));
    EXPECT_EQ(file, 1);
    // Classes are found by their full name with the package; the short name alone does not match.
    EXPECT_FALSE(l.block->find_class("Second", file, instance));
    // Recording goes on from the first tag's body into the second tag's.
    EXPECT_EQ(describe(l.block->m_recorded_code),
              (std::vector<std::string>{"string:pushbyte", "int:1", "string:returnvalue", "string:pushbyte",
                                        "int:2"}));
}

TEST(AbcBlock, DemoMovieIsMarkedMiniGameContent) {
    KitScope kit;
    const Loaded l = loadBlock(qm::devcontent::swfMiniGameDemoMovie());
    ASSERT_NE(l.block, nullptr);
    EXPECT_EQ(l.block->m_mini_game_unit, 1);
    const std::vector<std::string> record = describe(l.block->m_recorded_code);
    // Has to stop the test on failure, since the range below reaches three items into the record.
    ASSERT_GE(record.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(record.begin(), record.begin() + 3),
              (std::vector<std::string>{"string:getlocal_0", "string:getproperty", "string:game"}));
    EXPECT_EQ(record.back(), "int:4");  // addAction's argument count
}

TEST(AbcBlock, MalformedBlocksAreDroppedAndTheMovieLoads) {
    const Bytes header = {16, 0, 46, 0};
    // Puts the version header in front, so the bytes given start at the int pool's count.
    auto raw = [&](const Bytes& rest) {
        Bytes b = header;
        b.insert(b.end(), rest.begin(), rest.end());
        return b;
    };
    Bytes longString = raw({0, 0, 0, 2});  // int, uint, double pools empty; two strings
    AbcWriter::u30(longString, 70000);
    longString.resize(longString.size() + 70000, 'a');
    // These zeros are the empty counts that complete the block, from namespaces to method bodies,
    // which leaves the string's length as the one thing to reject.
    longString.insert(longString.end(), {0, 0, 0, 0, 0, 0, 0, 0});

    AbcWriter pastTag;
    // One byte of code is present where a length of 1000 is announced.
    pastTag.body(pastTag.method(), {0x47}, 1, 1000);
    AbcWriter badKind;
    badKind.rawMultiname({0x42, 1, 1});
    AbcWriter badInit;
    AbcWriter::Class c;
    c.name = "Broken";
    // No method of this block has so high an index.
    c.iinit = 99;
    badInit.addClass(c);

    // The count 0xFF 0x7F in the first case is 127 + (127 << 7) = 16383 entries, with two bytes
    // left to hold them.
    const struct {
        const char* name;
        Bytes block;
    } cases[] = {
        {"pool count above the bytes left", raw({0xFF, 0x7F, 1, 2})},
        {"six-byte u30", raw({0xFF, 0xFF, 0xFF, 0xFF, 0x8F, 0x01})},
        {"string of 70,000 bytes", longString},
        {"method code past the tag", pastTag.finish()},
        {"multiname of kind 0x42", badKind.finish()},
        {"instance initialiser out of range", badInit.finish()},
        {"truncated header", {16, 0}},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KitScope kit;
        SwfWriter w(64, 64, 24);
        w.doAbc(c.block);
        w.rectShape(1, 0, 0, 100, 100);
        w.exportAssets({{1, "After"}});
        w.showFrame();
        const auto movie = load(w.finish());
        ASSERT_TRUE(movie->is_loaded());
        EXPECT_EQ(movie->get_abc(), nullptr);
        EXPECT_NE(movie->get_exported_character("After"), nullptr);  // tags after the block are read
        // Exactly one message shows that the block was reached and refused, and that the refusal
        // was reported once.
        int dropped = 0;
        for (const std::string& line : LogLines::take())
            dropped += line.find("DoABC dropped") != std::string::npos;
        EXPECT_EQ(dropped, 1);
    }
}

TEST(AbcBlock, TruncationsOfAValidBlockNeverCrash) {
    const Bytes good = qm::devcontent::swfMiniGameDemoMovie();
    KitScope kit;
    const Loaded full = loadBlock(good);
    ASSERT_NE(full.block, nullptr);
    AbcWriter abc;
    AbcWriter::Class c;
    c.name = "quillmoor.test.Cut";
    // The switch and the class give the block parts of variable length, so cuts and changed bytes
    // also fall inside nested data.
    c.methods = {{"f", abc.function("f", join(kStoreGame, {{"lookupswitch", {0, 1, 2, 3}}, "returnvoid"}))}};
    abc.addClass(c);
    const Bytes block = abc.finish();
    // Stops below the full size, so each movie holds a strict prefix. Losing even the last byte
    // must drop the whole block, as nothing half read is kept.
    for (std::size_t n = 0; n < block.size(); ++n) {
        const auto movie = load(movieWithAbc(Bytes(block.begin(), block.begin() + static_cast<long>(n))));
        ASSERT_TRUE(movie->is_loaded());
        EXPECT_EQ(movie->get_abc(), nullptr) << n;
    }
    // Every single-byte corruption loads, with or without a block.
    for (std::size_t i = 0; i < block.size(); ++i) {
        // 0x7F is the largest one-byte u30, while 0x80 and 0xFF announce a further byte and so
        // shift the reading of what follows.
        for (uint8_t v : {0x00, 0x7F, 0x80, 0xFF}) {
            Bytes bad = block;
            bad[i] = v;
            const auto movie = load(movieWithAbc(bad));
            // The block itself is not checked, because a changed byte can still leave it valid,
            // for example inside a name or where it already had that value.
            ASSERT_TRUE(movie->is_loaded());
        }
    }
}
