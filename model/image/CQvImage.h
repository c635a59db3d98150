// The 24-bit, four-layer picture the whole program works on. Every layer
// (basePixels, pixels, overPixels, maskPixels) is one heap block of
// height x RowStride(width) bytes, rows stored bottom-up (row 0 is the bottom
// row of the picture), pixels in blue, green, red order. A missing layer is
// nullptr. Effect operations read basePixels and write pixels.
//
// The class is spread over several source files: this core, drawing,
// convolution, history files, colour operations, masks and file input and
// output in model/image/, and one file per effect family in effects/engine/.
// Each family declares its operations in its own block below.
#pragma once

#include <string>

#include "platform/core/ByteRule.h"
#include "platform/core/Types.h"

class CDC;         // platform/gdi
class CRgn;        // platform/gdi

class CQvImage {
 public:
  // ---- fields ----------------------------------------------------------
  BYTE* basePixels = nullptr;
  BYTE* pixels = nullptr;
  BYTE* overPixels = nullptr;
  double meanRed = 0.0;  // written only by ComputeMeanColor
  double meanGreen = 0.0;
  double meanBlue = 0.0;
  void* dibHandle = nullptr;  // image-kit packed bitmap held during a save or load
  BYTE maskChanged = 0;
  BYTE overChanged = 0;
  BYTE* maskPixels = nullptr;
  int width = 0;
  int height = 0;
  short bytesPerPixel = 0;
  std::string name;  // UTF-8

  // ---- construction ----------------------------------------------------
  CQvImage();
  // A solid-colour image: only basePixels exists, name "ベタ画像".
  CQvImage(int width, int height, BYTE red, BYTE green, BYTE blue);
  virtual ~CQvImage();
  CQvImage(const CQvImage&) = delete;
  CQvImage& operator=(const CQvImage&) = delete;

  // ---- layout helpers --------------------------------------------------
  long long Stride() const { return RowStride(width); }
  long long LayerBytes() const { return static_cast<long long>(height) * Stride(); }
  // Allocates a layer of the current size; zero-filled when asked.
  BYTE* AllocLayer(bool zeroFill) const;
  static void FreeLayer(BYTE*& layer);
  // Allocates pixels zero-filled when it is missing (start of every effect).
  void EnsurePixels();

  // ---- queries ---------------------------------------------------------
  CRect GetRect() const { return CRect(0, 0, width, height); }
  BOOL IsBaseEmpty() const { return basePixels == nullptr; }
  BOOL IsOverEmpty() const { return overPixels == nullptr; }
  BOOL IsMaskEmpty() const { return maskPixels == nullptr; }
  void CountHistogram(int red[256], int green[256], int blue[256]);

  // ---- layer copies, frees, fills --------------------------------------
  void BackupPixels();
  void OverToBase();
  void RestoreFromOver();
  void SnapshotOver();
  void PixelsToMask();
  void BaseToOver();
  void FreeBase();
  void FreeOver();
  void FreeMask();
  void FillBase(BYTE blue, BYTE green, BYTE red);
  void LightenOver();
  void Compose();
  void ComputeMeanColor();

  // Releases the image-kit bitmap held in dibHandle, once.
  void ReleaseDib();

  // ---- drawing (model/image/ImageDrawing.cpp) ---------------------------
  // The zoomed operations put the whole layer at the target's (0, 0): below
  // zoom 1 by sampling, from 1 up by stretching. A missing layer draws white.
  void Draw(CDC* dc, float zoom);
  void DrawBase(CDC* dc, float zoom);
  void DrawOver(CDC* dc, float zoom);
  void DrawMask(CDC* dc, float zoom);
  // A rectangle of the picture (y downwards from the top row) at 1:1, in place.
  void DrawPart(CDC* dc, CRect part);
  void DrawOverPart(CDC* dc, CRect part);
  // Stored rows y0..y1-1 (counted from the bottom row) at the target's (0, 0).
  void DrawPreview(CDC* dc, int x0, int y0, int x1, int y1);

  // ---- convolution (model/image/Convolution.cpp) ------------------------
  // Square integer kernel, mirrored edges. Convolve reads basePixels and
  // writes pixels; ConvolveOver works on overPixels in place.
  void Convolve(const short* kernel, int size, int divisor);
  void ConvolveOver(const short* kernel, int size, int divisor);

