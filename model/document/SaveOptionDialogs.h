// The option dialogs behind the image's asking saves: each question runs its
// dialog modally and answers its data on OK. The application installs one
// at start-up (Install), so the pure image code asks through it.
#pragma once

#include "model/image/SaveOptions.h"

class QWidget;

class SaveOptionDialogs : public SaveOptionsAsker {
 public:
  explicit SaveOptionDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  bool AskJpeg(int& quality, BOOL& progressive) override;
  bool AskPng(BOOL& interlace) override;
  bool AskTiff(int& choice) override;

  // Installs a process-wide instance whose dialogs open over parent.
  static void Install(QWidget* parent);

 private:
  QWidget* parent_;
};
