#pragma once
// The game-loading step that brings the promotional video ("promoVideoDesktop" of the settings
// table) into the file cache while the loading view shows its hint and its postpone button.
// Throttled; failures skipped. Queues nothing when no video is named or the cache holds it.
// Main thread only.

#include "resources/LoadItemInterface.h"

class ForegroundFilesLoader : public LoadItemInterface {
public:
    /// Caption "Мир наполняется светом", hint and postpone label "Загрузить видео позже".
    ForegroundFilesLoader();

    void start() override;
};
