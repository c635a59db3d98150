/*
 * Implements the shared machinery of the effect dialogs: slider bindings wired to change and
 * release handlers, and slider set-up driven by the mode table. It also supplies picture controls
 * that keep their pixels, the paint flow that draws the thumbnail with its red frame and then the
 * computed preview, and the thumbnail drag that moves the preview origin. Control changes call
 * InvalidatePreview, which invalidates only the dialog's 1 x 1 corner. paintEvent recognises that
 * corner and queues one OnPaint, which takes the image from the document and the slider positions
 * from the controls. Bound members change only through DoDataExchange.
 */
#include "effects/dialogs/CEffectPreviewDlg.h"

#include <QPaintEvent>
#include <QPalette>

#include <algorithm>
#include <cstring>

#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/Surface.h"
#include "platform/qt/SurfaceWidget.h"
#include "platform/ui/Host.h"
#include "platform/ui/Profile.h"

using namespace res::effects;

namespace {

// A picture frame that keeps what was drawn on it: the dialog draws on its
// surface and the widget only copies the surface to the screen. Until the
// dialog draws, it shows the dialog's background and, for a black frame,
// its outline.
class PictureControl : public QWidget {
 public:
  // Opaque painting is set because paintEvent covers the rectangle from the kept surface, so Qt
  // need not clear the background first.
  PictureControl(QWidget* parent, bool blackFrame) : QWidget(parent), blackFrame_(blackFrame) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  // The surface, the size of the widget.
  Surface& Pixels() {
    // Any change of widget size reallocates the surface and loses what was drawn, so the frame is
    // refilled with the window colour and, for a black frame, outlined again.
    if (surface_.Width() != width() || surface_.Height() != height()) {
      surface_.Resize(width(), height());
      const QColor back = palette().color(QPalette::Window);
      surface_.Fill(RGB(back.red(), back.green(), back.blue()));
      if (blackFrame_ && !surface_.IsEmpty()) {
        CDC dc(&surface_);
        dc.MoveTo(0, 0);
        dc.LineTo(0, height() - 1);
        dc.LineTo(width() - 1, height() - 1);
        dc.LineTo(width() - 1, 0);
        dc.LineTo(0, 0);
      }
    }
    return surface_;
  }
  // Goes through the non-const overload so that a const caller also gets the lazy resize.
  const Surface& Pixels() const { return const_cast<PictureControl*>(this)->Pixels(); }

 protected:
  void paintEvent(QPaintEvent* event) override { PaintSurface(this, Pixels(), event->rect()); }

 private:
  Surface surface_;
  bool blackFrame_;
};

}  // namespace

void ProgressBarRows::StepRow() {
  // Adds one to whatever position the bar holds, so the caller must set the range and reset the
  // position to 0 before the first row.
  dialog_.SetProgressPos(IDC_PROGRESS, dialog_.GetProgressPos(IDC_PROGRESS) + 1);
}

std::string FormatDecimal(int position) { return std::to_string(position); }

CEffectPreviewDlg::CEffectPreviewDlg(const res::DialogTemplate& tpl, QWidget* parent) : CDialog(tpl, parent) {
  OnClicked(IDC_PREVIEW_CHECK, [this] { OnPreviewCheck(); });
}

void CEffectPreviewDlg::BindSlider(SliderBinding binding) {
  // The handlers capture the index, not a reference, because later push_backs may move the
  // vector's elements.
  const size_t index = bindings_.size();
  const int id = binding.slider;
  bindings_.push_back(std::move(binding));
  // Runs on every position change, whether from mouse, keyboard or code: first the value box, then
  // the binding's own hook.
  OnChanged(id, [this, index] {
    OnSliderCustomDraw(index);
    if (bindings_[index].onChange) bindings_[index].onChange();
  });
  OnReleased(id, [this, index] {
    const SliderBinding& b = bindings_[index];
    // Only a mouse release recomputes the preview, so dragging a slider updates the value box
    // without recomputing the effect at each step.
    if (b.release == ReleaseAction::Invalidate) InvalidatePreview();
    else if (b.release == ReleaseAction::Own && b.onRelease) b.onRelease();
  });
}

