#pragma once
// The spell book tests' fixture: the toolkit's display context (1120 x 720 main screen, the test
// atlas) with three schools ("dmgTypes" 1 "Огонь" for trend 1, 2 "Вода" for trend 2, 3 "Жизнь"
// for trends 1, 2 and 4), the school ranks at 0, 100 and 300 mastery (levels 1, 1 and 3), spell
// chains and their item templates, the help addresses and the player's book, trend, mastery and
// level; the URLs opened and the commands sent are recorded. Every table and user field is reset
// after each test.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "modules/spellbook/book/BookWindow.h"
#include "protocol/session/SessionDescriptor.h"
#include "records/ItemTpl.h"
#include "records/Settings.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "tests/support/world/RecordedCommands.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {

class BookTest : public MainScreenToolkitTest, protected StoredTables {
protected:
    static constexpr int kFire = 1, kWater = 2, kLife = 3;
    // Fire: chain 11 (ranks 11 -> 12), chain 21 (rank 21 -> 22), chain 31 (31, not started by
    // default); life: chain 41. Item templates carry the spell's id + 1000.
    void SetUp() override {
        MainScreenToolkitTest::SetUp();
        world = World::getInstance();
        keepSentCommands(sent);
        Platform::setUrlOpener([this](const std::string& url) { opened.push_back(url); });
        auto session = std::make_unique<SessionDescriptor>();
        (*session)[SessionDescriptor::InfoDomain] = std::string("site.org");
        CommandSender::getInstance()->setSession(std::move(session));
        setSchools({school(kFire, "Огонь", 1, "masteryFire", "#FF6600"),
                    school(kWater, "Вода", 2, "masteryWater", "#3366FF"),
                    school(kLife, "Жизнь", 7, "masteryLife", "#33AA33")});
        setRanks({{0, 1, 1}, {100, 2, 1}, {300, 3, 3}});
        setSpells({spell(11, kFire, 11, 12, 1, 1), spell(12, kFire, 11, 0, 1, 2), spell(21, kFire, 21, 22, 2, 1),
                   spell(22, kFire, 21, 0, 2, 2), spell(31, kFire, 31, 0, 3, 3), spell(41, kLife, 41, 0, 1, 1)});
        AmfMap<Url> urls;
        urls["info_magic"] = Url(object({{"id", 1}, {"code", "info_magic"}, {"url", "/info/magic"}}));
        urls["info_class"] = Url(object({{"id", 2}, {"code", "info_class"}, {"url", "/info/class"}}));
        store(&World::setUrls, std::move(urls));
        store(&World::setDragonformSettings, DragonformSettings(object({{"attr", "dragonform"}})));
        auto& d = user()->getData();
        d.m_book = {11, 21};
        d.m_trend = 1;
        d.m_level = 1;
        d.m_attrs = {{"masteryFire", 50}, {"masteryLife", 0}};
        flush();
        sent.clear();
    }
    void TearDown() override {
        resetStoredTables();
        auto& d = user()->getData();
        d.m_book.clear();
        d.m_trend = 0;
        d.m_level = 0;
        d.m_attrs.clear();
        d.m_fightSpellsDisabled = core::Amf();
        d.m_bag.clear();
        CommandSender::getInstance()->setSession(nullptr);
        Platform::setUrlOpener(nullptr);
        CommandSender::setSendSink(nullptr);
        flush();
        MainScreenToolkitTest::TearDown();
    }

    static core::Amf school(int code, const char* title, int trends, const char* attr, const char* colour,
                            bool hidden = false) {
        return object({{"code", code},
                       {"title", title},
                       {"trends", trends},
                       {"attr", attr},
                       {"color", colour},
                       {"hiddenInSpellBook", hidden},
                       {"bigIcon", "test_white.png"}});
    }
    /// Keyed by "code".
    void setSchools(const std::vector<core::Amf>& rows) {
        AmfLongMap<DmgType> table;
        for (const core::Amf& row : rows) table[row.get("code").toInt()] = DmgType(row);
        store(&World::setDmgTypes, std::move(table));
    }
    struct RankRow {
        int attr, rank, level;
    };
    /// Record ids are the ranks.
    void setRanks(const std::vector<RankRow>& rows) {
        AmfLongMap<SpellRank> table;
        for (const RankRow& row : rows)
            table[row.rank] = SpellRank(object({{"rank", row.rank}, {"attr", row.attr}, {"level", row.level}}));
        store(&World::setSpellRanks, std::move(table));
    }
    static core::Amf spell(int id, int school, int first, int next, int order, int rank, bool dragon = false) {
        return object({{"id", id},
                       {"title", "Заклинание " + std::to_string(id)},
                       {"dmgType", school},
                       {"firstSpellId", first},
                       {"itemTplId", id + 1000},
                       {"nextSpellId", next},
                       {"order", order},
                       {"rank", rank},
                       {"dragonFormSpell", dragon}});
    }
    /// The spells and an item template for each ("Свиток <id>", the white test picture).
    void setSpells(const std::vector<core::Amf>& rows) {
        AmfLongMap<Spell> table;
        AmfLongMap<ItemTpl> tpls;
        for (const core::Amf& row : rows) {
            const int id = row.get("id").toInt();
            table[id] = Spell(row);
            tpls[id + 1000] = ItemTpl(object({{"id", id + 1000},
                                              {"title", "Свиток " + std::to_string(id)},
                                              {"picture", "test_white.png"}}));
        }
        store(&World::setSpells, std::move(table));
        store(&World::setItemTpls, std::move(tpls));
    }

    static UserVO* user() { return World::getInstance()->getUserVO(); }
    static void flush() { Model::getInstance()->flush(); }
    const DmgType* schoolRecord(int code) const { return world->getDmgType(code); }

    /// The book, open.
    std::shared_ptr<Gui::Book::Window> openBook() {
        auto book = make<Gui::Book::Window>();
        gui->addChild(book);
        book->open();
        flush();
        return book;
    }

    World* world = nullptr;
    std::vector<core::Amf> sent;
    std::vector<std::string> opened;
};

}  // namespace qm::test
