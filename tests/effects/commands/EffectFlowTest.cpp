// The effect command flow and its variants, the history recorder and the
// switch to 1:1. Recording is driven through the real no-dialog rows
// (反転 32832, グレースケール 33833) dispatched by id; the variants through
// rows made here with a stand-in dialog that is answered like a real one.
#include <QDir>
#include <QFile>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <new>

#include "effects/commands/EffectCommand.h"
#include "effects/commands/EffectFlow.h"
#include "effects/commands/HistoryRecorder.h"
#include "res/EffectCommandResources.h"
#include "tests/effects/commands/EffectCommandFixture.h"

namespace {

// Step s of a history built by PrepareHistory is this command when s is even and kGrayscale when s
// is odd. The expected history lines in several tests depend on this alternation.
constexpr UINT kInvert = 32832;
constexpr UINT kGrayscale = 32833;
// The template id that StubDialog puts in its request. Tests answer it with
// AnswerDialog(kStubTemplate, ...) and expect it in the log as "dialog 9999".
constexpr int kStubTemplate = 9999;
// The message the host is expected to log when the history file of a new step cannot be written.
constexpr const char* kSaveFailed = "ファイルを保存できませんでした。";

// A dialog with no window: DoModal asks the modal responder as a real
// dialog does (unanswered: Cancel).
struct StubDialog {
  // Sends a Dialog request with the stub template through the same responder that real dialogs
  // use. When no answer is registered, kNotAnswered is turned into IDCANCEL, so a test that
  // answers nothing exercises the cancel path.
  int DoModal() {
    ui::ModalRequest q;
    q.kind = ui::ModalKind::Dialog;
    q.templateId = kStubTemplate;
    const int answer = ui::AskResponder(q);
    return answer == ui::kNotAnswered ? ui::IDCANCEL : answer;
  }
  // Fields that a row's setup lambda can write before the dialog is shown (the standard row sets
  // m_mode to 3). The engines in these tests never read them.
  int m_mode = 0;
  int m_nValue = 40;
};

// The expected bytes after Invert: each byte b becomes 255 - b, so 0x10 becomes 0xEF. The vector
// is taken by value, so the caller's copy keeps the earlier state for later comparisons.
std::vector<BYTE> Inverted(std::vector<BYTE> bytes) {
  for (BYTE& b : bytes) b = static_cast<BYTE>(255 - b);
  return bytes;
}

}  // namespace

class EffectFlowTest : public EffectCommandTest {
 protected:
  // Runs a row built inside a test straight through RunEffectCommand. Rows that are not in the
  // command table cannot be reached by Dispatch.
  void Run(const effects::EffectCommand& row) { effects::RunEffectCommand(*doc, row); }

  // A document at history position pos with last step `last`: last + 1
  // recorded steps (反転 and グレースケール in turn), then undos.
  void PrepareHistory(int pos, int last) {
    // The router is detached before doc is reset so that it never points at a destroyed document.
    // The frame's history list and the profile are cleared so that lines and the counter start
    // empty. For example, pos 1 and last 3 dispatches steps 0 to 3 (invert, grayscale, invert,
    // grayscale) and then undoes twice, from 3 to 2 and from 2 to 1. With last -1 nothing is
    // dispatched.
    ui::router().SetDocument(nullptr);
    doc.reset();
    frame->ClearHistory();
    profile.values.clear();
    ui::router().SetDocument(&MakeDocument());
    OpenPicture(7, 5, 3);
    for (int step = 0; step <= last; ++step) Dispatch(step % 2 ? kGrayscale : kInvert);
    for (int step = last; step > pos; --step) doc->OnEditUndo();
    // A failing ASSERT here returns only from this helper, not from the calling test.
    ASSERT_EQ(doc->m_nHistoryPos, pos);
    ASSERT_EQ(doc->m_nHistoryLast, last);
    // The log is cleared so that later checks see only the command under test.
    host.log.clear();
  }

  // Reads counter/temp_file with a default of -99. An unwritten value then cannot be mistaken for
  // any step number from -1 upward.
  int CounterInProfile() { return ui::GetProfileInt("counter", "temp_file", -99); }
};

