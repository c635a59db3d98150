// The step picker of composition mode: the history list's lines beside a
// preview of the chosen step. A line stands for the undo step the history
// list model gives it (the frame knows which line is which step); lines of
// no step (opened files, materials, test frames) cannot be chosen, nor can
// a step of another size than the image. OK is enabled while the chosen
// step differs from the current one (the step of the line that was
// selected when the picker opened).
//
// The preview reads the chosen step into an image of its own, so the
// document's image is not touched while the picker is up. OK takes that
// layer (or reads the step when it has no preview) only when it has the
// image's size at that moment; otherwise it says so and stays open. The
// command then takes the layer with TakeStepLayer.
#pragma once

#include <memory>

#include "model/image/CQvImage.h"
#include "platform/qt/CDialog.h"
#include "platform/qt/SurfaceWidget.h"

class CCompositeSelectDlg : public CDialog {
  Q_OBJECT

 public:
  explicit CCompositeSelectDlg(QWidget* parent = nullptr);
  ~CCompositeSelectDlg() override;

  // The step of the line selected when the picker opened, and the step OK
  // applies; -1 for none.
  int m_nCurrentStep = -1;
  int m_nSelectedStep = -1;

  // After OK: the chosen step's rows, a layer of the image's size, handed
  // over to the caller (nullptr otherwise, or once taken).
  BYTE* TakeStepLayer();

  void OnSelchangeStepList();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  QWidget* CreateControl(const res::Control& control) override;

 private:
  class PreviewOwner : public SurfaceOwner {
   public:
    explicit PreviewOwner(CCompositeSelectDlg& dlg) : dlg_(dlg) {}
    void OnPaint(CDC& dc, const CRect& updateBox) override;

   private:
    CCompositeSelectDlg& dlg_;
  };

  // The step a line of the list stands for, -1 for none.
  static int StepOfLine(int line);
  // Reads a step's size; false, after telling the user which file could not
  // be read, when it cannot be (line is the list line, for its text).
  bool ReadStepSize(int step, int line, int& width, int& height);
  // Highlights the remembered step's line again (none when none).
  void SelectRememberedLine();
  // Reads the remembered step for the preview and repaints it; no preview
  // when the step has no readable file of the image's size.
  void LoadPreview();
  void PaintPreview(CDC& dc);

  PreviewOwner m_owner{*this};
  SurfaceWidget* m_pPreview = nullptr;
  CQvImage m_preview;                  // the previewed step in its base layer
  int m_nPreviewStep = -1;             // the step m_preview holds, -1 for none
  std::unique_ptr<CQvImage> m_chosen;  // the step read at OK
  bool m_bSelecting = false;           // the list's selection is being set by code
};
