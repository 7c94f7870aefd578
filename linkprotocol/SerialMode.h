#pragma once
// The serial line settings as the setup stores them ("baud=38400 parity=N
// data=8 stop=1"), parsed by our own code into termios values.
#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

namespace linkprotocol {

struct SerialMode {
  int baud = 38400;
  char parity = 'N';  // N, E, O (also M, S are refused)
  int dataBits = 8;
  int stopBits = 1;

  // Parses "baud=%s parity=%s data=%s stop=%s" (keys in any order, any case);
  // nullopt on anything it cannot apply.
  static std::optional<SerialMode> Parse(std::string_view text);
  static std::string Text(const std::string& baud, const std::string& parity,
                          const std::string& data, const std::string& stop);
  // The termios speed constant of baud, or B0 when there is none.
  static speed_t Speed(int baud);
  // Applies the mode to t (raw, CLOCAL, CREAD already set by the caller).
  void Apply(termios& t, bool rtsCts) const;
};

}  // namespace linkprotocol
