/*
 * Builds the development world's tables in memory and keeps the stamped files of a content folder.
 * The field lists loaded into FieldCatalog are handed to the record maker, through which the
 * world's writers fill one map of tables, key by key and in a fixed order. The same writers, run
 * without the field lists, feed a lookup of item templates that is built once, so its answers
 * match the small world's files. StampBook takes finished bytes, writes only what differs on disk
 * and remembers a hash and a stamp per file. Its order of use is load, then the writes, then save;
 * stamps given out in between live only in memory until that save.
 */
#include "devserver/content/ContentWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "core/utils/MD5.h"
#include "devserver/content/ClanAssaultContent.h"
#include "devserver/content/ServedItems.h"
#include "devserver/content/WorldTables.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/BonusFacts.h"
#include "devserver/content/EnchantFacts.h"

namespace qm::devcontent {

// ---- field lists ---------------------------------------------------------------------------

bool FieldCatalog::load(const std::string& path, std::string& error) {
    // A file that cannot be opened leaves the lists loaded earlier in place. A bad line stops the
    // reading with the rows before it already stored, so the catalogue is complete only after a
    // true result.
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the field lists " + path;
        return false;
    }
    m_tables.clear();
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cells(line);
        std::string table, type, index, key, kind;
        // Five cells are required. The last one is read to the end of the line, and if nothing is
        // left for it the line is refused. The record type is read to keep the columns in step but
        // is not stored.
        if (!std::getline(cells, table, '\t') || !std::getline(cells, type, '\t') ||
            !std::getline(cells, index, '\t') || !std::getline(cells, key, '\t') ||
            !std::getline(cells, kind)) {
            error = "bad field-list line: " + line;
            return false;
        }
        // Rows stay in the file's order within their table; an index that is not a number becomes
        // 0.
        m_tables[table].push_back({std::atoi(index.c_str()), key, kind});
    }
    if (m_tables.empty()) {
        error = "no field lists in " + path;
        return false;
    }
    return true;
}

const std::vector<FieldRow>* FieldCatalog::rows(const std::string& table) const {
    // The pointer leads into the catalogue itself, so it holds only until the next load or the
    // catalogue's end.
    const auto it = m_tables.find(table);
    return it == m_tables.end() ? nullptr : &it->second;
}

const std::vector<TableKey>& tableKeys() {
    static const std::vector<TableKey> keys = {
#include "TableKeys.inc"
    };
    return keys;
}

std::string tableFile(const std::string& key, const std::string& lang) {
    // The language matters for the translation alone: ("translation", "de") gives
    // "de/data/translation.amf", while ("bots", "de") gives "data/bots.amf".
    return key == "translation" ? lang + "/data/translation.amf" : "data/" + key + ".amf";
}

using namespace tables;

std::string zoneFileBytes() {
    Amf file = object();
    Amf& masks = file["masks"];
    masks.setKind(core::AmfKind::Array);
    for (const ZoneFacts& zone : kZones) {
        // One character per cell of a subdivs x subdivs grid, '1' for filled. With subdivs 2 and
        // the empty cell 3, "1111" becomes "1110". The cell numbers are not range-checked here, so
        // the facts must keep them from 0 to subdivs * subdivs - 1.
        std::string fills(static_cast<std::size_t>(zone.subdivs * zone.subdivs), '1');
        for (int cell : zone.emptyCells) fills[static_cast<std::size_t>(cell)] = '0';
        const Amf record = plain({{"name", zone.name},
                                  {"x", zone.x},
                                  {"y", zone.y},
                                  {"width", zone.width},
                                  {"height", zone.height},
                                  {"subdivs", zone.subdivs},
                                  {"color", zone.color},
                                  {"fills", fills}});
        // Each zone is encoded on its own and carried as a byte array, so a reader decodes twice:
        // first the file, then each mask.
        Amf bytes;
        bytes.getByteArray() = record.encodeToVector();
        masks.append(bytes);
    }
    const std::vector<std::uint8_t> bytes = file.encodeToVector();
    return std::string(bytes.begin(), bytes.end());
}

