// The photo-mosaic run: every material picture is resized to the tile size,
// measured and kept as a tile file; the background in the cut image is
// corrected toward the materials' colours and resized to whole tiles; each
// tile of it is measured and replaced by the tile of a material chosen for
// it, optionally tinted toward the tile's colour. The states before and
// after are kept in state files of their own, between which the back and
// forward commands switch. Also the tile save and the choice of a tile's
// material.
//
// The run drains messages and tests the processing flag before each
// material, before each tile row of the measuring and of the placing; the
// processing dialog's cancel ends it there and shows the background again.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/CMainFrame.h"
#include "effects/commands/BusyFrameScope.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "model/image/FileException.h"
#include "model/image/ParallelRows.h"
#include "model/image/RowFrame.h"
#include "model/image/RowPool.h"
#include "platform/core/Random.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Host.h"
#include "res/CutOutResources.h"
#include "res/EffectCommandResources.h"
#include "res/PhotoMosaicResources.h"
#include "tools/MaterialSelection.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

using namespace res::mosaic;

namespace {

// How the choice of a tile's material ended.
constexpr int kNoMaterial = -1;  // no enabled material with a readable tile is left
constexpr int kCancelled = -2;   // the user cancelled during a tile read

// The tiles the run has read. A material's tile file is read the first time
// the material is placed; its picture is then kept in memory (within a
// budget), so the many other tiles it fills need no read of the file, and a
// file found unreadable is not tried again. The bytes placed are those of
// the file either way.
class TileShelf {
 public:
  enum class Read { Ok, Unreadable, Cancelled };

  // With `intoSlot` every tile read is put into the scratch image (slot C),
  // as the tint works there; without, a kept tile is placed from the shelf
  // and slot C is filled only by reads of the file and by PutIntoSlot.
  TileShelf(CSorrelinDoc& doc, bool intoSlot)
      : doc_(doc), intoSlot_(intoSlot), state_(doc.m_materialTempPaths.size(), State::Untried),
        kept_(state_.size()) {}

  // Material k's tile, as LoadMaterialTile reads it into slot C; a failure
  // while the processing flag is cleared is a cancel.
  Read Load(int k) {
    if (k < 0 || static_cast<std::size_t>(k) >= state_.size()) return Read::Unreadable;
    State& state = state_[k];
    if (state == State::Kept) {
      if (intoSlot_) PutKept(k);
      return Read::Ok;
    }
    if (state == State::Unreadable) {
      delete doc_.m_pScratchImage;
      doc_.m_pScratchImage = nullptr;
      return Read::Unreadable;
    }
    if (!doc_.LoadMaterialTile(k)) {
      if (!ui::host().IsProcessing()) return Read::Cancelled;
      state = State::Unreadable;
      return Read::Unreadable;
    }
    const CQvImage& tile = *doc_.m_pScratchImage;
    const auto bytes = static_cast<std::size_t>(tile.LayerBytes());
    if (used_ + bytes <= kBudget) {
      kept_[k].assign(tile.pixels, tile.pixels + bytes);
      used_ += bytes;
      state = State::Kept;
    } else {
      state = State::Readable;
    }
    return Read::Ok;
  }

  bool KnownUnreadable(int k) const { return state_[k] == State::Unreadable; }

  // The rows of material k's tile after a successful Load(k).
  const BYTE* Pixels(int k) const {
    return state_[k] == State::Kept ? kept_[k].data() : doc_.m_pScratchImage->pixels;
  }

  // Material k's tile (a kept one) into slot C.
  void PutIntoSlot(int k) {
    if (state_[k] == State::Kept) PutKept(k);
  }

 private:
  enum class State : unsigned char { Untried, Kept, Readable, Unreadable };
  static constexpr std::size_t kBudget = std::size_t{256} << 20;

  void PutKept(int k) {
    CQvImage*& slot = doc_.m_pScratchImage;
    if (!slot || slot->width != doc_.m_nTileWidth || slot->height != doc_.m_nTileHeight || !slot->pixels) {
      delete slot;
      slot = new CQvImage();
      slot->width = doc_.m_nTileWidth;
      slot->height = doc_.m_nTileHeight;
      slot->pixels = slot->AllocLayer(false);
    }
    slot->bytesPerPixel = 3;
    slot->FreeBase();
    slot->FreeOver();
    slot->FreeMask();
    if (slot->name != doc_.m_materialTempPaths[k]) slot->name = doc_.m_materialTempPaths[k];
    std::memcpy(slot->pixels, kept_[k].data(), kept_[k].size());
  }

