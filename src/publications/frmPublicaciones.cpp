/*
 * Keeps the active fiscal year's publications, each a reference text and a file path, in a list
 * that serves as the working copy of the stored rows. The constructor builds the window and loads
 * the list; the toolbar, the shared menu and in-place editing then change its rows. Saving goes
 * one way: ActualizarDatos deletes the year's rows and inserts the listed ones again, and reloads
 * the list if that fails. Filling a row from code raises the same itemChanged signal as typing in
 * it, so cargando_ silences the first and enEdicion_ marks the second. AlmacenPublicaciones does
 * the reading and writing, while Procedimiento steps decide how each failure is told.
 */
#include "publications/frmPublicaciones.h"
#include "platform/ui/Twips.h"

#include "accounting/AlmacenContable.h"
#include "publications/AlmacenPublicaciones.h"
#include "app/pantallas/CommonDialog.h"
#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "app/pantallas/frmMenus.h"
#include "app/pantallas/frmmdi.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Controles.h"
#include "platform/ui/EntornoUi.h"
#include "platform/ui/Listados.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Utilidades.h"
#include "platform/util/VbError.h"
#include "publications/FrmMarcadores.h"

#include <QKeySequence>
#include <QShortcut>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>
#include <QTreeWidget>

namespace {
constexpr auto Px = EnTwips::APixeles;

// Opening for random access and closing at once: creates a missing file, leaves an
// existing one as it is.
void TocarArchivo(const QString& ruta) {
  QFile f(ruta);
  // The failure leaves as a VbError for the caller's step to handle, so neither NuevoDoc nor
  // AgregarDoc goes on to list a file that could not be opened or made.
  if (!f.open(QIODevice::ReadWrite))
    throw VbError(75, QStringLiteral("Error de acceso a la ruta o el archivo"), QStringLiteral("frmPublicaciones"));
  f.close();
}

// The in-place editor of a reference takes no more than its column holds.
class DelegadoReferencia : public QStyledItemDelegate {
 public:
  DelegadoReferencia(int largo, QObject* padre) : QStyledItemDelegate(padre), largo_(largo) {}
  QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
    // The cast gives null for an editor that is not a line edit, and a width of zero or less means
    // no known limit; in both cases the editor is left as Qt made it.
    if (auto* caja = qobject_cast<QLineEdit*>(editor); caja && largo_ > 0) caja->setMaxLength(largo_);
    return editor;
  }

 private:
  int largo_;
};

const QString kTextoSinVinculo = QStringLiteral("¡Para el archivo seleccionado no hay vínculo definido!");
const QString kTituloSinVinculo = QStringLiteral("Falta vinculación de archivo");
// Shows the file dialog under the error contract; a cancelled dialog says nothing
// and clears the file name. True when a file was chosen.
bool ElegirArchivo(const QString& rutina, CommonDialog& dlg, const std::function<void()>& mostrar) {
  bool cancelado = false;
  // Cancelling arrives here as an error like the rest: it is noted and answered with Abort without
  // a box, while other errors are reported and the answer given there decides.
  Procedimiento p(rutina, [&](const VbError& e, const QString& r) {
    if (e.Number() != CommonDialog::kErrorCancelar) return Utilidades::InformarError(e, vb::CajaError, r);
    cancelado = true;
    return static_cast<int>(vb::Abort);
  });
  p.Paso([&] {
    // Makes a cancelled dialog raise kErrorCancelar; without it a cancel would look like a normal
    // return and the old file name would pass for a choice.
    dlg.SetCancelError(true);
    mostrar();
  });
  if (cancelado) dlg.SetFileName(QString());
  return !p.Abandonado();
}
}  // namespace

