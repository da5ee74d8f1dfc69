// Adaptive approximation: a piece of the curve becomes one line when its samples lie
// within the tolerance of the chord, one arc when they lie within it of the circle through
// its ends and its middle, and is halved otherwise.
#include "drawing/curve_approximation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "drawing/hit_test.h"
#include "platform/fresh_memory.h"

namespace vantok {
namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180.0;
constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;

// Samples inside each piece, and the share of the tolerance they may use: the curve
// between two samples strays a little further than the samples themselves.
constexpr int SAMPLES = 16;
constexpr double SAMPLE_SHARE = 0.75;
// Halvings of one piece before it is taken as a line whatever its shape (2^24 pieces).
constexpr int MAX_DEPTH = 24;

double Cross(PointD a, PointD b) { return a.x * b.y - a.y * b.x; }
PointD Minus(PointD a, PointD b) { return {a.x - b.x, a.y - b.y}; }
// Along an axis, as the axes of nearly every arc and circle lie, the length is the other
// coordinate's size, which is what hypot gives there, without its call.
double Length(PointD v) {
  if (v.y == 0.0) return std::fabs(v.x);
  if (v.x == 0.0) return std::fabs(v.y);
  return std::hypot(v.x, v.y);
}

// The direction of v in degrees, exact along the axes (a mirrored arc keeps its angles).
double DirectionDegrees(PointD v) {
  if (v.y == 0.0) return v.x < 0.0 ? 180.0 : 0.0;
  if (v.x == 0.0) return v.y < 0.0 ? 270.0 : 90.0;
  return std::atan2(v.y, v.x) * DEGREES_PER_RADIAN;
}

// The circle through three points; false when they are (nearly) on one line.
bool CircleThrough(PointD a, PointD b, PointD c, PointD& centre, double& radius) {
  const PointD ab = Minus(b, a), ac = Minus(c, a);
  const double d = 2.0 * Cross(ab, ac);
  const double scale = std::max(Length(ab), Length(ac));
  if (!(std::fabs(d) > 1e-12 * scale * scale)) return false;
  const double ab2 = ab.x * ab.x + ab.y * ab.y, ac2 = ac.x * ac.x + ac.y * ac.y;
  const PointD offset = {(ac.y * ab2 - ab.y * ac2) / d, (ab.x * ac2 - ac.x * ab2) / d};
  centre = {a.x + offset.x, a.y + offset.y};
  radius = Length(offset);
  return std::isfinite(radius);
}

struct Approximator {
  const CurvePoint& at;
  double tolerance;
  ElementSink& sink;
  std::size_t added = 0;

  void Add(const Entity& e) {
    if (sink.Add(e)) ++added;
  }

  void Piece(double ta, double tb, PointD pa, PointD pb, int depth) {
    // A sample costs a few times what an element does: two units each.
    if (sink.Stopped() || !sink.Spend(2 * SAMPLES)) return;
    std::array<PointD, SAMPLES - 1> q;
    for (int i = 1; i < SAMPLES; ++i) q[i - 1] = at(ta + (tb - ta) * i / SAMPLES);
    const double accept = SAMPLE_SHARE * tolerance;

    double lineError = 0.0;
    for (const PointD& s : q) {
      lineError = std::max(lineError, DistanceToLine(pa.x, pa.y, pb.x, pb.y, s.x, s.y));
    }
    if (lineError <= accept) {
      if (!(pa == pb)) Add(LineEntity(pa, pb));
      return;
    }

    const PointD mid = q[SAMPLES / 2 - 1];
    PointD centre;
    double radius = 0.0;
    if (CircleThrough(pa, mid, pb, centre, radius)) {
      double arcError = 0.0;
      for (const PointD& s : q) {
        arcError = std::max(arcError, DistanceToCircle(centre.x, centre.y, radius, s.x, s.y));
      }
      if (arcError <= accept) {
        const double angleA = DirectionDegrees(Minus(pa, centre));
        const double angleB = DirectionDegrees(Minus(pb, centre));
        const bool counterClockwise = Cross(Minus(mid, pa), Minus(pb, mid)) > 0.0;
        Add(counterClockwise ? ArcEntity(centre, radius, angleA, angleB)
                             : ArcEntity(centre, radius, angleB, angleA));
        return;
      }
    }

    if (depth >= MAX_DEPTH) {
      Add(LineEntity(pa, pb));
      return;
    }
    const double tm = 0.5 * (ta + tb);
    const PointD pm = at(tm);
    Piece(ta, tm, pa, pm, depth + 1);
    Piece(tm, tb, pm, pb, depth + 1);
  }
};

}  // namespace

