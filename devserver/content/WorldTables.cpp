/*
 * Builds the tables of the generated world as AMF objects: a list of members becomes a record, and
 * put files that record under its id in a table. Records::make checks each key and value against
 * the table's field list, while plain copies them as given. A Records without field lists makes
 * make fall back to plain, so the same builder code runs with or without the check. putSideArea
 * takes one location through the whole path; simpleItemTemplate uses the unchecked one.
 */
#include "devserver/content/WorldTables.h"

#include <algorithm>
#include <stdexcept>

#include "devserver/content/LocationScreenContent.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/AreaMovies.h"

namespace qm::devcontent::tables {

namespace {

bool fits(const std::string& kind, const Amf& value) {
    const AmfKind k = value.getKind();
    // Strips the nine characters of "optional<" and the closing ">", then tests the inner kind:
    // "optional<int>" has 13 characters, so 3 are kept, giving "int".
    if (kind.rfind("optional<", 0) == 0) return fits(kind.substr(9, kind.size() - 10), value);
    if (kind == "int") return k == AmfKind::Integer;
    // An integer value passes for a double field, but a double does not pass for an int field.
    if (kind == "double") return k == AmfKind::Double || k == AmfKind::Integer;
    if (kind == "bool") return k == AmfKind::True || k == AmfKind::False;
    // An expression is a constant or a function node ({"func", ...}).
    if (kind == "ExpressionTree") return k == AmfKind::String || k == AmfKind::Array;
    if (kind == "string" || kind == "HtmlColor") return k == AmfKind::String;
    // Only the container is checked here; the types of its keys and elements are not.
    if (kind.rfind("AmfLongMap<", 0) == 0 || kind.rfind("AmfMap<", 0) == 0) return k == AmfKind::Array;
    return true;  // core::Amf and the like take any value
}

}  // namespace

Amf object() {
    return Amf(AmfKind::Array);
}

Amf Records::make(const std::string& table, const Members& members) const {
    if (m_fields == nullptr) return plain(members);
    const std::vector<FieldRow>* rows = m_fields->rows(table);
    if (rows == nullptr) throw std::logic_error("no field list for table " + table);
    Amf record = object();
    for (const auto& [key, value] : members) {
        const auto row = std::find_if(rows->begin(), rows->end(),
                                      [&, &key = key](const FieldRow& r) { return r.key == key; });
        if (row == rows->end()) throw std::logic_error(table + " has no field " + key);
        if (!fits(row->kind, value)) throw std::logic_error(table + "." + key + " is not a " + row->kind);
        // A key listed twice keeps the last value, and fields that the members leave out are not
        // reported.
        record[key] = value;
    }
    return record;
}

Amf plain(const Members& members) {
    Amf record = object();
    for (const auto& [key, value] : members) record[key] = value;
    return record;
}

void put(Amf& table, int id, Amf record) {
    // Rows are keyed by the id's decimal text, so a second record with the same id replaces the
    // first.
    table[std::to_string(id)] = std::move(record);
}

void addMembers(Amf& record, const Amf& from) {
    for (const auto& [key, value] : from.members()) record[key] = value;
}

std::string itemPicturePath(int specId) {
    return "files/items/" + std::to_string(specId) + ".png";
}

Amf simpleItemTemplate(int id, int kindId, const std::string& title, const std::string& description,
                       const Members& extra) {
    Amf item = plain({{"id", id},
                      {"title", title},
                      {"picture", itemPicturePath(id)},
                      {"description", description},
                      {"kindId", kindId},
                      {"level", 1},
                      {"quality", 1},
                      {"trend", 1}});
    // Extras go in last and so override the defaults: {"level", 5} replaces the level 1 set above.
    for (const auto& [key, value] : extra) item[key] = value;
    return item;
}

void putSideArea(Tables& t, const Records& r, const SideAreaRow& row) {
    Members fields = {{"id", row.id},
                      {"title", row.title},
                      {"mapId", row.mapId},
                      {"kind", 0},
                      {"mapPosX", row.mapPosX},
                      {"mapPosY", row.mapPosY},
                      {"subAreaId", "main"},
                      {"areaBack", areaBackMoviePath(row.id)},
                      {"areaFrontSwf", row.front.empty() ? areaFrontMoviePath(row.id) : row.front}};
    if (row.mapTitled) {
        fields.push_back({"mapTitle", row.title});
        fields.push_back({"mapTitleOffsetY", kMapTitleOffsetY});
    }
    if (row.preloader != 0) fields.push_back({"preloader", row.preloader});
    Amf area = r.make("areas", fields);
    // Members assigned from here on bypass the check in make, apart from the zones.
    area["soundIntroDesktop"] = kAreaIntroSound;
    area["soundAmbientDesktop"] = areaAmbientSound(row.id);
    // A throwaway record with this single member runs the path through the field check before its
    // value is taken out.
    area["zones"] = r.make("areas", {{"zones", zoneFilePath(row.id)}}).get("zones");
    area["pictureMapMobile"] = areaPicturePath(row.id);
    put(t["areas"], row.id, std::move(area));
}

std::string questGoalHilights(int linkId) {
    return "{type: areaLink, src: " + std::to_string(linkId) + ", status: talk}";
}

}  // namespace qm::devcontent::tables
