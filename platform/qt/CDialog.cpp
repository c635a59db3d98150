/*
 * Builds a Qt dialog from a template by making one widget per template control, placing it from
 * dialog units, and wiring its signals to per-id handler lists. The DDX/DDV functions move values
 * between a dialog's members and its controls through one CDataExchange, and stop at the first
 * refused value. DoModal and Create each call Build, then OnInitDialog (which loads the controls
 * through UpdateData(false)), then fit the texts. OK saves through UpdateData(true) and ends the
 * dialog only when that succeeds. Controls are found by id with a linear search of items_, and
 * radio exclusivity comes from template group numbers rather than the toolkit's own groups.
 */
#include "platform/qt/CDialog.h"

#include "platform/qt/TextFit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <climits>

#include "platform/core/Numbers.h"
#include "platform/ui/DialogUnits.h"

namespace {

// An automatic radio button: a click checks it, also when it is checked
// already (without the toolkit's exclusive groups a click would uncheck it
// and leave its group with no choice).
class AutoRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  // Replacing the default toggle with setChecked(true) makes a click on a checked button change
  // nothing and emit no toggled signal, so RadioToggled runs only when a button becomes checked.
  void nextCheckState() override { setChecked(true); }
};

// Passing the size converts exactly s.size() bytes, so the conversion does not stop at an embedded
// NUL byte.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// Labels show "&&" as "&" and drop the single "&" of a mnemonic.
QString LabelText(const std::string& text) {
  // Example: "Save && &Load" becomes "Save & Load". The pair yields one '&' and skips its second
  // character, and the lone '&' before 'L' is dropped; a trailing lone '&' is dropped as well.
  QString in = Q(text), out;
  for (int i = 0; i < in.size(); ++i) {
    if (in[i] == '&') {
      if (i + 1 < in.size() && in[i + 1] == '&') { out += '&'; ++i; }
      continue;
    }
    out += in[i];
  }
  return out;
}

// When both style bits are set, right alignment wins over centring; text is always centred
// vertically.
Qt::Alignment TextAlignment(unsigned style) {
  if (style & res::ES_RIGHT) return Qt::AlignRight | Qt::AlignVCenter;
  if (style & res::ES_CENTER) return Qt::AlignHCenter | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// Packs the buttons held during the event, plus Shift and Control, into bit flags for the On*
// mouse handlers. On a left-button release, buttons() no longer includes the left button, so its
// bit is clear.
UINT MouseFlags(QMouseEvent* e) {
  UINT flags = 0;
  if (e->buttons() & Qt::LeftButton) flags |= 0x0001;
  if (e->buttons() & Qt::RightButton) flags |= 0x0002;
  if (e->modifiers() & Qt::ShiftModifier) flags |= 0x0004;
  if (e->modifiers() & Qt::ControlModifier) flags |= 0x0008;
  if (e->buttons() & Qt::MiddleButton) flags |= 0x0010;
  return flags;
}

// Labels, frames, icons and group boxes let the mouse through to the
// dialog, so its own mouse handlers see presses over them.
bool IsMouseTransparent(res::ControlKind kind) {
  // Only these four kinds are affected; edits, buttons, sliders and lists keep their own mouse
  // input.
  return kind == res::Static || kind == res::Picture || kind == res::Icon || kind == res::GroupBox;
}

// Up-down buttons beside an edit (the buddy); see CDialog::SetSpinRange.
class SpinControl : public QWidget {
 public:
  // Stacks an up button stepping by +1 over a down button stepping by -1. Each click reads Pos(),
  // which prefers the buddy's typed number, and writes the result back through SetPos. The buttons
  // take no focus, so focus stays in the buddy, and holding one repeats the step.
  explicit SpinControl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int step : {1, -1}) {
      auto* b = new QToolButton(this);
      b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      b->setFocusPolicy(Qt::NoFocus);
      b->setAutoRepeat(true);
      layout->addWidget(b);
      connect(b, &QToolButton::clicked, this, [this, step] { SetPos(Pos() + step); });
    }
  }

  // Build sets this from the widget just before the spin in the template.
  void SetBuddy(QLineEdit* buddy) { buddy_ = buddy; }
  // The bounds may arrive in either order, so (10, 0) gives the range 0..10. The stored position
  // is clamped, but the buddy's text is not rewritten.
  void SetRange(int minimum, int maximum) {
    low_ = std::min(minimum, maximum);
    high_ = std::max(minimum, maximum);
    pos_ = std::clamp(pos_, low_, high_);
  }
  // Example: with range 0..100, SetPos(150) stores 100 and writes "100". Writing the buddy fires
  // its textChanged signal, so the edit's OnChanged handlers run.
  void SetPos(int position) {
    pos_ = std::clamp(position, low_, high_);
    if (buddy_) buddy_->setText(QString::number(pos_));
  }
  // Reads the typed text as a 64-bit value so that large entries clamp rather than overflow:
  // "99999999999" with range 0..100 gives 100. Empty or non-numeric text falls back to pos_, and
  // reading never updates pos_.
  int Pos() const {
    if (buddy_) {
      bool ok = false;
      const long long typed = buddy_->text().trimmed().toLongLong(&ok);
      if (ok) return static_cast<int>(std::clamp<long long>(typed, low_, high_));
    }
    return pos_;
  }

 private:
  // Not owned by the spin; it stays null when the control before the spin is not a single-line
  // edit.
  QLineEdit* buddy_ = nullptr;
  int low_ = 0;
  // The range is 0..100 until SetRange is called.
  int high_ = 100;
  int pos_ = 0;
};

