// The definition editor: loading a stored definition onto the screen and saving the
// screen's definition (or deleting it) in one transaction.
#include "velmar/definition/FrmVelmar.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Procedimiento.h"
#include "platform/ui/Progreso.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Utilidades.h"
#include "velmar/definition/KtVelmRp.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace {

FrmVelmar::Recalculo& RecalculoInstalado() {
  static FrmVelmar::Recalculo recalculo;
  static const bool unido = EstadoPrograma::Unir([] { recalculo = nullptr; });
  (void)unido;
  return recalculo;
}

QString Texto(ado::Recordset& rs, const QString& campo) {
  return Utilidades::NoNulo(rs.Value(campo)).ToString();
}

// The node's text with its first two characters replaced by the position.
QString Renumerar(const QString& texto, int posicion) {
  QString r = texto;
  r.replace(0, qMin(2, r.size()), QStringLiteral("%1").arg(posicion, 2, 10, QLatin1Char('0')).left(2));
  return r;
}

const QString kDeleteSql[] = {
    QStringLiteral("DELETE FROM MA_VELM_CTAS_PRINCIPALES WHERE LTRIM(RTRIM(CODIGO_VELM)) = ?"),
    QStringLiteral("DELETE FROM [MA_VELM-DETALLE] WHERE LTRIM(RTRIM(CODIGO_VELM)) = ?"),
    QStringLiteral("DELETE FROM [MA_VELM-GRUPO] WHERE LTRIM(RTRIM(CODIGO_VELM)) = ?"),
    QStringLiteral("DELETE FROM [MA_VELMAR] WHERE LTRIM(RTRIM(CODIGO)) = ?"),
};

}  // namespace

void FrmVelmar::SetRecalculo(Recalculo recalculo) { RecalculoInstalado() = std::move(recalculo); }

// --- Load ------------------------------------------------------------------------------------