namespace {

/// The world in the order of its writers: a later writer may add to or override an earlier one's
/// records.
void buildWorld(Tables& t, const Records& r, bool large) {
    WorldSize w;
    w.large = large;
    w.areaCount = large ? 400 : 4;
    w.botCount = large ? 2000 : 3;
    // The small world has exactly the offers of kShopOffers; the large one asks for 5000.
    w.offerCount = large ? 5000 : static_cast<int>(std::size(kShopOffers));
    w.questCount = large ? 1000 : 2;
    buildAreasAndLinks(t, r, w);
    buildBots(t, r, w);
    buildDragons(t, r);
    buildAreaPictures(t, r, w);
    buildFarming(t, r);
    buildCrafting(t, r);
    buildGatheringFarms(t, r);
    buildMinerFarms(t, r);
    buildGardenFarm(t, r);
    buildItems(t, r, w);
    buildSpells(t, r, w);
    buildShops(t, r, w);
    buildQuestsAndLevels(t, r, w);
    buildRanksAndMoney(t, r);
    buildChatAndModeration(t, r);
    buildSettings(t, r);
    buildYardAndMill(t, r, w.areaCount);
    buildContestedFarms(t, r, w.areaCount);
    buildSeaBattle(t, r, w.areaCount);
    buildPort(t, r, w.areaCount);
    buildCapital(t, r, w.areaCount);
    t["mobileVersions"] = r.make("mobileVersions", {{"clientMin", "3.8.0"}, {"clientCurrent", "3.8.9"}});
    buildLooks(t, r);
    buildSkills(t, r, w);
    buildNotices(t, r);
    buildUniqueItem(t, r);
}

/// Every table, with the records made by r.
std::map<std::string, Amf> buildTablesWith(const Records& r, bool large) {
    std::map<std::string, Amf> tables;
    // Every key starts with an empty object, so a table no writer fills still gets its file. The
    // translation is skipped because it differs by language and comes from buildTranslation.
    for (const TableKey& k : tableKeys()) {
        if (std::strcmp(k.key, "translation") != 0) tables[k.key] = object();
    }
    buildWorld(tables, r, large);
    buildWorldMap(tables, r);
    buildClans(tables, r);
    buildMountsAndDragonform(tables, r);
    buildQueues(tables, r);
    buildCollections(tables, r);
    buildShipyard(tables, r);
    buildActionScrolls(tables);
    buildPartyLootItems(tables);
    buildBank(tables, r);
    buildBonuses(tables, r);
    buildHealing(tables, r);
    buildMiniGames(tables, r);
    buildCurses(tables, r);
    buildHelp(tables, r);
    buildEquipmentServices(tables, r);
    buildFashions(tables, r);
    buildEnchanting(tables, r);
    // The share bonuses, by code.
    for (const ShareBonusFacts& bonus : kShareBonuses)
        tables["shareBonuses"][bonus.code] = r.make(
            "shareBonuses", {{"code", bonus.code},
                             {"amount", bonus.amount},
                             {"moneyType", bonus.moneyType},
                             {"money", bonus.money},
                             {"picture", bonus.picture},
                             {"congratulation", kShareBonusCongratulation}});
    addClanAssaultTables(tables);
    return tables;
}

}  // namespace

// Records made with the field lists are held to them, unlike the unchecked ones servedItemTemplate
// uses.
std::map<std::string, Amf> buildTables(const FieldCatalog& fields, bool large) {
    return buildTablesWith(Records(fields), large);
}

