// The main view's time-lapse capture: timer 1 grabs the capture rectangle
// into the document's image every m_nIntervalMs, writes it as a numbered
// JPEG file into the work folder and appends it to the material list, until
// a stop condition, an overrun, a failed write or the stop command ends the
// run. A frame never replaces a file: each run numbers on after the highest
// frame of its prefix already in the folder, and a name that something else
// takes meanwhile is passed over. Also the screen grab itself, the range
// panel's handlers, the adding of a folder of pictures as materials and the
// commands' enable rules.
//
// Clocks: the records keep the time of day in universal time as read; the
// elapsed time of the time limit and the duration of a tick are measured on
// the monotonic clock read with them, so neither wraps at the turn of an
// hour or at midnight.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/CMainFrame.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "platform/core/replacement/FileReplacement.h"
#include "platform/core/Paths.h"
#include "platform/core/RegularFile.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/FileSystem.h"
#include "platform/ui/Host.h"
#include "platform/ui/ScreenGrab.h"
#include "platform/ui/Timers.h"
#include "res/CaptureResources.h"
#include "tools/CCaptureRangeDlg.h"
#include "views/CSorrelinView.h"

namespace {

// Stops the run, then tells the user why (the timer is gone by then, so no
// tick arrives while the message is up).
void StopWithMessage(CSorrelinView& view, const std::string& text) {
  view.StopCapture();
  ui::host().MessageBox(text, ui::MB_OK);
}

// Frame numbers of more digits are taken for no frame: the numbering never
// reaches them, and a counter below this plus a frame limit stays an int.
constexpr int kLongestFrameNumber = 999999999;
// Names taken by something else, one after the other, before a tick gives up.
constexpr int kFrameNameTries = 100;

// The highest n for which the folder holds an entry of any kind named
// FrameFileName(prefix, n); 0 for none or a folder that cannot be listed.
int HighestFrameInFolder(const std::string& folder, const std::string& prefix) {
  int highest = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 || !name.ends_with(".jpg"))
      continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const int number = std::stoi(digits);
    if (number > highest && number <= kLongestFrameNumber && CSorrelinView::FrameFileName(prefix, number) == name)
      highest = number;
  }
  return highest;
}

// The frame as a JPEG file's bytes: the kit encodes it into a new file of
// this program's own in `folder`, which is read back and removed. False
// when the frame cannot be encoded there.
bool EncodeFrame(CQvImage& image, const std::string& folder, std::vector<char>& bytes) {
  std::string scratch = JoinPath(folder, ".zbwpx_capture_frame.XXXXXX");
  const int made = ::mkostemp(scratch.data(), O_CLOEXEC);
  if (made < 0) return false;
  ::close(made);
  if (!image.SaveScratchJpeg(scratch.c_str())) {
    ::unlink(scratch.c_str());
    return false;
  }
  bool read = false;
  if (std::FILE* in = OpenRegularFileStream(scratch.c_str())) {
    struct stat file {};
    if (::fstat(::fileno(in), &file) == 0 && file.st_size > 0) {
      bytes.resize(static_cast<std::size_t>(file.st_size));
      read = std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    }
    std::fclose(in);
  }
  ::unlink(scratch.c_str());
  return read;
}

enum class FrameWrite { Written, NameTaken, Failed };

// Writes the bytes as a new file under `path` through a replacement that
// keeps an existing file, so a file that appears between any check and the
// write is never replaced either.
FrameWrite WriteNewFile(const std::vector<char>& bytes, const std::string& path) {
  FileReplacement file(path);
  if (file.IsOpen() && file.Write(bytes.data(), bytes.size()) && file.Commit(FileReplacement::Existing::Keep))
    return FrameWrite::Written;
  struct stat entry {};
  return ::lstat(path.c_str(), &entry) == 0 ? FrameWrite::NameTaken : FrameWrite::Failed;
}

}  // namespace

void CSorrelinView::FlushWindowSystem() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  // The round trips make the server take the hide and send the exposures of
  // what it uncovered; this program's own windows there repaint from them
  // (the exposure is queued by the toolkit's reader, a paint request is
  // posted, then delivered and sent back). A tenth of a second covers that
  // chain on a loaded machine; user input waits, so no command runs.
  QElapsedTimer clock;
  clock.start();
  do {
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(2);
  } while (clock.elapsed() < 100);
  QGuiApplication::sync();
}

// ---- states ---------------------------------------------------------------

