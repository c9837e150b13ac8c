#pragma once
// The parse functions of the static tables: for every row of world/StaticTables.def,
// parse<Suffix>Table makes the table's container from its decoded file with the table's reader
// and returns it as a boost::any holding a std::shared_ptr to it. They run on the resource worker
// or the network thread: each touches nothing but its input and the new container. All of them,
// and the id-keyed readers they call, are compiled once, in data/StaticTableParsers.cpp.

#include <boost/any.hpp>

namespace core {
class Amf;
}

#define QM_STATIC_TABLE(key, member, Suffix, Kind, Record, Name, Access, Store) \
    boost::any parse##Suffix##Table(core::Amf&& value);
#include "world/StaticTables.def"
#undef QM_STATIC_TABLE
