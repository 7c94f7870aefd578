// Whole sessions of both programs against the simulated scale, over a
// pseudo-terminal and over TCP loopback.
#include <algorithm>
#include <cctype>
#include <thread>

#include "LinkRig.h"

using namespace linktest;

namespace {

using Codec = scalesim::SimFrameCodec;

// Each test of this fixture runs four times, once for each pairing of program and line.
class Session : public ::testing::TestWithParam<std::tuple<Program, Line>> {
 protected:
  Program P() const { return std::get<0>(GetParam()); }
  Line L() const { return std::get<1>(GetParam()); }
  bool Dm() const { return P() == Program::DataManager; }
};

// The command letters of both programs by index, and the indexes sent in
// lower case when the send overwrites, written out here apart from the
// product's own tables.
struct Letters {
  // The position in the string is the record index. Letters may repeat: the data manager has N at
  // 6 and 13 and R at 9 and 11, so a letter alone does not settle the index.
  std::string letters;
  std::vector<int> overwrite;
};
const Letters& LettersOf(Program p) {
  static const Letters dm{"IMSPFCNTLRKRGNE", {0, 1, 2, 3, 6, 10, 12, 13}};
  static const Letters le{"IMSPFCNTKHGLRKRE", {0, 1, 2, 3, 6}};
  return p == Program::DataManager ? dm : le;
}
// Index 10 in overwrite mode gives 'k' for the data manager but 'G' for the label editor, whose
// list lacks 10. An index past the table throws from at() instead of reading beyond it.
uint8_t LetterOf(Program p, int index, bool addMode) {
  const Letters& l = LettersOf(p);
  const char c = l.letters.at(static_cast<size_t>(index));
  const bool lower =
      !addMode && std::find(l.overwrite.begin(), l.overwrite.end(), index) != l.overwrite.end();
  return static_cast<uint8_t>(lower ? std::tolower(c) : c);
}

// The frames a send of records must put on the wire, built by the scale's codec.
std::vector<Bytes> ExpectedSend(const linkprotocol::LinkProfile& prof,
                                const std::vector<Record>& recs, bool addMode) {
  // The profile is all this function gets, so its deletion flag serves to tell the two programs
  // apart.
  const Program p = prof.hasDeletionFlag ? Program::DataManager : Program::LabelEditor;
  std::vector<Bytes> out;
  int last = -1;
  for (const Record& r : recs) {
    // A command goes out only when the index changes, so consecutive records of one kind share it.
    // Starting last at -1 makes the first record send one.
    if (r.index != last) {
      out.push_back(Codec::Command(LetterOf(p, r.index, addMode)));
      last = r.index;
    }
    // Rounds up to frames of 250 bytes: 250 gives 1, 251 gives 2, 501 gives 3. An empty record
    // takes one frame or none as the profile says, but its command has already been added either
    // way.
    const size_t frames =
        r.bytes.empty() ? (prof.sendEmptyRecordFrame ? 1 : 0) : (r.bytes.size() + 249) / 250;
    for (size_t i = 0; i < frames; ++i) {
      const size_t at = i * 250;
      const size_t n = std::min<size_t>(250, r.bytes.size() - std::min(at, r.bytes.size()));
      // The number counts the frames still to follow, so 501 bytes go out as 2, 1, 0 with 250, 250
      // and 1 bytes.
      out.push_back(Codec::Data(static_cast<uint8_t>(frames - 1 - i),
                                std::span<const uint8_t>(r.bytes.data() + at, n)));
    }
  }
  // The end command stays upper case in overwrite mode too.
  out.push_back(Codec::Command('E'));
  return out;
}

}  // namespace

TEST_P(Session, SendsEveryKindInAddAndOverwriteMode) {
  for (bool add : {true, false}) {
    SCOPED_TRACE(add ? "add" : "overwrite");
    Rig rig(P(), L(), {});
    rig.ui.addModeChoice = add;
    std::vector<Record> recs;
    // One record for each index below the end index, each with its own length and seed, so a
    // record sent under the wrong command cannot match.
    for (int i = 0; i < rig.Profile().endIndex; ++i)
      recs.push_back({i, Pattern(3 + static_cast<size_t>(i), static_cast<uint8_t>(i * 11 + 1))});
    rig.provider.toSend.assign(recs.begin(), recs.end());
    EXPECT_EQ(0, rig.link->Send(&rig.provider));
    EXPECT_EQ(std::vector<int>{62045}, rig.ui.shown);
    // The scale has to finish first, or its frame lists might still be growing when they are
    // compared.
    ASSERT_TRUE(rig.sim->Wait(30s));
    EXPECT_EQ(scalesim::SimScale::Completed, rig.sim->GetOutcome());
    EXPECT_EQ(ExpectedSend(rig.Profile(), recs, add), rig.sim->FramesIn());
    // Every frame was acknowledged with the letter it carried.
    const auto out = rig.sim->FramesOut();
    ASSERT_EQ(rig.sim->FramesIn().size(), out.size());
    EXPECT_EQ(Codec::Ack(true, 'E'), out.back());
    // The extra request is the one that was answered with the end index.
    EXPECT_EQ(recs.size() + 1, static_cast<size_t>(rig.provider.requests));
    EXPECT_FALSE(rig.link->WorkerRunning());
    EXPECT_EQ(rig.Profile().progressMessage, rig.ui.lastMessage);
  }
}

