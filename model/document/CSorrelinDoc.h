// The program's one document: the container of the working state. It owns
// the three images, the cut polygon's points with their colours, the
// colours and insertion sensitivity, the processing flag, the undo history
// counters, the private temporary folder of the history files and the state
// the photo-mosaic, capture and composition tools keep. It stores nothing in
// a file, so opening a document file reads nothing: only its name changes.
//
// The class is spread over several source files: this core (life cycle,
// history, undo and redo, command map) in CSorrelinDoc.cpp, the point list
// and hit band in PointList.cpp, and the workflow commands in their own
// files. Each family declares its members in its own block below.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/document/HistoryFolder.h"
#include "platform/core/Types.h"
#include "platform/gdi/CRgn.h"
#include "platform/ui/Commands.h"

class CQvImage;
class CCaptureAreaDlg;
class CSolidColorDlg;

// A colour as the document keeps it: three bytes, red first. The profile
// and the colour chooser hold it as 0x00BBGGRR.
struct RgbBytes {
  BYTE red = 0;
  BYTE green = 0;
  BYTE blue = 0;
  static RgbBytes FromColorRef(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }
  COLORREF ToColorRef() const { return RGB(red, green, blue); }
};

// Commands reach it second on the route, after the active view.
class CSorrelinDoc : public ui::CommandTarget {
 public:
  CSorrelinDoc();
  ~CSorrelinDoc() override;

  // ---- framework life cycle ----------------------------------------------
  // The new-document step: makes this the process-wide document again;
  // images, points, colours and history stay as they are.
  virtual BOOL OnNewDocument();
  // The open step: the file must be readable, nothing is read.
  virtual BOOL OnOpenDocument(const std::string& path);
  // Name handling: the title is "無題" for a new document and the file name
  // for an opened one.
  void SetPathName(const std::string& path);
  void SetTitle(const std::string& title) { m_strTitle = title; }
  const std::string& GetPathName() const { return m_strPathName; }
  const std::string& GetTitle() const { return m_strTitle; }

  // ---- temporary folder and history --------------------------------------
  // Makes the private temporary folder (mode 0700, its name starts with the
  // application title, model/document/HistoryFolder.h) under $TMPDIR when
  // that is a usable absolute folder, else under /tmp, after removing the
  // folders that earlier runs left behind. Empty, after saying once that
  // undo is unavailable, when it could not be made; history files then fail
  // in their own operations.
  void InitTempFolder();
  // Deletes the history files, the photo mosaic's tile and state files and
  // the temporary folder itself; m_strTempFolder is empty afterwards. The
  // destructor calls it; calling it again does nothing more.
  void RemoveTempFolder();
  // The history file of a step: the temporary folder + "zbwpx_temp_" + step
  // + ".tmp"; step -1 is the scratch file of a base layer. Empty when there
  // is no temporary folder.
  std::string GetHistoryFileName(int step) const;
  // Deletes the photo mosaic's tile files named in m_materialTempPaths; the
  // list stays as it is.
  void DeleteMosaicTempFiles();
  // Empties the five material lists (names, paths, tile paths, enabled
  // flags, use counts); the lists each run rebuilds are left alone.
  void ResetMaterialLists();
  // Empties the lists each photo-mosaic run fills: the candidates, the tile
  // assignments, the material and tile mean colours.
  void ResetRunLists();
  // Does nothing; several command ids are bound to it.
  void EmptyHook() {}
  // A command or event ran out of memory and its exception reached the
  // dispatch (ui::CommandRouter::SetOutOfMemoryHandler): the out-of-memory
  // message; when `outermost`, the processing flag cleared, the processing
  // dialog hidden and the frame enabled first.
  void OnOutOfMemory(bool outermost);

