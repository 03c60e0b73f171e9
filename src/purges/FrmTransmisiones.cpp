/*
 * Lists the received batches of data and annuls the chosen one, deleting its journal lines and
 * marking its row. The list is loaded on opening and again after an attempt to annul, so it shows
 * the stored state. The text in its last column, "SI" or "NO", decides whether the Anular button
 * is enabled. The deletions and the mark share one transaction in Anular_Transmision, so a batch
 * is annulled whole or left as it was.
 */
#include "purges/FrmTransmisiones.h"
#include "platform/ui/Twips.h"

#include "app/KTStuffContable.h"
#include "app/pantallas/KTStuffContablePantallas.h"
#include "data/DB_Dll.h"
#include "purges/AlmacenDepuraciones.h"
#include "data/Transaccion.h"
#include "platform/util/Mensajes.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Progreso.h"
#include "platform/ui/TeclasPantalla.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Utilidades.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

namespace {
const QString kAviso = QStringLiteral("Aviso al operador");
// The layout numbers in this screen are twips; Px turns them into pixels.
constexpr auto Px = EnTwips::APixeles;
}  // namespace

FrmTransmisiones::FrmTransmisiones(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmTransmisiones"));
  setWindowTitle(QStringLiteral("Recepción de Información"));
  // The list does not exist yet at this point, but Qt holds back the resize event of a hidden
  // window until it is shown, so resizeEvent finds its widgets built.
  resize(Px(9285), Px(5235));
  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setGeometry(0, 0, Px(9255), Px(4575));
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFrameShape(QFrame::NoFrame);
  Frame1->resize(Px(5775), Px(375));
  CmdAnular = new QPushButton(QStringLiteral("&Anular"), Frame1);
  CmdAnular->setObjectName(QStringLiteral("CmdAnular"));
  CmdAnular->setGeometry(0, Px(120), Px(2415), Px(255));
  CmdCerrar = new QPushButton(QStringLiteral("&Cerrar"), Frame1);
  CmdCerrar->setObjectName(QStringLiteral("CmdCerrar"));
  CmdCerrar->setGeometry(Px(3360), Px(120), Px(2415), Px(255));
  connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { ListView1_ItemClick(i); });
  // The arrow keys and the other ways of moving in the list count as a click.
  connect(ListView1, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* actual) { ListView1_ItemClick(actual); });
  connect(CmdAnular, &QPushButton::clicked, this, &FrmTransmisiones::CmdAnular_Click);
  connect(CmdCerrar, &QPushButton::clicked, this, &QWidget::close);

  KTStuffContable::PrepararFormulario(this);
  Utilidades::CentrarFormulario(this, false);
  Cargar_Transmisiones();
  // Sets the button from the first line without selecting that line, so CmdAnular_Click still asks
  // for a selection.
  if (ListView1->topLevelItemCount() > 0) ListView1_ItemClick(ListView1->topLevelItem(0));
  TeclasPantalla::Instalar(this, [this] { CmdCerrar->click(); });
}

FrmTransmisiones::~FrmTransmisiones() = default;

void FrmTransmisiones::Cargar_Transmisiones() {
  Procedimiento p(QStringLiteral("Cargar_Transmisiones"));
  QList<AlmacenDepuraciones::FilaRecepcion> lotes;
  p.Paso([&] { lotes = AlmacenDepuraciones::LeerRecepciones(); });
  p.Paso([&] {
    // Destroys every item, so a pointer to a line taken before this call must not be used after
    // it.
    ListView1->clear();
    ListView1->setHeaderLabels({QStringLiteral("Nº Trans."), QStringLiteral("FECHA/HORA"), QStringLiteral("USUARIO"),
                                QStringLiteral("ARCHIVO"), QStringLiteral("GRABADOS"), QStringLiteral("IGNORADOS"),
                                QStringLiteral("TOTAL"), QStringLiteral("ANULADA")});
  });
  p.Paso([&] {
    for (const AlmacenDepuraciones::FilaRecepcion& lote : lotes) {
      auto* item = new QTreeWidgetItem(ListView1);
      item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
      item->setText(0, Utilidades::NoNuloTexto(lote.id));
      // Must follow the order of the headers, since entry c goes to column c + 1: entry 3, leidos,
      // lands in column 4, "GRABADOS".
      const Variant* columnas[] = {&lote.fechaHora, &lote.usuario, &lote.archivo,
                                   &lote.leidos,    &lote.ignorados, &lote.total};
      for (int c = 0; c < 6; ++c) item->setText(c + 1, Utilidades::NoNuloTexto(*columnas[c]));
      // A batch with a null mark counts as not annulled. The exact word matters, because
      // ListView1_ItemClick compares it with "NO".
      item->setText(7, !lote.anulada.IsNull() && lote.anulada.ToBool() ? QStringLiteral("SI") : QStringLiteral("NO"));
    }
  });
}