void CSorrelinView::StartCapture() {
  // Frames of an earlier session in the folder stay: the numbering goes on
  // after the highest of them (within a session it goes on anyway).
  if (g_pDoc) m_nFrameCount = std::max(m_nFrameCount, HighestFrameInFolder(g_pDoc->m_strWorkFolder, m_strFilePrefix));
  ui::timers().SetTimer(this, kCaptureTimerId, static_cast<UINT>(m_nIntervalMs), [this] { OnTimer(kCaptureTimerId); });
  m_nStartFrameCount = m_nFrameCount;
  m_bRestartClock = 1;
  m_bCaptureRunning = 1;
  m_bCapturing = 1;
  ResetTickClock();
}

void CSorrelinView::StopCapture() {
  ui::timers().KillTimer(this, kCaptureTimerId);
  m_bCaptureRunning = 0;
  m_bCapturing = 0;
}

void CSorrelinView::ToggleCapturePause() {
  m_bRestartClock = 1;
  ResetTickClock();
  m_bCaptureRunning = m_bCaptureRunning ? 0 : 1;
}

void CSorrelinView::ResetElapsedClock() { m_elapsedStart = CaptureClock::Now(); }

bool CSorrelinView::IsCaptureBlocked() const {
  if (m_bTickInProgress) return true;
  if (g_pDoc && g_pDoc->m_bBusy) return true;
  if (!ui::host().IsFrameEnabled()) return true;
  // A modal dialog may be showing a preview of the image a grab would free.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
}

std::string CSorrelinView::FrameFileName(const std::string& prefix, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%06d", number);
  return prefix + digits + ".jpg";
}

// ---- the tick -----------------------------------------------------------------

void CSorrelinView::OnTimer(UINT idEvent) {
  if (idEvent != kCaptureTimerId || !m_bCaptureRunning) return;
  // A tick that comes while a long operation runs, or while the previous
  // tick is still at work, is dropped: the timer brings the next one.
  if (IsCaptureBlocked() || !g_pDoc) return;
  m_bTickInProgress = 1;
  struct EndTick {
    int& flag;
    ~EndTick() { flag = 0; }
  } endTick{m_bTickInProgress};

  if (m_bRestartClock) {
    ResetTickClock();
    ResetElapsedClock();
    m_bRestartClock = 0;
  }
  m_tickStart = CaptureClock::Now();

  if (m_nFrameCount >= m_nStartFrameCount + m_nFrameLimit && m_bFrameLimit) {
    StopWithMessage(*this, res::kFrameLimitReached);
    return;
  }
  // Asked on every tick; a disk whose space cannot be read is not taken for
  // a full one (a write that then fails stops the run with its own message).
  const int freeKB = g_pDoc->GetWorkFolderFreeKB();
  if (freeKB >= 0 && m_nDiskLimitGB * 1048576 >= freeKB && m_bDiskLimit) {
    StopWithMessage(*this, res::kDiskLimitReached);
    return;
  }
  // The time compared is the end of the previous tick's work.
  if (m_bTimeLimit) {
    const long long elapsedSeconds = (m_tickEnd.monotonicMs - m_elapsedStart.monotonicMs) / 1000;
    if (elapsedSeconds >= static_cast<long long>(m_nTimeLimitMin) * 60) {
      StopWithMessage(*this, res::kTimeLimitReached);
      return;
    }
  }

  GrabScreenRect();
  const int counted = m_nFrameCount;
  // Encoded in the temporary folder; without one, beside the frames.
  std::vector<char> bytes;
  const std::string& scratchFolder =
      g_pDoc->m_strTempFolder.empty() ? g_pDoc->m_strWorkFolder : g_pDoc->m_strTempFolder;
  const bool encoded = g_pDoc->m_pImage && EncodeFrame(*g_pDoc->m_pImage, scratchFolder, bytes);
  std::string name, path;
  FrameWrite written = FrameWrite::Failed;
  for (int tries = 0; tries < kFrameNameTries; ++tries) {
    ++m_nFrameCount;
    name = FrameFileName(m_strFilePrefix, m_nFrameCount);
    path = JoinPath(g_pDoc->m_strWorkFolder, name);
    if (!encoded) break;
    written = WriteNewFile(bytes, path);
    if (written != FrameWrite::NameTaken) break;
  }
  if (written != FrameWrite::Written) {
    // A full disk or an unwritable folder: the frames written so far stay,
    // this one is neither counted nor listed, and the run ends.
    m_nFrameCount = counted;
    StopWithMessage(*this, std::string(res::kFrameSaveFailed) + "\n" + path);
    return;
  }
  // The frame limit counts the frames taken, not the names passed over.
  m_nStartFrameCount += m_nFrameCount - counted - 1;
  g_pDoc->AppendMaterial(path, name);

  UpdateFitScale();
  Invalidate(TRUE);
  UpdateScrollSizes();

  m_tickEnd = CaptureClock::Now();
  if (m_tickEnd.monotonicMs - m_tickStart.monotonicMs > m_nIntervalMs) StopWithMessage(*this, res::kCaptureOverrun);
}

