/*
 * Packs rows of values into blocks of bytes and reads them back. A value is a tag byte followed by
 * whatever that tag calls for; small integers, short texts and date texts have compact forms. A
 * row enters through a Writer, straight into a block, or through Add, which sets aside in others_
 * the values that have no packed form. Both return the pointer by which the row is read, good
 * until Clear. Column finds a value by skipping those before it and remembers the places in
 * lastRow_ and starts_, so even const reads change shared state.
 */
#include "platform/ado/PackedRows.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace ado {

namespace {

// The two upper ranges carry a number inside the tag itself, so readers test kShortText first,
// then kSmall, and only then switch on the single tags. A new single tag must stay below kSmall.
enum Tag : unsigned char {
  kNull = 0,
  kInt8 = 1,
  kInt16 = 2,
  kInt32 = 3,
  kInt64 = 4,
  kReal = 5,
  kText = 6,   // its length follows, then its bytes
  kBlob = 7,
  kOther = 8,
  kDate = 9,   // a text "yyyy-MM-dd HH:mm:ss", kept as its seven numbers
  kSmall = 16,       // kSmall + n: the whole number n, 0 to kSmallCount - 1
  kShortText = 128,  // kShortText + n: a text of n bytes (fewer than 128), its bytes following
};
// At most 112: 16 + 111 is 127, the last tag before kShortText, and a larger count would make
// small integers read as texts.
constexpr int kSmallCount = PackedRows::Writer::kSmallIntegers;

// Blocks grow up to this size; a row larger than a block gets one of its own.
// A recordset of a few rows (most of them: a keyed read) takes a small first block.
constexpr std::size_t kFirstBlock = 512;
// Also bounds the doubling in Room: 512, 1024, 2048 and so on up to 4 MiB.
constexpr std::size_t kLargestBlock = 4 * 1024 * 1024;

// Seven bits to a byte, the lowest first, the high bit set while more follow: 300 is written as AC
// 02, and a size under 128 takes one byte.
char* PutSize(char* out, std::uint64_t n) {
  while (n >= 0x80) {
    *out++ = static_cast<char>((n & 0x7f) | 0x80);
    n >>= 7;
  }
  *out++ = static_cast<char>(n);
  return out;
}

// Leaves p just past the size, on the first byte of the content; callers count on that.
std::uint64_t GetSize(const char*& p) {
  std::uint64_t n = 0;
  int shift = 0;
  for (;;) {
    const auto b = static_cast<unsigned char>(*p++);
    n |= static_cast<std::uint64_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) return n;
    shift += 7;
  }
}

// Copied with memcpy because the tag byte before it leaves the value at an address that need not
// be aligned for T. The bytes are in the machine's own order.
template <typename T>
char* PutRaw(char* out, T value) {
  std::memcpy(out, &value, sizeof(T));
  return out + sizeof(T);
}

template <typename T>
T GetRaw(const char* p) {
  T value;
  std::memcpy(&value, p, sizeof(T));
  return value;
}

// Whether the text is a date and time as the embedded engine writes them,
// "yyyy-MM-dd HH:mm:ss": the journal holds several per line.
bool IsDateText(const char* t, qsizetype size) {
  // Only the shape is checked: "2024-99-99 99:99:99" passes too, and still comes back unchanged,
  // since four digits fit the 16-bit year and two digits fit a byte.
  if (size != 19) return false;
  for (int i = 0; i < 19; ++i) {
    const char c = t[i];
    const char wanted = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : 0;
    if (wanted ? c != wanted : (c < '0' || c > '9')) return false;
  }
  return true;
}

// The characters must already be known to be digits; PutTextAt asks IsDateText first.
int Digits(const char* t, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) v = v * 10 + (t[i] - '0');
  return v;
}