void CEffectPreviewDlg::InvalidateOn(std::initializer_list<int> ids) {
  for (int id : ids) {
    // Both signals are hooked so the same list serves buttons (clicks) and edits (text changes).
    OnClicked(id, [this] { InvalidatePreview(); });
    OnChanged(id, [this] { InvalidatePreview(); });
  }
}

CQvImage* CEffectPreviewDlg::Image() const { return g_pDoc ? g_pDoc->m_pImage : nullptr; }

const EffectMode* CEffectPreviewDlg::CurrentMode() const {
  for (const EffectMode& mode : modes_) {
    // The first matching row wins, so a kAnyMode row placed before specific rows hides them.
    if (mode.mode == m_mode || mode.mode == kAnyMode) return &mode;
  }
  return nullptr;
}

SliderPositions CEffectPreviewDlg::ReadSliders() const {
  SliderPositions positions{};
  // At most five positions are read. Entries beyond the bindings stay 0.
  for (size_t i = 0; i < bindings_.size() && i < positions.size(); ++i)
    positions[i] = GetTrackbarPos(bindings_[i].slider);
  return positions;
}

// ---- initialisation and exchange --------------------------------------

BOOL CEffectPreviewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The origin is reset on every opening, so the preview always starts at the image's corner.
  m_nPreviewX = 0;
  m_nPreviewY = 0;
  InitSliders();
  if (slow_) {
    CheckDlgButton(IDC_PREVIEW_CHECK, 0);
    ShowDlgItem(IDC_PROGRESS, false);
  }
  ShowSliderValues();
  return TRUE;
}

void CEffectPreviewDlg::InitSliders() {
  const EffectMode* mode = CurrentMode();
  if (!mode) return;
  // Only as many sliders as both the mode row and the bindings cover are set up; extra entries on
  // either side are ignored.
  const size_t count = std::min(mode->sliders.size(), bindings_.size());
  // All ranges are set before any position, so a start position is not clamped by a range the
  // control had before.
  for (size_t i = 0; i < count; ++i)
    SetTrackbarRange(bindings_[i].slider, mode->sliders[i].low, mode->sliders[i].high, true);
  for (size_t i = 0; i < count; ++i) {
    const SliderSetup& s = mode->sliders[i];
    // A profile value outside low .. high is held within the range by GetProfileIntInRange, with
    // s.start as the default.
    const int start =
        s.profileKey ? ui::GetProfileIntInRange(s.profileSection, s.profileKey, s.start, s.low, s.high) : s.start;
    SetTrackbarPos(bindings_[i].slider, start);
  }
  if (mode->caption) SetWindowText(mode->caption);
  for (size_t i = 0; i < count; ++i) {
    if (bindings_[i].label && mode->sliders[i].label) SetDlgItemText(bindings_[i].label, mode->sliders[i].label);
  }
  for (int id : mode->hidden) ShowDlgItem(id, false);
}

void CEffectPreviewDlg::DoDataExchange(CDataExchange* pDX) {
  for (const SliderBinding& b : bindings_) {
    // Bindings with a null member are shown only; they are never exchanged.
    if (b.member) DDX_Slider(pDX, b.slider, *b.member);
  }
}

// ---- value boxes, releases, options -------------------------------------

void CEffectPreviewDlg::OnSliderCustomDraw(size_t index) {
  const SliderBinding& b = bindings_[index];
  if (!b.valueBox) return;
  // A formatter in the current mode's row overrides the binding's. If neither exists, the box is
  // left for the dialog to write.
  ValueFormatter format = b.format;
  if (const EffectMode* mode = CurrentMode(); mode && index < mode->sliders.size() && mode->sliders[index].format)
    format = mode->sliders[index].format;
  if (!format) return;
  const std::string text = format(GetTrackbarPos(b.slider));
  SetDlgItemText(b.valueBox, text);
  OnValueShown(index, text);
}

void CEffectPreviewDlg::ShowSliderValues() {
  for (size_t i = 0; i < bindings_.size(); ++i) OnSliderCustomDraw(i);
}

// The 1 x 1 corner is the signal paintEvent looks for; repainting a child does not start the paint
// flow.
void CEffectPreviewDlg::InvalidatePreview() { update(QRect(0, 0, 1, 1)); }

