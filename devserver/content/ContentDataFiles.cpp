// The data-file list: the served files the client keeps in its cache, listed with their sizes.

#include "devserver/content/ContentFiles.h"

#include <stdexcept>

#include "devserver/content/AchievementFacts.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/EnchantFacts.h"
#include "devserver/content/LocationScreenContent.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/WorldFacts.h"
#include "devserver/content/swf/AreaMovies.h"
#include "devserver/content/swf/SwfContent.h"

namespace qm::devcontent {

core::Amf writeListedFiles(StampBook& content, StampBook& install) {
    // The served files of the data-file list, with the locations' zones, sounds and flags.
    core::Amf listed(core::AmfKind::Array);
    // The location movies, listed so that the client keeps them in its cache: a back picture of
    // its own flat colour per location; the front movie of the first location holds the region
    // of its link across the ring.
    for (int id = 1; id <= kAreaCount; ++id) {
        const unsigned char* c = kLocationColours[(id - 1) % 4];
        const swftest::Bytes back = swfAreaBackMovie(c[0], c[1], c[2]);
        content.write(areaBackMoviePath(id), std::string(back.begin(), back.end()));
        listed[areaBackMoviePath(id)] = static_cast<int>(back.size());
        std::vector<AreaRegion> regions;
        if (id == kStartAreaId) regions.push_back(kStartAreaRegion);
        if (id == kStartAreaId) regions.push_back(kMinerAreaRegion);
        const AreaMapsClip maps = areaMapsClip(id, kLocationColours[(id - 1) % 4]);
        const swftest::Bytes front = swfAreaFrontMovie(regions, &maps);
        content.write(areaFrontMoviePath(id), std::string(front.begin(), front.end()));
        listed[areaFrontMoviePath(id)] = static_cast<int>(front.size());
    }
    // The zone files of the locations: served, not listed (the location reads its own).
    for (int id = 1; id <= kAreaCount; ++id) content.write(zoneFilePath(id), zoneFileBytes());
    {
        // The farm-point picture, listed like the location movies.
        const swftest::Bytes farm = swfFarmMovie();
        content.write(kFarmPicturePath, std::string(farm.begin(), farm.end()));
        listed[kFarmPicturePath] = static_cast<int>(farm.size());
    }
    // The main location screen: the overlay movie and the sounds (served), the flags (installed).
    {
        const unsigned char* c = kLocationColours[0];
        const swftest::Bytes overlay = swfAreaOverlayMovie(c[2], c[0], c[1]);
        content.write(kAreaOverlayMoviePath, std::string(overlay.begin(), overlay.end()));
        const std::vector<unsigned char> intro = areaSoundWav(0.5, 440.0);
        content.write(kAreaIntroSound, std::string(intro.begin(), intro.end()));
        for (int id = 1; id <= kAreaCount; ++id) {
            const std::vector<unsigned char> ambient = areaSoundWav(1.0, 220.0 + 40.0 * id);
            content.write(areaAmbientSound(id), std::string(ambient.begin(), ambient.end()));
        }
        for (int kind : kFlagKinds) {
            const std::vector<unsigned char> flag = flagArchive(kind);
            install.write(flagArchivePath(kind), std::string(flag.begin(), flag.end()));
        }
    }
    for (int i = 0; i < 4; ++i) {
        const std::string path = "files/area_" + std::to_string(i + 1) + ".png";
        const std::string bytes = encodePng(locationPicture(i));
        content.write(path, bytes);
        listed[path] = static_cast<int>(bytes.size());
    }
    return listed;
}

long long writeDataFileList(StampBook& content, core::Amf listed) {
    core::Amf dataFiles(core::AmfKind::Array);
    dataFiles["files"] = std::move(listed);
    const long long dataFilesStamp = content.write("data/dataFiles.amf", encode(dataFiles));
    return dataFilesStamp;
}

}  // namespace qm::devcontent