CPoint ToPoint(QMouseEvent* e) {
  // Rounded to whole pixels in the receiving widget's coordinates, which here means the dialog's
  // client area.
  const QPoint p = e->position().toPoint();
  return CPoint(p.x(), p.y());
}

}  // namespace

// Keeps only the installed families from the preferred list, in list order. When none is
// installed, the default family stays. A point size of zero or less falls back to 9.
QFont DialogFont(int points) {
  static const QStringList preferred = {"Noto Sans CJK JP", "Noto Sans JP", "IPAPGothic",
                                        "IPAGothic", "TakaoPGothic", "VL PGothic"};
  QFont font;
  QStringList families;
  const QStringList installed = QFontDatabase::families();
  for (const QString& f : preferred) {
    if (installed.contains(f)) families << f;
  }
  if (!families.isEmpty()) font.setFamilies(families);
  font.setPointSize(points > 0 ? points : 9);
  return font;
}

std::string RangeIntMessage(int minimum, int maximum) {
  // Example: (1, 20) puts "1" and "20" around the fixed wording.
  return std::to_string(minimum) + " から " + std::to_string(maximum) + " までの整数を入力してください。";
}

// Setting the flag makes every later DDX/DDV call return at once. Focus then goes to the control
// last exchanged, and a single-line edit also has its text selected for retyping. If no control
// has that id, only the flag is set.
void CDataExchange::Fail() {
  m_bFailed = true;
  if (QWidget* w = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
    w->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
  }
}

void DDX_Slider(CDataExchange* pDX, int id, int& value) {
  // Every DDX follows the same pattern: do nothing after a failure, record the id for Fail, then
  // copy in the exchange's direction.
  if (pDX->m_bFailed) return;
  pDX->m_idLastControl = id;
  if (pDX->m_bSaveAndValidate) value = pDX->m_pDlgWnd->GetTrackbarPos(id);
  else pDX->m_pDlgWnd->SetTrackbarPos(id, value);
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  if (pDX->m_bFailed) return;
  pDX->m_idLastControl = id;
  if (pDX->m_bSaveAndValidate) value = pDX->m_pDlgWnd->IsDlgButtonChecked(id);
  else pDX->m_pDlgWnd->CheckDlgButton(id, value);
}

// Only radio buttons are collected, so labels or group boxes inside the group do not shift the
// indexes. Example: radio 10 (WS_GROUP), radio 11, static 12, radio 13, then edit 14 with WS_GROUP
// gives {10, 11, 13}, and value 2 means button 13. If firstId is absent, saving gives -1 and
// loading does nothing.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value) {
  if (pDX->m_bFailed) return;
  pDX->m_idLastControl = firstId;
  CDialog* dlg = pDX->m_pDlgWnd;
  // The group: the radio buttons from firstId up to the next group start.
  std::vector<int> ids;
  bool inGroup = false;
  for (const res::Control& c : dlg->Template().controls) {
    // The firstId control's own WS_GROUP bit does not end the group, because the WS_GROUP test
    // applies only to controls after it.
    if (c.id == firstId) inGroup = true;
    else if (inGroup && (c.style & res::WS_GROUP)) break;
    if (inGroup && c.kind == res::RadioButton) ids.push_back(c.id);
  }
  if (pDX->m_bSaveAndValidate) {
    value = -1;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // The first checked button in template order wins.
      if (dlg->IsDlgButtonChecked(ids[i])) { value = static_cast<int>(i); break; }
    }
  } else {
    // A value outside 0..size-1, such as -1, unchecks every button in the group.
    for (std::size_t i = 0; i < ids.size(); ++i) dlg->CheckDlgButton(ids[i], static_cast<int>(i) == value);
  }
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
  if (pDX->m_bFailed) return;
  pDX->m_idLastControl = id;
  if (!pDX->m_bSaveAndValidate) {
    pDX->m_pDlgWnd->SetDlgItemText(id, std::to_string(value));
    return;
  }
  int parsed = 0;
  // When the text does not parse, the message is shown and the exchange fails; value keeps its old
  // contents.
  if (!ParseDecimalInt(pDX->m_pDlgWnd->GetDlgItemText(id), parsed)) {
    ui::host().MessageBox(kParseIntMessage, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    pDX->Fail();
    return;
  }
  value = parsed;
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
  if (pDX->m_bFailed) return;
  pDX->m_idLastControl = id;
  if (pDX->m_bSaveAndValidate) value = pDX->m_pDlgWnd->GetDlgItemText(id);
  else pDX->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum) {
  // Checks only when saving. The focus target on failure is whatever control was exchanged last,
  // so this call must follow its DDX.
  if (pDX->m_bFailed || !pDX->m_bSaveAndValidate) return;
  if (value < minimum || value > maximum) {
    ui::host().MessageBox(RangeIntMessage(minimum, maximum), ui::MB_OK | ui::MB_ICONEXCLAMATION);
    pDX->Fail();
  }
}

