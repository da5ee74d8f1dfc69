// An index over the drawing's elements, so that the searches of a click (the nearest
// element, the nearest origin point) and of an automatic chain (the ends that meet the
// chain's end) look at a few elements instead of every element of a large drawing. The
// index only narrows down which elements are measured; each search measures them exactly as
// a scan of the whole table does and keeps the same one on a tie, so the answers are the
// same. One tree of the elements' boxes serves them all: every point a search measures (an
// end, a centre) lies in its element's box.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "drawing/entity_table.h"
#include "platform/fresh_memory.h"
#include "platform/geometry.h"

namespace vantok {

struct ItemBox {
  double minX, minY, maxX, maxY;
};

// A tree of boxes over items numbered 0 .. n - 1: the items in the order of the Z curve
// through their centres, halved at every level, each node holding the box of the items under
// it. Items whose box is not finite or lies far out are kept aside and offered to every
// search.
class BoxTree {
 public:
  BoxTree() = default;
  // boxes[i] is the box of item i; nothing for an item that no search is to find.
  explicit BoxTree(const std::vector<std::optional<ItemBox>>& boxes)
      : BoxTree(boxes.size(), [&boxes](std::size_t i) { return boxes[i]; }) {}
  // The same with boxOf(i) the box of item i, which is asked for more than once: no list
  // of the boxes is made first.
  template <class BoxOf>
  BoxTree(std::size_t items, BoxOf boxOf) : BoxTree(items, Same{}, boxOf, 0.0) {}
  // The same, leaving out the items whose box is larger on a side than `largeShare` of the
  // larger side of every box's bounds (HandedBack), which would swell every node above them.
  template <class BoxOf>
  BoxTree(std::size_t items, BoxOf boxOf, double largeShare)
      : BoxTree(items, Same{}, boxOf, largeShare) {}
  // Over the items `ids` (ascending), boxOf(id) the box of each.
  template <class BoxOf>
  BoxTree(const std::vector<std::int32_t>& ids, BoxOf boxOf)
      : BoxTree(
            ids.size(), [&ids](std::size_t j) { return ids[j]; },
            [&ids, &boxOf](std::size_t j) { return boxOf(ids[j]); }, 0.0) {}

  // Appends every item whose box meets `box` (edges included) and every item kept aside, in
  // ascending order, each once. False, with `out` untouched, for a box that is not finite.
  bool ItemsMeeting(const ItemBox& box, std::vector<std::int32_t>& out) const;

  // Whether a tree narrows down an item of this box; one of any other box (not finite, far
  // out, or inside out) is kept aside and offered to every search.
  static bool Indexable(const ItemBox& b);

  // The items left out for their size, ascending.
  const std::vector<std::int32_t>& HandedBack() const { return handedBack_; }

  // The box of every item in the tree (those kept aside left out); none for an empty tree.
  std::optional<ItemBox> Bounds() const {
    if (nodes_.empty()) return std::nullopt;
    return nodes_[0].box;
  }

  // Offers items to consider(item), nearest boxes first, and stops when every item not yet
  // offered has a box farther from p than bestDistance(): items that a search measures no
  // nearer than their box, and never below 0 unless their box holds p.
  template <class Consider, class BestDistance>
  void ItemsAround(PointD p, Consider consider, BestDistance bestDistance) const;

 private:
  struct Same {
    std::int32_t operator()(std::size_t j) const { return static_cast<std::int32_t>(j); }
  };
  // The tree over the places 0 .. places - 1: idOf(j) the item at place j, boxOf(j) its box.
  template <class IdOf, class BoxOf>
  BoxTree(std::size_t places, IdOf idOf, BoxOf boxOf, double largeShare);

  struct Entry {
    ItemBox box;
    std::int32_t item;
  };
  struct Node {
    ItemBox box;
    std::int32_t first = 0, count = 0;   // a leaf's items: entries_[first .. first + count)
    std::int32_t left = -1, right = -1;  // children; -1 for a leaf
  };
  // Where items lie along the Z curve through their centres, within the span of the
  // tree's centres. Each key holds the item below its place on the curve, so that the
  // keys sorted give the items in that order, ties by item.
  class ZOrder {
   public:
    void Merge(PointD centre);    // the centre of a box of the tree, before any key
    void Fix(std::size_t items);  // once every centre is merged
    std::uint64_t Key(PointD centre, std::size_t item) const;
    std::size_t Item(std::uint64_t key) const { return static_cast<std::size_t>(key & itemMask_); }
    int CurveBit() const { return itemBits_; }  // the lowest bit of the curve's place

