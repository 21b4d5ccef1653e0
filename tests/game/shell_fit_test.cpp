// The fit of the virtual screen for the window shapes players have: 4:3 and 16:9 keep the
// design width, tall windows show 1.5 times the design, and windows wider than 16:9 keep the
// 16:9 height and widen instead of shrinking below it.
#include <gtest/gtest.h>

#include "game/screen_fit.h"

namespace {

constexpr float kDesignW = 640, kDesignH = 480;

struct FitCase {
    const char* name;
    int width, height;
    float overscan;
    float virtualW, virtualH, scale;
    int mode;
};

class ScreenFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitTest, GivesTheVirtualSizeAndScale) {
    const FitCase& c = GetParam();
    const ScreenFit fit = FitScreen(c.width, c.height, c.overscan, kDesignW, kDesignH);
    EXPECT_NEAR(fit.width, c.virtualW, 1e-2);
    EXPECT_NEAR(fit.height, c.virtualH, 1e-2);
    EXPECT_NEAR(fit.scale, c.scale, 1e-4);
    EXPECT_EQ(fit.mode, c.mode);
}

constexpr int kW = ScreenFit::kWidthFitted, kH = ScreenFit::kHeightFitted;

INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenFitTest,
    ::testing::Values(
        FitCase{"Design", 640, 480, 0, 640, 480, 1, kW},
        FitCase{"FourByThree", 1024, 768, 0, 640, 480, 1.6f, kW},
        FitCase{"Handheld16by10", 1280, 800, 0, 640, 400, 2, kW},
        FitCase{"Wide16by9", 1280, 720, 0, 640, 360, 2, kW},
        FitCase{"FullHd16by9", 1920, 1080, 0, 640, 360, 3, kW},
        // Wider than 16:9: 360 units high, the width grows with the shape.
        FitCase{"JustPast16by9", 1922, 1080, 0, 1922 * 360 / 1080.0f, 360, 3, kH},
        FitCase{"Ultrawide21by9", 2560, 1080, 0, 2560 * 360 / 1080.0f, 360, 3, kH},
        FitCase{"SuperUltrawide32by9", 3840, 1080, 0, 1280, 360, 3, kH},
        FitCase{"UltrawideWithOverscan", 2560, 1080, 16, 2560 * 360 / 1080.0f, 360,
                (1080 - 32) / 360.0f, kH},
        FitCase{"Overscan", 800, 600, 16, 640, 480, (800 - 32) / 640.0f, kW},
        FitCase{"Tall", 480, 640, 0, 540, 720, 640 / 720.0f, kH},
        FitCase{"PortraitTablet", 800, 1280, 0, 450, 720, 1280 / 720.0f, kH},
        FitCase{"TallAndNarrow", 360, 800, 0, 324, 720, 800 / 720.0f, kH}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
