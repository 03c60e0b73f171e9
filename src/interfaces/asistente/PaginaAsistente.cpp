// What the import-mask wizard's pages do alike: the events of their boxes and lists,
// refusals, grid keys and checks, and a grid's rows read from and written to its table.
#include "interfaces/asistente/PaginaAsistente.h"

#include "app/KTStuffContable.h"
#include "data/Transaccion.h"
#include "interfaces/asistente/AlmacenInterfaz.h"
#include "interfaces/asistente/FrmTA_Interface.h"
#include "interfaces/asistente/FrmTA_InterfaceArmado.h"
#include "interfaces/asistente/Seguir.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Rechazo.h"
#include "accounting/KTDLL.h"
#include "data/FilaLeida.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <optional>

namespace {

constexpr int kEnter = 13;

// Hidden by code, not merely on a page not shown.
bool Oculto(const QWidget* w) { return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide); }

}  // namespace

namespace ArmadoAsistente {

void FilaEncabezado::Poner(const QString& columna, const QString& valor) {
  for (auto& c : celdas_)
    if (c.first.compare(columna, Qt::CaseInsensitive) == 0) {
      c.second = valor;
      return;
    }
  celdas_.append({columna, valor});
}

bool FilaEncabezado::Tiene(const QString& columna) const {
  for (const auto& c : celdas_)
    if (c.first.compare(columna, Qt::CaseInsensitive) == 0) return !c.second.isEmpty();
  return false;
}

void FilaEncabezado::Agregar(const QString& tabla) const {
  QStringList columnas;
  QList<Variant> valores;
  for (const auto& c : celdas_) {
    columnas << c.first;
    valores << Variant(TextoGrabable(c.second));
  }
  AlmacenInterfaz::Agregar(tabla, columnas, valores);
}

QString TextoGrabable(const QString& texto) { return texto.isNull() ? QStringLiteral("") : texto; }

void TablaDeGrilla::Leer(Procedimiento& p, const QString& nombre) const {
  QList<QStringList> filas;
  p.Paso([&] {
    filas = AlmacenInterfaz::LeerDetalle(QLatin1String(tabla), columnas,
                                         secuencia ? QStringLiteral("Secuencia") : QString(), nombre,
                                         QLatin1String(cuenta));
  });
  p.Paso([&] {
    BufferFilas& b = grilla->Buffer;
    for (const QStringList& valores : filas) {
      const int fila = b.UltimaFila();
      for (int c = 0; c < valores.size(); ++c) b.Escribir(fila, c, valores[c]);
      b.AgregarFila();
    }
  });
}

void TablaDeGrilla::Grabar(Transaccion& t, Procedimiento& p, const QString& nombre) const {
  QStringList todas = QStringList{QStringLiteral("Interface")} + columnas;
  if (secuencia) todas << QStringLiteral("Secuencia");
  // The rows kept for accounts the user cannot see hold their numbers: the rows he
  // sees take the others in grid order, so an unchanged save puts every row back in
  // its place.
  QList<int> ocupadas;
  if (secuencia && cuenta)
    t.Paso(p, [&] { ocupadas = AlmacenInterfaz::SecuenciasOcultas(QLatin1String(tabla), QLatin1String(cuenta), nombre); });
  const BufferFilas& b = grilla->Buffer;
  int numero = 0;
  for (int fila = 1; fila <= b.UltimaFila() && !t.Fallida(); ++fila) {
    // A blank row leaves its number unused, as the grid shows the gap.
    do ++numero;
    while (ocupadas.contains(numero));
    if (b.Vacio(fila, clave)) continue;
    QList<Variant> valores{Variant(TextoGrabable(nombre))};
    for (int c = 0; c < columnas.size(); ++c) valores << Variant(TextoGrabable(b.Texto(fila, c)));
    if (secuencia) valores << Variant(numero);
    t.Paso(p, [&] { AlmacenInterfaz::Agregar(QLatin1String(tabla), todas, valores); });
  }
}

void TablaDeGrilla::Borrar(Transaccion& t, Procedimiento& p, const QString& nombre) const {
  t.Paso(p, [&] { AlmacenInterfaz::BorrarDetalle(QLatin1String(tabla), nombre, QLatin1String(cuenta)); });
}

long long TablaDeGrilla::Ocultas(const QString& nombre) const {
  return cuenta ? AlmacenInterfaz::FilasOcultas(QLatin1String(tabla), QLatin1String(cuenta), nombre) : 0;
}

}  // namespace ArmadoAsistente

