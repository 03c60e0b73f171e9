// Test kind: database
// The client-side recordset on both paths: navigation, fields, values, and the
// write-back of an editable recordset with its concurrency check.
#include "AdoPaths.h"
#include "platform/util/Runtime.h"

using namespace ado;
using adotest::AdoPathTest;
using adotest::ErrorOf;
using adotest::Path;

namespace {

// Fixture for the recordset tests, run once for each path named at the end. Each test gets its own
// start from the same three rows of MV-ASIENTOS, and many checks count on those rows and their key
// order, so a changed row or column here shifts counts and positions in the tests below.
class RecordsetTest : public AdoPathTest {
 protected:
  void SetUp() override {
    AdoPathTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the table
    // would still be created in a test already marked as skipped.
    if (IsSkipped()) return;
    // The names with a blank or a hyphen need brackets in SQL, which is part of what is tested.
    // The key spans two columns, so NUMERO ASIENTO alone does not identify a row.
    cn_.Execute(QStringLiteral(
        "CREATE TABLE [MV-ASIENTOS] ([NUMERO ASIENTO] INTEGER NOT NULL, RENGLON INTEGER NOT NULL, CUENTA VARCHAR(10), "
        "IMPORTE MONEY, [DEBE-HABER] CHAR(1), FECHA DATETIME, NOTA VARCHAR(30), PRIMARY KEY ([NUMERO ASIENTO], RENGLON))"));
    // In key order NOTA holds a text, a null and an empty text, which the null test walks through.
    // The first two rows share an asiento, and two of the three share the account 1101, as the
    // filter test expects.
    cn_.Execute(QStringLiteral("INSERT INTO [MV-ASIENTOS] VALUES (1, 1, '1101', 100.25, 'D', '2025-03-10 00:00:00', 'uno');"
                               "INSERT INTO [MV-ASIENTOS] VALUES (1, 2, '4101', 100.25, 'H', '2025-03-10 00:00:00', NULL);"
                               "INSERT INTO [MV-ASIENTOS] VALUES (2, 1, '1101', 0.1, 'D', '2025-04-01 00:00:00', '')"));
  }

  // The default select is ordered by the whole key, so a new recordset stands on row (1, 1) and
  // the tests can reach rows by position.
  Recordset OpenEditable(const QString& sql = QStringLiteral("SELECT * FROM [MV-ASIENTOS] ORDER BY [NUMERO ASIENTO], RENGLON")) {
    Recordset rs;
    rs.Open(sql, &cn_, adOpenDynamic, adLockOptimistic, -1);
    return rs;
  }
};

TEST_P(RecordsetTest, RecorreCadaFilaYDa3021PasadosLosExtremos) {
  Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM [MV-ASIENTOS] ORDER BY [NUMERO ASIENTO], RENGLON"), &cn_);
  EXPECT_EQ(rs.RecordCount(), 3);
  EXPECT_FALSE(rs.Bof());
  rs.MoveLast();
  EXPECT_EQ(rs.Value("NUMERO ASIENTO").ToLong(), 2);
  // Stepping off the last row is no error and lands on Eof; only a second step, or reading a field
  // there, raises NoCurrentRecord.
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), err::NoCurrentRecord);
  EXPECT_EQ(ErrorOf([&] { rs.Value("CUENTA"); }), err::NoCurrentRecord);
  // From Eof one step back returns to the last row, (2, 1). The field is asked for in lower case
  // on purpose.
  rs.MovePrevious();
  EXPECT_EQ(rs.Value("renglon").ToLong(), 1);
  rs.MoveFirst();
  rs.MovePrevious();
  EXPECT_TRUE(rs.Bof());
  EXPECT_EQ(ErrorOf([&] { rs.MovePrevious(); }), err::NoCurrentRecord);

  // With no rows both ends are true at once, yet the seven columns of the table are still
  // described.
  Recordset empty;
  empty.Open(QStringLiteral("SELECT * FROM [MV-ASIENTOS] WHERE 1 = 0"), &cn_);
  EXPECT_TRUE(empty.Bof());
  EXPECT_TRUE(empty.Eof());
  EXPECT_EQ(empty.RecordCount(), 0);
  EXPECT_EQ(empty.Fields().Count(), 7);

  // A recordset that is open refuses another Open and stays open, so the Close that follows
  // succeeds and only the second Close fails.
  EXPECT_EQ(ErrorOf([&] { rs.Open(QStringLiteral("MV-ASIENTOS"), &cn_); }), err::ObjectOpen);
  rs.Close();
  EXPECT_EQ(rs.State(), adStateClosed);
  EXPECT_EQ(ErrorOf([&] { rs.Close(); }), err::ObjectClosed);
}

