// Writes each fuzz target's seed corpus, made by the program's own savers
// (and a few hostile files made by hand, some written through libtiff):
//   fuzz_seeds DIR   ->  DIR/<target>/<seed files>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <lzma.h>
#include <tiffio.h>

#include "fuzz/ImageState.h"
#include "imagekit/BmpFormat.h"
#include "imagekit/PackedBitmap.h"
#include "model/document/PointSetFile.h"
#include "model/image/KitBinding.h"

namespace {

std::string g_root;
int g_written = 0;

std::string Folder(const std::string& target) {
  const std::string folder = g_root + "/" + target;
  mkdir(folder.c_str(), 0755);
  return folder;
}

void Count(bool ok, const std::string& path) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_seeds: could not write %s\n", path.c_str());
    std::exit(1);
  }
  ++g_written;
}

void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Count(out.good(), path);
}

// Pictures small enough for many runs a second, odd widths for padding.
const int kSizes[][2] = {{1, 1}, {3, 2}, {17, 9}, {40, 24}};

// Calls save(img, stem) for a filled image of each size, stem naming its
// files in folder: folder/WxH.
template <class Save>
void ForEachSize(const std::string& folder, Save&& save) {
  for (const auto& size : kSizes) {
    CQvImage img;
    fuzz::FillImage(img, size[0], size[1]);
    save(img, folder + "/" + std::to_string(size[0]) + "x" + std::to_string(size[1]));
  }
}

void KitSeeds(const std::string& target, bool everyFormat) {
  const std::string folder = Folder(target);
  ForEachSize(folder, [everyFormat](CQvImage& img, const std::string& stem) {
    Count(img.SaveJpeg((stem + ".jpg").c_str()), stem + ".jpg");
    Count(img.SavePng((stem + ".png").c_str()), stem + ".png");
    if (!everyFormat) return;
    // The option-asking saves with their default answers write the other
    // variants: JPEG at quality 75, BMP, TIFF uncompressed.
    Count(img.SaveImage((stem + "-q75.jpg").c_str(), 0), stem + "-q75.jpg");
    Count(img.SaveImage((stem + ".bmp").c_str(), 1), stem + ".bmp");
    Count(img.SaveImage((stem + ".tif").c_str(), 3), stem + ".tif");
    // Progressive JPEG, Adam7 PNG and PackBits TIFF through the kit itself.
    void* dib = g_pfnIK5CreateImage(img.width, img.height, 24, 0, 0, 0, 0, "", "", "");
    std::memcpy(packed::Rows(dib), img.pixels, static_cast<std::size_t>(img.LayerBytes()));
    Count(g_pfnIK5JpegFileSave((stem + "-progressive.jpg").c_str(), dib, 1, 90, 0, "", 0, "", "", ""), stem);
    Count(g_pfnIK5PngFileSave((stem + "-adam7.png").c_str(), dib, 1, 0, 0, 0, 0, "", 0, "", "", ""), stem);
    Count(g_pfnIK5TiffFileSave((stem + "-packbits.tif").c_str(), dib, 5, 0, 0, "", 0, "", "", ""), stem);
    g_pfnIK5FreeMemory(dib);
  });
}

// ---- a JBIG TIFF made by hand -------------------------------------------------------

void PutLe(std::vector<BYTE>& b, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<BYTE>(value >> (8 * i)));
}

void PutBe32(std::vector<BYTE>& b, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<BYTE>(value >> shift));
}

