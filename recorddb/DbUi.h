#pragma once
// The questions the database asks the user: message boxes and the Save-As
// dialog of EnsureWritableFile. The programs implement it with real windows;
// tests script it. The default answers silently and cancels every dialog.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace recorddb {

class DbUi {
 public:
  virtual ~DbUi() = default;
  // A message box with the program's text of id.
  virtual void ShowMessage(uint32_t /*id*/, const std::string& /*text*/) {}
  // An information box with the system's text of a failed operation.
  virtual void ShowSystemError(const std::string& /*text*/) {}
  // A Save-As dialog (read-only files hidden, prompt before overwriting);
  // nullopt when the user cancels.
  virtual std::optional<std::filesystem::path> AskSaveAsPath(const std::string& /*defaultExt*/,
                                                             const std::string& /*fileName*/,
                                                             const std::string& /*filter*/) {
    return std::nullopt;
  }
};

}  // namespace recorddb
