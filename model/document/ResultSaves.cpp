// Saving the cut-out results through the image kit: the remainder and the
// piece at full size (a layer of the cut image as it stands), and the piece
// cropped to the polygon's box, rebuilt in the scratch image, which is then
// refilled from the image.
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "model/image/KitBinding.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Host.h"
#include "res/CutOutResources.h"
#include "model/document/CutOutViews.h"
#include "model/document/SaveWithDialog.h"

using namespace res::cutout;

namespace {

// Remainder is saved from the work image's own layer, Piece from its over layer.
enum class Layer { Remainder, Piece };
enum class Format { Jpeg, Png };

using document_saves::AskSavePath;
using document_saves::SaveDialog;

// Remainder maps to SaveJpeg/SavePng and Piece to the SaveOver variants. The kit's BOOL is passed
// back unchanged.
BOOL WriteLayer(CQvImage& image, Layer layer, Format format, const char* path) {
  if (layer == Layer::Remainder) return format == Format::Jpeg ? image.SaveJpeg(path) : image.SavePng(path);
  return format == Format::Jpeg ? image.SaveOverJpeg(path) : image.SaveOverPng(path);
}

// This message is for saves that never reached the kit, such as an empty crop.
void ReportSaveFailed() { ui::host().MessageBox(IDS_SAVE_FAILED, ui::MB_OK); }
// After a save through the kit, which may have kept the old content.
void ReportKitSaveFailed() { ui::host().MessageBox(KitSaveFailedMessage(), ui::MB_OK); }

// Full-size save of one layer of the cut image; `view` is repainted after a
// successful write.
void SaveFullSize(CSorrelinDoc& doc, Layer layer, Format format, const SaveDialog& dialog, PointEditView* view) {
  // The save is ignored while the busy flag is set or before a work image exists.
  if (doc.m_bBusy || !doc.m_pWorkImage) return;
  CQvImage& work = *doc.m_pWorkImage;
  document_saves::SaveThroughDialog(
      doc, dialog, [&](const char* path) { return WriteLayer(work, layer, format, path); }, view);
}

const SaveDialog kRemainderJpeg{".jpg", kRemainderDefaultName, kJpegFilter};
const SaveDialog kRemainderPng{".PNG", kRemainderDefaultName, kPngFilter};
const SaveDialog kPieceJpeg{".jpg", kPieceDefaultName, kJpegFilter};
const SaveDialog kPiecePng{".png", kPieceDefaultName, kPngFilter};

}  // namespace

// Remainder saves repaint the DKP view, and piece saves repaint the center view.
void CSorrelinDoc::OnDKPViewSaveJpeg() { SaveFullSize(*this, Layer::Remainder, Format::Jpeg, kRemainderJpeg, g_pDKPView); }
void CSorrelinDoc::OnDKPViewSavePng() { SaveFullSize(*this, Layer::Remainder, Format::Png, kRemainderPng, g_pDKPView); }
void CSorrelinDoc::OnCenterViewSaveJpeg() { SaveFullSize(*this, Layer::Piece, Format::Jpeg, kPieceJpeg, g_pCenterView); }
void CSorrelinDoc::OnCenterViewSavePng() { SaveFullSize(*this, Layer::Piece, Format::Png, kPiecePng, g_pCenterView); }

// Saving the cut results is enabled only once a cut is done.
void CSorrelinDoc::OnUpdateSaveCutImage(ui::CmdUI& cmd) const { cmd.Enable(m_bCutDone != 0); }

// ---- cropped saves ------------------------------------------------------------------

