// Test kind: screen
// The import-mask wizard's save and load: a definition goes into its five tables and
// comes back into the boxes and row buffers, is replaced whole, is deleted, and a save
// refused half way stores nothing.
#include "AsistenteFixture.h"
#include "accounting/KTDLL.h"
#include "platform/ado/AdoPaths.h"
#include "platform/util/Utilidades.h"
#include "support/DefinicionInterfaz.h"
#include "support/TodoONada.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

namespace {

const QString kNombre = QStringLiteral("Ventas D'Or");

class FrmTA_InterfaceGrabar : public AsistenteFixture {
 protected:
  // Rows 1 to the last, each field trimmed, joined by "|".
  static QStringList Filas(const GrillaPaginada& g) {
    QStringList filas;
    for (int r = 1; r <= g.Buffer.UltimaFila(); ++r) {
      QStringList campos;
      for (int c = 0; c < g.Buffer.CantidadCampos(); ++c) campos << g.Buffer.Texto(r, c);
      filas << campos.join('|');
    }
    return filas;
  }
  static QStringList Consulta(const QString& sql) {
    QStringList filas;
    ado::Recordset rs = gDB().gCnn.Execute(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList campos;
      for (int i = 0; i < rs.Fields().Count(); ++i) campos << Utilidades::NoNuloTexto(rs(i).Value());
      filas << campos.join('|');
    }
    return filas;
  }
  // Every stored row of every definition, table by table.
  static QStringList Guardado() {
    QStringList filas;
    filas << Consulta("SELECT nombre, subdiario, Nombre_Archivo, Tipo_Archivo, SEPARADOR, Calificador, "
                      "SUC_BASICOS, SUCNUMLET_BASICOS, FORMATO_SUC_NUM_LET, LIVA_TIPO, LIVA_NETO, LIVA_DFRI, "
                      "LIVA_CFRI FROM TA_INTERFACES ORDER BY nombre");
    filas << Consulta("SELECT Interface, Nombre_CAMPO, TIPO_DATO, Longitud, Formato, Secuencia "
                      "FROM TA_INTERFACES_DETALLE ORDER BY Interface, Secuencia");
    filas << Consulta("SELECT Interface, Codigo_Origen, CODIGO_SISTEMA FROM EQ_TC_INTERFACE ORDER BY ID");
    filas << Consulta("SELECT Interface, Codigo_Origen, CODIGO_SISTEMA FROM EQ_CTA_INTERFACE ORDER BY ID");
    filas << Consulta("SELECT Interface, Valor_Campo, Asignado_A_Cuenta, Al_Debe_O_Haber, Campo_Origen, Operador, "
                      "Valor_Campo_Origen, Secuencia FROM EQ_COND_INTERFACES ORDER BY Interface, Secuencia");
    return filas;
  }

