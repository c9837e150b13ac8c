#pragma once
// Records of the static data tables that are field bags. Each type reads one AMF element by its
// field list (FieldSpec rows in index order, defined with the type's reader) and exposes that
// list, so code can find a field by its AMF key (a record's "title", for example).

#include "records/FieldReaders.h"

/// Declares a field-bag table record: default-constructed empty, or read from one AMF element.
#define QM_TABLE_RECORD(Name)                   \
    struct Name : records::BagRecord {          \
        Name() = default;                       \
        explicit Name(const core::Amf& source); \
        static records::FieldList fieldList();  \
    }

/// Defines the reader and the field list of a QM_TABLE_RECORD type from a FieldSpec array.
#define QM_TABLE_RECORD_FIELDS(Name, fields)           \
    Name::Name(const core::Amf& source) {              \
        records::readFields(m_fields, source, fields); \
    }                                                  \
    records::FieldList Name::fieldList() {             \
        return records::makeFieldList(fields);         \
    }
