// The operator's toolpath: the machining steps in order, the picked points the path has
// passed, and the pick state that decides what the next click does.
#pragma once

#include <array>
#include <cstdint>

#include "platform/geometry.h"

namespace vantok {

enum StepKind : std::int32_t {
  STEP_EMPTY = 0,
  STEP_LINE = 11,
  STEP_DRILL = 12,
  STEP_CIRCLE = 13,
  STEP_ARC = 14,
  STEP_DEPTH_CHANGE = 15,
  STEP_MOVE = 21,
};

// One machining step. value1..value9 by kind:
//   Line, Move:  from x, from y, to x, to y
//   Drill:       drill x, drill y, previous x, previous y
//   Circle:      centre x, centre y, radius, direction (1.0 = G03), start x, start y
//   Arc:         centre x, centre y, radius, start angle, end angle, entry x, entry y,
//                exit x, exit y
//   DepthChange: none; z holds the Z travel (old depth minus new depth)
struct PathStep {
  std::int32_t kind = STEP_EMPTY;
  std::int32_t feed = 0;  // Line 1 (feed rate), Move 0 (rapid)
  double z = 0.0;         // the depth in force when the step was made
  double value1 = 0.0, value2 = 0.0, value3 = 0.0, value4 = 0.0, value5 = 0.0;
  double value6 = 0.0, value7 = 0.0, value8 = 0.0, value9 = 0.0;
};

inline constexpr int STEP_SLOTS = 1000;  // slot 0 is never used: 999 steps
inline constexpr int POINT_CAPACITY = 500;

struct StepList {
  std::array<PathStep, STEP_SLOTS> slots{};
  std::int32_t nextStep = 0;  // the path is slots 1 .. nextStep - 1
};

using PickPoint = PointD;

struct PickPointList {
  // Entries 1 .. POINT_CAPACITY; entry 0 is never used. Entry 1 is the start entry that
  // picking never writes; entry pointCount is the current tool position.
  std::array<PickPoint, POINT_CAPACITY + 1> entries{};
  std::int32_t pointCount = 0;
};

enum PickMode : std::int16_t {
  PICK_NONE = 0,
  PICK_ORIGIN = 1,
  PICK_PASSING_POINT = 2,
  PICK_CIRCLE_OR_ARC = 3,
  PICK_AUTOMATIC = 4,
};

struct PickState {
  std::int16_t pickMode = PICK_NONE;
  std::int16_t originSet = 0;
  PointD machiningOrigin;
  std::int16_t movePending = 0;  // the next pick starts after a rapid move from pathEnd
  PointD pathEnd;
  std::int16_t zoomWindowMode = 0;  // a zoom window is requested and not yet applied
};

// The depth the tool cuts at after the last step of the path: the z of the last step
// that cuts or drills, moved by every depth change after it (a change holds its Z travel,
// the old depth minus the new one).
inline double DepthInForce(const StepList& steps) {
  double depth = 0.0;
  for (std::int32_t i = 1; i < steps.nextStep; ++i) {
    const PathStep& step = steps.slots[i];
    if (step.kind == STEP_DEPTH_CHANGE) {
      depth -= step.z;
    } else if (step.kind != STEP_EMPTY) {
      depth = step.z;
    }
  }
  return depth;
}

// Room for `steps` more steps and `points` more points.
inline bool PathHasRoom(const StepList& steps, const PickPointList& points, int moreSteps,
                        int morePoints) {
  return steps.nextStep + moreSteps <= STEP_SLOTS &&
         points.pointCount + morePoints <= POINT_CAPACITY;
}

// Fill slot nextStep, then increment nextStep. The caller has checked the room.
inline void AppendStep(StepList& steps, const PathStep& step) {
  steps.slots[steps.nextStep] = step;
  ++steps.nextStep;
}

// Write entry pointCount + 1, then increment pointCount. The caller has checked the room.
inline void AppendPoint(PickPointList& points, PointD point) {
  points.entries[points.pointCount + 1] = point;
  ++points.pointCount;
}

}  // namespace vantok