void FrmTransmisiones::ListView1_ItemClick(QTreeWidgetItem* item) {
  // The current-item signal passes null when the list loses its current line, as it can while
  // being cleared.
  if (!item) return;
  CmdAnular->setEnabled(item->text(7) == QStringLiteral("NO"));
}

void FrmTransmisiones::CmdAnular_Click() {
  QTreeWidgetItem* item = ListView1->currentItem();
  // A tree can have a current line that is not selected; both are required, so the batch is one
  // the user sees highlighted.
  if (!item || !item->isSelected()) {
    MsgBox(QStringLiteral("Debe seleccionar la Recepción a anular"), vb::Critical, kAviso);
    return;
  }
  if (MsgBox(QStringLiteral("Este proceso eliminará físicamente los registros que estén comprendidos dentro de la "
                            "Recepción de Información Seleccionada"),
             vb::YesNo | vb::Question | vb::Destructiva, kAviso) != vb::Yes)
    return;
  // If the first column is not a number, nothing is annulled and the list is just loaded again.
  bool ok = false;
  const int n = item->text(0).trimmed().toInt(&ok);
  bool anulada = false;
  if (ok) anulada = Anular_Transmision(n);
  // Copied before the reload, which deletes the item.
  const QString id = item->text(0);
  Cargar_Transmisiones();
  // The same batch stays the current line, so "Anular" follows its new state.
  const QList<QTreeWidgetItem*> mismo = ListView1->findItems(id, Qt::MatchExactly, 0);
  if (!mismo.isEmpty()) {
    ListView1->setCurrentItem(mismo.first());
    ListView1_ItemClick(mismo.first());
  }
  // Only success is announced here; Anular_Transmision shows its own refusals.
  if (anulada)
    MsgBox(QStringLiteral("La Recepción ") + id.trimmed() + QStringLiteral(" quedó anulada."), vb::Information, kAviso);
}

