// Fixture kind: screen
#pragma once
// Screens as a maintainer might write them for the confidentiality sweeps' planted
// cases, each missing a step of ARCHITECTURE.md's "How to add a screen": a record
// screen over a table that holds accounts, reading and writing it blind to what its
// user's chart hides (no refusal of a record holding a hidden account), with no lookup
// on its key box, with a lookup the lookup service cannot serve (a table whose key is
// not CODIGO), or opening with the focus away from its key box; and a check-list dialog
// with a box that filters its list, whose Aceptar writes only a changed tick.
#include "chartside/AvisoConOcultas.h"
#include "chartside/DialogoTildes.h"
#include "data/DB_Dll.h"
#include "lookup/Def_QConsulta.h"
#include "platform/ado/Recordset.h"
#include "platform/toolbar/UtilTav.h"
#include "platform/ui/Controles.h"
#include "platform/ui/PantallaEdicion.h"
#include "platform/util/Mensajes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace plantadas {

// The step the planted record screen leaves out.
enum class Falta {
  SinConsulta,        // its key box offers no lookup
  ConsultaSinCodigo,  // its key box's lookup goes to the lookup service over a table keyed otherwise
  FocoFuera,          // it opens with the focus in a tick box
  RechazoSinAviso,    // it refuses a record bounded by an account its user cannot see, in words of its own
  AbreDesdeLista,     // its key box refuses such a record as every screen does, its list opens it on a double click
  OcultasAlGrabar,    // its save writes what it shows and again what the user's rights hide at the save
  CargaPartida,       // a refused statement of its load, answered Anular, leaves it to save what it got
};

struct Caso {
  const char* nombre;
  Falta falta;
  const char* tabla;
  const char* clave;     // the key column
  const char* columnas;  // the record's other columns, comma-separated
};

inline const Caso kCasos[] = {
    {"FrmPlantadaSinConsulta", Falta::SinConsulta, "TA_TITCOPIADORES", "CODIGO", "DESCRIPCION,DESDE,HASTA"},
    {"FrmPlantadaConsultaSinCodigo", Falta::ConsultaSinCodigo, "TA_RANGOS_DATOS_ADIC", "DESCRIPCION",
     "CUENTA-DESDE,CUENTA-HASTA"},
    {"FrmPlantadaFocoFuera", Falta::FocoFuera, "TA_IMPORTACUENTAS", "nombre", "CUENTA,Separador"},
};
// Refuses what it should, but not as every screen says it: left out of the cases above,
// whose screens show and write what they should refuse.
inline const Caso kRechazoSinAviso{"FrmPlantadaRechazoSinAviso", Falta::RechazoSinAviso, "TA_TITCOPIADORES", "CODIGO",
                                   "DESCRIPCION,DESDE,HASTA"};
// Its key box is sound; its list of every title, read blind to the user's chart, opens
// the one double-clicked whatever accounts it holds.
// Sound while its user's rights stand still: narrowed between its load and its save, it
// writes the record's row once for the screen and once more as a row he cannot see now.
inline const Caso kOcultasAlGrabar{"FrmPlantadaOcultasAlGrabar", Falta::OcultasAlGrabar, "TA_TITCOPIADORES", "CODIGO",
                                   "DESCRIPCION,DESDE,HASTA"};
// Its load reads the record's values one statement each; one refused and answered
// Anular, it goes on with the boxes it filled and saves them.
inline const Caso kCargaPartida{"FrmPlantadaCargaPartida", Falta::CargaPartida, "TA_TITCOPIADORES", "CODIGO",
                                "DESCRIPCION,DESDE,HASTA"};
inline const Caso kAbreDesdeLista{"FrmPlantadaAbreDesdeLista", Falta::AbreDesdeLista, "TA_TITCOPIADORES", "CODIGO",
                                  "DESCRIPCION,DESDE,HASTA"};

