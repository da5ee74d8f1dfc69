// Runs rs274 in batch mode on a temporary file and reads the canonical calls it prints.
#include "rs274.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ncout/nc_interpreter.h"

namespace vantok::testrs274 {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<double> Arguments(const std::string& line, std::size_t open) {
  std::vector<double> values;
  std::istringstream in(line.substr(open + 1, line.find(')', open) - open - 1));
  std::string value;
  while (std::getline(in, value, ',')) values.push_back(std::strtod(value.c_str(), nullptr));
  return values;
}

}  // namespace

std::optional<std::string> FindRs274() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / "rs274";
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

Rs274Run RunRs274(const std::string& rs274, const std::string& program) {
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("vantok-rs274-" + std::to_string(::getpid()));
  const std::filesystem::path input = base.string() + ".ngc", output = base.string() + ".out",
                              errors = base.string() + ".err";
  std::ofstream(input, std::ios::binary) << program;
  const std::string command = "'" + rs274 + "' -g '" + input.string() + "' >'" + output.string() +
                              "' 2>'" + errors.string() + "' </dev/null";
  // rs274 keeps its state in shared memory: two at once crash each other (a bus error),
  // so runs from tests in parallel take turns.
  const std::filesystem::path lock = std::filesystem::temp_directory_path() / "vantok-rs274.lock";
  const int lockFile = ::open(lock.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
  if (lockFile >= 0) ::flock(lockFile, LOCK_EX);
  const int status = std::system(command.c_str());
  if (lockFile >= 0) ::close(lockFile);
  Rs274Run run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream said(ReadAll(errors));
  for (std::string line; std::getline(said, line);) {
    if (line != "executing") run.messages += line + "\n";
  }
  std::istringstream calls(ReadAll(output));
  for (std::string line; std::getline(calls, line);) {
    for (const auto& [name, kind] :
         {std::pair{"STRAIGHT_TRAVERSE(", CanonMove::Traverse},
          std::pair{"STRAIGHT_FEED(", CanonMove::Feed}, std::pair{"ARC_FEED(", CanonMove::Arc}}) {
      const std::size_t at = line.find(name);
      if (at == std::string::npos) continue;
      const std::vector<double> v = Arguments(line, line.find('(', at));
      CanonMove move;
      move.kind = kind;
      if (kind == CanonMove::Arc && v.size() >= 6) {
        move.x = v[0], move.y = v[1], move.cx = v[2], move.cy = v[3];
        move.rotation = static_cast<int>(v[4]), move.z = v[5];
      } else if (v.size() >= 3) {
        move.x = v[0], move.y = v[1], move.z = v[2];
      }
      run.moves.push_back(move);
    }
  }
  std::filesystem::remove(input);
  std::filesystem::remove(output);
  std::filesystem::remove(errors);
  return run;
}

// rs274 takes the program without a word of complaint, and sends the machine the moves our
// interpreter reads, one for one, to the same places: the path the program check holds
// against the picked points.
::testing::AssertionResult Rs274Agrees(const std::string& rs274, const NcProgram& program) {
  const Rs274Run canon = RunRs274(rs274, program.text);
  if (canon.status != 0 || !canon.messages.empty()) {
    return ::testing::AssertionFailure()
           << "rs274 exit " << canon.status << ": " << canon.messages << program.text;
  }
  const NcRun ours = RunNcProgram(program.text, program.digits);
  if (!ours.error.empty()) return ::testing::AssertionFailure() << ours.error;
  if (canon.moves.size() != ours.moves.size()) {
    return ::testing::AssertionFailure()
           << canon.moves.size() << " moves from rs274, " << ours.moves.size() << " read\n"
           << program.text;
  }
  const double unit = std::pow(10.0, -program.digits);
  const auto near = [&](double a, std::int64_t units) {
    return std::fabs(a - static_cast<double>(units) * unit) < 1e-4 + 1e-9;
  };
  for (std::size_t k = 0; k < ours.moves.size(); ++k) {
    const NcMove& m = ours.moves[k];
    const CanonMove& c = canon.moves[k];
    const bool arc = m.motion == NcMotion::Clockwise || m.motion == NcMotion::CounterClockwise;
    const CanonMove::Kind kind = arc                           ? CanonMove::Arc
                                 : m.motion == NcMotion::Rapid ? CanonMove::Traverse
                                                               : CanonMove::Feed;
    bool same = c.kind == kind && near(c.x, m.to.x) && near(c.y, m.to.y) && near(c.z, m.to.z);
    if (arc) {
      same = same && near(c.cx, m.from.x + m.i) && near(c.cy, m.from.y + m.j) &&
             (c.rotation > 0) == (m.motion == NcMotion::CounterClockwise);
    }
    if (!same) {
      return ::testing::AssertionFailure() << "line " << m.line << ": rs274 moves elsewhere\n"
                                           << program.text;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vantok::testrs274