  // ---- commands of the core ----------------------------------------------
  void OnEditUndo();
  void OnEditRedo();
  void OnUpdateEditUndo(ui::CmdUI& cmd) const;
  void OnUpdateEditRedo(ui::CmdUI& cmd) const;
  // Enabled while there is an image and composition mode is off; the effect
  // commands' shared update handler calls it too.
  void OnUpdateComposeMode(ui::CmdUI& cmd) const;
  // Enabled while no long operation and no capture runs (open image and the
  // photo mosaic's background, folder and clear commands).
  void OnUpdateOpenImage(ui::CmdUI& cmd) const;
  void OnAddMaterialFolder();
  void OnClearMaterials();

  // ---- photo-mosaic material list (tools/MaterialList.cpp) ----------------
  // Appends a material (a picture's full path and its file name), enabled
  // and used by no tile, with a tile file of its own, and puts its line at
  // the top of the history list. Returns the new entry's index.
  int AppendMaterial(const std::string& path, const std::string& name);
  // The tile file for a material of that file name: the scratch folder +
  // "mmp_" + the name with its last three characters replaced by "tmp"
  // (pic_000001.jpg -> mmp_pic_000001.tmp). When another material's tile
  // already has that name, "mmp_2_", "mmp_3_" ... is used instead, so two
  // materials never share a tile file.
  std::string NewMaterialTilePath(const std::string& name);
  // Loads material n's tile file into the scratch image (slot C), which is
  // replaced by a new image; on failure the slot is left empty and the
  // result is FALSE. Once a tile size is set, a picture of another size
  // fails too. A cancel is not reported here: the run that reads the tile
  // reports it as it ends.
  BOOL LoadMaterialTile(int n);
  // The same with the tile file already decoded (CQvImage::DecodeImageFile),
  // which it takes over; nullptr fails like an unreadable file.
  BOOL LoadDecodedMaterialTile(int n, void* decoded);
  // Mean, largest and smallest tile colour over the enabled materials (0.0
  // for a mean without any; the largest starts from 0.0, the smallest from
  // 255.0).
  double AverageMaterialRed() const;
  double AverageMaterialGreen() const;
  double AverageMaterialBlue() const;
  double MaxMaterialRed() const;
  double MaxMaterialGreen() const;
  double MaxMaterialBlue() const;
  double MinMaterialRed() const;
  double MinMaterialGreen() const;
  double MinMaterialBlue() const;

  // ---- photo mosaic (tools/PhotoMosaicRun.cpp, PhotoMosaicCommands.cpp) --
  // The material of a tile by the nearest mean colour among the weighted
  // candidates, and by the spread counter n (tools/MaterialSelection.h).
  int PickNearestMaterial(double red, double green, double blue);
  int PickSpreadMaterial(int n);
  // The run: tile files of the materials, the corrected background resized
  // to whole tiles, a material for each tile; cancelled by the processing
  // dialog. The states before and after stay in the state files.
  void OnPhotoMosaicRun();
  void OnUpdatePhotoMosaicRun(ui::CmdUI& cmd) const;
  // Saves the image as JPEG under the name of the tile under the remainder
  // view's tile cursor.
  void OnMosaicSaveTile();
  void OnUpdateMosaicSaveTile(ui::CmdUI& cmd) const;
  // The tile under the remainder view's tile cursor (column, and row counted
  // from the bottom) while the mosaic of a complete run is shown.
  bool TileUnderCursor(int& column, int& row) const;
  void OnPhotoMosaicSettings();
  void OnUpdatePhotoMosaicSettings(ui::CmdUI& cmd) const;
  // The background into the cut image; the stored states go with the old one.
  void OnOpenBackImage();
  // The cut image from the stored state before (戻る) or after (進む) the
  // last run; a state that cannot be read keeps the picture and says so.
  void OnMosaicBack();
  void OnMosaicForward();
  void OnUpdateMosaicBack(ui::CmdUI& cmd) const;
  void OnUpdateMosaicForward(ui::CmdUI& cmd) const;
  void OnSaveImageAs();
  void OnUpdateSaveImageAs(ui::CmdUI& cmd) const;
  // The save format of a file name's extension, compared with case: "jpg" 0,
  // "bmp" 1, "png" 2, "tif" 3; -1 for any other.
  static int SaveFormatOfName(const std::string& path);
  // The file of the state before (0) or after (1) the last run, in the
  // temporary folder apart from the history steps; empty without the folder.
  std::string GetMosaicStateFileName(int which) const;
  // Deletes the stored states whose flags are set and clears both flags;
  // a mosaic kept in memory goes too.
  void DropMosaicStates();
  // Deletes both state files, flags or not.
  void DeleteMosaicStateFiles();

