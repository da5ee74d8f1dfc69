// The open-drawing command: the file dialog, the read into a copy (so a failed read
// loses nothing), the fit, and the reset of the picking state for the new drawing.
#include "drawing/open_drawing.h"

#include <memory>
#include <string>
#include <system_error>

#include "resources/ids.h"
#include "resources/texts.h"
#include "core/text_fill.h"
#include "core/app_state.h"
#include "drawing/dxf_reader.h"
#include "platform/window_system.h"
#include "view/renderer.h"
#include "view/view_mapping.h"

namespace vantok {
namespace {

std::string LeftOutMessage(std::int64_t leftOut) {
  return FillText(texts::kElementsLeftOut, "{N}", std::to_string(leftOut));
}

// The new drawing starts with an empty path, step number 1 and the origin to be picked.
void ResetForNewDrawing(AppState& state) {
  state.table.drawingLoaded = 1;
  state.settings.stepNumber = 1;
  state.pick.originSet = 0;
  // Until an origin is picked on this drawing a path is measured from its own zero, as at
  // start-up; the point picked on the drawing before means nothing here.
  state.pick.machiningOrigin = {0.0, 0.0};
  state.points.pointCount = 1;
  state.steps.nextStep = 1;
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
  OpenDrawingFile(state, ws, choice->path);
}

bool OpenDrawingFile(AppState& state, WindowSystem& ws, const std::filesystem::path& path) {
  // Read into copies: only a complete read replaces the open drawing. The table is copied
  // so that slots beyond the new count keep what they held, as after an in-place read.
  auto table = std::make_unique<EntityTable>(state.table);
  DrawingExtents extents = state.extents;
  // The reader itself refuses anything but a regular file (a folder, a FIFO, a device),
  // checking the file it opened, so that nothing swapped in after the dialog can keep the
  // window waiting.
  const std::optional<DxfReadResult> read = ReadDxfFile(path, *table, extents);
  if (!read || read->readError) {
    ws.MessageBox(texts::kCannotOpenFile, texts::kAppTitle);
    return false;
  }

  state.table.entities = table->entities;
  state.table.entityCount = read->count;
  state.extents = extents;
  FitViewToDrawing(state.extents, state.view, ws.ViewClientSize());
  // The NC programs of this drawing are named after the file's name without extension.
  state.drawingTitle = path.stem().string();
  ws.SetCaption(path.string());

  ResetForNewDrawing(state);
  ws.SetControlText(ids::kLabelStep, texts::kDefaultStep);
  ws.InvalidateView();
  ws.SetLegendPane(texts::kLegendPaneWidth, texts::kFunctionKeyLegend);
  PaintDrawing(state, ws);
  ws.SetPrompt(texts::kPromptOrigin);
  // Told after the drawing is shown, so the operator sees what was kept.
  if (read->leftOut > 0) ws.MessageBox(LeftOutMessage(read->leftOut), texts::kAppTitle);
  return true;
}

}  // namespace vantok
