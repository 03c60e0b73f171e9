// Fixture kind: screen
#pragma once
// The demo company connected as start-up connects it, for the screens beside the chart
// of accounts; every window they opened is closed after each case.
#include "accounting/KTDLL.h"
#include "support/AppFixture.h"

#include <QApplication>
#include <QListWidget>

class ChartSide : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Conectar();
    KTStuffContable::gCancelarProceso = false;
  }
  void TearDown() override {
    KTDLL::RestablecerPantallas();
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetGlobalContable();
    AppFixture::TearDown();
  }

  void Ejecutar(const QString& sql, const QList<Variant>& valores = {}) { gDB().gCnn.Execute(sql, valores); }

  QStringList Columna(const QString& sql) {
    QStringList valores;
    for (const QStringList& fila : Filas(carpeta_ + "VELMAR.db", sql)) valores << fila.join('|');
    return valores;
  }

  template <typename T>
  static T* Abierta() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
  }

  static QStringList Lineas(const QListWidget* lista, bool soloTildadas = false) {
    QStringList lineas;
    for (int i = 0; i < lista->count(); ++i)
      if (!soloTildadas || lista->item(i)->checkState() == Qt::Checked) lineas << lista->item(i)->text();
    return lineas;
  }
};
