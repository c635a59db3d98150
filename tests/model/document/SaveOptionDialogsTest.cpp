// The JPEG, PNG and TIFF option dialogs, answered through the modal
// responder: what each opens with, what it answers for each choice, Cancel,
// and a save of the image running through them and the kit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "model/document/CJpegSaveDlg.h"
#include "model/document/CPngSaveDlg.h"
#include "model/document/CTiffSaveDlg.h"
#include "model/document/SaveOptionDialogs.h"
#include "model/image/CQvImage.h"
#include "model/image/KitBinding.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TestHost.h"

namespace {

// Answers the one dialog expected with `act`, recording what it saw.
struct DialogScript {
  int expectedTemplate = 0;
  std::function<int(ui::DialogControls&)> act;
  int seenTemplate = 0;
  int asked = 0;
};

// The responder captures `script` by reference, so the script has to outlive the `ScopedResponder`
// that holds it. The value returned by `act` becomes the result of the dialog.
ui::ModalResponder Respond(DialogScript& script) {
  return [&script](ui::ModalRequest& q) {
    // Requests that are not dialogs get `IDCANCEL` and are not counted, so `asked` counts dialogs
    // only.
    if (q.kind != ui::ModalKind::Dialog) return ui::IDCANCEL;
    ++script.asked;
    script.seenTemplate = q.templateId;
    return script.act(*q.dialog);
  };
}

}  // namespace

TEST(SaveOptionDialogs, TemplatesCarryTheirIdsCaptionsAndSizes) {
  struct Case {
    const res::DialogTemplate& tpl;
    int id;
    const char* caption;
    int cx, cy;
  };
  // The ids 167, 168 and 169 are the template ids that the later tests expect to find in
  // `seenTemplate`.
  for (const Case& c : {Case{kJpegSaveTemplate, 167, "Jpeg形式で保存", 195, 110},
                        Case{kTiffSaveTemplate, 168, "TIFF形式で保存", 186, 89},
                        Case{kPngSaveTemplate, 169, "PNG形式で保存", 134, 61}}) {
    EXPECT_EQ(c.tpl.id, c.id);
    EXPECT_EQ(c.tpl.caption, c.caption);
    EXPECT_EQ(c.tpl.rect.cx, c.cx);
    EXPECT_EQ(c.tpl.rect.cy, c.cy);
  }
}

TEST(SaveOptionDialogs, JpegOpensAtSeventyFiveAndShowsTheSliderPosition) {
  SaveOptionDialogs dialogs;
  struct Case {
    const char* name;
    int slider;  // -1: untouched
    bool tick;
    int quality;
    BOOL progressive;
    const char* shown;
  };
  // Without a touch the answer is 75. Slider 0 with box 1192 ticked answers quality 0 and `TRUE`.
  // Slider 100 answers 100.
  for (const Case& c : {Case{"untouched", -1, false, 75, FALSE, "75"},
                        Case{"left end, progressive", 0, true, 0, TRUE, "0"},
                        Case{"right end", 100, false, 100, FALSE, "100"}}) {
    std::string opened, shown;
    // Item 1055 is read before and after the slider moves: `opened` checks the starting text and
    // `shown` checks that the text follows the slider.
    DialogScript script{167, [&](ui::DialogControls& d) {
                          opened = d.GetDlgItemText(1055);
                          if (c.slider >= 0) d.SetTrackbarPos(1066, c.slider);
                          if (c.tick) d.CheckDlgButton(1192, 1);
                          shown = d.GetDlgItemText(1055);
                          return ui::IDOK;
                        }};
    // The responder is declared inside the loop, so each case installs its own script and removes
    // it at the end of the iteration.
    ui::ScopedResponder responder(Respond(script));
    // The out-parameters start at -1 so that a value `AskJpeg` never wrote fails the comparisons.
    int quality = -1;
    BOOL progressive = -1;
    ASSERT_TRUE(dialogs.AskJpeg(quality, progressive)) << c.name;
    EXPECT_EQ(script.seenTemplate, 167);
    EXPECT_EQ(opened, "75") << c.name;
    EXPECT_EQ(shown, c.shown) << c.name;
    EXPECT_EQ(quality, c.quality) << c.name;
    EXPECT_EQ(progressive, c.progressive) << c.name;
  }
}

