// The cut polygon's point list: append, insert, delete, move and recolour,
// the six-sided hit band around one segment that the views test clicks
// against, the nearest other point for the snap commands, and the two list
// commands (re-insert the selected point, delete all points).
//
// Points are image pixels, y downwards; segment i runs from point i to
// point i + 1 and the last one back to point 0. The band's geometry works
// in double precision and truncates toward zero, as the views' repaint
// bands expect.
#include <cmath>
#include <cstdint>

#include "model/document/CSorrelinDoc.h"
#include "model/image/CQvImage.h"
#include "views/CCenterView.h"
#include "views/CDKPView.h"
#include "views/CSorrelinView.h"

double LineSlope(int x1, int y1, int x2, int y2) {
  if (x1 == x2 || y1 == y2) return 0.0;
  return static_cast<double>(y1 - y2) / static_cast<double>(x1 - x2);
}

double PerpendicularSlope(int x1, int y1, int x2, int y2) {
  const double k = LineSlope(x1, y1, x2, y2);
  return k == 0.0 ? 0.0 : -1.0 / k;
}

double LineIntercept(double k, int x, int y) { return y - x * k; }

// ---- point operations ---------------------------------------------------------

int CSorrelinDoc::AppendPoint(int x, int y, BYTE red, BYTE green, BYTE blue) {
  m_points.push_back(CPoint(x, y));
  m_pointR.push_back(red);
  m_pointG.push_back(green);
  m_pointB.push_back(blue);
  m_nCurPoint = GetPointCount() - 1;
  return GetPointCount();
}

int CSorrelinDoc::InsertPoint(int x, int y, BYTE red, BYTE green, BYTE blue, int index) {
  const int count = GetPointCount();
  if (index < 0 || index > count) return count;
  // The four arrays grow together; the scratch copies keep the list as it
  // stood before the shift.
  m_points.push_back(CPoint(0, 0));
  m_pointR.push_back(255);
  m_pointG.push_back(255);
  m_pointB.push_back(255);
  m_tmpPoints = m_points;
  m_tmpR = m_pointR;
  m_tmpG = m_pointG;
  m_tmpB = m_pointB;
  for (int i = count; i > index; --i) {
    m_points[i] = m_tmpPoints[i - 1];
    m_pointR[i] = m_tmpR[i - 1];
    m_pointG[i] = m_tmpG[i - 1];
    m_pointB[i] = m_tmpB[i - 1];
  }
  m_points[index] = CPoint(x, y);
  m_pointR[index] = red;
  m_pointG[index] = green;
  m_pointB[index] = blue;
  m_nCurPoint = index;
  return count + 1;
}

int CSorrelinDoc::DeletePoint(int index) {
  const int count = GetPointCount();
  if (count == 0 || index < 0) return count;
  if (index >= count) index = count - 1;
  m_points.erase(m_points.begin() + index);
  m_pointR.erase(m_pointR.begin() + index);
  m_pointG.erase(m_pointG.begin() + index);
  m_pointB.erase(m_pointB.begin() + index);
  // The selection stays on its point: it moves down only when that point
  // moved down, and goes away with the deleted point.
  if (m_nCurPoint == index) m_nCurPoint = -1;
  else if (m_nCurPoint > index) --m_nCurPoint;
  return count - 1;
}

void CSorrelinDoc::SetPointPos(int index, int x, int y) {
  if (index < 0 || index >= GetPointCount()) return;
  m_points[index] = CPoint(x, y);
}

void CSorrelinDoc::SetPointColor(int index, BYTE red, BYTE green, BYTE blue) {
  if (index < 0 || index >= GetPointCount()) return;
  m_pointR[index] = red;
  m_pointG[index] = green;
  m_pointB[index] = blue;
}

void CSorrelinDoc::RemoveAllPoints() {
  m_points.clear();
  m_pointR.clear();
  m_pointG.clear();
  m_pointB.clear();
  m_nCurPoint = -1;
}

// ---- hit band and nearest point ------------------------------------------------

namespace {

long long SquaredDistance(int x, int y, CPoint p) {
  const long long dx = static_cast<long long>(x) - p.x;
  const long long dy = static_cast<long long>(y) - p.y;
  return dx * dx + dy * dy;
}

}  // namespace

