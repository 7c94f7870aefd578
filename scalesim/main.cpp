// scalesim: a scale to talk to without hardware.
//   scalesim serial [--baud N] [--send FILE]   on a pseudo-terminal (its path is printed)
//   scalesim tcp [--port N] [--baud N] [--send FILE]   on 127.0.0.1
//   scalesim fleet [--count N] [--model M] [--seconds S]   network scales on loopback
// Without --send the scale receives and prints what it stored; with it, it
// sends the kinds of FILE: lines "<letter> <hex bytes of one record>".
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/IntegerText.h"
#include "scalesim/SimScale.h"
#include "scalesim/SimScript.h"
#include "scalesim/net/FleetCommand.h"

namespace {

using Args = std::vector<std::string>;

// Printed by SerialMode; the options named here have to match what ParseOptions accepts.
const char kSerialHelp[] =
    "usage: scalesim serial [--baud N] [--send FILE [--tries N]]\n"
    "  A scale on a new pseudo-terminal; its path is printed (type it as the program's port).\n"
    "  --baud N     pace what the scale sends as a line of N baud would (0: no pacing)\n"
    "  --send FILE  send the records of FILE (lines \"<letter> <hex>\"): the first record is\n"
    "               offered every 5 s until the program receives it (Ctrl+C stops);\n"
    "               without it the scale receives and prints what it stored\n"
    "  --tries N    with --send: give up after offering the first record N times\n";
const char kTcpHelp[] =
    "usage: scalesim tcp [--port N] [--baud N] [--send FILE [--tries N]]\n"
    "  A scale listening on 127.0.0.1; its address is printed.\n"
    "  --port N     the port to listen on (0: any free port)\n"
    "  --baud N     pace what the scale sends as a line of N baud would (0: no pacing)\n"
    "  --send FILE  send the records of FILE (lines \"<letter> <hex>\"): the first record is\n"
    "               offered every 5 s until the program receives it (Ctrl+C stops);\n"
    "               without it the scale receives and prints what it stored\n"
    "  --tries N    with --send: give up after offering the first record N times\n";
const char kFleetHelp[] =
    "usage: scalesim fleet [--count N] [--model M] [--seconds S]\n"
    "  Network scales on loopback, one port each; their addresses are printed.\n"
    "  --count N    how many scales (1..1000, default 1)\n"
    "  --model M    the scales' model code (default 6)\n"
    "  --seconds S  stop after S seconds (default 0: until end of input)\n";

// An option's number as atoi reads it: white space and a sign may lead,
// whatever follows the digits is ignored and no digits read as 0; a value past
// int's range stops at its end.
int OptionNumber(const std::string& text) {
  // "12abc" gives 12 and "abc" gives 0. As is empty when the number does not fit an int, and the
  // sign then picks which end of the range is returned.
  const framework::ScannedInteger n =
      framework::ScanInteger(text, {.blanks = " \t\n\v\f\r", .plus = true, .minus = true});
  if (!n.Found()) return 0;
  return n.As<int>().value_or(n.negative ? std::numeric_limits<int>::min()
                                         : std::numeric_limits<int>::max());
}

// Looks through the whole list, so help wins wherever it stands. The modes ask this before
// parsing, because the parsers would report --help as an unknown option.
bool WantsHelp(const Args& args) {
  for (const auto& a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

// What the command line asked of a single scale. ok turns false once something is refused, and the
// mode then returns 2 without opening a line.
struct Options {
  int baud = 0;
  int port = 0;
  int tries = 0;  // 0: offer until answered
  std::string sendFile;
  bool ok = true;
};

// Goes through the arguments once, ++i stepping over each option's value, and carries on after a
// mistake so that several can be reported in one run. An option standing last has no value and
// falls through to the unknown-option message.
Options ParseOptions(const Args& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--baud" && hasValue) {
      o.baud = OptionNumber(args[++i]);
    } else if (a == "--port" && hasValue) {
      o.port = OptionNumber(args[++i]);
    } else if (a == "--tries" && hasValue) {
      o.tries = OptionNumber(args[++i]);
      // Zero is refused because tries == 0 already means offering without end; text with no digits
      // reads as 0 and is refused too.
      if (o.tries <= 0) {
        std::cerr << "--tries takes a number of 1 or more\n";
        o.ok = false;
      }
    } else if (a == "--send" && hasValue) {
      o.sendFile = args[++i];
    } else {
      std::cerr << "unknown option: " << a << " (--help lists the options)\n";
      o.ok = false;
    }
  }
  // TcpMode narrows port to 16 bits, where 65536 would wrap to 0 and mean any free port, so the
  // range is held here.
  if (o.port < 0 || o.port > 65535 || o.baud < 0) o.ok = false;
  // Checked after the loop, so --tries may stand before or after --send.
  if (o.tries > 0 && o.sendFile.empty()) {
    std::cerr << "--tries goes with --send\n";
    o.ok = false;
  }
  return o;
}

// Runs one scale to its end and returns the exit code: 0 when it completed, 2 when the script
// could not be loaded, 1 for any other outcome. A file to send makes it a sender; without one the
// configuration keeps its default role.
int RunScale(std::unique_ptr<scalesim::SimTransport> transport, const Options& o) {
  scalesim::SimConfig cfg;
  cfg.baud = o.baud;
  size_t records = 0;
  if (!o.sendFile.empty()) {
    cfg.role = scalesim::SimConfig::Sender;
    cfg.offerTries = o.tries;
    std::string error;
    if (!scalesim::LoadSimScript(o.sendFile, cfg.script, error)) {
      std::cerr << "scalesim: " << error << "\n";
      return 2;
    }
    // The script groups records by kind, so the total is a sum: kinds of 3 and 2 records give 5.
    for (const auto& kind : cfg.script) records += kind.records.size();
  }
  // Printed before transport is moved into the scale, after which the pointer is empty. endl
  // flushes, so a program reading this through a pipe gets the address at once.
  std::cout << "scale at " << transport->Address() << std::endl;
  if (cfg.role == scalesim::SimConfig::Sender) {
    std::cout << "waiting for the program to receive: the first of " << records << " records is offered "
              << (o.tries > 0 ? std::to_string(o.tries) + (o.tries == 1 ? " time" : " times, 5 s apart")
                              : std::string("every 5 s until the program answers"))
              << "; Ctrl+C stops" << std::endl;
  } else {
    std::cout << "waiting for the program to send; Ctrl+C stops" << std::endl;
  }
  scalesim::SimScale scale(std::move(transport), cfg);
  scale.Start();
  // Waits in slices of half a second until Wait returns true.
  while (!scale.Wait(std::chrono::milliseconds(500))) {
  }
  // Inside this loop records is the stored list of one kind and hides the count declared above,
  // which the sender's message below still uses.
  for (const auto& [letter, records] : scale.Stored())
    std::cout << static_cast<char>(letter) << ": " << records.size() << " records\n";
  const auto outcome = scale.GetOutcome();
  if (cfg.role == scalesim::SimConfig::Sender) {
    if (outcome == scalesim::SimScale::Completed)
      std::cout << "sent " << records << " records\n";
    else if (outcome == scalesim::SimScale::GaveUp)
      std::cout << "gave up: the program did not answer\n";
    else
      std::cout << "the line was dropped before the end\n";
  }
  return outcome == scalesim::SimScale::Completed ? 0 : 1;
}

int SerialMode(const Args& args) {
  // The comma operator prints the help and then yields 0 as the exit code.
  if (WantsHelp(args)) return std::cout << kSerialHelp, 0;
  Options o = ParseOptions(args);
  if (!o.ok) return 2;
  return RunScale(std::make_unique<scalesim::PtyTransport>(), o);
}

int TcpMode(const Args& args) {
  if (WantsHelp(args)) return std::cout << kTcpHelp, 0;
  Options o = ParseOptions(args);
  if (!o.ok) return 2;
  return RunScale(std::make_unique<scalesim::TcpServerTransport>(static_cast<uint16_t>(o.port)), o);
}

// Each mode is one entry; a new kind of scale adds its own.
const std::map<std::string, std::function<int(const Args&)>>& Modes() {
  // Built on the first call and shared from then on; main uses the same table to check a mode's
  // name, to list the modes and to run one.
  static const std::map<std::string, std::function<int(const Args&)>> modes{
      {"serial", SerialMode},
      {"tcp", TcpMode},
      {"fleet",
       [](const Args& args) {
         if (WantsHelp(args)) return std::cout << kFleetHelp, 0;
         return scalesim::RunFleetCommand(args);
       }},
  };
  return modes;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 2 ? argv[1] : "";
  if (mode == "--help" || mode == "-h" || mode == "help") {
    std::cout << "usage: scalesim <mode> [options]   (scalesim <mode> --help for its options)\n"
                 "  serial   a scale on a pseudo-terminal\n"
                 "  tcp      a scale on a TCP port of 127.0.0.1\n"
                 "  fleet    many network scales on loopback\n";
    return 0;
  }
  if (Modes().count(mode) == 0) {
    std::cerr << "usage: scalesim <mode> [options]; modes:";
    for (const auto& [name, run] : Modes()) std::cerr << " " << name;
    std::cerr << " (scalesim --help)\n";
    return 2;
  }
  // Both transport constructors throw std::runtime_error when the line cannot be opened; that ends
  // here as a message and exit code 1.
  try {
    return Modes().at(mode)(Args(argv + 2, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "scalesim: " << e.what() << "\n";
    return 1;
  }
}
