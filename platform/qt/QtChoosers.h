// The Qt dialogs behind the file, folder and colour choosers
// (platform/ui/Choosers.h): Qt's own file dialog (so the case-insensitive
// filter globs work the same everywhere), the folder chooser and the colour
// dialog. Installs itself for its lifetime.
#pragma once

#include "platform/ui/Choosers.h"

namespace qtui {

class QtChoosers : public ui::Choosers {
 public:
  QtChoosers();
  ~QtChoosers() override;
  QtChoosers(const QtChoosers&) = delete;
  QtChoosers& operator=(const QtChoosers&) = delete;

  int Choose(ui::ModalRequest& request) override;
};

}  // namespace qtui