// The order matters in places: the column widths are read before the delegate that copies them,
// and tabla_ and the header labels are set before Longitud uses them. The list's signals are
// already connected when the rows load, which is why loading runs under cargando_.
frmPublicaciones::frmPublicaciones(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmPublicaciones"));
  // It opens at its designed size and may be made larger: the list of files, whose
  // columns do not fit that size, grows with the window.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  setMinimumSize(Px(7935), Px(4665));
  resize(Px(7935), Px(4665));
  barra_ = new UtilTav(this);
  barra_->setObjectName(QStringLiteral("UtilTav1"));
  barra_->setGeometry(0, 0, Px(7935) - 40, Px(900));
  connect(barra_, &UtilTav::AccionBarra, this, [this](const QString& c) { UtilTav1_AccionBarra(c); });
  marcadores_ = new QPushButton(this);
  marcadores_->setObjectName(QStringLiteral("CmdMarcadores"));
  marcadores_->setToolTip(QStringLiteral("Agrupación de Cuentas"));
  marcadores_->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  // The toolbar stops 40 pixels short of the designed width; the 36-pixel button fills that gap
  // and leaves 4 pixels at the right edge.
  marcadores_->setGeometry(Px(7935) - 40, 4, 36, 36);
  connect(marcadores_, &QPushButton::clicked, this, [this] { CmdMarcadores_Click(); });
  lista_ = new QTreeWidget(this);
  lista_->setObjectName(QStringLiteral("lstPublicaciones"));
  lista_->setGeometry(0, Px(960), Px(7935), Px(3615));
  lista_->setRootIsDecorated(false);
  lista_->setContextMenuPolicy(Qt::CustomContextMenu);
  lista_->setToolTip(
      QStringLiteral("Doble clic o Enter: abre el informe.\nClic derecho, tecla Menú o Mayús+F10: menú Archivos."));
  // Double click is left out of the edit triggers because it opens the file; a reference is edited
  // with the edit key or by clicking a row already selected.
  lista_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  connect(lista_, &QTreeWidget::itemClicked, this, [this] { HabilitarBotones(true); });
  connect(lista_, &QTreeWidget::itemDoubleClicked, this, [this] { lstPublicaciones_DblClick(); });
  // The menu opens where it was asked for: at the pointer, or over the current row for
  // the menu key.
  connect(lista_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { MostrarMenu(lista_->viewport()->mapToGlobal(p)); });
  // Enter opens the row's file, as a double click does.
  for (const int tecla : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* abrir = new QShortcut(QKeySequence(tecla), lista_);
    // Limits the shortcut to the list's own focus, so Enter typed inside the in-place editor ends
    // the edit instead of opening the file.
    abrir->setContext(Qt::WidgetShortcut);
    connect(abrir, &QShortcut::activated, this, [this] { lstPublicaciones_DblClick(); });
  }
  // The end of an in-place edit of a reference rewrites the year's rows.
  connect(lista_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int columna) {
    // Cells set from code raise this signal too; without the cargando_ test each row added while
    // loading would start a rewrite of a half-filled list.
    if (cargando_ || columna != 0) return;
    // Tells RecargarLista, should the rewrite fail, that the row is still being edited and must
    // not be destroyed yet.
    enEdicion_ = true;
    ActualizarDatos();
    enEdicion_ = false;
  });

  try {
    largoReferencia_ = Controles::LargoColumna(QStringLiteral("TA_PUBLICACIONES"), QStringLiteral("REFERENCIA"), gDB().gCnn);
    largoArchivo_ = Controles::LargoColumna(QStringLiteral("TA_PUBLICACIONES"), QStringLiteral("ARCHIVO"), gDB().gCnn);
  } catch (const VbError&) {
    // without the widths the save itself refuses what does not fit
    ErrorIgnorado(Q_FUNC_INFO);
  }
  lista_->setItemDelegateForColumn(0, new DelegadoReferencia(largoReferencia_, lista_));
  TeclasPantalla::Instalar(
      this, [this] { barra_->Boton(QStringLiteral("CERRAR"))->click(); },
      [this](int tecla) { return barra_->ProcesarTecla(tecla); });

  Utilidades::CentrarFormulario(this, false);
  KTStuffContable::PrepararFormulario(this);
  Utilidades::RelojDeArena(false);
  setWindowTitle(QStringLiteral("Publicación de Estados Contables"));
  tabla_ = QStringLiteral("ta_publicaciones");
  Existe_Marcador();
  lista_->setHeaderLabels({QStringLiteral("Indice de Informes"), QStringLiteral("Archivo"), QStringLiteral("Tamaño"),
                           QStringLiteral("Fecha"), QStringLiteral("Hora")});
  lista_->clear();
  CargarPublicaciones();
  // Longitud answers in twips, hence the conversion; its argument counts columns from 1, while the
  // list counts them from 0.
  lista_->setColumnWidth(0, Px(Longitud(1)));
  lista_->setColumnWidth(1, Px(5000));
  HabilitarBotones(false);
  frmMenus::Instancia().SetPublicaciones(this);
}