   private:
    static std::uint64_t Quantized(double centre, double low, double high, double toShare);
    double lowX_ = INFINITY, highX_ = -INFINITY, lowY_ = INFINITY, highY_ = -INFINITY;
    // 1 over half of each span, for the shares; not finite for a span of a few denormals.
    double toShareX_ = 0.0, toShareY_ = 0.0;
    int itemBits_ = 1, keyShift_ = 0;
    std::uint64_t itemMask_ = 1;
  };
  // Sorts the keys by their bits from `fromBit` up, stably.
  static void SortKeys(std::vector<std::uint64_t>& keys, int fromBit);
  // The nodes of a tree of `count` items: a node of more than LEAF_ITEMS is halved.
  static std::size_t NodeCount(std::int32_t count) {
    return count <= LEAF_ITEMS ? 1 : 1 + NodeCount(count / 2) + NodeCount(count - count / 2);
  }
  std::int32_t Build(std::int32_t first, std::int32_t count);
  static double Distance(PointD p, const ItemBox& b);

  static constexpr std::int32_t LEAF_ITEMS = 8;

  std::vector<Entry> entries_;       // the tree's items with their boxes, leaf by leaf
  std::vector<Node> nodes_;          // nodes_[0] is the root
  std::vector<std::int32_t> aside_;  // offered to every search, ascending
  std::vector<std::int32_t> handedBack_;
  double magnitude_ = 0.0;  // the largest coordinate of the tree's boxes
};

// The trees of a table's elements: a tree of their boxes (arcs by their whole circle), which
// holds their points; and for the few elements large against the drawing (a long line of a
// hatch, a circle round the whole part), whose boxes would swell the nodes that every search
// of a point near them must open, a tree of their boxes and one of their points apart.
class ElementIndex {
 public:
  explicit ElementIndex(const EntityTable& table);

  // Whether the index was built over exactly these slots.
  bool Indexes(const EntityTable& table) const {
    return table.entities.data() == slots_ && table.entityCount == count_;
  }

  // BoxTree::ItemsAround over the elements, item i element i.
  template <class Consider, class BestDistance>
  void ElementsAround(PointD p, Consider consider, BestDistance bestDistance) const {
    elements_.ItemsAround(p, consider, bestDistance);
    large_.ItemsAround(p, consider, bestDistance);
  }
  // BoxTree::ItemsAround over the elements' points, item 2 * i + k point k of element i (as
  // ElementPoint gives it).
  template <class Consider, class BestDistance>
  void PointsAround(PointD p, Consider consider, BestDistance bestDistance) const {
    elements_.ItemsAround(
        p,
        [&consider](std::int32_t i) {
          consider(2 * i);
          consider(2 * i + 1);
        },
        bestDistance);
    largeEnds_.ItemsAround(p, consider, bestDistance);
  }
  // BoxTree::ItemsMeeting over the elements.
  bool ElementsMeeting(const ItemBox& box, std::vector<std::int32_t>& out) const;
  // The box of every element indexed; none when there is none.
  std::optional<ItemBox> Bounds() const;
  // Appends, in ascending order and each once, every element that has a point in `box` (edges
  // included) or a point no tree would narrow down: the elements whose ends a chain's end may
  // meet. False, with `out` untouched, for a box that is not finite.
  // `table` is the table indexed.
  bool ElementsWithPointsIn(const EntityTable& table, const ItemBox& box,
                            std::vector<std::int32_t>& out) const;