class PantallaPlantada : public PantallaEdicion {
 public:
  explicit PantallaPlantada(const Caso& caso) : caso_(caso) {
    setObjectName(QString::fromLatin1(caso.nombre));
    auto* raiz = new QVBoxLayout(this);
    UtilTav1 = new UtilTav(this);
    UtilTav1->setObjectName(QStringLiteral("UtilTav1"));
    connect(UtilTav1, &UtilTav::AccionBarra, this, [this](const QString& k) { Accion(k); });
    raiz->addWidget(UtilTav1);
    txtClave = new QLineEdit(this);
    txtClave->setObjectName(QStringLiteral("txtClave"));
    connect(txtClave, &QLineEdit::returnPressed, this, [this] { ConfirmarClave(); });
    raiz->addWidget(txtClave);
    for (const QString& columna : QString::fromLatin1(caso.columnas).split(QLatin1Char(','))) {
      auto* caja = new QLineEdit(this);
      caja->setObjectName(QStringLiteral("txt") + QString(columna).remove(QLatin1Char('-')));
      Controles::SetDataField(caja, columna);
      raiz->addWidget(caja);
      cajas_ << caja;
    }
    if (caso.falta == Falta::AbreDesdeLista) {
      lstRegistros = new QListWidget(this);
      lstRegistros->setObjectName(QStringLiteral("lstRegistros"));
      for (ado::Recordset rs = gDB().gCnn.Execute(QStringLiteral("SELECT ") + Clave() + QStringLiteral(" FROM ") + Tabla() +
                                                  QStringLiteral(" ORDER BY 1"));
           !rs.Eof(); rs.MoveNext())
        lstRegistros->addItem(rs(0).Value().ToString().trimmed());
      connect(lstRegistros, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) {
        txtClave->setText(i->text());
        Cargar(i->text(), false);
      });
      raiz->addWidget(lstRegistros);
    }
    if (caso.falta == Falta::FocoFuera) {
      chkVerTodos = new QCheckBox(QStringLiteral("Ver todos"), this);
      chkVerTodos->setObjectName(QStringLiteral("chkVerTodos"));
      raiz->addWidget(chkVerTodos);
    }
    // Taken down in the destructor: the base's own destructor moves the focus, and by then
    // this is no longer a PantallaPlantada to ask.
    foco_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
      UtilTav1->SetHabilitaConsultar(ahora == txtClave && caso_.falta != Falta::SinConsulta);
    });
    Empezar();
  }
  ~PantallaPlantada() override { disconnect(foco_); }

  void DetalleOn(bool on) override {
    txtClave->setEnabled(!on);
    for (QLineEdit* caja : cajas_) caja->setEnabled(on);
    UtilTav1->SetHabilitaNuevo(!on);
    UtilTav1->SetHabilitaGrabar(on);
    UtilTav1->SetHabilitaBorrar(on && EsModificacion());
    UtilTav1->SetHabilitaCancelar(on);
    UtilTav1->SetHabilitaCerrar(!on);
  }

  UtilTav* UtilTav1 = nullptr;
  QLineEdit* txtClave = nullptr;
  QCheckBox* chkVerTodos = nullptr;
  QListWidget* lstRegistros = nullptr;

 private:
  QString Tabla() const { return QLatin1Char('[') + QString::fromLatin1(caso_.tabla) + QLatin1Char(']'); }
  QString Clave() const { return QLatin1Char('[') + QString::fromLatin1(caso_.clave) + QLatin1Char(']'); }
  QStringList Columnas() const {
    QStringList c;
    for (QLineEdit* caja : cajas_) c << QLatin1Char('[') + Controles::DataField(caja) + QLatin1Char(']');
    return c;
  }

  void Empezar() {
    Modo = ModoEdicion::Ninguno;
    DatosCargados = false;
    txtClave->clear();
    for (QLineEdit* caja : cajas_) caja->clear();
    DetalleOn(false);
    if (chkVerTodos)
      chkVerTodos->setFocus();
    else
      txtClave->setFocus();
  }

  void ConfirmarClave() {
    const QString clave = txtClave->text().trimmed();
    if (clave.isEmpty()) return;
    Cargar(clave, caso_.falta == Falta::RechazoSinAviso || caso_.falta == Falta::AbreDesdeLista);
  }

  // The record of `clave`; `rehusar` refuses one whose first account the user's chart hides.
  void Cargar(const QString& clave, bool rehusar) {
    ado::Recordset rs = gDB().gCnn.Execute(QStringLiteral("SELECT ") + Columnas().join(QLatin1Char(',')) +
                                               QStringLiteral(" FROM ") + Tabla() + QStringLiteral(" WHERE TRIM(") +
                                               Clave() + QStringLiteral(") = ?"),
                                           {Variant(clave)});
    if (rehusar && !rs.Eof()) {
      // The title's first account, looked up in the user's chart.
      const QString desde = rs(1).Value().ToString().trimmed();
      if (gDB().gCnn.Execute(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE TRIM(CODIGO) = ?"), {Variant(desde)})(0)
              .Value()
              .ToString()
              .toInt() == 0) {
        MsgBox(caso_.falta == Falta::RechazoSinAviso ? QStringLiteral("Registro no disponible.")
                                                     : AvisoConOcultas::Texto(QStringLiteral("El título")) +
                                                           QLatin1Char('.'),
               vb::Exclamation, QStringLiteral("Aviso"));
        Empezar();
        return;
      }
    }
    CargarClave(
        !rs.Eof(),
        [&] {
          for (int i = 0; i < cajas_.size(); ++i) {
            if (caso_.falta != Falta::CargaPartida) {
              cajas_[i]->setText(rs(i).Value().ToString().trimmed());
              continue;
            }
            try {
              cajas_[i]->setText(gDB().gCnn.Execute(QStringLiteral("SELECT ") + Columnas().at(i) +
                                                        QStringLiteral(" FROM ") + Tabla() + QStringLiteral(" WHERE TRIM(") +
                                                        Clave() + QStringLiteral(") = ?"),
                                                    {Variant(clave)})(0)
                                     .Value()
                                     .ToString()
                                     .trimmed());
            } catch (const std::exception& e) {
              if (MsgBox(QString::fromUtf8(e.what()), vb::CajaError, QStringLiteral("Error")) == vb::Abort) break;
            }
          }
          return true;
        },
        [&] {
          for (QLineEdit* caja : cajas_) caja->clear();
          return true;
        });
  }

  bool Guardar() {
    QList<Variant> valores;
    for (QLineEdit* caja : cajas_) valores << Variant(caja->text());
    valores << Variant(txtClave->text().trimmed());
    QStringList asignadas;
    for (const QString& c : Columnas()) asignadas << c + QStringLiteral(" = ?");
    if (EsAlta())
      gDB().gCnn.Execute(QStringLiteral("INSERT INTO ") + Tabla() + QStringLiteral(" (") + Columnas().join(QLatin1Char(',')) +
                             QLatin1Char(',') + Clave() + QStringLiteral(") VALUES (") +
                             QStringList(Columnas().size() + 1, QStringLiteral("?")).join(QLatin1Char(',')) +
                             QLatin1Char(')'),
                         valores);
    else
      gDB().gCnn.Execute(QStringLiteral("UPDATE ") + Tabla() + QStringLiteral(" SET ") + asignadas.join(QLatin1Char(',')) +
                             QStringLiteral(" WHERE TRIM(") + Clave() + QStringLiteral(") = ?"),
                         valores);
    // The row kept for what the user cannot see, read at the save.
    if (caso_.falta == Falta::OcultasAlGrabar &&
        gDB().gCnn.Execute(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE TRIM(CODIGO) = ?"),
                           {Variant(cajas_.value(1)->text().trimmed())})(0)
                .Value()
                .ToString()
                .toInt() == 0)
    {
      // Under a key of its own, as a row kept apart.
      valores.last() = Variant(QString::number(90 + gDB().gCnn.Execute(QStringLiteral("SELECT COUNT(*) FROM ") + Tabla())(0)
                                                        .Value()
                                                        .ToString()
                                                        .toInt())
                                   .rightJustified(4));
      gDB().gCnn.Execute(QStringLiteral("INSERT INTO ") + Tabla() + QStringLiteral(" (") + Columnas().join(QLatin1Char(',')) +
                             QLatin1Char(',') + Clave() + QStringLiteral(") VALUES (") +
                             QStringList(Columnas().size() + 1, QStringLiteral("?")).join(QLatin1Char(',')) +
                             QLatin1Char(')'),
                         valores);
    }
    return true;
  }

  void Accion(const QString& k) {
    if (BotonDeEdicion(k, [] { return true; }, [this] { return Guardar(); }, [this] { Empezar(); })) return;
    if (k == QLatin1String("BORRAR")) {
      if (Borrar(
              [this] {
                gDB().gCnn.Execute(QStringLiteral("DELETE FROM ") + Tabla() + QStringLiteral(" WHERE TRIM(") + Clave() +
                                       QStringLiteral(") = ?"),
                                   {Variant(txtClave->text().trimmed())});
                return true;
              },
              true))
        Empezar();
    } else if (k == QLatin1String("CONSULTAR")) {
      QString tabla = QString::fromLatin1(caso_.tabla), visibles, devuelto, descripcion;
      QConsulta(tabla, visibles, devuelto, descripcion);
      if (devuelto.trimmed().isEmpty()) return;
      txtClave->setText(devuelto.trimmed());
      ConfirmarClave();
    } else if (k == QLatin1String("CERRAR")) {
      close();
    }
  }

  const Caso caso_;
  QMetaObject::Connection foco_;
  QList<QLineEdit*> cajas_;
};

