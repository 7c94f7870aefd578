#include "recorddb/JetFieldCodec.h"

#include <algorithm>
#include <array>
#include <vector>

#include "framework/ByteReader.h"
#include "framework/ByteWriter.h"
#include "recorddb/SqliteStatement.h"

namespace recorddb {

namespace {

using Kind = SqliteStatement::ColumnKind;

size_t FieldSize(const JetColumn& f) {
  return f.size > 0 ? static_cast<size_t>(f.size) : 0;
}

// The part of data that the field covers (empty when it lies outside).
template <class Byte>
std::span<Byte> FieldWindow(std::span<Byte> data, const JetColumn& f) {
  if (f.offset < 0 || f.size == 0) return {};
  size_t off = static_cast<size_t>(f.offset);
  if (off >= data.size()) return {};
  return data.subspan(off, std::min(FieldSize(f), data.size() - off));
}

// Writes the low bytes of an integer into the window, little-endian: a value
// wider than the field loses its high bytes instead of running past it.
void StoreInteger(std::span<uint8_t> w, uint64_t v, size_t width) {
  size_t n = std::min(w.size(), width);
  for (size_t i = 0; i < n; ++i) w[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Copies bytes into the window, cut to limit and to the window, and clears
// the rest of the window.
void StoreBytes(std::span<uint8_t> w, std::span<const uint8_t> bytes, size_t limit) {
  size_t n = std::min({bytes.size(), limit, w.size()});
  std::copy_n(bytes.begin(), n, w.begin());
  std::fill(w.begin() + static_cast<std::ptrdiff_t>(n), w.end(), uint8_t{0});
}

// The text of a text field: the bytes before the first NUL, never the last
// byte of the field (which a stored text keeps as its terminator).
std::span<const uint8_t> TextOf(std::span<const uint8_t> w, size_t fieldSize) {
  size_t limit = fieldSize > 0 ? std::min(w.size(), fieldSize - 1) : 0;
  auto t = w.first(limit);
  auto nul = std::find(t.begin(), t.end(), uint8_t{0});
  return t.first(static_cast<size_t>(nul - t.begin()));
}

const uint8_t kBlank[] = {' '};

}  // namespace

void BindFieldValue(SqliteStatement& stmt, int param, const JetColumn& f,
                    std::span<const uint8_t> data) {
  BindFieldBytes(stmt, param, f, FieldWindow(data, f));
}

bool ReadFieldValue(const SqliteStatement& stmt, int col, const JetColumn& f,
                    std::span<uint8_t> data) {
  return ReadFieldBytes(stmt, col, f, FieldWindow(data, f));
}

void BindFieldBytes(SqliteStatement& stmt, int param, const JetColumn& f,
                    std::span<const uint8_t> w) {
  w = w.first(std::min(w.size(), FieldSize(f)));
  // The numbers read from a copy in which bytes past a short window are zeros.
  std::array<uint8_t, 12> fixed{};
  std::copy_n(w.begin(), std::min(w.size(), fixed.size()), fixed.begin());
  framework::ByteReader r(fixed);
  switch (f.type) {
    case kDaoByte:
      stmt.BindInt(param, r.u8());
      return;
    case kDaoInteger:
      stmt.BindInt(param, r.i16le());
      return;
    case kDaoLong:
      stmt.BindInt(param, r.i32le());
      return;
    case kDaoDate: {
      // In the record: the 8-byte date, then the 4-byte status.
      double date = r.f64le();
      int32_t status = r.i32le();
      if (status == 0) {
        stmt.BindDouble(param, date);
      } else if (status == 2) {
        stmt.BindNull(param);  // a null date is a null value
      } else {
        // Any other status keeps date and status as their 12 bytes.
        framework::ByteWriter bw(12);
        bw.f64le(date);
        bw.i32le(status);
        stmt.BindBlob(param, bw.data());
      }
      return;
    }
    case kDaoText: {
      auto text = TextOf(w, FieldSize(f));
      // An empty text is stored as one blank, which reads back empty.
      stmt.BindText(param, text.empty() ? std::span<const uint8_t>(kBlank) : text);
      return;
    }
    case kDaoLongBinary:
      // The bytes the record holds of the field: a logo's bitmap field is as
      // long as the largest bitmap, the record as long as its own. The part
      // past the record's data reads back as zeros, as it was.
      stmt.BindBlob(param, w);
      return;
    default:
      stmt.BindNull(param);
      return;
  }
}

bool ReadFieldBytes(const SqliteStatement& stmt, int col, const JetColumn& f,
                    std::span<uint8_t> w) {
  return ReadFieldBytes(stmt.Value(col), f, w);
}

bool ReadFieldValue(const SqliteValue& v, const JetColumn& f, std::span<uint8_t> data) {
  return ReadFieldBytes(v, f, FieldWindow(data, f));
}

bool ReadFieldBytes(const SqliteValue& v, const JetColumn& f, std::span<uint8_t> w) {
  w = w.first(std::min(w.size(), FieldSize(f)));
  Kind kind = v.Kind();
  switch (f.type) {
    case kDaoByte:
    case kDaoInteger:
    case kDaoLong: {
      if (kind != Kind::Integer) return false;
      size_t width = f.type == kDaoByte ? 1 : f.type == kDaoInteger ? 2 : 4;
      StoreInteger(w, static_cast<uint64_t>(v.Int()), width);
      return true;
    }
    case kDaoDate: {
      framework::ByteWriter bw(12);
      if (kind == Kind::Real || kind == Kind::Integer) {
        // A whole-day date may come back as an integer from a numeric column.
        bw.f64le(v.Double());
        bw.i32le(0);
      } else if (kind == Kind::Null) {
        bw.f64le(0.0);
        bw.i32le(2);
      } else if (kind == Kind::Blob && v.Bytes().size() == 12) {
        bw.bytes(v.Bytes());
      } else {
        return false;
      }
      StoreBytes(w, bw.data(), bw.size());
      return true;
    }
    case kDaoText: {
      if (kind != Kind::Text && kind != Kind::Blob) return false;
      auto bytes = v.Bytes();
      if (bytes.size() == 1 && bytes[0] == ' ') bytes = {};
      // At most size - 1 bytes, so the field always ends in a NUL.
      StoreBytes(w, bytes, FieldSize(f) > 0 ? FieldSize(f) - 1 : 0);
      return true;
    }
    case kDaoLongBinary: {
      if (kind != Kind::Blob && kind != Kind::Text && kind != Kind::Null) return false;
      StoreBytes(w, v.Bytes(), FieldSize(f));
      // A text block always ends in a NUL; a binary block keeps every byte.
      if (!f.binaryBlock && !w.empty() && w.size() == FieldSize(f)) w.back() = 0;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace recorddb
