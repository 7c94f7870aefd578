#pragma once
// What a document offers a link session: the next record to send and a place
// for each record received. Both calls come on the user-interface thread,
// from the progress dialog's handlers, while the worker waits.
#include <cstdint>
#include <vector>

namespace linkprotocol {

class CLinkDataProvider {
 public:
  virtual ~CLinkDataProvider() = default;
  // Fills buffer (length in: its size, 2048; out: the record's bytes) with the
  // next record of the send list and sets its command index; sets the end
  // command's index when everything is sent.
  virtual bool GetNextRecordToSend(int& commandIndex, uint8_t* buffer, int& length) = 0;
  // Stores one received record of the data kind of commandIndex.
  virtual bool PutReceivedRecord(int commandIndex, const uint8_t* data, int length) = 0;
  // Data manager: the data-type ids to send (decides the add-or-overwrite question).
  virtual std::vector<int> GetSendList() const { return {}; }
};

}  // namespace linkprotocol