// A new invert at position pos records step pos + 1 and discards every redo step after it. For {1,
// 3} the new step is 2: files 0 to 2 exist, file 3 is gone, and the lines read invert, grayscale,
// invert.
TEST_F(EffectFlowTest, HistoryCountersFollowTheTable) {
  const struct {
    int pos, last;
  } cases[] = {{-1, -1}, {0, 0}, {2, 2}, {0, 2}, {1, 3}, {2, 3}, {0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pos " << c.pos << " last " << c.last);
    PrepareHistory(c.pos, c.last);
    const std::vector<BYTE> before = PictureBytes(Image(), Image().pixels);
    ASSERT_TRUE(Dispatch(kInvert));

    const int step = c.pos + 1;
    EXPECT_EQ(doc->m_nHistoryPos, step);
    EXPECT_EQ(doc->m_nHistoryLast, step);
    EXPECT_EQ(CounterInProfile(), step);
    EXPECT_EQ(PictureBytes(Image(), Image().pixels), Inverted(before));
    EXPECT_EQ(HistoryFilePixels(step), LayerBytes(Image(), Image().pixels));
    // The loop runs up to the larger of step and c.last, so the file of every discarded redo step
    // is checked to be gone.
    for (int s = 0; s <= std::max(step, c.last); ++s) EXPECT_EQ(HistoryFileExists(s), s <= step) << "file " << s;
    const std::vector<std::string> lines = HistoryLines();
    ASSERT_EQ(static_cast<int>(lines.size()), step + 1);
    // The lines before the new step keep the alternating names that PrepareHistory produced.
    for (int s = 0; s < step; ++s) EXPECT_EQ(lines[s], s % 2 ? "グレースケール" : "反転");
    EXPECT_EQ(lines[step], "反転");
    EXPECT_EQ(frame->GetHistoryCurSel(), step);

    // Nothing is left to redo.
    host.messages.clear();
    // Because last now equals pos, redo must log exactly one message, the one saying it cannot
    // redo.
    doc->OnEditRedo();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "最新状態です。やり直せません。");
  }
}

// states[k] holds the layer bytes after step k. Starting at position 2, the moves 1, 0, 1, 2, 1
// give undo, undo, redo, redo, undo, so every move is possible and no message may appear.
TEST_F(EffectFlowTest, UndoAndRedoAfterThreeEffectsGiveBackTheExactBytes) {
  std::vector<std::vector<BYTE>> states;
  for (UINT id : {kInvert, kGrayscale, kInvert}) {
    Dispatch(id);
    states.push_back(LayerBytes(Image(), Image().pixels));
  }
  const int moves[] = {1, 0, 1, 2, 1};
  for (int target : moves) {
    if (target < doc->m_nHistoryPos) {
      doc->OnEditUndo();
    } else {
      doc->OnEditRedo();
    }
    ASSERT_EQ(doc->m_nHistoryPos, target);
    EXPECT_EQ(LayerBytes(Image(), Image().pixels), states[target]) << "step " << target;
    EXPECT_EQ(SelectedLine(), target == 1 ? "グレースケール" : "反転");
  }
  EXPECT_TRUE(host.messages.empty());
}

// An effect that fails for want of memory (refused, or out of memory in
// the engine) keeps the picture, the redo branch, the counters and the list.
TEST_F(EffectFlowTest, MemoryShortageKeepsTheRedoBranch) {
  // PrepareHistory(0, 2) leaves a redo branch of steps 1 and 2, which a failed effect must keep.
  PrepareHistory(0, 2);
  const std::vector<BYTE> before = LayerBytes(Image(), Image().pixels);
  const effects::EffectCommand refused =
      effects::EffectRow(5, "OnStubRefused", "スタブ").Engine([](CQvImage&) { return false; });
  // The return after the throw makes the lambda's return type bool, the same as the refused row,
  // instead of void.
  const effects::EffectCommand throwing = effects::EffectRow(6, "OnStubShort", "スタブ").Engine([](CQvImage&) {
    throw std::bad_alloc();
    return true;
  });
  for (const effects::EffectCommand* row : {&refused, &throwing}) {
    host.log.clear();
    Run(*row);
    // Each run, whether refused or thrown, must log the out-of-memory message exactly once.
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), std::string("message ") + res::effect::kOutOfMemoryMessage),
              1);
  }
  EXPECT_EQ(doc->m_nHistoryPos, 0);
  EXPECT_EQ(doc->m_nHistoryLast, 2);
  for (int s = 0; s <= 2; ++s) EXPECT_TRUE(HistoryFileExists(s));
  EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"反転", "グレースケール", "反転"}));
  EXPECT_EQ(SelectedLine(), "反転");
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), before);
  EXPECT_EQ(CounterInProfile(), 2);
}

