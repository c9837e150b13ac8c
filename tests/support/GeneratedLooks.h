#pragma once
// The generated content's appearance as the double serves it, for the tests of the portrait: the
// genders, the look groups, the looks new characters wear with their archives' bytes, the hair
// colour and skin tints they start with, and the portrait bust's skin. Header-only.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "devserver/content/AppearanceFacts.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/PortraitArt.h"

namespace qm::test::generated {

inline constexpr int kMale = qm::devcontent::kMale;
inline constexpr int kFemale = qm::devcontent::kFemale;
inline constexpr int kStartHairColor = qm::devcontent::kStartHairColor;
inline constexpr int kStartSkinTintId = qm::devcontent::kStartSkinTintId;

struct LookGroupFacts {
    int id;
    bool painted, tinted;
};
/// The hair is painted with the hair colour, the helmets are plain.
inline std::vector<LookGroupFacts> lookGroups() {
    return {{qm::devcontent::kHairLookGroupId, true, false},
            {qm::devcontent::kHelmetLookGroupId, false, false}};
}

struct StartLook {
    int id;
    int groupId;
    std::string archive;  // its "swfMobile"
};
inline std::vector<StartLook> startLooks() {
    std::vector<StartLook> looks;
    for (const qm::devcontent::LookFacts& look : qm::devcontent::kStartLooks)
        looks.push_back({look.id, look.groupId, look.archive});
    return looks;
}
/// The bytes the double serves for a start look's archive; empty for another path.
inline std::string startLookArchive(const std::string& archive) {
    for (const qm::devcontent::LookFacts& look : qm::devcontent::kStartLooks)
        if (archive == look.archive)
            return qm::devcontent::lookArchiveFile(look.archive, qm::devcontent::headLookOf(look));
    return {};
}

/// The skin tints: id and colour 0xRRGGBB.
inline std::vector<std::pair<int, unsigned>> skinTints() {
    std::vector<std::pair<int, unsigned>> tints;
    for (const qm::devcontent::SkinTintFacts& tint : qm::devcontent::kSkinTints)
        tints.emplace_back(tint.id, static_cast<unsigned>(std::strtoul(tint.color + 1, nullptr, 16)));
    return tints;
}

/// The skin of the portraits' busts, r, g, b.
inline constexpr unsigned char kBustSkin[3] = {qm::devcontent::kBustSkin.r, qm::devcontent::kBustSkin.g,
                                               qm::devcontent::kBustSkin.b};

}  // namespace qm::test::generated
