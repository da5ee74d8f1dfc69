// The elements' outlines in whole logical units, and the store that keeps a table's outlines
// from one view to the next.
#include "view/element_outlines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "drawing/arc_bounding_box.h"
#include "drawing/element_index.h"
#include "platform/fresh_memory.h"
#include "platform/pixel_arc.h"
#include "view/renderer.h"

namespace vantok {

LogicalArc LogicalArcBox(double divisions, double cx, double cy, double r) {
  // In logical units: the arithmetic below is the same at every resolution.
  cx *= divisions;
  cy *= divisions;
  r *= divisions;
  const std::int32_t left = TruncateToInt32(cx - r), top = TruncateToInt32(cy + r);
  const std::int32_t right = TruncateToInt32(cx + r), bottom = TruncateToInt32(cy - r);
  return {left, top, right, bottom, right, top, right, top};
}

LogicalArc LogicalArcOf(double divisions, double cx, double cy, double r, double a1, double a2,
                        RayTrigonometry trigonometry) {
  LogicalArc arc = LogicalArcBox(divisions, cx, cy, r);
  cx *= divisions;
  cy *= divisions;
  r *= divisions;
  auto cosSin = [trigonometry](double degrees) {
    const double a = degrees * DEG_TO_RAD;
    return trigonometry == RayTrigonometry::Quick ? CosSin(a) : PointD{std::cos(a), std::sin(a)};
  };
  const PointD start = cosSin(a1), end = cosSin(a2);
  arc.xs = TruncateToInt32(cx + r * start.x);
  arc.ys = TruncateToInt32(cy + r * start.y);
  arc.xe = TruncateToInt32(cx + r * end.x);
  arc.ye = TruncateToInt32(cy + r * end.y);
  // 360 times the conversion factor is not quite a full turn; equal rays make sure a full
  // circle closes.
  if (a1 == 0 && a2 == 360) {
    arc.xe = arc.xs;
    arc.ye = arc.ys;
  }
  return arc;
}

namespace {

// An element's kind and box in whole logical units, as its outline has them: all that its
// place in the paint order depends on.
inline ElementOutline OutlineBox(const Entity& e, double divisions) {
  ElementOutline outline;
  switch (BaseType(e.type)) {
    case ENTITY_LINE:
      outline.kind = ElementOutline::Line;
      outline.a = {TruncateToInt32(e.x * divisions), TruncateToInt32(e.y * divisions)};
      outline.b = {TruncateToInt32(e.p3 * divisions), TruncateToInt32(e.p4 * divisions)};
      break;
    case ENTITY_CIRCLE:
    case ENTITY_ARC: {
      const LogicalArc a = LogicalArcBox(divisions, e.x, e.y, e.p3);
      outline.kind = ElementOutline::Arc;
      outline.a = {a.left, a.top};
      outline.b = {a.right, a.bottom};
      break;
    }
    default:
      break;
  }
  return outline;
}

}  // namespace

ElementOutline OutlineOf(const Entity& e, double divisions) {
  ElementOutline outline = OutlineBox(e, divisions);
  static const std::uint32_t kUsed = PixelColour(PenRgb(PEN_RED));
  static const std::uint32_t kUnused = PixelColour(PenRgb(PEN_BLACK));
  outline.colour = IsUsed(e.type) ? kUsed : kUnused;
  if (BaseType(e.type) == ENTITY_CIRCLE) {
    // Both rays at 0 degrees, whose cosine and sine are 1 and 0 exactly, the quick ones too:
    // the point LogicalArcOf gives a whole circle without its four sines and cosines.
    const double r = e.p3 * divisions;
    outline.start = outline.end = {outline.b.x, TruncateToInt32(e.y * divisions + r * 0.0)};
  } else if (outline.kind == ElementOutline::Arc) {
    const LogicalArc a =
        LogicalArcOf(divisions, e.x, e.y, e.p3, e.p4, e.p5, RayTrigonometry::Quick);
    outline.start = {a.xs, a.ys};
    outline.end = {a.xe, a.ye};
  }
  return outline;
}

LogicalExtent Union(const LogicalExtent& a, const LogicalExtent& b) {
  return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right),
          std::max(a.top, b.top)};
}

namespace {

// An outline's place in the paint order within its run: its block, of its kind, its size in
// 16 classes a power of two apart (the largest holding everything larger) and where it lies,
// in one of 16 x 16 tiles of the drawing, so that a view that shows part of the drawing meets
// the elements it leaves out in long runs too; and within the block its size in eighths of
// its class (the step), so that elements of nearly one size follow each other and take the
// same roads through the raster.
class PaintKey {
 public:
  static constexpr int kTiles = 16, kSizes = 16, kBlocks = 2 * kSizes * kTiles * kTiles;
  static constexpr int kStepBits = 3, kKeys = kBlocks << kStepBits;
  static_assert(kKeys - 1 <= UINT16_MAX);