frmPublicaciones::~frmPublicaciones() {
  // Clears the shared menu's pointer only if it still names this window, so a window registered
  // later is not dropped and no pointer to a destroyed one remains.
  if (frmMenus::Instancia().Publicaciones() == this) frmMenus::Instancia().SetPublicaciones(nullptr);
}

void frmPublicaciones::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The designed places are taken once, at the first show; taking them again later would record an
  // already stretched layout as the design.
  if (tamDisenio_.isValid()) return;
  // The controls still stand as designed (and fitted to the font) for the smallest
  // size the window may take, whatever size it opens at.
  barraDisenio_ = barra_->geometry();
  botonDisenio_ = marcadores_->geometry();
  listaDisenio_ = lista_->geometry();
  // QRect::right() is the last pixel inside, so 1 is added to get the width and 4 more for the
  // margin. The larger of this and the minimum size counts, which covers controls that grew with
  // the font.
  tamDisenio_ = minimumSize().expandedTo(QSize(botonDisenio_.right() + 1 + 4, listaDisenio_.bottom() + 1 + Px(90)));
  Redisponer();
}

void frmPublicaciones::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Redisponer();
}

void frmPublicaciones::Redisponer() {
  // Resizes that come before the first show do nothing, since the designed places are not known
  // yet.
  if (!tamDisenio_.isValid()) return;
  // Only growth is shared out: with a designed width of 530, a window of 700 gives 170 extra
  // pixels and one of 500 gives 0, never a negative amount.
  const int dw = std::max(0, width() - tamDisenio_.width());
  const int dh = std::max(0, height() - tamDisenio_.height());
  // The groupings button keeps to the right edge whatever width the window takes (a
  // larger font or the window manager's own size included), the toolbar up to it.
  const int margen = std::max(4, tamDisenio_.width() - botonDisenio_.right() - 1);
  marcadores_->move(std::max(0, width() - margen - marcadores_->width()), botonDisenio_.y());
  barra_->resize(std::max(barraDisenio_.width() + dw, 0), barraDisenio_.height());
  // When the widened toolbar would reach the button, it is cut back to end 4 pixels before it.
  if (barra_->geometry().right() >= marcadores_->x())
    barra_->resize(std::max(0, marcadores_->x() - barra_->x() - 4), barraDisenio_.height());
  lista_->resize(std::min(listaDisenio_.width() + dw, width() - lista_->x()), listaDisenio_.height() + dh);
}

void frmPublicaciones::closeEvent(QCloseEvent* event) {
  event->accept();
  hide();
  KTStuffContable::TerminarPrograma();
}

QTreeWidgetItem* frmPublicaciones::AgregarFila(const QString& referencia, const QString& archivo) {
  // The earlier value is put back rather than false, because CargarPublicaciones calls this with
  // the flag already set and the rest of its rows must stay silent too.
  const bool antes = cargando_;
  cargando_ = true;
  auto* fila = new QTreeWidgetItem(lista_);
  // Top-level items are not editable by default; without this flag neither the edit triggers nor
  // EditarReferencia could open the editor.
  fila->setFlags(fila->flags() | Qt::ItemIsEditable);
  fila->setText(0, referencia);
  fila->setText(1, archivo);
  LlenarDetalles(fila);
  cargando_ = antes;
  return fila;
}