TEST_P(RecordsetTest, LosCamposSeHallanPorNombreSinMirarMayusculasBlancosNiGuiones) {
  Recordset rs;
  rs.Open(QStringLiteral("[MV-ASIENTOS]"), &cn_);  // a bare table name
  EXPECT_EQ(rs.Fields()["numero asiento"].Name(), "NUMERO ASIENTO");
  EXPECT_EQ(rs.Fields()["Debe-Haber"].Value().ToString(), "D");
  EXPECT_EQ(rs.Fields()[4].Name(), "DEBE-HABER");
  EXPECT_TRUE(rs.Fields().Contains("NOTA"));
  EXPECT_EQ(ErrorOf([&] { rs.Fields()["NO EXISTE"]; }), err::ItemNotFound);
  // Indexes start at 0, so with seven columns 7 is the first one out of range.
  EXPECT_EQ(ErrorOf([&] { rs.Fields()[7]; }), err::ItemNotFound);
  EXPECT_EQ(rs.Fields()["NOTA"].DefinedSize(), 30);
}

TEST_P(RecordsetTest, NullYUnTextoVacioQuedanDistintos) {
  Recordset rs;
  rs.Open(QStringLiteral("SELECT NOTA FROM [MV-ASIENTOS] ORDER BY [NUMERO ASIENTO], RENGLON"), &cn_);
  EXPECT_EQ(rs.Value("NOTA").ToString(), "uno");
  rs.MoveNext();
  EXPECT_TRUE(rs.Value("NOTA").IsNull());
  // IsEmpty does not ask about an empty text: it is false for the null here and false again for
  // the '' of the third row.
  EXPECT_FALSE(rs.Value("NOTA").IsEmpty());
  rs.MoveNext();
  EXPECT_FALSE(rs.Value("NOTA").IsNull());
  EXPECT_FALSE(rs.Value("NOTA").IsEmpty());
  EXPECT_EQ(rs.Value("NOTA").Type(), VarType::String);
}

TEST_P(RecordsetTest, MoneySeReleeComoCurrencyExacto) {
  Recordset rs = OpenEditable();
  rs.AddNew();
  rs.Fields()["NUMERO ASIENTO"] = Variant(3);
  rs.Fields()["RENGLON"] = Variant(1);
  // Raw amounts count ten-thousandths: 1000 is 0.1 and 2000 is 0.2, so the exact sum is raw 3000,
  // that is 0.3.
  rs.Fields()["IMPORTE"] = Variant(Currency::FromRaw(1000) + Currency::FromRaw(2000));  // 0.1 + 0.2
  rs.Update();
  // This sum is made by the engine, not by Currency. In binary floating point 0.1 + 0.2 gives
  // 0.30000000000000004, and the reading must still round it to raw 3000.
  cn_.Execute(QStringLiteral("UPDATE [MV-ASIENTOS] SET IMPORTE = IMPORTE + 0.2 WHERE [NUMERO ASIENTO] = 2"));

  Recordset check;
  check.Open(QStringLiteral("SELECT [NUMERO ASIENTO], IMPORTE FROM [MV-ASIENTOS] WHERE RENGLON = 1 ORDER BY 1"), &cn_);
  std::vector<Currency> amounts;
  for (; !check.Eof(); check.MoveNext()) {
    const Variant v = check.Value("IMPORTE");
    // The type is required only on the embedded path, since the ODBC driver describes the column
    // as text; the amount after ToCurrency must be the same on both.
    if (GetParam() == Path::Embedded) { EXPECT_EQ(v.Type(), VarType::Currency); }
    amounts.push_back(v.ToCurrency());
  }
  ASSERT_EQ(amounts.size(), 3u);
  EXPECT_EQ(amounts[0], Currency::FromRaw(1002500));
  EXPECT_EQ(amounts[1], Currency::FromRaw(3000));  // 0.1 + 0.2 stored as floating point
  EXPECT_EQ(amounts[2], Currency::FromRaw(3000));
}