// Reads the lines and the batch row first, then does the checks on hidden accounts, the deletions
// and the mark inside one unit. True only when that unit was committed.
bool FrmTransmisiones::Anular_Transmision(std::int32_t n) {
  QList<AlmacenDepuraciones::LineaRecibida> lineas;
  std::optional<AlmacenDepuraciones::FilaRecepcion> lote;
  Procedimiento p{QString()};
  p.Paso([&] { lineas = AlmacenDepuraciones::LeerLineasDeRecepcion(n); });
  p.Paso([&] { lote = AlmacenDepuraciones::LeerRecepcion(n); });
  if (p.Abandonado()) return false;
  if (lineas.isEmpty()) {
    MsgBox(QStringLiteral("La Recepción seleccionada no tiene registros"), vb::Critical, QStringLiteral("Aviso al operador!!!"));
    return false;
  }
  // Without its row the batch could not be marked, and its lines would be gone
  // with nothing to tell that it was annulled.
  if (!lote) {
    MsgBox(QStringLiteral("La Recepción %1 no figura en el registro de recepciones: no se puede anular!!!")
               .arg(n),
           vb::Critical, kAviso);
    return false;
  }

  // One unit: every line and the mark, or nothing, whatever the answer to an error.
  p.SetIgnorarTermina(true);
  std::unique_ptr<Transaccion> t = Transaccion::Abrir(gDB().gCnn, p);
  if (!t) return false;
  // A batch is annulled whole or not at all: one with lines of accounts the user's
  // chart hides cannot be annulled by him, and he is not told which they are.
  long ocultas = 0;
  if (!t->Paso(p, [&] { ocultas = AlmacenDepuraciones::LineasOcultasDeRecepcion(gDB().gCnn, n); })) {
    // The unit is released before the message, so no transaction stays open while the box waits
    // for the user; the other exits keep the same order.
    t.reset();
    Transaccion::AvisarNadaGrabado(kAviso);
    return false;
  }
  if (ocultas > 0) {
    t->Fallar();
    t.reset();
    MsgBox(QStringLiteral("La Recepción %1 tiene registros de cuentas que su usuario no puede ver: no se puede "
                          "anular!!!")
               .arg(n),
           vb::Critical, kAviso);
    return false;
  }
  // From here to Progreso::Terminar the loop is left with break, never with return, so that the
  // progress window is closed on every path.
  Progreso::Abrir(QStringLiteral("Anulación de Recepción de Datos"), false);
  bool cancelado = false;
  long resumen = 0;
  for (const AlmacenDepuraciones::LineaRecibida& linea : lineas) {
    auto txt = [](const Variant& v) { return Utilidades::NoNuloTexto(v).trimmed(); };
    // The progress text joins type, branch, number and letter: type FC, branch 3, number 1234 and
    // letter A read "FC 0003-00001234A".
    if (!t->Paso(p, [&] {
          Progreso::Avanzar(cancelado, QStringLiteral("Anulando : ") + txt(linea.cuenta),
                            txt(linea.tc) + QLatin1Char(' ') +
                                QStringLiteral("%1").arg(txt(linea.sucursal).toInt(), 4, 10, QLatin1Char('0')) +
                                QLatin1Char('-') +
                                QStringLiteral("%1").arg(txt(linea.numero).toLongLong(), 8, 10, QLatin1Char('0')) +
                                txt(linea.letra));
          // A number above zero is the summary entry that already includes this line. It outlives
          // the loop, because the checks and the final message below depend on it.
          resumen = static_cast<long>(Utilidades::NoNuloNum(linea.contabilizado).ToLong());
        }))
      break;
    if (resumen > 0) {
      // One summarised line refuses the whole batch: failing the unit also undoes the deletions of
      // the lines before it.
      t->Fallar();
      break;
    }
    if (!t->Paso(p, [&] { AlmacenDepuraciones::BorrarLinea(gDB().gCnn, linea, n); })) break;
  }
  // Never a batch marked annulled with a line of it left in the journal.
  bool quedan = false;
  // The count is skipped when a summary entry was found, since the unit has already been failed.
  if (resumen == 0 &&
      t->Paso(p, [&] { quedan = AlmacenDepuraciones::ContarLineasDeRecepcion(gDB().gCnn, n) > 0; }) && quedan)
    t->Fallar();
  // Belongs to the same unit as the deletions, so the mark does not last without them, nor they
  // without it.
  t->Paso(p, [&] { AlmacenDepuraciones::MarcarAnulada(gDB().gCnn, n); });
  Progreso::Terminar();
  const bool anulada = t->Confirmar();
  t.reset();
  // The summary entry has its own message and is tested first; any other failure to commit gets
  // the general notice that nothing was saved.
  if (resumen > 0) {
    MsgBox(QStringLiteral("No se puede Anular esta Recepción ya se ha realizado el asiento resumen correspondiente "
                          "de los mismos (Asiento Resumen ") +
               QString::number(resumen) + QLatin1Char(')'),
           vb::Critical, kAviso);
  } else if (!anulada) {
    Transaccion::AvisarNadaGrabado(kAviso);
  }
  return anulada;
}

void FrmTransmisiones::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A window smaller than the margins keeps the list at no size rather than a negative one.
  const int w = std::max(0, width() - Px(120));
  // The height kept free below the list, 1000 twips, holds the gap of 120 and the button strip of
  // 375.
  const int h = std::max(0, height() - Px(1000));
  ListView1->resize(w, h);
  // Centres the strip under the list: a window 800 pixels wide with a strip of 400 puts it at 200.
  Frame1->move(width() / 2 - Frame1->width() / 2, h + Px(120));
}

void FrmTransmisiones::closeEvent(QCloseEvent* event) {
  event->accept();
  hide();
  KTStuffContable::TerminarPrograma();
}
