#pragma once
// The development content: a small, consistent world in the exact layout of the client's table
// readers, the per-language configuration, the data-file list, the translations and the stamps
// ("stamps.amf"), plus the installation files under the resource root (GUI and locale atlases,
// the GUI particles). Everything is drawn or written here; nothing comes from outside.

#include <map>
#include <string>
#include <vector>

#include "core/amf/Amf.h"

namespace qm::devcontent {

/// One row of a table's field list: AMF key and reader kind ("int", "string", "AmfLongMap<int>"...).
struct FieldRow {
    int index = 0;
    std::string key;
    std::string kind;
};

/// The field lists of the field-bag tables (the golden list the data tests hold the readers to).
class FieldCatalog {
public:
    /// Reads "table key, record type, index, AMF key, kind" rows (tab-separated, '#' comments).
    bool load(const std::string& path, std::string& error);
    /// The rows of a table, or null when the table is not a field-bag table.
    const std::vector<FieldRow>* rows(const std::string& table) const;

private:
    std::map<std::string, std::vector<FieldRow>> m_tables;
};

/// How a table file is keyed: by id, by name, or one record.
enum class TableKind { ById, ByName, Record };

struct TableKey {
    const char* key;
    TableKind kind;
};
/// Every static table key the client loads, in its load order.
const std::vector<TableKey>& tableKeys();

/// Builds every table (key -> the file's one AMF value), the clan attacks' among them. A member
/// whose key is not in its table's field list, or whose value does not fit the field's kind,
/// throws std::logic_error.
/// large: about 50,000 records (for the loading benchmark).
std::map<std::string, core::Amf> buildTables(const FieldCatalog& fields, bool large);
/// The number of generated item template ids (the first ones repeated in the large world).
int itemTemplateCount(bool large);
/// The item template the world writes under the id: a generated one or its repeat, a fight spell
/// in the fight block; undefined for an id that names none.
core::Amf itemTemplateAt(int id, bool large);

/// A location's zone file: an AMF3 object whose "masks" array holds the zones of the facts
/// (WorldFacts.h), each an AMF3-encoded zone record in a byte array.
std::string zoneFileBytes();

/// The "translation" table of a language: md5Hex of the Russian text -> the text ("ru": empty).
core::Amf buildTranslation(const std::string& lang);

/// The file-stamp book of a content folder: content hash and stamp per file. An unchanged file
/// keeps its stamp and is not rewritten; a changed one gets max(now, previous stamp + 1).
class StampBook {
public:
    StampBook(std::string root, long long now);
    /// Loads "stamps.amf" when present.
    void load();
    /// Writes the file (relative path) when its bytes changed; returns its stamp.
    long long write(const std::string& relativePath, const std::string& bytes);
    long long stampOf(const std::string& relativePath) const;
    bool save(std::string& error) const;
    /// The files handed to write, their bytes, and how many of them were written to disk.
    long long files() const { return m_files; }
    long long bytes() const { return m_bytes; }
    long long written() const { return m_written; }

private:
    std::string m_root;
    long long m_now;
    core::Amf m_book;
    long long m_files = 0;
    long long m_bytes = 0;
    long long m_written = 0;
};

struct GenerateOptions {
    std::string resourceRoot;  // the installation files go under static/data/ here
    std::string contentDir;    // what the double serves
    std::string fieldsFile;    // the field lists (FieldCatalog)
    std::string font;          // a TrueType face for Latin and Cyrillic text
    std::string cjkFont;       // a face for Japanese and Korean text
    std::string testTone;      // the project's test tone (Ogg), installed as the arena's intro sound and
                               // served as every fight sound
    bool large = false;
    std::string bankMode = "en";  // "settings" "bankMode": "en" the card page, else the mobile page
    long long now = 0;  // seconds; 0: the clock
};

/// What a generation made: the served and installation files, their bytes, and how many of them
/// changed on disk.
struct GenerateSummary {
    long long files = 0;
    long long bytes = 0;
    long long written = 0;
};

/// Writes everything; false with a message on the first failure. With a summary, fills it.
bool generate(const GenerateOptions& options, std::string& error, GenerateSummary* summary = nullptr);

/// Relative path of a table file in the content folder: "data/<key>.amf", except the translation
/// of a language, "<lang>/data/translation.amf".
std::string tableFile(const std::string& key, const std::string& lang);

}  // namespace qm::devcontent
