// Fixture kind: screen
#pragma once
// The projection screen on a copy of the demo company, started as the program starts
// it (its load runs the start-up routine), shown offscreen, with scripted messages and
// a Spanish regional number format.
#include "platform/util/Runtime.h"
#include "schema/DemoEmpresa.h"
#include "support/FormularioDemoFixture.h"
#include "velmar/projection/GrillaProyeccion.h"
#include "velmar/projection/frm_VelmarP.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class PantallaProyeccionFixture : public FormularioDemoFixture<frm_VelmarP> {
 protected:
  void AntesDeAbrir() override { vbrt::SetRegionalSeparators(QLatin1Char(','), QLatin1Char('.')); }

  QTableWidget* Grilla() { return frm_->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1")); }

  // Every cell's text of the grid, row by row.
  QList<QStringList> Celdas() {
    QList<QStringList> t;
    for (int r = 0; r < Grilla()->rowCount(); ++r) {
      QStringList fila;
      for (int c = 0; c < Grilla()->columnCount(); ++c)
        fila << GrillaProyeccion::TextMatrix(Grilla(), r, c).trimmed();
      t << fila;
    }
    return t;
  }

  // A new projection "NUEVA" built from the demo definition through its header boxes.
  QTableWidget* Construida() {
    Escribir(0, "NUEVA");
    Escribir(1, "FF2025");
    Escribir(2, "12/2025");
    QApplication::setActiveWindow(frm_.get());  // back from the build's progress window
    return Grilla();
  }

  bool Habilitado(const QString& clave) { return frm_->UtilTav1->Boton(clave)->isEnabled(); }

  // Runs a statement on a separate handle over the company's file.
  void Sql(const QString& sql) { Filas(archivo_, sql); }

  // A saved projection "GUARDADA" of FF2025, whose load only records its name in
  // cargas_ and fills the code and end-month boxes.
  void ProyeccionGuardada() {
    Sql("INSERT INTO MA_VELM_PROYECTADO (NOMBRE, Codigo_Velm, Periodo_Fin, COLUMNA1, COLUMNA2)"
        " VALUES ('GUARDADA', 'FF2025', '12/2026', '', '01/2026')");
    frm_VelmarP::Modulos().AsignaVelmProyectado = [this](frm_VelmarP& f, const QString& nombre) {
      cargas_ << nombre;
      f.CajaCodigo()->setText("FF2025");
      f.CajaPeriodoFin()->setText("12/2026");
    };
  }
  QStringList cargas_;
};
