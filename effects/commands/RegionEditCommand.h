// A region edit or quick fix as one row of data. Both change the cut image
// instead of the image: the document binds every row's id to the one
// region-edit flow (effects/commands/RegionEditFlow.h), which runs the row's
// dialog, sets the processing flag and shows the processing dialog, copies
// the image into the cut image's base layer, builds the edit region (region
// edits only), writes the row's profile values, calls its engine operation
// (cancellable through the processing dialog's 中止) and adds its history
// line at the top of the history list.
//
// The rows live in effects/commands/RegionEditTable.cpp and read like this
// (the builder calls come in this order: the row, then the dialog, then any
// of Profile and History, then Engine last):
//
//   RegionRow(33130, "OnRegionInvert", "反転")
//       .Engine([](CQvImage& img, CRgn* region, CRect* box) { return img.RegionInvert(region, box); }),
//   RegionRow(33127, "OnRegionMosaic", "ノーマルモザイク")
//       .Dialog<CMosaicDlg>(Mode(1))
//       .Profile([](const CMosaicDlg& d) { ui::WriteProfileInt("mosaic", "tile_width", d.m_nTileWidth); })
//       .Engine([](CQvImage& img, CRgn* region, CRect* box, const CMosaicDlg& d) { ... }),
//   QuickFixRow(33118, "OnQuickBrightness")
//       .Dialog<CColorAdjustDlg>(Mode(6))
//       .History([](const CColorAdjustDlg& d) { return "明るさ ( 効果：" + d.m_strValue + " )"; })
//       .Engine([](CQvImage& img, const CColorAdjustDlg& d) { return img.RetouchBrightnessVividness(...); }),
//
// Region engine calls take the cut image, the edit region and its box (then
// the dialog); quick-fix calls the cut image (then the dialog). Both return
// the operation's result: false when the user stopped it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "effects/commands/EffectCommand.h"
#include "platform/gdi/CRgn.h"

namespace effects {

enum class EditArea {
  Region,  // inside the cut polygon: needs three points, gets region and box
  Whole,   // the whole cut image: a quick fix
};

struct RegionEditCommand {
  UINT id = 0;
  std::string handler;  // the handler's name, On + the edit
  EditArea area = EditArea::Region;
  // False for the one quick fix that records nothing: no history line, and
  // the edit state stays as it was.
  bool recordsEdit = true;
  // A cancelled colour chooser enables the frame window again.
  bool enableFrameOnCancel = false;

  DialogMaker makeDialog;  // empty: no dialog
  // Profile values written once the region is built, before the engine call.
  std::function<void(EffectDialog*)> writeProfile;
  // The history line after a finished run.
  std::function<std::string(EffectDialog*)> historyLine;
  // The engine call on the cut image; region and box are null for a quick
  // fix. False: stopped by the user.
  std::function<bool(CQvImage&, CRgn*, CRect*, EffectDialog*)> engine;

  bool HasDialog() const { return static_cast<bool>(makeDialog); }
};

using RegionEditCommandList = std::vector<RegionEditCommand>;

// The twelve region edits and eight quick fixes, made on first use.
const RegionEditCommandList& AllRegionEditCommands();

template <class Dlg = NoDialog>
class RegionEditRow {
 public:
  RegionEditRow(UINT id, const char* handler, EditArea area) {
    row_.id = id;
    row_.handler = handler;
    row_.area = area;
  }
  explicit RegionEditRow(RegionEditCommand row) : row_(std::move(row)) {}

  // A dialog made with no parent for each run, set up and deleted by the
  // flow. setUp: (D&) or (const CQvImage&, D&).
  template <class D, class SetUp>
  RegionEditRow<D> Dialog(SetUp setUp) && {
    row_.makeDialog = detail::OwnedDialog<D>(std::move(setUp));
    return RegionEditRow<D>(std::move(row_));
  }
  // The system colour chooser preset with and writing to "color"/key.
  RegionEditRow<ColourChooserDialog> ColourChooser(const char* key) && {
    row_.makeDialog = detail::ColourChooserFor(key);
    row_.enableFrameOnCancel = true;
    return RegionEditRow<ColourChooserDialog>(std::move(row_));
  }

  // The profile values: (const Dlg&).
  template <class Fn>
  RegionEditRow&& Profile(Fn write) && {
    row_.writeProfile = [write](EffectDialog* dialog) mutable { write(detail::DialogOf<Dlg>(dialog)); };
    return std::move(*this);
  }
  // A literal history line.
  RegionEditRow&& History(const char* text) && {
    const std::string line = text;
    row_.historyLine = [line](EffectDialog*) { return line; };
    return std::move(*this);
  }
  // A history line made from the dialog's values: (const Dlg&).
  template <class Fn>
  RegionEditRow&& History(Fn line) && {
    row_.historyLine = [line](EffectDialog* dialog) mutable { return std::string(line(detail::DialogOf<Dlg>(dialog))); };
    return std::move(*this);
  }
  // No history line, and the edit state left alone.
  RegionEditRow&& RecordsNothing() && {
    row_.recordsEdit = false;
    row_.historyLine = nullptr;
    return std::move(*this);
  }

  // The engine call, last. Region rows: (CQvImage&, CRgn*, CRect*[, const
  // Dlg&]); quick fixes: (CQvImage&[, const Dlg&]). Returns the operation's
  // result (false: stopped).
  template <class EngineFn>
  RegionEditCommand Engine(EngineFn engine) && {
    row_.engine = [engine](CQvImage& img, CRgn* region, CRect* box, EffectDialog* dialog) mutable {
      if constexpr (std::is_invocable_v<EngineFn&, CQvImage&, CRgn*, CRect*>) {
        return static_cast<bool>(engine(img, region, box));
      } else if constexpr (std::is_invocable_v<EngineFn&, CQvImage&, CRgn*, CRect*, Dlg&>) {
        return static_cast<bool>(engine(img, region, box, detail::DialogOf<Dlg>(dialog)));
      } else {
        return static_cast<bool>(detail::CallWith<Dlg>(engine, img, dialog));
      }
    };
    return std::move(row_);
  }

 private:
  RegionEditCommand row_;
};

// A region edit: its history line is its menu text unless History says otherwise.
inline RegionEditRow<> RegionRow(UINT id, const char* handler, const char* text) {
  return RegionEditRow<>(id, handler, EditArea::Region).History(text);
}
inline RegionEditRow<> QuickFixRow(UINT id, const char* handler) {
  return RegionEditRow<>(id, handler, EditArea::Whole);
}

}  // namespace effects
