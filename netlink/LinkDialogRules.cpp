/*
 * Holds the decisions behind the dialogs for links, scale choice, receive options and status,
 * apart from the windows themselves. LinksEditModel asks its questions through ui_ and changes the
 * list, while the free functions work on the list or values handed to them. A link made here has
 * one scale with the same id as the link, and the status functions depend on that when they look
 * up a link's scale.
 */
#include "netlink/LinkDialogRules.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "netlink/NetLinkTexts.h"
#include "recorddb/PathUtil.h"

namespace netlink {

std::string LinkDialogMessage(uint32_t id) {
  switch (id) {
    case 62062:
      return "Maximum number of Comms links exceeded!";
    case 62063:
      return "This will delete the selected communications link\nOK to proceed?";
    case 62067:
      return "No receive data selected.\nClick [Cancel] if you wish to cancel receiving data from the scale.";
    case 62075:
      return "The specified IP address is already used by another scale.\nPlease specify a different IP address.";
    case 62084:
      return "Warning: You have selected to receive label formats but not label titles. This could corrupt the "
             "label format data if the title data in Quillet does not match the scales.\nAre you sure you wish "
             "to continue?";
    // An unknown id gives an empty text rather than an error.
    default:
      return {};
  }
}

const std::vector<ScaleModelChoice>& ScaleModelChoices() {
  // ScaleModelIndex returns positions in this table, so reordering it changes those indexes. Each
  // entry is name, model code and port.
  static const std::vector<ScaleModelChoice> kChoices = {
      {"KV-620", 10, 4031},          {"Ruvo/Pelk-81/Tarrow-81", 9, 5041}, {"ZentaQZ", 6, 50021},
      {"KV-620(QZ)", 8, 50031},      {"Mabry-84 (China)", 14, 7061},      {"Lisk-67 alpha", 11, 6051},
      {"Mabry-84", 15, 7061},
  };
  return kChoices;
}

int ScaleModelIndex(uint16_t model) {
  const auto& c = ScaleModelChoices();
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i].model == model) return static_cast<int>(i);
  return -1;
}

uint16_t PortForModel(uint16_t model) {
  const int i = ScaleModelIndex(model);
  // Model 6 is at index 2 and gives 50021; a model not in the table, such as 7, gives 4031.
  return i < 0 ? 4031 : ScaleModelChoices()[static_cast<size_t>(i)].port;
}

uint16_t NextLinkId(const CIdEnqLinkList& list) {
  uint32_t highest = 0;
  for (const auto& l : list.m_Links) highest = std::max<uint32_t>(highest, l->m_LinkId);
  // Counting on from the highest id leaves gaps alone: 3 and 7 give 8. Only when 65535 is taken is
  // the lowest free id searched for, so 1, 2 and 65535 give 3.
  if (highest < 65535) return static_cast<uint16_t>(highest + 1);
  std::set<uint16_t> used;
  for (const auto& l : list.m_Links) used.insert(l->m_LinkId);
  // The counter is wider than an id because a 16-bit one would wrap to 0 and never end the loop.
  for (uint32_t id = 1; id <= 65535; ++id)
    if (!used.count(static_cast<uint16_t>(id))) return static_cast<uint16_t>(id);
  // 0 means that every id is taken; LinksEditModel::Add treats it like a full list.
  return 0;
}

bool IpAddressInUse(const CIdEnqLinkList& list, const CIdEnqLink* self, const uint16_t ip[4]) {
  for (const auto& l : list.m_Links)
    if (l.get() != self && l->IsSameIpAddress(ip)) return true;
  return false;
}

uint16_t PreselectedModel(const CIdEnqLinkList& list, uint16_t generalModel) {
  if (!list.m_Links.empty() && !list.m_Links.front()->m_Scales.empty())
    return list.m_Links.front()->m_Scales.front()->m_ModelCode;
  return generalModel;
}