  CSorrelinDoc& doc_;
  const bool intoSlot_;
  std::vector<State> state_;
  std::vector<std::vector<BYTE>> kept_;
  std::size_t used_ = 0;
};

// The selection counters, kept from tile to tile.
struct Counters {
  int spread = 0;          // t of the spread method
  bool pastList = false;   // every later spread counter lies past the enabled entries
  int next = 0;            // s of the list-order method
};

bool AnyEnabled(const std::vector<int>& enabled) {
  return std::any_of(enabled.begin(), enabled.end(), [](int e) { return e != 0; });
}

// The truncated colour of tile i's means, as 0x00BBGGRR.
COLORREF TileColor(const CSorrelinDoc& doc, std::size_t i) {
  return RGB(static_cast<int>(doc.m_tileMeanR[i]), static_cast<int>(doc.m_tileMeanG[i]),
             static_cast<int>(doc.m_tileMeanB[i]));
}

void RepaintMainView() {
  if (!g_pMainView) return;
  g_pMainView->Invalidate(TRUE);
  g_pMainView->UpdateScrollSizes();
}

}  // namespace

// ---- selection ------------------------------------------------------------------

int CSorrelinDoc::PickNearestMaterial(double red, double green, double blue) {
  const mosaic::NearestInput in{m_materialMeanR, m_materialMeanG, m_materialMeanB, m_materialEnabled,
                                m_nWeightR,      m_nWeightG,      m_nWeightB,      m_nCandidateCount};
  return mosaic::PickNearest(in, red, green, blue, m_materialDistance, m_candidateMaterials);
}

int CSorrelinDoc::PickSpreadMaterial(int n) {
  return mosaic::PickSpread(m_materialEnabled, m_nEnabledMaterialCount, m_nTileCols * m_nTileRows, n);
}

namespace {

// Reads tile k; a readable one is the choice, a cancel ends the choosing,
// an unreadable one is disabled. Answers k, kCancelled, or -3 to go on.
constexpr int kGoOn = -3;
int TryTile(CSorrelinDoc& doc, TileShelf& shelf, int k) {
  switch (shelf.Load(k)) {
    case TileShelf::Read::Ok: return k;
    case TileShelf::Read::Cancelled: return kCancelled;
    case TileShelf::Read::Unreadable: break;
  }
  doc.m_materialEnabled[static_cast<std::size_t>(k)] = 0;
  return kGoOn;
}

// The fallback once a choice cannot be read and choosing again would give
// it again: the enabled materials whose tiles are not known unreadable, in
// the order of `rank` (nearest first), the first readable one.
template <class Order>
int FirstReadable(CSorrelinDoc& doc, TileShelf& shelf, Order&& order) {
  for (int k : order()) {
    if (doc.m_materialEnabled[static_cast<std::size_t>(k)] == 0 || shelf.KnownUnreadable(k)) continue;
    const int result = TryTile(doc, shelf, k);
    if (result != kGoOn) return result;
  }
  return kNoMaterial;
}

// The material of tile i (buffer order) with its tile in slot C, by the
// settings' method; kNoMaterial or kCancelled when there is none.
int ChooseTileMaterial(CSorrelinDoc& doc, TileShelf& shelf, std::size_t i, Counters& counters) {
  std::vector<int>& enabled = doc.m_materialEnabled;
  const int count = static_cast<int>(enabled.size());
  if (doc.m_nMosaicMode == 1) {
    for (;;) {
      if (!AnyEnabled(enabled)) return kNoMaterial;
      int k = count - 1;
      if (!counters.pastList) {
        k = doc.PickSpreadMaterial(counters.spread);
        ++counters.spread;
        // Once a pick is the last entry or none, every later one is the last
        // entry: the counter only grows and the enabled entries only become
        // fewer, so no earlier entry has its rank again.
        if (k == -1 || k == count - 1) {
          counters.pastList = true;
          k = count - 1;
        }
      }
      if (counters.pastList && shelf.KnownUnreadable(k)) {
        // The last entry cannot be read: the readable entry nearest the end.
        return FirstReadable(doc, shelf, [count] {
          std::vector<int> order;
          for (int j = count - 1; j >= 0; --j) order.push_back(j);
          return order;
        });
      }
      const int result = TryTile(doc, shelf, k);
      if (result != kGoOn) return result;
      ++counters.spread;
    }
  }
  if (doc.m_nMosaicMode == 2) {
    for (;;) {
      const int k = mosaic::NextInListOrder(enabled, counters.next);
      if (k < 0) return kNoMaterial;
      const int result = TryTile(doc, shelf, k);
      if (result != kGoOn) return result;
    }
  }
  for (;;) {
    const int k = doc.PickNearestMaterial(doc.m_tileMeanR[i], doc.m_tileMeanG[i], doc.m_tileMeanB[i]);
    if (k < 0) return kNoMaterial;
    const bool wasEnabled = enabled[static_cast<std::size_t>(k)] != 0;
    if (wasEnabled || !shelf.KnownUnreadable(k)) {
      const int result = TryTile(doc, shelf, k);
      if (result != kGoOn) return result;
    }
    // A disabled material drawn again would not end the loop: the nearest
    // enabled material that can be read instead.
    if (!wasEnabled) {
      return FirstReadable(doc, shelf, [&doc] {
        std::vector<int> order(doc.m_materialDistance.size());
        for (std::size_t j = 0; j < order.size(); ++j) order[j] = static_cast<int>(j);
        std::stable_sort(order.begin(), order.end(),
                         [&doc](int a, int b) { return doc.m_materialDistance[a] < doc.m_materialDistance[b]; });
        return order;
      });
    }
  }
}

}  // namespace

