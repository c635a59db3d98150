// The photo-mosaic run: every material picture is resized to the tile size,
// measured and kept as a tile file; the background in the cut image is
// corrected toward the materials' colours and resized to whole tiles; each
// tile of it is measured and replaced by the tile of a material chosen for
// it, optionally tinted toward the tile's colour. The states before and
// after are kept in state files of their own, between which the back and
// forward commands switch (a mosaic whose state cannot be written is kept
// in memory instead). A tile file or state that cannot be written ends the
// run with a message naming the temporary folder, never with 「完了」. Also
// the tile save and the choice of a tile's material.
//
// The run drains messages and tests the processing flag before each
// material, before each tile row of the measuring and of the placing; the
// processing dialog's cancel ends it there and shows the background again.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/CMainFrame.h"
#include "effects/commands/BusyFrameScope.h"
#include "effects/engine/Tint.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "model/image/FileException.h"
#include "model/image/KitBinding.h"
#include "model/image/ImageKitHandle.h"
#include "model/image/ParallelRows.h"
#include "model/image/RowFrame.h"
#include "model/image/RowPool.h"
#include "model/image/StreamingStores.h"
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
// file found unreadable is not tried again. The files the run will likely
// read are decoded ahead on every core; the read itself (the pump and the
// test of the processing flag per row, the failures) still happens when the
// material is first placed. The bytes placed are those of the file either way.
class TileShelf {
 public:
  enum class Read { Ok, Unreadable, Cancelled };

  explicit TileShelf(CSorrelinDoc& doc)
      : doc_(doc), state_(doc.m_materialTempPaths.size(), State::Untried), kept_(state_.size()),
        decoded_(state_.size(), nullptr) {}
  ~TileShelf() {
    for (void* decoded : decoded_) imagekit_handle::Free(decoded);
  }
  TileShelf(const TileShelf&) = delete;
  TileShelf& operator=(const TileShelf&) = delete;

  // Decodes the tile files of the enabled materials on every core, when the
  // run has at least as many tiles as those materials (so most of them are
  // placed) and their pictures fit the budget; messages are drained meanwhile.
  void DecodeAhead(std::size_t tiles) {
    std::vector<int> wanted;
    for (std::size_t k = 0; k < state_.size(); ++k)
      if (k < doc_.m_materialEnabled.size() && doc_.m_materialEnabled[k] != 0) wanted.push_back(static_cast<int>(k));
    const auto tileBytes = static_cast<std::size_t>(RowStride(doc_.m_nTileWidth) * doc_.m_nTileHeight);
    if (wanted.empty() || tiles < wanted.size() || wanted.size() * tileBytes > kBudget) return;
    const std::vector<std::string>& paths = doc_.m_materialTempPaths;
    RunFramedItems(0, static_cast<int>(wanted.size()), [](int) {
      ui::host().PumpMessages();
      return true;
    }, [&](int item, int) {
      const auto k = static_cast<std::size_t>(wanted[static_cast<std::size_t>(item)]);
      decoded_[k] = CQvImage::DecodeImageFile(paths[k].c_str());
    });
  }

