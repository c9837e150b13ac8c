// The generated ancient capital: the location with its movies, the ways there and back, the link
// that holds the figure slots of the other team's players, their picture and the battleground's
// template and phase.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "devserver/content/CapitalFacts.h"

namespace {

namespace dc = qm::devcontent;

std::string servedFile(const std::string& relative) {
    std::string bytes;
    FILE* f = std::fopen((Platform::getExecutableFolder() + "/devserver/content/" + relative).c_str(), "rb");
    if (!f) return bytes;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

core::Amf table(const std::string& name) {
    core::Amf value;
    EXPECT_TRUE(value.loadFromFile(Platform::getExecutableFolder() + "/devserver/content/data/" + name + ".amf")) << name;
    return value;
}

bool isMovie(const std::string& bytes) {
    return bytes.substr(0, 3) == "FWS" || bytes.substr(0, 3) == "CWS";
}

/// The blocks of a description, each up to its "}".
std::vector<std::string> blocks(const std::string& description) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t end; (end = description.find('}', from)) != std::string::npos; from = end + 1)
        out.push_back(description.substr(from, end + 1 - from));
    return out;
}

TEST(GeneratedCapital, TheLocationItsWaysAndTheFigureSlotsOfTheOtherTeam) {
    const core::Amf area = table("areas").get(std::to_string(dc::kCapitalAreaId));
    EXPECT_EQ(area.get("title").toString(), dc::kCapitalAreaTitle);
    for (const char* movie : {"areaBack", "areaFrontSwf"})
        EXPECT_TRUE(isMovie(servedFile(area.get(movie).toString()))) << movie;

    const core::Amf links = table("areaLinks");
    const core::Amf there = links.get(std::to_string(dc::capitalLinkId(dc::kAreaCount)));
    EXPECT_EQ(there.get("fromId").toInt(), dc::kStartAreaId);
    EXPECT_EQ(there.get("toId").toInt(), dc::kCapitalAreaId);
    EXPECT_EQ(there.get("group").toString(), "location");
    EXPECT_NE(there.get("clientData").toString().find("type: button"), std::string::npos);
    const core::Amf back = links.get(std::to_string(dc::capitalBackLinkId(dc::kAreaCount)));
    EXPECT_EQ(back.get("fromId").toInt(), dc::kCapitalAreaId);
    EXPECT_EQ(back.get("toId").toInt(), dc::kStartAreaId);

    // The figures: one SWF block per slot, each an opposing player's slot of the figure picture;
    // their link walks nowhere and is of no kind the links bar lists.
    const core::Amf figures = links.get(std::to_string(dc::capitalFiguresLinkId(dc::kAreaCount)));
    EXPECT_EQ(figures.get("fromId").toInt(), dc::kCapitalAreaId);
    EXPECT_EQ(figures.get("toId").toInt(), 0);
    EXPECT_EQ(figures.get("group").toString(), "");
    const std::vector<std::string> slots = blocks(figures.get("clientData").toString());
    ASSERT_EQ(slots.size(), std::size(dc::kCapitalFigurePlaces));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(slots[i]);
        EXPECT_EQ(slots[i].rfind("{type: swf, src: " + std::to_string(dc::kPlayerFigureObjectId) + ",", 0), 0u);
        EXPECT_NE(slots[i].find("x: " + std::to_string(dc::kCapitalFigurePlaces[i].x) + ","), std::string::npos);
        EXPECT_NE(slots[i].find("oppTeamUser: 1"), std::string::npos);
        EXPECT_EQ(slots[i].find("kind:"), std::string::npos) << "a slot of either team";
    }
    const core::Amf picture = table("areaObjects").get(std::to_string(dc::kPlayerFigureObjectId));
    EXPECT_TRUE(isMovie(servedFile(picture.get("swf").toString()))) << picture.get("swf").toString();

    // The battleground the double keeps there: its template, and the phase with the capture-the-
    // flag panel that makes the client fill the slots.
    EXPECT_EQ(table("bgTpls").get(std::to_string(dc::kCapitalBgTplId)).get("title").toString(), dc::kCapitalAreaTitle);
    EXPECT_EQ(table("bgPhases").get(std::to_string(dc::kCapitalBgPhaseId)).get("panelType").toString(),
              "ancientCapitalPanel");
}

}  // namespace