// Size, date and time come from the disk each time a row is filled and are not stored; a row whose
// path is empty, missing or not a plain file shows blanks.
void frmPublicaciones::LlenarDetalles(QTreeWidgetItem* fila) {
  const QFileInfo info(fila->text(1));
  if (fila->text(1).isEmpty() || !info.exists() || !info.isFile()) {
    for (int c = 2; c <= 4; ++c) fila->setText(c, QString());
    return;
  }
  const QDateTime cambio = info.lastModified();
  fila->setText(2, QStringLiteral(" ") + QString::number(info.size()));
  fila->setText(3, QLocale::system().toString(cambio.date(), QLocale::ShortFormat));
  fila->setText(4, cambio.toString(QStringLiteral("hh:mm")));
}

// Appends to whatever the list holds, so a reload has to clear it first, as RecargarLista does. If
// the query fails the error is shown and no rows are added.
void frmPublicaciones::CargarPublicaciones() {
  cargando_ = true;
  Procedimiento p(QStringLiteral("CargarPublicaciones"), [](const VbError& e, const QString& r) {
    Utilidades::InformarError(e, vb::CajaError, r);
    return vb::Ignore;  // every failing step is skipped
  });
  QList<AlmacenPublicaciones::Publicacion> publicaciones;
  p.Paso([&] {
    publicaciones = AlmacenPublicaciones::DelEjercicio(Variant(KTStuffContable::gPeriodo.trimmed()));
  });
  for (const AlmacenPublicaciones::Publicacion& publicacion : publicaciones)
    AgregarFila(publicacion.Referencia, publicacion.Archivo);
  cargando_ = false;
}

void frmPublicaciones::RecargarLista() {
  // The edited row is still in use until its edit ends: the list is rebuilt after.
  if (enEdicion_) {
    // The queued call runs once control is back in the event loop, when the itemChanged handler
    // has finished and enEdicion_ is false again.
    QMetaObject::invokeMethod(this, [this] { RecargarLista(); }, Qt::QueuedConnection);
    return;
  }
  cargando_ = true;
  lista_->clear();
  cargando_ = false;
  CargarPublicaciones();
}

// Gives a column width in twips at 100 per character. The longest stored reference decides: 25
// characters give 2500. When that length is 0 or cannot be read, the header text decides, so the
// 18 characters of "Indice de Informes" give 1800.
int frmPublicaciones::Longitud(int columna) {
  const QString cabecera = lista_->headerItem()->text(columna - 1);
  int ancho = cabecera.size() * 100;
  Procedimiento p(QStringLiteral("Longitud"));
  p.Paso([&] {
    const double maximo = AlmacenPublicaciones::LargoReferencia(tabla_);
    if (maximo != 0) {
      // A length of 327 gives 32700 and passes; 328 gives 32800 and raises the overflow before
      // ancho is touched, so the header's width stays.
      if (maximo * 100 > 32767) throw VbError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Longitud"));
      ancho = static_cast<int>(maximo * 100 + 0.5);
    }
  });
  return ancho;
}

// Deleting follows the argument, since it needs a row: it is off at the start and turned on by a
// click on one. Passing true does not turn the other three buttons back on, and the sheet button
// stays enabled either way.
void frmPublicaciones::HabilitarBotones(bool estado) {
  if (!estado) {
    barra_->SetHabilitaConsultar(false);
    barra_->SetHabilitaCancelar(false);
    barra_->SetHabilitaReporte(false);
  }
  barra_->SetHabilitaBorrar(estado);
  barra_->SetHabilitaPlanilla(true);
}

void frmPublicaciones::Existe_Marcador() {
  Procedimiento p(QStringLiteral("Existe_Marcador"));
  p.Paso([&] {
    // An empty answer leaves the button as it was. The question goes to AlmacenPublicaciones and
    // not to the list, so callers ask it after saving.
    if (const std::optional<bool> hay = AlmacenPublicaciones::HayPublicaciones()) marcadores_->setEnabled(*hay);
  });
}

