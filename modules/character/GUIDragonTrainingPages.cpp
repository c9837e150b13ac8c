#include "modules/character/GUIDragonTrainingPages.h"

#include "engine/platform/Platform.h"

namespace {
const char* const kUpgradeIcon = "static/data/gui/icons/tabUpgrade.png";
}  // namespace

GUIDragonTrainingLeastPage::GUIDragonTrainingLeastPage(const std::string& title)
    : GUIPropertyPage(kUpgradeIcon, title, nullptr) {
    open();
}

GUIDragonUpgradePage::GUIDragonUpgradePage() : GUIDragonTrainingLeastPage(localize("Тренировка")) {}

GUIDragonTalentsPage::GUIDragonTalentsPage() : GUIDragonTrainingLeastPage(localize("Таланты")) {}
