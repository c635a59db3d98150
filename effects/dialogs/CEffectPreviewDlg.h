// The base of every effect parameter dialog: a thumbnail of the whole image
// (control 1064) with a red frame around the preview region, that region at
// 100 % with the effect applied (control 1063, whose size is the region's),
// sliders with read-only value boxes, the preview origin moved by pressing,
// dragging and releasing in the thumbnail, and the machinery of slow
// previews (check box 1192, progress bar 1186).
//
// A dialog is mostly data: its template (res/effects/<Name>Template.h), one
// binding per slider, a mode table and pure preview routines
// (effects/previews/). Its constructor binds; the base does the rest:
//
//   // CBlurDlg.h
//   class CBlurDlg : public CEffectPreviewDlg {
//    public:
//     explicit CBlurDlg(QWidget* parent = nullptr);
//     int m_nStrength = 0;
//   };
//
//   // CBlurDlg.cpp
//   namespace {
//   const EffectMode kModes[] = {
//       // mode, caption, per slider {low, high, start, label text}, hidden ids, routine
//       {1, "ぼかし", {{1, 5, 1}}, {}, [](const preview::Region& r, const SliderPositions& p) {
//          return preview::Blur(r, p[0]); }},
//       {4, "ぼかし", {{3, 30, 5, nullptr, "bokashi", "gauss_ar"}}, {}, &GaussPreview},
//   };
//   }  // namespace
//
//   CBlurDlg::CBlurDlg(QWidget* parent) : CEffectPreviewDlg(res::effects::kBlurTemplate, parent) {
//     BindSlider({.slider = IDC_SLIDER1, .valueBox = IDC_VALUE1, .member = &m_nStrength});
//     SetModes(kModes);
//   }
//
// The caller constructs the dialog, sets m_mode and its other inputs, runs
// DoModal and on IDOK reads the members; the data exchange copies each bound
// slider into its member only when OK is pressed.
//
// What the base does, in the order the dialog sees it:
// - OnInitDialog: the data exchange into the sliders; origin (0, 0);
//   InitSliders (by default the current mode's ranges, then its start
//   positions, caption, label texts and hidden controls); slow dialogs
//   uncheck 1192 and hide 1186; every value box shows its slider.
// - Every change of a slider's position (mouse, keyboard or code) writes
//   the value box through the binding's formatter and runs its onChange (a
//   slider whose range depends on it is re-ranged there). A mouse release
//   of a slider recomputes the preview once (ReleaseAction::Invalidate),
//   runs the dialog's own onRelease (Own), or nothing (None).
// - Paint: the thumbnail at scale s with the red frame, the raw region into
//   the preview frame, then, unless the dialog holds the mouse capture (a
//   thumbnail drag) or a slow dialog's 1192 is unchecked, ComputePreview on
//   the region (by default the current mode's routine with the sliders'
//   positions read from the controls) with the wait cursor shown (unless
//   SetQuietPreview).
// - A slow dialog's ticked 1192 shows the progress bar (OnPreviewCheck);
//   other dialogs that carry the box bind it themselves.
// - Mouse (MousePolicy::Drag): a press inside the thumbnail captures the
//   mouse; moves while captured and the release set the origin from the
//   cursor, held inside the image, and repaint; the release ends the
//   capture, so its repaint computes the effect. Own: the dialog overrides
//   OnLButtonDown / OnMouseMove / OnLButtonUp itself. None: no region drag.
// - Dialogs with more inputs (radio buttons, colours) bind them with
//   InvalidateOn and override ComputePreview; dialogs that draw more
//   override OnPaint and call the base's; dialogs whose ranges follow the
//   image override InitSliders.
//
// Tests run a dialog on the real widgets through the modal responder with
// tests/effects/dialogs/EffectDialogFixture.h (thumbnail drags with mouse
// events, slider drags, the preview's pixels read back).
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "effects/previews/PreviewGeometry.h"
#include "effects/previews/PreviewRegion.h"
#include "platform/qt/CDialog.h"
#include "res/effects/EffectDialogIds.h"