// No dialog answer is registered, so StubDialog returns IDCANCEL. The row is run once under
// Standard and once under DialogFirstDisabled, which explains dialogsShown of 2.
// DialogFirstDisabled turns on the wait cursor and disables the frame before the dialog, so the
// last two checks show that cancelling undoes both.
TEST_F(EffectFlowTest, CancelKeepsTheRedoBranch) {
  PrepareHistory(0, 2);
  const std::vector<BYTE> before = LayerBytes(Image(), Image().pixels);
  const effects::EffectCommand row =
      effects::EffectRow(1, "OnStub", "スタブ").Dialog<StubDialog>().Engine([](CQvImage& img, const StubDialog&) {
        img.Invert();
      });
  for (effects::Flow flow : {effects::Flow::Standard, effects::Flow::DialogFirstDisabled}) {
    // Each flow gets its own copy of the row, so the shared row keeps its original flow.
    effects::EffectCommand r = row;
    r.flow = flow;
    Run(r);
  }
  EXPECT_EQ(dialogsShown, 2);
  EXPECT_EQ(doc->m_nHistoryPos, 0);
  EXPECT_EQ(doc->m_nHistoryLast, 2);
  for (int s = 0; s <= 2; ++s) EXPECT_TRUE(HistoryFileExists(s));
  EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"反転", "グレースケール", "反転"}));
  EXPECT_EQ(SelectedLine(), "反転");
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), before);
  EXPECT_EQ(CounterInProfile(), 2);
  EXPECT_TRUE(host.frameEnabled);
  EXPECT_EQ(host.waitCursorDepth, 0);
}