// The first call pays for building the whole small world; later ones only search the map. The map
// is never changed afterwards, so a returned pointer stays valid while the program runs. An id
// without a template gives null.
const ServedItemTemplate* servedItemTemplate(int itemTplId) {
    // Built once from the same writers as the served "itemTpls" (the small world the double serves).
    static const std::unordered_map<int, ServedItemTemplate> served = [] {
        std::unordered_map<int, ServedItemTemplate> out;
        // Unchecked records need no field catalogue, so the lookup works where no field lists were
        // loaded.
        const std::map<std::string, Amf> tables = buildTablesWith(Records::unchecked(), false);
        const Amf& kinds = tables.at("itemKinds");
        const Amf& slots = tables.at("slots");
        for (const auto& [id, tpl] : tables.at("itemTpls").members()) {
            ServedItemTemplate& served = out[std::atoi(id.c_str())];
            served.title = tpl.get("title").toString();
            served.kindId = tpl.get("kindId").toInt();
            // The template names only its kind; the category is read from that kind's record.
            served.categoryId = kinds.get(std::to_string(served.kindId)).get("categoryId").toInt();
            served.level = tpl.get("level").toInt();
            served.quality = tpl.get("quality").toInt();
            served.trend = tpl.get("trend").toInt();
            served.price = tpl.get("price").toInt();
            served.maxDurability = tpl.get("maxDurability").toInt();
            served.repairCost = tpl.get("repairCost").toInt();
            // Slot 0 means no slot: the mask then keeps its default instead of being looked up.
            if (const int slotId = tpl.get("slotId").toInt(); slotId != 0)
                served.slotMask = slots.get(std::to_string(slotId)).get("mask").toInt();
            served.stacked = tpl.get("stacked").toBool();
            served.tradable = tpl.get("tradable").toBool();
            served.denyDrop = tpl.get("denyDrop").toBool();
            served.noWeight = tpl.get("noWeight").toBool();
            served.canDestruct = tpl.get("canDestruct").toBool();
            served.weight = tpl.get("weight").toInt();
            served.toBelt = tpl.get("toBelt").toBool();
            served.morok = tpl.get("morok").toBool();
            served.usable = tpl.get("usable").toBool();
            served.fightUsable = tpl.get("fightUsable").toBool();
            served.autoUseGroupId = tpl.get("autoUseGroupId").toInt();
        }
        return out;
    }();
    const auto it = served.find(itemTplId);
    return it == served.end() ? nullptr : &it->second;
}

// 0 stands for an unknown template, so callers need no null check.
int itemTemplateKind(int itemTplId) {
    const ServedItemTemplate* tpl = servedItemTemplate(itemTplId);
    return tpl ? tpl->kindId : 0;
}

bool itemStacked(int itemTplId) {
    const ServedItemTemplate* tpl = servedItemTemplate(itemTplId);
    return tpl && tpl->stacked;
}

// An unknown template counts as not stacked, so its limit is 1.
int itemStackMax(int itemTplId) { return itemStacked(itemTplId) ? kStackMaxUnits : 1; }

// A negative maximum is raised to 0, the same answer an unknown template gets.
int itemStartDurability(int itemTplId) {
    const ServedItemTemplate* tpl = servedItemTemplate(itemTplId);
    return tpl ? std::max(0, tpl->maxDurability) : 0;
}

Amf buildTranslation(const std::string& lang) {
    Amf table = object();
    // Russian is the source text, so its table has nothing to map.
    if (lang == "ru") return table;
    struct Row {
        const char* ru;
        const char* en;
        const char* de;
        const char* ja;
        const char* ko;
    };
    static const Row rows[] = {
        {"Мир обновляется", "The world is updating", "Die Welt wird aktualisiert", "世界を更新中",
         "세계 업데이트 중"},
        {"Зарождается жизнь", "Life awakens", "Das Leben erwacht", "生命が目覚める", "생명이 깨어난다"},
        {"Отступает Изначальный Хаос", "The Primal Chaos recedes", "Das Urchaos weicht", "原初の混沌が退く",
         "태초의 혼돈이 물러난다"},
        {"Разгораются светила", "The stars kindle", "Die Gestirne entflammen", "星々が輝き出す",
         "별들이 타오른다"},
        {"Раскрываются небеса", "The heavens open", "Der Himmel öffnet sich", "天が開く", "하늘이 열린다"},
        {"Образуется твердь", "The firmament forms", "Das Firmament entsteht", "大地が形作られる",
         "대지가 생겨난다"},
        {"Появляется вода", "Water appears", "Wasser erscheint", "水が現れる", "물이 나타난다"},
        {"Туманная гавань", "Misty Harbour", "Nebelhafen", "霧の港", "안개 항구"},
    };
    for (const Row& row : rows) {
        // Korean is the fallback: any code other than "en", "de" and "ja" that gets here receives
        // the Korean column.
        const char* text = lang == "en" ? row.en : lang == "de" ? row.de : lang == "ja" ? row.ja : row.ko;
        // The key is the hash of the Russian literal's exact bytes, so changing even one character
        // of it makes a different key.
        table[md5Hex(row.ru)] = text;
    }
    return table;
}

// ---- stamps ----------------------------------------------------------------------------------

