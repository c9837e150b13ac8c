#include "resources/AmfLoader.h"

#include <list>
#include <memory>
#include <utility>

#include <boost/any.hpp>

#include "core/amf/Amf.h"
#include "core/props/ParamAccess.h"
#include "data/SettingsRecords.h"
#include "data/TableReaders.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/main_screen/MainGUI.h"
#include "resources/ClientVersion.h"
#include "resources/DataUrls.h"
#include "world/World.h"

namespace {

// The close override of a button (GUIAlertButtonWithTag::second): byte 0 "overrides the
// alert's close-on-button", byte 1 "then closes"; 1 keeps the alert open.
constexpr int kKeepAlertOpen = 1;

// Fields of the settings record read by the version check.
constexpr PropertyBag::Field kTextUpdateNeed = 72;  // optional text
constexpr PropertyBag::Field kTextUpdateMay = 73;   // optional text

/// Makes the shared container of a table from its decoded file. Runs on the resource worker or
/// the network thread: it touches nothing but its input and the new container.
template <class C>
struct TableParse {  // a record read whole by its constructor
    static boost::any parse(core::Amf&& value) { return std::make_shared<C>(value); }
};
template <class R>
struct TableParse<AmfLongMap<R>> {
    static boost::any parse(core::Amf&& value) {
        return std::make_shared<AmfLongMap<R>>(readAmfLongMap<R>(std::move(value)));
    }
};
template <class R>
struct TableParse<AmfMap<R>> {
    static boost::any parse(core::Amf&& value) {
        return std::make_shared<AmfMap<R>>(readAmfMap<R>(std::move(value)));
    }
};
template <>
struct TableParse<AmfMap<std::string>> {
    static boost::any parse(core::Amf&& value) {
        auto table = std::make_shared<AmfMap<std::string>>();
        for (auto& entry : amfToStringMap(value)) table->emplace(entry.first, std::move(entry.second));
        return table;
    }
};
template <>
struct TableParse<Settings> {
    static boost::any parse(core::Amf&& value) { return std::make_shared<Settings>(readSettings(value)); }
};
template <>
struct TableParse<ClanSettings> {
    static boost::any parse(core::Amf&& value) {
        return std::make_shared<ClanSettings>(readClanSettings(value));
    }
};
template <>
struct TableParse<SeaportSettings> {
    static boost::any parse(core::Amf&& value) { return readSeaportSettings(value); }
};
template <>
struct TableParse<DragonSettings> {
    static boost::any parse(core::Amf&& value) { return readDragonSettings(value); }
};
template <>
struct TableParse<DragonformSettings> {
    static boost::any parse(core::Amf&& value) { return readDragonformSettings(value); }
};
template <>
struct TableParse<PaymentSettings> {
    static boost::any parse(core::Amf&& value) { return readPaymentSettings(value); }
};
template <>
struct TableParse<MobileVersions> {
    static boost::any parse(core::Amf&& value) { return readMobileVersions(value); }
};
template <>
struct TableParse<ReputationRanks> {
    static boost::any parse(core::Amf&& value) {
        return std::make_shared<ReputationRanks>(ReputationRanks::readFromAmf(value));
    }
};

/// The container of a parse result; boost::bad_any_cast for an empty value or another type.
template <class T>
T& containerOf(const boost::any& value) {
    const std::shared_ptr<T>& table = boost::any_cast<const std::shared_ptr<T>&>(value);
    if (!table) throw boost::bad_any_cast();
    return *table;
}

/// The table type a World setter stores, and whether it also takes the table's URL.
template <class Setter>
struct SetterOf;
template <class T>
struct SetterOf<void (World::*)(T&&)> {
    using Table = T;
    static constexpr bool kTakesUrl = false;
};
template <class T>
struct SetterOf<void (World::*)(T&&, const std::string&)> {
    using Table = T;
    static constexpr bool kTakesUrl = true;
};

/// Hands a parse result to the world through the table's setter (moving the container out).
template <auto Setter>
void applyTable(const boost::any& value, const std::string& url) {
    using Of = SetterOf<decltype(Setter)>;
    typename Of::Table& table = containerOf<typename Of::Table>(value);
    if constexpr (Of::kTakesUrl)
        (World::getInstance()->*Setter)(std::move(table), url);
    else
        (World::getInstance()->*Setter)(std::move(table));
}

/// One static table: its key and plain functions (one std::function handler type serves all).
struct StaticTable {
    const char* key;
    boost::any (*parse)(core::Amf&&);
    void (*apply)(const boost::any&, const std::string&);
};

// Container type and setter of every table come from world/StaticTables.def, in its order.
#define QM_STATIC_TABLE(key, member, Suffix, Kind, Record, Name, Access, Store) \
    {key, &TableParse<QM_STATIC_CONTAINER(Kind, Record)>::parse, &applyTable<&World::set##Suffix>},
const StaticTable kStaticTables[] = {
#include "world/StaticTables.def"
};
#undef QM_STATIC_TABLE

}  // namespace

AmfLoader::AmfLoader() : AmfLoaderBase(localize("Мир обновляется")) {}

void AmfLoader::start() {
    for (const StaticTable& table : kStaticTables)
        addEntry(makeTableUrl(table.key, false), table.parse, table.apply);
    World::getInstance()->setHoldGameStart(true);
    AmfLoaderBase::start();
    // Nothing to load: the controller passes over this step without onAllLoaded, and the hold
    // would never fall.
    if (getTotalFiles() == 0) checkVersion();
}

void AmfLoader::checkVersion() {
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world->getMainGUI();
    if (!gui) return;

    const GUIAlertButtonWithTag update([] { openClientUpdateUrl(); }, localize("Обновить"), "Green", 0,
                                       kKeepAlertOpen);
    const std::string version = Platform::getAppVersion();
    const PropertyBag& versions = world->getMobileVersions().m_fields;
    const std::string& min = versions.getString(MobileVersions::kClientMin);
    const std::string& current = versions.getString(MobileVersions::kClientCurrent);
    if (version.empty()) {
        world->setHoldGameStart(false);
        return;
    }

    const PropertyBag& settings = world->getSettings().m_fields;
    std::string text;
    std::list<GUIAlertButtonWithTag> buttons{update};
    if (!min.empty() && !isVersionAtLeast(version, min)) {
        const auto& custom = settings.get<boost::optional<std::string>>(kTextUpdateNeed);
        text = custom ? localizeCopy(*custom) : localize("Требуется обновить игру.");
    } else if (!current.empty() && !isVersionAtLeast(version, current)) {
        const auto& custom = settings.get<boost::optional<std::string>>(kTextUpdateMay);
        text = custom ? localizeCopy(*custom) : localize("Вышло обновление игры.");
        buttons.emplace_back([] { World::getInstance()->setHoldGameStart(false); }, localize("Отмена"), "Red",
                             0);
    } else {
        world->setHoldGameStart(false);
        return;
    }
    world->setHoldGameStart(true);
    gui->showAlert(localize("Информация"), text, buttons, true, true, nullptr);
}