// A text written into a numeric field is read as the number it shows, with the
// regional decimal mark, as a typed number is: every engine stores that number. A
// text that is no number is refused, and the field keeps its value.
TEST_P(RecordsetTest, UnTextoEnUnCampoNumericoSeGuardaComoSuNumeroOSeRechaza) {
  // The comma becomes the decimal mark, so "1,5" has to be stored as 1.5. The setting belongs to
  // the runtime and not to the connection, so it is reset at the end of the test.
  vbrt::SetRegionalSeparators(QLatin1Char(','), QLatin1Char('.'));
  cn_.Execute(QStringLiteral("CREATE TABLE NUMEROS (ID INT PRIMARY KEY, F FLOAT, N INT, M MONEY)"));
  // The SQLite3 ODBC driver describes a MONEY column as text: only the embedded
  // engine (and a server) tells the program it holds amounts.
  QStringList campos{"F", "N"};
  if (GetParam() == Path::Embedded) campos << "M";
  Recordset rs = OpenEditable(QStringLiteral("SELECT * FROM NUMEROS"));
  rs.AddNew();
  rs.Fields()["ID"] = Variant(1);
  rs.Fields()["F"] = Variant(QStringLiteral("1,5"));
  rs.Fields()["N"] = Variant(QStringLiteral("7"));
  // On the ODBC path this column is a text to the program and no regional mark is applied, so the
  // text must already carry the point that SQL reads.
  rs.Fields()["M"] = Variant(QString::fromLatin1(GetParam() == Path::Embedded ? "2,25" : "2.25"));
  rs.Update();
  for (const QString& campo : campos)
    EXPECT_EQ(adotest::ErrorOf([&] { rs.Fields()[campo] = Variant(QStringLiteral("uno")); }), err::WrongType)
        << campo.toStdString();
  // This reads the table and not the recordset: the comparison with numbers finds the row only if
  // the three texts were stored as the numbers they show.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM NUMEROS WHERE F = 1.5 AND N = 7 AND M = 2.25")), 1);
  vbrt::ResetRegionalSeparators();
}

TEST_P(RecordsetTest, UnRecordsetEditableAgregaCambiaYBorraFilas) {
  Recordset rs = OpenEditable();
  rs.AddNew();
  EXPECT_EQ(rs.EditMode(), adEditAdd);
  rs.Fields()["NUMERO ASIENTO"] = Variant(5);
  rs.Fields()["RENGLON"] = Variant(1);
  rs.Fields()["CUENTA"] = Variant("2101");
  rs.Fields()["FECHA"] = Variant(QDate(2025, 12, 31));
  rs.Update();
  EXPECT_EQ(rs.EditMode(), adEditNone);
  EXPECT_EQ(rs.RecordCount(), 4);

  rs.MoveFirst();
  rs.Fields()["NOTA"] = Variant("cambiada");
  rs.Update();
  rs.MoveNext();
  // Delete writes at once, with no Update. The count falls from 4 to 3 while the position stays on
  // the deleted row until the next move.
  rs.Delete();
  EXPECT_EQ(rs.RecordCount(), 3);
  rs.MoveNext();  // off the deleted row onto the next one
  EXPECT_EQ(rs.Value("NUMERO ASIENTO").ToLong(), 2);

  Recordset check;
  // A second recordset reads what reached the table: rows (1, 1), (2, 1) and (5, 1), so the last
  // one is the row added above.
  check.Open(QStringLiteral("SELECT [NUMERO ASIENTO], RENGLON, NOTA, CUENTA, FECHA FROM [MV-ASIENTOS] ORDER BY 1, 2"), &cn_);
  ASSERT_EQ(check.RecordCount(), 3);
  EXPECT_EQ(check.Value("NOTA").ToString(), "cambiada");
  check.MoveLast();
  EXPECT_EQ(check.Value("CUENTA").ToString(), "2101");
  EXPECT_EQ(check.Value("FECHA").ToDate().date(), QDate(2025, 12, 31));
  // Only the changed column was written: the other columns of row 1 are intact.
  check.MoveFirst();
  EXPECT_EQ(check.Value("CUENTA").ToString(), "1101");
}

