// Fixture kind: screen
#pragma once
// The demo company opened as start-up opens it, with the lookup service installed
// and reset around each case; the dialogs are driven by a presenter, never shown.
#include "support/AppFixture.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"

#include "support/Fixtures.h"

#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QTest>
#include <QTreeWidget>
#include <functional>

class LookupFixture : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Lib_ClsCons3::Instalar();
    Conectar();
  }

  void Ejecutar(const QString& sql) {
    QString s = sql;
    gDB().EjecutaConsultaSQL(s);
    ASSERT_EQ(gDB().gCnn.Errors().Count(), 0) << sql.toStdString();
  }

  // One record of consultas.tvr: 100 reserved bytes, Tabla 100, Campos 500,
  // Condicion 500, 2 reserved.
  static QByteArray Registro(const QByteArray& tabla, const QByteArray& campos, const QByteArray& condicion,
                             char relleno = ' ') {
    auto campo = [&](const QByteArray& t, int largo) { return t + QByteArray(largo - t.size(), relleno); };
    return QByteArray(100, ' ') + campo(tabla, 100) + campo(campos, 500).replace('\0', ' ') + campo(condicion, 500) +
           QByteArray(2, ' ');
  }
  void EscribirMascaras(const QString& nombre, const QList<QByteArray>& registros) {
    QFile f(carpeta_ + nombre);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const auto& r : registros) f.write(r);
  }

  // The statement the service would show for these arguments.
  QString Sentencia(const QString& sql, QString* campo = nullptr, QString* where = nullptr,
                    const QString& opcional = QString()) {
    QString c = campo ? *campo : QString();
    QString w = where ? *where : QString();
    bool falta = false;
    const QString s = gConsulta().ArmarSentencia(sql, c, w, opcional, falta);
    if (campo) *campo = c;
    if (where) *where = w;
    return s;
  }

  static QStringList Textos(ListaConsulta* lista, int columna = 0) {
    QStringList r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) r << lista->topLevelItem(i)->text(columna);
    return r;
  }
};
