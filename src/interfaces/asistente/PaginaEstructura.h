#pragma once
// The import-mask wizard's page 2, "Definición de la estructura del Archivo de Origen":
// the source file's fields, a grid of six rows of (name, type, width, layout) over the
// structure buffer, with the type and layout lists laid over their boxes. A delimited
// file's fields have no width: the type box then spans both columns.
#include "interfaces/asistente/PaginaAsistente.h"

class QFrame;
class QGridLayout;
class QLabel;

class PaginaEstructura : public PaginaAsistente {
  Q_OBJECT

 public:
  explicit PaginaEstructura(FrmTA_Interface& asistente);

  Controles::ControlArray brwtxt;  // 6 rows of 4
  GrillaPaginada Estructura;
  QFrame* FrmEstructura = nullptr;
  QLabel* lblLongitud = nullptr;  // the "Longitud" heading
  QComboBox* CmbTipoDato = nullptr;
  QComboBox* CmbFormato = nullptr;
  QLabel* lblPagina = nullptr;

  // Shows the width boxes or lays each row's type box over both columns.
  void MostrarLongitud(bool mostrar);
  // The layouts a data type offers, in the list's order; none for "Texto".
  static QStringList FormatosDe(const QString& tipo);
  // The structure's named rows, trimmed, in buffer order.
  QStringList NombresDeCampos() const;
  // The value is longer than the width of the named field; false when no field is named.
  bool LargoExcedido(const QString& nombre, const QString& valor) const;

  void CmbTipoDato_Click();
  void CmbFormato_Click();
  void CmbFormato_GotFocus();

  void LimpiarDetalle() override;
  void AlMostrar() override;
  void Validar(QLineEdit* caja, int indice, bool conMensaje) override;
  void Consultar() override;
  QList<QWidget*> OrdenTabulacion() const override;
  QList<ArmadoAsistente::TablaDeGrilla> Tablas() const override;
  QList<QComboBox*> ListasSuperpuestas() const override { return {CmbTipoDato, CmbFormato}; }

 protected:
  bool EventoDeLista(QComboBox* lista, QEvent* event) override;
  void GrillaEnfocada(GrillaPaginada& g, int Index) override;
  void GrillaClic(GrillaPaginada& g, int Index, int Button) override;
  bool UltimaCaja(const GrillaPaginada& g, int Index) const override;
  bool SiguienteEnGrilla(GrillaPaginada& g, int Index) override;
  void AbrirFila(GrillaPaginada& g, int b) override;

 private:
  void MostrarFilaEstructura(GrillaPaginada& g, int fila, int b);
  void brwtxt_LostFocus(int Index);
  // The format list rebuilt for the type of the row of box i, showing `actual` when it
  // is one of the type's layouts.
  void LlenarFormatos(int i, const QString& actual);
  // The type list laid over a row's type box shows the row's type, "Texto" for a row
  // that has none yet.
  void AbrirListaDeTipos(const QString& tipo);
  // Enter or a double click in one of the lists.
  void ListaEstructura_KeyDown(QComboBox* lista, int KeyCode);
  // More than one structure row holds the name.
  bool Nombre_Repetido(const QString& Nombre) const;

  QGridLayout* gridEstructura_ = nullptr;
};