TEST_P(RecordsetTest, CancelUpdateDescartaLaEdicionYCloseDuranteUnaEdicionDa3219) {
  Recordset rs = OpenEditable();
  rs.Fields()["NOTA"] = Variant("no");
  EXPECT_EQ(rs.EditMode(), adEditInProgress);
  // Close neither saves nor drops a pending edit; it refuses. The edit has to end first, here with
  // CancelUpdate, which also brings back the value read.
  EXPECT_EQ(ErrorOf([&] { rs.Close(); }), err::IllegalOperation);
  rs.CancelUpdate();
  EXPECT_EQ(rs.Value("NOTA").ToString(), "uno");
  rs.AddNew();
  rs.CancelUpdate();
  EXPECT_EQ(rs.RecordCount(), 3);
  rs.Close();
}

TEST_P(RecordsetTest, ActualizarUnaFilaQueOtraConexionCambioSeRechaza) {
  // Opened before the other connection writes, so this recordset still holds 'uno' for row (1, 1),
  // and its Update must notice that the stored row no longer matches.
  Recordset rs = OpenEditable();
  Connection other;
  other.Open(OtherConnectionString());
  other.Execute(QStringLiteral("UPDATE [MV-ASIENTOS] SET NOTA = 'del otro' WHERE [NUMERO ASIENTO] = 1 AND RENGLON = 1"));

  rs.Fields()["NOTA"] = Variant("mía");
  EXPECT_EQ(ErrorOf([&] { rs.Update(); }), err::RowChanged);
  EXPECT_EQ(rs.EditMode(), adEditInProgress);  // the edit is still there to retry or cancel
  ASSERT_GE(cn_.Errors().Count(), 1);
  EXPECT_EQ(cn_.Errors()[0].Number, err::RowChanged);
  rs.CancelUpdate();

  // The other user's value was not overwritten.
  Recordset check = other.Execute(QStringLiteral("SELECT NOTA FROM [MV-ASIENTOS] WHERE [NUMERO ASIENTO] = 1 AND RENGLON = 1"));
  EXPECT_EQ(check.Value("NOTA").ToString(), "del otro");

  // A row removed meanwhile can be neither updated nor deleted.
  other.Execute(QStringLiteral("DELETE FROM [MV-ASIENTOS] WHERE [NUMERO ASIENTO] = 2"));
  rs.MoveLast();
  // The recordset still shows the row the other connection deleted. The refused Delete leaves it
  // in place, so the same row can then be edited and its Update refused too.
  EXPECT_EQ(ErrorOf([&] { rs.Delete(); }), err::RowChanged);
  rs.Fields()["CUENTA"] = Variant("9");
  EXPECT_EQ(ErrorOf([&] { rs.Update(); }), err::RowChanged);
  rs.CancelUpdate();
}