std::unique_ptr<CHalvexLink> MakeNewLink(uint16_t id, uint16_t model, const uint16_t ip[4],
                                         const std::filesystem::path& folder) {
  auto link = std::make_unique<CHalvexLink>();
  // Four parts of up to five digits, three dots and the end mark need 24 characters, so the name
  // always fits.
  char name[32];
  std::snprintf(name, sizeof name, "%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
  link->m_LinkId = id;
  link->m_Name = name;
  link->m_Enabled = true;
  link->m_LogOn = true;
  link->m_LogPath = (folder / (std::string(name) + ".txt")).string();
  // Parts above 255 are stored as 255.
  for (int i = 0; i < 4; ++i) link->m_IpAddress[i] = std::min<uint16_t>(ip[i], 255);
  link->m_Port = PortForModel(model);
  auto scale = std::make_unique<CLinkScale>();
  // StatusRows, TestStatusRows and EnableStatusRows find the scale by the link's id, so the two
  // must be equal.
  scale->m_ScaleId = id;
  scale->m_Name = name;
  scale->m_Enabled = true;
  scale->m_ModelCode = model;
  link->m_Scales.push_back(std::move(scale));
  return link;
}

// --- LinksEditModel -------------------------------------------------------------------------

std::string LinksEditModel::LineText(size_t index) const {
  return index < list_.m_Links.size() ? list_.m_Links[index]->GetListText() : std::string();
}

// Repeats the dialog until it is cancelled or the address is free. The dialog works on the link
// passed in, so after a cancel that link may hold a clashing address and the caller must restore
// or discard it.
bool LinksEditModel::RunSettings(CHalvexLink& link) {
  for (;;) {
    if (!link.EditSettings(ui_.SettingsPrompt())) return false;
    if (!IpAddressInUse(list_, &link, link.GetIpAddress())) return true;
    ui_.Message(62075);
  }
}

std::optional<size_t> LinksEditModel::Add() {
  if (list_.m_Links.size() >= kMaxLinks) {
    ui_.Message(62062);
    return std::nullopt;
  }
  const uint16_t id = NextLinkId(list_);
  if (id == 0) {
    ui_.Message(62062);
    return std::nullopt;
  }
  const auto choice = ui_.SpecifyNewScale(PreselectedModel(list_, generalModel_));
  if (!choice) return std::nullopt;
  std::unique_ptr<CHalvexLink> link = MakeNewLink(id, choice->model, choice->ip, folder_);
  // The new link is not in the list yet, so a cancel simply destroys it.
  if (!RunSettings(*link)) return std::nullopt;
  list_.Add(std::move(link));
  changed_ = true;
  return list_.m_Links.size() - 1;
}

bool LinksEditModel::Edit(size_t index) {
  if (index >= list_.m_Links.size()) return false;
  CIdEnqLink& link = *list_.m_Links[index];
  // The settings are edited on a copy so that a clash shown again and then
  // cancelled leaves the link as it was.
  auto* halvex = dynamic_cast<CHalvexLink*>(&link);
  // Other kinds of link are kept in the list but cannot be edited here.
  if (halvex == nullptr) return false;
  // Taken before RunSettings, which changes the listed link directly; on cancel these values are
  // what puts it back.
  const HalvexLinkSettings before = halvex->GetSettings();
  const bool hadScale = !halvex->m_Scales.empty();
  const uint16_t edited = halvex->m_Edited;
  if (!RunSettings(*halvex)) {
    halvex->TakeSettings(before);
    halvex->m_Edited = edited;
    // Scales on a link that had none before came from the cancelled dialog, so they are removed
    // too.
    if (!hadScale) halvex->DeleteScales();
    return false;
  }
  changed_ = true;
  return true;
}

std::optional<size_t> LinksEditModel::Delete(size_t index, bool* deleted) {
  if (deleted) *deleted = false;
  if (index >= list_.m_Links.size()) return std::nullopt;
  // Declining returns the same index as a selection to keep, so only the deleted flag tells it
  // from a deletion.
  if (!ui_.AskOkCancel(62063)) return index;
  list_.m_Links.erase(list_.m_Links.begin() + static_cast<std::ptrdiff_t>(index));
  changed_ = true;
  if (deleted) *deleted = true;
  if (list_.m_Links.empty()) return std::nullopt;
  // The selection moves to the link that took the place, or to the new last one: deleting index 2
  // of three links gives min(2, 1) = 1.
  return std::min(index, list_.m_Links.size() - 1);
}

// --- Select Scale ------------------------------------------------------------------------------

std::vector<ScaleLine> SelectScaleLines(const CIdEnqLinkList& list, bool allAllowed, uint16_t generalModel) {
  std::vector<ScaleLine> lines;
  // Id 0 is what SelectScales takes as "all" when that choice is allowed.
  if (allAllowed) lines.push_back({"All Scales", 0});
  for (const auto& l : list.m_Links)
    for (const auto& s : l->m_Scales)
      if (s->m_Enabled && s->IsModelCompatible(generalModel)) lines.push_back({s->m_Name, s->m_ScaleId});
  return lines;
}

// --- Recieve Data from Scale --------------------------------------------------------------------

bool ModelHasNoTitles(uint16_t model) { return model == 9 || model == 11 || model == 13; }

ReceiveEnables ApplyReceiveRules(ReceiveOptions& o, uint16_t model) {
  const bool titlesAllowed = !ModelHasNoTitles(model);
  // Changes the caller's options and must come before the title fields are worked out: with model
  // 9 a ticked titles option is cleared, so allTitles and titleNo come out false as well.
  if (!titlesAllowed) o.titles = false;
  ReceiveEnables e{};
  e.allFormats = o.formats;
  // The single number can be entered only while its kind is chosen and "all" is not.
  e.formatNo = o.formats && !o.allFormats;
  e.allLogos = o.logos;
  e.logoNo = o.logos && !o.allLogos;
  e.titles = titlesAllowed;
  e.allTitles = o.titles;
  e.titleNo = o.titles && !o.allTitles;
  return e;
}

NumberRange FormatNumberRange(uint16_t firstLabelNumber, uint16_t maxLabels) {
  const uint32_t first = firstLabelNumber;
  // The last number is included: first 100 with 50 labels gives 100 to 149. A count of 0 gives
  // just the first number, where subtracting 1 would end the range before it starts. In 32 bits
  // the sum cannot overflow.
  const uint32_t last = maxLabels == 0 ? first : first + maxLabels - 1;
  return {first, last};
}

ReceiveCheck CheckReceiveOptions(const ReceiveOptions& o, uint16_t model) {
  if (!o.formats && !o.logos && !o.titles) return ReceiveCheck::NothingSelected;
  // The question is left out for models without titles, where the operator could not have chosen
  // them.
  if (o.formats && !o.titles && !ModelHasNoTitles(model)) return ReceiveCheck::AskFormatsWithoutTitles;
  return ReceiveCheck::Ok;
}

// --- FTP folder -----------------------------------------------------------------------------------

std::string FolderOfFile(const std::string& file) {
  std::string folder = recorddb::PathFolder(file);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// --- Scale Communications Status -------------------------------------------------------------------

std::vector<StatusRow> StatusRows(const CIdEnqLinkList& list) {
  std::vector<StatusRow> rows;
  for (size_t i = 0; i < list.m_Links.size(); ++i) {
    const CIdEnqLink& l = *list.m_Links[i];
    const CLinkScale* scale = l.FindScale(l.m_LinkId);
    if (scale == nullptr) continue;
    // The row keeps the link's position in the list, because links without a matching scale are
    // skipped and row numbers then differ from link numbers.
    rows.push_back({i, l.m_Name, l.m_Enabled, l.m_Enabled && scale->m_Connected});
  }
  return rows;
}

uint32_t TestStatusRows(CIdEnqLinkList& list, const std::vector<StatusRow>& rows, NetLinkDocument* doc) {
  std::vector<CScaleDef> targets;
  std::vector<CIdEnqLink*> wereDisabled;
  for (const StatusRow& r : rows) {
    // Rows may be older than the list, so an index past its end is skipped.
    if (r.linkIndex >= list.m_Links.size()) continue;
    CIdEnqLink& l = *list.m_Links[r.linkIndex];
    CLinkScale* scale = l.FindScale(l.m_LinkId);
    if (scale == nullptr) continue;
    // Noted before the flag is set, and only for a link that is off, so a link named by two rows
    // is remembered once.
    if (!l.m_Enabled) wereDisabled.push_back(&l);
    l.m_Enabled = true;
    // AssignTargetScales skips disabled links and scales, so both flags must be on for the test to
    // reach this scale.
    scale->m_Enabled = true;
    targets.emplace_back(l.m_LinkId, scale->m_ScaleId);
  }
  const uint32_t result = list.Test(&targets, doc);
  // Test returns only after its workers have been joined, so the links can be switched off again
  // here.
  for (CIdEnqLink* l : wereDisabled) l->m_Enabled = false;
  return result;
}

void EnableStatusRows(CIdEnqLinkList& list, const std::vector<StatusRow>& rows, bool enable) {
  for (const StatusRow& r : rows) {
    if (r.linkIndex >= list.m_Links.size()) continue;
    CIdEnqLink& l = *list.m_Links[r.linkIndex];
    l.m_Enabled = enable;
    // Link and scale are switched together because a job needs both enabled; a link without a
    // matching scale still has its own flag set.
    if (CLinkScale* scale = l.FindScale(l.m_LinkId)) scale->m_Enabled = enable;
  }
}

}  // namespace netlink
