#pragma once
// The rules of the network link dialogs, without windows: the scale models a
// link can serve with their ports, the next free link id, the IP address
// clash, a new link as "Communication Links" makes it, the editing of the
// link list, the scale chooser's lines, the receive options, the FTP
// folder's path and the rows of the communications status. The dialogs in
// netlink/ui are views over these.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "netlink/FtpFolder.h"
#include "netlink/HalvexLink.h"
#include "netlink/IdEnqLinkList.h"

namespace netlink {

// The texts of the messages these dialogs show (62062, 62063, 62067,
// 62075, 62084); empty for another id.
std::string LinkDialogMessage(uint32_t id);

// --- scale models --------------------------------------------------------------------

struct ScaleModelChoice {
  const char* text;
  uint16_t model;
  uint16_t port;
};
// The link settings' scale type list, in its order.
const std::vector<ScaleModelChoice>& ScaleModelChoices();
// The list index of a model code, -1 when the list has none.
int ScaleModelIndex(uint16_t model);
// The port a link of the model talks to (4031 for a model not in the list).
uint16_t PortForModel(uint16_t model);

// --- the link list -----------------------------------------------------------------------

inline constexpr size_t kMaxLinks = 999;

// One more than the highest link id in use (1 for an empty site); past
// 65535 the lowest free id from 1 on; 0 when every id is taken.
uint16_t NextLinkId(const CIdEnqLinkList& list);
// Whether another link than self already uses the address (127.0.0.1 never
// counts).
bool IpAddressInUse(const CIdEnqLinkList& list, const CIdEnqLink* self, const uint16_t ip[4]);
// The model a new link starts with: the first scale of the first link, else
// the general setup's.
uint16_t PreselectedModel(const CIdEnqLinkList& list, uint16_t generalModel);
// A new link as Add makes it: named after its address, enabled, log on into
// folder/<name>.txt, one enabled scale with the link's id and name and the
// model, the model's port.
std::unique_ptr<CHalvexLink> MakeNewLink(uint16_t id, uint16_t model, const uint16_t ip[4],
                                         const std::filesystem::path& folder);

// What the "Communication Links" dialog asks of the person.
class LinksEditUi {
 public:
  struct NewScale {
    uint16_t model = 6;
    uint16_t ip[4] = {0, 0, 0, 0};
  };
  virtual ~LinksEditUi() = default;
  // "Specify New Scale" with the model preselected; nullopt on Cancel.
  virtual std::optional<NewScale> SpecifyNewScale(uint16_t model) = 0;
  // The link's settings dialog ("Scales Comms Link (TCP/IP)").
  virtual LinkSettingsPrompt& SettingsPrompt() = 0;
  virtual void Message(uint32_t id) = 0;
  // OK/Cancel question; true on OK.
  virtual bool AskOkCancel(uint32_t id) = 0;
};

// Add, Edit and Delete of "Communication Links" on the list itself.
class LinksEditModel {
 public:
  LinksEditModel(CIdEnqLinkList& list, uint16_t generalModel, std::filesystem::path logFolder, LinksEditUi& ui)
      : list_(list), generalModel_(generalModel), folder_(std::move(logFolder)), ui_(ui) {}

  size_t size() const { return list_.m_Links.size(); }
  std::string LineText(size_t index) const;
  // The closing button: "Cancel" until the first change, then "Close".
  std::string CloseText() const { return changed_ ? "Close" : "Cancel"; }
  bool changed() const { return changed_; }

  // The index of the link added, or nullopt when nothing was added.
  std::optional<size_t> Add();
  bool Edit(size_t index);
  // After a delete, the row to select (nullopt: none left or not deleted).
  std::optional<size_t> Delete(size_t index, bool* deleted = nullptr);

 private:
  // Runs the settings prompt until Cancel (false) or an address no other
  // link uses (true).
  bool RunSettings(CHalvexLink& link);

  CIdEnqLinkList& list_;
  uint16_t generalModel_;
  std::filesystem::path folder_;
  LinksEditUi& ui_;
  bool changed_ = false;
};

// --- Select Scale ------------------------------------------------------------------------

struct ScaleLine {
  std::string text;
  uint16_t scaleId;
};
// "All Scales" (id 0) first when all may be chosen, then every enabled
// scale compatible with the general model, in link and scale order.
std::vector<ScaleLine> SelectScaleLines(const CIdEnqLinkList& list, bool allAllowed, uint16_t generalModel);

// --- Recieve Data from Scale ---------------------------------------------------------------

struct ReceiveOptions {
  bool formats = false, allFormats = false;
  bool logos = false, allLogos = false;
  bool titles = false, allTitles = false;
  uint32_t formatNo = 0, logoNo = 1, titleNo = 1;
};
struct ReceiveEnables {
  bool allFormats, formatNo;
  bool allLogos, logoNo;
  bool titles, allTitles, titleNo;
};
// Model codes 9, 11 and 13 receive no field titles.
bool ModelHasNoTitles(uint16_t model);
// Clears what the model cannot have; then the enabled state of each control.
ReceiveEnables ApplyReceiveRules(ReceiveOptions& o, uint16_t model);
struct NumberRange {
  uint32_t min, max;
};
NumberRange FormatNumberRange(uint16_t firstLabelNumber, uint16_t maxLabels);
inline constexpr NumberRange kLogoNumberRange{1, 50};
inline constexpr NumberRange kTitleNumberRange{1, 200};
enum class ReceiveCheck { Ok, NothingSelected /*62067*/, AskFormatsWithoutTitles /*62084*/ };
ReceiveCheck CheckReceiveOptions(const ReceiveOptions& o, uint16_t model);

// --- Specify FTP Folder Path --------------------------------------------------------------------

// The folder of a chosen file, without a trailing separator.
std::string FolderOfFile(const std::string& file);

// --- Scale Communications Status ---------------------------------------------------------------

struct StatusRow {
  size_t linkIndex;
  std::string name;
  bool enabled;
  bool connected;  // enabled and its scale connected
};
// One row per link that has a scale whose id is the link id, in list order.
std::vector<StatusRow> StatusRows(const CIdEnqLinkList& list);
// "Test Link" on the rows: their links and scales enabled, a test job on
// them, links that were disabled disabled again (scales stay enabled).
uint32_t TestStatusRows(CIdEnqLinkList& list, const std::vector<StatusRow>& rows, NetLinkDocument* doc);
// "Enable Link" / "Disable Link" on the rows' links and scales.
void EnableStatusRows(CIdEnqLinkList& list, const std::vector<StatusRow>& rows, bool enable);

}  // namespace netlink