// What the user sees, in order, for each variant, answered OK and Cancel.
TEST_F(EffectFlowTest, EachVariantOrdersCursorFrameDialogAndMessages) {
  using effects::EffectRow;
  // The generic second parameter lets one engine serve rows whatever their dialog type is.
  const auto invert = [](CQvImage& img, const auto&) { img.Invert(); };
  const effects::EffectCommand standard =
      EffectRow(1, "OnStub", "スタブ").Dialog<StubDialog>([](StubDialog& d) { d.m_mode = 3; }).Engine(invert);
  const effects::EffectCommand noDialog =
      EffectRow(2, "OnStubNoDialog", "スタブ").Engine([](CQvImage& img) { img.Invert(); });
  const effects::EffectCommand firstDisabled =
      EffectRow(3, "OnStubFirst", "スタブ").Dialog<StubDialog>().DialogFirstDisabled().Engine(invert);
  const effects::EffectCommand colour = EffectRow(4, "OnStubColour", "スタブ")
                                            .ColourChooser("stub_color")
                                            .Engine([](CQvImage& img, const effects::ColourChooserDialog& c) {
                                              img.FillPixels(GetRValue(c.m_crColor), GetGValue(c.m_crColor),
                                                             GetBValue(c.m_crColor));
                                            });
  const effects::EffectCommand refused =
      EffectRow(5, "OnStubRefused", "スタブ").Variants(effects::kReFit).Engine([](CQvImage&) { return false; });

  // The tail that every case which reaches the engine logs: the command text, then the frame
  // re-enabled, then the cursor restored. join appends this tail to a case's leading entries.
  const std::vector<std::string> work = {"text スタブ", "frame on", "cursor off"};
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const struct {
    const char* name;
    const effects::EffectCommand* row;
    bool ok;
    std::vector<std::string> log;
    bool recorded;
  } cases[] = {
      {"standard", &standard, true, join({"dialog 9999", "cursor on", "frame off"}, work), true},
      {"standard cancelled", &standard, false, {"dialog 9999"}, false},
      {"no-dialog", &noDialog, true, join({"cursor on", "frame off"}, work), true},
      {"dialog-first-disabled", &firstDisabled, true, join({"cursor on", "frame off", "dialog 9999"}, work), true},
      {"dialog-first-disabled cancelled",
       &firstDisabled,
       false,
       {"cursor on", "frame off", "dialog 9999", "frame on", "cursor off"},
       false},
      {"colour-chooser", &colour, true, join({"cursor on", "frame off", "colour"}, work), true},
      {"colour-chooser cancelled",
       &colour,
       false,
       {"cursor on", "frame off", "colour", "frame on", "cursor off"},
       false},
      {"refused for want of memory",
       &refused,
       true,
       {"cursor on", "frame off", "text スタブ", std::string("message ") + res::effect::kOutOfMemoryMessage,
        "frame on", "cursor off"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.log.clear();
    // answerColour controls the colour chooser's answer and colourAnswer is the colour it picks.
    // The stub dialog is answered only in OK cases; otherwise it gets kNotAnswered and cancels.
    // dialogAnswers is cleared at the end of each case so that no answer carries over to the next
    // one.
    answerColour = c.ok;
    colourAnswer = 0x00336699;
    if (c.ok) AnswerDialog(kStubTemplate, nullptr);
    // last is taken per case because each recorded case advances the history of the same document.
    const int last = doc->m_nHistoryLast;
    const std::vector<BYTE> before = LayerBytes(Image(), Image().pixels);
    Run(*c.row);
    EXPECT_EQ(host.log, c.log);
    EXPECT_EQ(doc->m_nHistoryLast, c.recorded ? last + 1 : last);
    if (!c.recorded) {
      EXPECT_EQ(LayerBytes(Image(), Image().pixels), before);
    }
    // None of these flows may leave a base layer behind.
    EXPECT_EQ(Image().basePixels, nullptr);
    EXPECT_TRUE(host.frameEnabled);
    EXPECT_EQ(host.waitCursorDepth, 0);
    dialogAnswers.clear();
  }
  // The colour chooser opened with the stored colour (white the first time)
  // and stored the chosen one at once; the engine got it.
  EXPECT_EQ(presetColour, 0x00336699u);
  EXPECT_EQ(ui::GetProfileInt("color", "stub_color", 0), 0x00336699);
}

// A fresh fixture has no stored colour, so the chooser must start from white, 0x00FFFFFF. The
// answer 0x00102030 has R in its low byte, so R = 0x30, G = 0x20 and B = 0x10. The pixels are
// stored blue first, which gives p[0] = 0x10 and p[2] = 0x30.
TEST_F(EffectFlowTest, ColourChooserStartsFromWhiteAndEngineGetsTheChoice) {
  const effects::EffectCommand colour =
      effects::EffectRow(4, "OnStubColour", "スタブ")
          .ColourChooser("stub_color")
          .Engine([](CQvImage& img, const effects::ColourChooserDialog& c) {
            img.FillPixels(GetRValue(c.m_crColor), GetGValue(c.m_crColor), GetBValue(c.m_crColor));
          });
  AnswerColour(0x00102030);
  Run(colour);
  EXPECT_EQ(presetColour, 0x00FFFFFFu);
  const BYTE* p = Image().pixels;
  EXPECT_EQ(p[0], 0x10);  // blue
  EXPECT_EQ(p[1], 0x20);
  EXPECT_EQ(p[2], 0x30);  // red
}

// The progress is first left at 1000 out of 1000. Each run must reset it, ending with a range of
// twice the height and a position at the height, regardless of the earlier values or of the
// previous run.
TEST_F(EffectFlowTest, ProgressStartsAtZeroForEveryCommand) {
  host.progress.SetRange(0, 1000);
  host.progress.SetPos(1000);
  for (int run = 0; run < 2; ++run) {
    Dispatch(kInvert);
    EXPECT_EQ(host.progress.High(), 2 * Image().height);
    EXPECT_EQ(host.progress.Pos(), Image().height) << "run " << run;
  }
}

// The dialog is answered, so any flow that got as far as the dialog would raise dialogsShown. A
// count of 0 and an empty log show that both the busy flag and the absence of an image stop the
// command before anything happens. This holds for both id dispatch and a direct run.
TEST_F(EffectFlowTest, NothingHappensWithoutAnImageOrWhileBusy) {
  const effects::EffectCommand standard =
      effects::EffectRow(1, "OnStub", "スタブ").Dialog<StubDialog>().Engine([](CQvImage& img, const StubDialog&) {
        img.Invert();
      });
  AnswerDialog(kStubTemplate, nullptr);
  doc->m_bBusy = 1;
  const std::vector<BYTE> before = LayerBytes(Image(), Image().pixels);
  Dispatch(kInvert);
  Run(standard);
  EXPECT_EQ(LayerBytes(Image(), Image().pixels), before);
  doc->m_bBusy = 0;
  delete doc->m_pImage;
  doc->m_pImage = nullptr;
  Dispatch(kInvert);
  Run(standard);
  EXPECT_EQ(dialogsShown, 0);
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(doc->m_nHistoryLast, -1);
  EXPECT_TRUE(HistoryLines().empty());
}

TEST_F(EffectFlowTest, UnwritableHistoryFileRecordsNoStep) {
  PrepareHistory(0, 2);
  // Step 1's name is taken by a folder that cannot be removed (it holds a
  // file), so the redo cut-off leaves it and the new step's file cannot be
  // written.
  const QString blocked = QString::fromStdString(doc->GetHistoryFileName(1));
  // The regular file of step 1 is removed first so that mkpath can create a folder with its name.
  // The file inside the folder keeps it from being removed.
  ASSERT_TRUE(QFile::remove(blocked));
  ASSERT_TRUE(QDir().mkpath(blocked + "/inside"));
  const std::vector<BYTE> before = PictureBytes(Image(), Image().pixels);
  ASSERT_TRUE(Dispatch(kInvert));

  EXPECT_EQ(host.log, (std::vector<std::string>{"cursor on", "frame off", "text 反転",
                                                 std::string("message ") + kSaveFailed, "frame on", "cursor off"}));
  // The step is not recorded; the redo steps cut before the save stay cut;
  // the picture keeps the effect.
  EXPECT_EQ(doc->m_nHistoryPos, 0);
  // The cut of steps 1 and 2 happened before the save failed, so last falls to 0 while the profile
  // counter keeps its earlier value of 2.
  EXPECT_EQ(doc->m_nHistoryLast, 0);
  EXPECT_EQ(CounterInProfile(), 2);
  EXPECT_EQ(HistoryLines(), std::vector<std::string>{"反転"});
  EXPECT_EQ(SelectedLine(), "反転");
  EXPECT_FALSE(HistoryFileExists(2));
  EXPECT_EQ(PictureBytes(Image(), Image().pixels), Inverted(before));
  EXPECT_TRUE(host.frameEnabled);
  EXPECT_EQ(host.waitCursorDepth, 0);

  // Once the name is free again the next effect records step 1.
  ASSERT_TRUE(QDir(blocked).removeRecursively());
  Dispatch(kGrayscale);
  EXPECT_EQ(doc->m_nHistoryLast, 1);
  EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"反転", "グレースケール"}));
  EXPECT_EQ(HistoryFilePixels(1), LayerBytes(Image(), Image().pixels));
}