PaginaAsistente::PaginaAsistente(FrmTA_Interface& asistente, int numero) : f(asistente) {
  setObjectName(QStringLiteral("Pagina_%1").arg(numero - 1));
}

// --- The grids' load, save, reset and checks ----------------------------------------------------

QList<GrillaPaginada*> PaginaAsistente::Grillas() const {
  QList<GrillaPaginada*> grillas;
  for (const ArmadoAsistente::TablaDeGrilla& t : Tablas()) grillas << t.grilla;
  return grillas;
}

void PaginaAsistente::Reiniciar() {
  for (GrillaPaginada* g : Grillas()) {
    g->Pagina = 1;
    g->Buffer.Reiniciar();
  }
}

void PaginaAsistente::Cargar(Procedimiento& p, const FilaLeida& /*encabezado*/, const QString& nombre) {
  for (const ArmadoAsistente::TablaDeGrilla& t : Tablas()) {
    p.Paso([&] {
      t.grilla->Buffer.Reiniciar();
      t.grilla->Buffer.AgregarFila();
    });
    t.Leer(p, nombre);
  }
}

void PaginaAsistente::TrasCargar(Procedimiento& p) {
  p.Paso([&] {
    for (GrillaPaginada* g : Grillas()) {
      g->Pagina = 1;
      g->MostrarPagina();
    }
  });
}

void PaginaAsistente::GrabarDetalle(Transaccion& t, Procedimiento& p, const QString& nombre) const {
  for (const ArmadoAsistente::TablaDeGrilla& tabla : Tablas()) tabla.Grabar(t, p, nombre);
}

bool PaginaAsistente::ValidaParaGrabar() {
  for (const ArmadoAsistente::TablaDeGrilla& t : Tablas())
    if (!FilasValidas(*t.grilla, t.clave)) return false;
  return true;
}

void PaginaAsistente::BorrarDetalle(Transaccion& t, Procedimiento& p, const QString& nombre) const {
  for (const ArmadoAsistente::TablaDeGrilla& tabla : Tablas()) tabla.Borrar(t, p, nombre);
}

long long PaginaAsistente::FilasOcultas(const QString& nombre) const {
  long long ocultas = 0;
  for (const ArmadoAsistente::TablaDeGrilla& tabla : Tablas()) ocultas += tabla.Ocultas(nombre);
  return ocultas;
}

bool PaginaAsistente::PuedeDejarse() { return !f.HayError; }

// --- Events -----------------------------------------------------------------------------------

bool PaginaAsistente::Filtrar(QWidget* w, QEvent* event) {
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
    // An overlay list follows the box it serves when the window's layout moves it.
    if (w == servidaPorLista_) {
      for (QComboBox* l : ListasSuperpuestas())
        if (l->isVisible() && Controles::Tag(l).toInt() == Controles::IndiceDe(w)) Superponer(l, servidaPorLista_);
    }
    return false;
  }
  if (auto* lista = qobject_cast<QComboBox*>(w); lista && ListasSuperpuestas().contains(lista)) {
    auto* ke = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    if (ke && (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)) {
      // The list stands in for the box it lies over: Tab goes on from that box, with
      // what the list shows kept in the box's row.
      EventoDeLista(lista, event);
      const int i = Controles::Tag(lista).toInt();
      auto* caja = qobject_cast<QLineEdit*>(servidaPorLista_);
      if (caja && Controles::IndiceDe(caja) == i)
        TabularDesdeLista(caja, ke->key() == Qt::Key_Backtab || (ke->modifiers() & Qt::ShiftModifier));
      return true;
    }
    return EventoDeLista(lista, event);
  }
  const int i = Controles::IndiceDe(w);
  auto* caja = qobject_cast<QLineEdit*>(w);
  if (i < 0 || !caja) return false;
  for (GrillaPaginada* g : Grillas())
    if (g->Cajas.contains(caja)) return EventoDeGrilla(*g, caja, i, event);
  if (Controles::NombreArreglo(w) == QLatin1String("txtFields")) return EventoDeCaja(caja, i, event);
  return false;
}

