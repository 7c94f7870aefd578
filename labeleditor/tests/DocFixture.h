/*
 * Lets tests run a label document without windows: the document asks FakeDocHost for its settings
 * and temporary databases, and its messages end up in the lists of RecordingDbUi. The document
 * holds both by reference, so a test declares them before it, and a ScratchDir used as the host's
 * base folder before the host, so that the folder is removed last.
 */
#pragma once
// A label document over the label-model test fixture: a scripted main frame
// (DocHost) with its own temporary-database folder, and a DbUi that records
// the messages.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "labeleditor/GenSetupTableSettings.h"
#include "labeleditor/TempDatabases.h"
#include "labeleditor/ZentaDbDoc.h"
#include "labelmodel/tests/LabelFixture.h"

namespace labeleditor::testing {

struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ledocXXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable, zero-terminated
    // copy of the pattern.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    path = ::mkdtemp(buf.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports failure without a filesystem exception, which must not leave
    // a destructor.
    std::filesystem::remove_all(path, ec);
  }
};

class RecordingDbUi : public recorddb::DbUi {
 public:
  void ShowMessage(uint32_t id, const std::string& text) override {
    ids.push_back(id);
    texts.push_back(text);
  }
  std::vector<uint32_t> ids;
  std::vector<std::string> texts;
};

class FakeDocHost : public DocHost {
 public:
  explicit FakeDocHost(uint16_t model = 6, std::filesystem::path tempBase = {})
      : fx(model), temps(std::move(tempBase)) {}
  const labelmodel::LabelContext& Context() const override { return fx.ctx; }
  const recorddb::LabelTableSettings& TableSettings() const override { return settings; }
  labelmodel::CLabDef& MutableDefinition() override { return fx.ctx.Def(); }
  TempDatabases& Temporaries() override { return temps; }
  std::string LastDatabase() const override { return fx.ctx.Setup().GetGenSetup().m_LastDbPath; }
  void SetLastDatabase(const std::string& p) override { fx.ctx.Gen().m_LastDbPath = p; }
  bool TakeFirstDocument() override {
    const bool was = first;
    first = false;
    return was;
  }
  labelmodel::CGenSetup& Gen() { return fx.ctx.Gen(); }

  labelmodel::testing::Fixture fx;
  // Built from fx, so it has to stay declared after it.
  GenSetupTableSettings settings{fx.ctx.Setup()};
  TempDatabases temps;
  bool first = true;
};

}  // namespace labeleditor::testing