// ---- the run ----------------------------------------------------------------------

void CSorrelinDoc::OnPhotoMosaicRun() {
  if (m_bBusy) return;
  CQvImage* background = m_pWorkImage;
  const int tw = m_nTileWidth, th = m_nTileHeight, cols = m_nTileCols, rows = m_nTileRows;
  // The settings give whole tiles of at least 10 pixels; without a
  // background or accepted settings there is nothing to build.
  if (!background || !background->pixels || tw < 1 || th < 1 || cols < 1 || rows < 1 ||
      static_cast<long long>(cols) * tw != m_nMosaicWidth || static_cast<long long>(rows) * th != m_nMosaicHeight)
    return;
  ui::Host& host = ui::host();
  if (!AnyEnabled(m_materialEnabled)) {
    host.MessageBox(kNoMaterialMessage, ui::MB_OK);
    return;
  }

  ResetRunLists();
  m_bBusy = 1;
  if (g_pMainView) g_pMainView->ShowProcessingDialog();

  // The background as it is now; without it a cancel could not give it back,
  // so a run that cannot keep it stops before it changes anything.
  m_nOriginalWidth = background->width;
  m_nOriginalHeight = background->height;
  try {
    if (m_bOriginalSaved) CQvImage::DeleteFileIfPresent(GetMosaicStateFileName(0).c_str());
    m_bOriginalSaved = 0;
    background->SaveHistoryFile(GetMosaicStateFileName(0).c_str());
  } catch (const FileException&) {
    EndMosaicRun(res::cutout::IDS_SAVE_FAILED, false);
    return;
  }
  m_bOriginalSaved = 1;

  std::fill(m_materialUseCount.begin(), m_materialUseCount.end(), 0);
  m_nEnabledMaterialCount = static_cast<int>(std::count_if(m_materialEnabled.begin(), m_materialEnabled.end(),
                                                           [](int e) { return e != 0; }));

  // Preparation: each material resized to the tile size, measured and kept
  // as its tile file; the image (slot A) holds one material at a time.
  const std::size_t materials = m_materialPaths.size();
  for (std::size_t i = 0; i < materials; ++i) {
    if (!PumpAndTestProcessing()) return EndMosaicRun(kCancelledMessage, true);
    const int n = static_cast<int>(i);
    if (g_pMainFrame) {
      g_pMainFrame->SelectHistoryFromEnd(n);
      g_pMainFrame->RefreshHistoryItem(n);
    }
    delete m_pImage;
    m_pImage = new CQvImage();
    if (!m_pImage->LoadImageFile(m_materialPaths[i].c_str())) {
      if (!host.IsProcessing()) return EndMosaicRun(kCancelledMessage, true);
      delete m_pImage;
      m_pImage = nullptr;
      m_materialEnabled[i] = 0;
      // Never read while the entry is disabled; they keep the lists parallel.
      m_materialMeanR.push_back(0.0);
      m_materialMeanG.push_back(0.0);
      m_materialMeanB.push_back(0.0);
      continue;
    }
    if (m_pImage->width > tw && m_pImage->height > th)
      m_pImage->ShrinkTo(tw, th);
    else
      m_pImage->EnlargeTo(tw, th);
    m_pImage->ComputeMeanColor();
    m_materialMeanR.push_back(m_pImage->meanRed);
    m_materialMeanG.push_back(m_pImage->meanGreen);
    m_materialMeanB.push_back(m_pImage->meanBlue);
    // A tile that cannot be written is found unreadable when it is placed.
    m_pImage->SaveJpeg(m_materialTempPaths[i].c_str());
  }
  if (materials > 0 && m_pImage) {
    m_pImage->LoadImageFile(m_materialPaths.back().c_str());
    if (g_pMainView) g_pMainView->UpdateFitScale();
  }
  RepaintMainView();
  // Not one picture could be read; the background is as it was.
  if (!AnyEnabled(m_materialEnabled)) return EndMosaicRun(kNoMaterialMessage, false);

  // The background toward the materials' colours, then to whole tiles.
  host.EnableFrame(false);
  if (m_bCorrectBack) {
    const int s = m_nBackCorrection;
    background->MapChannelLevels(0.0f, 255.0f, static_cast<float>(-MinMaterialRed()),
                                 static_cast<float>(510 - MaxMaterialRed()), 1, s);
    background->MapChannelLevels(0.0f, 255.0f, static_cast<float>(-MinMaterialGreen()),
                                 static_cast<float>(510 - MaxMaterialGreen()), 2, s);
    background->MapChannelLevels(0.0f, 255.0f, static_cast<float>(-MinMaterialBlue()),
                                 static_cast<float>(510 - MaxMaterialBlue()), 3, s);
    background->TintToward(RGB(static_cast<int>(AverageMaterialRed()), static_cast<int>(AverageMaterialGreen()),
                               static_cast<int>(AverageMaterialBlue())),
                           s);
  }
  background->EnlargeTo(m_nMosaicWidth, m_nMosaicHeight);
  host.EnableFrame(true);
  if (g_pDKPView) {
    g_pDKPView->m_bFit = true;
    g_pDKPView->UpdateFitScale();
    g_pDKPView->Invalidate(TRUE);
    g_pDKPView->UpdateScrollSizes();
  }
  if (background->width != m_nMosaicWidth || background->height != m_nMosaicHeight || !background->pixels)
    return EndMosaicRun(res::effect::kOutOfMemoryMessage, true);  // the mosaic's size could not be held

  if (!MeasureTiles()) return EndMosaicRun(kCancelledMessage, true);

  // Tile stage, the top tile row first.
  crt::srand(0);
  Counters counters;
  TileShelf shelf(*this, m_bCorrectTiles != 0);
  const long long stride = background->Stride();
  const long long tileStride = RowStride(tw);
  // The history lines and the view are brought up to date once per tile
  // row, before messages are drained again: each used material's line with
  // its count, the last tile's line selected, the row's tiles repainted.
  std::vector<char> used(materials, 0);
  std::vector<int> usedInRow;
  for (int row = rows - 1; row >= 0; --row) {
    if (!PumpAndTestProcessing()) return EndMosaicRun(kCancelledMessage, true);
    for (int column = 0; column < cols; ++column) {
      const std::size_t i = static_cast<std::size_t>(row) * cols + column;
      const int k = ChooseTileMaterial(*this, shelf, i, counters);
      if (k == kCancelled) return EndMosaicRun(kCancelledMessage, true);
      if (k == kNoMaterial) return EndMosaicRun(kNoMaterialMessage, true);
      m_tileMaterial.push_back(k);
      ++m_materialUseCount[static_cast<std::size_t>(k)];
      if (!used[k]) {
        used[k] = 1;
        usedInRow.push_back(k);
      }
      if (m_bCorrectTiles) m_pScratchImage->TintToward(TileColor(*this, i), m_nTileCorrection);
      const BYTE* from = m_bCorrectTiles ? m_pScratchImage->pixels : shelf.Pixels(k);
      BYTE* to = background->pixels + static_cast<long long>(th) * row * stride + 3LL * tw * column;
      for (int r = 0; r < th; ++r) std::memcpy(to + r * stride, from + r * tileStride, static_cast<std::size_t>(tw) * 3);
    }
    if (g_pMainFrame) {
      const int last = m_tileMaterial.back();
      for (int k : usedInRow)
        if (k != last) g_pMainFrame->RewriteHistoryEntry(k);
      g_pMainFrame->RefreshHistoryItem(last);
    }
    for (int k : usedInRow) used[k] = 0;
    usedInRow.clear();
    RepaintTileRow(row);
  }
  // The scratch image ends with the last tile placed, as after every read.
  shelf.PutIntoSlot(m_tileMaterial.back());

  // Completion.
  m_bMosaicSaved = 0;
  try {
    CQvImage::DeleteFileIfPresent(GetMosaicStateFileName(1).c_str());
    background->SaveHistoryFile(GetMosaicStateFileName(1).c_str());
    m_bMosaicSaved = 1;
  } catch (const FileException&) {
    // The mosaic stays on show; only 進む has nothing to show.
  }
  m_bShowingOriginal = 0;
  DeleteMosaicTempFiles();
  if (g_pMainView) g_pMainView->HideProcessingDialog();
  m_bBusy = 0;
  host.MessageBox(kDoneMessage, ui::MB_OK);
  if (g_pDKPView) g_pDKPView->TrackMosaicTileAt(0, 0);
  if (g_pMainFrame && !m_tileMaterial.empty()) g_pMainFrame->SelectHistoryFromEnd(m_tileMaterial.front());
}