TEST_P(Session, RecordSizesAroundTheFrameLimit) {
  Rig rig(P(), L(), {});
  rig.ui.addModeChoice = true;
  // All four records have index 0, so a single command precedes them and the scale must find the
  // record borders from the frame numbers.
  std::vector<Record> recs{
      {0, {}}, {0, Pattern(250, 1)}, {0, Pattern(251, 2)}, {0, Pattern(501, 3)}};
  rig.provider.toSend.assign(recs.begin(), recs.end());
  EXPECT_EQ(0, rig.link->Send(&rig.provider));
  ASSERT_TRUE(rig.sim->Wait(30s));
  const auto in = rig.sim->FramesIn();
  EXPECT_EQ(ExpectedSend(rig.Profile(), recs, true), in);
  // The data manager sends the empty record as one empty frame; the label editor skips it.
  std::vector<Bytes> stored = rig.sim->Stored()['I'];
  std::vector<Bytes> want;
  for (const Record& r : recs)
    if (Dm() || !r.bytes.empty()) want.push_back(r.bytes);
  EXPECT_EQ(want, stored);
  if (Dm()) {
    // The command is in[0], so the empty record's frame is in[1]. It is spelled out in bytes to
    // have one check that does not rest on the scale's codec.
    EXPECT_EQ((Bytes{0x02, 0x31, 0x00, 0x00, 0x03, 0x32}), in[1]);
  }
}

// The provider's queue is empty, so its first answer is already the end.
TEST_P(Session, SendOfOnlyTheEndCommand) {
  Rig rig(P(), L(), {});
  EXPECT_EQ(0, rig.link->Send(&rig.provider));
  ASSERT_TRUE(rig.sim->Wait(30s));
  EXPECT_EQ(std::vector<Bytes>{Codec::Command('E')}, rig.sim->FramesIn());
}

TEST_P(Session, MemoryFullRefusal) {
  scalesim::SimConfig cfg;
  // Fault keys count frames from 1: frame 1 is the command and frame 2 the record's data. The
  // closing 3 keeps the refusal up for three tries.
  cfg.faults[2] = {scalesim::SimFault::Refuse, '2', {}, 3};
  Rig rig(P(), L(), cfg);
  rig.provider.toSend.push_back({1, Pattern(10, 5)});
  // Only the data manager has a result of its own for reason '2'; the label editor returns its
  // general error.
  EXPECT_EQ(Dm() ? 62049 : 62009, rig.link->Send(&rig.provider));
  // Three tries of the refused frame, nothing after them.
  const auto in = rig.sim->FramesIn();
  // One command and three tries make four frames, and the last try must equal the first byte for
  // byte.
  ASSERT_EQ(4u, in.size());
  EXPECT_EQ(in[1], in[3]);
  EXPECT_NE(std::string::npos, rig.LogText().find("Error : Max. retries exceeded"));
}

TEST_P(Session, ReceiveWithLowerCaseLetterAndRemaps) {
  struct Case {
    uint8_t letter;
    int index;
    bool nz, labelData;
    int model;
  };
  // The repeated letters are settled by the remap settings. For the data manager N means 6, or 13
  // with nz set, and R means 9, or 11 with labelData off. For the label editor K means 8, or 13
  // with model 7, and R means 12, or 14 with labelData off.
  const std::vector<Case> cases = Dm() ? std::vector<Case>{{'i', 0, false, true, 0},
                                                           {'N', 6, false, true, 0},
                                                           {'N', 13, true, true, 0},
                                                           {'R', 9, false, true, 0},
                                                           {'R', 11, false, false, 0}}
                                       : std::vector<Case>{{'i', 0, false, true, 0},
                                                           {'K', 8, false, true, 0},
                                                           {'K', 13, false, true, 7},
                                                           {'R', 12, false, true, 0},
                                                           {'R', 14, false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.letter)) + " -> " + std::to_string(c.index));
    scalesim::SimConfig cfg;
    cfg.role = scalesim::SimConfig::Sender;
    // Sizes of 0, 250, 251 and 501 bytes arrive as 1, 1, 2 and 3 frames under one command.
    cfg.script = {{c.letter, {Pattern(0, 0), Pattern(250, 9), Pattern(251, 4), Pattern(501, 8)}}};
    Rig rig(P(), L(), cfg);
    // The link holds a pointer to remap, so values set after the rig is built still count for this
    // session.
    rig.remap.nz = c.nz;
    rig.remap.labelData = c.labelData;
    rig.remap.model = c.model;
    EXPECT_EQ(0, rig.link->Receive(&rig.provider));
    ASSERT_TRUE(rig.sim->Wait(30s));
    EXPECT_EQ(scalesim::SimScale::Completed, rig.sim->GetOutcome());
    const std::vector<Record> want{{c.index, Pattern(0, 0)},
                                   {c.index, Pattern(250, 9)},
                                   {c.index, Pattern(251, 4)},
                                   {c.index, Pattern(501, 8)}};
    // The frames must be joined back into whole records in order, and the empty record must be
    // delivered as well.
    EXPECT_EQ(want, rig.provider.received);
    // The command frame is answered with the table's letter.
    EXPECT_EQ(Codec::Ack(true, static_cast<uint8_t>(LettersOf(P()).letters.at(
                                   static_cast<size_t>(c.index)))),
              rig.sim->FramesIn()[0]);
  }
}

