/*
 * Checks CDialog objects built from a DialogTemplate: the layout from dialog units to pixels, data
 * exchange at start and on OK, validation that keeps the dialog open, real and answered modal
 * runs, modeless use, mouse presses passed through picture controls, and fonts shrunk to fit. With
 * a ScopedResponder in place, DoModal hands the responder a ModalRequest that can reach the
 * controls, and uses its return value as the result. Without one a real modal loop runs, and a
 * zero-delay timer ends it from inside the loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "platform/qt/CDialog.h"
#include "platform/ui/TestHost.h"
#include "tests/support/Waits.h"

namespace {

// The radio group starts at 1059 (WS_GROUP) and ends before 1182, which sets WS_GROUP again. The
// tests show that control 1 ends the dialog with IDOK and control 2 with IDCANCEL. 1186 is created
// hidden.
const res::DialogTemplate kTemplate = {
    4242, "テスト", {0, 0, 191, 69}, res::DS_MODALFRAME,
    {
        {1066, res::Trackbar, res::TBS_BOTH | res::WS_TABSTOP, "", {7, 7, 100, 15}},
        {1055, res::Edit, res::ES_READONLY | res::ES_RIGHT | res::WS_BORDER, "", {110, 7, 20, 12}},
        {1100, res::CheckBox, res::WS_TABSTOP, "プレビュー", {7, 25, 60, 10}},
        {1059, res::RadioButton, res::WS_GROUP | res::WS_TABSTOP, "光沢あり", {7, 38, 50, 10}},
        {1060, res::RadioButton, 0, "光沢なし", {60, 38, 50, 10}},
        {1182, res::Edit, res::WS_GROUP | res::WS_BORDER | res::WS_TABSTOP, "", {7, 50, 40, 12}},
        {1186, res::Progress, res::PBS_SMOOTH | res::WS_HIDDEN, "", {50, 50, 60, 8}},
        {1, res::PushButton, res::BS_DEFAULT | res::WS_GROUP, "OK", {134, 7, 50, 14}},
        {2, res::PushButton, 0, "ｷｬﾝｾﾙ", {134, 24, 50, 14}},
    }};

// Exchanges four members with controls; m_nGloss is the index of the checked radio in its group,
// with -1 for none. initCalls counts how many runs reached OnInitDialog.
class TestDlg : public CDialog {
 public:
  // Keeps edit 1055 showing the slider position as an integer whenever the slider changes.
  TestDlg() : CDialog(kTemplate) {
    OnChanged(1066, [this] { SetDlgItemInt(1055, GetTrackbarPos(1066)); });
  }
  int m_nAmount = 0;
  int m_bPreview = 0;
  int m_nGloss = -1;
  int m_nWeight = 7;
  int initCalls = 0;

 protected:
  // The range and position are set after the base call, so the slider reads 10 at start whatever
  // m_nAmount holds.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    ++initCalls;
    SetTrackbarRange(1066, 1, 50);
    SetTrackbarPos(1066, 10);
    return TRUE;
  }
  // After the edit text is read into m_nWeight, DDV refuses values outside 1..3200. A text that is
  // not an integer fails earlier, in DDX_Text, with a different message.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Slider(pDX, 1066, m_nAmount);
    DDX_Check(pDX, 1100, m_bPreview);
    DDX_Radio(pDX, 1059, m_nGloss);
    DDX_Text(pDX, 1182, m_nWeight);
    DDV_MinMaxInt(pDX, m_nWeight, 1, 3200);
  }
};

}  // namespace

TEST(Dialog, TemplateInDialogUnitsWithFixedBaseUnits) {
  TestDlg dlg;
  ui::ScopedResponder answer([&](ui::ModalRequest& q) {
    EXPECT_EQ(q.templateId, 4242);
    // 191 x 69 units at 1.5 pixels per unit gives 286.5 x 103.5, rounded to 287 x 104.
    EXPECT_EQ(dlg.size(), QSize(287, 104));  // 191 x 69 dialog units
    // The origin and the size are scaled and rounded separately: left 134*1.5 = 201, top 7*1.5 =
    // 10.5 -> 11, width 75, height 21, so right = 276 and bottom = 32.
    EXPECT_EQ(dlg.GetControlRect(1), CRect(201, 11, 276, 32));
    EXPECT_EQ(dlg.GetControlRect(1066), CRect(11, 11, 161, 34));  // 15 DLU high: 22.5 -> 23
    EXPECT_EQ(dlg.GetDlgItem(4711), nullptr);
    EXPECT_FALSE(dlg.GetDlgItem(1186)->isVisibleTo(&dlg));  // created hidden
    EXPECT_EQ(dlg.GetWindowText(), "テスト");
    return ui::IDCANCEL;
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  // The controls exist only while the dialog is running.
  EXPECT_EQ(dlg.GetDlgItem(1), nullptr);  // controls live only while it runs
}

TEST(Dialog, ResponderSetsControlsAndOkExchangesThem) {
  TestDlg dlg;
  ui::ScopedResponder answer([](ui::ModalRequest& q) {
    ui::DialogControls& c = *q.dialog;
    EXPECT_EQ(c.GetTrackbarPos(1066), 10);
    EXPECT_EQ(c.GetDlgItemText(1055), "10");  // the value box follows the slider
    EXPECT_EQ(c.GetDlgItemText(1182), "7");   // exchanged into the edit at start
    EXPECT_EQ(c.IsDlgButtonChecked(1059) + c.IsDlgButtonChecked(1060), 0);  // -1: none
    // The range is 1..50.
    c.SetTrackbarPos(1066, 99);  // beyond the range: the slider keeps 50
    c.CheckDlgButton(1100, 1);
    c.ClickDlgButton(1059);
    c.ClickDlgButton(1060);  // same group: 1059 goes out
    c.ClickDlgButton(1060);  // a checked radio stays checked
    EXPECT_EQ(c.IsDlgButtonChecked(1060), 1);
    // Surrounding spaces are accepted, and 3200 is inside the inclusive range.
    c.SetDlgItemText(1182, " 3200 ");
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.m_nAmount, 50);
  EXPECT_EQ(dlg.m_bPreview, 1);
  // Index 1 in the group is 1060.
  EXPECT_EQ(dlg.m_nGloss, 1);
  EXPECT_EQ(dlg.m_nWeight, 3200);
  // An answered run still calls OnInitDialog exactly once.
  EXPECT_EQ(dlg.initCalls, 1);
}

TEST(Dialog, RefusedEntriesKeepTheDialogOpen) {
  ui::TestHost host;
  TestDlg dlg;
  const char* entries[] = {"0", "12x", "3201"};
  // The responder is asked again after each refused OK, and q.attempt counts 0, 1, 2. Message
  // boxes are left unanswered so that TestHost records them.
  ui::ScopedResponder answer([&](ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::MessageBox) return ui::kNotAnswered;
    if (q.attempt < 3) {
      q.dialog->SetDlgItemText(1182, entries[q.attempt]);
      return ui::IDOK;
    }
    return ui::IDCANCEL;
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  ASSERT_EQ(host.messages.size(), 3u);
  // "0" and "3201" fail the range check, and "12x" fails integer parsing.
  EXPECT_EQ(host.messages[0].text, "1 から 3200 までの整数を入力してください。");
  EXPECT_EQ(host.messages[1].text, "整数を入力してください。");
  EXPECT_EQ(host.messages[2].text, "1 から 3200 までの整数を入力してください。");
}

TEST(Dialog, RealModalLoopEndsWithItsButtons) {
  TestDlg dlg;
  dlg.m_nGloss = 0;
  // Runs once the modal loop is spinning. m_nGloss 0 has checked the first radio.
  QTimer::singleShot(0, &dlg, [&] {
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.IsDlgButtonChecked(1059), 1);
    dlg.ClickDlgButton(1);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.m_nAmount, 10);
  // Again: a second run rebuilds the controls and initialises them anew.
  QTimer::singleShot(0, &dlg, [&] { dlg.reject(); });
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(dlg.initCalls, 2);
}

TEST(Dialog, ModelessCreateShowAndDestroy) {
  res::DialogTemplate visible = kTemplate;
  visible.style |= res::DS_VISIBLE;
  CDialog dlg(visible);
  int clicks = 0;
  // The bound handler takes the place of the default cancel, so the dialog stays visible after the
  // click.
  dlg.OnClicked(2, [&] { ++clicks; });  // a bound click replaces the default cancel
  EXPECT_TRUE(dlg.Create());
  // A second Create while the dialog exists fails.
  EXPECT_FALSE(dlg.Create());
  EXPECT_TRUE(dlg.isVisible());
  dlg.ClickDlgButton(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(dlg.isVisible());
  dlg.ShowWindow(SW_HIDE);
  EXPECT_FALSE(dlg.isVisible());
  dlg.ShowWindow(SW_SHOW);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(dlg.DestroyWindow());
  EXPECT_FALSE(dlg.IsCreated());
  EXPECT_EQ(dlg.GetDlgItem(1066), nullptr);
}

TEST(Dialog, SliderReleaseAndJapaneseFont) {
  TestDlg dlg;
  int released = 0;
  dlg.OnReleased(1066, [&] { ++released; });
  dlg.Create();
  auto* slider = dlg.GetDlgItemAs<QSlider>(1066);
  ASSERT_NE(slider, nullptr);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(slider, &release);
  QApplication::processEvents();
  EXPECT_EQ(released, 1);

  // Checked only where that font family is installed.
  if (QFontDatabase::families().contains("Noto Sans CJK JP")) {
    EXPECT_EQ(DialogFont().families().front(), "Noto Sans CJK JP");
    EXPECT_EQ(dlg.font().pointSize(), 9);
  }
  dlg.DestroyWindow();
}

TEST(Dialog, RunsOverTheActiveWindowWithoutBeingOwnedByIt) {
  QWidget window;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::kWaitMs));
  TestDlg dlg;
  QWidget* ownerWhileRunning = nullptr;
  QTimer::singleShot(0, &dlg, [&] {
    // While the dialog runs its parent is the active window; the parent is cleared afterwards.
    ownerWhileRunning = dlg.parentWidget();
    dlg.ClickDlgButton(2);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(ownerWhileRunning, &window);
  EXPECT_EQ(dlg.parentWidget(), nullptr);
}

TEST(Dialog, PressesOverPictureControlsReachTheDialog) {
  res::DialogTemplate tpl = kTemplate;
  tpl.controls.push_back({1064, res::Picture, res::SS_BLACKFRAME, "", {7, 62, 40, 5}});
  // Records each press and release point, and takes and releases the mouse capture.
  struct Dragger : CDialog {
    explicit Dragger(const res::DialogTemplate& t) : CDialog(t) {}
    void OnLButtonDown(UINT, CPoint p) override { presses.push_back(p); SetCapture(); }
    void OnLButtonUp(UINT, CPoint p) override { presses.push_back(p); ReleaseCapture(); }
    std::vector<CPoint> presses;
  } dlg(tpl);
  dlg.Create();
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, testsupport::kWaitMs));
  const CRect r = dlg.GetControlRect(1064);
  // Through the window, so the widget under the point is the one asked.
  QTest::mousePress(dlg.windowHandle(), Qt::LeftButton, {}, QPoint(r.left + 2, r.top + 2));
  EXPECT_TRUE(dlg.HasCapture());
  QTest::mouseRelease(dlg.windowHandle(), Qt::LeftButton, {}, QPoint(r.left + 3, r.top + 3));
  ASSERT_EQ(dlg.presses.size(), 2u);
  EXPECT_EQ(dlg.presses[0], CPoint(r.left + 2, r.top + 2));
  EXPECT_FALSE(dlg.HasCapture());

  // A widget put in its place that would take presses itself still lets
  // them through.
  struct Greedy : QWidget {
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  };
  // The replacement keeps the control's rectangle and accepts presses itself, yet the dialog still
  // receives both events, so presses grows to 4.
  dlg.ReplaceControl(1064, new Greedy);
  EXPECT_EQ(dlg.GetControlRect(1064), r);
  QTest::mousePress(dlg.windowHandle(), Qt::LeftButton, {}, QPoint(r.left + 2, r.top + 2));
  QTest::mouseRelease(dlg.windowHandle(), Qt::LeftButton, {}, QPoint(r.left + 2, r.top + 2));
  EXPECT_EQ(dlg.presses.size(), 4u);
  dlg.DestroyWindow();
}

TEST(Dialog, CanBeAnsweredOverAFrameThatALongOperationDisabled) {
  QWidget frame;
  frame.show();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame, testsupport::kWaitMs));
  frame.setEnabled(false);
  TestDlg dlg;
  bool usable = false;
  QTimer::singleShot(0, &dlg, [&] {
    usable = dlg.isEnabled();
    // EndDialog keeps the test from hanging if the dialog is disabled; the IDOK check then fails.
    if (usable) dlg.ClickDlgButton(1);
    else dlg.EndDialog(ui::IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_TRUE(usable);
}

// The stand-in face sets Japanese wider than the designed one: a text that
// would run past its control gets a smaller size of the face, and a later
// text that fits gets the dialog's size back.
TEST(Dialog, TextsShrinkToFitTheirControlsAndGrowBack) {
  // The checkbox text is far wider than its 40-unit control, while the static text fits.
  const res::DialogTemplate tpl = {
      4243, "テスト", {0, 0, 120, 40}, res::DS_MODALFRAME,
      {
          {1100, res::CheckBox, res::WS_TABSTOP, "とても長いチェックボックスの説明文", {7, 5, 40, 10}},
          {1101, res::Static, 0, "短い", {7, 20, 40, 8}},
      }};
  CDialog dlg(tpl);
  ui::ScopedResponder answer([&](ui::ModalRequest& q) {
    const qreal full = dlg.font().pointSizeF();
    EXPECT_LT(dlg.GetDlgItem(1100)->font().pointSizeF(), full);  // shrunk when the dialog was set up
    EXPECT_EQ(dlg.GetDlgItem(1101)->font().pointSizeF(), full);
    // Setting a long text shrinks the font, and setting a short one restores the dialog's size.
    dlg.SetDlgItemText(1101, "とても長いラベルの説明文ですとても長いラベルの説明文です");
    EXPECT_LT(dlg.GetDlgItem(1101)->font().pointSizeF(), full);
    dlg.SetDlgItemText(1101, "短い");
    EXPECT_EQ(dlg.GetDlgItem(1101)->font().pointSizeF(), full);
    return ui::IDCANCEL;
  });
  dlg.DoModal();
}
