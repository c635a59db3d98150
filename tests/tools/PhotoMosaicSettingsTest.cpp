// The photo-mosaic settings dialog through the settings command, answered by
// a test responder: the coupled size boxes and the total, the values it
// proposes and stores, the range checks, the method's controls and notice.
#include "platform/qt/CDialog.h"
#include "platform/ui/Modal.h"
#include "res/PhotoMosaicResources.h"
#include "tests/tools/PhotoMosaicFixture.h"
#include "tools/CPhotoMosaicSettingsDlg.h"

using namespace res::mosaic;

namespace {

// Runs the settings command; `dialog` sees the open dialog on each attempt.
void RunSettings(const std::function<int(CPhotoMosaicSettingsDlg&, int attempt)>& dialog) {
  ui::ScopedResponder answer([&](ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::Dialog && q.templateId == static_cast<int>(IDD_PHOTO_MOSAIC_SETTINGS))
      return dialog(static_cast<CPhotoMosaicSettingsDlg&>(static_cast<CDialog&>(*q.dialog)), q.attempt);
    return ui::IDCANCEL;
  });
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(ID_MOSAIC_SETTINGS));
}

bool IsEnabled(CDialog& d, int id) { return d.GetDlgItem(id)->isEnabled(); }

}  // namespace

class PhotoMosaicSettings : public PhotoMosaicTest {
 protected:
  void SetUp() override {
    PhotoMosaicTest::SetUp();
    delete doc->m_pWorkImage;
    doc->m_pWorkImage = MakeImage(640, 480, 1);
    delete doc->m_pImage;
    doc->m_pImage = MakeImage(320, 240, 2);
    for (int i = 0; i < 7; ++i) doc->AppendMaterial("/m/" + std::to_string(i) + ".jpg", std::to_string(i) + ".jpg");
    doc->m_materialEnabled[3] = 0;
  }
};

TEST_F(PhotoMosaicSettings, CoupledSizesGiveTheTotalAndWholeTiles) {
  RunSettings([&](CPhotoMosaicSettingsDlg& d, int) {
    // Nothing stored yet: the cut image's and the image's sizes.
    EXPECT_EQ(d.GetDlgItemText(IDC_SOURCE_WIDTH), "640");
    EXPECT_EQ(d.GetDlgItemText(IDC_BACK_HEIGHT), "480");
    EXPECT_EQ(d.GetDlgItemText(IDC_TILE_WIDTH), "320");
    EXPECT_EQ(d.GetDlgItemText(IDC_TOTAL_TILES), "4") << "(480 / 240) x (640 / 320), once the last box is written";
    EXPECT_EQ(d.GetDlgItemText(IDC_USABLE_MATERIALS), "6");
    EXPECT_EQ(d.GetCount(IDC_MATERIAL_LIST), 7);
    EXPECT_EQ(d.GetItemText(IDC_MATERIAL_LIST, 0), "6.jpg") << "the newest at the top";
    EXPECT_EQ(d.GetCurSel(IDC_MATERIAL_LIST), 6);
    EXPECT_EQ(d.GetDlgItemText(IDC_SCATTER_VALUE), "20");

    d.SetDlgItemText(IDC_BACK_WIDTH, "1000");
    EXPECT_EQ(d.GetDlgItemText(IDC_BACK_HEIGHT), "750");
    // The tile pair without its tick: each box on its own.
    d.CheckDlgButton(IDC_KEEP_TILE_ASPECT, 0);
    d.SetDlgItemText(IDC_TILE_WIDTH, "30");
    d.SetDlgItemText(IDC_TILE_HEIGHT, "30");
    EXPECT_EQ(d.GetDlgItemText(IDC_TOTAL_TILES), "825") << "33 x 25";
    // Typed sizes are multiplied in 64 bits.
    d.SetDlgItemText(IDC_BACK_HEIGHT, "999999999");
    EXPECT_EQ(d.GetDlgItemText(IDC_BACK_WIDTH), "1333333332");
    d.SetDlgItemText(IDC_BACK_WIDTH, "1000");
    // Clearing a tile box with the tick writes 0 into the other one and
    // leaves the total as it was.
    d.CheckDlgButton(IDC_KEEP_TILE_ASPECT, 1);
    d.SetDlgItemText(IDC_TILE_WIDTH, "");
    EXPECT_EQ(d.GetDlgItemText(IDC_TILE_HEIGHT), "0");
    EXPECT_EQ(d.GetDlgItemText(IDC_TOTAL_TILES), "825");
    d.CheckDlgButton(IDC_KEEP_TILE_ASPECT, 0);
    d.SetDlgItemText(IDC_TILE_WIDTH, "30");
    d.SetDlgItemText(IDC_TILE_HEIGHT, "30");
    return ui::IDOK;
  });
  EXPECT_EQ(doc->m_nTileCols, 33);
  EXPECT_EQ(doc->m_nTileRows, 25);
  EXPECT_EQ(doc->m_nMosaicWidth, 990);
  EXPECT_EQ(doc->m_nMosaicHeight, 750);
  EXPECT_EQ(doc->m_nTileWidth, 30);
  EXPECT_EQ(doc->m_bKeepTileAspect, 0);
  EXPECT_EQ(doc->m_bMosaicSettingsDone, 1);
  EXPECT_TRUE(Enabled(ID_MOSAIC_RUN));

  // Reopened: the stored (reduced) mosaic size; Cancel keeps the record.
  RunSettings([&](CPhotoMosaicSettingsDlg& d, int) {
    EXPECT_EQ(d.GetDlgItemText(IDC_BACK_WIDTH), "990");
    EXPECT_EQ(d.GetDlgItemText(IDC_TILE_HEIGHT), "30");
    d.SetDlgItemText(IDC_TILE_WIDTH, "50");
    return ui::IDCANCEL;
  });
  EXPECT_EQ(doc->m_nTileWidth, 30);
}

