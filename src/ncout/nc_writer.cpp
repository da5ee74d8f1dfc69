// The NC program writer. (not yet built)
#include "ncout/nc_writer.h"
#include "ncout/machining_settings.h"
#include "picking/step_list.h"

namespace vantok {

std::string BuildNcProgram(const StepList&, PointD, const std::string&, const MachiningSettings&) { return {}; }
std::filesystem::path MakeNcFilePath(const std::filesystem::path& folder, const std::string& title, int) {
  return folder / (title + ".NC");
}
NcWriteResult WriteNcFile(const std::filesystem::path&, const std::string&) { return {false, "not written"}; }

}  // namespace vantok
