// Composition mode with real history files: entering through the picker,
// the picker's refusals, inverting and resetting the mask, leaving, and the
// floating window's OK, cancel and test shot.
#include <QPointer>

#include "app/CMainFrame.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/Surface.h"
#include "res/ShellResources.h"
#include "res/ViewResources.h"
#include "tests/tools/CompositionFixture.h"

namespace {

const COLORREF kStep[4] = {RGB(200, 10, 10), RGB(20, 180, 40), RGB(30, 60, 220), RGB(240, 240, 16)};

// Each byte of the composite: base weighs 255 - m, over m.
std::vector<BYTE> Composite(const std::vector<BYTE>& base, const std::vector<BYTE>& over,
                            const std::vector<BYTE>& mask) {
  std::vector<BYTE> out(base.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<BYTE>((base[i] * (255 - mask[i]) + over[i] * mask[i]) / 255);
  return out;
}

}  // namespace

class CompositionModeTest : public CompositionTest {
 protected:
  // Steps 0 to 3, step 3 current and its line selected.
  void RecordFourSteps() {
    for (COLORREF c : kStep) RecordStep(c);
    ASSERT_EQ(doc->m_nHistoryPos, 3);
  }
  std::vector<BYTE> StepFile(int step) {
    std::vector<BYTE> bytes = FileBytes(doc->GetHistoryFileName(step));
    return bytes.size() < 8 ? bytes : std::vector<BYTE>(bytes.begin() + 8, bytes.end());
  }
};

// Steps 0 to 3, step 3 current: the picker lists the history lines with
// line 3 selected and OK disabled; line 1 enables OK and previews step 1;
// the current line again disables it. OK gives base = step 1, over = the
// picture as it was, mask 128, their composite shown, the floating window
// topmost, and the commands that must wait for the mode's end disabled.
TEST_F(CompositionModeTest, EnteringBlendsTheChosenStepUnderAnEvenMask) {
  RecordFourSteps();
  const std::vector<BYTE> picture = Layer(Image(), Image().pixels);
  onPicker = [](CCompositeSelectDlg& picker, int) {
    EXPECT_EQ(picker.GetCount(res::compose::IDC_HISTORY_LIST), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(picker.GetItemText(res::compose::IDC_HISTORY_LIST, i), "反転");
    EXPECT_EQ(picker.GetCurSel(res::compose::IDC_HISTORY_LIST), 3);
    EXPECT_EQ(picker.m_nCurrentStep, 3);
    EXPECT_FALSE(OkEnabled(picker));

    picker.show();
    auto* preview = picker.GetDlgItemAs<SurfaceWidget>(res::compose::IDC_PREVIEW);
    picker.SetCurSel(res::compose::IDC_HISTORY_LIST, 1);
    EXPECT_EQ(picker.m_nSelectedStep, 1);
    EXPECT_TRUE(OkEnabled(picker));
    QApplication::processEvents();
    preview->PaintInvalid();
    const Surface& shown = preview->GetSurface();
    EXPECT_EQ(shown.GetPixel(shown.Width() / 2, shown.Height() / 2), kStep[1]);
    // The picture fills the frame's width; below it the frame's outline shows.
    EXPECT_EQ(shown.GetPixel(shown.Width() / 2, shown.Height() - 1), RGB(0, 0, 0));

    picker.SetCurSel(res::compose::IDC_HISTORY_LIST, 3);
    EXPECT_FALSE(OkEnabled(picker));
    picker.SetCurSel(res::compose::IDC_HISTORY_LIST, 1);
    return ui::IDOK;
  };
  frame->m_nComposeDirection = 0;
  Dispatch(res::ID_COMPOSE_MODE);

  CQvImage& img = Image();
  EXPECT_EQ(doc->m_bComposeMode, 1);
  EXPECT_EQ(Layer(img, img.basePixels), StepFile(1));
  EXPECT_EQ(Layer(img, img.overPixels), picture);
  EXPECT_EQ(Layer(img, img.maskPixels), Filled(img, 128));
  EXPECT_EQ(Layer(img, img.pixels), Composite(StepFile(1), picture, Filled(img, 128)));
  EXPECT_EQ(view->m_nDisplayMode, DISPLAY_COMPOSITE);
  EXPECT_EQ(doc->m_nHistoryLast, 3);
  EXPECT_EQ(HistoryLines().size(), 4u);
  ASSERT_NE(doc->m_pComposeWnd, nullptr);
  EXPECT_TRUE(doc->m_pComposeWnd->isVisible());
  EXPECT_TRUE(doc->m_pComposeWnd->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(hooks.frameEnabled);
  EXPECT_EQ(hooks.waitCursorDepth, 0);

  for (UINT id : {res::ID_COMPOSE_MODE, res::ID_EDIT_UNDO_STEP, res::ID_EDIT_REDO_STEP, 32832u})
    EXPECT_FALSE(Enabled(id)) << id;
  for (UINT id : {res::compose::ID_COMPOSE_INVERT_MASK, res::compose::ID_COMPOSE_RESET_MASK,
                  res::compose::ID_COMPOSE_OPEN_MASK, res::compose::ID_COMPOSE_SAVE_MASK, res::ID_DISPLAY_BASE,
                  res::kComposeToolIds[0]})
    EXPECT_TRUE(Enabled(id)) << id;
}

// The picker maps its lines to steps through the history list, so a line
// added at the top (an opened file) shifts nothing; a line of no step, a
// step of another size and a step whose file is gone are refused with
// their messages and the remembered line comes back. OK checks the step
// against the image as it is then: a step of another size is refused and
// the picker stays.
TEST_F(CompositionModeTest, PickerRefusesWhatCannotBeBlended) {
  RecordStep(kStep[0]);
  RecordStep(kStep[1]);
  RecordStep(kStep[2], 4, 3);
  RecordStep(kStep[3]);
  frame->AddHistoryText("ファイルを開く ( a.jpg )");
  CQvImage::DeleteFileIfPresent(doc->GetHistoryFileName(0).c_str());

  onPicker = [&](CCompositeSelectDlg& picker, int attempt) {
    if (attempt > 0) return ui::IDCANCEL;
    EXPECT_EQ(picker.GetCurSel(res::compose::IDC_HISTORY_LIST), 4);
    EXPECT_EQ(picker.m_nCurrentStep, 3);
    const struct {
      int line;
      std::string message;
    } refused[] = {
        {3, "現在の画像とサイズが異なるため選択できません。"},
        {0, "ファイルを開く ( a.jpg ) が見つかりませんでした。"},
        {1, doc->GetHistoryFileName(0) + " が見つかりませんでした。"},
    };
    for (const auto& r : refused) {
      hooks.messages.clear();
      picker.SetCurSel(res::compose::IDC_HISTORY_LIST, r.line);
      EXPECT_EQ(Messages(), std::vector<std::string>{r.message});
      EXPECT_EQ(picker.GetCurSel(res::compose::IDC_HISTORY_LIST), 4);
      EXPECT_EQ(picker.m_nSelectedStep, 3);
      EXPECT_FALSE(OkEnabled(picker));
    }
    picker.SetCurSel(res::compose::IDC_HISTORY_LIST, 2);
    EXPECT_EQ(picker.m_nSelectedStep, 1);
    EXPECT_TRUE(OkEnabled(picker));
    // The image is of another size by the time OK is pressed (a capture
    // test run under the picker grabbed a new one).
    delete doc->m_pImage;
    doc->m_pImage = Uniform(3, 3, RGB(1, 2, 3));
    hooks.messages.clear();
    return ui::IDOK;
  };
  Dispatch(res::ID_COMPOSE_MODE);
  std::unique_ptr<CQvImage> grabbed(Uniform(3, 3, RGB(1, 2, 3)));
  const std::vector<BYTE> picture = Layer(*grabbed, grabbed->pixels);
  EXPECT_EQ(Messages(), std::vector<std::string>{"現在の画像とサイズが異なるため選択できません。"});
  EXPECT_EQ(doc->m_bComposeMode, 0);
  EXPECT_EQ(Image().width, 3);
  EXPECT_EQ(Image().basePixels, nullptr);
  EXPECT_EQ(Layer(Image(), Image().pixels), picture);
  EXPECT_EQ(doc->m_pComposeWnd, nullptr);
}

// The current step cannot be applied: when the history bar's selection is
// not the current step, the picker lets it be chosen and the command
// refuses it. A cancelled picker changes nothing either.
TEST_F(CompositionModeTest, SameStepAndCancelLeaveThePictureAlone) {
  RecordFourSteps();
  frame->SelectHistoryStep(1);
  const std::vector<BYTE> picture = Layer(Image(), Image().pixels);
  onPicker = [](CCompositeSelectDlg& picker, int) {
    EXPECT_EQ(picker.m_nCurrentStep, 1);
    picker.SetCurSel(res::compose::IDC_HISTORY_LIST, 3);
    EXPECT_TRUE(OkEnabled(picker));
    return ui::IDOK;
  };
  Dispatch(res::ID_COMPOSE_MODE);
  EXPECT_EQ(Messages(), std::vector<std::string>{"合成画像が現在の画像と同一です。\n合成モードに入れません。"});

  onPicker = [](CCompositeSelectDlg& picker, int) {
    picker.SetCurSel(res::compose::IDC_HISTORY_LIST, 2);
    return ui::IDCANCEL;
  };
  Dispatch(res::ID_COMPOSE_MODE);
  for (CQvImage* img : {&Image()}) {
    EXPECT_EQ(doc->m_bComposeMode, 0);
    EXPECT_EQ(img->basePixels, nullptr);
    EXPECT_EQ(img->overPixels, nullptr);
    EXPECT_EQ(img->maskPixels, nullptr);
    EXPECT_EQ(Layer(*img, img->pixels), picture);
  }
  EXPECT_EQ(doc->m_pComposeWnd, nullptr);
}

// Inverting the fresh mask weighs the chosen step 128/255; twice gives 128
// back, as resetting does. The view's next draw makes the composite again.
// Leaving makes the picture as it was the image, frees the other layers
// and sets the composition tool back.
TEST_F(CompositionModeTest, InvertResetAndLeave) {
  RecordFourSteps();
  const std::vector<BYTE> picture = Layer(Image(), Image().pixels);
  Enter(0);
  ASSERT_EQ(doc->m_bComposeMode, 1);
  CQvImage& img = Image();
  Surface surface(kWidth, kHeight);
  CDC dc(&surface);
  const struct {
    UINT id;
    BYTE mask;
  } steps[] = {{res::compose::ID_COMPOSE_INVERT_MASK, 127},
               {res::compose::ID_COMPOSE_INVERT_MASK, 128},
               {res::compose::ID_COMPOSE_INVERT_MASK, 127},
               {res::compose::ID_COMPOSE_RESET_MASK, 128}};
  for (const auto& s : steps) {
    view->m_nDisplayMode = DISPLAY_MASK;
    Dispatch(s.id);
    EXPECT_EQ(Layer(img, img.maskPixels), Filled(img, s.mask));
    EXPECT_EQ(img.maskChanged, 1);
    EXPECT_EQ(view->m_nDisplayMode, DISPLAY_COMPOSITE);
    img.Draw(&dc, 1.0f);
    EXPECT_EQ(Layer(img, img.pixels), Composite(StepFile(0), picture, Filled(img, s.mask)));
  }

  frame->OnComposeDirection(5);
  QPointer<CCaptureAreaDlg> window = doc->m_pComposeWnd;
  window->reject();  // Escape
  EXPECT_EQ(doc->m_bComposeMode, 0);
  EXPECT_EQ(frame->m_nComposeDirection, 0);
  EXPECT_EQ(Layer(img, img.pixels), picture);
  EXPECT_EQ(img.basePixels, nullptr);
  EXPECT_EQ(img.overPixels, nullptr);
  EXPECT_EQ(img.maskPixels, nullptr);
  EXPECT_EQ(view->m_nDisplayMode, DISPLAY_COMPOSITE);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(doc->m_pComposeWnd, window.data());  // kept until the next entry
  EXPECT_TRUE(Enabled(res::ID_EDIT_UNDO_STEP));

  Enter(1);  // the earlier window object goes
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(doc->m_bComposeMode, 1);
}

// The floating window: while the frame is disabled it takes nothing;
// コマドリスタート does nothing; 試し撮り makes a grab of what lies under
// the window the image, without layers, and the mode stays on; OK (Enter)
// stores its rectangle as the capture rectangle and, since nothing else
// could end the mode, leaves it.
TEST_F(CompositionModeTest, FloatingWindowTestShotAndClosing) {
  RecordFourSteps();
  Enter(0);
  CCaptureAreaDlg* window = doc->m_pComposeWnd;
  ASSERT_NE(window, nullptr);
  window->move(20, 30);
  const CRect rect = window->GetWindowRect();
  screen.Fill(rect, RGB(90, 80, 70));

  hooks.frameEnabled = false;
  window->reject();
  window->accept();
  window->ClickDlgButton(res::compose::IDC_AREA_TEST_SHOT);
  EXPECT_EQ(doc->m_bComposeMode, 1);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(Image().width, kWidth);
  hooks.frameEnabled = true;

  window->ClickDlgButton(res::compose::IDC_CAPTURE_START);
  EXPECT_EQ(doc->m_bComposeMode, 1);
  EXPECT_TRUE(window->isVisible());

  window->ClickDlgButton(res::compose::IDC_AREA_TEST_SHOT);
  EXPECT_EQ(doc->m_bComposeMode, 1);
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(Image().width, rect.Width());
  ASSERT_EQ(Image().height, rect.Height());
  EXPECT_EQ(Image().basePixels, nullptr);
  EXPECT_EQ(Layer(Image(), Image().pixels)[2], 90);
  EXPECT_EQ(view->m_rcCapture, rect);
  const std::vector<BYTE> grab = Layer(Image(), Image().pixels);

  view->m_rcCapture = CRect(0, 0, 1, 1);
  window->accept();
  EXPECT_EQ(view->m_rcCapture, rect);
  EXPECT_EQ(doc->m_bComposeMode, 0);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(Layer(Image(), Image().pixels), grab);  // no over layer to restore
}
