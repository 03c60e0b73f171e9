// Fixture kind: screen
#pragma once
// The definition editor on a copy of the demo company, started as the program starts
// it (its load runs the start-up routine), shown offscreen, with scripted messages.
#include "schema/DemoEmpresa.h"
#include "support/FormularioDemoFixture.h"
#include "velmar/definition/FrmVelmar.h"

#include <QListWidget>
#include <QTreeWidget>

class FrmVelmarFixture : public FormularioDemoFixture<FrmVelmar> {
 protected:

  void Respuestas(std::initializer_list<int> r) {
    mensajes_.answers.clear();
    for (int x : r) mensajes_.answers.enqueue(x);
  }
  void Entradas(std::initializer_list<QString> r) {
    mensajes_.inputs.clear();
    for (const QString& x : r) mensajes_.inputs.enqueue(x);
  }

  // Selects the list line of an account code.
  void ElegirCuenta(QListWidget* lista, const QString& codigo) {
    for (int i = 0; i < lista->count(); ++i)
      if (lista->item(i)->text().startsWith(codigo + QStringLiteral(" - "))) {
        lista->setCurrentRow(i);
        return;
      }
    ADD_FAILURE() << "no line for " << codigo.toStdString();
  }

  bool EnLista(QListWidget* lista, const QString& codigo) {
    for (int i = 0; i < lista->count(); ++i)
      if (lista->item(i)->text().startsWith(codigo + QStringLiteral(" - "))) return true;
    return false;
  }

  // The tree below the root as indented text: one line per node.
  QStringList Arbol() {
    QStringList lineas;
    std::function<void(QTreeWidgetItem*, int)> recorrer = [&](QTreeWidgetItem* n, int nivel) {
      lineas << QString(nivel * 2, QLatin1Char(' ')) + n->text(0);
      for (int i = 0; i < n->childCount(); ++i) recorrer(n->child(i), nivel + 1);
    };
    for (int i = 0; i < frm_->TreeView1->topLevelItemCount(); ++i) recorrer(frm_->TreeView1->topLevelItem(i), 0);
    return lineas;
  }

  void Seleccionar(const QString& texto) {
    for (QTreeWidgetItem* n : frm_->Nodos())
      if (n->text(0).trimmed() == texto) {
        frm_->TreeView1->setCurrentItem(n);
        return;
      }
    ADD_FAILURE() << "no node " << texto.toStdString();
  }

  bool MostradoTexto(const QString& texto) const {
    for (const auto& m : mensajes_.shown)
      if (m.text == texto) return true;
    return false;
  }

  QList<QStringList> Filas(const QString& sql) { return AppFixture::Filas(archivo_, sql); }
  int Contar(const QString& sql) { return Filas(sql).value(0).value(0).toInt(); }

  // A statement on a separate handle (no transaction of the program may be open).
  void Ejecutar(const QString& sql) {
    OtraConexion(archivo_, [&](QSqlDatabase& db) {
      ASSERT_TRUE(db.open());
      SqliteDialect::Install(db);
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    });
  }

  int DefinicionFilas(const QString& codigo) {
    return Contar("SELECT COUNT(*) FROM MA_VELMAR WHERE CODIGO='" + codigo + "'") +
           Contar("SELECT COUNT(*) FROM [MA_VELM-GRUPO] WHERE CODIGO_VELM='" + codigo + "'") +
           Contar("SELECT COUNT(*) FROM [MA_VELM-DETALLE] WHERE CODIGO_VELM='" + codigo + "'") +
           Contar("SELECT COUNT(*) FROM MA_VELM_CTAS_PRINCIPALES WHERE CODIGO_VELM='" + codigo + "'");
  }
};