// A select that leaves out the key reads values other rows share: its write-back
// touches the row read and no other, or is refused with nothing changed.
TEST_P(RecordsetTest, ReescribirSinLaClaveEnElSelectTocaSoloLaFilaLeida) {
  // A and B share the value 'x', and SINCLAVE holds two equal rows with no key. A write-back that
  // looked for the row by VALOR alone would touch two rows in either table.
  cn_.Execute(QStringLiteral("CREATE TABLE CONF (CLAVE VARCHAR(10) NOT NULL PRIMARY KEY, VALOR VARCHAR(10));"
                             "INSERT INTO CONF VALUES ('A', 'x');"
                             "INSERT INTO CONF VALUES ('B', 'x');"
                             "INSERT INTO CONF VALUES ('C', 'y');"
                             "CREATE TABLE SINCLAVE (VALOR VARCHAR(10));"
                             "INSERT INTO SINCLAVE VALUES ('x');"
                             "INSERT INTO SINCLAVE VALUES ('x')"));
  // In the first case only A turns into z while B keeps its x. In SINCLAVE exactly one of the two
  // equal rows may change or go, no matter which.
  const struct {
    const char* tabla;
    const char* seleccion;
    bool borrar;
    const char* queda;        // every row afterwards, when the write-back went through
  } casos[] = {
      {"CONF", "SELECT VALOR FROM CONF WHERE CLAVE = 'A'", false, "A=z B=x C=y"},
      {"CONF", "SELECT VALOR FROM CONF WHERE CLAVE = 'A'", true, "B=x C=y"},
      {"SINCLAVE", "SELECT VALOR FROM SINCLAVE", false, "x z"},
      {"SINCLAVE", "SELECT VALOR FROM SINCLAVE", true, "x"},
  };
  // Gives the whole table as one sorted line, such as "A=z B=x C=y", so that the order in which
  // the engine returns the rows does not matter.
  auto filas = [&](const QString& tabla) {
    QStringList f;
    Recordset rs = cn_.Execute(tabla == QLatin1String("CONF") ? QStringLiteral("SELECT CLAVE || '=' || VALOR FROM CONF")
                                                              : QStringLiteral("SELECT VALOR FROM SINCLAVE"));
    for (; !rs.Eof(); rs.MoveNext()) f << rs.Fields().Item(0).Value().ToString();
    f.sort();
    return f.join(QLatin1Char(' '));
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.seleccion) + (c.borrar ? " delete" : " update"));
    const QString tabla = QString::fromLatin1(c.tabla);
    const QString antes = filas(tabla);
    Recordset rs = OpenEditable(QString::fromLatin1(c.seleccion));
    const long error = ErrorOf([&] {
      if (c.borrar) {
        rs.Delete();
      } else {
        rs.Fields()["VALOR"] = Variant("z");
        rs.Update();
      }
    });
    // Two outcomes pass: exactly the expected row was written, or the write was refused and the
    // table reads as before.
    if (error == 0) {
      EXPECT_EQ(filas(tabla), QString::fromLatin1(c.queda));
    } else {
      // Refused only where the engine has no row identity to carry.
      EXPECT_EQ(GetParam(), Path::Odbc);
      EXPECT_EQ(error, err::E_FAIL_);
      EXPECT_EQ(filas(tabla), antes);
      // A refused Update leaves its edit pending, and Close would then fail. A refused Delete has
      // begun no edit.
      if (!c.borrar) rs.CancelUpdate();
    }
    rs.Close();
    // Each case starts from the rows as they were.
    if (tabla == QLatin1String("CONF"))
      cn_.Execute(QStringLiteral("DELETE FROM CONF; INSERT INTO CONF VALUES ('A', 'x'); INSERT INTO CONF VALUES ('B', 'x');"
                                 "INSERT INTO CONF VALUES ('C', 'y')"));
    else
      cn_.Execute(QStringLiteral("DELETE FROM SINCLAVE; INSERT INTO SINCLAVE VALUES ('x'); INSERT INTO SINCLAVE VALUES ('x')"));
  }
}

TEST_P(RecordsetTest, UnaClaveDuplicadaDeAddNewConservaLaEdicionYDa2627) {
  Recordset rs = OpenEditable();
  rs.AddNew();
  rs.Fields()["NUMERO ASIENTO"] = Variant(1);
  rs.Fields()["RENGLON"] = Variant(1);
  // The row (1, 1) already exists. The error number tells only of a broken constraint; the native
  // code tells that it was a duplicate key.
  EXPECT_EQ(ErrorOf([&] { rs.Update(); }), err::IntegrityViolation);
  EXPECT_EQ(cn_.Errors()[0].NativeError, native::DuplicateKey);
  EXPECT_EQ(rs.EditMode(), adEditAdd);
  rs.CancelUpdate();
}