  static int BlockOf(std::uint16_t key) { return key >> kStepBits; }

  // Over the outlines of slots 0 .. count - 1 of the table, from their boxes alone. The tiles
  // only group neighbours, so any span holding the centres will do: the element index's bounds
  // (of the same boxes, in drawing units) when it covers these slots, else the centres' own.
  PaintKey(const EntityTable& table, std::int32_t count, double divisions) {
    const ElementIndex* index = UsableIndex(table);
    const std::optional<ItemBox> bounds =
        index != nullptr && count == table.entityCount ? index->Bounds() : std::nullopt;
    if (bounds) {
      left_ = TruncateToInt32(bounds->minX * divisions);
      right_ = TruncateToInt32(bounds->maxX * divisions);
      bottom_ = TruncateToInt32(bounds->minY * divisions);
      top_ = TruncateToInt32(bounds->maxY * divisions);
      SetScales();
      return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
      const ElementOutline o = OutlineBox(table.entities[i], divisions);
      if (o.kind == ElementOutline::Other) continue;
      left_ = std::min(left_, Centre(o.a.x, o.b.x));
      right_ = std::max(right_, Centre(o.a.x, o.b.x));
      bottom_ = std::min(bottom_, Centre(o.a.y, o.b.y));
      top_ = std::max(top_, Centre(o.a.y, o.b.y));
    }
    SetScales();
  }

  std::uint16_t Of(const ElementOutline& o) const {
    const std::uint64_t width = static_cast<std::uint64_t>(std::abs(std::int64_t{o.b.x} - o.a.x));
    const std::uint64_t height = static_cast<std::uint64_t>(std::abs(std::int64_t{o.b.y} - o.a.y));
    const std::uint64_t size = std::max(width, height);
    // The size's highest bit, 0 for a size of 0 or 1; the three bits after it, or all for a
    // size beyond the largest class.
    const int sizeClass = std::clamp(static_cast<int>(std::bit_width(size)) - 1, 0, kSizes - 1);
    const std::uint64_t step = size >> sizeClass > 1
                                   ? (1 << kStepBits) - 1
                                   : ((size << kStepBits) >> sizeClass) & ((1 << kStepBits) - 1);
    const int kind = o.kind == ElementOutline::Arc ? 1 : 0;
    const int column = Tile(Centre(o.a.x, o.b.x), left_, columnScale_);
    const int row = Tile(Centre(o.a.y, o.b.y), bottom_, rowScale_);
    const int block = ((kind * kSizes + sizeClass) * kTiles + row) * kTiles + column;
    return static_cast<std::uint16_t>((block << kStepBits) | static_cast<int>(step));
  }

 private:
  static std::int64_t Centre(std::int32_t a, std::int32_t b) {
    return (std::int64_t{a} + std::int64_t{b}) / 2;
  }
  // The tiles per logical unit of a span, kTiles / (high - low + 1); 0 for no span.
  static double Scale(std::int64_t low, std::int64_t high) {
    return high > low ? kTiles / static_cast<double>(high - low + 1) : 0.0;
  }
  void SetScales() {
    columnScale_ = Scale(left_, right_);
    rowScale_ = Scale(bottom_, top_);
  }
  // The tile of v from the low end of the span, by a product where a quotient took twice the
  // time: a v at a tile's edge may fall in the next, which puts it in another block but
  // changes no block's extent, which its own outlines give.
  static int Tile(std::int64_t v, std::int64_t low, double scale) {
    const double tile = static_cast<double>(v - low) * scale;
    return static_cast<int>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(tile), 0, kTiles - 1));
  }
  std::int64_t left_ = INT64_MAX, right_ = INT64_MIN, bottom_ = INT64_MAX, top_ = INT64_MIN;
  double columnScale_ = 0.0, rowScale_ = 0.0;
};

// Whether two elements are drawn in one colour (used or not).
bool SameColour(const Entity& a, const Entity& b) { return IsUsed(a.type) == IsUsed(b.type); }

// The outlines of one key in a run: the key, and where they end in the run's paint order.
struct KeyGroup {
  std::uint16_t key;
  std::size_t end;
};

