// The frame layer, the comms log, the archive forms and the transports'
// own failure paths, over an in-memory link where the line does not matter.
#include <fcntl.h>
#include <unistd.h>

#include <deque>

#include "LinkRig.h"
#include "framework/Clock.h"
#include "linkprotocol/SerialMode.h"

using namespace linktest;
using linkprotocol::CZentaLink;

namespace {

// A link whose line is two byte queues; a quiet read advances the manual
// clock by the serial read interval, as a real read would take it.
class MemoryLink : public CZentaLink {
 public:
  explicit MemoryLink(Program p) : CZentaLink(p) {
    SetClock(&clock);
    SetTimeouts(ShortTimeouts());
  }
  ~MemoryLink() override { StopWorker(false); }
  bool Open() override { return open = true; }
  bool Close() override {
    StopWorker();
    open = false;
    return true;
  }
  bool IsOpen() const override { return open; }
  bool Write(const uint8_t* b, int n, int& written) override {
    if (failWrites) return false;
    out.insert(out.end(), b, b + n);
    written = n;
    return true;
  }
  bool Read(uint8_t* b, int max, int& read) override {
    ++reads;
    read = 0;
    while (read < max && !in.empty()) {
      b[read++] = in.front();
      in.pop_front();
    }
    if (read == 0) clock.Advance(Timeouts().serialReadInterval);
    return true;
  }
  void Feed(const Bytes& b) { in.insert(in.end(), b.begin(), b.end()); }

  framework::ManualClock clock;
  std::deque<uint8_t> in;
  Bytes out;
  bool open = false;
  bool failWrites = false;
  int reads = 0;
};

using Codec = scalesim::SimFrameCodec;

}  // namespace

TEST(Frames, KnownFramesOnTheWire) {
  MemoryLink dm(Program::DataManager);
  dm.m_bAddMode = true;
  EXPECT_EQ(0, dm.SendCommandFrame(0));
  EXPECT_EQ((Bytes{0x02, 0x31, 0x49, 0x03, 0x7B}), dm.out);
  dm.out.clear();
  EXPECT_EQ(0, dm.SendReply(1));
  EXPECT_EQ((Bytes{0x02, 0x31, 0x31, 0x4D, 0x03, 0x4E}), dm.out);
  dm.out.clear();
  EXPECT_EQ(0, dm.SendReply(15));  // "none": the PC's NAK
  EXPECT_EQ((Bytes{0x02, 0x31, 0x30, 0x30, 0x03, 0x32}), dm.out);
  dm.out.clear();
  int sent = -1;
  EXPECT_EQ(0, dm.SendDataFrame(0, 0, nullptr, 0, sent));
  EXPECT_EQ((Bytes{0x02, 0x31, 0x00, 0x00, 0x03, 0x32}), dm.out);
  EXPECT_EQ(4, dm.SendCommandFrame(15));  // out of the table
  EXPECT_EQ(4, dm.SendReply(16));

  // Overwrite forms: "g" for the data manager's 12; the label editor's G has none.
  MemoryLink le(Program::LabelEditor);
  dm.m_bAddMode = false;
  le.m_bAddMode = false;
  EXPECT_EQ('g', dm.Profile().LetterFor(12, false));
  EXPECT_EQ('G', le.Profile().LetterFor(10, false));
  EXPECT_EQ('G', le.Profile().LetterFor(10, true));
  EXPECT_EQ('i', le.Profile().LetterFor(0, false));
  EXPECT_EQ('F', dm.Profile().LetterFor(4, false));
  EXPECT_FALSE(CZentaLink::IsChecksumValid(Bytes{0x02, 0x31}.data(), 2));
}

