// The definition editor: loading a stored definition onto the screen and saving the
// screen's definition (or deleting it), both through the definition store.
#include "velmar/definition/FrmVelmar.h"
#include "accounting/AlmacenContable.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/EstadoPrograma.h"

#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Progreso.h"
#include "platform/util/Utilidades.h"
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/definition/KtVelmRp.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTreeWidget>

namespace {

FrmVelmar::Recalculo& RecalculoInstalado() {
  static FrmVelmar::Recalculo recalculo;
  static const bool unido = EstadoPrograma::Unir([] { recalculo = nullptr; });
  (void)unido;
  return recalculo;
}

// A read that fails raises to the load's own error box: a description given up there
// leaves the load unfinished, where a lookup that answered its own box would let it
// go on as if whole.
QString Descripcion(const QString& codigo) {
  const std::optional<AlmacenContable::FilaCuenta> fila = AlmacenContable::LeerCuenta(codigo);
  return fila ? Utilidades::NoNuloTexto(fila->descripcion).trimmed() : QString();
}

}  // namespace

const QString FrmVelmar::kFueraDelPlan = QStringLiteral("(no está en el plan de cuentas)");

void FrmVelmar::SetRecalculo(Recalculo recalculo) { RecalculoInstalado() = std::move(recalculo); }

void FrmVelmar::NegarActualizacion() {
  ChkCalcula->setChecked(false);
  ChkCalcula->setEnabled(false);
  ChkCalcula->setToolTip(KtVelmRp::TextoSinDerecho());
  MostrarSinActualizacion(KtVelmRp::TextoSinDerecho());
}

void FrmVelmar::OfrecerActualizacion() {
  // Whether he may is asked again at the save; a failure to tell here leaves the box
  // as it is.
  try {
    if (!KtVelmRp::PuedeActualizar()) NegarActualizacion();
  } catch (...) {
    ErrorIgnorado(Q_FUNC_INFO);
  }
}

// --- Load ------------------------------------------------------------------------------------

QString FrmVelmar::TextoCargaIncompleta() {
  return QStringLiteral("El Velmar no se cargó completo: no puede grabarse ni eliminarse. "
                        "Cancele y vuelva a ingresar su código para cargarlo entero.");
}

