// An effect command as one row of data. The document binds every row's id
// to the one effect flow (effects/commands/EffectFlow.h), which runs the
// row's dialog, cuts off the redo history, sets up the progress bar, makes
// the base copy, calls the row's engine operation, records the history step
// and repaints. A row says only what differs between commands.
//
// Rows come in families. A family is one file named <Name>Family.cpp in
// effects/commands, effects/edges or tools that defines
//
//   EffectCommandList effects::<Name>Family();
//
// The build lists every such file itself, so a new family is that one file
// and nothing else; tests/effects/commands/EffectCommandFixture.h has the
// fixture and the row-against-engine helper its tests need. A family file
// reads like this (the builder calls come in this order: the row, then the
// dialog, then any of History, Range, Variants, Needs, flow, then Engine last):
//
//   #include "effects/commands/EffectCommand.h"
//   #include "effects/dialogs/CToneDlg.h"
//
//   namespace effects {
//   EffectCommandList ToneFamily() {
//     return {
//         // no-dialog variant: constant or no arguments.
//         EffectRow(32832, "OnInvert", "反転").Engine([](CQvImage& img) { img.Invert(); }),
//         // standard flow: the dialog is made with no parent, set up, run
//         // modally; after OK the engine call reads its members, converted
//         // as the command documents (Conversions below).
//         EffectRow(32835, "OnBrightness", "明るさ")
//             .Dialog<CToneDlg>(Mode(2))  // or a set-up: [](CToneDlg& dlg) { ... }
//             .Engine([](CQvImage& img, const CToneDlg& dlg) { img.ChangeBrightness(AsShort(dlg.m_nValue)); }),
//         // another progress range (default 2 x height) and a variant.
//         EffectRow(32927, "OnPrintColorDiffusion", "カラーの印刷物（誤差拡散）")
//             .Range(Heights(4))
//             .Variants(kActualSize)
//             .Engine([](CQvImage& img) { img.ErrorDiffusionColor(); }),
//         // colour-chooser variant: the colour stored under "color"/key.
//         EffectRow(33050, "OnPrintSingleDiffusion", "単一色の印刷物（誤差拡散）")
//             .ColourChooser("gosakakusan_color")
//             .Variants(kActualSize)
//             .Engine([](CQvImage& img, const ColourChooserDialog& c) { img.PrintSingleColorDiffusion(c.m_crColor); }),
//     };
//   }
//   }  // namespace effects
//
// Engine calls return void, or bool where the operation can refuse: false
// means it left the image unchanged for want of memory, and the flow says
// so and records no step. Set-up, range and engine callables take the
// dialog as their last argument; set-up and range may leave it out, and
// set-up and range may also take the image (const CQvImage&) first.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/image/CQvImage.h"
#include "platform/core/Types.h"

class CSorrelinDoc;

namespace effects {

// The flow a row runs (the variants that change the flow's shape).
enum class Flow {
  Standard,             // dialog, then wait cursor and disabled frame, then the work
  DialogFirstDisabled,  // wait cursor and disabled frame first, then the dialog
  Composition,          // on an image with a base layer: scratch file, full mask, texts, a line
  CompositionSilent,    // the same without status texts, progress range or line
  LayerTool,            // one layer operation: no history, progress set-up or wait cursor
};

// Variants that add to the standard flow; combine with |.
enum Variant : unsigned {
  kOwnLayerSteps = 1u << 0,  // the engine call makes its own base copy and frees
  kReFit = 1u << 1,          // the size may change: re-fit the main view, repaint it whole
  kActualSize = 1u << 2,     // EnsureActualSizeView once the frame is enabled again
  // The engine call overwrites the base copy between its passes: the flow
  // keeps a copy of its own to put the pixels back from when it fails.
  kRewritesBase = 1u << 3,
};

// Layers a command needs; without them it does nothing at all (no dialog,
// no step). Layer tools name theirs in LayerTool, other rows with Needs.
enum NeededLayer : unsigned { kNeedsBase = 1u << 0, kNeedsOver = 1u << 1, kNeedsPixels = 1u << 2 };

// What a layer tool repaints afterwards.
enum class LayerRepaint {
  None,
  VisibleImage,  // the main view's display mode := the row's mode, its visible picture
  AllViews,      // the document's UpdateAllViews
};

// ---- the dialog of one run ------------------------------------------------------

class EffectDialog {
 public:
  virtual ~EffectDialog() = default;
  virtual int DoModal() = 0;
};

template <class Dlg>
class TypedEffectDialog : public EffectDialog {
 public:
  virtual Dlg& Get() = 0;
};

// A dialog made for the run and deleted with it.
template <class Dlg>
class OwnedEffectDialog final : public TypedEffectDialog<Dlg> {
 public:
  explicit OwnedEffectDialog(std::unique_ptr<Dlg> dlg) : dlg_(std::move(dlg)) {}
  int DoModal() override { return dlg_->DoModal(); }
  Dlg& Get() override { return *dlg_; }