// The paint order of a run's outlines, stable by their keys: the groups of one key in order,
// and either each outline's place (`places`, a short run, sorted by comparison, where clearing
// a count for every key would cost more than the run: points between lines end a run at each)
// or where each key's outlines begin (`starts`, by a counting sort), for the caller to place
// them as it goes. False in the first case.
bool OrderByKey(const std::uint16_t* keys, std::size_t size, std::vector<KeyGroup>& groups,
                std::vector<std::uint32_t>& places, std::vector<std::uint32_t>& starts) {
  groups.clear();
  if (size * 16 < static_cast<std::size_t>(PaintKey::kKeys)) {
    std::vector<std::uint32_t>& order = starts;
    order.resize(size);
    for (std::size_t i = 0; i < size; ++i) order[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    places.resize(size);
    for (std::size_t at = 0; at < size; ++at) {
      places[order[at]] = static_cast<std::uint32_t>(at);
      const std::uint16_t k = keys[order[at]];
      if (groups.empty() || groups.back().key != k) groups.push_back({k, at});
      groups.back().end = at + 1;
    }
    return false;
  }
  starts.assign(PaintKey::kKeys, 0);
  for (std::size_t i = 0; i < size; ++i) ++starts[keys[i]];
  std::uint32_t at = 0;
  for (int k = 0; k < PaintKey::kKeys; ++k) {
    if (starts[k] > 0) groups.push_back({static_cast<std::uint16_t>(k), at + starts[k]});
    at += std::exchange(starts[k], at);
  }
  return true;
}

}  // namespace

// The lines and arcs of each run of one colour go in the paint order by a stable counting sort
// of their keys, which the boxes alone give: each outline is worked out once, straight into its
// place, and the blocks are the runs of one key.
void ElementOutlines::Update(const EntityTable& table, std::int32_t count, double divisions) {
  if (table.entities.data() == slots_ && count == count_ && table.revision == revision_ &&
      divisions == divisions_) {
    return;
  }
  slots_ = table.entities.data();
  count_ = count;
  revision_ = table.revision;
  divisions_ = divisions;
  const auto n = static_cast<std::size_t>(count);
  const PaintKey key(table, count, divisions);
  auto other = [](const Entity& e) {
    const std::int32_t type = BaseType(e.type);
    return type != ENTITY_LINE && type != ENTITY_CIRCLE && type != ENTITY_ARC;
  };
  ResizeForWriting(outlines_, n);
  ResizeForWriting(positions_, n);
  blocks_.clear();
  std::vector<std::uint16_t> keys;
  ResizeForWriting(keys, n);
  std::vector<std::uint32_t> places, starts;
  std::vector<KeyGroup> groups;
  std::vector<LogicalExtent> extents(PaintKey::kBlocks);  // of each block's outlines in the run
  constexpr LogicalExtent kNone{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (std::size_t first = 0; first < n;) {
    const Entity& lead = table.entities[first];
    if (other(lead)) {
      outlines_[first] = OutlineOf(lead, divisions);
      outlines_[first].slot = static_cast<std::int32_t>(first);
      positions_[first] = static_cast<std::int32_t>(first);
      blocks_.push_back({first, 1, true, {}});
      ++first;
      continue;
    }
    // The run to its first element of another kind or colour, each with its key.
    std::size_t end = first;
    for (; end < n && !other(table.entities[end]) && SameColour(table.entities[end], lead); ++end) {
      keys[end] = key.Of(OutlineBox(table.entities[end], divisions));
    }
    const bool counted = OrderByKey(keys.data() + first, end - first, groups, places, starts);
    for (const KeyGroup& g : groups) extents[PaintKey::BlockOf(g.key)] = kNone;
    for (std::size_t i = first; i < end; ++i) {
      const std::size_t place = first + (counted ? starts[keys[i]]++ : places[i - first]);
      ElementOutline& o = outlines_[place];
      o = OutlineOf(table.entities[i], divisions);
      o.slot = static_cast<std::int32_t>(i);
      positions_[i] = static_cast<std::int32_t>(place);
      LogicalExtent& extent = extents[PaintKey::BlockOf(keys[i])];
      extent = Union(extent, ExtentOf(o));
    }
    // The blocks: the groups of one block, whatever their steps.
    std::size_t from = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      const int block = PaintKey::BlockOf(groups[g].key);
      if (g + 1 < groups.size() && PaintKey::BlockOf(groups[g + 1].key) == block) continue;
      blocks_.push_back({first + from, groups[g].end - from, false, extents[block]});
      from = groups[g].end;
    }
    first = end;
  }
  extent_.reset();
  for (const Block& block : blocks_) {
    if (!block.other) extent_ = extent_ ? Union(*extent_, block.extent) : block.extent;
  }
}

}  // namespace vantok
