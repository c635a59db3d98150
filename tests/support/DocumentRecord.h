// Everything the document's open-image command replaces, byte for byte: the
// three images' sizes and layers, the points with their colours and
// selection, the cut and region-edit state, the processing flag and the
// photo mosaic's stored-state flags. A record taken before an open that
// fails or is cancelled equals one taken after it.
#pragma once

#include <vector>

#include "model/document/CSorrelinDoc.h"

namespace testsupport {

struct DocumentRecord {
  std::vector<int> sizes;
  std::vector<std::vector<BYTE>> layers;
  std::vector<CPoint> points;
  std::vector<BYTE> red, green, blue;
  std::vector<int> flags;
  bool operator==(const DocumentRecord&) const = default;
};

inline DocumentRecord RecordDocument(const CSorrelinDoc& doc) {
  DocumentRecord r;
  for (const CQvImage* img : {doc.m_pImage, doc.m_pWorkImage, doc.m_pScratchImage}) {
    r.sizes.push_back(img ? img->width : -1);
    r.sizes.push_back(img ? img->height : -1);
    if (!img) continue;
    for (const BYTE* layer : {img->basePixels, img->pixels, img->overPixels, img->maskPixels})
      r.layers.push_back(layer ? std::vector<BYTE>(layer, layer + img->LayerBytes()) : std::vector<BYTE>());
  }
  r.points = doc.m_points;
  r.red = doc.m_pointR;
  r.green = doc.m_pointG;
  r.blue = doc.m_pointB;
  r.flags = {doc.m_nCurPoint, doc.m_bCutDone,       doc.m_nRegionEditState,
             doc.m_bBusy,      doc.m_bOriginalSaved, doc.m_bMosaicSaved};
  return r;
}

}  // namespace testsupport