void FrmVelmar::Asignar_Datos(QString& Codigo) {
  const QString codigo = Codigo.trimmed();
  Modo = ModoEdicion::Modificacion;
  // Until the last step stands the screen holds part of the definition at most.
  cargaIncompleta_ = true;
  cargaEntera_ = false;
  ocultasCargadas_.reset();
  Procedimiento p(QStringLiteral("Asignar_Datos"));
  // A step skipped after its error box leaves the load as short as one abandoned.
  bool entera = true;
  const auto paso = [&](const std::function<void()>& f) {
    bool hecho = false;
    p.Paso([&] {
      f();
      hecho = true;
    });
    if (!hecho) entera = false;
    return !p.Abandonado();
  };
  const auto incompleta = [&] {
    MsgBox(TextoCargaIncompleta(), vb::Exclamation, QStringLiteral("Aviso al Operador"));
  };
  std::optional<DefinicionVelmar> d;
  paso([&] { d = AlmacenVelmar::Cargar(codigo); });
  if (p.Abandonado() || !d) return incompleta();

  const QStringList valores = QStringList{d->Codigo, d->Nombre} + d->Periodos;
  for (QLineEdit* caja : txtfields) {
    const QString campo = Controles::DataField(caja).trimmed();
    int i = -1;
    if (campo.compare(QStringLiteral("Codigo"), Qt::CaseInsensitive) == 0) i = 0;
    else if (campo.compare(QStringLiteral("Nombre"), Qt::CaseInsensitive) == 0) i = 1;
    else if (campo.startsWith(QStringLiteral("Periodo"), Qt::CaseInsensitive)) i = 1 + campo.mid(7).trimmed().toInt();
    if (i >= 0) caja->setText(valores.value(i));
  }
  NombreDefinicion = txtfields[Controles::IndiceCampo(QStringLiteral("NOMBRE"), txtfields)]->text();
  ArmarRaiz();

  // A definition may hold a name or an account twice where the tree wants one key
  // each (another program of the suite wrote it so): the repeated node takes a key
  // of its own, and the screen shows, and a save keeps, what is stored.
  QSet<QString> claves{QStringLiteral("D")};
  const auto libre = [&](const QString& clave) {
    QString k = clave;
    for (int n = 2; claves.contains(k); ++n) k = clave + QString::number(n) + QLatin1Char('|');
    claves.insert(k);
    return k;
  };
  QString detalle = QStringLiteral("|");
  QTreeWidgetItem* raiz = Nodo(QStringLiteral("D"));
  for (const GrupoVelmar& grupo : d->Grupos) {
    const QString g = grupo.Nombre.trimmed();
    QTreeWidgetItem* nodoGrupo = nullptr;
    if (!paso([&] { nodoGrupo = AgregarNodo(raiz, libre(QStringLiteral("G|") + g + QLatin1Char('|')), g, 1); }))
      return incompleta();
    if (!nodoGrupo) continue;
    for (const SubgrupoVelmar& subgrupo : grupo.Subgrupos) {
      const QString s = subgrupo.Nombre.trimmed();
      QTreeWidgetItem* nodoSubgrupo = nullptr;
      detalle += QLatin1Char('|');  // the subgroup row's blank account
      if (!paso([&] {
            nodoSubgrupo = AgregarNodo(
                nodoGrupo, libre(QStringLiteral("SG|") + g + QLatin1Char('|') + s + QLatin1Char('|')), s, 2);
            nodoSubgrupo->setExpanded(false);
          }))
        return incompleta();
      if (!nodoSubgrupo) continue;
      for (const CuentaVelmar& cuenta : subgrupo.Cuentas) {
        const QString c = cuenta.Codigo.trimmed();
        detalle += c + QLatin1Char('|');
        if (!paso([&] {
              AgregarNodo(nodoSubgrupo,
                          libre(QStringLiteral("CSG|") + g + QLatin1Char('|') + s + QLatin1Char('|') + c +
                                QLatin1Char('|')),
                          c, 3);
            }))
          return incompleta();
      }
    }
  }

  LstCuentasPrincipales->clear();
  if (!d->Principales.isEmpty()) {
    QString principal = QStringLiteral("|");
    for (const QString& c : d->Principales) {
      // An account missing from the chart stays a principal account, marked, so that
      // the next save keeps it rather than dropping it unseen.
      QString descripcion;
      if (!paso([&] { descripcion = Descripcion(c); })) return incompleta();
      LstCuentasPrincipales->addItem(c + QStringLiteral(" - ") +
                                     (descripcion.isEmpty() ? kFueraDelPlan : descripcion));
      principal += c + QLatin1Char('|');
    }
    if (!paso([&] { CargarCuentasDisponibles(principal + detalle, true); })) return incompleta();
  }
  if (!entera) return incompleta();
  cargaIncompleta_ = false;
  cargaEntera_ = true;
  ocultasCargadas_ = d->Ocultas;
}

// --- Save and delete ------------------------------------------------------------------------------

DefinicionVelmar FrmVelmar::DefinicionEnPantalla() const {
  DefinicionVelmar d;
  for (QLineEdit* caja : txtfields) {
    const QString campo = Controles::DataField(caja).trimmed();
    const QString valor = caja->text().trimmed();
    if (campo.compare(QStringLiteral("Codigo"), Qt::CaseInsensitive) == 0) d.Codigo = valor;
    else if (campo.compare(QStringLiteral("Nombre"), Qt::CaseInsensitive) == 0) d.Nombre = valor;
    else d.Periodos << valor;
  }
  QTreeWidgetItem* raiz = TreeView1->topLevelItemCount() > 0 ? TreeView1->topLevelItem(0) : nullptr;
  for (int i = 0; raiz && i < raiz->childCount(); ++i) {
    QTreeWidgetItem* grupo = raiz->child(i);
    GrupoVelmar g{grupo->text(0), {}};
    for (int j = 0; j < grupo->childCount(); ++j) {
      QTreeWidgetItem* subgrupo = grupo->child(j);
      SubgrupoVelmar s{subgrupo->text(0), {}, {}};
      for (int k = 0; k < subgrupo->childCount(); ++k) s.Cuentas.append({subgrupo->child(k)->text(0), {}});
      g.Subgrupos.append(s);
    }
    d.Grupos.append(g);
  }
  for (int i = 0; i < LstCuentasPrincipales->count(); ++i)
    d.Principales << LstCuentasPrincipales->item(i)->text().section(QLatin1Char('-'), 0, 0).trimmed();
  if (EsModificacion()) d.Ocultas = ocultasCargadas_;
  return d;
}

bool FrmVelmar::SinCargaEntera() {
  // Part of a definition written as the whole would drop the rest; and a stored one
  // the screen never loaded (its key's lookup failed, so it started as new, and the
  // save's check found it) is not the user's to replace or delete unseen.
  if (!(EsModificacion() || EsBaja()) || cargaEntera_) return false;
  HayError = true;
  MsgBox(TextoCargaIncompleta(), vb::Exclamation, QStringLiteral("Aviso al Operador"));
  return true;
}

