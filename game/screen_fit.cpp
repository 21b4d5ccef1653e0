// The fit of the virtual screen to the device (see screen_fit.h): the design size, the portrait
// factor and the widest shape that still keeps the design width.
#include "game/screen_fit.h"

namespace {

constexpr float kPortraitFactor = 1.5f;  // a tall device shows 1.5 times the design size
// The widest shape the design width fits: 16:9. On a wider device the height stays at the
// design width's 16:9 share.
constexpr float kWidestShape = 16.0f / 9.0f;

}  // namespace

ScreenFit FitScreen(int w, int h, float overscan, float designWidth, float designHeight) {
    ScreenFit fit;
    const float f = h > w ? kPortraitFactor : 1.0f;
    const float sx = (w - 2 * overscan) / (designWidth * f);
    const float sy = (h - 2 * overscan) / (designHeight * f);
    if (sy <= sx) {
        fit.mode = ScreenFit::kWidthFitted;
        fit.scale = sx;
        fit.width = designWidth * f;
        fit.height = h * designWidth * f / w;
        const float leastHeight = designWidth * f / kWidestShape;
        if (fit.height < leastHeight) {
            fit.mode = ScreenFit::kHeightFitted;
            fit.scale = (h - 2 * overscan) / leastHeight;
            fit.height = leastHeight;
            fit.width = w * leastHeight / h;
        }
    } else {
        fit.mode = ScreenFit::kHeightFitted;
        fit.scale = sy;
        fit.height = designHeight * f;
        fit.width = w * designHeight * f / h;
    }
    return fit;
}
