#include "scalesim/net/FleetCommand.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "scalesim/net/NetFleet.h"

namespace scalesim {

int RunFleetCommand(const std::vector<std::string>& args) {
  long count = 1, model = 6, seconds = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool value = i + 1 < args.size();
    if (args[i] == "--count" && value)
      count = std::strtol(args[++i].c_str(), nullptr, 10);
    else if (args[i] == "--model" && value)
      model = std::strtol(args[++i].c_str(), nullptr, 10);
    else if (args[i] == "--seconds" && value)
      seconds = std::strtol(args[++i].c_str(), nullptr, 10);
    else {
      std::cerr << "unknown option: " << args[i] << "\n";
      return 2;
    }
  }
  if (count < 1 || count > 1000 || model < 0 || model > 0xFFFF || seconds < 0) {
    std::cerr << "fleet: --count 1..1000, --model 0..65535, --seconds 0 or more\n";
    return 2;
  }
  NetFleet fleet;
  for (long i = 0; i < count; ++i) {
    NetScale& s = fleet.AddScale(static_cast<uint16_t>(model));
    std::cout << "scale " << (i + 1) << " model " << model << " at 127.0.0.1:" << s.Port() << "\n";
  }
  std::cout.flush();
  fleet.Start();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    if (seconds > 0 && std::chrono::steady_clock::now() >= end) break;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 200) > 0) {
      char buf[256];
      if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) break;  // stdin closed
    }
  }
  fleet.Stop();
  for (size_t i = 0; i < fleet.Size(); ++i) {
    NetScale& s = fleet.Scale(i);
    std::cout << "scale " << (i + 1) << ": " << s.Records(NetKind::LabelFormat).size()
              << " label formats, " << s.Records(NetKind::Logo).size() << " logos, "
              << s.Records(NetKind::FieldTitle).size() << " field titles\n";
  }
  return 0;
}

}  // namespace scalesim
