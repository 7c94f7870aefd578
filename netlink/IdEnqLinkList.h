#pragma once
// The label editor's TCP/IP site: the network links with their scales, and
// the one entry point for tests, sends and receives to networked scales. A
// job is prepared on every link, targets chosen, one worker per targeted
// link started under the modal progress dialog, and only after every worker
// has been joined are results read and received records handed to the
// document, on the calling thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/Archive.h"
#include "netlink/CommsProgressDialog.h"
#include "netlink/IdEnqLink.h"
#include "netlink/ScaleDef.h"

namespace netlink {

class CIdEnqLinkList;

// The "Select Scale" dialog: the chosen scale id (0 for "All Scales"), or
// nothing when cancelled.
class ScaleChooser {
 public:
  virtual ~ScaleChooser() = default;
  virtual std::optional<uint16_t> Choose(const CIdEnqLinkList& list, bool allAllowed) = 0;
};

// The "Communication Links" dialog on the list; true when it changed anything.
class LinksEditor {
 public:
  virtual ~LinksEditor() = default;
  virtual bool Edit(CIdEnqLinkList& list) = 0;
};

class CIdEnqLinkList : public framework::ArchiveObject {
 public:
  using DialogFactory = std::function<std::unique_ptr<CommsProgressDialog>()>;

  CIdEnqLinkList();
  ~CIdEnqLinkList() override;
  const char* ClassName() const override { return "CIdEnqLinkList"; }
  // Loading checks what it reads: a link id used twice is given a new one.
  void Serialize(framework::Archive& ar) override;

  uint32_t Test(const std::vector<CScaleDef>* targets, NetLinkDocument* doc);
  uint32_t Send(const std::vector<CScaleDef>* targets, NetLinkDocument* doc,
                const std::vector<SendItem>& items);
  uint32_t Receive(const std::vector<CScaleDef>* targets, NetLinkDocument* doc,
                   const std::vector<uint32_t>& numbers, uint16_t requestCode);

  // On OK the targets become the chosen scale (none for "All Scales" when
  // all may be chosen); on Cancel they are left as they were.
  bool SelectScales(std::vector<CScaleDef>& targets, bool allAllowed, ScaleChooser& chooser);
  bool EditLinks(LinksEditor& editor) { return editor.Edit(*this); }
  static void DeleteScaleDefs(std::vector<CScaleDef>& targets) { targets.clear(); }
  void DeleteAll() { m_Links.clear(); }
  CIdEnqLink* FindLink(uint16_t linkId, int* index = nullptr) const;
  CIdEnqLink* FindLinkOfScale(uint16_t scaleId) const;
  uint16_t GetLinkIdOfScale(uint16_t scaleId) const;
  bool HasSingleScale() const;
  uint32_t AssignTargetScales(const std::vector<CScaleDef>* targets, LinkProgressSink* sink,
                              bool allModels);
  uint32_t RunJobs(CommsProgressDialog& dialog);
  void StopAll();
  bool IsBusy() const { return m_Busy != 0; }

  // The general setup's model code, against which sends and receives choose
  // compatible scales.
  void SetGeneralModel(uint16_t model) { generalModel_ = model; }
  uint16_t GeneralModel() const { return generalModel_; }
  void SetDialogFactory(DialogFactory f) { dialogFactory_ = std::move(f); }
  void SetEnv(std::shared_ptr<const NetLinkEnv> env);
  void Add(std::unique_ptr<CIdEnqLink> link);

  std::vector<std::unique_ptr<CIdEnqLink>> m_Links;
  int m_Busy = 0;

 private:
  uint32_t RunJob(const std::vector<CScaleDef>* targets, bool allModels);
  void JoinAll();

  uint16_t generalModel_ = 6;
  DialogFactory dialogFactory_;
  std::shared_ptr<const NetLinkEnv> env_;
};

// Every class a site setup file may hold.
void RegisterSiteClasses(framework::ClassRegistry& registry);

}  // namespace netlink