void FrmVelmar::Asignar_Datos(QString& Codigo) {
  const QString codigo = Codigo.trimmed();
  EsModificacion = true;
  ado::Connection& cn = gDB().gCnn;
  ado::Recordset cabecera, grupos, principales;
  Procedimiento p(QStringLiteral("Asignar_Datos"));
  const auto cerrar = [&] {
    gDB().CierraRecordset(cabecera);
    gDB().CierraRecordset(grupos);
    gDB().CierraRecordset(principales);
  };
  p.Paso([&] {
    cabecera.Open(QStringLiteral("SELECT * FROM [MA_VELMAR] WHERE LTRIM(RTRIM(CODIGO)) = ?"), &cn, {codigo});
  });
  p.Paso([&] {
    grupos.Open(QStringLiteral("SELECT NOMBRE FROM [MA_VELM-GRUPO] WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? ORDER BY NOMBRE"),
                &cn, {codigo});
  });
  p.Paso([&] {
    principales.Open(
        QStringLiteral("SELECT CUENTA FROM MA_VELM_CTAS_PRINCIPALES WHERE LTRIM(RTRIM(CODIGO_VELM)) = ?"), &cn,
        {codigo});
  });
  if (p.Abandonado()) return cerrar();
  if (!cabecera.IsOpen() || cabecera.Eof()) return cerrar();

  for (int i = 0; i < txtfields.size() && !p.Abandonado(); ++i)
    p.Paso([&] { txtfields[i]->setText(Texto(cabecera, Controles::DataField(txtfields[i]).trimmed())); });
  p.Paso([&] {
    NombreDefinicion = txtfields[Controles::IndiceCampo(QStringLiteral("NOMBRE"), txtfields)]->text();
    ArmarRaiz();
    gDB().CierraRecordset(cabecera);
  });
  if (p.Abandonado()) return cerrar();

  QString detalle = QStringLiteral("|");
  QTreeWidgetItem* raiz = Nodo(QStringLiteral("D"));
  while (!p.Abandonado() && grupos.IsOpen() && !grupos.Eof()) {
    const QString g = Texto(grupos, QStringLiteral("NOMBRE")).trimmed();
    QTreeWidgetItem* nodoGrupo = nullptr;
    p.Paso([&] { nodoGrupo = AgregarNodo(raiz, QStringLiteral("G|") + g + QLatin1Char('|'), g, 1); });
    ado::Recordset subgrupos;
    p.Paso([&] {
      subgrupos.Open(QStringLiteral("SELECT DISTINCT NOMBRE_SUBGRUPO FROM [MA_VELM-DETALLE] "
                                    "WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? AND LTRIM(RTRIM(NOMBRE_GRUPO)) = ? "
                                    "ORDER BY NOMBRE_SUBGRUPO"),
                     &cn, {codigo, g});
    });
    while (!p.Abandonado() && nodoGrupo && subgrupos.IsOpen() && !subgrupos.Eof()) {
      const QString s = Texto(subgrupos, QStringLiteral("NOMBRE_SUBGRUPO")).trimmed();
      QTreeWidgetItem* nodoSubgrupo = nullptr;
      p.Paso([&] {
        nodoSubgrupo =
            AgregarNodo(nodoGrupo, QStringLiteral("SG|") + g + QLatin1Char('|') + s + QLatin1Char('|'), s, 2);
        nodoSubgrupo->setExpanded(false);
      });
      ado::Recordset filas;
      p.Paso([&] {
        filas.Open(QStringLiteral("SELECT CUENTA FROM [MA_VELM-DETALLE] WHERE LTRIM(RTRIM(CODIGO_VELM)) = ? "
                                  "AND LTRIM(RTRIM(NOMBRE_GRUPO)) = ? AND LTRIM(RTRIM(NOMBRE_SUBGRUPO)) = ? "
                                  "ORDER BY CUENTA"),
                   &cn, {codigo, g, s});
      });
      while (!p.Abandonado() && nodoSubgrupo && filas.IsOpen() && !filas.Eof()) {
        const QString c = Texto(filas, QStringLiteral("CUENTA")).trimmed();
        detalle += c + QLatin1Char('|');
        if (!c.isEmpty())
          p.Paso([&] {
            AgregarNodo(nodoSubgrupo,
                        QStringLiteral("CSG|") + g + QLatin1Char('|') + s + QLatin1Char('|') + c + QLatin1Char('|'),
                        c, 3);
          });
        p.Paso([&] { filas.MoveNext(); });
      }
      gDB().CierraRecordset(filas);
      p.Paso([&] { subgrupos.MoveNext(); });
    }
    gDB().CierraRecordset(subgrupos);
    p.Paso([&] { grupos.MoveNext(); });
  }
  if (p.Abandonado()) return cerrar();

  LstCuentasPrincipales->clear();
  if (principales.IsOpen() && !principales.Eof()) {
    QString principal = QStringLiteral("|");
    while (!p.Abandonado() && !principales.Eof()) {
      p.Paso([&] {
        const QString c = Texto(principales, QStringLiteral("CUENTA")).trimmed();
        const QString descripcion =
            gDB()
                .DatosTabla(QStringLiteral("MA_CUENTAS"), c, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"),
                            Variant(ado::adBSTR), QString(), true, false)
                .ToString()
                .trimmed();
        if (!descripcion.isEmpty()) {
          LstCuentasPrincipales->addItem(c + QStringLiteral(" - ") + descripcion);
          principal += c + QLatin1Char('|');
        }
      });
      p.Paso([&] { principales.MoveNext(); });
    }
    if (!p.Abandonado()) p.Paso([&] { CargarCuentasDisponibles(principal + detalle); });
  }
  cerrar();
}

// --- Save and delete ------------------------------------------------------------------------------

