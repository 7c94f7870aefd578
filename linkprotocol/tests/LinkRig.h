/*
 * Builds one link session end to end: a simulated scale on a pseudo-terminal or a TCP socket, the
 * matching link pointed at the scale's address, and doubles for the provider, the user interface
 * and the remap settings. A test makes a Rig, adjusts the public parts, then calls Send or Receive
 * on the link. Records leave through the provider's queue and arrive in its received list, while
 * the scale keeps its own view of the frames. Link and scale share one manual clock, so the parts
 * must be set up before the session starts.
 */
#pragma once
// A link session against the simulated scale over a pseudo-terminal or TCP
// loopback, with short time-outs, a recording provider and the headless UI.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/Clock.h"
#include "linkprotocol/HeadlessSessionUi.h"
#include "linkprotocol/ZentaRs232Link.h"
#include "linkprotocol/ZentaSocketLink.h"
#include "scalesim/SimFrameCodec.h"
#include "scalesim/SimScale.h"

namespace linktest {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using framework::Program;

enum class Line { Pty, Tcp };

struct Record {
  int index;
  Bytes bytes;
  bool operator==(const Record&) const = default;
};

class RecordingProvider : public linkprotocol::CLinkDataProvider {
 public:
  explicit RecordingProvider(int endIndex) : end_(endIndex) {}
  std::deque<Record> toSend;
  std::vector<Record> received;
  std::vector<int> sendList;
  int requests = 0;

  // The end is reported as a successful call with the end index and length 0, and it is counted in
  // requests too. The buffer must have room for the whole record, since length is only written
  // here.
  bool GetNextRecordToSend(int& index, uint8_t* buffer, int& length) override {
    ++requests;
    if (toSend.empty()) {
      index = end_;
      length = 0;
      return true;
    }
    Record r = toSend.front();
    toSend.pop_front();
    index = r.index;
    length = static_cast<int>(r.bytes.size());
    std::copy(r.bytes.begin(), r.bytes.end(), buffer);
    return true;
  }
  // Copies the bytes, so the kept record does not depend on the link's buffer.
  bool PutReceivedRecord(int index, const uint8_t* data, int length) override {
    received.push_back({index, Bytes(data, data + length)});
    return true;
  }
  std::vector<int> GetSendList() const override { return sendList; }

 private:
  int end_;
};

struct FixedRemap : linkprotocol::LinkRemapSettings {
  bool nz = false;
  bool labelData = true;
  int model = 0;
  bool IsNzNutritionMode() const override { return nz; }
  bool LabelDataOption() const override { return labelData; }
  int ScaleModelCode() const override { return model; }
};

inline linkprotocol::LinkTimeouts ShortTimeouts() {
  linkprotocol::LinkTimeouts t;
  t.ackTimeout = 300ms;
  t.readLimit = 500;
  t.readLimitTime = 300ms;
  t.handshakeTimeout = 1000ms;
  t.closeWait = 1000ms;
  return t;
}

// Byte i is seed + 7 * i modulo 256: Pattern(4, 250) gives 250, 1, 8, 15. Neighbouring 250-byte
// frames start on different values, so swapped or repeated frames show up in a comparison.
inline Bytes Pattern(size_t n, uint8_t seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
  return b;
}

// A file that cannot be opened reads as an empty string, so a log never written and an empty one
// look alike.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The rig's link runs on a clock that only the simulated scale moves: the
// program times out exactly where the scale's plan withholds a frame or an
// answer, never because the machine was busy. The waits on the document and
// on the worker's end count real time; they are far beyond any pause.
inline linkprotocol::LinkTimeouts RigTimeouts() {
  linkprotocol::LinkTimeouts t = ShortTimeouts();
  t.readLimit = 1'000'000'000;  // the label editor's read count: the clock decides
  t.handshakeTimeout = 30s;
  t.closeWait = 30s;
  return t;
}

// One session's parts. The scale starts when the rig is made.
struct Rig {
  Program program;
  Line line;
  // Declared before sim and link, which are given its address, so that it is destroyed after both.
  framework::ManualClock clock;
  std::unique_ptr<scalesim::SimScale> sim;
  std::unique_ptr<linkprotocol::CZentaLink> link;
  linkprotocol::HeadlessSessionUi ui;
  RecordingProvider provider;
  FixedRemap remap;
  std::filesystem::path logPath;

  Rig(Program p, Line l, scalesim::SimConfig cfg, bool start = true)
      : program(p), line(l), provider(linkprotocol::LinkProfile::For(p).endIndex) {
    // Exactly 5000ms is replaced by a short time; other values, such as the soak's 100ms, are
    // kept.
    if (cfg.ackTimeout == 5000ms) cfg.ackTimeout = 150ms;
    if (cfg.peerTimeout == 5000ms) cfg.peerTimeout = ShortTimeouts().ackTimeout;
    cfg.linkClock = &clock;
    std::unique_ptr<scalesim::SimTransport> t;
    if (l == Line::Pty) {
      t = std::make_unique<scalesim::PtyTransport>();
    } else {
      t = std::make_unique<scalesim::TcpServerTransport>();
    }
    // Read before the transport is moved into the scale, because t is empty afterwards.
    const std::string address = t->Address();
    sim = std::make_unique<scalesim::SimScale>(std::move(t), std::move(cfg));
    if (l == Line::Pty) {
      auto s = std::make_unique<linkprotocol::CZentaRs232Link>(p);
      s->m_strPort = address;
      link = std::move(s);
    } else {
      auto s = std::make_unique<linkprotocol::CZentaSocketLink>(p);
      s->m_IpAddress = {127, 0, 0, 1};
      s->m_nPort = static_cast<uint16_t>(std::stoi(address.substr(address.find(':') + 1)));
      link = std::move(s);
    }
    link->SetClock(&clock);
    link->SetTimeouts(RigTimeouts());
    link->SetSessionUi(&ui);
    link->SetRemapSettings(&remap);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "rig";
    // Names of parameterised tests contain slashes, which would be read as directories in the
    // log's path.
    for (char& c : name)
      if (c == '/') c = '_';
    logPath = std::filesystem::temp_directory_path() /
              ("linkrig_" + std::to_string(::getpid()) + "_" + name + ".txt");
    std::filesystem::remove(logPath);
    link->m_bLogOn = true;
    link->m_strLogFile = logPath.string();
    // A fixed stamp lets tests compare whole log texts.
    link->Log().SetTimestampFormatter([] { return std::string("T"); });
    if (start) sim->Start();
  }
  ~Rig() {
    // Stops the scale while the clock and the link still exist; the members are destroyed only
    // after this body.
    sim->Stop();
    std::filesystem::remove(logPath);
  }
  std::string LogText() const { return ReadFile(logPath); }
  const linkprotocol::LinkProfile& Profile() const { return link->Profile(); }
};

inline std::string LineName(Line l) {
  return l == Line::Pty ? "Pty" : "Tcp";
}
inline std::string ProgramShort(Program p) {
  return p == Program::DataManager ? "DM" : "LE";
}

}  // namespace linktest
