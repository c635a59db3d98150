// A profile in a fresh temporary folder for one test: installed while the
// object lives, removed with the folder afterwards.
//
//   TempProfile profile;
//   ui::WriteProfileInt("color", "back_color", 0);
#pragma once

#include <QTemporaryDir>

#include "platform/qt/QtProfile.h"

class TempProfile {
 public:
  TempProfile() : profile_(dir_.filePath("TessalyWorks/Zanthorp.conf")) {}
  QString FilePath() const { return profile_.FilePath(); }
  qtui::QtProfile& Profile() { return profile_; }

 private:
  QTemporaryDir dir_;
  qtui::QtProfile profile_;
};