void FrmVelmar::Actualizar_Datos() {
  const QString codigo = txtfields[Controles::IndiceCampo(QStringLiteral("CODIGO"), txtfields)]->text().trimmed();
  if (SinCargaEntera()) return;
  bool relojPuesto = false;
  // Before the error box the busy pointer goes off.
  Procedimiento p(QStringLiteral("Actualizar_Datos"), [&](const VbError& error, const QString& rutina) {
    if (relojPuesto) {
      Utilidades::RelojDeArena(false);
      relojPuesto = false;
    }
    Progreso::SetVisible(false);
    return Utilidades::InformarError(error, 0, rutina);
  });
  // A save or delete undone after an error keeps the screen as it is, so the typed
  // definition is not lost.
  const auto nadaGrabado = [&] {
    HayError = true;
    Transaccion::AvisarNadaGrabado(windowTitle());
  };

  if (EsAlta() || EsModificacion()) {
    const DefinicionVelmar d = DefinicionEnPantalla();
    const QString excedido = AlmacenVelmar::Excedido(d);
    if (!excedido.isEmpty()) {
      HayError = true;
      MsgBox(excedido, vb::Exclamation, QStringLiteral("Aviso al Operador"));
      return;
    }
    // Accounts the user's chart hides stay in their group and subgroup, which he
    // therefore may not remove nor rename; the refusal names nothing hidden.
    const bool sinLugar = p.Valor<bool>([&] { return AlmacenVelmar::OcultasSinLugar(d); });
    if (p.Abandonado()) return;
    if (sinLugar) {
      HayError = true;
      MsgBox(QStringLiteral("Un grupo o subgrupo que quitó o renombró contiene cuentas que su usuario no puede ver. "
                            "No se grabó ningún cambio."),
             vb::Exclamation, QStringLiteral("Aviso al Operador"));
      return;
    }
    // A user who may not update the balances hears it before anything is saved, and
    // chooses whether the definition is saved without them.
    if (ChkCalcula->isChecked()) {
      const bool puede = p.Valor<bool>([] { return KtVelmRp::PuedeActualizar(); });
      if (p.Abandonado()) {
        HayError = true;
        return;
      }
      if (!puede) {
        NegarActualizacion();
        if (MsgBox(KtVelmRp::TextoSinDerecho() + QStringLiteral("\n\n¿Graba la definición sin actualizar sus saldos?"),
                   vb::YesNo | vb::Question, QStringLiteral("Aviso al Operador")) != vb::Yes) {
          HayError = true;
          return;
        }
      }
    }
    Utilidades::RelojDeArena(true);
    relojPuesto = true;
    Progreso::Abrir(QStringLiteral("Velmar  Armado Previo"), false);
    const bool grabado = AlmacenVelmar::Grabar(d, EsModificacion(), p, [] {
      bool cancelado = false;
      Progreso::Avanzar(cancelado, QStringLiteral("Actualizando Datos"), QStringLiteral("Espere por Favor"));
    });
    if (relojPuesto) Utilidades::RelojDeArena(false);
    relojPuesto = false;
    Progreso::Terminar();
    if (!grabado) return nadaGrabado();

    // The save stands whatever the update gives; the update says so itself.
    if (ChkCalcula->isChecked()) {
      if (RecalculoInstalado())
        RecalculoInstalado()(codigo);
      else
        KtVelmRp::ArmarSaldosVelm(codigo, KtVelmRp::Tras::Grabacion);
    }
    return;
  }

  if (EsBaja()) {
    if (MsgBox(QStringLiteral("¿Realmente desea eliminar este Velmar?"), vb::YesNo | vb::Question | vb::Destructiva,
               QStringLiteral("Confirmación")) != vb::Yes)
      return;
    // Rows his rights hid at the load are not his to delete, even where he may see
    // them now: he deletes only what he was shown; nor those they hide now.
    const bool ocultas = (ocultasCargadas_ && !ocultasCargadas_->Vacia()) ||
                         p.Valor<bool>([&] { return AlmacenVelmar::TieneOcultas(codigo); });
    if (p.Abandonado()) return;
    if (ocultas) {
      HayError = true;
      MsgBox(QStringLiteral("El Velmar contiene cuentas que su usuario no puede ver y no puede eliminarse."),
             vb::Exclamation, QStringLiteral("Aviso al Operador"));
      return;
    }
    if (!AlmacenVelmar::Borrar(codigo, p)) nadaGrabado();
  }
}
