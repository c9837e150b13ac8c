// The figures' silhouettes: each kind has an outline of its own (not a block in another colour), a
// person has a head on a neck and two legs, the beasts four legs, and every face lies on its
// figure's front; the fighters' sword has a blade, a crossguard, a grip and a pommel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "devserver/content/FigureShapes.h"

namespace qm::test {
namespace {

namespace dc = qm::devcontent;

constexpr int kSide = 48;

/// The ink's share of a mask that another mask shares (intersection over union).
double overlap(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] != 0 && b[i] != 0;
        either += a[i] != 0 || b[i] != 0;
    }
    return either == 0 ? 1.0 : static_cast<double>(both) / either;
}

/// The separate runs of ink along the mask's row.
int runsInRow(const std::vector<unsigned char>& mask, int width, int row) {
    int runs = 0;
    bool in = false;
    for (int x = 0; x < width; ++x) {
        const bool ink = mask[static_cast<std::size_t>(row) * width + x] != 0;
        if (ink && !in) ++runs;
        in = ink;
    }
    return runs;
}

int inkInRow(const std::vector<unsigned char>& mask, int width, int row) {
    int n = 0;
    for (int x = 0; x < width; ++x) n += mask[static_cast<std::size_t>(row) * width + x] != 0;
    return n;
}

const char* nameOf(dc::FigureKind kind) {
    switch (kind) {
        case dc::FigureKind::Person:
            return "person";
        case dc::FigureKind::PersonBody:
            return "person's body";
        case dc::FigureKind::Wolf:
            return "wolf";
        case dc::FigureKind::Bear:
            return "bear";
        case dc::FigureKind::Dragon:
            return "dragon";
        case dc::FigureKind::Sword:
            return "sword";
    }
    return "?";
}

// Drawn in one square box, no two kinds share most of their ink: a player tells them apart by the
// outline alone.
TEST(FigureShapes, TheKindsDifferByTheirOutlineNotOnlyByColour) {
    const dc::FigureKind kinds[] = {dc::FigureKind::Person, dc::FigureKind::Wolf, dc::FigureKind::Bear,
                                    dc::FigureKind::Dragon};
    for (dc::FigureKind a : kinds)
        for (dc::FigureKind b : kinds) {
            if (a >= b) continue;
            const double shared = overlap(dc::figureCoverage(a, kSide, kSide), dc::figureCoverage(b, kSide, kSide));
            EXPECT_LT(shared, 0.6) << nameOf(a) << " and " << nameOf(b);
        }
}

// The parts a player reads a figure by, in its own box: the legs that reach the ground, the narrow
// neck under a person's head, a wolf thinner through the body than a bear.
TEST(FigureShapes, EachKindHasTheLimbsAndHeadThatSayWhatItIs) {
    struct Case {
        dc::FigureKind kind;
        int width, height;
        int legs;
    };
    const Case cases[] = {{dc::FigureKind::Person, 40, 60, 2},
                          {dc::FigureKind::PersonBody, 32, 96, 2},
                          {dc::FigureKind::Wolf, 64, 36, 4},
                          {dc::FigureKind::Bear, 72, 48, 4},
                          {dc::FigureKind::Dragon, 80, 64, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.kind));
        const std::vector<unsigned char> mask = dc::figureCoverage(c.kind, c.width, c.height);
        EXPECT_EQ(runsInRow(mask, c.width, c.height - 2), c.legs) << "the legs near the ground";
        EXPECT_GT(inkInRow(mask, c.width, c.height - 1), 0) << "standing on the bottom edge";
    }
    // A person: the head is wider than the neck under it, the shoulders wider than both.
    const std::vector<unsigned char> person = dc::figureCoverage(dc::FigureKind::Person, 40, 60);
    const int head = inkInRow(person, 40, 7), neck = inkInRow(person, 40, 13), shoulders = inkInRow(person, 40, 18);
    EXPECT_GT(head, neck);
    EXPECT_GT(shoulders, head);
    // In their own boxes, the bear is bulky and the wolf slim: the bear's ink fills much more of
    // its box.
    const auto fill = [](dc::FigureKind kind, int width, int height) {
        const std::vector<unsigned char> mask = dc::figureCoverage(kind, width, height);
        int ink = 0;
        for (unsigned char c : mask) ink += c != 0;
        return static_cast<double>(ink) / (width * height);
    };
    EXPECT_GT(fill(dc::FigureKind::Bear, 72, 48), 1.3 * fill(dc::FigureKind::Wolf, 64, 36));
}

