// The whole cut-out workflow on the real views: open a photograph, outline
// it with double-clicks in the fitted main view, cut, drag a point, save the
// cropped piece and the remainder as PNG, and read both files back.
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <cstdlib>
#include <string>

#include "model/image/KitBinding.h"
#include "platform/ui/Modal.h"
#include "res/CutOutResources.h"
#include "res/ShellResources.h"
#include "tests/views/ViewsFixture.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1200;

// A smooth picture, as a photograph compresses.
void WritePhoto(const std::string& path) {
  CQvImage photo;
  photo.width = kWidth;
  photo.height = kHeight;
  photo.bytesPerPixel = 3;
  photo.pixels = photo.AllocLayer(true);
  for (int r = 0; r < kHeight; ++r)
    for (int x = 0; x < kWidth; ++x) {
      BYTE* p = photo.pixels + r * photo.Stride() + x * 3;
      p[0] = static_cast<BYTE>(40 + x * 150 / kWidth);
      p[1] = static_cast<BYTE>(60 + r * 120 / kHeight);
      p[2] = static_cast<BYTE>(128 + 90 * std::sin(x * 0.01) * std::cos(r * 0.013));
    }
  ASSERT_TRUE(photo.SaveJpeg(path.c_str()));
}

// Compares every pixel of `file` (picture rows from the top) against the
// expectation: `inside(x, y)` tells whether the pixel should show the photo
// at (x + dx, y + dy), otherwise the background.
template <class Inside>
::testing::AssertionResult CheckPixels(const CQvImage& file, const CQvImage& photo, int dx, int dy,
                                       Inside inside, const BYTE back[3]) {
  for (int y = 0; y < file.height; ++y)
    for (int x = 0; x < file.width; ++x) {
      const BYTE* got = file.pixels + (file.height - 1 - y) * file.Stride() + x * 3;
      const BYTE* want = back;
      if (inside(x, y)) want = photo.pixels + (photo.height - 1 - (y + dy)) * photo.Stride() + (x + dx) * 3;
      if (std::memcmp(got, want, 3) != 0)
        return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << ")";
    }
  return ::testing::AssertionSuccess();
}

}  // namespace

class CutOutEndToEnd : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    LoadIk5Libraries(std::string(ZANTHORP_BUILD_DIR) + "/lib");
    for (ViewPane* view : Views()) view->resize(800, 600);
    main->resize(800, 600);
    QApplication::processEvents();
    ui::router().SetActiveView(main.get());
  }
  QTemporaryDir files;
  std::string Path(const char* name) const { return files.filePath(name).toStdString(); }
};

TEST_F(CutOutEndToEnd, OpenOutlineCutDragSaveAndReload) {
  const std::string photoPath = Path("photo.jpg");
  WritePhoto(photoPath);
  std::vector<std::string> answers = {photoPath};
  ui::ScopedResponder chooser([&](ui::ModalRequest& q) {
    if (q.kind != ui::ModalKind::FileOpen && q.kind != ui::ModalKind::FileSave) return ui::kNotAnswered;
    if (answers.empty()) return ui::IDCANCEL;
    q.path = answers.front();
    answers.erase(answers.begin());
    return ui::IDOK;
  });

  ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_FILE_OPEN_IMAGE));
  ASSERT_NE(doc->m_pImage, nullptr);
  ASSERT_EQ(doc->m_pImage->width, kWidth);
  main->OnViewFit();
  ASSERT_FLOAT_EQ(main->m_fScale, 0.5f);

  // Twelve points on an ellipse, by double-clicks in the main view.
  for (int k = 0; k < 12; ++k) {
    const double a = k * 2 * 3.14159265358979 / 12;
    const double r = k % 2 ? 170 : 230;
    DoubleClick(*main, {400 + static_cast<int>(r * std::cos(a)), 300 + static_cast<int>(r * 0.8 * std::sin(a))});
  }
  ASSERT_EQ(doc->GetPointCount(), 12);

  ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::ID_EDIT_CUT_OUT));
  ASSERT_EQ(doc->m_bCutDone, 1);

  // Drag point 3 outwards in the main view; the release re-cuts its box.
  const CPoint from = main->ImageToClient(doc->m_points[3]);
  Press(*main, from);
  Move(*main, {from.x + 20, from.y + 30});
  Move(*main, {from.x + 40, from.y + 60});
  Release(*main, {from.x + 40, from.y + 60});
  EXPECT_EQ(doc->m_points[3], main->ClientToImage({from.x + 40, from.y + 60}));
  EXPECT_EQ(doc->m_bBusy, 0);
  EXPECT_EQ(doc->m_nRegionEditState, 1);

  center->OnViewFit();
  dkp->OnViewFit();
  PaintAll();
  QImage shot(2400, 600, QImage::Format_RGB32);
  {
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, main->grab());
    painter.drawPixmap(800, 0, center->grab());
    painter.drawPixmap(1600, 0, dkp->grab());
  }
  const char* shotDir = std::getenv("ZANTHORP_SCREENSHOT_DIR");
  EXPECT_TRUE(shot.save(QString::fromStdString(shotDir ? std::string(shotDir) + "/cutout-views.png"
                                                       : Path("cutout-views.png"))));

  answers = {Path("piece"), Path("remainder")};
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::cutout::ID_SAVE_PIECE_CROPPED_PNG));
  ASSERT_TRUE(ui::router().ExecuteIfEnabled(res::cutout::ID_SAVE_REMAINDER_PNG));
  EXPECT_TRUE(host.messages.empty());

  CRgn region;
  CRect box;
  doc->BuildCutRegion(kHeight, region, box);
  const CQvImage& photo = *doc->m_pImage;
  const BYTE back[3] = {doc->m_backColor.blue, doc->m_backColor.green, doc->m_backColor.red};

  CQvImage piece;
  ASSERT_TRUE(piece.LoadImageFile(Path("piece.png").c_str()));
  ASSERT_EQ(piece.width, box.Width());
  ASSERT_EQ(piece.height, box.Height());
  // The crop's top picture row is the box's last stored row.
  const int top = kHeight - box.bottom;
  EXPECT_TRUE(CheckPixels(piece, photo, box.left, top,
                          [&](int x, int y) { return region.PtInRegion(box.left + x, box.bottom - 1 - y); },
                          back));

  CQvImage remainder;
  ASSERT_TRUE(remainder.LoadImageFile(Path("remainder.PNG").c_str()));
  ASSERT_EQ(remainder.width, kWidth);
  EXPECT_TRUE(CheckPixels(remainder, photo, 0, 0,
                          [&](int x, int y) { return !region.PtInRegion(x, kHeight - 1 - y); }, back));
}