bool PaginaAsistente::EventoDeCaja(QLineEdit* caja, int Index, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(event);
      txtFields_KeyDown(Index, ke->key());
      if (Controles::EsTeclaConfirmar(ke->key())) return true;
      return CaracterRecibido(nullptr, caja, ke);
    }
    case QEvent::FocusIn:
      CajaEnfocada(Index);
      // A box that handed its focus on to the list laid over it never takes this focus:
      // it would start a text cursor of its own beside the list's.
      return QApplication::focusWidget() != caja;
    case QEvent::MouseButtonPress: {
      const bool derecho = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
      f.CampoActual = std::int16_t(Index);
      f.CampoActualBrw = -2;
      if (derecho) f.ConsultaCampo();
      return derecho;
    }
    default:
      return false;
  }
}

bool PaginaAsistente::EventoDeGrilla(GrillaPaginada& g, QLineEdit* caja, int Index, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(event);
      const int k = ke->key();
      Grilla_KeyDown(g, Index, k);
      if (Controles::EsTeclaConfirmar(k) || k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Insert)
        return true;
      return CaracterRecibido(&g, caja, ke);
    }
    case QEvent::FocusIn:
      GrillaEnfocada(g, Index);
      return QApplication::focusWidget() != caja;
    case QEvent::FocusOut:
      if (!colocandoLista_) f.Campo_Valida(caja, Index, false);
      return false;
    case QEvent::MouseButtonPress: {
      const int boton = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? 2 : 1;
      GrillaClic(g, Index, boton);
      return boton == 2;
    }
    default:
      return false;
  }
}

bool PaginaAsistente::CaracterRecibido(GrillaPaginada* g, QLineEdit* caja, QKeyEvent* ke) {
  if (ke->text().size() != 1 || !ke->text().at(0).isPrint()) return false;
  // Upper case when the configuration asks for it, and the box's entry rules: the
  // header boxes take the case first, the grids by their own rules.
  int codigo = ke->text().at(0).unicode();
  if (g) {
    codigo = GrillaCaracter(*g, caja, codigo);
  } else {
    codigo = KTStuffContable::MayusculaTecla(std::int16_t(codigo));
    Controles::FiltrarTecla(caja, codigo);
  }
  if (codigo == 0) return true;
  if (codigo != ke->text().at(0).unicode()) {
    caja->insert(QString(QChar(char16_t(codigo))));
    return true;
  }
  return false;
}

int PaginaAsistente::GrillaCaracter(GrillaPaginada& /*g*/, QLineEdit* caja, int codigo) {
  Controles::FiltrarTecla(caja, codigo);
  if (codigo == 0) return 0;
  return KTStuffContable::MayusculaTecla(std::int16_t(codigo));
}

void PaginaAsistente::GrillaClic(GrillaPaginada& g, int Index, int Button) {
  // Only the current-box variables: the lookup button stays as the focus left it.
  const bool consultar = f.UtilTav1->HabilitaConsultar();
  MarcarCajaActual(g, Index);
  f.UtilTav1->SetHabilitaConsultar(consultar);
  if (Button == 2) f.ConsultaCampo();
}

// --- Header boxes and grids ------------------------------------------------------------------

