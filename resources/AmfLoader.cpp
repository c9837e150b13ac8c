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

}  // namespace

template <class T>
void AmfLoader::registerTable(const std::string& key, void (World::*setter)(T&&)) {
    addLoader<T>(makeTableUrl(key, false), setter);
}

template <class T>
void AmfLoader::registerTable(const std::string& key, void (World::*setter)(T&&, const std::string&)) {
    addLoader<T>(makeTableUrl(key, false), setter);
}

template <class T>
void AmfLoader::addLoader(const boost::optional<std::string>& url, void (World::*setter)(T&&)) {
    addEntry(url, &TableParse<T>::parse, [setter](const boost::any& value, const std::string&) {
        T& table = containerOf<T>(value);
        (World::getInstance()->*setter)(std::move(table));
    });
}

template <class T>
void AmfLoader::addLoader(const boost::optional<std::string>& url,
                          void (World::*setter)(T&&, const std::string&)) {
    addEntry(url, &TableParse<T>::parse, [setter](const boost::any& value, const std::string& tableUrl) {
        T& table = containerOf<T>(value);
        (World::getInstance()->*setter)(std::move(table), tableUrl);
    });
}

AmfLoader::AmfLoader() : AmfLoaderBase(localize("Мир обновляется")) {}

void AmfLoader::start() {
#define QM_STATIC_TABLE(key, member, Suffix, Kind, Record, Name, Access, Store) \
    registerTable<QM_STATIC_CONTAINER(Kind, Record)>(key, &World::set##Suffix);
#include "world/StaticTables.def"
#undef QM_STATIC_TABLE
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