namespace {

bool makeFolders(const std::string& path) {
    // The search starts at 1 so that the leading slash of an absolute path does not yield an empty
    // folder name. "/a/b/c" makes "/a" and "/a/b" here and "/a/b/c" after the loop.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        // A folder that already exists is the usual case and no failure.
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

/// The whole file in one read of its size (a character-by-character copy costs seconds over a
/// content folder in a Debug build); ok is false when it cannot be opened or read.
std::string readFile(const std::string& path, bool& ok) {
    std::string bytes;
    ok = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    struct stat info;
    if (::fstat(::fileno(file), &info) == 0 && info.st_size > 0) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        // The second resize cuts the buffer to what was really read, in case the file shrank after
        // fstat.
        bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file));
    }
    // A file that grew after fstat (or whose size fstat cannot give) is read to its end.
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
    // The error flag has to be read before fclose, which ends the stream. An empty file is a
    // success with no bytes; only ok tells it from a failure.
    ok = std::ferror(file) == 0;
    std::fclose(file);
    // A partial read is dropped so that it cannot be compared as if it were the file.
    if (!ok) bytes.clear();
    return bytes;
}

}  // namespace

StampBook::StampBook(std::string root, long long now)
    : m_root(std::move(root)), m_now(now), m_book(object()) {}

// Reads into a separate value first, so a missing or unusable stamp file leaves the current book
// as it was.
void StampBook::load() {
    core::Amf book;
    if (book.loadFromFile(m_root + "/stamps.amf") && book.isArray()) m_book = std::move(book);
}

// Two questions are asked apart: do the bytes on disk match, and does the book know them? Both
// yes: the old stamp returns. Matching bytes the book does not know: no rewrite, but a new stamp.
// Differing bytes: a rewrite and a new stamp, even if the book's hash agrees, as after the file
// was edited or deleted by hand.
long long StampBook::write(const std::string& relativePath, const std::string& bytes) {
    const std::string hash = md5Hex(bytes);
    const std::string path = m_root + "/" + relativePath;
    const core::Amf& previous = m_book.get(relativePath);
    // Copied out now because the entry is replaced at the end, and the new stamp must exceed this
    // one.
    const long long before = static_cast<long long>(previous.get("stamp").toDouble());
    bool present = false;
    const std::string onDisk = readFile(path, present);
    const bool same = present && onDisk == bytes;
    // The file and byte totals count each call, changed or not; m_written counts only those whose
    // disk copy differs.
    ++m_files;
    m_bytes += static_cast<long long>(bytes.size());
    if (!same) ++m_written;
    if (same && before > 0 && previous.get("hash").toString() == hash) return before;
    if (!same) {
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos && !makeFolders(path.substr(0, slash)))
            throw std::runtime_error("cannot make the folder of " + path + ": " + std::strerror(errno));
        // The bytes go to a neighbour file that is then renamed over the target, so a reader sees
        // the old file or the new one, not half of either. The inner block closes the stream
        // before the rename.
        const std::string temporary = path + ".part";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // This one check also catches a failed open or write, since the stream keeps its
            // failed state.
            if (!out.flush()) throw std::runtime_error("cannot write " + temporary);
        }
        if (std::rename(temporary.c_str(), path.c_str()) != 0)
            throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    }
    // A change (or a file the book does not know) always gets a larger stamp.
    const long long stamp = std::max(m_now, before + 1);
    // The stamp rises even if the clock stands still or goes back: with now 900 and a previous
    // stamp of 1000 it is 1001. It is stored as a double, which holds whole numbers exactly up to
    // 2^53.
    core::Amf entry = object();
    entry["hash"] = hash;
    entry["stamp"] = static_cast<double>(stamp);
    // The entry changes only after the file is in place; an exception above leaves the old hash
    // and stamp.
    m_book[relativePath] = std::move(entry);
    return stamp;
}

// Answers from the book, not the disk: for a file of this run, ask after its write, or the answer
// is the earlier run's stamp.
long long StampBook::stampOf(const std::string& relativePath) const {
    return static_cast<long long>(m_book.get(relativePath).get("stamp").toDouble());
}

// Compares the encoded book with the file on disk and leaves an identical one untouched. The
// book's own file gets no stamp and is not in the totals.
bool StampBook::save(std::string& error) const {
    bool present = false;
    const std::vector<std::uint8_t> bytes = m_book.encodeToVector();
    const std::string onDisk = readFile(m_root + "/stamps.amf", present);
    if (present && onDisk == std::string(bytes.begin(), bytes.end())) return true;
    if (!m_book.saveToFile(m_root + "/stamps.amf")) {
        error = "cannot write " + m_root + "/stamps.amf";
        return false;
    }
    return true;
}

}  // namespace qm::devcontent
