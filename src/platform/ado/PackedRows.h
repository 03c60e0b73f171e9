#pragma once
// Rows of values kept packed: a value per column, each a tag byte and the fewest
// bytes that hold it (a text as its UTF-8 bytes), rows one after another in large
// blocks. A recordset of a million journal lines held as a QVariant per cell took
// ten times the room the lines take on disk; packed, it takes about what they take.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ado {

// Appends one value to a row being packed.
namespace packed {
void PutNull(std::string& row);
void PutInteger(std::string& row, qint64 value);
void PutReal(std::string& row, double value);
void PutText(std::string& row, const char* utf8, qsizetype size);
void PutBlob(std::string& row, const char* bytes, qsizetype size);
}  // namespace packed

class PackedRows {
 public:
  PackedRows() = default;
  PackedRows(const PackedRows&) = delete;
  PackedRows& operator=(const PackedRows&) = delete;
  PackedRows(PackedRows&&) noexcept = default;
  PackedRows& operator=(PackedRows&&) noexcept = default;

  // Keeps a row packed elsewhere (by the packed:: functions); returns where it is kept.
  const char* Keep(const std::string& row);

  // Packs a row straight where it is kept, value after value, as the packed::
  // functions would: a row streamed from the engine is written once, and where each
  // of its columns begins is known as it is written. `most` bounds the row's bytes
  // (MostFor each value); Done gives back what the row did not take.
  class Writer {
   public:
    Writer(PackedRows& rows, std::size_t most);
    void Null();
    void Integer(qint64 value);
    void Real(double value);
    void Text(const char* utf8, qsizetype size);
    void Blob(const char* bytes, qsizetype size);
    // Where the row is kept; Size is then its bytes.
    const char* Done();
    std::size_t Size() const { return static_cast<std::size_t>(at_ - row_); }
    // The most bytes a value takes: a floating number or a null, a whole number, a
    // text of `size` bytes, bytes. Near enough to what they take that a row of a
    // stream fits the room a row before it took.
    static constexpr std::size_t kMostScalar = 9;
    static constexpr int kSmallIntegers = 64;  // 0 to 63 take one byte
    static constexpr std::size_t MostForInteger(qint64 v) {
      return v >= 0 && v < kSmallIntegers          ? 1
             : v >= INT8_MIN && v <= INT8_MAX     ? 2
             : v >= INT16_MIN && v <= INT16_MAX   ? 3
             : v >= INT32_MIN && v <= INT32_MAX   ? 5
                                                  : 9;
    }
    static constexpr std::size_t MostForText(qsizetype size) {
      return static_cast<std::size_t>(size) + (size < 128 ? 1 : 11);
    }
    static constexpr std::size_t MostForBytes(qsizetype size) { return 11 + static_cast<std::size_t>(size); }

   private:
    PackedRows& rows_;
    char* row_;
    char* at_;
    std::size_t most_;
  };
  // Packs and keeps a row of values as an engine returned them: what has no packed
  // form of its own (a typed null, a date, a 32-bit number...) is kept as it is.
  const char* Add(const QVector<QVariant>& row);

  // The value of a column of a kept row, as the engine returned it.
  QVariant At(const char* row, int column) const;
  // Appends a column's value kept as a text, read straight from its bytes (nothing
  // for a null), and returns true; returns false, appending nothing, for any other.
  bool AppendText(const char* row, int column, QString& out) const;
  // The same for a whole number, in decimal digits as QString::number writes it.
  bool AppendInteger(const char* row, int column, QString& out) const;
  // What a column of a kept row holds, read straight from its bytes, for the values
  // most reads meet: a null, a whole number (into `integer`), a floating number (into
  // `real`) or a date and time as the embedded engine writes them (into `integer`, a
  // key that DateTextOf turns back into its text); Other for anything else.
  enum class Scalar : unsigned char { Other, Null, Integer, Real, Date };
  Scalar ReadScalar(const char* row, int column, qint64& integer, double& real) const;
  // A column's value kept as a text: its UTF-8 bytes where they are kept, valid while
  // the row is. False for any other value.
  bool TextBytes(const char* row, int column, QByteArrayView& out) const;
  // The text of a date read by ReadScalar, exactly as it was given.
  static QString DateTextOf(qint64 key);
  // Where a kept row's values go on past its first: a row whose first value was
  // read apart (a hidden row identity) is then kept as the rest.
  static const char* PastFirst(const char* row);
  // Every value of a kept row of `columns` columns.
  QVector<QVariant> All(const char* row, int columns) const;

  // Lets every row go; the first block stays for the rows to come.
  void Clear();

 private:
  char* Room(std::size_t size);
  // Where a column of a kept row begins.
  const char* Column(const char* row, int column) const;

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = 0;   // bytes taken of the last block
  std::size_t size_ = 0;   // the last block's size
  std::size_t firstSize_ = 0;
  std::vector<QVariant> others_;  // values kept as they are
  std::string building_;
  // Where the columns of the row read last begin, as far as they were looked for.
  mutable const char* lastRow_ = nullptr;
  mutable std::vector<const char*> starts_;
};

}  // namespace ado
