// The photo mosaic's three ways of choosing a material for a tile, over the
// material lists (entry i at index i of every list):
//   0 nearest colour: the materials whose weighted distance to the tile's
//     mean colour is smallest stay candidates, one drawn at random from the
//     program's generator;
//   1 spread: the enabled materials in list order, each over a run of about
//     tiles / enabled consecutive tiles;
//   2 list order: the enabled materials one per tile, round and round.
// Pure functions of the lists; the document's members call them with its own.
#pragma once

#include <vector>

namespace mosaic {

struct NearestInput {
  const std::vector<double>& meanRed;
  const std::vector<double>& meanGreen;
  const std::vector<double>& meanBlue;
  const std::vector<int>& enabled;
  int weightRed;
  int weightGreen;
  int weightBlue;
  int candidateCount;  // N; below 1 counts as 1
};

// Method 0 for a tile of mean colour (red, green, blue). Fills `distance`
// (0.01 x the weighted absolute differences, 255.0 for a disabled material)
// and `candidates` (the first N indices, in list order, whose distance lies
// below the threshold the lowering loop settles on), then draws one of the
// m candidates with one rand(): the one at position m - 1 - rand() % m.
// Without a candidate (every enabled distance 255 or more) the enabled
// material of the smallest distance (the first among equals) is taken and
// nothing is drawn; -1 when no material is enabled.
int PickNearest(const NearestInput& in, double red, double green, double blue, std::vector<double>& distance,
                std::vector<int>& candidates);

// PickNearest up to the draw: fills `distance` and `candidates` and answers
// the material taken when there is no candidate (-1 when none is enabled, or
// when there are candidates). Draws nothing, so tiles can be worked out side
// by side and drawn for in their order afterwards.
int NearestCandidates(const NearestInput& in, double red, double green, double blue, std::vector<double>& distance,
                      std::vector<int>& candidates);

// The draw of PickNearest: one of the m candidates with one rand(), the one
// at position m - 1 - rand() % m; without candidates `nearest`, and nothing
// is drawn.
int DrawCandidate(const int* candidates, int m, int nearest);

// Method 1 for spread counter n: x = trunc(enabledAtStart / tiles x n); the
// enabled entry of rank x (counted from 0 in list order), else the last
// entry when x lies past the list, else -1.
int PickSpread(const std::vector<int>& enabled, int enabledAtStart, int tiles, int n);

// Method 2: the first enabled entry from `next` on, going on from 0 after
// the last; `next` moves past it (to 0 after the last entry). -1, with
// `next` unchanged, when no entry is enabled.
int NextInListOrder(const std::vector<int>& enabled, int& next);

}  // namespace mosaic
