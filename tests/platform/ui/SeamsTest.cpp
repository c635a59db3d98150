// The pure seams: profile, recent files, choosers, responder, timers, units.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <string>

#include "platform/ui/Choosers.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Profile.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/Timers.h"

TEST(Profile, DefaultsRoundTripAndIntegerStrings) {
  ui::MemoryProfile memory;
  ui::SetProfile(&memory);
  EXPECT_EQ(ui::GetProfileInt("c_limit_distance", "c_limit_distance", 10), 10);
  EXPECT_EQ(ui::GetProfileString("view", "sFit", "none"), "none");
  ui::WriteProfileInt("color", "back_color", 0x00FF8040);
  ui::WriteProfileString("view", "sFit", "TRUE");
  EXPECT_EQ(ui::GetProfileInt("color", "back_color", 0), 0x00FF8040);
  EXPECT_EQ(ui::GetProfileString("view", "sFit"), "TRUE");
  // A string that is not a whole number reads as the default integer.
  EXPECT_EQ(ui::GetProfileInt("view", "sFit", -1), -1);
  ui::SetProfile(nullptr);
  EXPECT_EQ(ui::InstalledProfile(), nullptr);
}

TEST(Profile, ValuesReadBackInsideTheirRanges) {
  ui::MemoryProfile memory;
  ui::SetProfile(&memory);
  // A hand-edited or damaged file: every stored text against the range
  // 1 .. 50 (default 10) and as a colour (default 0x123456).
  const struct {
    const char* stored;  // nullptr: no value
    int inRange;
    COLORREF colour;
  } cases[] = {
      {nullptr, 10, 0x123456},
      {"7", 7, 7},
      {" 50 ", 50, 50},
      {"2147483647", 50, 0xFFFFFF},
      {"-2147483648", 1, 0},
      {"0", 1, 0},
      {"-1", 1, 0xFFFFFF},
      {"16777216", 50, 0},           // a byte above the colour's three
      {"99999999999999", 10, 0x123456},  // no int
      {"1e3", 10, 0x123456},
      {"garbage", 10, 0x123456},
      {"", 10, 0x123456},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    memory.values.clear();
    if (c.stored) memory.WriteString("s", "k", c.stored);
    EXPECT_EQ(ui::GetProfileIntInRange("s", "k", 10, 1, 50), c.inRange);
    EXPECT_EQ(ui::GetProfileColour("s", "k", 0x123456), c.colour);
  }
  ui::SetProfile(nullptr);
}

TEST(RecentFiles, NewestFirstLimitedAndPersisted) {
  ui::MemoryProfile memory;
  ui::SetProfile(&memory);
  ui::RecentFileList list(4);
  for (const char* f : {"/a.srl", "/b.srl", "/c.srl", "/d.srl", "/e.srl", "/c.srl"}) list.Add(f);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/c.srl", "/e.srl", "/d.srl", "/b.srl"}));
  list.WriteList();
  EXPECT_EQ(ui::GetProfileString("Recent File List", "File1"), "/c.srl");
  EXPECT_EQ(ui::GetProfileString("Recent File List", "File4"), "/b.srl");

  list.Remove(0);
  list.WriteList();  // the freed slot is removed, not left stale
  EXPECT_EQ(ui::GetProfileString("Recent File List", "File4", "gone"), "gone");

  ui::RecentFileList again(4);
  again.ReadList();
  EXPECT_EQ(again.Entries(), (std::vector<std::string>{"/e.srl", "/d.srl", "/b.srl"}));
  ui::SetProfile(nullptr);
}

TEST(Choosers, FilterStringsBecomeCaseInsensitiveQtFilters) {
  const auto filters = ui::ParseFilterString("Jpegファイル(*.jpg,*jpeg)|*.jp*g||");
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0].label, "Jpegファイル(*.jpg,*jpeg)");
  EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.jp*g"}));
  EXPECT_EQ(ui::QtNameFilters("Jpegファイル(*.jpg,*jpeg)|*.jp*g||"),
            (std::vector<std::string>{"Jpegファイル(*.jpg,*jpeg) (*.[jJ][pP]*[gG])"}));

  const auto two = ui::QtNameFilters("PNG|*.png|画像|*.bmp; *.tif||");
  EXPECT_EQ(two, (std::vector<std::string>{"PNG (*.[pP][nN][gG])", "画像 (*.[bB][mM][pP] *.[tT][iI][fF])"}));
  EXPECT_TRUE(ui::ParseFilterString("").empty());

  struct Case { const char* name; const char* pattern; bool match; };
  const Case cases[] = {{"photo.jpg", "*.jp*g", true},   {"PHOTO.JPEG", "*.jp*g", true},
                        {"photo.png", "*.jp*g", false},  {"a.jpg.txt", "*.jpg", false},
                        {"x", "?", true},                {"", "*", true},
                        {"abc", "a*b*c*", true},         {"写真.JPG", "*.jpg", true}};
  for (const Case& c : cases) EXPECT_EQ(ui::MatchesPattern(c.name, c.pattern), c.match) << c.name;
}

