// The photo mosaic's material list on the document: appending materials
// (captured frames and the pictures of added folders) with tile files of
// their own, loading a material's tile, and the statistics of the tile
// colours over the enabled materials.
#include <algorithm>

#include "app/CMainFrame.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "model/image/ImageKitHandle.h"
#include "platform/core/Paths.h"

namespace {

// The tile file's name for a picture's file name: "mmp_" + the name, with
// the last three characters replaced by "tmp" (a.jpeg gives mmp_a.jtmp).
std::string TileFileName(const std::string& prefix, const std::string& name) {
  std::string tile = prefix + name;
  tile.replace(tile.size() >= 3 ? tile.size() - 3 : 0, 3, "tmp");
  return tile;
}

// Folds the values of the enabled materials, starting from `start`.
template <class Fold>
double FoldEnabled(const std::vector<double>& values, const std::vector<int>& enabled, double start, Fold fold) {
  double result = start;
  const std::size_t n = std::min(values.size(), enabled.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (enabled[i]) result = fold(result, values[i]);
  }
  return result;
}

double MeanOfEnabled(const std::vector<double>& values, const std::vector<int>& enabled) {
  const std::size_t n = std::min(values.size(), enabled.size());
  double sum = 0.0;
  int count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!enabled[i]) continue;
    sum += values[i];
    ++count;
  }
  // Without an enabled material there is no mean; 0.0 rather than 0 / 0.
  return count ? sum / count : 0.0;
}

double Larger(double a, double b) { return b > a ? b : a; }
double Smaller(double a, double b) { return b < a ? b : a; }

}  // namespace

std::string CSorrelinDoc::NewMaterialTilePath(const std::string& name) {
  // The set mirrors m_materialTempPaths; rebuilt when the two disagree.
  if (m_materialTileNames.size() != m_materialTempPaths.size())
    m_materialTileNames = std::unordered_set<std::string>(m_materialTempPaths.begin(), m_materialTempPaths.end());
  std::string path = JoinPath(m_strScratchFolder, TileFileName("mmp_", name));
  for (int k = 2; m_materialTileNames.count(path); ++k)
    path = JoinPath(m_strScratchFolder, TileFileName("mmp_" + std::to_string(k) + "_", name));
  return path;
}

int CSorrelinDoc::AppendMaterial(const std::string& path, const std::string& name) {
  std::string tile = NewMaterialTilePath(name);
  m_materialTileNames.insert(tile);
  m_materialPaths.push_back(path);
  m_materialNames.push_back(name);
  m_materialTempPaths.push_back(std::move(tile));
  m_materialEnabled.push_back(1);
  m_materialUseCount.push_back(0);
  const int n = static_cast<int>(m_materialPaths.size()) - 1;
  if (g_pMainFrame) g_pMainFrame->AddHistoryEntry(n);
  return n;
}

BOOL CSorrelinDoc::LoadMaterialTile(int n) {
  const bool listed = n >= 0 && static_cast<std::size_t>(n) < m_materialTempPaths.size();
  return LoadDecodedMaterialTile(n, listed ? CQvImage::DecodeImageFile(m_materialTempPaths[n].c_str()) : nullptr);
}

BOOL CSorrelinDoc::LoadDecodedMaterialTile(int n, void* decoded) {
  delete m_pScratchImage;
  m_pScratchImage = nullptr;
  if (n < 0 || static_cast<std::size_t>(n) >= m_materialTempPaths.size()) {
    imagekit_handle::Free(decoded);
    return FALSE;
  }
  auto* image = new CQvImage();
  // A tile of another size than the run's tiles would not fit its place.
  if (!image->LoadDecodedFile(m_materialTempPaths[n].c_str(), decoded, CQvImage::CancelNotice::LeftToCaller) ||
      (m_nTileWidth > 0 && m_nTileHeight > 0 && (image->width != m_nTileWidth || image->height != m_nTileHeight))) {
    delete image;
    return FALSE;
  }
  m_pScratchImage = image;
  return TRUE;
}

double CSorrelinDoc::AverageMaterialRed() const { return MeanOfEnabled(m_materialMeanR, m_materialEnabled); }
double CSorrelinDoc::AverageMaterialGreen() const { return MeanOfEnabled(m_materialMeanG, m_materialEnabled); }
double CSorrelinDoc::AverageMaterialBlue() const { return MeanOfEnabled(m_materialMeanB, m_materialEnabled); }
double CSorrelinDoc::MaxMaterialRed() const { return FoldEnabled(m_materialMeanR, m_materialEnabled, 0.0, Larger); }
double CSorrelinDoc::MaxMaterialGreen() const { return FoldEnabled(m_materialMeanG, m_materialEnabled, 0.0, Larger); }
double CSorrelinDoc::MaxMaterialBlue() const { return FoldEnabled(m_materialMeanB, m_materialEnabled, 0.0, Larger); }
double CSorrelinDoc::MinMaterialRed() const { return FoldEnabled(m_materialMeanR, m_materialEnabled, 255.0, Smaller); }
double CSorrelinDoc::MinMaterialGreen() const {
  return FoldEnabled(m_materialMeanG, m_materialEnabled, 255.0, Smaller);
}
double CSorrelinDoc::MinMaterialBlue() const { return FoldEnabled(m_materialMeanB, m_materialEnabled, 255.0, Smaller); }