TEST(SaveOptionDialogs, PngAndTiffAnswerTheirChoices) {
  SaveOptionDialogs dialogs;
  // Box 1192 opens unticked each time, and `interlace` comes back equal to the tick that was set.
  for (int tick : {0, 1}) {
    DialogScript script{169, [&](ui::DialogControls& d) {
                          EXPECT_EQ(d.IsDlgButtonChecked(1192), 0);  // opens unticked
                          d.CheckDlgButton(1192, tick);
                          return ui::IDOK;
                        }};
    ui::ScopedResponder responder(Respond(script));
    BOOL interlace = -1;
    ASSERT_TRUE(dialogs.AskPng(interlace));
    EXPECT_EQ(script.seenTemplate, 169);
    EXPECT_EQ(interlace, tick);
  }
  struct Case {
    int button;  // 0: none
    int choice;
  };
  // Neither button opens checked. No button answers -1, button 1059 answers 0 and button 1060
  // answers 1.
  for (const Case& c : {Case{0, -1}, {1059, 0}, {1060, 1}}) {
    DialogScript script{168, [&](ui::DialogControls& d) {
                          EXPECT_EQ(d.IsDlgButtonChecked(1059) + d.IsDlgButtonChecked(1060), 0);
                          if (c.button) d.CheckDlgButton(c.button, 1);
                          return ui::IDOK;
                        }};
    ui::ScopedResponder responder(Respond(script));
    // `choice` starts at -2 so that the -1 answer can be told apart from a value that was never
    // written.
    int choice = -2;
    ASSERT_TRUE(dialogs.AskTiff(choice));
    EXPECT_EQ(script.seenTemplate, 168);
    EXPECT_EQ(choice, c.choice) << c.button;
  }
}

TEST(SaveOptionDialogs, CancelAnswersFalse) {
  SaveOptionDialogs dialogs;
  // One script serves all three dialogs. When `asked` reaches 3, each `Ask` call has shown its
  // dialog before it returned false.
  DialogScript script{0, [](ui::DialogControls&) { return ui::IDCANCEL; }};
  ui::ScopedResponder responder(Respond(script));
  int quality = 0, choice = 0;
  BOOL flag = 0;
  EXPECT_FALSE(dialogs.AskJpeg(quality, flag));
  EXPECT_FALSE(dialogs.AskPng(flag));
  EXPECT_FALSE(dialogs.AskTiff(choice));
  EXPECT_EQ(script.asked, 3);
}

// The whole chain: the image's save asks the installed dialogs, then writes
// through the kit; a cancelled dialog writes nothing.
TEST(SaveOptionDialogs, ImageSaveRunsTheDialogAndWritesThroughTheKit) {
  // The saves below need the kit loaded from the build's `lib` folder. The assertion stops the
  // test early if the handle is still null.
  LoadIk5Libraries(std::string(ZANTHORP_BUILD_DIR) + "/lib");
  ASSERT_NE(g_hImageKit, nullptr);
  SaveOptionDialogs::Install(nullptr);
  ui::TestHost host;

  CQvImage img(5, 3, 10, 200, 30);
  img.BackupPixels();
  // The swap moves the layer left in `basePixels` into `pixels`. The readback below checks those
  // filled bytes, 10 and 200.
  std::swap(img.pixels, img.basePixels);
  ASSERT_NE(img.pixels, nullptr);
  // `mkdtemp` overwrites the `XXXXXX` in place, so `pattern` then holds the folder's name.
  char pattern[] = "/tmp/zanthorp-dlg-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string tif = folder + "/a.tif";
  const std::string jpg = folder + "/a.jpg";

  // Button 1060 gives choice 1, as in the TIFF cases above.
  DialogScript packBits{168, [](ui::DialogControls& d) {
                          d.CheckDlgButton(1060, 1);
                          return ui::IDOK;
                        }};
  {
    ui::ScopedResponder responder(Respond(packBits));
    // Format index 3 asks for template 168. Index 0, used in the JPEG save below, asks for
    // template 167.
    EXPECT_TRUE(img.SaveImage(tif.c_str(), 3));
  }
  EXPECT_EQ(packBits.seenTemplate, 168);
  CQvImage back;
  ASSERT_TRUE(back.LoadImageFile(tif.c_str()));
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.pixels[2], 10);  // red of the first pixel
  // Green is stored as byte 1, and the image was built with green 200.
  EXPECT_EQ(back.pixels[1], 200);

  DialogScript cancel{167, [](ui::DialogControls&) { return ui::IDCANCEL; }};
  {
    ui::ScopedResponder responder(Respond(cancel));
    // A cancelled dialog makes `SaveImage` return false, and no file is created.
    EXPECT_FALSE(img.SaveImage(jpg.c_str(), 0));
  }
  EXPECT_EQ(cancel.seenTemplate, 167);
  EXPECT_FALSE(std::filesystem::exists(jpg));

  // The asker is cleared so later tests do not run these dialogs, and then the temporary folder is
  // deleted.
  SetSaveOptionsAsker(nullptr);
  std::filesystem::remove_all(folder);
}