// A 1-bit TIFF of 70000 x 33 in one JBIG strip of a few bytes: the strip's
// own header declares 70000 x `rows` (a decoder that trusted it would
// allocate 103 GB for 11,796,513 rows), and with `newRows` set the page is
// of variable length, its rows corrected by a NEWLEN marker at its end.
// The strip is stored with the bits of each byte reversed, as the default
// fill order has the coder read it.
std::vector<BYTE> JbigTiff(std::uint32_t rows, std::uint32_t newRows = 0) {
  const std::uint32_t width = 70000, height = 33;
  std::vector<BYTE> strip = {0, 0, 1, 0};  // one layer, one plane
  PutBe32(strip, width);
  PutBe32(strip, rows);
  PutBe32(strip, 128);  // rows per stripe
  const BYTE variableLength = newRows ? 0x20 : 0;
  strip.insert(strip.end(), {8, 0, 3, static_cast<BYTE>(0x08 | variableLength)});
  strip.insert(strip.end(), {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0x00, 0x42, 0xFF, 0x02});
  if (newRows) {
    strip.insert(strip.end(), {0xFF, 0x05});
    PutBe32(strip, newRows);
  }
  for (BYTE& byte : strip) {
    BYTE reversed = 0;
    for (int bit = 0; bit < 8; ++bit) reversed = static_cast<BYTE>(reversed | ((byte >> bit) & 1) << (7 - bit));
    byte = reversed;
  }
  const std::uint16_t entries = 9;
  const std::uint32_t dataAt = 8 + 2 + entries * 12 + 4;
  std::vector<BYTE> file = {'I', 'I', 42, 0};
  PutLe(file, 8, 4);
  PutLe(file, entries, 2);
  const auto entry = [&file](std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
    PutLe(file, tag, 2);
    PutLe(file, type, 2);
    PutLe(file, 1, 4);
    PutLe(file, value, 4);  // a short value is held in the entry's first two bytes
  };
  const std::uint16_t kShort = 3, kLong = 4;
  entry(256, kLong, width);
  entry(257, kLong, height);
  entry(258, kShort, 1);         // bits per sample
  entry(259, kShort, 34661);     // JBIG
  entry(262, kShort, 0);         // white is zero
  entry(273, kLong, dataAt);     // strip offset
  entry(277, kShort, 1);         // samples per pixel
  entry(278, kLong, height);     // rows per strip
  entry(279, kLong, static_cast<std::uint32_t>(strip.size()));
  PutLe(file, 0, 4);
  file.insert(file.end(), strip.begin(), strip.end());
  return file;
}

// Files of a few hundred bytes that once ended the program.
void HostileKitSeeds(const std::string& target) {
  const std::string folder = Folder(target);
  WriteBytes(folder + "/jbig-header-103gb.tif", JbigTiff(11796513));
  WriteBytes(folder + "/jbig-variable-length.tif", JbigTiff(0xFFFFFFFF, 33));
}

// ---- TIFFs in strips taller than a band ----------------------------------------------

// Writes a TIFF of w x h in one strip per plane (rows per strip = h) through
// libtiff, 8-bit RGB unless `tune` sets otherwise. Every row of a plane holds
// the same bytes, a short repeating run, so the coders keep the file at a
// few hundred bytes however many pixels it declares.
bool WriteStripTiff(const std::string& path, std::uint32_t w, std::uint32_t h, std::uint16_t compression,
                    const std::function<void(TIFF*)>& tune = {}) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (!tif) return false;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  if (compression == COMPRESSION_ADOBE_DEFLATE) TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 9);
  if (tune) tune(tif);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
  std::uint16_t planar = PLANARCONFIG_CONTIG, planes = 1;
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  if (planar == PLANARCONFIG_SEPARATE) TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &planes);
  // LERC and PixarLog code runs of one value best: their planes are flat.
  const bool flat = compression == COMPRESSION_LERC || compression == COMPRESSION_PIXARLOG;
  const tmsize_t rowBytes = TIFFScanlineSize(tif);
  std::vector<BYTE> strip(static_cast<std::size_t>(TIFFVStripSize(tif, h)));
  bool ok = rowBytes > 0 && !strip.empty();
  for (std::uint16_t plane = 0; ok && plane < planes; ++plane) {
    for (std::size_t i = 0; i < strip.size(); ++i)
      strip[i] = static_cast<BYTE>(flat ? 60 + plane * 50 : (i % rowBytes % 48) * 5 + plane * 11);
    ok = TIFFWriteEncodedStrip(tif, plane, strip.data(), static_cast<tmsize_t>(strip.size())) >= 0;
  }
  TIFFClose(tif);
  return ok;
}

