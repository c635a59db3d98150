// The colour filter dialog's previews against the engine operations run on
// the same scaled picture: every mode with its documented centre (middle at
// (w / 2, h / 2) counted from the top, corners at 0 or one pixel beyond the
// picture) and, for the gradations, the luminance summed blue first, which
// may move a channel by one level where the two sums differ.
#include "effects/previews/ColorFilterPreviews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "effects/engine/EngineMath.h"
#include "tests/effects/previews/PreviewTestSupport.h"

namespace {

using previewtest::OnEngine;
using previewtest::RandomRegion;
using previewtest::Same;

// Where the two luminance sums agree the bytes must be the engine's; where
// they differ by the last bit a channel may move by one level.
::testing::AssertionResult SameUpToLuminanceOrder(const preview::Region& source, const preview::Region& engine,
                                                   const preview::Region& preview) {
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      const BYTE* p = source.At(x, y);
      const bool sameSum = engine::GreyRedFirst(p) == engine::GreyBlueFirst(p);
      for (int c = 0; c < 3; ++c) {
        const int d = int(engine.At(x, y)[c]) - int(preview.At(x, y)[c]);
        if ((sameSum && d != 0) || d < -1 || d > 1)
          return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") channel " << c << ": engine "
                                               << int(engine.At(x, y)[c]) << ", preview " << int(preview.At(x, y)[c]);
      }
    }
  return ::testing::AssertionSuccess();
}

struct ModeCase {
  int mode;
  bool luminance;  // a gradation: the luminance order may differ
  // The engine call on the w x h picture (stored rows), first and second
  // colour, bias, white base.
  std::function<void(CQvImage&, int w, int h, COLORREF c1, COLORREF c2, double bias, bool white)> engine;
};

using Img = CQvImage;

std::vector<ModeCase> Cases() {
  // Centre row of a row counted from the top, as the engine stores it.
  const auto up = [](int h, int fromTop) { return h - 1 - fromTop; };
  const auto circle = [](Img& i, COLORREF c1, COLORREF c2, int cx, int cy, double b, bool white) {
    white ? i.GradationCircleInverse(c2, c1, cx, cy, b) : i.GradationCircle(c2, c1, cx, cy, b);
  };
  const auto corner = [](Img& i, COLORREF c1, COLORREF c2, int cx, int cy, double b, bool white) {
    white ? i.GradationCornerInverse(c2, c1, cx, cy, b) : i.GradationCorner(c2, c1, cx, cy, b);
  };
  std::vector<ModeCase> cases;
  for (int mode : {1, 16, 17, 18})
    cases.push_back({mode, false, [](Img& i, int, int, COLORREF c1, COLORREF c2, double, bool) {
                       i.TwoColorFilter(GetRValue(c1), GetGValue(c1), GetBValue(c1), GetRValue(c2), GetGValue(c2),
                                        GetBValue(c2));
                     }});
  cases.push_back({2, true, [](Img& i, int, int, COLORREF c1, COLORREF c2, double b, bool white) {
                     white ? i.GradationLeftRightInverse(c2, c1, b) : i.GradationLeftRight(c2, c1, b);
                   }});
  cases.push_back({3, true, [](Img& i, int, int, COLORREF c1, COLORREF c2, double b, bool white) {
                     white ? i.GradationTopBottomInverse(c2, c1, b) : i.GradationTopBottom(c2, c1, b);
                   }});
  cases.push_back({4, true, [=](Img& i, int w, int h, COLORREF c1, COLORREF c2, double b, bool white) {
                     circle(i, c1, c2, w / 2, up(h, h / 2), b, white);
                   }});
  // The corner centres: bottom right (w, h), bottom left (0, h), top right
  // (w, 0), top left (0, 0), in (column, row from the top).
  cases.push_back({5, true, [=](Img& i, int w, int h, COLORREF c1, COLORREF c2, double b, bool white) {
                     circle(i, c1, c2, w, up(h, h), b, white);
                   }});
  cases.push_back({6, true, [=](Img& i, int, int h, COLORREF c1, COLORREF c2, double b, bool white) {
                     circle(i, c1, c2, 0, up(h, h), b, white);
                   }});
  cases.push_back({7, true, [=](Img& i, int w, int h, COLORREF c1, COLORREF c2, double b, bool white) {
                     white ? i.GradationCenterLeftRightInverse(c2, c1, w / 2, up(h, h / 2), b)
                           : i.GradationCenterLeftRight(c2, c1, w / 2, up(h, h / 2), b);
                   }});
  cases.push_back({8, true, [=](Img& i, int w, int h, COLORREF c1, COLORREF c2, double b, bool white) {
                     white ? i.GradationCenterTopBottomInverse(c2, c1, w / 2, up(h, h / 2), b)
                           : i.GradationCenterTopBottom(c2, c1, w / 2, up(h, h / 2), b);
                   }});
  cases.push_back({9, true, [=](Img& i, int w, int h, COLORREF c1, COLORREF c2, double b, bool white) {
                     circle(i, c1, c2, w, up(h, 0), b, white);
                   }});
  cases.push_back({10, true, [=](Img& i, int, int h, COLORREF c1, COLORREF c2, double b, bool white) {
                     circle(i, c1, c2, 0, up(h, 0), b, white);
                   }});
  cases.push_back({11, true, [=](Img& i, int w, int h, COLORREF c1, COLORREF c2, double b, bool white) {
                     corner(i, c1, c2, w, up(h, h), b, white);
                   }});
  cases.push_back({12, true, [=](Img& i, int w, int h, COLORREF c1, COLORREF c2, double b, bool white) {
                     corner(i, c1, c2, w, up(h, 0), b, white);
                   }});
  cases.push_back({13, true, [=](Img& i, int, int h, COLORREF c1, COLORREF c2, double b, bool white) {
                     corner(i, c1, c2, 0, up(h, h), b, white);
                   }});
  cases.push_back({14, true, [=](Img& i, int, int h, COLORREF c1, COLORREF c2, double b, bool white) {
                     corner(i, c1, c2, 0, up(h, 0), b, white);
                   }});
  cases.push_back({15, true, [=](Img& i, int w, int h, COLORREF c1, COLORREF c2, double b, bool white) {
                     corner(i, c1, c2, w / 2, up(h, h / 2), b, white);
                   }});
  cases.push_back({19, false, [](Img& i, int, int, COLORREF, COLORREF c2, double b, bool) { i.FadeOutRight(c2, b); }});
  cases.push_back({20, false, [](Img& i, int, int, COLORREF, COLORREF c2, double b, bool) { i.FadeOutDown(c2, b); }});
  cases.push_back({21, false, [=](Img& i, int w, int h, COLORREF, COLORREF c2, double b, bool) {
                     i.FadeOutCircle(c2, w / 2, up(h, h / 2), b);
                   }});
  cases.push_back({22, false, [](Img& i, int, int, COLORREF, COLORREF c2, double b, bool) { i.FadeOutLeft(c2, b); }});
  cases.push_back({23, false, [](Img& i, int, int, COLORREF, COLORREF c2, double b, bool) { i.FadeOutUp(c2, b); }});
  return cases;
}

