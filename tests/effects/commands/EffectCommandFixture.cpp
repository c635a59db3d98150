/*
 * Defines the fixture's history-file readers and the shared check that a command matches its
 * engine call. The check first builds the expected picture on a copy. It then dispatches the
 * command with its dialog answered and compares the whole layer, the new history step and file,
 * the texts and the progress range.
 */
#include "tests/effects/commands/EffectCommandFixture.h"

#include <QFileInfo>

#include <fstream>
#include <iterator>

bool EffectCommandTest::HistoryFileExists(int step) const {
  return QFileInfo::exists(QString::fromStdString(doc->GetHistoryFileName(step)));
}

std::vector<BYTE> EffectCommandTest::HistoryFilePixels(int step) const {
  std::ifstream file(doc->GetHistoryFileName(step), std::ios::binary);
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A missing or unreadable file reads as no bytes, so anything shorter than the 8-byte header
  // gives an empty vector.
  if (bytes.size() < 8) return {};
  return std::vector<BYTE>(bytes.begin() + 8, bytes.end());
}

void EffectCommandTest::ExpectCommandMatchesEngine(const EngineCase& c) {
  SCOPED_TRACE("command " + std::to_string(c.id));
  CQvImage expected;
  expected.width = Image().width;
  expected.height = Image().height;
  expected.bytesPerPixel = 3;
  expected.pixels = expected.AllocLayer(false);
  std::memcpy(expected.pixels, Image().pixels, static_cast<size_t>(Image().LayerBytes()));
  expected.BackupPixels();
  c.engine(expected);
  expected.FreeBase();

  // The height is taken before dispatch because the progress range is checked against the picture
  // as it was.
  const int height = Image().height;
  const int stepBefore = doc->m_nHistoryLast;
  const int shownBefore = dialogsShown;
  if (c.templateId) AnswerDialog(c.templateId, c.set);
  ASSERT_TRUE(Dispatch(c.id));
  // A template dialog and a colour chooser each count as one dialog; any other command must show
  // none.
  EXPECT_EQ(dialogsShown - shownBefore, (c.templateId || c.chooser) ? 1 : 0);

  ASSERT_EQ(Image().width, expected.width);
  ASSERT_EQ(Image().height, expected.height);
  const std::vector<BYTE> got = LayerBytes(Image(), Image().pixels);
  const std::vector<BYTE> want = LayerBytes(expected, expected.pixels);
  for (size_t i = 0; i < want.size(); ++i) {
    if (got[i] != want[i]) {
      const long long stride = expected.Stride();
      // With a stride of 184, byte 200 is stored row 1, byte 16.
      ADD_FAILURE() << "first differing byte " << i << " (stored row " << i / stride << ", byte " << i % stride
                    << "): command " << int(got[i]) << ", engine " << int(want[i]);
      break;
    }
  }
  EXPECT_EQ(Image().basePixels, nullptr);
  EXPECT_EQ(doc->m_nHistoryLast, stepBefore + 1);
  EXPECT_EQ(doc->m_nHistoryPos, stepBefore + 1);
  EXPECT_EQ(HistoryFilePixels(doc->m_nHistoryLast), got);
  EXPECT_EQ(SelectedLine(), c.text);
  EXPECT_EQ(host.operationText, c.text);
  EXPECT_EQ(host.progress.Low(), 0);
  // Without an explicit range this is heights times height, e.g. 2 x 47 = 94 for a 61 x 47
  // picture.
  EXPECT_EQ(host.progress.High(), c.range ? c.range : c.heights * height);
}
