#pragma once
// Maps with a fixed iteration order, the order in which the files store them
// and which decides every "first in map order" choice:
// 17 buckets, bucket = hash % 17, buckets walked from 0 upward, and within a
// bucket the newest entry first. Integer keys hash as key >> 4.
//
// HashOrderMap<K, V> holds values; WordToObMap<T> owns heap objects
// (std::unique_ptr<T>) keyed by a 16-bit word, like CMapWordToOb.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace framework {

inline uint32_t FrameworkHashKey(uint32_t key) {
  return key >> 4;
}
inline uint32_t FrameworkHashKey(const std::string& key) {
  uint32_t h = 0;
  for (unsigned char c : key) h = (h << 5) + h + c;
  return h;
}

template <class K, class V>
class HashOrderMap {
 public:
  static constexpr uint32_t kBuckets = 17;
  using Entry = std::pair<K, V>;

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  // Inserts or replaces. A replaced entry keeps its place in the order.
  V& Set(const K& key, V value) {
    auto& b = buckets_[Bucket(key)];
    for (auto& e : b)
      if (e.first == key) {
        e.second = std::move(value);
        return e.second;
      }
    b.emplace_back(key, std::move(value));
    ++count_;
    return b.back().second;
  }
  V* Find(const K& key) {
    for (auto& e : buckets_[Bucket(key)])
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const V* Find(const K& key) const { return const_cast<HashOrderMap*>(this)->Find(key); }
  bool Contains(const K& key) const { return Find(key) != nullptr; }
  bool Remove(const K& key) {
    auto& b = buckets_[Bucket(key)];
    auto it = std::find_if(b.begin(), b.end(), [&](const Entry& e) { return e.first == key; });
    if (it == b.end()) return false;
    b.erase(it);
    --count_;
    return true;
  }
  // Takes the value out (for owning maps).
  bool Take(const K& key, V& out) {
    auto& b = buckets_[Bucket(key)];
    auto it = std::find_if(b.begin(), b.end(), [&](const Entry& e) { return e.first == key; });
    if (it == b.end()) return false;
    out = std::move(it->second);
    b.erase(it);
    --count_;
    return true;
  }
  void Clear() {
    for (auto& b : buckets_) b.clear();
    count_ = 0;
  }

  // Visits entries in the framework's order; fn(const K&, V&).
  template <class Fn>
  void ForEach(Fn&& fn) {
    for (auto& b : buckets_)
      for (auto it = b.rbegin(); it != b.rend(); ++it) fn(it->first, it->second);
  }
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (const auto& b : buckets_)
      for (auto it = b.rbegin(); it != b.rend(); ++it) fn(it->first, it->second);
  }
  // Keys in the framework's order.
  std::vector<K> Keys() const {
    std::vector<K> keys;
    keys.reserve(count_);
    ForEach([&](const K& k, const V&) { keys.push_back(k); });
    return keys;
  }
  // The first entry in map order whose value satisfies pred, or nullptr.
  template <class Pred>
  const Entry* FindFirst(Pred&& pred) const {
    for (const auto& b : buckets_)
      for (auto it = b.rbegin(); it != b.rend(); ++it)
        if (pred(it->first, it->second)) return &*it;
    return nullptr;
  }

 private:
  static uint32_t Bucket(const K& key) {
    if constexpr (std::is_integral_v<K> || std::is_enum_v<K>)
      return FrameworkHashKey(static_cast<uint32_t>(key)) % kBuckets;
    else
      return FrameworkHashKey(key) % kBuckets;
  }

  std::vector<Entry> buckets_[kBuckets];
  size_t count_ = 0;
};

template <class T>
class WordToObMap {
 public:
  size_t size() const { return map_.size(); }
  bool empty() const { return map_.empty(); }

  // Stores obj under key; returns the object it replaced (if any).
  std::unique_ptr<T> SetAt(uint16_t key, std::unique_ptr<T> obj) {
    std::unique_ptr<T> old;
    if (auto* cur = map_.Find(key)) old = std::move(*cur);
    map_.Set(key, std::move(obj));
    return old;
  }
  T* Lookup(uint16_t key) const {
    auto* p = map_.Find(key);
    return p ? p->get() : nullptr;
  }
  std::unique_ptr<T> RemoveKey(uint16_t key) {
    std::unique_ptr<T> out;
    map_.Take(key, out);
    return out;
  }
  void RemoveAll() { map_.Clear(); }
  std::vector<uint16_t> Keys() const { return map_.Keys(); }

  // fn(uint16_t key, T& value) in the framework's order.
  template <class Fn>
  void ForEach(Fn&& fn) const {
    map_.ForEach([&](const uint16_t& k, const std::unique_ptr<T>& v) { fn(k, *v); });
  }

 private:
  HashOrderMap<uint16_t, std::unique_ptr<T>> map_;
};

}  // namespace framework
