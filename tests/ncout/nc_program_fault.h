// The check that every NC program Vantok writes must pass, whatever path it came from: our
// interpreter runs it cleanly to M30, no rapid move goes below the surface, and the tool
// ends at home. The fuzz targets, the sanitizer play's folder check and the program-check
// tests all call it, so it is the one place that names the interpreter.
#pragma once

#include <string>

namespace vantok::testnc {

// What is wrong with the program text written with `digits` fraction digits; empty when
// nothing is.
std::string NcProgramFault(const std::string& text, int digits);

}  // namespace vantok::testnc
