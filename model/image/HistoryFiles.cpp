// History and scratch files.
//
// A history file is one layer's memory image behind an 8-byte header: width
// and height as little-endian signed 32-bit integers, then height rows of the
// row stride, bottom row first, padding included. A scratch file is the rows
// of basePixels alone, read back by the image that wrote it. Files are
// validated (header against length) before the image is touched; failures
// raise FileException.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "model/image/CQvImage.h"
#include "model/image/FileException.h"
#include "model/image/LayerMemory.h"
#include "model/image/RowFrame.h"
#include "platform/core/RegularFile.h"
#include "platform/ui/Host.h"

namespace {

constexpr long long kWriteBlockBytes = 1 << 20;
constexpr size_t kReadBlockBytes = size_t{4} << 20;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Files are read only when regular: a pipe or device put in a history
// file's place can neither block nor flood the reader.
File Open(const char* path, const char* mode) {
  const bool reading = std::strcmp(mode, "rb") == 0;
  File f(reading ? OpenRegularFileStream(path) : std::fopen(path, mode));
  if (!f) throw FileException(path, reading ? "cannot open" : "cannot create");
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

// Reads `bytes` bytes at file offset `offset` into `out`. The system copies
// from a file fastest into memory that lies at the same place within a page
// as the data within the file, which a layer after the 8-byte header never
// does (a read straight into it takes twice as long); so the bytes pass
// through a page-aligned buffer at the file's page offset, in blocks large
// enough for the copy on into the layer to stream past the caches.
void ReadRows(std::FILE* f, long long offset, BYTE* out, size_t bytes, const char* path) {
  constexpr size_t kPage = 4096;
  const size_t lead = static_cast<size_t>(offset) % kPage;
  const size_t block = std::min<size_t>(bytes, kReadBlockBytes);
  std::unique_ptr<BYTE[]> buffer(new BYTE[block + 2 * kPage]);
  BYTE* aligned = buffer.get() + (kPage - reinterpret_cast<std::uintptr_t>(buffer.get()) % kPage) % kPage + lead;
  const int fd = fileno(f);
  for (size_t done = 0; done < bytes;) {
    const size_t n = std::min(block, bytes - done);
    const ssize_t got = pread(fd, aligned, n, static_cast<off_t>(offset + static_cast<long long>(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw FileException(path, "cannot read");
    std::memcpy(out + done, aligned, static_cast<size_t>(got));
    done += static_cast<size_t>(got);
  }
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
  // A fresh block offered as huge pages, so the read is not slowed by
  // faulting the block in 4 KB at a time.
  std::unique_ptr<BYTE[]> layer(layer_memory::NewBlock(static_cast<size_t>(rows), false));
  ReadRows(f.get(), 8, layer.get(), static_cast<size_t>(rows), path);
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
  // The rows go out straight from the layer in blocks of about 1 MB (they lie
  // one after the other), which writes the file as fast as one large write
  // does; messages are still passed on once per row.
  const long long stride = Stride();
  const int rowsPerBlock = static_cast<int>(std::max<long long>(1, kWriteBlockBytes / stride));
  for (int row = 0; row < height; row += rowsPerBlock) {
    const int rows = std::min(rowsPerBlock, height - row);
    for (int i = 0; i < rows; ++i) ui::host().PumpMessages();
    Write(f.get(), pixels + row * stride, static_cast<size_t>(rows * stride), path);
  }
  Finish(f, path);
}

namespace {

// Makes `layer` (of width x height) the image's target layer. A change of
// size drops every other layer of the old size, so no later copy between
// layers can run past a block. Allocates nothing.
void PutLayer(CQvImage& img, BYTE* CQvImage::*target, BYTE* layer, int width, int height) {
  if (width != img.width || height != img.height) {
    for (BYTE* CQvImage::*other : {&CQvImage::basePixels, &CQvImage::pixels, &CQvImage::overPixels,
                                   &CQvImage::maskPixels})
      if (other != target) CQvImage::FreeLayer(img.*other);
  }
  img.width = width;
  img.height = height;
  CQvImage::FreeLayer(img.*target);
  img.*target = layer;
}

// Replaces one layer by a history file's rows.
void LoadHistoryLayer(CQvImage& img, const char* path, BYTE* CQvImage::*target) {
  HistoryHeader header;
  std::unique_ptr<BYTE[]> layer = ReadHistory(path, header);
  PutLayer(img, target, layer.release(), header.width, header.height);
}

}  // namespace

void CQvImage::LoadHistoryFile(const char* path) { LoadHistoryLayer(*this, path, &CQvImage::pixels); }

void CQvImage::TakePixels(CQvImage& from) {
  if (&from == this) return;
  BYTE* layer = from.pixels;
  from.pixels = nullptr;
  PutLayer(*this, &CQvImage::pixels, layer, from.width, from.height);
}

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
