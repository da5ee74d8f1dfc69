// The program check shared by the tests, the fuzz targets and the sanitizer play.
#include "nc_program_fault.h"

#include "ncout/nc_interpreter.h"

namespace vantok::testnc {

std::string NcProgramFault(const std::string& text, int digits) {
  const NcRun run = RunNcProgram(text, digits);
  if (!run.error.empty()) return run.error;
  for (const NcMove& m : run.moves) {
    // The retract before every rapid lifts the tool at least to the surface.
    if (m.motion == NcMotion::Rapid && (m.from.z < 0 || m.to.z < 0))
      return "line " + std::to_string(m.line) + ": rapid below the surface";
  }
  if (run.moves.empty() || run.moves.back().motion != NcMotion::Rapid || !(run.end == NcAxes{0, 0, 0}))
    return "does not end with a rapid home to (0, 0, 0)";
  return {};
}

}  // namespace vantok::testnc