// Goes by selection, not by the current row, from top to bottom; callers must expect null when
// nothing is selected.
QTreeWidgetItem* frmPublicaciones::PrimeraSeleccionada() const {
  for (int i = 0; i < lista_->topLevelItemCount(); ++i)
    if (lista_->topLevelItem(i)->isSelected()) return lista_->topLevelItem(i);
  return nullptr;
}

// Writes the whole list, not just the changed row, so every change made since the last save is
// stored along with it.
void frmPublicaciones::ActualizarDatos() {
  // The rewrite runs as one unit: a failing delete or insert leaves the year's stored
  // entries as they were, never doubled nor cut short.
  ado::Connection& cn = gDB().gCnn;
  Procedimiento p(QStringLiteral("Actualizar_Datos"), &Transaccion::InformarErrorGrabacion);
  // "Omitir" cannot go on inside the rewrite: the rest would be stored without the row.
  p.SetIgnorarTermina(true);
  const Variant ejercicio(KTStuffContable::gPeriodo.trimmed());
  const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn, p);
  // Without a transaction nothing has been deleted yet, so leaving here changes neither the table
  // nor the list.
  if (!t) return;
  t->Paso(p, [&] { AlmacenPublicaciones::BorrarDelEjercicio(cn, ejercicio); });
  // Held in an optional so that building the inserter is itself a step of the transaction; if that
  // fails, altas stays empty and the loop does not run.
  std::optional<AlmacenPublicaciones::AltasPublicaciones> altas;
  t->Paso(p, [&] { altas.emplace(cn); });
  for (int i = 0; i < lista_->topLevelItemCount() && !t->Fallida() && altas; ++i) {
    const QTreeWidgetItem* fila = lista_->topLevelItem(i);
    // A row without a reference is not stored but stays in the list. Those added by AgregarDoc
    // start this way and are saved once a reference is typed.
    if (fila->text(0).isEmpty()) continue;
    t->Paso(p, [&] { altas->Agregar(fila->text(0), fila->text(1), ejercicio); });
  }
  // The inserter, which was built on the same connection, is released before the transaction is
  // confirmed.
  altas.reset();
  if (!t->Confirmar()) {
    Transaccion::AvisarNadaGrabado(windowTitle());
    // What could not be stored does not stay in the list as if it were.
    RecargarLista();
  }
}

// Admits the year only when its record is found and none of the three marks is zero. A null mark
// does not count as false: with cierre null and the other two at -1 the year is admitted, while
// cierre at 0 brings the message and a refusal.
bool frmPublicaciones::EjercicioAdmite() {
  // Its failures end the operation without a message.
  Procedimiento p(QStringLiteral("NuevoDoc"), [](const VbError&, const QString&) { return 0; });
  bool admite = false;
  p.Paso([&] {
    const std::optional<AlmacenContable::FilaEjercicio> ejercicio =
        AlmacenContable::LeerEjercicio(Variant(KTStuffContable::gPeriodo.trimmed()));
    // A year without a record is refused with no message.
    if (!ejercicio) return;
    auto falso = [](const Variant& v) { return !v.IsNull() && v.ToDouble() == 0; };
    const bool rechaza = falso(ejercicio->cancelacion) || falso(ejercicio->cierre) || falso(ejercicio->cerrado);
    if (rechaza) {
      MsgBox(QStringLiteral("ATENCION: para poder ingresar publicaciones el ejercicio debe tener realiza la "
                            "cancelación de cuentas de resultados y el correspondiente cierre del ejercicio."),
             vb::Critical, QStringLiteral("Aviso al operador!!!"));
      return;
    }
    // Set as the last act of the step, so a failure anywhere before it leaves the answer at false.
    admite = true;
  });
  return admite;
}