  // ---- time-lapse capture (tools/CaptureCommands.cpp) --------------------
  // Bytes on the disk that holds `folder`: kind 1 available to the user, 2
  // in all, 3 free in all; any other kind 0; -1 when the system cannot say.
  static long long GetDiskSpace(const std::string& folder, int kind);
  // KiB available on the work folder's disk (as much as an int holds), or
  // -1 when the system cannot say.
  int GetWorkFolderFreeKB() const;
  void OnTimeLapseStart();
  void OnTimeLapseStop();
  void OnTimeLapsePause();
  void OnTimeLapseRange();
  void OnTimeLapseSettings();
  void OnUpdateTimeLapseStart(ui::CmdUI& cmd) const;
  void OnUpdateTimeLapseStop(ui::CmdUI& cmd) const;
  void OnUpdateTimeLapsePause(ui::CmdUI& cmd) const;
  void OnUpdateTimeLapseRange(ui::CmdUI& cmd) const;
  void OnUpdateTimeLapseSettings(ui::CmdUI& cmd) const;

  // ---- composition mode (tools/CompositionMode.cpp) -----------------------
  // The picker, then the image's layers: base = the chosen step, over = the
  // picture as it was, mask 128, pixels their composite; the floating window.
  void OnComposeMode();
  // Ends the layering: pixels := the over layer when there is one; base,
  // over and mask freed; the composite shown.
  void LeaveComposeMode();
  // Leaves composition mode as closing its floating window does:
  // LeaveComposeMode, the mode off, the frame's composition tool back to 0.
  void EndComposeMode();
  void OnInvertMask();
  void OnResetMask();
  // Enabled exactly while composition mode is on.
  void OnUpdateComposeCommand(ui::CmdUI& cmd) const;
  void UpdateComposeCommandUI(ui::CmdUI& cmd) const;
  // Mask and over-layer files (tools/MaskFiles.cpp).
  void OnLoadMaskBmp();
  void OnLoadOverBmp();
  void OnBaseToOver();
  void OnOpenMask();
  void OnSaveMask();
  // Capture test commands (tools/CaptureTestCommands.cpp).
  void OnTimeLapseTestWindow();
  void OnWorkFolder();
  // Grabs and saves up to 3000 test frames, passing messages on between
  // passes; returns when the run ends.
  void OnTimeLapseTest();
  void OnTimeLapseTestStop();
  void OnTimeLapseTestPause();
  // The new solid image (effects/commands/NewSolidImage.cpp).
  void OnNewSolidImage();
  // Once the image's size changed: the cut image takes the new size with
  // the picture in both results (the cut is gone), the scratch image drops
  // its layers, and the two result views measure again. Nothing when the
  // sizes agree. The cut image's new layers are taken from `prepared` when
  // it holds layers of the new size (made before anything changed).
  void FitWorkImagesToImage(CQvImage* prepared = nullptr);

  // ---- point list and segment hit band (PointList.cpp) --------------------
  // Each returns the new count; the new or inserted point becomes current.
  int AppendPoint(int x, int y, BYTE red, BYTE green, BYTE blue);
  int InsertPoint(int x, int y, BYTE red, BYTE green, BYTE blue, int index);
  // Removes the point at index (an index past the end removes the last
  // point); the current point follows its point or becomes -1 with it.
  int DeletePoint(int index);
  void SetPointPos(int index, int x, int y);
  void SetPointColor(int index, BYTE red, BYTE green, BYTE blue);
  void RemoveAllPoints();
  int GetPointCount() const { return static_cast<int>(m_points.size()); }
  // Fills m_hitBandPoints with the six vertices of the band of half-width
  // halfWidth around segment `segment` (point segment to the next, the last
  // wrapping to point 0); with storeRegion also m_rgnHitBand.
  void BuildSegmentHitBand(int segment, int halfWidth, BOOL storeRegion);
  // The point nearest to point index (lowest index among equals), or index
  // itself when no other point is nearer than squared distance 10,000,000.
  int FindNearestPoint(int index) const;
  void OnReinsertPoint();
  void OnDeleteAllPoints();
  void OnUpdateHasPoints(ui::CmdUI& cmd) const;