class CQvImage;
class Surface;

// The positions of the bound sliders, in binding order, read from the
// controls at paint time.
using SliderPositions = std::array<int, 5>;

// Steps a dialog's progress bar 1186 once per row of a preview.
class ProgressBarRows : public preview::RowProgress {
 public:
  explicit ProgressBarRows(CDialog& dialog) : dialog_(dialog) {}
  void StepRow() override;

 private:
  CDialog& dialog_;
};

// The text a value box shows for a slider position.
using ValueFormatter = std::string (*)(int position);
// The signed decimal number.
std::string FormatDecimal(int position);

// A preview routine: the effect on a region in screen order.
using PreviewRoutine = preview::Region (*)(const preview::Region& source, const SliderPositions& positions);

enum class MousePolicy {
  Drag,  // the pattern's press, drag and release in the thumbnail
  Own,   // the dialog handles the mouse itself
  None,  // no region drag
};

enum class ReleaseAction {
  Invalidate,  // recompute the preview
  Own,         // run the binding's onRelease
  None,
};

struct SliderBinding {
  int slider = 0;
  int valueBox = 0;                       // 0: none
  int* member = nullptr;                  // exchanged with the slider on OK; nullptr: none
  ValueFormatter format = FormatDecimal;  // nullptr: the dialog writes the box itself
  ReleaseAction release = ReleaseAction::Invalidate;
  int label = 0;                          // the static whose text a mode sets; 0: none
  std::function<void()> onChange{};       // after every change of the position
  std::function<void()> onRelease{};      // ReleaseAction::Own
};

// One slider in one mode: its range and start position, the start read
// from the profile when a key is given, the label's text (nullptr leaves
// it) and, where the mode shows the value otherwise, its formatter.
struct SliderSetup {
  int low = 0;
  int high = 0;
  int start = 0;
  const char* label = nullptr;
  const char* profileSection = nullptr;
  const char* profileKey = nullptr;
  ValueFormatter format = nullptr;
};

// The mode value that matches any m_mode (single-mode dialogs).
constexpr int kAnyMode = -0x7fffffff;

struct EffectMode {
  int mode = kAnyMode;
  const char* caption = nullptr;     // nullptr keeps the template's
  std::vector<SliderSetup> sliders{};  // in binding order
  std::vector<int> hidden{};           // controls hidden in this mode
  PreviewRoutine preview = nullptr;  // nullptr: the region is shown unprocessed
};

class CEffectPreviewDlg : public CDialog {
 public:
  // Set by the caller before DoModal in dialogs that serve several
  // commands; selects the row of the mode table. Never changed here.
  int m_mode = 0;
  // The region's left column and lowest stored row (image pixels).
  int m_nPreviewX = 0;
  int m_nPreviewY = 0;

  // The thumbnail and preview frames (1064 and 1063 unless the dialog's
  // template gives them other ids).
  int ThumbnailId() const { return thumbnailId_; }
  int PreviewId() const { return previewId_; }

  // The pixels a picture control shows (thumbnail, preview, plots);
  // nullptr when the control does not exist.
  const Surface* PictureSurface(int id) const;
  // The preview frame's size in pixels (its window size): the region's size
  // where the image is large enough.
  CSize PreviewFrameSize() const;
  // The part of the image the preview shows now.
  preview::Block PreviewBlock() const;

  // OnInvalidatePreview: repaint, so the preview is computed again.
  void InvalidatePreview();
  // Slow dialogs: enables or disables Cancel, OK, 1192, the sliders, the
  // preview and thumbnail frames, the progress bar and the dialog itself,
  // in that order.
  void EnableControls(BOOL enable);

 protected:
  CEffectPreviewDlg(const res::DialogTemplate& tpl, QWidget* parent = nullptr);

