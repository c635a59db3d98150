// The cut-out settings through the modal responder: point and background
// colours, the sensitivity dialog and its profile value, the fine-adjust
// mode and the solid-colour dialog.
#include <QWidget>

#include "CutOutFixture.h"
#include "model/document/CPointSensitivityDlg.h"
#include "model/document/CSolidColorDlg.h"
#include "platform/ui/Profile.h"
#include "res/CutOutResources.h"

using namespace res::cutout;
using CutOutSettings = CutOutFixture;

// The fixture's chooser answers the colour dialog with `colour` and records the colour the dialog
// was preset with. The dialog should open at white, the document's default point colour. The
// choice should go to the profile under color/point_base, into m_pointColor and into the channels
// of each of the three stored points.
TEST_F(CutOutSettings, PointColourRecoloursEveryPoint) {
  ui::ScopedResponder answer(Chooser());
  SetPoints({{1, 1}, {5, 5}, {9, 1}});
  colour = RGB(12, 34, 56);
  doc->OnSettingPointColor();
  EXPECT_EQ(presetColour, 0xFFFFFFu);
  // RGB keeps red in the low byte, and the profile stores that packed value as a plain int.
  EXPECT_EQ(ui::GetProfileInt("color", "point_base", 0), static_cast<int>(RGB(12, 34, 56)));
  EXPECT_EQ(doc->m_pointColor.blue, 56);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(doc->m_pointR[i], 12);
    EXPECT_EQ(doc->m_pointG[i], 34);
    EXPECT_EQ(doc->m_pointB[i], 56);
  }

  // The selected point alone, preset with its own colour; Cancel keeps it.
  doc->m_nCurPoint = 1;
  colour = RGB(1, 2, 3);
  // OnPointColor recolours only point m_nCurPoint (1) and presets the chooser with that point's
  // own colour, so point 0 keeps its 12.
  doc->OnPointColor();
  EXPECT_EQ(presetColour, RGB(12, 34, 56));
  EXPECT_EQ(doc->m_pointR[1], 1);
  EXPECT_EQ(doc->m_pointR[0], 12);
  colourAnswer = false;
  // With colourAnswer false the chooser returns Cancel, so point 1 keeps the 1, 2, 3 set by
  // OnPointColor.
  doc->OnDKPPointColor();
  EXPECT_EQ(doc->m_pointB[1], 3);
}

TEST_F(CutOutSettings, BackgroundColourAppliesFromTheNextCut) {
  ui::ScopedResponder answer(Chooser());
  OpenDirect(30, 30);
  SetPoints({{2, 2}, {25, 3}, {12, 25}});
  // This first cut uses the default white background.
  doc->OnCutOut();
  const CQvImage& work = *doc->m_pWorkImage;
  const auto pieceBefore = Layer(work, work.overPixels);
  colour = RGB(0, 128, 0);
  doc->OnBackgroundColor();
  EXPECT_EQ(ui::GetProfileInt("color", "back_color", 0), static_cast<int>(RGB(0, 128, 0)));
  // Choosing a colour repaints nothing already cut. Only the profile and m_backColor change until
  // the next OnCutOut.
  EXPECT_EQ(Layer(work, work.overPixels), pieceBefore);
  doc->OnCutOut();
  const BYTE* corner = work.overPixels;  // bottom-left pixel, outside the polygon
  // Green is the middle byte whether the layer stores red or blue first, so these three checks
  // hold either way.
  EXPECT_EQ(corner[0], 0);
  EXPECT_EQ(corner[1], 128);
  EXPECT_EQ(corner[2], 0);

  // Cancel changes nothing and gives the frame back.
  colourAnswer = false;
  // The frame is disabled beforehand so the check below shows OnBackgroundColor enables it again
  // even when the chooser is cancelled.
  host.frameEnabled = false;
  doc->OnBackgroundColor();
  EXPECT_TRUE(host.frameEnabled);
  // The cancelled chooser leaves m_backColor at the green chosen before.
  EXPECT_EQ(doc->m_backColor.green, 128);
}