namespace {

// Rebuilds the scratch image as the piece cropped to the polygon's box. A
// polygon of fewer than 3 points (or without area) has nothing to crop.
enum class CropResult { Done, Cancelled, Empty };

CropResult CropPiece(CSorrelinDoc& doc) {
  CQvImage& scratch = *doc.m_pScratchImage;
  // BuildCutRegion gets the work image's height when there is one, else the scratch image's own.
  const int height = doc.m_pWorkImage ? doc.m_pWorkImage->height : scratch.height;
  CRgn region;
  CRect box;
  doc.BuildCutRegion(height, region, box);
  // The region is built first, so this test also sees its box. Fewer than 3 points, an empty box
  // or a scratch image without pixels returns Empty before the scratch image is touched.
  if (doc.GetPointCount() < 3 || box.IsRectEmpty() || !scratch.pixels) return CropResult::Empty;
  // CropToRegion builds pixels from basePixels, so the current pixels are copied there first.
  scratch.BackupPixels();
  const BOOL done = scratch.CropToRegion(&region, &box, doc.m_backColor.red, doc.m_backColor.green,
                                         doc.m_backColor.blue);
  // The copy is dropped once the crop has read it. Only the cropped pixels are left until the
  // refill.
  scratch.FreeBase();
  // Given the checks above, a FALSE from CropToRegion here is the user's cancel.
  return done ? CropResult::Done : CropResult::Cancelled;
}

void SaveCropped(CSorrelinDoc& doc, Format format, const SaveDialog& dialog) {
  if (doc.m_bBusy || !doc.m_pScratchImage) return;
  ui::Host& host = ui::host();
  // The busy flag and the processing dialog cover only the crop.
  doc.m_bBusy = 1;
  if (g_pMainView) g_pMainView->ShowProcessingDialog();
  const CropResult crop = CropPiece(doc);
  // On a cancel or an empty crop, the scratch image is refilled at once so it never stays cropped.
  // Only Empty shows a message; a cancel shows none.
  if (crop != CropResult::Done) {
    doc.RefillScratchImage();
    if (g_pMainView) g_pMainView->HideProcessingDialog();
    doc.m_bBusy = 0;
    if (crop == CropResult::Empty) ReportSaveFailed();
    return;
  }
  if (g_pMainView) g_pMainView->HideProcessingDialog();
  doc.m_bBusy = 0;
  // The frame stays disabled through the dialog and the write, until the end.
  host.EnableFrame(false);
  std::string path;
  if (AskSavePath(dialog, path)) {
    const BOOL written = format == Format::Jpeg ? doc.m_pScratchImage->SaveJpeg(path.c_str())
                                                : doc.m_pScratchImage->SavePng(path.c_str());
    // The scratch image is refilled right after the write and before any message, and in the
    // cancel branch too.
    doc.RefillScratchImage();
    if (!written) ReportKitSaveFailed();
  } else {
    doc.RefillScratchImage();
  }
  host.EnableFrame(true);
  doc.m_bBusy = 0;
}

}  // namespace

void CSorrelinDoc::OnCenterViewSaveMinJpeg() { SaveCropped(*this, Format::Jpeg, kPieceJpeg); }
void CSorrelinDoc::OnCenterViewSaveMinPng() { SaveCropped(*this, Format::Png, kPiecePng); }

// This runs the same crop as SaveCropped under the wait cursor, then saves the cropped scratch
// image as PNG. RefillScratchImage runs on every path after the crop.
void CSorrelinDoc::OnTestSave() {
  if (m_bBusy || !m_pScratchImage) return;
  ui::Host& host = ui::host();
  host.BeginWaitCursor();
  m_bBusy = 1;
  host.EnableFrame(false);
  const CropResult crop = CropPiece(*this);
  host.EnableFrame(true);
  m_bBusy = 0;
  // A cancelled crop asks for no path and shows no message.
  if (crop == CropResult::Done) {
    std::string path;
    if (AskSavePath(SaveDialog{".PNG", kRemainderDefaultName, kPngFilter}, path)) {
      m_bBusy = 1;
      host.EnableFrame(false);
      if (!m_pScratchImage->SavePng(path.c_str())) ReportKitSaveFailed();
      host.EnableFrame(true);
      m_bBusy = 0;
    }
  } else if (crop == CropResult::Empty) {
    ReportSaveFailed();
  }
  RefillScratchImage();
  host.EndWaitCursor();
}

// ---- the save dialog and the busy write ------------------------------------------------

namespace document_saves {

// The file dialog itself asks about overwriting (kOverwritePrompt). `path` is left unchanged on
// cancel.
bool AskSavePath(const SaveDialog& d, std::string& path) {
  ui::ModalRequest request;
  request.kind = ui::ModalKind::FileSave;
  request.defaultExt = d.defaultExt;
  request.path = d.defaultName;
  request.filter = d.filter;
  request.flags = ui::kHideReadOnly | ui::kOverwritePrompt;
  if (ui::ChooseFile(request) != ui::IDOK) return false;
  path = request.path;
  return true;
}

bool SaveThroughDialog(CSorrelinDoc& doc, const SaveDialog& dialog, const std::function<BOOL(const char*)>& write,
                       PointEditView* shownIn, const std::function<void(const std::string&)>& written) {
  std::string path;
  // A cancel returns before the busy flag or the frame is touched.
  if (!AskSavePath(dialog, path)) return false;
  ui::Host& host = ui::host();
  doc.m_bBusy = 1;
  host.EnableFrame(false);
  host.BeginWaitCursor();
  // Any nonzero BOOL from the writer counts as success.
  const bool done = write(path.c_str()) != FALSE;
  if (done) {
    cutout_views::InvalidateWhole({shownIn});
  } else {
    ReportKitSaveFailed();
    cutout_views::InvalidateWhole({g_pMainView});
  }
  host.EnableFrame(true);
  // The `written` callback runs only after success, with the frame enabled again but the busy flag
  // still set.
  if (done && written) written(path);
  doc.m_bBusy = 0;
  host.EndWaitCursor();
  return done;
}

}  // namespace document_saves