bool frmPublicaciones::RutaCabe(const QString& ruta) {
  // A width of zero or less means it is not known, and the path is let through for the save to
  // judge. A path exactly as long as the column fits: with a width of 100, 100 characters pass and
  // 101 do not.
  if (largoArchivo_ <= 0 || ruta.size() <= largoArchivo_) return true;
  MsgBox(QStringLiteral("La ruta del archivo tiene %1 caracteres y no puede pasar de %2. Elija un archivo de ruta "
                        "más corta.")
             .arg(ruta.size())
             .arg(largoArchivo_),
         vb::Exclamation, QStringLiteral("Aviso al Operador..."));
  return false;
}

// Only results 31 (no program linked to the file type) and 2 (file not found) bring a message
// here; other results pass in silence.
void frmPublicaciones::AbrirConAviso(const QString& ruta) {
  const int resultado = Entorno::AbrirConPrograma(this, QString(), ruta, QString(), QString(), 1);
  if (resultado == 31) {
    MsgBox(kTextoSinVinculo, vb::Information, kTituloSinVinculo);
  } else if (resultado == 2) {
    MsgBox(QStringLiteral("No se encontró el archivo ") + ruta, vb::Exclamation, kTituloSinVinculo);
  }
}

// Adds a row for a chosen file under the reference kept in referencia_, which the NUEVO action
// fills beforehand. It does not save; the caller follows with ActualizarDatos.
void frmPublicaciones::NuevoDoc() {
  Procedimiento p(QStringLiteral("NuevoDoc"), [](const VbError&, const QString&) { return 0; });
  if (!EjercicioAdmite()) return;
  CommonDialog& dlg = *frmmdi::Instancia().DlgCmd1;
  if (!ElegirArchivo(QStringLiteral("NuevoDoc"), dlg, [&] { dlg.ShowOpen(); })) return;
  const QString ruta = dlg.FileName();
  if (!RutaCabe(ruta)) return;
  for (int i = 0; i < lista_->topLevelItemCount(); ++i) {
    // Paths are compared without regard to case, so C:\Docs\A.doc and c:\docs\a.doc count as the
    // same file and are listed once.
    if (lista_->topLevelItem(i)->text(1).compare(ruta, Qt::CaseInsensitive) == 0) {
      MsgBox(QStringLiteral("El archivo ya existe"), 6, QStringLiteral("Atención"));
      return;
    }
  }
  p.Paso([&] {
    // Comes before the row is added: if the file cannot be opened or made, the exception skips
    // AgregarFila and the list stays as it was.
    TocarArchivo(ruta);
    AgregarFila(referencia_, ruta);
  });
}

// Makes a new document at a path chosen in the save dialog, opens it and lists it. Unlike NuevoDoc
// it asks for no reference and does not check the year.
void frmPublicaciones::AgregarDoc() {
  CommonDialog& dlg = *frmmdi::Instancia().DlgCmd1;
  const bool elegido = ElegirArchivo(QStringLiteral("AgregarDoc"), dlg, [&] {
    dlg.SetFilter(QStringLiteral("Documento Word|*.doc|Hoja de Datos|*.xls|Base de Datos Access|*.mdb|"
                                 "Presentación de PowerPoint|*.ppt"));
    // A new document: the name of the last file chosen is no suggestion for it.
    dlg.SetFileName(QString());
    dlg.ShowSave();
  });
  if (!elegido) return;
  const QString ruta = dlg.FileName();
  if (ruta.isEmpty() || !RutaCabe(ruta)) return;
  // A file that could not be made is neither opened nor listed.
  Procedimiento p(QStringLiteral("AgregarDoc"), [](const VbError& e, const QString& r) {
    Utilidades::InformarError(e, vb::CajaError, r);
    return 0;
  });
  if (!p.Paso([&] { TocarArchivo(ruta); })) return;
  AbrirConAviso(ruta);
  // The row starts with an empty reference, which ActualizarDatos passes over until the user types
  // one.
  AgregarFila(QString(), ruta);
}

