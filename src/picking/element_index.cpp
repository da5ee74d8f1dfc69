// The trees of the element index: built once per open drawing, read by every click and every
// round of an automatic chain.
#include "picking/element_index.h"

#include <algorithm>
#include <cmath>

#include "picking/hit_test.h"

namespace vantok {
namespace {

// Boxes beyond this are kept aside: a search never needs them narrowed down, and the
// rounding slack of the searches stays small.
constexpr double kIndexedCoordinateLimit = 1e9;
constexpr std::int32_t kLeafItems = 8;

bool Indexable(const ItemBox& b) {
  for (double v : {b.minX, b.minY, b.maxX, b.maxY}) {
    if (!(std::fabs(v) <= kIndexedCoordinateLimit)) return false;  // NaN too
  }
  return b.minX <= b.maxX && b.minY <= b.maxY;
}

bool Meets(const ItemBox& a, const ItemBox& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

std::optional<ItemBox> PointBox(std::optional<PointD> p) {
  if (!p) return std::nullopt;
  return ItemBox{p->x, p->y, p->x, p->y};
}

// The box a search measures an element against; an element that is no candidate of any
// search has none.
std::optional<ItemBox> ElementBox(const Entity& e) {
  switch (BaseType(e.type)) {
    case ENTITY_LINE:
      return ItemBox{std::fmin(e.x, e.p3), std::fmin(e.y, e.p4), std::fmax(e.x, e.p3),
                     std::fmax(e.y, e.p4)};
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

BoxTree::BoxTree(const std::vector<std::optional<ItemBox>>& boxes) {
  boxes_.resize(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!boxes[i]) continue;
    const auto item = static_cast<std::int32_t>(i);
    if (!Indexable(*boxes[i])) {
      aside_.push_back(item);
      continue;
    }
    boxes_[i] = *boxes[i];
    order_.push_back(item);
    for (double v : {boxes_[i].minX, boxes_[i].minY, boxes_[i].maxX, boxes_[i].maxY}) {
      magnitude_ = std::max(magnitude_, std::fabs(v));
    }
  }
  if (order_.empty()) return;
  nodes_.reserve(2 * (order_.size() / kLeafItems + 1));
  Build(order_.begin(), order_.end());
}

std::int32_t BoxTree::Build(std::vector<std::int32_t>::iterator begin,
                            std::vector<std::int32_t>::iterator end) {
  const auto at = static_cast<std::int32_t>(nodes_.size());
  nodes_.emplace_back();
  ItemBox box = boxes_[*begin];
  double lowX = INFINITY, highX = -INFINITY, lowY = INFINITY, highY = -INFINITY;
  for (auto it = begin; it != end; ++it) {
    const ItemBox& b = boxes_[*it];
    box = {std::min(box.minX, b.minX), std::min(box.minY, b.minY), std::max(box.maxX, b.maxX),
           std::max(box.maxY, b.maxY)};
    const double cx = b.minX / 2 + b.maxX / 2, cy = b.minY / 2 + b.maxY / 2;
    lowX = std::min(lowX, cx), highX = std::max(highX, cx);
    lowY = std::min(lowY, cy), highY = std::max(highY, cy);
  }
  nodes_[at].box = box;
  const auto count = static_cast<std::int32_t>(end - begin);
  if (count <= kLeafItems) {
    nodes_[at].first = static_cast<std::int32_t>(begin - order_.begin());
    nodes_[at].count = count;
    return at;
  }
  const bool alongX = highX - lowX >= highY - lowY;
  const auto middle = begin + count / 2;
  std::nth_element(begin, middle, end, [&](std::int32_t a, std::int32_t b) {
    const ItemBox &p = boxes_[a], &q = boxes_[b];
    return alongX ? p.minX / 2 + p.maxX / 2 < q.minX / 2 + q.maxX / 2
                  : p.minY / 2 + p.maxY / 2 < q.minY / 2 + q.maxY / 2;
  });
  const std::int32_t left = Build(begin, middle);
  const std::int32_t right = Build(middle, end);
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
      if (Meets(boxes_[order_[k]], box)) out.push_back(order_[k]);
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

ElementIndex::ElementIndex(const EntityTable& table)
    : slots_(table.entities.data()), count_(table.entityCount) {
  const std::int32_t count =
      std::clamp(table.entityCount, 0, static_cast<std::int32_t>(table.entities.size()));
  std::vector<std::optional<ItemBox>> boxes(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) boxes[i] = ElementBox(table.entities[i]);
  elements_ = BoxTree(boxes);

  boxes.assign(2 * static_cast<std::size_t>(count), std::nullopt);
  for (std::int32_t i = 0; i < count; ++i) {
    for (int k = 0; k < 2; ++k) boxes[2 * i + k] = PointBox(ElementPoint(table.entities[i], k));
  }
  points_ = BoxTree(boxes);
}

const ElementIndex* UsableIndex(const EntityTable& table) {
  const ElementIndex* index = table.index.get();
  return index != nullptr && index->Indexes(table) ? index : nullptr;
}

void IndexElements(EntityTable& table) { table.index = std::make_shared<ElementIndex>(table); }

}  // namespace vantok