TEST(ColorFilterPreviews, EveryModeIsTheEngineOnTheScaledPicture) {
  struct Setting {
    COLORREF first, second;
    double bias;
    bool blackBase;
  };
  const Setting settings[] = {
      {0xFFFFFF, 0xFF0000, 0.5, false},
      {0x2080F0, 0x10C040, 1.0, true},
      {0x000000, 0xFFFFFF, 0.73, false},
      {0x7F7F7F, 0x0000FF, 1.37, true},
  };
  // Even and odd heights, where the middle row counted from the top and
  // from the bottom differ and agree.
  using previewtest::Size;
  for (const Size size : {Size{37, 24}, Size{20, 31}}) {
    const preview::Region picture = RandomRegion(size.width, size.height, 7 + size.height);
    for (const ModeCase& c : Cases())
      for (const Setting& s : settings) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " size " + std::to_string(size.width) + " x " +
                     std::to_string(size.height) + " bias " + std::to_string(s.bias));
        const preview::Region engine = OnEngine(picture, [&](CQvImage& img) {
          c.engine(img, size.width, size.height, s.first, s.second, s.bias, !s.blackBase);
        });
        const preview::Region got = preview::ColourFilter(picture, {c.mode, s.first, s.second, s.bias, s.blackBase});
        if (c.luminance) {
          EXPECT_TRUE(SameUpToLuminanceOrder(picture, engine, got));
        } else {
          EXPECT_TRUE(Same(engine, got));
        }
      }
  }
}

// The black-base gradation between two whites shows trunc(255 x Y / 255):
// on a pixel where the two sums of Y truncate differently, the preview
// shows the blue-first one and the result the red-first one.
TEST(ColorFilterPreviews, GradationsSumTheLuminanceBlueFirst) {
  const auto shown = [](double y) { return static_cast<int>(255.0 * y * (1.0 / 255)); };
  BYTE pixel[3] = {0, 0, 0};
  bool found = false;
  for (int v = 0; v < (1 << 24) && !found; ++v) {
    const BYTE p[3] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16)};
    if (shown(engine::GreyBlueFirst(p)) != shown(engine::GreyRedFirst(p))) {
      std::copy(p, p + 3, pixel);
      found = true;
    }
  }
  ASSERT_TRUE(found);
  preview::Region picture(3, 1);
  for (int x = 0; x < 3; ++x) std::copy(pixel, pixel + 3, picture.At(x, 0));
  const preview::Region got = preview::ColourFilter(picture, {2, 0xFFFFFF, 0xFFFFFF, 0.5, true});
  for (int c = 0; c < 3; ++c) EXPECT_EQ(got.At(1, 0)[c], shown(engine::GreyBlueFirst(pixel)));
  const preview::Region result = OnEngine(picture, [](CQvImage& img) { img.GradationLeftRight(0xFFFFFF, 0xFFFFFF, 0.5); });
  EXPECT_EQ(result.At(1, 0)[0], shown(engine::GreyRedFirst(pixel)));
}

}  // namespace
