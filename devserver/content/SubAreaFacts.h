#pragma once
// The first location's yard (a sub-location), the location preloader and the mill's pictures:
// what the generator writes and the tests look for.

#include "devserver/content/WorldFacts.h"

namespace qm::devcontent {

/// The yard ("subareas" kYardSubAreaId of the first location): its back movie, whose "Loc.back"
/// is a picture of kYardWidth x kYardHeight in the yard's flat colour.
constexpr const char* kYardTitle = "Двор гавани";
constexpr const char* kYardMoviePath = "swf/subareas/back_1.swf";
constexpr int kYardWidth = 480;
constexpr int kYardHeight = 270;
constexpr unsigned char kYardColour[3] = {200, 170, 60};

/// The location preloader ("areaPreloaders" record kMillPreloaderId, the mill's "preloader"): the
/// export "object", a clip whose first child is a picture of kPreloaderWidth x kPreloaderHeight in
/// the preloader's flat colour.
constexpr int kMillPreloaderId = 1;
constexpr const char* kPreloaderMoviePath = "swf/preloaders/preloader_1.swf";
constexpr int kPreloaderWidth = 600;
constexpr int kPreloaderHeight = 400;
constexpr unsigned char kPreloaderColour[3] = {22, 82, 60};
constexpr const char* kPreloaderCaptions[] = {"Жернова мельницы мелют без устали.",
                                              "Ветер крутит крылья старой мельницы."};

/// The mill's title and the flat colour of its back picture.
constexpr const char* kMillTitle = "Мельница";
constexpr unsigned char kMillColour[3] = {150, 120, 160};

}  // namespace qm::devcontent