TEST(Frames, AcknowledgementWaitRules) {
  // Three NAKs for one data frame end the send with 3.
  MemoryLink dm(Program::DataManager);
  for (int i = 0; i < 3; ++i) dm.Feed(Codec::Ack(false, '2'));
  int sent = 0;
  const Bytes data = Pattern(10, 1);
  EXPECT_EQ(3, dm.SendData(0, 0, data.data(), 10, sent));
  EXPECT_EQ('2', dm.NakReason());
  EXPECT_EQ(3u * 16u, dm.out.size());

  // The data manager gives up 5 s (here 300 ms) after the wait began...
  MemoryLink dm2(Program::DataManager);
  EXPECT_EQ(2, dm2.WaitForAck());
  EXPECT_EQ(30, dm2.reads);
  // ...the label editor at its 500th incomplete read (or the same wall time).
  MemoryLink le(Program::LabelEditor);
  auto t = ShortTimeouts();
  t.readLimit = 7;
  t.readLimitTime = 10s;
  le.SetTimeouts(t);
  EXPECT_EQ(2, le.WaitForAck());
  EXPECT_EQ(7, le.reads);

  // Noise in front of the answer is skipped; a failed write is not retried.
  MemoryLink noisy(Program::LabelEditor);
  noisy.Feed({0xFF, 0x00, 0x55});
  noisy.Feed(Codec::Ack(true, 'I'));
  EXPECT_EQ(0, noisy.SendCommand(0));
  MemoryLink broken(Program::DataManager);
  broken.failWrites = true;
  EXPECT_EQ(3, broken.SendCommand(0));

  // A positive answer with another command's letter came late for an earlier
  // frame: it is passed over, not taken for this one.
  for (Program p : {Program::DataManager, Program::LabelEditor}) {
    MemoryLink stale(p);
    stale.Feed(Codec::Ack(true, 'M'));
    stale.Feed(Codec::Ack(true, 'I'));
    EXPECT_EQ(0, stale.SendCommand(0));
    EXPECT_TRUE(stale.in.empty());
    EXPECT_EQ(5u, stale.out.size());
    // Data frames are answered with their command's letter.
    stale.Feed(Codec::Ack(true, 'I'));
    stale.Feed(Codec::Ack(true, 'M'));
    int sent = 0;
    EXPECT_EQ(0, stale.SendData(1, 0, data.data(), 10, sent));
    EXPECT_TRUE(stale.in.empty());
  }
}

TEST(Frames, ReadingFramesFromTheScale) {
  MemoryLink le(Program::LabelEditor);
  uint8_t buf[256];
  int len, cmd, counter;
  // A bad command frame costs no try: it is answered with NAK and dropped.
  Bytes bad = Codec::Command('M');
  bad.back() ^= 1;
  le.Feed(bad);
  le.Feed(Codec::Command('p'));
  EXPECT_EQ(0, le.ReadFrame(buf, len, cmd, counter, true));
  EXPECT_EQ(3, cmd);
  Bytes want = Codec::Ack(false, '0');
  const Bytes ackP = Codec::Ack(true, 'P');
  want.insert(want.end(), ackP.begin(), ackP.end());
  EXPECT_EQ(want, le.out);

  // A data frame with a bad check byte is refused with NAK, and what
  // follows it on the line is dropped: the scale resends the whole frame.
  le.out.clear();
  Bytes data = Codec::Data(0, Pattern(40, 2));
  data.back() ^= 1;
  le.Feed(data);
  le.Feed({0x02, 0x31, 0x07});
  EXPECT_EQ(3, le.ReadFrame(buf, len, cmd, counter, true));
  EXPECT_EQ(Codec::Ack(false, '0'), le.out);
  EXPECT_TRUE(le.in.empty());

  // A length over 250 is a broken frame, not a read past the buffer.
  MemoryLink dm(Program::DataManager);
  dm.Feed({0x02, 0x31, 0x00, 0xFF, 0x41, 0x42});
  EXPECT_EQ(3, dm.ReadFrame(buf, len, cmd, counter, true));
  EXPECT_EQ(Codec::Ack(false, '0'), dm.out);

  // Without the time-out flag only cancel ends the wait.
  MemoryLink quiet(Program::DataManager);
  quiet.SignalCancel();
  EXPECT_EQ(1, quiet.ReadFrame(buf, len, cmd, counter, false));
  MemoryLink late(Program::DataManager);
  EXPECT_EQ(2, late.ReceiveFrame(buf, len, cmd, counter, true));
}

TEST(CommsLog, ExactText) {
  linkprotocol::CommsLog log;
  log.SetTimestampFormatter([] { return std::string("12/18/2026 10:17:48 PM"); });
  const Bytes cmd{0x02, 0x31, 0x49, 0x03, 0x7B};
  EXPECT_EQ(
      "12/18/2026 10:17:48 PM  Send: Data length = 5\r\n"
      "02 31 49 03 7b                                    .1I.{\r\n"
      "\r\n",
      log.Format(linkprotocol::CommsLog::Sent, cmd));
  Bytes b17;
  for (int i = 0; i < 17; ++i) b17.push_back(static_cast<uint8_t>(0x41 + i));
  b17[16] = 0x90;
  EXPECT_EQ(
      "12/18/2026 10:17:48 PM  Received: Data length = 17\r\n"
      "41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50   ABCDEFGHIJKLMNOP\r\n"
      "90                                                \x90\r\n"
      "\r\n",
      log.Format(linkprotocol::CommsLog::Received, b17));
  EXPECT_EQ("12/18/2026 10:17:48 PMError : Receive Timeout\r\n\r\n",
            log.FormatError("Receive Timeout"));
}

