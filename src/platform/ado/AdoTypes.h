#pragma once
// The ADO numbers callers test: states, cursor and lock types, field types, error numbers.
#include "platform/util/VbError.h"

#include <QString>

namespace ado {

enum ObjectState { adStateClosed = 0, adStateOpen = 1 };
enum CursorType { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockType { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum CursorLocation { adUseServer = 2, adUseClient = 3 };
enum ConnectMode { adModeUnknown = 0, adModeRead = 1, adModeWrite = 2, adModeReadWrite = 3 };
enum EditMode { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2, adEditDelete = 4 };
enum SchemaEnum { adSchemaColumns = 4, adSchemaTables = 20 };

enum DataType {
  adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6, adBSTR = 8,
  adDate = 7, adBoolean = 11, adVariant = 12, adDecimal = 14, adTinyInt = 16, adBigInt = 20,
  adGUID = 72, adBinary = 128, adChar = 129, adWChar = 130, adNumeric = 131, adDBDate = 133,
  adDBTime = 134, adDBTimeStamp = 135, adVarChar = 200, adLongVarChar = 201,
  adVarWChar = 202, adLongVarWChar = 203, adVarBinary = 204, adLongVarBinary = 205,
};

// Error numbers as ADO raises them (HRESULTs as signed 32-bit values).
namespace err {
constexpr long IllegalOperation = 3219;       // e.g. closing a recordset during an edit
constexpr long ItemNotFound = 3265;           // no field of that name or index
constexpr long NoCurrentRecord = 3021;        // BOF or EOF
constexpr long WrongType = 3421;              // a value that does not convert to the field's type
constexpr long ObjectClosed = 3704;           // operation on a closed object
constexpr long ObjectOpen = 3705;             // opening an open object
constexpr long InvalidConnection = 3709;      // the connection is closed or lost
constexpr long E_FAIL_ = static_cast<long>(static_cast<int>(0x80004005u));
constexpr long ErrorsInCommand = static_cast<long>(static_cast<int>(0x80040E14u));   // syntax, missing column
constexpr long IntegrityViolation = static_cast<long>(static_cast<int>(0x80040E2Fu)); // duplicate key, NOT NULL
constexpr long NoTable = static_cast<long>(static_cast<int>(0x80040E37u));           // missing table
constexpr long DataOverflow = static_cast<long>(static_cast<int>(0x80040E57u));      // data would be cut short
constexpr long RowChanged = static_cast<long>(static_cast<int>(0x80040E38u));        // optimistic concurrency
constexpr long QueryTimeout = static_cast<long>(static_cast<int>(0x80040E31u));      // CommandTimeout expired
}  // namespace err

// SQL Server native error numbers the program tests on Errors(i).NativeError.
namespace native {
constexpr long DuplicateKey = 2627;
constexpr long Truncation = 8152;
constexpr long InvalidObject = 208;   // missing table
constexpr long InvalidColumn = 207;
constexpr long LockTimeout = 1222;    // another session holds the rows: the database is busy
constexpr long ReadOnlyDatabase = 3906;
}  // namespace native

// One provider error, as Connection::Errors() keeps them.
struct Error {
  long Number = 0;
  QString Description;
  QString Source;
  QString SQLState;
  long NativeError = 0;
};

// Raised by every failing ADO call; the provider's errors stay in Connection::Errors().
class AdoError : public VbError {
 public:
  using VbError::VbError;
};

}  // namespace ado
