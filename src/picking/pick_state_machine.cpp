// The pick state machine: the frame that every left-button release runs, and what a click
// does in each pick mode (origin, passing point, circle or arc, automatic chain).
#include "picking/pick_state_machine.h"

#include <optional>

#include "resources/texts.h"
#include "core/app_state.h"
#include "ncout/machining_settings.h"
#include "picking/auto_chain.h"
#include "picking/hit_test.h"
#include "picking/path_steps.h"
#include "platform/window_system.h"
#include "view/view_mapping.h"
#include "view/zoom_window.h"

namespace vantok {
namespace {

// Only an unmarked POINT becomes the machining origin; it is then marked as used.
void PickOrigin(AppState& state, WindowSystem& ws, Entity& e) {
  if (e.type != ENTITY_POINT) return;
  state.pick.pickMode = PICK_PASSING_POINT;
  state.pick.originSet = 1;
  ws.SetPrompt(texts::kPromptPassingPoint);
  e.type += USED_MARK;
  state.pick.machiningOrigin = {e.x, e.y};
}

// On a drawing of the full reader the nearest point of any element becomes the origin: a
// POINT is marked as used, as above; an element's end or centre gets the origin's mark.
void PickOriginAtElementPoint(AppState& state, WindowSystem& ws, PointD click) {
  const std::optional<OriginPoint> nearest = NearestOriginPoint(state.table, click.x, click.y);
  if (!nearest) return;
  Entity& e = state.table.entities[nearest->element];
  if (e.type == ENTITY_POINT) {
    PickOrigin(state, ws, e);
    return;
  }
  state.pick.pickMode = PICK_PASSING_POINT;
  state.pick.originSet = 1;
  ws.SetPrompt(texts::kPromptPassingPoint);
  state.pick.machiningOrigin = nearest->at;
  state.pick.originMark = nearest->at;
}

// A passing point is always a point of the element, never the click itself; a used element
// gives its point the same way.
PointD PassingPointOf(const Entity& e, PointD click) {
  switch (BaseType(e.type)) {
    case ENTITY_LINE:
      return LineEndsByNearness(e, click.x, click.y).nearEnd;
    case ENTITY_CIRCLE:
      return CircleStartPoint(e);
    case ENTITY_ARC:
      return ArcEndsByNearness(e, click.x, click.y).nearEnd;
    default:
      return {e.x, e.y};
  }
}

void PickPassingPoint(AppState& state, WindowSystem& ws, const Entity& e, PointD click) {
  const PointD n = PassingPointOf(e, click);
  const PointD p = CurrentPosition(state);
  const double z = state.settings.zDepth;
  PickState& pick = state.pick;
  const bool movePending = pick.movePending == 1;

  if (state.settings.tool == TOOL_DRILL) {
    if (!RoomForPick(state, ws, 1, 1)) return;
    // Where the drill comes from: the end of the last sub-path after F8, the machining
    // origin for the first hole of a path, otherwise the last hole. Every hole is drilled
    // at the depth in force now, the first after F8 too.
    if (movePending) {
      pick.movePending = 0;
      AppendStep(state.steps, DrillStep(z, n, pick.pathEnd));
    } else if (state.points.pointCount == 1 && state.steps.nextStep == 1) {
      AppendStep(state.steps, DrillStep(z, n, pick.machiningOrigin));
    } else {
      AppendStep(state.steps, DrillStep(z, n, p));
    }
  } else {
    // The first point of a path only starts it; every later one is cut to.
    const bool cut = state.points.pointCount > 1;
    if (!RoomForPick(state, ws, (movePending ? 1 : 0) + (cut ? 1 : 0), 1)) return;
    if (movePending) {
      pick.movePending = 0;
      AppendStep(state.steps, MoveStep(z, pick.pathEnd, n));
    }
    if (cut) AppendStep(state.steps, LineStep(z, p, n));
  }
  AppendPoint(state.points, n);
  ws.SetPrompt(texts::kPromptPassingPoint);
}


void ShowWrongPick(WindowSystem& ws) {
  ws.MessageBox(texts::kWrongPick, texts::kWrongPickCaption);
  ws.SetPrompt(texts::kPromptPassingPoint);
}

void PickCircleOrArc(AppState& state, WindowSystem& ws, const Entity& e, PointD click) {
  const double z = state.settings.zDepth;
  const bool movePending = state.pick.movePending == 1;
  const int moveSteps = movePending ? 1 : 0;

  if (e.type == ENTITY_CIRCLE) {
    const PointD start = CircleStartPoint(e);
    const std::optional<PointD> moveFrom = MoveBefore(state, start);
    const int circleMoveSteps = moveFrom ? 1 : 0;
    if (RoomForPick(state, ws, 1 + circleMoveSteps, 1 + circleMoveSteps)) {
      if (moveFrom) AppendMoveBefore(state, *moveFrom, start);
      AppendStep(state.steps, CircleStep(z, e, state.settings.circleDirection));
      AppendPoint(state.points, start);
      ws.SetPrompt(texts::kPromptPassingPoint);
    }
  } else if (e.type == ENTITY_ARC) {
    const EndsByNearness ends = ArcEndsByNearness(e, click.x, click.y);
    // After a pending move the tool stands at the clicked end, so the arc is entered there.
    const PointD p = movePending ? ends.nearEnd : CurrentPosition(state);
    const std::int16_t digits = state.settings.digits, point = state.settings.decimalPoint;
    auto meets = [&](PointD end) {
      return SameWhenRounded(p.x, end.x, digits, point) &&
             SameWhenRounded(p.y, end.y, digits, point);
    };
    bool joins = false;
    PointD entry, exit;
    if (meets(ends.nearEnd)) {
      joins = true;
      entry = ends.nearEnd;
      exit = ends.farEnd;
    }
    // When both ends meet the tool position, entering at the far end holds.
    if (meets(ends.farEnd)) {
      joins = true;
      entry = ends.farEnd;
      exit = ends.nearEnd;
    }
    if (!joins) {
      ShowWrongPick(ws);
    } else if (RoomForPick(state, ws, 1 + moveSteps, 1 + moveSteps)) {
      if (movePending) AppendMoveBefore(state, state.pick.pathEnd, ends.nearEnd);
      AppendStep(state.steps, ArcStep(z, e, entry, exit));
      AppendPoint(state.points, exit);
      ws.SetPrompt(texts::kPromptPassingPoint);
    }
  } else if (movePending) {
    // Key A and F8 were pressed for a circle or an arc: say that this was neither. The move
    // stays pending for the next pick.
    ShowWrongPick(ws);
  }
  // Key A must be pressed again for the next circle or arc.
  state.pick.pickMode = PICK_PASSING_POINT;
}

}  // namespace

void PickAt(AppState& state, WindowSystem& ws, std::int32_t x, std::int32_t y) {
  if (state.table.drawingLoaded != 1) return;
  const PointD click = ClickedPoint(ws, state.view, x, y);

  // While a zoom window is requested the release belongs to it and picks nothing.
  if (state.pick.zoomWindowMode != 1) {
    ws.FocusView();
    const std::int32_t nearest = NearestEntity(state.table, state.settings.tool, click.x, click.y);
    // An empty table has no element to act on.
    if (nearest >= 0) {
      // The backplot shows the program just written; a pick begins the next one.
      state.backplot.shown = false;
      Entity& e = state.table.entities[nearest];
      switch (state.pick.pickMode) {
        case PICK_ORIGIN:
          // The reader that filled the table decides what may be the origin.
          if (state.table.reader == DxfReaderKind::Full) {
            PickOriginAtElementPoint(state, ws, click);
          } else {
            PickOrigin(state, ws, e);
          }
          break;
        case PICK_PASSING_POINT:
          PickPassingPoint(state, ws, e, click);
          break;
        case PICK_CIRCLE_OR_ARC:
          PickCircleOrArc(state, ws, e, click);
          break;
        case PICK_AUTOMATIC:
          AutoChain(state, ws, nearest, click);
          break;
        default:
          break;
      }
    }
    ws.InvalidateView();
  }

  if (state.zoom.zoomDragged == 0) {
    ws.SetPrompt(texts::kPromptPassingPoint);
    ws.ReleaseMouse();
  } else {
    ApplyZoomWindow(state, ws);
  }

  // Until the origin is picked every click ends in origin mode, whatever a key set before.
  if (state.pick.originSet != 1) {
    state.pick.pickMode = PICK_ORIGIN;
    ws.SetPrompt(texts::kPromptOrigin);
  }
}

}  // namespace vantok
