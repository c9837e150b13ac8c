#include "data/StaticTableParsers.h"

#include <memory>
#include <string>
#include <utility>

#include "core/amf/Amf.h"
#include "core/props/ParamAccess.h"
#include "data/TableReaders.h"
#include "world/StaticTableMacros.h"

// The id-keyed readers declared in data/TableReaders.h.
#define QM_STATIC_TABLE(key, member, Suffix, Kind, Record, Name, Access, Store) \
    QM_TABLE_READERS_##Kind(template, Record)
#include "world/StaticTables.def"
#undef QM_STATIC_TABLE

namespace {

/// Makes the shared container of a table from its decoded file. The container is made with new
/// rather than std::make_shared, whose control block (the container in place, with its
/// allocator) is some thirty more functions to compile for each of the tables' container types.
template <class C>
struct TableParse {  // a record read whole by its constructor
    static boost::any parse(core::Amf&& value) { return std::shared_ptr<C>(new C(value)); }
};
template <class R>
struct TableParse<AmfLongMap<R>> {
    static boost::any parse(core::Amf&& value) {
        return std::shared_ptr<AmfLongMap<R>>(new AmfLongMap<R>(readAmfLongMap<R>(std::move(value))));
    }
};
template <class R>
struct TableParse<AmfMap<R>> {
    static boost::any parse(core::Amf&& value) {
        return std::shared_ptr<AmfMap<R>>(new AmfMap<R>(readAmfMap<R>(std::move(value))));
    }
};
template <>
struct TableParse<AmfMap<std::string>> {
    static boost::any parse(core::Amf&& value) {
        std::shared_ptr<AmfMap<std::string>> table(new AmfMap<std::string>());
        for (auto& entry : amfToStringMap(value)) table->emplace(entry.first, std::move(entry.second));
        return table;
    }
};
/// A table whose reader gives its shared container (or the value the table keeps) itself.
template <auto Read>
struct ParseWith {
    static boost::any parse(core::Amf&& value) { return Read(value); }
};
/// A table whose reader gives the record by value: it is kept in a shared container.
template <class C, auto Read>
struct ParseInto {
    static boost::any parse(core::Amf&& value) { return std::shared_ptr<C>(new C(Read(value))); }
};
template <>
struct TableParse<Settings> : ParseInto<Settings, readSettings> {};
template <>
struct TableParse<ClanSettings> : ParseInto<ClanSettings, readClanSettings> {};
template <>
struct TableParse<ReputationRanks> : ParseInto<ReputationRanks, ReputationRanks::readFromAmf> {};
template <>
struct TableParse<SeaportSettings> : ParseWith<readSeaportSettings> {};
template <>
struct TableParse<DragonSettings> : ParseWith<readDragonSettings> {};
template <>
struct TableParse<DragonformSettings> : ParseWith<readDragonformSettings> {};
template <>
struct TableParse<PaymentSettings> : ParseWith<readPaymentSettings> {};
template <>
struct TableParse<MobileVersions> : ParseWith<readMobileVersions> {};

}  // namespace

#define QM_STATIC_TABLE(key, member, Suffix, Kind, Record, Name, Access, Store)        \
    boost::any parse##Suffix##Table(core::Amf&& value) {                               \
        return TableParse<QM_STATIC_CONTAINER(Kind, Record)>::parse(std::move(value)); \
    }
#include "world/StaticTables.def"
#undef QM_STATIC_TABLE
