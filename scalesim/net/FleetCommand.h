#pragma once
// The scalesim program's fleet mode: many simulated network scales on
// loopback ports, served until stdin closes or the given time has passed.
//   scalesim fleet [--count N] [--model M] [--seconds S]
#include <string>
#include <vector>

namespace scalesim {

int RunFleetCommand(const std::vector<std::string>& args);

}  // namespace scalesim