void CEffectPreviewDlg::OnPreviewCheck() {
  // Dialogs that are not slow bind the box themselves (see InvalidateOn), so nothing happens here
  // for them.
  if (!slow_) return;
  if (IsDlgButtonChecked(IDC_PREVIEW_CHECK)) {
    // The range is the preview frame's height because the preview steps the bar once per row.
    SetProgressRange(IDC_PROGRESS, 0, PreviewFrameSize().cy);
    SetProgressPos(IDC_PROGRESS, 0);
    ShowDlgItem(IDC_PROGRESS, true);
  } else {
    ShowDlgItem(IDC_PROGRESS, false);
  }
}

void CEffectPreviewDlg::EnableControls(BOOL enable) {
  const bool on = enable != FALSE;
  EnableDlgItem(ui::IDCANCEL, on);
  EnableDlgItem(ui::IDOK, on);
  EnableDlgItem(IDC_PREVIEW_CHECK, on);
  for (const SliderBinding& b : bindings_) EnableDlgItem(b.slider, on);
  EnableDlgItem(previewId_, on);
  EnableDlgItem(thumbnailId_, on);
  EnableDlgItem(IDC_PROGRESS, on);
  // The flag lets changeEvent skip this EnabledChange, which would otherwise repaint and start
  // another preview.
  enabling_ = true;
  setEnabled(on);
  enabling_ = false;
}

// ---- picture controls and paint -----------------------------------------

QWidget* CEffectPreviewDlg::CreateControl(const res::Control& control) {
  // Only picture controls with a non-negative id get a kept surface; any other control comes from
  // the base.
  if (control.kind == res::Picture && control.id >= 0)
    return new PictureControl(this, (control.style & res::SS_BLACKFRAME) != 0);
  return CDialog::CreateControl(control);
}

const Surface* CEffectPreviewDlg::PictureSurface(int id) const {
  // Returns nullptr when the id is missing or is not one of the kept-surface picture controls.
  const auto* picture = dynamic_cast<const PictureControl*>(GetDlgItem(id));
  return picture ? &picture->Pixels() : nullptr;
}

Surface* CEffectPreviewDlg::PictureSurfaceToDraw(int id) {
  auto* picture = dynamic_cast<PictureControl*>(GetDlgItem(id));
  return picture ? &picture->Pixels() : nullptr;
}

void CEffectPreviewDlg::ShowPicture(int id) {
  if (QWidget* w = GetDlgItem(id)) w->update();
}

CSize CEffectPreviewDlg::PreviewFrameSize() const {
  const CRect r = GetControlRect(previewId_);
  return CSize(r.Width(), r.Height());
}

preview::Block CEffectPreviewDlg::PreviewBlock() const {
  const CQvImage* image = Image();
  if (!image) return {};
  const CSize frame = PreviewFrameSize();
  return preview::PreviewBlock(m_nPreviewX, m_nPreviewY, frame.cx, frame.cy, image->width, image->height);
}

// Qt also repaints the part of the dialog behind a child that redraws
// itself (a slider whose thumb moves); only a paint that covers the
// dialog's top-left pixel (an invalidation of the 1 x 1 corner, a first
// show, an uncovering) runs the paint flow, as the dialog's own paint
// message would. The flow runs just after the paint event rather than
// inside it, so a slow preview's progress bar can show each row as it is
// stepped.
void CEffectPreviewDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // The flag merges any number of paints before the queued call runs into one OnPaint.
  if (!event->region().contains(QPoint(0, 0)) || flowPending_) return;
  flowPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        flowPending_ = false;
        OnPaint();
      },
      Qt::QueuedConnection);
}

// Disabling the dialog around a slow preview changes nothing on its own
// face, so it does not repaint it (which would start the flow again).
void CEffectPreviewDlg::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange && enabling_) return;
  CDialog::changeEvent(event);
}

void CEffectPreviewDlg::OnPaint() {
  CQvImage* image = Image();
  // With no document image, or an empty one, nothing is drawn and the frames keep their pixels.
  if (!image || image->width <= 0 || image->height <= 0) return;
  if (whole_) {
    PaintWholePicture(*image);
    return;
  }
  PaintThumbnail(*image);
  PaintPreview(*image);
}