// Pictures in one strip taller than a band (about 8 MB of RGBA: 2048 rows at
// 1024 wide), which the kit reads row by row, or a strip at a time converted
// band by band, in a few hundred bytes each. The picture is as small as such
// a strip allows (6.5 MB as a layer), so each run of a seed stays short.
// Beside them a LERC strip of 600 16-bit samples a pixel, 120 MB decoded for
// a picture of 100 x 1000, which the kit refuses before reading the strip.
void TallStripSeeds(const std::string& target) {
  const std::string folder = Folder(target);
  const std::uint32_t w = 1024, h = 2100;
  const auto stored = [](std::uint16_t orientation) {
    return [=](TIFF* tif) { TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation); };
  };
  const auto apart = [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE); };
  const auto ycbcr = [](std::uint16_t across, std::uint16_t down) {
    return [=](TIFF* tif) {
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
      TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, across, down);
    };
  };
  const auto manySamples = [](TIFF* tif) {
    const std::uint16_t samples = 600;
    const std::vector<std::uint16_t> extra(samples - 3, EXTRASAMPLE_UNSPECIFIED);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(extra.size()), extra.data());
  };
  struct Seed {
    const char* name;
    std::uint16_t compression;
    std::uint32_t width, height;
    std::function<void(TIFF*)> tune;
  };
  const Seed seeds[] = {
      {"tall-zstd-bottom-up.tif", COMPRESSION_ZSTD, w, h, stored(ORIENTATION_BOTLEFT)},
      {"tall-deflate-right-bottom.tif", COMPRESSION_ADOBE_DEFLATE, w, h, stored(ORIENTATION_RIGHTBOT)},
      {"tall-zstd-samples-apart.tif", COMPRESSION_ZSTD, w, h, apart},
      {"tall-zstd-ycbcr-2x2.tif", COMPRESSION_ZSTD, w, h, ycbcr(2, 2)},
      // 255 blocks of 4 x 4 across: a block row's bytes are not a whole
      // number of rows' bytes.
      {"tall-zstd-ycbcr-4x4-odd-blocks.tif", COMPRESSION_ZSTD, 1020, h, ycbcr(4, 4)},
      {"tall-lerc.tif", COMPRESSION_LERC, w, h, nullptr},
      {"tall-pixarlog-bottom-up.tif", COMPRESSION_PIXARLOG, w, h, stored(ORIENTATION_BOTLEFT)},
      {"lerc-600-samples.tif", COMPRESSION_LERC, 100, 1000, manySamples},
  };
  for (const Seed& seed : seeds) {
    // A libtiff built without a coder cannot write its seed.
    if (!TIFFIsCODECConfigured(seed.compression)) continue;
    const std::string path = folder + "/" + seed.name;
    Count(WriteStripTiff(path, seed.width, seed.height, seed.compression, seed.tune), path);
  }
}

// A picture in one tall LZMA strip as libtiff writes it, and the same file
// whose block header declares a dictionary of 4 GiB, which the library's
// decoder would reserve before it decoded a byte: the kit refuses that one
// before reading the strip.
void LzmaSeeds(const std::string& target) {
  if (!TIFFIsCODECConfigured(COMPRESSION_LZMA)) return;
  const std::string folder = Folder(target);
  const std::string path = folder + "/tall-lzma.tif";
  Count(WriteStripTiff(path, 1024, 2100, COMPRESSION_LZMA), path);
  std::uint64_t offset = 0;
  if (TIFF* tif = TIFFOpen(path.c_str(), "r")) {
    offset = TIFFGetStrileOffset(tif, 0);
    TIFFClose(tif);
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The strip is an xz stream: its header, then the first block's header,
  // which libtiff writes with no check.
  const std::uint64_t at = offset + LZMA_STREAM_HEADER_SIZE;
  lzma_block block{};
  lzma_filter filters[LZMA_FILTERS_MAX + 1];
  block.version = 1;
  block.check = LZMA_CHECK_NONE;
  block.filters = filters;
  bool ok = at < file.size();
  if (ok) {
    block.header_size = lzma_block_header_size_decode(file[at]);
    ok = file.size() - at >= block.header_size && lzma_block_header_decode(&block, nullptr, &file[at]) == LZMA_OK;
  }
  if (ok) {
    for (lzma_filter* f = filters; f->id != LZMA_VLI_UNKNOWN; ++f)
      if (f->id == LZMA_FILTER_LZMA2) static_cast<lzma_options_lzma*>(f->options)->dict_size = UINT32_MAX;
    ok = lzma_block_header_encode(&block, &file[at]) == LZMA_OK;
    lzma_filters_free(filters, nullptr);
  }
  const std::string hostile = folder + "/lzma-dictionary-4gib.tif";
  if (ok)
    WriteBytes(hostile, file);
  else
    Count(false, hostile);
}

void BmpSeeds() {
  const std::string folder = Folder("fuzz_bmp_readers");
  ForEachSize(folder, [](CQvImage& img, const std::string& stem) {
    Count(img.SaveImage((stem + ".bmp").c_str(), 1), stem + ".bmp");
    Count(img.SaveMask((stem + "-mask.bmp").c_str(), 1), stem + "-mask.bmp");
  });
  // An 8-bit picture with a grey colour table, as other programs write masks.
  const int w = 5, h = 3;
  const long long rowBytes = bmp::PaddedRowBytes(w, 8);
  std::vector<BYTE> file(bmp::kHeadersBytes + 1024 + rowBytes * h);
  bmp::WriteHeaders24(file.data(), w, h, static_cast<std::uint32_t>(rowBytes * h));
  file[10] = static_cast<BYTE>((bmp::kHeadersBytes + 1024) & 0xFF);
  file[11] = static_cast<BYTE>((bmp::kHeadersBytes + 1024) >> 8);
  file[28] = 8;
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) file[bmp::kHeadersBytes + i * 4 + c] = static_cast<BYTE>(i);
  for (long long i = 0; i < rowBytes * h; ++i) file[bmp::kHeadersBytes + 1024 + i] = static_cast<BYTE>(i * 40);
  WriteBytes(folder + "/5x3-8bit.bmp", file);
}