void CSorrelinDoc::BuildSegmentHitBand(int segment, int halfWidth, BOOL storeRegion) {
  const int n = GetPointCount();
  if (n == 0 || segment < 0 || segment >= n) return;
  const int next = segment == n - 1 ? 0 : segment + 1;
  const CPoint p = m_points[segment];
  const CPoint q = m_points[next];
  const int dx = q.x - p.x;
  const int dy = q.y - p.y;
  const double k = PerpendicularSlope(q.x, q.y, p.x, p.y);
  const double c = LineIntercept(k, p.x, p.y);
  const long long limit = static_cast<long long>(halfWidth) * halfWidth;

  // The two ends of the band's cross-section through P: the first points of
  // the perpendicular beyond the half-width, walked along its steeper axis.
  CPoint e1, e2;
  if (dx != 0 && dy != 0) {
    if (-1.0 < k && k < 1.0) {
      auto walk = [&](int step) {
        for (int x = p.x;; x += step) {
          const int y = static_cast<int>(std::trunc(k * x + c));
          if (SquaredDistance(x, y, p) > limit) return CPoint(x, y);
        }
      };
      e1 = walk(1);
      e2 = walk(-1);
    } else {
      auto walk = [&](int step) {
        for (int y = p.y;; y += step) {
          const int x = static_cast<int>(std::trunc((y - c) / k));
          if (SquaredDistance(x, y, p) > limit) return CPoint(x, y);
        }
      };
      e1 = walk(1);
      e2 = walk(-1);
    }
  } else if (dy == 0) {
    e1 = CPoint(p.x, p.y + halfWidth + 1);
    e2 = CPoint(p.x, p.y - halfWidth - 1);
  } else {
    e1 = CPoint(p.x + halfWidth + 1, p.y);
    e2 = CPoint(p.x - halfWidth - 1, p.y);
  }

  m_hitBandPoints[0] = CPoint(e2.x + dx, e2.y + dy);
  m_hitBandPoints[1] = q;
  m_hitBandPoints[2] = CPoint(e1.x + dx, e1.y + dy);
  m_hitBandPoints[3] = e1;
  m_hitBandPoints[4] = p;
  m_hitBandPoints[5] = e2;

  if (storeRegion) {
    CRgn band;
    band.CreatePolygonRgn(m_hitBandPoints, 6, ALTERNATE);
    m_rgnHitBand.CopyRgn(&band);
  }
}

int CSorrelinDoc::FindNearestPoint(int index) const {
  const int n = GetPointCount();
  if (index < 0 || index >= n) return index;
  const CPoint from = m_points[index];
  long long best = 10000000;
  int result = index;
  for (int j = 0; j < n; ++j) {
    if (j == index) continue;
    const long long d = SquaredDistance(from.x, from.y, m_points[j]);
    if (d < best) {
      best = d;
      result = j;
    }
  }
  return result;
}

// ---- list commands ----------------------------------------------------------------

void CSorrelinDoc::OnReinsertPoint() {
  if (m_bBusy) return;
  const int cur = m_nCurPoint;
  if (cur < 0 || cur >= GetPointCount()) return;
  InsertPoint(m_points[cur].x, m_points[cur].y, m_pointR[cur], m_pointG[cur], m_pointB[cur], cur);
}

void CSorrelinDoc::OnDeleteAllPoints() {
  // The image copies below must not run while a long operation (an open,
  // say) is replacing the image's layers under the message pump.
  if (m_bBusy) return;
  RemoveAllPoints();
  // Piece and remainder views show the uncut image again.
  if (m_pImage && m_pWorkImage) ResetWorkImageToImage();
  if (g_pMainView) g_pMainView->Invalidate(TRUE);
  if (g_pDKPView) g_pDKPView->Invalidate(TRUE);
  if (g_pCenterView) g_pCenterView->Invalidate(TRUE);
  m_bCutDone = 0;
  if (g_pMainView) {
    g_pMainView->m_bDragging = 0;
    g_pMainView->m_bPointInserted = 0;
  }
}

void CSorrelinDoc::OnUpdateHasPoints(ui::CmdUI& cmd) const { cmd.Enable(!m_points.empty()); }
