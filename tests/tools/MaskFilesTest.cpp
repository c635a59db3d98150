// The mask and over-layer file commands: refusal without a base layer, the
// mask read into composition mode, the merge modes of the mask open, the
// open dialog's information panel, the mask save and the base copied into
// the over layer.
#include <QDir>
#include <sys/stat.h>

#include <chrono>

#include "res/CutOutResources.h"
#include "tests/support/Watchdog.h"
#include "tests/tools/CompositionFixture.h"
#include "tools/CCustomFileDialog.h"

namespace {

using namespace res::compose;

// A file of the two headers only, declaring width x height at bitCount.
void WriteHeaders(const std::string& path, int width, int height, int bitCount) {
  std::vector<BYTE> bytes(bmp::kHeadersBytes);
  bmp::WriteHeaders24(bytes.data(), width, height, 0);
  bytes[22] = static_cast<BYTE>(height);
  bytes[23] = static_cast<BYTE>(height >> 8);
  bytes[24] = static_cast<BYTE>(height >> 16);
  bytes[25] = static_cast<BYTE>(height >> 24);
  bytes[28] = static_cast<BYTE>(bitCount);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

class MaskFilesTest : public CompositionTest {
 protected:
  // Composition mode's layers on a kWidth x kHeight picture: base, over and
  // pixels of their own, the mask 128, the mode on.
  void ComposeLayers() {
    delete doc->m_pImage;
    doc->m_pImage = Uniform(kWidth, kHeight, RGB(40, 50, 60));
    CQvImage& img = Image();
    img.basePixels = img.AllocLayer(true);
    for (long long i = 0; i < img.LayerBytes(); ++i) img.basePixels[i] = static_cast<BYTE>(i * 13);
    img.SnapshotOver();
    img.FillMask(128);
    img.Compose();
    doc->m_bComposeMode = 1;
  }

  std::string Path(const char* name) const { return QDir(workDir.path()).filePath(name).toStdString(); }

  // Answers the next file dialog with `path` and the merge dialog with
  // radio `mode` (-1: the preset).
  void AnswerOpenMask(const std::string& path, int mode) {
    answer = [path, mode](ui::ModalRequest& q) {
      if (q.kind == ui::ModalKind::FileOpen) {
        q.path = path;
        return ui::IDOK;
      }
      if (q.kind == ui::ModalKind::Dialog && q.templateId == IDD_OPEN_MASK) {
        EXPECT_EQ(q.dialog->IsDlgButtonChecked(IDC_MERGE_NEW), 1);
        if (mode >= 0) q.dialog->CheckDlgButton(IDC_MERGE_NEW + mode, 1);
        return ui::IDOK;
      }
      return ui::IDCANCEL;
    };
  }

  // A mask file of the image's size whose bytes are 0 and 255 in turn.
  std::vector<BYTE> WriteStripedMask(const std::string& path) {
    std::vector<BYTE> rows = Filled(Image(), 0);
    for (int y = 0; y < kHeight; ++y)
      for (int i = 0; i < 3 * kWidth; ++i) rows[y * Image().Stride() + i] = (i / 3 + y) % 2 ? 255 : 0;
    WriteBmp24(path, kWidth, kHeight, rows);
    return rows;
  }
};

// Without a base layer the mask and over-layer reads refuse before any
// dialog: "背景画像が存在しません。…".
TEST_F(MaskFilesTest, ReadsNeedTheBaseLayer) {
  delete doc->m_pImage;
  doc->m_pImage = Uniform(kWidth, kHeight, RGB(1, 2, 3));
  int dialogs = 0;
  answer = [&](ui::ModalRequest&) {
    ++dialogs;
    return ui::IDCANCEL;
  };
  for (UINT id : {ID_LOAD_MASK_BMP, ID_LOAD_OVER_BMP}) Dispatch(id);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(Messages(), std::vector<std::string>(2, "背景画像が存在しません。\nまず背景画像を読み込んでください。"));
}

// A 24-bit file of the image's size becomes the mask, shown on its own, and
// the composite follows it; a file of another size is refused by the reader
// and the mask display still shows; a missing file says it cannot be
// opened.
TEST_F(MaskFilesTest, MaskFromAFileInCompositionMode) {
  ComposeLayers();
  const std::string path = Path("m.bmp");
  const std::vector<BYTE> rows = WriteStripedMask(path);
  answer = [&](ui::ModalRequest& q) {
    EXPECT_EQ(q.filter, "bmpファイル(*.bmp)|*.bmp|jpgファイル(*.jpg)|*.jpg||");
    q.path = path;
    return ui::IDOK;
  };
  Dispatch(ID_LOAD_MASK_BMP);
  CQvImage& img = Image();
  EXPECT_EQ(Layer(img, img.maskPixels), rows);
  EXPECT_EQ(view->m_nDisplayMode, DISPLAY_MASK);
  for (int y = 0; y < kHeight; ++y)
    for (int i = 0; i < 3 * kWidth; ++i) {
      const long long at = y * img.Stride() + i;
      ASSERT_EQ(img.pixels[at], rows[at] ? img.overPixels[at] : img.basePixels[at]) << at;
    }
  EXPECT_TRUE(hooks.frameEnabled);

  WriteBmp24(path, kWidth + 1, kHeight, std::vector<BYTE>(RowStride(kWidth + 1) * kHeight, 9));
  view->m_nDisplayMode = DISPLAY_OVER;
  Dispatch(ID_LOAD_MASK_BMP);
  EXPECT_EQ(Messages().back(), "編集中の画像とサイズが異なります。\nファイルを読み込むことができません。");
  EXPECT_EQ(Layer(img, img.maskPixels), rows);
  EXPECT_EQ(view->m_nDisplayMode, DISPLAY_MASK);

  answer = [&](ui::ModalRequest& q) {
    q.path = Path("missing.bmp");
    return ui::IDOK;
  };
  Dispatch(ID_LOAD_OVER_BMP);
  EXPECT_EQ(Messages().back(), "画像ファイルを開くことができませんでした。");
  EXPECT_TRUE(hooks.frameEnabled);

  // A pipe without a writer or a device is no file to read: both commands
  // say so at once and change nothing.
  const std::string pipe = Path("pipe.bmp");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::vector<BYTE> over = Layer(img, img.overPixels);
  for (const std::string& chosen : {pipe, std::string("/dev/zero")}) {
    answer = [&](ui::ModalRequest& q) {
      q.path = chosen;
      return ui::IDOK;
    };
    testsupport::Watchdog watchdog("a pipe or a device as mask and over layer", std::chrono::seconds(20));
    const std::size_t before = Messages().size();
    Dispatch(ID_LOAD_MASK_BMP);
    Dispatch(ID_LOAD_OVER_BMP);
    EXPECT_EQ(Messages().size(), before + 2);
    EXPECT_EQ(Messages().back(), "画像ファイルを開くことができませんでした。");
    EXPECT_EQ(Layer(img, img.maskPixels), rows);
    EXPECT_EQ(Layer(img, img.overPixels), over);
    EXPECT_TRUE(hooks.frameEnabled);
  }
}

// The mask open's three ways to meet the mask (128 everywhere) with a file
// of 0 and 255: 新規 takes the file, 明るい方 gives 128 and 255, 暗い方 0 and
// 128. Without a mask any way opens the file as new. The composite is made
// again, the view repainted whole.
TEST_F(MaskFilesTest, OpenMaskMergeModes) {
  const struct {
    int mode;  // -1: the preset 新規に開く
    bool withMask;
    BYTE where0, where255;
  } cases[] = {{-1, true, 0, 255}, {1, true, 128, 255}, {2, true, 0, 128}, {1, false, 0, 255}, {2, false, 0, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << (c.withMask ? "" : " without a mask"));
    ComposeLayers();
    if (!c.withMask) Image().FreeMask();
    const std::string path = Path("stripes.bmp");
    const std::vector<BYTE> file = WriteStripedMask(path);
    AnswerOpenMask(path, c.mode);
    hooks.messages.clear();
    Dispatch(ID_COMPOSE_OPEN_MASK);
    CQvImage& img = Image();
    ASSERT_NE(img.maskPixels, nullptr);
    for (int y = 0; y < kHeight; ++y)
      for (int i = 0; i < 3 * kWidth; ++i) {
        const long long at = y * img.Stride() + i;
        ASSERT_EQ(img.maskPixels[at], file[at] ? c.where255 : c.where0) << at;
        ASSERT_EQ(img.pixels[at], (img.basePixels[at] * (255 - img.maskPixels[at]) +
                                   img.overPixels[at] * img.maskPixels[at]) / 255);
      }
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(hooks.frameEnabled);
    EXPECT_EQ(hooks.waitCursorDepth, 0);
  }
}

// A file of a depth the readers do not take: the reader's message, then
// "ファイルを開けませんでした。"; the mask stays and the frame is enabled.
TEST_F(MaskFilesTest, OpenMaskOfAnotherDepthIsRefused) {
  ComposeLayers();
  const std::string path = Path("sixteen.bmp");
  WriteStripedMask(path);
  std::vector<BYTE> bytes = FileBytes(path);
  bytes[28] = 16;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::vector<BYTE> mask = Layer(Image(), Image().maskPixels);
  AnswerOpenMask(path, 2);
  Dispatch(ID_COMPOSE_OPEN_MASK);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"非対応のファイル形式です。\nファイルを読み込むことができません。",
                                                  "ファイルを開けませんでした。"}));
  EXPECT_EQ(Layer(Image(), Image().maskPixels), mask);
  EXPECT_TRUE(hooks.frameEnabled);
  EXPECT_EQ(hooks.waitCursorDepth, 0);
}