// At 300 by 200 the fixture's picture fits at a scale of 1 or more, so no notice is shown. The 900
// by 700 picture fits below 1. After that run the view is at 1:1 and no longer fitted, so a third
// run asks nothing.
TEST_F(EffectFlowTest, ActualSizeAsksOnceThenNeverAtOneToOne) {
  const effects::EffectCommand print = effects::EffectRow(6, "OnStubPrint", "スタブ")
                                           .Variants(effects::kActualSize)
                                           .Engine([](CQvImage& img) { img.Invert(); });
  const std::string notice = std::string("message ") + res::effect::kActualSizeNotice;
  CSorrelinView* view = g_pMainView;
  ASSERT_NE(view, nullptr);
  view->resize(300, 200);

  // Fitted at a scale of 1 or more: no message.
  view->m_bFit = true;
  view->UpdateFitScale();
  ASSERT_GE(view->m_fScale, 1.0f);
  Run(print);
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), notice), 0);

  // Fitted below 1: the message after the frame is enabled, then 1:1.
  OpenPicture(900, 700);
  view->UpdateFitScale();
  ASSERT_LT(view->m_fScale, 1.0f);
  host.log.clear();
  Run(print);
  // The last three log entries show that the notice comes after the frame is re-enabled and before
  // the cursor is restored.
  EXPECT_EQ(std::vector<std::string>(host.log.end() - 3, host.log.end()),
            (std::vector<std::string>{"frame on", notice, "cursor off"}));
  EXPECT_FALSE(view->m_bFit);
  EXPECT_EQ(view->m_fScale, 1.0f);
  host.log.clear();
  Run(print);
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), notice), 0);
}