  // ---- history files (model/image/HistoryFiles.cpp) ---------------------
  // A history file is width, height (little-endian int32) and the rows of
  // one layer; a scratch file is the rows of basePixels alone. Files that
  // cannot be opened, read or written, and history files whose header and
  // length disagree, raise FileException and leave the image unchanged.
  void SaveHistoryFile(const char* path);
  void LoadHistoryFile(const char* path);
  // Takes over `from`'s pixels layer and its size (`from` keeps no pixels);
  // as a load, a change of size drops the other layers. Allocates nothing,
  // so it cannot fail once the layer is had.
  void TakePixels(CQvImage& from);
  void LoadHistoryPreview(const char* path);
  int ReadHistoryWidth(const char* path);
  int ReadHistoryHeight(const char* path);
  void SaveBaseToFile(const char* path);
  void LoadBaseFromFile(const char* path);
  static void DeleteFileIfPresent(const char* path);

  // ---- colour and over-layer operations (model/image/ColorOperations.cpp)
  void ChangeRGB(short red, short green, short blue);
  void ChangeBrightness(short value);
  void ChangeHSB(short hue, short sat, short bri);
  void FillPixels(BYTE red, BYTE green, BYTE blue);
  void ChangeCMYToOver(short cyan, short magenta, short yellow);
  void ColorAverageToOver(BYTE red, BYTE green, BYTE blue);
  void ChangeOverRGB(short red, short green, short blue);
  void ChangeOverCyan(short value);
  void ChangeOverMagenta(short value);
  void ChangeOverYellow(short value);
  void ChangeOverCMY(short cyan, short magenta, short yellow);
  void ChangeOverHSB(short hue, short sat, short bri);
  void ColorOverAverage(BYTE red, BYTE green, BYTE blue);

  // ---- masks and BMP input (model/image/Masks.cpp) ----------------------
  // Mask fills set maskChanged. The BMP readers check a file whole before
  // they touch the image: a file that cannot be opened or read, or whose
  // headers, colour table or rows are damaged, raises FileException and
  // changes nothing. Rows of top-down files are read in picture order.
  void FillMask(BYTE value);
  void FillMaskGradientV(int from, int to, BYTE valueFrom, BYTE valueTo);
  void FillMaskGradientH(int from, int to, BYTE valueFrom, BYTE valueTo);
  void InvertMask();
  // A 24-bit BMP into basePixels, with a white over layer and a mask of 128;
  // other bit counts raise FileException.
  void LoadBmp24(const char* path);
  // An 8-bit or 24-bit BMP of the image's size into overPixels, then the
  // composite when base, over and mask exist.
  void LoadOverBmp(const char* path);
  // An 8-bit or 24-bit BMP of the image's size replaces maskPixels.
  BOOL LoadMaskBmp(const char* path);
  // An 8-bit or 24-bit BMP of the image's size merged into maskPixels: the
  // smaller byte when keepDarker, else the larger.
  BOOL LoadMask(const char* path, BOOL keepDarker);

  // ---- image-kit file input and output (model/image/ImageFiles.cpp) -----
  // Saves through the image kit; FALSE when the layer is missing, the kit
  // or its function is missing, or the kit fails. JPEG saves use quality 100.
  BOOL SaveJpeg(const char* path);
  // SaveJpeg for the program's own scratch files (the photo mosaic's tiles,
  // the capture test's frames): the same file, not flushed to disk.
  BOOL SaveScratchJpeg(const char* path);
  BOOL SaveOverJpeg(const char* path);
  BOOL SavePng(const char* path);
  BOOL SaveOverPng(const char* path);
  // Whether a load that the user cancels says so itself. A caller that
  // ends its own work on the cancel, and reports it there, loads with
  // LeftToCaller so the user sees one message per cancel.
  enum class CancelNotice { Shown, LeftToCaller };
  // Decodes a file through the kit into pixels; cancellable while the kit
  // decodes and once per row after ("処理を中止しました。"). On FALSE the
  // image is unchanged.
  BOOL LoadImageFile(const char* path, CancelNotice notice = CancelNotice::Shown);
  // The two halves of LoadImageFile. DecodeImageFile is the kit's decode
  // alone (no message is pumped, so any thread may call it): a kit image, or
  // nullptr. LoadDecodedFile then does the rest of LoadImageFile with that
  // kit image, which it takes over whatever the answer; nullptr fails.
  static void* DecodeImageFile(const char* path);
  BOOL LoadDecodedFile(const char* path, void* decoded, CancelNotice notice = CancelNotice::Shown);
  // format: 0 JPEG, 1 BMP, 2 PNG, 3 TIFF; options come from the installed
  // SaveOptionsAsker (model/image/SaveOptions.h). FALSE on cancel too.
  BOOL SaveImage(const char* path, int format);
  BOOL SaveMask(const char* path, int format);

