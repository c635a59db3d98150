/*
 * The outline dialog: one mode whose sliders start at sensitivity 3 (1 .. 5) and strength 2 (1 ..
 * 3), previewed live from the sliders and the checked direction.
 */
#include "effects/edges/COutlineDlg.h"

#include "effects/edges/kernels/EdgePreviews.h"
#include "res/effects/OutlineTemplate.h"

using namespace res::effects;

namespace {

const EffectMode kModes[] = {
    {kAnyMode, nullptr, {{1, 5, 3}, {1, 3, 2}}, {}, nullptr},
};

}  // namespace

COutlineDlg::COutlineDlg(QWidget* parent) : CEdgeDirectionDlg(kOutlineTemplate, IDC_OUTLINE_STRENGTH_VALUE, 0, 0, parent) {
  SetModes(kModes);
}

// The live controls: the first checked direction and the two positions.
preview::Region COutlineDlg::ComputePreview(const preview::Region& source, preview::RowProgress*) {
  // Reads the trackbars, not the members, which only the data exchange on OK fills.
  return preview::OutlinePreview(source, CheckedDirection(), GetTrackbarPos(IDC_EDGE_SENSITIVITY),
                                 GetTrackbarPos(IDC_EDGE_STRENGTH));
}
