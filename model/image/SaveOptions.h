// How the image's saves ask the user for a format's options. The pure image
// code calls the installed asker; the application installs one that runs the
// option dialogs. Without one, the default answers as the dialogs do when
// confirmed untouched: JPEG quality 75 without progressive scans, PNG without
// interlacing, TIFF with no compression chosen.
#pragma once

#include "platform/core/Types.h"

class SaveOptionsAsker {
 public:
  virtual ~SaveOptionsAsker() = default;
  // Each answers false when the user cancels.
  // quality 0..100; progressive 0 or 1.
  virtual bool AskJpeg(int& quality, BOOL& progressive) = 0;
  // interlace 0 or 1.
  virtual bool AskPng(BOOL& interlace) = 0;
  // choice: 0 "非圧縮", 1 "PACKBITS圧縮", -1 neither button chosen.
  virtual bool AskTiff(int& choice) = 0;
};

// The installed asker, or the default one.
SaveOptionsAsker& saveOptionsAsker();
// Installs an asker (nullptr restores the default); the caller keeps it alive.
void SetSaveOptionsAsker(SaveOptionsAsker* asker);