TEST(Choosers, ResponderAnswersAndSaveRules) {
  ui::TestHost host;
  EXPECT_EQ(ui::ApplyDefaultExtension("/tmp/out", "jpg"), "/tmp/out.jpg");
  EXPECT_EQ(ui::ApplyDefaultExtension("/tmp.d/out.png", "jpg"), "/tmp.d/out.png");
  EXPECT_EQ(ui::ApplyDefaultExtension("/tmp/out", ""), "/tmp/out");

  // No responder and no dialogs: a cancel.
  ui::ModalRequest none;
  none.kind = ui::ModalKind::FileOpen;
  EXPECT_EQ(ui::ChooseFile(none), ui::IDCANCEL);

  // An existing file: the overwrite question; "no" asks for another name.
  char existing[] = "/tmp/zanthorp-chooser-XXXXXX.jpg";
  const int fd = mkstemps(existing, 4);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string stem = std::string(existing).substr(0, sizeof(existing) - 1 - 4);
  int asked = 0;
  ui::ScopedResponder answer([&](ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::MessageBox) return ui::kNotAnswered;  // the host's queue answers
    EXPECT_EQ(q.kind, ui::ModalKind::FileSave);
    q.path = asked++ == 0 ? stem : stem + "-new";  // typed without the extension
    return ui::IDOK;
  });
  host.answers.push_back(ui::IDNO);
  ui::ModalRequest save;
  save.kind = ui::ModalKind::FileSave;
  save.defaultExt = "jpg";
  save.flags = ui::kOverwritePrompt;
  EXPECT_EQ(ui::ChooseFile(save), ui::IDOK);
  EXPECT_EQ(save.path, stem + "-new.jpg");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, ui::OverwriteQuestion(existing));
  EXPECT_EQ(asked, 2);
  std::remove(existing);
}

TEST(Choosers, ColourAndMessageBoxThroughTheResponder) {
  ui::TestHost host;
  ui::ScopedResponder answer([](ui::ModalRequest& q) {
    if (q.kind == ui::ModalKind::Colour) {
      EXPECT_EQ(q.colour, RGB(1, 2, 3));
      q.colour = RGB(255, 128, 0);
      return ui::IDOK;
    }
    if (q.kind == ui::ModalKind::MessageBox) return q.type == ui::MB_YESNO ? ui::IDNO : ui::kNotAnswered;
    return ui::IDCANCEL;
  });
  ui::ModalRequest colour;
  colour.colour = RGB(1, 2, 3) | 0xFF000000u;  // stray high bits are dropped
  EXPECT_EQ(ui::ChooseColor(colour), ui::IDOK);
  EXPECT_EQ(colour.colour, 0x000080FFu);

  EXPECT_EQ(ui::host().MessageBox("保存しますか?", ui::MB_YESNO), ui::IDNO);
  // Declined by the responder: the test host's own answer (first button).
  EXPECT_EQ(ui::host().MessageBox("処理を中止しました。", ui::MB_OK), ui::IDOK);
  EXPECT_EQ(host.messages.size(), 2u);
}

// Once the program is being ended nothing is shown or asked any more: every
// request answers at once as cancelled, whatever a responder would say, and
// a yes/no question as "no". The state is for good, so it is tried in a
// child process; each failed check sets a bit of its exit status.
TEST(Modal, EndedInteractionAnswersEveryRequestAsCancelled) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ui::TestHost host;
    int asked = 0;
    ui::ScopedResponder answer([&](ui::ModalRequest&) {
      ++asked;
      return ui::IDOK;
    });
    ui::EndModalInteraction();
    int failed = 0;
    ui::ModalRequest open;
    open.kind = ui::ModalKind::FileOpen;
    if (ui::ChooseFile(open) != ui::IDCANCEL) failed |= 1;
    ui::ModalRequest colour;
    if (ui::ChooseColor(colour) != ui::IDCANCEL) failed |= 2;
    if (ui::host().MessageBox("保存しますか?", ui::MB_YESNO) != ui::IDNO) failed |= 4;
    if (ui::host().MessageBox("続けますか?", ui::MB_OKCANCEL) != ui::IDCANCEL) failed |= 8;
    if (ui::host().MessageBox("処理を中止しました。", ui::MB_OK) != ui::IDOK) failed |= 16;
    if (asked != 0 || !ui::HasResponder()) failed |= 32;
    ::_exit(failed);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Timers, ManualClockFiresInTimeOrder) {
  ui::ManualTimerService t;
  std::string order;
  int owner = 0;
  t.SetTimer(&owner, 1, 100, [&] { order += 'a'; });
  t.SetTimer(&owner, 2, 250, [&] { order += 'b'; });
  t.Advance(99);
  EXPECT_EQ(order, "");
  t.Advance(401);  // now 500: a at 100..500, b at 250 and 500
  EXPECT_EQ(order, "aabaaab");
  // A timer that kills itself from its callback fires once.
  t.SetTimer(&owner, 3, 10, [&] { order += 'c'; t.KillTimer(&owner, 3); });
  EXPECT_TRUE(t.KillTimer(&owner, 1));
  EXPECT_TRUE(t.KillTimer(&owner, 2));
  t.Advance(100);
  EXPECT_EQ(order, "aabaaabc");
  EXPECT_FALSE(t.IsTimerActive(&owner, 3));
}

TEST(DialogUnits, FixedBaseUnits) {
  // The about box: 191 x 69 dialog units.
  EXPECT_EQ(ui::DluRectToPixels(0, 0, 191, 69), CRect(0, 0, 287, 104));
  EXPECT_EQ(ui::DluRectToPixels(7, 7, 50, 14), CRect(11, 11, 86, 32));
  EXPECT_EQ(ui::DluToPixelsX(1), 2);  // 1.5 rounds away from zero
  EXPECT_EQ(ui::DluToPixelsY(1), 2);
}