bool CSorrelinDoc::MeasureTiles() {
  const int tw = m_nTileWidth, th = m_nTileHeight, cols = m_nTileCols, rows = m_nTileRows;
  const CQvImage& picture = *m_pWorkImage;
  const long long stride = picture.Stride();
  const std::size_t tiles = static_cast<std::size_t>(rows) * cols;
  const std::size_t rowBytes = static_cast<std::size_t>(cols) * tw * 3;
  m_tileMeanR.assign(tiles, 0.0);
  m_tileMeanG.assign(tiles, 0.0);
  m_tileMeanB.assign(tiles, 0.0);
  const double area = static_cast<double>(tw * th);
  std::vector<std::vector<std::uint32_t>> columnSums(static_cast<std::size_t>(RowPool::Shared().Threads()));
  // Tile rows from the bottom of the picture, each on any core after the
  // calling thread has drained messages and tested the processing flag.
  // Each byte of a band is added up its column first (the tile's rows),
  // then along its tile; the sums of whole bytes are exact in 32 bits, as
  // they are in double.
  const int measured = RunFramedItems(0, rows, [](int) { return PumpAndTestProcessing(); }, [&](int band, int slot) {
    std::vector<std::uint32_t>& sums = columnSums[static_cast<std::size_t>(slot)];
    sums.assign(rowBytes, 0);
    for (int r = 0; r < th; ++r) {
      const BYTE* p = picture.pixels + (static_cast<long long>(band) * th + r) * stride;
      std::uint32_t* s = sums.data();
      for (std::size_t b = 0; b < rowBytes; ++b) s[b] += p[b];
    }
    const std::size_t first = static_cast<std::size_t>(band) * cols;
    const std::uint32_t* s = sums.data();
    for (int c = 0; c < cols; ++c) {
      std::uint32_t blue = 0, green = 0, red = 0;
      for (int x = 0; x < tw; ++x, s += 3) {
        blue += s[0];
        green += s[1];
        red += s[2];
      }
      m_tileMeanB[first + c] = blue / area;
      m_tileMeanG[first + c] = green / area;
      m_tileMeanR[first + c] = red / area;
    }
  });
  const std::size_t kept = static_cast<std::size_t>(measured) * cols;
  m_tileMeanR.resize(kept);
  m_tileMeanG.resize(kept);
  m_tileMeanB.resize(kept);
  return measured == rows;
}

