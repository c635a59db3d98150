// A document in a sandbox: the system's temporary directory points at a
// fresh folder (so the document's private folder is made, and must vanish,
// inside it), an in-memory profile and a recording host are installed.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "platform/ui/Profile.h"
#include "platform/ui/TestHost.h"

// An image whose pixels layer holds `seed` + the byte's offset.
inline void FillPattern(CQvImage& image, int seed) {
  for (long long i = 0; i < image.LayerBytes(); ++i) image.pixels[i] = static_cast<BYTE>(seed + i);
}

inline CQvImage* MakeImage(int width, int height, int seed) {
  auto* image = new CQvImage();
  image->width = width;
  image->height = height;
  image->bytesPerPixel = 3;
  image->pixels = image->AllocLayer(false);
  FillPattern(*image, seed);
  return image;
}

inline bool PixelsAre(const CQvImage& image, int seed) {
  if (!image.pixels) return false;
  for (long long i = 0; i < image.LayerBytes(); ++i)
    if (image.pixels[i] != static_cast<BYTE>(seed + i)) return false;
  return true;
}

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tempRoot.isValid());
    previousTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tempRoot.path().toUtf8());
    ui::SetProfile(&profile);
  }

  void TearDown() override {
    doc.reset();
    ui::SetProfile(nullptr);
    if (previousTmp.isEmpty()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", previousTmp);
  }

  CSorrelinDoc& MakeDocument() {
    doc = std::make_unique<CSorrelinDoc>();
    return *doc;
  }

  // Entries of the sandbox's temporary directory.
  QStringList TempEntries() const {
    return QDir(tempRoot.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }

  QTemporaryDir tempRoot;
  QByteArray previousTmp;
  ui::MemoryProfile profile;
  ui::TestHost host;
  std::unique_ptr<CSorrelinDoc> doc;
};
