// The open-drawing command: the file dialog, the read into a copy (so a failed read
// loses nothing), the fit, and the reset of the picking state for the new drawing.
#include "core/open_drawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "drawing/dxf_reader.h"
#include "drawing/element_index.h"
#include "platform/fresh_memory.h"
#include "platform/text_fill.h"
#include "platform/window_system.h"
#include "resources/ids.h"
#include "resources/texts.h"
#include "view/renderer.h"
#include "view/view_mapping.h"

namespace vantok {
namespace {

// What the classic reader tells after an open: the elements beyond its capacity, that the
// drawing gave none, and the kinds it does not read with where the full reader is chosen.
std::string StandardReadMessage(const DxfReadResult& result) {
  std::vector<std::string> lines;
  if (result.leftOut > 0) {
    lines.push_back(FillText(texts::kElementsLeftOut, "{N}", std::to_string(result.leftOut)));
  }
  if (result.count == 0) lines.push_back(TranslateText(texts::kNoElements));
  constexpr std::string_view kKindNames[SKIPPED_KINDS] = {texts::kKindPolyline, texts::kKindBlock,
                                                          texts::kKindSpline, texts::kKindEllipse};
  std::string kinds;
  for (int k = 0; k < SKIPPED_KINDS; ++k) {
    if (result.skipped[k] == 0) continue;
    if (!kinds.empty()) kinds += ", ";
    kinds += TranslateText(kKindNames[k]) + " " + std::to_string(result.skipped[k]);
  }
  if (!kinds.empty()) lines.push_back(FillText(texts::kSkippedKinds, "{LIST}", kinds));
  if (result.count == 0 || !kinds.empty()) {
    lines.push_back(TranslateText(texts::kReadAllElementsHint));
  }
  return JoinedLines(lines);
}

// The classic reader reads into a copy of the table's 1000 slots, so that the slots beyond
// the new count keep what they held, as after an in-place read.
DrawingRead ReadWithStandardReader(const DrawingReadRequest& request,
                                   const std::filesystem::path& path, TaskProgress& progress) {
  auto table = std::make_unique<EntityTable>();
  const std::size_t kept = std::min<std::size_t>(request.slots.size(), ENTITY_CAPACITY);
  std::copy_n(request.slots.begin(), kept, table->entities.begin());
  DrawingRead read;
  read.extents = request.extents;
  const std::optional<DxfReadResult> result =
      ReadDxfFile(path, *table, read.extents, DXF_READ_WINDOW, &progress);
  if (!result || result->readError) return read;
  read.outcome = DrawingReadOutcome::Read;
  read.slots = std::move(table->entities);
  read.count = result->count;
  read.message = StandardReadMessage(*result);
  return read;
}

// The full reader makes a new list of elements; the drawing open now is not copied.
DrawingRead ReadWithFullReader(const DrawingReadRequest& request, const std::filesystem::path& path,
                               TaskProgress& progress) {
  std::optional<FullFileRead> file = ReadFullDxfFile(path, request.fullOptions, &progress);
  DrawingRead read;
  if (!file || file->readError) return read;
  FullDrawing& drawing = file->drawing;
  if (drawing.report.workLimitReached) {
    read.outcome = DrawingReadOutcome::TooMuchWork;
    return read;
  }
  read.outcome = DrawingReadOutcome::Read;
  read.count = static_cast<std::int32_t>(drawing.entities.size());
  read.slots = std::move(drawing.entities);
  read.extents = drawing.extents;
  read.insUnits = drawing.report.convertedInchToMm ? UNIT_MILLIMETRE : drawing.report.unit;
  read.unit = DrawingUnitText(drawing.report);
  std::string limit;
  if (drawing.report.elementLimitReached) {
    limit = FillText(texts::kFullElementsLeftOut, "{MAX}", std::to_string(FULL_ENTITY_CAPACITY));
  }
  read.message = JoinedLines({limit, UnusableElementsMessage(drawing.report, read.count == 0)});
  return read;
}

// The new drawing starts with an empty path, step number 1 and the origin to be picked.
void ResetForNewDrawing(AppState& state) {
  state.table.drawingLoaded = 1;
  state.settings.stepNumber = 1;
  state.pick.originSet = 0;
  // Until an origin is picked on this drawing a path is measured from its own zero, as at
  // start-up; the point picked on the drawing before means nothing here.
  state.pick.machiningOrigin = {0.0, 0.0};
  state.pick.originMark.reset();
  state.points.pointCount = 1;
  state.steps.nextStep = 1;
  state.contours = {};
  state.pick.movePending = 0;
  state.pick.zoomWindowMode = 0;
  // A drag that was under way belongs to the old view; the zoom window is idle again.
  state.zoom.zoomDragged = 0;
  state.pick.pickMode = PICK_ORIGIN;
  state.backplot = {};  // the last program was for the drawing before
}

}  // namespace

std::filesystem::path DrawingFolder(const std::filesystem::path& ncRoot) {
  return ncRoot / "NC" / "NCDXF";
}

std::filesystem::path ProgramFolder(const std::filesystem::path& ncRoot) {
  return ncRoot / "NC" / "NCSTEP";
}

void OpenDrawing(AppState& state, WindowSystem& ws) {
  FileDialogRequest request;
  request.defaultExtension = texts::kDxfDefaultExtension;
  request.initialFileName = texts::kDxfInitialFileName;
  request.filter = texts::kDxfFilter;
  request.flags = texts::kDxfDialogFlags;
  std::error_code error;
  const std::filesystem::path folder = DrawingFolder(state.ncRoot);
  if (std::filesystem::is_directory(folder, error)) request.initialFolder = folder;

  // Cancel leaves the drawing, the path and the caption as they are.
  const std::optional<FileDialogChoice> choice = ws.RunOpenFileDialog(request);
  if (!choice) return;
  // A path not yet written is given up only when the operator says so, as on leaving.
  if (ExitNeedsConfirmation(state) && !ws.AskYesNo(texts::kConfirmOpen, texts::kAppTitle)) return;
  OpenDrawingFile(state, ws, choice->path);
}

FullReadOptions FullReadOptionsFor(const Preferences& preferences,
                                   const MachiningSettings& settings) {
  FullReadOptions options;
  const int digits = std::clamp<int>(settings.digits, 0, 6);
  options.chordTolerance = 0.5 / std::pow(10.0, digits);
  options.inchToMm = preferences.inchToMm;
  options.elementLimit = FULL_ENTITY_CAPACITY;
  return options;
}

void SetUpForReader(AppState& state, DxfReaderKind reader) {
  const bool full = reader == DxfReaderKind::Full;
  EntityTable& table = state.table;
  table.reader = reader;
  if (!full) table.entities.resize(ENTITY_CAPACITY);
  ResizeForWriting(state.steps.slots, full ? FULL_STEP_SLOTS : STEP_SLOTS);
  ResizeForWriting(state.points.entries, (full ? FULL_POINT_CAPACITY : POINT_CAPACITY) + 1);
  state.view.unitDivisions = full ? FineUnitDivisions(state.extents) : 1.0;
  state.view.fineRaster = full;
  if (full) {
    IndexElements(table);
  } else {
    table.index.reset();
  }
}

DrawingReadRequest ReadRequestFor(const AppState& state) {
  DrawingReadRequest request;
  request.reader = state.preferences.reader;
  if (request.reader == DxfReaderKind::Full) {
    request.fullOptions = FullReadOptionsFor(state.preferences, state.settings);
  } else {
    const std::size_t kept = std::min<std::size_t>(state.table.entities.size(), ENTITY_CAPACITY);
    request.slots.assign(state.table.entities.begin(),
                         state.table.entities.begin() + static_cast<std::ptrdiff_t>(kept));
    request.extents = state.extents;
  }
  return request;
}

DrawingRead ReadDrawing(DrawingReadRequest request, const std::filesystem::path& path,
                        TaskProgress& progress) {
  // Each reader refuses anything but a regular file (a folder, a FIFO, a device), checking
  // the file it opened, so that nothing swapped in after the dialog can keep the read
  // waiting.
  DrawingRead read = request.reader == DxfReaderKind::Full
                         ? ReadWithFullReader(request, path, progress)
                         : ReadWithStandardReader(request, path, progress);
  // A cancel stops a read wherever it is; what it read so far is no drawing.
  if (progress.CancelRequested()) {
    DrawingRead cancelled;
    cancelled.outcome = DrawingReadOutcome::Cancelled;
    return cancelled;
  }
  read.reader = request.reader;
  return read;
}

bool OpenDrawingFile(AppState& state, WindowSystem& ws, const std::filesystem::path& path) {
  DrawingReadRequest request = ReadRequestFor(state);
  DrawingRead read;
  const bool cancelled = ws.RunWithProgress(texts::kReadingDrawing, [&](TaskProgress& progress) {
    read = ReadDrawing(std::move(request), path, progress);
  });
  // A cancel that came as the read ended is a cancel all the same.
  if (cancelled) read.outcome = DrawingReadOutcome::Cancelled;
  return ShowReadDrawing(state, ws, path, std::move(read));
}

bool ShowReadDrawing(AppState& state, WindowSystem& ws, const std::filesystem::path& path,
                     DrawingRead read) {
  switch (read.outcome) {
    case DrawingReadOutcome::Read:
      break;
    case DrawingReadOutcome::Cancelled:
      return false;  // the operator's own choice: nothing to tell
    case DrawingReadOutcome::CannotOpen:
      ws.MessageBox(texts::kCannotOpenFile, texts::kAppTitle);
      return false;
    case DrawingReadOutcome::TooMuchWork:
      ws.MessageBox(
          TranslateText(texts::kCannotOpenFile) + "\n" + TranslateText(texts::kDrawingTooMuchWork),
          texts::kAppTitle);
      return false;
  }
  const DxfReaderKind reader = read.reader;
  // Only a complete read replaces the open drawing.
  state.table.entities = std::move(read.slots);
  state.table.entityCount = read.count;
  state.table.insUnits = read.insUnits;
  state.extents = read.extents;
  FitViewToDrawing(state.extents, state.view, ws.ViewClientSize());
  SetUpForReader(state, reader);
  ++state.table.revision;
  // The NC programs of this drawing are named after the file's name without extension.
  state.drawingTitle = path.stem().string();
  // A reader that knows the drawing's unit tells it in the caption, beside the file.
  ws.SetCaption(read.unit.empty() ? path.string()
                                  : FillText(FillText(texts::kCaptionWithUnit, "{UNIT}", read.unit),
                                             "{FILE}", path.string()));

  ResetForNewDrawing(state);
  ws.SetControlText(ids::kLabelStep, texts::kDefaultStep);
  ws.InvalidateView();
  ws.SetLegendPane(texts::kLegendPaneWidth, texts::kFunctionKeyLegend);
  PaintDrawing(PictureOf(state), ws);
  ws.SetPrompt(texts::kPromptOrigin);
  // Told after the drawing is shown, so the operator sees what was kept.
  if (!read.message.empty()) ws.MessageBox(read.message, texts::kAppTitle);
  return true;
}

}  // namespace vantok