void CSorrelinDoc::RepaintTileRow(int row) const {
  CDKPView* view = g_pDKPView;
  if (!view) return;
  // The tiles' rectangles side by side: left of the first column to right
  // of the last, each tile's edges as the repaint of one tile has them.
  const int tw = m_nTileWidth, th = m_nTileHeight, end = m_nTileCols;
  const int d = m_nTileRows - row;  // display row, from 1 at the top
  CRect r;
  if (view->m_bFit) {
    const float f = view->m_fScale;  // the products in single precision, as the scale is
    r = CRect(0, static_cast<int>(th * (d - 1) * f - 1), static_cast<int>(tw * end * f), static_cast<int>(th * d * f));
  } else {
    const CPoint scroll = view->GetScrollPosition();
    r = CRect(-scroll.x, th * (d - 1) - scroll.y, tw * end - scroll.x, th * d - scroll.y);
  }
  view->InvalidateRect(&r, TRUE);
}

void CSorrelinDoc::EndMosaicRun(const char* message, bool restore) {
  if (g_pMainView) g_pMainView->HideProcessingDialog();
  m_bBusy = 0;
  ui::host().EnableFrame(true);
  ui::host().MessageBox(message, ui::MB_OK);
  if (restore) OnMosaicBack();
  DeleteMosaicTempFiles();
}