  // ---- cut-out region operations (model/image/CutOutLayers.cpp) --------
  // The region and the box are in (column, stored row) coordinates, the
  // box's right and bottom exclusive; only pixels inside the image are
  // touched. Colours are written as blue, green, red bytes.
  // CutOut: over := background everywhere, pixels := basePixels, then inside
  // the region within the box pixels := background and over := basePixels.
  // Cancellable per box row; FALSE when cancelled or basePixels is missing.
  BOOL CutOut(CRgn* region, CRect* box, BYTE red, BYTE green, BYTE blue);
  // Splits the box again (both pixels and overPixels must exist): inside
  // the region as CutOut does, outside it pixels := basePixels and over :=
  // background. Not cancellable; FALSE only when a layer is missing.
  BOOL UpdateCutOut(CRgn* region, CRect* box, BYTE red, BYTE green, BYTE blue);
  // Makes pixels the box of basePixels (the image's size becomes the box's),
  // inside the region copied, everything else the background; overPixels is
  // freed and basePixels keeps the old size. Cancellable per new row; FALSE
  // when cancelled, the box is empty or basePixels is missing.
  BOOL CropToRegion(CRgn* region, CRect* box, BYTE red, BYTE green, BYTE blue);

  // ---- effect engine I: tone, flips, metal, blinds, button, frame -------
  // Tone and colour corrections (effects/engine/ToneCorrections.cpp).
  void MapLevels(float outLow, float outHigh, float inLow, float inHigh, int channel);
  void CorrectGamma(double red, double green, double blue);
  void Invert();
  void ToGrayscale();
  void Posterize(int levels);
  void TwoTone(int threshold);
  // Flips (effects/engine/Flips.cpp).
  void FlipVertical();
  void FlipHorizontal();
  void FlipBoth();
  // Metal tone and illustration (effects/engine/MetalIllustration.cpp).
  void MetalGray(int depth);
  void MetalColor(int depth);
  void Illustration(int depth, int weight);
  // Blinds (effects/engine/Blinds.cpp).
  void BlindsVertical(int pitch, double depth);
  void BlindsHorizontal(int pitch, double depth);
  void BlindsLeftDiagonal(int pitch, double depth);
  void BlindsRightDiagonal(int pitch, double depth);
  void BlindsCross(int pitch, double depthVertical, double depthHorizontal);
  void BlindsBothDiagonals(int pitch, double depthLeft, double depthRight);
  // Button relief and picture frame (effects/engine/ButtonFrame.cpp).
  void ButtonRelief(int buttonHeight, int sideBrightness, int topBrightness);
  void PictureFrame(int frameWidth, BYTE red, BYTE green, BYTE blue);

  // ---- effect engine II: noise, focus, halftones, displacement, light ---
  // Noise and neighbourhood filters (effects/engine/NoiseFilters.cpp).
  void AddGridNoise(BYTE red, BYTE green, BYTE blue, int columnStep, int rowStep, int dotWidth,
                    int dotHeight);
  void AddRandomNoise(BYTE red, BYTE green, BYTE blue, int dotWidth, int dotHeight, int rarity);
  void RemoveNoise();
  void ShakeBlur(int dx, int dy);
  void BrightnessMax(int radius, int shape);
  void BrightnessMin(int radius, int shape);
  // Focus correction and inverted convolution (effects/engine/FocusCorrection.cpp).
  BOOL CorrectFocus(const short* kernel, int size, int divisor, float amount);
  void ConvolveInverted(const short* kernel, int size, int divisor);
  // Halftones and dithering (effects/engine/Halftones.cpp).
  void OrderedDitherMono(const int* matrix, int n);
  void OrderedDitherColor(const int* matrix, int n);
  void ErrorDiffusionMono();
  void ErrorDiffusionColor();
  void ThreeLevelColor();
  void ThreeLevelMono();
  // Displacement effects (effects/engine/Displacement.cpp).
  void Spray(int spread);
  void CutGlass(int amplitude);
  void BlockGlass(int size);
  // Light diffusion (effects/engine/LightDiffusion.cpp).
  void LightCloud(int radius, BYTE threshold);
  void LightLine(int radius, double angle, BYTE threshold);
  void LightCross(int radius, double angle1, double angle2, BYTE threshold);
  void LightSnow(int radius, double angle1, double angle2, double angle3, BYTE threshold);
  // Light sources (effects/engine/LightSources.cpp).
  void AddLightSphere(int centerX, int centerY, int spread, int size, BYTE red, BYTE green,
                      BYTE blue);
  void AddLightCrossLaser(int centerX, int centerY, int spread, int size, BYTE red, BYTE green,
                          BYTE blue);