  // ---- state --------------------------------------------------------------
  std::string m_strScratchFolder;  // photo mosaic's tile files
  std::string m_strWorkFolder;     // capture output folder
  int m_nLimitDistance = 10;       // insertion sensitivity in pixels
  int m_nBandMargin = 0;           // half-width the views repaint around a segment
  int m_bCutDone = 0;              // a cut-out exists (or fine-adjust mode is on)
  CRgn m_rgnHitBand;               // region of the last hit band built with its region
  RgbBytes m_pointColor{255, 255, 255};
  RgbBytes m_lineColor{0, 0, 0};
  CPoint m_hitBandPoints[6] = {};
  int m_nCurPoint = -1;            // selected point, -1 for none
  std::vector<CPoint> m_points;    // the cut polygon, image pixels, y downwards
  std::vector<BYTE> m_pointR, m_pointG, m_pointB;
  std::vector<CPoint> m_tmpPoints;  // scratch copies refilled by every insertion
  std::vector<BYTE> m_tmpR, m_tmpG, m_tmpB;

  // Photo mosaic and capture (their commands keep these up to date).
  std::vector<int> m_candidateMaterials;
  int m_nCandidates = 0;
  std::vector<double> m_materialDistance;
  std::vector<int> m_tileMaterial;
  std::vector<std::string> m_materialNames;
  std::vector<std::string> m_materialTempPaths;
  std::vector<std::string> m_materialPaths;
  std::vector<double> m_materialMeanR, m_materialMeanG, m_materialMeanB;
  std::vector<int> m_materialEnabled;
  std::vector<int> m_materialUseCount;
  std::unordered_set<std::string> m_materialTileNames;  // the tile paths in use
  std::vector<double> m_tileMeanR, m_tileMeanG, m_tileMeanB;
  int m_nTileRows = 0;
  int m_nTileCols = 0;
  int m_nMosaicTileCount = 0;
  int m_nEnabledMaterialCount = 0;
  int m_nMosaicMode = 0;
  int m_bKeepBackAspect = 1;
  int m_bKeepTileAspect = 1;
  int m_bCorrectBack = 1;
  int m_bCorrectTiles = 0;

  // Processing flag: set while a long workflow command runs; cancellable
  // routines stop once it is cleared (the host's IsProcessing reads it).
  int m_bBusy = 0;
  BYTE m_bSolidSizeEnabled = 1;

  CQvImage* m_pImage = nullptr;         // the image the main view shows
  CQvImage* m_pWorkImage = nullptr;     // the cut image: base, remainder, piece
  CQvImage* m_pScratchImage = nullptr;  // scratch image of the cropped saves

  BYTE m_bComposeMode = 0;
  RgbBytes m_backColor{255, 255, 255};
  int m_nRegionEditState = 0;  // 0 none, 1 not yet confirmed, -1 confirmed

  int m_nWeightR = 50;
  int m_nWeightG = 50;
  int m_nWeightB = 50;
  int m_nCandidateCount = 20;
  int m_nTileCorrection = 100;
  int m_nBackCorrection = 100;
  int m_bCaptureReady = 0;
  int m_bMosaicSettingsDone = 0;
  int m_bShowingOriginal = 1;
  int m_bOriginalSaved = 0;
  int m_bMosaicSaved = 0;
  // The last mosaic's state could not be written: the mosaic lives on in
  // memory, as the cut image while it is on show and in m_pMosaicAside while
  // 戻る shows the background, so 進む still brings it back.
  int m_bMosaicInMemory = 0;
  std::unique_ptr<CQvImage> m_pMosaicAside;
  int m_nMosaicWidth = 0;
  int m_nMosaicHeight = 0;
  int m_nTileWidth = 0;
  int m_nTileHeight = 0;
  int m_nOriginalWidth = 0;
  int m_nOriginalHeight = 0;
  int m_bTestPaused = 0;
  int m_bTestStopped = 0;
  int m_nTestLoopDepth = 0;  // test runs under way (one inside another counts twice)
  CCaptureAreaDlg* m_pComposeWnd = nullptr;  // not owned