// Filled from the last digit backwards, so that short numbers get their leading zeros: 7 in two
// places is "07".
void PutDigits(char* out, int value, int n) {
  for (int i = n - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// The text of a packed date, exactly as it was given.
QString DateText(const char* p) {
  // Here p is past the tag: two bytes of year, then month, day, hour, minute and second in one
  // byte each.
  char t[19];
  PutDigits(t, GetRaw<std::uint16_t>(p), 4);
  t[4] = '-';
  PutDigits(t + 5, static_cast<unsigned char>(p[2]), 2);
  t[7] = '-';
  PutDigits(t + 8, static_cast<unsigned char>(p[3]), 2);
  t[10] = ' ';
  PutDigits(t + 11, static_cast<unsigned char>(p[4]), 2);
  t[13] = ':';
  PutDigits(t + 14, static_cast<unsigned char>(p[5]), 2);
  t[16] = ':';
  PutDigits(t + 17, static_cast<unsigned char>(p[6]), 2);
  return QString::fromLatin1(t, 19);
}

// The first byte after the value at p.
const char* Skip(const char* p) {
  // The lengths here must match what the Put...At functions write; a mismatch would misplace all
  // the later columns of the row.
  const auto tag = static_cast<unsigned char>(*p);
  if (tag >= kShortText) return p + 1 + (tag - kShortText);
  if (tag >= kSmall) return p + 1;
  switch (tag) {
    // The tag, two bytes of year and five single bytes.
    case kDate: return p + 8;
    case kNull: return p + 1;
    case kInt8: return p + 2;
    case kInt16: return p + 3;
    case kInt32: return p + 5;
    case kInt64:
    case kReal: return p + 9;
    case kText:
    case kBlob: {
      ++p;
      const std::uint64_t n = GetSize(p);
      return p + n;
    }
    // The tag and a four-byte index into others_.
    default: return p + 5;  // kOther
  }
}

}  // namespace

// Each value is written at `out` (room for its most bytes) and the byte after it returned.
namespace {

char* PutNullAt(char* out) {
  *out = static_cast<char>(kNull);
  return out + 1;
}

// Takes the narrowest form that holds the value, so the tests run from narrow to wide: -5 takes
// two bytes with its tag, 300 three, 70000 five, and the widest nine.
char* PutIntegerAt(char* out, qint64 value) {
  if (value >= 0 && value < kSmallCount) {
    *out = static_cast<char>(kSmall + value);
    return out + 1;
  }
  if (value >= INT8_MIN && value <= INT8_MAX) {
    *out = static_cast<char>(kInt8);
    return PutRaw(out + 1, static_cast<std::int8_t>(value));
  }
  if (value >= INT16_MIN && value <= INT16_MAX) {
    *out = static_cast<char>(kInt16);
    return PutRaw(out + 1, static_cast<std::int16_t>(value));
  }
  if (value >= INT32_MIN && value <= INT32_MAX) {
    *out = static_cast<char>(kInt32);
    return PutRaw(out + 1, static_cast<std::int32_t>(value));
  }
  *out = static_cast<char>(kInt64);
  return PutRaw(out + 1, static_cast<std::int64_t>(value));
}

char* PutRealAt(char* out, double value) {
  *out = static_cast<char>(kReal);
  return PutRaw(out + 1, value);
}

char* PutBytes(char* out, const char* bytes, qsizetype size) {
  // An empty value may come with a null pointer, which memcpy must not be given even for no bytes.
  if (size > 0) std::memcpy(out, bytes, static_cast<std::size_t>(size));
  return out + size;
}

char* PutTextAt(char* out, const char* utf8, qsizetype size) {
  // Tested before the short form, which would also accept these 19 bytes but take 20 with its tag
  // instead of 8.
  if (IsDateText(utf8, size)) {
    *out++ = static_cast<char>(kDate);
    out = PutRaw(out, static_cast<std::uint16_t>(Digits(utf8, 4)));
    // Where the two-digit fields begin: "2024-03-15 10:20:30" gives 3, 15, 10, 20 and 30.
    for (int at : {5, 8, 11, 14, 17}) *out++ = static_cast<char>(Digits(utf8 + at, 2));
    return out;
  }
  // The longest, 127 bytes, gives the tag 255, the last a byte can hold.
  if (size < 128) {
    *out = static_cast<char>(kShortText + size);
    return PutBytes(out + 1, utf8, size);
  }
  *out = static_cast<char>(kText);
  return PutBytes(PutSize(out + 1, static_cast<std::uint64_t>(size)), utf8, size);
}

char* PutBlobAt(char* out, const char* bytes, qsizetype size) {
  *out = static_cast<char>(kBlob);
  return PutBytes(PutSize(out + 1, static_cast<std::uint64_t>(size)), bytes, size);
}

// Appends to a row being built what a Put...At writes, given room for its most bytes.
template <typename Put>
void Append(std::string& row, std::size_t most, Put&& put) {
  // The row is first stretched to the most the value can need, then cut back to the end that put
  // returns.
  const std::size_t at = row.size();
  row.resize(at + most);
  char* end = put(row.data() + at);
  row.resize(static_cast<std::size_t>(end - row.data()));
}

}  // namespace

namespace packed {

void PutNull(std::string& row) { row.push_back(static_cast<char>(kNull)); }

void PutInteger(std::string& row, qint64 value) {
  Append(row, PackedRows::Writer::kMostScalar, [&](char* out) { return PutIntegerAt(out, value); });
}

void PutReal(std::string& row, double value) {
  Append(row, PackedRows::Writer::kMostScalar, [&](char* out) { return PutRealAt(out, value); });
}

void PutText(std::string& row, const char* utf8, qsizetype size) {
  Append(row, PackedRows::Writer::MostForText(size), [&](char* out) { return PutTextAt(out, utf8, size); });
}

void PutBlob(std::string& row, const char* bytes, qsizetype size) {
  Append(row, PackedRows::Writer::MostForBytes(size), [&](char* out) { return PutBlobAt(out, bytes, size); });
}

}  // namespace packed

// Reserves the room of the whole row at once, and the values are then written with no check
// against it, so `most` must cover them all. Until Done, no other row may be read or added: a read
// would point starts_ at that other row, and an addition would take room after this one's
// reservation.
PackedRows::Writer::Writer(PackedRows& rows, std::size_t most) : rows_(rows), most_(most) {
  row_ = at_ = rows.Room(most);
  // The row's columns are found as they are written.
  rows.lastRow_ = row_;
  rows.starts_.clear();
}

// Like the other value methods, notes where the column begins before at_ moves on, so that reading
// the new row back needs no skipping.
void PackedRows::Writer::Null() {
  rows_.starts_.push_back(at_);
  at_ = PutNullAt(at_);
}

void PackedRows::Writer::Integer(qint64 value) {
  rows_.starts_.push_back(at_);
  at_ = PutIntegerAt(at_, value);
}

void PackedRows::Writer::Real(double value) {
  rows_.starts_.push_back(at_);
  at_ = PutRealAt(at_, value);
}

void PackedRows::Writer::Text(const char* utf8, qsizetype size) {
  rows_.starts_.push_back(at_);
  at_ = PutTextAt(at_, utf8, size);
}

void PackedRows::Writer::Blob(const char* bytes, qsizetype size) {
  rows_.starts_.push_back(at_);
  at_ = PutBlobAt(at_, bytes, size);
}

// Gives back the unused end of the reservation: with 64 bytes reserved and 20 written, used_ drops
// by 44. This holds only while the reservation is the last one taken from the block.
const char* PackedRows::Writer::Done() {
  Q_ASSERT(static_cast<std::size_t>(at_ - row_) <= most_);
  // The room the row left is the last block's own: the next row begins there.
  rows_.used_ -= most_ - static_cast<std::size_t>(at_ - row_);
  return row_;
}

char* PackedRows::Room(std::size_t size) {
  // A row is never split: when it does not fit, the rest of the current block is left unused.
  if (blocks_.empty() || size_ - used_ < size) {
    const std::size_t next = blocks_.empty() ? kFirstBlock : std::min(kLargestBlock, size_ * 2);
    // After a first block of 512, a row of 3000 bytes gets a block of 3000, not 1024, and the next
    // size is then reckoned from 3000.
    size_ = std::max(next, size);
    // Held by pointer, so the rows already handed out stay where they are when blocks_ itself
    // grows.
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size_));
    // The first block is larger than kFirstBlock when the first row is, and Clear needs its real
    // size.
    if (blocks_.size() == 1) firstSize_ = size_;
    used_ = 0;
  }
  char* p = blocks_.back().get() + used_;
  used_ += size;
  return p;
}

