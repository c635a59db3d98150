#include "platform/qt/QtHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <time.h>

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