// ---- the tile save ------------------------------------------------------------------

bool CSorrelinDoc::TileUnderCursor(int& column, int& row) const {
  if (!g_pDKPView || m_bShowingOriginal || m_nTileCols < 1 || m_nTileRows < 1) return false;
  column = g_pDKPView->m_nTileCol;
  row = m_nTileRows - 1 - g_pDKPView->m_nTileRow;
  const long long index = static_cast<long long>(row) * m_nTileCols + column;
  return column >= 0 && column < m_nTileCols && row >= 0 && row < m_nTileRows &&
         index < static_cast<long long>(m_tileMeanR.size()) &&
         static_cast<long long>(m_tileMaterial.size()) == static_cast<long long>(m_nTileCols) * m_nTileRows;
}

void CSorrelinDoc::OnMosaicSaveTile() {
  int column = 0, row = 0;
  if (m_bBusy || !m_pImage || !m_pImage->pixels || !TileUnderCursor(column, row)) return;
  ui::ModalRequest request;
  request.kind = ui::ModalKind::FileSave;
  request.filter = kSaveTileFilter;
  request.defaultExt = ".jpg";
  request.path = "x=" + std::to_string(column) + " , " + "y=" + std::to_string(row);
  request.flags = ui::kHideReadOnly | ui::kOverwritePrompt;
  if (ui::ChooseFile(request) != ui::IDOK) return;
  effects::BusyFrameScope busy;
  if (m_bCorrectTiles)
    m_pImage->TintToward(TileColor(*this, static_cast<std::size_t>(row) * m_nTileCols + column), m_nTileCorrection);
  if (!m_pImage->SaveJpeg(request.path.c_str())) ui::host().MessageBox(res::cutout::IDS_SAVE_FAILED, ui::MB_OK);
}

void CSorrelinDoc::OnUpdateMosaicSaveTile(ui::CmdUI& cmd) const {
  int column = 0, row = 0;
  const bool capture = g_pMainView && (g_pMainView->m_bCapturing || g_pMainView->m_bRangeMode);
  cmd.Enable(m_pImage && !m_bBusy && !capture && !m_bShowingOriginal && TileUnderCursor(column, row));
}

void CSorrelinDoc::OnUpdatePhotoMosaicRun(ui::CmdUI& cmd) const {
  const bool capture = g_pMainView && (g_pMainView->m_bCapturing || g_pMainView->m_bRangeMode);
  cmd.Enable(m_bMosaicSettingsDone && !m_bBusy && !capture);
}