bool ElementSink::Add(const Entity& e) {
  if (!Spend(1)) return false;
  if (!(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.p3) && std::isfinite(e.p4) &&
        std::isfinite(e.p5))) {
    ++notFinite;
    return false;
  }
  const bool noLength =
      e.type == ENTITY_LINE ? e.x == e.p3 && e.y == e.p4 : e.type != ENTITY_POINT && e.p3 == 0.0;
  if (noLength) {
    ++this->noLength;
    return false;
  }
  if (out.size() >= limit) {
    limitReached = true;
    return false;
  }
  // The elements' block is reserved for the most a drawing of its bytes can hold, and
  // mapped as it fills, a stretch ahead at a time.
  constexpr std::size_t MAPPED_AHEAD = std::size_t{1} << 15;
  if (out.size() % MAPPED_AHEAD == 0 && out.size() < out.capacity()) {
    PrepareForWriting(out.data() + out.size(),
                      std::min(MAPPED_AHEAD, out.capacity() - out.size()) * sizeof(Entity));
  }
  out.push_back(e);
  if (budget != nullptr) budget->ShowElements(static_cast<std::int64_t>(out.size()));
  return true;
}

Entity LineEntity(PointD a, PointD b) {
  Entity e;
  e.type = ENTITY_LINE;
  e.x = a.x, e.y = a.y, e.p3 = b.x, e.p4 = b.y;
  e.written = FIELD_X | FIELD_Y | FIELD_P3 | FIELD_P4;
  return e;
}

Entity PointEntity(PointD p) {
  Entity e;
  e.type = ENTITY_POINT;
  e.x = p.x, e.y = p.y;
  e.written = FIELD_X | FIELD_Y;
  return e;
}

Entity CircleEntity(PointD centre, double radius) {
  Entity e;
  e.type = ENTITY_CIRCLE;
  e.x = centre.x, e.y = centre.y, e.p3 = radius;
  e.written = FIELD_X | FIELD_Y | FIELD_P3;
  return e;
}

Entity ArcEntity(PointD centre, double radius, double startAngle, double endAngle) {
  Entity e;
  e.type = ENTITY_ARC;
  e.x = centre.x, e.y = centre.y, e.p3 = radius;
  e.p4 = AngleWithinTurn(startAngle);
  e.p5 = AngleWithinTurn(endAngle);
  e.written = FIELD_X | FIELD_Y | FIELD_P3 | FIELD_P4 | FIELD_P5;
  return e;
}

double AngleWithinTurn(double degrees) {
  if (degrees >= 0.0 && degrees <= 360.0) return degrees;
  const double a = std::fmod(degrees, 360.0);
  return a < 0.0 ? a + 360.0 : a;
}

std::size_t ApproximateCurve(const CurvePoint& at, std::span<const double> breaks, double tolerance,
                             ElementSink& sink) {
  Approximator approximator{at, tolerance, sink};
  for (std::size_t i = 1; i < breaks.size() && !sink.Stopped(); ++i) {
    if (!(breaks[i] > breaks[i - 1])) continue;
    approximator.Piece(breaks[i - 1], breaks[i], at(breaks[i - 1]), at(breaks[i]), 0);
  }
  return approximator.added;
}

bool ConicArc::IsCircular() const {
  const double lu = Length(u), lv = Length(v);
  const double size = std::max(lu, lv);
  const double dot = u.x * v.x + u.y * v.y;
  return std::fabs(lu - lv) <= 1e-9 * size && std::fabs(dot) <= 1e-9 * size * size;
}

ConicArc ConicArc::Transformed(const PlaneTransform& t) const {
  return {t.Apply(centre), t.ApplyLinear(u), t.ApplyLinear(v), t0, t1};
}

PointD ConicArc::At(double degrees) const {
  const double r = degrees * RADIANS_PER_DEGREE;
  const double cs = std::cos(r), sn = std::sin(r);
  return {centre.x + u.x * cs + v.x * sn, centre.y + u.y * cs + v.y * sn};
}

ConicResult AddConic(const ConicArc& conic, double tolerance, ElementSink& sink) {
  if (conic.IsCircular()) {
    const double radius = Length(conic.u);
    const bool added = [&] {
      if (conic.IsFull()) return sink.Add(CircleEntity(conic.centre, radius));
      // The direction of u is parameter 0; v says which way the parameter turns.
      const double zero = DirectionDegrees(conic.u);
      if (Cross(conic.u, conic.v) >= 0.0) {
        return sink.Add(ArcEntity(conic.centre, radius, zero + conic.t0, zero + conic.t1));
      }
      return sink.Add(ArcEntity(conic.centre, radius, zero - conic.t1, zero - conic.t0));
    }();
    return {added ? 1u : 0u, false};
  }
  // Quarter turns as the first pieces, so that no piece starts and ends at one point;
  // counted by an integer, since far from 0 adding a quarter turn may not move t at all.
  std::vector<double> breaks;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double t = conic.t0 + 90.0 * quarter;
    if (!(t < conic.t1)) break;
    breaks.push_back(t);
  }
  breaks.push_back(conic.t1);
  const auto at = [&conic](double t) { return conic.At(t); };
  return {ApproximateCurve(at, breaks, tolerance, sink), true};
}

}  // namespace vantok
