// Follows the tool through whole programs with our own interpreter: for the reference paths
// and for a few hundred random paths picked the way the operator picks, in every output
// form, the tool must pass every point of the path, cut at each step's depth, travel
// rapidly only at or above the surface, turn every arc the way the drawing runs it, and
// come home to (0, 0, 0).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "nc_interpreter.h"
#include "nc_paths.h"
#include "ncout/nc_writer.h"

namespace vantok {
namespace {

using testnc::Motion;
using testnc::NcMove;
using testpaths::PathBuilder;

constexpr double kTwoPi = 6.283185307179586;

// What the tool must do for one step of the path, in the order of the program's moves
// in the plane.
struct Expected {
  enum Kind { Rapid, Cut, Circle, Arc } kind;
  PointD to;         // drawing units
  double depth;      // the depth of the step
  bool plungeAfter;  // a rapid to a point where the tool then goes down to `depth`
  const PathStep* step;
};

std::vector<Expected> ExpectedMoves(const StepList& steps) {
  std::vector<Expected> out;
  const int last = steps.nextStep - 1;
  if (last < 1) return out;
  const PathStep& first = steps.slots[1];
  PointD start{first.value1, first.value2};
  if (first.kind == STEP_CIRCLE) start = {first.value1 + first.value3, first.value2};
  if (first.kind == STEP_ARC) start = {first.value6, first.value7};
  out.push_back({Expected::Rapid, start, first.z, true, &first});
  for (int i = 1; i <= last; ++i) {
    const PathStep& s = steps.slots[i];
    switch (s.kind) {
      case STEP_LINE:
      case STEP_MOVE:
        out.push_back({s.feed != 0 ? Expected::Cut : Expected::Rapid,
                       {s.value3, s.value4},
                       s.z,
                       s.feed == 0,
                       &s});
        break;
      case STEP_DRILL:
        if (i >= 2) out.push_back({Expected::Rapid, {s.value1, s.value2}, s.z, true, &s});
        break;
      case STEP_CIRCLE:
        out.push_back({Expected::Circle, {s.value5, s.value6}, s.z, false, &s});
        break;
      case STEP_ARC:
        out.push_back({Expected::Arc, {s.value8, s.value9}, s.z, false, &s});
        break;
      default:
        break;
    }
  }
  return out;
}

double Angle(double x, double y) {
  const double a = std::atan2(y, x);
  return a < 0 ? a + kTwoPi : a;
}

// The arc or circle as the machine cuts it, checked against the drawing's.
testing::AssertionResult CheckArc(const NcMove& m, const Expected& e, PointD origin, double scale) {
  const PathStep& s = *e.step;
  const double cx = (s.value1 - origin.x) * scale, cy = (s.value2 - origin.y) * scale;
  const double r = s.value3 * scale;
  const double mx = static_cast<double>(m.from.x + m.i), my = static_cast<double>(m.from.y + m.j);
  // The machine's centre is the drawing's within one unit.
  if (std::fabs(mx - cx) > 1 || std::fabs(my - cy) > 1) {
    return testing::AssertionFailure()
           << "centre (" << mx << ", " << my << ") for (" << cx << ", " << cy << ")";
  }
  const auto offCircle = [&](const testnc::Axes& p) {
    return std::fabs(std::hypot(static_cast<double>(p.x) - cx, static_cast<double>(p.y) - cy) - r);
  };
  if (offCircle(m.from) > 1 || offCircle(m.to) > 1) {
    return testing::AssertionFailure() << "start or end off the drawing's circle by "
                                       << offCircle(m.from) << ", " << offCircle(m.to);
  }
  // Start and end, each rounded, lie on the machine's circle within the rounding of the
  // two points and the centre (each under one unit per axis).
  const double startRadius = std::hypot(m.from.x - mx, m.from.y - my);
  const double endRadius = std::hypot(m.to.x - mx, m.to.y - my);
  if (std::fabs(startRadius - endRadius) > 2 * std::sqrt(2.0)) {
    return testing::AssertionFailure() << "radii " << startRadius << " and " << endRadius;
  }

  const bool ccw = m.motion == Motion::CounterClockwise;
  if (s.kind == STEP_CIRCLE) {
    if (!(m.to == m.from)) return testing::AssertionFailure() << "circle does not close";
    if (ccw != (s.value4 == 1.0)) return testing::AssertionFailure() << "circle direction";
    return testing::AssertionSuccess();
  }
  // The sweep the machine cuts, from the start angle to the end angle in its sense.
  const double a0 = Angle(m.from.x - mx, m.from.y - my), a1 = Angle(m.to.x - mx, m.to.y - my);
  double sweep =
      ccw ? std::fmod(a1 - a0 + 2 * kTwoPi, kTwoPi) : -std::fmod(a0 - a1 + 2 * kTwoPi, kTwoPi);
  // The drawing's arc runs counter-clockwise from its start angle over `span`.
  const double start = s.value4 * DEG_TO_RAD;
  double span = std::fmod((s.value5 - s.value4) * DEG_TO_RAD + 2 * kTwoPi, kTwoPi);
  const double tolerance = 4.0 / r + 1e-6;
  if (std::fabs(std::fabs(sweep) - span) > tolerance) {
    return testing::AssertionFailure()
           << (ccw ? "G03" : "G02") << " sweeps " << sweep << " rad over an arc of " << span;
  }
  // Halfway along the cut the tool is on the drawing's arc, not on the rest of its circle.
  const double mid = a0 + sweep / 2;
  const double midAngle = Angle(mx + std::hypot(m.from.x - mx, m.from.y - my) * std::cos(mid) - cx,
                                my + std::hypot(m.from.x - mx, m.from.y - my) * std::sin(mid) - cy);
  const double intoArc = std::fmod(midAngle - start + 2 * kTwoPi, kTwoPi);
  if (intoArc > span + tolerance && intoArc < kTwoPi - tolerance) {
    return testing::AssertionFailure() << "the cut runs the other way round, off the arc";
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult FollowsPath(const StepList& steps, PointD origin,
                                     const MachiningSettings& settings) {
  const NcProgram program = BuildNcProgram(steps, origin, "PLATE", settings);
  if (!program.ok) return testing::AssertionFailure() << program.error;
  const std::string& text = program.text;
  const std::string body = text.substr(text.find("\r\n"));
  for (const char* bad : {"nan", "inf", "NAN", "INF", "e+", "e-", "E+", "E-", "--"}) {
    if (body.find(bad) != std::string::npos)
      return testing::AssertionFailure() << "text holds " << bad;
  }
  const testnc::NcRun run = testnc::RunNcProgram(text, settings.digits);
  if (!run.error.empty()) return testing::AssertionFailure() << run.error << "\n" << text;

  const double scale = std::pow(10.0, settings.digits);
  const auto where = [&](const NcMove& m) { return "line " + std::to_string(m.line) + ": "; };
  for (const NcMove& m : run.moves) {
    if (m.motion == Motion::Rapid && (m.from.z < 0 || m.to.z < 0)) {
      return testing::AssertionFailure() << where(m) << "rapid below the surface\n" << text;
    }
  }

  const std::vector<Expected> expected = ExpectedMoves(steps);
  std::vector<std::size_t> inPlane;
  for (std::size_t k = 0; k < run.moves.size(); ++k) {
    if (run.moves[k].inPlane) inPlane.push_back(k);
  }
  // The last move in the plane is the return home.
  if (inPlane.size() != expected.size() + 1) {
    return testing::AssertionFailure()
           << inPlane.size() - 1 << " moves in the plane for " << expected.size() << " expected\n"
           << text;
  }
  for (std::size_t n = 0; n < expected.size(); ++n) {
    const Expected& e = expected[n];
    const NcMove& m = run.moves[inPlane[n]];
    const Motion motion = e.kind == Expected::Rapid ? Motion::Rapid : Motion::Feed;
    if ((e.kind == Expected::Rapid || e.kind == Expected::Cut) && m.motion != motion) {
      return testing::AssertionFailure() << where(m) << "wrong motion\n" << text;
    }
    const double ex = (e.to.x - origin.x) * scale, ey = (e.to.y - origin.y) * scale;
    if (std::fabs(m.to.x - ex) > 1 || std::fabs(m.to.y - ey) > 1) {
      return testing::AssertionFailure() << where(m) << "ends at (" << m.to.x << ", " << m.to.y
                                         << ") for (" << ex << ", " << ey << ")\n"
                                         << text;
    }
    const double z = -e.depth * scale;
    if (e.kind != Expected::Rapid) {
      if (m.from.z != m.to.z || std::fabs(m.from.z - z) > 1) {
        return testing::AssertionFailure()
               << where(m) << "cuts at Z " << m.from.z << " for " << z << "\n"
               << text;
      }
    }
    if (e.kind == Expected::Circle || e.kind == Expected::Arc) {
      const testing::AssertionResult arc = CheckArc(m, e, origin, scale);
      if (!arc) return testing::AssertionFailure() << where(m) << arc.message() << "\n" << text;
    }
    if (e.plungeAfter) {
      const std::size_t next = inPlane[n] + 1;
      if (next >= run.moves.size() || run.moves[next].inPlane ||
          std::fabs(run.moves[next].to.z - z) > 1) {
        return testing::AssertionFailure() << where(m) << "no plunge to " << z << "\n" << text;
      }
    }
  }
  const NcMove& home = run.moves[inPlane.back()];
  if (home.motion != Motion::Rapid || inPlane.back() + 1 != run.moves.size() ||
      !(run.end == testnc::Axes{0, 0, 0})) {
    return testing::AssertionFailure() << "does not end at (0, 0, 0)\n" << text;
  }
  return testing::AssertionSuccess();
}

// The eight output forms: coordinate mode, decimal point, digits.
std::vector<MachiningSettings> AllForms() {
  std::vector<MachiningSettings> forms;
  for (int mode : {0, 1}) {
    for (int point : {0, 1}) {
      for (int digits : {2, 3}) forms.push_back(testpaths::Settings(mode, point, digits));
    }
  }
  return forms;
}

std::string FormName(const MachiningSettings& s) {
  return std::string(s.coordinateMode == 1 ? "absolute" : "relative") +
         (s.decimalPoint == 1 ? ", point, " : ", scaled, ") + std::to_string(s.digits) + " digits";
}

TEST(ProgramCheck, ReferencePathsInEveryForm) {
  const std::pair<const char*, StepList (*)()> paths[] = {
      {"contour", testpaths::Example1Contour},
      {"drilling", testpaths::Example2Drilling},
      {"circles", testpaths::Example3Circles},
      {"depth change", testpaths::Example4DepthChange},
  };
  for (const MachiningSettings& form : AllForms()) {
    for (const auto& [name, path] : paths) {
      EXPECT_TRUE(FollowsPath(path(), {0, 0}, form)) << name << ", " << FormName(form);
      EXPECT_TRUE(FollowsPath(path(), {3.25, -1.5}, form))
          << name << " off origin, " << FormName(form);
    }
  }
}

// Picks the way the operator does: passing points with the router or the drill, circles
// and arcs from the current position (arcs entered at either end), F8 and a new start,
// depth changes and tool changes, each step starting where the last one ended.
class RandomPicker {
 public:
  explicit RandomPicker(std::uint32_t seed) : rng_(seed) {}

  StepList Pick(int picks) {
    for (int n = 0; n < picks; ++n) {
      const double roll = Uniform(0, 1);
      if (roll < 0.45) {
        PassingPoint();
      } else if (roll < 0.62) {
        ArcFromHere();
      } else if (roll < 0.70) {
        CircleFromHere();
      } else if (roll < 0.80) {
        BeginMove();
      } else if (roll < 0.92) {
        ChangeDepth();
      } else {
        tool_ = tool_ == TOOL_ROUTER ? TOOL_DRILL : TOOL_ROUTER;
      }
    }
    return path_.steps();
  }

  PointD Point() { return {Coordinate(0, 2000), Coordinate(0, 2000)}; }

 private:
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (rng_() / 4294967296.0); }
  // Drawing coordinates carry a few decimals.
  double Coordinate(double lo, double hi) {
    const double places[] = {1, 10, 100, 1000, 10000};
    const double p = places[rng_() % 5];
    return std::round(Uniform(lo, hi) * p) / p;
  }

  void PassingPoint() {
    const PointD n = Point();
    if (tool_ == TOOL_ROUTER) {
      if (movePending_) {
        path_.Move(pathEnd_, n, zDepth_);
      } else if (hasCurrent_) {
        path_.Line(current_, n, zDepth_);
      }
    } else if (movePending_) {
      path_.Drill(n, pathEnd_, previousZDepth_);
    } else {
      path_.Drill(n, hasCurrent_ ? current_ : PointD{}, zDepth_);
    }
    movePending_ = false;
    MoveTo(n);
  }

  void ArcFromHere() {
    if (tool_ != TOOL_ROUTER || !hasCurrent_ || movePending_) return;
    const double radius = Coordinate(0.5, 300);
    const double startAngle = Coordinate(0, 359.9);
    const double endAngle = std::fmod(startAngle + Coordinate(10, 350), 360.0);
    const bool enterAtStart = rng_() % 2 == 0;
    // The centre that puts the entry end on the current position.
    const PointD unit = testpaths::PointOnArc({0, 0}, radius, enterAtStart ? startAngle : endAngle);
    const PointD centre{current_.x - unit.x, current_.y - unit.y};
    path_.Arc(centre, radius, startAngle, endAngle, enterAtStart, zDepth_);
    const PathStep& arc = path_.steps().slots[path_.steps().nextStep - 1];
    MoveTo({arc.value8, arc.value9});
  }

  void CircleFromHere() {
    if (tool_ != TOOL_ROUTER || movePending_) return;
    const double radius = Coordinate(0.5, 200);
    const PointD at = hasCurrent_ ? current_ : Point();
    path_.Circle({at.x - radius, at.y}, radius, rng_() % 2 == 0 ? 1.0 : 0.0, zDepth_);
    const PathStep& circle = path_.steps().slots[path_.steps().nextStep - 1];
    MoveTo({circle.value5, circle.value6});
  }

  void BeginMove() {
    if (movePending_ || (!hasCurrent_ && path_.count() > 0)) return;
    pathEnd_ = hasCurrent_ ? current_ : PointD{};
    hasCurrent_ = false;
    movePending_ = true;
  }

  void ChangeDepth() {
    const double depths[] = {27, 5, 30.006, 12.5, 0, -3, 2.125, 40};
    const double depth = rng_() % 3 == 0 ? Coordinate(-2, 40) : depths[rng_() % 8];
    previousZDepth_ = zDepth_;
    zDepth_ = depth;
    if (!hasCurrent_ || path_.count() == 0) previousZDepth_ = depth;
    if (!movePending_ && path_.count() > 0 && tool_ == TOOL_ROUTER) path_.DepthChange(depth);
  }

  void MoveTo(PointD p) {
    current_ = p;
    hasCurrent_ = true;
  }

  std::mt19937 rng_;
  PathBuilder path_;
  bool hasCurrent_ = false;
  PointD current_;
  bool movePending_ = false;
  PointD pathEnd_;
  double zDepth_ = 27, previousZDepth_ = 27;
  int tool_ = TOOL_ROUTER;
};

TEST(ProgramCheck, RandomPathsInEveryForm) {
  for (const MachiningSettings& form : AllForms()) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      RandomPicker picker(seed * 7919 + static_cast<std::uint32_t>(form.digits));
      const PointD origin = seed % 4 == 0 ? PointD{} : picker.Point();
      const StepList steps = picker.Pick(static_cast<int>(1 + (seed * 37) % 160));
      ASSERT_TRUE(FollowsPath(steps, origin, form)) << "seed " << seed << ", " << FormName(form);
    }
  }
}

}  // namespace
}  // namespace vantok