const char* PackedRows::Keep(const std::string& row) {
  char* p = Room(row.size());
  std::memcpy(p, row.data(), row.size());
  return p;
}

const char* PackedRows::Add(const QVector<QVariant>& row) {
  building_.clear();
  for (const QVariant& v : row) {
    // Only a value with no type becomes kNull; a null that has a type goes to others_, so that the
    // type is not lost.
    if (!v.isValid()) {
      packed::PutNull(building_);
      continue;
    }
    if (!v.isNull()) {
      // In this switch `continue` means the value has been packed, while `break` leads to others_
      // below. An int is kept there as well, since At gives back packed integers as qlonglong.
      switch (v.typeId()) {
        case QMetaType::LongLong: packed::PutInteger(building_, v.toLongLong()); continue;
        case QMetaType::Double: packed::PutReal(building_, v.toDouble()); continue;
        case QMetaType::QString: {
          const QString text = v.toString();
          // Packed as a text of no bytes, a null string would come back empty but no longer null.
          if (text.isNull()) break;
          const QByteArray utf8 = text.toUtf8();
          // A text the round trip through UTF-8 would change (a lone surrogate) is kept as it is.
          bool pares = false;
          for (const QChar ch : text)
            if (ch.isSurrogate()) {
              pares = true;
              break;
            }
          // Texts without surrogates skip this second conversion; a proper pair passes it and is
          // packed.
          if (pares && QString::fromUtf8(utf8) != text) break;
          packed::PutText(building_, utf8.constData(), utf8.size());
          continue;
        }
        case QMetaType::QByteArray: {
          const QByteArray b = v.toByteArray();
          packed::PutBlob(building_, b.constData(), b.size());
          continue;
        }
        default: break;
      }
    }
    char other[5];
    other[0] = static_cast<char>(kOther);
    // The index is taken before the value is pushed, so the first one kept gets 0.
    PutRaw(other + 1, static_cast<std::uint32_t>(others_.size()));
    building_.append(other, sizeof other);
    others_.push_back(v);
  }
  return Keep(building_);
}

