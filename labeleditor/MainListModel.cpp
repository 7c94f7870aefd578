/*
 * Keeps a list of rows for one of three modes (labels, logos, titles) and carries out the commands
 * on them. Commands enter through Execute(), which asks IsEnabled() first and then calls a handler
 * that reads the selected number, puts its questions through ListUi and changes the document or a
 * record table. Labels come from the document's slot array, logos from table 32 and titles from
 * table 36. The rows are text copies, so a handler that changes data calls Refresh() before it
 * selects a number again. Transfers to the scales go through the document's CLabelTransfers.
 */
#include "labeleditor/MainListModel.h"

#include <algorithm>

#include "labeleditor/ListCommands.h"
#include "labeleditor/TransferTexts.h"
#include "labelmodel/LogoRec.h"
#include "labelmodel/LogoTb.h"
#include "labelmodel/ModelTests.h"
#include "labelmodel/TovLabel.h"
#include "recorddb/FieldTitleTb.h"

namespace labeleditor {

using namespace cmd;
using framework::SafeFormat;

namespace {
constexpr uint32_t kFillerDataLength = 66;
constexpr int kMaxLogoWidth = 444, kMaxLogoHeight = 666;
// Applied by Cut() both when a logo is stored and when it is renamed, so the two paths give the
// same name length.
constexpr size_t kMaxNameChars = 39;

std::string Cut(const std::string& s, size_t n) {
  return s.size() > n ? s.substr(0, n) : s;
}
}  // namespace

// Keeps references only, so the document and the UI must outlive the model. The rows stay empty
// until the first Refresh() or a change of tab.
MainListModel::MainListModel(ListDocument& doc, ListUi& ui) : m_Doc(doc), m_Ui(ui) {}

// The id serves twice: it selects the text to format and tells the UI which message is being
// shown.
void MainListModel::Say(uint32_t id, std::initializer_list<framework::FormatArg> args) {
  m_Ui.Message(id, TransferText(id, args));
}

// --- mode and filter ---------------------------------------------------------

int MainListModel::TabOf(ListMode mode) {
  // Tab positions differ from the enum values (Logos is 2 but sits on tab 1), so a cast between
  // the two would pick the wrong mode.
  return mode == ListMode::Labels ? 0 : mode == ListMode::Logos ? 1 : 2;
}

// A tab index other than 1 or 2 means labels. Choosing the current mode again returns false and
// leaves rows and selection untouched.
bool MainListModel::SetTab(int tab) {
  const ListMode mode = tab == 1 ? ListMode::Logos : tab == 2 ? ListMode::Titles : ListMode::Labels;
  if (mode == m_Mode) return false;
  m_Mode = mode;
  // Rows and selection are dropped before Refresh(), which would otherwise carry the old number
  // over: logo 5 selected would become title 5 selected.
  m_Rows.clear();
  m_Selected = -1;
  Refresh();
  return true;
}

void MainListModel::SetTitleFilter(int filter) {
  m_Filter = filter;
  Refresh();
}

bool MainListModel::ShowsFilterBar() const {
  return m_Mode == ListMode::Titles && labelmodel::IsModel10_15(Model());
}

// Filtering applies to models 10 and 15 only. Filter 0 shows numbers from 151 up, filter 1 shows
// numbers up to 100, and other values show everything. Title 120 is therefore hidden by both 0 and
// 1 and appears under 2.
bool MainListModel::IsTitleShown(uint32_t number) const {
  if (!labelmodel::IsModel10_15(Model())) return true;
  if (m_Filter == 0) return number > 150;
  if (m_Filter == 1) return number <= 100;
  return true;
}

std::vector<ListColumn> MainListModel::Columns() const {
  switch (m_Mode) {
    case ListMode::Labels:
      return {{kStrColNo, 50}, {kStrColName, 200}, {kStrColUnits, 75}, {kStrColSize, 125}};
    case ListMode::Logos:
      return {{kStrColNo, 50}, {kStrColName, 150}, {kStrColSize, 250}, {kStrColMemory, 100, true}};
    case ListMode::Titles:
      return {{kStrColNo, 50}, {kStrColText, 450}};
  }
  return {};
}

// --- rows and selection --------------------------------------------------------

void MainListModel::Refresh() {
  // The selection is remembered as a number, not as a row index, because rows may shift when
  // entries are added, deleted or filtered out. It must be read before the rows are cleared.
  const std::optional<uint32_t> previous = SelectedNumber();
  m_Rows.clear();
  switch (m_Mode) {
    case ListMode::Labels: {
      // Turns the first label number into a slot index without going below zero: 0 and 1 both
      // start at slot 0, 21 starts at slot 20.
      const size_t first = Gen().m_FirstLabelNo > 0 ? Gen().m_FirstLabelNo - 1u : 0u;
      for (size_t i = first; i < m_Doc.LabelSlotCount(); ++i) {
        const labelmodel::CTovLabel* label = m_Doc.LabelAt(i);
        if (!label) continue;
        const int32_t w = label->m_Width, h = label->m_Height;
        // Sizes are held in tenths of a millimetre and split by integer division: a width of 585
        // prints as 58.5.
        m_Rows.push_back(
            {static_cast<uint32_t>(i + 1),
             {SafeFormat("%2.2d", {static_cast<int>(i + 1)}), label->m_Name,
              SafeFormat("%2.2d", {static_cast<int>(label->m_PrintObjs.size())}),
              SafeFormat("%d.%01.1d x %d.%01.1d mm", {w / 10, w % 10, h / 10, h % 10})}});
      }
      break;
    }
    case ListMode::Logos: {
      // Table() gives null when the table is absent or of another type. The loop then does not run
      // and the list is simply empty.
      auto* logos = Table(32);
      recorddb::KeyCursor c;
      while (logos) {
        // The cursor carries the position from one call to the next. The walk ends at the first
        // null result, which is also what a record of another class gives after the cast.
        auto* rec = dynamic_cast<labelmodel::CLogoRec*>(logos->GetNextRecordNoReread(c));
        if (!rec) break;
        m_Rows.push_back({rec->m_Key,
                          {SafeFormat("%2.2d", {rec->m_Key}), rec->GetName(),
                           rec->GetDimensionText(m_Doc.Context().Setup()), rec->GetSizeText()}});
      }
      break;
    }
    case ListMode::Titles: {
      auto* titles = Table(36);
      recorddb::KeyCursor c;
      while (titles) {
        auto* rec = dynamic_cast<recorddb::CFieldTitleRec*>(titles->GetNextRecordNoReread(c));
        if (!rec) break;
        // A hidden title is skipped, not treated as the end; the cursor has already moved on, so
        // the loop still advances.
        if (!IsTitleShown(rec->m_Key)) continue;
        m_Rows.push_back({rec->m_Key, {SafeFormat("%2.2d", {rec->m_Key}), rec->Title()}});
      }
      break;
    }
  }
  // The first row is the fallback. SelectNumber() changes it only when the earlier number is still
  // listed, so a deleted or filtered number leaves the first row selected.
  m_Selected = m_Rows.empty() ? -1 : 0;
  if (previous) SelectNumber(*previous);
}

// Leaves the selection as it was when no row has the number. Callers run Refresh() first so that a
// new entry can be found.
void MainListModel::SelectNumber(uint32_t number) {
  for (size_t i = 0; i < m_Rows.size(); ++i)
    if (m_Rows[i].number == number) m_Selected = static_cast<int>(i);
}

// An index outside the rows clears the selection instead of being clamped, which keeps m_Selected
// either -1 or a valid row.
void MainListModel::Select(int row) {
  m_Selected = row >= 0 && row < static_cast<int>(m_Rows.size()) ? row : -1;
}

// Returns the entry's own number, which is not the row index: empty label slots, gaps in the keys
// and filtered titles have no row. Label handlers subtract 1 from it to get the slot index.
std::optional<uint32_t> MainListModel::SelectedNumber() const {
  if (m_Selected < 0 || m_Selected >= static_cast<int>(m_Rows.size())) return std::nullopt;
  return m_Rows[static_cast<size_t>(m_Selected)].number;
}

std::string MainListModel::StatusText() const {
  switch (m_Mode) {
    case ListMode::Labels:
      return TransferText(kStrStatusLabels);
    case ListMode::Titles:
      return TransferText(kStrStatusTitles);
    case ListMode::Logos:
      break;
  }
  // Only logos mode gets here. A missing table is reported as zero logos and zero bytes.
  auto* logos = dynamic_cast<labelmodel::CLogoTb*>(Table(32));
  const long long n = logos ? static_cast<long long>(logos->GetRecordCount()) : 0;
  const uint64_t t = logos ? logos->GetTotalSize() : 0;
  // Splits the size into whole units of 1024 bytes and one truncated decimal: 1536 gives 1 and 512
  // * 10 / 1024 = 5, shown as the two numbers 1 and 5.
  const long long tk = static_cast<long long>(t / 1024),
                  tt = static_cast<long long>((t % 1024) * 10 / 1024);
  // These models, and model 10 with scale type 101, get the text without a memory limit. The
  // others also see m_LogoMemory, split in the same way.
  if (labelmodel::IsModel9_11_13(Model()) || (Model() == 10 && Gen().m_ScaleType == 101))
    return TransferText(kStrStatusLogos, {n, tk, tt});
  const uint64_t m = Gen().m_LogoMemory;
  return TransferText(kStrStatusLogosMax, {n, tk, tt, static_cast<long long>(m / 1024),
                                           static_cast<long long>((m % 1024) * 10 / 1024)});
}

// --- counts and free numbers ---------------------------------------------------

size_t MainListModel::LabelCount() const {
  size_t n = 0;
  for (size_t i = 0; i < m_Doc.LabelSlotCount(); ++i)
    if (m_Doc.LabelAt(i)) ++n;
  return n;
}

size_t MainListModel::LogoCount() const {
  auto* t = Table(32);
  return t ? t->GetRecordCount() : 0;
}

size_t MainListModel::TitleCount() const {
  auto* t = Table(36);
  return t ? t->GetRecordCount() : 0;
}

// Walks up from the lowest key and stops at the first number without a logo record or with a
// filler in it. The result is not checked against the highest key, so callers compare it
// themselves before using it.
uint32_t MainListModel::FreeLogoNumber() const {
  auto* logos = Table(32);
  if (!logos) return 1;
  const bool skip100 = labelmodel::IsModel9_11_13(Model());
  uint32_t n = logos->GetMinKey();
  for (;;) {
    // For these models 100 is never offered, even when it is free. From 101 on, only a number
    // without a record counts as free: with 101 and 102 taken the result is 103.
    if (skip100 && n == 100) {
      n = 101;
      while (logos->KeyExists(n)) ++n;
      return n;
    }
    auto* rec = dynamic_cast<labelmodel::CLogoRec*>(logos->GetRecord(n));
    // A filler's image is the 1 x 1 placeholder; an old "LZ" logo is never one.
    if (!rec || (!rec->IsCompressedLZ() && rec->GetImageSize() < kFillerDataLength)) return n;
    ++n;
  }
}

// Checks the colour depth first, then the size, so a large colour bitmap is refused as not
// monochrome. The limits are inclusive: 444 x 666 passes if its data also fits into a logo record.
uint32_t MainListModel::CheckLogoBitmap(const labelmodel::CDib& dib) {
  if (dib.GetBitCount() != 1) return kMsgNotMonochrome;
  auto [w, h] = dib.GetDimensions();
  if (w > kMaxLogoWidth || h > kMaxLogoHeight ||
      dib.GetLength() > labelmodel::CLogoRec::kMaxDataSize)
    return kMsgLogoTooLarge;
  return 0;
}

// The search ends at GetMaxTitleNo(), not at the table's highest key. Callers take 0 to mean that
// no title can be added and stop without a message.
uint32_t MainListModel::FreeTitleNumber() const {
  auto* titles = dynamic_cast<recorddb::CFieldTitleTb*>(Table(36));
  if (!titles) return 0;
  for (uint32_t n = titles->GetMinKey(); n <= titles->GetMaxTitleNo(); ++n)
    if (!titles->KeyExists(n)) return n;
  return 0;
}

// Finds the first empty slot from the first label number on, never below 1. With m_FirstLabelNo 1
// and slots 0 and 1 occupied, the proposal is 3.
uint32_t MainListModel::ProposedLabelNumber(bool forPaste) const {
  const uint32_t first = std::max<uint32_t>(forPaste ? 1 : 0, Gen().m_FirstLabelNo);
  // The last number of the range, inclusive: a first number of 1 and 50 labels give 50.
  const uint32_t last = first + Gen().m_MaxLabels - 1;
  uint32_t n = std::max<uint32_t>(1, first);
  while (n >= 1 && n - 1 < m_Doc.LabelSlotCount() && m_Doc.LabelAt(n - 1)) ++n;
  // With no empty slot in range, New Label falls back to the first number. Paste gets the number
  // past the end instead, as it is only a proposal for a dialog that is given its own range.
  if (!forPaste && n > last) return first;
  return n;
}

uint16_t MainListModel::DefaultTitleAttribute() const {
  const labelmodel::CLabProp* prop = m_Doc.Context().Definition().FindPropertyByCode(1);
  return prop ? prop->m_Default : 3;
}

// --- enable rules ----------------------------------------------------------------

bool MainListModel::IsChecked(uint32_t id) const {
  if (id == kFilterProductTitles) return m_Filter == 0;
  if (id == kFilterAllTitles) return m_Filter == 2;
  return false;
}

// Execute() relies on these rules: label commands and Edit Title dereference the selected number
// without a test of their own, so their cases must keep demanding a selection.
bool MainListModel::IsEnabled(uint32_t id) const {
  const bool labels = m_Mode == ListMode::Labels;
  const bool logos = m_Mode == ListMode::Logos;
  const bool titles = m_Mode == ListMode::Titles;
  const bool sel = HasSelection();
  const uint16_t model = Model();
  switch (id) {
    case kNewLabel:
      return labels && LabelCount() < Gen().m_MaxLabels;
    case kEditLabel:
    case kLabelProperties:
    case kViewUnitList:
    case kDumpLabel:
    case kSendCurrentLabel:
      return labels && sel;
    case kNewLogo: {
      if (!logos) return false;
      auto* t = Table(32);
      if (labelmodel::IsModel9_10_11_13_15(model)) return LogoCount() < kMaxLogoCount;
      // The number of keys in the range, both ends included: 1 to 200 gives 200. The 64-bit type
      // keeps the + 1 from wrapping when the keys span all 32 bits.
      return t && LogoCount() < uint64_t{t->GetMaxKey()} - t->GetMinKey() + 1;
    }
    case kEditLogoName:
    case kSaveLogoBmp:
    case kLogoList:
      return logos && sel;
    case kNewTitle: {
      auto* t = dynamic_cast<recorddb::CFieldTitleTb*>(Table(36));
      // Enabled while at least one number is unused: for titles 1 to 10 the difference is 9, so 9
      // titles still allow a new one and 10 do not. The signed type keeps the difference correct
      // if the lowest key is above the maximum.
      return titles && t && int64_t{t->GetMaxTitleNo()} - t->GetMinKey() >= int64_t(TitleCount());
    }
    case kEditTitle:
    case kDeleteTitle:
      return titles && sel;
    case kImportTitles:
      return titles;
    case kCut:
    case kCopy:
    case kDelete:
      return sel;
    case kPaste:
      if (labels) return m_Doc.CanPasteLabel();
      // The limit of 998 logos blocks pasting only for the 9, 11, 13 group. Other models need just
      // a bitmap here, and PasteLogo() checks the key range later.
      if (logos)
        return m_Ui.HasBitmap() &&
               (!labelmodel::IsModel9_11_13(model) || LogoCount() < kMaxLogoCount);
      return m_Ui.HasText();
    case kSendAllLabels:
      return labels && LabelCount() > 0;
    case kSendCurrentLogo:
    // Both logo send commands depend on the count and not on a selection, so Execute() tests the
    // number itself before sending one logo.
    case kSendAllLogos:
      return logos && LogoCount() > 0;
    case kSendAllTitles:
      return titles && TitleCount() > 0;
    case kSendAllData:
      // The counted kinds narrow with the model: 7 looks at labels alone, the 9, 11, 13 group adds
      // logos, and the rest add titles too.
      if (model == 7) return LabelCount() > 0;
      if (labelmodel::IsModel9_11_13(model)) return LabelCount() + LogoCount() > 0;
      return LabelCount() + LogoCount() + TitleCount() > 0;
    case kSendToolbar:
      return (labels ? LabelCount() : logos ? LogoCount() : TitleCount()) > 0;
    case kReceive:
      return true;
    case kSendSerial:
      return model == 6 && ((labels && LabelCount() > 0) || (titles && TitleCount() > 0));
    case kReceiveSerial:
      return model == 6;
    case kFilterProductTitles:
    case kFilterAllTitles:
      return true;
    default:
      return false;
  }
}

// --- commands ------------------------------------------------------------------------

bool MainListModel::Execute(uint32_t id) {
  if (!IsEnabled(id)) return false;
  // Taken once before dispatch. Commands that Refresh() change the selection, so the number must
  // not be read again afterwards.
  const std::optional<uint32_t> number = SelectedNumber();
  CLabelTransfers& tx = m_Doc.Transfers();
  const uint16_t labelKind = tx.LabelFormatTableType();
  switch (id) {
    case kNewLabel:
      NewLabel();
      break;
    case kEditLabel:
      m_Doc.OpenLabel(*number - 1);
      break;
    case kLabelProperties:
      if (m_Doc.EditLabelProperties(*number - 1)) {
        // The document is marked and the rows rebuilt only when the dialog reports a change;
        // cancelling leaves both alone.
        m_Doc.SetModified();
        Refresh();
      }
      break;
    case kViewUnitList:
      if (m_Doc.ViewUnitList(*number - 1)) {
        m_Doc.SetModified();
        Refresh();
      }
      break;
    case kDumpLabel:
      m_Doc.DumpLabel(*number - 1);
      break;
    case kNewLogo:
      NewLogo();
      break;
    case kEditLogoName:
      EditLogoName();
      break;
    case kSaveLogoBmp:
      SaveLogoBmp();
      break;
    case kLogoList:
      m_Doc.OpenLogoList();
      break;
    case kNewTitle:
      NewTitle();
      break;
    case kEditTitle:
      EditTitle(*number);
      break;
    case kDeleteTitle:
    case kDelete:
      // The question belongs to the command and not to DeleteSelected(), which lets Cut share the
      // deletion without asking.
      if (m_Ui.AskOkCancel(kMsgDeleteSelected, TransferText(kMsgDeleteSelected))) DeleteSelected();
      break;
    case kImportTitles:
      ImportTitles();
      break;
    case kCut:
      // Copying has to come first: the deletion removes the record or label that Copy() reads.
      Copy();
      DeleteSelected();
      break;
    case kCopy:
      Copy();
      break;
    case kPaste:
      Paste();
      break;
    case kSendCurrentLabel:
      // Brings the label-format record up to date with the label before that number is sent;
      // otherwise edits since the last store would be left out.
      m_Doc.StoreLabelFormat(*number - 1);
      tx.SendToScales(labelKind, *number);
      break;
    case kSendAllLabels:
      m_Doc.RewriteLabelFormats();
      // Number 0 stands for the whole table in these calls, and kind 0 below is used for all data.
      tx.SendToScales(labelKind, 0);
      break;
    case kSendCurrentLogo:
      if (number) tx.SendToScales(32, *number);
      break;
    case kSendAllLogos:
      tx.SendToScales(32, 0);
      break;
    case kSendAllTitles:
      tx.SendToScales(36, 0);
      break;
    case kSendAllData:
      m_Doc.RewriteLabelFormats();
      tx.SendToScales(0, 0);
      break;
    case kSendToolbar:
      SendMode();
      break;
    case kReceive:
      tx.ReceiveFromScales();
      // Receiving may change the tables or labels, and the rows hold only copies of their texts.
      Refresh();
      break;
    case kSendSerial:
      if (m_Mode == ListMode::Labels) {
        m_Doc.RewriteLabelFormats();
        tx.SendSerial(27);
      } else {
        tx.SendTitlesSerial(36);
      }
      break;
    case kReceiveSerial:
      tx.ReceiveAllSerial();
      Refresh();
      break;
    case kFilterProductTitles:
      SetTitleFilter(0);
      break;
    case kFilterAllTitles:
      SetTitleFilter(2);
      break;
    default:
      return false;
  }
  return true;
}

// Sends the whole table of the current mode. The label formats are rewritten in all three modes,
// before the mode is looked at.
void MainListModel::SendMode() {
  m_Doc.RewriteLabelFormats();
  CLabelTransfers& tx = m_Doc.Transfers();
  switch (m_Mode) {
    case ListMode::Labels:
      tx.SendToScales(tx.LabelFormatTableType(), 0);
      break;
    case ListMode::Logos:
      tx.SendToScales(32, 0);
      break;
    case ListMode::Titles:
      tx.SendToScales(36, 0);
      break;
  }
}

// Does not pass through IsEnabled(), so it checks the selection itself. For logos, opening means
// editing the name.
void MainListModel::OpenSelected() {
  const auto number = SelectedNumber();
  if (!number) return;
  switch (m_Mode) {
    case ListMode::Labels:
      m_Doc.OpenLabel(*number - 1);
      break;
    case ListMode::Logos:
      EditLogoName();
      break;
    case ListMode::Titles:
      EditTitle(*number);
      break;
  }
}

// Models 7 and 13 are not asked unless everyModel is set, as EditTitle() does. Storing and pasting
// pass false and so follow the model rule.
void MainListModel::AskSendUpdated(uint32_t kind, uint32_t number, bool everyModel) {
  if (!everyModel && (Model() == 7 || Model() == 13)) return;
  if (m_Ui.AskYesNo(kMsgSendUpdated, TransferText(kMsgSendUpdated)))
    m_Doc.Transfers().SendToScales(kind, number);
}

// --- labels ------------------------------------------------------------------------------

void MainListModel::NewLabel() {
  const uint32_t first = Gen().m_FirstLabelNo;
  const uint32_t last = first + Gen().m_MaxLabels - 1;
  // The range may start at 0, and the fallback proposal can be 0 as well. The test below rejects
  // it, because subtracting 1 from an unsigned 0 would give a huge index.
  auto chosen = m_Ui.SpecifyLabelNumber(ProposedLabelNumber(false), first, last);
  if (!chosen || *chosen < 1) return;
  m_Doc.OpenLabel(*chosen - 1);
  // OpenLabel() creates the label when the slot is empty, so the new row exists only after this
  // refresh and can be selected after it.
  Refresh();
  SelectNumber(*chosen);
}

void MainListModel::PasteLabel() {
  // Label number 0 cannot hold a label: counting starts at 1 then.
  const uint32_t first = std::max<uint32_t>(1, Gen().m_FirstLabelNo);
  const uint32_t last = first + Gen().m_MaxLabels - 1;
  auto chosen = m_Ui.SpecifyLabelNumber(ProposedLabelNumber(true), first, last);
  if (!chosen || *chosen < 1) return;
  const size_t index = *chosen - 1;
  if (index < m_Doc.LabelSlotCount() && m_Doc.LabelAt(index)) {
    if (!m_Ui.AskOkCancel(kStrOverwriteLabelSlot, TransferText(kStrOverwriteLabelSlot))) return;
    // Runs the full deletion, including the transfer call for the scale on models other than 7 and
    // 13, so the slot is empty when the paste follows.
    DeleteLabel(index);
  }
  m_Doc.PasteLabel(index);
  Refresh();
  SelectNumber(*chosen);
}

// Takes a slot index, while the transfer call needs the label number: index 4 is sent as the range
// 5 to 5. Models 7 and 13 are left out of that call.
void MainListModel::DeleteLabel(size_t index) {
  m_Doc.DeleteLabel(index);
  Refresh();
  if (Model() != 7 && Model() != 13)
    m_Doc.Transfers().DeleteOnScaleAlso(31, static_cast<uint32_t>(index + 1),
                                        static_cast<uint32_t>(index + 1));
  m_Doc.SetModified();
}

// --- logos --------------------------------------------------------------------------------

bool MainListModel::StoreLogo(uint32_t number, const std::string& name,
                              const labelmodel::CDib& dib) {
  auto* logos = Table(32);
  if (!logos) return false;
  auto rec =
      std::make_unique<labelmodel::CLogoRec>(dib.GetLength() + labelmodel::CLogoRec::kImageOffset);
  if (!rec->SetBitmap(dib, false)) {
    // The logo in place is kept.
    Say(kMsgLogoTooLarge);
    return false;
  }
  rec->SetName(Cut(name, kMaxNameChars));
  // Read before the move below, after which rec is null and could no longer be asked for its size.
  const uint32_t used = rec->GetUsedSize();
  if (logos->KeyExists(number)) logos->DeleteKey(number);
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  if (!logos->AddRecord(number, used, base)) return false;
  Refresh();
  SelectNumber(number);
  m_Doc.SetModified();
  m_Doc.RebuildLogoMap();
  AskSendUpdated(32, number, false);
  return true;
}

void MainListModel::NewLogo() {
  auto* logos = Table(32);
  uint32_t number = FreeLogoNumber();
  // FreeLogoNumber() can run past the last key when all numbers are taken. The command then ends
  // before any dialog is shown.
  if (!logos || number > logos->GetMaxKey()) return;
  std::string name;
  // The dialog may change number and name. A number that already has a logo is accepted here, and
  // StoreLogo() replaces that record.
  if (!m_Ui.SpecifyLogo(number, name, logos->GetMinKey(), logos->GetMaxKey())) return;
  auto path = m_Ui.ChooseOpenBitmap();
  if (!path) return;
  labelmodel::CDib dib;
  if (!dib.Read(*path)) {
    Say(kStrErrorOpeningFile);
    return;
  }
  if (uint32_t refused = CheckLogoBitmap(dib)) {
    Say(refused);
    return;
  }
  StoreLogo(number, name, dib);
}

void MainListModel::PasteLogo() {
  auto dib = m_Ui.GetBitmap();
  if (!dib) return;
  // The bitmap is checked before the number is asked for, so a refused one costs the user no
  // dialog. NewLogo() asks for the number first, then the file.
  if (uint32_t refused = CheckLogoBitmap(*dib)) {
    Say(refused);
    return;
  }
  auto* logos = Table(32);
  uint32_t number = FreeLogoNumber();
  if (!logos || number > logos->GetMaxKey()) return;
  std::string name;
  if (!m_Ui.SpecifyLogo(number, name, logos->GetMinKey(), logos->GetMaxKey())) return;
  StoreLogo(number, name, *dib);
}

void MainListModel::EditLogoName() {
  const auto number = SelectedNumber();
  auto* logos = Table(32);
  auto* rec =
      number && logos ? dynamic_cast<labelmodel::CLogoRec*>(logos->GetRecord(*number)) : nullptr;
  if (!rec) return;
  std::string name = rec->GetName();
  // The dialog edits a copy of the name, so cancelling leaves the record as it was.
  if (!m_Ui.ShowLogo(*rec, name)) return;
  rec->SetName(Cut(name, kMaxNameChars));
  // The size is computed again after SetName() and handed over with the record, so it describes
  // the record as it now stands.
  logos->UpdateRecord(rec, rec->GetUsedSize());
  Refresh();
  m_Doc.SetModified();
  m_Doc.RebuildLogoMap();
}

void MainListModel::SaveLogoBmp() {
  const auto number = SelectedNumber();
  auto* logos = Table(32);
  auto* rec =
      number && logos ? dynamic_cast<labelmodel::CLogoRec*>(logos->GetRecord(*number)) : nullptr;
  if (!rec) return;
  auto path = m_Ui.ChooseSaveBitmap();
  if (!path) return;
  labelmodel::CDib dib;
  const std::vector<uint8_t> image = rec->GetImage();
  // The image is first read into a CDib and then written. A failure in either step gives the same
  // message.
  if (!dib.ReadData(image) || !dib.Write(*path)) Say(kStrErrorOpeningFile);
}

// Outside the 9, 10, 11, 13, 15 group the number keeps a record, so it stays in the list under the
// filler name and LogoCount() still includes it.
void MainListModel::DeleteLogo(uint32_t number) {
  auto* logos = dynamic_cast<labelmodel::CLogoTb*>(Table(32));
  if (!logos) return;
  logos->DeleteKey(number);
  const uint16_t model = Model();
  if (!labelmodel::IsModel9_10_11_13_15(model)) {
    // The scales of these models keep every number: a filler holds its place.
    const labelmodel::CDib& filler = logos->Filler();
    auto rec = std::make_unique<labelmodel::CLogoRec>(filler.GetLength() +
                                                      labelmodel::CLogoRec::kImageOffset);
    if (rec->SetBitmap(filler, false)) {
      rec->SetName(TransferText(kStrFillerName));
      const uint32_t used = rec->GetUsedSize();
      std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
      logos->AddRecord(number, used, base);
    }
  }
  Refresh();
  // Model 9 goes on to the deletion call for the scale. The other models of the group get only a
  // message, and only with scale type 101.
  if (model == 9)
    m_Doc.Transfers().DeleteOnScaleAlso(32, number, number);
  else if ((model == 10 || model == 11 || model == 13 || model == 15) && Gen().m_ScaleType == 101)
    Say(kMsgLogoStaysInScale);
  m_Doc.SetModified();
  m_Doc.RebuildLogoMap();
}

// --- titles -------------------------------------------------------------------------------

void MainListModel::EditTitle(uint32_t number) {
  auto* titles = dynamic_cast<recorddb::CFieldTitleTb*>(Table(36));
  if (!titles || number == 0) return;
  TitleEdit edit;
  edit.number = number;
  edit.attribute = DefaultTitleAttribute();
  if (auto* rec = dynamic_cast<recorddb::CFieldTitleRec*>(titles->GetRecord(number))) {
    edit.text = rec->Title();
    edit.attribute = rec->Attribute();
  }
  if (!m_Ui.EditFieldTitle(edit)) return;
  edit.text = Cut(edit.text, recorddb::CFieldTitleRec::kWireMax);
  // Looked up again because the dialog may have changed the number. Replacing is confirmed only
  // for a number other than the one opened, since editing a title in place is what the user asked
  // for.
  auto* target = dynamic_cast<recorddb::CFieldTitleRec*>(titles->GetRecord(edit.number));
  if (target && edit.number != number &&
      !m_Ui.AskOkCancel(kMsgTitleExists, TransferText(kMsgTitleExists)))
    return;
  if (target) {
    target->SetTitle(edit.text);
    target->SetAttribute(edit.attribute);
    titles->UpdateRecord(target, recorddb::CFieldTitleRec::kDataSize);
  } else {
    auto rec = std::make_unique<recorddb::CFieldTitleRec>();
    rec->SetTitle(edit.text);
    rec->SetAttribute(edit.attribute);
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    if (!titles->AddRecord(edit.number, recorddb::CFieldTitleRec::kDataSize, base)) return;
  }
  // The record is already stored at this point, so a Yes sends the new text.
  AskSendUpdated(36, edit.number, true);
  Refresh();
  SelectNumber(edit.number);
  m_Doc.RebuildTitleMap();
  m_Doc.SetModified();
  m_Doc.UpdateOtherViews();
}

void MainListModel::NewTitle() {
  if (uint32_t n = FreeTitleNumber()) EditTitle(n);
}

void MainListModel::ImportTitles() {
  if (!m_Doc.Transfers().OnImportTitles()) return;
  Refresh();
  m_Doc.RebuildTitleMap();
  m_Doc.SetModified();
  // Asked directly instead of through AskSendUpdated(), so the question comes for every model, and
  // number 0 sends the whole title table.
  if (m_Ui.AskYesNo(kMsgSendUpdated, TransferText(kMsgSendUpdated)))
    m_Doc.Transfers().SendToScales(36, 0);
}

void MainListModel::PasteTitle() {
  auto* titles = dynamic_cast<recorddb::CFieldTitleTb*>(Table(36));
  if (!titles) return;
  // A title is one line: a text of several lines gives its first.
  std::string text = m_Ui.GetText();
  // Without a line break the search gives npos and the whole text is kept. "Milk\r\nFresh" becomes
  // "Milk", and a text that starts with a line break becomes empty and is not pasted.
  text = text.substr(0, text.find_first_of("\r\n"));
  if (text.empty()) return;
  // The selected title is the proposed target, and a free number is used only without a selection.
  // Keeping the proposal overwrites the selected title with no further question.
  const uint32_t proposed = SelectedNumber().value_or(FreeTitleNumber());
  if (proposed == 0) return;
  TitleEdit edit;
  edit.text = Cut(text, recorddb::CFieldTitleRec::kWireMax);
  edit.number = proposed;
  edit.attribute = DefaultTitleAttribute();
  if (!m_Ui.EditFieldTitle(edit)) return;
  // Cut again because the user can lengthen the text in the dialog.
  edit.text = Cut(edit.text, recorddb::CFieldTitleRec::kWireMax);
  if (auto* rec = dynamic_cast<recorddb::CFieldTitleRec*>(titles->GetRecord(edit.number))) {
    if (edit.number != proposed &&
        !m_Ui.AskOkCancel(kMsgTitleExists, TransferText(kMsgTitleExists)))
      return;
    rec->SetTitle(edit.text);
    rec->SetAttribute(edit.attribute);
    titles->UpdateRecord(rec, recorddb::CFieldTitleRec::kDataSize);
  } else {
    auto made = std::make_unique<recorddb::CFieldTitleRec>();
    made->SetTitle(edit.text);
    made->SetAttribute(edit.attribute);
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(made);
    if (!titles->AddRecord(edit.number, recorddb::CFieldTitleRec::kDataSize, base)) return;
  }
  AskSendUpdated(36, edit.number, false);
  Refresh();
  SelectNumber(edit.number);
  m_Doc.RebuildTitleMap();
  m_Doc.SetModified();
}

void MainListModel::DeleteTitle(uint32_t number) {
  auto* titles = Table(36);
  // If DeleteKey() reports failure, nothing else happens: no refresh, no scale call and no
  // modified mark.
  if (!titles || !titles->DeleteKey(number)) return;
  Refresh();
  if (Model() != 7 && Model() != 13) m_Doc.Transfers().DeleteOnScaleAlso(36, number, number);
  m_Doc.SetModified();
  m_Doc.RebuildTitleMap();
}

// --- clipboard and delete -------------------------------------------------------------------

void MainListModel::Copy() {
  const auto number = SelectedNumber();
  if (!number) return;
  switch (m_Mode) {
    case ListMode::Labels:
      m_Doc.CopyLabel(*number - 1);
      break;
    case ListMode::Logos: {
      auto* rec =
          dynamic_cast<labelmodel::CLogoRec*>(Table(32) ? Table(32)->GetRecord(*number) : nullptr);
      labelmodel::CDib dib;
      // The clipboard is left as it was when the record is absent or its image cannot be read; an
      // empty title below is treated the same way.
      if (rec && dib.ReadData(rec->GetImage())) m_Ui.PutBitmap(dib);
      break;
    }
    case ListMode::Titles: {
      auto* rec = dynamic_cast<recorddb::CFieldTitleRec*>(Table(36) ? Table(36)->GetRecord(*number)
                                                                    : nullptr);
      if (rec && !rec->Title().empty()) m_Ui.PutText(rec->Title());
      break;
    }
  }
}

void MainListModel::Paste() {
  switch (m_Mode) {
    case ListMode::Labels:
      PasteLabel();
      break;
    case ListMode::Logos:
      PasteLogo();
      break;
    case ListMode::Titles:
      PasteTitle();
      break;
  }
}

void MainListModel::DeleteSelected() {
  const auto number = SelectedNumber();
  if (!number) return;
  switch (m_Mode) {
    case ListMode::Labels:
      DeleteLabel(*number - 1);
      break;
    case ListMode::Logos:
      DeleteLogo(*number);
      break;
    case ListMode::Titles:
      DeleteTitle(*number);
      break;
  }
}

// --- context menu -----------------------------------------------------------------------------

std::vector<ContextItem> MainListModel::ContextMenu() const {
  const bool sel = HasSelection();
  std::vector<ContextItem> items;
  const uint16_t model = Model();
  switch (m_Mode) {
    case ListMode::Labels: {
      items = {{kCut, "Cu&t", sel},
               {kCopy, "&Copy", sel},
               {kPaste, "&Paste"},
               {kNewLabel, "&New..."},
               {kEditLabel, "&Edit...", sel},
               {kDelete, "&Delete", sel},
               {kLabelProperties, "P&roperties...", sel}};
      const bool paste = m_Doc.CanPasteLabel();
      const bool full = LabelCount() >= Gen().m_MaxLabels;
      std::erase_if(items, [&](const ContextItem& i) {
        return (i.id == kPaste && !paste) || (i.id == kNewLabel && full);
      });
      break;
    }
    case ListMode::Logos: {
      items = {{kCut, "Cu&t", sel},
               {kCopy, "&Copy", sel},
               {kPaste, "&Paste"},
               {kNewLogo, "&New..."},
               {kEditLogoName, "&Edit Name...", sel},
               {kDelete, "&Delete", sel},
               {kSaveLogoBmp, "&Save As BMP", sel}};
      const bool bitmap = m_Ui.HasBitmap();
      bool noPaste = !bitmap, noNew = false;
      if (labelmodel::IsModel9_11_13(model)) {
        // More than 997 is the same limit as kMaxLogoCount in IsEnabled(): the 998th logo can
        // still be added, a 999th cannot.
        noPaste = !bitmap || LogoCount() > 997;
        noNew = LogoCount() > 997;
      } else if (auto* t = Table(32)) {
        noNew = LogoCount() >= uint64_t{t->GetMaxKey()} - t->GetMinKey() + 1;
      }
      std::erase_if(items, [&](const ContextItem& i) {
        return (i.id == kPaste && noPaste) || (i.id == kNewLogo && noNew);
      });
      break;
    }
    case ListMode::Titles: {
      items = {{kCut, "Cu&t", sel},
               {kCopy, "&Copy", sel},
               {kPaste, "&Paste"},
               {kNewTitle, "&New..."},
               {kEditTitle, "&Edit Title...", sel},
               {kDelete, "&Delete", sel}};
      auto* t = dynamic_cast<recorddb::CFieldTitleTb*>(Table(36));
      // The exact opposite of the New Title rule in IsEnabled(). The two must change together, or
      // the menu would offer an entry that Execute() refuses.
      const bool noNew = !t || int64_t{t->GetMaxTitleNo()} - t->GetMinKey() < int64_t(TitleCount());
      const bool noPaste = !m_Ui.HasText();
      std::erase_if(items, [&](const ContextItem& i) {
        return (i.id == kPaste && noPaste) || (i.id == kNewTitle && noNew);
      });
      break;
    }
  }
  return items;
}

}  // namespace labeleditor