TEST_F(PhotoMosaicSettings, RefusesSizesOutOfRangeAndCapsTheScatter) {
  // The seven materials' lines and an information line: eight lines.
  frame->AddHistoryText("information");
  int attempts = 0;
  RunSettings([&](CPhotoMosaicSettingsDlg& d, int attempt) {
    attempts = attempt + 1;
    switch (attempt) {
      case 0:
        d.CheckDlgButton(IDC_KEEP_BACK_ASPECT, 0);
        d.SetDlgItemText(IDC_BACK_WIDTH, "499");
        d.SetDlgItemText(IDC_TILE_WIDTH, "501");
        return ui::IDOK;
      case 1:
        d.SetDlgItemText(IDC_BACK_WIDTH, "99999999999");
        return ui::IDOK;
      case 2:
        d.SetDlgItemText(IDC_BACK_WIDTH, "12x");
        return ui::IDOK;
      case 3:
        d.SetDlgItemText(IDC_BACK_WIDTH, "500");
        d.SetDlgItemText(IDC_BACK_HEIGHT, "600");
        return ui::IDOK;
      default:
        d.SetDlgItemText(IDC_TILE_WIDTH, "500");
        d.SetTrackbarPos(IDC_SCATTER, 20);
        return ui::IDOK;
    }
  });
  EXPECT_EQ(attempts, 5);
  const std::vector<std::string> expected{"500 から 10000 までの整数を入力してください。",
                                          "500 から 10000 までの整数を入力してください。", "整数を入力してください。",
                                          "10 から 500 までの整数を入力してください。"};
  std::vector<std::string> shown;
  for (const auto& m : host.messages) shown.push_back(m.text);
  EXPECT_EQ(shown, expected);
  // 20 candidates with 8 lines in the history list: 8 (not the number of
  // materials), shown so the next time.
  EXPECT_EQ(doc->m_nCandidateCount, 8);
  RunSettings([&](CPhotoMosaicSettingsDlg& d, int) {
    EXPECT_EQ(d.GetTrackbarPos(IDC_SCATTER), 8);
    return ui::IDCANCEL;
  });
  // With an empty list the count is still at least 1. (The proposed height,
  // 600 reduced to whole tiles of 375, is below 500 and has to be typed.)
  doc->ResetMaterialLists();
  frame->ClearHistory();
  RunSettings([&](CPhotoMosaicSettingsDlg& d, int attempt) {
    EXPECT_EQ(d.GetDlgItemText(IDC_BACK_HEIGHT), "375");
    d.SetDlgItemText(IDC_BACK_HEIGHT, "600");
    return attempt == 0 ? ui::IDOK : ui::IDCANCEL;
  });
  EXPECT_EQ(doc->m_nCandidateCount, 1);
}