void PaginaAsistente::txtFields_KeyDown(int Index, int KeyCode) {
  if (!Controles::EsTeclaConfirmar(KeyCode)) return;
  QLineEdit* caja = f.CajaEncabezado(Index);
  Seguir([&] { f.Campo_Valida(caja, Index, true); });
  Seguir([&] {
    if (f.HayError || Index == FrmTA_Interface::kUltimaCajaEncabezado) return;
    if (!SiguienteDesdeLista(Index, KeyCode)) Controles::SiguienteCampo(KeyCode);
  });
}

void PaginaAsistente::Grilla_KeyDown(GrillaPaginada& g, int Index, int KeyCode) {
  QLineEdit* caja = g.Cajas[Index];
  if (Controles::EsTeclaConfirmar(KeyCode)) {
    int tecla = kEnter;
    Controles::FiltrarTecla(caja, tecla);
    f.Campo_Valida(caja, Index, true);
    if (!f.HayError) {
      const bool enter = KeyCode == kEnter || KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter;
      if ((!caja->text().isEmpty() || AvanzaSinValor(g)) && enter && UltimaCaja(g, Index)) g.AvPag();
      else if (!SiguienteEnGrilla(g, Index)) Controles::SiguienteCampo(KeyCode);
    }
  }
  if (KeyCode == 33 || KeyCode == Qt::Key_PageUp) {
    g.RetPag();
  } else if (KeyCode == 34 || KeyCode == Qt::Key_PageDown) {
    g.AvPag();
  } else if (KeyCode == 45 || KeyCode == Qt::Key_Insert) {
    // Insert opens a row before the row of a key box.
    if (g.Buffer.IndiceCampo(Controles::DataField(caja)) == 0) g.InsertarFila(g.FilaDelCampo(Index));
  }
}

void PaginaAsistente::ConectarClaves(GrillaPaginada& g) {
  for (int b = 0; b < g.Cajas.size(); b += g.CajasPorFila)
    connect(g.Cajas[b], &QLineEdit::textEdited, this, [this, &g, b](const QString& texto) {
      // A key opens the row's other boxes at once, so that a click or Tab reaches them;
      // a stored key being erased keeps its row open until the erasure is confirmed.
      const int fila = g.FilaDelCampo(b);
      if (!texto.trimmed().isEmpty()) AbrirFila(g, b);
      else if (g.Buffer.Vacio(fila, 0) && g.Mostrar) g.Mostrar(g, fila, b);
    });
}

void PaginaAsistente::AbrirFila(GrillaPaginada& g, int b) { g.Cajas[b + 1]->setEnabled(true); }

void PaginaAsistente::MarcarCajaActual(GrillaPaginada& g, int Index) {
  f.MarcarActual(&g, Index);
  if (Index >= 0 && Index < g.Cajas.size())
    f.UtilTav1->SetHabilitaConsultar(!Controles::Tag(g.Cajas[Index]).trimmed().isEmpty());
}

void PaginaAsistente::ConsultarCuenta(GrillaPaginada& g, int Index) {
  KTStuffContable::ConsultarCuentas(KTStuffContable::gCuentaConsultada, false, false);
  if (KTStuffContable::gCuentaConsultada.trimmed().isEmpty()) return;
  g.Cajas[Index]->setText(KTStuffContable::gCuentaConsultada);
  Grilla_KeyDown(g, Index, kEnter);
}

// --- Lists laid over boxes ---------------------------------------------------------------------

void PaginaAsistente::Superponer(QComboBox* lista, QLineEdit* caja) {
  servidaPorLista_ = caja;
  const QPoint p = caja->mapTo(lista->parentWidget(), QPoint(0, 0));
  lista->setGeometry(p.x(), p.y(), caja->width(), std::max(caja->height(), lista->sizeHint().height()));
  lista->setProperty("TabIndex", caja->property("TabIndex"));
  lista->setToolTip(caja->toolTip());
  lista->raise();
}

