#pragma once
// Forward declarations of the shared table classes under the data manager's
// names, for headers that only pass them by reference.
namespace scaletables {
class CPluRec;
class CStoreRec;
class CScaleSettings;
class ISettingsSource;
}  // namespace scaletables

namespace datamanager {
using scaletables::CPluRec;
using scaletables::CStoreRec;
using scaletables::CScaleSettings;
using scaletables::ISettingsSource;
}  // namespace datamanager
