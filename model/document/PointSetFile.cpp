// Point-set files: encoding and validated decoding, and the document's save
// and load commands. A load checks the file whole before the points change,
// so a bad file leaves the polygon as it was.
#include "model/document/PointSetFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "model/document/CSorrelinDoc.h"
#include "platform/core/replacement/FileReplacement.h"
#include "platform/core/RegularFile.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Host.h"
#include "res/CutOutResources.h"
#include "res/DocumentResources.h"
#include "model/document/CutOutViews.h"

using namespace res::cutout;

namespace {

// The four bytes that open every point-set file: EncodePointSet writes them first, and
// DecodePointSet compares them before it reads anything else.
constexpr char kMagic[4] = {'K', 'W', 'O', 'T'};

// Appends the value as four bytes, lowest first. Going through uint32 makes the shifts well
// defined for negative coordinates: -2 (0xFFFFFFFE) gives FE FF FF FF.
void PutInt(std::vector<BYTE>& out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<BYTE>(u >> shift));
}

// Reverses PutInt: FE FF FF FF assembles to 0xFFFFFFFE and comes back as -2.
std::int32_t GetInt(const BYTE* p) {
  const std::uint32_t u = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                          (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<std::int32_t>(u);
}

}  // namespace

std::vector<BYTE> EncodePointSet(const PointSet& set) {
  const std::size_t n = set.points.size();
  std::vector<BYTE> out;
  // 4 magic bytes, 4 count bytes, then 8 coordinate bytes and 3 colour bytes per point make 8 + 11
  // n, so the vector never reallocates.
  out.reserve(8 + 11 * n);
  out.insert(out.end(), kMagic, kMagic + 4);
  // The count comes from points alone. The colour vectors are written whole after it, so the
  // result has the 8 + 11 n length the decoder demands only when each colour vector holds exactly
  // n bytes.
  PutInt(out, static_cast<std::int32_t>(n));
  for (const CPoint& p : set.points) {
    PutInt(out, p.x);
    PutInt(out, p.y);
  }
  // The colours go out as three runs (all reds, then all greens, then all blues), not interleaved
  // per point.
  out.insert(out.end(), set.red.begin(), set.red.end());
  out.insert(out.end(), set.green.begin(), set.green.end());
  out.insert(out.end(), set.blue.begin(), set.blue.end());
  return out;
}

bool DecodePointSet(const std::vector<BYTE>& bytes, PointSet& set) {
  // Anything shorter than magic plus count, or with other magic, is refused before the count is
  // read.
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 4) != 0) return false;
  // The count is widened to 64 bits so that 11 * n cannot overflow, even for counts near 2^31.
  const std::int64_t n = GetInt(bytes.data() + 4);
  // This exact-length check keeps every later read inside bytes. For example, n = 2 requires
  // exactly 30 bytes; a negative count or a single trailing byte fails.
  if (n < 0 || static_cast<std::uint64_t>(8 + 11 * n) != bytes.size()) return false;
  // The points are decoded into a local, so `set` stays untouched on each false return, even for a
  // bad coordinate midway.
  PointSet read;
  read.points.reserve(static_cast<std::size_t>(n));
  const BYTE* p = bytes.data() + 8;
  for (std::int64_t i = 0; i < n; ++i, p += 8) {
    const int x = GetInt(p);
    const int y = GetInt(p + 4);
    if (x < -kPointSetCoordinateLimit || x > kPointSetCoordinateLimit || y < -kPointSetCoordinateLimit ||
        y > kPointSetCoordinateLimit)
      return false;
    read.points.emplace_back(x, y);
  }
  // Here p stands just past the 8 n coordinate bytes, and the three colour runs of n bytes each
  // follow it.
  read.red.assign(p, p + n);
  read.green.assign(p + n, p + 2 * n);
  read.blue.assign(p + 2 * n, p + 3 * n);
  set = std::move(read);
  return true;
}

// ---- commands ----------------------------------------------------------------------

void CSorrelinDoc::OnSavePoints() {
  // The loop makes the file dialog come back when the user declines to overwrite, instead of
  // ending the command.
  for (;;) {
    ui::ModalRequest request;
    request.kind = ui::ModalKind::FileSave;
    request.defaultExt = ".pts";
    request.path = kPointSetDefaultName;
    request.filter = kPointSetFilter;
    request.flags = ui::kHideReadOnly;
    if (ui::ChooseFile(request) != ui::IDOK) return;
    const std::string& path = request.path;

    // This one existence test decides both whether to ask and whether Replace may take over a file
    // at the path.
    const bool overwrite = ::access(path.c_str(), F_OK) == 0;
    if (overwrite && ui::host().MessageBox(kOverwritePointSet, ui::MB_OKCANCEL) != ui::IDOK) continue;
    // The set is a snapshot of the document's points and its three colour vectors, in file order.
    PointSet set{m_points, m_pointR, m_pointG, m_pointB};
    const std::vector<BYTE> bytes = EncodePointSet(set);
    // The old file goes only when the complete new one takes its name. When
    // there was no file to ask about, one that appeared since is left alone.
    const bool written = FileReplacement::Replace(
        path, [&](FileReplacement& file) { return file.Write(bytes.data(), bytes.size()); },
        overwrite ? FileReplacement::Existing::Replace : FileReplacement::Existing::Keep);
    // A failure is reported once, and the command then ends rather than reopening the dialog.
    if (!written) ui::host().MessageBox(res::cutout::SaveFailedMessage(FileReplacement::TakeKeptCopy()), ui::MB_OK);
    return;
  }
}

void CSorrelinDoc::OnLoadPoints() {
  ui::ModalRequest request;
  request.kind = ui::ModalKind::FileOpen;
  request.defaultExt = ".pts";
  request.filter = kPointSetFilter;
  request.flags = ui::kHideReadOnly;
  // A cancel here leaves the points as they were.
  if (ui::ChooseFile(request) != ui::IDOK) return;

  // Only a regular file is read: a pipe would block, a device never end.
  std::FILE* file = OpenRegularFileStream(request.path.c_str());
  if (!file) {
    ui::host().MessageBox(res::kOpenFailedMessage, ui::MB_OK);
    return;
  }
  std::vector<BYTE> bytes;
  // The file is read in 16 KB chunks until fread returns 0, which happens at end of file and on
  // error alike; ferror below tells the two apart.
  BYTE chunk[1 << 14];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  // The error state is taken before fclose, because the stream cannot be queried after it.
  const bool readFailed = std::ferror(file) != 0;
  std::fclose(file);
  PointSet set;
  // A read error or any failed check leaves the points, colours and current point unchanged.
  if (readFailed || !DecodePointSet(bytes, set)) {
    ui::host().MessageBox(kBadPointSet, ui::MB_OK);
    return;
  }
  m_points = std::move(set.points);
  m_pointR = std::move(set.red);
  m_pointG = std::move(set.green);
  m_pointB = std::move(set.blue);
  // A selection beyond the new count is cleared. For example, point 7 selected and a 5-point file
  // loaded gives -1.
  if (m_nCurPoint >= GetPointCount()) m_nCurPoint = -1;
  // The cut stays as it was until the next cut or re-cut.
  cutout_views::InvalidateWhole({g_pMainView, g_pDKPView, g_pCenterView});
}

// Loading points is enabled only while an image is open.
void CSorrelinDoc::OnUpdateLoadPoints(ui::CmdUI& cmd) const { cmd.Enable(m_pImage != nullptr); }
