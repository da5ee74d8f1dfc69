// Turns the operator's path into an NC program and writes it to <root>/NC/NCSTEP under the
// drawing's name and the step number.
#pragma once

#include <filesystem>
#include <string>

#include "platform/geometry.h"

namespace vantok {

struct MachiningSettings;
struct StepList;

// The whole program text for the path (slots 1 .. nextStep - 1).
std::string BuildNcProgram(const StepList& steps, PointD machiningOrigin,
                           const std::string& drawingTitle, const MachiningSettings& settings);

// <folder>/TITLE.NC for step 1, <folder>/TITLE-(n-1).NC for step n.
std::filesystem::path MakeNcFilePath(const std::filesystem::path& programFolder,
                                     const std::string& drawingTitle, int stepNumber);

struct NcWriteResult {
  bool ok = false;
  std::string error;  // why it failed, for the operator
};

// Writes the text through a temporary file renamed over the target only when complete;
// creates the folder when missing. On failure any earlier file of that name stays.
NcWriteResult WriteNcFile(const std::filesystem::path& path, const std::string& text);

}  // namespace vantok
