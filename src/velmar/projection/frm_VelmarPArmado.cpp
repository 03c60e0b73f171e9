// The projection screen's controls: the header boxes, the detail frame's toolbars,
// the grid with its cell editor and the calculation menus.
#include "velmar/projection/frm_VelmarP.h"

#include "app/pantallas/FiltroMayusculas.h"
#include "platform/ui/AjusteTexto.h"
#include "platform/ui/CeldaDelUsuario.h"
#include "platform/ui/SeleccionAlEnfocar.h"
#include "platform/ui/TeclasPantalla.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolBar>

using namespace GrillaProyeccion;

// Name, code and last period of the projection.
void frm_VelmarP::CrearDatosPrincipales() {
  FrmPrincipal = new QGroupBox(QStringLiteral("Datos Principales"), this);
  FrmPrincipal->setObjectName(QStringLiteral("FrmPrincipal"));
  FrmPrincipal->setGeometry(Twips(60), Twips(855), Twips(7695), Twips(975));
  lblNombre = new QLabel(QStringLiteral("Nombre Proyectado:"), FrmPrincipal);
  lblNombre->setObjectName(QStringLiteral("lblNombre"));
  lblCodigo = new QLabel(QStringLiteral("Codigo de Velm : "), FrmPrincipal);
  lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
  lblPeriodoFin = new QLabel(QStringLiteral("Periodo Fin"), FrmPrincipal);
  lblPeriodoFin->setObjectName(QStringLiteral("lblPeriodoFin"));
  txtfields = Controles::CrearArreglo(FrmPrincipal, QStringLiteral("txtfields"), 3);
  struct Caja {
    int largo;
    const char* campo;
    const char* tag;
  };
  const Caja cajas[3] = {{50, "VelmProyectado", "MA_VELM_PROYECTADO"}, {6, "CODIGO", "MA_VELMAR"},
                         {7, "Periodo_Fin", ""}};
  for (int i = 0; i < 3; ++i) {
    QLineEdit* box = txtfields[i];
    box->setMaxLength(cajas[i].largo);
    Controles::SetDataField(box, QString::fromLatin1(cajas[i].campo));
    Controles::SetTag(box, QString::fromLatin1(cajas[i].tag));
    FiltroMayusculas::Instalar(box);
    box->installEventFilter(this);  // after the upper-case filter, so it runs first
  }
  lblNombre->setGeometry(Twips(120), Twips(300), Twips(1500), Twips(285));
  txtfields[0]->setGeometry(Twips(1680), Twips(270), Twips(3600), Twips(315));
  lblCodigo->setGeometry(Twips(120), Twips(630), Twips(1500), Twips(285));
  txtfields[1]->setGeometry(Twips(1680), Twips(600), Twips(1000), Twips(315));
  lblPeriodoFin->setGeometry(Twips(3000), Twips(630), Twips(1000), Twips(285));
  txtfields[2]->setGeometry(Twips(4080), Twips(600), Twips(1000), Twips(315));
}

// The toolbar's buttons: text, name and key (shown in the tip), numbered from 1 for the
// handler. The bar's buttons take no focus, so the key is how the keyboard reaches them.
// A button pressed while a cell is being typed works on what was typed: the cell is
// committed first, and the keyboard stays in the grid while the button's dialog is up.
// Painting a new group or reading the grid walks its cells; afterwards the user is back
// on his own cell, with his selection, and what he types next goes there.
void frm_VelmarP::AgregarAcciones(QToolBar* barra, const QList<Accion>& botones, const std::function<void(int)>& alPulsar) {
  for (int i = 0; i < botones.size(); ++i) {
    QAction* a = barra->addAction(botones[i].texto);
    a->setObjectName(botones[i].nombre);
    TeclasPantalla::Atajo(a, botones[i].tecla);
    connect(a, &QAction::triggered, this, [this, alPulsar, i] {
      if (!EdicionConfirmada()) return;
      const CeldaDelUsuario suya(MSFlexGrid1);
      alPulsar(i + 1);
    });
  }
}