TEST_F(PhotoMosaicSettings, MethodsEnableTheirControls) {
  RunSettings([&](CPhotoMosaicSettingsDlg& d, int attempt) {
    if (attempt > 0) {
      ADD_FAILURE() << "refused";
      return ui::IDCANCEL;
    }
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_METHOD_NEAREST), 1);
    EXPECT_TRUE(d.GetDlgItem(IDC_METHOD_SPREAD)->isHidden());
    EXPECT_FALSE(IsEnabled(d, IDC_MATERIAL_LIST));
    EXPECT_FALSE(IsEnabled(d, IDC_TILE_CORRECTION)) << "コマ画像を補正する。 is clear";
    EXPECT_TRUE(IsEnabled(d, IDC_BACK_CORRECTION));
    EXPECT_TRUE(host.messages.empty()) << "no notice while the dialog opens";

    d.ClickDlgButton(IDC_METHOD_LIST_REPEAT);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages.back().text, kCorrectTilesNotice);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_CORRECT_TILES), 1);
    EXPECT_TRUE(IsEnabled(d, IDC_TILE_CORRECTION));
    EXPECT_TRUE(IsEnabled(d, IDC_MATERIAL_LIST));
    for (int id : {IDC_SCATTER, IDC_WEIGHT_RED, IDC_WEIGHT_GREEN, IDC_WEIGHT_BLUE, IDC_WEIGHT_BLUE_VALUE})
      EXPECT_FALSE(IsEnabled(d, id)) << id;
    d.ClickDlgButton(IDC_METHOD_LIST_REPEAT);
    EXPECT_EQ(host.messages.size(), 1u) << "the box is ticked now";

    d.ClickDlgButton(IDC_METHOD_NEAREST);
    EXPECT_TRUE(IsEnabled(d, IDC_SCATTER));
    EXPECT_FALSE(IsEnabled(d, IDC_MATERIAL_LIST));
    d.ClickDlgButton(IDC_CORRECT_BACK);
    EXPECT_FALSE(IsEnabled(d, IDC_BACK_CORRECTION_VALUE));
    d.SetTrackbarPos(IDC_WEIGHT_RED, 73);
    EXPECT_EQ(d.GetDlgItemText(IDC_WEIGHT_RED_VALUE), "73");
    d.ClickDlgButton(IDC_METHOD_LIST_REPEAT);
    d.SetDlgItemText(IDC_BACK_WIDTH, "1000");  // 750 high
    return ui::IDOK;
  });
  EXPECT_EQ(doc->m_nMosaicMode, 2);
  EXPECT_EQ(doc->m_bCorrectTiles, 1);
  EXPECT_EQ(doc->m_bCorrectBack, 0);
  EXPECT_EQ(doc->m_nWeightR, 73);
  EXPECT_EQ(doc->m_nWeightG, 50);

  // The command needs both images and no long operation.
  doc->m_bBusy = 1;
  EXPECT_FALSE(Enabled(ID_MOSAIC_SETTINGS));
  doc->m_bBusy = 0;
  delete doc->m_pWorkImage;
  doc->m_pWorkImage = nullptr;
  EXPECT_FALSE(Enabled(ID_MOSAIC_SETTINGS));
}