TEST_P(RecordsetTest, UnTextoMasLargoQueSuColumnaSeRechazaComoTruncado) {
  Recordset rs = OpenEditable();
  rs.Fields()["CUENTA"] = Variant("12345678901");  // VARCHAR(10)
  // The length is checked at Update, while a value of the wrong type is refused as soon as it is
  // assigned.
  EXPECT_EQ(ErrorOf([&] { rs.Update(); }), err::DataOverflow);
  EXPECT_EQ(cn_.Errors()[0].NativeError, native::Truncation);
  rs.CancelUpdate();
  // Trailing blanks beyond the length are cut, as the server does.
  rs.Fields()["CUENTA"] = Variant("1101      ");
  // Thirteen characters, of which the three past the tenth are blanks, so the ten digits are
  // stored. This assignment replaces the one before it within the same edit.
  rs.Fields()["CUENTA"] = Variant("1234567890   ");
  rs.Update();
  Recordset check = cn_.Execute(QStringLiteral("SELECT CUENTA FROM [MV-ASIENTOS] WHERE [NUMERO ASIENTO] = 1 AND RENGLON = 1"));
  EXPECT_EQ(check.Value("CUENTA").ToString(), "1234567890");
}

TEST_P(RecordsetTest, UnValorQueNoConvierteASuColumnaSeRechazaCon3421) {
  struct Caso {
    const char* campo;
    Variant valor;
    long error;
  };
  // Only the assignment is tried and no Update follows, which is why Null passes for RENGLON
  // although its column is NOT NULL.
  const Caso casos[] = {
      {"RENGLON", Variant("abc"), err::WrongType},     // INTEGER
      {"RENGLON", Variant(""), err::WrongType},
      {"FECHA", Variant("no es fecha"), err::WrongType},
      {"RENGLON", Variant(" 7 "), 0},
      {"IMPORTE", Variant("12.50"), 0},
      {"FECHA", Variant("15/03/2025"), 0},
      {"NOTA", Variant("abc"), 0},                      // text takes any text
      {"RENGLON", Variant::Null(), 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    Recordset rs = OpenEditable();
    EXPECT_EQ(ErrorOf([&] { rs.Fields()[QString::fromLatin1(c.campo)] = c.valor; }), c.error);
    if (c.error) { EXPECT_EQ(rs.EditMode(), adEditNone); }  // the row keeps what it had
    // Also reached after a refused assignment, when no edit is pending; cancelling then must do no
    // harm.
    rs.CancelUpdate();
  }
}

TEST_P(RecordsetTest, UnFiltroConservaLasFilasQueCoinciden) {
  Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM [MV-ASIENTOS]"), &cn_, adOpenStatic, adLockReadOnly);
  rs.SetFilter(QStringLiteral("CUENTA = '1101'"));
  EXPECT_EQ(rs.RecordCount(), 2);
  // A new filter replaces the previous one: applied on top of CUENTA = '1101' it would leave no
  // row instead of one.
  rs.SetFilter(QStringLiteral("[DEBE-HABER] = 'H' AND CUENTA = '4101'"));
  EXPECT_EQ(rs.RecordCount(), 1);
  rs.SetFilter(QString());
  EXPECT_EQ(rs.RecordCount(), 3);
}

// A value read in place is the value Value() reads, or says it is no plain one; on
// the embedded path the rows walked once give their numbers, amounts, texts and dates
// in place.
TEST_P(RecordsetTest, ElValorLeidoEnSuLugarEsElQueDaValue) {
  cn_.Execute(QStringLiteral("CREATE TABLE BIENES_PRUEBA (CODIGO INT, CUENTA VARCHAR(20), PORCENTAJE FLOAT, COSTO MONEY, "
                             "COMPRA DATETIME, TEXTO_NUMERO VARCHAR(10))"));
  cn_.Execute(QStringLiteral("INSERT INTO BIENES_PRUEBA VALUES (7, ' 1201 ', 20, 10001, '2024-03-15', 42);"
                             "INSERT INTO BIENES_PRUEBA VALUES (-3, 'Año', 33.3333, 1800.18, '2024-03-15 10:20:30', 'x');"
                             "INSERT INTO BIENES_PRUEBA VALUES (NULL, NULL, NULL, NULL, NULL, NULL)"));
  Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM BIENES_PRUEBA ORDER BY rowid"), &cn_);
  int llanos = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    for (int c = 0; c < rs.Fields().Count(); ++c) {
      const Field f = rs.Fields().Item(c);
      const Field::Plain p = f.PlainValue();
      const Variant v = f.Value();
      QString texto;
      f.AppendText(texto);
      SCOPED_TRACE(f.Name().toStdString() + " = " + (v.IsNull() ? std::string("Null") : v.ToString().toStdString()));
      if (p.form != Field::Plain::Other) ++llanos;
      switch (p.form) {
        case Field::Plain::Null: EXPECT_TRUE(v.IsNull()); break;
        // Compared with the appended text and not with the variant, so this case checks AppendText
        // as well.
        case Field::Plain::Integer: EXPECT_EQ(texto, QString::number(p.integer)); break;
        case Field::Plain::Money: EXPECT_EQ(p.money, v.ToCurrency()); EXPECT_EQ(v.Type(), VarType::Currency); break;
        case Field::Plain::Double: EXPECT_EQ(p.real, v.ToDouble()); EXPECT_EQ(v.Type(), VarType::Double); break;
        case Field::Plain::Text: EXPECT_EQ(QString::fromUtf8(p.text), texto); break;
        case Field::Plain::Date:
        case Field::Plain::DateText: EXPECT_EQ(v.Type(), VarType::Date); break;
        case Field::Plain::Other: break;
      }
    }
  }
  if (GetParam() == Path::Embedded) {
    // Three rows of six columns: on the embedded path not one value may fall back to Other, nulls
    // included.
    EXPECT_EQ(llanos, 18);
  }
}

