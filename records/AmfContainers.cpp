/*
 * Walks an AMF value and passes each key and element to a store callback, which hides the map's
 * record type behind a void pointer. A value with a dense part is read by position and its named
 * members are then ignored.
 */
#include "records/AmfContainers.h"

#include <string>

namespace records {

void readIdKeyed(const core::Amf& source, void* map, StoreById store) {
    if (source.size() > 0) {
        int position = 0;
        for (auto it = source.elementsBegin(); it != source.elementsEnd(); ++it)
            store(map, position++, *it);
        return;
    }
    for (auto it = source.membersBegin(); it != source.membersEnd(); ++it) {
        int id = 0;
        // "007" gives id 7 and "7a" is skipped. Members come in text order, so "10" precedes "9",
        // and "7" replaces a record stored from "007".
        if (parseLongKey(it->first, id)) store(map, id, it->second);
    }
}

void readIdKeyed(core::Amf&& source, void* map, StoreById store) {
    if (source.size() > 0) {
        const int count = source.size();
        for (int position = 0; position < count; ++position) {
            store(map, position, source.get(position));
            // Emptied only after the store, which still reads the element; this frees each one
            // before the next is built.
            source[position] = core::Amf();
        }
    } else {
        readAndRelease(source, [map, store](const std::string& name, const core::Amf& value) {
            int id = 0;
            if (parseLongKey(name, id)) store(map, id, value);
        });
    }
    // Drops what the reading left behind, such as named members beside a dense part.
    source = core::Amf();
}

void readNameKeyed(const core::Amf& source, void* map, StoreByName store) {
    if (source.size() > 0) {
        int position = 0;
        for (auto it = source.elementsBegin(); it != source.elementsEnd(); ++it)
            store(map, std::to_string(position++), *it);
        return;
    }
    for (auto it = source.membersBegin(); it != source.membersEnd(); ++it)
        store(map, it->first, it->second);
}

void readNameKeyed(core::Amf&& source, void* map, StoreByName store) {
    if (source.size() > 0) {
        const int count = source.size();
        for (int position = 0; position < count; ++position) {
            store(map, std::to_string(position), source.get(position));
            source[position] = core::Amf();
        }
    } else {
        readAndRelease(source, [map, store](const std::string& name, const core::Amf& value) {
            store(map, name, value);
        });
    }
    source = core::Amf();
}

}  // namespace records