  // ---- set-up, in the constructor ----
  void BindSlider(SliderBinding binding);
  void SetModes(std::span<const EffectMode> modes) { modes_ = modes; }
  void SetMousePolicy(MousePolicy policy) { mouse_ = policy; }
  void SetSlow(bool slow) { slow_ = slow; }
  // The effect on the region is computed without showing the wait cursor.
  void SetQuietPreview() { waitCursor_ = false; }
  // The frame 1064 shows the effect on the whole picture (no region, no drag).
  void SetWholePicture() {
    whole_ = true;
    mouse_ = MousePolicy::None;
  }
  // A template whose thumbnail and preview frames carry other ids.
  void SetPictureIds(int thumbnail, int preview) {
    thumbnailId_ = thumbnail;
    previewId_ = preview;
  }
  void SetRedFramePrecision(preview::FramePrecision precision) { framePrecision_ = precision; }
  // OnInvalidatePreview for clicks of these buttons and changes of these edits.
  void InvalidateOn(std::initializer_list<int> ids);

  // ---- what the dialog can use or refine ----
  // The document's image, nullptr without one.
  CQvImage* Image() const;
  // The row of the mode table for m_mode, nullptr when there is none.
  const EffectMode* CurrentMode() const;
  const std::vector<SliderBinding>& Bindings() const { return bindings_; }
  SliderPositions ReadSliders() const;
  bool IsSlow() const { return slow_; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // Step 3 of the initialisation: ranges, positions, caption, labels and
  // hidden controls of the current mode.
  virtual void InitSliders();
  // The effect on the region; progress is given to slow dialogs only.
  virtual preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress);
  // Told after the base wrote text into the value box of binding index.
  virtual void OnValueShown(size_t index, const std::string& text) {}

  // The paint flow; dialogs that draw more call it from their own.
  void OnPaint() override;
  void PaintThumbnail(CQvImage& image);
  void PaintPreview(CQvImage& image);
  void PaintWholePicture(CQvImage& image);
  // Gives picture frame id the image's proportions from its present size:
  // as wide for an image wider than high (the height ww x H / W), else as
  // high (the width wh x W / H), integer quotients; then moves it to
  // topLeft in client pixels.
  void FitFrameToImage(int id, CPoint topLeft);
  // A picture control's surface to draw on, and the call that shows it.
  Surface* PictureSurfaceToDraw(int id);
  void ShowPicture(int id);
  // The whole picture drawn on black at the scale that fits it into a
  // frame of w x h pixels (returned in scale), read back top row first:
  // the source of the previews that show the whole picture. Only the drawn
  // picture, or with its black margin the whole w x h.
  static preview::Region ScaledPicture(CQvImage& image, int w, int h, float& scale, bool withMargin = false);
  // Puts the region's pixels at the control's top-left corner (what lies
  // beyond the control is cut off; the rest of it keeps what it showed)
  // and shows them.
  void DrawRegion(int id, const preview::Region& region);

  // The pattern's shared handlers.
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnThumbnailLButtonDown(CPoint point);
  void OnThumbnailMouseMove(CPoint point);
  void OnThumbnailLButtonUp(CPoint point);
  void OnSliderCustomDraw(size_t index);
  void OnPreviewCheck();
  // Writes every bound slider's value box.
  void ShowSliderValues();
  // Sets the origin from a cursor in client coordinates, held inside the
  // image, and repaints.
  void MoveOriginTo(CPoint point);

  QWidget* CreateControl(const res::Control& control) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  std::vector<SliderBinding> bindings_;
  std::span<const EffectMode> modes_;
  MousePolicy mouse_ = MousePolicy::Drag;
  bool slow_ = false;
  bool whole_ = false;
  bool waitCursor_ = true;
  int thumbnailId_ = res::effects::IDC_THUMBNAIL;
  int previewId_ = res::effects::IDC_PREVIEW;
  preview::FramePrecision framePrecision_ = preview::FramePrecision::Single;
  bool flowPending_ = false;
  bool enabling_ = false;
};
