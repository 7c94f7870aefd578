#include "recorddb/ObjDBIndex.h"

#include <algorithm>
#include <utility>

namespace recorddb {

CObjDBIndex::~CObjDBIndex() {
  RemoveAll();
}

size_t CObjDBIndex::PositionOf(uint32_t key, bool* found) const {
  if (found) *found = false;
  const size_t n = keys_.size();
  if (n == 0) return 0;
  const uint32_t* k = keys_.data();
  size_t lo = 0;
  size_t hi = n - 1;
  if (key > k[hi]) return n;
  if (key <= k[lo]) {
    if (found) *found = key == k[lo];
    return 0;
  }
  // From here k[lo] < key <= k[hi]. Keys are mostly dense runs, where one
  // interpolation probe lands on the key. Each probe is guarded by a second
  // one a few entries further, so a near miss leaves a tiny range. When the
  // keys are skewed (a dense run and one far key) the estimate stalls, so
  // after two probes the rest is plain bisection.
  constexpr size_t kGuard = 16;
  for (int step = 0; step < 2 && hi - lo > kGuard; ++step) {
    const double frac = static_cast<double>(key - k[lo]) / static_cast<double>(k[hi] - k[lo]);
    size_t mid = lo + static_cast<size_t>(frac * static_cast<double>(hi - lo) + 0.1);
    if (mid >= hi) mid = hi - 1;
    if (mid <= lo) mid = lo + 1;
    if (k[mid] < key) {
      lo = mid;
      if (mid + kGuard < hi) {
        if (k[mid + kGuard] >= key)
          hi = mid + kGuard;
        else
          lo = mid + kGuard;
      }
    } else if (k[mid] == key) {
      if (found) *found = true;
      return mid;
    } else {
      hi = mid;
      if (mid > lo + kGuard) {
        if (k[mid - kGuard] < key)
          lo = mid - kGuard;
        else
          hi = mid - kGuard;
      }
    }
  }
  const size_t pos = static_cast<size_t>(std::lower_bound(k + lo + 1, k + hi, key) - k);
  if (found) *found = k[pos] == key;
  return pos;
}

CObjDBIndex::FindResult CObjDBIndex::Find(uint32_t key) const {
  FindResult r;
  if (keys_.empty()) return r;
  r.position = PositionOf(key);
  const size_t at = r.position < keys_.size() ? r.position : keys_.size() - 1;
  r.record = records_[at].get();
  r.entryKey = keys_[at];
  return r;
}

CObjDBRecord* CObjDBIndex::Lookup(uint32_t key) const {
  bool found = false;
  const size_t pos = PositionOf(key, &found);
  return found ? records_[pos].get() : nullptr;
}

bool CObjDBIndex::GetAt(size_t position, uint32_t& key, CObjDBRecord*& record) const {
  if (position >= keys_.size()) return false;
  key = keys_[position];
  record = records_[position].get();
  return true;
}

bool CObjDBIndex::SetAt(uint32_t key, std::unique_ptr<CObjDBRecord>& record) {
  bool found = false;
  const size_t pos = PositionOf(key, &found);
  if (found) {
    std::swap(records_[pos], record);
    return true;
  }
  if (IsFull()) return false;
  keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(pos), key);
  records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(record));
  return true;
}

std::unique_ptr<CObjDBRecord> CObjDBIndex::RemoveAtPosition(size_t position) {
  if (position >= keys_.size()) return nullptr;
  std::unique_ptr<CObjDBRecord> rec = std::move(records_[position]);
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(position));
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(position));
  // Give back the room of a table that shrank a lot.
  if (keys_.capacity() > 64 && keys_.size() < keys_.capacity() / 4) {
    keys_.shrink_to_fit();
    records_.shrink_to_fit();
  }
  return rec;
}

std::unique_ptr<CObjDBRecord> CObjDBIndex::RemoveKey(uint32_t key) {
  bool found = false;
  const size_t pos = PositionOf(key, &found);
  if (!found) return nullptr;
  return RemoveAtPosition(pos);
}

void CObjDBIndex::RemoveAll() {
  while (!records_.empty()) records_.pop_back();
  keys_.clear();
  keys_.shrink_to_fit();
  records_.shrink_to_fit();
}

void CObjDBIndex::ShiftKeysDownFrom(size_t position) {
  for (size_t i = position; i < keys_.size(); ++i) {
    --keys_[i];
    if (records_[i]) records_[i]->m_Key = keys_[i];
  }
}

bool CObjDBIndex::NextFreeKey(uint32_t& key) const {
  bool found = false;
  const size_t start = PositionOf(key, &found);
  if (!found) return true;
  const size_t n = keys_.size();
  uint32_t prev = keys_[start];
  for (size_t i = start + 1; i < n; ++i) {
    if (keys_[i] != prev + 1) {
      key = prev + 1;
      return true;
    }
    prev = keys_[i];
  }
  if (prev < 0xFFFFFFFFu) {
    key = prev + 1;
    return true;
  }
  // The run ends at the top of the key range: look for the first gap from 1.
  // A key 0 in the table is passed over, so 0 is never handed out here.
  prev = 0;
  for (size_t i = 0; i <= start; ++i) {
    const uint32_t k = keys_[i];
    if (k == 0) continue;
    if (k != prev + 1) {
      key = prev + 1;
      return true;
    }
    prev = k;
  }
  return false;
}

bool CObjDBIndex::FindAtOrAfter(uint32_t& key, size_t& position, CObjDBRecord*& record) const {
  const size_t pos = PositionOf(key);
  if (pos >= keys_.size()) return false;
  position = pos;
  record = records_[pos].get();
  key = keys_[pos];
  return true;
}

}  // namespace recorddb
