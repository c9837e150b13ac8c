/*
 * Keeps the auction's lots and each uid's history lists in memory, with the state database as
 * their stored copy. Loading takes the rows from the database or, the first time, fills it from an
 * older folder or from generated lots. Searches and history views read memory only. A change runs
 * from beginChange to commitChange: the accessors in between note the earlier state of what they
 * hand out, so that commitChange can write exactly those records in one transaction, or put memory
 * back if the write fails.
 */
#include "devserver/server/AuctionHouse.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "core/utils/Format.h"
#include "devserver/content/AuctionFacts.h"
#include "devserver/content/ServedItems.h"
#include "devserver/server/DataFiles.h"
#include "devserver/server/StateDatabase.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Utf8Text.h"

namespace qm::devserver {

namespace {

// Counted in bytes, not letters: a Cyrillic letter takes two in UTF-8, so 32 of them fill the
// limit.
constexpr std::size_t kTitleBytes = 64;
constexpr int kListEntries = 20;
constexpr double kTimeStep = 7200.0;  // "time": whole two-hour steps left
/// Set once the lots are in the database; the id the next lot gets.
const char* const kAuctionImportedMeta = "auctionImported";
const char* const kAuctionNextIdMeta = "auctionNextId";

const char* const kBadMode = "Неизвестный раздел аукциона";
const char* const kBadOrder = "Неизвестный порядок сортировки";
const char* const kBadTitle = "Название для поиска должно быть текстом не длиннее 64 байт";
const char* const kBadList = "Списки качества и класса должны содержать не больше 20 целых чисел";
const char* const kBadNumber = "Уровни и разделы поиска должны быть целыми числами";

/// What a search matches and sorts a lot by: the served template of its item; null for a template
/// the world does not write.
const devcontent::ServedItemTemplate* itemSpec(int itemTplId) {
    return devcontent::servedItemTemplate(itemTplId);
}

// The stored form of a lot. Its keys must match those in readLot, or a value is lost at the next
// load. The expiry time and the item record are written only when the lot has them.
core::Amf lotAmf(const AuctionLot& l) {
    core::Amf r(core::AmfKind::Array);
    r["id"] = l.id;
    r["sellerUid"] = l.sellerUid;
    r["sellerNick"] = l.sellerNick;
    r["sellerLevel"] = l.sellerLevel;
    r["sellerKind"] = l.sellerKind;
    r["itemId"] = l.itemId;
    r["itemTplId"] = l.itemTplId;
    r["count"] = l.count;
    r["durability"] = l.durability;
    if (l.expireTime > 0) r["expireTime"] = l.expireTime;
    r["startPrice"] = l.startPrice;
    r["price"] = l.price;
    r["buyout"] = l.buyout;
    r["end"] = l.end;
    r["bidderUid"] = l.bidderUid;
    r["bidderNick"] = l.bidderNick;
    core::Amf& past = r["pastBidders"];
    // Setting the kind before the loop stores a lot without past bidders as an empty array too.
    past.setKind(core::AmfKind::Array);
    for (const std::string& nick : l.pastBidders) past.append(core::Amf(nick));
    r["status"] = l.status;
    if (l.item.isArray()) r["item"] = l.item;
    return r;
}

// Insists only on an array with an id of at least 1; the other members are taken as they convert.
// Past bidders are added to the set, so the caller passes a fresh lot.
bool readLot(const core::Amf& r, AuctionLot& l) {
    if (!r.isArray() || r.get("id").toInt() < 1) return false;
    l.id = r.get("id").toInt();
    l.sellerUid = r.get("sellerUid").toInt();
    l.sellerNick = r.get("sellerNick").toString();
    l.sellerLevel = r.get("sellerLevel").toInt();
    l.sellerKind = r.get("sellerKind").toInt();
    l.itemId = r.get("itemId").toString();
    l.itemTplId = r.get("itemTplId").toInt();
    l.count = r.get("count").toInt();
    l.durability = r.get("durability").toInt();
    l.expireTime = r.get("expireTime").toDouble();
    l.startPrice = r.get("startPrice").toInt();
    l.price = r.get("price").toInt();
    l.buyout = r.get("buyout").toInt();
    l.end = r.get("end").toDouble();
    l.bidderUid = r.get("bidderUid").toInt();
    l.bidderNick = r.get("bidderNick").toString();
    const core::Amf& past = r.get("pastBidders");
    for (int i = 0; i < past.size(); ++i) l.pastBidders.insert(past.get(i).toString());
    l.status = r.get("status").toString();
    if (r.get("item").isArray()) l.item = r.get("item");
    return true;
}

/// An int member: absent gives 0; false for anything but a whole number.
bool readQueryInt(const core::Amf& msg, const char* key, int& out) {
    const core::Amf& value = msg.get(key);
    out = 0;
    if (value.isUndefined() || value.getKind() == core::AmfKind::Null) return true;
    return commandWholeNumber(value, out);
}

// An absent or null list leaves the set empty, which query treats as no filter. The size limit
// applies before repeated numbers merge in the set.
bool readIntList(const core::Amf& msg, const char* key, std::set<int>& out) {
    const core::Amf& value = msg.get(key);
    if (value.isUndefined() || value.getKind() == core::AmfKind::Null) return true;
    if (!value.isArray() || value.size() > kListEntries) return false;
    // Only the dense part: an array with named members is not a list.
    int members = 0;
    for (auto it = value.membersBegin(); it != value.membersEnd(); ++it) ++members;
    if (members != 0) return false;
    for (int i = 0; i < value.size(); ++i) {
        int n = 0;
        if (!commandWholeNumber(value.get(i), n)) return false;
        out.insert(n);
    }
    return true;
}

}  // namespace

// These names are at once the modes a request may ask for, the keys of the stored histories and
// the keys of the lists in memory. Renaming one would leave the lists stored under the old name
// unread.
const char* const AuctionHouse::kHistoryModes[4] = {"myLots", "myBids", "myBuyings", "mySales"};

// Starts from a default query and stops at the first bad member, so the query is only usable when
// the result is true. An empty mode is accepted and means a search, while an empty order is
// refused. A null mode, order or title is an error too, unlike a null number or list.
bool readAuctionQuery(const core::Amf& msg, AuctionQuery& q, std::string& error) {
    q = AuctionQuery();
    const core::Amf& mode = msg.get("mode");
    if (!mode.isUndefined()) {
        q.mode = mode.toString();
        const bool known = q.mode.empty() || std::any_of(std::begin(AuctionHouse::kHistoryModes),
                                                         std::end(AuctionHouse::kHistoryModes),
                                                         [&](const char* m) { return q.mode == m; });
        if (mode.getKind() != core::AmfKind::String || !known) {
            error = kBadMode;
            return false;
        }
    }
    const core::Amf& order = msg.get("order");
    if (!order.isUndefined()) {
        q.order = order.toString();
        static const char* const kOrders[] = {"title", "time", "level", "price", "buyout"};
        const bool known =
            std::any_of(std::begin(kOrders), std::end(kOrders), [&](const char* o) { return q.order == o; });
        if (order.getKind() != core::AmfKind::String || !known) {
            error = kBadOrder;
            return false;
        }
    }
    const core::Amf& title = msg.get("title");
    if (!title.isUndefined()) {
        std::vector<char32_t> points;
        q.title = title.toString();
        // The decoded points are not used; decoding serves to refuse text that is not valid UTF-8.
        if (title.getKind() != core::AmfKind::String || q.title.size() > kTitleBytes || !decodeUtf8(q.title, points)) {
            error = kBadTitle;
            return false;
        }
    }
    if (!readQueryInt(msg, "minLevel", q.minLevel) || !readQueryInt(msg, "maxLevel", q.maxLevel) ||
        !readQueryInt(msg, "kindId", q.kindId) || !readQueryInt(msg, "categoryId", q.categoryId)) {
        error = kBadNumber;
        return false;
    }
    if (!readIntList(msg, "quality", q.qualities) || !readIntList(msg, "trend", q.trends)) {
        error = kBadList;
        return false;
    }
    return true;
}

// Without a database saving counts as done, so the house can work from memory alone.
bool AuctionHouse::saveLot(const AuctionLot& lot) { return !m_db || m_db->put("lots", lot.id, lotAmf(lot)); }

core::Amf AuctionHouse::historyRecord(int uid) const {
    core::Amf r(core::AmfKind::Array);
    r["uid"] = uid;
    const auto it = m_histories.find(uid);
    if (it == m_histories.end()) return r;
    for (const auto& [mode, ids] : it->second) {
        core::Amf& list = r[mode];
        list.setKind(core::AmfKind::Array);
        for (int id : ids) list.append(core::Amf(id));
    }
    return r;
}

// Tells whether a uid still appears in a non-empty history list or as seller or bidder of a lot.
// Zero is answered first because it stands for "no user" and would otherwise match lots without a
// real seller.
bool AuctionHouse::names(int uid) const {
    if (uid == 0) return false;
    const auto history = m_histories.find(uid);
    if (history != m_histories.end())
        for (const auto& [mode, ids] : history->second)
            if (!ids.empty()) return true;
    for (const auto& [id, lot] : m_lots)
        if (lot.sellerUid == uid || lot.bidderUid == uid) return true;
    return false;
}

bool AuctionHouse::saveHistory(int uid) { return !m_db || m_db->put("histories", uid, historyRecord(uid)); }

// Appends to the lists, so it must run once per uid on cleared histories. Keys outside
// kHistoryModes are ignored.
void AuctionHouse::readHistory(int uid, const core::Amf& r) {
    auto& history = m_histories[uid];
    for (const char* mode : kHistoryModes) {
        const core::Amf& list = r.get(mode);
        for (int i = 0; i < list.size(); ++i) history[mode].push_back(list.get(i).toInt());
    }
}

void AuctionHouse::seed(double now) {
    for (const devcontent::AuctionLotFact& fact : devcontent::kAuctionLots) {
        AuctionLot lot;
        lot.id = m_nextId++;
        const devcontent::AuctionSeller& seller = devcontent::kAuctionSellers[fact.seller];
        lot.sellerNick = seller.nick;
        lot.sellerLevel = seller.level;
        lot.sellerKind = seller.kind;
        lot.itemId = "a" + std::to_string(lot.id);
        lot.itemTplId = fact.itemTplId;
        lot.count = fact.count;
        const devcontent::ServedItemTemplate* spec = itemSpec(fact.itemTplId);
        // An item without a served template starts with durability 0; such a lot is also left out
        // of searches.
        lot.durability = spec ? spec->maxDurability : 0;
        lot.startPrice = fact.price;
        lot.price = fact.price;
        lot.buyout = fact.buyout;
        lot.end = now + fact.hoursLeft * 3600.0;
        // A negative bidder index means no bid yet. Otherwise the price rises by a tenth, at least
        // 1: a start price of 500 becomes 550, and 5 becomes 6 because 5 / 10 is 0 in whole
        // numbers.
        if (fact.bidder >= 0) {
            lot.bidderNick = devcontent::kAuctionSellers[fact.bidder].nick;
            lot.price = fact.price + std::max(1, fact.price / 10);
        }
        m_lots[lot.id] = lot;
    }
}

// Rebuilds everything from scratch. The imported mark decides the source: without it the import
// runs, with it only the database counts. On false the error is filled and memory may hold just a
// part of the lots.
bool AuctionHouse::load(const std::string& dataDir, double now, std::string& error) {
    m_lots.clear();
    m_histories.clear();
    m_nextId = 1;
    m_db = StateDatabase::of(dataDir, error);
    if (!m_db) return false;
    core::Amf value;
    bool found = false;
    if (!m_db->meta(kAuctionImportedMeta, value, found)) {
        error = "cannot read " + m_db->path() + ": " + m_db->lastError();
        return false;
    }
    const std::string folder = dataDir + "/auction";
    if (!found) return importFiles(folder, now, error);
    // The import commits before it renames the folder, so a stop between the two leaves the folder
    // behind. It is moved aside here without being read again.
    if (::access(folder.c_str(), F_OK) == 0) std::rename(folder.c_str(), (folder + ".imported").c_str());
    std::vector<std::pair<long long, core::Amf>> lots;
    std::vector<std::pair<long long, core::Amf>> histories;
    if (!m_db->rows("lots", lots) || !m_db->rows("histories", histories)) {
        error = "cannot read the lots of " + m_db->path();
        return false;
    }
    for (const auto& [id, r] : lots) {
        AuctionLot lot;
        // The id inside the record must equal the row's key, since later saves and erasures go by
        // the lot's id.
        if (!readLot(r, lot) || lot.id != id) {
            error = "damaged lot " + std::to_string(id) + " in " + m_db->path();
            return false;
        }
        m_lots[lot.id] = lot;
        m_nextId = std::max(m_nextId, lot.id + 1);
    }
    for (const auto& [uid, r] : histories) readHistory(static_cast<int>(uid), r);
    // Removed lots leave no row, so the highest remaining id is not enough. With lot 9 as the
    // highest and 12 stored, the next lot gets 12, and ids 10 and 11 are not given out twice.
    if (m_db->meta(kAuctionNextIdMeta, value, found) && found) m_nextId = std::max(m_nextId, value.toInt());
    return true;
}

// All files are read before the transaction begins, so an unreadable one ends the import with the
// database unchanged and the folder in place.
bool AuctionHouse::importFiles(const std::string& folder, double now, std::string& error) {
    // "auction/" of an earlier version (a lot per "<id>.amf", a history per "u<uid>.amf") is read
    // once into the database and moved aside; without one the generated sellers' lots start.
    std::vector<std::string> names;
    struct stat st;
    const bool earlier = ::stat(folder.c_str(), &st) == 0;
    if (earlier && (!S_ISDIR(st.st_mode) || !listFolder(folder, names))) {
        error = "cannot read folder: " + folder;
        return false;
    }
    if (!earlier) seed(now);
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        if (isTemporary(name)) continue;
        // A name that yields 0 for both patterns is skipped without an error.
        if (const int id = numberOfName(name, "")) {
            core::Amf r;
            AuctionLot lot;
            if (!r.loadFromFile(path) || !readLot(r, lot) || lot.id != id) {
                error = "cannot read " + path;
                return false;
            }
            m_lots[id] = lot;
            m_nextId = std::max(m_nextId, id + 1);
        } else if (const int uid = numberOfName(name, "u")) {
            core::Amf r;
            if (!r.loadFromFile(path) || !r.isArray()) {
                error = "cannot read " + path;
                return false;
            }
            readHistory(uid, r);
        }
    }
    // Once a step fails, ok keeps the later ones from running. The lots, histories, next id and
    // imported mark share one transaction, so a partial import is never marked as done and the
    // next load tries again.
    bool ok = m_db->begin();
    for (const auto& [id, lot] : m_lots) ok = ok && saveLot(lot);
    for (const auto& [uid, modes] : m_histories) ok = ok && saveHistory(uid);
    ok = ok && m_db->putMeta(kAuctionNextIdMeta, core::Amf(m_nextId)) && m_db->putMeta(kAuctionImportedMeta, core::Amf(true));
    if (!ok) m_db->rollback();
    if (!ok || !m_db->commit()) {
        error = "cannot write the lots into " + m_db->path() + ": " + m_db->lastError();
        return false;
    }
    // Moved only after the commit, so the files stay available until their content is stored. A
    // failed rename is not an error; load repeats it.
    if (earlier) std::rename(folder.c_str(), (folder + ".imported").c_str());
    return true;
}

