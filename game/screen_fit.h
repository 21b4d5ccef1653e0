// The fit of the virtual screen to the device: which scale the draw list is replayed at and
// how many virtual units of width and height the device shows.
#pragma once

// How a device of a given size in pixels shows the design screen. The larger of the two
// scales is used, so the virtual screen keeps the design size along one axis and shrinks along
// the other; a tall device shows 1.5 times the design size. A device wider than 16:9 would
// leave fewer than the 16:9 height (360 units of a 640-wide design): there the virtual screen
// keeps that height and grows wider instead, so that every screen's lower controls stay on it.
struct ScreenFit {
    static constexpr int kWidthFitted = 1;   // the design width fills the device
    static constexpr int kHeightFitted = 2;  // the virtual height fills it: the design height,
                                             // or the 16:9 height on a wider device
    float scale = 1;                         // device pixels per virtual unit, both axes
    float width = 0, height = 0;             // virtual units the device shows
    int mode = kWidthFitted;
};

// `overscan` device pixels are kept clear on each side.
ScreenFit FitScreen(int deviceWidth, int deviceHeight, float overscan, float designWidth,
                    float designHeight);