  std::string m_strTempFolder;
  HistoryFolder m_historyFolder;  // the folder above and its owner lock
  int m_nHistoryLast = -1;  // last recorded history step
  int m_nHistoryPos = -1;   // history step shown now

  // ---- cut-out workflow ----------------------------------------------------
  // Cut and re-cuts (CutOut.cpp). Boxes are (column, stored row) rectangles,
  // right and bottom exclusive; a point (x, y) maps to (x, height - 1 - y).
  void OnCutOut();
  void OnUpdateCutOut(ui::CmdUI& cmd) const;
  // Re-split only the box of the moved point, its neighbours and its old
  // position; the box, or an empty rectangle when nothing was done.
  CRect RecutAfterMove(int prev, int index, int next, int oldX, int oldY);
  CRect RecutAroundPoint(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  CRect ImageBoxToViewRect(int left, int top, int right, int bottom, double scale, int scrollX,
                           int scrollY) const;
  // The cut region of the current points (alternate fill, rows flipped with
  // `height`) and its box.
  void BuildCutRegion(int height, CRgn& region, CRect& box) const;
  // Copies between the images. The cut image is rebuilt at the image's size
  // first when the two differ, so no copy runs past a layer.
  void CopySourceToWorkBase();
  void RestoreWorkPixels();
  void CopyWorkPixelsToSource();
  void CopyWorkBaseToSource();
  void RefillScratchImage();
  // Opening an image (OpenImage.cpp).
  void OnOpenImage();
  BOOL LoadImageSlots(const std::string& path);
  void OnAddImage();
  // The result saves (ResultSaves.cpp).
  void OnDKPViewSaveJpeg();
  void OnDKPViewSavePng();
  void OnCenterViewSaveJpeg();
  void OnCenterViewSavePng();
  void OnCenterViewSaveMinJpeg();
  void OnCenterViewSaveMinPng();
  void OnTestSave();
  void OnUpdateSaveCutImage(ui::CmdUI& cmd) const;
  // Point-set files (PointSetFile.cpp).
  void OnSavePoints();
  void OnLoadPoints();
  void OnUpdateLoadPoints(ui::CmdUI& cmd) const;
  // Settings (CutOutSettings.cpp).
  void OnSettingPointColor();
  void OnPointColor();
  void OnCenterPointColor();
  void OnDKPPointColor();
  void OnBackgroundColor();
  void OnSettingPointSensitivity();
  void OnLineColor();
  void OnFineAdjustMode();

  // ---- region edits and quick fixes (effects/commands/RegionEdit*.cpp) ----
  // They edit the cut image (inside the polygon, or whole) with the
  // processing flag and dialog; 編集を確定 copies the result into the image
  // and 確定の取り消し takes it back; either image can be saved as JPEG.
  void BindRegionEditCommands();
  // The edit region: the points in the cut image's stored rows, alternate
  // fill, and its box, whose right and bottom are the largest column and row
  // (the region operations take them as exclusive limits).
  void BuildEditRegion(CRgn& region, CRect& box) const;
  void OnConfirmEdit();
  void OnUndoConfirm();
  void OnSaveRightImage();
  void OnSaveLeftImage();
  void OnUpdateConfirmEdit(ui::CmdUI& cmd) const;
  void OnUpdateUndoConfirm(ui::CmdUI& cmd) const;
  void OnUpdateSaveRightImage(ui::CmdUI& cmd) const;
  void OnUpdateSaveLeftImage(ui::CmdUI& cmd) const;
  // Region edits: three points and a cut image (the flag is the handlers').
  void OnUpdateRegionEdit(ui::CmdUI& cmd) const;
  // Quick fixes: no long operation running and a cut image.
  void OnUpdateQuickFix(ui::CmdUI& cmd) const;

  // ---- effect commands (effects/commands/EffectCommandMap.cpp) ------------
  // Binds every effect command row (effects/commands/EffectFamilies.h) to
  // the effect flow, and the shared update handler to the effect menu's ids.
  void BindEffectCommands();
  // The effect items' update handler: enabled while there is an image,
  // composition mode is off and no long operation runs.
  void OnUpdateFilterCommand(ui::CmdUI& cmd) const;
  // Switches a fitted main view that shows the image below 1:1 to 1:1,
  // after telling the user; nothing otherwise.
  void EnsureActualSizeView();
  // Repaints the three views whole.
  void UpdateAllViews();

  struct SolidColorDlgDeleter {
    void operator()(CSolidColorDlg* dlg) const;
  };
  // The fill and new-solid-image commands' dialog, made with the document.
  std::unique_ptr<CSolidColorDlg, SolidColorDlgDeleter> m_dlgSolidColor;

  // Binds the workflow's commands (and makes the solid-colour dialog) while
  // the document is built, so the commands live in their own files.
  void BindCutOutCommands();
  struct CutOutBinder {
    explicit CutOutBinder(CSorrelinDoc* doc) { doc->BindCutOutCommands(); }
  };
  CutOutBinder m_cutOutBinder{this};
  // The capture commands, bound the same way (tools/CaptureCommands.cpp).
  void BindCaptureCommands();
  struct CaptureBinder {
    explicit CaptureBinder(CSorrelinDoc* doc) { doc->BindCaptureCommands(); }
  };
  CaptureBinder m_captureBinder{this};
  // Composition mode, its files, the capture test and the new solid image
  // (tools/CompositionMode.cpp).
  void BindCompositionCommands();
  struct CompositionBinder {
    explicit CompositionBinder(CSorrelinDoc* doc) { doc->BindCompositionCommands(); }
  };
  CompositionBinder m_compositionBinder{this};
  // The photo mosaic's commands (tools/PhotoMosaicCommands.cpp).
  void BindPhotoMosaicCommands();
  struct PhotoMosaicBinder {
    explicit PhotoMosaicBinder(CSorrelinDoc* doc) { doc->BindPhotoMosaicCommands(); }
  };
  PhotoMosaicBinder m_photoMosaicBinder{this};

 private:
  void BindCommands();
  // Loads history step `step` into the image and only then makes it the
  // current position; false, after telling the user, when the file cannot
  // be read (nothing changes then).
  bool MoveToHistoryStep(int step);
  // The photo-mosaic run's steps (tools/PhotoMosaicRun.cpp): the tile means
  // (false when cancelled), the repaint of a placed tile row, and the end of a
  // run that does not complete (the message, the background shown again
  // when `restore`, the tile files deleted).
  bool MeasureTiles();
  void RepaintTileRow(int row) const;
  void EndMosaicRun(const std::string& message, bool restore);
  bool ShowMosaicState(int which);
  // Gives the cut image the image's size and the image's pixels in both its
  // remainder and piece layers (layers of another size are dropped first,
  // and with them any edit: m_nRegionEditState becomes 0). The new layers
  // come from `prepared` when it holds two of the new size.
  void ResetWorkImageToImage(CQvImage* prepared = nullptr);

  std::string m_strPathName;
  std::string m_strTitle;
};

extern CSorrelinDoc* g_pDoc;

// Slope helpers of the hit band (image coordinates).
// (y1 - y2) / (x1 - x2), or 0 when the segment is vertical or horizontal.
double LineSlope(int x1, int y1, int x2, int y2);
// -1 / LineSlope of the same points, or 0 when that slope is 0.
double PerpendicularSlope(int x1, int y1, int x2, int y2);
// The intercept of the line of slope k through (x, y): y - x * k.
double LineIntercept(double k, int x, int y);
