// velmar_bench_consulta_grilla [filas,filas,...]
//
// The grid lookup dialog's load ("Consulta...": every row of its statement read into
// the list) over a chart of accounts of each given size (100 000 unless told),
// against the same SELECT stepped through SQLite's C API on the same file; each side
// three times by turns, with the medians of CPU and wall time, the peak memory and
// "ratio: X".
#include "ApiC.h"
#include "EmpresaBench.h"
#include "Medicion.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/ado/Connection.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <exception>
#include <memory>
#include <stdexcept>

using medicion::Salida;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QList<int> tamanos;
  for (const QString& t : QString::fromLatin1(argc > 1 ? argv[1] : "100000").split(QLatin1Char(','))) tamanos << t.toInt();
  medicion::CuadrosContados mensajes;
  try {
    for (int filas : tamanos) {
      QTemporaryDir carpeta;
      medicion::AbrirEmpresaConDiario(carpeta, QStringLiteral("consulta.db"), 1, 2025, 7u);
      gDB().gEsAdmin = true;
      std::vector<QList<Variant>> cuentas;
      for (int i = 0; i < filas; ++i)
        cuentas.push_back({Variant(QStringLiteral("9.%1").arg(i, 7, 10, QLatin1Char('0'))),
                           Variant(QStringLiteral("Cuenta de la consulta número %1").arg(i))});
      gDB().gCnn.ExecuteBatch(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES (?, ?)"), cuentas);
      const QString sql = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS");
      int vistas = 0;
      medicion::Comparar(
          QStringLiteral("Consulta en grilla, carga completa de %1 filas").arg(filas),
          [&] {
            auto frm = std::make_unique<Lib_FrmCons3>();
            frm->SQL = sql;
            frm->Cargar();
            vistas = frm->ListView1->topLevelItemCount();
          },
          QStringLiteral("la misma SELECT en la API C de SQLite, mismo archivo, cada fila y columna leída: ") + sql,
          [&] { medicion::CorrerC(sql); }, 3.0);
      Salida() << "    filas en la lista: " << vistas << "; cuadros: " << mensajes.shown.size() << Qt::endl;
      ResetGlobalDB();
    }
  } catch (const std::exception& e) {
    Salida() << "error: " << e.what() << Qt::endl;
    return 1;
  }
  return 0;
}