  void Escribir() { definiciones::Escribir(*f, kNombre); }
  void Cargar(const QString& nombre) {
    f->CajaEncabezado(0)->setText(nombre);
    f->Asignar_Datos();
  }

};

const QStringList kGuardado = {
    "Ventas D'Or|1|ventas.txt|F|||'|SUC|||Ventas|NETO|IVA|",
    "Ventas D'Or|FECHA|Fecha|8|DDMMAAAA|1",
    "Ventas D'Or|SUC|Texto|4||2",
    "Ventas D'Or|NETO|Numérico|12|S.Dec(Punto)|4",
    "Ventas D'Or|01|FC",
    "Ventas D'Or|V1|4.1.01",
    "Ventas D'Or|V2|",
    "Ventas D'Or|NETO|4.1.02|H|SUC|=|0002|1",
};

TEST_F(FrmTA_InterfaceGrabar, GrabaCargaReemplazaYBorra) {
  f->Modo = ModoEdicion::Alta;
  Escribir();
  f->Actualizar_Datos();
  EXPECT_FALSE(f->HayError);
  EXPECT_EQ(Textos(), QStringList());
  EXPECT_EQ(Guardado(), kGuardado);
  // Hidden boxes store nothing: no single-field number, no purchase column.
  EXPECT_EQ(Consulta("SELECT COUNT(*) FROM TA_INTERFACES WHERE SUCNUMLET_BASICOS IS NULL AND "
                     "FORMATO_SUC_NUM_LET IS NULL AND LIVA_CFRI IS NULL"),
            QStringList{"1"});
  // The screen is back to an empty definition.
  EXPECT_EQ(f->CajaEncabezado(0)->text(), "");
  EXPECT_EQ(Filas(f->PagEstructura->Estructura), QStringList());

  // Loaded back: the boxes, options and every grid's rows, a blank row after them.
  Cargar(" " + kNombre);
  EXPECT_TRUE(f->EsModificacion());
  EXPECT_EQ(f->CajaEncabezado(1)->text(), "1");
  EXPECT_EQ(f->CajaEncabezado(2)->text(), "ventas.txt");
  EXPECT_TRUE(f->PagDefinicion->OptTipoDatos[1]->isChecked());
  EXPECT_TRUE(f->PagDefinicion->ChkOtroSeparador->isChecked());
  EXPECT_EQ(f->CajaEncabezado(3)->text(), "|");
  EXPECT_EQ(f->PagDefinicion->CmbCalificador->currentText(), "'");
  EXPECT_TRUE(f->PagBasicos->chkNroComprobante->isChecked());
  EXPECT_EQ(f->CajaEncabezado(6)->text(), "SUC");
  EXPECT_TRUE(f->PagBasicos->ChkAfectaLibros->isChecked());
  EXPECT_EQ(f->PagBasicos->CmbLibrosTipo->currentText(), "Ventas");
  EXPECT_EQ(f->CajaEncabezado(13)->text(), "NETO");
  EXPECT_EQ(f->CajaEncabezado(15)->text(), "IVA");
  EXPECT_EQ(Filas(f->PagEstructura->Estructura), QStringList({"FECHA|Fecha|8|DDMMAAAA", "SUC|Texto|4|", "NETO|Numérico|12|S.Dec(Punto)", "|||"}));
  EXPECT_EQ(Filas(f->PagEquivalencias->EquivTC), QStringList({"01|FC", "|"}));
  EXPECT_EQ(Filas(f->PagEquivalencias->EquivCta), QStringList({"V1|4.1.01", "V2|", "|"}));
  EXPECT_EQ(Filas(f->PagCondiciones->Condiciones), QStringList({"NETO|4.1.02|H|SUC|=|0002", "|||||"}));
  EXPECT_EQ(f->PagEstructura->brwtxt[8]->text().trimmed(), "NETO");
  EXPECT_EQ(f->PagEstructura->Estructura.Pagina, 1);

  // Saved again with a field less and a qualifier changed: the stored one is replaced
  // whole, with no row left over.
  f->PagEstructura->Estructura.Buffer.BorrarFila(2);
  f->PagDefinicion->CmbCalificador->setCurrentIndex(0);
  f->Actualizar_Datos();
  QStringList reemplazado = Guardado();
  EXPECT_EQ(reemplazado.size(), kGuardado.size() - 1);
  EXPECT_TRUE(reemplazado[0].startsWith("Ventas D'Or|1|ventas.txt|F|||\"|SUC")) << reemplazado[0].toStdString();
  EXPECT_EQ(reemplazado.mid(1, 2), QStringList({"Ventas D'Or|FECHA|Fecha|8|DDMMAAAA|1", "Ventas D'Or|NETO|Numérico|12|S.Dec(Punto)|2"}));

  // Deleted: no row of the name in any table.
  Cargar(kNombre);
  mensajes_.answers.enqueue(vb::Yes);
  f->UtilTav1_AccionBarra("BORRAR");
  EXPECT_FALSE(f->HayError);
  EXPECT_EQ(Guardado(), QStringList());
}

TEST_F(FrmTA_InterfaceGrabar, GrabacionTodoONada) {
  TodoONada::Grabacion g;
  g.preparar = [&] {
    for (const char* t : {"TA_INTERFACES", "TA_INTERFACES_DETALLE", "EQ_TC_INTERFACE", "EQ_CTA_INTERFACE", "EQ_COND_INTERFACES"})
      gDB().gCnn.Execute(QString("DELETE FROM %1").arg(t));
    gDB().gCnn.Execute("INSERT INTO TA_INTERFACES (nombre, Tipo_Archivo, SEPARADOR) VALUES ('Ventas D''Or', 'D', ';')");
    gDB().gCnn.Execute("INSERT INTO TA_INTERFACES_DETALLE (Interface, Nombre_CAMPO, Secuencia) VALUES ('Ventas D''Or', 'VIEJO', 1)");
    Cargar(kNombre);
    f->PagEstructura->Estructura.Buffer.Reiniciar();
    Escribir();
  };
  g.grabar = [&] {
    f->Actualizar_Datos();
    if (f->HayError) {
      // Nothing stored: the screen keeps the definition as typed, still to be rewritten.
      EXPECT_TRUE(f->EsModificacion());
      EXPECT_EQ(f->CajaEncabezado(6)->text(), "SUC");
      EXPECT_EQ(Filas(f->PagEstructura->Estructura).first(), "FECHA|Fecha|8|DDMMAAAA");
    }
  };
  g.filas = [&] { return Guardado(); };
  g.anteriores = {QStringList{"Ventas D'Or", "", "", "D", ";", "", "", "", "", "", "", "", ""}.join('|'),
                  "Ventas D'Or|VIEJO||||1"};
  g.completas = kGuardado;
  TodoONada::Comprobar(gDB().gCnn, "TA_INTERFACES_DETALLE", 2, g, mensajes_);
}

// Saved through ODBC (SQLite's own driver standing in for the server's), a field never
// typed into is stored as the empty text a typed blank gives, never as NULL.
TEST_F(FrmTA_InterfaceGrabar, UnCampoNuncaEscritoSeGrabaVacioPorOdbc) {
  if (adotest::SqliteOdbcDriver().isEmpty()) GTEST_SKIP() << "SQLite3 ODBC driver not installed";
  const QString archivo = carpeta_ + "VELMAR.db";
  f.reset();
  ResetGlobalContable();
  ResetGlobalDB();
  gDB().OpenServerADODB(false, 3, adotest::ConnectionStringFor(adotest::Path::Odbc, archivo), false, true);
  ASSERT_TRUE(gDB().gOpenFlag);
  ASSERT_EQ(gDB().gCnn.Kind(), ado::EngineKind::Odbc);
  f = std::make_unique<FrmTA_Interface>();
  f->Modo = ModoEdicion::Alta;
  f->CajaEncabezado(0)->setText("ODBC");
  // Only the keys are written: the other fields of these rows never were.
  Llenar(f->PagEstructura->Estructura, {{"FECHA"}});
  Llenar(f->PagEquivalencias->EquivTC, {{"01"}});
  Llenar(f->PagCondiciones->Condiciones, {{"", "", "", "", "", "0002"}});
  f->Actualizar_Datos();
  EXPECT_FALSE(f->HayError) << mensajes_.LastText().toStdString();
  const QList<QStringList> nulos = AppFixture::Filas(
      archivo,
      "SELECT (SELECT COUNT(*) FROM TA_INTERFACES WHERE Nombre_Archivo IS NULL OR subdiario IS NULL), "
      "(SELECT COUNT(*) FROM TA_INTERFACES_DETALLE WHERE TIPO_DATO IS NULL OR Longitud IS NULL OR Formato IS NULL), "
      "(SELECT COUNT(*) FROM EQ_TC_INTERFACE WHERE CODIGO_SISTEMA IS NULL), "
      "(SELECT COUNT(*) FROM EQ_COND_INTERFACES WHERE Asignado_A_Cuenta IS NULL OR Operador IS NULL), "
      "(SELECT COUNT(*) FROM TA_INTERFACES_DETALLE)");
  EXPECT_EQ(nulos, QList<QStringList>({{"0", "0", "0", "0", "1"}}));
  f.reset();
  ResetGlobalContable();
  ResetGlobalDB();
}

// The separator stored: the selected option's character, else the text under "Otro";
// a file of fixed width keeps it too.
TEST_F(FrmTA_InterfaceGrabar, GrabaElSeparador) {
  struct Caso {
    int opcion;  // -1: "Otro"
    QString otro;
    QString guardado;
  };
  for (const Caso& c : {Caso{0, "", "\t"}, Caso{1, "", ";"}, Caso{2, "", ","}, Caso{-1, " ; ", ";"}}) {
    SCOPED_TRACE(c.guardado.toStdString());
    gDB().gCnn.Execute("DELETE FROM TA_INTERFACES");
    f->Modo = ModoEdicion::Alta;
    f->CajaEncabezado(0)->setText("X");
    if (c.opcion < 0) {
      definiciones::Tildar(f->PagDefinicion->ChkOtroSeparador);
      f->CajaEncabezado(3)->setText(c.otro);
    } else {
      f->PagDefinicion->OptSeparadores[c.opcion]->click();
    }
    f->Actualizar_Datos();
    EXPECT_EQ(Consulta("SELECT SEPARADOR FROM TA_INTERFACES"), QStringList{c.guardado});
  }
}

// The stored separator and file kind choose the options.
TEST_F(FrmTA_InterfaceGrabar, CargaSeparadorYTipoDeArchivo) {
  struct Caso {
    QString separador;
    QString tipo;
    int opcion;  // -1: "Otro"
    bool fijo;
  };
  for (const Caso& c : {Caso{";", "D", 1, false}, Caso{"|", "f", -1, true}, Caso{"", "", -1, false},
                        Caso{"\t", "F", 0, true}, Caso{",", " ", 2, false}}) {
    SCOPED_TRACE(c.separador.toStdString());
    gDB().gCnn.Execute("DELETE FROM TA_INTERFACES");
    gDB().gCnn.Execute("INSERT INTO TA_INTERFACES (nombre, Tipo_Archivo, SEPARADOR) VALUES (' X ', ?, ?)",
                       {Variant(c.tipo), Variant(c.separador)});
    Cargar("X");
    EXPECT_EQ(f->PagDefinicion->OptTipoDatos[1]->isChecked(), c.fijo);
    EXPECT_EQ(f->PagDefinicion->ChkOtroSeparador->isChecked(), c.opcion < 0);
    EXPECT_EQ(f->CajaEncabezado(3)->text(), c.opcion < 0 ? c.separador : QString());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f->PagDefinicion->OptSeparadores[i]->isChecked(), i == c.opcion) << i;
  }
}

