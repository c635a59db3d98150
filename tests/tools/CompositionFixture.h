// Composition mode in the capture sandbox (a document, the frame with its
// views and history list, a screen in memory): pictures of one colour that
// record history steps through the real inversion command, the picker and
// the file dialogs answered through the modal responder, and a host whose
// pump can run a hook (the capture test loop's stop and pause arrive there).
#pragma once

#include <QApplication>
#include <QListWidget>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "imagekit/BmpFormat.h"
#include "model/image/CQvImage.h"
#include "platform/qt/SurfaceWidget.h"
#include "platform/ui/Modal.h"
#include "res/CompositionResources.h"
#include "res/DocumentResources.h"
#include "tests/tools/CaptureFixture.h"
#include "tools/CCaptureAreaDlg.h"
#include "tools/CCompositeSelectDlg.h"

// A test host whose pump runs a hook; `pumpDue` is its answer to whether
// the next pump would repaint.
class HookHost : public ui::TestHost {
 public:
  void PumpMessages() override {
    TestHost::PumpMessages();
    if (onPump) onPump();
  }
  bool PumpDue() override { return pumpDue; }
  std::function<void()> onPump;
  bool pumpDue = true;
};

// A w x h picture of one colour in its pixels layer; row padding 0.
inline CQvImage* Uniform(int width, int height, COLORREF colour) {
  auto* image = new CQvImage();
  image->width = width;
  image->height = height;
  image->bytesPerPixel = 3;
  image->pixels = image->AllocLayer(true);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      BYTE* p = image->pixels + y * image->Stride() + 3 * x;
      p[0] = GetBValue(colour);
      p[1] = GetGValue(colour);
      p[2] = GetRValue(colour);
    }
  return image;
}

inline std::vector<BYTE> Layer(const CQvImage& img, const BYTE* layer) {
  return layer ? std::vector<BYTE>(layer, layer + img.LayerBytes()) : std::vector<BYTE>();
}

// A layer's bytes: `colour` bytes in every pixel, 0 in the row padding.
inline std::vector<BYTE> Filled(const CQvImage& img, BYTE value) {
  std::vector<BYTE> bytes(static_cast<size_t>(img.LayerBytes()), 0);
  for (int y = 0; y < img.height; ++y)
    std::fill_n(bytes.begin() + y * img.Stride(), 3 * img.width, value);
  return bytes;
}

inline std::vector<BYTE> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<BYTE>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A bottom-up 24-bit BMP of the layer's rows (padding included).
inline void WriteBmp24(const std::string& path, int width, int height, const std::vector<BYTE>& rows) {
  std::vector<BYTE> file(bmp::kHeadersBytes);
  bmp::WriteHeaders24(file.data(), width, height, static_cast<std::uint32_t>(rows.size()));
  file.insert(file.end(), rows.begin(), rows.end());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                              static_cast<std::streamsize>(file.size()));
}

class CompositionTest : public CaptureTest {
 protected:
  static constexpr int kWidth = 7;  // odd: rows carry padding
  static constexpr int kHeight = 5;

  void SetUp() override {
    CaptureTest::SetUp();
    ui::SetModalResponder([this](ui::ModalRequest& q) { return Respond(q); });
  }
  void TearDown() override {
    ui::SetModalResponder(nullptr);
    CaptureTest::TearDown();
  }

  int Respond(ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::MessageBox) return ui::kNotAnswered;  // the host logs it
    if (q.kind == ui::ModalKind::Dialog && q.templateId == res::compose::IDD_COMPOSITE_SELECT && onPicker) {
      auto* picker = dynamic_cast<CCompositeSelectDlg*>(q.dialog);
      return picker ? onPicker(*picker, q.attempt) : ui::IDCANCEL;
    }
    if (answer) return answer(q);
    return ui::IDCANCEL;
  }

  bool Dispatch(UINT id) { return ui::router().Execute(id); }

  // Records a step that holds a picture of `shown` (the inversion of its
  // opposite); the image then shows it.
  void RecordStep(COLORREF shown, int width = kWidth, int height = kHeight) {
    delete doc->m_pImage;
    doc->m_pImage = Uniform(width, height, RGB(255 - GetRValue(shown), 255 - GetGValue(shown), 255 - GetBValue(shown)));
    ASSERT_TRUE(Dispatch(32832));
  }

  // Enters composition mode with the picker's line `line` chosen.
  void Enter(int line) {
    onPicker = [line](CCompositeSelectDlg& picker, int attempt) {
      if (attempt > 0) return ui::IDCANCEL;
      picker.SetCurSel(res::compose::IDC_HISTORY_LIST, line);
      return ui::IDOK;
    };
    Dispatch(res::ID_COMPOSE_MODE);
    onPicker = nullptr;
  }

  static bool OkEnabled(CCompositeSelectDlg& picker) { return picker.GetDlgItem(ui::IDOK)->isEnabled(); }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : hooks.messages) texts.push_back(m.text);
    return texts;
  }

  std::vector<std::string> HistoryLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < frame->GetHistoryCount(); ++i) lines.push_back(frame->GetHistoryItemText(i));
    return lines;
  }

  CQvImage& Image() { return *doc->m_pImage; }

  HookHost hooks;  // installed over the sandbox's host
  std::function<int(CCompositeSelectDlg&, int attempt)> onPicker;
  std::function<int(ui::ModalRequest&)> answer;
};
