// The dialog base: a QDialog built from a template description
// (res/ResourceFormat.h). Positions and sizes come from dialog units with
// fixed base units 6 x 12; the designed 9-point Japanese dialog font is
// mapped to an installed Japanese face (Noto Sans CJK JP first).
//
// A dialog class derives from CDialog, passes its template and overrides
// what it needs:
//
//   class CBlurDlg : public CDialog {
//    public:
//     explicit CBlurDlg(QWidget* parent = nullptr) : CDialog(kBlurTemplate, parent) {
//       OnReleased(1066, [this] { InvalidatePreview(); });
//     }
//     int m_nAmount = 0;
//    protected:
//     BOOL OnInitDialog() override {
//       CDialog::OnInitDialog();           // runs the data exchange into the controls
//       SetTrackbarRange(1066, 1, 20);
//       SetTrackbarPos(1066, 5);
//       return TRUE;
//     }
//     void DoDataExchange(CDataExchange* pDX) override { DDX_Slider(pDX, 1066, m_nAmount); }
//   };
//
//   CBlurDlg dlg;
//   if (dlg.DoModal() == ui::IDOK) use(dlg.m_nAmount);
//
// The controls exist between the start of DoModal (or Create) and the end of
// the dialog; GetDlgItem answers nullptr outside that time. DoModal asks the
// modal responder (platform/ui/Modal.h) first: a test may set control values
// through DialogControls and answer IDOK (OnOK runs, with its validation) or
// IDCANCEL. When OnOK refuses the values, the responder is asked again with
// the next attempt number.
//
// Edits always have a frame. Notifications: OnClicked (a button was clicked by the user or by
// ClickDlgButton), OnChanged (an edit's text, a slider's position, a list's
// or combo box's selection changed, by the user or by code), OnReleased (the
// mouse let a slider go). Buttons 1 (OK) and 2 (Cancel) run OnOK and OnCancel
// unless a click handler is bound to them. The dialog's own mouse messages
// arrive in client coordinates in OnLButtonDown / OnMouseMove / OnLButtonUp.
#pragma once

#include <QDialog>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/Host.h"
#include "platform/ui/Modal.h"
#include "res/ResourceFormat.h"

class QAbstractButton;
class QFont;
class QSlider;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWNA = 8;

class CDialog;

// The state of one data exchange: the direction, and whether a value was
// refused (after which the rest of the exchange does nothing).
class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, bool saveAndValidate)
      : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CDialog* m_pDlgWnd;
  bool m_bSaveAndValidate;
  bool m_bFailed = false;
  int m_idLastControl = 0;
  // Reports a refused value: focuses the control and stops the exchange.
  void Fail();
};

// The standard messages of refused integer entries.
inline constexpr const char* kParseIntMessage = "整数を入力してください。";
std::string RangeIntMessage(int minimum, int maximum);  // "%1 から %2 までの整数を入力してください。"

