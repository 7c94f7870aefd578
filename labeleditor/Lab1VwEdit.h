#pragma once
// The label editing view without its window: the layout of one label at its
// zoom (view units are pixels of the scrollable area, client units the same
// less the scroll position), which fields show, selecting, dragging and
// resizing through the tracker, drawing a band with an insert tool, the keys
// and Tab order, and the view's commands with their undo ring. The window
// forwards mouse, keys and commands here and paints what this reports.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "labeleditor/EditViewHost.h"
#include "labeleditor/FieldTracker.h"
#include "labeleditor/LabelUndoRing.h"
#include "labelmodel/DrawSink.h"

namespace labelmodel {
class CPrintObj;
class CTovLabel;
}  // namespace labelmodel

namespace labeleditor {

using labelmodel::CPrintObj;
using labelmodel::CTovLabel;
using labelmodel::Size;

// Command ids of the editing view.
enum EditCommand : uint32_t {
  kCmdZoom = 32773,
  kCmdGrid = 32774,
  kCmdDelete = 32771,
  kCmdEditProperties = 32772,
  kCmdToFront = 32778,
  kCmdDefaultSize = 32789,
  kCmdInsertTitle = 32791,
  kCmdInsertText = 32792,
  kCmdInsertNumeric = 32793,
  kCmdInsertLineBox = 32794,
  kCmdInsertImage = 32795,
  kCmdInsertBarCode = 32796,
  kCmdInsertDate = 32798,
  kCmdInsertTime = 32799,
  kCmdSend = 32800,
  kCmdInsertRegCode = 32801,
  kCmdInsertGraph = 32802,
  kCmdInsertUserDefined = 32803,
  kCmdPageLeft = 32806,
  kCmdPageRight = 32807,
  kCmdNextField = 32808,
  kCmdPrevField = 32809,
  kCmdDisable = 32817,
  kCmdEditDisabled = 32818,
  kCmdSubLabelAll = 32823,
  kCmdSubLabelDefine = 32831,
  kCmdDump = 32835,
  kCmdToBack = 32836,
  kCmdSendButton = 32856,
  kCmdFieldTitles = 32859,
  kCmdUnitList = 59410,
  kCmdCopy = 57634,
  kCmdCut = 57635,
  kCmdPaste = 57637,
  kCmdUndo = 57643,
  kCmdRedo = 57644,
};
// Context-menu entry ids: group base + listed field 0..9.
enum ContextGroup : uint32_t {
  kCtxCut = 1154,
  kCtxCopy = 1174,
  kCtxEdit = 1194,
  kCtxDelete = 1214,
  kCtxDisable = 1234,
};
constexpr int kContextMaxFields = 10;

// Sub-label n (1..8) of its command id, 0 for another id.
int SubLabelOfCommand(uint32_t id);
uint32_t SubLabelCommand(int n);
// Field kind of an insert command, -1 for another id.
int InsertKindOfCommand(uint32_t id);

enum class EditKey { Enter, Escape, Space, PageUp, PageDown, Left, Right, Up, Down, Delete, Other };

struct ContextMenu {
  bool multi = false;
  // One entry per listed field (at most ten): its print-ID name, empty when
  // the field's definition is not found (it then has no entries).
  std::vector<std::string> names;
  std::vector<bool> hasEntry;
};

class CLab1VwEdit {
 public:
  static constexpr int kCaptionMargin = 23;
  static constexpr const char* kReadyText = "For Help, press F1";

  explicit CLab1VwEdit(EditViewHost& host);

  // The label (owned by the document) at its index; lays out, fits every
  // field and shows the selected one.
  void OnInitialUpdate(CTovLabel* label, int labelIndex);
  CTovLabel* GetLabel() const { return m_pLabel; }
  int LabelIndex() const { return m_LabelIndex; }

  // --- geometry ---
  int ZoomScale(int value, bool horizontal) const;
  void CalcLayout();
  void UpdateScrollSizes();
  Size TotalSize() const;
  const Rect& Outline() const { return m_Outline; }
  const Rect& StoreNameArea() const { return m_StoreArea; }
  const Rect& Extent() const { return m_Extent; }
  const Rect& BitmapRect() const { return m_BitmapRect; }
  bool HasStoreNameArea() const;
  // The grid dots of the clip (view units), empty when the grid is off.
  std::vector<Point> GridDots(const Rect& clip) const;
  // The printer's window extent that fits the whole scroll size.
  static Size PrintWindowExtent(int horzRes, int vertRes, Size total);

