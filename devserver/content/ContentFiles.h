// The steps of the content build, run by generate in this order: the stamp book keeps its files in
// the order they are first written.

#pragma once

#include <map>
#include <string>

#include "core/amf/Amf.h"
#include "devserver/content/ContentPictures.h"
#include "devserver/content/ContentWriter.h"

namespace qm::devcontent {

/// The encoded bytes of a table; throws when it cannot be encoded.
std::string encode(const core::Amf& value);

/// The installation files: the gui and locale atlases, the gui particles, the login backgrounds.
void writeInstallation(const GenerateOptions& options, StampBook& install);
/// The fights' bodies, sounds and icons, the arenas and the movies.
void writeFightsAndMovies(const GenerateOptions& options, const ItemPictures& itemPictureOf, StampBook& content,
                          StampBook& install);
/// The files of the data-file list (returned with their sizes), with the locations' zones and sounds.
core::Amf writeListedFiles(StampBook& content, StampBook& install);
/// The served pictures that are read when shown, not listed.
void writePictures(const GenerateOptions& options, const ItemPictures& itemPictureOf, StampBook& content);
/// The data-file list; returns its stamp.
long long writeDataFileList(StampBook& content, core::Amf listed);
void writePayTypeLogos(StampBook& content);
void writeTables(StampBook& content, const std::map<std::string, core::Amf>& tables);
/// Each language's translation and configuration.
void writeConfigurations(StampBook& content, long long dataFilesStamp);

}  // namespace qm::devcontent