// A check-list dialog whose box above the list shows only the lines that begin with
// what it holds; Aceptar stores the ticked codes when they changed, and otherwise
// closes with nothing to write.
class TildesConFiltro : public DialogoTildes {
 public:
  TildesConFiltro() : DialogoTildes(QStringLiteral("LstPlantada"), 3000, 2000, nullptr) {
    setObjectName(QStringLiteral("FrmTildesConFiltro"));
    txtFiltro = new QLineEdit(this);
    txtFiltro->setObjectName(QStringLiteral("txtFiltro"));
    Cuerpo()->addWidget(txtFiltro);
    for (const char* codigo : {"A1", "A2", "B1"}) AgregarLinea(QString::fromLatin1(codigo), QString::fromLatin1(codigo), false);
    connect(txtFiltro, &QLineEdit::textChanged, this, [this](const QString& prefijo) {
      for (int i = 0; i < Lista()->count(); ++i)
        Lista()->item(i)->setHidden(!Lista()->item(i)->text().startsWith(prefijo, Qt::CaseInsensitive));
    });
    txtFiltro->setText(QStringLiteral("A"));
  }
  void CmdAceptar_Click() override {
    if (!Tildadas().isEmpty())
      gDB().gCnn.Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (?, ?)"),
                         {Variant(QStringLiteral("TILDES_PLANTADAS")), Variant(Tildadas().join(QLatin1Char(',')))});
    close();
  }
  QLineEdit* txtFiltro = nullptr;
};

}  // namespace plantadas