  // ---- effect engine III: ranks, retouch, painting, region effects ------
  // Painting and byte sorting (effects/engine/PaintingSort.cpp).
  void PaintArt(int radius, int rank);
  // Sorts a[lo] .. a[hi] (both inclusive) ascending in place; reads no member.
  static void QuickSortBytes(BYTE* a, int lo, int hi);
  // Retouch median filters and colour (effects/engine/RetouchMedian.cpp);
  // cancellable: FALSE once the processing flag is cleared.
  BOOL RetouchMedian(int radius, double strength);
  BOOL RetouchNoiseRemoval(int radius, double threshold);
  BOOL RetouchBrightnessVividness(short hue, short vividness, short brightness);
  // Retouch blur and detail (effects/engine/RetouchBlur.cpp); cancellable;
  // basePixels is left holding the row-blurred picture.
  BOOL RetouchBlur(double sigma);
  BOOL RetouchDetail(double sigma, float amount);
  // Effects restricted to the cut region (effects/engine/RegionEffects.cpp):
  // the region and the rectangle are in stored rows, the rectangle's right
  // and bottom exclusive and limited to the image in place; cancellable.
  BOOL RegionMosaic(CRgn* region, CRect* rect, int cellWidth, int cellHeight);
  BOOL RegionShiftedMosaic(CRgn* region, CRect* rect, int cellWidth, int cellHeight, int gapX,
                           int gapY);
  BOOL RegionTileMosaic(CRgn* region, CRect* rect, int tileWidth, int tileLength, int bevel,
                        short light, short dark, int stagger);
  BOOL RegionFillColor(CRgn* region, CRect* rect, int color);
  BOOL RegionInvert(CRgn* region, CRect* rect);
  BOOL RegionFillBestColor(CRgn* region, CRect* rect);
  BOOL RegionSpray(CRgn* region, CRect* rect, int spread);
  // Gaussian blurs restricted to the cut region (effects/engine/RegionGaussian.cpp);
  // basePixels is left holding the blurred rectangle.
  BOOL RegionBlur(CRgn* region, CRect* rect, double sigma);
  BOOL RegionBlurHorizontal(CRgn* region, CRect* rect, double sigma);
  BOOL RegionBlurVertical(CRgn* region, CRect* rect, double sigma);

  // ---- effect engine IV: cell, tile, lattice and polygon mosaics --------
  // effects/engine/CellMosaics.cpp
  void MosaicBeadsAlt(int radius, double light, double shade, int squareness);
  void MosaicBeads(int radius, double light, double shade, int squareness);
  void MosaicCircle(int radius, int squareness);
  void MosaicWeave(int radius, double light, double shade, int shape);
  void MosaicCrystal(int radius, double light, double shade);
  void MosaicCrystalAlt(int radius, double light, double shade);
  // effects/engine/TileMosaics.cpp
  void MosaicChocolate(int tileWidth, int tileLength, int bevel, int lightAmount, int darkAmount,
                       int feed);
  void MosaicChocolateAlt(int tileWidth, int tileLength, int bevel, int lightAmount, int darkAmount,
                          int feed);
  void MosaicCylinder(int tileWidth, int tileLength, double light, double shade, bool across,
                      int feed);
  void MosaicCylinderAlt(int tileWidth, int tileLength, double light, double shade, bool across,
                         int feed);
  // effects/engine/PolygonMosaics.cpp
  void MosaicTriangles(int side);
  void MosaicRhombuses(int side);
  void MosaicHexagons(int side);
  // effects/engine/HexagonPatterns.cpp
  void PatternDisc(int spacing, double ratio, BYTE red, BYTE green, BYTE blue);
  void PatternSphere(int spacing, int shade, int brightness, double ratio, BYTE red, BYTE green,
                     BYTE blue, int lightPosition);
  void PatternRaised(int spacing, int shade, int brightness, double ratio);
  // effects/engine/GlassCells.cpp
  void GlassEffect(int cellWidth, int cellLength);
  void GlassEffect2(int cellWidth, int cellLength);
  void GlassEffect3(int cellWidth, int cellLength);
  void GlassPyramid(int blockWidth, int blockHeight, int apexX, int apexY);
  // effects/engine/RandomPolygonMosaics.cpp
  void MosaicRandomTriangles(int columns, int rows);
  void MosaicRandomSquares(int columns, int rows);