 private:
  std::unique_ptr<Dlg> dlg_;
};

// A dialog that belongs to someone else (the document's solid-colour dialog).
template <class Dlg>
class BorrowedEffectDialog final : public TypedEffectDialog<Dlg> {
 public:
  explicit BorrowedEffectDialog(Dlg& dlg) : dlg_(dlg) {}
  int DoModal() override { return dlg_.DoModal(); }
  Dlg& Get() override { return dlg_; }

 private:
  Dlg& dlg_;
};

// The colour-chooser variant's dialog: the colour stored as "color"/key
// (default white) presets the colour chooser; OK writes the choice back
// under the same key at once and leaves it in m_crColor (0x00BBGGRR).
class ColourChooserDialog {
 public:
  explicit ColourChooserDialog(std::string key) : m_strKey(std::move(key)) {}
  int DoModal();

  std::string m_strKey;
  COLORREF m_crColor = 0xFFFFFF;
};

// ---- the row --------------------------------------------------------------------

struct EffectCommand {
  UINT id = 0;
  std::string handler;      // the handler's name, On + the effect
  std::string text;         // operation text in the status bar
  std::string historyText;  // text of the history line; empty: the operation text
  Flow flow = Flow::Standard;
  unsigned variants = 0;
  unsigned needs = 0;                                  // NeededLayer bits
  LayerRepaint repaint = LayerRepaint::VisibleImage;  // layer tools
  int displayMode = 4;                                // layer tools with VisibleImage: DISPLAY_*, 4 composite

  // Empty when the row has no dialog.
  std::function<std::unique_ptr<EffectDialog>(CSorrelinDoc&, const CQvImage&)> makeDialog;
  // Upper bound of the progress range; empty: 2 x the image height.
  std::function<int(const CQvImage&, EffectDialog*)> range;
  // The engine call; false: refused for want of memory, image unchanged.
  std::function<bool(CQvImage&, EffectDialog*)> engine;

  const std::string& HistoryText() const { return historyText.empty() ? text : historyText; }
  bool HasDialog() const { return static_cast<bool>(makeDialog); }
};

using EffectCommandList = std::vector<EffectCommand>;

struct NoDialog {};

// How a row makes its dialog for one run.
using DialogMaker = std::function<std::unique_ptr<EffectDialog>(CSorrelinDoc&, const CQvImage&)>;

// The set-up of a dialog that only takes its mode: .Dialog<CToneDlg>(Mode(2)).
inline auto Mode(int mode) {
  return [mode](auto& dlg) { dlg.m_mode = mode; };
}

// Progress range of n times the image height.
inline auto Heights(int n) {
  return [n](const CQvImage& img) { return n * img.height; };
}

// ---- conversions the commands document -------------------------------------------
// A dialog value "as 16-bit": its low 16 bits as a signed short.
inline short AsShort(int value) { return static_cast<short>(value); }
// A dialog value "as its low byte".
inline BYTE LowByte(int value) { return static_cast<BYTE>(value); }
// A slider value times 0.1, in double precision.
inline double Tenths(int value) { return value * 0.1; }

// ---- the builder ------------------------------------------------------------------

namespace detail {

template <class Dlg>
Dlg& DialogOf(EffectDialog* dialog) {
  return static_cast<TypedEffectDialog<Dlg>*>(dialog)->Get();
}

// Calls fn with (image, dialog), (image) or (dialog), whichever it takes.
template <class Dlg, class Fn, class Image>
decltype(auto) CallWith(Fn& fn, Image& image, EffectDialog* dialog) {
  if constexpr (std::is_same_v<Dlg, NoDialog>) {
    return fn(image);
  } else if constexpr (std::is_invocable_v<Fn&, Image&, Dlg&>) {
    return fn(image, DialogOf<Dlg>(dialog));
  } else if constexpr (std::is_invocable_v<Fn&, Dlg&>) {
    return fn(DialogOf<Dlg>(dialog));
  } else {
    return fn(image);
  }
}

// Calls a set-up with (image, dialog) or (dialog), whichever it takes.
template <class Dlg, class Fn>
void SetUp(Fn& fn, const CQvImage& image, Dlg& dlg) {
  if constexpr (std::is_invocable_v<Fn&, const CQvImage&, Dlg&>) {
    fn(image, dlg);
  } else {
    fn(dlg);
  }
}

// A dialog made with no parent for each run, set up and owned by the run.
template <class D, class SetUpFn>
DialogMaker OwnedDialog(SetUpFn setUp) {
  return [setUp](CSorrelinDoc&, const CQvImage& img) mutable {
    auto dlg = std::make_unique<D>();
    SetUp<D>(setUp, img, *dlg);
    return std::unique_ptr<EffectDialog>(new OwnedEffectDialog<D>(std::move(dlg)));
  };
}

// The colour chooser that keeps its colour under "color"/key.
inline DialogMaker ColourChooserFor(const char* key) {
  const std::string k = key;
  return [k](CSorrelinDoc&, const CQvImage&) {
    return std::unique_ptr<EffectDialog>(
        new OwnedEffectDialog<ColourChooserDialog>(std::make_unique<ColourChooserDialog>(k)));
  };
}

}  // namespace detail

template <class Dlg = NoDialog>
class EffectRow {
 public:
  EffectRow(UINT id, const char* handler, const char* text) {
    row_.id = id;
    row_.handler = handler;
    row_.text = text;
  }
  explicit EffectRow(EffectCommand row) : row_(std::move(row)) {}

