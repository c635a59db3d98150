// The document's open-image command on any file. Before each input the
// document holds a picture, a polygon and a cut. An open that succeeds
// leaves three images of one size holding the same picture (the cut image's
// piece layer a copy of it), no points and no cut; one that fails changes
// nothing at all.
#include <QApplication>

#include <cstdlib>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ImageState.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/KitBinding.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Profile.h"
#include "tests/support/DocumentRecord.h"

namespace {

const char* g_path = nullptr;  // the current input as a file
CSorrelinDoc* g_doc = nullptr;
std::string g_picture;  // the picture each input starts from
bool g_needsPicture = true;

using testsupport::RecordDocument;

testsupport::DocumentRecord g_before;

// The starting state: the picture opened, three points, a cut.
void StartFromThePicture() {
  fuzz::Check(g_doc->LoadImageSlots(g_picture) == TRUE, "the starting picture opens");
  g_doc->RemoveAllPoints();
  g_doc->AppendPoint(2, 2, 255, 0, 0);
  g_doc->AppendPoint(28, 4, 0, 255, 0);
  g_doc->AppendPoint(14, 20, 0, 0, 255);
  g_doc->m_nCurPoint = 1;
  g_doc->OnCutOut();
  fuzz::Check(g_doc->m_bCutDone == 1, "the starting cut is made");
  g_before = RecordDocument(*g_doc);
  g_needsPicture = false;
}

void EndRun() {
  std::remove(g_picture.c_str());
  delete g_doc;
  g_doc = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The document's commands build their dialogs as widgets.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  new QApplication(*argc, *argv);
  LoadIk5Libraries(fuzz::KitFolder());
  fuzz::Check(g_pfnIK5FileLoad != nullptr, "image kit loaded");
  fuzz::LimitMemory(512ULL << 20);
  ui::SetProfile(new ui::MemoryProfile());
  g_doc = new CSorrelinDoc();
  // File choosers answer with the input, message boxes with OK.
  ui::SetModalResponder([](ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::FileOpen) q.path = g_path;
    return ui::IDOK;
  });
  CQvImage picture;
  fuzz::FillImage(picture, 32, 24);
  g_picture = g_doc->GetHistoryFileName(-2) + ".png";
  fuzz::Check(picture.SavePng(g_picture.c_str()) == TRUE, "the starting picture is written");
  std::atexit(EndRun);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (g_needsPicture) StartFromThePicture();
  g_path = fuzz::InputPath(data, size);
  const CQvImage* const image = g_doc->m_pImage;
  g_doc->OnOpenImage();
  fuzz::Check(g_doc->m_bBusy == 0, "the processing flag is cleared");
  if (g_doc->m_pImage == image) {
    fuzz::Check(RecordDocument(*g_doc) == g_before, "a failed open changes nothing");
    return 0;
  }
  g_needsPicture = true;
  const CQvImage* img = g_doc->m_pImage;
  const CQvImage* work = g_doc->m_pWorkImage;
  const CQvImage* scratch = g_doc->m_pScratchImage;
  fuzz::Check(img && work && scratch, "three images");
  fuzz::Check(img->width > 0 && img->height > 0, "a picture of some size");
  const fuzz::ImageRecord a = fuzz::Record(*img), b = fuzz::Record(*work), c = fuzz::Record(*scratch);
  fuzz::Check(a.width == b.width && a.width == c.width && a.height == b.height && a.height == c.height,
              "the three images have one size");
  fuzz::Check(a.layers[1] == b.layers[1] && a.layers[1] == c.layers[1], "the three hold the same picture");
  fuzz::Check(b.layers[2] == b.layers[1], "the piece layer is a copy of the picture");
  fuzz::Check(a.layers[0].empty() && a.layers[2].empty() && a.layers[3].empty() && b.layers[0].empty() &&
                  b.layers[3].empty() && c.layers[0].empty() && c.layers[2].empty() && c.layers[3].empty(),
              "no other layer");
  fuzz::Check(g_doc->GetPointCount() == 0 && g_doc->m_nCurPoint == -1 && g_doc->m_bCutDone == 0 &&
                  g_doc->m_nRegionEditState == 0,
              "no points and no cut");
  return 0;
}