  // ---- catalogue engine I: rotations, discs, gradations, fades, hues ----
  // effects/engine/Rotations.cpp
  void RotateClockwise90();
  void RotateCounterClockwise90();
  void Rotate180();
  void MirrorHalfHorizontal();
  void MirrorHalfVertical();
  void MirrorHalfBoth();
  // effects/engine/PatternedDiscs.cpp
  void PatternedSphere(int size, int shade, int brightness, double ratio, BYTE red, BYTE green,
                       BYTE blue, int light);
  void PatternedDisc(int size, double ratio, BYTE red, BYTE green, BYTE blue);
  // effects/engine/Gradations.cpp
  void TwoColorFilter(int red1, int green1, int blue1, int red2, int green2, int blue2);
  void GradationLeftRight(COLORREF endColor, COLORREF startColor, double bias);
  void GradationLeftRightInverse(COLORREF endColor, COLORREF startColor, double bias);
  void GradationTopBottom(COLORREF endColor, COLORREF startColor, double bias);
  void GradationTopBottomInverse(COLORREF endColor, COLORREF startColor, double bias);
  void GradationCircle(COLORREF outerColor, COLORREF centreColor, int cx, int cy, double bias);
  void GradationCircleInverse(COLORREF outerColor, COLORREF centreColor, int cx, int cy, double bias);
  void GradationCenterLeftRight(COLORREF outerColor, COLORREF centreColor, int cx, int cy, double bias);
  void GradationCenterLeftRightInverse(COLORREF outerColor, COLORREF centreColor, int cx, int cy,
                                       double bias);
  void GradationCenterTopBottom(COLORREF outerColor, COLORREF centreColor, int cx, int cy, double bias);
  void GradationCenterTopBottomInverse(COLORREF outerColor, COLORREF centreColor, int cx, int cy,
                                       double bias);
  void GradationCorner(COLORREF outerColor, COLORREF centreColor, int cx, int cy, double bias);
  void GradationCornerInverse(COLORREF outerColor, COLORREF centreColor, int cx, int cy, double bias);
  // effects/engine/FadeOuts.cpp
  void FadeOutRight(COLORREF color, double bias);
  void FadeOutLeft(COLORREF color, double bias);
  void FadeOutDown(COLORREF color, double bias);
  void FadeOutUp(COLORREF color, double bias);
  void FadeOutCircle(COLORREF color, int cx, int cy, double bias);
  // effects/engine/HueEffects.cpp
  void SingleHueFilter(short hue);
  void HueGradationHorizontal(int interval, int baseHue);
  void HueGradationVertical(int interval, int baseHue);
  void HueGradationLeftDiagonal(int interval, int baseHue);
  void HueGradationRightDiagonal(int interval, int baseHue);
  void HueGradationConcentric(int interval, int baseHue);
  void HueGradationRotation(int interval, int baseHue);
  void HueGradationHexRotation(int side, int interval, int baseHue);
  // New colour of one pixel of a hexagonal cell: red + green * 256 + blue * 65536.
  static int HexCellHue(int interval, int baseHue, BYTE red, BYTE green, BYTE blue, int centreX,
                        int centreY, int x, int y);