void FrmVelmar::Actualizar_Datos() {
  const QString codigo = txtfields[Controles::IndiceCampo(QStringLiteral("CODIGO"), txtfields)]->text().trimmed();
  ado::Connection& cn = gDB().gCnn;
  bool relojPuesto = false;
  bool progresoAbierto = false;
  // Before the error box the busy pointer goes off; leaving rolls everything back.
  Procedimiento p(QStringLiteral("Actualizar_Datos"), [&](const VbError& error, const QString& rutina) {
    if (relojPuesto) {
      Utilidades::RelojDeArena(false);
      relojPuesto = false;
    }
    return Utilidades::InformarError(error, 0, rutina);
  });
  bool enTransaccion = false;
  const auto deshacer = [&] {
    // A save or delete abandoned after an error keeps the screen as it is, so the
    // typed definition is not lost; a declined delete is no error.
    if (p.Abandonado()) HayError = true;
    if (relojPuesto) Utilidades::RelojDeArena(false);
    if (progresoAbierto) Progreso::Terminar();
    if (enTransaccion) {
      try {
        cn.RollbackTrans();
      } catch (...) {
        ErrorIgnorado(Q_FUNC_INFO);
      }
    }
  };

  if (!p.Paso([&] {
        cn.BeginTrans();
        enTransaccion = true;
      }))
    return deshacer();

  if (EsAlta || EsModificacion) {
    for (const QString& sql : kDeleteSql) p.Paso([&] { cn.Execute(sql, QList<Variant>{codigo}); });
    if (p.Abandonado()) return deshacer();
    Utilidades::RelojDeArena(true);
    relojPuesto = true;

    // Header: every box's column receives its trimmed text.
    p.Paso([&] {
      QStringList columnas, marcas;
      QList<Variant> valores;
      for (QLineEdit* caja : txtfields) {
        columnas << QLatin1Char('[') + Controles::DataField(caja).trimmed() + QLatin1Char(']');
        marcas << QStringLiteral("?");
        valores << Variant(caja->text().trimmed());
      }
      if (EsModificacion) {
        columnas << QStringLiteral("MODIFICADO");
        marcas << QStringLiteral("?");
        valores << Variant(1);  // a BIT column holds 1 for True
      }
      cn.Execute(QStringLiteral("INSERT INTO [MA_VELMAR] (%1) VALUES (%2)")
                     .arg(columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                 valores);
    });
    if (p.Abandonado()) return deshacer();

    Progreso::Abrir(QStringLiteral("Velmar  Armado Previo"), false);
    progresoAbierto = true;

    const QString sqlGrupo = QStringLiteral("INSERT INTO [MA_VELM-GRUPO] (CODIGO_VELM, NOMBRE) VALUES (?, ?)");
    const QString sqlDetalle = QStringLiteral(
        "INSERT INTO [MA_VELM-DETALLE] (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA) VALUES (?, ?, ?, ?)");
    QTreeWidgetItem* raiz = TreeView1->topLevelItemCount() > 0 ? TreeView1->topLevelItem(0) : nullptr;
    const int nGrupos = raiz ? raiz->childCount() : 0;
    for (int i = 0; i < nGrupos && !p.Abandonado(); ++i) {
      QTreeWidgetItem* grupo = raiz->child(i);
      const QString nombreGrupo = Renumerar(grupo->text(0).trimmed(), i + 1);
      p.Paso([&] { cn.Execute(sqlGrupo, QList<Variant>{codigo, nombreGrupo}); });
      for (int j = 0; j < grupo->childCount() && !p.Abandonado(); ++j) {
        QTreeWidgetItem* subgrupo = grupo->child(j);
        const QString nombreSubgrupo = Renumerar(subgrupo->text(0), j + 1);
        p.Paso([&] {
          cn.Execute(sqlDetalle, QList<Variant>{codigo, nombreGrupo, nombreSubgrupo, QString(14, QLatin1Char(' '))});
        });
        for (int k = 0; k < subgrupo->childCount() && !p.Abandonado(); ++k) {
          const QString cuenta = subgrupo->child(k)->text(0);
          bool cancelado = false;
          Progreso::Avanzar(cancelado, QStringLiteral("Actualizando Datos"), QStringLiteral("Espere por Favor"));
          p.Paso([&] { cn.Execute(sqlDetalle, QList<Variant>{codigo, nombreGrupo, nombreSubgrupo, cuenta}); });
        }
      }
    }
    for (int i = 0; i < LstCuentasPrincipales->count() && !p.Abandonado(); ++i) {
      const QString cuenta = LstCuentasPrincipales->item(i)->text().section(QLatin1Char('-'), 0, 0).trimmed();
      p.Paso([&] {
        cn.Execute(QStringLiteral("INSERT INTO MA_VELM_CTAS_PRINCIPALES (CODIGO_VELM, CUENTA) VALUES (?, ?)"),
                   QList<Variant>{codigo, cuenta});
      });
    }
    if (p.Abandonado()) return deshacer();

    Utilidades::RelojDeArena(false);
    relojPuesto = false;
    Progreso::Terminar();
    progresoAbierto = false;
    if (!p.Paso([&] {
          cn.CommitTrans();
          enTransaccion = false;
        }))
      return deshacer();

    if (ChkCalcula->isChecked()) {
      if (RecalculoInstalado())
        RecalculoInstalado()(codigo);
      else
        KtVelmRp::ArmarSaldosVelm(codigo);
    }
    return;
  }

  if (EsBaja) {
    if (MsgBox(QStringLiteral("¿Realmente desea eliminar este Velmar?"), vb::YesNo | vb::Question,
               QStringLiteral("Confirmación")) != vb::Yes)
      return deshacer();
    for (const QString& sql : kDeleteSql) p.Paso([&] { cn.Execute(sql, QList<Variant>{codigo}); });
    if (p.Abandonado()) return deshacer();
    if (!p.Paso([&] {
          cn.CommitTrans();
          enTransaccion = false;
        }))
      return deshacer();
    return;
  }
  // Neither a save nor a delete: nothing was written.
  deshacer();
}