// The engine frees the layer before changing the size, so that AllocLayer sizes the new layer for
// four times the width and height. Re-fitting must then measure a scale one quarter of the earlier
// one. It must also switch the view from DISPLAY_BASE to DISPLAY_COMPOSITE and still record the
// step as step 0.
TEST_F(EffectFlowTest, ReFitMeasuresTheMainViewAgain) {
  CSorrelinView* view = g_pMainView;
  view->resize(300, 200);
  view->m_bFit = true;
  view->UpdateFitScale();
  const float before = view->m_fScale;
  const effects::EffectCommand grow =
      effects::EffectRow(7, "OnStubGrow", "スタブ").Variants(effects::kReFit).Engine([](CQvImage& img) {
        CQvImage::FreeLayer(img.pixels);
        img.width *= 4;
        img.height *= 4;
        img.pixels = img.AllocLayer(true);
      });
  view->m_nDisplayMode = DISPLAY_BASE;
  Run(grow);
  EXPECT_FLOAT_EQ(view->m_fScale, before / 4);
  EXPECT_EQ(view->m_nDisplayMode, DISPLAY_COMPOSITE);
  EXPECT_EQ(doc->m_nHistoryLast, 0);
}

// Composition mode's image: base (the earlier state), over, mask.
class CompositionFlowTest : public EffectFlowTest {
 protected:
  // Fills base with i * 7 and over with i * 11, truncated to a byte, so the two layers differ from
  // each other and from the picture. For example, at i = 40 base holds 24 and over holds 184.
  void GiveLayers() {
    Image().basePixels = Image().AllocLayer(false);
    Image().overPixels = Image().AllocLayer(false);
    Image().maskPixels = Image().AllocLayer(true);
    for (long long i = 0; i < Image().LayerBytes(); ++i) {
      Image().basePixels[i] = static_cast<BYTE>(i * 7);
      Image().overPixels[i] = static_cast<BYTE>(i * 11);
    }
  }
};

// Heights(10) is expected to set the progress range to ten times the height. After the run the
// mask is all 255, the base layer is freed, and history step 0 holds the inverted pixels.
TEST_F(CompositionFlowTest, WithTextsSavesTheBaseFillsTheMaskAndRecordsALine) {
  const effects::EffectCommand row = effects::EffectRow(8, "OnStubCompose", "ぶれ")
                                         .Range(effects::Heights(10))
                                         .Composition()
                                         .Engine([](CQvImage& img) { img.Invert(); });
  // Without a base layer: nothing.
  Run(row);
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(doc->m_nHistoryLast, -1);

  GiveLayers();
  const std::vector<BYTE> base = LayerBytes(Image(), Image().basePixels);
  const std::vector<BYTE> pixels = PictureBytes(Image(), Image().pixels);
  Run(row);
  std::vector<std::string> texts;
  for (const std::string& e : host.log)
    if (e.rfind("text ", 0) == 0) texts.push_back(e.substr(5));
  EXPECT_EQ(texts, (std::vector<std::string>{"ぶれ　：　編集の準備をしています。", "ぶれ　：　マスクを初期化しています。", "ぶれ",
                                             "ぶれ　：　表示を更新しています。"}));
  EXPECT_EQ(host.progress.High(), 10 * Image().height);
  EXPECT_EQ(Image().basePixels, nullptr);
  EXPECT_EQ(PictureBytes(Image(), Image().maskPixels), std::vector<BYTE>(pixels.size(), 255));
  EXPECT_EQ(PictureBytes(Image(), Image().pixels), Inverted(pixels));
  EXPECT_EQ(HistoryFilePixels(0), LayerBytes(Image(), Image().pixels));
  EXPECT_EQ(HistoryLines(), std::vector<std::string>{"ぶれ"});
  EXPECT_EQ(SelectedLine(), "ぶれ");
  // The scratch file holds the base layer's rows.
  std::ifstream scratch(doc->GetHistoryFileName(-1), std::ios::binary);
  EXPECT_EQ(std::vector<BYTE>((std::istreambuf_iterator<char>(scratch)), std::istreambuf_iterator<char>()), base);
  EXPECT_TRUE(host.frameEnabled);
  EXPECT_EQ(host.waitCursorDepth, 0);
}