TEST_P(Session, DataFrameBeforeAnyCommand) {
  scalesim::SimConfig cfg;
  cfg.role = scalesim::SimConfig::Sender;
  cfg.script = {{'M', {Pattern(5, 1)}}};
  cfg.faults[1] = {scalesim::SimFault::DataBeforeCommand};
  Rig rig(P(), L(), cfg);
  EXPECT_EQ(62009, rig.link->Receive(&rig.provider));
  // A record's index comes from the command before it, so without one there is nothing to file the
  // data under.
  EXPECT_TRUE(rig.provider.received.empty());
  EXPECT_NE(std::string::npos, rig.LogText().find("Error : Packet received but no command"));
}

TEST_P(Session, AnOversizedRecordIsRefusedNotSplit) {
  scalesim::SimConfig cfg;
  cfg.role = scalesim::SimConfig::Sender;
  // 2000 bytes fill eight frames of 250 exactly; one byte more needs a ninth.
  cfg.script = {{'M', {Pattern(2000, 1), Pattern(2001, 2)}}};
  Rig rig(P(), L(), cfg);
  EXPECT_EQ(62009, rig.link->Receive(&rig.provider));
  // The 8-frame record fits; the 9-frame one is refused whole.
  ASSERT_EQ(1u, rig.provider.received.size());
  EXPECT_EQ(Pattern(2000, 1), rig.provider.received[0].bytes);
  EXPECT_NE(std::string::npos, rig.LogText().find("Error : Received record too long"));
}

TEST_P(Session, TheSameLinkRunsASecondSession) {
  Rig rig(P(), L(), {});
  EXPECT_EQ(0, rig.link->Send(&rig.provider));
  ASSERT_TRUE(rig.sim->Wait(30s));
  // A fresh scale at the same place: the same port path or TCP port.
  rig.sim.reset();
  std::unique_ptr<scalesim::SimTransport> t;
  // The two lines are rejoined in opposite ways: the link is told the new terminal's path, while
  // the new TCP server is asked for the port the link already has. The old scale must be gone by
  // then, so that the port is free.
  if (L() == Line::Pty) {
    t = std::make_unique<scalesim::PtyTransport>();
    static_cast<linkprotocol::CZentaRs232Link*>(rig.link.get())->m_strPort = t->Address();
  } else {
    t = std::make_unique<scalesim::TcpServerTransport>(
        static_cast<linkprotocol::CZentaSocketLink*>(rig.link.get())->m_nPort);
  }
  scalesim::SimConfig cfg;
  // Set by hand, because the replacement of long times in the Rig constructor does not reach a
  // scale made here.
  cfg.ackTimeout = 150ms;
  rig.sim = std::make_unique<scalesim::SimScale>(std::move(t), cfg);
  rig.sim->Start();
  rig.provider.toSend.push_back({2, Pattern(30, 3)});
  EXPECT_EQ(0, rig.link->Send(&rig.provider));
  ASSERT_TRUE(rig.sim->Wait(30s));
  EXPECT_EQ(std::vector<Bytes>{Pattern(30, 3)}, rig.sim->Stored()['S']);
}

INSTANTIATE_TEST_SUITE_P(Both, Session,
                         ::testing::Combine(::testing::Values(Program::DataManager,
                                                              Program::LabelEditor),
                                            ::testing::Values(Line::Pty, Line::Tcp)),
                         [](const auto& info) {
                           // Gives suffixes such as DMPty, plain letters as GoogleTest requires
                           // for test names.
                           return ProgramShort(std::get<0>(info.param)) +
                                  LineName(std::get<1>(info.param));
                         });