void DDX_TextMinMax(CDataExchange* pDX, int id, int& value, int minimum, int maximum) {
  long long typed = 0;
  // Example: "5000000000" with range 1..20 goes past INT_MAX, so INT_MAX is checked and the range
  // message appears instead of the parse message. m_idLastControl is set first so that Fail
  // focuses this edit.
  if (pDX->m_bSaveAndValidate && !pDX->m_bFailed && ParseWholeNumber(pDX->m_pDlgWnd->GetDlgItemText(id), typed) &&
      (typed > INT_MAX || typed < INT_MIN)) {
    pDX->m_idLastControl = id;
    DDV_MinMaxInt(pDX, typed > 0 ? INT_MAX : INT_MIN, minimum, maximum);
    return;
  }
  // The ordinary path: parse, then check the range. DDV_MinMaxInt does nothing if the parse
  // already failed.
  DDX_Text(pDX, id, value);
  DDV_MinMaxInt(pDX, value, minimum, maximum);
}

std::string MaxCharsMessage(int maxBytes) { return std::to_string(maxBytes) + " 文字以内で入力してください。"; }

// Counts per code point, not per UTF-8 byte. "abc" gives 3, three kanji give 6, and characters in
// the half-width range count 1.
int DoubleByteLength(const std::string& utf8) {
  int bytes = 0;
  for (const char32_t c : QString::fromStdString(utf8).toStdU32String())
    bytes += c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
  return bytes;
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxBytes) {
  if (pDX->m_bFailed || !pDX->m_bSaveAndValidate) return;
  // Example: with maxBytes 10, five full-width characters (10) pass and six (12) are refused.
  if (DoubleByteLength(value) > maxBytes) {
    ui::host().MessageBox(MaxCharsMessage(maxBytes), ui::MB_OK | ui::MB_ICONEXCLAMATION);
    pDX->Fail();
  }
}

// ---------------------------------------------------------------------------

