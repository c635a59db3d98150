// Dialogs as they open, as rows of a table: how to make one, its caption,
// each slider's range, start and value box, the preview frame's size, the
// preview at the start, and the members it hands back after OK.
//
//   ExpectDialogsOpenAsDescribed(Cases(), [this](CEffectPreviewDlg& dlg, const DialogAct& act) {
//     return Run(dlg, act);
//   });
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/effects/dialogs/EffectDialogFixture.h"

struct SliderStart {
  int id, low, high, start, valueBox;
  const char* shown = nullptr;  // the value box's text when not the plain number
};

using PreviewOf = std::function<preview::Region(const preview::Region&)>;

struct DialogCase {
  const char* name;
  std::function<std::unique_ptr<CEffectPreviewDlg>()> make;
  const char* caption;
  std::vector<SliderStart> sliders;
  PreviewOf preview;  // at the start positions; nullptr: the region unprocessed
  std::function<std::vector<int>(CEffectPreviewDlg&)> members;  // after OK
  std::vector<int> handedBack;
  CSize frame{};  // the preview frame's size in pixels; empty: not checked
};

// A dialog of the class in the mode.
template <class Dlg>
std::function<std::unique_ptr<CEffectPreviewDlg>()> Make(int mode = 0) {
  return [mode] {
    auto dlg = std::make_unique<Dlg>();
    dlg->m_mode = mode;
    return std::unique_ptr<CEffectPreviewDlg>(std::move(dlg));
  };
}

// The members read from the dialog as its class.
template <class Dlg, class Fn>
std::function<std::vector<int>(CEffectPreviewDlg&)> Members(Fn fn) {
  return [fn](CEffectPreviewDlg& d) { return fn(static_cast<Dlg&>(d)); };
}

using DialogAct = std::function<int(DialogDriver&)>;
using DialogRunner = std::function<int(CEffectPreviewDlg&, const DialogAct&)>;

// Opens each case's dialog on the document's image through run (the
// fixture's Run) and checks it, then answers OK and checks the members.
inline void ExpectDialogsOpenAsDescribed(const std::vector<DialogCase>& cases, const DialogRunner& run) {
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CEffectPreviewDlg> dlg = c.make();
    const int answer = run(*dlg, [&](DialogDriver& d) {
      EXPECT_EQ(dlg->GetWindowText(), c.caption);
      for (const SliderStart& s : c.sliders) {
        EXPECT_EQ(dlg->GetTrackbarMin(s.id), s.low) << s.id;
        EXPECT_EQ(dlg->GetTrackbarMax(s.id), s.high) << s.id;
        EXPECT_EQ(dlg->GetTrackbarPos(s.id), s.start) << s.id;
        EXPECT_EQ(dlg->GetDlgItemText(s.valueBox), s.shown ? s.shown : std::to_string(s.start)) << s.id;
      }
      if (c.frame.cx || c.frame.cy) {
        EXPECT_EQ(dlg->PreviewFrameSize(), c.frame);
      }
      EXPECT_REGION_EQ(c.preview ? c.preview(d.Source()) : d.Source(), d.Preview());
      return ui::IDOK;
    });
    EXPECT_EQ(answer, ui::IDOK);
    EXPECT_EQ(c.members(*dlg), c.handedBack);
  }
}