// The mask open's panel reads the headers of any file the user selects:
// masks as the mask save writes them, an 8-bit one, and a picture file.
void MaskPanelSeeds() {
  const std::string folder = Folder("fuzz_mask_panel");
  ForEachSize(folder, [](CQvImage& img, const std::string& stem) {
    Count(img.SaveMask((stem + "-mask.bmp").c_str(), 1), stem + "-mask.bmp");
  });
  CQvImage img;
  fuzz::FillImage(img, 5, 3);
  Count(img.SaveJpeg((folder + "/5x3.jpg").c_str()), folder + "/5x3.jpg");
}

void HistorySeeds() {
  const std::string folder = Folder("fuzz_history_files");
  ForEachSize(folder, [](CQvImage& img, const std::string& stem) {
    img.SaveHistoryFile((stem + ".tmp").c_str());
    Count(true, stem);
  });
  // The scratch file of the 3 x 2 image the target reads back.
  CQvImage img;
  fuzz::FillImage(img, 3, 2);
  img.SaveBaseToFile((folder + "/scratch-3x2.tmp").c_str());
  Count(true, folder);
}

void PointSetSeeds() {
  const std::string folder = Folder("fuzz_point_set");
  PointSet set;
  WriteBytes(folder + "/empty.pts", EncodePointSet(set));
  set.points = {CPoint(10, 20), CPoint(30, 40), CPoint(50, 60)};
  set.red = {255, 0, 0};
  set.green = {0, 255, 0};
  set.blue = {0, 0, 255};
  WriteBytes(folder + "/three.pts", EncodePointSet(set));
  set.points = {CPoint(-1000000, 1000000)};
  set.red = set.green = set.blue = {7};
  WriteBytes(folder + "/far.pts", EncodePointSet(set));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  g_root = argv[1];
  mkdir(g_root.c_str(), 0755);
  LoadIk5Libraries(std::string(ZANTHORP_BUILD_DIR) + "/lib");
  if (!g_pfnIK5CreateImage) {
    std::fprintf(stderr, "fuzz_seeds: image kit missing\n");
    return 1;
  }
  KitSeeds("fuzz_kit_load", true);
  KitSeeds("fuzz_document_open", false);
  HostileKitSeeds("fuzz_kit_load");
  HostileKitSeeds("fuzz_document_open");
  TallStripSeeds("fuzz_kit_load");
  TallStripSeeds("fuzz_document_open");
  LzmaSeeds("fuzz_kit_load");
  LzmaSeeds("fuzz_document_open");
  BmpSeeds();
  MaskPanelSeeds();
  HistorySeeds();
  PointSetSeeds();
  std::printf("%d seed files in %s\n", g_written, g_root.c_str());
  FreeIk5Libraries();
  return 0;
}