  // Material k's tile, as LoadMaterialTile reads it into slot C; a failure
  // while the processing flag is cleared is a cancel.
  Read Load(int k) {
    if (k < 0 || static_cast<std::size_t>(k) >= state_.size()) return Read::Unreadable;
    State& state = state_[k];
    if (state == State::Kept) return Read::Ok;
    if (state == State::Unreadable) {
      delete doc_.m_pScratchImage;
      doc_.m_pScratchImage = nullptr;
      return Read::Unreadable;
    }
    void* decoded = std::exchange(decoded_[k], nullptr);
    if (!(decoded ? doc_.LoadDecodedMaterialTile(k, decoded) : doc_.LoadMaterialTile(k))) {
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
  bool Kept(int k) const { return state_[k] == State::Kept; }

  // The rows of material k's tile after a successful Load(k); those of a
  // tile that is not kept (slot C's) last until the next Load.
  const BYTE* Pixels(int k) const {
    return state_[k] == State::Kept ? kept_[k].data() : doc_.m_pScratchImage->pixels;
  }

  // Material k's tile (a kept one) into slot C, as a read leaves it.
  void PutIntoSlot(int k) {
    if (state_[k] != State::Kept) return;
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

 private:
  enum class State : unsigned char { Untried, Kept, Readable, Unreadable };
  static constexpr std::size_t kBudget = std::size_t{256} << 20;

  CSorrelinDoc& doc_;
  std::vector<State> state_;
  std::vector<std::vector<BYTE>> kept_;
  std::vector<void*> decoded_;
  std::size_t used_ = 0;
};

// The nearest-colour candidates of a group of tile rows, worked out on every
// core before the tiles are drawn for; the draws stay on the calling thread,
// one per tile in tile order, as PickNearestMaterial makes them. The
// candidates hold for the enabled flags they were worked out with: a
// material disabled since makes the tiles left pick as PickNearestMaterial
// does until the next group.
class NearestAhead {
 public:
  explicit NearestAhead(CSorrelinDoc& doc)
      : doc_(doc), width_(std::max(1, std::min(std::max(doc.m_nCandidateCount, 1),
                                               static_cast<int>(doc.m_materialMeanR.size())))),
        distance_(static_cast<std::size_t>(RowPool::Shared().Threads())), candidates_(distance_.size()) {
    // Rows enough for every core, within about 4 MB of candidates.
    const long long perRow = static_cast<long long>(doc.m_nTileCols) * width_ * static_cast<long long>(sizeof(int));
    groupRows_ = static_cast<int>(std::max(1LL, std::min<long long>(4LL * RowPool::Shared().Threads(),
                                                                     (4LL << 20) / std::max(1LL, perRow))));
  }

  // Works out the group of tile rows from buffer row `row` down, unless
  // the row's candidates hold.
  void Prepare(int row) {
    if (valid_ && row <= top_ && row > top_ - count_) return;
    const int cols = doc_.m_nTileCols;
    top_ = row;
    count_ = std::min(groupRows_, row + 1);
    const std::size_t tiles = static_cast<std::size_t>(count_) * cols;
    found_.resize(tiles);
    nearest_.resize(tiles);
    lists_.resize(tiles * static_cast<std::size_t>(width_));
    const mosaic::NearestInput in = Input();
    RowPool::Shared().ForEach(0, count_, [&](int item, int slot) {
      std::vector<double>& distance = distance_[static_cast<std::size_t>(slot)];
      std::vector<int>& candidates = candidates_[static_cast<std::size_t>(slot)];
      for (int column = 0; column < cols; ++column) {
        const std::size_t t = static_cast<std::size_t>(item) * cols + column;
        const std::size_t i = static_cast<std::size_t>(top_ - item) * cols + column;
        nearest_[t] = mosaic::NearestCandidates(in, doc_.m_tileMeanR[i], doc_.m_tileMeanG[i], doc_.m_tileMeanB[i],
                                                distance, candidates);
        found_[t] = static_cast<int>(candidates.size());
        std::copy(candidates.begin(), candidates.end(), lists_.begin() + static_cast<std::ptrdiff_t>(t * width_));
      }
    });
    valid_ = true;
  }

  // Tile i's material when its candidates hold, else PickNearestMaterial's.
  int Pick(std::size_t i) {
    const int cols = doc_.m_nTileCols;
    const int row = static_cast<int>(i / static_cast<std::size_t>(cols));
    if (!valid_ || row > top_ || row <= top_ - count_) {
      last_ = kNone;
      return doc_.PickNearestMaterial(doc_.m_tileMeanR[i], doc_.m_tileMeanG[i], doc_.m_tileMeanB[i]);
    }
    const std::size_t t = static_cast<std::size_t>(top_ - row) * cols + i % static_cast<std::size_t>(cols);
    last_ = i;
    return mosaic::DrawCandidate(lists_.data() + t * width_, found_[t], nearest_[t]);
  }

  // A material was disabled: the candidates worked out no longer hold.
  void Invalidate() { valid_ = false; }

  // The document's working lists as the last pick leaves them.
  void Settle() {
    if (last_ == kNone) return;
    const std::size_t i = last_;
    mosaic::NearestCandidates(Input(), doc_.m_tileMeanR[i], doc_.m_tileMeanG[i], doc_.m_tileMeanB[i],
                              doc_.m_materialDistance, doc_.m_candidateMaterials);
    last_ = kNone;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  mosaic::NearestInput Input() const {
    return {doc_.m_materialMeanR, doc_.m_materialMeanG, doc_.m_materialMeanB, doc_.m_materialEnabled,
            doc_.m_nWeightR,      doc_.m_nWeightG,      doc_.m_nWeightB,      doc_.m_nCandidateCount};
  }

  CSorrelinDoc& doc_;
  const int width_;  // room for the candidates of one tile
  int groupRows_ = 1;
  bool valid_ = false;
  int top_ = 0, count_ = 0;  // the rows worked out: top_ down to top_ - count_ + 1
  std::vector<int> found_, nearest_, lists_;
  std::vector<std::vector<double>> distance_;
  std::vector<std::vector<int>> candidates_;
  std::size_t last_ = kNone;  // the tile of the last pick, when its candidates were worked out ahead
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

// The save-failed message naming the folder in which one of the run's own
// files could not be written.
std::string SaveFailedIn(const std::string& folder) {
  return std::string(res::cutout::IDS_SAVE_FAILED) + "\n" + folder;
}

// Removes what a failed write of a state file left behind.
void DeletePartialFile(const std::string& path) {
  try {
    CQvImage::DeleteFileIfPresent(path.c_str());
  } catch (const FileException&) {
    // Nothing more can be done about it; the next run replaces it.
  }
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

// The tile stage: for each tile row, the top one first, the material of each
// tile is chosen (its tile read the first time) in tile order, then the row
// of tiles is written into the picture once, picture row by picture row,
// each tile tinted on the way when the settings ask for it. The history
// lines of the placed materials are brought up to date whenever the next
// pump will repaint, and when the stage ends.
class TileStage {
 public:
  explicit TileStage(CSorrelinDoc& doc)
      : doc_(doc), shelf_(doc), dirty_(doc.m_materialPaths.size(), 0) {
    if (doc.m_nMosaicMode != 1 && doc.m_nMosaicMode != 2) nearest_.emplace(doc);
  }

  void DecodeAhead() {
    shelf_.DecodeAhead(static_cast<std::size_t>(doc_.m_nTileRows) * doc_.m_nTileCols);
  }

  // Before each tile row's pump: when it will repaint, the history lines
  // are brought up to date first.
  void BeforePump() {
    if (ui::host().PumpDue()) FlushHistory();
  }

  // Chooses and places the tiles of buffer row `row`; kCancelled or
  // kNoMaterial when the choosing ends the run, else 0.
  int PlaceRow(int row);

  // What the run shows and keeps once the stage ends: the history lines, the
  // working lists of the last nearest-colour pick and, when `lastPlaced`
  // (the last tile read is the last tile placed), that tile in slot C as
  // its read and tint leave it.
  void Settle(bool lastPlaced);

 private:
  static constexpr int kGoOn = -3;

  int Choose(std::size_t i);
  int TryTile(int k);
  template <class Order>
  int FirstReadable(Order&& order);
  void FlushHistory();

  CSorrelinDoc& doc_;
  TileShelf shelf_;
  std::optional<NearestAhead> nearest_;
  Counters counters_;
  std::vector<char> dirty_;  // history lines to bring up to date
  std::vector<int> dirtyList_;
  std::size_t lastTile_ = 0;
  // The row of tiles being placed: each tile's rows, its tint, the tiles
  // that are not kept, and one picture row put together.
  std::vector<const BYTE*> sources_;
  std::vector<engine::TintMap> tints_;
  std::vector<BYTE> loose_, line_;
  std::vector<engine::ChannelSums> sums_;
  std::vector<char> summed_;
};

// Reads tile k; a readable one is the choice, a cancel ends the choosing,
// an unreadable one is disabled. Answers k, kCancelled or kGoOn.
int TileStage::TryTile(int k) {
  switch (shelf_.Load(k)) {
    case TileShelf::Read::Ok: return k;
    case TileShelf::Read::Cancelled: return kCancelled;
    case TileShelf::Read::Unreadable: break;
  }
  const auto n = static_cast<std::size_t>(k);
  // A line waiting to be brought up to date shows the mark the material had
  // when it was placed.
  if (n < dirty_.size() && dirty_[n]) {
    if (g_pMainFrame) g_pMainFrame->RewriteHistoryEntry(k);
    dirty_[n] = 0;
  }
  doc_.m_materialEnabled[n] = 0;
  if (nearest_) nearest_->Invalidate();
  return kGoOn;
}

// The fallback once a choice cannot be read and choosing again would give
// it again: the enabled materials whose tiles are not known unreadable, in
// the order given (nearest or last first), the first readable one.
template <class Order>
int TileStage::FirstReadable(Order&& order) {
  for (int k : order()) {
    if (doc_.m_materialEnabled[static_cast<std::size_t>(k)] == 0 || shelf_.KnownUnreadable(k)) continue;
    const int result = TryTile(k);
    if (result != kGoOn) return result;
  }
  return kNoMaterial;
}

// The material of tile i (buffer order), its tile read, by the settings'
// method; kNoMaterial or kCancelled when there is none.
int TileStage::Choose(std::size_t i) {
  std::vector<int>& enabled = doc_.m_materialEnabled;
  const int count = static_cast<int>(enabled.size());
  if (doc_.m_nMosaicMode == 1) {
    for (;;) {
      if (!AnyEnabled(enabled)) return kNoMaterial;
      int k = count - 1;
      if (!counters_.pastList) {
        k = doc_.PickSpreadMaterial(counters_.spread);
        ++counters_.spread;
        // Once a pick is the last entry or none, every later one is the last
        // entry: the counter only grows and the enabled entries only become
        // fewer, so no earlier entry has its rank again.
        if (k == -1 || k == count - 1) {
          counters_.pastList = true;
          k = count - 1;
        }
      }
      if (counters_.pastList && shelf_.KnownUnreadable(k)) {
        // The last entry cannot be read: the readable entry nearest the end.
        return FirstReadable([count] {
          std::vector<int> order;
          for (int j = count - 1; j >= 0; --j) order.push_back(j);
          return order;
        });
      }
      const int result = TryTile(k);
      if (result != kGoOn) return result;
      ++counters_.spread;
    }
  }
  if (doc_.m_nMosaicMode == 2) {
    for (;;) {
      const int k = mosaic::NextInListOrder(enabled, counters_.next);
      if (k < 0) return kNoMaterial;
      const int result = TryTile(k);
      if (result != kGoOn) return result;
    }
  }
  for (;;) {
    const int k = nearest_->Pick(i);
    if (k < 0) return kNoMaterial;
    const bool wasEnabled = enabled[static_cast<std::size_t>(k)] != 0;
    if (wasEnabled || !shelf_.KnownUnreadable(k)) {
      const int result = TryTile(k);
      if (result != kGoOn) return result;
    }
    // A disabled material drawn again would not end the loop: the nearest
    // enabled material that can be read instead.
    if (!wasEnabled) {
      CSorrelinDoc& doc = doc_;
      return FirstReadable([&doc] {
        std::vector<int> order(doc.m_materialDistance.size());
        for (std::size_t j = 0; j < order.size(); ++j) order[j] = static_cast<int>(j);
        std::stable_sort(order.begin(), order.end(),
                         [&doc](int a, int b) { return doc.m_materialDistance[a] < doc.m_materialDistance[b]; });
        return order;
      });
    }
  }
}

int TileStage::PlaceRow(int row) {
  CSorrelinDoc& doc = doc_;
  const int tw = doc.m_nTileWidth, th = doc.m_nTileHeight, cols = doc.m_nTileCols;
  const bool tint = doc.m_bCorrectTiles != 0;
  const long long tileStride = RowStride(tw);
  const auto tileBytes = static_cast<std::size_t>(tileStride * th);
  const auto tileRowBytes = static_cast<std::size_t>(tw) * 3;
  if (nearest_) nearest_->Prepare(row);
  sources_.assign(static_cast<std::size_t>(cols), nullptr);
  tints_.clear();
  if (sums_.empty()) {
    sums_.resize(dirty_.size());
    summed_.assign(dirty_.size(), 0);
  }
  for (int column = 0; column < cols; ++column) {
    const std::size_t i = static_cast<std::size_t>(row) * cols + column;
    const int k = Choose(i);
    if (k == kCancelled || k == kNoMaterial) return k;
    const auto n = static_cast<std::size_t>(k);
    doc.m_tileMaterial.push_back(k);
    ++doc.m_materialUseCount[n];
    lastTile_ = i;
    if (!dirty_[n]) {
      dirty_[n] = 1;
      dirtyList_.push_back(k);
    }
    const BYTE* pixels = shelf_.Pixels(k);
    if (!shelf_.Kept(k)) {
      // Slot C holds it only until the next read.
      if (loose_.size() < tileBytes * cols) loose_.resize(tileBytes * cols);
      BYTE* copy = loose_.data() + tileBytes * column;
      std::memcpy(copy, pixels, tileBytes);
      pixels = copy;
    }
    sources_[static_cast<std::size_t>(column)] = pixels;
    if (tint) {
      // The tile's sums, once for a kept tile.
      engine::ChannelSums sums;
      if (!shelf_.Kept(k) || !summed_[n]) {
        for (int r = 0; r < th; ++r) engine::AddRowSums(pixels + r * tileStride, tw, sums);
        if (shelf_.Kept(k)) sums_[n] = sums, summed_[n] = 1;
      } else {
        sums = sums_[n];
      }
      tints_.emplace_back(sums, static_cast<std::int64_t>(tw) * th, TileColor(doc, i), doc.m_nTileCorrection);
    }
  }
  CQvImage& picture = *doc.m_pWorkImage;
  const long long stride = picture.Stride();
  line_.resize(tileRowBytes * cols);
  for (int r = 0; r < th; ++r) {
    BYTE* out = line_.data();
    for (int column = 0; column < cols; ++column, out += tileRowBytes) {
      const BYTE* in = sources_[static_cast<std::size_t>(column)] + r * tileStride;
      if (tint)
        tints_[static_cast<std::size_t>(column)].Row(in, out, tw);
      else
        std::memcpy(out, in, tileRowBytes);
    }
    layer_memory::StreamCopy(picture.pixels + (static_cast<long long>(th) * row + r) * stride, line_.data(),
                             line_.size());
  }
  layer_memory::StreamFence();
  return 0;
}

// Each line as the placing of the material's last tile left it, the last
// tile's line selected.
void TileStage::FlushHistory() {
  if (g_pMainFrame && !dirtyList_.empty()) {
    const int last = doc_.m_tileMaterial.back();
    for (int k : dirtyList_)
      if (k != last && dirty_[static_cast<std::size_t>(k)]) g_pMainFrame->RewriteHistoryEntry(k);
    if (dirty_[static_cast<std::size_t>(last)])
      g_pMainFrame->RefreshHistoryItem(last);
    else
      g_pMainFrame->SelectHistoryFromEnd(last);
  }
  for (int k : dirtyList_) dirty_[static_cast<std::size_t>(k)] = 0;
  dirtyList_.clear();
}

void TileStage::Settle(bool lastPlaced) {
  FlushHistory();
  if (nearest_) nearest_->Settle();
  if (!lastPlaced || doc_.m_tileMaterial.empty()) return;
  shelf_.PutIntoSlot(doc_.m_tileMaterial.back());
  if (doc_.m_bCorrectTiles && doc_.m_pScratchImage)
    doc_.m_pScratchImage->TintToward(TileColor(doc_, lastTile_), doc_.m_nTileCorrection);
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
  // A mosaic kept only in memory and on show is this run's background: the
  // state written next holds it.
  if (!m_pMosaicAside) m_bMosaicInMemory = 0;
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
    DeletePartialFile(GetMosaicStateFileName(0));
    EndMosaicRun(SaveFailedIn(m_strTempFolder), false);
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
    if (!m_pImage->LoadImageFile(m_materialPaths[i].c_str(), CQvImage::CancelNotice::LeftToCaller)) {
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
    // A tile that cannot be written is no fault of the material: the run
    // stops, as a cancel does, and the material stays enabled.
    if (!m_pImage->SaveScratchJpeg(m_materialTempPaths[i].c_str()))
      return EndMosaicRun(SaveFailedIn(m_strScratchFolder), true);
  }
  if (materials > 0 && m_pImage) {
    // A cancel here is reported by the check that follows.
    m_pImage->LoadImageFile(m_materialPaths.back().c_str(), CQvImage::CancelNotice::LeftToCaller);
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
  TileStage stage(*this);
  stage.DecodeAhead();
  crt::srand(0);
  for (int row = rows - 1; row >= 0; --row) {
    stage.BeforePump();
    if (!PumpAndTestProcessing()) {
      stage.Settle(true);
      return EndMosaicRun(kCancelledMessage, true);
    }
    const int ended = stage.PlaceRow(row);
    if (ended != 0) {
      stage.Settle(false);
      return EndMosaicRun(ended == kCancelled ? kCancelledMessage : kNoMaterialMessage, true);
    }
    RepaintTileRow(row);
  }
  stage.Settle(true);

  // Completion.
  m_bMosaicSaved = 0;
  m_pMosaicAside.reset();
  try {
    CQvImage::DeleteFileIfPresent(GetMosaicStateFileName(1).c_str());
    background->SaveHistoryFile(GetMosaicStateFileName(1).c_str());
    m_bMosaicSaved = 1;
  } catch (const FileException&) {
    // The mosaic stays on show and can be saved; it is kept in memory, so
    // 戻る does not lose it, and the user is told it was not stored.
    DeletePartialFile(GetMosaicStateFileName(1));
  }
  m_bMosaicInMemory = m_bMosaicSaved ? 0 : 1;
  m_bShowingOriginal = 0;
  DeleteMosaicTempFiles();
  if (g_pMainView) g_pMainView->HideProcessingDialog();
  m_bBusy = 0;
  host.MessageBox(m_bMosaicSaved ? std::string(kDoneMessage) : SaveFailedIn(m_strTempFolder), ui::MB_OK);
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

void CSorrelinDoc::EndMosaicRun(const std::string& message, bool restore) {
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
  if (!m_pImage->SaveJpeg(request.path.c_str())) ui::host().MessageBox(KitSaveFailedMessage(), ui::MB_OK);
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