// Extends open lots without a seller uid once their time is up, so the generated offers do not run
// out. The new end counts from now, not from the old end, so a long pause needs just one renewal.
// It saves each lot directly, outside the beginChange bookkeeping.
void AuctionHouse::renewExpired(double now) {
    for (auto& [id, lot] : m_lots) {
        if (lot.sellerUid != 0 || !lot.status.empty() || lot.end > now) continue;
        const AuctionLot before = lot;
        lot.end = now + devcontent::kAuctionLotDuration;
        // If the save fails the old end returns, memory matches the database, and the next call
        // tries again.
        if (!saveLot(lot)) lot = before;
    }
}

// Builds the view of a lot for one caller; the ownership and bid flags depend on who asks, so a
// record cannot be shared between callers.
core::Amf AuctionHouse::lotRecord(const AuctionLot& l, const std::string& callerNick, int callerUid,
                                  double now) const {
    core::Amf r(core::AmfKind::Array);
    r["id"] = l.id;
    core::Amf& user = r["user"];
    user["nick"] = l.sellerNick;
    user["level"] = l.sellerLevel;
    user["kind"] = l.sellerKind;
    core::Amf& item = r["item"];
    item["id"] = l.itemId;
    item["itemTplId"] = l.itemTplId;
    item["place"]["auction"] = l.count;
    item["durability"] = l.durability;
    if (l.expireTime > 0) item["expireTime"] = l.expireTime;
    r["price"] = l.price;
    r["buyout"] = l.buyout;
    const bool hasBid = !l.bidderNick.empty();
    r["minPrice"] = minBid(l);
    // Clamped at zero, so a lot past its end shows 0 steps rather than a negative number. Five
    // hours left are 18000 / 7200 = 2.5, sent as 2; anything under two hours is sent as 0.
    const double left = std::max(0.0, l.end - now);
    r["time"] = std::floor(left / kTimeStep);
    // A lot with a seller uid is matched by uid alone; the nick decides only for lots whose seller
    // uid is 0.
    const bool mine = (l.sellerUid != 0 && l.sellerUid == callerUid) || (l.sellerUid == 0 && l.sellerNick == callerNick);
    // One bid is enough to rule out cancelling.
    r["cancel"] = mine && l.status.empty() && !hasBid;
    r["status"] = l.status;
    const bool myBid = hasBid && l.bidderNick == callerNick;
    // Set for a caller who has bid before but does not hold the current bid, so it never appears
    // together with myBid.
    r["bid"] = !myBid && l.pastBidders.count(callerNick) != 0;
    r["myBid"] = myBid;
    return r;
}