void CEffectPreviewDlg::FitFrameToImage(int id, CPoint topLeft) {
  const CQvImage* image = Image();
  QWidget* frame = GetDlgItem(id);
  if (!image || !frame || image->width <= 0 || image->height <= 0) return;
  // long long keeps ww × h from overflowing. For example, a 200 x 150 frame with a 400 x 100 image
  // stays 200 wide and becomes 200 × 100 / 400 = 50 high.
  const long long ww = frame->width(), wh = frame->height();
  const long long w = image->width, h = image->height;
  const QSize size = w > h ? QSize(static_cast<int>(ww), static_cast<int>(ww * h / w))
                           : QSize(static_cast<int>(wh * w / h), static_cast<int>(wh));
  frame->setGeometry(QRect(QPoint(topLeft.x, topLeft.y), size));
  frame->update();
}

// The frame first shows the picture at its scale, unprocessed; the effect is
// computed on the same picture drawn into a black w x h bitmap, so the
// margin the picture leaves is black in the result.
void CEffectPreviewDlg::PaintWholePicture(CQvImage& image) {
  Surface* surface = PictureSurfaceToDraw(thumbnailId_);
  if (!surface || surface->IsEmpty()) return;
  float s = 0.0f;
  // With the margin, the source covers the whole frame, so the result matches the frame pixel for
  // pixel.
  const preview::Region picture = ScaledPicture(image, surface->Width(), surface->Height(), s, true);
  {
    CDC dc(surface);
    image.Draw(&dc, s);
  }
  ShowPicture(thumbnailId_);
  // During a drag only the unprocessed picture is shown.
  if (HasCapture()) return;
  ui::host().BeginWaitCursor();
  DrawRegion(thumbnailId_, ComputePreview(picture, nullptr));
  ui::host().EndWaitCursor();
}

void CEffectPreviewDlg::PaintThumbnail(CQvImage& image) {
  Surface* surface = PictureSurfaceToDraw(thumbnailId_);
  if (!surface) return;
  CDC dc(surface);
  const float s = preview::ThumbnailScale(surface->Width(), surface->Height(), image.width, image.height);
  image.Draw(&dc, s);
  const CSize frame = PreviewFrameSize();
  // The red frame is the preview region scaled by the same s the thumbnail was drawn with.
  const CRect red =
      preview::RedFrame(s, m_nPreviewX, m_nPreviewY, frame.cx, frame.cy, image.width, image.height, framePrecision_);
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  // The previous pen is restored before the CDC is destroyed, so the local pen is not left
  // selected.
  CPen* previous = dc.SelectObject(&pen);
  dc.MoveTo(red.left, red.top);
  dc.LineTo(red.left, red.bottom);
  dc.LineTo(red.right, red.bottom);
  dc.LineTo(red.right, red.top);
  dc.LineTo(red.left, red.top);
  dc.SelectObject(previous);
  ShowPicture(thumbnailId_);
}

void CEffectPreviewDlg::PaintPreview(CQvImage& image) {
  Surface* surface = PictureSurfaceToDraw(previewId_);
  if (!surface) return;
  const preview::Block block = PreviewBlock();
  if (block.Empty()) return;
  {
    CDC dc(surface);
    image.DrawPreview(&dc, block.x0, block.y0, block.x1, block.y1);
  }
  ShowPicture(previewId_);
  // The raw region stays while the thumbnail is dragged, and in a slow
  // dialog until its preview box is ticked.
  if (HasCapture()) return;
  if (slow_ && !IsDlgButtonChecked(IDC_PREVIEW_CHECK)) return;

  // The pixels DrawPreview has just put on the screen, read back top row first.
  const preview::Region source =
      preview::ExtractRegion(image.pixels, image.width, image.height, block.x0, block.y0, block.Width(), block.Height());
  if (waitCursor_) ui::host().BeginWaitCursor();
  ProgressBarRows rows(*this);
  if (slow_) {
    // Controls are disabled for the whole computation so that no input changes the sliders
    // mid-preview. They are re-enabled only after the result is drawn.
    EnableControls(FALSE);
    SetProgressRange(IDC_PROGRESS, 0, source.height);
    SetProgressPos(IDC_PROGRESS, 0);
  }
  // Only slow dialogs get the row counter; others receive nullptr and show no progress.
  const preview::Region result = ComputePreview(source, slow_ ? &rows : nullptr);
  DrawRegion(previewId_, result);
  if (slow_) EnableControls(TRUE);
  if (waitCursor_) ui::host().EndWaitCursor();
}

