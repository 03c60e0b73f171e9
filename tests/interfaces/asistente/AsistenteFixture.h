// Fixture kind: screen
#pragma once
// The voucher-import wizard open on the demo company, shown and active, with the
// helpers its tests share: controls by name, grid rows written into a buffer from
// row 1, a list's items.
#include "interfaces/asistente/FrmTA_Interface.h"
#include "interfaces/asistente/PaginaBasicos.h"
#include "interfaces/asistente/PaginaCondiciones.h"
#include "interfaces/asistente/PaginaDefinicion.h"
#include "interfaces/asistente/PaginaEquivalencias.h"
#include "interfaces/asistente/PaginaEstructura.h"

#include "data/DB_Dll.h"
#include "platform/toolbar/UtilTav.h"
#include "support/AppFixture.h"
#include "support/DefinicionInterfaz.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>

// Readable texts in failure messages.
#ifndef VELMAR_PRINTTO_QSTRING
#define VELMAR_PRINTTO_QSTRING
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
#endif

// The wizard's grids, each on its page, for tables of cases over them.
using GrillaDe = GrillaPaginada& (*)(FrmTA_Interface&);
namespace grillas {
inline GrillaPaginada& Estructura(FrmTA_Interface& f) { return f.PagEstructura->Estructura; }
inline GrillaPaginada& EquivTC(FrmTA_Interface& f) { return f.PagEquivalencias->EquivTC; }
inline GrillaPaginada& EquivCta(FrmTA_Interface& f) { return f.PagEquivalencias->EquivCta; }
inline GrillaPaginada& Condiciones(FrmTA_Interface& f) { return f.PagCondiciones->Condiciones; }
}  // namespace grillas

class AsistenteFixture : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Conectar();
    f = std::make_unique<FrmTA_Interface>();
    f->show();
    QApplication::setActiveWindow(f.get());
    QApplication::processEvents();
    mensajes_.shown.clear();
  }
  void TearDown() override { f.reset(); }

  template <class T = QLineEdit>
  T* Control(const QString& nombre) {
    T* c = f->findChild<T*>(nombre);
    EXPECT_NE(c, nullptr) << nombre.toStdString();
    return c;
  }
  QLineEdit* Caja(const QString& arreglo, int i) { return Control(QStringLiteral("%1_%2").arg(arreglo).arg(i)); }

  // Rows of a grid's buffer from row 1, then the grid's page shown again.
  static void Filas(GrillaPaginada& g, const QList<QStringList>& filas) {
    for (int r = 0; r < filas.size(); ++r)
      for (int c = 0; c < filas[r].size(); ++c) g.Buffer.Escribir(r + 1, c, filas[r][c]);
    g.MostrarPagina();
  }
  // The same on a buffer grown first to hold them (a buffer may start shorter).
  static void Llenar(GrillaPaginada& g, const QList<QStringList>& filas) { definiciones::Llenar(g, filas); }
  // The first field of every row from row 1.
  static QStringList Claves(const GrillaPaginada& g) {
    QStringList n;
    for (int r = 1; r <= g.Buffer.UltimaFila(); ++r) n << g.Buffer.Texto(r, 0);
    return n;
  }
  static QStringList Items(QComboBox* lista) {
    QStringList items;
    for (int i = 0; i < lista->count(); ++i) items << lista->itemText(i);
    return items;
  }

  // A toolbar button by its key, and one of the wizard's buttons by name.
  void Boton(const QString& clave) { f->UtilTav1->Boton(clave)->click(); }
  void Pulsar(const char* nombre) { Control<QPushButton>(QLatin1String(nombre))->click(); }
  // The structure rows, by name (and type), from row 1.
  void Estructura(const QList<QStringList>& filas) { Filas(f->PagEstructura->Estructura, filas); }
  QStringList Nombres() { return Claves(f->PagEstructura->Estructura); }

  void Sql(const QString& sql) { gDB().gCnn.Execute(sql); }
  QString Contar(const QString& tabla) {
    ado::Recordset rs = gDB().gCnn.Execute("SELECT COUNT(*) FROM " + tabla);
    return rs(0).Value().ToString();
  }
  // A name, a known subledger and a file field for every basic-data box: pages 1 and 3
  // pass their checks.
  void PaginasValidas() {
    Sql("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('SV', 'Ventas')");
    Caja("txtFields", 0)->setText("MASCARA");
    Caja("txtFields", 1)->setText("SV");
    for (int i = 4; i <= 12; ++i) Caja("txtFields", i)->setText(QStringLiteral("F%1").arg(i));
  }


  std::unique_ptr<FrmTA_Interface> f;
};