 private:
  const Entity* slots_;
  std::int32_t count_;
  BoxTree elements_;   // of all but the large elements
  BoxTree large_;      // of the large elements
  BoxTree largeEnds_;  // of the large elements' points
};

// Point k (0 or 1) of an element: the start and the end of a line or an arc (as the hit
// tests compute them), the position of a POINT (k = 0) and the centre of a circle (k = 0).
std::optional<PointD> ElementPoint(const Entity& e, int k);

// The table's index when it has one built over its slots; none: search by scanning.
const ElementIndex* UsableIndex(const EntityTable& table);

// Builds the index of the table's slots 0 .. entityCount - 1 into the table.
void IndexElements(EntityTable& table);

// The items in the order of the Z curve through their centres: items near each other on the
// drawing come near each other in the list, so that halving the list halves the drawing. The
// boxes are asked for three times, never held all at once: for the span of the centres, for
// the items' keys, and to fill the tree in their order.
template <class IdOf, class BoxOf>
BoxTree::BoxTree(std::size_t places, IdOf idOf, BoxOf boxOf, double largeShare) {
  ZOrder order;
  std::size_t count = 0;
  auto centre = [](const ItemBox& b) {
    return PointD{b.minX / 2 + b.maxX / 2, b.minY / 2 + b.maxY / 2};
  };
  ItemBox bounds{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (std::size_t j = 0; j < places; ++j) {
    const std::optional<ItemBox> box = boxOf(j);
    if (!box) continue;
    if (!Indexable(*box)) {
      aside_.push_back(idOf(j));
      continue;
    }
    order.Merge(centre(*box));
    bounds = {std::min(bounds.minX, box->minX), std::min(bounds.minY, box->minY),
              std::max(bounds.maxX, box->maxX), std::max(bounds.maxY, box->maxY)};
    ++count;
  }
  if (count == 0) return;
  magnitude_ = std::max({std::fabs(bounds.minX), std::fabs(bounds.minY), std::fabs(bounds.maxX),
                         std::fabs(bounds.maxY)});
  const double largeSide =
      largeShare * std::max(bounds.maxX - bounds.minX, bounds.maxY - bounds.minY);
  order.Fix(places);
  std::vector<std::uint64_t> keys;
  ReserveForWriting(keys, count);
  for (std::size_t j = 0; j < places; ++j) {
    const std::optional<ItemBox> box = boxOf(j);
    if (!box || !Indexable(*box)) continue;
    if (largeShare > 0 && std::max(box->maxX - box->minX, box->maxY - box->minY) > largeSide) {
      handedBack_.push_back(idOf(j));
      continue;
    }
    keys.push_back(order.Key(centre(*box), j));
  }
  count = keys.size();
  if (count == 0) return;
  // The keys come in the order of their items: sorted by the curve alone, and stably, ties
  // keep it.
  SortKeys(keys, order.CurveBit());
  // Appended, not resized and then filled: the entries' memory is written once.
  ReserveForWriting(entries_, count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t j = order.Item(keys[k]);
    entries_.push_back({*boxOf(j), idOf(j)});
  }
  keys = {};
  ReserveForWriting(nodes_, NodeCount(static_cast<std::int32_t>(count)));
  Build(0, static_cast<std::int32_t>(count));
}

inline void BoxTree::ZOrder::Merge(PointD centre) {
  lowX_ = std::min(lowX_, centre.x);
  highX_ = std::max(highX_, centre.x);
  lowY_ = std::min(lowY_, centre.y);
  highY_ = std::max(highY_, centre.y);
}

inline std::uint64_t BoxTree::ZOrder::Quantized(double centre, double low, double high,
                                                double toShare) {
  // Each centre as its share of the span, in 21 bits an axis. The share is taken first and
  // then scaled: the steps per unit of a span of a few denormals would not be finite.
  static constexpr double kSteps = (1 << 21) - 1;
  if (!(high > low)) return 0;
  const double offset = centre / 2 - low / 2;
  const double share = toShare < INFINITY ? offset * toShare : offset / (high / 2 - low / 2);
  return share > 0.0 ? static_cast<std::uint64_t>(std::min(share, 1.0) * kSteps) : 0;
}

inline std::uint64_t BoxTree::ZOrder::Key(PointD centre, std::size_t item) const {
  // Bit i of x goes to bit 2i, of y to bit 2i + 1: 42 bits.
  auto spread = [](std::uint64_t v) {
    v &= 0x1FFFFF;
    v = (v | v << 16) & 0x0000FFFF0000FFFFULL;
    v = (v | v << 8) & 0x00FF00FF00FF00FFULL;
    v = (v | v << 4) & 0x0F0F0F0F0F0F0F0FULL;
    v = (v | v << 2) & 0x3333333333333333ULL;
    v = (v | v << 1) & 0x5555555555555555ULL;
    return v;
  };
  const std::uint64_t qx = Quantized(centre.x, lowX_, highX_, toShareX_);
  const std::uint64_t qy = Quantized(centre.y, lowY_, highY_, toShareY_);
  return ((spread(qx) | spread(qy) << 1) >> keyShift_) << itemBits_ | item;
}

template <class Consider, class BestDistance>
void BoxTree::ItemsAround(PointD p, Consider consider, BestDistance bestDistance) const {
  for (const std::int32_t item : aside_) consider(item);
  if (nodes_.empty()) return;
  // A distance may be measured a rounding below the true one: a box is passed over only
  // when it is farther by more than that.
  const double slack = 1e-9 * (1.0 + magnitude_ + std::fabs(p.x) + std::fabs(p.y));
  auto farther = [&](const Node& n) {
    return Distance(p, n.box) > std::max(bestDistance(), 0.0) + slack;
  };
  std::int32_t stack[128];
  int depth = 0;
  stack[depth++] = 0;
  while (depth > 0) {
    const Node& node = nodes_[stack[--depth]];
    if (farther(node)) continue;
    if (node.left < 0) {
      for (std::int32_t k = node.first; k < node.first + node.count; ++k) {
        consider(entries_[k].item);
      }
      continue;
    }
    // The nearer child is searched first, so that the best distance shrinks early.
    std::int32_t near = node.left, far = node.right;
    if (Distance(p, nodes_[far].box) < Distance(p, nodes_[near].box)) std::swap(near, far);
    stack[depth++] = far;
    stack[depth++] = near;
  }
}

}  // namespace vantok
