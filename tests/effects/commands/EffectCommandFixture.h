// The fixture every effect command test starts from: the document's sandbox
// (a temporary directory that holds its history folder, an in-memory
// profile), a host that logs what the user would see, the frame with its
// views and history list, and a document with a small picture. Commands are
// dispatched by id through the command router; their dialogs are answered
// through the modal responder.
//
//   TEST_F(EffectCommandTest, Something) {
//     AnswerDialog(143, [](ui::DialogControls& d) { d.SetTrackbarPos(1066, 20); });
//     Dispatch(32834);
//     ...
//   }
//
// ExpectCommandMatchesEngine (below) is the test every command row needs:
// the command against its documented engine call on a copy of the picture.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CMainFrame.h"
#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "platform/ui/Commands.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Profile.h"
#include "platform/ui/TestHost.h"
#include "tests/model/document/DocumentFixture.h"
#include "views/CSorrelinView.h"

// A test host that also keeps, in order, what the user sees change: the
// wait cursor coming and going, the frame being disabled and enabled again,
// message boxes, dialogs and status texts ("cursor on", "frame off",
// "message <text>", "dialog <template>", "text <text>", ...). Row-by-row
// repeats inside a long operation log nothing once the state is reached.
class LoggingHost : public ui::TestHost {
 public:
  void BeginWaitCursor() override {
    if (waitCursorDepth == 0) log.push_back("cursor on");
    TestHost::BeginWaitCursor();
  }
  void EndWaitCursor() override {
    TestHost::EndWaitCursor();
    if (waitCursorDepth == 0) log.push_back("cursor off");
  }
  void EnableFrame(bool enable) override {
    if (enable != frameEnabled) log.push_back(enable ? "frame on" : "frame off");
    TestHost::EnableFrame(enable);
  }
  int MessageBox(const std::string& text, unsigned type, const std::string& caption) override {
    log.push_back("message " + text);
    return TestHost::MessageBox(text, type, caption);
  }
  void SetOperationText(const std::string& text) override {
    log.push_back("text " + text);
    TestHost::SetOperationText(text);
  }

  std::vector<std::string> log;
};

// The picture's bytes: every byte of the layer, padding included.
inline std::vector<BYTE> LayerBytes(const CQvImage& img, const BYTE* layer) {
  if (!layer) return {};
  return std::vector<BYTE>(layer, layer + img.LayerBytes());
}

// The pixel bytes of a layer row by row, without the rows' padding.
inline std::vector<BYTE> PictureBytes(const CQvImage& img, const BYTE* layer) {
  std::vector<BYTE> bytes;
  if (!layer) return bytes;
  for (int y = 0; y < img.height; ++y) {
    const BYTE* row = layer + y * img.Stride();
    bytes.insert(bytes.end(), row, row + 3 * img.width);
  }
  return bytes;
}

// A w x h picture whose bytes (padding too) come from a small generator, so
// every channel takes many values and neighbours differ.
inline CQvImage* MakeTestPicture(int width, int height, unsigned seed = 1) {
  auto* img = new CQvImage();
  img->width = width;
  img->height = height;
  img->bytesPerPixel = 3;
  img->pixels = img->AllocLayer(false);
  unsigned state = seed * 2654435761u + 12345u;
  for (long long i = 0; i < img->LayerBytes(); ++i) {
    state = state * 1103515245u + 12345u;
    img->pixels[i] = static_cast<BYTE>(state >> 16);
  }
  return img;
}

// A dialog answer that clicks the buttons, then sets the sliders to their
// positions ({id, position}).
inline std::function<void(ui::DialogControls&)> SetControls(std::vector<std::pair<int, int>> positions,
                                                            std::vector<int> clicks = {}) {
  return [positions, clicks](ui::DialogControls& d) {
    for (int id : clicks) d.ClickDlgButton(id);
    for (const auto& [id, position] : positions) d.SetTrackbarPos(id, position);
  };
}

