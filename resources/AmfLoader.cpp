#include "resources/AmfLoader.h"

#include <list>
#include <memory>
#include <utility>

#include <boost/any.hpp>

#include "data/SettingsRecords.h"
#include "data/StaticTableParsers.h"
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

// Every table of world/StaticTables.def, in its order: its parse function (data/StaticTableParsers.h)
// and its setter.
#define QM_STATIC_TABLE(key, member, Suffix, Kind, Record, Name, Access, Store) \
    {key, &parse##Suffix##Table, &applyTable<&World::set##Suffix>},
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

bool AmfLoader::storeTable(const std::string& key, core::Amf&& value, const std::string& url) {
    for (const StaticTable& table : kStaticTables)
        if (key == table.key) {
            table.apply(table.parse(std::move(value)), url);
            return true;
        }
    return false;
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
