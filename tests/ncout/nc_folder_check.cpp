// Checks every NC program in a folder, as a whole session wrote them: each must pass the
// program check, and no temporary file of a write may be left beside them.
//   nc_folder_check DIGITS FOLDER
// Prints one line per fault and how many programs were checked; the exit status is 0 only
// when there were programs and none had a fault.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "nc_program_fault.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::string(argv[1]) != "2" && std::string(argv[1]) != "3")) {
    std::fprintf(stderr, "usage: nc_folder_check 2|3 FOLDER\n");
    return 2;
  }
  const int digits = std::stoi(argv[1]);
  const std::filesystem::path folder = argv[2];
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) {
    std::fprintf(stderr, "%s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  int programs = 0, faults = 0;
  for (const auto& entry : entries) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() != ".NC") {
      std::printf("%s: not a program (a temporary file left behind?)\n", path.c_str());
      ++faults;
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ++programs;
    const std::string fault = vantok::testnc::NcProgramFault(text.str(), digits);
    if (!fault.empty()) {
      std::printf("%s: %s\n", path.c_str(), fault.c_str());
      ++faults;
    }
  }
  std::printf("%s: %d programs checked, %d faults\n", folder.c_str(), programs, faults);
  return programs > 0 && faults == 0 ? 0 : 1;
}