// The detail frame with its two toolbars: the structure and the export.
void frm_VelmarP::CrearBarrasDetalle() {
  FrmDetalle = new QGroupBox(QStringLiteral("Velmar  Proyectado"), this);
  FrmDetalle->setObjectName(QStringLiteral("FrmDetalle"));
  FrmDetalle->setGeometry(Twips(60), Twips(1830), Twips(7695), Twips(3015));

  Toolbar1 = new QToolBar(FrmDetalle);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setGeometry(Twips(120), Twips(240), Twips(4000), Twips(420));
  AgregarAcciones(Toolbar1,
                  {{QStringLiteral("Agregar Grupo"), QStringLiteral("AgregarGrupo"), QKeySequence(Qt::CTRL | Qt::Key_1)},
                   {QStringLiteral("Agregar Sub - Grupo"), QStringLiteral("AgregarSubGrupo"),
                    QKeySequence(Qt::CTRL | Qt::Key_2)},
                   {QStringLiteral("Quitar Grupo"), QStringLiteral("QuitarGrupo"), QKeySequence(Qt::CTRL | Qt::Key_3)},
                   {QStringLiteral("Quitar Sub - Grupo"), QStringLiteral("QuitarSubGrupo"),
                    QKeySequence(Qt::CTRL | Qt::Key_4)}},
                  [this](int boton) {
                    if (Modulos().Toolbar1_ButtonClick) Modulos().Toolbar1_ButtonClick(*this, boton);
                  });
  Toolbar2 = new QToolBar(FrmDetalle);
  Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
  Toolbar2->setGeometry(Twips(4200), Twips(240), Twips(3255), Twips(420));
  AgregarAcciones(Toolbar2,
                  {{QStringLiteral("Generar Archivo Excel"), QStringLiteral("GenerarExcel"),
                    QKeySequence(Qt::CTRL | Qt::Key_E)},
                   {QStringLiteral("Generar Archivo HTML"), QStringLiteral("GenerarHTML"),
                    QKeySequence(Qt::CTRL | Qt::Key_H)}},
                  [this](int boton) {
                    if (Modulos().Toolbar2_ButtonClick) Modulos().Toolbar2_ButtonClick(*this, boton);
                  });
}

// The projection grid and the box that edits one of its cells.
void frm_VelmarP::CrearGrilla() {
  MSFlexGrid1 = new QTableWidget(FrmDetalle);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setGeometry(Twips(120), Twips(720), Twips(7455), Twips(2055));
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  MSFlexGrid1->verticalHeader()->hide();
  // Row 0 of the grid carries the months and "Total": the grid's one fixed row, shown
  // as its column header, so the months stay in view however far the rows scroll.
  AjusteTexto::PrimeraFilaFija(MSFlexGrid1);
  MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // The row captions stay in view however far the periods scroll.
  AjusteTexto::FijarPrimeraColumna(MSFlexGrid1);
  // Tab leaves the grid for the next control; the arrows move between its cells.
  MSFlexGrid1->setTabKeyNavigation(false);
  MSFlexGrid1->setToolTip(QStringLiteral(
      "Clic derecho, tecla Menú o Mayús+F10 sobre una celda: cálculo del porcentaje de variación"));
  MSFlexGrid1->installEventFilter(this);
  MSFlexGrid1->viewport()->installEventFilter(this);
  connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this,
          [this](int, int) { EditarCelda(MSFlexGrid1, TxtEdit, 32); });
  connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) {
    if (!TxtEdit->isHidden()) ConfirmarEdicion();
  });
  auto alDesplazar = [this](int) {
    if (!TxtEdit->isHidden()) EditKeyCode(MSFlexGrid1, TxtEdit, 13, 0);
  };
  connect(MSFlexGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, alDesplazar);
  connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, alDesplazar);

  TxtEdit = new QLineEdit(FrmDetalle);
  TxtEdit->setObjectName(QStringLiteral("TxtEdit"));
  TxtEdit->setFrame(false);
  TxtEdit->hide();
  TxtEdit->installEventFilter(this);
  SeleccionAlEnfocar::EditorDeGrilla(TxtEdit, MSFlexGrid1);
}

// The percentage-of-variation menus of a group and of a subgroup.
void frm_VelmarP::CrearMenusCalculo() {
  MNU_Calculo = new QMenu(QStringLiteral("Calculo"), this);
  MNU_Calculo->setObjectName(QStringLiteral("MNU_Calculo"));
  MNU_Calculo_Variacion = MNU_Calculo->addAction(QStringLiteral("Calculo de Porcentaje de variación"));
  MNU_Calculo_Variacion->setObjectName(QStringLiteral("MNU_Calculo_Variacion"));
  MNU_Calculo->addSeparator();
  MNU_Calculo->addAction(QStringLiteral("Cancelar"));
  connect(MNU_Calculo_Variacion, &QAction::triggered, this, [this] {
    if (Modulos().MNU_Calculo_Variacion_Click) Modulos().MNU_Calculo_Variacion_Click(*this);
  });
  MNU_Calculo_SG = new QMenu(QStringLiteral("Cálculo"), this);
  MNU_Calculo_SG->setObjectName(QStringLiteral("MNU_Calculo_SG"));
  MNU_Calculo_SubGrupo = MNU_Calculo_SG->addAction(QStringLiteral("Porcentaje de variación Sub-Grupo"));
  MNU_Calculo_SubGrupo->setObjectName(QStringLiteral("MNU_Calculo_SubGrupo"));
  MNU_Calculo_SG->addSeparator();
  MNU_Calculo_SG->addAction(QStringLiteral("Cancelar"));
  connect(MNU_Calculo_SubGrupo, &QAction::triggered, this, [this] {
    if (Modulos().MNU_Calculo_SubGrupo_Click) Modulos().MNU_Calculo_SubGrupo_Click(*this);
  });
}
