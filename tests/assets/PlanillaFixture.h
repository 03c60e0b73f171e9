/*
 * Gives the sheet tests short row descriptions, a temporary sheet file and a model that works on
 * it. Rows start as plain texts, become records through ARegistro and are appended in order by
 * Escribir, which then points the model at the new file. Leer goes back to that file, so a test
 * can set what the model shows against what it stored. Escribir has to come before loading a page
 * or calling Leer, since both rely on the path it leaves in the model.
 */
#pragma once
// Sheet files written in one line per row, and a sheet model on them with scripted
// message boxes and a point as the decimal separator:
//
//   Escribir({{.nro = "1", .costo = "100", .coef = "1.25"}, {.nro = "2"}});
//   planilla.Cargar_Pagina("1");
#include "assets/ArchivoPlanilla.h"
#include "assets/PlanillaCalculo.h"
#include "assets/RegPlanilla.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Runtime.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <ostream>
#include <vector>

// Readable failures.
#ifndef VELMAR_PRINTTO_QSTRING
#define VELMAR_PRINTTO_QSTRING
// GoogleTest finds this overload by the argument's type. The quotes make leading and trailing
// blanks visible in a failure.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }
#endif

// One record's texts, as the generation writes them; an open row of a new asset by
// default.
struct Renglon {
  QString nro = QStringLiteral("1");
  QString periodos = QStringLiteral("1");
  QString codigo = QStringLiteral("B0001");
  QString id = QStringLiteral("0");
  QString cuenta = QStringLiteral("1.5.01");
  QString ctaEjercicio = QStringLiteral("5.2.01");
  QString ctaAcumulada = QStringLiteral("1.5.99");
  QString meses = QStringLiteral("12");
  QString ejercicio = QStringLiteral("2024");
  QString periodoCompra = QStringLiteral("2024");
  QString fechaCompra = QStringLiteral("01/01/2024");
  QString fechaCierre = QStringLiteral("31/12/2024");
  QString costo = QStringLiteral("100");
  QString importe = QStringLiteral("100");
  QString vidaUtil = QStringLiteral("10");
  QString coef = QStringLiteral("1");
  // Left empty on an open row because loading the page works them out: a cost of 100 with a
  // coefficient of 1.25 gives an adjusted cost of 125.00.
  QString caVc = QString();
  QString recupero = QString();
  QString recuperoOriginal = QStringLiteral("0");
  QString porcentaje = QStringLiteral("10");
  QString depEjercicio = QString();
  QString depAjustada = QString();
  QString depAcumulada = QString();
  QString difDepAjustada = QString();
  // The flags are texts, "0" for unset and "-1" for set. A row set here keeps its figures and is
  // the base of the row after it.
  QString grabado = QStringLiteral("0");
  QString dadoDeBaja = QStringLiteral("0");
  QString topeado = QStringLiteral("0");
  QString blanqueado = QStringLiteral("0");
  QString idControl = QString();
  QString fechaBaja = QString();
};

inline RegPlanilla ARegistro(const Renglon& r) {
  using R = RegPlanilla;
  // A text added to Renglon needs its pair here, or it never reaches the record. The pointers
  // refer to the caller's row and are used before the function returns.
  const std::pair<R::Campo, const QString*> campos[] = {
      {R::NroPlanilla, &r.nro},           {R::PeriodosTranscurridos, &r.periodos},
      {R::Codigo, &r.codigo},             {R::ID, &r.id},
      {R::Cuenta_Contable, &r.cuenta},    {R::Cuenta_Ejercicio, &r.ctaEjercicio},
      {R::Cuenta_Acumulada, &r.ctaAcumulada}, {R::Cant_Meses, &r.meses},
      {R::Ejercicio, &r.ejercicio},       {R::Periodo, &r.periodoCompra},
      {R::Fecha_Compra, &r.fechaCompra},  {R::FECHA_CIERRE, &r.fechaCierre},
      {R::COSTO, &r.costo},               {R::Importe, &r.importe},
      {R::Vida_Util, &r.vidaUtil},        {R::COEFICIENTE, &r.coef},
      {R::CA_VC, &r.caVc},                {R::Valor_Recupero, &r.recupero},
      {R::Valor_RecuperoOriginal, &r.recuperoOriginal}, {R::PORCENTAJE_DEP, &r.porcentaje},
      {R::DEP_EJERCICIO, &r.depEjercicio}, {R::DEP_AJUSTADA, &r.depAjustada},
      {R::DEP_ACUMULADA, &r.depAcumulada}, {R::DIF_DEP_AJUSTADA, &r.difDepAjustada},
      {R::Grabado, &r.grabado},           {R::DadoDeBaja, &r.dadoDeBaja},
      {R::Topeado, &r.topeado},           {R::Blanqueado, &r.blanqueado},
      {R::IDCONTROL, &r.idControl},       {R::Fecha_Baja, &r.fechaBaja},
  };
  RegPlanilla reg;
  for (const auto& [campo, texto] : campos) reg.Asignar(campo, *texto);
  return reg;
}

class PlanillaFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageService(&mensajes);
    // The rows and expected cells are written with a point, so the setting is fixed whatever the
    // machine uses.
    vbrt::SetRegionalSeparators(QLatin1Char('.'), QLatin1Char(','));
  }

  // A new sheet file holding the rows, in the model's state; returns its path.
  QString Escribir(const std::vector<Renglon>& renglones, int cantidadPlanillas = 0) {
    ArchivoPlanilla archivo;
    const QString ruta = archivo.Crear(carpeta.path(), QTime::currentTime());
    for (const Renglon& r : renglones) archivo.Agregar(ARegistro(r));
    planilla.ArchivoPlanillas = ruta;
    int ultima = 0;
    for (const Renglon& r : renglones) ultima = std::max(ultima, r.nro.toInt());
    // Zero means the highest sheet number among the rows: rows of sheets "1", "1" and "2" give 2.
    planilla.CantidadPlanillas = cantidadPlanillas ? cantidadPlanillas : ultima;
    return ruta;
  }

  // Opens the file anew on each call, so it sees what the model last wrote. Records count from 1,
  // in the order given to Escribir.
  RegPlanilla Leer(qint64 numero) {
    ArchivoPlanilla archivo;
    archivo.Abrir(planilla.ArchivoPlanillas);
    return archivo.Leer(numero);
  }

  // What the generation does after writing the file: every sheet loaded once, the
  // limits applied, then sheet 1 on show.
  void Generar() {
    // Loading fills in each row's figures in the file, and the limits are checked on those, so
    // every sheet is loaded first. Sheet 1 is loaded again at the end to show the figures after
    // the cuts.
    for (int n = 1; n <= planilla.CantidadPlanillas; ++n) planilla.Cargar_Pagina(QString::number(n));
    planilla.VerificaDepreciaciones();
    planilla.Cargar_Pagina(QStringLiteral("1"));
  }

  QString C(int fila, int columna) const { return planilla.Celda(fila, columna); }

  // Declared before the model so that it is destroyed after it; its destructor removes the folder
  // with the sheet files.
  QTemporaryDir carpeta;
  ScriptedMessageService mensajes;
  PlanillaCalculo planilla;
};