// ---- the screen grab ------------------------------------------------------------

void CSorrelinView::GrabScreenRect() {
  if (!g_pDoc) return;
  delete g_pDoc->m_pImage;
  g_pDoc->m_pImage = nullptr;
  auto* image = new CQvImage();
  image->width = std::max(m_rcCapture.Width(), 0);
  image->height = std::max(m_rcCapture.Height(), 0);
  image->bytesPerPixel = 3;
  image->pixels = image->AllocLayer(true);
  g_pDoc->m_pImage = image;
  if (image->width > 0 && image->height > 0) ui::screenGrabber().Grab(m_rcCapture, image->pixels, image->Stride());
}

void CSorrelinView::GrabAndShowScreenRect() {
  GrabScreenRect();
  UpdateFitScale();
  m_nDisplayMode = DISPLAY_COMPOSITE;
  Invalidate(TRUE);
  UpdateScrollSizes();
}

// ---- the range panel ---------------------------------------------------------------

void CSorrelinView::ShowCapturePanel() {
  if (!m_pCapturePanel) return;
  if (m_pCapturePanel->IsCreated()) m_pCapturePanel->ShowWindow(SW_SHOW);
  else m_pCapturePanel->Create();
  m_bRangeMode = 1;
}

std::intptr_t CSorrelinView::OnCaptureTestShot(std::uintptr_t, std::intptr_t) {
  // The grab frees the image; not while an operation is using it.
  if (!m_pCapturePanel || !m_pCapturePanel->IsCreated() || IsCaptureBlocked()) return 0;
  const CRect kept = m_rcCapture;
  m_rcCapture = m_pCapturePanel->GetWindowRect();
  m_pCapturePanel->ShowWindow(SW_HIDE);
  FlushWindowSystem();
  ui::host().Sleep(1000);
  GrabAndShowScreenRect();
  m_pCapturePanel->ShowWindow(SW_SHOW);
  m_rcCapture = kept;
  return 0;
}

std::intptr_t CSorrelinView::OnCaptureSetRange(std::uintptr_t, std::intptr_t) {
  if (!m_pCapturePanel || !m_pCapturePanel->IsCreated() || IsCaptureBlocked()) return 0;
  m_rcCapture = m_pCapturePanel->GetWindowRect();
  m_bRangeSet = 1;
  m_pCapturePanel->ShowWindow(SW_HIDE);
  m_bRangeMode = 0;
  FlushWindowSystem();
  ui::host().Sleep(1000);
  GrabAndShowScreenRect();
  return 0;
}

std::intptr_t CSorrelinView::OnCaptureRangeCancel(std::uintptr_t, std::intptr_t) {
  m_bRangeMode = 0;
  return 0;
}

// ---- a folder of pictures as materials ---------------------------------------------

void CSorrelinView::AddFrameFolder() {
  ui::ModalRequest request;
  request.title = res::kAddFolderTitle;
  request.path = m_strAddFolder;
  if (ui::ChooseFolder(request) != ui::IDOK) return;
  m_strAddFolder = request.path;
  AddFramesFromFolder();
}

void CSorrelinView::AddFramesFromFolder() {
  if (!g_pDoc) return;
  for (const std::string& name : ui::FindFiles(m_strAddFolder, "*.jpg"))
    g_pDoc->AppendMaterial(JoinPath(m_strAddFolder, name), name);
}

// ---- enable rules -----------------------------------------------------------------

void CSorrelinView::UpdateCaptureRangeUI(ui::CmdUI& cmd) const {
  cmd.Enable(!m_bCapturing);
  if (m_bRangeMode) cmd.Enable(false);
}

void CSorrelinView::UpdateStartCaptureUI(ui::CmdUI& cmd) const {
  cmd.Enable(!m_bRangeMode && !m_bCapturing && m_bRangeSet);
}

void CSorrelinView::UpdateStopCaptureUI(ui::CmdUI& cmd) const { cmd.Enable(m_bCapturing != 0); }

void CSorrelinView::UpdatePauseCaptureUI(ui::CmdUI& cmd) const {
  cmd.SetCheck(m_bCaptureRunning == 0 ? 1 : 0);
  cmd.Enable(m_bCapturing != 0);
}