  // A dialog made with no parent for each run, set up, run modally and
  // deleted by the flow. setUp: (D&) or (const CQvImage&, D&).
  template <class D, class SetUp>
  EffectRow<D> Dialog(SetUp setUp) && {
    return std::move(*this).template WithDialog<D>(detail::OwnedDialog<D>(std::move(setUp)));
  }
  template <class D>
  EffectRow<D> Dialog() && {
    return std::move(*this).template Dialog<D>([](D&) {});
  }
  // A dialog that lives elsewhere (get returns it), run but not deleted.
  template <class D, class SetUp>
  EffectRow<D> BorrowedDialog(D& (*get)(CSorrelinDoc&), SetUp setUp) && {
    return std::move(*this).template WithDialog<D>([get, setUp](CSorrelinDoc& doc, const CQvImage& img) mutable {
      D& dlg = get(doc);
      detail::SetUp<D>(setUp, img, dlg);
      return std::unique_ptr<EffectDialog>(new BorrowedEffectDialog<D>(dlg));
    });
  }
  // Colour-chooser variant (its dialog comes after the wait cursor and the
  // disabled frame).
  EffectRow<ColourChooserDialog> ColourChooser(const char* key) && {
    row_.flow = Flow::DialogFirstDisabled;
    return std::move(*this).template WithDialog<ColourChooserDialog>(detail::ColourChooserFor(key));
  }

  // The history line's text when it differs from the operation text.
  EffectRow&& History(const char* text) && {
    row_.historyText = text;
    return std::move(*this);
  }
  // range: (const CQvImage&), (const Dlg&) or (const CQvImage&, const Dlg&).
  template <class RangeFn>
  EffectRow&& Range(RangeFn range) && {
    row_.range = [range](const CQvImage& img, EffectDialog* dialog) mutable {
      return static_cast<int>(detail::CallWith<Dlg>(range, img, dialog));
    };
    return std::move(*this);
  }
  EffectRow&& Variants(unsigned variants) && {
    row_.variants |= variants;
    return std::move(*this);
  }
  // Layers the command needs (NeededLayer bits).
  EffectRow&& Needs(unsigned needs) && {
    row_.needs |= needs;
    return std::move(*this);
  }
  EffectRow&& DialogFirstDisabled() && {
    row_.flow = Flow::DialogFirstDisabled;
    return std::move(*this);
  }
  // Composition variant with its status texts, progress range and line.
  EffectRow&& Composition() && {
    row_.flow = Flow::Composition;
    return std::move(*this);
  }
  EffectRow&& CompositionSilent() && {
    row_.flow = Flow::CompositionSilent;
    return std::move(*this);
  }
  // Layer-tool variant: needs (NeededLayer bits), then the repaint; a row
  // with a dialog runs it first and ignores its answer.
  EffectRow&& LayerTool(unsigned needs, LayerRepaint repaint, int displayMode = 4) && {
    row_.flow = Flow::LayerTool;
    row_.needs = needs;
    row_.repaint = repaint;
    row_.displayMode = displayMode;
    return std::move(*this);
  }

  // The engine call, last: (CQvImage&) without a dialog, else
  // (CQvImage&, const Dlg&); returns void, or bool (false: refused).
  template <class EngineFn>
  EffectCommand Engine(EngineFn engine) && {
    row_.engine = [engine](CQvImage& img, EffectDialog* dialog) mutable {
      using Result = decltype(detail::CallWith<Dlg>(engine, img, dialog));
      if constexpr (std::is_void_v<Result>) {
        detail::CallWith<Dlg>(engine, img, dialog);
        return true;
      } else {
        return static_cast<bool>(detail::CallWith<Dlg>(engine, img, dialog));
      }
    };
    return std::move(row_);
  }

 private:
  template <class D>
  friend class EffectRow;

  template <class D, class Make>
  EffectRow<D> WithDialog(Make make) && {
    row_.makeDialog = std::move(make);
    return EffectRow<D>(std::move(row_));
  }

  EffectCommand row_;
};

}  // namespace effects