void DDX_Slider(CDataExchange* pDX, int id, int& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// value: index of the checked button of the radio group that starts at
// firstId, -1 when none is checked.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
// Checks the value of the last exchanged control when saving.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum);
// DDX_Text of a number, then DDV_MinMaxInt; a whole number too large (or
// too small) for an int is out of range like any other, not a bad entry.
void DDX_TextMinMax(CDataExchange* pDX, int id, int& value, int minimum, int maximum);
// Checks the text of the last exchanged control when saving: at most
// maxBytes in the program's double-byte code page, where ASCII and
// half-width katakana take one byte and every other character two.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxBytes);
std::string MaxCharsMessage(int maxBytes);  // "%1 文字以内で入力してください。"
// The length of UTF-8 text in that code page's bytes.
int DoubleByteLength(const std::string& utf8);

// The Japanese face that stands in for the designed dialog font.
QFont DialogFont(int points = 9);

class CDialog : public QDialog, public ui::DialogControls {
  Q_OBJECT

 public:
  explicit CDialog(const res::DialogTemplate& tpl, QWidget* parent = nullptr);
  ~CDialog() override;

  const res::DialogTemplate& Template() const { return tpl_; }
  int TemplateId() const override { return tpl_.id; }

  // ---- running ----
  virtual int DoModal();
  // Modeless: builds the controls, runs OnInitDialog and shows the dialog
  // when its template is DS_VISIBLE. False when it already exists.
  bool Create(QWidget* parent = nullptr);
  void ShowWindow(int command);
  // Paints a shown dialog now, before a long step that drains no messages:
  // waits (at most about 200 ms) for the window system to expose a newly
  // shown window, then paints it. User input stays queued meanwhile.
  void UpdateWindow();
  bool DestroyWindow();
  bool IsCreated() const { return built_; }
  void EndDialog(int result);
  bool UpdateData(bool saveAndValidate = true);

  // ---- controls ----
  QWidget* GetDlgItem(int id) const;
  template <class T>
  T* GetDlgItemAs(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }
  // The control's rectangle in the dialog's client pixels (empty if none).
  CRect GetControlRect(int id) const;
  // Puts widget in place of control id (same rectangle, visibility and id);
  // the dialog owns it. Dialogs use it for their picture controls (a
  // SurfaceWidget to draw on). Like the labels, frames and icons of the
  // template, a replaced picture control lets the mouse through to the
  // dialog's OnLButtonDown / OnMouseMove / OnLButtonUp.
  void ReplaceControl(int id, QWidget* widget);

  void SetDlgItemText(int id, const std::string& text) override;
  std::string GetDlgItemText(int id) const override;
  void SetDlgItemInt(int id, int value);
  int GetDlgItemInt(int id, bool* ok = nullptr) const;
  void CheckDlgButton(int id, int check) override;
  int IsDlgButtonChecked(int id) const override;
  void ClickDlgButton(int id) override;
  void CheckRadioButton(int firstId, int lastId, int checkId);
  int GetCheckedRadioButton(int firstId, int lastId) const;
  void EnableDlgItem(int id, bool enable);
  void ShowDlgItem(int id, bool show);

  void SetTrackbarRange(int id, int minimum, int maximum, bool redraw = false);
  int GetTrackbarMin(int id) const;
  int GetTrackbarMax(int id) const;
  void SetTrackbarPos(int id, int position) override;
  int GetTrackbarPos(int id) const override;

  // Up-down buttons: a click steps the position by one within the range
  // and writes it into the buddy, the edit just before the spin in the
  // template. The position read back is the buddy's number held inside the
  // range, or the last position when the buddy holds no number, so it never
  // leaves the range whatever is typed.
  void SetSpinRange(int id, int minimum, int maximum);
  void SetSpinPos(int id, int position);
  int GetSpinPos(int id) const;

  void SetProgressRange(int id, int low, int high);
  void SetProgressPos(int id, int position);
  int GetProgressPos(int id) const;

  // List boxes and drop-down lists.
  int AddString(int id, const std::string& text);
  void ResetContent(int id);
  int GetCount(int id) const;
  void SetCurSel(int id, int index);
  int GetCurSel(int id) const;
  std::string GetItemText(int id, int index) const;

  void SetWindowText(const std::string& text);
  std::string GetWindowText() const;

  // ---- notifications ----
  void OnClicked(int id, std::function<void()> handler);
  void OnChanged(int id, std::function<void()> handler);
  void OnReleased(int id, std::function<void()> handler);

  // The dialog's Enter and Escape keys and its close box: OK and Cancel.
  void accept() override;
  void reject() override;

  // ---- mouse capture (the dialog drags while it holds it) ----
  void SetCapture();
  void ReleaseCapture();
  bool HasCapture() const { return capture_; }

 protected:
  virtual BOOL OnInitDialog();
  virtual void DoDataExchange(CDataExchange* pDX) {}
  virtual void OnOK();
  virtual void OnCancel();
  virtual void OnPaint() {}
  virtual void OnLButtonDown(UINT flags, CPoint point) {}
  virtual void OnMouseMove(UINT flags, CPoint point) {}
  virtual void OnLButtonUp(UINT flags, CPoint point) {}
  // Makes the widget of one template control; the default covers every
  // kind. A dialog may override it to put its own widget in place.
  virtual QWidget* CreateControl(const res::Control& control);

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Item {
    res::Control control;
    QWidget* widget = nullptr;
    int group = 0;  // radio group number (a WS_GROUP control starts a new one)
  };
  void Build();
  void Teardown();
  void Connect(Item& item);
  void Fire(const std::map<int, std::vector<std::function<void()>>>& handlers, int id);
  void ButtonClicked(int id);
  void RadioToggled(int id, bool checked);
  const Item* FindItem(int id) const;
  Item* FindItem(int id);
  QAbstractButton* Button(int id) const;
  QSlider* Slider(int id) const;

  res::DialogTemplate tpl_;
  std::vector<Item> items_;
  std::map<int, std::vector<std::function<void()>>> clicked_;
  std::map<int, std::vector<std::function<void()>>> changed_;
  std::map<int, std::vector<std::function<void()>>> released_;
  bool built_ = false;
  bool ended_ = false;
  bool inExec_ = false;
  bool capture_ = false;
  int result_ = ui::IDCANCEL;
};
