// The photo mosaic in the capture sandbox: JPEG materials written in the
// work folder (and one file that is no picture), a background in the cut
// image, settings set on the document as the settings dialog leaves them,
// and a straightforward reference of the whole run: the materials resized
// and written as tiles, the background corrected and resized, the tile
// means, the seeded choice and the placing, pixel by pixel.
#pragma once

#include <QDir>
#include <QFile>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/core/Random.h"
#include "res/PhotoMosaicResources.h"
#include "tests/effects/engine/PhotoMosaicReferences.h"
#include "tests/tools/CompositionFixture.h"
#include "tools/MaterialSelection.h"

using PixelLayer = enginetest::Layer;

class PhotoMosaicTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    doc->m_pImage = MakeImage(32, 24, 5);
  }

  // A material picture: a colour with a gradient and some texture, as JPEG.
  std::string WriteMaterial(const std::string& name, int width, int height, COLORREF colour) {
    std::unique_ptr<CQvImage> picture(Uniform(width, height, colour));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        BYTE* p = picture->pixels + y * picture->Stride() + 3 * x;
        for (int k = 0; k < 3; ++k) p[k] = static_cast<BYTE>(std::min(255, p[k] + (x * 3 + y * 2 + (x ^ y) % 7) % 40));
      }
    const std::string path = WorkFolder() + "/" + name;
    EXPECT_TRUE(picture->SaveJpeg(path.c_str()));
    return path;
  }

  void AddMaterial(const std::string& name, int width, int height, COLORREF colour) {
    doc->AppendMaterial(WriteMaterial(name, width, height, colour), name);
  }

  // A file named like a picture that the kit cannot read.
  void AddBrokenMaterial(const std::string& name) {
    const std::string path = WorkFolder() + "/" + name;
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    doc->AppendMaterial(path, name);
  }

  // The background: a width x height picture of varied bytes.
  void SetBackground(int width, int height) {
    delete doc->m_pWorkImage;
    doc->m_pWorkImage = MakeImage(width, height, 11);
    for (long long i = 0; i < doc->m_pWorkImage->LayerBytes(); ++i)
      doc->m_pWorkImage->pixels[i] = static_cast<BYTE>((i * 7 + i / 97 * 13) % 251);
  }

  // The settings as an accepted dialog leaves them.
  void Settings(int tileWidth, int tileHeight, int cols, int rows, int mode) {
    doc->m_nTileWidth = tileWidth;
    doc->m_nTileHeight = tileHeight;
    doc->m_nTileCols = cols;
    doc->m_nTileRows = rows;
    doc->m_nMosaicWidth = cols * tileWidth;
    doc->m_nMosaicHeight = rows * tileHeight;
    doc->m_nMosaicMode = mode;
    doc->m_bMosaicSettingsDone = 1;
  }

  bool Run() { return ui::router().ExecuteIfEnabled(res::mosaic::ID_MOSAIC_RUN); }

  std::vector<std::string> HistoryLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < frame->GetHistoryCount(); ++i) lines.push_back(frame->GetHistoryItemText(i));
    return lines;
  }

  // The history lines of materials marked ○ with these use counts, the
  // newest at the top.
  std::vector<std::string> MaterialLines(const std::vector<int>& useCount) const {
    std::vector<std::string> lines;
    for (int n = static_cast<int>(useCount.size()) - 1; n >= 0; --n) {
      std::string count = std::to_string(useCount[static_cast<std::size_t>(n)]);
      count.insert(0, 6 - std::min<std::size_t>(6, count.size()), '0');
      lines.push_back("○   " + count + "   " + doc->m_materialNames[static_cast<std::size_t>(n)]);
    }
    return lines;
  }

  // What a run gives, worked out pixel by pixel: the mosaic, the lists, the
  // working lists of the last nearest-colour pick and the last tile placed
  // (as slot C holds it).
  struct Expected {
    PixelLayer mosaic;
    std::vector<int> tileMaterial;
    std::vector<int> useCount;
    std::vector<int> enabled;
    std::vector<double> distance;
    std::vector<int> candidates;
    PixelLayer lastTile;
  };

  // `unreadable`: materials whose tile file cannot be read at the tile stage;
  // each is disabled when it is first chosen, and the choice is made again.
  Expected Reference(const PixelLayer& background, const std::vector<int>& unreadable = {}) {
    const int tw = doc->m_nTileWidth, th = doc->m_nTileHeight, cols = doc->m_nTileCols, rows = doc->m_nTileRows;
    const std::size_t count = doc->m_materialPaths.size();
    Expected e;
    e.enabled = doc->m_materialEnabled;
    e.useCount.assign(count, 0);
    std::vector<double> meanR(count, 0.0), meanG(count, 0.0), meanB(count, 0.0);
    std::vector<PixelLayer> tiles(count);
    for (std::size_t i = 0; i < count; ++i) {
      CQvImage picture;
      if (!picture.LoadImageFile(doc->m_materialPaths[i].c_str())) {
        e.enabled[i] = 0;
        continue;
      }
      const PixelLayer source(picture, picture.pixels);
      const PixelLayer resized = picture.width > tw && picture.height > th
                                     ? enginetest::AreaShrinkReference(source, tw, th)
                                     : enginetest::BilinearReference(source, tw, th);
      double sum[3] = {0, 0, 0};
      for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
          for (int k = 0; k < 3; ++k) sum[k] += resized.at(x, y, k);
      meanB[i] = sum[0] / (tw * th), meanG[i] = sum[1] / (tw * th), meanR[i] = sum[2] / (tw * th);
      tiles[i] = Decoded(resized);
    }

    PixelLayer picture = background;
    if (doc->m_bCorrectBack) {
      const int s = doc->m_nBackCorrection;
      const std::vector<double>* means[3] = {&meanR, &meanG, &meanB};
      int average[3];
      for (int c = 0; c < 3; ++c) {
        double low = 255.0, high = 0.0, sum = 0.0;
        int n = 0;
        for (std::size_t i = 0; i < count; ++i) {
          if (!e.enabled[i]) continue;
          low = std::min(low, (*means[c])[i]);
          high = std::max(high, (*means[c])[i]);
          sum += (*means[c])[i];
          ++n;
        }
        picture = enginetest::ChannelLevelsReference(picture, 0, 255, static_cast<float>(-low),
                                                     static_cast<float>(510 - high), c + 1, s);
        average[c] = static_cast<int>(sum / n);
      }
      picture = enginetest::TintReference(picture, RGB(average[0], average[1], average[2]), s);
    }
    PixelLayer mosaic = enginetest::BilinearReference(picture, cols * tw, rows * th);

    std::vector<double> tileR, tileG, tileB;
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < cols; ++col) {
        double sum[3] = {0, 0, 0};
        for (int y = 0; y < th; ++y)
          for (int x = 0; x < tw; ++x)
            for (int k = 0; k < 3; ++k) sum[k] += mosaic.at(col * tw + x, row * th + y, k);
        tileB.push_back(sum[0] / (tw * th)), tileG.push_back(sum[1] / (tw * th)), tileR.push_back(sum[2] / (tw * th));
      }

    crt::srand(0);
    std::vector<double> distance;
    std::vector<int> candidates;
    int next = 0;
    for (int row = rows - 1; row >= 0; --row)
      for (int col = 0; col < cols; ++col) {
        const std::size_t i = static_cast<std::size_t>(row) * cols + col;
        int k = -1;
        for (;;) {
          if (doc->m_nMosaicMode == 2) {
            k = mosaic::NextInListOrder(e.enabled, next);
          } else {
            const mosaic::NearestInput in{meanR, meanG, meanB, e.enabled, doc->m_nWeightR, doc->m_nWeightG,
                                          doc->m_nWeightB, doc->m_nCandidateCount};
            k = mosaic::PickNearest(in, tileR[i], tileG[i], tileB[i], distance, candidates);
          }
          if (std::find(unreadable.begin(), unreadable.end(), k) == unreadable.end()) break;
          e.enabled[static_cast<std::size_t>(k)] = 0;
        }
        e.tileMaterial.push_back(k);
        ++e.useCount[k];
        PixelLayer tile = tiles[k];
        if (doc->m_bCorrectTiles)
          tile = enginetest::TintReference(
              tile, RGB(static_cast<int>(tileR[i]), static_cast<int>(tileG[i]), static_cast<int>(tileB[i])),
              doc->m_nTileCorrection);
        for (int y = 0; y < th; ++y)
          for (int x = 0; x < tw; ++x)
            for (int c = 0; c < 3; ++c) mosaic.at(col * tw + x, row * th + y, c) = tile.at(x, y, c);
        e.lastTile = tile;
      }
    e.mosaic = mosaic;
    e.distance = distance;
    e.candidates = candidates;
    return e;
  }

  // A tile as its JPEG file gives it back.
  PixelLayer Decoded(const PixelLayer& tile) {
    CQvImage image;
    image.width = tile.width;
    image.height = tile.height;
    image.bytesPerPixel = 3;
    image.pixels = image.AllocLayer(false);
    std::copy(tile.bytes.begin(), tile.bytes.end(), image.pixels);
    const std::string path = WorkFolder() + "/reference-tile.tmp";
    EXPECT_TRUE(image.SaveJpeg(path.c_str()));
    CQvImage decoded;
    EXPECT_TRUE(decoded.LoadImageFile(path.c_str()));
    QFile::remove(QString::fromStdString(path));
    return PixelLayer(decoded, decoded.pixels);
  }
};