// Integers of any width come back as qlonglong, and a packed date as the text it was given as.
QVariant PackedRows::At(const char* row, int column) const {
  const char* p = Column(row, column);
  const auto tag = static_cast<unsigned char>(*p);
  if (tag >= kShortText) return QVariant(QString::fromUtf8(p + 1, tag - kShortText));
  if (tag >= kSmall) return QVariant(static_cast<qlonglong>(tag - kSmall));
  switch (tag) {
    case kDate: return QVariant(DateText(p + 1));
    case kNull: return QVariant();
    case kInt8: return QVariant(static_cast<qlonglong>(GetRaw<std::int8_t>(p + 1)));
    case kInt16: return QVariant(static_cast<qlonglong>(GetRaw<std::int16_t>(p + 1)));
    case kInt32: return QVariant(static_cast<qlonglong>(GetRaw<std::int32_t>(p + 1)));
    case kInt64: return QVariant(static_cast<qlonglong>(GetRaw<std::int64_t>(p + 1)));
    case kReal: return QVariant(GetRaw<double>(p + 1));
    case kText: {
      ++p;
      const std::uint64_t n = GetSize(p);
      return QVariant(QString::fromUtf8(p, static_cast<qsizetype>(n)));
    }
    case kBlob: {
      ++p;
      const std::uint64_t n = GetSize(p);
      return QVariant(QByteArray(p, static_cast<qsizetype>(n)));
    }
    default: return others_.at(GetRaw<std::uint32_t>(p + 1));
  }
}

namespace {

// Plain ASCII, most of what is kept, goes in without a string made in between.
void AppendUtf8(QString& out, const char* bytes, qsizetype size) {
  for (qsizetype i = 0; i < size; ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
      // Decodes the whole text, not just the rest: nothing has been appended yet.
      out += QString::fromUtf8(bytes, size);
      return;
    }
  out.append(QLatin1StringView(bytes, size));
}

}  // namespace

// A null appends nothing and still counts as done. False, with `out` untouched, means another kind
// of value, and that includes a text packed as a date, which ReadScalar and DateTextOf can give.
bool PackedRows::AppendText(const char* row, int column, QString& out) const {
  const char* p = Column(row, column);
  const auto tag = static_cast<unsigned char>(*p);
  if (tag >= kShortText) {
    AppendUtf8(out, p + 1, tag - kShortText);
    return true;
  }
  if (tag == kNull) return true;
  if (tag != kText) return false;
  ++p;
  const std::uint64_t n = GetSize(p);
  AppendUtf8(out, p, static_cast<qsizetype>(n));
  return true;
}

// False for a null too, unlike AppendText; `out` is then left as it was.
bool PackedRows::AppendInteger(const char* row, int column, QString& out) const {
  const char* p = Column(row, column);
  const auto tag = static_cast<unsigned char>(*p);
  qint64 n = 0;
  if (tag >= kShortText) return false;
  if (tag >= kSmall) {
    n = tag - kSmall;
  } else {
    switch (tag) {
      case kInt8: n = GetRaw<std::int8_t>(p + 1); break;
      case kInt16: n = GetRaw<std::int16_t>(p + 1); break;
      case kInt32: n = GetRaw<std::int32_t>(p + 1); break;
      case kInt64: n = GetRaw<std::int64_t>(p + 1); break;
      default: return false;
    }
  }
  // The longest, -9223372036854775808, takes 20 characters. to_chars writes no closing zero, so
  // the length comes from the end it returns.
  char digitos[24];
  const auto fin = std::to_chars(digitos, digitos + sizeof digitos, n).ptr;
  out.append(QLatin1StringView(digitos, fin - digitos));
  return true;
}