// The information panel: the edited image's size, and for each selected
// file the size and depth its headers declare, blanks as written; a depth
// without a text, a folder and a file shorter than the headers change
// nothing.
TEST_F(MaskFilesTest, InformationPanelShowsWhatTheFileDeclares) {
  ComposeLayers();
  const struct {
    int bitCount;
    int height;
    const char* depth;  // what the depth field shows afterwards
  } files[] = {
      {24, 480, "24ビット色：対応形式です。"},  {1, 480, "2色：非対応形式です。"},
      {4, 480, "16色：非対応形式です。"},       {8, 480, "256色：対応形式です。"},
      {16, 480, "32000色：非対応形式です。"},   {32, 480, "32ビット色：非対応形式です。"},
      {2, -480, "32ビット色：非対応形式です。"},
  };
  bool asked = false;
  answer = [&](ui::ModalRequest& q) {
    asked = true;
    EXPECT_EQ(q.kind, ui::ModalKind::FileOpen);
    EXPECT_EQ(q.filter, "bmpファイル(*.bmp)|*.bmp||");
    EXPECT_EQ(q.templateId, static_cast<int>(IDD_CUSTOM_FILE));
    ui::DialogControls& panel = *q.dialog;
    EXPECT_EQ(panel.GetDlgItemText(IDC_CURRENT_SIZE), "現在編集中の画像サイズは    Width = 7 pixels , Length = 5 pixels");
    for (const auto& f : files) {
      SCOPED_TRACE(f.bitCount);
      const std::string path = Path(("h" + std::to_string(f.bitCount) + ".bmp").c_str());
      WriteHeaders(path, 640, f.height, f.bitCount);
      q.selectionChanged(path);
      EXPECT_EQ(panel.GetDlgItemText(IDC_SELECTED_SIZE),
                "選択されている画像サイズは   Width = 640 pixels , Length = " + std::to_string(f.height) + " pixels");
      EXPECT_EQ(panel.GetDlgItemText(IDC_COLOR_DEPTH), f.depth);
    }
    const std::string shown = panel.GetDlgItemText(IDC_SELECTED_SIZE);
    const std::string shortFile = Path("short.bmp");
    std::ofstream(shortFile, std::ios::binary) << std::string(53, 'B');
    const std::string pipe = Path("pipe.bmp");
    EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    testsupport::Watchdog watchdog("the panel reading a pipe", std::chrono::seconds(20));
    for (const std::string& path : {workDir.path().toStdString(), shortFile, pipe, std::string("/dev/zero")}) {
      q.selectionChanged(path);
      EXPECT_EQ(panel.GetDlgItemText(IDC_SELECTED_SIZE), shown);
      EXPECT_EQ(panel.GetDlgItemText(IDC_COLOR_DEPTH), "32ビット色：非対応形式です。");
    }
    return ui::IDCANCEL;
  };
  Dispatch(ID_COMPOSE_OPEN_MASK);
  EXPECT_TRUE(asked);
  EXPECT_EQ(ColourDepthText(15), nullptr);
}