TEST(CommsLog, WritesOnlyWhenOnAndOnlyToRegularFiles) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("commslog_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  MemoryLink link(Program::DataManager);
  link.Log().SetTimestampFormatter([] { return std::string("T"); });
  link.m_strLogFile = (dir / "Comms.txt").string();
  link.LogError("one");
  EXPECT_FALSE(std::filesystem::exists(dir / "Comms.txt"));  // log off
  link.m_bLogOn = true;
  link.LogError("one");
  link.LogError("two");
  EXPECT_EQ("TError : one\r\n\r\nTError : two\r\n\r\n", ReadFile(dir / "Comms.txt"));
  link.ClearLogFile();
  EXPECT_EQ("", ReadFile(dir / "Comms.txt"));
  // A log path naming a directory or a device is left alone.
  link.m_strLogFile = dir.string();
  link.LogError("x");
  link.ClearLogFile();
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  link.m_strLogFile = "/dev/null";
  link.ClearLogFile();
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  std::filesystem::remove_all(dir);
}

TEST(LinkArchive, RoundTripsAndOlderForms) {
  for (Program p : {Program::DataManager, Program::LabelEditor}) {
    SCOPED_TRACE(ProgramShort(p));
    framework::ClassRegistry reg;
    CZentaLink::RegisterClasses(reg, p);
    linkprotocol::CZentaRs232Link serial(p);
    serial.m_strPort = "COM3";
    serial.m_strBaudRate = "9600";
    serial.m_strParity = "E";
    serial.m_nHardwareHandshake = 1;
    serial.m_nLinkId = 7;
    serial.m_bDeletionSupported = 0;
    serial.m_bLogOn = false;
    linkprotocol::CZentaSocketLink sock(p);
    sock.m_IpAddress = {10, 1, 2, 3};
    sock.m_nPort = 4001;
    framework::Archive out;
    out.WriteObject(&serial);
    out.WriteObject(&sock);
    const Bytes stored = out.TakeBytes();
    framework::Archive in(stored, &reg);
    auto s2 = in.Read<linkprotocol::CZentaRs232Link>();
    auto k2 = in.Read<linkprotocol::CZentaSocketLink>();
    ASSERT_TRUE(s2 && k2);
    EXPECT_EQ("COM3", s2->m_strPort);
    EXPECT_EQ("9600", s2->m_strBaudRate);
    EXPECT_EQ("E", s2->m_strParity);
    EXPECT_EQ(1, s2->m_nHardwareHandshake);
    EXPECT_EQ(7, s2->m_nLinkId);
    // The label editor turns the log on after loading and keeps no deletion flag.
    EXPECT_EQ(p == Program::LabelEditor, s2->m_bLogOn);
    EXPECT_EQ(p == Program::DataManager ? 0 : 1, s2->m_bDeletionSupported);
    EXPECT_EQ((std::array<uint16_t, 4>{10, 1, 2, 3}), k2->m_IpAddress);
    EXPECT_EQ(4001, k2->m_nPort);
    EXPECT_EQ(21u, k2->m_nSendTimeout);
  }
  // A data manager link of schema 100 has no deletion byte and reads it as 0.
  framework::ByteWriter w;
  w.u32le(100);
  w.u8(0);
  w.u8(0);
  w.u8(1);
  w.u8(0);
  w.u16le(0);
  w.u16le(1);
  const Bytes old = w.take();
  framework::Archive in(old, nullptr);
  linkprotocol::CZentaSocketLink base(Program::DataManager);
  base.CZentaLink::Serialize(in);
  EXPECT_EQ(0, base.m_bDeletionSupported);
  EXPECT_TRUE(base.m_bLogOn);
  EXPECT_EQ("", base.m_strLogFile);
}

