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

class ProjscreenFixture : public FormularioDemoFixture<frm_VelmarP> {
 protected:
  void AntesDeAbrir() override { vbrt::SetRegionalSeparators(QLatin1Char(','), QLatin1Char('.')); }

  QTableWidget* Grilla() { return frm_->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1")); }

  bool Habilitado(const QString& clave) { return frm_->UtilTav1->Boton(clave)->isEnabled(); }

  // Runs a statement on a separate handle over the company's file.
  void Sql(const QString& sql) { Filas(archivo_, sql); }
};