// An empty mode searches open lots with the filters. Any other mode lists the caller's history and
// ignores the filters, so closed and expired lots appear there too.
core::Amf AuctionHouse::query(const AuctionQuery& q, const std::string& callerNick, int callerUid, double now,
                              bool& overflow) const {
    overflow = false;
    std::vector<const AuctionLot*> found;
    if (q.mode.empty()) {
        // Both the wanted text and the item title are put in upper case, which makes the match
        // ignore case; the text may stand anywhere in the title.
        const std::string wanted = Utils::toUpper(q.title);
        for (const auto& [id, lot] : m_lots) {
            // A lot past its end disappears from searches at once, even while its status is still
            // empty.
            if (!lot.status.empty() || lot.end <= now) continue;
            const devcontent::ServedItemTemplate* spec = itemSpec(lot.itemTplId);
            if (!spec) continue;
            if (!wanted.empty() && Utils::toUpper(spec->title).find(wanted) == std::string::npos) continue;
            // Both level bounds are inclusive, and 0 switches a bound off; the same holds for kind
            // and category.
            if (q.minLevel != 0 && spec->level < q.minLevel) continue;
            if (q.maxLevel != 0 && spec->level > q.maxLevel) continue;
            if (q.kindId != 0 && spec->kindId != q.kindId) continue;
            if (q.categoryId != 0 && spec->categoryId != q.categoryId) continue;
            if (!q.qualities.empty() && !q.qualities.count(spec->quality)) continue;
            if (!q.trends.empty() && !q.trends.count(spec->trend)) continue;
            found.push_back(&lot);
        }
    } else {
        const auto user = m_histories.find(callerUid);
        if (user != m_histories.end()) {
            const auto ids = user->second.find(q.mode);
            if (ids != user->second.end())
                for (int id : ids->second) {
                    const auto it = m_lots.find(id);
                    // An id in a history whose lot no longer exists is passed over.
                    if (it != m_lots.end()) found.push_back(&it->second);
                }
        }
    }
    const auto title = [](const AuctionLot* l) {
        const devcontent::ServedItemTemplate* spec = itemSpec(l->itemTplId);
        return spec ? spec->title : std::string();
    };
    const auto level = [](const AuctionLot* l) {
        const devcontent::ServedItemTemplate* spec = itemSpec(l->itemTplId);
        return spec ? spec->level : 0;
    };
    // Equal keys fall through to the id, which is unique, so the order is the same on each call.
    // Without an order the lots are sorted by id alone.
    std::sort(found.begin(), found.end(), [&](const AuctionLot* a, const AuctionLot* b) {
        if (q.order == "title") {
            const std::string ta = title(a), tb = title(b);
            if (ta != tb) return ta < tb;
        } else if (q.order == "time") {
            if (a->end != b->end) return a->end < b->end;
        } else if (q.order == "level") {
            if (level(a) != level(b)) return level(a) < level(b);
        } else if (q.order == "price") {
            if (a->price != b->price) return a->price < b->price;
        } else if (q.order == "buyout") {
            // Lots without a buyout go last.
            if ((a->buyout == 0) != (b->buyout == 0)) return b->buyout == 0;
            if (a->buyout != b->buyout) return a->buyout < b->buyout;
        }
        return a->id < b->id;
    });
    // Cutting after the sort keeps the first lots of the chosen order; overflow tells the caller
    // that more matched. Histories are not cut here.
    if (q.mode.empty() && found.size() > kSearchLimit) {
        overflow = true;
        found.resize(kSearchLimit);
    }
    core::Amf lots(core::AmfKind::Array);
    for (const AuctionLot* lot : found) lots.append(lotRecord(*lot, callerNick, callerUid, now));
    return lots;
}

