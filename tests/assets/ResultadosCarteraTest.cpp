// Test kind: database
// On the asset register the sheet benchmark runs on, the sheets and their posting
// give exactly the files, pages and rows they have always given: the figures below
// are digests taken of them once, so a change made for speed that moves one byte of
// a sheet file, one cell of the page on show or one posted value fails here.
#include "../../bench/CarteraBienes.h"
#include "accounting/KTDLL.h"
#include "assets/BienesFixture.h"
#include "assets/ContabilizacionPlanilla.h"
#include "assets/GeneracionPlanillas.h"
#include "assets/PlanillaCalculo.h"
#include "entries/Lbc_Asiento.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

class ResultadosCarteraTest : public BienesFixture {
 protected:
  static QString Huella(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16));
  }

  static QString HuellaDeArchivo(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("sin archivo");
    return Huella(f.readAll());
  }

  // The columns' values as the engine writes them as literals, row after row in the
  // order the rows were written.
  QString HuellaDeFilas(const QString& tabla, const QStringList& columnas) {
    QStringList citadas;
    for (const QString& c : columnas) citadas << QStringLiteral("quote(%1)").arg(c);
    QSqlQuery q(base->Db());
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(citadas.join(QStringLiteral(" || ',' || ")), tabla)))
      return QStringLiteral("sin filas");
    QByteArray todo;
    while (q.next()) todo += q.value(0).toString().toUtf8() + '\n';
    return Huella(todo);
  }

  // The page on show: its cells, shown and whole, and its header.
  static QString HuellaDePagina(const PlanillaCalculo& p) {
    QByteArray todo;
    for (const PlanillaCalculo::Fila& f : p.Filas()) {
      for (int c = 0; c < PlanillaCalculo::Columnas; ++c)
        todo += (f.celdas[static_cast<size_t>(c)] + QLatin1Char('|') + f.exactos[static_cast<size_t>(c)] + QLatin1Char('|')).toUtf8();
      todo += f.oculta ? "o\n" : "v\n";
    }
    const PlanillaCalculo::Cabecera& c = p.Encabezado();
    for (const QString& t : {c.lblCodigo, c.lblID, c.lblCta_Identificacion, c.lblDepreciacion, c.lblDepreciacionAcumulada,
                             c.lblPagina, c.lblPlanilla, c.lblDadoDeBaja})
      todo += (t + QLatin1Char('|')).toUtf8();
    return Huella(todo);
  }
};

TEST_F(ResultadosCarteraTest, LasPlanillasYSuContabilizacionDanLosMismosBytes) {
  QSqlDatabase db = base->Db();
  cartera::Llenar(db, 150);
  ResetGlobalContable();
  KTStuffContable::gPeriodo = QString::number(cartera::kAnio);

  PlanillaCalculo planilla;
  CajasGeneracion cajas{QString(), QString(), QStringLiteral("12")};
  GeneracionPlanillas::GeneraPlanillas(planilla, QStringLiteral("1"), QStringLiteral("9"), cajas);
  ASSERT_EQ(planilla.CantidadPlanillas, 200);
  EXPECT_EQ(HuellaDeArchivo(planilla.ArchivoPlanillas), "eec63ad8ca39ad99");
  EXPECT_EQ(HuellaDePagina(planilla), "eff1d31c9ae9d056");

  // Every page loaded once after the limits, as the screen does, sheet 1 last.
  planilla.VerificaDepreciaciones();
  EXPECT_EQ(HuellaDeArchivo(planilla.ArchivoPlanillas), "333c870665081a67");
  for (int n = 2; n <= planilla.CantidadPlanillas; ++n) planilla.Cargar_Pagina(QString::number(n));
  planilla.Cargar_Pagina(QStringLiteral("1"));
  EXPECT_EQ(HuellaDeArchivo(planilla.ArchivoPlanillas), "277e6bbff73560f4");
  EXPECT_EQ(HuellaDePagina(planilla), "48854e3d9e995a40");
  // A page loaded by a screen that has not read the file before finds the same rows.
  PlanillaCalculo otra;
  otra.ArchivoPlanillas = planilla.ArchivoPlanillas;
  otra.CantidadPlanillas = planilla.CantidadPlanillas;
  otra.Cargar_Pagina(QStringLiteral("1"));
  EXPECT_EQ(HuellaDePagina(otra), HuellaDePagina(planilla));

  Lbc_Asiento asiento;
  CajasAsiento parametros{QStringLiteral("12010301001"), QStringLiteral("AS"), QStringLiteral("0001"),
                          QStringLiteral("00000100"), QStringLiteral("A"), QStringLiteral("31/12/2025")};
  ASSERT_TRUE(ContabilizacionPlanilla::GeneraAsientos(planilla.ArchivoPlanillas, parametros, asiento))
      << (mensajes.shown.isEmpty() ? std::string() : mensajes.shown.back().text.toStdString());
  EXPECT_EQ(HuellaDeFilas(QStringLiteral("MV_CALCULO_BIENES"),
                          {"CODIGO", "ID", "CUENTA", "PERIODO", "FECHA_CIERRE", "PERIODO_DE_CALCULO", "COSTO",
                           "COEFICIENTE", "CA_VC", "Valor_Recupero", "PORCENTAJE_DEP", "DEP_EJERCICIO", "DEP_ACUMULADA",
                           "DEP_AJUSTADA", "DIF_DEP_AJUSTADA", "IDCONTROL"}),
            "5f015d9025648f85");
  EXPECT_EQ(HuellaDeFilas(QStringLiteral("MV_ASIENTOS"),
                          {"Fecha", "FechaSubdiario", "Mes_Operativo", "[numero asiento]", "Cuenta", "Secuencia",
                           "Cabimporte", "[Debe-Haber]", "Moneda", "Importe", "Periodo", "TC", "Sucursal", "Numero",
                           "Letra", "Tipo_Reg", "Detalle", "Unegocio"}),
            "b113a0fb27f80eee");
  // The control rows' date is the day of the run.
  EXPECT_EQ(HuellaDeFilas(QStringLiteral("CONTROL_MV_CALCULO"),
                          {"ID", "RESPONSABLE", "PERIODO", "MES_OPERATIVO", "[NUMERO ASIENTO]", "CUENTA", "ANULADO"}),
            "8b81122b5f0de361");
  EXPECT_EQ(parametros.NUMERO, "00000106");
}

}  // namespace