// The voucher number's format as the definition stores it, one the wizard's list holds
// or not (another program of the suite wrote it, or none was chosen), is shown as stored
// and saved back unchanged, never as the list's first format; a new definition starts
// from the list alone.
TEST_F(FrmTA_InterfaceGrabar, ElFormatoDelComprobanteSeMuestraYSeGrabaComoEstaGuardado) {
  for (const QString& formato : {QString(""), QStringLiteral("SSSS/NNNNNNNN/L"), QStringLiteral("L-SSSS-NNNNNNNN")}) {
    SCOPED_TRACE(formato.toStdString());
    gDB().gCnn.Execute("DELETE FROM TA_INTERFACES");
    gDB().gCnn.Execute("INSERT INTO TA_INTERFACES (nombre, Tipo_Archivo, SEPARADOR, SUCNUMLET_BASICOS, "
                       "FORMATO_SUC_NUM_LET) VALUES ('X', 'D', ';', 'NUMERO', ?)",
                       {Variant(formato)});
    Cargar("X");
    ASSERT_TRUE(f->EsModificacion());
    EXPECT_EQ(f->PagBasicos->CmbFormatoComprobante->currentText(), formato);
    f->Actualizar_Datos();
    EXPECT_FALSE(f->HayError) << Textos().join('\n').toStdString();
    EXPECT_EQ(Consulta("SELECT FORMATO_SUC_NUM_LET FROM TA_INTERFACES"), QStringList{formato});
  }
  Cargar("NUEVA");
  EXPECT_EQ(f->PagBasicos->CmbFormatoComprobante->count(), 6);
  EXPECT_EQ(f->PagBasicos->CmbFormatoComprobante->currentText(), "SSSS-NNNNNNNN-L");
}

// The VAT book a definition stores in other capitals shows and saves as that book.
TEST_F(FrmTA_InterfaceGrabar, ElLibroDeIvaSeMuestraYSeGrabaComoEstaGuardado) {
  for (const char* libro : {"VENTAS", "ventas", "COMPRAS"}) {
    SCOPED_TRACE(libro);
    gDB().gCnn.Execute("DELETE FROM TA_INTERFACES");
    gDB().gCnn.Execute("INSERT INTO TA_INTERFACES (nombre, Tipo_Archivo, SEPARADOR, LIVA_TIPO) VALUES ('X', 'D', ';', ?)",
                       {Variant(QString::fromLatin1(libro))});
    Cargar("X");
    ASSERT_TRUE(f->EsModificacion());
    EXPECT_EQ(f->PagBasicos->CmbLibrosTipo->currentText().toUpper(), QString::fromLatin1(libro).toUpper());
    f->Actualizar_Datos();
    EXPECT_FALSE(f->HayError) << Textos().join('\n').toStdString();
    const QStringList grabado = Consulta("SELECT UPPER(LIVA_TIPO) FROM TA_INTERFACES");
    EXPECT_EQ(grabado, QStringList{QString::fromLatin1(libro).toUpper()});
  }
}

}  // namespace