CDialog::CDialog(const res::DialogTemplate& tpl, QWidget* parent) : QDialog(parent), tpl_(tpl) {
  // Copies the template and sets only the caption, font and window flags; the controls are made
  // later by Build.
  setWindowTitle(Q(tpl_.caption));
  setFont(DialogFont(tpl_.fontPoints));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

CDialog::~CDialog() {
  // Releases a mouse grab still held when the dialog is destroyed.
  if (capture_) releaseMouse();
}

// Maps each kind to a widget and its style bits to widget properties. An unlisted kind gets an
// empty QWidget, so every item always has a widget.
QWidget* CDialog::CreateControl(const res::Control& c) {
  const unsigned st = c.style;
  switch (c.kind) {
    case res::Static: {
      auto* w = new QLabel(LabelText(c.text), this);
      w->setAlignment(TextAlignment(st) | Qt::AlignTop);
      // Statics are top-aligned and wrap, so a tall label shows several lines.
      w->setWordWrap(true);
      if (st & res::SS_SUNKEN) w->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      return w;
    }
    case res::Picture: {
      auto* w = new QFrame(this);
      if (st & res::SS_BLACKFRAME) w->setFrameStyle(QFrame::Box | QFrame::Plain);
      else if (st & res::SS_ETCHEDFRAME) w->setFrameStyle(QFrame::Box | QFrame::Sunken);
      else if (st & res::SS_SUNKEN) w->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      return w;
    }
    case res::Icon: {
      auto* w = new QLabel(this);
      const QIcon icon = QApplication::windowIcon();
      if (!icon.isNull()) w->setPixmap(icon.pixmap(32, 32));
      return w;
    }
    case res::GroupBox:
      return new QGroupBox(LabelText(c.text), this);
    case res::PushButton: {
      auto* w = new QPushButton(Q(c.text), this);
      // With autoDefault off, a focused button does not become the default; only a BS_DEFAULT
      // button answers Enter.
      w->setAutoDefault(false);
      if (st & res::BS_DEFAULT) w->setDefault(true);
      return w;
    }
    case res::CheckBox:
      return new QCheckBox(Q(c.text), this);
    case res::RadioButton: {
      auto* w = new AutoRadioButton(Q(c.text), this);
      w->setAutoExclusive(false);  // groups follow the template (RadioToggled)
      return w;
    }
    case res::Edit: {
      // Multi-line edits become plain-text widgets, which take no alignment or number validator.
      if (st & res::ES_MULTILINE) {
        auto* w = new QPlainTextEdit(Q(c.text), this);
        w->setReadOnly(st & res::ES_READONLY);
        return w;
      }
      auto* w = new QLineEdit(Q(c.text), this);
      w->setReadOnly(st & res::ES_READONLY);
      w->setAlignment(TextAlignment(st));
      if (st & res::ES_NUMBER) {
        // Allows digits only, including empty text so the field can be cleared. No minus sign is
        // accepted, so negative numbers cannot be typed.
        w->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), w));
      }
      return w;
    }
    case res::Trackbar: {
      auto* w = new QSlider((st & res::TBS_VERT) ? Qt::Vertical : Qt::Horizontal, this);
      // A vertical trackbar has its minimum at the top.
      if (st & res::TBS_VERT) w->setInvertedAppearance(true);
      // The range stays 0..100 until SetTrackbarRange. A page step of 1 makes a click on the
      // groove move one step.
      w->setRange(0, 100);
      if (st & res::TBS_NOTICKS) w->setTickPosition(QSlider::NoTicks);
      else if (st & res::TBS_BOTH) w->setTickPosition(QSlider::TicksBothSides);
      else w->setTickPosition((st & res::TBS_VERT) ? QSlider::TicksRight : QSlider::TicksBelow);
      w->setPageStep(1);
      return w;
    }
    case res::Progress: {
      auto* w = new QProgressBar(this);
      w->setTextVisible(false);
      w->setRange(0, 100);
      w->setValue(0);
      return w;
    }
    case res::ListBox: {
      auto* w = new QListWidget(this);
      if (st & res::LBS_NOSEL) w->setSelectionMode(QAbstractItemView::NoSelection);
      return w;
    }
    case res::ComboBox:
      return new QComboBox(this);
    case res::SpinButton:
      return new SpinControl(this);
  }
  // Only reached when the switch matches no kind.
  return new QWidget(this);
}

void CDialog::Build() {
  // Runs once per run of the dialog; Teardown clears built_ so the next DoModal or Create builds
  // fresh widgets.
  if (built_) return;
  const CRect size = ui::DluRectToPixels(0, 0, tpl_.rect.cx, tpl_.rect.cy);
  // A dialog bar stretches with the frame it is docked in and a dialog with
  // a sizing border with its user; any other dialog keeps its template size.
  if (tpl_.style & (res::DS_CHILD | res::DS_THICKFRAME)) resize(size.Width(), size.Height());
  else setFixedSize(size.Width(), size.Height());
  // The counter rises at each WS_GROUP control. Controls before the first WS_GROUP share group 0,
  // and a WS_GROUP control shares its number with the controls after it up to the next WS_GROUP.
  int group = 0;
  items_.clear();
  items_.reserve(tpl_.controls.size());
  for (const res::Control& c : tpl_.controls) {
    if (c.style & res::WS_GROUP) ++group;
    Item item;
    item.control = c;
    item.group = group;
    item.widget = CreateControl(c);
    const CRect r = ui::DluRectToPixels(c.rect.x, c.rect.y, c.rect.cx, c.rect.cy);
    // A drop-down list's height in a template counts its open list; closed,
    // it is one line high and opens its list below.
    const int height = c.kind == res::ComboBox ? std::min(r.Height(), item.widget->sizeHint().height()) : r.Height();
    item.widget->setGeometry(r.left, r.top, r.Width(), height);
    item.widget->setEnabled(!(c.style & res::WS_DISABLED));
    item.widget->setVisible(!(c.style & res::WS_HIDDEN));
    if (IsMouseTransparent(c.kind)) item.widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Controls without WS_TABSTOP lose keyboard focus, but buttons, check boxes and radio buttons
    // always keep theirs.
    if (!(c.style & res::WS_TABSTOP) && c.kind != res::PushButton && c.kind != res::CheckBox &&
        c.kind != res::RadioButton) {
      item.widget->setFocusPolicy(Qt::NoFocus);
    }
    items_.push_back(item);
  }
  for (Item& item : items_) Connect(item);
  // Each spin is paired with the item just before it; the cast gives null when that item is not a
  // single-line edit, and a spin placed first in the template gets no buddy.
  for (size_t i = 1; i < items_.size(); ++i)
    if (auto* spin = dynamic_cast<SpinControl*>(items_[i].widget))
      spin->SetBuddy(qobject_cast<QLineEdit*>(items_[i - 1].widget));
  built_ = true;
  ended_ = false;
}