// ---- changes -----------------------------------------------------------------------------------

void AuctionHouse::beginChange() {
    // Changes do not nest: starting again drops the notes of the one under way, and it could no
    // longer be undone.
    m_changing = true;
    m_lotsBefore.clear();
    m_historiesBefore.clear();
    m_historiesNoted.clear();
    m_nextIdBefore = m_nextId;
}

// Hands out a lot for editing and notes its state on the first request only, so repeated calls in
// one change keep the oldest copy. Edits must go through here: a lot altered another way is
// neither written nor restored by commitChange. Null means there is no such lot.
AuctionLot* AuctionHouse::lotForChange(int id) {
    auto it = m_lots.find(id);
    if (it == m_lots.end()) return nullptr;
    if (m_changing && !m_lotsBefore.count(id)) m_lotsBefore[id] = {true, it->second};
    return &it->second;
}

AuctionLot& AuctionHouse::addLot() {
    const int id = m_nextId++;
    // False marks a lot that did not exist before the change, so undoing erases it instead of
    // restoring the blank copy.
    if (m_changing) m_lotsBefore[id] = {false, AuctionLot()};
    AuctionLot& lot = m_lots[id];
    lot.id = id;
    return lot;
}

// The insert succeeds only for the first request per uid, which notes all of that uid's lists. The
// note must come before the last line, which creates missing entries.
std::vector<int>& AuctionHouse::historyForChange(int uid, const std::string& mode) {
    if (m_changing && m_historiesNoted.insert(uid).second) {
        const auto it = m_histories.find(uid);
        m_historiesBefore[uid] = it == m_histories.end() ? std::map<std::string, std::vector<int>>() : it->second;
    }
    return m_histories[uid][mode];
}