void frmPublicaciones::EditarReferencia() {
  QTreeWidgetItem* fila = PrimeraSeleccionada();
  // With nothing selected the current row is taken, so a row reached by keyboard focus alone can
  // still be edited.
  if (!fila) fila = lista_->currentItem();
  if (!fila) return;
  lista_->setCurrentItem(fila);
  // Only opens the editor and returns; the save comes later, from the itemChanged handler, when
  // the edit changes the text.
  lista_->editItem(fila, 0);
}

void frmPublicaciones::EliminarDoc() {
  // Deleting a QTreeWidgetItem also takes it out of its tree. The stored row goes only with the
  // next ActualizarDatos, and the file on disk is not touched.
  if (QTreeWidgetItem* fila = PrimeraSeleccionada()) delete fila;
}

void frmPublicaciones::lstPublicaciones_DblClick() {
  QTreeWidgetItem* fila = PrimeraSeleccionada();
  if (!fila) return;
  // Double quotes are taken out of the path only for opening; the row keeps its text.
  AbrirConAviso(Utilidades::QuitarCaracteres(fila->text(1), QStringLiteral("\"")));
}

void frmPublicaciones::CmdMarcadores_Click() { FrmMarcadores::Abrir(); }

void frmPublicaciones::MostrarMenu(const QPoint& donde) {
  // Registers this window again before the shared menu opens, so that frmMenus holds the window
  // the menu was asked for on.
  frmMenus::Instancia().SetPublicaciones(this);
  frmMenus::Instancia().mnuopcionesAgregar->setEnabled(lista_->topLevelItemCount() > 0);
  frmMenus::Instancia().mnuopciones->popup(donde);
}

// Receives the toolbar's action keys, compared in upper case; keys not listed here do nothing.
// Where an action saves, Existe_Marcador follows ActualizarDatos because the groupings button
// depends on what is stored by then.
void frmPublicaciones::UtilTav1_AccionBarra(const QString& claveRecibida) {
  const QString clave = claveRecibida.toUpper();
  if (clave == QLatin1String("CERRAR")) {
    close();
  } else if (clave == QLatin1String("GRABAR")) {
    ActualizarDatos();
    Existe_Marcador();
  } else if (clave == QLatin1String("PLANILLA")) {
    Procedimiento p(QStringLiteral("UtilTav1_AccionBarra"));
    p.Paso([] {
      Listados::MostrarPlanilla(AlmacenPublicaciones::TextoPlanilla(), gDB().gConnString,
                                QStringLiteral("Referencia a Archivos de Publicaciones"));
    });
  } else if (clave == QLatin1String("NUEVO")) {
    HabilitarBotones(false);
    // A year that takes no publications is told before anything is typed.
    if (!EjercicioAdmite()) return;
    // The input is limited to the column's width so the reference fits when stored; with an
    // unknown width 32767 serves as the limit.
    referencia_ = InputBoxLimitado(QStringLiteral("Introduzca una refencia al archivo que intenta vincular"),
                                   QStringLiteral("Vinculacion de datos"), largoReferencia_ > 0 ? largoReferencia_ : 32767);
    if (referencia_.isEmpty()) {
      MsgBox(QStringLiteral("No ha Ingresado Ninguna Referencia de Archivo\r         No podrá Agregar un Nuevo Archivo"),
             vb::OKOnly, QStringLiteral("Aviso al Operador..."));
      return;
    }
    NuevoDoc();
    ActualizarDatos();
    Existe_Marcador();
  } else if (clave == QLatin1String("BORRAR")) {
    // The row is removed and the year rewritten only on an explicit Yes; any other answer leaves
    // both list and table alone.
    if (MsgBox(QStringLiteral("Realmente desea eliminar la referencia a este archivo"), vb::YesNo | vb::Question | vb::Destructiva,
               QStringLiteral("Aviso al Operador...")) == vb::Yes) {
      EliminarDoc();
      ActualizarDatos();
      Existe_Marcador();
    }
  }
}
