#include "chartside/Frm_SubdiariosTC.h"

#include "accounting/AlmacenContable.h"
#include "accounting/KTDLL.h"
#include "chartside/AlmacenTablasPlan.h"
#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/util/Procedimiento.h"
#include "platform/ui/UtilidadesUi.h"
#include "platform/util/Utilidades.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Asignación de Comprobantes a Subdiarios");
// Subledger codes are kept four characters wide throughout the system.
constexpr int kAnchoSubdiario = 4;
constexpr int kAnchoComprobante = 4;
}  // namespace

Frm_SubdiariosTC::Frm_SubdiariosTC(const QString& Subdiario, QWidget* parent)
    : DialogoTildes(QStringLiteral("lstTc"), 5000, 3000, parent), subdiario_(Subdiario) {
  setObjectName(QStringLiteral("Frm_SubdiariosTC"));
  setWindowTitle(kTitulo);
  descripcion_ = new QLabel(QStringLiteral("..."), this);
  descripcion_->setObjectName(QStringLiteral("lblDescSubdiario"));
  descripcion_->setAlignment(Qt::AlignCenter);
  // Light yellow on the dark band the title sits on, so it reads on any desktop.
  descripcion_->setStyleSheet(QStringLiteral("QLabel { background-color: #000080; color: #FFFFC0; }"));
  QFont negrita = descripcion_->font();
  negrita.setBold(true);
  descripcion_->setFont(negrita);
  descripcion_->setMargin(4);
  descripcion_->setMinimumHeight(descripcion_->fontMetrics().height() + 8);
  Cuerpo()->addWidget(descripcion_);
  Form_Load();
}

void Frm_SubdiariosTC::Instalar() {
  KTDLL::PantallasInstaladas().SubdiariosTC = [](const QString& Subdiario) {
    static QHash<QString, QPointer<QWidget>> abiertas;
    MostrarUnica(abiertas, Subdiario.trimmed().toUpper(), [&] { return new Frm_SubdiariosTC(Subdiario); });
  };
}

QString Frm_SubdiariosTC::CodigoGuardado(const QString& codigo) {
  return Utilidades::QuitarCaracteres(codigo, QStringLiteral("-")).trimmed();
}

void Frm_SubdiariosTC::Form_Load() {
  Cargar_TC();
  descripcion_->setText(AlmacenTablasPlan::DescripcionSubdiario(subdiario_));
  // A subledger without a description shows no empty band over the list.
  descripcion_->setVisible(!descripcion_->text().trimmed().isEmpty());
  setWindowTitle(kTitulo + QLatin1Char(' ') + descripcion_->text());
  adjustSize();
  Utilidades::CentrarFormulario(this);
}

void Frm_SubdiariosTC::Cargar_TC() {
  Procedimiento p(QStringLiteral("Cargar_TC"));
  QList<AlmacenContable::ComprobanteNombrado> tipos;
  Lista()->clear();
  p.Paso([&] { tipos = AlmacenContable::LeerComprobantes(); });
  for (const AlmacenContable::ComprobanteNombrado& tipo : tipos) {
    if (p.Abandonado()) break;
    p.Paso([&] {
      const QString codigo = tipo.codigo.trimmed();
      if (!codigo.startsWith(QChar(0xFF)))
        AgregarLinea(Utilidades::AlinearDerecha(codigo, kAnchoComprobante) + QStringLiteral("--") +
                         tipo.descripcion.trimmed(),
                     codigo, false);
    });
  }
  // The stored types are compared with the subledger's code trimmed, as the save
  // writes it: a code given with blanks must not show its types unticked and then
  // wipe them at the next acceptance.
  QStringList asignados;
  p.Paso([&] { asignados = AlmacenTablasPlan::ComprobantesDeSubdiario(subdiario_); });
  // A stored type is matched against the code as it will be stored again.
  for (int i = 0; i < Lista()->count(); ++i) {
    QListWidgetItem* linea = Lista()->item(i);
    if (asignados.contains(CodigoGuardado(CodigoDe(linea)), Qt::CaseInsensitive)) linea->setCheckState(Qt::Checked);
  }
}

void Frm_SubdiariosTC::CmdAceptar_Click() {
  ado::Connection& cn = gDB().gCnn;
  Procedimiento p(QStringLiteral("CmdAceptar_Click"));
  const QString subdiario = Utilidades::AlinearDerecha(subdiario_, kAnchoSubdiario);
  bool grabado = false;
  if (const std::unique_ptr<Transaccion> t = Transaccion::Abrir(cn, p)) {
    t->Paso(p, [&] {
      AlmacenTablasPlan::BorrarComprobantesDeSubdiario(cn, subdiario_);
    });
    // Two listed codes that differ only by hyphens are one stored type.
    QStringList escritos;
    for (const QString& codigo : Tildadas()) {
      const QString tc = CodigoGuardado(codigo);
      if (escritos.contains(tc, Qt::CaseInsensitive)) continue;
      escritos << tc;
      if (!t->Paso(p, [&] {
            AlmacenTablasPlan::AgregarComprobanteASubdiario(cn, subdiario, tc);
          }))
        break;
    }
    grabado = t->Confirmar();
  }
  if (!grabado) {
    Transaccion::AvisarNadaGrabado(windowTitle());
    return;
  }
  close();
}
