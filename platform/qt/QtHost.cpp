#include "platform/qt/QtHost.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/ui/Modal.h"

namespace qtui {
namespace {
// The coarse monotonic clock: a few nanoseconds to read, a few milliseconds
// of resolution, which is plenty for a 30 ms throttle.
std::int64_t NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// While the pump runs, keyboard shortcuts are not turned into commands: a
// long operation's pump delivers input to the windows, but an accelerator
// must not start another command in the middle of it.
class ShortcutBlocker : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return active && event->type() == QEvent::Shortcut;
  }
  bool active = false;
};

// One blocker per application object, made on first use.
ShortcutBlocker* Blocker() {
  static QPointer<ShortcutBlocker> blocker;
  QCoreApplication* app = QCoreApplication::instance();
  if (!blocker && app) {
    blocker = new ShortcutBlocker;
    blocker->setParent(app);
    app->installEventFilter(blocker);
  }
  return blocker.data();
}

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// A message box's text, shown whole and as it is: it can be selected and
// copied, and a word longer than a line (a file's path, which the user may
// need to find the old content kept after a failed save) breaks where the
// line ends instead of running past the box's edge, with nothing added to
// the text. The box sizes itself from this widget's height for its width.
class MessageText : public QPlainTextEdit {
 public:
  MessageText(const QString& text, QWidget* parent) : QPlainTextEdit(parent) {
    setPlainText(text);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The buttons keep the keyboard; a click still selects.
    setFocusPolicy(Qt::ClickFocus);
    setBackgroundRole(QPalette::Window);
    viewport()->setBackgroundRole(QPalette::Window);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }

  bool hasHeightForWidth() const override { return true; }

  int heightForWidth(int width) const override {
    const qreal room = std::max<qreal>(1, width - Border());
    qreal height = 0;
    // Laid out as the editor lays out its lines, leading included.
    for (const QString& paragraph : toPlainText().split(QLatin1Char('\n'))) {
      QTextLayout layout(paragraph, font());
      QTextOption option;
      option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(room);
        height += line.height();
      }
      layout.endLayout();
    }
    return static_cast<int>(std::ceil(height + Border())) + 1;
  }

  // As wide as its longest line, up to half the screen (and no more than
  // 500 pixels), so a short message gives the box it always had.
  QSize minimumSizeHint() const override {
    const QFontMetricsF metrics(font());
    qreal longest = 0;
    for (const QString& paragraph : toPlainText().split(QLatin1Char('\n')))
      longest = std::max(longest, metrics.horizontalAdvance(paragraph));
    int cap = 500;
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
      cap = std::min(cap, screen->availableGeometry().width() / 2);
    const int width = std::min(static_cast<int>(std::ceil(longest + Border())) + 1, std::max(cap, 1));
    return {width, heightForWidth(width)};
  }

  QSize sizeHint() const override { return minimumSizeHint(); }

 private:
  // The frame and the document's margin on both sides.
  qreal Border() const { return 2 * frameWidth() + 2 * document()->documentMargin(); }
};

// Puts a MessageText in the place of the box's own label.
void ShowTextWhole(QMessageBox& box, const QString& text) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!label || !grid) return;
  auto* message = new MessageText(text, &box);
  message->setObjectName(QStringLiteral("zanthorp_message_text"));
  // The layout hands back the label's item, which is the caller's.
  QLayoutItem* replaced = grid->replaceWidget(label, message);
  if (!replaced) {
    delete message;
    return;
  }
  delete replaced;
  label->hide();
}
}  // namespace

QtHost::QtHost() : previous_(ui::InstalledHost()) {
  ui::SetHost(this);
  cursorTimer_.setSingleShot(true);
  // The timer is started by the end of a wait and left running through
  // later waits (restarting it on every row frame costs more than the row
  // of a fine-grained effect); when it fires it restores the cursor only
  // once no wait has run for its whole interval, else it waits out the rest.
  QObject::connect(&cursorTimer_, &QTimer::timeout, [this] {
    if (waitDepth_ > 0 || !cursorShown_) return;  // the next end starts it again
    const std::int64_t left = cursorEndNs_ + kCursorDelayNs - NowNs();
    if (left > 0)
      cursorTimer_.start(static_cast<int>((left + 999999) / 1000000));
    else
      RestoreCursor();
  });
}

QtHost::~QtHost() {
  if (cursorShown_) QApplication::restoreOverrideCursor();
  if (ui::InstalledHost() == this) ui::SetHost(previous_);
}

