// Mosaic commands: chocolate bars, beads, circles, cylinders, crystals,
// weave, random triangles and quadrilaterals, and regular triangles,
// rhombuses and hexagons over the whole image. Where a radio value chooses
// the engine operation, every value other than the one named calls the
// other operation with the same arguments.
#include <algorithm>

#include "effects/commands/EffectCommand.h"
#include "effects/commands/RandomShapeGrid.h"
#include "effects/dialogs/CBeadsDlg.h"
#include "effects/dialogs/CCircleMosaicDlg.h"
#include "effects/dialogs/CCrystalDlg.h"
#include "effects/dialogs/CCylinderDlg.h"
#include "effects/dialogs/CMosaicDlg.h"
#include "effects/dialogs/CRandomShapeMosaicDlg.h"
#include "effects/dialogs/CTileMosaicDlg.h"
#include "effects/dialogs/CWeaveDlg.h"
#include "effects/previews/MosaicPreviews.h"

namespace effects {

namespace {

// The random shapes: m_mode, the image's size and the fineness range.
auto RandomShapeSetUp(int mode) {
  // The returned set-up captures the mode by value and fills the dialog from the image it is
  // handed, so the slider bounds and stored size always match the picture being edited.
  return [mode](const CQvImage& img, CRandomShapeMosaicDlg& dlg) {
    // Bounds come from the shorter side: a 400 x 300 image gives a minimum of 300 / 25 = 12 and a
    // maximum of 300 / 2 = 150.
    const FinenessBounds bounds = RandomShapeFinenessBounds(img.width, img.height);
    dlg.m_mode = mode;
    dlg.m_nMax = bounds.max;
    dlg.m_nMin = bounds.min;
    // The image's width and height are stored in the dialog along with the bounds.
    dlg.m_nImageWidth = img.width;
    dlg.m_nImageHeight = img.height;
  };
}

// Random triangles (mode 0) or quadrilaterals (mode 1) on the cells the
// fineness gives, with the progress range of those cells.
EffectCommand RandomShapeRow(UINT id, const char* handler, const char* text, int mode) {
  // The range and the engine both recompute the cells from the same fineness and image size, so
  // the progress range always follows the counts the engine actually receives.
  return EffectRow(id, handler, text)
      .Dialog<CRandomShapeMosaicDlg>(RandomShapeSetUp(mode))
      .Range([](const CQvImage& img, const CRandomShapeMosaicDlg& d) {
        // For example, fineness 20 on a 400 x 300 image gives 20 columns and 20 x 300 / 400 = 15
        // rows, so the range is 15 x 20 + 300 = 600.
        return RandomShapeCells(d.m_nFineness, img.width, img.height).ProgressRange(img.height);
      })
      .Engine([mode](CQvImage& img, const CRandomShapeMosaicDlg& d) {
        // Columns and rows are raised to at least 1 here, so a fineness of 0 still reaches the
        // engine as one cell column.
        const RandomShapeGrid cells = RandomShapeCells(d.m_nFineness, img.width, img.height);
        // A mode of 0 draws triangles; any other captured mode draws quadrilaterals.
        if (mode == 0)
          img.MosaicRandomTriangles(cells.columns, cells.rows);
        else
          img.MosaicRandomSquares(cells.columns, cells.rows);
      });
}

}  // namespace

EffectCommandList MosaicFamily() {
  return {
      // The one shade value raises the lit bevels and lowers the shaded ones.
      EffectRow(32858, "OnMosaicChocolate", "板チョコ")
          .Dialog<CMosaicDlg>()
          .Engine([](CQvImage& img, const CMosaicDlg& d) {
            // The dialog's vertical gap value is converted once and passed as both shade
            // arguments, raising the lit bevels and lowering the shaded ones by the same amount.
            const short shade = AsShort(d.m_nGapY);
            // A feed of 0 picks the first chocolate routine; any other feed value calls the
            // alternate routine with identical arguments.
            if (d.m_nFeed == 0)
              img.MosaicChocolate(d.m_nTileWidth, d.m_nTileLength, d.m_nGapX, shade, shade, d.m_nShift);
            else
              img.MosaicChocolateAlt(d.m_nTileWidth, d.m_nTileLength, d.m_nGapX, shade, shade, d.m_nShift);
          }),
      EffectRow(32859, "OnMosaicBeads", "ビーズ")
          .Dialog<CBeadsDlg>()
          .Engine([](CQvImage& img, const CBeadsDlg& d) {
            // Only type 1 picks MosaicBeads; every other type goes to the alternate routine, with
            // the shade passed through Tenths in both cases.
            if (d.m_nType == 1)
              img.MosaicBeads(d.m_nRadius, d.m_nLight, Tenths(d.m_nShade), d.m_nSquareness);
            else
              img.MosaicBeadsAlt(d.m_nRadius, d.m_nLight, Tenths(d.m_nShade), d.m_nSquareness);
          }),
      EffectRow(32860, "OnMosaicCircle", "円形")
          .Dialog<CCircleMosaicDlg>()
          .Range(Heights(3))
          .Engine([](CQvImage& img, const CCircleMosaicDlg& d) { img.MosaicCircle(d.m_nRadius, d.m_nSquareness); }),
      EffectRow(32861, "OnMosaicCylinder", "円筒")
          .Dialog<CCylinderDlg>()
          .Engine([](CQvImage& img, const CCylinderDlg& d) {
            // Any nonzero round direction means the rounding runs across the tile.
            const bool across = d.m_nRoundDir != 0;
            // A feed of 0 picks the first cylinder routine; any other feed value picks the
            // alternate with the same arguments.
            if (d.m_nFeed == 0)
              img.MosaicCylinder(d.m_nWidth, d.m_nLength, d.m_nLight, Tenths(d.m_nShade), across, d.m_nFeedStep);
            else
              img.MosaicCylinderAlt(d.m_nWidth, d.m_nLength, d.m_nLight, Tenths(d.m_nShade), across, d.m_nFeedStep);
          }),
      EffectRow(32862, "OnMosaicCrystal", "結晶")
          .Dialog<CCrystalDlg>()
          .Engine([](CQvImage& img, const CCrystalDlg& d) {
            // Only type 0 picks MosaicCrystal; all other types call the alternate routine.
            if (d.m_nType == 0)
              img.MosaicCrystal(d.m_nRadius, d.m_nLight, Tenths(d.m_nShade));
            else
              img.MosaicCrystalAlt(d.m_nRadius, d.m_nLight, Tenths(d.m_nShade));
          }),
      EffectRow(32864, "OnMosaicWeave", "縦横組織")
          .Dialog<CWeaveDlg>([](CWeaveDlg& dlg) { dlg.m_mode = 0; })
          .Engine([](CQvImage& img, const CWeaveDlg& d) {
            // The shade factor and the pattern code both come from preview helpers keyed on the
            // chosen pattern, so one pattern value sets both.
            img.MosaicWeave(d.m_nRadius, d.m_nLight, preview::WeaveShadeFactor(d.m_nPattern, d.m_nShade),
                            preview::WeavePatternCode(d.m_nPattern));
          }),
      RandomShapeRow(32940, "OnMosaicRandomTriangles", "ランダムな三角形", 0),
      RandomShapeRow(32941, "OnMosaicRandomSquares", "ランダムな四角形", 1),
      EffectRow(32957, "OnMosaicTriangles", "正三角形")
          .Dialog<CTileMosaicDlg>([](CTileMosaicDlg& dlg) { dlg.m_mode = 0; })
          .Engine([](CQvImage& img, const CTileMosaicDlg& d) { img.MosaicTriangles(d.m_nSide); }),
      EffectRow(32958, "OnMosaicRhombuses", "ひし形")
          .Dialog<CTileMosaicDlg>([](CTileMosaicDlg& dlg) { dlg.m_mode = 1; })
          .Engine([](CQvImage& img, const CTileMosaicDlg& d) { img.MosaicRhombuses(d.m_nSide); }),
      EffectRow(32959, "OnMosaicHexagons", "正六角形")
          .Dialog<CTileMosaicDlg>([](CTileMosaicDlg& dlg) { dlg.m_mode = 2; })
          .Engine([](CQvImage& img, const CTileMosaicDlg& d) { img.MosaicHexagons(d.m_nSide); }),
  };
}

}  // namespace effects
