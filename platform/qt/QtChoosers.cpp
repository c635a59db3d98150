/*
 * Implements the platform chooser interface with Qt's non-native file, folder and colour dialogs,
 * and registers itself as the installed choosers for its lifetime. Choose dispatches on the
 * request's kind. Each dialog reads its inputs from the request (title, path, 1-based filter
 * index, colour) and writes the user's choice back into the same fields. It returns IDOK on a
 * choice and IDCANCEL when the dialog is dismissed or the kind is not handled.
 */
#include "platform/qt/QtChoosers.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

#include "platform/core/Types.h"

namespace qtui {
namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

int ShowFileDialog(ui::ModalRequest& request) {
  QFileDialog dialog(QApplication::activeWindow(), Q(request.title));
  // Qt's own widget dialog has a grid layout, which the caller's part below needs to be inserted
  // into.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  // Overwriting is confirmed by the chooser seam, after the default
  // extension has been added.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const bool save = request.kind == ui::ModalKind::FileSave;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving always allows a new name; opening requires an existing file only when kFileMustExist is
  // set.
  dialog.setFileMode(!save && (request.flags & ui::kFileMustExist) ? QFileDialog::ExistingFile
                                                                   : QFileDialog::AnyFile);
  QStringList filters;
  for (const std::string& f : ui::QtNameFilters(request.filter)) filters << Q(f);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // filterIndex is 1-based, and anything out of range falls back to the first filter; with 3
    // filters, an index of 0 or 5 selects filters[0].
    const int index = request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex : 1;
    dialog.selectNameFilter(filters[index - 1]);
  }
  if (!request.path.empty()) {
    const QFileInfo info(Q(request.path));
    // An existing directory becomes the starting folder; any other path is preselected as a file
    // name.
    if (info.isDir()) dialog.setDirectory(info.absoluteFilePath());
    else dialog.selectFile(Q(request.path));
  }
  // A part of the caller's own goes under the standard controls, across the
  // whole width, and hears of every new selection; it is handed back
  // (hidden, without a parent) when the dialog ends.
  QWidget* part = dynamic_cast<QWidget*>(request.dialog);
  if (part) {
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
      part->setMinimumSize(part->size());  // it has no layout to ask
      // The part goes into a new row below the last one, spanning every column.
      grid->addWidget(part, grid->rowCount(), 0, 1, grid->columnCount());
      part->show();
    } else {
      // Without a grid the part is never inserted, so it is not hidden or detached afterwards.
      part = nullptr;
    }
  }
  if (request.selectionChanged) {
    // The request is captured by reference; the lambda can only fire during exec, while the
    // request is still alive.
    QObject::connect(&dialog, &QFileDialog::currentChanged,
                     [&request](const QString& path) { request.selectionChanged(S(path)); });
  }
  const int result = dialog.exec();
  if (part) {
    part->hide();
    // Detaching it keeps the stack dialog's destruction from deleting the caller's widget along
    // with its other children.
    part->setParent(nullptr);
  }
  if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return ui::IDCANCEL;
  request.path = S(dialog.selectedFiles().front());
  const int chosen = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
  // The 0-based position is turned back to 1-based: the second filter gives 2, and a filter not
  // found (-1) gives 1.
  request.filterIndex = chosen >= 0 ? chosen + 1 : 1;
  return ui::IDOK;
}

}  // namespace

QtChoosers::QtChoosers() { ui::SetChoosers(this); }
QtChoosers::~QtChoosers() { ui::SetChoosers(nullptr); }

int QtChoosers::Choose(ui::ModalRequest& request) {
  switch (request.kind) {
    case ui::ModalKind::FileOpen:
    case ui::ModalKind::FileSave:
      return ShowFileDialog(request);
    case ui::ModalKind::Folder: {
      // The dialog returns an empty string when it is cancelled.
      const QString folder = QFileDialog::getExistingDirectory(
          QApplication::activeWindow(), Q(request.title), Q(request.path),
          QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
      if (folder.isEmpty()) return ui::IDCANCEL;
      request.path = S(folder);
      return ui::IDOK;
    }
    case ui::ModalKind::Colour: {
      const COLORREF c = request.colour;
      // The stored colour is split into its red, green and blue components to seed the dialog.
      const QColor chosen = QColorDialog::getColor(QColor(GetRValue(c), GetGValue(c), GetBValue(c)),
                                                   QApplication::activeWindow(), Q(request.title),
                                                   QColorDialog::DontUseNativeDialog);
      // An invalid colour means the dialog was cancelled, and the request's colour is left
      // unchanged.
      if (!chosen.isValid()) return ui::IDCANCEL;
      request.colour = RGB(chosen.red(), chosen.green(), chosen.blue());
      return ui::IDOK;
    }
    default:
      // Any other kind of request is refused here as cancelled.
      return ui::IDCANCEL;
  }
}

}  // namespace qtui