// A silent step has no line, yet undo and redo still find every step's line.
TEST_F(CompositionFlowTest, SilentStepsStayAddressableByStepNumber) {
  // Step 1 is silent, so the list holds no line for it. Selection by step number must skip over
  // it: step 1 selects nothing, while steps 0 and 2 select their own lines.
  const effects::EffectCommand silent =
      effects::EffectRow(9, "OnStubSilent", "").CompositionSilent().Engine([](CQvImage& img) {
        img.ChangeCMYToOver(10, 20, 30);
      });
  Dispatch(kInvert);  // step 0
  GiveLayers();
  host.log.clear();
  Run(silent);  // step 1, no line, no text
  // No log entry may start with "text ".
  for (const std::string& e : host.log) EXPECT_NE(e.rfind("text ", 0), 0u) << e;
  EXPECT_EQ(doc->m_nHistoryLast, 1);
  // The counter of 1 shows that the silent step is still counted as a step.
  EXPECT_EQ(CounterInProfile(), 1);
  Dispatch(kGrayscale);  // step 2
  EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"反転", "グレースケール"}));
  EXPECT_EQ(SelectedLine(), "グレースケール");

  // After this added line the list indices no longer equal step numbers. The current selection of
  // 2 is a list index, while step 2's file is checked by step number.
  frame->AddHistoryText("ファイルを開く ( b.jpg )");
  doc->OnEditUndo();
  EXPECT_EQ(SelectedLine(), "");  // step 1 has no line
  doc->OnEditUndo();
  EXPECT_EQ(SelectedLine(), "反転");
  doc->OnEditRedo();
  doc->OnEditRedo();
  EXPECT_EQ(SelectedLine(), "グレースケール");

  // Cutting off steps 1 and 2 removes exactly the line of step 2.
  doc->OnEditUndo();
  doc->OnEditUndo();
  Dispatch(kInvert);
  EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"ファイルを開く ( b.jpg )", "反転", "反転"}));
  EXPECT_EQ(SelectedLine(), "反転");
  EXPECT_EQ(frame->GetHistoryCurSel(), 2);
  EXPECT_FALSE(HistoryFileExists(2));
}

// Without an over layer the tool does nothing at all. With one, it changes only the over layer and
// switches the view to DISPLAY_OVER. It adds neither a history step nor a line, yet it still
// restores the cursor and the frame.
TEST_F(CompositionFlowTest, LayerToolNeedsItsLayerAndRecordsNothing) {
  const effects::EffectCommand tool =
      effects::EffectRow(10, "OnStubOver", "")
          .LayerTool(effects::kNeedsOver, effects::LayerRepaint::VisibleImage, DISPLAY_OVER)
          .Engine([](CQvImage& img) { img.ChangeOverRGB(100, 50, 200); });
  Run(tool);  // no over layer
  EXPECT_TRUE(host.log.empty());
  GiveLayers();
  const std::vector<BYTE> over = LayerBytes(Image(), Image().overPixels);
  Run(tool);
  EXPECT_NE(LayerBytes(Image(), Image().overPixels), over);
  EXPECT_EQ(g_pMainView->m_nDisplayMode, DISPLAY_OVER);
  EXPECT_EQ(doc->m_nHistoryLast, -1);
  EXPECT_TRUE(HistoryLines().empty());
  EXPECT_EQ(host.waitCursorDepth, 0);
  EXPECT_TRUE(host.frameEnabled);
}
