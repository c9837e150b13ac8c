/*
 * Walks a decoded table and passes each record to a store callback, which knows the record type
 * behind the void pointer, so the walk itself needs no template. When there are dense elements,
 * named members are not read at all. The rvalue overloads produce the same keys as the const ones
 * but give up each value once it is stored.
 */
#include "data/TableReaders.h"

#include <string>

namespace tableReading {

void readIdKeyed(const core::Amf& source, void* table, StoreById store) {
    if (source.size() > 0) {
        int position = 0;
        for (auto it = source.elementsBegin(); it != source.elementsEnd(); ++it)
            store(table, position++, *it);
        return;
    }
    for (auto it = source.membersBegin(); it != source.membersEnd(); ++it) {
        int id = 0;
        if (records::parseLongKey(it->first, id)) store(table, id, it->second);
    }
}

void readIdKeyed(core::Amf&& source, void* table, StoreById store) {
    if (source.size() > 0) {
        const int count = source.size();
        for (int position = 0; position < count; ++position) {
            store(table, position, source.get(position));
            // The element is cleared only after store has read it, and before the next record is
            // built, so the freed memory can serve that next record.
            source[position] = core::Amf();
        }
    } else {
        records::readAndRelease(source, [table, store](const std::string& name, const core::Amf& value) {
            int id = 0;
            if (records::parseLongKey(name, id)) store(table, id, value);
        });
    }
    // Drops what the walk left behind, such as the emptied element slots or members beside dense
    // elements.
    source = core::Amf();
}

void readNameKeyed(const core::Amf& source, void* table, StoreByName store) {
    if (source.size() > 0) {
        // Positions become decimal names: three elements are stored under "0", "1" and "2".
        int position = 0;
        for (auto it = source.elementsBegin(); it != source.elementsEnd(); ++it)
            store(table, std::to_string(position++), *it);
        return;
    }
    for (auto it = source.membersBegin(); it != source.membersEnd(); ++it)
        store(table, it->first, it->second);
}

void readNameKeyed(core::Amf&& source, void* table, StoreByName store) {
    if (source.size() > 0) {
        const int count = source.size();
        for (int position = 0; position < count; ++position) {
            store(table, std::to_string(position), source.get(position));
            source[position] = core::Amf();
        }
    } else {
        records::readAndRelease(source, [table, store](const std::string& name, const core::Amf& value) {
            store(table, name, value);
        });
    }
    source = core::Amf();
}

}  // namespace tableReading
