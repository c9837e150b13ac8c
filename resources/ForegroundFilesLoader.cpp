/*
 * Queues the promotional video named in the settings, unless the cache already holds its file, as
 * a skippable loading step.
 */
#include "resources/ForegroundFilesLoader.h"

#include <string>

#include "engine/platform/Platform.h"
#include "records/Settings.h"
#include "resources/ResourceManager.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kPromoVideoDesktop = 67;  // "promoVideoDesktop", text

}  // namespace

ForegroundFilesLoader::ForegroundFilesLoader()
    : LoadItemInterface(localize("Мир наполняется светом"), true,
                        localize("Пожалуйста, дождитесь загрузки потрясающего видеоролика, рассказывающего о "
                                 "великой угрозе миру Квиллмура."),
                        localize("Загрузить видео позже"), true) {}

void ForegroundFilesLoader::start() {
    const std::string path = World::getInstance()->getSettings().m_fields.getString(kPromoVideoDesktop);
    // An empty setting means there is no video, so no request is made.
    if (path.empty()) return;
    // The path reaches the disk only through the resource manager, which keeps it in the cache.
    if (!ResourceManager::getInstance()->hasCachedFile(path, true))
        insertRequest(LoadFileInfo(path, ResourcesNeedData::No{}), false);
    // insertRequest() leaves the totals alone, so they are computed here; with the video already
    // cached they come to zero and LoadController moves on to the next step.
    updateTotals();
}