TEST(SessionQuestions, DataManagerAsksAccordingToTheSendList) {
  struct Case {
    const char* name;
    std::vector<int> sendList;
    bool deletion;
    bool okAnswer;
    std::vector<std::string> asked;
    int result;
    // Zero marks a row whose session ends before a frame is sent, and the frame checks are skipped
    // for it.
    uint8_t letter;  // of index 0 on the wire
  };
  // A send list of only 25 brings an OK/Cancel question, and a refusal ends the session with
  // 62007. A list of only 23 overwrites without asking. A mixed list asks for the send mode, which
  // the script answers with overwrite. With deletion off the letter is upper case even though both
  // add-mode flags are false.
  const std::vector<Case> cases{
      {"deletion off: no question, upper case", {1, 2}, false, true, {"start:239"}, 0, 'I'},
      {"preset keys", {25}, true, true, {"okcancel:62061", "start:239"}, 0, 'i'},
      {"preset keys refused", {25}, true, false, {"okcancel:62061"}, 62007, 0},
      {"store name only", {23}, true, true, {"start:239"}, 0, 'i'},
      {"anything else", {1, 23}, true, true, {"sendmode", "start:239"}, 0, 'i'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(Program::DataManager, Line::Pty, {});
    rig.link->m_bDeletionSupported = c.deletion ? 1 : 0;
    rig.link->m_bAddMode = false;
    rig.ui.okCancelAnswer = c.okAnswer;
    rig.ui.addModeChoice = false;
    rig.provider.sendList = c.sendList;
    rig.provider.toSend.push_back({0, Pattern(4, 1)});
    EXPECT_EQ(c.result, rig.link->Send(&rig.provider));
    EXPECT_EQ(c.asked, rig.ui.asked);
    // The first frame is enough here and has arrived once Send succeeds, so the scale need not be
    // waited for.
    if (c.letter) {
      ASSERT_FALSE(rig.sim->FramesIn().empty());
      EXPECT_EQ(scalesim::SimFrameCodec::Command(c.letter), rig.sim->FramesIn()[0]);
      EXPECT_EQ(std::vector<int>{155}, rig.ui.progressTemplates);
    }
  }
}

TEST(SessionQuestions, LabelEditorAsksUnlessTheAskFlagIsOff) {
  for (bool ask : {true, false}) {
    // Model code 6 changes only the text shown at the start, from 239 to 274, and not whether the
    // question is asked.
    for (int model : {0, 6}) {
      Rig rig(Program::LabelEditor, Line::Pty, {});
      rig.link->m_bAsk = ask;
      rig.link->m_nScaleModelCode = model;
      rig.ui.addModeChoice = false;
      rig.provider.toSend.push_back({0, Pattern(4, 1)});
      EXPECT_EQ(0, rig.link->Send(&rig.provider));
      const std::string start = model == 6 ? "start:274" : "start:239";
      const std::vector<std::string> want =
          ask ? std::vector<std::string>{"sendmode", start} : std::vector<std::string>{start};
      EXPECT_EQ(want, rig.ui.asked);
      // Without the question the send adds.
      EXPECT_EQ(scalesim::SimFrameCodec::Command(ask ? 'i' : 'I'), rig.sim->FramesIn()[0]);
    }
  }
  Rig rig(Program::LabelEditor, Line::Pty, {});
  rig.link->m_nScaleModelCode = 6;
  // The cancel is given before the session starts, yet the progress template is still recorded, so
  // it is chosen before the cancel takes effect.
  rig.ui.Cancel();
  EXPECT_EQ(62007, rig.link->Receive(&rig.provider));
  EXPECT_EQ(std::vector<int>{275}, rig.ui.progressTemplates);
}

TEST(SessionQuestions, ACancelEndsOneSessionOnly) {
  // One front end for several sessions, as a program keeps it: the cancel
  // given before the first session ends that one, and the next runs.
  linkprotocol::HeadlessSessionUi ui;
  ui.addModeChoice = true;
  ui.Cancel();
  for (int session = 0; session < 3; ++session) {
    SCOPED_TRACE(session);
    Rig rig(Program::DataManager, Line::Pty, {});
    // Replaces the rig's own front end. The shared one is declared outside the loop and so
    // outlives each rig that points to it.
    rig.link->SetSessionUi(&ui);
    rig.provider.toSend.push_back({1, Pattern(5, 1)});
    EXPECT_EQ(session == 0 ? 62007 : 0, rig.link->Send(&rig.provider));
    // Stop and not Wait, because the cancelled session gives the scale no finished send to wait
    // for.
    rig.sim->Stop();
    // Index 1 in add mode is stored under the upper-case 'M'. The lookup yields an empty list when
    // nothing came, which is the cancelled case.
    EXPECT_EQ(session == 0 ? 0u : 1u, rig.sim->Stored()['M'].size());
  }
}
