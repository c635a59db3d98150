// A document with a test host, a temporary profile, the image kit loaded and
// a temporary folder; pictures are made in code and written through the kit.
// File choosers are answered with the paths the test queues.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../../support/TempProfile.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "model/image/KitBinding.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TestHost.h"

class CutOutFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadIk5Libraries(std::string(ZANTHORP_BUILD_DIR) + "/lib");
    doc = std::make_unique<CSorrelinDoc>();
  }
  void TearDown() override { doc.reset(); }

  std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

  // A picture whose pixels all differ from their neighbours and from white.
  static void Paint(CQvImage& img, int w, int h, int seed = 0) {
    img.width = w;
    img.height = h;
    img.bytesPerPixel = 3;
    CQvImage::FreeLayer(img.pixels);
    img.pixels = img.AllocLayer(true);
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < w; ++x) {
        BYTE* p = img.pixels + r * img.Stride() + x * 3;
        p[0] = static_cast<BYTE>((x * 5 + seed) % 200);
        p[1] = static_cast<BYTE>((r * 3 + seed) % 200);
        p[2] = static_cast<BYTE>((x + r + seed) % 200);
      }
  }

  // Writes a PNG picture (lossless, so pixels can be compared exactly).
  std::string MakePicture(const std::string& name, int w, int h, int seed = 0) {
    CQvImage img;
    Paint(img, w, h, seed);
    const std::string path = Path(name);
    EXPECT_TRUE(img.SavePng(path.c_str()));
    return path;
  }

  // Gives the document three images of the picture, as the open command does.
  void OpenDirect(int w, int h, int seed = 0) {
    const std::string path = MakePicture("picture" + std::to_string(seed) + ".png", w, h, seed);
    ASSERT_TRUE(doc->LoadImageSlots(path));
  }

  void SetPoints(const std::vector<CPoint>& pts) {
    doc->RemoveAllPoints();
    for (const CPoint& p : pts) doc->AppendPoint(p.x, p.y, 255, 0, 0);
  }

  // Answers file choosers with the queued paths (Cancel when empty), colour
  // choosers with `colour`, and message boxes from the host's queue.
  ui::ModalResponder Chooser() {
    return [this](ui::ModalRequest& q) {
      if (q.kind == ui::ModalKind::FileOpen || q.kind == ui::ModalKind::FileSave) {
        lastFileRequest = q;
        ++fileDialogs;
        if (files.empty()) return ui::IDCANCEL;
        q.path = files.front();
        files.pop_front();
        return ui::IDOK;
      }
      if (q.kind == ui::ModalKind::Colour) {
        presetColour = q.colour;
        if (!colourAnswer) return ui::IDCANCEL;
        q.colour = colour;
        return ui::IDOK;
      }
      return ui::kNotAnswered;
    };
  }

  static std::vector<BYTE> Layer(const CQvImage& img, const BYTE* layer) {
    return std::vector<BYTE>(layer, layer + img.LayerBytes());
  }

  ui::TestHost host;
  TempProfile profile;
  QTemporaryDir dir;
  std::unique_ptr<CSorrelinDoc> doc;
  std::deque<std::string> files;
  ui::ModalRequest lastFileRequest;
  int fileDialogs = 0;
  bool colourAnswer = true;
  COLORREF colour = 0;
  COLORREF presetColour = 0;
};
