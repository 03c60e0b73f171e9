#pragma once
// A client-side ADO recordset: every row is fetched at Open, except that a
// forward-only, read-only one reads its rows as it is walked. Opened with lock type 3
// (optimistic) on a SELECT of one table, it writes back added, changed and deleted
// rows, keyed on the primary key (or the row identity), writing only changed
// columns; an update whose row was changed or removed meanwhile is an error.
#include "platform/ado/AdoTypes.h"
#include "platform/util/Variant.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <memory>

namespace ado {

class Connection;
class Recordset;
struct ResultSet;
enum class EngineKind;
Recordset MakeRecordset(ResultSet&& result, Connection* connection, EngineKind engine);

class Field {
 public:
  QString Name() const;
  DataType Type() const;
  long DefinedSize() const;
  int Precision() const;
  int NumericScale() const;
  Variant Value() const;              // of the current row; raises 3021 at BOF/EOF
  // Appends the current row's value as text, as Value().ToString() writes it
  // (nothing for Null); a text or whole number is read without a value made.
  void AppendText(QString& out) const;
  // The current row's value without a Variant made, for readers of many rows, when
  // it is kept in a plain form that the column reads as it is: Null; a whole number
  // of a whole-number or text column; an amount of a money column and a number of a
  // floating column (as Value() reads them); a text of a text column (its UTF-8
  // bytes where the row keeps them, valid until the cursor moves); a date of a date
  // column, kept as a key (the same for the same kept text) or as a text (its bytes,
  // as for a text). Other for anything else: Value() then reads it.
  struct Plain {
    enum Form : unsigned char { Other, Null, Integer, Money, Double, Text, Date, DateText };
    Form form = Other;
    qint64 integer = 0;  // the number, or the date's key
    double real = 0;
    Currency money;
    QByteArrayView text;
  };
  Plain PlainValue() const;
  void SetValue(const Variant& v);    // on an editable recordset; starts an edit
  Field& operator=(const Variant& v) { SetValue(v); return *this; }
  Variant OriginalValue() const;
  long ActualSize() const;

 private:
  friend class Recordset;
  friend class Fields;
  Field(Recordset* owner, int index) : owner_(owner), index_(index) {}
  Recordset* owner_;
  int index_;
};

class Fields {
 public:
  int Count() const;
  Field Item(int index) const;            // raises 3265 out of range
  Field Item(const QString& name) const;  // letter case ignored; raises 3265 when missing
  Field operator[](int index) const { return Item(index); }
  Field operator[](const QString& name) const { return Item(name); }
  bool Contains(const QString& name) const;

 private:
  friend class Recordset;
  explicit Fields(Recordset* owner) : owner_(owner) {}
  Recordset* owner_;
};

class Recordset {
 public:
  Recordset();
  ~Recordset();
  Recordset(Recordset&&) noexcept;
  Recordset& operator=(Recordset&&) noexcept;

  // source: a SQL text or a bare table name. options -1 as callers pass it.
  void Open(const QString& source, Connection* connection, CursorType cursorType = adOpenForwardOnly,
            LockType lockType = adLockReadOnly, long options = -1);
  // A SELECT with "?" placeholders bound, in order, to the values given.
  void Open(const QString& source, Connection* connection, const QList<Variant>& parameters,
            CursorType cursorType = adOpenForwardOnly, LockType lockType = adLockReadOnly);
  // Raises 3704 when closed and 3219 during an unfinished edit.
  void Close();
  // Re-runs the source.
  void Requery();
  ObjectState State() const;
  bool IsOpen() const { return State() == adStateOpen; }

  bool Eof() const;
  bool Bof() const;
  void MoveFirst();
  void MoveLast();
  void MoveNext();       // raises 3021 past the end
  void MovePrevious();   // raises 3021 before the start
  void Move(long rows);
  long RecordCount() const;          // -1 when closed is not allowed: raises 3704
  long AbsolutePosition() const;     // 1-based; -3 at EOF, -2 at BOF
  void SetAbsolutePosition(long position);

  ado::Fields Fields();
  Field operator()(const QString& name) { return Fields().Item(name); }
  Field operator()(int index) { return Fields().Item(index); }
  // Shorthand for Fields(name).Value().
  Variant Value(const QString& name) { return Fields().Item(name).Value(); }

  void AddNew();
  // Writes the pending edit; raises the provider's error (the edit stays pending)
  // or err::RowChanged when the row was changed or removed by someone else.
  void Update();
  void CancelUpdate();
  void Delete();
  ado::EditMode EditMode() const;
  LockType GetLockType() const;
  CursorType GetCursorType() const;
  QString Source() const;
  Connection* ActiveConnection() const;

  // Keeps only the rows whose field equals the value ("" clears the filter).
  void SetFilter(const QString& criteria);
  QString Filter() const;

  struct Impl;

 private:
  friend class Field;
  friend class Fields;
  friend class Connection;
  friend Recordset MakeRecordset(ResultSet&& result, Connection* connection, EngineKind engine);
  // streamed: a forward-only, read-only recordset may read its rows as it is walked.
  void OpenRows(const QString& source, Connection* connection, const QList<Variant>& parameters, CursorType cursorType,
                LockType lockType, bool streamed);
  // Every row in memory, those already walked past included (the source is run
  // again when some were let go), the current position kept.
  void Whole();
  std::unique_ptr<Impl> d_;
};

}  // namespace ado
