// The colour adjustment dialog: up to three signed quantities for seven
// corrections, chosen by m_mode: 1 colour balance, 2 cyan/magenta/yellow,
// 3 hue/saturation/luminance, 4 average colour, 5 gamma (positions are
// tenths), 6 brightness and 7 vividness (one slider each, the other two
// hidden at 0). The caller sets m_mode, runs DoModal and reads m_nValue1 ..
// m_nValue3 after IDOK; the quick fixes also read m_strValue.
//
// The average-colour preview moves each channel by (slider - mean), the
// mean taken over the image's current pixels: the layer the command copies
// into its base and averages, so the preview shows what the command does.
#pragma once

#include <string>

#include "effects/dialogs/CEffectPreviewDlg.h"
#include "model/image/ColorOffsets.h"

class CColorAdjustDlg : public CEffectPreviewDlg {
 public:
  explicit CColorAdjustDlg(QWidget* parent = nullptr);

  int m_nValue1 = 0;  // slider 1066
  int m_nValue2 = 0;  // slider 1067
  int m_nValue3 = 0;  // slider 1068
  // The text last written into the value box of a slider the mode shows (in
  // modes 6 and 7, the one visible slider's).
  std::string m_strValue;

  // Sets a range label's text: "( 入力範囲 low～high )".
  void ShowInputRange(int label, int low, int high);

 protected:
  BOOL OnInitDialog() override;
  preview::Region ComputePreview(const preview::Region& source, preview::RowProgress* progress) override;
  void OnValueShown(size_t index, const std::string& text) override;

 private:
  void OnReset();
  void OnNarrow(int index);
  void OnWiden(int index);
  // The widest range of slider index in this mode (the mode table's in
  // modes 5 to 7).
  void WidestRange(int index, int& low, int& high) const;
  void ShowInputRanges();

  MeanColor m_mean;
  bool m_bMeanKnown = false;
};