  // ---- catalogue engine II: printed matter, stripes, piles, lines, sprays
  // effects/engine/SandPaintings.cpp
  void SandPainting(int spread);
  void SandPaintingWhiteBase(int spread, COLORREF color);
  void SandPaintingBlackBase(int spread, COLORREF color);
  // effects/engine/Sprays.cpp
  void SprayHorizontal(int spread);
  void SprayVertical(int spread);
  void SprayUpRight(int spread);
  void SprayUpLeft(int spread);
  void SprayAngle(int spread, int angle);
  void SprayMove0(int spread);
  void SprayMove1(int spread);
  void SprayMove2(int spread);
  void SprayMove3(int spread);
  void SprayMove4(int spread);
  void SprayMove5(int spread, int x, int y);
  void SprayOutline(int spread, int sensitivity);
  void SprayWhite(int spread);
  // effects/engine/RandomLines.cpp
  void RandomLinesHorizontal(int maxRun, int bandHeight);
  void RandomLinesVertical(int maxRun, int bandWidth);
  // effects/engine/Piles.cpp
  void PileHorizontal(int length, double step, int thickness, int brighten);
  void PileHorizontalAlt(int length, double step, int thickness, int brighten);
  void PileVertical(int length, double step, int thickness, int brighten);
  void PileVerticalAlt(int length, double step, int thickness, int brighten);
  void BrightnessPileHorizontal(int length, double step, int thickness, int brighten);
  void BrightnessPileHorizontalAlt(int length, double step, int thickness, int brighten);
  void BrightnessPileVertical(int length, double step, int thickness, int brighten);
  void BrightnessPileVerticalAlt(int length, double step, int thickness, int brighten);
  // effects/engine/ColorStripes.cpp
  void ColorStripesHorizontal(COLORREF color);
  void ColorStripesVertical(COLORREF color);
  void ColorFilterHigh(COLORREF color);
  void ColorFilterLow(COLORREF color);
  void ColorFilterMedium(COLORREF color);
  // effects/engine/PrintedMatter.cpp
  void PrintSingleColorOrdered(const int* matrix, int order, int ink);
  void PrintSingleColorDiffusion(int ink);
  void PrintSingleColorThreeLevel(int ink);
  void PrintTwoColorOrdered(const int* matrix, int order, int ink, int paper);
  void PrintTwoColorDiffusion(int ink, int paper);
  void PrintTwoColorThreeLevel(int ink, int paper);

  // ---- catalogue engine III: resize, roll, reduced, oil, glass, blur ----
  // Resizing and clean shrinking (effects/engine/Resize.cpp). Sizes below 1
  // or whose layer would not fit in memory leave the image unchanged.
  void ResizeNearest(int newWidth, int newHeight);
  void ResizeBilinear(int newWidth, int newHeight);
  void ShrinkClean(int newWidth, int newHeight, COLORREF ignoreColour);
  // Rolling around a cylinder (effects/engine/Roll.cpp); an image too small
  // to give a radius of at least 1 is left unchanged.
  void RollHorizontal(double shading, int turn);
  void RollVertical(double shading, int turn);
  // Reduced images (effects/engine/ReducedImages.cpp).
  void ShrinkTranslucent(int factor);
  void ShrinkKaleidoscope(int factor);
  void ShrinkWoven(int factor);
  // effects/engine/OilPainting.cpp
  void OilPainting(int radius, int roughness);
  // effects/engine/CutGlass.cpp
  void CutGlassHorizontal(int amplitude);
  void CutGlassVertical(int amplitude);
  // Full-screen noise and edges (effects/engine/NoiseEdges.cpp).
  void FullNoiseColor(int amount);
  void FullNoiseGray(int amount);
  void EdgesBlackBase();
  void EdgesWhiteBase();
  void EdgesShaded(int threshold, int shade);
  void EdgesInColor(int threshold, COLORREF colour);
  void EdgesColor(int threshold);
  // effects/engine/GaussianBlur.cpp
  void GaussianBlur(double sigma);
  // Pearl, haze, dull and soft glow (effects/engine/Glows.cpp): spray, six
  // pyramid blurs on the over layer, then a blend with the original.
  void Pearl(int spread);
  void Haze(int spread);
  void Dull(int spread);
  void SoftGlow(int spread);

  // ---- photo mosaic (effects/engine/PhotoMosaicImages.cpp) --------------
  // Each reads the pixels layer and drains messages once per row; none can
  // be cancelled. The resamplings leave only a pixels layer of the new size
  // (layers of the old size are dropped); an image without pixels, a size
  // below 1 or one that cannot be held changes nothing.
  // Area average to width x height (a shrink), stepping the progress bar by
  // one per output row.
  void ShrinkTo(int width, int height);
  // Bilinear resample to width x height, larger or smaller.
  void EnlargeTo(int width, int height);
  // Shifts the mean colour toward target (0x00BBGGRR) by strength percent;
  // the copy of the picture stays in basePixels.
  void TintToward(COLORREF target, int strength);
  // Maps channel 1 (red), 2 (green) or 3 (blue) so that inLow goes to outLow
  // and inHigh to outHigh, mixed with the unchanged byte by strength percent;
  // the copy of the picture stays in basePixels. The result is always 0.
  int MapChannelLevels(float outLow, float outHigh, float inLow, float inHigh, int channel, int strength);

  // ---- directional edges and sketches (effects/edges) -------------------
};