void CDialog::Teardown() {
  // Swapping items_ out before deleting means lookups by id already find nothing while the widgets
  // are destroyed. The bound handlers in clicked_, changed_ and released_ stay for the next run.
  if (capture_) ReleaseCapture();
  std::vector<Item> old;
  old.swap(items_);
  built_ = false;
  for (Item& item : old) delete item.widget;
}

// The lambdas capture the id, not the Item, so they survive ReplaceControl and stay valid wherever
// the vector holds the item. Spin controls, labels, frames and progress bars match no branch and
// fire no notifications.
void CDialog::Connect(Item& item) {
  const int id = item.control.id;
  QWidget* w = item.widget;
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    connect(b, &QAbstractButton::clicked, this, [this, id] { ButtonClicked(id); });
    if (item.control.kind == res::RadioButton) {
      // Connecting toggled as well as clicked means checks made by code, such as through
      // CheckDlgButton, also uncheck the other radios of the group.
      connect(b, &QAbstractButton::toggled, this, [this, id](bool on) { RadioToggled(id, on); });
    }
  } else if (auto* s = qobject_cast<QSlider*>(w)) {
    connect(s, &QSlider::valueChanged, this, [this, id] { Fire(changed_, id); });
    // Watching events lets eventFilter see the slider's mouse release for OnReleased.
    s->installEventFilter(this);
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    connect(e, &QLineEdit::textChanged, this, [this, id] { Fire(changed_, id); });
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    connect(e, &QPlainTextEdit::textChanged, this, [this, id] { Fire(changed_, id); });
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    connect(l, &QListWidget::currentRowChanged, this, [this, id] { Fire(changed_, id); });
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    connect(c, &QComboBox::currentIndexChanged, this, [this, id] { Fire(changed_, id); });
  }
}