// A whole number in a money column too large for an amount never wraps into another
// amount: the embedded engine's reading raises the overflow, as for a floating one.
TEST_P(RecordsetTest, UnEnteroDeMasEnUnImporteDaElDesborde) {
  cn_.Execute(QStringLiteral("CREATE TABLE IMPORTES_PRUEBA (K INT, COSTO MONEY)"));
  // Amounts are 64-bit counts of ten-thousandths, so the largest whole one is 922337203685477 and
  // the next number no longer fits. The third, multiplied by 10000 and cut to 64 bits, would turn
  // into the positive amount 495610511950800.7968.
  cn_.Execute(QStringLiteral("INSERT INTO IMPORTES_PRUEBA VALUES (1, 922337203685477);"
                             "INSERT INTO IMPORTES_PRUEBA VALUES (2, 922337203685478);"
                             "INSERT INTO IMPORTES_PRUEBA VALUES (3, -134165621226128926)"));
  Recordset rs;
  rs.Open(QStringLiteral("SELECT COSTO FROM IMPORTES_PRUEBA ORDER BY K"), &cn_);
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs.Fields().Item(0).Value().ToCurrency().Raw(), 922337203685477LL * Currency::Scale);
  for (rs.MoveNext(); !rs.Eof(); rs.MoveNext()) {
    const Field f = rs.Fields().Item(0);
    EXPECT_NE(f.PlainValue().form, Field::Plain::Money);
    // Through the ODBC driver the number may come as its text, which is then no
    // amount either; the embedded engine hands the number itself.
    try {
      // On the embedded path this reading has to throw, so getting past it fails the test; through
      // ODBC it may return, as long as the value is no Currency.
      const Variant v = f.Value();
      EXPECT_NE(v.Type(), VarType::Currency) << v.ToString().toStdString();
      EXPECT_NE(GetParam(), Path::Embedded) << "no overflow";
    } catch (const VbError& e) {
      EXPECT_EQ(e.Number(), static_cast<long>(VbErr::Overflow));
    }
  }
}

// Runs every test of the fixture on both paths and puts the name of the path in the test's name,
// so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Paths, RecordsetTest, ::testing::Values(Path::Embedded, Path::Odbc),
                         [](const auto& info) { return std::string(adotest::PathName(info.param)); });

}  // namespace