TEST_F(CutOutSettings, SensitivityDialogFollowsTheSliderInTheProfile) {
  struct Case {
    int answer;
    int expectedDocument;
  };
  // The profile ends at 25 in both passes. So the dialog writes the slider's value to the profile
  // as the slider moves, and only OK copies it into m_nLimitDistance.
  for (const Case c : {Case{ui::IDCANCEL, 10}, Case{ui::IDOK, 25}}) {
    doc->m_nLimitDistance = 10;
    // The dialog should open at this profile value, 17, not at the document's 10.
    ui::WriteProfileInt("c_limit_distance", "c_limit_distance", 17);
    std::string shownAtOpen, shownAfterMove;
    ui::ScopedResponder answer([&](ui::ModalRequest& q) {
      if (q.kind != ui::ModalKind::Dialog || q.templateId != IDD_POINT_SENSITIVITY) return ui::IDCANCEL;
      shownAtOpen = q.dialog->GetDlgItemText(IDC_SENSITIVITY_VALUE);
      EXPECT_EQ(q.dialog->GetTrackbarPos(IDC_SENSITIVITY_SLIDER), 17);
      // Moving the slider should rewrite the value label at once, before the dialog closes.
      q.dialog->SetTrackbarPos(IDC_SENSITIVITY_SLIDER, 25);
      shownAfterMove = q.dialog->GetDlgItemText(IDC_SENSITIVITY_VALUE);
      return c.answer;
    });
    doc->OnSettingPointSensitivity();
    EXPECT_EQ(shownAtOpen, "17ピクセル");
    EXPECT_EQ(shownAfterMove, "25ピクセル");
    EXPECT_EQ(doc->m_nLimitDistance, c.expectedDocument);
    EXPECT_EQ(ui::GetProfileInt("c_limit_distance", "c_limit_distance", 0), 25);
  }
  // The slider is limited to 1 to 50, the default position 10.
  CPointSensitivityDlg dlg;
  ui::ScopedResponder answer([](ui::ModalRequest& q) {
    // The responder runs inside DoModal, so the slider is moved past its top before OK is
    // returned, and the dialog holds the clamped value.
    q.dialog->SetTrackbarPos(IDC_SENSITIVITY_SLIDER, 80);
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.m_nSensitivity, 50);
}

TEST_F(CutOutSettings, FineAdjustModeEnablesTheSavesAndLocalReCuts) {
  OpenDirect(30, 30);
  SetPoints({{2, 2}, {25, 3}, {12, 25}});
  // OnFineAdjustMode cuts by itself: m_bCutDone becomes 1 without a call to OnCutOut.
  doc->OnFineAdjustMode();
  EXPECT_EQ(doc->m_bCutDone, 1);
  // The last pair repeats the first point, as the delete and snap commands pass the point being
  // changed.
  const CRect box = doc->RecutAroundPoint(2, 2, 25, 3, 12, 25, 2, 2);
  EXPECT_FALSE(box.IsRectEmpty());
  EXPECT_EQ(doc->m_bBusy, 0);
}

TEST_F(CutOutSettings, SolidColourDialogStartsRedAndTakesTheChooser) {
  ASSERT_TRUE(doc->m_dlgSolidColor);
  CSolidColorDlg& dlg = *doc->m_dlgSolidColor;
  // Pass 0 disables the width field and cancels. Pass 1 fills in the size, presses the colour
  // button (answered by the Colour branch) and confirms. Only OK writes color/NewSolid, so both
  // passes open at red.
  for (const BYTE sizeEnabled : {BYTE{0}, BYTE{1}}) {
    doc->m_bSolidSizeEnabled = sizeEnabled;
    // atOpen and widthEnabled start at values that make the checks fail unless the responder
    // really saw the dialog.
    COLORREF atOpen = 1;
    bool widthEnabled = !sizeEnabled;
    ui::ScopedResponder answer([&](ui::ModalRequest& q) {
      if (q.kind == ui::ModalKind::Colour) {
        EXPECT_EQ(q.colour, 0xFFFFFFu);  // the button starts at white
        q.colour = RGB(9, 8, 7);
        return ui::IDOK;
      }
      if (q.kind != ui::ModalKind::Dialog) return ui::IDCANCEL;
      // m_crColor is read before any edit, so it is the colour the dialog set up when it opened.
      atOpen = dlg.m_crColor;
      widthEnabled = dlg.GetDlgItem(IDC_SOLID_WIDTH)->isEnabled();
      if (sizeEnabled) {
        q.dialog->SetDlgItemText(IDC_SOLID_WIDTH, "640");
        q.dialog->SetDlgItemText(IDC_SOLID_LENGTH, "480");
        q.dialog->ClickDlgButton(IDC_SOLID_COLOR_BUTTON);
        return ui::IDOK;
      }
      return ui::IDCANCEL;
    });
    const int result = dlg.DoModal();
    EXPECT_EQ(widthEnabled, sizeEnabled != 0);
    if (sizeEnabled) {
      EXPECT_EQ(result, ui::IDOK);
      EXPECT_EQ(dlg.m_nWidth, 640);
      EXPECT_EQ(dlg.m_nHeight, 480);
      EXPECT_EQ(dlg.m_crColor, RGB(9, 8, 7));
      EXPECT_EQ(ui::GetProfileInt("color", "NewSolid", 0), static_cast<int>(RGB(9, 8, 7)));
    }
    // Without a "NewSolid" value the swatch starts pure red.
    EXPECT_EQ(atOpen, 255u);
  }
}

TEST_F(CutOutSettings, SolidColourSizesOutsideTheirRangeAreRefused) {
  CSolidColorDlg& dlg = *doc->m_dlgSolidColor;
  doc->m_bSolidSizeEnabled = 1;
  int attempts = 0;
  // q.attempt is 0 the first time the dialog is shown. Width 30001 is refused with a message box,
  // which is answered OK, and the dialog is shown again. The second showing's 30000 and 1 are
  // taken, so attempts ends at 2.
  ui::ScopedResponder answer([&](ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::MessageBox) return ui::IDOK;
    if (q.kind != ui::ModalKind::Dialog) return ui::IDCANCEL;
    ++attempts;
    q.dialog->SetDlgItemText(IDC_SOLID_WIDTH, q.attempt == 0 ? "30001" : "30000");
    q.dialog->SetDlgItemText(IDC_SOLID_LENGTH, "1");
    return ui::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(dlg.m_nWidth, 30000);
  EXPECT_EQ(dlg.m_nHeight, 1);
}