// The mask save writes the mask as a 24-bit picture, asking before it
// replaces a file; without a mask it says it cannot save, before any
// dialog.
TEST_F(MaskFilesTest, SaveMaskWritesTheMaskAsA24BitFile) {
  ComposeLayers();
  const std::string path = Path("saved.bmp");
  std::ofstream(path) << "old";
  int overwriteQuestions = 0;
  answer = [&](ui::ModalRequest& q) {
    EXPECT_EQ(q.kind, ui::ModalKind::FileSave);
    EXPECT_EQ(q.path, "名称未設定");
    EXPECT_EQ(q.filter, "bmpファイル|*.bmp||");
    q.path = path.substr(0, path.size() - 4);  // the default extension is added
    return ui::IDOK;
  };
  Image().InvertMask();
  Dispatch(ID_COMPOSE_SAVE_MASK);
  for (const std::string& m : Messages())
    if (m.find("上書きしますか") != std::string::npos) ++overwriteQuestions;
  EXPECT_EQ(overwriteQuestions, 1);
  const std::vector<BYTE> file = FileBytes(path);
  ASSERT_EQ(file.size(), bmp::kHeadersBytes + Image().LayerBytes());
  EXPECT_EQ(file[28], 24);
  EXPECT_EQ(std::vector<BYTE>(file.begin() + bmp::kHeadersBytes, file.end()), Filled(Image(), 127));
  EXPECT_TRUE(hooks.frameEnabled);

  Image().FreeMask();
  int dialogs = 0;
  answer = [&](ui::ModalRequest&) {
    ++dialogs;
    return ui::IDCANCEL;
  };
  Dispatch(ID_COMPOSE_SAVE_MASK);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(Messages().back(), "ファイルを保存できませんでした。");
}

// The base copied into the over layer: the over display shows the chosen
// step and the composite is the base layer.
TEST_F(MaskFilesTest, BaseToOverShowsTheChosenStep) {
  ComposeLayers();
  Dispatch(ID_BASE_TO_OVER);
  CQvImage& img = Image();
  EXPECT_EQ(Layer(img, img.overPixels), Layer(img, img.basePixels));
  EXPECT_EQ(view->m_nDisplayMode, DISPLAY_OVER);
  for (int y = 0; y < kHeight; ++y)
    for (int i = 0; i < 3 * kWidth; ++i) ASSERT_EQ(img.pixels[y * img.Stride() + i], img.basePixels[y * img.Stride() + i]);
}
