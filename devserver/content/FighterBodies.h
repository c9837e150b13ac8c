#pragma once
// The fighter bodies of the generated world: one skeleton file per gender for weapon type 0
// (served from the content folder, named by the "skeletons" rows) and the two default bodies
// (installation files). A figure stands on the origin: the body part is 32 x 48 pixels with its
// top-left corner at (-16, 96), the face 24 x 24 at (-12, 120) and the head part, which a hair
// or head look dresses, over the face. The skeleton's own skin dresses the face, the default
// body's part file the body.

#include <string>

#include "devserver/content/AtlasFrames.h"

namespace qm::devcontent {

/// "gender" values of the generated world.
constexpr int kMale = 1;
constexpr int kFemale = 2;
/// "partMask" bits and their part names.
constexpr int kPartBody = 1;
constexpr int kPartHead = 2;
/// "slotMask" values (the "mask" of the "slots" rows): the right hand is the first weapon slot.
constexpr int kSlotBody = 1;
constexpr int kSlotHand = 2;
constexpr int kSlotHead = 8;

/// The skeleton file of the gender (a path of the content folder).
const char* skeletonFilePath(int gender);
/// The default body of the gender (a path under the resource root).
const char* defaultBodyPath(int gender);

/// Colours: the skin of the head, and the default body of each gender.
constexpr AtlasColour kSkinColour = {230, 190, 150};
constexpr AtlasColour kMaleBodyColour = {200, 40, 40};
constexpr AtlasColour kFemaleBodyColour = {40, 160, 60};

/// The files' bytes: a skeleton file ("actions.baf" with "idle" of 2 steps and "attack_1" of 3,
/// "skin.pvr.ccz", "skin.pvr.plist") and a default body ("atlas.pvr.ccz", "atlas.pvr.plist").
std::string skeletonFile(int gender);
std::string defaultBodyFile(int gender);

/// A look's archive ("./atlas.pvr.ccz" and "./atlas.pvr.plist") with the one frame
/// "<archive base name>_head_02.png": a hair disc (light, so the hair colour shows) or a helmet
/// disc, over a transparent field.
std::string lookArchiveFile(const std::string& archivePath, bool hair);

}  // namespace qm::devcontent