TEST(SerialLink, OpenRefusesWhatIsNotATerminal) {
  const auto file =
      std::filesystem::temp_directory_path() / ("notatty_" + std::to_string(getpid()));
  { std::ofstream(file) << "x"; }
  struct Case {
    std::string port;
    std::string expect;
  };
  const std::vector<Case> cases{
      {"/dev/does-not-exist", "Error opening COM port - CreateFile error code 2"},
      {file.string(), "Error opening COM port - CreateFile error code 25"},
      {"LPT1", "Error opening COM port - CreateFile error code 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    const auto log =
        std::filesystem::temp_directory_path() / ("serlog_" + std::to_string(getpid()));
    std::filesystem::remove(log);
    linkprotocol::CZentaRs232Link link(Program::DataManager);
    link.m_bLogOn = true;
    link.m_strLogFile = log.string();
    link.Log().SetTimestampFormatter([] { return std::string(); });
    link.m_strPort = c.port;
    EXPECT_FALSE(link.Open());
    EXPECT_FALSE(link.Close());
    EXPECT_EQ("Error : " + c.expect + "\r\n\r\nError : Error closing link: Already closed\r\n\r\n",
              ReadFile(log));
    std::filesystem::remove(log);
  }
  std::filesystem::remove(file);

  linkprotocol::CZentaRs232Link link(Program::LabelEditor);
  EXPECT_EQ("/dev/ttyS1", (link.m_strPort = "com2", link.ResolveDevice()));
  link.SetPortDevice("COM2", "/dev/ttyUSB0");
  EXPECT_EQ("/dev/ttyUSB0", link.ResolveDevice());
  EXPECT_EQ("O", linkprotocol::CZentaRs232Link::ParityFromText("ODD"));
  EXPECT_EQ("E", linkprotocol::CZentaRs232Link::ParityFromText("EVEN"));
  EXPECT_EQ("N", linkprotocol::CZentaRs232Link::ParityFromText("odd"));
}

TEST(SerialLink, ModeTextAndPortUse) {
  auto m = linkprotocol::SerialMode::Parse("baud=9600 parity=E data=7 stop=2");
  ASSERT_TRUE(m);
  EXPECT_EQ(9600, m->baud);
  EXPECT_EQ('E', m->parity);
  EXPECT_EQ(7, m->dataBits);
  EXPECT_EQ(2, m->stopBits);
  for (const char* bad : {"baud=9601 parity=N data=8 stop=1", "baud=9600 parity=X data=8 stop=1",
                          "baud=9600 parity=N data=9 stop=1", "baud=9600 parity=N data=8 stop=0",
                          "baud=9600 parity=N data=8 stop=1 foo=1", "baud="})
    EXPECT_FALSE(linkprotocol::SerialMode::Parse(bad)) << bad;

  // On a terminal: a quiet read is success with 0 bytes after about 10 ms,
  // a second open of the same port fails, and a bad mode fails at its step.
  scalesim::PtyTransport pty;
  linkprotocol::CZentaRs232Link link(Program::DataManager);
  link.m_strPort = pty.Address();
  ASSERT_TRUE(link.Open());
  uint8_t b[8];
  int got = -1;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(link.Read(b, sizeof b, got));
  EXPECT_EQ(0, got);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, 9ms);
  linkprotocol::CZentaRs232Link second(Program::DataManager);
  second.m_strPort = pty.Address();
  EXPECT_FALSE(second.Open());
  EXPECT_TRUE(link.Close());
  EXPECT_TRUE(second.Open());  // free again after the close
  EXPECT_TRUE(second.Close());
  linkprotocol::CZentaRs232Link badMode(Program::DataManager);
  badMode.m_strPort = pty.Address();
  badMode.m_strDataBits = "9";
  EXPECT_FALSE(badMode.Open());
}

TEST(Worker, CloseJoinsALateWorkerAndLogsIt) {
  MemoryLink link(Program::DataManager);
  link.m_bLogOn = true;
  const auto log = std::filesystem::temp_directory_path() / ("late_" + std::to_string(getpid()));
  std::filesystem::remove(log);
  link.m_strLogFile = log.string();
  link.Log().SetTimestampFormatter([] { return std::string(); });
  auto t = ShortTimeouts();
  t.closeWait = 20ms;
  link.SetTimeouts(t);
  link.Open();
  link.SetJobForTest(1);
  link.StartThread();  // no progress dialog ever starts it
  EXPECT_TRUE(link.WorkerRunning());
  EXPECT_TRUE(link.Close());
  EXPECT_FALSE(link.WorkerRunning());
  EXPECT_EQ(linkprotocol::kCancelled, link.Result());
  EXPECT_EQ("Error : Error closing link: No end notification from thread\r\n\r\n", ReadFile(log));
  std::filesystem::remove(log);
}
