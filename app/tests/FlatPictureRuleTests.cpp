// The readability audit's flat-picture rule (tests/support/world/FlatPictures.h) over pictures drawn
// here at every size, and over the location pictures the content serves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/textures/CCImage.h"
#include "tests/support/world/FlatPictures.h"

namespace {

namespace audit = qm::test::audit;

struct Rgb {
    int r, g, b;
};

/// An opaque picture of the size, each pixel the painter's colour at (x / w, y / h).
std::vector<unsigned char> painted(int w, int h, const std::function<Rgb(double u, double v)>& paint) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = paint((x + 0.5) / w, (y + 0.5) / h);
            unsigned char* px = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            px[0] = static_cast<unsigned char>(c.r);
            px[1] = static_cast<unsigned char>(c.g);
            px[2] = static_cast<unsigned char>(c.b);
        }
    return rgba;
}

/// The location picture as it was drawn: the colour brightening downwards, a light horizon line.
Rgb gradient(double, double v) {
    if (v >= 0.39 && v < 0.41) return {230, 230, 230};
    return {static_cast<int>(70 * (0.5 + v)), static_cast<int>(110 * (0.5 + v)),
            static_cast<int>(150 * (0.5 + v))};
}

/// Ten dark discs of a twentieth of the height each on the gradient: a few marks, whose outlines
/// grow with the picture's side.
Rgb marked(double u, double v, double aspect) {
    for (int i = 0; i < 10; ++i) {
        const double du = (u - (0.05 + 0.1 * i)) * aspect, dv = v - (i % 2 ? 0.3 : 0.7);
        if (du * du + dv * dv < 0.05 * 0.05) return {30, 25, 20};
    }
    return gradient(u, v);
}

TEST(FlatPictureRule, JudgesPicturesOfEverySizeByTheirEdgesAndLetsTheListedPlatesGo) {
    const auto plate = [](double, double) { return Rgb{150, 120, 90}; };
    const auto disc = [](double u, double v) {
        return (u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5) < 0.09 ? Rgb{250, 240, 200} : Rgb{150, 120, 90};
    };
    struct Case {
        const char* what;
        std::string path;
        int w, h;
        std::function<Rgb(double, double)> paint;
        bool flat, letGo;
    } const cases[] = {
        {"a 64 px plate of one colour", "images/a.png", 64, 64, plate, true, false},
        {"a 64 px plate with a disc on it", "images/a.png", 64, 64, disc, false, false},
        {"the location picture drawn as a gradient", "images/areas/1.png", 460, 200, gradient, true, false},
        {"a 1024 x 576 gradient", "images/b.jpg", 1024, 576, gradient, true, false},
        {"a gradient on the list of plain plates", "static/data/gui/userInfo/dressRoomBg.jpg", 460, 200,
         gradient, true, true},
        {"a plate in a listed folder", "images/catacomb/x.png", 460, 200, plate, true, true},
        {"a few marks on the 460 x 200 gradient", "images/areas/1.png", 460, 200,
         [](double u, double v) { return marked(u, v, 2.3); }, false, false},
        // Twice the side: the marks' outlines are twice as long, the area four times as large.
        {"the same marks at 920 x 400", "images/areas/1.png", 920, 400,
         [](double u, double v) { return marked(u, v, 2.3); }, false, false},
        {"a 900 x 60 strip (a bar, not judged)", "images/c.png", 900, 60, plate, false, false},
        {"a 1100 x 300 plate, past the ratio (not judged)", "images/c.png", 1100, 300, plate, false, false},
        {"a 640 x 40 plate, too thin (not judged)", "images/c.png", 640, 40, plate, false, false},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> rgba = painted(c.w, c.h, c.paint);
        const audit::PictureLook look = audit::lookAt(c.path, rgba.data(), rgba.data(), c.w, c.h);
        EXPECT_EQ(look.flat, c.flat) << std::fixed << std::setprecision(2) << c.what << ": " << look.edges
                                     << " edge pixels of " << c.w * c.h << ", needs " << look.needed << " %";
        EXPECT_EQ(look.letGo, c.letGo) << c.what;
    }
}

/// The decoded picture of a served file; null when it does not decode.
std::unique_ptr<cocos2d::CCImage> decoded(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = std::make_unique<cocos2d::CCImage>();
    if (bytes.empty() ||
        !image->initWithEncodedData(bytes.data(), bytes.size(), cocos2d::CCImage::PNG, 4096) ||
        !image->hasAlpha())
        return nullptr;
    return image;
}

// Tests run in the build's bin folder, beside the content the double serves.
TEST(FlatPictureRule, EveryLocationPictureTheContentServesHasShapesAndEachItsOwn) {
    const std::filesystem::path folder = "devserver/content/images/areas";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    std::vector<std::pair<std::string, std::unique_ptr<cocos2d::CCImage>>> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = "images/areas/" + entry.path().filename().string();
        auto image = decoded(entry.path());
        ASSERT_TRUE(image) << path << " does not decode as an RGBA PNG";
        const audit::PictureLook look =
            audit::lookAt(path, image->getData(), image->getData(), image->getWidth(), image->getHeight());
        EXPECT_FALSE(look.flat) << std::fixed << std::setprecision(2) << path << ": " << look.edges
                                << " edge pixels of " << look.width * look.height << ", needs " << look.needed
                                << " %";
        pictures.emplace_back(path, std::move(image));
    }
    EXPECT_GE(pictures.size(), 10u);
    // Two locations' pictures differ over a tenth of their pixels at least.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            const cocos2d::CCImage &a = *pictures[i].second, &b = *pictures[j].second;
            ASSERT_EQ(a.getWidth(), b.getWidth());
            ASSERT_EQ(a.getHeight(), b.getHeight());
            const int n = a.getWidth() * a.getHeight();
            int differing = 0;
            for (int p = 0; p < n; ++p) {
                const unsigned char *x = a.getData() + p * 4, *y = b.getData() + p * 4;
                differing +=
                    std::max({std::abs(x[0] - y[0]), std::abs(x[1] - y[1]), std::abs(x[2] - y[2])}) > 24;
            }
            EXPECT_GT(differing * 10, n)
                << pictures[i].first << " and " << pictures[j].first << " look alike";
        }
}

}  // namespace
