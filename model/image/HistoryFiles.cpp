// History and scratch files.
//
// A history file is one layer's memory image behind an 8-byte header: width
// and height as little-endian signed 32-bit integers, then height rows of the
// row stride, bottom row first, padding included. A scratch file is the rows
// of basePixels alone, read back by the image that wrote it. Files are
// validated (header against length) before the image is touched; failures
// raise FileException.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "model/image/CQvImage.h"
#include "model/image/FileException.h"
#include "model/image/RowFrame.h"
#include "platform/ui/Host.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File Open(const char* path, const char* mode) {
  File f(std::fopen(path, mode));
  if (!f) throw FileException(path, std::strcmp(mode, "rb") == 0 ? "cannot open" : "cannot create");
  return f;
}

void Write(std::FILE* f, const void* data, size_t bytes, const char* path) {
  if (bytes && std::fwrite(data, 1, bytes, f) != bytes) throw FileException(path, "cannot write");
}

void Read(std::FILE* f, void* data, size_t bytes, const char* path) {
  if (bytes && std::fread(data, 1, bytes, f) != bytes) throw FileException(path, "cannot read");
}

// Closes a written file and reports a failed flush (a full disk shows here).
void Finish(File& f, const char* path) {
  std::FILE* raw = f.release();
  if (std::fclose(raw) != 0) throw FileException(path, "cannot write");
}

long long FileLength(std::FILE* f, const char* path) {
  struct stat st;
  if (fstat(fileno(f), &st) != 0) throw FileException(path, "cannot read");
  return static_cast<long long>(st.st_size);
}

void PutInt32(BYTE* out, int v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<BYTE>(u >> (8 * i));
}

int GetInt32(const BYTE* in) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(in[i]) << (8 * i);
  return static_cast<int>(u);
}

struct HistoryHeader {
  int width;
  int height;
};

HistoryHeader ReadHeader(std::FILE* f, const char* path) {
  BYTE header[8];
  if (std::fread(header, 1, 8, f) != 8) throw FileException(path, "not a history file");
  return {GetInt32(header), GetInt32(header + 4)};
}

// Reads a whole history file into a new layer after checking that its header
// describes a picture and that the file holds exactly its rows.
std::unique_ptr<BYTE[]> ReadHistory(const char* path, HistoryHeader& header) {
  File f = Open(path, "rb");
  header = ReadHeader(f.get(), path);
  if (header.width <= 0 || header.height <= 0) throw FileException(path, "not a history file");
  const long long stride = RowStride(header.width);
  const long long rows = FileLength(f.get(), path) - 8;
  if (rows % stride != 0 || rows / stride != header.height)
    throw FileException(path, "history file length does not match its size");
  std::unique_ptr<BYTE[]> layer(new BYTE[static_cast<size_t>(rows)]);
  Read(f.get(), layer.get(), static_cast<size_t>(rows), path);
  return layer;
}

}  // namespace

void CQvImage::SaveHistoryFile(const char* path) {
  if (!pixels) return;
  File f = Open(path, "wb");
  BYTE header[8];
  PutInt32(header, width);
  PutInt32(header + 4, height);
  Write(f.get(), header, 8, path);
  const long long stride = Stride();
  for (int row = 0; row < height; ++row) {
    ui::host().PumpMessages();
    Write(f.get(), pixels + row * stride, static_cast<size_t>(stride), path);
  }
  Finish(f, path);
}

namespace {

// Replaces one layer by a history file's rows. A load that changes the size
// drops every other layer of the old size, so no later copy between layers
// can run past a block.
void LoadHistoryLayer(CQvImage& img, const char* path, BYTE* CQvImage::*target) {
  HistoryHeader header;
  std::unique_ptr<BYTE[]> layer = ReadHistory(path, header);
  if (header.width != img.width || header.height != img.height) {
    for (BYTE* CQvImage::*other : {&CQvImage::basePixels, &CQvImage::pixels, &CQvImage::overPixels,
                                   &CQvImage::maskPixels})
      if (other != target) CQvImage::FreeLayer(img.*other);
  }
  img.width = header.width;
  img.height = header.height;
  CQvImage::FreeLayer(img.*target);
  img.*target = layer.release();
}

}  // namespace

void CQvImage::LoadHistoryFile(const char* path) { LoadHistoryLayer(*this, path, &CQvImage::pixels); }

void CQvImage::LoadHistoryPreview(const char* path) {
  LoadHistoryLayer(*this, path, &CQvImage::basePixels);
}

int CQvImage::ReadHistoryWidth(const char* path) {
  File f = Open(path, "rb");
  return ReadHeader(f.get(), path).width;
}

int CQvImage::ReadHistoryHeight(const char* path) {
  File f = Open(path, "rb");
  return ReadHeader(f.get(), path).height;
}

void CQvImage::SaveBaseToFile(const char* path) {
  if (!basePixels) return;
  File f = Open(path, "wb");
  const long long stride = Stride();
  for (int row = 0; row < height; ++row) {
    RowFrame frame;
    Write(f.get(), basePixels + row * stride, static_cast<size_t>(stride), path);
  }
  Finish(f, path);
}

// The scratch file must hold exactly this image's base layer; a file of any
// other length is refused before a row is read.
void CQvImage::LoadBaseFromFile(const char* path) {
  if (!basePixels) return;
  File f = Open(path, "rb");
  if (FileLength(f.get(), path) != LayerBytes())
    throw FileException(path, "scratch file length does not match the image");
  const long long stride = Stride();
  for (int row = 0; row < height; ++row) {
    RowFrame frame;
    Read(f.get(), basePixels + row * stride, static_cast<size_t>(stride), path);
  }
}

void CQvImage::DeleteFileIfPresent(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return;
  std::fclose(f);
  if (std::remove(path) != 0) throw FileException(path, "cannot delete");
}