preview::Region CEffectPreviewDlg::ScaledPicture(CQvImage& image, int w, int h, float& scale, bool withMargin) {
  scale = preview::ThumbnailScale(w, h, image.width, image.height);
  Surface fitted(w, h);
  {
    CDC dc(&fitted);
    image.Draw(&dc, scale);
  }
  // Without the margin only the drawn picture is kept. For example, an 800 x 400 image at scale
  // 0.25 gives 200 x 100, clamped to the surface size.
  const int sw =
      withMargin ? w : std::clamp(static_cast<int>(static_cast<float>(image.width) * scale), 0, fitted.Width());
  const int sh =
      withMargin ? h : std::clamp(static_cast<int>(static_cast<float>(image.height) * scale), 0, fitted.Height());
  preview::Region picture(sw, sh);
  // Rows are copied at three bytes per pixel, in the surface's row order.
  for (int y = 0; y < sh; ++y) std::memcpy(picture.Row(y), fitted.Row(y), static_cast<size_t>(sw) * 3);
  return picture;
}

void CEffectPreviewDlg::DrawRegion(int id, const preview::Region& region) {
  Surface* surface = PictureSurfaceToDraw(id);
  if (!surface) return;
  // A region larger than the control is cut at the right and bottom; a smaller one leaves the rest
  // of the control as it was.
  const int w = std::min(region.width, surface->Width());
  const int h = std::min(region.height, surface->Height());
  for (int y = 0; y < h; ++y) std::memcpy(surface->Row(y), region.Row(y), static_cast<size_t>(w) * 3);
  ShowPicture(id);
}

preview::Region CEffectPreviewDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  const EffectMode* mode = CurrentMode();
  // With no matching row or no routine, the raw region is shown unchanged.
  if (!mode || !mode->preview) return source;
  return mode->preview(source, ReadSliders());
}

// ---- the thumbnail drag ---------------------------------------------------

void CEffectPreviewDlg::OnLButtonDown(UINT, CPoint point) {
  if (mouse_ == MousePolicy::Drag) OnThumbnailLButtonDown(point);
}

void CEffectPreviewDlg::OnMouseMove(UINT, CPoint point) {
  if (mouse_ == MousePolicy::Drag) OnThumbnailMouseMove(point);
}

void CEffectPreviewDlg::OnLButtonUp(UINT, CPoint point) {
  if (mouse_ == MousePolicy::Drag) OnThumbnailLButtonUp(point);
}

void CEffectPreviewDlg::OnThumbnailLButtonDown(CPoint point) {
  // Presses outside the thumbnail are ignored, so drags that start elsewhere never move the
  // origin.
  if (GetControlRect(thumbnailId_).PtInRect(point)) SetCapture();
}

void CEffectPreviewDlg::OnThumbnailMouseMove(CPoint point) {
  if (!HasCapture()) return;
  MoveOriginTo(point);
}

void CEffectPreviewDlg::OnThumbnailLButtonUp(CPoint point) {
  if (!HasCapture()) return;
  // The capture ends before the origin moves, so the repaint this requests finds no capture and
  // computes the effect.
  ReleaseCapture();
  MoveOriginTo(point);
}

void CEffectPreviewDlg::MoveOriginTo(CPoint point) {
  const CQvImage* image = Image();
  if (!image) return;
  const CRect thumb = GetControlRect(thumbnailId_);
  const CSize frame = PreviewFrameSize();
  // The scale comes from the thumbnail's rectangle, so the cursor maps back to image pixels the
  // way the thumbnail maps them forward.
  const float s = preview::ThumbnailScale(thumb.Width(), thumb.Height(), image->width, image->height);
  const CPoint origin = preview::OriginFromCursor(s, point.x - thumb.left, point.y - thumb.top, frame.cx, frame.cy,
                                                  image->width, image->height);
  m_nPreviewX = origin.x;
  m_nPreviewY = origin.y;
  InvalidatePreview();
}