// The face lies on the figure's front (the right of its box) and within its outline; the sample
// points the tests read a drawn figure at lie on the body and on the face.
TEST(FigureShapes, TheFaceIsOnTheFrontAndTheSamplePointsOnTheirParts) {
    for (dc::FigureKind kind :
         {dc::FigureKind::Person, dc::FigureKind::Wolf, dc::FigureKind::Bear, dc::FigureKind::Dragon}) {
        SCOPED_TRACE(nameOf(kind));
        constexpr int kW = kSide, kH = kSide;
        const std::vector<unsigned char> all = dc::figureCoverage(kind, kW, kH);
        const std::vector<unsigned char> face = dc::figureCoverage(kind, kW, kH, true);
        int inFace = 0, faceRight = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * kW + x;
                if (face[i] == 0) continue;
                ++inFace;
                faceRight += x >= kW / 2;
                EXPECT_NE(all[i], 0) << x << "," << y;
            }
        EXPECT_GT(inFace, 10);
        EXPECT_EQ(faceRight, inFace) << "the face on the right half";
        const auto at = [&](std::pair<double, double> p, const std::vector<unsigned char>& mask) {
            return mask[static_cast<std::size_t>(p.second * kH) * kW + static_cast<std::size_t>(p.first * kW)];
        };
        EXPECT_NE(at(dc::figureFacePoint(kind), face), 0);
        EXPECT_NE(at(dc::figureBodyPoint(kind), all), 0);
        EXPECT_EQ(at(dc::figureBodyPoint(kind), face), 0);
    }
    EXPECT_TRUE(dc::figureFace(dc::FigureKind::PersonBody).empty());
}

/// The first and last inked column of the mask's row (-1, -1 when the row is empty).
std::pair<int, int> inkSpan(const std::vector<unsigned char>& mask, int width, int row) {
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
        if (mask[static_cast<std::size_t>(row) * width + x] != 0) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

// A sword, not a bar: one upright piece, symmetric (to a pixel), its blade narrowing to a point at the top, a
// crossguard across it much wider than the blade, a grip narrower than the blade and a pommel
// wider than the grip at the bottom.
TEST(FigureShapes, TheSwordHasAPointedBladeACrossguardAGripAndAPommel) {
    constexpr int kW = 12, kH = 56;
    const std::vector<unsigned char> sword = dc::figureCoverage(dc::FigureKind::Sword, kW, kH);
    std::vector<int> widths(kH);
    int top = -1, bottom = -1;
    for (int y = 0; y < kH; ++y) {
        widths[y] = inkInRow(sword, kW, y);
        if (widths[y] == 0) continue;
        if (top < 0) top = y;
        bottom = y;
        EXPECT_EQ(runsInRow(sword, kW, y), 1) << "row " << y;
        const auto [first, last] = inkSpan(sword, kW, y);
        EXPECT_LE(std::abs(first - (kW - 1 - last)), 1) << "symmetric in row " << y;
    }
    ASSERT_GE(top, 0);
    for (int y = top; y <= bottom; ++y) EXPECT_GT(widths[y], 0) << "one piece: row " << y;
    EXPECT_LE(top, 4);
    EXPECT_GE(bottom, kH - 2);
    const int blade = widths[kH / 3];
    EXPECT_GE(blade, 3);
    EXPECT_LT(widths[top], blade) << "the point";
    // The widest rows are the crossguard's, in the lower quarter, at least twice the blade.
    const int guard = *std::max_element(widths.begin(), widths.end());
    const int guardRow = static_cast<int>(std::max_element(widths.begin(), widths.end()) - widths.begin());
    EXPECT_GE(guard, 2 * blade + 2);
    EXPECT_GT(guardRow, kH * 2 / 3);
    // Under the guard: the grip, then the pommel.
    int grip = kW, gripRow = -1;
    for (int y = guardRow; y <= bottom; ++y)
        if (widths[y] < grip) {
            grip = widths[y];
            gripRow = y;
        }
    EXPECT_LT(grip, blade);
    EXPECT_GE(gripRow, guardRow + 3);
    int pommel = 0;
    for (int y = gripRow; y <= bottom; ++y) pommel = std::max(pommel, widths[y]);
    EXPECT_GT(pommel, grip);
    EXPECT_LT(pommel, guard);
    EXPECT_TRUE(dc::figureFace(dc::FigureKind::Sword).empty());
}

}  // namespace
}  // namespace qm::test