// The sandbox of DocumentTest (temporary directory, memory profile) with a
// logging host over its test host.
class EffectCommandTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    frame = std::make_unique<CMainFrame>();
    ASSERT_TRUE(frame->LoadFrame());
    MakeDocument();
    ui::router().SetDocument(doc.get());
    ui::SetModalResponder([this](ui::ModalRequest& q) { return Respond(q); });
    OpenPicture(7, 5);
    host.log.clear();
  }

  void TearDown() override {
    ui::SetModalResponder(nullptr);
    ui::router().SetDocument(nullptr);
    DocumentTest::TearDown();
    frame.reset();
  }

  // Gives the document a new w x h picture (as the open command would:
  // the history counters and lines stay).
  void OpenPicture(int width, int height, unsigned seed = 1) {
    delete doc->m_pImage;
    doc->m_pImage = MakeTestPicture(width, height, seed);
  }
  CQvImage& Image() { return *doc->m_pImage; }

  // Sends the command id along the route, as a menu item would without its
  // update check; true when some target handles the id.
  bool Dispatch(UINT id) { return ui::router().Execute(id); }

  // The next dialog with this template is answered: set(controls) runs on
  // the open dialog, then `result` is returned (IDOK runs its validation).
  // Dialogs and colour choosers without an answer are cancelled.
  void AnswerDialog(int templateId, std::function<void(ui::DialogControls&)> set, int result = ui::IDOK) {
    dialogAnswers.push_back({templateId, std::move(set), result});
  }
  // Colour choosers answer OK with this colour (0x00BBGGRR).
  void AnswerColour(COLORREF colour) {
    colourAnswer = colour;
    answerColour = true;
  }

  int Respond(ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::Dialog) {
      ++dialogsShown;
      host.log.push_back("dialog " + std::to_string(q.templateId));
      for (auto it = dialogAnswers.begin(); it != dialogAnswers.end(); ++it) {
        if (it->templateId != q.templateId) continue;
        const DialogAnswer answer = *it;
        dialogAnswers.erase(it);
        if (answer.set && q.dialog) answer.set(*q.dialog);
        return answer.result;
      }
      return ui::IDCANCEL;
    }
    if (q.kind == ui::ModalKind::Colour) {
      ++dialogsShown;
      host.log.push_back("colour");
      presetColour = q.colour;
      if (!answerColour) return ui::IDCANCEL;
      q.colour = colourAnswer;
      return ui::IDOK;
    }
    return ui::kNotAnswered;
  }

  // The history list's lines, top first, and the selected line (-1: none).
  std::vector<std::string> HistoryLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < frame->GetHistoryCount(); ++i) lines.push_back(frame->GetHistoryItemText(i));
    return lines;
  }
  std::string SelectedLine() const {
    const int sel = frame->GetHistoryCurSel();
    return sel < 0 ? std::string() : frame->GetHistoryItemText(sel);
  }
  bool HistoryFileExists(int step) const;
  // The pixels a history file holds (after its 8-byte header).
  std::vector<BYTE> HistoryFilePixels(int step) const;

  // The documented engine call on a copy of the picture: base := pixels,
  // the call, base freed, as the standard flow does.
  struct EngineCase {
    UINT id;
    const char* text;  // operation text and history line
    int heights;       // progress range in image heights
    int templateId;    // the dialog's template, 0 for none
    std::function<void(ui::DialogControls&)> set;  // dialog controls before OK
    std::function<void(CQvImage&)> engine;         // the documented call
    int range = 0;  // the progress range when it is not `heights` image heights
    bool chooser = false;  // the colour chooser is asked (AnswerColour) instead of a dialog
  };
  // Dispatches the case's command (answering its dialog) on the fixture's
  // picture and checks, against the engine call on a copy: every byte of
  // the pixels, the size, the new history step and its line, the operation
  // text and the progress range.
  void ExpectCommandMatchesEngine(const EngineCase& c);

  LoggingHost host;  // installed over the sandbox's plain test host
  std::unique_ptr<CMainFrame> frame;

  struct DialogAnswer {
    int templateId;
    std::function<void(ui::DialogControls&)> set;
    int result;
  };
  std::vector<DialogAnswer> dialogAnswers;
  bool answerColour = false;
  COLORREF colourAnswer = 0;
  COLORREF presetColour = 0;
  int dialogsShown = 0;
};