void PaginaAsistente::TabularDesdeLista(QLineEdit* caja, bool atras) {
  for (QWidget* w = caja;;) {
    w = atras ? w->previousInFocusChain() : w->nextInFocusChain();
    if (!w || w == caja) return;
    if (w->window() != caja->window() || !w->isEnabled() || !w->isVisible() || !(w->focusPolicy() & Qt::TabFocus))
      continue;
    if (f.EsListaSuperpuesta(w)) continue;
    w->setFocus(atras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return;
  }
}

// --- Checks ----------------------------------------------------------------------------------

void PaginaAsistente::Enfocar(QWidget* w) {
  if (w && w->isEnabled()) w->setFocus();
}

bool PaginaAsistente::Revisar(int desde, int hasta) {
  for (int i = desde; i <= hasta; ++i) {
    QLineEdit* caja = f.CajaEncabezado(i);
    if (!caja || caja->isHidden()) continue;
    f.Campo_Valida(caja, i, true);
    if (f.HayError) return false;
  }
  return true;
}

void PaginaAsistente::Rehusar(QLineEdit* caja, bool conMensaje, const QString& mensaje) {
  f.HayError = true;
  if (!conMensaje) return;
  // A box of another page (a save asked for from the last one) is brought into view so
  // that it can take the focus.
  if (f.SSTab1->currentWidget() != this) f.SSTab1->setCurrentWidget(this);
  if (mensaje.isEmpty()) {
    // Refused without a word: the box still takes the focus, so that a save or a step
    // that stops shows the user where it stopped.
    caja->setFocus(Qt::OtherFocusReason);
    f.HayError = true;
    return;
  }
  Rechazo::Rechazar(caja, mensaje, vb::Exclamation + vb::OKOnly, QStringLiteral("Aviso al Operador"));
  // Moving the focus checks the box it leaves: the refusal stands whatever that says.
  f.HayError = true;
}

void PaginaAsistente::Celda::Guardar(const QString& v) const {
  g.Buffer.AmpliarHasta(fila);
  g.Buffer.Escribir(fila, celda, v);
}

void PaginaAsistente::Celda::Quitar() const {
  if (fila <= g.Buffer.UltimaFila()) g.BorrarFila(fila);
}

bool PaginaAsistente::Celda::Es(const char* dataField) const { return ArmadoAsistente::Es(campo, dataField); }

void PaginaAsistente::ValidarCelda(GrillaPaginada& g, QLineEdit* caja, int indice, bool conMensaje, bool sinClave,
                                   const std::function<bool(const Celda&)>& regla) {
  const QString campo = Controles::DataField(caja);
  const int celda = g.Buffer.IndiceCampo(campo);
  if (celda < 0) return;
  const int fila = g.FilaDelCampo(indice);
  // A row without its key (a field's name, a value read) describes nothing: nothing
  // else of it is kept, and it shows empty again.
  if (!sinClave && celda != 0 && g.Buffer.Vacio(fila, 0)) {
    caja->clear();
    if (g.Mostrar) g.Mostrar(g, fila, indice - indice % g.CajasPorFila);
    return;
  }
  const bool mostrar = regla(Celda{g, caja, indice, campo, caja->text().trimmed(), celda, fila,
                                  fila <= g.Buffer.UltimaFila(), conMensaje});
  if (mostrar && !f.HayError) g.MostrarFila(fila);
}

int PaginaAsistente::MostrarFila(GrillaPaginada& g, int fila) {
  const int pagina = (fila - 1) / g.FilasPorPagina + 1;
  if (g.Pagina != pagina) {
    g.Pagina = pagina;
    if (g.AlCambiarPagina) g.AlCambiarPagina();
    g.MostrarPagina();
    g.HabilitaAvPag();
    g.HabilitaRetPag();
  }
  return (fila - 1) % g.FilasPorPagina * g.CajasPorFila;
}

bool PaginaAsistente::FilasValidas(GrillaPaginada& g, int clave) {
  for (int fila = 1; fila <= g.Buffer.UltimaFila(); ++fila) {
    if (g.Buffer.Vacio(fila, clave)) continue;
    // The row's page is shown so that its boxes hold what the buffer holds.
    const int primera = MostrarFila(g, fila);
    for (int c = 0; c < g.CajasPorFila; ++c) {
      QLineEdit* caja = g.Cajas[primera + c];
      // A box the row does not use (the width of a delimited file) has nothing to check.
      if (caja->isHidden()) continue;
      f.Campo_Valida(caja, primera + c, false);
      if (!f.HayError) continue;
      // Checked again in view, so that the refusal is told on its box.
      if (f.SSTab1->currentWidget() != this) f.SSTab1->setCurrentWidget(this);
      MostrarFila(g, fila);
      f.Campo_Valida(caja, primera + c, true);
      f.HayError = true;
      return false;
    }
  }
  return true;
}

// --- Lookups and header columns --------------------------------------------------------------

PaginaAsistente::Busqueda PaginaAsistente::Buscar(const std::function<bool()>& hallada) {
  Procedimiento p(QStringLiteral("Campo_Valida"), [](const VbError& error, const QString&) {
    return MsgBox(error.Description(), vb::Critical + vb::AbortRetryIgnore, QStringLiteral("Aviso al Operador"));
  });
  std::optional<bool> hay;
  p.Paso([&] { hay = hallada(); });
  if (!hay) return Busqueda::Fallo;
  return *hay ? Busqueda::Hallada : Busqueda::Ninguna;
}

const char* PaginaAsistente::MotivoCuenta(const QString& codigo, const char* siEsTitulo) {
  switch (gContable().ImputacionDeCuenta(codigo)) {
    case AlmacenContable::Imputacion::Imputable: return nullptr;
    case AlmacenContable::Imputacion::Titulo: return siEsTitulo;
    case AlmacenContable::Imputacion::Bloqueada: return "La cuenta ingresada está bloqueada";
    case AlmacenContable::Imputacion::FueraDelPlan:
    case AlmacenContable::Imputacion::DadaDeBaja: break;
  }
  return "La cuenta ingresada no existe";
}

void PaginaAsistente::PonerControles(ArmadoAsistente::FilaEncabezado& fila, const QList<QWidget*>& controles) {
  for (const QWidget* control : controles) {
    const QString columna = Controles::DataField(control).trimmed();
    if (columna.isEmpty() || Oculto(control)) continue;
    // The selected separator option wins over the box under "Otro".
    if (columna.compare(QLatin1String("SEPARADOR"), Qt::CaseInsensitive) == 0 && fila.Tiene(columna)) continue;
    const auto* caja = qobject_cast<const QLineEdit*>(control);
    const auto* lista = qobject_cast<const QComboBox*>(control);
    fila.Poner(columna, (caja ? caja->text() : lista ? lista->currentText() : QString()).trimmed());
  }
}

// A fixed list shows what the definition stores even when the list lacks it (another
// program of the suite, or an earlier version, wrote it; or nothing was chosen), so an
// unchanged save writes back what was stored, not the list's first entry.
void PaginaAsistente::PonerEnLista(QComboBox* lista, const QString& valor) {
  if (lista->isEditable() || lista->findText(valor) >= 0) return lista->setCurrentText(valor);
  if (valor.isEmpty()) return lista->setCurrentIndex(-1);
  lista->addItem(valor);
  lista->setCurrentIndex(lista->count() - 1);
}

void PaginaAsistente::CargarControles(Procedimiento& p, const QList<QWidget*>& controles,
                                      const FilaLeida& encabezado) {
  // Every control that stands for a column shows it; the VAT-book boxes carry the
  // columns of the book just laid out.
  for (QWidget* control : controles) {
    const QString campo = Controles::DataField(control).trimmed();
    if (campo.isEmpty()) continue;
    p.Paso([&] {
      if (auto* caja = qobject_cast<QLineEdit*>(control)) caja->setText(Columna(encabezado, campo));
      else if (auto* lista = qobject_cast<QComboBox*>(control)) PonerEnLista(lista, Columna(encabezado, campo));
    });
  }
}

QString PaginaAsistente::Columna(const FilaLeida& encabezado, const QString& nombre) {
  return Utilidades::NoNuloTexto(encabezado.Valor(nombre));
}