int QtHost::MessageBox(const std::string& text, unsigned type, const std::string& caption) {
  ui::ModalRequest request;
  request.kind = ui::ModalKind::MessageBox;
  request.text = text;
  request.caption = caption;
  request.type = type;
  const int answered = ui::AskResponder(request);
  if (answered != ui::kNotAnswered) return answered;

  QWidget* parent = QApplication::activeWindow() ? QApplication::activeWindow() : frame_.data();
  QMessageBox box(parent);
  box.setWindowTitle(caption.empty() ? QApplication::applicationName() : Q(caption));
  box.setText(Q(text));
  switch (type & 0xF0) {
    case ui::MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case ui::MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case ui::MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case ui::MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  QPushButton* first = nullptr;
  QPushButton* second = nullptr;
  int firstAnswer = ui::IDOK;
  int secondAnswer = ui::IDCANCEL;
  switch (type & 0xF) {
    case ui::MB_OKCANCEL:
      first = box.addButton("OK", QMessageBox::AcceptRole);
      second = box.addButton("キャンセル", QMessageBox::RejectRole);
      box.setEscapeButton(second);
      break;
    case ui::MB_YESNO:
      first = box.addButton("はい(&Y)", QMessageBox::YesRole);
      second = box.addButton("いいえ(&N)", QMessageBox::NoRole);
      firstAnswer = ui::IDYES;
      secondAnswer = ui::IDNO;
      break;
    default:
      first = box.addButton("OK", QMessageBox::AcceptRole);
      box.setEscapeButton(first);
      break;
  }
  box.setDefaultButton(first);
  // Last: setting the icon lays the box out anew.
  ShowTextWhole(box, Q(text));
  box.exec();
  // Closed without a click (the program is being ended): the box is
  // cancelled, never taken as its first answer.
  if (!box.clickedButton()) return ui::CancellingAnswer(request);
  return box.clickedButton() == second && second ? secondAnswer : firstAnswer;
}

void QtHost::PumpMessages() {
  if (NowNs() < nextPumpNs_) return;
  ShortcutBlocker* blocker = Blocker();
  const bool outer = blocker && !blocker->active;
  if (outer) blocker->active = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (outer) blocker->active = false;
  ++pumpsProcessed_;
  // Measured after processing, so a slow repaint does not make the next
  // call pump again at once.
  nextPumpNs_ = NowNs() + intervalNs_;
}

bool QtHost::PumpDue() { return NowNs() >= nextPumpNs_; }

void QtHost::WaitForMessages() {
  // The thread sleeps in the event loop until something arrives; a timer
  // wakes it after 100 ms at the latest, so the caller can look at its
  // state again.
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(100);
  ShortcutBlocker* blocker = Blocker();
  const bool outer = blocker && !blocker->active;
  if (outer) blocker->active = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  if (outer) blocker->active = false;
  nextPumpNs_ = NowNs() + intervalNs_;
}

void QtHost::BeginWaitCursor() {
  if (waitDepth_++ == 0 && !cursorShown_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursorShown_ = true;
  }
}

void QtHost::EndWaitCursor() {
  if (waitDepth_ == 0) return;
  if (--waitDepth_ == 0 && cursorShown_) {
    cursorEndNs_ = NowNs();
    if (!cursorTimer_.isActive()) cursorTimer_.start(static_cast<int>(kCursorDelayNs / 1000000));
  }
}

void QtHost::RestoreCursor() {
  if (waitDepth_ == 0 && cursorShown_) {
    QApplication::restoreOverrideCursor();
    cursorShown_ = false;
  }
}

void QtHost::EnableFrame(bool enable) {
  if (!frame_ || frame_->isEnabled() == enable) return;
  frame_->setEnabled(enable);
  if (enable) return;
  // Disabling a frame leaves the windows it owns usable (the processing
  // dialog's cancel button, the capture panel); Qt would disable them too.
  for (QWidget* w : frame_->findChildren<QWidget*>()) {
    if (w->isWindow() && !w->testAttribute(Qt::WA_ForceDisabled)) w->setEnabled(true);
  }
}

void QtHost::SetProgressRange(int low, int high) {
  if (sink_) sink_->SetProgressRange(low, high);
  else progress_.SetRange(low, high);
}

void QtHost::SetProgressPos(int position) {
  if (sink_) sink_->SetProgressPos(position);
  else progress_.SetPos(position);
}

int QtHost::GetProgressPos() { return sink_ ? sink_->GetProgressPos() : progress_.Pos(); }

void QtHost::ShowProgress() {
  if (sink_) sink_->ShowProgress();
  else progressVisible_ = true;
}

bool QtHost::IsProgressVisible() { return sink_ ? sink_->IsProgressVisible() : progressVisible_; }

void QtHost::SetOperationText(const std::string& text) {
  if (sink_) sink_->SetOperationText(text);
  else operationText_ = text;
}

bool QtHost::IsProcessing() { return processing_ ? processing_() : true; }

void QtHost::Sleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace qtui