bool CDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    for (const Item& item : items_) {
      if (item.widget == watched) {
        const int id = item.control.id;
        // After the slider has taken the release itself.
        QMetaObject::invokeMethod(this, [this, id] { Fire(released_, id); }, Qt::QueuedConnection);
        break;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CDialog::Fire(const std::map<int, std::vector<std::function<void()>>>& handlers, int id) {
  auto it = handlers.find(id);
  if (it == handlers.end()) return;
  // Copy: a handler may bind more handlers.
  const std::vector<std::function<void()>> list = it->second;
  // Handlers run in the order they were bound; an id with no handlers does nothing.
  for (const auto& h : list) h();
}

void CDialog::ButtonClicked(int id) {
  // A bound click handler replaces the default OK or Cancel action entirely, so a dialog that
  // binds button 1 or 2 must end itself.
  if (clicked_.count(id)) {
    Fire(clicked_, id);
  } else if (id == ui::IDOK) {
    OnOK();
  } else if (id == ui::IDCANCEL) {
    OnCancel();
  }
}

void CDialog::RadioToggled(int id, bool checked) {
  // Unchecking a sibling emits toggled(false), which returns here straight away.
  if (!checked) return;
  const Item* self = FindItem(id);
  if (!self) return;
  for (Item& other : items_) {
    // Only radio buttons with the same group number are unchecked, which keeps one choice per
    // group.
    if (other.control.id != id && other.group == self->group && other.control.kind == res::RadioButton) {
      if (auto* b = qobject_cast<QAbstractButton*>(other.widget)) b->setChecked(false);
    }
  }
}

// A linear search in template order, so when ids repeat, the first control with that id wins.
const CDialog::Item* CDialog::FindItem(int id) const {
  for (const Item& item : items_) {
    if (item.control.id == id) return &item;
  }
  return nullptr;
}

CDialog::Item* CDialog::FindItem(int id) {
  for (Item& item : items_) {
    if (item.control.id == id) return &item;
  }
  return nullptr;
}

QWidget* CDialog::GetDlgItem(int id) const {
  const Item* item = FindItem(id);
  return item ? item->widget : nullptr;
}

QAbstractButton* CDialog::Button(int id) const { return GetDlgItemAs<QAbstractButton>(id); }
QSlider* CDialog::Slider(int id) const { return GetDlgItemAs<QSlider>(id); }

CRect CDialog::GetControlRect(int id) const {
  QWidget* w = GetDlgItem(id);
  if (!w) return CRect();
  const QRect g = w->geometry();
  // The right and bottom edges are x + width and y + height.
  return CRect(g.x(), g.y(), g.x() + g.width(), g.y() + g.height());
}

// Nothing happens when the id is unknown or widget is null, and a widget passed with an unknown id
// is not taken over.
void CDialog::ReplaceControl(int id, QWidget* widget) {
  Item* item = FindItem(id);
  if (!item || !widget) return;
  widget->setParent(this);
  widget->setGeometry(item->widget->geometry());
  // isHidden reads the widget's own visibility flag, so it holds even before the dialog is shown.
  widget->setVisible(!item->widget->isHidden());
  widget->setEnabled(item->widget->isEnabled());
  if (IsMouseTransparent(item->control.kind)) widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  delete item->widget;
  item->widget = widget;
  // Rewires the signals for the new widget's type; the old widget's connections went away with it.
  Connect(*item);
}

// Labels and group boxes drop mnemonic ampersands. A combo box selects the item whose text
// matches, and no match gives index -1, which clears the selection. Any widget found is then
// passed to FitControlText.
void CDialog::SetDlgItemText(int id, const std::string& text) {
  QWidget* w = GetDlgItem(id);
  if (auto* l = qobject_cast<QLabel*>(w)) l->setText(LabelText(text));
  else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(Q(text));
    e->setCursorPosition(0);  // a long text shows from its start
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(Q(text));
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(Q(text));
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(LabelText(text));
  else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(c->findText(Q(text)));
  if (w) FitControlText(w);
}

std::string CDialog::GetDlgItemText(int id) const {
  QWidget* w = GetDlgItem(id);
  // Label text comes back as shown, so text set with "&&" reads back with one "&". An unknown id
  // gives an empty string.
  if (auto* l = qobject_cast<QLabel*>(w)) return S(l->text());
  if (auto* e = qobject_cast<QLineEdit*>(w)) return S(e->text());
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return S(e->toPlainText());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return S(b->text());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return S(g->title());
  if (auto* c = qobject_cast<QComboBox*>(w)) return S(c->currentText());
  return std::string();
}

void CDialog::SetDlgItemInt(int id, int value) { SetDlgItemText(id, std::to_string(value)); }

int CDialog::GetDlgItemInt(int id, bool* ok) const {
  int v = 0;
  const bool parsed = ParseDecimalInt(GetDlgItemText(id), v);
  if (ok) *ok = parsed;
  // Parse failure gives 0, which can only be told apart from a real 0 through ok.
  return parsed ? v : 0;
}

void CDialog::CheckDlgButton(int id, int check) {
  if (QAbstractButton* b = Button(id)) {
    // Making the button checkable lets push buttons hold a checked state too. Any nonzero check
    // value, such as 2, means checked.
    b->setCheckable(true);
    b->setChecked(check != 0);
  }
}

int CDialog::IsDlgButtonChecked(int id) const {
  QAbstractButton* b = Button(id);
  return b && b->isChecked() ? 1 : 0;
}

void CDialog::ClickDlgButton(int id) {
  if (QAbstractButton* b = Button(id)) {
    // A disabled button ignores the call. click() emits clicked, which leads to ButtonClicked, so
    // handlers or OK/Cancel run just as for a user click.
    if (b->isEnabled()) b->click();
  }
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
  for (Item& item : items_) {
    const int id = item.control.id;
    // Covers every control with an id in the range, in template order; CheckDlgButton ignores
    // controls that are not buttons. Checking a radio also unchecks members of its group outside
    // the range, through RadioToggled.
    if (id >= firstId && id <= lastId) CheckDlgButton(id, id == checkId);
  }
}

int CDialog::GetCheckedRadioButton(int firstId, int lastId) const {
  for (const Item& item : items_) {
    const int id = item.control.id;
    if (id >= firstId && id <= lastId && IsDlgButtonChecked(id)) return id;
  }
  // Gives the first checked button in template order, or 0 when none in the range is checked.
  return 0;
}

void CDialog::EnableDlgItem(int id, bool enable) {
  if (QWidget* w = GetDlgItem(id)) w->setEnabled(enable);
}

void CDialog::ShowDlgItem(int id, bool show) {
  if (QWidget* w = GetDlgItem(id)) w->setVisible(show);
}

void CDialog::SetTrackbarRange(int id, int minimum, int maximum, bool redraw) {
  // The slider clamps its current value into the new range, which can emit valueChanged and so run
  // OnChanged.
  if (QSlider* s = Slider(id)) s->setRange(minimum, maximum);
}

int CDialog::GetTrackbarMin(int id) const {
  QSlider* s = Slider(id);
  return s ? s->minimum() : 0;
}

int CDialog::GetTrackbarMax(int id) const {
  QSlider* s = Slider(id);
  return s ? s->maximum() : 0;
}

void CDialog::SetTrackbarPos(int id, int position) {
  // The slider clamps the position into its range; a changed value runs OnChanged handlers even
  // when code sets it.
  if (QSlider* s = Slider(id)) s->setValue(position);
}

int CDialog::GetTrackbarPos(int id) const {
  QSlider* s = Slider(id);
  return s ? s->value() : 0;
}

void CDialog::SetSpinRange(int id, int minimum, int maximum) {
  // dynamic_cast is needed because SpinControl declares no Q_OBJECT, so qobject_cast cannot
  // recognise it.
  if (auto* spin = dynamic_cast<SpinControl*>(GetDlgItem(id))) spin->SetRange(minimum, maximum);
}

void CDialog::SetSpinPos(int id, int position) {
  if (auto* spin = dynamic_cast<SpinControl*>(GetDlgItem(id))) spin->SetPos(position);
}

int CDialog::GetSpinPos(int id) const {
  auto* spin = dynamic_cast<SpinControl*>(GetDlgItem(id));
  return spin ? spin->Pos() : 0;
}

void CDialog::SetProgressRange(int id, int low, int high) {
  if (auto* p = GetDlgItemAs<QProgressBar>(id)) p->setRange(low, high);
}

void CDialog::SetProgressPos(int id, int position) {
  if (auto* p = GetDlgItemAs<QProgressBar>(id)) p->setValue(std::clamp(position, p->minimum(), p->maximum()));
}

int CDialog::GetProgressPos(int id) const {
  auto* p = GetDlgItemAs<QProgressBar>(id);
  // A progress bar that has been reset reports minimum - 1, so the result is raised to the
  // minimum.
  return p ? std::max(p->value(), p->minimum()) : 0;
}

int CDialog::AddString(int id, const std::string& text) {
  QWidget* w = GetDlgItem(id);
  // Returns the index of the appended item, or -1 for controls that hold no list.
  if (auto* l = qobject_cast<QListWidget*>(w)) { l->addItem(Q(text)); return l->count() - 1; }
  if (auto* c = qobject_cast<QComboBox*>(w)) { c->addItem(Q(text)); return c->count() - 1; }
  return -1;
}

void CDialog::ResetContent(int id) {
  QWidget* w = GetDlgItem(id);
  if (auto* l = qobject_cast<QListWidget*>(w)) l->clear();
  else if (auto* c = qobject_cast<QComboBox*>(w)) c->clear();
}

int CDialog::GetCount(int id) const {
  QWidget* w = GetDlgItem(id);
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->count();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->count();
  return 0;
}

void CDialog::SetCurSel(int id, int index) {
  QWidget* w = GetDlgItem(id);
  // An index of -1 clears the selection in both widget kinds.
  if (auto* l = qobject_cast<QListWidget*>(w)) l->setCurrentRow(index);
  else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(index);
}

int CDialog::GetCurSel(int id) const {
  QWidget* w = GetDlgItem(id);
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentRow();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex();
  return -1;
}

std::string CDialog::GetItemText(int id, int index) const {
  QWidget* w = GetDlgItem(id);
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    // The index is checked first because item() gives null outside 0..count-1.
    return index >= 0 && index < l->count() ? S(l->item(index)->text()) : std::string();
  }
  if (auto* c = qobject_cast<QComboBox*>(w)) return S(c->itemText(index));
  return std::string();
}

void CDialog::SetWindowText(const std::string& text) { setWindowTitle(Q(text)); }
std::string CDialog::GetWindowText() const { return S(windowTitle()); }

// Handlers accumulate per id and cannot be removed. They may be bound before Build, and they stay
// bound across Teardown.
void CDialog::OnClicked(int id, std::function<void()> handler) { clicked_[id].push_back(std::move(handler)); }
void CDialog::OnChanged(int id, std::function<void()> handler) { changed_[id].push_back(std::move(handler)); }
void CDialog::OnReleased(int id, std::function<void()> handler) { released_[id].push_back(std::move(handler)); }

void CDialog::SetCapture() {
  // Repeated calls grab only once, and ReleaseCapture below likewise releases only once.
  if (capture_) return;
  capture_ = true;
  grabMouse();
}

void CDialog::ReleaseCapture() {
  if (!capture_) return;
  capture_ = false;
  releaseMouse();
}

BOOL CDialog::OnInitDialog() {
  // Loads the member values into the controls; a derived override must call this before setting up
  // ranges and the like.
  UpdateData(false);
  return TRUE;
}

bool CDialog::UpdateData(bool saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  // True unless some DDX or DDV call refused a value.
  return !dx.m_bFailed;
}

void CDialog::OnOK() {
  if (!UpdateData(true)) return;  // the refused value was reported; stay open
  EndDialog(ui::IDOK);
}

void CDialog::OnCancel() { EndDialog(ui::IDCANCEL); }

void CDialog::EndDialog(int result) {
  // Inside exec, done() leaves the event loop. Otherwise (on the responder path or for a modeless
  // dialog) the dialog is only hidden, and ended_ tells DoModal's loop to stop.
  result_ = result;
  ended_ = true;
  if (inExec_) QDialog::done(result);
  else hide();
}

// Routing through ButtonClicked lets handlers bound to button 1 or 2 also catch Enter, Escape and
// the close box.
void CDialog::accept() { ButtonClicked(ui::IDOK); }
void CDialog::reject() { ButtonClicked(ui::IDCANCEL); }

int CDialog::DoModal() {
  Build();
  // The result defaults to Cancel, so a dialog closed without EndDialog reports IDCANCEL.
  result_ = ui::IDCANCEL;
  ended_ = false;
  OnInitDialog();
  FitTextsToControls(this);
  if (ui::HasResponder()) {
    ui::ModalRequest request;
    request.kind = ui::ModalKind::Dialog;
    request.templateId = tpl_.id;
    request.dialog = this;
    bool answered = true;
    // Each attempt asks the responder once. If OnOK refuses the values, ended_ stays false and the
    // next attempt is asked. After 100 attempts the dialog is cancelled, and any answer other than
    // IDOK counts as Cancel.
    for (int attempt = 0; !ended_; ++attempt) {
      if (attempt >= 100) { EndDialog(ui::IDCANCEL); break; }
      request.attempt = attempt;
      const int answer = ui::AskResponder(request);
      if (ended_) break;  // the responder clicked a button that ended it
      // With no answer, the loop falls through to a real exec with the controls still built.
      if (answer == ui::kNotAnswered) { answered = false; break; }
      ButtonClicked(answer == ui::IDOK ? ui::IDOK : ui::IDCANCEL);
    }
    if (answered) {
      const int result = result_;
      Teardown();
      return result;
    }
  }
  // An OnInitDialog that has already ended the dialog skips exec altogether.
  if (!ended_) {
    // Without an owner, the dialog is centred over the active window for
    // the time it runs, and handed back so that window never deletes it.
    QWidget* owner = parentWidget() ? nullptr : QApplication::activeWindow();
    if (owner == this) owner = nullptr;
    // Passing the current flags keeps the dialog a separate window while it is parented.
    if (owner) setParent(owner, windowFlags());
    inExec_ = true;
    exec();
    inExec_ = false;
    if (owner) setParent(nullptr, windowFlags());
  }
  // The result is read before Teardown, which deletes the controls.
  const int result = result_;
  Teardown();
  return result;
}

bool CDialog::Create(QWidget* parent) {
  // A dialog that is already built is left as it is.
  if (built_) return false;
  if (parent) setParent(parent, windowFlags());
  // A DS_CHILD dialog becomes a plain child widget embedded in its parent rather than a window.
  if (tpl_.style & res::DS_CHILD) setWindowFlags(Qt::Widget);
  Build();
  OnInitDialog();
  FitTextsToControls(this);
  if (tpl_.style & res::DS_VISIBLE) show();
  return true;
}

void CDialog::ShowWindow(int command) {
  // Every command other than SW_HIDE shows the dialog.
  if (command == SW_HIDE) hide();
  else show();
}

void CDialog::UpdateWindow() {
  if (!isVisible()) return;
  QElapsedTimer clock;
  clock.start();
  const auto exposed = [this] {
    const QWindow* handle = window()->windowHandle();
    return handle && handle->isExposed();
  };
  // Events are processed for at most about 200 ms in 10 ms slices without user input. repaint()
  // then paints at once instead of waiting for the event loop.
  while (!exposed() && clock.elapsed() < 200)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  repaint();
}

bool CDialog::DestroyWindow() {
  // Deletes the controls but keeps the dialog object, so Create can run again; it gives false when
  // nothing is built.
  if (!built_) return false;
  hide();
  Teardown();
  return true;
}

void CDialog::paintEvent(QPaintEvent* event) {
  // The base class paints first, so OnPaint draws on top of the dialog background.
  QDialog::paintEvent(event);
  OnPaint();
}

void CDialog::mousePressEvent(QMouseEvent* event) {
  // Only left presses reach OnLButtonDown, and the base handler still runs afterwards.
  if (event->button() == Qt::LeftButton) OnLButtonDown(MouseFlags(event), ToPoint(event));
  QDialog::mousePressEvent(event);
}

void CDialog::mouseMoveEvent(QMouseEvent* event) {
  // Runs on every move the dialog receives, with or without a button held; while the mouse is
  // grabbed, that includes moves outside the dialog.
  OnMouseMove(MouseFlags(event), ToPoint(event));
  QDialog::mouseMoveEvent(event);
}

void CDialog::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonUp(MouseFlags(event), ToPoint(event));
  QDialog::mouseReleaseEvent(event);
}