// Adds a lot to a list once and trims the list from its oldest end. Only closed lots, or ids
// without a lot, are removed, and never the one being added, so the list may stay longer than
// kHistoryKept. If it is two over and the oldest lot is still open, that one stays and the next
// two closed ones go.
void AuctionHouse::addToHistory(int uid, const std::string& mode, int lotId) {
    if (uid == 0) return;
    std::vector<int>& list = historyForChange(uid, mode);
    if (std::find(list.begin(), list.end(), lotId) == list.end()) list.push_back(lotId);
    std::vector<int> gone;
    for (auto it = list.begin(); list.size() > kHistoryKept && it != list.end();) {
        const auto lot = m_lots.find(*it);
        if (*it != lotId && (lot == m_lots.end() || !lot->second.status.empty())) {
            gone.push_back(*it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    // Runs after the trimming because dropUnlisted looks through all the lists and must no longer
    // find the id in this one.
    for (int id : gone) dropUnlisted(id);
}

// Removes a closed lot when no history of any uid lists it. Open lots stay even if unlisted.
void AuctionHouse::dropUnlisted(int id) {
    const auto it = m_lots.find(id);
    if (it == m_lots.end() || it->second.status.empty()) return;
    for (const auto& [uid, modes] : m_histories)
        for (const auto& [mode, ids] : modes)
            if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    // Called for its note, not its result: without it undoChange could not bring the lot back and
    // writeChange would leave its row in the database.
    lotForChange(id);
    m_lots.erase(id);
}

// Puts back lots, histories and the next id as noted, so ids given out during the change become
// free again. A uid without an earlier history ends up with an empty one.
void AuctionHouse::undoChange() {
    for (const auto& [id, before] : m_lotsBefore) {
        if (before.first)
            m_lots[id] = before.second;
        else
            m_lots.erase(id);
    }
    for (int uid : m_historiesNoted) m_histories[uid] = m_historiesBefore[uid];
    m_nextId = m_nextIdBefore;
    m_changing = false;
    m_lotsBefore.clear();
    m_historiesBefore.clear();
    m_historiesNoted.clear();
}

// Writes only what was noted, inside the transaction commitChange opened. A lot both added and
// dropped within the change has no row yet, so nothing is erased for it.
bool AuctionHouse::writeChange() {
    if (!m_db) return true;
    for (const auto& [id, before] : m_lotsBefore) {
        const auto it = m_lots.find(id);
        if (it == m_lots.end()) {
            // A lot that left the house: its row goes.
            if (before.first && !m_db->erase("lots", id)) return false;
            continue;
        }
        if (!saveLot(it->second)) return false;
    }
    for (int uid : m_historiesNoted)
        if (!saveHistory(uid)) return false;
    // Stored in the same transaction as the new lots, so the counter and the rows cannot drift
    // apart.
    if (m_nextId != m_nextIdBefore && !m_db->putMeta(kAuctionNextIdMeta, core::Amf(m_nextId))) return false;
    return true;
}

// Only the notes are dropped; the edited lots and histories stay as the current state.
void AuctionHouse::endChange() {
    m_changing = false;
    m_lotsBefore.clear();
    m_historiesBefore.clear();
    m_historiesNoted.clear();
}

// A failed begin, write or commit all lead to undoChange, so false means memory is back to its
// state at beginChange. Without a database the change is simply kept.
bool AuctionHouse::commitChange() {
    bool ok = !m_db || m_db->begin();
    if (ok && m_db) {
        if (writeChange()) {
            ok = m_db->commit();
        } else {
            m_db->rollback();
            ok = false;
        }
    }
    if (!ok) {
        undoChange();
        return false;
    }
    endChange();
    return true;
}

}  // namespace qm::devserver
