#pragma once
// Records of the static data tables that are field bags. Each type reads one AMF element by its
// field list (FieldSpec rows in index order, defined with the type's reader) and exposes that
// list, so code can find a field by its AMF key (a record's "title", for example).

#include <cstddef>

#include "records/FieldReaders.h"

namespace records {

/// A record type's field list.
struct FieldList {
    const FieldSpec* rows = nullptr;
    std::size_t count = 0;

    const FieldSpec* begin() const { return rows; }
    const FieldSpec* end() const { return rows + count; }
};

/// The row whose AMF key equals `key` exactly, or nullptr.
const FieldSpec* findField(const FieldList& list, const char* key);

}  // namespace records

/// Declares a field-bag table record: default-constructed empty, or read from one AMF element.
#define QM_TABLE_RECORD(Name)                   \
    struct Name : records::BagRecord {          \
        Name() = default;                       \
        explicit Name(const core::Amf& source); \
        static records::FieldList fieldList();  \
    }

/// Defines the reader and the field list of a QM_TABLE_RECORD type from a FieldSpec array.
#define QM_TABLE_RECORD_FIELDS(Name, fields)                 \
    Name::Name(const core::Amf& source) {                    \
        records::readFields(m_fields, source, fields);       \
    }                                                        \
    records::FieldList Name::fieldList() {                   \
        return {fields, sizeof(fields) / sizeof(fields[0])}; \
    }