// The view points into the block itself, without a copy, and must not outlive the row. Nulls,
// packed dates and texts kept in others_ give false.
bool PackedRows::TextBytes(const char* row, int column, QByteArrayView& out) const {
  const char* p = Column(row, column);
  const auto tag = static_cast<unsigned char>(*p);
  if (tag >= kShortText) {
    out = QByteArrayView(p + 1, tag - kShortText);
    return true;
  }
  if (tag != kText) return false;
  ++p;
  const std::uint64_t n = GetSize(p);
  out = QByteArrayView(p, static_cast<qsizetype>(n));
  return true;
}

// Sets only the output that goes with the kind returned: `integer` for Integer and Date, `real`
// for Real, neither for Null and Other.
PackedRows::Scalar PackedRows::ReadScalar(const char* row, int column, qint64& integer, double& real) const {
  const char* p = Column(row, column);
  const auto tag = static_cast<unsigned char>(*p);
  if (tag >= kShortText) return Scalar::Other;
  if (tag >= kSmall) {
    integer = tag - kSmall;
    return Scalar::Integer;
  }
  switch (tag) {
    case kNull: return Scalar::Null;
    case kInt8: integer = GetRaw<std::int8_t>(p + 1); return Scalar::Integer;
    case kInt16: integer = GetRaw<std::int16_t>(p + 1); return Scalar::Integer;
    case kInt32: integer = GetRaw<std::int32_t>(p + 1); return Scalar::Integer;
    case kInt64: integer = GetRaw<std::int64_t>(p + 1); return Scalar::Integer;
    case kReal: real = GetRaw<double>(p + 1); return Scalar::Real;
    case kDate: {
      // The seven numbers as they are kept, the year in the low bytes.
      std::uint64_t key = 0;
      // On a little-endian machine "2024-03-15 10:20:30" gives 0x1E140A0F0307E8. Equal keys mean
      // equal dates, but a larger key is not a later date, because the seconds sit highest. The
      // eighth byte stays zero, so the key is never negative.
      std::memcpy(&key, p + 1, 7);
      integer = static_cast<qint64>(key);
      return Scalar::Date;
    }
    default: return Scalar::Other;
  }
}

// The reverse of the Date case of ReadScalar; the key must have come from there.
QString PackedRows::DateTextOf(qint64 key) {
  char bytes[8] = {};
  const auto k = static_cast<std::uint64_t>(key);
  std::memcpy(bytes, &k, 7);
  return DateText(bytes);
}

// The result can itself be passed as a row whose column 0 is the next value. Nothing marks a row's
// end, so the caller must keep count of the columns.
const char* PackedRows::PastFirst(const char* row) { return Skip(row); }

QVector<QVariant> PackedRows::All(const char* row, int columns) const {
  QVector<QVariant> values;
  values.reserve(columns);
  const char* p = row;
  for (int c = 0; c < columns; ++c) {
    // Treating the rest of the row as a row of its own keeps this a single pass, but leaves Column
    // remembering a place inside the row rather than its start.
    values.push_back(At(p, 0));
    p = Skip(p);
  }
  return values;
}

// A reader reads a dozen columns of the same row, one after another and in no
// order: where each of that row's columns begins is found once.
const char* PackedRows::Column(const char* row, int column) const {
  // A different row drops the remembered places. They then grow only as far as asked: column 5
  // finds 0 to 5, column 2 is then at hand, and column 7 skips two values more. The column must
  // exist in the row, or the skipping runs on past its end.
  if (row != lastRow_ || starts_.empty()) {
    lastRow_ = row;
    starts_.assign(1, row);
  }
  while (static_cast<int>(starts_.size()) <= column) starts_.push_back(Skip(starts_.back()));
  return starts_[static_cast<std::size_t>(column)];
}

// Ends the life of the rows handed out so far, along with the values in others_ that they refer to
// by index.
void PackedRows::Clear() {
  // The first block is taken again: a row to come may begin where one gone did.
  lastRow_ = nullptr;
  starts_.clear();
  others_.clear();
  if (blocks_.empty()) return;
  blocks_.resize(1);
  // Room measures what is free as size_ less used_, so size_ must again be that of the one block
  // left.
  size_ = firstSize_;
  used_ = 0;
}

}  // namespace ado
