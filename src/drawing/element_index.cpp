// The trees of the element index: built once per open drawing, read by every click and every
// round of an automatic chain.
#include "drawing/element_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>
#include <utility>

#include "drawing/hit_test.h"

namespace vantok {
namespace {

// Boxes beyond this are kept aside: a search never needs them narrowed down, and the
// rounding slack of the searches stays small.
constexpr double kIndexedCoordinateLimit = 1e9;

bool Meets(const ItemBox& a, const ItemBox& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// The smaller and the larger of two numbers as std::fmin and std::fmax give them (a value
// that is no number gives way to one that is), without a call.
double SmallerOf(double a, double b) { return b < a || a != a ? b : a; }
double LargerOf(double a, double b) { return b > a || a != a ? b : a; }

// The box a search measures an element against; an element that is no candidate of any
// search has none. It holds every point ElementPoint gives: a line's ends are its corners,
// and an arc's ends as computed, centre + radius times a cosine or a sine of at most 1,
// round to no more than centre + radius (the rounding is monotonic).
inline std::optional<ItemBox> ElementBox(const Entity& e) {
  switch (BaseType(e.type)) {
    case ENTITY_LINE:
      return ItemBox{SmallerOf(e.x, e.p3), SmallerOf(e.y, e.p4), LargerOf(e.x, e.p3),
                     LargerOf(e.y, e.p4)};
    case ENTITY_POINT:
      return ItemBox{e.x, e.y, e.x, e.y};
    case ENTITY_CIRCLE:
    case ENTITY_ARC: {
      // The whole circle: it holds the arc, its ends as computed and the centre.
      const double r = std::fabs(e.p3);
      return ItemBox{e.x - r, e.y - r, e.x + r, e.y + r};
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

bool BoxTree::Indexable(const ItemBox& b) {
  for (double v : {b.minX, b.minY, b.maxX, b.maxY}) {
    if (!(std::fabs(v) <= kIndexedCoordinateLimit)) return false;  // NaN too
  }
  return b.minX <= b.maxX && b.minY <= b.maxY;
}

void BoxTree::ZOrder::Fix(std::size_t items) {
  itemBits_ = std::max(1, static_cast<int>(std::bit_width(items - 1)));
  keyShift_ = std::max(0, 42 + itemBits_ - 64);  // 0 for the 2 million points of any table
  itemMask_ = (std::uint64_t{1} << itemBits_) - 1;
  toShareX_ = highX_ > lowX_ ? 1.0 / (highX_ / 2 - lowX_ / 2) : 0.0;
  toShareY_ = highY_ > lowY_ ? 1.0 / (highY_ / 2 - lowY_ / 2) : 0.0;
}

// A radix sort, 14 bits at a time from the lowest that counts: three passes over the keys of
// a tree's curve, where a comparison sort of a million keys takes twenty. The counts of every
// pass are taken in one read of the keys.
void BoxTree::SortKeys(std::vector<std::uint64_t>& keys, int fromBit) {
  constexpr int kDigitBits = 14;
  constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
  if (keys.size() < kBuckets) {
    std::stable_sort(keys.begin(), keys.end(), [fromBit](std::uint64_t a, std::uint64_t b) {
      return a >> fromBit < b >> fromBit;
    });
    return;
  }
  const int passes = (64 - fromBit + kDigitBits - 1) / kDigitBits;
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(passes) * kBuckets);
  for (const std::uint64_t key : keys) {
    for (int p = 0; p < passes; ++p) {
      ++counts[p * kBuckets + ((key >> (fromBit + p * kDigitBits)) & (kBuckets - 1))];
    }
  }
  std::vector<std::uint64_t> moved;
  ResizeForWriting(moved, keys.size());
  for (int p = 0; p < passes; ++p) {
    const std::span<std::uint32_t> count(counts.data() + p * kBuckets, kBuckets);
    // A digit that every key has alike changes no order.
    if (std::find(count.begin(), count.end(), keys.size()) != count.end()) continue;
    std::uint32_t at = 0;
    for (std::uint32_t& c : count) at += std::exchange(c, at);
    const int shift = fromBit + p * kDigitBits;
    for (const std::uint64_t key : keys) moved[count[(key >> shift) & (kBuckets - 1)]++] = key;
    keys.swap(moved);
  }
}

// The items' boxes travel with them, so that the searches read the tree's memory in order.
std::int32_t BoxTree::Build(std::int32_t first, std::int32_t count) {
  const auto at = static_cast<std::int32_t>(nodes_.size());
  nodes_.emplace_back();
  if (count <= LEAF_ITEMS) {
    const auto begin = entries_.begin() + first, end = begin + count;
    ItemBox box = begin->box;
    for (auto it = begin; it != end; ++it) {
      box = {std::min(box.minX, it->box.minX), std::min(box.minY, it->box.minY),
             std::max(box.maxX, it->box.maxX), std::max(box.maxY, it->box.maxY)};
    }
    nodes_[at].box = box;
    nodes_[at].first = first;
    nodes_[at].count = count;
    return at;
  }
  const std::int32_t half = count / 2;
  const std::int32_t left = Build(first, half);
  const std::int32_t right = Build(first + half, count - half);
  const ItemBox &l = nodes_[left].box, &r = nodes_[right].box;
  nodes_[at].box = {std::min(l.minX, r.minX), std::min(l.minY, r.minY), std::max(l.maxX, r.maxX),
                    std::max(l.maxY, r.maxY)};
  nodes_[at].left = left;
  nodes_[at].right = right;
  return at;
}

double BoxTree::Distance(PointD p, const ItemBox& b) {
  const double dx = std::max({b.minX - p.x, 0.0, p.x - b.maxX});
  const double dy = std::max({b.minY - p.y, 0.0, p.y - b.maxY});
  return std::sqrt(dx * dx + dy * dy);
}

bool BoxTree::ItemsMeeting(const ItemBox& box, std::vector<std::int32_t>& out) const {
  for (double v : {box.minX, box.minY, box.maxX, box.maxY}) {
    if (!std::isfinite(v)) return false;
  }
  const std::size_t first = out.size();
  std::int32_t stack[128];
  int depth = 0;
  if (!nodes_.empty()) stack[depth++] = 0;
  while (depth > 0) {
    const Node& node = nodes_[stack[--depth]];
    if (!Meets(node.box, box)) continue;
    if (node.left >= 0) {
      stack[depth++] = node.left;
      stack[depth++] = node.right;
      continue;
    }
    for (std::int32_t k = node.first; k < node.first + node.count; ++k) {
      if (Meets(entries_[k].box, box)) out.push_back(entries_[k].item);
    }
  }
  out.insert(out.end(), aside_.begin(), aside_.end());
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()), out.end());
  return true;
}

std::optional<PointD> ElementPoint(const Entity& e, int k) {
  switch (BaseType(e.type)) {
    case ENTITY_LINE:
      return k == 0 ? PointD{e.x, e.y} : PointD{e.p3, e.p4};
    case ENTITY_ARC:
      return k == 0 ? ArcStartPoint(e) : ArcEndPoint(e);
    case ENTITY_POINT:
    case ENTITY_CIRCLE:
      if (k == 0) return PointD{e.x, e.y};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

namespace {

// A box larger on a side than this share of the drawing's is kept out of the tree of the
// elements' boxes: a line across a hatch, a circle round a part.
constexpr double kLargeShare = 1.0 / 64;

std::optional<ItemBox> PointBox(std::optional<PointD> p) {
  if (!p) return std::nullopt;
  return ItemBox{p->x, p->y, p->x, p->y};
}

// Appends `more` (ascending) to `out` from `first` on (ascending) and keeps them ascending.
void MergeAscending(std::vector<std::int32_t>& out, std::size_t first,
                    const std::vector<std::int32_t>& more) {
  if (more.empty()) return;
  const auto middle = static_cast<std::ptrdiff_t>(out.size());
  out.insert(out.end(), more.begin(), more.end());
  std::inplace_merge(out.begin() + static_cast<std::ptrdiff_t>(first), out.begin() + middle,
                     out.end());
  out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()), out.end());
}

}  // namespace

ElementIndex::ElementIndex(const EntityTable& table)
    : slots_(table.entities.data()), count_(table.entityCount) {
  const std::int32_t count =
      std::clamp(table.entityCount, 0, static_cast<std::int32_t>(table.entities.size()));
  auto boxOf = [&table](std::size_t i) { return ElementBox(table.entities[i]); };
  elements_ = BoxTree(static_cast<std::size_t>(count), boxOf, kLargeShare);
  const std::vector<std::int32_t>& large = elements_.HandedBack();
  if (large.empty()) return;
  large_ = BoxTree(large, [&boxOf](std::int32_t i) { return boxOf(static_cast<std::size_t>(i)); });
  std::vector<std::int32_t> ends;
  ends.reserve(2 * large.size());
  for (const std::int32_t i : large) {
    ends.push_back(2 * i);
    ends.push_back(2 * i + 1);
  }
  largeEnds_ = BoxTree(ends, [&table](std::int32_t item) {
    return PointBox(ElementPoint(table.entities[static_cast<std::size_t>(item / 2)], item % 2));
  });
}

bool ElementIndex::ElementsMeeting(const ItemBox& box, std::vector<std::int32_t>& out) const {
  const std::size_t first = out.size();
  if (!elements_.ItemsMeeting(box, out)) return false;
  std::vector<std::int32_t> large;
  large_.ItemsMeeting(box, large);
  MergeAscending(out, first, large);
  return true;
}

std::optional<ItemBox> ElementIndex::Bounds() const {
  const std::optional<ItemBox> a = elements_.Bounds(), b = large_.Bounds();
  if (!a || !b) return a ? a : b;
  return ItemBox{std::min(a->minX, b->minX), std::min(a->minY, b->minY), std::max(a->maxX, b->maxX),
                 std::max(a->maxY, b->maxY)};
}

bool ElementIndex::ElementsWithPointsIn(const EntityTable& table, const ItemBox& box,
                                        std::vector<std::int32_t>& out) const {
  const std::size_t first = out.size();
  if (!elements_.ItemsMeeting(box, out)) return false;
  // Each point held as a tree of the points would hold it: one that meets the box, or one
  // that such a tree keeps aside for every search.
  auto offered = [&box](std::optional<PointD> p) {
    if (!p) return false;
    const ItemBox at{p->x, p->y, p->x, p->y};
    return !BoxTree::Indexable(at) || Meets(at, box);
  };
  const auto kept = std::remove_if(
      out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), [&](std::int32_t i) {
        const Entity& e = table.entities[static_cast<std::size_t>(i)];
        return !offered(ElementPoint(e, 0)) && !offered(ElementPoint(e, 1));
      });
  out.erase(kept, out.end());
  // The large elements by their points' own tree.
  std::vector<std::int32_t> ends;
  largeEnds_.ItemsMeeting(box, ends);
  for (std::int32_t& item : ends) item /= 2;
  ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  MergeAscending(out, first, ends);
  return true;
}

const ElementIndex* UsableIndex(const EntityTable& table) {
  const ElementIndex* index = table.index.get();
  return index != nullptr && index->Indexes(table) ? index : nullptr;
}

void IndexElements(EntityTable& table) { table.index = std::make_shared<ElementIndex>(table); }

}  // namespace vantok
