/*
 * Runs the fleet mode: parses the options, adds the scales and prints where each listens, lets the
 * fleet serve until stdin closes or the time is up, and then prints what each scale holds. The
 * calling thread only waits meanwhile; connections are served by the fleet's own thread. Scales
 * are added before Start and their records read after Stop, so this thread does not touch them
 * while they are being served. Returns 0 after a run and 2 for a refused option.
 */
#include "scalesim/net/FleetCommand.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <limits>

#include "framework/IntegerText.h"

#include "scalesim/net/NetFleet.h"

namespace scalesim {

namespace {
// An option's number as strtol reads it: white space and a sign may lead,
// whatever follows the digits is ignored, no digits read as 0 and a value
// past long's range stops at its end.
long OptionNumber(const std::string& text) {
  const framework::ScannedInteger n =
      framework::ScanInteger(text, {.blanks = " \t\n\v\f\r", .plus = true, .minus = true});
  if (!n.Found()) return 0;
  return n.As<long>().value_or(n.negative ? std::numeric_limits<long>::min()
                                          : std::numeric_limits<long>::max());
}
}  // namespace

int RunFleetCommand(const std::vector<std::string>& args) {
  long count = 1, model = 6, seconds = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool value = i + 1 < args.size();
    if (args[i] == "--count" && value)
      count = OptionNumber(args[++i]);
    else if (args[i] == "--model" && value)
      model = OptionNumber(args[++i]);
    else if (args[i] == "--seconds" && value)
      seconds = OptionNumber(args[++i]);
    else {
      std::cerr << "unknown option: " << args[i] << "\n";
      return 2;
    }
  }
  // Checked while the values are still long: once narrowed to 16 bits, model 65542 would pass as
  // 6.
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
    // With seconds 0 the end time has already been reached, so the limit counts only when one was
    // given.
    if (seconds > 0 && std::chrono::steady_clock::now() >= end) break;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    // Waking every 200 ms keeps the time limit checked on a silent stdin; input is read and thrown
    // away, just to notice the end.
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