  // --- fields ---
  bool IsFieldVisible(const CPrintObj& f) const;
  CPrintObj* SelectAtPoint(Point view);
  void SelectField(CPrintObj* f);
  void ShowSelected(CPrintObj& f);
  void DeselectField(CPrintObj& f);
  void ResetSelection();
  const Rect& SelectionRect() const { return m_SelRect; }
  CFieldTracker& Tracker() { return m_Tracker; }
  const CFieldTracker& Tracker() const { return m_Tracker; }
  std::string StatusText() const;
  void UpdateStatusText();
  void ResetStatusText();
  void SelectNextField();
  void SelectPreviousField();
  void SelectNextAtPoint();
  void ScrollIntoView(const CPrintObj& f);
  Point LastClick() const { return m_LastClick; }

  // --- mouse and keys (client units) ---
  void OnLButtonDown(Point client);
  void OnMouseMove(Point client);
  void OnLButtonUp(Point client);
  void OnLButtonDblClk(Point client);
  bool IsDragging() const { return m_Tracker.IsTracking(); }
  bool BandActive() const { return m_BandActive; }
  const Rect& Band() const { return m_Band; }
  // False when the key is left to default processing.
  bool OnKeyDown(EditKey key, int repeat);
  void OnScrolled();

  // --- commands ---
  bool OnCommand(uint32_t id);
  bool IsCommandEnabled(uint32_t id) const;
  bool IsCommandChecked(uint32_t id) const;
  // The menu text of the sub-label entries; empty for other ids.
  std::string CommandText(uint32_t id) const;

  void SaveUndoState();
  void OnEditUndo();
  void OnEditRedo();
  void ResetUndo() { m_Undo.Reset(); }
  const LabelUndoRing& Undo() const { return m_Undo; }
  void EditSelection();
  void InsertField(int kind);
  void InsertFromMenu(int kind);
  void DeleteSelected();
  void DisableSelected();
  const Rect& InsertPosition() const { return m_InsertPos; }
  void AdvanceInsertPosition();

  // Right press: selects, lists the fields under the point and gives the
  // menu to show. OnContextCommand runs an entry of it.
  ContextMenu PrepareContextMenu(Point client);
  bool OnContextCommand(uint32_t id);
  const std::vector<CPrintObj*>& FieldsUnderCursor() const { return m_UnderCursor; }
  // After the label changed outside the view (its properties, an undo):
  // lays it out again, scroll sizes, frame title and status included.
  void RelayoutAll();

 private:
  Point ToView(Point client) const;
  Rect ToClient(const Rect& view) const;
  Rect FieldViewRect(const CPrintObj& f) const;
  // What drawing the field may touch, in view units (its rectangle and the
  // overhang of a wide pen).
  Rect FieldPaintRect(const CPrintObj& f) const;
  void InvalidateField(const CPrintObj& f);
  void MoveSelected(int dx, int dy);
  void EndDrag();
  void SetTrackerFlags(const CPrintObj& f);
  void CopySelected(bool thenDelete);
  void Paste();
  void ToFrontOrBack(bool front);
  void DefaultSize();
  void SubLabelOnly(int n);
  void ZoomOrGrid(bool zoom);
  void FieldTitles();
  bool SomeFieldDisabled() const;

  EditViewHost& m_Host;
  CTovLabel* m_pLabel = nullptr;
  int m_LabelIndex = 0;
  Rect m_Extent, m_BitmapRect, m_Outline, m_StoreArea;
  Rect m_Band;
  bool m_BandActive = false;
  bool m_BandInOutline = false;
  Point m_BandStart;
  Rect m_InsertPos;
  Rect m_SelRect{-10, -10, -10, -10};
  CFieldTracker m_Tracker;
  CPrintObj* m_pDragged = nullptr;
  Point m_LastClick{-1, -1};
  LabelUndoRing m_Undo;
  std::vector<CPrintObj*> m_UnderCursor;
};

}  // namespace labeleditor
